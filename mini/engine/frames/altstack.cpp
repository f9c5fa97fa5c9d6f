// The per-thread hooks the JIT state calls when a runtime thread starts and
// ends: its alternate signal stack (mini/engine/frames/signals.cpp).
#include "mini/engine/frames/altstack.h"

#include "mini/engine/frames/signals.h"

extern "C" void vexa_setup_altstack(void* jit_tls) { vexa_signal_stack_install(static_cast<VexaJitTlsData*>(jit_tls)); }

extern "C" void vexa_free_altstack(void* jit_tls) { vexa_signal_stack_remove(static_cast<VexaJitTlsData*>(jit_tls)); }
