// The GC handles a test program holds, for the collector fakes and wrappers
// that count them (fake-collector-services-handles.cpp, recording-collector.cpp):
// each live handle with what the fake keeps for it (its target, or the kind
// it was made as), and the frees of a handle that was not live, so that tests
// catch double and foreign releases. Thread-safe.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>

template <typename Handle, typename Value>
class HandleLedger {
 public:
  void add(Handle handle, Value value) {
    std::lock_guard<std::mutex> g(lock_);
    live_[handle] = value;
  }
  // Forgets a live handle; counts a bad free otherwise.
  void free(Handle handle) {
    std::lock_guard<std::mutex> g(lock_);
    if (live_.erase(handle) == 0) bad_frees_++;
  }
  // What the ledger keeps for a live handle (false when it is not live).
  bool find(Handle handle, Value* value) {
    std::lock_guard<std::mutex> g(lock_);
    auto it = live_.find(handle);
    if (it == live_.end()) return false;
    *value = it->second;
    return true;
  }
  // Replaces what is kept for a live handle (nothing for one that is not).
  void update(Handle handle, Value value) {
    std::lock_guard<std::mutex> g(lock_);
    auto it = live_.find(handle);
    if (it != live_.end()) it->second = value;
  }
  size_t live() {
    std::lock_guard<std::mutex> g(lock_);
    return live_.size();
  }
  size_t bad_frees() {
    std::lock_guard<std::mutex> g(lock_);
    return bad_frees_;
  }
  void clear() {
    std::lock_guard<std::mutex> g(lock_);
    live_.clear();
    bad_frees_ = 0;
  }

 private:
  std::mutex lock_;
  std::map<Handle, Value> live_;
  size_t bad_frees_ = 0;
};
