// Sharability with gsharedvt switched on, in a process of its own: the
// switch is process-wide and, once on, never goes off. Every test turns it
// on first, so their order does not matter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host-runtime-tests.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/base/jit-info.h"
#include "mini/base/optimization-flags.h"
#include "mini/engine/gshare/generic-sharing.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/engine/seams/startup.h"
#include "mini/ir/compile.h"

namespace {

// Null until the environment registered below fills it through the pointer it is given. Nothing
// here reads it during static initialisation: lookups happen inside test bodies, so new tables of
// methods belong there too, not at namespace scope.
VexaImage* fixture_image;
::testing::Environment* const runtime =
    host_runtime::open_before_tests(VEXA_CORLIB_DIR, GSHAREDVT_FIXTURE, &fixture_image);

// EXPECT rather than ASSERT, because ASSERT macros return without a value and cannot be used in a
// function that returns one. A missing class is recorded under its name and null still goes back
// to the caller.
VexaClass* fixture_class(const char* name) {
  VexaClass* klass = vexa_class_from_name(fixture_image, "", name);
  EXPECT_NE(klass, nullptr) << name;
  return klass;
}

// Builds a one-argument instantiation. The argument array is the parameter itself, whose storage
// lasts only for this call.
VexaGenericInst* inst_of(VexaType* arg) { return vexa_metadata_get_generic_inst(1, &arg); }

// Fills in the type arguments of a definition. The context is taken by value so that callers can
// write it as a braced pair: class instantiation first, method instantiation second, with null for
// a side that has nothing to bind.
VexaMethod* inflated(VexaMethod* definition, VexaGenericContext context) {
  VexaError error;
  error_init(&error);
  VexaMethod* m = vexa_class_inflate_generic_method_checked(definition, &context, &error);
  EXPECT_TRUE(is_ok(&error));
  return m;
}

// Gen.Id<arg>.
VexaMethod* id_of(VexaType* arg) {
  // Gen is not generic itself, so the class half of the context is null and only the method half
  // carries the argument. The 1 is the number of parameters Id takes, not of type parameters.
  return inflated(vexa_class_get_method_from_name(fixture_class("Gen"), "Id", 1), {nullptr, inst_of(arg)});
}

// Box<class_arg>.Pick<method_arg>.
VexaMethod* pick_of(VexaType* class_arg, VexaType* method_arg) {
  // Binding takes two steps. The class is inflated first and Pick is looked up on the result, so
  // the method already belongs to Box<class_arg>; only then is its own type parameter bound.
  // pick_of(int, string) thus gives Box<int>.Pick<string>.
  VexaGenericContext class_context{inst_of(class_arg), nullptr};
  VexaError error;
  error_init(&error);
  VexaClass* box = vexa_class_inflate_generic_class_checked(fixture_class("Box`1"), &class_context, &error);
  EXPECT_TRUE(is_ok(&error));
  VexaMethod* pick = vexa_class_get_method_from_name(box, "Pick", 2);
  EXPECT_NE(pick, nullptr);
  return inflated(pick, {nullptr, inst_of(method_arg)});
}

VexaType* int_type() { return &vexa_defaults.int32_class->byval_arg; }
VexaType* string_type() { return &vexa_defaults.string_class->byval_arg; }
VexaType* small8_type() { return &fixture_class("Small8")->byval_arg; }
VexaType* made_type() { return &fixture_class("Made")->byval_arg; }

// SetUp runs ahead of each test body, and the row tables are built in the bodies, so calls to
// mini_method_to_shared inside a table already see the switch on.
struct GsharedvtOn : ::testing::Test {
  void SetUp() override { vexa_set_generic_sharing_vt_supported(1); }
};

TEST_F(GsharedvtOn, WhichInstantiationsShareOverValueTypes) {
  // The two flags are separate kinds of sharing and no row sets both. The open definition sets
  // neither, since it has no type arguments to share over.
  struct Row {
    const char* what;
    VexaMethod* method;
    bool gsharedvt_sharable;
    bool sharable_without_gsharedvt;
  } rows[] = {
      {"Id<int>", id_of(int_type()), true, false},
      {"Id<Small8>", id_of(small8_type()), true, false},
      {"Id<string>", id_of(string_type()), false, true},
      {"Box<int>.Pick<string> (the other side reference-sharable)", pick_of(int_type(), string_type()), true, false},
      {"Box<string>.Pick<int>", pick_of(string_type(), int_type()), true, false},
      {"Box<int>.Pick<Small8>", pick_of(int_type(), small8_type()), true, false},
      {"Box<string>.Pick<string>", pick_of(string_type(), string_type()), false, true},
      {"Id (definition)", vexa_class_get_method_from_name(fixture_class("Gen"), "Id", 1), false, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(mini_is_gsharedvt_sharable_method(row.method) != 0, row.gsharedvt_sharable) << row.what;
    // The last argument admits gsharedvt, so the expected answer is either kind of sharing.
    // Id<int> is sharable here (true or false) but not in the next check, which passes 0;
    // Id<string> is sharable in both; the definition in neither.
    EXPECT_EQ(vexa_method_is_generic_sharable_full(row.method, 0, 0, 1) != 0,
              row.gsharedvt_sharable || row.sharable_without_gsharedvt)
        << row.what;
    EXPECT_EQ(vexa_method_is_generic_sharable_full(row.method, 0, 0, 0) != 0, row.sharable_without_gsharedvt)
        << row.what;
  }
}

TEST_F(GsharedvtOn, SharedFormOverValueTypesNamesItsParameters) {
  // Every value-type instantiation shares one gsharedvt method.
  VexaMethod* over_int = mini_method_to_shared(id_of(int_type()));
  // ASSERT, because the lines below dereference the shared method.
  ASSERT_NE(over_int, nullptr);
  // Compares pointers, not contents: asking for the shared form of int and of Small8 must yield
  // the very same method object.
  EXPECT_EQ(over_int, mini_method_to_shared(id_of(small8_type())));
  // T belongs to Id and not to its class, so the argument sits in the method half of the context.
  VexaType* param = vexa_method_get_context(over_int)->method_inst->type_argv[0];
  EXPECT_STREQ(param->data.generic_param->name, "T_GSHAREDVT");
  EXPECT_TRUE(mini_is_gsharedvt_variable_type(param));
  EXPECT_TRUE(mini_is_gsharedvt_variable_signature(vexa_method_signature(over_int)));
  // Reference instantiations keep reference sharing.
  VexaType* ref_param = vexa_method_get_context(mini_method_to_shared(id_of(string_type())))->method_inst->type_argv[0];
  EXPECT_STREQ(ref_param->data.generic_param->name, "T_REF");
  // A mixed instantiation: gsharedvt over both.
  VexaGenericContext* mixed = vexa_method_get_context(mini_method_to_shared(pick_of(int_type(), string_type())));
  // One value type is enough to move both sides. The string argument alone would give reference
  // sharing, yet beside int it becomes M_GSHAREDVT. The prefix does not tell class from method:
  // Id's method parameter above is T_GSHAREDVT.
  EXPECT_STREQ(mixed->class_inst->type_argv[0]->data.generic_param->name, "T_GSHAREDVT");
  EXPECT_STREQ(mixed->method_inst->type_argv[0]->data.generic_param->name, "M_GSHAREDVT");
  // Asked of the instantiation, not of the shared form. One body serves both int and Small8, so a
  // caller has to supply the runtime generic context that says which one is meant.
  EXPECT_TRUE(vexa_method_needs_static_rgctx_invoke(id_of(int_type()), 0));
}

// Gen.<name><arg>.
VexaMethod* gen_method(const char* name, int params, VexaType* arg) {
  // Works as id_of does, for any method of Gen with one type parameter. The count of parameters is
  // part of the lookup, so it must match the fixture's signature: 7 for Seven, 0 for Size.
  return inflated(vexa_class_get_method_from_name(fixture_class("Gen"), name, params), {nullptr, inst_of(arg)});
}

// Cell<arg>.<name>.
VexaMethod* cell_method(const char* name, int params, VexaType* arg) {
  // The reverse of gen_method: only the class half is bound. The methods used here have no type
  // parameters of their own, so the one found on the inflated class is returned as it is.
  VexaGenericContext context{inst_of(arg), nullptr};
  VexaError error;
  error_init(&error);
  VexaClass* cell = vexa_class_inflate_generic_class_checked(fixture_class("Cell`1"), &context, &error);
  EXPECT_TRUE(is_ok(&error));
  VexaMethod* m = vexa_class_get_method_from_name(cell, name, params);
  EXPECT_NE(m, nullptr) << name;
  return m;
}

TEST_F(GsharedvtOn, DriverCompilesValueTypeInstantiationsAsGsharedvtCode) {
  // Both sets start from the defaults and differ in a single bit. The process-wide switch stays on
  // for either, so a row using off shows that the option alone can stop gsharedvt compilation.
  const uint32_t on = mini_get_default_opt() | VEXA_OPT_GSHAREDVT;
  const uint32_t off = mini_get_default_opt() & ~VEXA_OPT_GSHAREDVT;
  VexaMethod* shared_id = mini_method_to_shared(id_of(int_type()));
  // A false gsharedvt does not mean unshared code. Id<string> compiles its reference-shared form,
  // while Token<int>, and Id<int> with the option off, compile the instantiation itself; the
  // compiled column tells these apart. Its pointers are compared directly, so inflating the same
  // method twice must give the same object.
  struct Row {
    const char* what;
    VexaMethod* method;
    uint32_t opts;
    bool gsharedvt;
    VexaMethod* compiled;  // the method the unit compiled
  } rows[] = {
      {"Id<int>", id_of(int_type()), on, true, shared_id},
      {"Id<Small8> shares the same body", id_of(small8_type()), on, true, shared_id},
      {"Seven<Small8> (arguments on the stack)", gen_method("Seven", 7, small8_type()), on, true,
       mini_method_to_shared(gen_method("Seven", 7, small8_type()))},
      {"Id<int> without the optimisation", id_of(int_type()), off, false, id_of(int_type())},
      {"Token<int>: ldtoken falls back to the instantiation", gen_method("Token", 1, int_type()), on, false,
       gen_method("Token", 1, int_type())},
      {"Id<string> keeps reference sharing", id_of(string_type()), on, false, mini_method_to_shared(id_of(string_type()))},
  };
  for (const Row& row : rows) {
    // The row passes the plain instantiation, never the shared form. Choosing what to compile is
    // left to the driver, and that choice is what the checks below observe.
    VexaCompile* cfg = mini_method_compile(row.method, row.opts, VEXA_JIT_FLAG_DISCARD_RESULTS, 0, -1);
    ASSERT_NE(cfg, nullptr) << row.what;
    // A compile that failed can still return a unit with the reason stored in it, so a non-null
    // result is not enough.
    EXPECT_EQ(cfg->exception_type, VEXA_EXCEPTION_NONE) << row.what;
    EXPECT_EQ(cfg->gsharedvt != 0, row.gsharedvt) << row.what;
    // The JIT information says so too (stack walks and traces read it there).
    EXPECT_EQ(mini_jit_info_is_gsharedvt(cfg->jit_info), row.gsharedvt) << row.what;
    EXPECT_EQ(cfg->method, row.compiled) << row.what;
    // The unit is released only after the last check, because the flag, the JIT information and
    // the method are all read through it.
    vexa_destroy_compile(cfg);
  }
}

// Fields, array elements, object loads, stores and copies, newarr, ldlen,
// sizeof, newobj (of classes and structs), callvirt, box, unbox, unbox.any,
// castclass and isinst (to T, T[] and a class over T),
// constrained. calls (static members with and without T, ValueType's and a
// struct's own methods too), constrained. ldftn, virtual, interface and generic
// virtual calls over T, calli with and beside T, ldind/stind, ldstr and the
// exception opcodes: gsharedvt
// code translates them (the driver compiles the gsharedvt form; a refused
// opcode would compile the instantiation instead).
TEST_F(GsharedvtOn, OpcodesOverTypeParametersCompileWithoutFallback) {
  const uint32_t on = mini_get_default_opt() | VEXA_OPT_GSHAREDVT;
  // No expected outcome is stored, since each row must end the same way: compiled as gsharedvt
  // code. The type argument varies between int and Small8, with Made used for the rows that reach
  // static members through a constraint.
  struct Row {
    const char* what;
    VexaMethod* method;
  } rows[] = {
      {"ldelem", gen_method("At", 2, small8_type())},
      {"stelem", gen_method("SetFirst", 2, int_type())},
      {"ldelema, ldobj", gen_method("AtAddress", 2, small8_type())},
      {"newarr, ldlen", gen_method("NewLength", 1, small8_type())},
      {"sizeof", gen_method("Size", 0, small8_type())},
      {"cpobj", gen_method("CopyObj", 2, int_type())},
      {"stobj", gen_method("StoreObj", 2, small8_type())},
      {"ldfld of T", cell_method("Item", 0, small8_type())},
      {"ldfld after T", cell_method("After", 0, int_type())},
      {"stfld", cell_method("Put", 1, small8_type())},
      {"ldflda", cell_method("ItemAddress", 0, int_type())},
      {"ldsfld", cell_method("Shared", 0, small8_type())},
      {"stsfld", cell_method("PutShared", 1, int_type())},
      {"newobj, callvirt", gen_method("NewCell", 1, small8_type())},
      {"box", gen_method("Boxed", 1, small8_type())},
      {"unbox.any", gen_method("Unboxed", 1, int_type())},
      {"unbox, ldobj", gen_method("UnboxedAddress", 1, small8_type())},
      {"castclass T, unbox.any", gen_method("CastTo", 1, small8_type())},
      {"isinst T[]", gen_method("IsArray", 1, int_type())},
      {"castclass of a class over T", gen_method("CastCell", 1, small8_type())},
      {"newobj of a struct over T", gen_method("NewWrap", 1, int_type())},
      {"constrained. ToString", gen_method("Text", 1, small8_type())},
      {"constrained. GetHashCode", gen_method("Hash", 1, int_type())},
      {"constrained. Equals(object)", gen_method("Equal", 2, small8_type())},
      {"constrained. interface method taking T", gen_method("Same", 2, int_type())},
      {"constrained. interface method returning T", gen_method("Step", 1, small8_type())},
      {"ldind, stind", gen_method("Bump", 3, small8_type())},
      {"calli of a signature without T", gen_method("CallPointer", 2, small8_type())},
      {"callvirt of a virtual method taking and returning T", gen_method("SwapIn", 2, small8_type())},
      {"constrained. call of a static member without T", gen_method("Counted", 0, made_type())},
      {"constrained. call of a static member returning T", gen_method("Made", 1, made_type())},
      {"constrained. call of a ValueType method", gen_method("ValueText", 1, int_type())},
      {"constrained. call of a generic struct's own method", gen_method("TaggedItem", 1, small8_type())},
      {"constrained. ldftn of a static member, calli returning T", gen_method("MadeThroughPointer", 1, made_type())},
      {"calli taking and returning T", gen_method("CallPointerWithT", 2, int_type())},
      {"interface call taking and returning T", gen_method("Combined", 2, small8_type())},
      {"generic virtual call taking and returning T", gen_method("Passed", 2, int_type())},
      {"ldstr", gen_method("Named", 1, small8_type())},
      {"throw, rethrow, leave, endfinally, endfilter", gen_method("Guarded", 1, int_type())},
  };
  for (const Row& row : rows) {
    VexaCompile* cfg = mini_method_compile(row.method, on, VEXA_JIT_FLAG_DISCARD_RESULTS, 0, -1);
    ASSERT_NE(cfg, nullptr) << row.what;
    EXPECT_EQ(cfg->exception_type, VEXA_EXCEPTION_NONE) << row.what;
    // The exception check alone would miss a fallback. Token<int> in the previous test compiles
    // without an exception too, but with this flag clear and the instantiation as its method.
    EXPECT_TRUE(cfg->gsharedvt) << row.what;
    // For a Cell row the shared parameter is in the class half of the context, for a Gen row in
    // the method half; mini_method_to_shared handles both, so one comparison serves the whole
    // table.
    EXPECT_EQ(cfg->method, mini_method_to_shared(row.method)) << row.what;
    vexa_destroy_compile(cfg);
  }
}

}  // namespace
