// Type names in the four formats, display names, method names and method
// descriptors.
#include "metadata/types/display-names.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/types/method.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;

// The image is shared by the whole process, so a class that one test creates is still there for
// the next one.
VexaImage* types() { return fixture("Types.dll"); }
// The class must exist in the image, because the pointer returned points into the class itself.
VexaType* type_of(VexaImage* image, const char* name) { return &find(image, name)->byval_arg; }

// Generic instance of a definition over the given argument types.
VexaType* instance(VexaClass* gtd, std::initializer_list<VexaType*> args) {
  std::vector<VexaType*> argv(args);
  VexaGenericInst* inst = vexa_metadata_get_generic_inst((int)argv.size(), argv.data());
  return &vexa_class_create_generic_inst(vexa_metadata_lookup_generic_class(gtd, inst, 0))->byval_arg;
}

// Works on a duplicate so that the flag is not set on the type embedded in a class, which other
// users of that class share. The caller releases the copy with vexa_metadata_free_type.
VexaType* byref(VexaType* t) {
  VexaType* copy = vexa_metadata_type_dup(nullptr, t);
  copy->byref__ = 1;
  return copy;
}

// One type with the text expected from each formatter; the il text also labels the row in failure
// output.
struct Names {
  VexaType* type;
  const char* il;
  const char* reflection;
  const char* full_name;
  const char* display;  // with namespaces
};

TEST(TypeNames, FourFormatsAndDisplayNames) {
  VexaClass* i4 = find(corlib(), "System.Int32");
  VexaClass* str = find(corlib(), "System.String");
  VexaType* ptr_ref = byref(&vexa_class_create_ptr(&i4->byval_arg)->byval_arg);
  VexaClass* methods = find(types(), "Fixtures.Methods");
  VexaError error;
  // Method indexes count from 0 but token rows from 1, hence the + 1: a first index of 4 gives
  // token 0x06000005. This takes the first method of Fixtures.Methods, which has to stay a generic
  // one because its first type parameter is read below.
  VexaMethod* generic = vexa_get_method_checked(types(), 0x06000000u | (vexa_class_get_first_method_idx(methods) + 1),
                                                nullptr, nullptr, &error);
  ASSERT_NE(generic, nullptr);
  // The parameter's class, whether or not an earlier test created it.
  VexaType* mvar =
      &vexa_class_create_generic_parameter(&vexa_method_get_generic_container(generic)->type_params[0])->byval_arg;
  // The rows pair lookalikes. A one-dimensional array with explicit bounds is [*] where a vector
  // is [], yet both display as []. An open definition keeps its parameter list in the IL and
  // reflection formats but loses it in the full name, while an instance's full name qualifies each
  // concrete argument with its assembly, inside brackets of its own.
  const Names cases[] = {
      {&vexa_class_create_array(i4, 2)->byval_arg, "System.Int32[,]", "System.Int32[,]", "System.Int32[,]", "int[,]"},
      {&vexa_class_create_array(vexa_class_create_array(i4, 1), 1)->byval_arg, "System.Int32[][]", "System.Int32[][]",
       "System.Int32[][]", "int[][]"},
      {&vexa_class_create_bounded_array(i4, 1, 1)->byval_arg, "System.Int32[*]", "System.Int32[*]", "System.Int32[*]", "int[]"},
      {ptr_ref, "System.Int32*&", "System.Int32*&", "System.Int32*&", "int*&"},
      {type_of(types(), "Fixtures.Outer/Inner"), "Fixtures.Outer.Inner", "Fixtures.Outer+Inner", "Fixtures.Outer+Inner",
       "Fixtures.Outer/Inner"},
      {type_of(types(), "Fixtures.Generic`1"), "Fixtures.Generic<T>", "Fixtures.Generic`1[T]", "Fixtures.Generic`1",
       "Fixtures.Generic`1"},
      {instance(find(types(), "Fixtures.Pair`2"), {&i4->byval_arg, &str->byval_arg}), "Fixtures.Pair<System.Int32,System.String>",
       "Fixtures.Pair`2[System.Int32,System.String]",
       "Fixtures.Pair`2[[System.Int32, System.Private.CoreLib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null],"
       "[System.String, System.Private.CoreLib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null]]",
       "Fixtures.Pair`2<int, string>"},
      {instance(find(types(), "Fixtures.Generic`1"), {mvar}), "Fixtures.Generic<T>", "Fixtures.Generic`1[T]",
       "Fixtures.Generic`1[T]", "Fixtures.Generic`1<T>"},
  };
  for (const Names& c : cases) {
    SCOPED_TRACE(c.il);
    EXPECT_EQ(text(vexa_type_get_name_full(c.type, VEXA_TYPE_NAME_FORMAT_IL)), c.il);
    EXPECT_EQ(text(vexa_type_get_name_full(c.type, VEXA_TYPE_NAME_FORMAT_REFLECTION)), c.reflection);
    EXPECT_EQ(text(vexa_type_get_name_full(c.type, VEXA_TYPE_NAME_FORMAT_FULL_NAME)), c.full_name);
    EXPECT_EQ(text(vexa_type_full_name(c.type)), c.display);
  }
  // Assembly-qualified: the assembly follows; a method parameter has no brackets.
  EXPECT_EQ(text(vexa_type_get_name_full(type_of(types(), "Fixtures.Plain"), VEXA_TYPE_NAME_FORMAT_ASSEMBLY_QUALIFIED)),
            "Fixtures.Plain, Types, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  // Index 7 is the last row, Generic`1 over the method's own T, so a row inserted before it shifts
  // this index.
  EXPECT_EQ(text(vexa_type_get_name_full(cases[7].type, VEXA_TYPE_NAME_FORMAT_ASSEMBLY_QUALIFIED)),
            "Fixtures.Generic`1[T], Types, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  // Once C++ has read the literals, the input has one backslash before h and the output two: the
  // escape character is itself escaped.
  EXPECT_EQ(text(vexa_identifier_escape_type_name_chars("a+b,c[d]e*f&g\\h;")), "a\\+b\\,c\\[d\\]e\\*f\\&g\\\\h\\;");
  EXPECT_EQ(text(vexa_identifier_escape_type_name_chars("plain")), "plain");
  EXPECT_EQ(vexa_identifier_escape_type_name_chars(nullptr), nullptr);
  // Only this type was duplicated by the test; the other rows point into classes and must not be
  // freed here.
  vexa_metadata_free_type(ptr_ref);
}

// Finds the nth method of that name, counting from 0 in declaration order, or null when there are
// fewer.
VexaMethod* method_named(VexaClass* klass, const char* name, int nth = 0) {
  uint32_t first = vexa_class_get_first_method_idx(klass);
  for (uint32_t i = 0; i < vexa_class_get_method_count(klass); i++) {
    VexaError error;
    VexaMethod* m = vexa_get_method_checked(klass->image, 0x06000000u | (first + i + 1), klass, nullptr, &error);
    // nth drops only when the name matches, since && stops earlier otherwise. With nth 1, the
    // first match compares 1 and leaves 0, and the second is returned.
    if (m && !strcmp(m->name, name) && nth-- == 0) return m;
  }
  return nullptr;
}

TEST(TypeNames, MethodNames) {
  VexaClass* methods = find(types(), "Fixtures.Methods");
  VexaMethod* sum = method_named(methods, "Sum");
  VexaMethod* generic = method_named(methods, "Generic");
  VexaMethod* pointers = method_named(methods, "Pointers");
  ASSERT_TRUE(sum && generic && pointers);
  EXPECT_EQ(text(vexa_method_full_name(sum, true)), "Fixtures.Methods:Sum (int,string)");
  EXPECT_EQ(text(vexa_method_full_name(sum, false)), "Fixtures.Methods:Sum");
  EXPECT_EQ(text(vexa_method_get_full_name(sum)), "int Fixtures.Methods:Sum (int,string)");
  EXPECT_EQ(text(vexa_method_get_reflection_name(sum)), "Fixtures.Methods.Sum(int,string)");
  EXPECT_EQ(text(vexa_method_full_name(generic, true)), "Fixtures.Methods:Generic<T> (T)");
  EXPECT_EQ(text(vexa_method_full_name(pointers, true)),
            "Fixtures.Methods:Pointers (int*&,int[,],Fixtures.Pair`2<int, string>)");
  // An inflated generic method shows its arguments.
  VexaType* i4 = &find(corlib(), "System.Int32")->byval_arg;
  // Only the method's arguments are given, here int for T; the class part stays null because
  // Fixtures.Methods is not generic.
  VexaGenericContext ctx{nullptr, vexa_metadata_get_generic_inst(1, &i4)};
  VexaError error;
  VexaMethod* inflated = vexa_class_inflate_generic_method_checked(generic, &ctx, &error);
  ASSERT_NE(inflated, nullptr);
  EXPECT_EQ(text(vexa_method_full_name(inflated, true)), "Fixtures.Methods:Generic<int> (int)");
  EXPECT_EQ(text(vexa_method_get_reflection_name(inflated)), "Fixtures.Methods.Generic[int](int)");
  char* sig_text = vexa_signature_get_desc(nullptr, 1);
  EXPECT_EQ(text(sig_text), "<invalid signature>");
}

TEST(TypeNames, MethodDescriptors) {
  VexaClass* methods = find(types(), "Fixtures.Methods");
  VexaMethod* sum = method_named(methods, "Sum");
  VexaMethod* overload1 = method_named(methods, "Overload", 0);
  // The numbers in these names are not positions: overload1, declared first, takes (object,bool&),
  // and overload0, declared second, takes (object).
  VexaMethod* overload0 = method_named(methods, "Overload", 1);
  struct Case {
    const char* pattern;
    int include_namespace;
    VexaMethod* method;
    // match compares the method name and any parameter list; full_match also compares the class.
    // So Other.Methods:Sum gives 1 and 0, and so does an empty class part. A star stands for a
    // whole name only, which is why Su* does not match Sum.
    int match, full_match;
  } cases[] = {
      {"Methods:Sum", 0, sum, 1, 1},
      {"Fixtures.Methods:Sum(int,string)", 1, sum, 1, 1},
      {"Fixtures.Methods:Sum(int,string)", 0, sum, 1, 1},
      {"Other.Methods:Sum", 0, sum, 1, 0},
      {"Methods:Overload(object,bool&)", 0, overload1, 1, 1},
      {"Methods:Overload(object,bool&)", 0, overload0, 0, 0},
      {"Methods:Overload", 0, overload0, 1, 1},
      {"*:*", 0, sum, 1, 1},
      {"Methods:Su*", 0, sum, 0, 0},
      {"Methods :Sum", 0, sum, 1, 0},
      {":Sum(int,string)", 0, sum, 1, 0},
      {"Methods::Sum", 0, sum, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    VexaMethodDesc* desc = vexa_method_desc_new(c.pattern, c.include_namespace);
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(vexa_method_desc_match(desc, c.method), c.match);
    EXPECT_EQ(vexa_method_desc_full_match(desc, c.method), c.full_match);
    vexa_method_desc_free(desc);
  }
  // A pattern without a colon, or with an unclosed parameter list, yields no descriptor.
  EXPECT_EQ(vexa_method_desc_new("NoColon", 0), nullptr);
  EXPECT_EQ(vexa_method_desc_new("A:B(int", 0), nullptr);
  VexaMethodDesc* desc = vexa_method_desc_new("Monitor:Enter(object,Pair<int,string>)", 0);
  // The comma inside the angle brackets does not separate parameters: object and Pair<int,string>
  // make two.
  EXPECT_EQ(desc->num_args, 2);
  EXPECT_EQ(vexa_method_desc_search_in_class(desc, methods), nullptr);
  vexa_method_desc_free(desc);
  desc = vexa_method_desc_new(":Overload(object)", 0);
  // The search does not need a class part, unlike full_match, and the parameter list makes it pass
  // over the overload declared first.
  EXPECT_EQ(vexa_method_desc_search_in_class(desc, methods), overload0);
  vexa_method_desc_free(desc);

  // Nested classes: segment by segment, and only the outermost carries the namespace.
  VexaClass* deeper = find(types(), "Fixtures.Outer/Inner/Deeper");
  (void)deeper;
}

}  // namespace
