// Native code and compiled code entering interpreted methods through their
// method pointers: a C caller with integer, floating, struct, string and
// object arguments, stack arguments and a struct result returned through
// the caller's buffer, more parameters than the fixed-arity entries take;
// compiled methods calling interpreted ones with calli, and catching the
// exception an interpreted callee ends with; a stack walk from inside a
// method entered through its pointer.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <vector>

#include "calls-run.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/object.h"
#include "metadata/types/class-field.h"
#include "metadata/types/method.h"
#include "mini/engine/frames/stack-walk.h"
#include "mini/interp/interp-entries.h"

namespace {

struct Pair {
  int32_t a;
  int64_t b;
};

void* pointer_to(const char* name, const char* klass = "Entered") {
  VexaMethod* m = calls_run::find(klass, name);
  EXPECT_NE(m, nullptr) << name;
  if (!m) return nullptr;
  VexaError error;
  error_init(&error);
  void* fn = interp_create_method_pointer(m, 1, &error);
  EXPECT_TRUE(is_ok(&error)) << name << ": " << vexa_error_get_message(&error);
  vexa_error_cleanup(&error);
  return fn;
}

template <typename F>
F fn(const char* name, const char* klass = "Entered") {
  return reinterpret_cast<F>(pointer_to(name, klass));
}

TEST(InterpEntries, NativeCallersPassArgumentsAndReceiveResults) {
  EXPECT_EQ(fn<int32_t (*)(int32_t, int32_t)>("Add")(40, 2), 42);
  EXPECT_EQ(fn<int32_t (*)(int32_t, int32_t)>("Add")(-40, -2), -42);
  EXPECT_EQ(fn<double (*)(int64_t, double, int32_t)>("Mix")(7, 0.25, 3), 7003.25);
  EXPECT_EQ(fn<float (*)(float)>("Half")(3.0f), 1.5f);
  EXPECT_EQ(fn<int8_t (*)()>("MinusOne")(), -1);
  EXPECT_EQ(fn<int64_t (*)(Pair, int32_t)>("SumPair")(Pair{5, 0x700000000LL}, 11), 5 + 0x700000000LL + 11);
  // The sixth and later integer arguments arrive on the caller's stack.
  EXPECT_EQ((fn<int64_t (*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int64_t, int32_t)>("Eight")(
                1, 2, 3, 4, 5, 6, 1LL << 40, 7)),
            21 + (1LL << 40) + 7000);
  // Nine: the entry takes the arguments' addresses as an array.
  EXPECT_EQ((fn<double (*)(int32_t, double, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)>("Nine")(
                3, 0.5, 0, 0, 0, 0, 0, 0, 7)),
            703.5);
}

// A struct of more than eight bytes comes back through a buffer whose
// address the caller passes first.
TEST(InterpEntries, AStructResultIsStoredInTheCallersBuffer) {
  Pair out{-1, -1};
  fn<void (*)(Pair*, int32_t, int64_t)>("MakePair")(&out, 3, 0x900000000LL);
  EXPECT_EQ(out.a, 3);
  EXPECT_EQ(out.b, 0x900000000LL);
}

TEST(InterpEntries, ReferencesAndThis) {
  host_runtime::ManagedScope scope;
  VexaError error;
  VexaString* s = vexa_string_new_checked("eleven char", &error);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(fn<int32_t (*)(VexaString*)>("Length")(s), 11);
  VexaClass* entered = vexa_class_from_name_checked(calls_run::image(), "C", "Entered", &error);
  ASSERT_NE(entered, nullptr);
  VexaObject* obj = vexa_object_new_checked(entered, &error);
  ASSERT_NE(obj, nullptr);
  VexaClassField* bias = vexa_class_get_field_from_name(entered, "bias");
  *reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(obj) + bias->offset) = 100;
  EXPECT_EQ(fn<int32_t (*)(VexaObject*, int32_t)>("Biased")(obj, 23), 123);
}

TEST(InterpEntries, AMethodHasOnePointer) {
  void* first = pointer_to("Add");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pointer_to("Add"), first);
  EXPECT_NE(pointer_to("Mix"), first);
}

// The frames a walk from native code called by an interpreted method sees:
// its method, and the compiled wrapper native code entered it through.
struct WalkSeen {
  std::vector<VexaMethod*> methods;
  std::vector<int> kinds;
};
WalkSeen* walk_seen;

bool record_frame(VexaStackFrameInfo* frame, VexaContext*, void*) {
  walk_seen->kinds.push_back(frame->type);
  walk_seen->methods.push_back(frame->type == VEXA_FRAME_INTERP ? frame->actual_method : frame->method);
  return false;
}

int32_t add_after_walk(int32_t a, int32_t b) {
  vexa_walk_stack_with_ctx(record_frame, nullptr, VEXA_UNWIND_DEFAULT, nullptr);
  return a + b;
}

// A method pointer leads through the signature's compiled "interp_in"
// wrapper, which keeps a record of its frame: a walk from inside the method
// crosses the interpreter's frames into the wrapper's.
TEST(InterpEntries, PointersEnterThroughTheSignaturesCompiledWrapper) {
  auto call = fn<int32_t (*)(void*)>("NativeIndirectAdd", "Run");
  ASSERT_NE(reinterpret_cast<void*>(call), nullptr);
  WalkSeen seen;
  walk_seen = &seen;
  EXPECT_EQ(call(reinterpret_cast<void*>(&add_after_walk)), 1234);
  walk_seen = nullptr;
  VexaMethod* callee = calls_run::find("Run", "NativeIndirectAdd");
  size_t at = 0;
  while (at < seen.methods.size() && seen.methods[at] != callee) ++at;
  ASSERT_LT(at, seen.methods.size()) << "the interpreted method's frame";
  VexaMethod* wrapper = nullptr;
  for (size_t i = at + 1; i < seen.methods.size() && !wrapper; ++i)
    if (seen.kinds[i] == VEXA_FRAME_MANAGED && seen.methods[i]) wrapper = seen.methods[i];
  ASSERT_NE(wrapper, nullptr) << "a compiled frame beyond the interpreted one";
  EXPECT_EQ(vexa_method_wrapper_type(wrapper), VEXA_WRAPPER_OTHER);
  EXPECT_STREQ(wrapper->name, "interp_in_static");
}

// Compiled code calling interpreted methods through calli: the result
// comes back boxed from the runtime invoke of the compiled caller.
TEST(InterpEntries, CompiledCallersReachInterpretedMethods) {
  host_runtime::ManagedScope scope;
  struct Case {
    const char* caller;
    std::vector<const char*> callees;
    std::vector<int32_t> ints;
    int64_t expected;
    bool wide;
  };
  const Case cases[] = {
      {"CallAdd", {"Add"}, {40, 2}, 42, false},
      {"CallMakeAndSum", {"MakePair", "SumPair"}, {}, 7 + 0x100000000LL + 3, true},
      {"CatchDivideByZero", {"DividesByZero"}, {}, -1, false},
  };
  for (const Case& c : cases) {
    std::vector<void*> pointers;
    for (const char* callee : c.callees) pointers.push_back(pointer_to(callee));
    std::vector<int32_t> ints = c.ints;
    std::vector<void*> params;
    for (void*& p : pointers) params.push_back(&p);
    for (int32_t& i : ints) params.push_back(&i);
    VexaObject* exc = nullptr;
    VexaObject* result = vexa_runtime_invoke(calls_run::find("Caller", c.caller), nullptr, params.data(), &exc);
    ASSERT_EQ(exc, nullptr) << c.caller << ": " << vexa_object_get_class(exc)->name;
    ASSERT_NE(result, nullptr) << c.caller;
    void* data = vexa_object_unbox(result);
    if (c.wide)
      EXPECT_EQ(*static_cast<int64_t*>(data), c.expected) << c.caller;
    else
      EXPECT_EQ(*static_cast<int32_t*>(data), static_cast<int32_t>(c.expected)) << c.caller;
  }
}

}  // namespace
