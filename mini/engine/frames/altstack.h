// The per-thread hooks the JIT state calls when a runtime thread starts and
// ends: its alternate signal stack.
#pragma once

extern "C" {
void vexa_setup_altstack(void* jit_tls);
void vexa_free_altstack(void* jit_tls);
}
