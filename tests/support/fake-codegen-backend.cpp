// The fake back end (see the header).
#include "fake-codegen-backend.h"

#include <string.h>

#include <atomic>

namespace fake_backend {
namespace {

// The backend operations are plain functions with no object argument, so they find the recorder
// here. There is one slot: a second FakeBackend would replace the first, and destroying either
// empties it.
std::atomic<FakeBackend*> installed{nullptr};
constexpr int kFrameRegister = 5;  // rbp

// Writes at the address the reallocation returns, then advances code_length itself; the offsets of
// everything emitted later depend on that.
void emit_int3(VexaCompile* cfg, int count) {
  uint8_t* at = mini_realloc_code_slow(cfg, count);
  memset(at, 0xCC, (size_t)count);
  cfg->code_length += count;
}

std::string block_name(VexaBasicBlock* bb) { return "BB" + std::to_string(bb->block_number); }

void lower(VexaCompile*, VexaBasicBlock* bb) { FakeBackend::current()->record("lower " + block_name(bb)); }
void peephole_1(VexaCompile*, VexaBasicBlock* bb) { FakeBackend::current()->record("peephole1 " + block_name(bb)); }
void regalloc(VexaCompile*, VexaBasicBlock* bb) { FakeBackend::current()->record("regalloc " + block_name(bb)); }
void peephole_2(VexaCompile*, VexaBasicBlock* bb) { FakeBackend::current()->record("peephole2 " + block_name(bb)); }

// Every variable in a frame slot of 8 bytes below the frame pointer.
void allocate_vars(VexaCompile* cfg) {
  // Variable 0 lands at rbp-8 and variable 2 at rbp-24, whatever their types.
  for (int i = 0; i < cfg->var_count; ++i) {
    VexaInst* var = cfg->var_table[i];
    var->opcode = OP_REGOFFSET;
    var->inst_basereg = kFrameRegister;
    var->inst_offset = -8 * (i + 1);
  }
}

uint8_t* prolog(VexaCompile* cfg) {
  FakeBackend::current()->record("prolog");
  emit_int3(cfg, kPrologBytes);
  // Reads native_code after emitting, as making room may have replaced the buffer. Starting from
  // an empty buffer, the result is native_code + 4.
  return cfg->native_code + cfg->code_length;
}

// Opcodes make no difference: a block of three instructions takes 6 bytes, an empty one none.
// Unlike the other passes, this one leaves no log entry.
void emit_bb(VexaCompile* cfg, VexaBasicBlock* bb) {
  for (VexaInst* ins = bb->code; ins; ins = ins->next)
    emit_int3(cfg, kBytesPerInstruction);
}

void epilog(VexaCompile* cfg) {
  FakeBackend::current()->record("epilog");
  emit_int3(cfg, kEpilogBytes);
}

void exceptions(VexaCompile* cfg) {
  if (int bytes = FakeBackend::current()->exception_bytes())
    emit_int3(cfg, bytes);
}

// Only records the request, so the int3 bytes stay as they are. A patch with ip.i of 10 is logged
// at code + 10.
void patch_code(VexaCompile*, uint8_t* code, VexaJumpInfo* ji, const void* target) {
  FakeBackend::current()->record_patch({code + ji->ip.i, ji->type, target});
}

uint32_t arg_stack_size(VexaMethodSignature*) { return 0; }

void invalidate_method(VexaJitInfo* ji, void (*func)(void*), void* arg) {
  FakeBackend::current()->record_invalidation({ji, func, arg});
}

// No global registers: every variable stays where frame layout puts it.
GList* no_global_vars(VexaCompile*) { return nullptr; }
GList* no_global_regs(VexaCompile*) { return nullptr; }

// Filled by position, so the order must follow the struct. Several entries share a signature, and
// swapping two of those, such as lower and regalloc, would still compile.
constexpr VexaCodegenBackendOps kOps = {lower,  peephole_1, regalloc,   peephole_2, no_global_vars, no_global_regs, allocate_vars,    prolog, emit_bb,
                                        epilog, exceptions, patch_code, arg_stack_size, invalidate_method};

}  // namespace

FakeBackend::FakeBackend(int exception_bytes) : exception_bytes_(exception_bytes) {
  // Set before the operations are installed, and cleared after they are removed in the destructor,
  // so an operation called in between finds a recorder; they use current() without a null check.
  installed.store(this);
  vexa_codegen_install_backend(&kOps);
}

FakeBackend::~FakeBackend() {
  vexa_codegen_install_backend(nullptr);
  installed.store(nullptr);
}

FakeBackend* FakeBackend::current() { return installed.load(); }

// Returns a copy made under the lock, so the caller can walk it while more patches are recorded.
std::vector<Patch> FakeBackend::patches() const {
  std::lock_guard<std::mutex> guard(lock_);
  return patches_;
}

std::vector<std::string> FakeBackend::log() const {
  std::lock_guard<std::mutex> guard(lock_);
  return log_;
}

void FakeBackend::record_patch(const Patch& patch) {
  std::lock_guard<std::mutex> guard(lock_);
  patches_.push_back(patch);
}

// All fields are null until the first invalidation; each later one overwrites the last.
FakeBackend::Invalidation FakeBackend::invalidation() const {
  std::lock_guard<std::mutex> guard(lock_);
  return invalidation_;
}

void FakeBackend::record_invalidation(const Invalidation& invalidation) {
  std::lock_guard<std::mutex> guard(lock_);
  invalidation_ = invalidation;
}

void FakeBackend::record(std::string step) {
  std::lock_guard<std::mutex> guard(lock_);
  log_.push_back(std::move(step));
}

}  // namespace fake_backend
