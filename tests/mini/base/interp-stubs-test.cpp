// The execution-engine stub table: stopping slots name their line, the
// answering slots say that nothing is interpreted, and installing the stubs
// keeps a table that is already in place.
#include <gtest/gtest.h>

#include "mini/base/ee-callbacks.h"

namespace {

// Calls the stub table's slots through one reference, without going by the installed pointer; only
// the last test changes vexa_interp_callbacks_pointer, and it puts the old value back. Slots that
// stop the process run in death-test children, the answering ones in the test process itself.
const VexaEECallbacks& stubs = vexa_interp_stub_callbacks;

TEST(InterpStubsDeathTest, StoppingSlotsNameTheirLine) {
  // The patterns fix line numbers of interp-stubs.cpp, so moving code there means changing them
  // here.
  EXPECT_DEATH(stubs.entry_from_trampoline(nullptr, nullptr),
               "\\* Assertion: should not be reached at mini/base/interp-stubs\\.cpp:185\n");
  EXPECT_DEATH(stubs.set_breakpoint(nullptr, nullptr), "should not be reached at mini/base/interp-stubs\\.cpp:16\n");
  EXPECT_DEATH(stubs.compile_interp_method(nullptr, nullptr), "mini/base/interp-stubs\\.cpp:251\n");
  EXPECT_DEATH(stubs.sufficient_stack(4096), "mini/base/interp-stubs\\.cpp:232\n");
}

TEST(InterpStubs, AnsweringSlotsReportNothingInterpreted) {
  // Starts at 7 so that the 0 below must come from the slot.
  int has_state = 7;
  void* frame = &has_state;
  stubs.get_resume_state(nullptr, &has_state, &frame, nullptr);
  EXPECT_EQ(has_state, 0);
  EXPECT_EQ(frame, &has_state);  // nothing else written
  EXPECT_EQ(stubs.find_jit_info(reinterpret_cast<VexaMethod*>(0x1000)), nullptr);
  EXPECT_EQ(stubs.jit_call_can_be_supported(nullptr, nullptr, 1), 1);
  stubs.start_single_stepping();
  stubs.stop_single_stepping();
  stubs.set_optimizations(~0u);
  stubs.invalidate_transformed();
  stubs.cleanup();
  stubs.mark_stack(nullptr, nullptr, nullptr, 1);
  stubs.jit_info_foreach(nullptr, nullptr);
  EXPECT_EQ(vexa_ee_api_version(), VEXA_EE_API_VERSION);
}

TEST(InterpStubs, InstallingKeepsATableAlreadyInPlace) {
  const VexaEECallbacks* saved = vexa_interp_callbacks_pointer;
  // A copy has equal contents but its own address, which is what the pointer comparisons below go
  // by.
  VexaEECallbacks other = vexa_interp_stub_callbacks;
  mini_install_interp_callbacks(&other);
  vexa_interp_stub_init();
  EXPECT_EQ(vexa_interp_callbacks_pointer, &other);
  // With null installed there is nothing to keep, so init puts in the stub table.
  mini_install_interp_callbacks(nullptr);
  vexa_interp_stub_init();
  EXPECT_EQ(vexa_interp_callbacks_pointer, &vexa_interp_stub_callbacks);
  mini_install_interp_callbacks(saved);
}

}  // namespace
