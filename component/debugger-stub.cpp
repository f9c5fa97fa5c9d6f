// The debugger component of this system: a stub that reports itself
// unavailable. Its operations do nothing or answer 0; a managed-debugger
// options text stops the process ("This runtime is configured with the
// debugger agent disabled."), user_break traps when the "native-debugger-break"
// debug option is on, and the operations that only a running agent reaches stop
// with the unreachable-code assertion.
#include "component/components.h"
#include "eglib/glib.h"

namespace {

int debugger_available() { return 0; }
void stub_debugger_init(void*) {}
void stub_debugger_user_break() {
  if (vexa_component_native_debugger_break && *vexa_component_native_debugger_break)
    __asm__ volatile("int3");
}
void stub_debugger_parse_options(char* options) {
  if (options)
    vexaeg_g_error("This runtime is configured with the debugger agent disabled.");
}
void stub_debugger_breakpoint_hit(void*) {}
void stub_debugger_single_step_event(void*) {}
void stub_debugger_single_step_from_context(void*) { vexa_assert_not_reached(); }
void stub_debugger_breakpoint_from_context(void*) { vexa_assert_not_reached(); }
void stub_debugger_free_mem_manager(void*) {}
void stub_debugger_unhandled_exception(VexaObject*) { vexa_assert_not_reached(); }
void stub_debugger_handle_exception(VexaObject*, void*, void*, void*) {}
void stub_debugger_begin_exception_filter(VexaObject*, void*, void*) {}
void stub_debugger_end_exception_filter(VexaObject*, void*, void*) {}
void stub_debugger_debug_log(int, const char*, const char*) {}
int stub_debugger_debug_log_is_enabled() { return 0; }
void stub_debugger_transport_handshake() { vexa_assert_not_reached(); }
void stub_vexa_wasm_breakpoint_hit() {}
void stub_vexa_wasm_single_step_hit() {}
void stub_send_enc_delta(VexaImage*, const void*, int32_t, const void*, int32_t) {}
void stub_receive_and_process_command_from_debugger_agent() {}
int stub_debugger_enabled() { return 0; }

VexaComponentDebugger fn_table = {
    {VEXA_COMPONENT_ITF_VERSION, debugger_available},
    stub_debugger_init,
    stub_debugger_user_break,
    stub_debugger_parse_options,
    stub_debugger_breakpoint_hit,
    stub_debugger_single_step_event,
    stub_debugger_single_step_from_context,
    stub_debugger_breakpoint_from_context,
    stub_debugger_free_mem_manager,
    stub_debugger_unhandled_exception,
    stub_debugger_handle_exception,
    stub_debugger_begin_exception_filter,
    stub_debugger_end_exception_filter,
    stub_debugger_debug_log,
    stub_debugger_debug_log_is_enabled,
    stub_debugger_transport_handshake,
    stub_vexa_wasm_breakpoint_hit,
    stub_vexa_wasm_single_step_hit,
    stub_send_enc_delta,
    stub_receive_and_process_command_from_debugger_agent,
    stub_debugger_enabled,
};

}  // namespace

extern "C" {
VexaComponentDebugger* vexa_component_debugger_private_ptr = &fn_table;
const int32_t* vexa_component_native_debugger_break;
VexaComponentDebugger* vexa_component_debugger_init(void) { return &fn_table; }
}
