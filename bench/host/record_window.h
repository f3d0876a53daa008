// A recorder's memory: the newest records of one kind, never the whole run.
// It holds at least the last `window` records (all of them until there are
// that many) and at most twice that; on reaching twice, the older half goes
// in one move, so each record costs one move at most. A test reads what it
// made since it last cleared; a live window or a long run keeps bounded
// memory whatever it draws or calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace panelbench {

template <typename Record>
class RecordWindow {
 public:
  explicit RecordWindow(size_t window) : window_(window) { records_.reserve(2 * window); }

  void push(Record record) { next() = std::move(record); }
  // The new newest record, value-initialised, for the caller to fill in
  // place: a record with strings needs no temporary moved in.
  Record& next() {
    if (records_.size() == 2 * window_)
      records_.erase(records_.begin(), records_.begin() + std::ptrdiff_t(window_));
    ++total_;
    return records_.emplace_back();
  }
  // Oldest first.
  const std::vector<Record>& records() const { return records_; }
  const Record& back() const { return records_.back(); }
  void clear() { records_.clear(); }
  // Records pushed since the recorder was made, the forgotten ones included.
  uint64_t total() const { return total_; }

 private:
  size_t window_;
  std::vector<Record> records_;
  uint64_t total_ = 0;
};

}  // namespace panelbench
