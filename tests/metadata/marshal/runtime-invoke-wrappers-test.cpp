// Runtime-invoke wrappers: the IL of shared, direct and virtual wrappers for
// representative signatures against the golden file, which methods share a
// wrapper (compared by identity), the static signatures of type
// initialisers and finalisers, Nullable receivers, the String constructors'
// call signatures and the dynamic form.
#include "il-golden.h"
#include "marshal-fixture.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"

namespace {

using namespace marshal_test;

// Loads the core library before handing out the fixture image. Tests that reach their methods
// through `method` or `calls` get that order for free; the dynamic-form test uses neither and so
// calls `corlib()` itself.
VexaImage* invoke_image() {
  corlib();
  return ts_test::test_fixture("Invoke.dll");
}

// A failed lookup is recorded but does not stop the test, and null is returned, so the name lookup
// is skipped when the class was not found. The default of -1 accepts a method with any number of
// parameters.
VexaMethod* method(const char* klass, const char* name, int nparams = -1) {
  VexaClass* k = ts_test::find(invoke_image(), klass);
  EXPECT_NE(k, nullptr) << klass;
  VexaMethod* m = k ? vexa_class_get_method_from_name(k, name, nparams) : nullptr;
  EXPECT_NE(m, nullptr) << klass << "::" << name;
  return m;
}

VexaMethod* calls(const char* name) { return method("Invoke.Calls", name); }

TEST(RuntimeInvokeWrappers, MatchTheirGolden) {
  const char* shared[][2] = {{"Invoke.Calls", "Five"}, {"Invoke.Calls", "TakesString"}, {"Invoke.Calls", "Sum"},
                             {"Invoke.Point", "Sum"}, {"Invoke.Calls", "Mixed"}};
  std::string text;
  // The golden file is one string, so the order here is part of it: five shared wrappers, the same
  // five in direct form, then the two virtual ones. Adding or moving an entry means the golden
  // file must change with it.
  for (auto& s : shared) text += il_golden::render(vexa_marshal_get_runtime_invoke(method(s[0], s[1]), 0)) + "\n";
  for (auto& s : shared) text += il_golden::render(vexa_marshal_get_runtime_invoke_full(method(s[0], s[1]), 0, 1)) + "\n";
  text += il_golden::render(vexa_marshal_get_runtime_invoke(calls("Describe"), 1)) + "\n";
  text += il_golden::render(vexa_marshal_get_runtime_invoke(calls("Touch"), 1));
  EXPECT_EQ(il_golden::compare_with_file(std::string(MARSHAL_GOLDEN_DIR) + "/runtime-invoke.golden", text), "");
}

// Whether two methods get one wrapper from `wrapper_of`.
struct SharingCase {
  VexaMethod* a;
  VexaMethod* b;
  // The expected outcome; false rows matter as much as true ones, since wrongly sharing a wrapper
  // would call a method with the wrong argument conversions.
  bool same;
  const char* why;
};

template <typename WrapperOf>
void expect_sharing(std::initializer_list<SharingCase> cases, WrapperOf wrapper_of) {
  // Wrappers are compared by pointer, so a true row holds only if the second request finds the
  // wrapper cached by the first.
  for (const SharingCase& c : cases) EXPECT_EQ(wrapper_of(c.a) == wrapper_of(c.b), c.same) << c.why;
}

TEST(RuntimeInvokeWrappers, ShareByNormalisedSignature) {
  expect_sharing(
      {
          {calls("TakesString"), calls("TakesObject"), true, "string and object parameters"},
          {calls("TakesBool"), calls("TakesByte"), true, "bool and uint8"},
          {calls("TakesColor"), calls("TakesByte"), true, "an enum and its underlying type"},
          {calls("TakesSByte"), calls("TakesByte"), false, "int8 and uint8"},
          {calls("Sum"), method("Invoke.Point", "Sum"), false, "class and struct instance methods"},
          {calls("Nothing"), calls(".cctor"), true, "static void() and a type initialiser"},
      },
      [](VexaMethod* m) { return vexa_marshal_get_runtime_invoke(m, 0); });

  // Virtual calls always get a wrapper of their own method.
  VexaMethod* describe = calls("Describe");
  // The same method is requested twice, differing only in the virtual flag, and must yield two
  // wrappers.
  VexaMethod* shared = vexa_marshal_get_runtime_invoke(describe, 0);
  VexaMethod* virt = vexa_marshal_get_runtime_invoke(describe, 1);
  EXPECT_NE(virt, shared);
  EXPECT_NE(vexa_marshal_get_runtime_invoke(calls("Touch"), 1), virt);
  EXPECT_EQ(vexa_marshal_get_runtime_invoke(describe, 1), virt);
  EXPECT_EQ(vexa_marshal_get_wrapper_info(virt)->subtype, WRAPPER_SUBTYPE_RUNTIME_INVOKE_VIRTUAL);
  EXPECT_EQ(vexa_marshal_method_from_wrapper(virt), describe);
  EXPECT_EQ(vexa_marshal_get_wrapper_info(shared)->subtype, WRAPPER_SUBTYPE_RUNTIME_INVOKE_NORMAL);
  // A shared wrapper serves every method with its normalised signature, so it records no method of
  // its own, unlike the virtual one above.
  EXPECT_EQ(vexa_marshal_method_from_wrapper(shared), nullptr);
  EXPECT_TRUE(vexa_method_has_bit(virt, VEXA_METHOD_SKIP_VISIBILITY));
}

TEST(RuntimeInvokeWrappers, TypeInitialisersAndFinalisersShareOneWrapperOnObject) {
  VexaMethod* cctor = vexa_marshal_get_runtime_invoke(calls(".cctor"), 0);
  VexaMethod* finalize = vexa_marshal_get_runtime_invoke(calls("Finalize"), 0);
  EXPECT_EQ(cctor->klass, object_class());
  EXPECT_EQ(finalize->klass, object_class());
  // The name spells out the normalised signature: a void return alone for the static initialiser,
  // with `__this__` added for the finaliser's receiver.
  EXPECT_STREQ(cctor->name, "runtime_invoke_void");
  EXPECT_STREQ(finalize->name, "runtime_invoke_void__this__");
  // Other wrappers live in the image's <Module> type.
  VexaMethod* five = vexa_marshal_get_runtime_invoke(calls("Five"), 0);
  EXPECT_STREQ(five->klass->name, "<Module>");
  EXPECT_EQ(five->klass->image, invoke_image());
}

TEST(RuntimeInvokeWrappers, KeyNullableReceiversByTheirClass) {
  VexaClass* holder = ts_test::find(invoke_image(), "Invoke.Holder");
  ASSERT_NE(holder, nullptr);
  VexaMethod* ctors[2];
  const char* fields[2] = {"bytes", "colors"};
  for (int i = 0; i < 2; i++) {
    VexaClassField* f = vexa_class_get_field_from_name(holder, fields[i]);
    ASSERT_NE(f, nullptr);
    // The field's type supplies an instantiated Nullable class, whose one-parameter constructor
    // then serves as an instance method with a Nullable receiver.
    VexaClass* nullable = vexa_class_from_vexa_type_internal(f->type.load());
    ctors[i] = vexa_class_get_method_from_name(nullable, ".ctor", 1);
    ASSERT_NE(ctors[i], nullptr);
  }
  VexaMethod* a = vexa_marshal_get_runtime_invoke(ctors[0], 0);
  VexaMethod* b = vexa_marshal_get_runtime_invoke(ctors[1], 0);
  EXPECT_NE(a, b);
  // Compared as text, not by pointer: the names agree although the wrappers differ, so the name
  // alone cannot tell them apart and the receiver's class has to be part of the key.
  EXPECT_EQ(a->name, std::string(b->name));  // one normalised signature
  for (int i = 0; i < 2; i++) {
    // The wrapper takes the receiver as its first parameter. For a Nullable it is a reference to
    // the exact class, so each wrapper must lead back to its own constructor's class.
    VexaType* receiver = vexa_marshal_get_runtime_invoke(ctors[i], 0)->signature.load()->params[0];
    EXPECT_TRUE(receiver->byref__);
    EXPECT_EQ(vexa_class_from_vexa_type_internal(receiver), ctors[i]->klass);
  }
  // Another structure's receiver is a native int by reference.
  VexaType* point = vexa_marshal_get_runtime_invoke(method("Invoke.Point", "Sum"), 0)->signature.load()->params[0];
  EXPECT_TRUE(point->byref__);
  EXPECT_EQ(point->type, VEXA_TYPE_I);
}

TEST(RuntimeInvokeWrappers, StringConstructorsAreCalledDirectlyForTheirString) {
  VexaMethod* ctor = string_ctor(2, VEXA_TYPE_CHAR);
  ASSERT_NE(ctor, nullptr);
  // The call signature keeps the two parameters but returns a string, where the constructor itself
  // is declared void, as the rendered call below still shows.
  VexaMethodSignature* call_sig = vexa_marshal_get_string_ctor_signature(ctor);
  EXPECT_EQ(vexa_marshal_get_string_ctor_signature(ctor), call_sig);
  EXPECT_EQ(call_sig->ret->type, VEXA_TYPE_STRING);
  EXPECT_EQ(call_sig->param_count, 2);
  // No direct wrapper is asked for here, yet the subtype checked next is the direct one.
  VexaMethod* w = vexa_marshal_get_runtime_invoke(ctor, 0);
  EXPECT_EQ(vexa_marshal_get_wrapper_info(w)->subtype, WRAPPER_SUBTYPE_RUNTIME_INVOKE_DIRECT);
  std::string text = il_golden::render(w);
  // A null receiver, a call of the constructor, the new string as the result.
  EXPECT_NE(text.find("ldc.i4.0  \nIL_"), std::string::npos) << text;
  EXPECT_NE(text.find("call      method void string:.ctor (char,int)"), std::string::npos) << text;
}

// Wrappers of bare signatures are shared by normalised signature in the core
// library, whichever image the signature came from, and call through argument 3.
TEST(RuntimeInvokeWrappers, BareSignaturesShareOneWrapperInTheCoreLibrary) {
  // Only the signature is passed on, so the wrapper cannot depend on which method it came from.
  auto for_sig = [](VexaMethod* m) { return vexa_marshal_get_runtime_invoke_for_sig(vexa_method_signature(m)); };
  expect_sharing(
      {
          {calls("TakesString"), calls("TakesObject"), true, "string and object parameters"},
          {calls("TakesBool"), calls("TakesByte"), true, "bool and uint8"},
          {calls("TakesSByte"), calls("TakesByte"), false, "int8 and uint8"},
          {calls("Five"), calls("TakesByte"), false, "different parameters"},
      },
      for_sig);

  VexaMethod* w = for_sig(calls("Mixed"));
  EXPECT_EQ(w->klass, object_class());
  EXPECT_EQ(vexa_marshal_get_wrapper_info(w)->subtype, WRAPPER_SUBTYPE_RUNTIME_INVOKE_NORMAL);
  EXPECT_EQ(vexa_marshal_method_from_wrapper(w), nullptr);
  // The same method's ordinary wrapper is a separate one, because it calls a known method instead
  // of a pointer passed in.
  EXPECT_NE(w, vexa_marshal_get_runtime_invoke(calls("Mixed"), 0));
  std::string text = il_golden::render(w);
  // `rfind` with position 0 can match only at the start, so a result of 0 means the name begins
  // with this prefix.
  EXPECT_EQ(std::string(w->name).rfind("runtime_invoke_sig", 0), 0u) << w->name;
  EXPECT_NE(text.find("calli"), std::string::npos) << text;
  EXPECT_EQ(text.find("call      method"), std::string::npos) << text;
}

// The dynamic wrapper calls from the argument buffer inside a filter that
// catches only when an exception slot was given.
TEST(RuntimeInvokeWrappers, DynamicFormCallsFromTheBufferUnderAFilter) {
  corlib();
  VexaMethod* w = vexa_marshal_get_runtime_invoke_dynamic();
  EXPECT_EQ(vexa_marshal_get_runtime_invoke_dynamic(), w);
  EXPECT_EQ(vexa_marshal_get_wrapper_info(w)->subtype, WRAPPER_SUBTYPE_RUNTIME_INVOKE_DYNAMIC);
  std::string text = il_golden::render(w);
  // `cgt.un` against null turns the exception slot into the filter's answer: a null slot gives 0
  // and the exception passes on, a non-null one gives 1 and it is caught.
  for (const char* part : {"vexa_dyn_call", "endfilter", "cgt.un", "filter"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  EXPECT_EQ(text.find("NotSupportedException"), std::string::npos) << text;
}

}  // namespace
