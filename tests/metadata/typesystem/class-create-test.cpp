// Class creation: every TypeDef of the core library and of the fixture gets a
// class of the right kind, parent, type and cast class; malformed definitions
// end in their load-failure texts; arrays, pointers, generic instances and
// generic parameters get the identity the creators give them.
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/type-identity.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;

// The tests compare class pointers obtained through separate calls of this helper, so they rely on
// the fixture handing out the same image each time.
VexaImage* types() { return fixture("Types.dll"); }

// A missing parent becomes "-", so rows such as System.Object or an interface can state it as text
// and no null pointer is followed.
std::string parent_name(VexaClass* k) { return k->parent ? text(vexa_type_get_full_name(k->parent)) : "-"; }

// One row of expectations. Classes are given as names, not pointers, so the table can be written
// down before a single class has been looked up.
struct KindCase {
  const char* image;  // "corlib" or a fixture file
  // Nested types are looked up with "/" between the levels, while the expected full names below
  // print "+": Fixtures.Outer/Inner/Deeper is found and then shown as Fixtures.Outer+Inner+Deeper.
  const char* name;
  uint8_t kind;
  const char* parent;
  // Checked against both byval_arg and this_arg, which must agree on the type and differ in the
  // byref mark.
  int byval_type;
  bool valuetype, enumtype;
  // For an enum this is the underlying type, so Fixtures.Color expects System.Byte here although
  // its own type stays VEXA_TYPE_VALUETYPE.
  const char* element;  // full name of element_class
  // Can differ from the element for integers of the other signedness: System.UInt32 keeps itself
  // as element but casts as System.Int32, and System.SByte casts as System.Byte.
  const char* cast;     // full name of cast_class
};

// The std::string makes this a comparison of characters; two const char pointers would be compared
// by address. Whatever is not exactly "corlib" is taken as a fixture file name.
VexaImage* image_of(const char* which) { return std::string(which) == "corlib" ? corlib() : fixture(which); }

TEST(ClassCreate, TypeDefsGetKindParentTypeAndCastClass) {
  const KindCase cases[] = {
      {"corlib", "System.Object", VEXA_CLASS_DEF, "-", VEXA_TYPE_OBJECT, false, false, "System.Object", "System.Object"},
      {"corlib", "System.ValueType", VEXA_CLASS_DEF, "System.Object", VEXA_TYPE_CLASS, false, false, "System.ValueType", "System.ValueType"},
      {"corlib", "System.Enum", VEXA_CLASS_DEF, "System.ValueType", VEXA_TYPE_CLASS, false, false, "System.Enum", "System.Enum"},
      {"corlib", "System.Int32", VEXA_CLASS_DEF, "System.ValueType", VEXA_TYPE_I4, true, false, "System.Int32", "System.Int32"},
      {"corlib", "System.UInt32", VEXA_CLASS_DEF, "System.ValueType", VEXA_TYPE_U4, true, false, "System.UInt32", "System.Int32"},
      {"corlib", "System.SByte", VEXA_CLASS_DEF, "System.ValueType", VEXA_TYPE_I1, true, false, "System.SByte", "System.Byte"},
      {"corlib", "System.UInt64", VEXA_CLASS_DEF, "System.ValueType", VEXA_TYPE_U8, true, false, "System.UInt64", "System.Int64"},
      {"corlib", "System.String", VEXA_CLASS_DEF, "System.Object", VEXA_TYPE_STRING, false, false, "System.String", "System.String"},
      {"corlib", "System.TypedReference", VEXA_CLASS_DEF, "System.ValueType", VEXA_TYPE_TYPEDBYREF, true, false, "System.TypedReference", "System.TypedReference"},
      {"corlib", "System.Void", VEXA_CLASS_DEF, "System.ValueType", VEXA_TYPE_VOID, true, false, "System.Void", "System.Void"},
      {"corlib", "System.Nullable`1", VEXA_CLASS_GTD, "System.ValueType", VEXA_TYPE_VALUETYPE, true, false, "System.Nullable`1[T]", "System.Nullable`1[T]"},
      {"corlib", "System.Collections.Generic.IList`1", VEXA_CLASS_GTD, "-", VEXA_TYPE_CLASS, false, false, "System.Collections.Generic.IList`1[T]", "System.Collections.Generic.IList`1[T]"},
      {"corlib", "System.EventHandler", VEXA_CLASS_DEF, "System.MulticastDelegate", VEXA_TYPE_CLASS, false, false, "System.EventHandler", "System.EventHandler"},
      {"corlib", "System.ArgumentNullException", VEXA_CLASS_DEF, "System.ArgumentException", VEXA_TYPE_CLASS, false, false, "System.ArgumentNullException", "System.ArgumentNullException"},
      {"Types.dll", "Fixtures.Leaf", VEXA_CLASS_DEF, "Fixtures.Derived", VEXA_TYPE_CLASS, false, false, "Fixtures.Leaf", "Fixtures.Leaf"},
      {"Types.dll", "Fixtures.IColored", VEXA_CLASS_DEF, "-", VEXA_TYPE_CLASS, false, false, "Fixtures.IColored", "Fixtures.IColored"},
      {"Types.dll", "Fixtures.Point", VEXA_CLASS_DEF, "System.ValueType", VEXA_TYPE_VALUETYPE, true, false, "Fixtures.Point", "Fixtures.Point"},
      {"Types.dll", "Fixtures.Color", VEXA_CLASS_DEF, "System.Enum", VEXA_TYPE_VALUETYPE, true, true, "System.Byte", "System.Byte"},
      {"Types.dll", "Fixtures.Big", VEXA_CLASS_DEF, "System.Enum", VEXA_TYPE_VALUETYPE, true, true, "System.Int64", "System.Int64"},
      {"Types.dll", "Fixtures.Outer/Inner/Deeper", VEXA_CLASS_DEF, "System.Object", VEXA_TYPE_CLASS, false, false, "Fixtures.Outer+Inner+Deeper", "Fixtures.Outer+Inner+Deeper"},
      {"Types.dll", "Fixtures.Generic`1", VEXA_CLASS_GTD, "System.Object", VEXA_TYPE_CLASS, false, false, "Fixtures.Generic`1[T]", "Fixtures.Generic`1[T]"},
      {"Types.dll", "Fixtures.SelfRef`1", VEXA_CLASS_GTD, "Fixtures.Generic`1[Fixtures.SelfRef`1[T]]", VEXA_TYPE_CLASS, false, false, "Fixtures.SelfRef`1[T]", "Fixtures.SelfRef`1[T]"},
      {"Types.dll", "Global", VEXA_CLASS_DEF, "System.Object", VEXA_TYPE_CLASS, false, false, "Global", "Global"},
  };
  for (const KindCase& c : cases) {
    // All rows fail at the same source lines, so the trace is what tells which type was being
    // checked.
    SCOPED_TRACE(c.name);
    VexaClass* k = find(image_of(c.image), c.name);
    // The checks below dereference the class, so a missing one ends the whole test here and the
    // later rows do not run.
    ASSERT_NE(k, nullptr);
    EXPECT_FALSE(vexa_class_has_failure(k)) << failure(k);
    EXPECT_EQ(k->class_kind, c.kind);
    EXPECT_EQ(parent_name(k), c.parent);
    EXPECT_EQ(k->byval_arg.type, c.byval_type);
    EXPECT_EQ(k->this_arg.type, c.byval_type);
    // this_arg describes the same type passed by reference, as a value type's methods receive
    // their receiver, hence the equal type code above with byref set.
    EXPECT_TRUE(k->this_arg.byref__);
    EXPECT_EQ(vexa_class_test_flag(k, VEXA_CLASS_VALUETYPE), c.valuetype);
    EXPECT_EQ(vexa_class_test_flag(k, VEXA_CLASS_ENUMTYPE), c.enumtype);
    EXPECT_EQ(text(vexa_type_get_full_name(k->element_class)), c.element);
    EXPECT_EQ(text(vexa_type_get_full_name(k->cast_class)), c.cast);
  }
}

TEST(ClassCreate, FlagsFromTheRowAndAttributes) {
  VexaClass* wide = find(types(), "Fixtures.Wide");
  VexaClass* reflike = find(types(), "Fixtures.RefLike");
  VexaClass* four = find(types(), "Fixtures.Four");
  VexaClass* del = find(types(), "Fixtures.MyDelegate");
  VexaClass* point = find(types(), "Fixtures.Point");
  // One assertion guards the five lookups before their flags are read; it stops the test but does
  // not say which name was missing.
  ASSERT_TRUE(wide && reflike && four && del && point);
  EXPECT_TRUE(vexa_class_test_flag(wide, VEXA_CLASS_UNICODE));
  EXPECT_FALSE(vexa_class_test_flag(point, VEXA_CLASS_UNICODE));
  EXPECT_TRUE(vexa_class_test_flag(reflike, VEXA_CLASS_IS_BYREFLIKE));
  EXPECT_FALSE(vexa_class_test_flag(point, VEXA_CLASS_IS_BYREFLIKE));
  EXPECT_TRUE(vexa_class_test_flag(four, VEXA_CLASS_IS_INLINEARRAY));
  // The flag says that the type is an inline array, and this field carries its length, so the two
  // have to be set together.
  EXPECT_EQ(four->inlinearray_value, 4);
  // Delegate and has-references flags are asked through vexa_class_test_flag2, the others in this
  // test through vexa_class_test_flag. Keep each flag with its own accessor.
  EXPECT_TRUE(vexa_class_test_flag2(del, VEXA_CLASS_DELEGATE));
  // The base class System.Delegate carries the flag itself, not just the types derived from it.
  EXPECT_TRUE(vexa_class_test_flag2(find(corlib(), "System.Delegate"), VEXA_CLASS_DELEGATE));
  EXPECT_FALSE(vexa_class_test_flag2(point, VEXA_CLASS_DELEGATE));
  EXPECT_TRUE(vexa_class_test_flag(find(corlib(), "System.Int32"), VEXA_CLASS_BLITTABLE));
  // Being a primitive value type is not enough to be blittable: Int32 has the flag and Boolean
  // does not.
  EXPECT_FALSE(vexa_class_test_flag(find(corlib(), "System.Boolean"), VEXA_CLASS_BLITTABLE));
  // The same 16 is expected for System.Array and System.Object, so the class record of
  // System.Array counts nothing beyond a bare object.
  EXPECT_EQ(find(corlib(), "System.Array")->instance_size, 16);
  EXPECT_EQ(find(corlib(), "System.Object")->instance_size, 16);
  // Interfaces get ids; the array-special generic interfaces are marked.
  VexaClass* ilist = find(corlib(), "System.Collections.Generic.IList`1");
  // Zero would mean that no id was assigned. The exact number is left open here and below, where
  // two interfaces merely have to differ.
  EXPECT_NE(ilist->interface_id, 0u);
  EXPECT_TRUE(vexa_class_test_flag(ilist, VEXA_CLASS_IS_ARRAY_SPECIAL_INTERFACE));
  EXPECT_FALSE(vexa_class_test_flag(find(corlib(), "System.Collections.Generic.IReadOnlyList`1"),
                                    VEXA_CLASS_IS_ARRAY_SPECIAL_INTERFACE));
  EXPECT_NE(find(types(), "Fixtures.IShape")->interface_id, find(types(), "Fixtures.IColored")->interface_id);
  VexaClass* circle = find(types(), "Fixtures.Circle");
  // This must hold before the array is indexed. The two entries are then checked by position, so a
  // change in their order fails as well.
  ASSERT_EQ(circle->interface_count, 2);
  EXPECT_EQ(circle->interfaces[0], find(types(), "Fixtures.IShape"));
  EXPECT_EQ(circle->interfaces[1], find(types(), "Fixtures.IColored"));
  VexaClass* deeper = find(types(), "Fixtures.Outer/Inner/Deeper");
  // nested_in climbs one level per step, from Deeper to Inner to Outer, and each step must give
  // the very class that a lookup by path returns.
  EXPECT_EQ(deeper->nested_in, find(types(), "Fixtures.Outer/Inner"));
  EXPECT_EQ(deeper->nested_in->nested_in, find(types(), "Fixtures.Outer"));
}

// Every TypeDef of the core library and the fixture creates a class; the
// malformed fixture types fail with their texts and nothing else does.
TEST(ClassCreate, EveryTypeDefCreatesOrFailsWithItsText) {
  // Keys are namespace and name without any enclosing type. An empty text accepts either outcome:
  // CycleB may or may not carry a failure once CycleA has reported the cycle, and its text is not
  // compared.
  const std::map<std::string, std::string> expected_failures = {
      {"Fixtures.CycleA", "Cycle found while resolving parent"},
      {"Fixtures.CycleB", ""},
      {"Fixtures.SelfParent", "Cycle found while resolving parent"},
      {"Fixtures.BadSelf`1", "Parent extends generic instance of this type"},
      {"Fixtures.SelfEnum", "Enum underlying type is the enum itself"},
      {"Fixtures.NoValueEnum", "Could not find base type"},
      {"Fixtures.FromMissing", "Could not load file or assembly 'Missing, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null' or one of its dependencies."},
      {"Fixtures.FromAbsent", "Could not resolve type with token 01000005 from typeref (expected class 'System.NoSuchType' in assembly 'System.Private.CoreLib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null')"},
  };
  for (VexaImage* image : {corlib(), types()}) {
    uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_TYPEDEF);
    // Metadata rows count from 1, so the loop includes the last row. Row 1 gives token 0x02000001,
    // and row 0 would be an invalid token.
    for (uint32_t row = 1; row <= rows; row++) {
      VexaError error;
      VexaClass* k = vexa_class_get_checked(image, 0x02000000u | row, &error);
      // The message is copied before the cleanup because the assertion further down still prints
      // it.
      std::string err = is_ok(&error) ? "" : vexa_error_get_message(&error);
      vexa_error_cleanup(&error);
      if (!k) {
        // A failed creation answers null once; the class stays cached with its failure.
        k = vexa_class_get_checked(image, 0x02000000u | row, &error);
        vexa_error_cleanup(&error);
      }
      // Null here means that the second request failed too, so the class was not cached. The text
      // shown is the one saved from the first request.
      ASSERT_NE(k, nullptr) << err;
      // A type in the global namespace gets no leading dot, so its key is just its name.
      std::string full = *k->name_space ? std::string(k->name_space) + "." + k->name : k->name;
      auto it = expected_failures.find(full);
      if (it == expected_failures.end()) {
        EXPECT_FALSE(vexa_class_has_failure(k)) << full << ": " << failure(k);
      } else {
        // The first check covers whether a failure exists, and the exact text is compared just for
        // entries that have one.
        EXPECT_TRUE(vexa_class_has_failure(k) || it->second.empty()) << full;
        if (!it->second.empty()) {
          EXPECT_EQ(failure(k), it->second) << full;
        }
      }
      // Token and image are checked for failed classes as well, since a cached failure must still
      // identify its own row.
      EXPECT_EQ(k->type_token, 0x02000000u | row);
      EXPECT_EQ(k->image, image);
    }
  }
}

// The creator is called directly because vexa_class_get_checked also accepts TypeRef tokens and
// would not treat the last value as a wrong table.
TEST(ClassCreate, InvalidTypedefTokensAreBadImageErrors) {
  const uint32_t rows = vexa_image_get_table_rows(types(), VEXA_TABLE_TYPEDEF);
  // The three values are row zero, one row past the end, and a row number that looks fine but
  // belongs to the TypeRef table.
  for (uint32_t token : {0x02000000u, 0x02000000u | (rows + 1), 0x01000001u}) {
    VexaError error;
    EXPECT_EQ(vexa_class_create_from_typedef(types(), token, &error), nullptr);
    EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_BAD_IMAGE);
    char expected[64];
    // %x does not pad, so the TypeRef token appears as 1000001 and not as 01000001.
    snprintf(expected, sizeof expected, "Invalid typedef token %x", token);
    EXPECT_STREQ(vexa_error_get_message(&error), expected);
    vexa_error_cleanup(&error);
  }
}

// The result is not checked for null, and callers dereference it at once, so pass names that the
// core library is sure to define.
VexaClass* cls(const char* name) { return find(corlib(), name); }

TEST(ClassCreate, ArraysAndPointersGetNamesAndCastClasses) {
  VexaClass* i4 = cls("System.Int32");
  VexaClass* vec = vexa_class_create_array(i4, 1);
  // A bounded array of rank 1 is a different type from a vector: it is named Int32[*] and has type
  // ARRAY, while the vector is Int32[] with SZARRAY.
  VexaClass* bounded = vexa_class_create_bounded_array(i4, 1, 1);
  VexaClass* two = vexa_class_create_array(i4, 2);
  EXPECT_NE(vec, bounded);
  // Asking again with the same element and rank must return the same pointer, which is what allows
  // classes to be compared by address.
  EXPECT_EQ(vec, vexa_class_create_array(i4, 1));
  EXPECT_EQ(two, vexa_class_create_array(i4, 2));
  struct Case {
    VexaClass* klass;
    const char* name;
    uint8_t rank;
    int type;
  } arrays[] = {{vec, "Int32[]", 1, VEXA_TYPE_SZARRAY}, {bounded, "Int32[*]", 1, VEXA_TYPE_ARRAY},
                {two, "Int32[,]", 2, VEXA_TYPE_ARRAY}, {vexa_class_create_array(i4, 3), "Int32[,,]", 3, VEXA_TYPE_ARRAY}};
  for (const Case& c : arrays) {
    EXPECT_STREQ(c.klass->name, c.name);
    EXPECT_EQ(c.klass->rank, c.rank);
    EXPECT_EQ(c.klass->byval_arg.type, c.type);
    EXPECT_EQ(c.klass->class_kind, VEXA_CLASS_ARRAY);
    EXPECT_EQ(c.klass->parent, cls("System.Array"));
    EXPECT_EQ(c.klass->element_class, i4);
    EXPECT_EQ(vexa_class_get_flags(c.klass), 0x2101u);
    EXPECT_FALSE(vexa_class_has_failure(c.klass));
  }
  // The flag follows the element type: an array of strings holds references, an array of Int32
  // does not.
  EXPECT_TRUE(vexa_class_test_flag2(vexa_class_create_array(cls("System.String"), 1), VEXA_CLASS_HAS_REFERENCES));
  EXPECT_FALSE(vexa_class_test_flag2(vec, VEXA_CLASS_HAS_REFERENCES));

  // Rank is checked at full width: 33 and 289 (which would wrap to 33 in a byte) both fail.
  for (uint32_t rank : {33u, 289u}) {
    VexaClass* too_many = vexa_class_create_array(i4, rank);
    // The short name stops at 31 commas, which is how rank 32 would print, for 33 and 289 alike.
    EXPECT_EQ(std::string(too_many->name), "Int32[" + std::string(31, ',') + "]");
    // The message names the full type, whose formatter prints rank - 1 commas.
    EXPECT_EQ(failure(too_many), "System.Int32[" + std::string(32, ',') + "] has too many dimensions.");
  }
  // The array creator takes no error argument: it still returns a class, and the reason is
  // recorded on that class.
  EXPECT_EQ(failure(vexa_class_create_array(cls("System.TypedReference"), 1)),
            "Arrays of System.TypedReference types are invalid.");
  EXPECT_EQ(failure(vexa_class_create_array(find(types(), "Fixtures.RefLike"), 1)),
            "Could not create array type 'Fixtures.RefLike[]'");

  // Arrays and pointers reduce their element differently: Boolean[] keeps System.Boolean, while
  // Boolean* casts as System.Byte. An enum element goes down to its underlying type, so Color[]
  // gives System.Byte.
  struct Cast {
    VexaClass* klass;
    const char* cast;
  } casts[] = {
      {vexa_class_create_array(cls("System.UInt32"), 1), "System.Int32"},
      {vexa_class_create_array(cls("System.Boolean"), 1), "System.Boolean"},
      {vexa_class_create_array(cls("System.UIntPtr"), 1), "System.Int64"},
      {vexa_class_create_array(find(types(), "Fixtures.Color"), 1), "System.Byte"},
      {vexa_class_create_ptr(&cls("System.Boolean")->byval_arg), "System.Byte"},
      {vexa_class_create_ptr(&cls("System.UInt16")->byval_arg), "System.Int16"},
      {vexa_class_create_ptr(&cls("System.String")->byval_arg), "System.String"},
  };
  for (const Cast& c : casts) EXPECT_EQ(text(vexa_type_get_full_name(c.klass->cast_class)), c.cast) << c.klass->name;

  VexaClass* ptr = vexa_class_create_ptr(&i4->byval_arg);
  EXPECT_EQ(ptr, vexa_class_create_ptr(&i4->byval_arg));
  EXPECT_STREQ(ptr->name, "Int32*");
  // This equals the 16 bytes of a bare object plus one 8-byte pointer.
  EXPECT_EQ(ptr->instance_size, 24);
  EXPECT_EQ(ptr->parent, nullptr);
  // No call in this test initialises the class, so it has to come out of the creator already
  // marked.
  EXPECT_TRUE(vexa_class_test_flag(ptr, VEXA_CLASS_INITED));
}

TEST(ClassCreate, FlagsOfPointerGenericAndParameterClasses) {
  VexaClass* plain = find(types(), "Fixtures.Plain");
  // The pointer class's own byval_arg serves as the element of the outer one, which builds a
  // pointer to a pointer to Plain.
  VexaClass* ptr_ptr = vexa_class_create_ptr(&vexa_class_create_ptr(&plain->byval_arg)->byval_arg);
  EXPECT_EQ(vexa_class_get_flags(ptr_ptr), 1u);
  // The class is cached by signature for the life of the process, and a
  // repeated run finds it: one signature per process.
  static VexaMethodSignature* sig = [] {
    VexaMethodSignature* s = vexa_metadata_signature_alloc(nullptr, 0);
    // The signature points into the Int32 class instead of holding a copy, so that class must live
    // as long as the cached signature.
    s->ret = &cls("System.Int32")->byval_arg;
    return s;
  }();
  VexaClass* fn = vexa_class_create_fnptr(sig);
  // A function pointer class answers different flags from the data pointer class above, 0x101
  // against 1.
  EXPECT_EQ(vexa_class_get_flags(fn), 0x101u);
  EXPECT_STREQ(fn->name, "VexaFNPtrFakeClass");
  EXPECT_EQ(fn, vexa_class_create_fnptr(sig));
}

}  // namespace
