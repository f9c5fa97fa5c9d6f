// Delegate wrappers: the IL of every Invoke form and of BeginInvoke/EndInvoke
// against the golden file; the form each delegate shape gets (closed over
// null its own, calling the method with a null this and every argument);
// sharing (two delegate types with one Invoke signature share the plain
// wrapper; each form is cached); a generic delegate's wrappers inflated from
// one wrapper of the definition; BeginInvoke's internal call raising
// PlatformNotSupportedException.
#include <string.h>

#include "fake-engine-invoke.h"
#include "il-golden.h"
#include "marshal-fixture.h"
#include "metadata/marshal/delegate-wrappers.h"
#include "metadata/objects/delegate-object.h"
#include "metadata/objects/object.h"
#include "metadata/types/class-field.h"
#include "metadata/types/method-queries.h"
#include "metadata/typesystem/attached-thread.h"

// Asks the delegate wrapper factory for wrappers of the delegate types in one fixture image and
// checks their IL, their form and which requests share a wrapper. The helpers turn names into
// classes and methods and build delegate objects by hand; the tests pass an Invoke method, with or
// without such an object, to vexa_marshal_get_delegate_invoke. Sharing and caching are checked by
// comparing the returned method pointers. The last test calls the BeginInvoke and EndInvoke
// internal calls directly and picks up the exception they leave pending through the function
// declared here.
extern "C" VexaObject* fake_runtime_take_pending_exception(void);

namespace {

using namespace marshal_test;

VexaImage* image() { return fixture("Delegates.dll"); }

// EXPECT is used because ASSERT needs a function that returns void. A missing class is reported by
// name, and null still goes back to the caller.
VexaClass* klass(const char* name) {
  VexaClass* k = ts_test::find(image(), name);
  EXPECT_NE(k, nullptr) << name;
  return k;
}

// The -1 leaves the parameter count open, so one helper finds Invoke, Scale and BeginInvoke
// whatever they take.
VexaMethod* method(const char* klass_name, const char* name) {
  VexaMethod* m = vexa_class_get_method_from_name(klass(klass_name), name, -1);
  EXPECT_NE(m, nullptr) << klass_name << "::" << name;
  return m;
}

VexaMethod* invoke_of(const char* klass_name) { return method(klass_name, "Invoke"); }

// A delegate object as construction leaves it: only target and method matter here.
VexaObject* delegate(const char* klass_name, VexaObject* target, VexaMethod* m) {
  VexaError error;
  auto* del = reinterpret_cast<VexaDelegate*>(vexa_object_new_checked(klass(klass_name), &error));
  EXPECT_TRUE(is_ok(&error));
  // Writing the two fields directly allows any pairing, including a null target with an instance
  // method, which the closed-over-null cases need.
  del->target = target;
  del->method = m;
  return &del->object;
}

// The object serves in two roles: as the this of instance methods such as Add, and as the bound
// first argument of static ones such as BoundAdd.
VexaObject* target() {
  VexaError error;
  return vexa_object_new_checked(klass("Dlg.Target"), &error);
}

// The generic delegate instances are reached through fields of Dlg.Target declared with those
// types, and the class is taken from the field's type.
VexaClass* field_class(const char* field) {
  VexaClassField* f = vexa_class_get_field_from_name(klass("Dlg.Target"), field);
  return vexa_class_from_vexa_type_internal(f->type);
}

TEST(DelegateWrappers, MatchTheirGolden) {
  VexaObject* t = target();
  // The IL is joined in this order and compared as one text, so adding or moving an entry means
  // changing the golden file to match.
  VexaMethod* wrappers[] = {
      vexa_marshal_get_delegate_invoke(invoke_of("Dlg.IntFn"), nullptr),
      vexa_marshal_get_delegate_invoke(invoke_of("Dlg.Notify"), nullptr),
      vexa_marshal_get_delegate_invoke(invoke_of("Dlg.OpenFn"),
                                       delegate("Dlg.OpenFn", nullptr, method("Dlg.Target", "Scale"))),
      vexa_marshal_get_delegate_invoke(invoke_of("Dlg.IntFn"),
                                       delegate("Dlg.IntFn", t, method("Dlg.Target", "BoundAdd"))),
      vexa_marshal_get_delegate_invoke(invoke_of("Dlg.IntFn"),
                                       delegate("Dlg.IntFn", t, method("Dlg.Target", "BoundCell"))),
      vexa_marshal_get_delegate_invoke(invoke_of("Dlg.IntFn"),
                                       delegate("Dlg.IntFn", nullptr, method("Dlg.Target", "Add"))),
      vexa_marshal_get_delegate_begin_invoke(method("Dlg.Notify", "BeginInvoke")),
      vexa_marshal_get_delegate_end_invoke(method("Dlg.Notify", "EndInvoke")),
  };
  std::string text;
  for (VexaMethod* w : wrappers) {
    ASSERT_NE(w, nullptr);
    text += il_golden::render(w) + "\n";
  }
  // The comparison returns a description of the difference, and an empty string means the texts
  // match.
  EXPECT_EQ(il_golden::compare_with_file(std::string(MARSHAL_GOLDEN_DIR) + "/delegates.golden", text), "");
}

// The subtype stored in the wrapper and the one the query answers agree except for closed over
// null, where the wrapper stores NONE and the query says VIRTUAL. Only the name prefix tells that
// form from the plain one.
TEST(DelegateWrappers, EachDelegateShapeGetsItsForm) {
  VexaObject* t = target();
  struct Row {
    const char* what;
    const char* delegate_class;
    VexaObject* target;
    const char* method;
    int subtype;
    const char* name_prefix;
    int asked_subtype;  // what vexa_marshal_get_delegate_invoke_subtype answers
  } rows[] = {
      {"no delegate", "Dlg.IntFn", nullptr, nullptr, WRAPPER_SUBTYPE_NONE, "invoke_", WRAPPER_SUBTYPE_NONE},
      {"open static", "Dlg.IntFn", nullptr, "Square", WRAPPER_SUBTYPE_NONE, "invoke_", WRAPPER_SUBTYPE_NONE},
      {"closed instance", "Dlg.IntFn", t, "Add", WRAPPER_SUBTYPE_NONE, "invoke_", WRAPPER_SUBTYPE_NONE},
      {"open instance, not virtual", "Dlg.OpenFn", nullptr, "Add", WRAPPER_SUBTYPE_NONE, "invoke_",
       WRAPPER_SUBTYPE_NONE},
      {"open instance, virtual", "Dlg.OpenFn", nullptr, "Scale", WRAPPER_SUBTYPE_DELEGATE_INVOKE_VIRTUAL,
       "invoke_callvirt_", WRAPPER_SUBTYPE_DELEGATE_INVOKE_VIRTUAL},
      {"static with bound first argument", "Dlg.IntFn", t, "BoundAdd", WRAPPER_SUBTYPE_DELEGATE_INVOKE_BOUND,
       "invoke_bound_", WRAPPER_SUBTYPE_DELEGATE_INVOKE_BOUND},
      {"closed over null", "Dlg.IntFn", nullptr, "Add", WRAPPER_SUBTYPE_NONE, "invoke_closed_over_null_",
       WRAPPER_SUBTYPE_DELEGATE_INVOKE_VIRTUAL},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    VexaMethod* invoke = invoke_of(row.delegate_class);
    // The row without a method passes no delegate object at all, which must give the plain form.
    VexaObject* del = row.method ? delegate(row.delegate_class, row.target, method("Dlg.Target", row.method)) : nullptr;
    VexaMethod* w = vexa_marshal_get_delegate_invoke(invoke, del);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(strncmp(w->name, row.name_prefix, strlen(row.name_prefix)), 0) << w->name;
    EXPECT_EQ(vexa_marshal_get_wrapper_info(w)->subtype, row.subtype);
    // A wrapper shared by several delegate types holds a single Invoke. The tests here always ask
    // through Dlg.IntFn before Dlg.OtherIntFn, and this check counts on that order.
    EXPECT_EQ(vexa_marshal_get_wrapper_info(w)->d.method.method, invoke);
    EXPECT_EQ(vexa_marshal_get_delegate_invoke(invoke, del), w) << "cached";
    EXPECT_EQ(vexa_marshal_get_delegate_invoke_subtype(invoke, del), row.asked_subtype);
  }
}

TEST(DelegateWrappers, EqualInvokeSignaturesShareThePlainWrapper) {
  VexaMethod* a = vexa_marshal_get_delegate_invoke(invoke_of("Dlg.IntFn"), nullptr);
  VexaMethod* b = vexa_marshal_get_delegate_invoke(invoke_of("Dlg.OtherIntFn"), nullptr);
  EXPECT_EQ(a, b);
  // Dlg.OpenFn has a different Invoke signature, so it must not receive the shared wrapper.
  EXPECT_NE(vexa_marshal_get_delegate_invoke(invoke_of("Dlg.OpenFn"), nullptr), a);
  // The closed-over-null form is keyed by the Invoke signature too: any
  // instance method of that shape shares it.
  VexaMethod* over_add =
      vexa_marshal_get_delegate_invoke(invoke_of("Dlg.IntFn"), delegate("Dlg.IntFn", nullptr, method("Dlg.Target", "Add")));
  // Both the delegate type and the method differ from the request above, and Scale is virtual
  // while Add is not. The same wrapper must still come back.
  VexaMethod* over_scale = vexa_marshal_get_delegate_invoke(invoke_of("Dlg.OtherIntFn"),
                                                            delegate("Dlg.OtherIntFn", nullptr, method("Dlg.Target", "Scale")));
  EXPECT_EQ(over_add, over_scale);
  EXPECT_NE(over_add, a);
}

// Each instance gets its own inflated wrapper, so wi and ws differ, but both must point to the
// same declaring wrapper, the one made for the generic definition.
TEST(DelegateWrappers, GenericDelegatesInflateOneWrapperOfTheDefinition) {
  VexaMethod* ints = vexa_class_get_method_from_name(field_class("ints"), "Invoke", -1);
  VexaMethod* strings = vexa_class_get_method_from_name(field_class("strings"), "Invoke", -1);
  ASSERT_NE(ints, nullptr);
  ASSERT_NE(strings, nullptr);
  VexaMethod* wi = vexa_marshal_get_delegate_invoke(ints, nullptr);
  VexaMethod* ws = vexa_marshal_get_delegate_invoke(strings, nullptr);
  ASSERT_NE(wi, nullptr);
  ASSERT_NE(ws, nullptr);
  EXPECT_NE(wi, ws);
  // The casts to VexaMethodInflated below are valid only for methods with this bit, so the test
  // stops here if it is not set.
  ASSERT_TRUE(vexa_method_has_bit(wi, VEXA_METHOD_IS_INFLATED));
  ASSERT_TRUE(vexa_method_has_bit(ws, VEXA_METHOD_IS_INFLATED));
  EXPECT_EQ(reinterpret_cast<VexaMethodInflated*>(wi)->declaring, reinterpret_cast<VexaMethodInflated*>(ws)->declaring);
  EXPECT_EQ(vexa_marshal_get_delegate_invoke(ints, nullptr), wi) << "cached per instance";
}

TEST(DelegateWrappers, BeginAndEndInvokeRaisePlatformNotSupported) {
  corlib();
  // The fake replaces managed invocation with a function that does nothing, so no exception
  // constructor really runs and only the exception's class is checked. It must outlive the
  // attached thread, which the join at the end ensures.
  fake_engine::FakeInvoke constructors([](VexaMethod*, void*, void**, VexaObject**) {});
  ts_test::attached([] {
    using Icall = VexaObject* (*)(VexaObject*, void**);
    // Both internal calls are cast to one signature so the loop can treat them alike. They report
    // failure by returning null and leaving an exception pending, and it is taken in each round so
    // that the second call is judged by its own.
    for (Icall icall : {Icall(&vexa_delegate_begin_invoke), Icall(&vexa_delegate_end_invoke)}) {
      EXPECT_EQ(icall(nullptr, nullptr), nullptr);
      VexaObject* exc = fake_runtime_take_pending_exception();
      ASSERT_NE(exc, nullptr);
      EXPECT_STREQ(vexa_object_get_class(exc)->name, "PlatformNotSupportedException");
    }
  }).join();
}

}  // namespace
