// Assignability: the matrix of targets and sources over classes, interfaces,
// arrays and the generic collection interfaces of vectors, variance,
// Nullable, pointers and by-reference types; generic parameters; and cyclic
// constraints or interface inheritance, which end in a type-load failure.
#include <string>
#include <vector>

#include "metadata/types/class-queries.h"
#include "metadata/loader/generic-instances.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;

// Puts assignability questions to the runtime about classes looked up by name in the fixture
// images, or built from them by closing a generic definition, making an array or pointer, or
// taking a definition's own parameter. The matrix runs its rows through the ordinary query, and
// the tests after it call the slow, by-reference and generic-parameter queries directly. These
// calls take the target first and the source second, the reverse of the order in which the row
// labels read. The last test drives the queries into cycles and reads back the failure recorded on
// the class where the walk went round.
VexaImage* vt() { return fixture("Vtables.dll"); }
VexaClass* cls(const char* name) { return find(corlib(), name); }

// Closes gtd over args, whose order is the order of the type parameters; the second slot of the
// context stays null. The error is cleaned up without being read, so a caller learns of trouble
// only from the returned class, which the matrix checks for null before using it.
VexaClass* inst(VexaClass* gtd, std::vector<VexaClass*> args) {
  std::vector<VexaType*> types;
  for (VexaClass* a : args) types.push_back(&a->byval_arg);
  VexaGenericContext ctx{vexa_metadata_get_generic_inst((int)types.size(), types.data()), nullptr};
  VexaError error;
  VexaClass* k = vexa_class_inflate_generic_class_checked(gtd, &ctx, &error);
  vexa_error_cleanup(&error);
  return k;
}

VexaClass* vec(VexaClass* element) { return vexa_class_create_array(element, 1); }
// n counts from zero, so for A.Cycle`3 index 0 is T and index 2 is X. gtd must be a generic
// definition with more than n parameters, because its container is dereferenced and indexed
// unchecked.
VexaClass* gparam(VexaClass* gtd, int n) {
  return vexa_class_create_generic_parameter(&vexa_class_get_generic_container(gtd)->type_params[n]);
}

// The rows come in pairs where direction matters, so that a query answering yes too freely fails
// as surely as one that is too strict. For example ICo<string> fits ICo<object> but not the
// reverse, and IContra gives the opposite two answers.
TEST(Assignability, Matrix) {
  VexaClass* i4 = cls("System.Int32");
  VexaClass* str = cls("System.String");
  VexaClass* obj = cls("System.Object");
  VexaClass* ilist = cls("System.Collections.Generic.IList`1");
  VexaClass* ienumerator = cls("System.Collections.Generic.IEnumerator`1");
  VexaClass* nullable = cls("System.Nullable`1");
  VexaClass* co = find(vt(), "A.ICo`1");
  VexaClass* contra = find(vt(), "A.IContra`1");
  VexaClass* inv = find(vt(), "A.IInv`1");
  // An enum over int, which shares its element representation with int: an int[] therefore fits
  // IList<IntEnum> even though the two element classes differ.
  VexaClass* int_enum = find(vt(), "A.IntEnum");
  const struct {
    const char* what;
    VexaClass* target;
    VexaClass* source;
    bool expected;
  } cases[] = {
      {"int[] to IList<int>", inst(ilist, {i4}), vec(i4), true},
      {"int[] to IList<enum over int>", inst(ilist, {int_enum}), vec(i4), true},
      {"int[] to IEnumerator<int>", inst(ienumerator, {i4}), vec(i4), false},
      {"string[] to IList<object>", inst(ilist, {obj}), vec(str), true},
      {"int[] to IList<object>", inst(ilist, {obj}), vec(i4), false},
      {"int[] to object[]", vec(obj), vec(i4), false},
      {"string[] to object[]", vec(obj), vec(str), true},
      {"int[,] to int[]", vec(i4), vexa_class_create_array(i4, 2), false},
      {"int[] to object", obj, vec(i4), true},
      {"int to Nullable<int>", inst(nullable, {i4}), i4, true},
      {"Nullable<int> to Nullable<int>", inst(nullable, {i4}), inst(nullable, {i4}), true},
      {"string to Nullable<int>", inst(nullable, {i4}), str, false},
      {"covariant string to object", inst(co, {obj}), inst(co, {str}), true},
      {"covariant object to string", inst(co, {str}), inst(co, {obj}), false},
      {"contravariant object to string", inst(contra, {str}), inst(contra, {obj}), true},
      {"contravariant string to object", inst(contra, {obj}), inst(contra, {str}), false},
      {"invariant string to object", inst(inv, {obj}), inst(inv, {str}), false},
      {"covariant int to object", inst(co, {obj}), inst(co, {i4}), false},
      {"class implementing ICo<string> to ICo<object>", inst(co, {obj}), find(vt(), "A.CoString"), true},
      {"derived to base", find(vt(), "V.Base"), find(vt(), "V.Derived"), true},
      {"base to derived", find(vt(), "V.Derived"), find(vt(), "V.Base"), false},
      {"class to its interface", find(vt(), "V.IShape"), find(vt(), "V.Cube"), true},
      {"class to an interface it lacks", find(vt(), "V.IGreeter"), find(vt(), "V.Cube"), false},
      {"enum to System.Enum", cls("System.Enum"), int_enum, true},
      {"int to ValueType", cls("System.ValueType"), i4, true},
      {"int* to int*", vexa_class_create_ptr(&i4->byval_arg), vexa_class_create_ptr(&i4->byval_arg), true},
      {"long* to int*", vexa_class_create_ptr(&i4->byval_arg), vexa_class_create_ptr(&cls("System.Int64")->byval_arg), false},
      {"int* to object", obj, vexa_class_create_ptr(&i4->byval_arg), false},
  };
  // The classes were all built while the table was initialised, so a lookup that came back null is
  // caught here, under the label of its row, before the query could receive it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.target, nullptr);
    ASSERT_NE(c.source, nullptr);
    // The query answers with an int, which is compared with zero so that a nonzero yes of another
    // value still equals true.
    EXPECT_EQ(vexa_class_is_assignable_from(c.target, c.source) != 0, c.expected);
  }
  // The slow test, which initialises nothing, agrees on the plain cases.
  EXPECT_TRUE(vexa_class_is_assignable_from_slow(find(vt(), "V.IShape"), find(vt(), "V.Cube2")));
  EXPECT_TRUE(vexa_class_is_assignable_from_slow(vec(obj), vec(str)));
  // Array covariance needs elements that are already references; an int would have to be boxed to
  // become an object, so int[] is refused where string[] is accepted.
  EXPECT_FALSE(vexa_class_is_assignable_from_slow(vec(obj), vec(i4)));
  // CoString implements ICo<string>, not ICo<object>, so a yes here needs the interface search and
  // the variance rule together.
  EXPECT_TRUE(vexa_class_is_assignable_from_slow(inst(co, {obj}), find(vt(), "A.CoString")));
}

// By-reference types are compared through this_arg, the by-reference form of each class. Int32 and
// UInt32 differ only in sign and are interchangeable behind a reference, while Int64 has another
// width and is refused.
TEST(Assignability, ByReferenceTypes) {
  VexaType* i4 = &cls("System.Int32")->this_arg;
  VexaType* u4 = &cls("System.UInt32")->this_arg;
  VexaType* i8 = &cls("System.Int64")->this_arg;
  EXPECT_TRUE(vexa_byref_type_is_assignable_from(i4, u4, 0));
  EXPECT_FALSE(vexa_byref_type_is_assignable_from(i4, i8, 0));
  EXPECT_TRUE(vexa_byref_type_is_assignable_from(&cls("System.Object")->this_arg, &cls("System.String")->this_arg, 0));
  // The same pair as the line before, with only the last argument changed from 0 to 1, turns the
  // answer from yes to no.
  EXPECT_FALSE(vexa_byref_type_is_assignable_from(&cls("System.Object")->this_arg, &cls("System.String")->this_arg, 1));
}

TEST(Assignability, GenericParameters) {
  // This parameter has no narrower base class to offer, so its base type is System.Object.
  VexaClass* ref = gparam(find(vt(), "A.RefParam`1"), 0);
  EXPECT_TRUE(vexa_class_is_assignable_from(cls("System.Object"), ref));
  EXPECT_EQ(vexa_generic_param_get_base_type(ref), cls("System.Object"));
  // A constrained parameter fits both its class constraint and its interface constraint, but its
  // base type is the class, Plain, and not the interface.
  VexaClass* constrained = gparam(find(fixture("Types.dll"), "Fixtures.Constrained`1"), 0);
  EXPECT_TRUE(vexa_class_is_assignable_from(find(fixture("Types.dll"), "Fixtures.Plain"), constrained));
  EXPECT_TRUE(vexa_class_is_assignable_from(find(fixture("Types.dll"), "Fixtures.IShape"), constrained));
  EXPECT_FALSE(vexa_class_is_assignable_from(cls("System.String"), constrained));
  EXPECT_EQ(vexa_generic_param_get_base_type(constrained), find(fixture("Types.dll"), "Fixtures.Plain"));
  EXPECT_TRUE(vexa_gparam_is_assignable_from(ref, ref));
  // Fitting is not symmetrical with having constraints: a parameter fits itself, but a different
  // parameter does not fit it.
  EXPECT_FALSE(vexa_gparam_is_assignable_from(ref, constrained));
}

TEST(Assignability, CyclesEndInATypeLoadFailure) {
  VexaClass* cycle = find(vt(), "A.Cycle`3");
  VexaClass* t = gparam(cycle, 0);
  VexaClass* x = gparam(cycle, 2);
  // T's constraint is U and U's is T: asking whether T fits X's string constraint goes round.
  EXPECT_FALSE(vexa_gparam_is_assignable_from(x, t));
  // The failure is recorded on T, the source whose constraints were being followed, and not on the
  // target X.
  EXPECT_EQ(failure(t), "Type T has cyclic generic constraints or interface inheritance");
  // Starts at 1 so that the false expected below proves the checked query wrote its answer even
  // though it also reported an error.
  int result = 1;
  VexaError error;
  vexa_class_is_assignable_from_checked(cls("System.String"), t, &result, &error);
  EXPECT_FALSE(result);
  EXPECT_FALSE(is_ok(&error));
  vexa_error_cleanup(&error);
  // Interfaces that inherit each other.
  VexaClass* icycle = find_even_failed(vt(), "A.ICycleA");
  // The lookup has to return the class even when it carries a failure, since that failure is what
  // the test reads.
  ASSERT_NE(icycle, nullptr);
  // The slow interface walk has no error argument: it answers no, and the cycle shows only in the
  // record left on the candidate interface.
  EXPECT_FALSE(vexa_class_implement_interface_slow(find(vt(), "V.IShape"), icycle));
  EXPECT_EQ(failure(icycle), "Type A.ICycleA has cyclic generic constraints or interface inheritance");
}

}  // namespace
