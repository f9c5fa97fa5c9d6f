// The intern pool, strings of user-string tokens and the string conversions,
// over the recording collector (moving by default).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "metadata/objects/icall-raw.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/string-convert.h"
#include "metadata/objects/string-intern.h"
#include "object-fixture.h"
#include "recording-collector.h"
#include "strings-fixture.h"
#include "typesystem-fixture.h"
#include "utils/string-join.h"

namespace {

namespace fcs = recording_collector;
using str_test::make;
using str_test::units;

// Interns through handles but takes and returns raw pointers. A null result can mean either "not
// pooled" with insert false or a failed insert, so callers that care must look at the error.
VexaString* intern(VexaString* s, bool insert, VexaError* error) {
  VexaObjectHandle h =
      vexa_string_is_interned_lookup(vexa_handle_new(reinterpret_cast<VexaObject*>(s), nullptr), insert, error);
  return h ? reinterpret_cast<VexaString*>(*h) : nullptr;
}

// A text no earlier run in this process has pooled: the pool lives as long
// as the process.
std::u16string fresh_text(const char* base) {
  // The counter gives each call a different text, so a test repeated in one process still starts
  // with a text that is not pooled. The copy into UTF-16 widens byte by byte, which is correct
  // only for ASCII bases.
  static int runs = 0;
  std::string text = string_join(base, " #", std::to_string(runs++));
  return std::u16string(text.begin(), text.end());
}

class Strings : public obj_test::HandleScopeTest {
 protected:
  // Restoring here rather than at the end of a test body also covers a test that a failed ASSERT
  // leaves early. Without it, fixed mode would leak into later tests that expect pinned copies.
  void TearDown() override {
    fcs::set_moving(true);
    HandleScopeTest::TearDown();
  }
};

// Two distinct objects with equal text are interned in both collector modes. The first insert
// decides the pooled object, and the second string must then resolve to it with or without insert.
TEST_F(Strings, InternPoolsOneObjectPerText) {
  for (bool moving : {true, false}) {
    SCOPED_TRACE(moving);
    fcs::set_moving(moving);
    std::u16string text = fresh_text(moving ? "pool moving" : "pool fixed");
    VexaString* a = make(text);
    VexaString* b = make(text);
    VexaError error;
    EXPECT_EQ(intern(a, false, &error), nullptr);
    EXPECT_EQ(intern(a, false, &error), nullptr);  // a lookup does not pool
    // Taken after both strings exist, so any growth in the log comes from the insert alone.
    size_t allocated = fcs::allocations().size();
    VexaString* pooled = intern(a, true, &error);
    ASSERT_TRUE(is_ok(&error));
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(units(pooled), text);
    if (moving) {
      // A pinned copy, sized by the usual formula.
      EXPECT_NE(pooled, a);
      ASSERT_EQ(fcs::allocations().size(), allocated + 1);
      EXPECT_EQ(fcs::allocations().back().kind, fcs::AllocKind::Pinned);
      EXPECT_EQ(fcs::allocations().back().size, 2 * text.size() + 22);
    } else {
      // Objects that never move can be pooled as they are, so the caller's own string becomes the
      // pooled one and nothing is allocated.
      EXPECT_EQ(pooled, a);
      EXPECT_EQ(fcs::allocations().size(), allocated);
    }
    EXPECT_EQ(intern(b, true, &error), pooled);
    EXPECT_EQ(intern(b, false, &error), pooled);
  }
  // String.IsInterned and String.Intern through their internal calls.
  auto handle = [](VexaString* s) { return vexa_handle_new(reinterpret_cast<VexaObject*>(s), nullptr); };
  // Each call gets a newly made string, so a match can only come from equal text, not from the
  // same pointer. The loop above leaves the collector in fixed mode here.
  std::u16string by_icall = fresh_text("by icall");
  EXPECT_EQ(ves_icall_System_String_InternalIsInterned_raw(handle(make(by_icall))), nullptr);
  VexaObject* pooled = ves_icall_System_String_InternalIntern_raw(handle(make(by_icall)));
  ASSERT_NE(pooled, nullptr);
  EXPECT_EQ(ves_icall_System_String_InternalIsInterned_raw(handle(make(by_icall))), pooled);
}

// The expected hash starts at 0 and takes hash * 31 + unit for each UTF-16 unit: "ab" gives 97 *
// 31 + 98 = 3105. Zero units count like others, so "a\0b" gives 3007 * 31 + 98 = 93315, and
// equality must look past the zero to tell it from "a\0c".
TEST_F(Strings, HashAndEquality) {
  struct Case {
    std::u16string a, b;
    uint32_t hash_a;
    bool equal;
  } cases[] = {
      {u"", u"", 0, true},
      {u"a", u"a", 97, true},
      {u"ab", u"ba", 97 * 31 + 98, false},
      {u"ab", u"abc", 97 * 31 + 98, false},
      {std::u16string(u"a\0b", 3), std::u16string(u"a\0c", 3), (97 * 31) * 31 + 98, false},
  };
  for (const Case& c : cases) {
    VexaString* a = make(c.a);
    VexaString* b = make(c.b);
    EXPECT_EQ(vexa_string_hash_internal(a), c.hash_a);
    EXPECT_EQ(vexa_string_equal_internal(a, b), c.equal);
    EXPECT_TRUE(vexa_string_equal_internal(a, a));
  }
}

// A string whose pinned copy could not exist: its size is computed without
// wrapping and refused before the characters (not there) are read.
TEST_F(Strings, PinnedCopyOfHugeStringIsRefusedWithItsSize) {
  VexaError error;
  VexaVTable* vtable = vexa_class_vtable_checked(vexa_defaults.string_class, &error);
  ASSERT_NE(vtable, nullptr);
  // The size is 2 * length + 22. For INT32_MAX that is 4294967294 + 22 = 4294967316, which 32-bit
  // arithmetic would wrap to 20.
  struct Case {
    int32_t length;
    std::string message;
  } cases[] = {
      {VEXA_STRING_MAX_LENGTH + 1, "Could not allocate 2147483648 bytes"},
      {INT32_MAX, "Could not allocate 4294967316 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // Only a header on the stack that claims a huge length. It relies on moving mode, where an
    // insert has to make a pinned copy and so checks the size first.
    VexaString header{};
    header.object.vtable = vtable;
    header.length = c.length;
    size_t logged = fcs::allocations().size();
    EXPECT_EQ(intern(&header, true, &error), nullptr);
    EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_OUT_OF_MEMORY);
    EXPECT_EQ(std::string(vexa_error_get_plain_message(&error)), c.message);
    vexa_error_cleanup(&error);
    // The refusal comes before the collector is asked, so no attempt is logged.
    EXPECT_EQ(fcs::allocations().size(), logged);
  }
  // A copy the collector cannot make is reported with its size and pools nothing.
  VexaString* s = make(u"refused copy");
  // The string is made before the failure is armed, so the failure hits the pinned copy: 2 * 12 +
  // 22 = 46 bytes. The text can be a fixed one because it never enters the pool.
  fcs::fail_allocation(1);
  EXPECT_EQ(intern(s, true, &error), nullptr);
  EXPECT_EQ(std::string(vexa_error_get_plain_message(&error)), "Could not allocate 46 bytes");
  vexa_error_cleanup(&error);
  EXPECT_EQ(intern(s, false, &error), nullptr);
  fcs::fail_allocation(0);
}

// Loads literals by heap index, by handle and from raw heap bytes, and expects one pooled object
// from every route.
TEST_F(Strings, LdstrInternsUserStrings) {
  VexaImage* strings = ts_test::fixture("Strings.dll");
  VexaImage* types = ts_test::fixture("Types.dll");
  ASSERT_NE(strings, nullptr);
  ASSERT_NE(types, nullptr);
  // An entry holds two bytes per UTF-16 unit plus the flag byte: "hi there" has 8 units, so 17
  // bytes, and the empty string still takes 1.
  struct Case {
    std::u16string text;
    uint32_t entry_bytes;  // the entry's byte count, flag byte included
    std::string utf8;
  } cases[] = {
      {u"hi there", 17, "hi there"},
      {u"ab", 5, "ab"},
      {u"", 1, ""},
      {u"h\u00e9llo w\u00f6rld", 23, "h\xc3\xa9llo w\xc3\xb6rld"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    uint32_t index = str_test::user_string_index(strings, c.text);
    ASSERT_NE(index, 0u);
    uint32_t bytes = 0;
    ASSERT_NE(vexa_metadata_user_string_bounded(strings, index, &bytes), nullptr);
    EXPECT_EQ(bytes, c.entry_bytes);
    VexaError error;
    VexaString* s = vexa_ldstr_checked(strings, index, &error);
    ASSERT_TRUE(is_ok(&error));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(units(s), c.text);
    // Counted after the first load, which may itself have to allocate.
    size_t allocated = fcs::allocations().size();
    EXPECT_EQ(vexa_ldstr_checked(strings, index, &error), s);
    EXPECT_EQ(fcs::allocations().size(), allocated);  // a hit allocates nothing
    EXPECT_EQ(*vexa_ldstr_handle(strings, index, &error), reinterpret_cast<VexaObject*>(s));
    VexaObjectHandle dest = vexa_new_null();
    // This variant takes a pointer to the start of the entry in the heap, length prefix included,
    // and also stores the result in the handle passed in.
    EXPECT_EQ(vexa_ldstr_metadata_sig(strings->heap_us.data + index, dest, &error), s);
    EXPECT_EQ(*dest, reinterpret_cast<VexaObject*>(s));
    // A lookup without insert finds the literal, which shows that literals and interned strings
    // share one pool.
    EXPECT_EQ(intern(make(c.text), false, &error), s);
    EXPECT_EQ(ts_test::text(vexa_ldstr_utf8(strings, index, &error)), c.utf8);
  }
  VexaError error;
  uint32_t in_types = str_test::user_string_index(types, u"hi there");
  ASSERT_NE(in_types, 0u);
  // The pool is keyed by text, not by image, so the same literal in two images yields one object.
  EXPECT_EQ(vexa_ldstr_checked(types, in_types, &error),
            vexa_ldstr_checked(strings, str_test::user_string_index(strings, u"hi there"), &error));

  // Indexes outside the heap are bad images, never reads past it.
  for (uint32_t index : {strings->heap_us.size, strings->heap_us.size + 1000, 0xFFFFFFu}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(vexa_ldstr_checked(strings, index, &error), nullptr);
    EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_BAD_IMAGE);
    vexa_error_cleanup(&error);
    EXPECT_EQ(vexa_ldstr_utf8(strings, index, &error), nullptr);
    EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_BAD_IMAGE);
    vexa_error_cleanup(&error);
  }
}

// Runs each text through the raw buffer, string object and image conversions, which must produce
// the same bytes.
TEST_F(Strings, Utf16ToUtf8) {
  struct Case {
    std::u16string text;
    std::string bytes;  // the whole buffer, padding included
    long utf8_len;
  } cases[] = {
      {u"", "", 0},
      {u"plain", "plain", 5},
      {u"\u00e9\u20ac", "\xc3\xa9\xe2\x82\xac", 5},
      {u"\U0001F600", "\xf0\x9f\x98\x80", 4},
      // The text before a zero unit, zero-padded to the count.
      {std::u16string(u"ab\0cd", 5), std::string("ab\0\0\0", 5), 2},
      {std::u16string(u"\0x", 2), std::string("\0\0", 2), 0},
      // A lone surrogate is replaced.
      {std::u16string(1, char16_t(0xD800)), "\xef\xbf\xbd", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    VexaError error;
    // Starts at -1 so that a call that never writes the length fails even where 0 is expected.
    long len = -1;
    char* text =
        vexa_utf16_to_utf8len(reinterpret_cast<const uint16_t*>(c.text.data()), (long)c.text.size(), &len, &error);
    ASSERT_TRUE(is_ok(&error));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(len, c.utf8_len);
    // Uses the size of the expected buffer, not len, so the padding is compared too: "ab\0cd"
    // reports 2 but fills 5 bytes, with the terminator after them.
    size_t size = c.bytes.size();
    EXPECT_EQ(std::string(text, size), c.bytes);
    EXPECT_EQ(text[size], '\0');
    vexaeg_g_free(text);

    VexaString* s = make(c.text);
    char* from_string = vexa_string_to_utf8(s);
    ASSERT_NE(from_string, nullptr);
    EXPECT_EQ(std::string(from_string, size), c.bytes);
    vexaeg_g_free(from_string);
    VexaObjectHandle h = vexa_handle_new(reinterpret_cast<VexaObject*>(s), nullptr);
    char* in_image = vexa_string_to_utf8_image(ts_test::fixture("Strings.dll"), h, &error);
    ASSERT_NE(in_image, nullptr);
    EXPECT_EQ(std::string(in_image, size), c.bytes);
    // Unlike the UTF-8 forms, the UTF-16 copy keeps what follows a zero unit: "ab\0cd" comes back
    // as all 5 units plus a terminator.
    uint16_t* copy = vexa_string_to_utf16_internal_impl(h, &error);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(copy), c.text.size() + 1), c.text + u'\0');
    vexaeg_g_free(copy);
  }

  VexaError error;
  // Null text gives null whatever the count says, and null strings and null handles do the same.
  EXPECT_EQ(vexa_utf16_to_utf8(nullptr, 3, &error), nullptr);
  EXPECT_EQ(vexa_string_to_utf8(nullptr), nullptr);
  EXPECT_EQ(vexa_string_handle_to_utf8(vexa_new_null(), &error), nullptr);
  EXPECT_EQ(vexa_string_to_utf8_image(nullptr, vexa_new_null(), &error), nullptr);
  EXPECT_EQ(vexa_string_to_utf16_internal_impl(vexa_new_null(), &error), nullptr);
  // The image may be null when the string is not: the conversion still succeeds.
  EXPECT_EQ(ts_test::text(vexa_string_to_utf8_image(
                nullptr, vexa_handle_new(reinterpret_cast<VexaObject*>(make(u"hé")), nullptr), &error)),
            "h\xc3\xa9");
}

}  // namespace
