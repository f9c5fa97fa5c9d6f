// The back end's execution fixture: IR text in, a callable function out.
//
// A unit parses IR text (ir-tooling.h's dump format), runs the chosen passes
// and the local register allocator over every block, emits a small frame
// (push rbp; mov rbp, rsp; sub rsp, frame), the blocks in chain order, the
// frame's exit and the method's throw sequences and constants, copies the code
// into fresh executable memory and resolves its patches there. The function
// then runs under the System V convention. The frame's prolog stores the
// argument registers in the frame, as a method's prolog gives its arguments
// their homes: the integer arguments at [H5-72], [H5-80] ... [H5-112], the
// floating-point ones at [H5-128], [H5-136] ... [H5-184] (8 bytes each). The
// result leaves in H0 (RAX or XMM0, by the bank of the instruction that
// writes it), and a block that returns jumps to the last block, which falls
// into the exit. [H5-8] ... [H5-64] are free frame slots.
//
// Variables ("var" lines) get homes before the local passes, as the driver
// gives them: dominators, loops and liveness, with `global_regs` linear scan
// over RBX, R12-R15 (the prolog then saves all five below the variables'
// frame slots and the exit restores them), frame slots for the rest, and the
// spill pass rewriting every access.
//
// Failed checks reach a fake of the core-library throw stub: it records the
// exception class's TypeDef row and the reported instruction address, and
// returns to the caller of `call` by a long jump. The class of each exception
// name the tests use is defined once, with its row (exception_row()).
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "mini/ir/compile.h"

namespace vexa_test {

struct JitOptions {
  uint32_t opt = (1u << 0) | (1u << 1) | (1u << 8) | (1u << 13);  // peephole, branch, cmov, loop
  bool lowering = true;
  int initial_code_size = 64;  // small, so that emission grows the buffer
  int num_bblocks = 0;         // the block count emission sees; 0: the real one
  bool global_regs = false;    // linear scan gives variables callee-saved registers
};

struct ThrowRecord {
  bool thrown = false;
  uint32_t row = 0;         // TypeDef row of the exception class
  uintptr_t ip = 0;         // the address the throw reports
  uintptr_t entry = 0;      // the code address the throw stub was called from (its return address)
  uintptr_t caller_rsp = 0;  // RSP of the generated code when it called the stub (after the return)
};

// The TypeDef row the fixture gives a core-library exception class by name
// ("OverflowException" ...): stable, distinct per name.
uint32_t exception_row(const std::string& name);

class JitUnit {
 public:
  VexaCompile cfg{};

  JitUnit();
  ~JitUnit();
  JitUnit(const JitUnit&) = delete;
  JitUnit& operator=(const JitUnit&) = delete;

  // Parses IR text; the error, empty on success.
  std::string parse(const std::string& text);
  // Runs the passes, allocation and emission; the error, empty on success.
  std::string compile(const JitOptions& options = {});
  // Both.
  std::string build(const std::string& text, const JitOptions& options = {});

  void* entry() const { return code_; }
  const uint8_t* code() const { return (const uint8_t*)code_; }
  size_t code_length() const { return length_; }
  // The bytes emission produced (before copying), for byte-level checks.
  std::vector<uint8_t> bytes() const { return std::vector<uint8_t>(code(), code() + length_); }
  VexaBasicBlock* block(int number) const;
  // The native offset where block `number` starts.
  int block_offset(int number) const;

  // Calls the code as F with the arguments; a throw of the fake stub is
  // recorded in `thrown` and leaves `*result` untouched.
  template <class R, class... A>
  bool call(ThrowRecord* thrown, R* result, A... args) const {
    using F = R (*)(A...);
    return invoke([&] { *result = ((F)code_)(args...); }, thrown);
  }

 private:
  template <class Body>
  bool invoke(Body body, ThrowRecord* thrown) const {
    return run_guarded(&thunk<Body>, &body, thrown);
  }
  template <class Body>
  static void thunk(void* body) {
    (*(Body*)body)();
  }
  static bool run_guarded(void (*fn)(void*), void* arg, ThrowRecord* thrown);

  void* code_ = nullptr;
  size_t length_ = 0;
  size_t mapped_ = 0;
  std::vector<void*> tables_;  // resolved jump tables
};

// Runs the decomposition hook over every instruction of the unit, each as the
// front end does right after appending it (the instructions after it are held
// back meanwhile).
void decompose_all(VexaCompile* cfg);

// Where a call to JIT internal call `id` goes in units built afterwards (the
// core-library throw always goes to the fake throw stub).
void set_jit_icall_target(int id, const void* target);

// The fake throw stub's target (the JIT icall "vexa_arch_throw_corlib_exception").
extern "C" void vexa_test_fake_throw_corlib_exception(uint32_t row, uint32_t distance);

}  // namespace vexa_test
