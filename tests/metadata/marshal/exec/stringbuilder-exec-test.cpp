// The StringBuilder conversions behind the JIT internal calls, called
// through their handle wrappers in the started runtime: a builder to UTF-8
// and UTF-16 buffers (every chunk at its offset), native text copied back
// and cut to the capacity, new builders made from native text, and a chain
// of chunks refilled from UTF-8 as one chunk so no text is lost.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "host-runtime.h"
#include "metadata/loader/domain.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "utils/collector-services.h"

namespace {

using host_runtime::ManagedScope;

template <typename T>
T& at(VexaObject* obj, const char* name) {
  VexaClassField* f = vexa_class_get_field_from_name(vexa_object_get_class(obj), name);
  EXPECT_NE(f, nullptr) << name;
  return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(obj) + f->offset);
}

std::string narrow(const uint16_t* s) {
  std::string r;
  for (; s && *s; s++) r += static_cast<char>(*s);
  return r;
}

std::u16string wide(const char* s) { return std::u16string(s, s + strlen(s)); }

int32_t capacity(VexaObject* sb) {
  return (int32_t)at<VexaArray*>(sb, "chunkChars")->max_length + at<int32_t>(sb, "chunkOffset");
}

TEST(StringBuilderConversions, NativeTextMakesABuilderThatConvertsBack) {
  ManagedScope scope;
  VexaObject* sb = vexa_string_utf8_to_builder2("hello");
  ASSERT_NE(sb, nullptr);
  EXPECT_EQ(capacity(sb), 5);
  EXPECT_EQ(at<int32_t>(sb, "chunkLength"), 5);
  char* utf8 = vexa_string_builder_to_utf8(sb);
  EXPECT_STREQ(utf8, "hello");
  vexaeg_g_free(utf8);

  std::u16string text = wide("wide text");
  VexaObject* w = vexa_string_utf16_to_builder2(reinterpret_cast<const uint16_t*>(text.c_str()));
  ASSERT_NE(w, nullptr);
  uint16_t* back = vexa_string_builder_to_utf16(w);
  EXPECT_EQ(narrow(back), "wide text");
  vexaeg_g_free(back);
  EXPECT_EQ(vexa_string_builder_to_utf8(nullptr), nullptr);
}

TEST(StringBuilderConversions, TextCopiedBackIsCutToTheCapacity) {
  ManagedScope scope;
  VexaObject* sb = vexa_string_utf8_to_builder2("0123456789abcdef");  // capacity 16
  ASSERT_NE(sb, nullptr);
  vexa_string_utf8_to_builder(sb, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN");
  char* utf8 = vexa_string_builder_to_utf8(sb);
  EXPECT_STREQ(utf8, "ABCDEFGHIJKLMNOP");
  vexaeg_g_free(utf8);
  std::u16string two = wide("xy");
  vexa_string_utf16_to_builder(sb, reinterpret_cast<const uint16_t*>(two.c_str()));
  EXPECT_EQ(at<int32_t>(sb, "chunkLength"), 2);
  uint16_t* back = vexa_string_builder_to_utf16(sb);
  EXPECT_EQ(narrow(back), "xy");
  vexaeg_g_free(back);
}

// Two chunks: "abcd" at 0 and "ef" at 4 in the last one.
TEST(StringBuilderConversions, EveryChunkOfAChainTakesItsPart) {
  ManagedScope scope;
  VexaObject* first = vexa_string_utf8_to_builder2("abcd");
  VexaObject* last = vexa_string_utf8_to_builder2("efgh");
  ASSERT_TRUE(first && last);
  vexa_gc_wbarrier_set_field_internal(last, &at<VexaObject*>(last, "chunkPrevious"), first);
  at<int32_t>(last, "chunkOffset") = 4;
  at<int32_t>(last, "chunkLength") = 2;
  uint16_t* back = vexa_string_builder_to_utf16(last);
  EXPECT_EQ(narrow(back), "abcdef");
  vexaeg_g_free(back);

  // UTF-16 text refills the chain in place.
  std::u16string text = wide("wxyz12");
  vexa_string_utf16_to_builder(last, reinterpret_cast<const uint16_t*>(text.c_str()));
  EXPECT_EQ(at<int32_t>(first, "chunkLength"), 4);
  EXPECT_EQ(at<int32_t>(last, "chunkLength"), 2);
  char* utf8 = vexa_string_builder_to_utf8(last);
  EXPECT_STREQ(utf8, "wxyz12");
  vexaeg_g_free(utf8);

  // UTF-8 text makes the chain one chunk of the whole capacity first, so
  // text that starts before the last chunk's old offset is kept.
  vexa_string_utf8_to_builder(last, "q");
  EXPECT_EQ(at<VexaObject*>(last, "chunkPrevious"), nullptr);
  EXPECT_EQ(capacity(last), 8);
  utf8 = vexa_string_builder_to_utf8(last);
  EXPECT_STREQ(utf8, "q");
  vexaeg_g_free(utf8);
}

// Native text that is not valid UTF-8 is not copied back at all: the
// builder keeps its text, length and chain; a null text or builder changes
// nothing either.
TEST(StringBuilderConversions, InvalidNativeTextLeavesTheBuilderAsItWas) {
  ManagedScope scope;
  const char* invalid[] = {"\xFF", "ab\xC3", "\xED\xA0\x80" "x", "\xC0\xAF", nullptr};
  for (const char* text : invalid) {
    SCOPED_TRACE(text ? text : "<null>");
    VexaObject* sb = vexa_string_utf8_to_builder2("keep me");
    ASSERT_NE(sb, nullptr);
    vexa_string_utf8_to_builder(sb, text);
    EXPECT_EQ(at<int32_t>(sb, "chunkLength"), 7);
    char* utf8 = vexa_string_builder_to_utf8(sb);
    EXPECT_STREQ(utf8, "keep me");
    vexaeg_g_free(utf8);
  }
  vexa_string_utf8_to_builder(nullptr, "text");
  vexa_string_utf16_to_builder(nullptr, reinterpret_cast<const uint16_t*>(u"text"));
}

}  // namespace
