// Reading lines, numbers and variables for the scenario runner, the panel.cfg
// reader and the command line.
#include "bench/input/input.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "bench/bench.h"

namespace panelbench {

// Clears text first, so an earlier line never leaks into this one. Reads byte by byte with sbumpc
// and stops at '\n', which it consumes but does not store. A '\r' before it is kept, and trim
// drops it later. An unended last line still counts: "a\nb" gives the line "a", the line "b", then
// end.
LineRead read_line(std::streambuf* in, std::string& text) {
  text.clear();
  if (!in) return LineRead::end;
  bool any = false;
  for (int c; (c = in->sbumpc()) != std::char_traits<char>::eof();) {
    any = true;
    if (c == '\n') return LineRead::line;
    // The check comes before the push, so a line of exactly kMaxLine characters is still a line.
    // The next character is consumed and dropped, and the caller passes the rest with skip_line.
    if (text.size() == kMaxLine) return LineRead::too_long;
    text.push_back(static_cast<char>(c));
  }
  return any ? LineRead::line : LineRead::end;
}

// Consumes up to and including the next '\n', or to the end of the stream.
void skip_line(std::streambuf* in) {
  for (int c; (c = in->sbumpc()) != std::char_traits<char>::eof() && c != '\n';) {
  }
}

std::string in_quotes(std::string_view word) {
  // A 70-character word comes back as a quote, its first 60 characters and "...'".
  constexpr size_t kShown = 60;
  std::string text = "'";
  text.append(word.substr(0, kShown));
  text.append(word.size() > kShown ? "...'" : "'");
  return text;
}

// The result views the caller's text, so that text must outlive it. An all-blank text gives an
// empty view.
std::string_view trim(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

std::string lower(std::string_view text) {
  std::string out(text);
  // Each char goes through unsigned char because std::tolower is undefined for negative values
  // other than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool same_text(std::string_view a, std::string_view b) { return lower(a) == lower(b); }

// A single sign is stripped here because from_chars takes none. "0x" counts only with a digit
// after it, so "0x" alone is read as decimal and fails on the 'x'. "-0x10" gives -16, and
// "4294967296" gives none.
std::optional<int64_t> read_integer(std::string_view text) {
  bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  uint64_t magnitude = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
      magnitude > UINT32_MAX)
    return std::nullopt;
  // The magnitude is capped at UINT32_MAX above, so negating it in int64_t cannot overflow.
  return negative ? -int64_t(magnitude) : int64_t(magnitude);
}

// A value too small for a double's full precision is still a number (it
// comes back denormal or zero); one too large for a double is not.
std::optional<double> read_real(const std::string& text) {
  // errno is cleared first so that an ERANGE left by an earlier call is not taken for this one.
  errno = 0;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // strtod skips leading blanks, so " 1" is read. Trailing text, or an embedded NUL that ends
  // parsing early, leaves end short of size, so the result is none.
  if (end == text.c_str() || size_t(end - text.c_str()) != text.size()) return std::nullopt;
  if (errno == ERANGE && std::isinf(value)) return std::nullopt;
  return value;
}

// Only the first character is checked for a name. "abc-1" is a name, while "-5" and "1.5" are
// none.
std::optional<Variable> read_variable(std::string_view word) {
  if (word.empty()) return std::nullopt;
  unsigned char first = static_cast<unsigned char>(word[0]);
  if (std::isalpha(first) || first == '_') return Variable{0, std::string(word)};
  auto token = read_integer(word);
  if (!token || *token < 0) return std::nullopt;
  return Variable{static_cast<uint32_t>(*token), {}};
}

// An empty name means a token variable, so a named Variable always has a non-empty name.
void store(Host& host, const Variable& variable, double value) {
  if (variable.name.empty()) return host.sim().set(variable.token, value);
  VAR_VALUE named{};
  named.n = value;
  host.sim().set_named(variable.name, named);
}

}  // namespace panelbench
