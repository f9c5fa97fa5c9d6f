// Delegates invoked from compiled code through their invoke_impl: the
// delegate trampoline binds each shape (static, closed instance, open
// instance, closed over null, static with a bound first argument, a boxed
// value-type target, a virtual delegate resolving the override, many mixed
// arguments) on the first call and later calls skip it; a delegate known only
// by its code address recovers its method; the per-{class, method, virtual}
// records are cached, a virtual record starts at the virtual-invoke thunk
// (the thunks cached by slot survive the cache's growth), and
// a record completed once hands later delegates the invoke stub directly;
// four threads racing on one fresh delegate all reach the target.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "delegate-fixture.h"
#include "fake-engine-invoke.h"
#include "metadata/objects/object.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/typesystem/typesystem-fixture.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/delegate-ctor-icall.h"
#include "mini/engine/delegate-invoke-stubs.h"
#include "mini/engine/seams/delegate-trampoline.h"
#include "mini/engine/seams/jit-icall.h"
#include "mini/engine/seams/trampoline-creation.h"
#include "mini/engine/seams/trampolines.h"
#include "trampoline-callers.h"
#include "utils/suspend-policy.h"

extern "C" VexaObject* fake_runtime_take_pending_exception(void);

namespace {

using callers::on_managed_thread;
using delegates_test::Fixture;
using delegates_test::fresh;
using delegates_test::register_helper;

int32_t calls_to_trampolines() { return __atomic_load_n(&vexa_trampoline_stats.trampoline_calls, __ATOMIC_RELAXED); }

// The engine is set up before the first managed thread starts.
struct Engine : ::testing::Environment {
  void SetUp() override { callers::engine_once(); }
};
const auto* const engine = ::testing::AddGlobalTestEnvironment(new Engine);

TEST(Delegates, EveryShapeReachesItsTargetAndLaterCallsSkipTheTrampoline) {
  on_managed_thread([] {
    Fixture f = fresh();
    auto call = f.caller<int32_t (*)(VexaDelegate*, int32_t)>("CallInt");
    VexaError error;
    VexaObject* boxed_cell = [&] {
      int32_t v = 30;
      return vexa_value_box_checked(f.klass("D.Cell"), &v, &error);
    }();
    struct Row {
      const char* what;
      VexaObject* target;
      VexaMethod* method;
      bool virtual_flag;
      int32_t expected;  // for x = 7
    } rows[] = {
        {"open static", nullptr, f.method("D.Counter", "Square"), false, 49},
        {"closed instance", f.object("D.Counter", 5), f.method("D.Counter", "Add"), false, 12},
        {"closed over null", nullptr, f.method("D.Counter", "NullThis"), false, 1007},
        {"static with bound first argument", f.object("D.Counter", 5), f.method("D.Counter", "BoundAdd"), false, 112},
        {"boxed value-type target", boxed_cell, f.method("D.Cell", "Get"), false, 37},
        {"virtual delegate calls the override", f.object("D.Derived"), f.method("D.Counter", "Scale"), true, 21},
        {"non-virtual call of an overridden method", f.object("D.Derived", 1), f.method("D.Counter", "Scale"), false, 15},
    };
    call(f.delegate("D.IntFn", nullptr, f.method("D.Counter", "Square")), 1);  // compiles the caller
    for (const Row& row : rows) {
      SCOPED_TRACE(row.what);
      VexaDelegate* del = f.delegate("D.IntFn", row.target, row.method);
      del->method_is_virtual = row.virtual_flag;
      void* class_trampoline = vexa_create_delegate_trampoline(f.klass("D.IntFn"));
      EXPECT_EQ(del->invoke_impl, class_trampoline);
      EXPECT_EQ(call(del, 7), row.expected);
      EXPECT_NE(del->invoke_impl, class_trampoline) << "the delegate is bound to its invoke code";
      int32_t before = calls_to_trampolines();
      EXPECT_EQ(call(del, 7), row.expected);
      EXPECT_EQ(calls_to_trampolines(), before) << "the second call reaches no trampoline";
    }
  });
}

TEST(Delegates, OpenInstanceAndManyMixedArguments) {
  on_managed_thread([] {
    Fixture f = fresh();
    auto open = f.caller<int32_t (*)(VexaDelegate*, VexaObject*, int32_t)>("CallOpen");
    VexaDelegate* add = f.delegate("D.OpenFn", nullptr, f.method("D.Counter", "Add"));
    EXPECT_EQ(open(add, f.object("D.Counter", 5), 7), 12);
    EXPECT_EQ(open(add, f.object("D.Counter", 9), 7), 16) << "the receiver is the first Invoke argument";

    auto mixed = f.caller<double (*)(VexaDelegate*)>("CallMixed");
    VexaDelegate* weigh = f.delegate("D.Mixed", f.object("D.Counter", 10), f.method("D.Counter", "Weigh"));
    EXPECT_EQ(mixed(weigh), 302.5);
    EXPECT_EQ(mixed(weigh), 302.5);
  });
}

// One generic delegate type at three instantiations: each instance class has
// its own Invoke and record, and each reaches its target.
TEST(Delegates, GenericDelegatesOverSeveralInstantiations) {
  on_managed_thread([] {
    Fixture f = fresh();
    VexaMethodSignature* types = vexa_method_signature(f.method("D.Callers", "GenericTypes"));
    auto instance = [&](int i) { return vexa_class_from_vexa_type_internal(types->params[i]); };
    auto make = [&](VexaClass* k, VexaObject* target, VexaMethod* m) {
      VexaError error;
      auto* del = reinterpret_cast<VexaDelegate*>(vexa_object_new_checked(k, &error));
      mini_init_delegate(&del->object, target, nullptr, m, &error);
      EXPECT_TRUE(is_ok(&error));
      return del;
    };
    VexaDelegate* square = make(instance(0), nullptr, f.method("D.Counter", "Square"));
    VexaDelegate* negate = make(instance(1), nullptr, f.method("D.Counter", "Negate"));
    VexaDelegate* echo = make(instance(2), f.object("D.Counter"), f.method("D.Counter", "Echo"));
    EXPECT_EQ(f.caller<int32_t (*)(VexaDelegate*, int32_t)>("CallGenericInt")(square, 12), 144);
    EXPECT_EQ(f.caller<int64_t (*)(VexaDelegate*, int64_t)>("CallGenericLong")(negate, 1ll << 40), -(1ll << 40));
    VexaString* text = vexa_string_new("echo");
    EXPECT_EQ(f.caller<VexaString* (*)(VexaDelegate*, VexaString*)>("CallGenericString")(echo, text), text);
    EXPECT_NE(vexa_create_delegate_trampoline(instance(0)), vexa_create_delegate_trampoline(instance(1)))
        << "one record per instance class";
  });
}

TEST(Delegates, ADelegateKnownByItsCodeAddressRecoversItsMethod) {
  on_managed_thread([] {
    Fixture f = fresh();
    VexaMethod* square = f.method("D.Counter", "Square");
    VexaError error;
    void* jump = vexa_create_jump_trampoline(square, 0, &error);
    ASSERT_NE(jump, nullptr);
    VexaDelegate* del = f.delegate("D.IntFn", nullptr, nullptr, jump);
    EXPECT_EQ(del->method, square);
    EXPECT_EQ(f.caller<int32_t (*)(VexaDelegate*, int32_t)>("CallInt")(del, 9), 81);
  });
}

// Construction through the delegate type's runtime constructor, as a newobj
// after ldftn runs it: the target and a code address bind the delegate.
TEST(Delegates, TheRuntimeConstructorBindsTargetAndCodeAddress) {
  on_managed_thread([] {
    Fixture f = fresh();
    if (!vexa_icall_sig_object_ptr->ret) vexa_create_icall_signatures();
    register_helper(VEXA_JIT_ICALL_ves_icall_vexa_delegate_ctor, (const void*)&ves_icall_vexa_delegate_ctor);
    VexaError error;
    auto ctor = reinterpret_cast<void (*)(VexaObject*, VexaObject*, void*)>(
        vexa_jit_compile_method(vexa_class_get_method_from_name(f.klass("D.IntFn"), ".ctor", 2), &error));
    ASSERT_NE(ctor, nullptr) << vexa_error_get_message(&error);
    VexaMethod* add = f.method("D.Counter", "Add");
    void* addr = vexa_create_jump_trampoline(add, 0, &error);
    auto* del = reinterpret_cast<VexaDelegate*>(vexa_object_new_checked(f.klass("D.IntFn"), &error));
    ctor(&del->object, f.object("D.Counter", 5), addr);
    EXPECT_EQ(del->method, add);
    EXPECT_EQ(f.caller<int32_t (*)(VexaDelegate*, int32_t)>("CallInt")(del, 7), 12);

    fake_engine::FakeInvoke quiet([](VexaMethod*, void*, void**, VexaObject**) {});
    // From compiled code: newobj of the delegate type runs the same constructor.
    register_helper(VEXA_JIT_ICALL_ves_icall_object_new_specific, (const void*)&ves_icall_object_new_specific);
    auto make_and_call = f.caller<int32_t (*)(VexaObject*, void*, int32_t)>("MakeAndCall");
    EXPECT_EQ(make_and_call(f.object("D.Counter", 30), addr, 7), 37);
    EXPECT_EQ(make_and_call(nullptr, vexa_create_jump_trampoline(f.method("D.Counter", "Square"), 0, &error), 9), 81);

    auto* unbound = reinterpret_cast<VexaDelegate*>(vexa_object_new_checked(f.klass("D.IntFn"), &error));
    ctor(&unbound->object, nullptr, nullptr);
    VexaObject* exc = fake_runtime_take_pending_exception();
    ASSERT_NE(exc, nullptr);
    EXPECT_STREQ(vexa_object_get_class(exc)->name, "ArgumentNullException");
  });
}

TEST(Delegates, RecordsAreCachedPerClassMethodAndVirtualFlag) {
  on_managed_thread([] {
    Fixture f = fresh();
    VexaClass* int_fn = f.klass("D.IntFn");
    VexaMethod* scale = f.method("D.Counter", "Scale");
    auto* plain = static_cast<VexaDelegateTrampInfo*>(vexa_create_delegate_trampoline_info(int_fn, scale, 0));
    auto* virt = static_cast<VexaDelegateTrampInfo*>(vexa_create_delegate_trampoline_info(int_fn, scale, 1));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(virt, nullptr);
    EXPECT_EQ(vexa_create_delegate_trampoline_info(int_fn, scale, 0), plain);
    EXPECT_EQ(vexa_create_delegate_trampoline_info(int_fn, scale, 1), virt);
    EXPECT_NE(plain, virt);
    EXPECT_EQ(plain->invoke, vexa_class_get_method_from_name(int_fn, "Invoke", -1));
    EXPECT_EQ(plain->method, scale);
    EXPECT_NE(plain->impl_this, nullptr);
    EXPECT_EQ(virt->invoke_impl, vexa_get_delegate_virtual_invoke_impl(virt->invoke_sig, scale));
    EXPECT_EQ(vexa_get_delegate_virtual_invoke_impl(virt->invoke_sig, nullptr), nullptr);

    // Built as inline construction builds a virtual delegate: the thunk
    // dispatches on the target's vtable.
    auto call = f.caller<int32_t (*)(VexaDelegate*, int32_t)>("CallInt");
    VexaError error;
    auto* del = reinterpret_cast<VexaDelegate*>(vexa_object_new_checked(int_fn, &error));
    del->target = f.object("D.Derived");
    del->method = scale;
    del->tramp_info = virt;
    del->invoke_impl = virt->invoke_impl;
    del->method_is_virtual = 1;
    EXPECT_EQ(call(del, 4), 12);
    del->target = f.object("D.Counter", 1);
    EXPECT_EQ(call(del, 4), 9);
  });
}

// A virtual delegate over an interface method calls through the target's IMT
// slot with the method as the IMT key.
TEST(Delegates, AVirtualDelegateOverAnInterfaceMethodDispatchesThroughTheImt) {
  on_managed_thread([] {
    Fixture f = fresh();
    VexaClass* int_fn = f.klass("D.IntFn");
    VexaMethod* triple = f.method("D.ITriple", "Triple");
    auto* info = static_cast<VexaDelegateTrampInfo*>(vexa_create_delegate_trampoline_info(int_fn, triple, 1));
    ASSERT_NE(info->invoke_impl, nullptr);
    VexaError error;
    auto* del = reinterpret_cast<VexaDelegate*>(vexa_object_new_checked(int_fn, &error));
    del->target = f.object("D.Counter", 4);
    del->method = triple;
    del->tramp_info = info;
    del->invoke_impl = info->invoke_impl;
    del->method_is_virtual = 1;
    auto call = f.caller<int32_t (*)(VexaDelegate*, int32_t)>("CallInt");
    EXPECT_EQ(call(del, 5), 19);
    EXPECT_EQ(call(del, 6), 22);
  });
}

// The virtual-invoke thunks are cached by slot: an interface method's (a
// negative IMT offset, a low index) and then a class method's (a higher one)
// grow the cache, which keeps every thunk it held. Run alone, the second
// request replaces the first table; the table it replaced stays reachable, so
// the leak check at exit finds nothing lost.
TEST(Delegates, TheVirtualInvokeCacheKeepsItsThunksAsItGrows) {
  on_managed_thread([] {
    Fixture f = fresh();
    VexaClass* int_fn = f.klass("D.IntFn");
    VexaMethodSignature* sig = vexa_method_signature(vexa_class_get_method_from_name(int_fn, "Invoke", -1));
    VexaMethod* triple = f.method("D.ITriple", "Triple");
    VexaMethod* scale = f.method("D.Counter", "Scale");
    void* by_interface = vexa_get_delegate_virtual_invoke_impl(sig, triple);
    void* by_class = vexa_get_delegate_virtual_invoke_impl(sig, scale);
    ASSERT_NE(by_interface, nullptr);
    ASSERT_NE(by_class, nullptr);
    EXPECT_NE(by_interface, by_class);
    EXPECT_EQ(vexa_get_delegate_virtual_invoke_impl(sig, triple), by_interface);
    EXPECT_EQ(vexa_get_delegate_virtual_invoke_impl(sig, scale), by_class);
  });
}

TEST(Delegates, ACompletedRecordHandsLaterDelegatesTheInvokeStub) {
  on_managed_thread([] {
    Fixture f = fresh();
    VexaClass* int_fn = f.klass("D.IntFn");
    VexaMethod* square = f.method("D.Counter", "Square");
    auto* info = static_cast<VexaDelegateTrampInfo*>(vexa_create_delegate_trampoline_info(int_fn, square, 0));
    auto inline_built = [&] {
      VexaError error;
      auto* del = reinterpret_cast<VexaDelegate*>(vexa_object_new_checked(int_fn, &error));
      del->method = square;
      del->tramp_info = info;
      del->method_ptr = info->method_ptr;
      del->invoke_impl = info->invoke_impl;
      return del;
    };
    auto call = f.caller<int32_t (*)(VexaDelegate*, int32_t)>("CallInt");
    void* trampoline = info->invoke_impl;
    EXPECT_EQ(call(inline_built(), 6), 36);
    EXPECT_NE(info->method_ptr, nullptr);
    EXPECT_EQ(info->invoke_impl, info->impl_nothis) << "the record now starts delegates at the stub";
    EXPECT_NE(info->invoke_impl, trampoline);
    int32_t before = calls_to_trampolines();
    EXPECT_EQ(call(inline_built(), 5), 25);
    EXPECT_EQ(calls_to_trampolines(), before);
  });
}

// The barrier before invoke_impl: threads racing on a fresh delegate either
// run the trampoline or see the finished code, never a torn or early value.
TEST(DelegatesStress, FourThreadsInvokeOneFreshDelegate) {
  Fixture f{};
  VexaMethod* add = nullptr;
  int32_t (*call)(VexaDelegate*, int32_t) = nullptr;
  on_managed_thread([&] {
    f = fresh();
    add = f.method("D.Counter", "Add");
    call = f.caller<int32_t (*)(VexaDelegate*, int32_t)>("CallInt");
    call(f.delegate("D.IntFn", f.object("D.Counter", 1), add), 0);
  });
  for (int round = 0; round < 20; ++round) {
    VexaDelegate* del = nullptr;
    on_managed_thread([&] { del = f.delegate("D.IntFn", f.object("D.Counter", round), add); });
    std::atomic<int> ready{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&, t] {
        on_managed_thread([&] {
          ready.fetch_add(1);
          while (ready.load() < 4) {
          }
          for (int i = 0; i < 50; ++i)
            if (call(del, t + i) != round + t + i) wrong.fetch_add(1);
        });
      });
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0) << "round " << round;
  }
}

}  // namespace
