// The component registry (installation, version check) and the answers of
// the stub components.
#include <gtest/gtest.h>
#include <signal.h>

#include "component/components.h"
#include "utils/error.h"

namespace {

// Checks that vexa_components_init fills five process-wide pointers with the stub tables, that a
// table of another interface version ends the process, and that each stub answers as its callers
// need. SavedWords copies those pointers when it is built and writes them back when it goes out of
// scope, so a test may overwrite them without later tests seeing the change. Calls that end the
// process are made through death-test macros, which run them in a child process.
struct SavedWords {
  VexaComponentDebugger* debugger = vexa_component_debugger_private_ptr;
  VexaComponentHotReload* hot_reload = vexa_component_hot_reload_private_ptr;
  VexaComponentEventPipe* event_pipe = vexa_component_event_pipe_private_ptr;
  VexaComponentDiagnosticsServer* diagnostics = vexa_component_diagnostics_server_private_ptr;
  VexaComponentMarshalIlgen* marshal = vexa_component_marshal_ilgen_private_ptr;
  ~SavedWords() {
    vexa_component_debugger_private_ptr = debugger;
    vexa_component_hot_reload_private_ptr = hot_reload;
    vexa_component_event_pipe_private_ptr = event_pipe;
    vexa_component_diagnostics_server_private_ptr = diagnostics;
    vexa_component_marshal_ilgen_private_ptr = marshal;
  }
};

TEST(Components, InitInstallsEveryTable) {
  SavedWords saved;
  // With every pointer null beforehand, a match below can only come from vexa_components_init
  // itself.
  vexa_component_debugger_private_ptr = nullptr;
  vexa_component_hot_reload_private_ptr = nullptr;
  vexa_component_event_pipe_private_ptr = nullptr;
  vexa_component_diagnostics_server_private_ptr = nullptr;
  vexa_component_marshal_ilgen_private_ptr = nullptr;
  vexa_components_init();
  // The expected side calls each init function a second time, so the comparison also requires that
  // every call returns the same table. Only the marshal_ilgen table reports itself available.
  struct {
    VexaComponentInterface* table;
    VexaComponentInterface* expected;
    int available;
  } cases[] = {
      {&vexa_component_debugger_private_ptr->component, &vexa_component_debugger_init()->component, 0},
      {&vexa_component_hot_reload_private_ptr->component, &vexa_component_hot_reload_init()->component, 0},
      {&vexa_component_event_pipe_private_ptr->component, &vexa_component_event_pipe_init()->component, 0},
      {&vexa_component_diagnostics_server_private_ptr->component,
       &vexa_component_diagnostics_server_init()->component, 0},
      {&vexa_component_marshal_ilgen_private_ptr->component, &vexa_component_marshal_ilgen_init()->component, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.table, c.expected);
    EXPECT_EQ(c.table->version, 1u);
    EXPECT_EQ(c.table->available(), c.available);
  }
}

// Static storage, because future_init returns the address of a member that must outlive the call.
VexaComponentEventPipe future_event_pipe;
VexaComponentInterface* future_init() {
  // The stub's table is copied before the version changes, so the shared table keeps version 1 for
  // the other tests.
  future_event_pipe = *vexa_component_event_pipe_init();
  future_event_pipe.component.version = 2;
  return &future_event_pipe.component;
}

TEST(ComponentsDeathTest, UnexpectedVersionStopsNamingTheComponent) {
  VexaComponentEventPipe* word = nullptr;
  VexaComponentEntry entries[] = {{"diagnostics_tracing", "event_pipe", future_init,
                                   reinterpret_cast<VexaComponentInterface**>(&word), nullptr}};
  // The message names the entry's second string, event_pipe, not the first. The parentheses are
  // escaped because the text is matched as a regular expression.
  EXPECT_DEATH(vexa_components_init_entries(entries, 1),
               "condition `version == VEXA_COMPONENT_ITF_VERSION' not met, function:vexa_components_init, "
               "event_pipe component returned unexpected interface version \\(expected 1 got 2\\)");
}

TEST(Components, EventPipeStubLetsTracingCodeProceed) {
  VexaComponentEventPipe* ep = vexa_component_event_pipe_init();
  // A nonzero session id comes back even though every argument is null or zero.
  EXPECT_NE(ep->enable(nullptr, 0, nullptr, 0, 0, 0, 0, nullptr, nullptr, nullptr), 0u);
  void* provider = ep->create_provider("p", nullptr, nullptr);
  EXPECT_NE(provider, nullptr);
  EXPECT_NE(ep->provider_add_event(provider, 1, 0, 0, 0, 0, nullptr, 0), nullptr);
  EXPECT_EQ(ep->get_next_event(1), nullptr);
  // The lookup finds nothing although create_provider was just given the same name: the stub hands
  // out a provider but does not record it.
  EXPECT_EQ(ep->get_provider("p"), nullptr);
  EXPECT_TRUE(ep->add_rundown_execution_checkpoint_2("RuntimeInit", 5));
  EXPECT_TRUE(ep->write_event_contention_stop(0, 0, 1.0));
  EXPECT_TRUE(ep->wait_for_session_signal(1, 0));
  VexaComponentDiagnosticsServer* ds = vexa_component_diagnostics_server_init();
  EXPECT_TRUE(ds->init());
  EXPECT_TRUE(ds->shutdown());
  vexa_component_event_pipe_100ns_ticks_start();
  // Zero is accepted, since both calls may fall within one 100 ns tick.
  EXPECT_GE(vexa_component_event_pipe_100ns_ticks_stop(), 0);
}

TEST(Components, HotReloadAndDebuggerStubAnswers) {
  VexaComponentHotReload* hr = vexa_component_hot_reload_init();
  EXPECT_FALSE(hr->update_enabled(nullptr));
  // Starts at 7 so that the zero checked below must have been written by the stub. The call before
  // this shows that a null pointer is accepted too.
  int modifiable = 7;
  EXPECT_FALSE(hr->update_enabled(&modifiable));
  EXPECT_EQ(modifiable, 0);
  EXPECT_STREQ(hr->get_capabilities(), "");
  VexaComponentDebugger* dbg = vexa_component_debugger_init();
  EXPECT_EQ(dbg->debug_log_is_enabled(), 0);
  EXPECT_EQ(dbg->debugger_enabled(), 0);
  // Null options are accepted; any real option string ends the process, as the death test below
  // checks.
  dbg->parse_options(nullptr);
  dbg->user_break();  // the option is off
}

TEST(ComponentsDeathTest, DebuggerStubStops) {
  VexaComponentDebugger* dbg = vexa_component_debugger_init();
  char options[] = "transport=dt_socket";
  EXPECT_DEATH(dbg->parse_options(options), "This runtime is configured with the debugger agent disabled\\.");
  EXPECT_DEATH(dbg->single_step_from_context(nullptr), "should not be reached");
  EXPECT_DEATH(vexa_component_hot_reload_init()->table_num_rows_slow(nullptr, 0), "should not be reached");
  static const int32_t on = 1;
  // The pointer to the flag is set inside the block, so only the child process sees the option
  // switched on and this process keeps its own value.
  EXPECT_EXIT(
      {
        vexa_component_native_debugger_break = &on;
        dbg->user_break();
      },
      testing::KilledBySignal(SIGTRAP), "");
}

}  // namespace
