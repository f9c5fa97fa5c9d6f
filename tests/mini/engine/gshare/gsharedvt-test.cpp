// gsharedvt transitions over the runtime as the test host starts it: the
// normalisation of signatures to shared wrapper types and the wrapper caches
// keyed by it, the x86-64 argument-moving plans for a table of signatures,
// calls through the transition stubs in both directions, and the in-sig and
// out-sig IL wrappers compiled and run.
//
// The front end compiles no method as gsharedvt code yet, so the gsharedvt
// side of every call here is a hand-written function with that convention:
// every argument by address, a non-void result through a leading address,
// the generic context last.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "host-runtime-tests.h"
#include "threadsafe-death-test.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/gsharedvt-placeholders.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "metadata/services/jit-icall-ids.h"
#include "mini/amd64/gsharedvt.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/frames/stack-walk.h"
#include "mini/engine/gshare/generic-sharing.h"
#include "mini/engine/gshare/gsharedvt-wrappers.h"
#include "mini/engine/gshare/rgctx.h"
#include "mini/front/generic-context.h"
#include "metadata/image/mempool.h"
#include "mini/ir/rgctx-records.h"

namespace {

// Filled through its address by the initialiser of runtime below, and read by each fixture lookup.
// Tables that need fixture types are therefore built inside the tests; tables that carry names
// resolve them while the test runs.
VexaImage* fixture_image;
::testing::Environment* const runtime =
    host_runtime::open_before_tests(VEXA_CORLIB_DIR, GSHAREDVT_FIXTURE, &fixture_image);

// The check is non-fatal and prints the name, so a lookup that fails can be told apart from its
// neighbours. A generic definition is asked for by its name with the arity suffix, as in Wrap`1.
VexaClass* fixture_class(const char* name) {
  VexaClass* klass = vexa_class_from_name(fixture_image, "", name);
  EXPECT_NE(klass, nullptr) << name;
  return klass;
}
VexaType* fixture_type(const char* name) { return &fixture_class(name)->byval_arg; }

// The parameter count is part of the lookup, so a row that gives the wrong count fails here by
// name rather than later in a plan or a wrapper.
VexaMethod* method_of(VexaClass* klass, const char* name, int params) {
  VexaMethod* m = vexa_class_get_method_from_name(klass, name, params);
  EXPECT_NE(m, nullptr) << name;
  return m;
}

// Gives the signature as the fixture declares it, with no sharing applied. Wrapper lookups start
// from this form and do the normalising themselves.
VexaMethodSignature* sig_of(const char* klass, const char* name, int params) {
  return vexa_method_signature(method_of(fixture_class(klass), name, params));
}

// Fills only the class half of the generic context; method_instance fills only the method half.
// The arguments come by value because the runtime takes a pointer to mutable elements.
VexaClass* instance(VexaClass* definition, std::vector<VexaType*> args) {
  VexaGenericContext context{vexa_metadata_get_generic_inst((int)args.size(), args.data()), nullptr};
  VexaError error;
  error_init(&error);
  VexaClass* klass = vexa_class_inflate_generic_class_checked(definition, &context, &error);
  EXPECT_TRUE(is_ok(&error));
  return klass;
}

// The address of the single argument serves as a one-element array, so this handles methods with
// exactly one type parameter.
VexaMethod* method_instance(VexaMethod* definition, VexaType* arg) {
  VexaGenericContext context{nullptr, vexa_metadata_get_generic_inst(1, &arg)};
  VexaError error;
  error_init(&error);
  VexaMethod* m = vexa_class_inflate_generic_method_checked(definition, &context, &error);
  EXPECT_TRUE(is_ok(&error));
  return m;
}

// The ordinary and the gsharedvt signature of a generic method instance.
struct SigPair {
  // The instance's own signature, with the type argument substituted: what ordinary callers and
  // callees use.
  VexaMethodSignature* sig;
  // The signature of the shared method. Positions of the type parameter keep the shared
  // variable-size type, and that is how a plan knows which arguments travel by address.
  VexaMethodSignature* gsig;
};
// Both signatures come from the same instance, so their parameters correspond one to one. Plans
// and stubs are worked out from that correspondence, so the two should never be taken from
// different methods.
SigPair sig_pair(const char* klass, const char* name, int params, VexaType* arg) {
  VexaMethod* inst = method_instance(method_of(fixture_class(klass), name, params), arg);
  VexaError error;
  VexaMethod* shared = mini_get_shared_method_full(inst, 1, &error);
  EXPECT_TRUE(is_ok(&error));
  return {vexa_method_signature(inst), vexa_method_signature(shared)};
}

// The runtime hands back an allocated string. It is copied before it is freed, and a null name
// becomes "?" so that a comparison fails readably instead of crashing.
std::string name_of(VexaType* type) {
  char* n = vexa_type_get_name_full(type, VEXA_TYPE_NAME_FORMAT_IL);
  std::string s = n ? n : "?";
  vexaeg_g_free(n);
  return s;
}

VexaType* prim(VexaClass* klass) { return &klass->byval_arg; }

// --- Normalisation and the signature-wrapper caches --------------------------------------

TEST(GsharedvtSignatures, SharedWrapperTypes) {
  // Each row pins one rule. Signedness survives (int64 and native uint stay apart) while bool and
  // char fall to plain integers. A struct becomes a value tuple of its instance fields, each
  // normalised in turn, so Mixed and MixedToo meet. One with too many fields, explicit layout, a
  // class layout row or a by-ref-like field stays itself. Wrap<Eight> shows that an unconvertible
  // field does not stop the outer struct from being converted.
  struct Row {
    const char* what;
    VexaType* type;
    const char* expected;
  } rows[] = {
      {"enum", fixture_type("Color"), "System.Int32"},
      {"bool", prim(vexa_defaults.boolean_class), "System.Byte"},
      {"char", prim(vexa_defaults.char_class), "System.UInt16"},
      {"int64", prim(vexa_defaults.int64_class), "System.IntPtr"},
      {"native uint", prim(vexa_defaults.uint_class), "System.UInt64"},
      {"float", prim(vexa_defaults.single_class), "System.Single"},
      {"string", prim(vexa_defaults.string_class), "System.Object"},
      {"int[]", &vexa_class_create_array(vexa_defaults.int32_class, 1)->byval_arg, "System.Object"},
      {"ref string", &vexa_defaults.string_class->this_arg, "System.IntPtr&"},
      {"Small8", fixture_type("Small8"), "Vexa.ValueTuple<System.Int32,System.Int32>"},
      {"Mixed", fixture_type("Mixed"), "Vexa.ValueTuple<System.Int32,System.Object,System.Double>"},
      {"MixedToo (a static field)", fixture_type("MixedToo"), "Vexa.ValueTuple<System.Int32,System.Object,System.Double>"},
      {"Seven", fixture_type("Seven"), "Vexa.ValueTuple<System.SByte,System.Byte,System.Int16,System.UInt16,System.Byte,System.UInt32,System.UInt64>"},
      {"Empty", fixture_type("Empty"), "Vexa.ValueTuple"},
      {"RefField (a by-reference field)", fixture_type("RefField"), "Vexa.ValueTuple<System.IntPtr,System.Int32>"},
      {"Eight (too many fields)", fixture_type("Eight"), "Eight"},
      {"Overlaid (explicit layout)", fixture_type("Overlaid"), "Overlaid"},
      {"Sized (class layout row)", fixture_type("Sized"), "Sized"},
      {"HoldsSpan (a by-ref-like field)", fixture_type("HoldsSpan"), "HoldsSpan"},
      {"Wrap<Color>", &instance(fixture_class("Wrap`1"), {fixture_type("Color")})->byval_arg,
       "Vexa.ValueTuple<System.Int32>"},
      {"Wrap<Eight>", &instance(fixture_class("Wrap`1"), {fixture_type("Eight")})->byval_arg,
       "Vexa.ValueTuple<Eight>"},
  };
  // Names are compared rather than type pointers, so a mismatch prints both types in readable
  // form.
  for (const Row& row : rows)
    EXPECT_EQ(name_of(get_wrapper_shared_type_full(row.type)), row.expected) << row.what;
}

// Two signatures must get the same wrapper method exactly when they normalise alike. TakeColor and
// TakeInt share because the enum becomes System.Int32; TakeInt and TakeUInt do not because
// signedness is kept; TakeInt and InstInt differ only in having a this.
TEST(GsharedvtSignatures, WrappersAreSharedByNormalisedSignature) {
  struct Row {
    const char *a, *b;
    int params_a, params_b;
    // Holds for both directions: the in wrapper and the out wrapper are shared together or not at
    // all.
    bool shared;
  } rows[] = {
      {"TakeColor", "TakeInt", 1, 1, true},          {"TakeInt", "TakeUInt", 1, 1, false},
      {"TakeString", "TakeArray", 1, 1, true},       {"TakeBool", "TakeByte", 1, 1, true},
      {"TakeMixed", "TakeMixedToo", 1, 1, true},     {"TakeMixed", "TakeTuple", 1, 1, true},
      {"TakeRef", "TakeOtherRef", 1, 1, true},       {"TakeLong", "TakeNative", 2, 2, true},
      {"TakeInt", "InstInt", 1, 1, false},           {"TakeEight", "TakeMixed", 1, 1, false},
      {"TakeInt", "TakeRef", 1, 1, false},
  };
  for (const Row& row : rows) {
    VexaMethodSignature* a = sig_of("Sigs", row.a, row.params_a);
    VexaMethodSignature* b = sig_of("Sigs", row.b, row.params_b);
    VexaMethod* in_a = mini_get_gsharedvt_in_sig_wrapper(a);
    VexaMethod* out_a = mini_get_gsharedvt_out_sig_wrapper(a);
    ASSERT_NE(in_a, nullptr);
    // The cache is checked with one signature first. If repeated lookups built new wrappers, the
    // rows that expect no sharing would pass for the wrong reason.
    EXPECT_EQ(in_a, mini_get_gsharedvt_in_sig_wrapper(a)) << row.a << ": cached";
    // Comparing the equality with the expected flag catches both mistakes: wrappers that should be
    // shared and are not, and wrappers merged although their signatures differ.
    EXPECT_EQ(in_a == mini_get_gsharedvt_in_sig_wrapper(b), row.shared) << row.a << " / " << row.b;
    EXPECT_EQ(out_a == mini_get_gsharedvt_out_sig_wrapper(b), row.shared) << row.a << " / " << row.b;
    // The same signature keys both directions, so this fails if the two caches are ever mixed.
    EXPECT_NE(in_a, out_a);
  }
}

// Pins name, kind and parameter list of the generated wrappers. An in wrapper takes the ordinary
// arguments and one trailing native int. An out wrapper returns void and takes the result address,
// each argument by reference, then the trailing native int.
TEST(GsharedvtSignatures, WrapperShapes) {
  VexaMethod* in_static = mini_get_gsharedvt_in_sig_wrapper(sig_of("Sigs", "TakeLong", 2));
  VexaMethod* in_inst = mini_get_gsharedvt_in_sig_wrapper(sig_of("Sigs", "InstInt", 1));
  VexaMethod* out = mini_get_gsharedvt_out_sig_wrapper(sig_of("Sigs", "TakeLong", 2));
  struct Row {
    VexaMethod* wrapper;
    const char* name;
    int subtype;
    // The return type comes first, then the parameters. A this is not among a signature's
    // parameters, so the instance row shows its System.Int32 result, one argument and the trailing
    // word only.
    const char* params;
  } rows[] = {
      {in_static, "gsharedvt_in_sig_static", 27, "System.IntPtr System.IntPtr System.Int32 System.IntPtr"},
      {in_inst, "gsharedvt_in_sig", 27, "System.Int32 System.Int32 System.IntPtr"},
      {out, "gsharedvt_out_sig", 28, "System.Void System.IntPtr System.IntPtr& System.Int32& System.IntPtr"},
  };
  for (const Row& row : rows) {
    EXPECT_STREQ(row.wrapper->name, row.name);
    EXPECT_EQ(vexa_method_wrapper_type(row.wrapper), VEXA_WRAPPER_OTHER);
    // The subtype is compared as a plain number, so inserting a new subtype ahead of these in the
    // enumeration shows up here.
    EXPECT_EQ(vexa_marshal_get_wrapper_info(row.wrapper)->subtype, row.subtype);
    VexaMethodSignature* sig = vexa_method_signature(row.wrapper);
    std::string text = name_of(sig->ret);
    for (int i = 0; i < sig->param_count; ++i)
      text += " " + name_of(sig->params[i]);
    EXPECT_EQ(text, row.params) << row.name;
  }
  // Builds a signature from counts alone. The three counts and the one trailing word give 1 + 1 +
  // 2 + 1 = 5 parameters, all of them plain native ints, unlike the by-reference types of the
  // typed wrapper above.
  VexaMethodSignature* dyn = mini_get_gsharedvt_out_sig_wrapper_signature(1, 1, 2);
  EXPECT_EQ(dyn->param_count, 5);
  EXPECT_EQ(name_of(dyn->ret), "System.Void");
  for (int i = 0; i < dyn->param_count; ++i)
    EXPECT_EQ(name_of(dyn->params[i]), "System.IntPtr");
}

// --- x86-64 argument-moving plans ---------------------------------------------------------

// "ret R vret_reg V vret S stack N [virt O] [calli]:" then each move as
// source[/cConversion][xCount]->destination.
std::string describe(const GSharedVtCallPlan* p) {
  // The text covers every number that decides how the stub moves data, so one string comparison
  // checks a whole plan. The target is left out and compared by the tests separately.
  std::string s = "ret " + std::to_string(p->ret_conversion) + " vret_reg " + std::to_string(p->vret_reg_slot) +
                  " vret " + std::to_string(p->vret_slot) + " stack " + std::to_string(p->callee_stack_size);
  // Only -1 means that there is no virtual call. Any other value is printed, including the -2 that
  // stands for a delegate's invoke code.
  if (p->virtual_offset != -1)
    s += " virt " + std::to_string(p->virtual_offset);
  if (p->is_indirect)
    s += " calli";
  s += ":";
  // Moves lie in pairs: the even element is the packed source, the odd one the destination slot.
  for (int i = 0; i < p->move_count; ++i) {
    // A source packs the slot in the low 16 bits, the conversion in the next 8 and the word count
    // in the top 8. "1/c2x3" is 0x03020001. The unsigned type keeps the shift by 24 from dragging
    // in sign bits.
    uint32_t src = (uint32_t)p->moves[2 * i];
    s += " " + std::to_string(src & 0xffff);
    // Conversion 0 is a plain copy of the slot and is left out of the text, as in "0->0".
    if ((src >> 16) & 0xff)
      s += "/c" + std::to_string((src >> 16) & 0xff);
    // The count appears only where the plan sets one. Conversion 1 hands over the slot's address
    // and has no count, while loads through an address carry one, such as x3 for the three words
    // of a 24-byte struct.
    if (src >> 24)
      s += "x" + std::to_string(src >> 24);
    s += "->" + std::to_string(p->moves[2 * i + 1]);
  }
  return s;
}

// Lets a table name its type argument as text and have it looked up when the row runs. The
// primitive names are tested first, so a fixture type with one of those names would be
// unreachable.
VexaType* fixture_or_prim(const char* name) {
  if (!strcmp(name, "int8")) return prim(vexa_defaults.sbyte_class);
  if (!strcmp(name, "uint16")) return prim(vexa_defaults.uint16_class);
  if (!strcmp(name, "int32")) return prim(vexa_defaults.int32_class);
  if (!strcmp(name, "uint32")) return prim(vexa_defaults.uint32_class);
  if (!strcmp(name, "float32")) return prim(vexa_defaults.single_class);
  if (!strcmp(name, "float64")) return prim(vexa_defaults.double_class);
  if (!strcmp(name, "string")) return prim(vexa_defaults.string_class);
  return fixture_type(name);
}

// One signature pair, one direction and one kind of call, with the plan expected for them in the
// notation of describe.
struct PlanRow {
  const char* klass;
  const char* method;
  int params;
  // The type argument of the method instance; fixture_or_prim turns it into a type.
  const char* arg;
  // 1 plans a call from ordinary code into gsharedvt code, 0 the other way round.
  int in;
  // -1 for a direct call; otherwise it says where in the object the target is found.
  int32_t vcall_offset;
  // Nonzero when the call is indirect and its target is known only at run time.
  int calli;
  // Plans depend on register order, stack alignment and conversion numbers. A change to any of
  // these in the back end has to be matched here on purpose.
  const char* golden;
};

// Slots 0 to 5 are the integer argument registers in order, RDI to R9, and 6 to 13 are XMM0 to
// XMM7. Stack words follow: the callee's begin at 14, while stack arguments of the caller are read
// from 16 on.
TEST(GsharedvtPlans, ArgumentMovesForSignatures) {
  // Take Mix with float64, inward. The result address claims RDI, so the int moves from 0 to 1.
  // The double of type T in XMM0 goes by address into 2, the plain double in XMM1 slides down to
  // XMM0 (7->6), and the last T goes by address into 3. In the inward Seven, two arguments spill
  // to 14 and 15 and the result buffer follows at 16. That makes three words, 24 bytes, rounded up
  // to 32.
  const PlanRow rows[] = {
      // A byte in RDI goes by address into RSI; the result is read back sign-extended.
      {"Gen", "Id", 1, "int8", 1, -1, 0, "ret 1 vret_reg 0 vret 14 stack 16: 0/c1->1"},
      // The reverse loads the byte through the address, sign-extended, and stores RAX.
      {"Gen", "Id", 1, "int8", 0, -1, 0, "ret 8 vret_reg 0 vret -1 stack 0: 1/c3x1->0"},
      {"Gen", "Id", 1, "uint16", 0, -1, 0, "ret 8 vret_reg 0 vret -1 stack 0: 1/c6x1->0"},
      {"Gen", "Id", 1, "uint32", 1, -1, 0, "ret 6 vret_reg 0 vret 14 stack 16: 0/c1->1"},
      {"Gen", "Id", 1, "float64", 1, -1, 0, "ret 9 vret_reg 0 vret 14 stack 16: 6/c1->1"},
      {"Gen", "Id", 1, "float64", 0, -1, 0, "ret 9 vret_reg 0 vret -1 stack 0: 1/c2x1->6"},
      {"Gen", "Id", 1, "string", 1, -1, 0, "ret 7 vret_reg 0 vret 14 stack 16: 0/c1->1"},
      // An 8-byte struct travels in one register both ways.
      {"Gen", "Id", 1, "Small8", 1, -1, 0, "ret 8 vret_reg 0 vret 14 stack 16: 0/c1->1"},
      // A 12-byte struct: two registers by value, returned through the caller's buffer.
      {"Gen", "Id", 1, "Pair12", 1, -1, 0, "ret 0 vret_reg 0 vret -1 stack 0: 1/c1->1 0->0"},
      {"Gen", "Id", 1, "Pair12", 0, -1, 0, "ret 0 vret_reg 0 vret -1 stack 0: 1/c2x2->1 0->0"},
      // A 24-byte struct on the caller's stack is passed by the address of its first slot.
      {"Gen", "Id", 1, "Big24", 1, -1, 0, "ret 0 vret_reg 0 vret -1 stack 0: 16/c1->1 0->0"},
      {"Gen", "Id", 1, "Big24", 0, -1, 0, "ret 0 vret_reg 0 vret -1 stack 32: 1/c2x3->14 0->0"},
      {"Gen", "Mix", 4, "float64", 1, -1, 0, "ret 9 vret_reg 0 vret 14 stack 16: 0->1 6/c1->2 7->6 8/c1->3"},
      {"Gen", "Mix", 4, "Small8", 0, -1, 0, "ret 8 vret_reg 0 vret -1 stack 0: 1->0 2/c2x1->1 6->6 3/c2x1->2"},
      {"Gen", "Seven", 7, "int32", 1, -1, 0,
       "ret 5 vret_reg 0 vret 16 stack 32: 0/c1->1 1/c1->2 2/c1->3 3/c1->4 4/c1->5 5/c1->14 16/c1->15"},
      {"Gen", "Seven", 7, "int32", 0, -1, 0,
       "ret 8 vret_reg 0 vret -1 stack 16: 1/c7x1->0 2/c7x1->1 3/c7x1->2 4/c7x1->3 5/c7x1->4 16/c7x1->5 17/c7x1->14"},
      // An instance method keeps this in RDI; the gsharedvt side's result address follows it.
      {"Holder", "Get", 1, "Small8", 1, -1, 0, "ret 8 vret_reg 1 vret 14 stack 16: 0->0 1/c1->2"},
      {"Holder", "Get", 1, "int32", 0, 16, 0, "ret 8 vret_reg 1 vret -1 stack 0 virt 16: 0->0 2/c7x1->1"},
      {"Gen", "Id", 1, "int32", 0, -1, 1, "ret 8 vret_reg 0 vret -1 stack 0 calli: 1/c7x1->0"},
  };
  for (const PlanRow& row : rows) {
    SigPair pair = sig_pair(row.klass, row.method, row.params, fixture_or_prim(row.arg));
    // The plan is only described here, never run, and the target has to come back unchanged.
    GSharedVtCallPlan* plan = vexa_arch_get_gsharedvt_call_info(nullptr, (void*)0x1234, pair.sig, pair.gsig, row.in,
                                                                row.vcall_offset, row.calli);
    EXPECT_EQ(describe(plan), row.golden) << row.method << "<" << row.arg << "> " << (row.in ? "in" : "out");
    EXPECT_EQ(plan->target, (void*)0x1234);
    // The x86-64 convention wants the stack aligned to 16 bytes at a call. A single spilled word
    // therefore reserves 16 bytes, not 8.
    EXPECT_EQ(plan->callee_stack_size % 16, 0);
    // The caller owns the plan, and each row makes its own.
    vexaeg_g_free(plan);
  }
}

using GsharedvtPlansDeathTest = ThreadsafeDeathTest;

// Ordinary code returns a value type in one register at most; a platform
// signature that returns one in two has no plan.
TEST_F(GsharedvtPlansDeathTest, ResultInTwoRegistersIsAnInternalError) {
  // Pair16 is returned through a buffer by managed rules, so the failing case needs the platform's
  // rules, which are switched on below.
  SigPair pair = sig_pair("Gen", "Id", 1, fixture_type("Pair16"));
  // The flags are set on a copy because the method keeps using its own signature.
  VexaMethodSignature* native = vexa_metadata_signature_dup(pair.sig);
  native->pinvoke = 1;
  native->marshalling_disabled = 1;  // managed layout, platform rules
  // Only the internal check's text is matched, so the test fails if the process dies for some
  // other reason, or if a plan comes back.
  EXPECT_DEATH(vexa_arch_get_gsharedvt_call_info(nullptr, nullptr, native, pair.gsig, 1, -1, 0),
               "cinfo->ret.nregs == 1");
}

// --- Calls through the transition stubs ---------------------------------------------------

struct Small8 {
  // Eight bytes in one integer register, by managed and C++ rules alike, so the tests can pass and
  // return it directly. The layout must stay that of the fixture type of the same name.
  int32_t a, b;
};
struct Pair12 {
  // Twelve bytes take two integer registers as an argument. C++ would also return it in registers,
  // which managed code does not, so callers of such a stub pass a buffer explicitly.
  int32_t a, b, c;
};
struct Big24 {
  // Above 16 bytes the platform passes a struct on the stack and returns it through a hidden
  // buffer address. This matches the managed convention, so C++ can call the stub with it
  // directly.
  int64_t a, b, c;
};

// gsharedvt callees: the result through the leading address, every argument by address.
void gs_id_i8(int8_t* ret, int8_t* x) { *ret = (int8_t)(*x * 2); }
// With 0xFFFF as input the result keeps its top bit, so 65534 in a 64-bit read shows that the half
// word was not sign-extended.
void gs_id_u16(uint16_t* ret, uint16_t* x) { *ret = (uint16_t)(*x - 1); }
// Setting the top bit makes the extension visible: 5 becomes 0x80000005, which reads as
// -2147483643 once it is sign-extended to 64 bits.
void gs_id_u32(uint32_t* ret, uint32_t* x) { *ret = *x | 0x80000000u; }
void gs_id_r8(double* ret, double* x) { *ret = *x + 1.0; }
void gs_id_r4(float* ret, float* x) { *ret = *x * 2.0f; }
// The fields are swapped so that a stub which merely handed the argument back would be noticed.
// Both are read into a temporary before the store.
void gs_id_small8(Small8* ret, Small8* x) { *ret = {x->b, x->a}; }
void gs_id_pair12(Pair12* ret, Pair12* x) { *ret = {x->c, x->b, x->a}; }
// Returns the buffer in RAX as well, as ordinary callers of a by-address result expect.
Big24* gs_id_big24(Big24* ret, Big24* x) {
  *ret = {x->c, x->b, x->a};
  return ret;
}
// Only the arguments of a gsharedvt type travel by address in gsharedvt code.
void gs_mix_r8(double* ret, int32_t a, double* b, double c, double* d) { *ret = a + *b * 10 + c * 100 + *d * 1000; }
// Each argument has its own weight, so two swapped or lost arguments change the sum. With 1, 10,
// 100 and so on up to 1000000, the weights 1 to 7 appear as the digits of 7654321.
void gs_seven_i4(int32_t* ret, int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* e, int32_t* f, int32_t* g) {
  *ret = *a + 2 * *b + 3 * *c + 4 * *d + 5 * *e + 6 * *f + 7 * *g;
}
// The receiver the last instance callee saw. Callees have a fixed parameter list and no other way
// to report it.
void* seen_this;
// For instance methods this stays first and the result address comes second, which is the vret_reg
// 1 of the Holder plans.
void gs_get_small8(void* self, Small8* ret, Small8* x) {
  seen_this = self;
  *ret = {x->a + 1, x->b + 1};
}

struct InCall {
  const char* klass;
  const char* method;
  int params;
  const char* arg;
  // A function with the gsharedvt convention. Its parameter types must fit the row's type
  // argument, since the void pointer hides any mismatch from the compiler.
  void* callee;
  // Casts the stub to the ordinary signature, calls it and turns the result into text, so that
  // rows with unrelated types fit one table.
  std::string (*call)(void* stub);
  const char* expected;
};

std::string text(int64_t v) { return std::to_string(v); }
std::string text(int32_t v) { return std::to_string(v); }
// std::to_string prints six decimals, hence expected values such as "3.500000".
std::string text(double v) { return std::to_string(v); }

// Builds a stub for each signature pair, then calls it the way ordinary code would. The stub
// spills the arguments, passes their addresses and loads the callee's stored result back into the
// return register.
TEST(GsharedvtStubs, OrdinaryCallerReachesGsharedvtCallee) {
  const InCall rows[] = {
      // Small results come back extended to the whole of RAX (read here as
      // a 64-bit result): a byte sign-extended, a half word zero-extended,
      // and both 32-bit kinds sign-extended.
      {"Gen", "Id", 1, "int8", (void*)gs_id_i8,
       [](void* stub) { return text(((int64_t(*)(int8_t))stub)(-7)); }, "-14"},
      {"Gen", "Id", 1, "uint16", (void*)gs_id_u16,
       [](void* stub) { return text(((int64_t(*)(uint16_t))stub)(0xFFFF)); }, "65534"},
      {"Gen", "Id", 1, "uint32", (void*)gs_id_u32,
       [](void* stub) { return text(((int64_t(*)(uint32_t))stub)(5)); }, "-2147483643"},
      {"Gen", "Id", 1, "float64", (void*)gs_id_r8,
       [](void* stub) { return text(((double (*)(double))stub)(2.5)); }, "3.500000"},
      {"Gen", "Id", 1, "float32", (void*)gs_id_r4,
       [](void* stub) { return text((double)((float (*)(float))stub)(1.25f)); }, "2.500000"},
      {"Gen", "Id", 1, "Small8", (void*)gs_id_small8,
       [](void* stub) {
         // The eight bytes arrive in RDI, reach the callee by address and come back in RAX.
         Small8 r = ((Small8(*)(Small8))stub)({3, 4});
         return text(r.a) + "," + text(r.b);
       },
       "4,3"},
      {"Gen", "Id", 1, "Pair12", (void*)gs_id_pair12,
       [](void* stub) {
         // Managed code returns a 12-byte struct through a buffer it passes first.
         Pair12 r{};
         ((void (*)(Pair12*, Pair12))stub)(&r, {1, 2, 3});
         return text(r.a) + "," + text(r.b) + "," + text(r.c);
       },
       "3,2,1"},
      {"Gen", "Id", 1, "Big24", (void*)gs_id_big24,
       [](void* stub) {
         // C++ passes the hidden result address first and the struct on the stack. Here the callee
         // writes straight into the caller's buffer, so the stub has no result to convert.
         Big24 r = ((Big24(*)(Big24))stub)({10, 20, 30});
         return text(r.a) + "," + text(r.b) + "," + text(r.c);
       },
       "30,20,10"},
      {"Gen", "Mix", 4, "float64", (void*)gs_mix_r8,
       [](void* stub) { return text(((double (*)(int32_t, double, double, double))stub)(1, 2, 3, 4)); },
       "4321.000000"},
      {"Gen", "Seven", 7, "int32", (void*)gs_seven_i4,
       [](void* stub) {
         // Six arguments use up the integer registers, so the seventh, 1000000, reaches the stub
         // on the stack.
         return text((int64_t)((int32_t(*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t))stub)(
             1, 10, 100, 1000, 10000, 100000, 1000000));
       },
       "7654321"},
      {"Holder", "Get", 1, "Small8", (void*)gs_get_small8,
       [](void* stub) {
         // Only the address matters, as an identity to compare with seen_this; the value is never
         // read.
         int self;
         Small8 r = ((Small8(*)(void*, Small8))stub)(&self, {5, 6});
         return text(r.a) + "," + text(r.b) + (seen_this == &self ? " this" : " lost this");
       },
       "6,7 this"},
  };
  for (const InCall& row : rows) {
    SigPair pair = sig_pair(row.klass, row.method, row.params, fixture_or_prim(row.arg));
    // The arguments say: inward, this callee, a direct call (-1) and not an indirect one (0).
    void* stub = mini_get_gsharedvt_wrapper(1, row.callee, pair.sig, pair.gsig, -1, 0);
    ASSERT_NE(stub, nullptr);
    // The same request again must give the same stub, not an equal copy.
    EXPECT_EQ(stub, mini_get_gsharedvt_wrapper(1, row.callee, pair.sig, pair.gsig, -1, 0)) << "cached";
    EXPECT_EQ(row.call(stub), row.expected) << row.method << "<" << row.arg << ">";
  }
}

// Ordinary callees of gsharedvt callers.
int64_t id_i64(int64_t x) { return x; }
// Takes 64 bits although the argument is a half word, so leftover bits above bit 15 would show in
// the sum. 0xFFFF properly zero-extended gives 131070.
int64_t twice_u64(uint64_t x) { return (int64_t)(x * 2); }
double id_r8_half(double x) { return x / 2; }
// Adds to each field, so a result buffer left alone, or one word missed in the copy, is noticed.
Big24 id_big24(Big24 x) { return {x.a + 1, x.b + 1, x.c + 1}; }
// Wide parameters make the sign extension of each int visible, including the seventh, which
// arrives on the stack.
int64_t seven_i64(int64_t a, int64_t b, int64_t c, int64_t d, int64_t e, int64_t f, int64_t g) {
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g;
}
// Stands at the end of both virtual paths, so it records the receiver as well as computing a
// result.
int64_t get_i32(void* self, int32_t x) {
  seen_this = self;
  return x + 1;
}

// Objects a virtual call through the stub finds its target in: a vtable
// pointer first, and a delegate's invoke-code word.
struct FakeObject {
  // Must stay the first word: a virtual call loads the vtable from the start of the object.
  void** vtable;
  void* sync;
  void* first_field;
  // The fourth word, at byte 24. A call with offset -2 takes its target from here, so the fields
  // before it cannot be removed or reordered.
  void* invoke_code;
};

struct OutCall {
  const char* klass;
  const char* method;
  int params;
  const char* arg;
  // -1 calls the callee directly, a non-negative value is a byte offset into the vtable, and -2
  // reads the delegate's invoke code from the object.
  int32_t vcall_offset;
  // Handed to the stub builder only for -1. The virtual rows place the same function in their
  // object themselves.
  void* callee;
  // Casts the stub to the gsharedvt convention: the result address first, or right after this, and
  // each argument by address.
  std::string (*call)(void* stub);
  const char* expected;
};

// The mirror of the test above: the stub loads each argument through its address into the register
// or stack slot the ordinary callee expects, then stores the returned value through the result
// address.
TEST(GsharedvtStubs, GsharedvtCallerReachesOrdinaryCallee) {
  const OutCall rows[] = {
      // The callee sees the byte sign-extended, and the zero-extended half word.
      {"Gen", "Id", 1, "int8", -1, (void*)id_i64,
       [](void* stub) {
         // Eight bytes wide although T is a byte, because this direction stores the whole of RAX
         // through the result address.
         int64_t r = 0;
         int8_t x = -3;
         ((void (*)(int64_t*, int8_t*))stub)(&r, &x);
         return text(r);
       },
       "-3"},
      {"Gen", "Id", 1, "uint16", -1, (void*)twice_u64,
       [](void* stub) {
         // Wide for the same reason as in the byte row, and it also holds 131070, which a half
         // word could not.
         int64_t r = 0;
         uint16_t x = 0xFFFF;
         ((void (*)(int64_t*, uint16_t*))stub)(&r, &x);
         return text(r);
       },
       "131070"},
      {"Gen", "Id", 1, "float64", -1, (void*)id_r8_half,
       [](void* stub) {
         double r = 0, x = 9;
         ((void (*)(double*, double*))stub)(&r, &x);
         return text(r);
       },
       "4.500000"},
      {"Gen", "Id", 1, "Big24", -1, (void*)id_big24,
       [](void* stub) {
         // The stub copies the struct's three words to the callee's stack and passes the address
         // of r on as the hidden result buffer.
         Big24 r{}, x{1, 2, 3};
         ((void (*)(Big24*, Big24*))stub)(&r, &x);
         return text(r.a) + "," + text(r.b) + "," + text(r.c);
       },
       "2,3,4"},
      {"Gen", "Seven", 7, "int32", -1, (void*)seven_i64,
       [](void* stub) {
         int64_t r = 0;
         // The last value is negative and travels on the stack, so its extension is tested there
         // too: 1 + 20 + 300 + 4000 + 50000 + 600000 - 7 = 654314.
         int32_t v[7] = {1, 10, 100, 1000, 10000, 100000, -1};
         ((void (*)(int64_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*))stub)(
             &r, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
         return text(r);
       },
       "654314"},
      {"Holder", "Get", 1, "int32", 2 * (int32_t)sizeof(void*), (void*)get_i32,
       [](void* stub) {
         // The offset of two pointers selects the third entry. The others are null, so a call
         // through the wrong one cannot succeed.
         void* vtable[3] = {nullptr, nullptr, (void*)get_i32};
         FakeObject self{vtable, nullptr, nullptr, nullptr};
         int64_t r = 0;
         int32_t x = 41;
         ((void (*)(void*, int64_t*, int32_t*))stub)(&self, &r, &x);
         return text(r) + (seen_this == &self ? " this" : " lost this");
       },
       "42 this"},
      {"Holder", "Get", 1, "int32", -2, (void*)get_i32,
       [](void* stub) {
         // The vtable is null here: the delegate path has to take its target from the object
         // without touching it.
         FakeObject self{nullptr, nullptr, nullptr, (void*)get_i32};
         int64_t r = 0;
         int32_t x = 6;
         ((void (*)(void*, int64_t*, int32_t*))stub)(&self, &r, &x);
         return text(r) + (seen_this == &self ? " this" : " lost this");
       },
       "7 this"},
  };
  for (const OutCall& row : rows) {
    SigPair pair = sig_pair(row.klass, row.method, row.params, fixture_or_prim(row.arg));
    // A virtual call finds its target in the object: the direct address is unused.
    void* addr = row.vcall_offset == -1 ? row.callee : nullptr;
    // Direction 0 with the row's offset. Stubs for a direct and a virtual call to the same method
    // must differ, because only the latter looks into the object.
    void* stub = mini_get_gsharedvt_wrapper(0, addr, pair.sig, pair.gsig, row.vcall_offset, 0);
    ASSERT_NE(stub, nullptr);
    EXPECT_EQ(row.call(stub), row.expected) << row.method << "<" << row.arg << "> vcall " << row.vcall_offset;
  }
}

// Threads that miss the cache together all get one stub: the first one built.
TEST(GsharedvtStubs, ThreadsMissingTogetherShareOneStub) {
  // One signature pair serves every request, so the requests below differ only in their target.
  SigPair pair = sig_pair("Gen", "Id", 1, prim(vexa_defaults.int32_class));
  // The transition code is compiled before the threads start (compiling needs an attached thread).
  ASSERT_NE(mini_get_gsharedvt_wrapper(1, (void*)gs_id_i8, pair.sig, pair.gsig, -1, 0), nullptr);
  // Targets no other test asks a stub for, taken in the same order by every
  // thread, so that the threads miss each one together.
  constexpr int kThreads = 8, kTargets = 64;
  // These bytes are never called; their addresses act as distinct keys. Static storage keeps the
  // addresses from being reused while the cached stubs still refer to them.
  static char targets[kTargets];
  // Each thread writes only its own row, so no lock is needed; the joins make the rows visible to
  // the checks.
  std::vector<std::vector<void*>> stubs(kThreads, std::vector<void*>(kTargets));
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; i++)
    threads.emplace_back([&, i] {
      // A start gate: each thread announces itself, then spins until all eight have arrived, so
      // that they meet the first uncached target at nearly the same time.
      ready.fetch_add(1);
      while (ready.load() < kThreads) {
      }
      // The same order in each thread keeps them racing for the same key through all 64 targets.
      for (int t = 0; t < kTargets; t++)
        stubs[i][t] = mini_get_gsharedvt_wrapper(1, &targets[t], pair.sig, pair.gsig, -1, 0);
    });
  for (std::thread& t : threads)
    t.join();
  for (int t = 0; t < kTargets; t++) {
    // Asked after the race, this gives the stub the cache kept. A thread that lost the race and
    // returned its own stub would hold a different pointer.
    void* cached = mini_get_gsharedvt_wrapper(1, &targets[t], pair.sig, pair.gsig, -1, 0);
    ASSERT_NE(cached, nullptr);
    for (int i = 0; i < kThreads; i++)
      EXPECT_EQ(stubs[i][t], cached) << "thread " << i << " target " << t;
  }
}

// Changes one part of the request at a time. Direction, target and the indirect flag must each
// lead to another stub, since each changes what the stub does.
TEST(GsharedvtStubs, StubsAreCachedPerDirectionAndTarget) {
  SigPair pair = sig_pair("Gen", "Id", 1, prim(vexa_defaults.int32_class));
  void* in = mini_get_gsharedvt_wrapper(1, (void*)gs_id_u32, pair.sig, pair.gsig, -1, 0);
  EXPECT_EQ(in, mini_get_gsharedvt_wrapper(1, (void*)gs_id_u32, pair.sig, pair.gsig, -1, 0));
  EXPECT_NE(in, mini_get_gsharedvt_wrapper(0, (void*)gs_id_u32, pair.sig, pair.gsig, -1, 0));
  EXPECT_NE(in, mini_get_gsharedvt_wrapper(1, (void*)gs_id_i8, pair.sig, pair.gsig, -1, 0));
  EXPECT_NE(in, mini_get_gsharedvt_wrapper(1, (void*)gs_id_u32, pair.sig, pair.gsig, -1, 1));
  // Both placeholders compile to the back end's trampoline.
  VexaError error;
  void* in_code = vexa_jit_compile_method(vexa_marshal_get_gsharedvt_in_wrapper(), &error);
  ASSERT_TRUE(is_ok(&error));
  // Compiling again must give the same address, as stubs and stack walks both rely on one
  // trampoline.
  EXPECT_EQ(in_code, vexa_jit_compile_method(vexa_marshal_get_gsharedvt_in_wrapper(), &error));
  EXPECT_NE(in_code, nullptr);
  EXPECT_STREQ(vexa_marshal_get_gsharedvt_out_wrapper()->name, "gsharedvt_out");
  // Stack walks find the trampoline, which has a frame, in the JIT-info table.
  VexaJitInfo* ji = mini_jit_info_table_find_ext(in_code, true);
  ASSERT_NE(ji, nullptr);
  // Tells which record the entry's d holds; tramp_info is the one that goes with a trampoline.
  EXPECT_TRUE(ji->is_trampoline);
  EXPECT_STREQ(ji->d.tramp_info->name, "gsharedvt_trampoline");
  // Without unwind information a stack walk could find the trampoline but not step past its frame.
  EXPECT_NE(ji->d.tramp_info->uw_info, nullptr);
}

// --- The in-sig and out-sig IL wrappers, compiled and run ---------------------------------

struct FtnDesc {
  // The compiled wrappers read this word as the address to call, so it must stay first.
  void* code;
  // Passed on by the wrappers as the callee's last argument. The tests put a marker's address here
  // and look for it in seen_context.
  void* arg;
};
// Each callee with a context argument stores it here, so the test can see that the descriptor's
// second word arrived.
void* seen_context;

// A compile failure is reported with the wrapper's name but does not stop the test, so callers
// still assert on the returned code before calling it.
void* compiled(VexaMethod* wrapper) {
  VexaError error;
  void* code = vexa_jit_compile_method(wrapper, &error);
  EXPECT_TRUE(is_ok(&error)) << wrapper->name;
  return code;
}

// gsharedvt callees with the context argument last.
void gs_mix_ctx(double* ret, int32_t* a, double* b, double* c, double* d, void* ctx) {
  // Here every argument comes by address, even the plain int and double that gs_mix_r8 takes by
  // value. The wrapper is made from the ordinary signature alone and cannot tell which of them had
  // the type parameter's type.
  seen_context = ctx;
  *ret = *a + *b * 10 + *c * 100 + *d * 1000;
}
void gs_nothing_ctx(void* ctx) { seen_context = ctx; }
struct MixedC {
  // With padding the fields lie at 0, 8 and 16, as in the value tuple of an int, an object and a
  // double that the wrapper uses for Mixed.
  int32_t n;
  void* s;
  double d;
};
double mixed_seen;
void gs_take_mixed_ctx(MixedC* m, void* ctx) {
  seen_context = ctx;
  // The sum uses the first and the last field, so a wrong layout or a truncated copy changes it: 7
  // + 0.5 = 7.5.
  mixed_seen = m->n + m->d;
}
// Shows the full order: this, the result address, the arguments by address, the context.
void gs_inst_ctx(void* self, int32_t* ret, int32_t* x, void* ctx) {
  seen_this = self;
  seen_context = ctx;
  *ret = *x * 3;
}

// Ordinary callees with the context argument last.
double mix_ctx(int32_t a, double b, double c, double d, void* ctx) {
  // Same arithmetic as gs_mix_ctx, so both wrapper directions expect 4321 for the inputs 1, 2, 3
  // and 4.
  seen_context = ctx;
  return a + b * 10 + c * 100 + d * 1000;
}
int8_t negate_i1_ctx(int8_t x, void* ctx) {
  seen_context = ctx;
  return (int8_t)-x;
}
Small8 swap_ctx(Small8 x, void* ctx) {
  seen_context = ctx;
  return {x.b, x.a};
}

// Calls compiled in wrappers as ordinary code would, with the descriptor as an extra last
// argument. The wrapper takes the argument addresses, calls the descriptor's code with its second
// word at the end and returns what the callee stored.
TEST(GsharedvtWrappers, InSigWrapperCallsThroughTheDescriptor) {
  // The tests that run compiled wrappers open this scope first. The stub tests call only
  // hand-written functions through stubs and do without it.
  host_runtime::ManagedScope managed;
  // Only its address is used, as a value that no callee could produce by chance.
  int context_marker;
  {
    SigPair pair = sig_pair("Gen", "Mix", 4, prim(vexa_defaults.double_class));
    auto code = (double (*)(int32_t, double, double, double, FtnDesc*))compiled(mini_get_gsharedvt_in_sig_wrapper(pair.sig));
    ASSERT_NE(code, nullptr);
    FtnDesc desc{(void*)gs_mix_ctx, &context_marker};
    // Cleared so that the check below sees only what this call stores.
    seen_context = nullptr;
    EXPECT_EQ(code(1, 2, 3, 4, &desc), 4321.0);
    EXPECT_EQ(seen_context, &context_marker);
  }
  {
    // No parameters and no result: the callee gets only the extra argument.
    auto code = (void (*)(FtnDesc*))compiled(mini_get_gsharedvt_in_sig_wrapper(sig_of("Sigs", "Nothing", 0)));
    ASSERT_NE(code, nullptr);
    FtnDesc desc{(void*)gs_nothing_ctx, &context_marker};
    // The block above left the same marker here, so without this the check would pass even if the
    // callee were never reached.
    seen_context = nullptr;
    code(&desc);
    EXPECT_EQ(seen_context, &context_marker);
  }
  {
    // A struct travels as its value tuple, laid out like it.
    auto code = (void (*)(MixedC, FtnDesc*))compiled(mini_get_gsharedvt_in_sig_wrapper(sig_of("Sigs", "TakeMixed", 1)));
    ASSERT_NE(code, nullptr);
    FtnDesc desc{(void*)gs_take_mixed_ctx, &context_marker};
    mixed_seen = 0;
    code({7, nullptr, 0.5}, &desc);
    EXPECT_EQ(mixed_seen, 7.5);
    EXPECT_EQ(seen_context, &context_marker);
  }
  {
    auto code = (int32_t(*)(void*, int32_t, FtnDesc*))compiled(mini_get_gsharedvt_in_sig_wrapper(sig_of("Sigs", "InstInt", 1)));
    ASSERT_NE(code, nullptr);
    FtnDesc desc{(void*)gs_inst_ctx, &context_marker};
    int self;
    // The callee triples the argument: 14 * 3 = 42. This comes first and the descriptor last.
    EXPECT_EQ(code(&self, 14, &desc), 42);
    EXPECT_EQ(seen_this, &self);
    EXPECT_EQ(seen_context, &context_marker);
  }
}

// The opposite direction: the caller passes addresses only, and the wrapper loads the values,
// calls the ordinary code with the context at the end and stores its result through the first
// argument.
TEST(GsharedvtWrappers, OutSigWrapperCallsThroughTheDescriptor) {
  host_runtime::ManagedScope managed;
  int context_marker;
  {
    SigPair pair = sig_pair("Gen", "Mix", 4, prim(vexa_defaults.double_class));
    auto code = (void (*)(double*, int32_t*, double*, double*, double*, FtnDesc*))compiled(
        mini_get_gsharedvt_out_sig_wrapper(pair.sig));
    ASSERT_NE(code, nullptr);
    FtnDesc desc{(void*)mix_ctx, &context_marker};
    double r = 0, b = 2, c = 3, d = 4;
    int32_t a = 1;
    seen_context = nullptr;
    code(&r, &a, &b, &c, &d, &desc);
    EXPECT_EQ(r, 4321.0);
    EXPECT_EQ(seen_context, &context_marker);
  }
  {
    // A small integer result is stored with its own width: the byte after it stays.
    SigPair pair = sig_pair("Gen", "Id", 1, prim(vexa_defaults.sbyte_class));
    // The result address is for a single byte. The transition stubs store all of RAX instead, so
    // their callers need a full word; the typed wrapper must not do that.
    auto code = (void (*)(int8_t*, int8_t*, FtnDesc*))compiled(mini_get_gsharedvt_out_sig_wrapper(pair.sig));
    ASSERT_NE(code, nullptr);
    FtnDesc desc{(void*)negate_i1_ctx, &context_marker};
    // The second byte is a guard that a store wider than one byte would overwrite.
    int8_t r[2] = {0, 0x55};
    int8_t x = 9;
    code(&r[0], &x, &desc);
    EXPECT_EQ(r[0], -9);
    EXPECT_EQ(r[1], 0x55);
  }
  {
    // The struct is loaded through its address, passed and returned in one register, and written
    // back whole; the swapped fields show that both halves moved.
    SigPair pair = sig_pair("Gen", "Id", 1, fixture_type("Small8"));
    auto code = (void (*)(Small8*, Small8*, FtnDesc*))compiled(mini_get_gsharedvt_out_sig_wrapper(pair.sig));
    ASSERT_NE(code, nullptr);
    FtnDesc desc{(void*)swap_ctx, &context_marker};
    Small8 r{}, x{1, 2};
    code(&r, &x, &desc);
    EXPECT_EQ(r.a, 2);
    EXPECT_EQ(r.b, 1);
  }
}

// --- Interpreter-entry and LMF wrappers -----------------------------------------------

// Calls the code in interp_thunk_code with R10 (the hidden generic-context
// register) holding interp_thunk_context; the arguments pass through as they are.
extern "C" {
// These have C linkage so that the assembler text below can refer to them by their plain names.
void* interp_thunk_code;
void* interp_thunk_context;
void interp_thunk();
}
// Loads R10 and jumps rather than calls, so argument registers, stack arguments and return address
// stay as the caller left them, and the wrapper returns straight to the test.
asm(".text\n"
    ".globl interp_thunk\n"
    "interp_thunk:\n"
    "  movq interp_thunk_context(%rip), %r10\n"
    "  jmp *interp_thunk_code(%rip)\n");

// The thunk reads the two globals when it is called, not here. The returned function must
// therefore be called before through_context runs again, and from one thread at a time.
template <typename Fn>
Fn through_context(void* code, FtnDesc* desc) {
  interp_thunk_code = code;
  interp_thunk_context = desc;
  return reinterpret_cast<Fn>(&interp_thunk);
}

// Works on a copy because setting the flag on the fixture's own signature would change the method
// for the tests that follow.
VexaMethodSignature* pinvoke_copy(VexaMethodSignature* sig) {
  VexaMethodSignature* copy = vexa_metadata_signature_dup(sig);
  copy->pinvoke = 1;
  return copy;
}

// The return type, then the parameters. A this and the platform-invoke flag do not show up in the
// text, so rows that differ only in those print alike.
std::string sig_text(VexaMethodSignature* sig) {
  std::string text = name_of(sig->ret);
  for (int i = 0; i < sig->param_count; ++i)
    text += " " + name_of(sig->params[i]);
  return text;
}

// Unlike the gsharedvt wrappers, an interpreter entry has no trailing descriptor parameter: it
// arrives in R10. Integer-like values become native ints, while floating-point types, by-reference
// types and structs keep their own form.
TEST(InterpEntryWrappers, ShapesByParameterCountThisAndPlatformInvoke) {
  struct Row {
    const char* what;
    VexaMethodSignature* sig;
    const char* name;
    // False only for the platform-invoke row, which also keeps the struct type Mixed instead of
    // its value tuple.
    bool saves_lmf;
    const char* params;
  } rows[] = {
      {"static", sig_of("Sigs", "TakeLong", 2), "interp_in_static", true, "System.IntPtr System.IntPtr System.IntPtr"},
      {"instance", sig_of("Sigs", "InstInt", 1), "interp_in", true, "System.IntPtr System.IntPtr"},
      {"by reference", sig_of("Sigs", "TakeOtherRef", 1), "interp_in_static", true, "System.Void System.IntPtr&"},
      {"struct", sig_of("Sigs", "TakeMixed", 1), "interp_in_static", true,
       "System.Void Vexa.ValueTuple<System.Int32,System.Object,System.Double>"},
      {"platform-invoke struct", pinvoke_copy(sig_of("Sigs", "TakeMixed", 1)), "interp_in_static", false,
       "System.Void Mixed"},
      {"nine parameters", sig_of("Sigs", "Nine", 9), "interp_in_generic", true,
       "System.IntPtr System.IntPtr System.Double System.IntPtr System.IntPtr System.IntPtr System.Single "
       "System.IntPtr System.IntPtr System.IntPtr"},
  };
  for (const Row& row : rows) {
    VexaMethod* w = mini_get_interp_in_wrapper(row.sig);
    ASSERT_NE(w, nullptr) << row.what;
    EXPECT_STREQ(w->name, row.name) << row.what;
    EXPECT_EQ(vexa_method_wrapper_type(w), VEXA_WRAPPER_OTHER);
    EXPECT_EQ(vexa_marshal_get_wrapper_info(w)->subtype, WRAPPER_SUBTYPE_INTERP_IN);
    EXPECT_EQ(vexa_method_has_bit(w, VEXA_METHOD_SAVE_LMF), row.saves_lmf) << row.what;
    EXPECT_EQ(sig_text(vexa_method_signature(w)), row.params) << row.what;
  }
}

// Every value that travels in an integer register is one native int, so
// more signatures share an interpreter entry than a gsharedvt wrapper.
TEST(InterpEntryWrappers, SharedByRegisterSignatureAndPlatformInvokeFlag) {
  // The flag rows matter most: TakeInt and its platform-invoke copy have the same parameters, yet
  // need separate wrappers because only one of them saves the LMF.
  struct Row {
    VexaMethodSignature *a, *b;
    bool shared;
  } rows[] = {
      {sig_of("Sigs", "TakeColor", 1), sig_of("Sigs", "TakeInt", 1), true},
      {sig_of("Sigs", "TakeInt", 1), sig_of("Sigs", "TakeUInt", 1), true},
      {sig_of("Sigs", "TakeInt", 1), sig_of("Sigs", "TakeString", 1), true},
      {sig_of("Sigs", "TakeLong", 2), sig_of("Sigs", "TakeNative", 2), true},
      {sig_of("Sigs", "TakeInt", 1), sig_of("Sigs", "InstInt", 1), false},
      {sig_of("Sigs", "TakeInt", 1), sig_of("Sigs", "TakeRef", 1), false},
      {sig_of("Sigs", "TakeInt", 1), pinvoke_copy(sig_of("Sigs", "TakeInt", 1)), false},
  };
  for (const Row& row : rows) {
    VexaMethod* a = mini_get_interp_in_wrapper(row.a);
    // Caching comes first here too, so that an expected difference in the next check cannot come
    // from a wrapper being rebuilt each time.
    EXPECT_EQ(a, mini_get_interp_in_wrapper(row.a));
    EXPECT_EQ(a == mini_get_interp_in_wrapper(row.b), row.shared) << sig_text(row.a) << " / " << sig_text(row.b);
  }
}

// Interpreter entries: each argument by address, the result through the
// leading address, the descriptor's argument last.
void entry_take_long(intptr_t* ret, intptr_t* a, intptr_t* b, void* extra) {
  // The entries see native ints for the method's declared parameters, so they read and write whole
  // words. For 4 and -3 the result is 4 * 10 - 3 = 37.
  seen_context = extra;
  *ret = *a * 10 + *b;
}
void entry_inst_int(void* self, intptr_t* ret, intptr_t* x, void* extra) {
  seen_this = self;
  seen_context = extra;
  *ret = *x * 3;
}
std::string nine_seen;
// The generic form takes one array of argument addresses in place of separate parameters, and has
// a slot for this even when the method is static.
void entry_nine(void* self, intptr_t* ret, void** args, void* extra) {
  seen_this = self;
  seen_context = extra;
  // Element k holds the address of parameter k and is read with that parameter's type: a double at
  // 1, a float at 5, native ints at the others used here.
  nine_seen = std::to_string(*(intptr_t*)args[0]) + " " + std::to_string(*(double*)args[1]) + " " +
              std::to_string(*(intptr_t*)args[2]) + " " + std::to_string(*(intptr_t*)args[4]) + " " +
              std::to_string(*(float*)args[5]) + " " + std::to_string(*(intptr_t*)args[8]);
  *ret = 99;
}

TEST(InterpEntryWrappers, CompiledWrapperCallsTheEntryOfTheDescriptor) {
  host_runtime::ManagedScope managed;
  int context_marker;
  {
    void* code = compiled(mini_get_interp_in_wrapper(sig_of("Sigs", "TakeLong", 2)));
    ASSERT_NE(code, nullptr);
    FtnDesc desc{(void*)entry_take_long, &context_marker};
    seen_context = nullptr;
    // The arguments are passed as the ordinary signature has them; the descriptor travels only in
    // R10.
    EXPECT_EQ((through_context<intptr_t (*)(intptr_t, intptr_t)>(code, &desc))(4, -3), 37);
    EXPECT_EQ(seen_context, &context_marker);
  }
  {
    void* code = compiled(mini_get_interp_in_wrapper(sig_of("Sigs", "InstInt", 1)));
    ASSERT_NE(code, nullptr);
    FtnDesc desc{(void*)entry_inst_int, &context_marker};
    int self;
    EXPECT_EQ((through_context<intptr_t (*)(void*, intptr_t)>(code, &desc))(&self, 14), 42);
    EXPECT_EQ(seen_this, &self);
    EXPECT_EQ(seen_context, &context_marker);
  }
  {
    // Nine parameters: no this, and the arguments' addresses in an array.
    void* code = compiled(mini_get_interp_in_wrapper(sig_of("Sigs", "Nine", 9)));
    ASSERT_NE(code, nullptr);
    FtnDesc desc{(void*)entry_nine, &context_marker};
    // Set to something other than null, so the null expected below must have been stored by the
    // entry.
    seen_this = &desc;
    // Seven of the nine parameters are integers, so the last one comes on the stack; the other two
    // use XMM registers. The entry has to find all of them through the same array.
    auto fn = through_context<intptr_t (*)(intptr_t, double, intptr_t, intptr_t, intptr_t, float, intptr_t, intptr_t,
                                           intptr_t)>(code, &desc);
    EXPECT_EQ(fn(1, 2.5, -3, 0, 5, 6.25f, 7, 8, 9), 99);
    EXPECT_EQ(nine_seen, "1 2.500000 -3 5 6.250000 9");
    EXPECT_EQ(seen_this, nullptr);
    EXPECT_EQ(seen_context, &context_marker);
  }
}

// With no arguments, only the result address and the descriptor's word are passed.
void entry_make_small(Small8* ret, void* extra) {
  seen_context = extra;
  *ret = {5, -6};
}

// A struct result: in a managed local of its value tuple, or, for a platform
// invoke, in a native buffer converted to the managed struct afterwards.
TEST(InterpEntryWrappers, StructResultManagedOrNative) {
  host_runtime::ManagedScope managed;
  int context_marker;
  // Both forms must look the same to the caller: one register with both fields. Only the buffer
  // the entry writes into differs.
  for (bool pinvoke : {false, true}) {
    VexaMethodSignature* sig = sig_of("Sigs", "MakeSmall", 0);
    void* code = compiled(mini_get_interp_in_wrapper(pinvoke ? pinvoke_copy(sig) : sig));
    ASSERT_NE(code, nullptr) << pinvoke;
    FtnDesc desc{(void*)entry_make_small, &context_marker};
    seen_context = nullptr;
    // The negative second field fills the upper half of RAX, so a result cut to 32 bits would be
    // noticed.
    Small8 r = (through_context<Small8 (*)()>(code, &desc))();
    EXPECT_EQ(r.a, 5) << pinvoke;
    EXPECT_EQ(r.b, -6) << pinvoke;
    EXPECT_EQ(seen_context, &context_marker);
  }
}

TEST(InterpEntryWrappers, LmfWrapperPerInterpreterTransition) {
  // The targets come from the interpreter's callback table, so each wrapper is requested for the
  // address the runtime itself would call.
  const VexaEECallbacks* interp = vexa_interp_callbacks_pointer;
  ASSERT_NE(interp, nullptr);
  struct Row {
    const char* name;
    void* target;
    int icall;
  } rows[] = {
      {"entry_from_trampoline", (void*)interp->entry_from_trampoline, VEXA_JIT_ICALL_vexa_interp_entry_from_trampoline},
      {"to_native_trampoline", (void*)interp->to_native_trampoline, VEXA_JIT_ICALL_vexa_interp_to_native_trampoline},
  };
  for (const Row& row : rows) {
    VexaMethod* w = mini_get_interp_lmf_wrapper(row.name, row.target);
    ASSERT_NE(w, nullptr) << row.name;
    // One wrapper for each transition: asking again must not make a second one.
    EXPECT_EQ(w, mini_get_interp_lmf_wrapper(row.name, row.target));
    EXPECT_EQ(std::string(w->name), std::string("__interp_lmf_") + row.name);
    EXPECT_TRUE(vexa_method_has_bit(w, VEXA_METHOD_SAVE_LMF));
    VexaWrapperInfo* info = vexa_marshal_get_wrapper_info(w);
    EXPECT_EQ(info->subtype, WRAPPER_SUBTYPE_INTERP_LMF);
    // The wrapper records the id of the runtime call and not just its address, so name, target and
    // id have to agree.
    EXPECT_EQ((int)info->d.icall.jit_icall_id, row.icall);
    EXPECT_EQ(sig_text(vexa_method_signature(w)), "System.Void System.IntPtr System.IntPtr");
  }
}

// --- Runtime generic context entries of gsharedvt code -----------------------------------

VexaGenericContext* method_context_of(VexaType* arg) {
  static std::vector<VexaGenericContext*> contexts;  // kept: entries may point into them
  // Only the method half is filled, since the context stands for one instantiation of a generic
  // method with a single type parameter.
  auto* context = new VexaGenericContext{nullptr, vexa_metadata_get_generic_inst(1, &arg)};
  contexts.push_back(context);
  return context;
}

// The plan an argument stub loads into RAX first: mov eax, imm32 or mov rax, imm64.
const GSharedVtCallPlan* plan_of_stub(void* stub) {
  auto* code = static_cast<const uint8_t*>(stub);
  // Starts at zero because the short form loads 32 bits and the processor clears the upper half of
  // RAX; copying four bytes into it gives the same value.
  uint64_t plan = 0;
  // B8 is followed by 4 bytes of immediate; 48 B8, the 64-bit form, by 8. The bytes are copied
  // rather than read through a pointer because they are not aligned in the code.
  if (code[0] == 0xB8)
    memcpy(&plan, code + 1, 4);
  else if (code[0] == 0x48 && code[1] == 0xB8)
    memcpy(&plan, code + 2, 8);
  else
    ADD_FAILURE() << "the stub does not start by loading RAX";
  return reinterpret_cast<const GSharedVtCallPlan*>(plan);
}

// Resolves a context entry for a call to Id and uses the result as gsharedvt code would. The entry
// names the generic method, the context supplies the type argument, and the stub ends up in the
// compiled code of that instance.
TEST(GsharedvtContextEntries, CallEntryReachesTheCompiledInstantiation) {
  host_runtime::ManagedScope managed;
  VexaMethod* id = method_of(fixture_class("Gen"), "Id", 1);
  struct Row {
    VexaType* arg;
    std::string (*call)(void* stub);
    const char* expected;
  } rows[] = {
      {prim(vexa_defaults.int32_class),
       [](void* stub) {
         // A full word again, because the stub stores all of RAX.
         int64_t r = 0;
         int32_t x = -12;
         ((void (*)(int64_t*, int32_t*))stub)(&r, &x);
         // Only the low half is compared: compiled code for an int result promises nothing about
         // the upper 32 bits.
         return text((int64_t)(int32_t)r);
       },
       "-12"},
      {fixture_type("Small8"),
       [](void* stub) {
         Small8 r{}, x{7, 8};
         ((void (*)(Small8*, Small8*))stub)(&r, &x);
         return text(r.a) + "," + text(r.b);
       },
       "7,8"},
      {fixture_type("Big24"),
       [](void* stub) {
         Big24 r{}, x{1, 2, 3};
         ((void (*)(Big24*, Big24*))stub)(&r, &x);
         return text(r.a) + "," + text(r.b) + "," + text(r.c);
       },
       "1,2,3"},
  };
  for (const Row& row : rows) {
    SigPair pair = sig_pair("Gen", "Id", 1, row.arg);
    // Pairs the shared signature, which the caller follows, with the generic definition; neither
    // mentions the type argument, which comes from the context.
    VexaGSharedVtCall call{pair.gsig, id};
    VexaRgctxInfoTemplate entry{VEXA_RGCTX_INFO_METHOD_GSHAREDVT_OUT_TRAMPOLINE, &call, nullptr};
    void* stub = mini_instantiate_gshared_info(&entry, method_context_of(row.arg), fixture_class("Gen"));
    ASSERT_NE(stub, nullptr);
    // 0 marks the outward direction: the caller is gsharedvt code, the callee ordinary.
    EXPECT_EQ(plan_of_stub(stub)->is_in, 0);
    EXPECT_EQ(row.call(stub), row.expected) << name_of(row.arg);
  }
}

// For an indirect call the entry holds only a signature, so the plan cannot name a target. The
// moves must equal those of the direct int8 rows above, with the calli mark added.
TEST(GsharedvtContextEntries, IndirectCallEntriesPlanForTheTargetInR10) {
  struct Row {
    int kind;
    const char* golden;
  } rows[] = {
      {VEXA_RGCTX_INFO_SIG_GSHAREDVT_OUT_TRAMPOLINE_CALLI, "ret 8 vret_reg 0 vret -1 stack 0 calli: 1/c3x1->0"},
      {VEXA_RGCTX_INFO_SIG_GSHAREDVT_IN_TRAMPOLINE_CALLI, "ret 1 vret_reg 0 vret 14 stack 16 calli: 0/c1->1"},
  };
  VexaType* int8 = prim(vexa_defaults.sbyte_class);
  SigPair pair = sig_pair("Gen", "Id", 1, int8);
  for (const Row& row : rows) {
    // The entry carries the shared signature alone; the ordinary one is derived by filling it from
    // the int8 context.
    VexaRgctxInfoTemplate entry{row.kind, pair.gsig, nullptr};
    void* stub = mini_instantiate_gshared_info(&entry, method_context_of(int8), fixture_class("Gen"));
    ASSERT_NE(stub, nullptr);
    const GSharedVtCallPlan* plan = plan_of_stub(stub);
    EXPECT_EQ(describe(plan), row.golden) << row.kind;
    // Null because one stub serves many targets: the address is supplied with each call.
    EXPECT_EQ(plan->target, nullptr);
  }
}

// The result is an array of words: the size of the locals area, then one word for each entry. For
// a byte, T sits at 0 in a slot of 8, Small8 at 16 and Big24 at 32, so the area ends at 32 + 24 =
// 56. For Big24, T fills 0 to 24, Small8 moves to 32 and the last local to 48, ending at 72.
TEST(GsharedvtContextEntries, LocalsLayoutOfAnInstantiation) {
  SigPair pair = sig_pair("Gen", "Id", 1, prim(vexa_defaults.sbyte_class));
  VexaType* t = pair.gsig->params[0];  // the shared parameter, filled by the context
  // The value-size entry sits between the offsets on purpose: it takes a word of the result but no
  // room in the locals area.
  VexaRgctxInfoTemplate entries[] = {
      {VEXA_RGCTX_INFO_LOCAL_OFFSET, t, nullptr},
      {VEXA_RGCTX_INFO_LOCAL_OFFSET, fixture_type("Small8"), nullptr},
      {VEXA_RGCTX_INFO_VALUE_SIZE, t, nullptr},
      {VEXA_RGCTX_INFO_LOCAL_OFFSET, fixture_type("Big24"), nullptr},
  };
  VexaGSharedMethodInfo info{nullptr, entries, 4, 4};
  VexaRgctxInfoTemplate entry{VEXA_RGCTX_INFO_METHOD_GSHAREDVT_INFO, &info, nullptr};
  struct Row {
    VexaType* arg;
    std::vector<intptr_t> words;  // size, then the entries
  } rows[] = {
      // A byte takes a slot of 8; structs start at multiples of 16.
      {prim(vexa_defaults.sbyte_class), {56, 0, 16, 1, 32}},
      {fixture_type("Pair12"), {56, 0, 16, 12, 32}},
      {fixture_type("Big24"), {72, 0, 32, 24, 48}},
  };
  for (const Row& row : rows) {
    auto** words = static_cast<void**>(mini_instantiate_gshared_info(&entry, method_context_of(row.arg), fixture_class("Gen")));
    ASSERT_NE(words, nullptr);
    int32_t size;
    // The size is a 32-bit number inside a pointer-sized word, so only four bytes are read and the
    // rest is not relied on.
    memcpy(&size, &words[0], sizeof size);
    std::vector<intptr_t> got{size};
    for (int i = 1; i <= 4; ++i)
      got.push_back((intptr_t)words[i]);
    EXPECT_EQ(got, row.words) << name_of(row.arg);
    // The array belongs to the caller, and each row instantiates a new one.
    vexaeg_g_free(words);
  }
}

// The front end's gsharedvt table: locals whose size varies with the
// instantiation get their own offset entries (never shared), arguments are
// marked as passed by address, other variables are left alone; the other
// kinds share one entry per (kind, type).
TEST(GsharedvtContextEntries, VariableSizedLocalsGetSlotsOfTheLocalsArea) {
  // The sbyte argument plays no part in what follows; the instance is needed only to get the
  // shared parameter type.
  SigPair pair = sig_pair("Gen", "Id", 1, prim(vexa_defaults.sbyte_class));
  VexaType* t = pair.gsig->params[0];
  ASSERT_TRUE(mini_is_gsharedvt_variable_type(t));
  // Zeroed, with only the fields set that the allocation of variables and the slot lookup need.
  VexaCompile cfg{};
  cfg.mempool = vexa_mempool_new();
  VexaGSharedMethodInfo table{};
  // The capacity, as opposed to num_entries, which counts the entries in use and starts at zero.
  table.count_entries = 1;  // the second entry grows it
  table.entries = static_cast<VexaRgctxInfoTemplate*>(vexa_mempool_alloc0(cfg.mempool, sizeof(VexaRgctxInfoTemplate)));
  cfg.gsharedvt_template = &table;
  // By position: a variable-size argument, an int argument and two variable-size locals of the
  // same type, which shows that equal types still get separate slots.
  VexaType* types[] = {t, prim(vexa_defaults.int32_class), t, t};
  VexaInst* vars[4];
  for (int i = 0; i < 4; ++i) {
    vars[i] = static_cast<VexaInst*>(vexa_mempool_alloc0(cfg.mempool, sizeof(VexaInst)));
    vars[i]->opcode = OP_REGOFFSET;
    // Registers are numbered from 1 so that they differ from the variable indexes;
    // gsharedvt_vreg_slot is indexed by register.
    vars[i]->dreg = i + 1;
    vars[i]->inst_vtype = types[i];
  }
  cfg.var_table = vars;
  cfg.var_count = 4;
  // Variables 0 and 1 are arguments, 2 and 3 are locals.
  cfg.first_local_index = 2;
  // Above the highest register in use, 4, so a map sized by this counter covers all of them.
  cfg.vreg_counter = 8;
  vexa_allocate_gsharedvt_vars(&cfg);

  EXPECT_EQ(vars[0]->opcode, OP_GSHAREDVT_ARG_REGOFFSET);
  EXPECT_EQ(vars[1]->opcode, OP_REGOFFSET);
  EXPECT_EQ(vars[2]->opcode, OP_GSHAREDVT_LOCAL);
  EXPECT_EQ(vars[3]->opcode, OP_GSHAREDVT_LOCAL);
  // The constant is the index of the local's own entry in the table.
  EXPECT_EQ(vars[2]->inst_c0, 0);
  EXPECT_EQ(vars[3]->inst_c0, 1);
  ASSERT_NE(cfg.gsharedvt_vreg_slot, nullptr);
  // The map holds -1 for an argument passed by address, 0 for a register that needs nothing, and
  // entry index plus one for a local. The offset by one keeps entry 0 distinct from "nothing".
  EXPECT_EQ(cfg.gsharedvt_vreg_slot[1], -1);
  EXPECT_EQ(cfg.gsharedvt_vreg_slot[2], 0);
  EXPECT_EQ(cfg.gsharedvt_vreg_slot[3], 1);
  EXPECT_EQ(cfg.gsharedvt_vreg_slot[4], 2);
  // Two offset entries for two locals of one type. The table had room for one, so this also shows
  // that growing it kept the count right.
  EXPECT_EQ(table.num_entries, 2);
  EXPECT_EQ(table.entries[1].info_type, VEXA_RGCTX_INFO_LOCAL_OFFSET);

  // The next free index after the two locals. This kind depends only on the type, so the same
  // request must find the same entry again, as the next check shows.
  int size_slot = get_gsharedvt_info_slot(&cfg, t, VEXA_RGCTX_INFO_VALUE_SIZE);
  EXPECT_EQ(size_slot, 2);
  EXPECT_EQ(get_gsharedvt_info_slot(&cfg, t, VEXA_RGCTX_INFO_VALUE_SIZE), size_slot);
  // Last, because the variables and the first entry array live in this pool.
  vexa_mempool_destroy(cfg.mempool);
}

struct NullableInt {
  // The flag comes first and the value follows at offset 4 after padding. The helpers read and
  // write the nullable through its address, so this layout has to match theirs.
  uint8_t has_value;
  int32_t value;
};

// Resolves the box and unbox helpers for a type parameter filled with Nullable<int>, then calls
// them. Values go by address because the calling gsharedvt code does not know their size.
TEST(GsharedvtContextEntries, NullableBoxAndUnboxTakeTheValueByAddress) {
  host_runtime::ManagedScope managed;
  VexaType* nullable_int = &instance(vexa_defaults.generic_nullable_class, {prim(vexa_defaults.int32_class)})->byval_arg;
  VexaGenericContext* context = method_context_of(nullable_int);
  VexaType* t = sig_pair("Gen", "Id", 1, nullable_int).gsig->params[0];  // filled with Nullable<int>
  VexaRgctxInfoTemplate box_entry{VEXA_RGCTX_INFO_NULLABLE_CLASS_BOX, t, nullptr};
  VexaRgctxInfoTemplate unbox_entry{VEXA_RGCTX_INFO_NULLABLE_CLASS_UNBOX, t, nullptr};
  // Box takes the value's address and returns an object. Unbox takes an object and the address to
  // fill.
  auto box = (void* (*)(NullableInt*))mini_instantiate_gshared_info(&box_entry, context, fixture_class("Gen"));
  auto unbox = (void (*)(void*, NullableInt*))mini_instantiate_gshared_info(&unbox_entry, context, fixture_class("Gen"));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(unbox, nullptr);

  // The empty one carries a value all the same, so boxing it to null shows that the flag decides
  // and not the payload.
  NullableInt five{1, 5}, none{0, 77};
  void* boxed = box(&five);
  ASSERT_NE(boxed, nullptr);
  int32_t payload;
  // A nullable boxes as its plain int, so the payload starts right after the two-word object
  // header, with no flag in front of it.
  memcpy(&payload, static_cast<uint8_t*>(boxed) + 2 * sizeof(void*), sizeof payload);
  EXPECT_EQ(payload, 5);
  EXPECT_EQ(box(&none), nullptr);

  NullableInt back{0, 0};
  // The round trip must restore the flag as well as the value, both of which started at zero.
  unbox(boxed, &back);
  EXPECT_EQ(back.has_value, 1);
  EXPECT_EQ(back.value, 5);
  // Starts with the flag set, so a helper that did nothing for a null object would be caught.
  NullableInt empty{1, 1};
  unbox(nullptr, &empty);
  EXPECT_EQ(empty.has_value, 0);

  // Any other class has no helper.
  VexaRgctxInfoTemplate other{VEXA_RGCTX_INFO_NULLABLE_CLASS_BOX, fixture_type("Small8"), nullptr};
  EXPECT_EQ(mini_instantiate_gshared_info(&other, context, fixture_class("Gen")), nullptr);
}

}  // namespace
