// The marshalling wrappers' string, BSTR, buffer and last-error helpers over
// real managed strings and arrays: what lands in native memory byte by byte,
// what comes back, and the edges of the fixed-size buffers.
#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <thread>
#include <vector>

#include "metadata/objects/icall-raw.h"
#include "metadata/objects/marshal-icalls.h"
#include "metadata/objects/object.h"
#include "metadata/objects/string-convert.h"
#include "object-fixture.h"

namespace {

using MarshalConversions = obj_test::HandleScopeTest;

// A failed conversion is recorded without stopping the test, so callers still receive whatever
// handle came back.
VexaObjectHandle managed(const char* utf8) {
  VexaError error;
  error_init(&error);
  VexaObjectHandle h = vexa_string_new_handle(utf8, &error);
  EXPECT_TRUE(is_ok(&error));
  return h;
}

// A null handle is passed on as a null object, so callers can compare a result without testing the
// handle first.
std::string text(VexaObjectHandle h) { return obj_test::text(h ? *h : nullptr); }

// The managed string's UTF-8 (non-ASCII characters included).
std::string utf8(VexaObjectHandle h) {
  // The text is copied into the std::string before the native buffer is freed, so the result does
  // not depend on that buffer.
  VexaError error;
  error_init(&error);
  char* s = vexa_string_handle_to_utf8(h, &error);
  std::string r = s ? s : "<null>";
  vexaeg_g_free(s);
  return r;
}

// The byte count sits in the four bytes just before the pointer the caller holds. It is read with
// memcpy, which asks nothing of the address's alignment.
uint32_t byte_count_before(const void* bstr) {
  uint32_t n;
  memcpy(&n, static_cast<const char*>(bstr) - 4, 4);
  return n;
}

TEST_F(MarshalConversions, BstrsCarryTheirByteLengthAndTerminator) {
  VexaError error;
  error_init(&error);
  uint16_t* abc = vexa_string_to_bstr_impl(managed("abc"), &error);
  ASSERT_NE(abc, nullptr);
  // The characters start 8 bytes past a 16-byte boundary, which leaves room in front of them for
  // the four-byte count.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(abc) % 16, 8u);
  // Three UTF-16 units of two bytes make 6; the terminator is present at index 3 but is not
  // counted.
  EXPECT_EQ(byte_count_before(abc), 6u);
  EXPECT_EQ(abc[0], 'a');
  EXPECT_EQ(abc[2], 'c');
  EXPECT_EQ(abc[3], 0);
  EXPECT_EQ(text(vexa_string_from_bstr_icall_impl(abc, &error)), "abc");
  vexa_free_bstr(abc);

  // An empty string gives a real block with a count of 0 and a terminator, while a null string
  // gives a null pointer. The two must stay distinct in both directions.
  uint16_t* empty = vexa_string_to_bstr_impl(managed(""), &error);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(byte_count_before(empty), 0u);
  EXPECT_EQ(empty[0], 0);
  EXPECT_EQ(text(vexa_string_from_bstr_icall_impl(empty, &error)), "");
  vexa_free_bstr(empty);

  EXPECT_EQ(vexa_string_to_bstr_impl(nullptr, &error), nullptr);
  EXPECT_EQ(vexa_string_from_bstr_icall_impl(nullptr, &error), nullptr);
  vexa_free_bstr(nullptr);
  EXPECT_TRUE(is_ok(&error));
}

// The ANSI and T forms are UTF-8 here: the count is the UTF-8 byte length.
TEST_F(MarshalConversions, AnsiBstrsRoundTripNonAsciiText) {
  // The literal is split before the "e" because a hex escape takes every hex digit that follows,
  // so \x9Fe would be read as one escape.
  const char* texts[] = {"", "plain", "gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80"};
  for (const char* t : texts) {
    VexaError error;
    error_init(&error);
    char* ansi = vexa_string_to_ansibstr_impl(managed(t), &error);
    ASSERT_NE(ansi, nullptr) << t;
    // The third text has 9 characters but 16 bytes: five of one byte, two of two, one of three and
    // one of four.
    EXPECT_EQ(byte_count_before(ansi), strlen(t)) << t;
    EXPECT_EQ(ansi[strlen(t)], 0) << t;
    EXPECT_EQ(utf8(vexa_string_from_ansibstr_impl(ansi, &error)), t);
    vexa_free_bstr(ansi);
    auto* tb = static_cast<char*>(vexa_string_to_tbstr_impl(managed(t), &error));
    EXPECT_EQ(utf8(vexa_string_from_tbstr_impl(tb, &error)), t);
    vexa_free_bstr(tb);
    EXPECT_TRUE(is_ok(&error));
  }
  // With a null source the length still decides the block: a count of 5 and five zero bytes, with
  // a sixth for the terminator.
  char* copied = vexa_ptr_to_ansibstr(nullptr, 5);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(byte_count_before(copied), 5u);
  EXPECT_EQ(std::string(copied, 6), std::string(6, '\0'));
  vexa_free_bstr(copied);
}

// A string written to an inline buffer of `size` characters, and what it holds.
struct ByValueCase {
  const char* text;  // null: a null string
  int32_t size;
  const char* stored;
};

const char* shown(const char* text) { return text ? text : "<null>"; }

TEST_F(MarshalConversions, ByValueStringsKeepWhatFitsBeforeTheirTerminator) {
  const ByValueCase cases[] = {
      {"abcdefghij", 8, "abcdefg"},
      {"abc", 8, "abc"},
      {"abcdefg", 8, "abcdefg"},
      {"", 4, ""},
      {nullptr, 4, ""},
      {"ab", 1, ""},
  };
  for (const ByValueCase& c : cases) {
    // The buffer is two bytes longer than the size passed in and filled with 'X', so both a byte
    // left unwritten and a byte written past the end can be seen.
    std::vector<char> buffer(static_cast<size_t>(c.size) + 2, 'X');
    VexaError error;
    error_init(&error);
    vexa_string_to_byvalstr_impl(buffer.data(), c.text ? managed(c.text) : nullptr, c.size, &error);
    ASSERT_TRUE(is_ok(&error));
    EXPECT_STREQ(buffer.data(), c.stored) << shown(c.text) << " in " << c.size;
    // The whole tail is zeroed, not only the first terminator: "abc" in 8 leaves bytes 3 to 7 at
    // zero. With a size of 1 the terminator takes the only byte and no text is kept.
    for (int32_t i = static_cast<int32_t>(strlen(c.stored)); i < c.size; i++) EXPECT_EQ(buffer[i], 0) << i;
    EXPECT_EQ(buffer[c.size], 'X') << "written past the buffer";
    EXPECT_EQ(text(vexa_string_from_byvalstr_impl(buffer.data(), c.size, &error)), c.stored);
  }
  // A buffer without a terminator gives its first size - 1 bytes.
  VexaError error;
  error_init(&error);
  EXPECT_EQ(text(vexa_string_from_byvalstr_impl("abcdef", 4, &error)), "abc");
}

TEST_F(MarshalConversions, ByValueWideStringsKeepWhatFitsBeforeTheirTerminator) {
  const ByValueCase cases[] = {
      {"abcd", 4, "abc"},
      {"abc", 4, "abc"},
      {"ab", 4, "ab"},
      {nullptr, 4, ""},
  };
  for (const ByValueCase& c : cases) {
    // Sizes here count UTF-16 units, not bytes. The one extra unit holds 0x5858 as a guard against
    // a write past the end.
    std::vector<uint16_t> buffer(static_cast<size_t>(c.size) + 1, 0x5858);
    VexaError error;
    error_init(&error);
    vexa_string_to_byvalwstr_impl(buffer.data(), c.text ? managed(c.text) : nullptr, c.size, &error);
    EXPECT_EQ(buffer[c.size], 0x5858) << "written past the buffer";
    // The null string must clear all four units. The other rows are checked by reading the text
    // back, which says nothing about units after the terminator.
    if (!c.text) {
      for (int32_t i = 0; i < c.size; i++) EXPECT_EQ(buffer[i], 0) << i;
    }
    EXPECT_EQ(text(vexa_string_from_byvalwstr_impl(buffer.data(), c.size, &error)), c.stored) << shown(c.text);
  }
  // Without a terminator, at most size characters are read.
  const uint16_t full[] = {'w', 'x', 'y', 'z'};
  VexaError error;
  error_init(&error);
  // The wide reader takes all 3 units when it finds no terminator, unlike the byte reader above,
  // which gives size - 1 bytes.
  EXPECT_EQ(text(vexa_string_from_byvalwstr_impl(full, 3, &error)), "wxy");
}

TEST_F(MarshalConversions, Utf16CopiesAreTerminatedAndUtf8HasItsLength) {
  VexaError error;
  error_init(&error);
  VexaObjectHandle s = managed("hello");
  uint16_t* copy = vexa_marshal_string_to_utf16_copy_impl(s, &error);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy[0], 'h');
  EXPECT_EQ(copy[5], 0);
  // The copy is a separate block that the caller frees. The plain conversion returns the address
  // of the string's own characters, so that pointer must not be freed.
  EXPECT_NE(static_cast<void*>(copy), vexa_marshal_string_to_utf16(reinterpret_cast<VexaString*>(*s)));
  EXPECT_EQ(vexa_marshal_string_to_utf16(reinterpret_cast<VexaString*>(*s)),
            static_cast<void*>(reinterpret_cast<VexaString*>(*s)->chars));
  vexa_marshal_free(copy);
  EXPECT_EQ(vexa_marshal_string_to_utf16_copy_impl(nullptr, &error), nullptr);
  EXPECT_EQ(vexa_marshal_string_to_utf16(nullptr), nullptr);

  char* u8 = vexa_string_to_utf8str_impl(managed("gr\xC3\xBC\xC3\x9F"), &error);
  EXPECT_STREQ(u8, "gr\xC3\xBC\xC3\x9F");
  vexa_marshal_free(u8);
  EXPECT_EQ(text(vexa_string_new_len_wrapper_impl("abcdef", 3, &error)), "abc");
  EXPECT_EQ(vexa_string_new_len_wrapper_impl(nullptr, 3, &error), nullptr);
  EXPECT_TRUE(is_ok(&error));
}

TEST_F(MarshalConversions, CharArraysTravelAsUtf8InInlineBuffers) {
  VexaError error;
  error_init(&error);
  VexaObjectHandle chars = vexa_array_new_handle(vexa_defaults.char_class, 4, &error);
  ASSERT_TRUE(is_ok(&error));
  // The element address is worked out from the handle on every call, so no raw pointer is kept
  // across the conversions.
  auto units = [&] { return reinterpret_cast<uint16_t*>(reinterpret_cast<VexaArray*>(*chars)->vector); };
  const uint16_t source[] = {'a', 0xFC, 'c', 'd'};  // u-umlaut: two UTF-8 bytes
  memcpy(units(), source, sizeof(source));

  char buffer[8];
  memset(buffer, 'X', sizeof(buffer));
  // The size counts bytes: 'a' takes 1, the u-umlaut 2 and 'c' 1, which fills all 4. The 'd' is
  // dropped and the fifth byte keeps its 'X'.
  vexa_array_to_byte_byvalarray_impl(buffer, chars, 4, &error);
  ASSERT_TRUE(is_ok(&error));
  EXPECT_EQ(std::string(buffer, 5), std::string("a\xC3\xBC" "cX"));  // size bytes, no terminator

  const char back[] = "xy\xC3\xA9z";
  // Five bytes decode to four units, x, y, 0xE9 and z, which exactly fill the array.
  vexa_byvalarray_to_byte_array_impl(chars, back, 5, &error);
  EXPECT_EQ(units()[0], 'x');
  EXPECT_EQ(units()[2], 0xE9);
  EXPECT_EQ(units()[3], 'z');
  // Invalid UTF-8 leaves the array as it was.
  vexa_byvalarray_to_byte_array_impl(chars, "\xFF\xFE", 2, &error);
  EXPECT_EQ(units()[0], 'x');

  // The array is passed as the address of its own elements, with no copy made, so native code
  // writes straight into it.
  EXPECT_EQ(vexa_array_to_lparray_impl(chars, &error), static_cast<void*>(units()));
  EXPECT_EQ(vexa_array_to_lparray_impl(nullptr, &error), nullptr);
  EXPECT_EQ(vexa_array_to_savearray_impl(nullptr, &error), nullptr);
  EXPECT_TRUE(is_ok(&error));
  // A null array converts to null without an error, but a real one is refused with an error, so
  // the error is checked before this call and cleaned up after it.
  EXPECT_EQ(vexa_array_to_savearray_impl(chars, &error), nullptr);
  EXPECT_FALSE(is_ok(&error));
  vexa_error_cleanup(&error);
}

TEST_F(MarshalConversions, TheAllocatorGivesBlocksAndFreesArraysOfThem) {
  VexaError error;
  error_init(&error);
  void* zero = ves_icall_marshal_alloc_impl(0, &error);
  ASSERT_NE(zero, nullptr);  // a size of 0 still gives a block
  vexa_marshal_free(zero);
  void** blocks = static_cast<void**>(ves_icall_marshal_alloc_impl(3 * sizeof(void*), &error));
  for (int i = 0; i < 3; i++) blocks[i] = ves_icall_marshal_alloc_impl(16, &error);
  // Only the three inner blocks are released here; the block holding their pointers needs its own
  // free.
  vexa_marshal_free_array(blocks, 3);  // leaks would show under the leak checker
  vexa_marshal_free(blocks);
  vexa_marshal_free_array(nullptr, 3);
  EXPECT_TRUE(is_ok(&error));
}

TEST(MarshalLastError, IsPerThreadAndKeptUntilTheNextSet) {
  errno = -1;
  // Copies the current errno into this thread's stored value. Later changes to errno do not reach
  // that value until the next set.
  vexa_marshal_set_last_error();
  EXPECT_EQ(ves_icall_System_Runtime_InteropServices_Marshal_GetLastPInvokeError(), -1);
  ves_icall_System_Runtime_InteropServices_Marshal_SetLastPInvokeError(7);
  errno = 3;
  EXPECT_EQ(ves_icall_System_Runtime_InteropServices_Marshal_GetLastPInvokeError(), 7);
  // Clears errno only: the stored 7 is still there afterwards.
  vexa_marshal_clear_last_error();
  EXPECT_EQ(errno, 0);
  EXPECT_EQ(ves_icall_System_Runtime_InteropServices_Marshal_GetLastPInvokeError(), 7);
  int32_t other = 0;
  // The thread is joined at once, so its result can be read without a lock. Its 11 must not
  // replace the 7 stored for the main thread.
  std::thread([&] {
    errno = 11;
    vexa_marshal_set_last_error();
    other = ves_icall_System_Runtime_InteropServices_Marshal_GetLastPInvokeError();
  }).join();
  EXPECT_EQ(other, 11);
  EXPECT_EQ(ves_icall_System_Runtime_InteropServices_Marshal_GetLastPInvokeError(), 7);
}

}  // namespace
