// The native-to-managed wrappers as IL: a delegate's static method (cached,
// shared by every delegate of the method), an instance method for one target
// handle (its own wrapper, never cached), and an UnmanagedCallersOnly method;
// checked against the golden file and by the structure checker; their
// calling conventions from the interop attributes.
#include "il-golden.h"
#include "marshal-fixture.h"
#include "metadata/marshal/interop-attributes.h"
#include "metadata/marshal/managed-wrappers.h"
#include "metadata/types/method-queries.h"

namespace {

using namespace marshal_test;

VexaClass* klass(const char* name) {
  VexaClass* k = ts_test::find(fixture("ReverseExec.dll"), (std::string("Exec.") + name).c_str());
  EXPECT_NE(k, nullptr) << name;
  return k;
}

VexaMethod* calls(const char* name) {
  VexaMethod* m = vexa_class_get_method_from_name(klass("Calls"), name, -1);
  EXPECT_NE(m, nullptr) << name;
  return m;
}

TEST(ManagedWrappers, MatchTheirGolden) {
  // The handle is only embedded in the IL: any value does.
  auto* handle = reinterpret_cast<VexaGCHandle>(uintptr_t{0x5A5A0});
  VexaError error;
  VexaMethod* add = vexa_marshal_get_managed_wrapper(calls("Add"), klass("BinOp"), nullptr, &error);
  VexaMethod* plus = vexa_marshal_get_managed_wrapper(calls("Plus"), klass("BinOp"), handle, &error);
  VexaMethod* native = vexa_marshal_get_managed_wrapper(calls("Native"), nullptr, nullptr, &error);
  ASSERT_TRUE(add && plus && native);
  std::string text = il_golden::render(add) + "\n" + il_golden::render(plus) + "\n" + il_golden::render(native);
  EXPECT_EQ(il_golden::compare_with_file(std::string(MARSHAL_GOLDEN_DIR) + "/managed.golden", text), "");

  // Cached per method without a handle; built anew for each handle.
  EXPECT_EQ(vexa_marshal_get_managed_wrapper(calls("Add"), klass("BinOp"), nullptr, &error), add);
  VexaMethod* plus_again = vexa_marshal_get_managed_wrapper(calls("Plus"), klass("BinOp"), handle, &error);
  EXPECT_NE(plus_again, plus);
  EXPECT_EQ(vexa_marshal_method_from_wrapper(add), calls("Add"));
  vexa_marshal_free_managed_wrapper(plus);
  vexa_marshal_free_managed_wrapper(plus_again);
}

// Runtime marshalling decides what an UnmanagedCallersOnly method may take:
// bool is refused while it is on and passes as it is while it is off; a
// string is refused either way; a function pointer is returned as it is.
TEST(ManagedWrappers, UnmanagedCallersOnlyTypesFollowRuntimeMarshalling) {
  VexaClass* off = ts_test::find(fixture("NoMarshalling.dll"), "Exec.Calls");
  ASSERT_NE(off, nullptr);
  struct Row {
    VexaMethod* method;
    const char* message;  // the start of the error, or null for a wrapper
  } rows[] = {
      {calls("NativeFlag"), "method int Exec.Calls:NativeFlag (bool) with UnmanagedCallersOnlyAttribute has "
                            "non-blittable parameters or return type"},
      {vexa_class_get_method_from_name(off, "NativeFlag", -1), nullptr},
      {vexa_class_get_method_from_name(off, "NativeCallback", -1), nullptr},
      {vexa_class_get_method_from_name(off, "NativeText", -1),
       "method int Exec.Calls:NativeText (string) with UnmanagedCallersOnlyAttribute has types not usable when "
       "marshalling is disabled"},
  };
  for (const Row& r : rows) {
    ASSERT_NE(r.method, nullptr);
    VexaError error;
    VexaMethod* wrapper = vexa_marshal_get_managed_wrapper(r.method, nullptr, nullptr, &error);
    if (!r.message) {
      ASSERT_NE(wrapper, nullptr) << vexa_error_get_message(&error);
      EXPECT_TRUE(vexa_method_signature(wrapper)->marshalling_disabled);
      continue;
    }
    EXPECT_EQ(wrapper, nullptr);
    EXPECT_EQ(std::string(vexa_error_get_message(&error)).substr(0, strlen(r.message)), r.message);
    vexa_error_cleanup(&error);
  }
}

// A SafeHandle from native code is an object the wrapper makes: a parameter
// of an abstract class is refused when the wrapper is asked for, a result
// (only read) is not.
TEST(ManagedWrappers, SafeHandlesFromNativeCodeNeedAClassTheWrapperCanMake) {
  struct Row {
    const char* method;
    const char* delegate;
    const char* message;  // the start of the error, or null for a wrapper
  } rows[] = {
      {"UseHandle", "HandleUser", "Cannot marshal 'parameter #1': type 0x12 cannot be passed from native code."},
      {"MakeHandle", "HandleMaker", nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.method);
    VexaMethod* target = vexa_class_get_method_from_name(klass("HandleCalls"), r.method, -1);
    ASSERT_NE(target, nullptr);
    VexaError error;
    VexaMethod* wrapper = vexa_marshal_get_managed_wrapper(target, klass(r.delegate), nullptr, &error);
    if (!r.message) {
      EXPECT_NE(wrapper, nullptr) << vexa_error_get_message(&error);
      continue;
    }
    EXPECT_EQ(wrapper, nullptr);
    EXPECT_EQ(std::string(vexa_error_get_message(&error)).substr(0, strlen(r.message)), r.message);
    vexa_error_cleanup(&error);
  }
}

// The calling convention of a wrapper's signature, the one native code
// calls: from a delegate type's UnmanagedFunctionPointerAttribute (the core
// library's conventions 1 to 5 become 0 to 4), or from the first element of
// an UnmanagedCallersOnly method's CallConvs. A damaged attribute value
// counts as no attribute; a CallConvs class that is no convention names none.
TEST(ManagedWrappers, CallingConventionsComeFromTheAttributes) {
  VexaClass* conv_calls = klass("ConvCalls");
  ASSERT_NE(conv_calls, nullptr);
  struct Row {
    VexaMethod* method;
    const char* delegate;
    uint32_t call_convention;
    uint32_t suppress_gc_transition;
  } rows[] = {
      {calls("Add"), "BinOp", 0, 0},
      {calls("Add"), "StdcallUnicodeLastError", 2, 0},
      {calls("Add"), "CdeclOnly", 1, 0},
      {calls("Add"), "TruncatedAttr", 0, 0},
      {calls("Add"), "OverrunAttr", 0, 0},
      {vexa_class_get_method_from_name(conv_calls, "CdeclThenStdcall", 1), nullptr, 1, 0},
      {vexa_class_get_method_from_name(conv_calls, "NoTransition", 1), nullptr, 0, 1},
      {vexa_class_get_method_from_name(conv_calls, "NotAConvention", 1), nullptr, 0, 0},
  };
  for (const Row& r : rows) {
    ASSERT_NE(r.method, nullptr);
    SCOPED_TRACE(std::string(r.method->name) + " " + (r.delegate ? r.delegate : "-"));
    VexaError error;
    error_init(&error);
    VexaMethod* w = vexa_marshal_get_managed_wrapper(r.method, r.delegate ? klass(r.delegate) : nullptr, nullptr, &error);
    ASSERT_NE(w, nullptr) << (is_ok(&error) ? "" : vexa_error_get_message(&error));
    EXPECT_EQ(vexa_method_signature(w)->call_convention, r.call_convention);
    EXPECT_EQ(vexa_method_signature(w)->suppress_gc_transition, r.suppress_gc_transition);
  }
}

// The platform-invoke flags a delegate type's attribute stands for:
// (convention << 8) | (character set ? 2 * character set - 2 : 1) | last error.
TEST(ManagedWrappers, UnmanagedFunctionPointerFlags) {
  struct Row {
    const char* delegate;
    bool found;
    uint16_t flags;
  } rows[] = {
      {"StdcallUnicodeLastError", true, 0x0305},
      {"CdeclOnly", true, 0x0201},
      {"BinOp", false, 0},
      {"TruncatedAttr", false, 0},
      {"OverrunAttr", false, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.delegate);
    VexaUnmanagedFunctionPointerAttr attr{};
    ASSERT_EQ(vexa_marshal_get_unmanaged_function_pointer_attr(klass(r.delegate), &attr), r.found);
    if (!r.found) continue;
    EXPECT_EQ(vexa_marshal_unmanaged_function_pointer_flags(&attr), r.flags);
    VexaMethodPInvoke piinfo{};
    parse_unmanaged_function_pointer_attr(klass(r.delegate), &piinfo);
    EXPECT_EQ(piinfo.piflags, r.flags);
  }
}

}  // namespace
