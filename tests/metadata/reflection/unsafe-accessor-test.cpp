// Unsafe accessors: the attribute's kind and member name (named, unnamed,
// null name, two names, malformed blob, another attribute, none), and the
// target search: unique matches, custom modifiers as the tie-break,
// ambiguity, constructors, vararg signatures and generic instances, over
// metadata rows (a class whose methods are not set up) and over the method
// list.
#include <string>

#include "attr-fixture.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/reflection/unsafe-accessor.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"

namespace {

using UnsafeAccessor = obj_test::HandleScopeTest;

VexaMethod* accessor(const char* name) { return attr_test::method("Attrs.Accessors", name); }

TEST_F(UnsafeAccessor, TheAttributeGivesTheKindAndTheMemberName) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  struct Case {
    const char* method;
    bool is_accessor;
    int32_t kind;
    const char* name;  // "preset" when left as the caller set it
  } cases[] = {
      {"Accessors:Named", true, 3, "count"},     {"Accessors:Unnamed", true, 1, "preset"},
      {"Accessors:NullName", true, 2, "preset"}, {"Accessors:TwoNames", true, 1, "b"},
      {"Accessors:Malformed", false, -1, "preset"}, {"Accessors:OtherAttribute", false, -1, "preset"},
      {"Accessors:Plain", false, -1, "preset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    VexaMethod* m = accessor(c.method);
    ASSERT_NE(m, nullptr);
    int32_t kind = -1;
    const char* name = "preset";
    VexaError error;
    EXPECT_EQ(vexa_method_get_unsafe_accessor_attr_data(m, &kind, &name, &error), c.is_accessor);
    EXPECT_TRUE(is_ok(&error));
    EXPECT_EQ(kind, c.kind);
    EXPECT_STREQ(name, c.name);
  }
}

// The signature of a method of Wanted in `image`.
VexaMethodSignature* wanted(VexaImage* image, const char* name) {
  VexaMethodDesc* desc = vexa_method_desc_new((std::string("Wanted:") + name).c_str(), 0);
  VexaMethod* m = vexa_method_desc_search_in_class(desc, ts_test::find(image, "Attrs.Wanted"));
  vexa_method_desc_free(desc);
  VexaError error;
  VexaMethodSignature* sig = m ? vexa_method_signature_checked(m, &error) : nullptr;
  EXPECT_NE(sig, nullptr) << name;
  return sig;
}

// "Name(param desc)" of the found method, "none", or the error.
std::string find(VexaClass* klass, const char* member, const char* sig_of, VexaClass* in_class = nullptr) {
  VexaError error;
  VexaMethod* m = vexa_unsafe_accessor_find_method(klass, member, wanted(klass->image, sig_of),
                                                   in_class ? in_class : klass, &error);
  if (!m) return is_ok(&error) ? "none" : attr_test::error_text(&error);
  VexaMethodSignature* sig = vexa_method_signature_checked(m, &error);
  std::string out = std::string(m->name) + "(" + ts_test::text(vexa_signature_get_desc(sig, 0)) + ")";
  if (m->klass != (in_class ? in_class : klass)) out += " of another class";
  return out;
}

// The same table over a fresh image, where the search reads MethodDef rows,
// and after the class's methods are set up, where it reads the method list.
TEST_F(UnsafeAccessor, TargetsMatchBySignatureWithModifiersAsTheTieBreak) {
  VexaImage* fresh = ts_test::test_fixture("ReflectionAttrs.dll");
  ASSERT_NE(fresh, nullptr);
  VexaClass* target = ts_test::find(fresh, "Attrs.Target");
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(target->methods, nullptr);
  const char* ambiguous =
      "error: System.Reflection.AmbiguousMatchException: Ambiguity in binding of UnsafeAccessorAttribute.";
  // The rows search answers the first five on a fresh class; what it does not
  // find (and a vararg signature) goes on to the method list, which sets the
  // class's methods up.
  struct Case {
    const char* member;
    const char* sig;
    const char* expected;
  } cases[] = {
      {"Find", "Int", "Find(int)"},
      {".ctor", "Int", ".ctor(int)"},
      {"Mod", "Int", "Mod(int)"},
      {"Mod", "WithModA", "Mod(int modopt(ModA))"},
      {"Twin", "Int", ambiguous},
      {"Var", "VarInt", "Var(int)"},
      {"Find", "Long", "none"},
      {"Missing", "Int", "none"},
  };
  for (int pass = 0; pass < 2; pass++) {
    for (size_t i = 0; i < G_N_ELEMENTS(cases); i++) {
      const Case& c = cases[i];
      SCOPED_TRACE(std::string(c.member) + " pass " + std::to_string(pass));
      if (pass == 0 && i < 5) {
        EXPECT_EQ(target->methods, nullptr) << "the rows search set up the class";
      }
      EXPECT_EQ(find(target, c.member, c.sig), c.expected);
    }
    vexa_class_setup_methods(target);
    ASSERT_NE(target->methods, nullptr);
  }
  VexaError error;
  VexaMethod* ctor = vexa_unsafe_accessor_find_ctor(target, wanted(fresh, "Int"), target, &error);
  ASSERT_NE(ctor, nullptr);
  EXPECT_STREQ(ctor->name, ".ctor");
}

TEST_F(UnsafeAccessor, AGenericTargetIsReturnedForTheInstance) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  VexaType* arg = m_class_get_byval_arg(vexa_defaults.int32_class);
  VexaClass* inst = vexa_class_bind_generic_parameters(attr_test::klass("Attrs.Gen`1"), 1, &arg, false);
  ASSERT_NE(inst, nullptr);
  EXPECT_EQ(find(inst, "Get", "Int"), "Get(int)");
  EXPECT_EQ(find(inst, "Get", "Long"), "none");
}

}  // namespace
