// The second milestone. Over hand-built callers: a direct call through a
// method's JIT trampoline compiles it once and is repointed at the code; a
// jump trampoline gives the code; two threads share one compilation; virtual
// calls patch their vtable slot down an override chain; interface calls patch
// their IMT slot, through an unbox stub for a value type; an interface the
// receiver's class does not implement raises InvalidCastException. Over code
// compiled from IL: recursion, a lazily compiled call chain whose repointed
// sites bypass the trampolines, every scalar argument and result kind, a
// virtual call and a runtime helper's call.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "fake-engine-invoke.h"
#include "fake-engine-seams.h"
#include "jit-icall-override.h"
#include "metadata/objects/imt.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/typesystem/attached-thread.h"
#include "metadata/typesystem/typesystem-fixture.h"
#include "mini/amd64/trampolines.h"
#include "mini/base/jit-info.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/engine/engine-fixture.h"
#include "mini/engine/icall-wrappers.h"
#include "mini/engine/seams/jit-icall.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "mini/engine/seams/trampoline-creation.h"
#include "mini/engine/seams/trampolines.h"
#include "trampoline-callers.h"
#include "utils/suspend-policy.h"

extern "C" VexaObject* fake_runtime_take_pending_exception(void);

namespace {

using callers::Caller;
using callers::HelperWrapper;
using callers::direct_caller;
using callers::imt_caller;
using callers::on_managed_thread;
using callers::virtual_caller;

VexaClass* fixture_class(VexaImage* image, const char* name) { return ts_test::find(image, name); }

VexaMethod* method_of(VexaClass* klass, const char* name) { return vexa_class_get_method_from_name(klass, name, 0); }

int32_t calls_to_trampolines() { return __atomic_load_n(&vexa_trampoline_stats.trampoline_calls, __ATOMIC_RELAXED); }

VexaObject* new_object(VexaClass* klass) {
  VexaError error;
  error_init(&error);
  VexaObject* obj = vexa_object_new_checked(klass, &error);
  EXPECT_TRUE(is_ok(&error));
  return obj;
}

struct Ms2 : ::testing::Test {
  void SetUp() override { callers::engine_once(); }
  // Methods that call get a safepoint poll, which calls its helper.
  HelperWrapper poll{VEXA_JIT_ICALL_vexa_threads_state_poll, (const void*)&vexa_threads_state_poll};
};

TEST_F(Ms2, DirectCallCompilesOnceAndIsRepointedAtTheCode) {
  on_managed_thread([] {
    VexaImage* image = ts_test::fresh_fixture("Ms2Fixture.dll");
    VexaClass* programs = fixture_class(image, "M2.Programs");
    VexaMethod* forty_two = method_of(programs, "FortyTwo");
    VexaError error;
    void* tramp = vexa_create_jit_trampoline(forty_two, &error);
    ASSERT_NE(tramp, nullptr);
    EXPECT_EQ(vexa_create_jit_trampoline(forty_two, &error), tramp) << "cached";
    EXPECT_EQ(vexa_jit_find_compiled_method(forty_two), nullptr);

    Caller caller = direct_caller(method_of(programs, "Caller"), tramp);
    int32_t before = calls_to_trampolines();
    EXPECT_EQ(caller.as<int32_t (*)()>()(), 42);
    EXPECT_EQ(calls_to_trampolines(), before + 1);
    void* code = vexa_jit_find_compiled_method(forty_two);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(vexa_arch_get_call_target(caller.ret), code) << "the call site targets the code";
    EXPECT_EQ(caller.as<int32_t (*)()>()(), 42);
    EXPECT_EQ(calls_to_trampolines(), before + 1) << "the second call reaches no trampoline";
  });
}

// An AOT trampoline made from a token (a method an AOT image names but no
// one loaded): with no image code for it, its first call loads and compiles
// the method and runs it.
TEST_F(Ms2, AotTrampolineFromATokenCompilesTheMethodOnItsFirstCall) {
  on_managed_thread([] {
    VexaImage* image = ts_test::fresh_fixture("Ms2Fixture.dll");
    VexaClass* programs = fixture_class(image, "M2.Programs");
    VexaMethod* forty_two = method_of(programs, "FortyTwo");
    void* tramp = vexa_create_jit_trampoline_from_token(image, forty_two->token);
    ASSERT_NE(tramp, nullptr);
    EXPECT_EQ(vexa_jit_find_compiled_method(forty_two), nullptr);
    Caller caller = direct_caller(method_of(programs, "Caller"), tramp);
    EXPECT_EQ(caller.as<int32_t (*)()>()(), 42);
    void* code = vexa_jit_find_compiled_method(forty_two);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(vexa_arch_get_call_target(caller.ret), code) << "the call site targets the code";
  });
}

TEST_F(Ms2, JumpTrampolineGivesTheCodeOnceCompiled) {
  on_managed_thread([] {
    VexaImage* image = ts_test::fresh_fixture("Ms2Fixture.dll");
    VexaClass* programs = fixture_class(image, "M2.Programs");
    VexaMethod* nine = method_of(programs, "Nine");
    VexaError error;
    void* jump = vexa_create_jump_trampoline(nine, 0, &error);
    ASSERT_NE(jump, nullptr);
    // A jump trampoline has a compiled-method record of its own.
    VexaJitInfo* ji = vexa_jit_info_table_find_internal(jump, 0, 1);
    ASSERT_NE(ji, nullptr);
    EXPECT_EQ(ji->d.method, nine);
    EXPECT_EQ(reinterpret_cast<int32_t (*)()>(jump)(), 9);
    void* code = vexa_jit_find_compiled_method(nine);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(vexa_create_jump_trampoline(nine, 0, &error), code);
  });
}

TEST_F(Ms2, TwoThreadsCallingOneUncompiledMethodShareItsBody) {
  VexaImage* image = nullptr;
  void* tramp = nullptr;
  VexaMethod* seven = nullptr;
  on_managed_thread([&] {
    image = ts_test::fresh_fixture("Ms2Fixture.dll");
    seven = method_of(fixture_class(image, "M2.Programs"), "Seven");
    VexaError error;
    tramp = vexa_create_jit_trampoline(seven, &error);
  });
  VexaMethod* owner = method_of(fixture_class(image, "M2.Programs"), "Caller");
  Caller callers[2] = {direct_caller(owner, tramp), direct_caller(owner, tramp)};
  int32_t results[2] = {};
  std::thread threads[2];
  for (int t = 0; t < 2; ++t)
    threads[t] = std::thread([&, t] { on_managed_thread([&] { results[t] = callers[t].as<int32_t (*)()>()(); }); });
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(results[0], 7);
  EXPECT_EQ(results[1], 7);
  void* code = vexa_jit_find_compiled_method(seven);
  ASSERT_NE(code, nullptr);
  // Both sites target the one published body.
  EXPECT_EQ(vexa_arch_get_call_target(callers[0].ret), code);
  EXPECT_EQ(vexa_arch_get_call_target(callers[1].ret), code);
}

TEST_F(Ms2, VirtualCallsPatchTheirVtableSlotDownAnOverrideChain) {
  on_managed_thread([] {
    VexaImage* image = ts_test::fresh_fixture("Ms2Fixture.dll");
    VexaClass* base = fixture_class(image, "M2.Base");
    int slot = vexa_method_get_vtable_slot(method_of(base, "Get"));
    ASSERT_GE(slot, 0);
    Caller caller = virtual_caller(method_of(fixture_class(image, "M2.Programs"), "Caller"), slot);
    struct Row {
      const char* klass;
      int32_t result;
    };
    for (Row row : {Row{"M2.Base", 1}, Row{"M2.Derived", 2}, Row{"M2.Leaf", 3}}) {
      VexaClass* klass = fixture_class(image, row.klass);
      VexaObject* obj = new_object(klass);
      ASSERT_NE(obj, nullptr);
      void* before = obj->vtable->vtable[slot];
      EXPECT_EQ(caller.as<int32_t (*)(VexaObject*)>()(obj), row.result) << row.klass;
      void* code = vexa_jit_find_compiled_method(method_of(klass, "Get"));
      ASSERT_NE(code, nullptr) << row.klass;
      EXPECT_NE(before, code) << row.klass;
      EXPECT_EQ(obj->vtable->vtable[slot], code) << row.klass << ": the slot holds the override's code";
      int32_t calls = calls_to_trampolines();
      EXPECT_EQ(caller.as<int32_t (*)(VexaObject*)>()(obj), row.result) << row.klass;
      EXPECT_EQ(calls_to_trampolines(), calls) << row.klass;
    }
  });
}

TEST_F(Ms2, InterfaceCallsPatchTheirImtSlot) {
  on_managed_thread([] {
    VexaImage* image = ts_test::fresh_fixture("Ms2Fixture.dll");
    VexaMethod* value = method_of(fixture_class(image, "M2.IGet"), "Value");
    Caller caller = imt_caller(method_of(fixture_class(image, "M2.Programs"), "Caller"), value);
    int imt_slot = vexa_method_get_imt_slot(value);

    VexaObject* impl = new_object(fixture_class(image, "M2.Impl"));
    EXPECT_EQ(caller.as<int32_t (*)(VexaObject*)>()(impl), 11);
    void* code = vexa_jit_find_compiled_method(method_of(fixture_class(image, "M2.Impl"), "Value"));
    EXPECT_EQ(*vexa_vtable_imt_slot(impl->vtable, imt_slot), code);

    // A value type's implementation is reached through an unbox stub: its
    // `this` is the boxed value's data.
    VexaClass* cell = fixture_class(image, "M2.Cell");
    int32_t x = 99;
    VexaObject* boxed = vexa_value_box(cell, &x);
    int32_t unboxes = vexa_trampoline_stats.unbox_trampolines;
    auto data = (int32_t)(uintptr_t)(reinterpret_cast<uint8_t*>(boxed) + sizeof(VexaObject));
    EXPECT_EQ(caller.as<int32_t (*)(VexaObject*)>()(boxed), data);
    EXPECT_EQ(vexa_trampoline_stats.unbox_trampolines, unboxes + 1);
    void* stub = *vexa_vtable_imt_slot(boxed->vtable, imt_slot);
    EXPECT_NE(stub, vexa_jit_find_compiled_method(method_of(cell, "Value")));
    EXPECT_EQ(caller.as<int32_t (*)(VexaObject*)>()(boxed), data);
  });
}

// An internal call's wrapper: a lazy-compilation trampoline until compiled,
// then the compiled code; both cached in the call's record.
TEST_F(Ms2, InternalCallWrapperIsCachedAsTrampolineThenCode) {
  on_managed_thread([] {
    VexaImage* image = ts_test::fresh_fixture("Ms2Fixture.dll");
    VexaMethod* wrapper = method_of(fixture_class(image, "M2.Programs"), "FortyTwo");
    VexaJitICallInfo callinfo = {};
    fake_engine_seams::set_icall_wrapper(&callinfo, wrapper);
    void* tramp = vexa_icall_get_wrapper_full(&callinfo, 0);
    ASSERT_NE(tramp, nullptr);
    EXPECT_EQ(vexa_icall_get_wrapper(&callinfo), tramp);
    EXPECT_EQ(callinfo.trampoline, tramp);
    EXPECT_EQ(reinterpret_cast<int32_t (*)()>(tramp)(), 42);
    void* code = vexa_icall_get_wrapper_full(&callinfo, 1);
    EXPECT_EQ(code, vexa_jit_find_compiled_method(wrapper));
    EXPECT_EQ(callinfo.wrapper, code);
    EXPECT_EQ(vexa_icall_get_wrapper(&callinfo), code);
  });
}

// The handler itself (raising needs the exception dispatcher): a class that
// does not implement the interface gives a pending InvalidCastException.
TEST_F(Ms2, InterfaceCallOnANonImplementingClassRaisesInvalidCast) {
  on_managed_thread([] {
    fake_engine::FakeInvoke quiet([](VexaMethod*, void*, void**, VexaObject**) {});
    VexaImage* image = ts_test::fresh_fixture("Ms2Fixture.dll");
    VexaMethod* value = method_of(fixture_class(image, "M2.IGet"), "Value");
    VexaObject* stranger = new_object(fixture_class(image, "M2.Stranger"));
    uint64_t regs[17 + 16] = {};
    regs[7] = (uint64_t)(uintptr_t)stranger;  // RDI
    regs[10] = (uint64_t)(uintptr_t)value;    // R10
    int imt_slot = vexa_method_get_imt_slot(value);
    void* result = vexa_vcall_trampoline(regs, nullptr, (void*)(intptr_t)(imt_slot - VEXA_IMT_SIZE), nullptr);
    EXPECT_EQ(result, nullptr);
    VexaObject* exc = fake_runtime_take_pending_exception();
    ASSERT_NE(exc, nullptr);
    EXPECT_STREQ(exc->vtable->klass->name, "InvalidCastException");
  });
}

// Calls compiled from IL: each callee is compiled through its trampoline on
// its first call and the caller's far-call site is then repointed at the code.
VexaMethod* any_arity(VexaClass* klass, const char* name) { return vexa_class_get_method_from_name(klass, name, -1); }

template <class Fn>
Fn code_of(VexaMethod* m) {
  EXPECT_NE(m, nullptr);
  VexaError error;
  void* tramp = vexa_create_jit_trampoline(m, &error);
  EXPECT_NE(tramp, nullptr);
  return reinterpret_cast<Fn>(tramp);
}

TEST_F(Ms2, RecursiveCallsReachTheMethodsOwnCode) {
  on_managed_thread([] {
    VexaImage* image = ts_test::fresh_fixture("Ms2Fixture.dll");
    VexaMethod* fib = any_arity(fixture_class(image, "M2.Programs"), "Fib");
    int32_t before = calls_to_trampolines();
    EXPECT_EQ(code_of<int32_t (*)(int32_t)>(fib)(20), 6765);
    EXPECT_EQ(calls_to_trampolines(), before + 1) << "only the first call compiles; recursion calls the code";
  });
}

TEST_F(Ms2, ACallChainCompilesLazilyThenBypassesTheTrampolines) {
  on_managed_thread([] {
    VexaImage* image = ts_test::fresh_fixture("Ms2Fixture.dll");
    VexaClass* programs = fixture_class(image, "M2.Programs");
    VexaMethod* a = method_of(programs, "ChainA");
    int32_t before = calls_to_trampolines();
    EXPECT_EQ(code_of<int32_t (*)()>(a)(), 41);
    EXPECT_EQ(calls_to_trampolines(), before + 3) << "A, then B from A's code, then C from B's";
    for (const char* name : {"ChainA", "ChainB", "ChainC"})
      EXPECT_NE(vexa_jit_find_compiled_method(method_of(programs, name)), nullptr) << name;
    auto code = reinterpret_cast<int32_t (*)()>(vexa_jit_find_compiled_method(a));
    EXPECT_EQ(code(), 41);
    EXPECT_EQ(calls_to_trampolines(), before + 3) << "the repointed sites reach B and C directly";
  });
}

TEST_F(Ms2, CallsPassAndReturnEveryScalarKind) {
  on_managed_thread([] {
    VexaImage* image = ts_test::fresh_fixture("Ms2Fixture.dll");
    VexaClass* programs = fixture_class(image, "M2.Programs");
    EXPECT_EQ(code_of<int32_t (*)()>(method_of(programs, "Kinds"))(), 45);
    EXPECT_EQ(code_of<int32_t (*)()>(method_of(programs, "Kinds"))(), 45);
  });
}

// Inlined callees compute what their calls would: max(x, 7) + (byte)300;
// neither callee is ever compiled on its own.
TEST_F(Ms2, InlinedCalleesGiveTheirCallsResults) {
  on_managed_thread([] {
    VexaImage* image = ts_test::fresh_fixture("Ms2Fixture.dll");
    VexaClass* programs = fixture_class(image, "M2.Programs");
    auto inlined = code_of<int32_t (*)(int32_t)>(any_arity(programs, "Inlined"));
    EXPECT_EQ(inlined(3), 7 + 44);
    EXPECT_EQ(inlined(10), 10 + 44);
    for (const char* name : {"IMax", "IByte"})
      EXPECT_EQ(vexa_jit_find_compiled_method(any_arity(programs, name)), nullptr) << name;
  });
}

TEST_F(Ms2, ArgumentsBeyondTheRegistersGoOnTheStack) {
  on_managed_thread([] {
    VexaImage* image = ts_test::fresh_fixture("Ms2Fixture.dll");
    EXPECT_EQ(code_of<double (*)()>(any_arity(fixture_class(image, "M2.Programs"), "CallsSpread"))(), 9049.75);
  });
}

TEST_F(Ms2, VirtualCallFromCompiledCodeGoesThroughTheVtableSlot) {
  on_managed_thread([] {
    VexaImage* image = ts_test::fresh_fixture("Ms2Fixture.dll");
    auto get = code_of<int32_t (*)(VexaObject*)>(any_arity(fixture_class(image, "M2.Programs"), "VirtualGet"));
    struct Row {
      const char* klass;
      int32_t result;
    };
    for (Row row : {Row{"M2.Base", 1}, Row{"M2.Derived", 2}, Row{"M2.Leaf", 3}}) {
      VexaObject* obj = new_object(fixture_class(image, row.klass));
      ASSERT_NE(obj, nullptr);
      EXPECT_EQ(get(obj), row.result) << row.klass;
      EXPECT_EQ(get(obj), row.result) << row.klass << ", slot patched";
    }
  });
}

std::atomic<int> helper_calls;

VexaObject* counting_object_new_specific(VexaVTable* vtable) {
  helper_calls.fetch_add(1);
  return ves_icall_object_new_specific(vtable);
}

[[noreturn]] void no_exception_expected() {
  fprintf(stderr, "the unboxing threw\n");
  abort();
}

// The helper's wrapper stands for what the marshalling layer would build: a
// counting function called directly.
TEST_F(Ms2, CompiledCodeCallsARuntimeHelper) {
  on_managed_thread([] {
    VexaImage* image = ts_test::fresh_fixture("Ms2Fixture.dll");
    if (!vexa_icall_sig_object_ptr->ret)
      vexa_create_icall_signatures();  // once the core library's classes exist
    HelperWrapper box(VEXA_JIT_ICALL_ves_icall_object_new_specific, (const void*)&counting_object_new_specific);
    HelperWrapper unbox_fails(VEXA_JIT_ICALL_vexa_arch_throw_corlib_exception, (const void*)&no_exception_expected);
    auto boxed = code_of<int32_t (*)(int32_t)>(any_arity(fixture_class(image, "M2.Programs"), "BoxedValue"));
    int before = helper_calls.load();
    for (int32_t n : {0, -5, 1000})
      EXPECT_EQ(boxed(n), n);
    EXPECT_EQ(helper_calls.load(), before + 3);
  });
}

}  // namespace
