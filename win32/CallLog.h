#pragma once

// What the stand-ins keep of the calls made to them, and the faults waiting
// for those calls. Neither guards itself: each stand-in holds them under its
// own lock.

#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace win32 {

// Every call, in order, and how often each kind was made. A Record names its
// kind in the member `call`.
template <class Call, class Record>
class CallLog {
 public:
  void Add(Record record) {
    ++counts_[record.call];
    records_.push_back(std::move(record));
  }
  std::size_t Count(Call call) const {
    const auto found = counts_.find(call);
    return found == counts_.end() ? 0 : found->second;
  }
  const std::vector<Record>& Records() const { return records_; }
  void Clear() {
    counts_.clear();
    records_.clear();
  }

 private:
  std::map<Call, std::size_t> counts_;
  std::vector<Record> records_;
};

// One failure armed for the next call of a kind, used up by that call.
template <class Call, class Error>
class OneShotFaults {
 public:
  void Arm(Call call, Error error) { faults_[call] = error; }
  std::optional<Error> Take(Call call) {
    const auto found = faults_.find(call);
    if (found == faults_.end()) {
      return std::nullopt;
    }
    const Error error = found->second;
    faults_.erase(found);
    return error;
  }
  void Clear() { faults_.clear(); }

 private:
  std::map<Call, Error> faults_;
};

}  // namespace win32
