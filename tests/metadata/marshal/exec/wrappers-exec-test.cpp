// Wrappers compiled by the real JIT and run: runtime-invoke wrappers called
// through their native contract (shared, direct for a String constructor,
// and for a bare signature) with boxed results, null for void, a generic
// structure taken and returned whole, and an exception stored in the
// out-slot; an instance internal call's wrapper
// raising NullReferenceException before its native function runs, and one
// nothing registers raising MissingMethodException; a platform invoke
// whose library appears only after its first calls.
#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <string>

#include "host-runtime-tests.h"
#include "metadata/loader/domain.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/services/icall.h"
#include "metadata/services/native-library.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "mini/engine/seams/compile-entry.h"

namespace {

using host_runtime::ManagedScope;

VexaImage* fixture_image;

const auto* const runtime =
    host_runtime::open_before_tests(VEXA_CORLIB_DIR, MARSHAL_EXEC_FIXTURE_DIR "/InvokeExec.dll", &fixture_image);

using InvokeFn = VexaObject* (*)(void* self, void** params, VexaObject** exc, void* code);

VexaClass* find(const char* ns, const char* name) {
  VexaError error;
  VexaClass* klass = vexa_class_from_name_checked(fixture_image, ns, name, &error);
  EXPECT_NE(klass, nullptr) << name;
  return klass;
}

VexaMethod* method(const char* klass, const char* name) {
  VexaMethod* m = vexa_class_get_method_from_name(find("Exec", klass), name, -1);
  EXPECT_NE(m, nullptr) << name;
  return m;
}

void* compiled(VexaMethod* m) {
  VexaError error;
  void* code = vexa_jit_compile_method(m, &error);
  EXPECT_NE(code, nullptr) << m->name << ": " << vexa_error_get_message(&error);
  return code;
}

InvokeFn invoker(VexaMethod* wrapper) { return reinterpret_cast<InvokeFn>(compiled(wrapper)); }

template <typename T>
T unboxed(VexaObject* boxed) {
  EXPECT_NE(boxed, nullptr);
  return boxed ? *static_cast<T*>(vexa_object_unbox(boxed)) : T{};
}

std::string text(VexaObject* s) {
  if (!s) return "<null>";
  auto* str = reinterpret_cast<VexaString*>(s);
  std::string r;
  for (int32_t i = 0; i < str->length; i++) r += static_cast<char>(str->chars[i]);
  return r;
}

TEST(RuntimeInvokeExec, ResultsAreBoxedAndVoidGivesNull) {
  {
    ManagedScope scope;
    VexaMethod* five = method("Calls", "Five");
    VexaObject* exc = nullptr;
    EXPECT_EQ(unboxed<int32_t>(invoker(vexa_marshal_get_runtime_invoke(five, 0))(nullptr, nullptr, &exc, compiled(five))), 5);
    EXPECT_EQ(exc, nullptr);

    VexaMethod* nothing = method("Calls", "Nothing");
    exc = reinterpret_cast<VexaObject*>(&exc);  // the wrapper leaves the slot alone when nothing is thrown
    EXPECT_EQ(invoker(vexa_marshal_get_runtime_invoke(nothing, 0))(nullptr, nullptr, &exc, compiled(nothing)), nullptr);
    EXPECT_EQ(exc, reinterpret_cast<VexaObject*>(&exc));

    // Slots: the value's address for primitives, the reference for a string.
    VexaMethod* mix = method("Calls", "Mix");
    int32_t a = 3;
    uint8_t flag = 1;
    VexaString* s = vexa_string_new("four");
    int64_t c = int64_t{1} << 40;
    void* params[] = {&a, &flag, s, &c};
    for (InvokeFn fn : {invoker(vexa_marshal_get_runtime_invoke(mix, 0)),
                        invoker(vexa_marshal_get_runtime_invoke_for_sig(vexa_method_signature(mix)))})
      EXPECT_EQ(unboxed<int64_t>(fn(nullptr, params, nullptr, compiled(mix))), 3 + 1000 + 4 + c);

    // An instance method takes its receiver in argument 0.
    VexaMethod* plus = method("Calls", "Plus");
    VexaError error;
    VexaClass* calls = find("Exec", "Calls");
    VexaObject* obj = vexa_object_new_checked(calls, &error);
    ASSERT_NE(obj, nullptr);
    int offset = vexa_class_get_field_from_name(calls, "n")->offset;
    *reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(obj) + offset) = 40;
    int32_t z = 2;
    void* one[] = {&z};
    EXPECT_EQ(unboxed<int32_t>(invoker(vexa_marshal_get_runtime_invoke(plus, 0))(obj, one, nullptr, compiled(plus))), 42);
  }
}

// A generic structure's value is read whole from its slot and comes back
// whole in the box, though its generic definition is laid out smaller.
TEST(RuntimeInvokeExec, AGenericStructureTravelsWhole) {
  {
    ManagedScope scope;
    struct Tagged {
      int64_t item[5];
      int32_t tag;
    };
    VexaMethod* bump = method("Calls", "Bump");
    Tagged t{{1, 2, 3, 4, -5}, 5};
    int32_t k = 10;
    void* params[] = {&t, &k};
    for (InvokeFn fn : {invoker(vexa_marshal_get_runtime_invoke(bump, 0)),
                        invoker(vexa_marshal_get_runtime_invoke_for_sig(vexa_method_signature(bump)))}) {
      Tagged r = unboxed<Tagged>(fn(nullptr, params, nullptr, compiled(bump)));
      EXPECT_EQ(memcmp(r.item, t.item, sizeof t.item), 0);
      EXPECT_EQ(r.tag, 15);
    }
  }
}

TEST(RuntimeInvokeExec, AnExceptionIsStoredInTheOutSlotOrEscapes) {
  {
    ManagedScope scope;
    VexaMethod* throws = method("Calls", "Throws");
    VexaObject* exc = nullptr;
    VexaObject* res = invoker(vexa_marshal_get_runtime_invoke(throws, 0))(nullptr, nullptr, &exc, compiled(throws));
    EXPECT_EQ(res, nullptr);
    ASSERT_NE(exc, nullptr);
    EXPECT_EQ(vexa_object_get_class(exc), vexa_defaults.exception_class);

    // Without a slot it escapes the wrapper; the engine's invoke hands it
    // back in the error.
    VexaError error;
    error_init(&error);
    vexa_runtime_invoke_handle_void(throws, nullptr, nullptr, &error);
    ASSERT_FALSE(is_ok(&error));
    EXPECT_EQ(vexa_object_get_class(vexa_error_convert_to_exception(&error)), vexa_defaults.exception_class);
  }
}

TEST(RuntimeInvokeExec, AStringConstructorReturnsTheNewString) {
  {
    ManagedScope scope;
    vexa_class_setup_methods(vexa_defaults.string_class);
    VexaMethod* ctor = nullptr;
    VexaMethod** methods = vexa_class_get_methods(vexa_defaults.string_class);
    for (uint32_t i = 0; i < vexa_class_get_method_count(vexa_defaults.string_class); i++) {
      VexaMethodSignature* sig = vexa_method_signature(methods[i]);
      if (!strcmp(methods[i]->name, ".ctor") && sig->param_count == 2 && sig->params[0]->type == VEXA_TYPE_CHAR)
        ctor = methods[i];
    }
    ASSERT_NE(ctor, nullptr);
    uint16_t ch = 'q';
    int32_t count = 3;
    void* params[] = {&ch, &count};
    VexaObject* exc = nullptr;
    VexaObject* res = invoker(vexa_marshal_get_runtime_invoke(ctor, 0))(nullptr, params, &exc, nullptr);
    EXPECT_EQ(exc, nullptr);
    EXPECT_EQ(text(res), "qqq");
  }
}

std::atomic<int32_t> touched{0};
void touch(VexaObject*, int32_t tag) { touched = tag; }

TEST(InternalCallExec, ANullReceiverRaisesBeforeTheNativeFunction) {
  {
    ManagedScope scope;
    vexa_add_internal_call("Exec.Natives::Touch", reinterpret_cast<const void*>(&touch));
    touched = 0;
    auto touch_null = reinterpret_cast<int32_t (*)()>(compiled(method("Natives", "TouchNull")));
    EXPECT_EQ(touch_null(), 1);
    EXPECT_EQ(touched.load(), 0);
    auto touch_one = reinterpret_cast<int32_t (*)()>(compiled(method("Natives", "TouchOne")));
    EXPECT_EQ(touch_one(), 0);
    EXPECT_EQ(touched.load(), 9);
  }
}

// An internal call of a program's own that nothing registers fails at its
// call with MissingMethodException, without the core library's report that
// the runtime and the library are out of sync.
TEST(InternalCallExec, AnUnregisteredCallOfAProgramThrowsMissingMethodQuietly) {
  ManagedScope scope;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  auto call_unknown = reinterpret_cast<int32_t (*)()>(compiled(method("Natives", "CallUnknown")));
  int32_t caught = call_unknown ? call_unknown() : -1;
  std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_EQ(caught, 1);
  EXPECT_EQ(out.find("out of sync"), std::string::npos) << out;
}

int32_t late_entry(int32_t x) { return x + 1; }

void* late_resolver(const char* library, const char* entry) {
  if (strcmp(library, "late-bound-library") || strcmp(entry, "late_entry")) return nullptr;
  return reinterpret_cast<void*>(&late_entry);
}

// An entry point that cannot be resolved is looked for again at each call:
// the first calls raise DllNotFoundException, and once a resolver knows the
// library the same wrapper reaches the function.
TEST(PlatformInvokeExec, AnEntryPointFoundLaterIsCalledByTheSameWrapper) {
  ManagedScope scope;
  VexaMethod* entry = method("Late", "Entry");
  auto call_entry = reinterpret_cast<int32_t (*)(int32_t)>(compiled(method("Late", "CallEntry")));
  ASSERT_NE(call_entry, nullptr);
  if (call_entry(41) == 42) {
    // An earlier run of this test in the same process bound the wrapper's
    // cell, and the cell keeps the address for the process.
    EXPECT_EQ(call_entry(1), 2);
    return;
  }
  EXPECT_EQ(call_entry(41), -1);
  VexaMethod* wrapper = vexa_marshal_get_native_wrapper(entry, 1, 0);
  vexa_loader_install_pinvoke_override(&late_resolver);
  int32_t found = call_entry(41);
  vexa_loader_install_pinvoke_override(nullptr);
  EXPECT_EQ(found, 42);
  EXPECT_EQ(vexa_marshal_get_native_wrapper(entry, 1, 0), wrapper);
  // The wrapper's cell keeps the address it found.
  EXPECT_EQ(call_entry(1), 2);
}

}  // namespace
