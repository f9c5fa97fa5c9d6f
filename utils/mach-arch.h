// The x86-64 Mach thread-state records: reading and writing a suspended
// thread's registers, and conversions between the thread and float states, the
// machine context of a signal frame and the runtime's VexaContext.
#pragma once

#include "platform/mach-thread.h"
#include "utils/context.h"

extern "C" {
// Reads (writes) flavor 4 then flavor 5; the first failure's code, else KERN_SUCCESS.
kern_return_t vexa_mach_arch_get_thread_states(thread_act_t thread, thread_state_t state,
                                               mach_msg_type_number_t* count, thread_state_t fpstate,
                                               mach_msg_type_number_t* fpcount);
kern_return_t vexa_mach_arch_set_thread_states(thread_act_t thread, thread_state_t state, mach_msg_type_number_t count,
                                               thread_state_t fpstate, mach_msg_type_number_t fpcount);
int vexa_mach_arch_get_thread_state_size(void);
int vexa_mach_arch_get_thread_fpstate_size(void);
int vexa_mach_arch_get_mcontext_size(void);
void vexa_mach_arch_thread_states_to_mcontext(thread_state_t state, thread_state_t fpstate, void* context);
void vexa_mach_arch_mcontext_to_thread_states(void* context, thread_state_t state, thread_state_t fpstate);
void vexa_mach_arch_thread_states_to_vexa_context(thread_state_t state, thread_state_t fpstate, VexaContext* context);
// Writes the registers of a VexaContext into a Mach machine context (the form
// that the suspend back end rewrites before it resumes a thread).
void vexa_mach_arch_vexa_context_to_mcontext(const VexaContext* context, void* mcontext);
}
