// Reflection type names parsed into records: namespaces and nested names,
// escapes, modifiers, generic arguments with their own assembly names, and
// assembly names with their attributes; malformed names fail without
// reading past the text (each text is parsed from an exact-size heap copy,
// so the sanitizer sees any read beyond it).
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "metadata/reflection/type-name-parse.h"
#include "metadata/types/class-internals.h"

namespace {

// An exact-size heap copy of a text, parsed in place and freed with the record.
struct Parsed {
  // The allocation holds the text and its terminator and nothing more, so a read one byte past the
  // terminator already leaves the block.
  explicit Parsed(const std::string& text) : buffer(new char[text.size() + 1]) {
    memcpy(buffer, text.c_str(), text.size() + 1);
    ok = _vexa_reflection_parse_type(buffer, nullptr, false, &info) != 0;
    // Unescaping is applied to a successfully parsed record only. The tests therefore compare
    // unescaped names, such as "A.B" for the text "Ns.A\.B".
    if (ok) vexa_identifier_unescape_info(&info);
  }
  ~Parsed() {
    // The record is released while the buffer it was parsed from still exists. This also runs
    // after a failed parse, so the parser has to leave a record that can be freed in either case.
    vexa_reflection_free_type_info(&info);
    delete[] buffer;
  }
  char* buffer;
  VexaTypeNameParse info;
  bool ok;
};

// Each list cell carries the number itself in its data pointer, not the address of one, hence the
// cast through intptr_t.
std::vector<int> modifiers(const VexaTypeNameParse& info) {
  std::vector<int> out;
  for (GList* cell = info.modifiers; cell; cell = cell->next) out.push_back((int)reinterpret_cast<intptr_t>(cell->data));
  return out;
}

// Puts a "+" before each level, so Outer+Inner+Deepest gives "+Inner+Deepest" and a type that is
// not nested gives an empty string.
std::string nested(const VexaTypeNameParse& info) {
  std::string out;
  for (GList* cell = info.nested; cell; cell = cell->next) out += std::string("+") + static_cast<char*>(cell->data);
  return out;
}

// Callers check type_arguments and its length first, as nothing is checked here. The reference
// points into the parent record and is valid as long as that record is.
const VexaTypeNameParse& arg(const VexaTypeNameParse& info, uint32_t i) {
  return *static_cast<VexaTypeNameParse*>(info.type_arguments->pdata[i]);
}

TEST(TypeNameParse, WellFormedNames) {
  struct Case {
    const char* text;
    // The last unescaped dot before the first "+" ends the namespace: "Ns.Sub.Name" splits into
    // "Ns.Sub" and "Name", but "N.Outer+In.ner" keeps the dot inside the nested name. Without a
    // namespace this is an empty string, not null.
    const char* name_space;
    const char* name;
    const char* nested;
    // The codes follow the order of the text: 0 is "&", -1 is "*", and a positive number is an
    // array rank, so "T[,,]" gives 3. "T[*]" gives two entries, -2 and then 1, which keeps it
    // apart from the plain "T[]".
    std::vector<int> modifiers;
    const char* assembly;  // null: none named
  } cases[] = {
      {"Ns.Sub.Name", "Ns.Sub", "Name", "", {}, nullptr},
      {"Name", "", "Name", "", {}, nullptr},
      {"  Name", "", "Name", "", {}, nullptr},
      {"Ns.A\\.B", "Ns", "A.B", "", {}, nullptr},
      {"N.Outer+Inner+Deepest", "N", "Outer", "+Inner+Deepest", {}, nullptr},
      {"N.Outer+In.ner", "N", "Outer", "+In.ner", {}, nullptr},
      {"A\\+B", "", "A+B", "", {}, nullptr},
      {"A\\", "", "A", "", {}, nullptr},
      {"T&", "", "T", "", {0}, nullptr},
      {"T*&", "", "T", "", {-1, 0}, nullptr},
      {"T**", "", "T", "", {-1, -1}, nullptr},
      {"T[]", "", "T", "", {1}, nullptr},
      {"T[,]", "", "T", "", {2}, nullptr},
      {"T[,,]", "", "T", "", {3}, nullptr},
      {"T[*]", "", "T", "", {-2, 1}, nullptr},
      {"T[*][]", "", "T", "", {-2, 1, 1}, nullptr},
      {"T[]*&", "", "T", "", {1, -1, 0}, nullptr},
      {"N.O+I[]", "N", "O", "+I", {1}, nullptr},
      {"T,Asm", "", "T", "", {}, "Asm"},
      {"T, Asm", "", "T", "", {}, "Asm"},
      {"T[], Asm ", "", "T", "", {1}, "Asm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Parsed p(c.text);
    ASSERT_TRUE(p.ok);
    EXPECT_STREQ(p.info.name_space, c.name_space);
    EXPECT_STREQ(p.info.name, c.name);
    EXPECT_EQ(nested(p.info), c.nested);
    EXPECT_EQ(modifiers(p.info), c.modifiers);
    // Brackets that hold nothing, commas or a star are array modifiers and must not create an
    // argument list.
    EXPECT_EQ(p.info.type_arguments, nullptr);
    if (c.assembly)
      EXPECT_STREQ(p.info.assembly.name, c.assembly);
    else
      EXPECT_EQ(p.info.assembly.name, nullptr);
  }
}

// The second argument has brackets of its own, so the commas inside them belong to its assembly
// name and do not start a third argument. The "[]" after the list applies to G`2, while the one
// after "In" applies to the argument.
TEST(TypeNameParse, GenericArguments) {
  Parsed p("N.G`2[ System.Int32,[Other.T+In[], Asm, Version=1.2.3.4]][]");
  ASSERT_TRUE(p.ok);
  EXPECT_STREQ(p.info.name, "G`2");
  EXPECT_EQ(modifiers(p.info), std::vector<int>{1});
  ASSERT_NE(p.info.type_arguments, nullptr);
  ASSERT_EQ(p.info.type_arguments->len, 2u);
  EXPECT_STREQ(arg(p.info, 0).name_space, "System");
  EXPECT_STREQ(arg(p.info, 0).name, "Int32");
  EXPECT_EQ(arg(p.info, 0).assembly.name, nullptr);
  const VexaTypeNameParse& second = arg(p.info, 1);
  EXPECT_STREQ(second.name_space, "Other");
  EXPECT_STREQ(second.name, "T");
  EXPECT_EQ(nested(second), "+In");
  EXPECT_EQ(modifiers(second), std::vector<int>{1});
  EXPECT_STREQ(second.assembly.name, "Asm");
  // The fourth version number shows that the assembly name was read up to the closing bracket.
  EXPECT_EQ(second.assembly.revision, 4);

  // Argument lists nest, and the count comes from the list itself: neither G nor H has a backquote
  // suffix here.
  Parsed nested_args("G[H[I]]");
  ASSERT_TRUE(nested_args.ok);
  ASSERT_EQ(nested_args.info.type_arguments->len, 1u);
  const VexaTypeNameParse& h = arg(nested_args.info, 0);
  ASSERT_NE(h.type_arguments, nullptr);
  EXPECT_STREQ(arg(h, 0).name, "I");
}

// The rows cover modifiers after "&", stars mixed with commas, argument lists placed after a
// modifier, brackets left open or unmatched, empty names, and assembly names that are empty or end
// in a stray comma or space.
TEST(TypeNameParse, MalformedNamesFail) {
  const char* cases[] = {
      "",         " ",           "T&*",       "T&&",        "T&[]",      "T[*,]",    "T[,*]",    "T[",
      "T[,",      "T[*",         "T[][U]",    "T*[U]",      "T, ",       "T,",       "]",        "T]",
      "&",        "[]",          "G[",        "G[A",        "G[[A",      "G[[A, ",   "G[[A, Asm", "G[[A]x]",
      "G[[A, ]]", "Ns.",         "A+B&&",     "G[,A]",      "G[[A]",     "T,Asm, Version=1.0.0.0,",
      "T, Asm, Version=1.0.0.0 ",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    Parsed p(text);
    EXPECT_FALSE(p.ok);
  }
}

// The error message carries the text that was given. The record is released after the failure too,
// as in the tests above.
TEST(TypeNameParse, CheckedParseReportsTheText) {
  char text[] = "T&&";
  VexaTypeNameParse info;
  VexaError error;
  error_init(&error);
  EXPECT_FALSE(vexa_reflection_parse_type_checked(text, &info, &error));
  EXPECT_FALSE(is_ok(&error));
  EXPECT_STREQ(vexa_error_get_plain_message(&error), "failed parse: T&&");
  vexa_error_cleanup(&error);
  vexa_reflection_free_type_info(&info);
}

// An assembly name alone, from an exact-size copy.
struct Aname {
  // The name record is not initialised here, so its fields mean something only when ok is true.
  explicit Aname(const std::string& text) : buffer(new char[text.size() + 1]) {
    memcpy(buffer, text.c_str(), text.size() + 1);
    ok = assembly_name_to_aname(&name, buffer) != 0;
  }
  ~Aname() { delete[] buffer; }
  char* buffer;
  VexaAssemblyName name;
  bool ok;
};

// Each without_ flag says whether an attribute was absent, not whether its value is empty.
// "Culture=neutral" and "PublicKeyToken=null" both store an empty string but clear their flags,
// and "Version" without a value clears its flag with the numbers left at 0.
TEST(TypeNameParse, AssemblyNames) {
  struct Case {
    const char* text;
    bool ok;
    const char* name;
    // A number too large for the field is capped: 99999999999 becomes INT32_MAX. Parts that are
    // not written stay 0, so "1.2" gives {1, 2, 0, 0}.
    std::vector<int> version;  // major, minor, build, revision
    const char* culture;
    // The token is cut to 16 digits and stored in lower case: "0123456789ABCDEFabcd" becomes
    // "0123456789abcdef".
    const char* token;
    bool without_version, without_culture, without_token;
  } cases[] = {
      {"Asm", true, "Asm", {0, 0, 0, 0}, "", "", true, true, true},
      {"Asm  ", true, "Asm", {0, 0, 0, 0}, "", "", true, true, true},
      {"Asm, Version=1.2", true, "Asm", {1, 2, 0, 0}, "", "", false, true, true},
      {"Asm, Version=1.2, Culture=fr", true, "Asm", {1, 2, 0, 0}, "", "", false, true, true},
      {"Asm, Version=1.2.3.4, Culture=fr-FR, PublicKeyToken=null", true, "Asm", {1, 2, 3, 4}, "fr-FR", "", false, false,
       false},
      {"Asm, Culture=neutral", true, "Asm", {0, 0, 0, 0}, "", "", true, false, true},
      {"Asm, Culture=neutral, Version=1.0.0.0", true, "Asm", {1, 0, 0, 0}, "", "", false, false, true},
      {"Asm, culture = NEUTRAL", true, "Asm", {0, 0, 0, 0}, "", "", true, false, true},
      {"Asm, PublicKeyToken=0123456789ABCDEFabcd", true, "Asm", {0, 0, 0, 0}, "", "0123456789abcdef", true, true,
       false},
      {"Asm, Other=x, Version=5.0.0.0", true, "Asm", {5, 0, 0, 0}, "", "", false, true, true},
      {"Asm, Version", true, "Asm", {0, 0, 0, 0}, "", "", false, true, true},
      {"Asm, Version=99999999999.1.1.1", true, "Asm", {INT32_MAX, 1, 1, 1}, "", "", false, true, true},
      {"\"My Asm\", Version=1.0.0.0", true, "My Asm", {1, 0, 0, 0}, "", "", false, true, true},
      {"\"Open, Version=1.0.0.0", true, "Open, Version=1.0.0.0", {0, 0, 0, 0}, "", "", true, true, true},
      {"Asm, Version=1.0.0.0,", false, nullptr, {}, nullptr, nullptr, false, false, false},
      {"Asm, Version=1.0.0.0 ", false, nullptr, {}, nullptr, nullptr, false, false, false},
      {"Asm\xff", false, nullptr, {}, nullptr, nullptr, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Aname a(c.text);
    ASSERT_EQ(a.ok, c.ok);
    // After a failure the fields are not compared, which is why the failing rows can hold null
    // pointers.
    if (!c.ok) continue;
    EXPECT_STREQ(a.name.name, c.name);
    EXPECT_EQ((std::vector<int>{a.name.major, a.name.minor, a.name.build, a.name.revision}), c.version);
    EXPECT_STREQ(a.name.culture, c.culture);
    EXPECT_STREQ(a.name.public_key_token, c.token);
    EXPECT_EQ(a.name.without_version, c.without_version);
    EXPECT_EQ(a.name.without_culture, c.without_culture);
    EXPECT_EQ(a.name.without_public_key_token, c.without_token);
  }
}

}  // namespace
