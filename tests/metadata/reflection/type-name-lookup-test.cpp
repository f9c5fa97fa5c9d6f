// Parsed type names resolved in a fixture assembly and the core library:
// nested names, letter case, generic instances (arguments qualified by their
// own assembly), modifiers, the core-library fallback, assembly names that
// name the search, and the errors of binding; then the internal call that
// finds a type by its name, with and without throwing.
#include <string.h>

#include <string>

#include <gtest/gtest.h>

#include "metadata/objects/icall-raw.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/reflection/type-name-lookup.h"
#include "metadata/types/class-internals.h"
#include "metadata/typesystem/object-fixture.h"

namespace {

using TypeNameLookup = obj_test::HandleScopeTest;

// This is the image that most lookups here start from. The tests that need it first assert that it
// is not null, so a fixture that failed to load stops them early instead of showing up as a row of
// missing types.
VexaImage* names() { return ts_test::fixture("ReflectionNames.dll"); }

// The reflection name of a type, "<null>" for none.
std::string name_of(VexaType* type) {
  return type ? ts_test::text(vexa_type_get_name_full(type, VEXA_TYPE_NAME_FORMAT_FULL_NAME)) : "<null>";
}

// Both results are kept because a missing type and a failed lookup are different outcomes: the
// first is "<null>" with error false, the second sets error.
struct Lookup {
  std::string found;
  bool error;
};

// Parses the text and resolves the record with one shared VexaError. The name is turned into a
// std::string before the record and the buffer go away, so the returned value depends on neither.
Lookup look_up(const char* text, VexaImage* image, bool ignorecase) {
  // The parser takes writable text, so it gets a private copy, which has to outlive the record
  // that is freed below.
  std::string copy = text;
  VexaTypeNameParse info;
  VexaError error;
  error_init(&error);
  // This marker stays when parsing fails, which keeps a text the parser refused apart from a
  // well-formed name that resolves to nothing ("<null>").
  Lookup out{"<unparsed>", false};
  if (vexa_reflection_parse_type_checked(copy.data(), &info, &error)) {
    VexaType* type =
        _vexa_reflection_get_type_from_info(vexa_alc_get_default(), &info, image, ignorecase, true, &error);
    // The error state has to be read here, before the cleanup below.
    out = {name_of(type), !is_ok(&error)};
  }
  // Cleanup and release run on both paths, so a failed parse also hands its record to
  // vexa_reflection_free_type_info.
  vexa_error_cleanup(&error);
  vexa_reflection_free_type_info(&info);
  return out;
}

// A successful case-insensitive lookup reports the declared spelling: "names.deep.OUTER+inner"
// comes back as "Names.Deep.Outer+Inner", while the same text with ignorecase false finds nothing.
TEST_F(TypeNameLookup, NamesResolveInTheImageAndTheCoreLibrary) {
  ASSERT_NE(names(), nullptr);
  struct Case {
    const char* text;
    bool ignorecase;
    const char* found;
  } cases[] = {
      {"Names.Deep.Outer", false, "Names.Deep.Outer"},
      {"TopLevel", false, "TopLevel"},
      {"Names.Deep.Outer+Inner+Deepest", false, "Names.Deep.Outer+Inner+Deepest"},
      {"names.deep.OUTER+inner", true, "Names.Deep.Outer+Inner"},
      {"names.deep.OUTER+inner", false, "<null>"},
      {"Names.Deep.Outer+Missing", false, "<null>"},
      {"Names.Deep.Outer[]", false, "Names.Deep.Outer[]"},
      {"Names.Deep.Outer[,]", false, "Names.Deep.Outer[,]"},
      {"Names.Deep.Outer[*]", false, "Names.Deep.Outer[*]"},
      {"Names.Deep.Point*&", false, "Names.Deep.Point*&"},
      {"Names.Deep.Pair`2[System.Int32,[Names.Deep.Point, ReflectionNames]][]", false,
       "Names.Deep.Pair`2[[System.Int32, System.Private.CoreLib, Version=1.0.0.0, Culture=neutral, "
       "PublicKeyToken=null],[Names.Deep.Point, ReflectionNames, Version=1.2.3.4, Culture=neutral, "
       "PublicKeyToken=null]][]"},
      // Not in the fixture: found in the core library, unless an assembly is named.
      {"System.Int32", false, "System.Int32"},
      {"System.Int32, ReflectionNames", false, "<null>"},
      {"Names.Deep.Outer, ReflectionNames, Version=1.2.3.4", false, "Names.Deep.Outer"},
      {"Names.Deep.Outer, NoSuchAssembly", false, "<null>"},
      {"System.Object+Nothing", false, "<null>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The fixture image is passed for each row, so a bare "System.Int32" can succeed by the
    // fallback alone. Adding ", ReflectionNames" names the place to search, and the same type is
    // then not found.
    Lookup got = look_up(c.text, names(), c.ignorecase);
    EXPECT_EQ(got.found, c.found);
    // Not finding a type is no error at this level, even for a named assembly that does not exist.
    EXPECT_FALSE(got.error);
  }
}

// Both texts are well formed, so parsing must succeed and the error must come from binding. Pair`2
// needs two arguments and gets one; TopLevel takes none and gets one.
TEST_F(TypeNameLookup, BindingErrorsAreReturned) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"Names.Deep.Pair`2[System.Int32]",
       "The generic type definition needs 2 type arguments, but was instantiated with 1 "},
      {"TopLevel[System.Int32]", "Cannot bind generic parameters of a non-generic type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string copy = c.text;
    VexaTypeNameParse info;
    VexaError error;
    error_init(&error);
    ASSERT_TRUE(vexa_reflection_parse_type_checked(copy.data(), &info, &error));
    EXPECT_EQ(vexa_reflection_get_type_internal(vexa_alc_get_default(), nullptr, names(), &info, false, true, &error),
              nullptr);
    ASSERT_FALSE(is_ok(&error));
    // The whole message is compared, including the space that ends the first one after the
    // argument count.
    EXPECT_STREQ(vexa_error_get_plain_message(&error), c.message);
    vexa_error_cleanup(&error);
    vexa_reflection_free_type_info(&info);
  }
}

TEST_F(TypeNameLookup, FromNameParsesACopyAndIgnoresMalformedNames) {
  const char text[] = "Names.Deep.Outer+Inner[]";
  // No error_init here: the is_ok check at the end of the test relies on the call setting the
  // error up itself.
  VexaError error;
  EXPECT_EQ(name_of(vexa_reflection_type_from_name_checked(text, vexa_alc_get_default(), names(), &error)),
            "Names.Deep.Outer+Inner[]");
  EXPECT_STREQ(text, "Names.Deep.Outer+Inner[]");
  // The checked parser reports "T&&" as an error; this entry point answers the same text with null
  // and leaves the error clear.
  EXPECT_EQ(vexa_reflection_type_from_name_checked("T&&", vexa_alc_get_default(), names(), &error), nullptr);
  EXPECT_TRUE(is_ok(&error));
}

// The internal call (no managed caller is found here, so names without an
// assembly part search the core library).
TEST_F(TypeNameLookup, InternalCallFindsATypeObject) {
  // The pairs of rows differ in throw_on_error alone. "No.Such.Type" leaves code 0 without it and
  // a type-load error with it; "T&&" likewise goes from 0 to an argument error, so a malformed
  // name and a missing type stay distinguishable.
  struct Case {
    const char* text;
    bool throw_on_error, ignore_case;
    const char* found;  // the type object's type, or "<null>"
    int error;          // the error code left (0: none)
  } cases[] = {
      {"System.Int32", false, false, "System.Int32", 0},
      {"system.INT32", false, true, "System.Int32", 0},
      {"Names.Deep.Outer+Inner, ReflectionNames", false, false, "Names.Deep.Outer+Inner", 0},
      {"No.Such.Type", false, false, "<null>", 0},
      {"No.Such.Type", true, false, "<null>", VEXA_ERROR_TYPE_LOAD},
      {"Names.Deep.Outer, NoSuchAssembly", true, false, "<null>", VEXA_ERROR_TYPE_LOAD},
      {"T&&", false, false, "<null>", 0},
      {"T&&", true, false, "<null>", VEXA_ERROR_ARGUMENT},
  };
  ASSERT_NE(names(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string copy = c.text;
    // The call receives the address of this pointer, and the type object is read back from it.
    // Starting at null makes "nothing found" visible as "<null>".
    VexaObject* slot = nullptr;
    VexaError error;
    error_init(&error);
    ves_icall_System_RuntimeTypeHandle_internal_from_name(copy.data(), nullptr, &slot, c.throw_on_error,
                                                          c.ignore_case, &error);
    EXPECT_EQ(copy, c.text) << "the caller's text is left as it was";
    // Reads the pointer stored directly behind the object header, which relies on the type object
    // having its VexaType* as the first field. A change to that layout breaks this read.
    EXPECT_EQ(name_of(slot ? static_cast<VexaType*>(*reinterpret_cast<void**>(reinterpret_cast<uint8_t*>(slot) +
                                                                                sizeof(VexaObject)))
                           : nullptr),
              c.found);
    EXPECT_EQ(is_ok(&error) ? 0 : vexa_error_get_error_code(&error), c.error);
    vexa_error_cleanup(&error);
  }
}

}  // namespace
