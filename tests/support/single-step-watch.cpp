// The trap handler behind single-step-watch.h.
#include "single-step-watch.h"

#include <ucontext.h>

#include <initializer_list>

namespace step_watch {
namespace {

ValueWatch* current;

// Read as the collector reads a stopped thread's stack: raw words, outside
// the address sanitizer's view (the red zone lies below the stack pointer).
__attribute__((no_sanitize("address"))) bool value_visible(const mcontext_t& m, uintptr_t value) {
  for (int r : {REG_RAX, REG_RBX, REG_RCX, REG_RDX, REG_RSI, REG_RDI, REG_RBP, REG_R8, REG_R9, REG_R10, REG_R11,
                REG_R12, REG_R13, REG_R14, REG_R15})
    if ((uintptr_t)m.gregs[r] == value) return true;
  auto* sp = reinterpret_cast<const uintptr_t*>(m.gregs[REG_RSP] - 128);
  for (int i = 0; i < (128 + 512) / 8; i++)
    if (sp[i] == value) return true;
  return false;
}

void on_step(int, siginfo_t*, void* context) {
  auto* uc = static_cast<ucontext_t*>(context);
  ValueWatch* w = current;
  if (!w) {
    uc->uc_mcontext.gregs[REG_EFL] &= ~0x100LL;
    return;
  }
  auto* ip = reinterpret_cast<const uint8_t*>(uc->uc_mcontext.gregs[REG_RIP]);
  if (ip < w->code_start || ip >= w->code_end) {
    if (w->entered) uc->uc_mcontext.gregs[REG_EFL] &= ~0x100LL;  // returned: stop stepping
    return;
  }
  w->entered = true;
  if (*w->done) return;
  if (value_visible(uc->uc_mcontext, w->value)) w->seen = true;
  else if (w->seen) w->invisible_steps++;
}

}  // namespace

Stepper::Stepper(ValueWatch* w) {
  current = w;
  struct sigaction step {};
  step.sa_sigaction = on_step;
  step.sa_flags = SA_SIGINFO;
  sigemptyset(&step.sa_mask);
  sigaction(SIGTRAP, &step, &saved_);
}

Stepper::~Stepper() {
  sigaction(SIGTRAP, &saved_, nullptr);
  current = nullptr;
}

}  // namespace step_watch
