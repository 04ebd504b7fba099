#pragma once
// Appending to a record that a long run would otherwise grow without end (captured log lines,
// what the recording providers were asked): the newest `kept` entries always stay; when the
// record reaches twice that, the older half goes at once, so an append costs constant time on
// average and the record never holds more than 2 * kept entries.
#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

template <typename T>
void AppendBounded(std::vector<T>& record, T entry, size_t kept) {
  if (kept > 0 && record.size() >= 2 * kept) {
    record.erase(record.begin(), record.end() - static_cast<std::ptrdiff_t>(kept) + 1);
  }
  record.push_back(std::move(entry));
}

// How many entries the recording providers keep at least.
constexpr size_t kRecordingKept = 4096;

}  // namespace platform
