// Interpreted code as a debugger sees it, with the debugger's sequence points
// requested ("gen-seq-points") and the method's line table read from its
// PDB: where the points lie and which can follow which, breakpoints set on
// them, and single stepping. The debugger component is the test's own: its
// handlers find the stopped interpreter frame through the exit record the
// interpreter links and note the IL offset it stopped at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host-runtime-tests.h"
#include "metadata/diagnostics/debug-registry.h"
#include "metadata/diagnostics/sequence-points.h"
#include "metadata/image/components.h"
#include "metadata/types/method-queries.h"
#include "mini/base/debug-options.h"
#include "mini/engine/frames/stack-walk.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "mini/interp/interp-dump.h"
#include "mini/interp/interp-exceptions.h"
#include "mini/interp/interp-exec.h"
#include "mini/interp/interp-internals.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/interp.h"
#include "mini/interp/transform-driver.h"

namespace {

constexpr int kExit = VEXA_SEQ_POINT_METHOD_EXIT_IL;

VexaImage*& image() {
  static VexaImage* opened = nullptr;
  return opened;
}

// The same loop in an image without debug information.
VexaImage*& plain_image() {
  static VexaImage* opened = nullptr;
  return opened;
}

// The IL offsets the debugger's handlers saw, in order.
std::vector<int>& stops() {
  static auto* seen = new std::vector<int>();
  return *seen;
}

// The IL offset of the sequence point the top interpreter frame stopped at:
// the frame's position is past the point.
void note_stop(void*) {
  auto* ext = reinterpret_cast<VexaLMFExt*>(vexa_get_lmf());
  if (!ext || ext->kind != VEXA_LMFEXT_INTERP_EXIT) {
    stops().push_back(-100);
    return;
  }
  auto* frame = static_cast<InterpFrame*>(ext->interp_exit_data);
  int native = static_cast<int>(frame->ip - frame->imethod->code) * 2 - 2;
  VexaSeqPoint point{};
  bool found = vexa_seq_point_find_prev_by_native_offset(frame->imethod->jinfo->seq_points, native, &point);
  stops().push_back(found && point.native_offset == native ? point.il_offset : -200);
}

struct Runtime : ::testing::Environment {
  void SetUp() override {
    // The debugger's stubs are made at start-up and call the handlers of the
    // component in place then: the test's handlers go into that table first
    // (start-up keeps the table the component pointer names).
    vexa_component_debugger_private_ptr->single_step_from_context = note_stop;
    vexa_component_debugger_private_ptr->breakpoint_from_context = note_stop;
    vexa_debug_init(VEXA_DEBUG_FORMAT_ON);
    image() = host_runtime::start_and_open(VEXA_CORLIB_DIR, INTERP_DEBUGGER_FIXTURE);
    ASSERT_NE(image(), nullptr);
    ASSERT_NE(vexa_debug_open_image(image(), nullptr, 0), nullptr);
    plain_image() = host_runtime::start_and_open(VEXA_CORLIB_DIR, INTERP_DEBUGGER_PLAIN_FIXTURE);
    ASSERT_NE(plain_image(), nullptr);
    vexa_ee_interp_init("");
    mini_get_debug_options()->gen_seq_points = 1;
  }
};
const auto* const kRuntime = ::testing::AddGlobalTestEnvironment(new Runtime);

VexaMethod* method(const char* name, VexaImage* in = image(), const char* klass = "Stepping") {
  host_runtime::ManagedScope scope;
  VexaError error;
  VexaClass* owner = vexa_class_from_name_checked(in, "D", klass, &error);
  vexa_error_cleanup(&error);
  return owner ? vexa_class_get_method_from_name(owner, name, -1) : nullptr;
}

// The method's interpreter record, transformed.
InterpMethod* transformed(VexaMethod* m) {
  if (!m) return nullptr;
  host_runtime::ManagedScope scope;
  InterpMethod* imethod = vexa_interp_get_imethod(m);
  VexaError error;
  vexa_interp_transform_method(imethod, get_context(), &error);
  bool ok = is_ok(&error);
  vexa_error_cleanup(&error);
  return ok ? imethod : nullptr;
}
InterpMethod* transformed(const char* name) { return transformed(method(name)); }

// Runs the method with one int32 argument; its int32 result, or -1 when the
// run failed.
int32_t run(InterpMethod* imethod, int32_t arg) {
  host_runtime::ManagedScope scope;
  ThreadContext* context = get_context();
  InterpFrame frame{};
  frame.imethod = imethod;
  uint8_t* base = context->stack_pointer;
  frame.stack = reinterpret_cast<stackval*>(base);
  frame.stack[0].l = 0;
  frame.stack[0].i = arg;
  stackval result{};
  frame.retval = &result;
  InterpRunFault fault;
  interp_exec_run(&frame, context, nullptr, &fault);
  bool ok = fault.kind == INTERP_FAULT_NONE;
  vexa_error_cleanup(&fault.error);
  return ok ? result.i : -1;
}

struct Point {
  int il;
  int native;
  std::vector<int> next;  // successors' IL offsets
};

// The method's sequence points in code order, with their successors.
std::vector<Point> points_of(const InterpMethod* imethod) {
  std::vector<Point> points;
  std::vector<int> ils;
  std::vector<std::pair<const uint8_t*, int>> lists;
  VexaSeqPointIterator it;
  vexa_seq_point_iterator_init(&it, imethod->jinfo->seq_points);
  while (vexa_seq_point_iterator_next(&it)) {
    points.push_back({it.seq_point.il_offset, it.seq_point.native_offset, {}});
    lists.emplace_back(it.begin + it.seq_point.next_offset, it.seq_point.next_len);
  }
  for (size_t i = 0; i < points.size(); i++) {
    const uint8_t* p = lists[i].first;
    for (int n = 0; n < lists[i].second; n++) {
      uint32_t index = 0;
      for (int shift = 0;; shift += 7) {
        uint8_t b = *p++;
        index |= static_cast<uint32_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
      }
      points[i].next.push_back(index < points.size() ? points[index].il : -1);
    }
  }
  return points;
}

const Point* point_at(const std::vector<Point>& points, int il) {
  for (const Point& p : points)
    if (p.il == il) return &p;
  return nullptr;
}

// The points lie at the lines' offsets, between the method's entry and its
// exit; each lists the points that can run after it (the loop test follows
// both the branch to it and the body, and leads to the body or the return).
// Single stepping can stop at the first point and at the loop test, where
// control joins.
TEST(InterpDebugger, SequencePointsFollowTheLineTable) {
  InterpMethod* sum = transformed("Sum");
  ASSERT_NE(sum, nullptr);
  ASSERT_NE(sum->jinfo->seq_points, nullptr);
  std::vector<Point> points = points_of(sum);
  std::vector<int> order;
  for (const Point& p : points) order.push_back(p.il);
  EXPECT_EQ(order, (std::vector<int>{-1, 0, 2, 6, 10, 14, 18, kExit}));
  struct Case {
    int il;
    std::vector<int> next;
    bool stepping_stops;
  };
  const Case cases[] = {
      {-1, {}, false},     {0, {2}, true},       {2, {14}, false},  {6, {10}, false},
      {10, {14}, false},   {14, {6, 18}, true},  {18, {}, false},   {kExit, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.il);
    const Point* p = point_at(points, c.il);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->next, c.next);
    const uint16_t* at = sum->code + p->native / 2;
    EXPECT_EQ(*at, VINT_SDB_SEQ_POINT);
    EXPECT_EQ(at > sum->code && at[-1] == VINT_SDB_INTR_LOC, c.stepping_stops);
  }
}

// Without line information in an image that has some, a method has only its
// entry and exit points; in an image without debug information, a point lies
// wherever the evaluation stack is empty (stack traces name IL offsets).
TEST(InterpDebugger, PointsWithoutLineInformation) {
  struct Case {
    VexaMethod* m;
    std::vector<int> order;
  };
  const Case cases[] = {
      {method("NoLines"), {-1, kExit}},
      {method("Sum", plain_image(), "Plain"), {-1, 0, 2, 4, 6, 10, 14, 18, kExit}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.m, nullptr);
    SCOPED_TRACE(c.m->name);
    InterpMethod* imethod = transformed(c.m);
    ASSERT_NE(imethod, nullptr);
    std::vector<int> order;
    for (const Point& p : points_of(imethod)) order.push_back(p.il);
    EXPECT_EQ(order, c.order);
  }
  EXPECT_EQ(run(transformed(method("Sum", plain_image(), "Plain")), 4), 6);
}

// A breakpoint on a point stops the method there each time control passes,
// and the method still computes its result; cleared, it stops no more.
TEST(InterpDebugger, BreakpointsStopAtTheirPoint) {
  InterpMethod* sum = transformed("Sum");
  ASSERT_NE(sum, nullptr);
  std::vector<Point> points = points_of(sum);
  struct Case {
    int il;
    size_t passes;  // with n = 3
  };
  const Case cases[] = {{0, 1}, {6, 3}, {14, 4}, {18, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.il);
    const Point* p = point_at(points, c.il);
    ASSERT_NE(p, nullptr);
    void* at = const_cast<uint16_t*>(sum->code + p->native / 2);
    interp_set_breakpoint(sum->jinfo, at);
    stops().clear();
    EXPECT_EQ(run(sum, 3), 3);
    EXPECT_EQ(stops(), std::vector<int>(c.passes, c.il));
    interp_clear_breakpoint(sum->jinfo, at);
    stops().clear();
    EXPECT_EQ(run(sum, 3), 3);
    EXPECT_TRUE(stops().empty());
  }
}

// Stepping stops at the method's first point and at each pass through the
// loop test.
TEST(InterpDebugger, SingleSteppingStopsWhereControlJoins) {
  InterpMethod* sum = transformed("Sum");
  ASSERT_NE(sum, nullptr);
  stops().clear();
  interp_start_single_stepping();
  int32_t result = run(sum, 3);
  interp_stop_single_stepping();
  EXPECT_EQ(result, 3);
  EXPECT_EQ(stops(), (std::vector<int>{0, 14, 14, 14, 14}));
  stops().clear();
  EXPECT_EQ(run(sum, 3), 3);
  EXPECT_TRUE(stops().empty());
}

// Under the debugger a tail call stays an ordinary call, so that stepping
// out of the callee comes back to its caller.
TEST(InterpDebugger, TailCallsStayCalls) {
  InterpMethod* tail = transformed("TailSum");
  ASSERT_NE(tail, nullptr);
  std::string code = vint::dump_code_text(tail->code, tail->code + tail->jinfo->code_size / 2, tail->data_items);
  EXPECT_EQ(code.find("tailcall"), std::string::npos) << code;
  EXPECT_EQ(run(tail, 4), 6);
}

}  // namespace
