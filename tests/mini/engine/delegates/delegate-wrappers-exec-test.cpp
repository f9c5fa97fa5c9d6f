// Delegates that need the delegate Invoke wrapper, run over the real
// marshalling layer: a combined delegate calls its three elements in list
// order and returns the last result; an open static delegate with more
// arguments than the invoke stubs take goes through the wrapper's static path;
// the callvirt form, which builds an exception from its data, compiles.
#include <gtest/gtest.h>

#include "delegate-fixture.h"
#include "trampoline-callers.h"
#include "metadata/marshal/delegate-wrappers.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/typesystem/typesystem-fixture.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/seams/delegate-trampoline.h"
#include "mini/engine/seams/startup.h"
#include "mini/amd64/arch-services.h"
#include "mini/engine/seams/jit-icall.h"
#include "utils/suspend-policy.h"

// Installs the marshalling layer's emitter table (its header clashes with the
// engine's internal-call ids).
extern "C" void vexa_marshal_lightweight_init(void);

namespace {

using callers::on_managed_thread;
using delegates_test::Fixture;
using delegates_test::fresh;

struct Engine : ::testing::Environment {
  void SetUp() override {
    callers::engine_once();
    // The rest of start-up the wrappers need: the emitter table, the
    // marshalling layer's internal calls and the JIT helpers.
    ts_test::corlib();
    if (!vexa_icall_sig_object_ptr->ret) vexa_create_icall_signatures();
    int count = 0;
    const MiniInitStep* steps = mini_init_prepare_steps(&count);
    for (int i = 0; i < count; ++i)
      if (steps[i].number == 36) steps[i].run();
    vexa_marshal_lightweight_init();
    vexa_marshal_init();
    // Compiled reference stores mark a card; the collector is a fake here, so
    // a small masked table of the test's own takes the marks.
    static uint8_t cards[4096];
    VexaCardTableInfo info = {cards, 9, sizeof(cards) - 1, 0, 0, false};
    vexa_amd64_set_card_table_info(&info);
  }
};
const auto* const engine = ::testing::AddGlobalTestEnvironment(new Engine);

// The decimal log the Recorder targets append to.
int32_t* log_digits(const Fixture& f) {
  VexaClass* log_class = f.klass("D.Log");
  VexaError error;
  VexaVTable* vt = vexa_class_vtable_checked(log_class, &error);
  return static_cast<int32_t*>(vexa_static_field_get_addr(vt, vexa_class_get_field_from_name(log_class, "digits")));
}

TEST(DelegateWrappersExec, ACombinedDelegateCallsEachElementInOrderAndReturnsTheLast) {
  on_managed_thread([] {
    Fixture f = fresh();
    VexaMethod* record = f.method("D.Recorder", "Record");
    VexaError error;
    VexaArray* list = vexa_array_new_checked(vexa_defaults.delegate_class, 3, &error);
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 3; ++i) {
      VexaDelegate* element = f.delegate("D.IntFn", f.object("D.Recorder", i + 1), record);
      auto** slot = reinterpret_cast<VexaObject**>(vexa_array_addr_with_size_fast(list, sizeof(void*), (uintptr_t)i));
      vexa_gc_wbarrier_set_arrayref(list, slot, &element->object);
    }
    VexaDelegate* combined = f.delegate("D.IntFn", nullptr, nullptr);
    combined->delegates = list;
    auto call = f.caller<int32_t (*)(VexaDelegate*, int32_t)>("CallInt");
    *log_digits(f) = 0;
    EXPECT_EQ(call(combined, 10), 13) << "the last element's result";
    EXPECT_EQ(*log_digits(f), 123) << "elements called in list order";
    *log_digits(f) = 0;
    EXPECT_EQ(call(combined, 20), 23);
    EXPECT_EQ(*log_digits(f), 123);
  });
}

// Nine arguments are more than the static invoke stubs shift: the plain
// wrapper's static path passes them all, the stack ones included.
TEST(DelegateWrappersExec, AnOpenStaticDelegateWithManyArgumentsGoesThroughTheWrapper) {
  on_managed_thread([] {
    Fixture f = fresh();
    auto mixed = f.caller<double (*)(VexaDelegate*)>("CallMixed");
    VexaDelegate* weigh = f.delegate("D.Mixed", nullptr, f.method("D.Statics", "Weigh"));
    EXPECT_EQ(mixed(weigh), 292.5);
    EXPECT_NE(weigh->invoke_impl, vexa_create_delegate_trampoline(f.klass("D.Mixed")));
    EXPECT_EQ(mixed(weigh), 292.5);
  });
}

// The callvirt form throws NotImplementedException for a delegate it does not
// fit: a newobj of a constructor from the wrapper's data, which compiles.
TEST(DelegateWrappersExec, TheCallvirtFormCompiles) {
  on_managed_thread([] {
    Fixture f = fresh();
    VexaDelegate* scale = f.delegate("D.OpenFn", nullptr, f.method("D.Counter", "Scale"));
    VexaMethod* wrapper = vexa_marshal_get_delegate_invoke(f.method("D.OpenFn", "Invoke"), &scale->object);
    ASSERT_NE(wrapper, nullptr);
    ASSERT_EQ(vexa_marshal_get_wrapper_info(wrapper)->subtype, WRAPPER_SUBTYPE_DELEGATE_INVOKE_VIRTUAL);
    VexaError error;
    EXPECT_NE(vexa_jit_compile_method(wrapper, &error), nullptr) << vexa_error_get_message(&error);
  });
}

}  // namespace
