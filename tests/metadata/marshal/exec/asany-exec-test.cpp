// As-any arguments through a wrapper compiled by the real JIT that hands its
// object argument to a native function, as a platform call's wrapper does:
// strings as native copies in the call's encoding (released after the call:
// the leak check sees any left), blittable structures, boxed primitives and
// arrays of them in place, formatted structures through a buffer that is
// read back only for [Out], char arrays as UTF-8 written back into the
// array; and the types that have no conversion refused.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "asany-wrapper.h"
#include "host-runtime.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "mini/engine/seams/compile-entry.h"
#include "struct-exec-fixture.h"
#include "utils/thread-info.h"

namespace {

using host_runtime::ManagedScope;
using struct_exec::find;

constexpr int32_t kLpstr = 0x14, kLpwstr = 0x15, kUtf8str = 0x30;
constexpr uint16_t kIn = 1, kOut = 2;

using Call = int32_t (*)(VexaObject*);

Call compiled(int32_t encoding, uint16_t attrs, int32_t (*callee)(intptr_t)) {
  VexaError error;
  void* code = vexa_jit_compile_method(asany_test::wrapper(encoding, attrs, reinterpret_cast<void*>(callee)), &error);
  EXPECT_NE(code, nullptr) << vexa_error_get_message(&error);
  return reinterpret_cast<Call>(code);
}

template <typename T>
T& at(VexaObject* obj, const char* name) {
  VexaClassField* f = vexa_class_get_field_from_name(vexa_object_get_class(obj), name);
  EXPECT_NE(f, nullptr) << name;
  return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(obj) + f->offset);
}

std::string text(VexaObject* s) {
  if (!s) return "<null>";
  auto* str = reinterpret_cast<VexaString*>(s);
  return std::string(str->chars, str->chars + str->length);
}

// What the last callee saw.
std::string seen_text;
int32_t seen_n;

int32_t read_utf8(intptr_t p) {
  seen_text = p ? reinterpret_cast<const char*>(p) : "<null>";
  return (int32_t)seen_text.size();
}

int32_t read_utf16(intptr_t p) {
  seen_text.clear();
  for (auto* u = reinterpret_cast<const uint16_t*>(p); u && *u; u++) seen_text += static_cast<char>(*u);
  return (int32_t)seen_text.size();
}

TEST(AsAny, StringsCrossAsANativeCopyInTheCallsEncoding) {
  struct Case {
    int32_t encoding;
    int32_t (*callee)(intptr_t);
    const char* value;
    std::string seen;
  };
  const Case cases[] = {
      {kLpstr, read_utf8, "h\xC3\xA9llo", "h\xC3\xA9llo"},
      {kUtf8str, read_utf8, "text", "text"},
      {kLpwstr, read_utf16, "wide", "wide"},
      {kLpstr, read_utf8, nullptr, "<null>"},  // null crosses as a null pointer
  };
  ManagedScope scope;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen);
    Call call = compiled(c.encoding, 0, c.callee);
    ASSERT_NE(call, nullptr);
    seen_text.clear();
    call(c.value ? &vexa_string_new(c.value)->object : nullptr);
    EXPECT_EQ(seen_text, c.seen);
  }
}

int32_t bump_byte_int(intptr_t p) {
  auto* bytes = reinterpret_cast<uint8_t*>(p);
  int32_t i;
  memcpy(&i, bytes + 4, 4);
  seen_n = bytes[0] * 1000 + i;
  i = 99;
  memcpy(bytes + 4, &i, 4);
  return 0;
}

int32_t bump_int(intptr_t p) {
  auto* values = reinterpret_cast<int32_t*>(p);
  seen_n = values[0];
  values[1] = 7;
  return 0;
}

// The callee works on the object's own data: its writes show in the object.
TEST(AsAny, BlittableValuesAndArraysOfThemCrossInPlace) {
  ManagedScope scope;
  VexaError error;
  uint8_t byte_int[8] = {5, 0, 0, 0, 42, 0, 0, 0};
  VexaObject* boxed = vexa_value_box_checked(find("ByteInt"), byte_int, &error);
  ASSERT_NE(boxed, nullptr);
  compiled(kLpstr, 0, bump_byte_int)(boxed);
  EXPECT_EQ(seen_n, 5042);
  EXPECT_EQ(at<int32_t>(boxed, "i"), 99);

  int32_t pair[2] = {11, 0};
  VexaObject* boxed_long = vexa_value_box_checked(vexa_defaults.int64_class, pair, &error);
  ASSERT_NE(boxed_long, nullptr);
  compiled(kLpstr, 0, bump_int)(boxed_long);
  EXPECT_EQ(seen_n, 11);
  EXPECT_EQ(reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(boxed_long) + 16)[1], 7);

  VexaArray* ints = vexa_array_new_checked(vexa_defaults.int32_class, 2, &error);
  ASSERT_NE(ints, nullptr);
  reinterpret_cast<int32_t*>(ints->vector)[0] = 3;
  compiled(kLpstr, 0, bump_int)(&ints->obj);
  EXPECT_EQ(seen_n, 3);
  EXPECT_EQ(reinterpret_cast<int32_t*>(ints->vector)[1], 7);
}

// A WithString { int32 n; string s } in native form: n at 0, s at 8.
int32_t rewrite_with_string(intptr_t p) {
  auto* bytes = reinterpret_cast<uint8_t*>(p);
  const char* s = nullptr;
  memcpy(&seen_n, bytes, 4);
  memcpy(&s, bytes + 8, sizeof s);
  seen_text = s ? s : "<null>";
  const int32_t n = seen_n + 1;
  memcpy(bytes, &n, 4);
  return 0;
}

TEST(AsAny, FormattedStructuresCrossThroughABufferReadBackOnlyForOut) {
  struct Case {
    uint16_t attrs;
    int32_t n_seen;
    const char* s_seen;
    int32_t n_after;
    const char* s_after;
  };
  const Case cases[] = {
      {0, 21, "hi", 21, "hi"},  // filled, not read back
      {kIn, 21, "hi", 21, "hi"},
      {kIn | kOut, 21, "hi", 22, "hi"},  // read back; the native string released
      {kOut, 0, "<null>", 1, "<null>"},  // not filled: the callee sees zeros
  };
  ManagedScope scope;
  VexaClass* klass = find("WithString");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attrs);
    VexaError error;
    VexaObject* obj = vexa_object_new_checked(klass, &error);
    ASSERT_NE(obj, nullptr);
    at<int32_t>(obj, "n") = 21;
    at<VexaString*>(obj, "s") = vexa_string_new("hi");
    Call call = compiled(kLpstr, c.attrs, rewrite_with_string);
    ASSERT_NE(call, nullptr);
    call(obj);
    EXPECT_EQ(seen_n, c.n_seen);
    EXPECT_EQ(seen_text, c.s_seen);
    EXPECT_EQ(at<int32_t>(obj, "n"), c.n_after);
    EXPECT_EQ(text(reinterpret_cast<VexaObject*>(at<VexaString*>(obj, "s"))), c.s_after);
  }
}

int32_t write_xy(intptr_t p) {
  seen_text = reinterpret_cast<const char*>(p);
  memcpy(reinterpret_cast<char*>(p), "xy", 3);
  return 0;
}

int32_t write_accent(intptr_t p) {
  seen_text = reinterpret_cast<const char*>(p);
  memcpy(reinterpret_cast<char*>(p), "\xC3\xA9", 3);
  return 0;
}

// A char array crosses as UTF-8; what the callee wrote comes back into the
// same array, the units after its text zeroed.
TEST(AsAny, CharArraysCrossAsUtf8AndAreWrittenBack) {
  struct Case {
    const char16_t* before;
    int32_t (*callee)(intptr_t);
    const char* seen;
    std::u16string after;
  };
  const Case cases[] = {
      {u"abc", write_xy, "abc", std::u16string(u"xy\0", 3)},
      {u"a\u00e9z", write_accent, "a\xC3\xA9z", std::u16string(u"\u00e9\0\0", 3)},
  };
  ManagedScope scope;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen);
    VexaError error;
    VexaArray* chars = vexa_array_new_checked(vexa_defaults.char_class, 3, &error);
    ASSERT_NE(chars, nullptr);
    memcpy(chars->vector, c.before, 6);
    compiled(kLpstr, 0, c.callee)(&chars->obj);
    EXPECT_EQ(seen_text, c.seen);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(chars->vector), 3), c.after);
  }
}

TEST(AsAny, TypesWithoutAConversionAreRefused) {
  ManagedScope scope;
  VexaError error;
  struct Case {
    const char* what;
    VexaObject* obj;
    uint16_t attrs;
  };
  const Case cases[] = {
      {"a class without layout", vexa_object_new_checked(find("NoLayout"), &error), 0},
      {"an array of objects", &vexa_array_new_checked(vexa_defaults.object_class, 1, &error)->obj, 0},
      {"an [In] array of int32", &vexa_array_new_checked(vexa_defaults.int32_class, 1, &error)->obj, kIn},
  };
  VexaThreadInfo* info = vexa_thread_info_current();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.obj, nullptr);
    VexaHandleFrame frame;
    error_init(&error);
    EXPECT_EQ(vexa_marshal_asany_impl(vexa_handle_new(c.obj, info), kLpstr, c.attrs, &error), nullptr);
    EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_ARGUMENT);
    EXPECT_STREQ(vexa_error_get_plain_message(&error),
                 "No PInvoke conversion exists for value passed to "
                 "Object-typed parameter.");
    vexa_error_cleanup(&error);
  }
}

}  // namespace
