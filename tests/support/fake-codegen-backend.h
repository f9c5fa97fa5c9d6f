// A fake processor back end for the engine's emission tests: the prolog,
// every instruction, the epilog and the out-of-line code are runs of int3
// bytes of fixed length, so native offsets follow from the IR alone, and the
// patcher records each (address, target) it is asked to write. Installed for
// the lifetime of a FakeBackend.
#pragma once

#include <stdint.h>

#include <mutex>
#include <string>
#include <vector>

#include "mini/engine/codegen-backend.h"

namespace fake_backend {

constexpr int kPrologBytes = 4;
constexpr int kBytesPerInstruction = 2;
constexpr int kEpilogBytes = 3;

struct Patch {
  uint8_t* address;
  int kind;
  const void* target;
};

class FakeBackend {
 public:
  // `exception_bytes`: out-of-line code after the epilog (thunks, constants).
  explicit FakeBackend(int exception_bytes = 0);
  ~FakeBackend();
  FakeBackend(const FakeBackend&) = delete;
  FakeBackend& operator=(const FakeBackend&) = delete;

  std::vector<Patch> patches() const;
  // The last invalidation asked for: the function and argument a call of the code runs.
  struct Invalidation {
    VexaJitInfo* ji;
    void (*func)(void*);
    void* arg;
  };
  Invalidation invalidation() const;
  void record_invalidation(const Invalidation& invalidation);
  // The passes run, in order, as "lower BB3", "prolog", ... .
  std::vector<std::string> log() const;

  static FakeBackend* current();
  void record_patch(const Patch& patch);
  void record(std::string step);
  int exception_bytes() const { return exception_bytes_; }

 private:
  int exception_bytes_;
  mutable std::mutex lock_;
  std::vector<Patch> patches_;
  std::vector<std::string> log_;
  Invalidation invalidation_{};
};

}  // namespace fake_backend
