// What people write for the bench, read one way everywhere: lines of
// scenarios and panel configurations (at most 64 KiB each), numbers, the
// simulator variables a word names, and words quoted back in messages. The
// scenario runner, the panel.cfg reader and the command line all read here.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>

namespace panelbench {

class Host;

// Lines are read up to this length, so that no input runs away.
constexpr size_t kMaxLine = 64 * 1024;

enum class LineRead { line, end, too_long };

// One line without its end of line. A line over kMaxLine is not read on:
// a reader that goes on after it passes the rest with skip_line.
LineRead read_line(std::streambuf* in, std::string& text);
void skip_line(std::streambuf* in);

// A word in a message: in quotes, cut short after 60 characters.
std::string in_quotes(std::string_view word);
// The text without the spaces, tabs and carriage returns around it.
std::string_view trim(std::string_view text);
std::string lower(std::string_view text);
bool same_text(std::string_view a, std::string_view b);  // in any case

// The whole text as a T in plain decimal: no '+', no 0x, '-' only for a
// signed T; a real as std::from_chars reads it. None for anything else.
template <typename T>
std::optional<T> read_decimal(std::string_view text) {
  T value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// An integer as scenarios and tokens write it: an optional sign, then
// decimal digits or 0x and hex digits. A leading zero is still decimal:
// "010" is ten. Magnitudes beyond 32 bits are none.
std::optional<int64_t> read_integer(std::string_view text);

// The whole text as a real, as std::stod reads it (decimal or hex, with an
// exponent, inf, nan); none for anything else or a value out of range.
std::optional<double> read_real(const std::string& text);

// A simulator variable: a token, or a name (a word starting with a letter or
// '_') for the named variables modules bind with initialize_var_by_name.
struct Variable {
  uint32_t token = 0;
  std::string name;
};

// The variable a word names; a token is 0 to 0xFFFFFFFF as read_integer
// reads it. None for a word that is neither.
std::optional<Variable> read_variable(std::string_view word);

// Sets a variable to a real; a named variable holds what the token would.
void store(Host& host, const Variable& variable, double value);

}  // namespace panelbench
