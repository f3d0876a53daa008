// FlightGear's lines for the tests: a sound state line with some values
// set, and a field of a controls line or a recorded state line by property.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/sim/flightgear_protocol.h"

namespace testing_support {

// Every state chunk at a plain value (the altimeter at 29.92), some given.
inline std::string state_line(const std::map<std::string, std::string>& values) {
  std::string line;
  for (const panelbench::flightgear::Chunk& c : panelbench::flightgear::state_chunks()) {
    auto set = values.find(c.node);
    std::string value = set != values.end()                                   ? set->second
                        : c.node == "/instrumentation/altimeter/setting-inhg" ? "29.92"
                                                                              : "0";
    line += (line.empty() ? "" : ",") + value;
  }
  return line + "\n";
}

// The field of a line for a property of those chunks.
inline std::string line_field(const std::string& line,
                              const std::vector<panelbench::flightgear::Chunk>& chunks,
                              const std::string& node) {
  std::string body = line.substr(0, line.find_last_not_of("\r\n") + 1);
  std::vector<std::string> fields;
  std::stringstream in(body);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  if (!body.empty() && body.back() == ',') fields.push_back("");
  EXPECT_EQ(fields.size(), chunks.size()) << line;
  for (size_t i = 0; i < chunks.size() && i < fields.size(); ++i)
    if (chunks[i].node == node) return fields[i];
  ADD_FAILURE() << "no chunk " << node;
  return "";
}

}  // namespace testing_support
