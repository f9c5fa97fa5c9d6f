// Assembly names: the parser, formatter and comparison tables, public-key
// tokens against SHA-1 test vectors, the fill from an image's Assembly row and
// the probing-safety predicate.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "eglib/glib.h"
#include "metadata/loader/assembly-name.h"
#include "metadata/loader/assembly.h"
#include "metadata/image-fixture.h"
#include "platform/commoncrypto.h"

namespace {

// Owns a name whose strings were allocated by the parser or by a copying fill, and frees them at
// the end of the scope. Names from make() borrow their strings and must not be put in here.
struct Name {
  // Starts zeroed so that the destructor has null pointers to free when a test ends before the
  // name was filled.
  VexaAssemblyName n{};
  ~Name() { vexa_assembly_name_free_internal(&n); }
};

// Copies the formatted text into a string and frees the original, which belongs to the caller.
std::string stringify(const VexaAssemblyName* n) {
  char* s = vexa_stringify_assembly_name(n);
  std::string r = s;
  vexaeg_g_free(s);
  return r;
}

// Builds a name without allocating: name and culture keep the pointers passed in, which have to
// outlive the result, and only the token is copied. An empty culture means neutral, while a null
// one means that none was given; the comparison tests depend on the difference.
VexaAssemblyName make(const char* name, int32_t ma, int32_t mi, int32_t b, int32_t r, const char* culture = "",
                      const char* token = "") {
  VexaAssemblyName n{};
  n.name = name;
  n.culture = culture;
  n.major = ma;
  n.minor = mi;
  n.build = b;
  n.revision = r;
  // Cuts a longer token to the size of the field and always ends it with a zero byte.
  snprintf(n.public_key_token, sizeof n.public_key_token, "%s", token);
  return n;
}

// The 16-byte ECMA standard key and an RSA key blob (64-bit modulus) with and
// without the 12-byte strong-name header in front.
const char kEcmaKey[] = "00000000000000000400000000000000";
const char kRsaBlob[] = "0602000000240000525341314000000001000100a1b2c3d4e5f60718";
const char kHeader[] = "002400000480000094000000";

// Reads two digits at a time and ignores an odd last digit. std::stoi throws when a pair does not
// start like a number, so it is meant for well-formed text only.
std::vector<uint8_t> hex_bytes(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back((uint8_t)std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// The token computed independently: last eight SHA-1 bytes, reversed, in hex.
std::string expected_token(const std::vector<uint8_t>& key) {
  unsigned char md[CC_SHA1_DIGEST_LENGTH];
  CC_SHA1(key.data(), (CC_LONG)key.size(), md);
  std::string s;
  char buf[3];
  for (int i = 0; i < 8; i++) {
    // The digest has 20 bytes, so i = 0 takes the last one, md[19], and i = 7 takes md[12]. The
    // buffer holds two digits and the terminator.
    snprintf(buf, sizeof buf, "%02x", md[19 - i]);
    s += buf;
  }
  return s;
}

// Keys are matched without regard to case and spaces around the pieces are dropped. With a version
// given, missing build and revision read as -1; without one, all four parts are 0.
// "Culture=neutral" gives an empty string, a text without a culture gives null. A public key
// yields a token but does not count as a given token.
TEST(AssemblyNameParse, AcceptedTexts) {
  struct Case {
    const char* text;
    const char* name;
    int32_t major, minor, build, revision;
    const char* culture;  // null: none given
    const char* token;
    uint32_t flags;
    int32_t arch;
    bool version_given, token_given;
  } cases[] = {
      {"Foo, Version=1.2, Culture=neutral, PublicKeyToken=null", "Foo", 1, 2, -1, -1, "", "", 0, 0, true, true},
      {"Foo, Version=1.2.65535.65535", "Foo", 1, 2, 65535, 65535, nullptr, "", 0, 0, true, false},
      {"Foo, Version=65534.65534.0", "Foo", 65534, 65534, 0, -1, nullptr, "", 0, 0, true, false},
      {"Foo", "Foo", 0, 0, 0, 0, nullptr, "", 0, 0, false, false},
      {"  Foo  ,  Culture = fr-FR ", "Foo", 0, 0, 0, 0, "fr-FR", "", 0, 0, false, false},
      {"Foo, PublicKeyToken=null", "Foo", 0, 0, 0, 0, nullptr, "", 0, 0, false, true},
      {"Foo, PublicKeyToken=B7791F9192EBF622", "Foo", 0, 0, 0, 0, nullptr, "b77a5c561934e089", 0, 0, false, true},
      {"Foo, publickeytoken='B7791F9192EBF622'", "Foo", 0, 0, 0, 0, nullptr, "b77a5c561934e089", 0, 0, false, true},
      {"Foo, Bar=Baz", "Foo", 0, 0, 0, 0, nullptr, "", 0, 0, false, false},
      {"Foo, =x, Culture=de", "Foo", 0, 0, 0, 0, "de", "", 0, 0, false, false},
      {"\"Foo Bar\", Version=\"3.4\"", "Foo Bar", 3, 4, -1, -1, nullptr, "", 0, 0, true, false},
      {"Foo, Version=1.0, Culture=neutral, PublicKeyToken=b77a5c561934e089, Retargetable=Yes", "Foo", 1, 0, -1, -1,
       "", "b77a5c561934e089", 0x100, 0, true, true},
      {"Foo, Retargetable='no', Version=1.0, Culture=en, PublicKeyToken=null", "Foo", 1, 0, -1, -1, "en", "", 0, 0,
       true, true},
      {"Foo, ProcessorArchitecture=amd64", "Foo", 0, 0, 0, 0, nullptr, "", 4u << 4, 4, false, false},
      {"Foo, ProcessorArchitecture=\"MSIL\"", "Foo", 0, 0, 0, 0, nullptr, "", 1u << 4, 1, false, false},
      {"Foo, PublicKey=00000000000000000400000000000000", "Foo", 0, 0, 0, 0, nullptr, "b77a5c561934e089", 0, 0,
       false, false},
      // The sixth piece keeps its commas; an unknown key swallows them.
      {"Foo, A=1, B=2, C=3, D=4, E=5, Version=9.9", "Foo", 0, 0, 0, 0, nullptr, "", 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Name n;
    // Both flags start as the opposite of what is expected, so a parser that left one of them
    // unwritten would fail the case.
    bool version_given = !c.version_given, token_given = !c.token_given;
    // The third argument is false, so no key is kept: the public key has to be null even for the
    // text that gives one, and only the token made from it remains.
    ASSERT_TRUE(vexa_assembly_name_parse_full(c.text, &n.n, false, &version_given, &token_given));
    EXPECT_STREQ(n.n.name, c.name);
    EXPECT_EQ(n.n.major, c.major);
    EXPECT_EQ(n.n.minor, c.minor);
    EXPECT_EQ(n.n.build, c.build);
    EXPECT_EQ(n.n.revision, c.revision);
    if (c.culture) EXPECT_STREQ(n.n.culture, c.culture);
    else EXPECT_EQ(n.n.culture, nullptr);
    EXPECT_STREQ(n.n.public_key_token, c.token);
    // The architecture is reported twice, as a number in arch and shifted left by four bits in
    // flags: amd64 is 4 in the one and 4 << 4 = 64 in the other.
    EXPECT_EQ(n.n.flags, c.flags);
    EXPECT_EQ(n.n.arch, c.arch);
    EXPECT_EQ(n.n.public_key, nullptr);
    EXPECT_EQ(version_given, c.version_given);
    EXPECT_EQ(token_given, c.token_given);
  }
}

// Shows the limits from the outside. Major and minor stop at 65534, build and revision at 65535,
// and a version has two to four parts. No known key may come twice, and a key and a token exclude
// each other in either order. Retargetable needs version, culture and token all present: the same
// text with only the first two is refused.
TEST(AssemblyNameParse, RefusedTexts) {
  const char* cases[] = {
      "",
      "   ",
      ", Version=1.0",
      "Fo/o",
      "Fo\\o",
      "C:Foo",
      "Foo, Version=65535.0",
      "Foo, Version=1.65535",
      "Foo, Version=1.2.65536",
      "Foo, Version=1",
      "Foo, Version=1.2.3.4.5",
      "Foo, Version=1..2",
      "Foo, Version=1.2.",
      "Foo, Version=-1.2",
      "Foo, Version=1.x",
      "Foo, Version=99999999999.1",
      "Foo, Version=",
      "Foo, Version=1.0, Version=2.0",
      "Foo, Culture=en, Culture=fr",
      "Foo, Culture=",
      "Foo, Bar",
      "Foo, PublicKey=null",
      "Foo, PublicKey=0",
      "Foo, PublicKeyToken=b77a5c561934e08",
      "Foo, PublicKeyToken=b77a5c561934e0899",
      "Foo, PublicKeyToken=",
      "Foo, PublicKeyToken=null, PublicKeyToken=null",
      "Foo, PublicKey=00000000000000000400000000000000, PublicKeyToken=null",
      "Foo, PublicKeyToken=null, PublicKey=00000000000000000400000000000000",
      "Foo, Retargetable=Yes",
      "Foo, Retargetable=Yes, Version=1.0, Culture=neutral",
      "Foo, Retargetable=maybe, Version=1.0, Culture=neutral, PublicKeyToken=null",
      "Foo, Retargetable=no, Retargetable=no, Version=1.0, Culture=neutral, PublicKeyToken=null",
      "Foo, ProcessorArchitecture=Sparc",
      "Foo, ProcessorArchitecture=X86, ProcessorArchitecture=X86",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    VexaAssemblyName n;
    // The name is filled with a pattern and kept in a plain struct, not in Name, whose destructor
    // would pass pointers made of that pattern to the free function if the parser had not written
    // them.
    memset(&n, 0x5A, sizeof n);
    // Both start as true, so the checks below prove that a refused text clears them, whatever part
    // of it had been read before.
    bool version_given = true, token_given = true;
    EXPECT_FALSE(vexa_assembly_name_parse_full(text, &n, false, &version_given, &token_given));
    EXPECT_FALSE(version_given);
    EXPECT_FALSE(token_given);
  }
  // A missing text is refused like a malformed one.
  VexaAssemblyName n{};
  EXPECT_FALSE(vexa_assembly_name_parse(nullptr, &n));
}

// Takes one valid blob, with and without the header, and damages a single property in most of the
// other cases: length, type, version, magic, digits. A text with a bad key is refused as a whole.
TEST(AssemblyNameParse, PublicKeyTextsBecomeBlobsAndTokens) {
  struct Case {
    std::string key;
    bool ok;
  } cases[] = {
      {kRsaBlob, true},
      {std::string(kHeader) + kRsaBlob, true},
      {std::string(kRsaBlob).substr(0, 54), false},              // shorter than the bit length says
      {std::string(kRsaBlob) + "00", false},                      // longer than the bit length says
      {"07" + std::string(kRsaBlob).substr(2), false},            // not a public key blob
      {"0603" + std::string(kRsaBlob).substr(4), false},          // wrong version
      {std::string(kRsaBlob).substr(0, 16) + "52534132" + std::string(kRsaBlob).substr(24), false},  // not RSA1
      {std::string(kRsaBlob).substr(0, 40) + "zz" + std::string(kRsaBlob).substr(42), false},  // not hex
      {"0602000000240000525341", false},                          // under 16 bytes
      {std::string(kHeader).substr(0, 24), false},                // a header alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::string text = "Foo, PublicKey=" + c.key;
    Name n;
    // Here the third argument is true, so the key is kept in the name. The two output flags are
    // optional and may be null.
    ASSERT_EQ(vexa_assembly_name_parse_full(text.c_str(), &n.n, true, nullptr, nullptr), c.ok);
    // A refused key leaves nothing to compare; the return value was the whole check.
    if (!c.ok) continue;
    std::vector<uint8_t> bytes = hex_bytes(c.key);
    ASSERT_NE(n.n.public_key, nullptr);
    // Blob form: one length byte (under 128), then the key bytes, header included.
    EXPECT_EQ(n.n.public_key[0], bytes.size());
    // Skips the length byte. The blob without header has 28 bytes and the one with it 40, so one
    // byte is enough for the length in both cases.
    EXPECT_EQ(0, memcmp(n.n.public_key + 1, bytes.data(), bytes.size()));
    // The hash runs over the key exactly as it was given, so the same RSA blob has one token with
    // the header and another without it.
    EXPECT_EQ(n.n.public_key_token, expected_token(bytes));
  }
  // Without keep-key the token stays and the blob is dropped.
  Name n;
  std::string text = std::string("Foo, PublicKey=") + kRsaBlob;
  // The short form of the parser works without the keep-key argument: it drops the key but still
  // derives the token from it.
  ASSERT_TRUE(vexa_assembly_name_parse(text.c_str(), &n.n));
  EXPECT_EQ(n.n.public_key, nullptr);
  EXPECT_EQ(n.n.public_key_token, expected_token(hex_bytes(kRsaBlob)));
}

// Uses fixed texts as expected values, where the parser tests compute theirs with
// expected_token(). An error shared by that helper and the runtime would show up here.
TEST(AssemblyNamePublicKeyToken, MatchesSha1TestVectors) {
  // FIPS 180 vectors: SHA-1("") = da39…0709, SHA-1("abc") = a999…d89d; the
  // token is the digest's last eight bytes in reverse order.
  char token[VEXA_PUBLIC_KEY_TOKEN_LENGTH];
  // The digest of the empty input ends in 95 60 18 90 af d8 07 09, which read backwards gives the
  // token below. The length of 0 is what makes the input empty.
  vexa_assembly_public_key_token(reinterpret_cast<const uint8_t*>(""), 0, token);
  EXPECT_STREQ(token, "0907d8af90186095");
  vexa_assembly_public_key_token(reinterpret_cast<const uint8_t*>("abc"), 3, token);
  EXPECT_STREQ(token, "9dd8d09c6cc25078");
  std::vector<uint8_t> ecma = hex_bytes(kEcmaKey);
  // The same key as hexadecimal text stands in the table of accepted names, with this same token
  // as the expected result.
  vexa_assembly_public_key_token(ecma.data(), (uint32_t)ecma.size(), token);
  EXPECT_STREQ(token, "b77a5c561934e089");
}

// Covers the parts that the formatter adds, replaces or leaves out: an empty culture is written as
// neutral and an empty token as null, and Retargetable appears only when its flag is set.
TEST(AssemblyNameFormat, Texts) {
  VexaAssemblyName plain = make("Foo", 1, 2, 3, 4);
  EXPECT_EQ(stringify(&plain), "Foo, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null");

  VexaAssemblyName full = make("Foo", 1, 0, 0, 0, "fr", "b77a5c561934e089");
  full.flags = VEXA_ASSEMBLYREF_RETARGETABLE;
  EXPECT_EQ(stringify(&full), "Foo, Version=1.0.0.0, Culture=fr, PublicKeyToken=b77a5c561934e089, Retargetable=Yes");

  // The leading space would be lost when the text is parsed again, so the name is put in quotes. A
  // null culture is written as neutral, like an empty one.
  VexaAssemblyName spaced = make(" Foo", 0, 0, 0, 0, nullptr);
  spaced.without_version = true;
  spaced.without_public_key_token = true;
  EXPECT_EQ(stringify(&spaced), "\" Foo\", Culture=neutral");
  // Each without_ field removes its own part of the text. With all three set only the quoted name
  // is left.
  spaced.without_culture = true;
  EXPECT_EQ(stringify(&spaced), "\" Foo\"");

  Name parsed;
  ASSERT_TRUE(vexa_assembly_name_parse("Foo, Version=1.2", &parsed.n));
  // Parts that were not given are written as -1 and not left out, so a name with a short version
  // does not come back as the text it was parsed from.
  EXPECT_EQ(stringify(&parsed.n), "Foo, Version=1.2.-1.-1, Culture=neutral, PublicKeyToken=null");
}

// Holds for texts already in the formatter's own shape: all four version parts, the keys in its
// order, a token in lower case and no Retargetable=No.
TEST(AssemblyNameFormat, ParsedNamesRoundTrip) {
  const char* texts[] = {
      "Foo, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null",
      "Foo.Bar, Version=65534.0.65535.65535, Culture=de-DE, PublicKeyToken=b77a5c561934e089",
      "Foo, Version=1.0.0.0, Culture=fr, PublicKeyToken=0123456789abcdef, Retargetable=Yes",
  };
  for (const char* text : texts) {
    Name n;
    ASSERT_TRUE(vexa_assembly_name_parse(text, &n.n)) << text;
    EXPECT_EQ(stringify(&n.n), text);
  }
}

TEST(AssemblyNameCompare, EqualityTable) {
  struct Case {
    VexaAssemblyName l, r;
    uint32_t flags;
    bool equal;
  } cases[] = {
      {make("Foo", 1, 0, 0, 0), make("Foo", 1, 0, 0, 0), 0, true},
      {make("Foo", 1, 0, 0, 0), make("Foo", 2, 0, 0, 0), 0, false},
      {make("Foo", 1, 0, 0, 0), make("Foo", 2, 0, 0, 0), VEXA_ANAME_EQ_IGNORE_VERSION, true},
      {make("Foo", 0, 0, 0, 0), make("Foo", 2, 0, 0, 0), 0, true},
      {make("Foo", 2, 0, 0, 0), make("Foo", 0, 0, 0, 0), 0, true},
      {make("Foo", 1, 2, -1, -1), make("Foo", 1, 2, 0, 0), 0, false},
      {make("Foo", 1, 0, 0, 0), make("foo", 1, 0, 0, 0), 0, false},
      {make("Foo", 1, 0, 0, 0), make("foo", 1, 0, 0, 0), VEXA_ANAME_EQ_IGNORE_CASE, true},
      {make("Foo", 1, 0, 0, 0), make("Bar", 1, 0, 0, 0), VEXA_ANAME_EQ_MASK, false},
      {make("Foo", 1, 0, 0, 0, "fr"), make("Foo", 1, 0, 0, 0, "de"), VEXA_ANAME_EQ_MASK, false},
      {make("Foo", 1, 0, 0, 0, "fr"), make("Foo", 1, 0, 0, 0, "FR"), 0, false},
      {make("Foo", 1, 0, 0, 0, nullptr), make("Foo", 1, 0, 0, 0, "de"), 0, true},
      {make("Foo", 1, 0, 0, 0, ""), make("Foo", 1, 0, 0, 0, "de"), 0, false},
      {make("Foo", 1, 0, 0, 0, "", "b77a5c561934e089"), make("Foo", 1, 0, 0, 0, "", "B7791F9192EBF622"), 0, true},
      {make("Foo", 1, 0, 0, 0, "", "b77a5c561934e089"), make("Foo", 1, 0, 0, 0, "", "0123456789abcdef"), 0, false},
      {make("Foo", 1, 0, 0, 0, "", "b77a5c561934e089"), make("Foo", 1, 0, 0, 0, "", "0123456789abcdef"),
       VEXA_ANAME_EQ_IGNORE_PUBKEY, true},
      {make("Foo", 1, 0, 0, 0, "", "b77a5c561934e089"), make("Foo", 1, 0, 0, 0, "", ""), 0, true},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
    // The cases have no text to show, so a failure is traced by its index in the table.
    SCOPED_TRACE(i);
    EXPECT_EQ(vexa_assembly_names_equal_flags(&cases[i].l, &cases[i].r, cases[i].flags), cases[i].equal);
  }
  // A name that is null is an answer, not an error: the comparison is false on both sides, even
  // though all the other fields agree.
  VexaAssemblyName unnamed = make(nullptr, 0, 0, 0, 0);
  VexaAssemblyName foo = make("Foo", 0, 0, 0, 0);
  EXPECT_FALSE(vexa_assembly_names_equal(&unnamed, &foo));
  EXPECT_FALSE(vexa_assembly_names_equal(&foo, &unnamed));
}

// Characters after the sixteenth are not looked at, so the endings xx and yy do not matter. The
// last pair differs only in the sixteenth, which shows that the comparison does reach it.
TEST(AssemblyNameCompare, TokensCompareSixteenCharactersIgnoringCase) {
  EXPECT_TRUE(vexa_public_tokens_are_equal("b77a5c561934e089", "B7791F9192EBF622"));
  EXPECT_TRUE(vexa_public_tokens_are_equal("b77a5c561934e089xx", "b77u5v528840s837nx"));
  EXPECT_FALSE(vexa_public_tokens_are_equal("b77a5c561934e089", "b7744c487161c7db"));
}

TEST(AssemblyNameCompare, CandidateMustBeAtLeastTheWantedVersion) {
  struct Case {
    VexaAssemblyName wanted, candidate;
    bool match;
  } cases[] = {
      {make("Foo", 1, 5, 0, 0), make("Foo", 2, 0, 0, 0), true},
      {make("Foo", 1, 5, 0, 0), make("Foo", 1, 4, 9, 9), false},
      {make("Foo", 1, 5, 0, 0), make("Foo", 1, 5, 0, 0), true},
      {make("Foo", 1, 5, 2, 0), make("Foo", 1, 5, 1, 7), false},
      {make("Foo", 1, 5, -1, -1), make("Foo", 1, 5, 0, 0), true},  // a missing build is -1
      {make("Foo", 1, 0, 0, 0, "", "b77a5c561934e089"), make("Foo", 1, 0, 0, 0, "", "0123456789abcdef"), true},
      {make("Foo", 1, 0, 0, 0, "fr"), make("Foo", 3, 0, 0, 0, "de"), false},
      {make("Foo", 1, 0, 0, 0), make("Bar", 3, 0, 0, 0), false},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(vexa_assembly_check_name_match(&cases[i].wanted, &cases[i].candidate), cases[i].match);
  }
}

// The predicate is the version rule above applied to the name inside an assembly. Its arguments
// come the other way round: the candidate first, the wanted name second.
TEST(AssemblyNameCompare, PredicateReadsTheCandidateAssemblysName) {
  VexaAssembly candidate{};
  VexaAssemblyName wanted = make("Foo", 1, 5, 0, 0);
  candidate.aname = make("Foo", 2, 0, 0, 0);
  EXPECT_TRUE(vexa_assembly_candidate_predicate_sn_same_name(&candidate, &wanted));
  candidate.aname = make("Foo", 1, 4, 9, 9);
  EXPECT_FALSE(vexa_assembly_candidate_predicate_sn_same_name(&candidate, &wanted));
}

// A null struct breaks a precondition and ends the process, unlike a struct with a null name,
// which just compares as different. The statements run in a child process, and the text is matched
// against what it writes to its error output, so it follows the wording of the checks in the
// runtime.
TEST(AssemblyNameCompareDeathTest, MissingNamesAreInternalErrors) {
  VexaAssemblyName foo = make("Foo", 0, 0, 0, 0);
  VexaAssembly candidate{};
  EXPECT_DEATH(vexa_assembly_names_equal_flags(nullptr, &foo, 0), "l != NULL");
  EXPECT_DEATH(vexa_assembly_names_equal_flags(&foo, nullptr, 0), "r != NULL");
  EXPECT_DEATH(vexa_assembly_candidate_predicate_sn_same_name(&candidate, nullptr), "wanted_name != NULL");
}

// Name and culture must each be a single path component. "." and ".." are refused but "..." is an
// ordinary file name. The name is required, whereas an empty or null culture is fine because it
// stands for a neutral assembly.
TEST(AssemblyNameProbing, UnsafePathComponentsAreRefused) {
  struct Case {
    const char* name;
    const char* culture;
    bool safe;
  } cases[] = {
      {"Foo", "", true},          {"Foo", nullptr, true},        {"Foo.Bar", "fr-FR", true},
      {"...", "", true},          {"Foo", "..", false},          {"Foo", ".", false},
      {"Foo", "fr/../..", false}, {"Foo", "fr\\x", false},       {"..", "", false},
      {".", "", false},           {"a/b", "", false},            {"a\\b", "", false},
      {"", "", false},            {nullptr, "", false},
  };
  for (const Case& c : cases) {
    // A std::string must not be built from a null pointer, so null names and cultures are replaced
    // by a readable text for the trace.
    SCOPED_TRACE(std::string(c.name ? c.name : "(null)") + " / " + (c.culture ? c.culture : "(null)"));
    VexaAssemblyName n = make(c.name, 0, 0, 0, 0, c.culture);
    EXPECT_EQ(vexa_assembly_name_is_safe_for_probing(&n), c.safe);
  }
  // Unlike the comparison functions, the predicate takes a null name and answers false.
  EXPECT_FALSE(vexa_assembly_name_is_safe_for_probing(nullptr));
  // A parsed name may carry an unsafe culture: the parser does not judge paths.
  Name parsed;
  // Parsing succeeds with this culture, so whoever builds a path from a parsed name has to ask the
  // predicate first.
  ASSERT_TRUE(vexa_assembly_name_parse("Foo, Culture=../../etc", &parsed.n));
  EXPECT_FALSE(vexa_assembly_name_is_safe_for_probing(&parsed.n));
}

// Builds small images in memory and opens them in a test context, so that each test controls the
// Assembly row and the headers that the fill reads.
class AssemblyNameFill : public ::testing::Test {
 protected:
  metadata_test::TestContext ctx;

  // Reports a failed open with EXPECT, since ASSERT cannot be used in a function that returns a
  // value. Callers assert the pointer themselves before using it, and close the image when they
  // are done.
  VexaImage* open(const imagewriter::ModuleBuilder& mb, const imagewriter::WriteOptions& options = {}) {
    imagewriter::Image img = mb.build(options);
    VexaImageOpenStatus status;
    VexaImage* image = metadata_test::open_bytes(ctx, img.bytes, &status);
    EXPECT_NE(image, nullptr);
    return image;
  }
};

// Fills the same row twice, first with strings borrowed from the image and then with copies, and
// compares the two.
TEST_F(AssemblyNameFill, ReadsTheAssemblyRow) {
  imagewriter::ModuleBuilder mb = metadata_test::small_assembly("Filled");
  imagewriter::AssemblyRow row;
  row.name = "Filled";
  row.culture = "fr";
  row.major = 4;
  row.minor = 3;
  row.build = 2;
  row.revision = 1;
  row.flags = VEXA_ASSEMBLYREF_FULL_PUBLIC_KEY;
  row.public_key = hex_bytes(kRsaBlob);
  mb.set_assembly(row);
  VexaImage* image = open(mb);
  ASSERT_NE(image, nullptr);

  VexaAssemblyName n;
  memset(&n, 0, sizeof n);
  // A value that the fill has to overwrite: the check below expects 0, so a fill that skipped the
  // field would leave 7 behind.
  n.hash_len = 7;
  // This form only borrows, so the result is a plain struct and not a Name: freeing its strings
  // would free memory of the image.
  ASSERT_TRUE(vexa_assembly_fill_assembly_name(image, &n));
  EXPECT_STREQ(n.name, "Filled");
  EXPECT_STREQ(n.culture, "fr");
  EXPECT_EQ(n.major, 4);
  EXPECT_EQ(n.minor, 3);
  EXPECT_EQ(n.build, 2);
  EXPECT_EQ(n.revision, 1);
  EXPECT_EQ(n.flags, (uint32_t)VEXA_ASSEMBLYREF_FULL_PUBLIC_KEY);
  EXPECT_EQ(n.hash_alg, 0x8004u);
  EXPECT_EQ(n.hash_len, 0u);
  EXPECT_EQ(n.arch, VEXA_PROCESSOR_ARCHITECTURE_MSIL);  // i386 machine, ILONLY
  EXPECT_EQ(n.public_key_token, expected_token(hex_bytes(kRsaBlob)));
  ASSERT_NE(n.public_key, nullptr);
  // The array counts its terminator, so this is 57 / 2, and the integer division gives the 28
  // bytes of the key.
  EXPECT_EQ(n.public_key[0], sizeof kRsaBlob / 2);
  // Not copied: the strings point into the image's heaps.
  EXPECT_GE(n.name, image->heap_strings.data);
  // Together with the lower bound on the line before, this proves that the name lies inside the
  // string heap, so it is valid only while the image is open.
  EXPECT_LT(n.name, image->heap_strings.data + image->heap_strings.size);

  // The copying form allocates the strings and the key, which is why the result goes into a Name
  // that frees them.
  Name copy;
  ASSERT_TRUE(vexa_assembly_fill_assembly_name_full(image, &copy.n, true));
  EXPECT_STREQ(copy.n.name, "Filled");
  EXPECT_NE(copy.n.name, n.name);
  ASSERT_NE(copy.n.public_key, nullptr);
  EXPECT_NE(copy.n.public_key, n.public_key);
  // Compares the length byte and the 28 key bytes, so the copy is equal in content while the check
  // before shows that it lives elsewhere.
  EXPECT_EQ(0, memcmp(copy.n.public_key, n.public_key, 1 + sizeof kRsaBlob / 2));
  EXPECT_EQ(stringify(&copy.n), "Filled, Version=4.3.2.1, Culture=fr, PublicKeyToken=" +
                                    expected_token(hex_bytes(kRsaBlob)));
  // From here on the strings of n are dangling. The copy is freed after this line, at the end of
  // the scope, which works because it does not depend on the image.
  vexa_image_close(image);
}

// For machine 0x14C the CLI flags decide between three results: 0x1 gives MSIL, 0x3 and 0x20001
// give X86, 0x71 gives none. The other known machines have one architecture each in this table.
TEST_F(AssemblyNameFill, ArchitectureFollowsTheMachine) {
  struct Case {
    uint16_t machine;
    uint32_t cli_flags;
    bool pe32plus;
    int32_t arch;
  } cases[] = {
      {0x14C, 0x1, false, VEXA_PROCESSOR_ARCHITECTURE_MSIL},
      {0x14C, 0x3, false, VEXA_PROCESSOR_ARCHITECTURE_X86},
      {0x14C, 0x20001, false, VEXA_PROCESSOR_ARCHITECTURE_X86},
      {0x14C, 0x71, false, VEXA_PROCESSOR_ARCHITECTURE_NONE},
      {0x8664, 0x1, true, VEXA_PROCESSOR_ARCHITECTURE_AMD64},
      {0x1C4, 0x1, false, VEXA_PROCESSOR_ARCHITECTURE_ARM},
      {0x200, 0x1, true, VEXA_PROCESSOR_ARCHITECTURE_IA64},
      {0xAA64, 0x1, true, 77},  // unknown machine: left as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    imagewriter::WriteOptions options;
    options.machine = c.machine;
    options.cli_flags = c.cli_flags;
    options.pe32plus = c.pe32plus;
    VexaImage* image = open(metadata_test::small_assembly("Arch"), options);
    ASSERT_NE(image, nullptr);
    VexaAssemblyName n{};
    // A value the fill would not write for a known machine, so the last case can tell a field left
    // alone from one that was set.
    n.arch = 77;
    ASSERT_TRUE(vexa_assembly_fill_assembly_name(image, &n));
    EXPECT_EQ(n.arch, c.arch);
    // These images have no public key in their row, which reads as a null key and an empty token.
    EXPECT_EQ(n.public_key, nullptr);
    EXPECT_EQ(n.public_key_token[0], 0);
    vexa_image_close(image);
  }
}

// An image can be valid and still have no Assembly row, as with a netmodule. The fill then reports
// false and leaves the name null, so callers have to look at the result before they use the name.
TEST_F(AssemblyNameFill, ModuleWithoutAssemblyRowGivesFalse) {
  imagewriter::ModuleBuilder mb("Part.netmodule");
  VexaImage* image = open(mb);
  ASSERT_NE(image, nullptr);
  VexaAssemblyName n{};
  EXPECT_FALSE(vexa_assembly_fill_assembly_name(image, &n));
  EXPECT_EQ(n.name, nullptr);
  vexa_image_close(image);
}

}  // namespace
