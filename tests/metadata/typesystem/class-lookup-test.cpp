// Lookup by name (nested paths, case-insensitive, forwarders and their
// cycle, the name-length limit) and by token (TypeRef resolution and its
// error texts, the texts that name a token's class and assembly).
#include "metadata/image/metadata-tables.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;

// Kept as a call so that each test fetches the image while it runs, not during static
// initialisation.
VexaImage* types() { return fixture("Types.dll"); }

// The name may be a path with "/" between nesting levels; the namespace belongs to the outermost
// type alone.
struct NameCase {
  const char* image;
  const char* name_space;
  const char* name;
  // Selects between the two lookup functions below, and covers the namespace and every nested
  // part: "fixtures" with "outer/INNER" finds Fixtures.Outer+Inner when set and nothing when
  // clear.
  bool ignore_case;
  const char* expect;  // full name in REFLECTION format, or null for not found
};

TEST(ClassLookup, ByNameTable) {
  const NameCase cases[] = {
      {"Types.dll", "Fixtures", "Outer/Inner", false, "Fixtures.Outer+Inner"},
      {"Types.dll", "Fixtures", "Outer/Inner/Deeper", false, "Fixtures.Outer+Inner+Deeper"},
      {"Types.dll", "Fixtures", "Outer/Missing", false, nullptr},
      {"Types.dll", "Fixtures", "Inner", false, nullptr},  // nested types are not in the name cache
      {"Types.dll", "fixtures", "outer/INNER", true, "Fixtures.Outer+Inner"},
      {"Types.dll", "fixtures", "outer/INNER", false, nullptr},
      {"Types.dll", "", "Global", false, "Global"},
      {"corlib", "system", "string", true, "System.String"},
      {"corlib", "System", "string", false, nullptr},
      {"FwdA.dll", "Fwd", "Target", false, "Fwd.Target"},
      {"FwdA.dll", "Fwd", "Target/Nested", false, "Fwd.Target+Nested"},
      {"FwdA.dll", "Fwd", "Loop", false, nullptr},  // FwdA -> FwdC -> FwdA
      {"FwdC.dll", "Fwd", "Loop", false, nullptr},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(std::string(c.name_space) + "." + c.name);
    VexaImage* image = std::string(c.image) == "corlib" ? corlib() : fixture(c.image);
    ASSERT_NE(image, nullptr);
    VexaError error;
    VexaClass* k = c.ignore_case ? vexa_class_from_name_case_checked(image, c.name_space, c.name, &error)
                                 : vexa_class_from_name_checked(image, c.name_space, c.name, &error);
    // Not being found is no error. Even the rows that expect null, including the forwarder loop,
    // must leave the error object ok.
    EXPECT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
    vexa_error_cleanup(&error);
    if (!c.expect) {
      EXPECT_EQ(k, nullptr);
      // Leaves before the full name is read, since there is no class to take it from.
      continue;
    }
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(text(vexa_type_get_full_name(k)), c.expect);
  }
  // The forwarded class is the one its defining assembly creates.
  EXPECT_EQ(find(fixture("FwdA.dll"), "Fwd.Target"), find(fixture("FwdB.dll"), "Fwd.Target"));
  // A base class reached from a third assembly must also end at the class FwdB.dll defines, not at
  // a second copy.
  EXPECT_EQ(find(types(), "Fixtures.Forwarded")->parent, find(fixture("FwdB.dll"), "Fwd.Target"));
}

TEST(ClassLookup, NestedNamesOf1024BytesOrMoreAreNotFound) {
  // The lengths lie just below the limit, at it and far beyond it. No such nested type exists, so
  // 1023 gives the same null through an ordinary failed search.
  for (size_t length : {1023u, 1024u, 4000u}) {
    // "Outer/" takes 6 bytes, so adding length - 6 letters makes the whole name exactly as long as
    // intended.
    std::string name = "Outer/" + std::string(length - 6, 'x');
    VexaError error;
    EXPECT_EQ(vexa_class_from_name_checked(types(), "Fixtures", name.c_str(), &error), nullptr) << length;
    EXPECT_TRUE(is_ok(&error));
  }
}

TEST(ClassLookup, CriticalLoadsAndCachedInteropClasses) {
  EXPECT_EQ(vexa_class_load_from_name(corlib(), "System", "Object"), vexa_defaults.object_class);
  // The try variant answers null for an unknown type, while the plain one, checked at the end of
  // this test, ends the process with a message.
  EXPECT_EQ(vexa_class_try_load_from_name(corlib(), "System", "NoSuchType"), nullptr);
  EXPECT_EQ(vexa_class_try_get_handleref_class(), find(corlib(), "System.Runtime.InteropServices.HandleRef"));
  EXPECT_EQ(vexa_class_try_get_safehandle_class(), find(corlib(), "System.Runtime.InteropServices.SafeHandle"));
  // Without this the comparison above would also pass if both sides were null.
  EXPECT_NE(vexa_class_try_get_handleref_class(), nullptr);
  EXPECT_DEATH(vexa_class_load_from_name(corlib(), "System", "NoSuchType"), "Runtime critical type System.NoSuchType not found");
}

// The TypeRef row of the fixture naming `ns.name`.
uint32_t typeref_token(VexaImage* image, const char* ns, const char* name) {
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_TYPEREF);
  // The decoder takes rows from 0 and tokens count from 1, so r = 0 becomes token 0x01000001.
  for (uint32_t r = 0; r < rows; r++) {
    uint32_t cols[VEXA_TYPEREF_SIZE];
    vexa_metadata_decode_table_row(image, VEXA_TABLE_TYPEREF, (int)r, cols, VEXA_TYPEREF_SIZE);
    // The columns hold offsets into the string heap, so the texts are compared and not the
    // numbers. The scope column is not looked at, and the first matching row wins.
    if (!strcmp(vexa_metadata_string_heap(image, cols[VEXA_TYPEREF_NAME]), name) &&
        !strcmp(vexa_metadata_string_heap(image, cols[VEXA_TYPEREF_NAMESPACE]), ns))
      return 0x01000000u | (r + 1);
  }
  // Zero is never a valid TypeRef token, so callers can test for it before using the result.
  return 0;
}

TEST(ClassLookup, TypeRefResolutionAndErrorTexts) {
  uint32_t object_ref = typeref_token(types(), "System", "Object");
  VexaError error;
  EXPECT_EQ(vexa_class_get_checked(types(), object_ref, &error), vexa_defaults.object_class);

  uint32_t missing = typeref_token(types(), "Nowhere", "Thing");
  ASSERT_NE(missing, 0u);
  EXPECT_EQ(vexa_class_get_checked(types(), missing, &error), nullptr);
  // A missing assembly is reported as a file error. The later case, where the assembly loads but
  // lacks the type, is a type-load error instead.
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_FILE_NOT_FOUND);
  EXPECT_STREQ(vexa_error_get_message(&error),
               "Could not load file or assembly 'Missing, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null' or one "
               "of its dependencies.");
  // The same error object serves several calls here, so it is cleaned after each failure before
  // the next call writes to it.
  vexa_error_cleanup(&error);

  // A type the referenced assembly does not define.
  uint32_t absent = typeref_token(types(), "System", "NoSuchType");
  ASSERT_NE(absent, 0u);
  EXPECT_EQ(vexa_class_get_checked(types(), absent, &error), nullptr);
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_TYPE_LOAD);
  char expected[256];
  snprintf(expected, sizeof expected,
           "Could not resolve type with token %08x from typeref (expected class 'System.NoSuchType' in assembly "
           "'System.Private.CoreLib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null')",
           absent);
  // The plain message is the bare text of the type-load error, and the token in it is padded to
  // eight digits.
  EXPECT_STREQ(vexa_error_get_plain_message(&error), expected);
  vexa_error_cleanup(&error);

  EXPECT_EQ(vexa_class_get_checked(types(), 0x2C000001u, &error), nullptr);
  // The message keeps the table part and drops the row, so 0x2C000001 is printed as 2c000000.
  EXPECT_STREQ(vexa_error_get_message(&error), "Unknown type token 2c000000");
  vexa_error_cleanup(&error);
}

TEST(ClassLookup, TokenTexts) {
  // Despite its name this holds the whole token, table part included.
  const uint32_t plain_row = find(types(), "Fixtures.Plain")->type_token;
  const uint32_t object_ref = typeref_token(types(), "System", "Object");
  const uint32_t missing_ref = typeref_token(types(), "Nowhere", "Thing");
  // The last three rows are tokens that name no class: a TypeSpec, a TypeRef row out of range, and
  // a token of another table. They still give a text, though the assembly text may be empty.
  struct Case {
    uint32_t token;
    const char* klass;
    const char* assembly;
  } cases[] = {
      {plain_row, "Fixtures.Plain", "Types, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"},
      {find(types(), "Global")->type_token, "Global", "Types, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"},
      {object_ref, "System.Object", "System.Private.CoreLib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"},
      {missing_ref, "Nowhere.Thing", "Missing, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"},
      {0x1B000002u, "Typespec 0x1b000002", ""},
      {0x01FFFFFFu, "Invalid type token 0x01ffffff", "Invalid type token 0x01ffffff"},
      {0x04000001u, "Invalid type token 0x04000001", ""},
  };
  for (const Case& c : cases) {
    // The names are read from metadata without loading the type, which is why the TypeRef into the
    // assembly that cannot be found still yields both texts.
    EXPECT_EQ(text(vexa_class_name_from_token(types(), c.token)), c.klass);
    EXPECT_EQ(text(vexa_assembly_name_from_token(types(), c.token)), c.assembly);
  }
}

TEST(ClassLookup, TypeFromTokenReportsTheRecordedFailure) {
  // This class is known to fail, so it is fetched with the helper that also returns failed
  // classes; its token is needed below.
  VexaClass* cycle = find_even_failed(types(), "Fixtures.SelfParent");
  ASSERT_NE(cycle, nullptr);
  VexaError error;
  // The failure was recorded earlier on the class, and this call must hand it on as an error
  // instead of returning the type of a broken class.
  EXPECT_EQ(vexa_type_get_checked(types(), cycle->type_token, nullptr, &error), nullptr);
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_TYPE_LOAD);
  EXPECT_STREQ(vexa_error_get_plain_message(&error), "Cycle found while resolving parent");
  vexa_error_cleanup(&error);
  VexaClass* plain = find(types(), "Fixtures.Plain");
  // The answer is the address of the class's own byval_arg, not an equal copy.
  EXPECT_EQ(vexa_type_get_checked(types(), plain->type_token, nullptr, &error), &plain->byval_arg);
}

}  // namespace
