// The super-instructions of small returns, null-checked field loads,
// value-type copies and floating-point compare branches, and field accesses
// through the address of a local: each fixture method's IR before and after
// the passes, and the same results with the passes on and off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "exec-run.h"
#include "opt-transform.h"
#include "metadata/loader/method-body.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/transform-cil.h"
#include "mini/interp/transform-emit.h"
#include "mini/interp/transform-opt.h"

namespace {

using exec_run::i4;
using exec_run::Outcome;
using exec_run::r8;

VexaMethod* method(const char* name) { return exec_run::find(INTERP_OPT_RULES_FIXTURE, "R", "Rules", name); }

using opt_transform::Transformed;

// Transformed with callees inlined.
void transform(const char* name, int opt, Transformed* out) {
  opt_transform::transform(method(name), name, opt, out, true);
}

// The classes whose methods are inlined are initialised, as running the
// caller would have done first.
void initialise_classes() {
  for (const char* name : {"Box", "Pair"}) {
    VexaClass* klass = exec_run::find_class(INTERP_OPT_RULES_FIXTURE, "R", name);
    ASSERT_NE(klass, nullptr) << name;
    VexaError error;
    error_init(&error);
    VexaVTable* vtable = vexa_class_vtable_checked(klass, &error);
    ASSERT_NE(vtable, nullptr) << name;
    ASSERT_TRUE(vexa_runtime_class_init_full(vtable, &error)) << name;
    vexa_error_cleanup(&error);
  }
}

using opt_transform::Golden;

const Golden kGoldens[] = {
#include "opt-rules-goldens.inc"
};

TEST(InterpOptRules, IrBeforeAndAfter) {
  initialise_classes();
  for (const Golden& g : kGoldens) {
    Transformed t;
    transform(g.method, INTERP_OPT_DEFAULT, &t);
    EXPECT_EQ(t.before, g.before) << g.method;
    EXPECT_EQ(t.after, g.after) << g.method;
  }
}

const int kMasks[] = {0, INTERP_OPT_CPROP, INTERP_OPT_CPROP | INTERP_OPT_SUPER_INSTRUCTIONS, INTERP_OPT_DEFAULT};

TEST(InterpOptRules, SameResultsWithPassesOnAndOff) {
  initialise_classes();
  struct Case {
    const char* method;
    std::vector<stackval> args;
    int32_t expected;
  };
  stackval f1{}, f2{}, fnan{};
  f1.f_r4 = 1.0f;
  f2.f_r4 = 2.0f;
  fnan.f_r4 = NAN;
  const Case cases[] = {
      {"SByteConst", {}, -5},
      {"UShortConst", {}, 32767},
      {"UShortTooBig", {}, 40000},
      {"LessOrNot", {r8(1.0), r8(2.0)}, 1},
      {"LessOrNot", {r8(2.0), r8(1.0)}, 2},
      {"LessOrNot", {r8(NAN), r8(1.0)}, 2},
      {"EqualOrNot", {r8(1.5), r8(1.5)}, 1},
      {"EqualOrNot", {r8(NAN), r8(NAN)}, 2},
      {"GreaterUnordered", {f2, f1}, 2},
      {"GreaterUnordered", {f1, f2}, 1},
      {"GreaterUnordered", {fnan, f1}, 2},
      {"LocalFields", {i4(10)}, 7},
      {"ShortField", {i4(0x12345)}, 0x2345},
      {"ShortField", {i4(0x18000)}, -32768},
      {"CallOnLocal", {i4(41)}, 41},
  };
  for (const Case& c : cases) {
    for (int mask : kMasks) {
      Transformed t;
      transform(c.method, mask, &t);
      Outcome out = exec_run::run_record(t.record, c.args);
      ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << c.method << " with passes " << mask << ": " << out.error;
      EXPECT_EQ(out.result.i, c.expected) << c.method << " with passes " << mask;
    }
  }
}

// A null object still fails in the getter's field load once its null check
// is gone; a present one gives the field.
TEST(InterpOptRules, CheckedLoadKeepsTheNullFault) {
  initialise_classes();
  VexaObject* box = exec_run::new_object(INTERP_OPT_RULES_FIXTURE, "R", "Box");
  ASSERT_NE(box, nullptr);
  VexaClassField* field = vexa_class_get_field_from_name(box->vtable->klass, "x");
  ASSERT_NE(field, nullptr);
  *reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(box) + field->offset) = 77;
  for (int mask : kMasks) {
    Transformed t;
    transform("CheckedLoad", mask, &t);
    stackval null_arg{};
    EXPECT_EQ(exec_run::run_record(t.record, {null_arg}).fault, INTERP_FAULT_NULL_REFERENCE) << mask;
    stackval arg{};
    arg.p = box;
    Outcome out = exec_run::run_record(t.record, {arg});
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << mask;
    EXPECT_EQ(out.result.i, 77) << mask;
  }
}

// One copy moves the whole value, and only it.
TEST(InterpOptRules, ValueCopy) {
  for (int mask : kMasks) {
    int32_t src[2] = {5, -6}, dst[3] = {0, 0, 99};
    Transformed t;
    transform("CopyPair", mask, &t);
    stackval a{}, b{};
    a.p = dst;
    b.p = src;
    ASSERT_EQ(exec_run::run_record(t.record, {a, b}).fault, INTERP_FAULT_NONE) << mask;
    EXPECT_EQ(dst[0], 5) << mask;
    EXPECT_EQ(dst[1], -6) << mask;
    EXPECT_EQ(dst[2], 99) << mask;
  }
}

}  // namespace
