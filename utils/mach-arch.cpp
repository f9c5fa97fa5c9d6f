// Mach x86-64 thread-state helpers (see mach-arch.h).
#include "utils/mach-arch.h"

#include <string.h>

namespace {
// Thread-state field of each VexaContext integer register, in context order.
constexpr uint64_t x86_thread_state64_t::*kStateField[VEXA_CTX_GREG_COUNT] = {
    &x86_thread_state64_t::rax, &x86_thread_state64_t::rcx, &x86_thread_state64_t::rdx,
    &x86_thread_state64_t::rbx, &x86_thread_state64_t::rsp, &x86_thread_state64_t::rbp,
    &x86_thread_state64_t::rsi, &x86_thread_state64_t::rdi, &x86_thread_state64_t::r8,
    &x86_thread_state64_t::r9,  &x86_thread_state64_t::r10, &x86_thread_state64_t::r11,
    &x86_thread_state64_t::r12, &x86_thread_state64_t::r13, &x86_thread_state64_t::r14,
    &x86_thread_state64_t::r15, &x86_thread_state64_t::rip,
};
}  // namespace

// Both counts go in as the buffers' capacity, in 32-bit words, and come back as the amount filled,
// so they are set before the calls. The caller's buffers must be large enough for the full states.
extern "C" kern_return_t vexa_mach_arch_get_thread_states(thread_act_t thread, thread_state_t state,
                                                          mach_msg_type_number_t* count, thread_state_t fpstate,
                                                          mach_msg_type_number_t* fpcount) {
  *count = x86_THREAD_STATE64_COUNT;
  *fpcount = x86_FLOAT_STATE64_COUNT;
  kern_return_t ret = thread_get_state(thread, x86_THREAD_STATE64, state, count);
  // On this path fpstate has not been filled, although *fpcount is already set.
  if (ret != KERN_SUCCESS) return ret;
  return thread_get_state(thread, x86_FLOAT_STATE64, fpstate, fpcount);
}

// The two writes are separate: if the second fails, the thread already has its new integer
// registers.
extern "C" kern_return_t vexa_mach_arch_set_thread_states(thread_act_t thread, thread_state_t state,
                                                          mach_msg_type_number_t count, thread_state_t fpstate,
                                                          mach_msg_type_number_t fpcount) {
  kern_return_t ret = thread_set_state(thread, x86_THREAD_STATE64, state, count);
  if (ret != KERN_SUCCESS) return ret;
  return thread_set_state(thread, x86_FLOAT_STATE64, fpstate, fpcount);
}

// These sizes are in bytes, for allocating buffers, unlike the counts above.
extern "C" int vexa_mach_arch_get_thread_state_size(void) { return sizeof(x86_thread_state64_t); }
extern "C" int vexa_mach_arch_get_thread_fpstate_size(void) { return sizeof(x86_float_state64_t); }
extern "C" int vexa_mach_arch_get_mcontext_size(void) { return sizeof(vexa_mach_mcontext64_t); }

// Replaces ss and fs whole; anything else in the context keeps its value. Both source buffers must
// hold complete states, since the lengths come from the context's fields.
extern "C" void vexa_mach_arch_thread_states_to_mcontext(thread_state_t state, thread_state_t fpstate, void* context) {
  auto* mc = static_cast<vexa_mach_mcontext64_t*>(context);
  memcpy(&mc->ss, state, sizeof mc->ss);
  memcpy(&mc->fs, fpstate, sizeof mc->fs);
}

extern "C" void vexa_mach_arch_mcontext_to_thread_states(void* context, thread_state_t state, thread_state_t fpstate) {
  const auto* mc = static_cast<const vexa_mach_mcontext64_t*>(context);
  memcpy(state, &mc->ss, sizeof mc->ss);
  memcpy(fpstate, &mc->fs, sizeof mc->fs);
}

// The states arrive as pointers to 32-bit words, so they are copied into typed locals before
// fields are read by name.
extern "C" void vexa_mach_arch_thread_states_to_vexa_context(thread_state_t state, thread_state_t fpstate,
                                                            VexaContext* context) {
  x86_thread_state64_t ts;
  x86_float_state64_t fs;
  memcpy(&ts, state, sizeof ts);
  memcpy(&fs, fpstate, sizeof fs);
  // The table pairs each context index with its field: index 4 copies rsp, index 16 copies rip.
  // Its order must match the context's register numbering.
  for (int i = 0; i < VEXA_CTX_GREG_COUNT; ++i) context->gregs[i] = ts.*kStateField[i];
  memcpy(context->fregs, fs.fpu_xmm, sizeof context->fregs);
}

// Writes just the registers in the table and the XMM values. Flags, segment registers and the
// remaining float state stay as they are, so mcontext must already hold a valid context.
extern "C" void vexa_mach_arch_vexa_context_to_mcontext(const VexaContext* context, void* mcontext) {
  auto* mc = static_cast<vexa_mach_mcontext64_t*>(mcontext);
  for (int i = 0; i < VEXA_CTX_GREG_COUNT; ++i) mc->ss.*kStateField[i] = context->gregs[i];
  // The length here is that of fpu_xmm, while the opposite conversion uses that of fregs; both
  // copies stay in bounds only if the two arrays have the same size.
  memcpy(mc->fs.fpu_xmm, context->fregs, sizeof mc->fs.fpu_xmm);
}
