// The component registry: five rows (library, component, init function, the
// word the table goes to). Start-up calls every init function in row order,
// stores the tables, then checks each table's interface version and stops at
// the first that is not the one this runtime speaks. Also the marshal-ilgen
// placeholder table and the event pipe's start-up tick mark.
#include "component/components.h"

#include "eglib/glib.h"
#include "utils/clocks.h"

namespace {

// Installs the component tables through one uniform loop, although each component has its own
// table type. Two templates do the adapting: one wraps a typed init function, the other a typed
// global pointer, so that every row has the same shape. vexa_components_init builds the rows and
// hands them to vexa_components_init_entries, which fills the pointers and then reads the versions
// back through them. The tick functions are separate and share one start mark, so start has to run
// before stop.
void marshal_ilgen_placeholder_init() {}
int marshal_ilgen_placeholder_emit_marshal(void*, int, void**, int) { vexa_assert_not_reached(); }
void marshal_ilgen_placeholder_install_callbacks(void*) {}
int marshal_ilgen_available() { return 1; }

// Values are matched by position, so their order must follow the struct. The inner braces fill the
// common interface: version, then the availability function.
VexaComponentMarshalIlgen marshal_ilgen_table = {
    {VEXA_COMPONENT_ITF_VERSION, marshal_ilgen_available},
    marshal_ilgen_placeholder_init,
    marshal_ilgen_placeholder_emit_marshal,
    marshal_ilgen_placeholder_install_callbacks,
};

// Init is a template argument, so each instantiation is a distinct function without parameters
// that fits the row's init pointer. Init must return a real table, because its version is read
// later.
template <typename T, T* (*Init)(void)>
VexaComponentInterface* init_as_interface() {
  return &Init()->component;
}

// Works only while component is the first member of each table: its address is then the table's
// address, and the word can be read back as a T*.
template <typename T>
VexaComponentInterface** table_word(T** word) {
  return reinterpret_cast<VexaComponentInterface**>(word);
}

int64_t event_pipe_100ns_ticks;

}  // namespace

extern "C" {

// Already points at the table before start-up runs; the registry later stores the same address
// again.
VexaComponentMarshalIlgen* vexa_component_marshal_ilgen_private_ptr = &marshal_ilgen_table;
VexaComponentMarshalIlgen* vexa_component_marshal_ilgen_init(void) { return &marshal_ilgen_table; }

void vexa_components_init_entries(VexaComponentEntry* entries, int count) {
  for (int i = 0; i < count; i++)
    *entries[i].component = entries[i].init();
  for (int i = 0; i < count; i++) {
    unsigned long long version = (*entries[i].component)->version;
    // The function name in the message is a literal, so a mismatch is reported under
    // vexa_components_init whichever registry was passed in.
    if (version != VEXA_COMPONENT_ITF_VERSION)
      vexaeg_assertion_message(
          "* Assertion at %s:%d, condition `%s' not met, function:%s, %s component returned unexpected interface "
          "version (expected %llu got %llu)\n",
          __FILE__, __LINE__, "version == VEXA_COMPONENT_ITF_VERSION", "vexa_components_init", entries[i].name,
          (unsigned long long)VEXA_COMPONENT_ITF_VERSION, version);
  }
}

void vexa_components_init(void) {
  static VexaComponentEntry components[] = {
      {"debugger", "debugger", init_as_interface<VexaComponentDebugger, vexa_component_debugger_init>,
       table_word(&vexa_component_debugger_private_ptr), nullptr},
      {"hot_reload", "hot_reload", init_as_interface<VexaComponentHotReload, vexa_component_hot_reload_init>,
       table_word(&vexa_component_hot_reload_private_ptr), nullptr},
      {"diagnostics_tracing", "event_pipe", init_as_interface<VexaComponentEventPipe, vexa_component_event_pipe_init>,
       table_word(&vexa_component_event_pipe_private_ptr), nullptr},
      {"diagnostics_tracing", "diagnostics_server",
       init_as_interface<VexaComponentDiagnosticsServer, vexa_component_diagnostics_server_init>,
       table_word(&vexa_component_diagnostics_server_private_ptr), nullptr},
      {"marshal-ilgen", "marshal_ilgen", init_as_interface<VexaComponentMarshalIlgen, vexa_component_marshal_ilgen_init>,
       table_word(&vexa_component_marshal_ilgen_private_ptr), nullptr},
  };
  // The count comes from the array, so a new component needs only a new row.
  vexa_components_init_entries(components, (int)(sizeof components / sizeof components[0]));
}

void vexa_component_event_pipe_100ns_ticks_start(void) { event_pipe_100ns_ticks = vexa_100ns_ticks(); }
// Leaves the mark in place, so repeated calls measure from the same start. A mark of 1,000 and a
// clock of 51,000 give 50,000 ticks, or 5 ms.
int64_t vexa_component_event_pipe_100ns_ticks_stop(void) { return vexa_100ns_ticks() - event_pipe_100ns_ticks; }
}
