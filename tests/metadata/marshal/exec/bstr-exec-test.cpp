// Strings as BSTRs through platform invokes compiled by the real JIT and
// run against native functions of this binary: the native side sees the
// length-prefixed block it expects, replacements and results come back as
// managed strings, and every BSTR the wrapper made or received is released
// with the BSTR release (the leak and heap checks see a wrong or missing
// free). A class with BSTR fields copied over an earlier copy releases the
// earlier strings.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "exec-fixture.h"
#include "host-runtime-tests.h"
#include "metadata/loader/domain.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/marshal-icalls.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/string-convert.h"
#include "metadata/services/native-library.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"

namespace {

using host_runtime::ManagedScope;
using marshal_exec::find;
using marshal_exec::native;

uint32_t byte_count(const void* bstr) {
  uint32_t n;
  memcpy(&n, static_cast<const char*>(bstr) - 4, 4);
  return n;
}

// What the native side saw of its BSTR argument.
struct Seen {
  bool null = true;
  bool at_block_offset = false;  // the pointer is 8 bytes into a 16-byte aligned block
  uint32_t bytes = 0;
  std::string text;  // the bytes (UTF-16 units narrowed for the UTF-16 form)
  bool terminated = false;
};
Seen seen;
const char* replacement = nullptr;

void see_utf16(const uint16_t* b) {
  seen = Seen{};
  if (!b) return;
  seen.null = false;
  seen.at_block_offset = reinterpret_cast<uintptr_t>(b) % 16 == 8;
  seen.bytes = byte_count(b);
  for (uint32_t i = 0; i < seen.bytes / 2; i++) seen.text += static_cast<char>(b[i]);
  seen.terminated = b[seen.bytes / 2] == 0;
}

void see_ansi(const char* b) {
  seen = Seen{};
  if (!b) return;
  seen.null = false;
  seen.at_block_offset = reinterpret_cast<uintptr_t>(b) % 16 == 8;
  seen.bytes = byte_count(b);
  seen.text.assign(b, seen.bytes);
  seen.terminated = b[seen.bytes] == 0;
}

// A UTF-16 BSTR of ASCII text, laid out as the runtime lays them out.
uint16_t* make_bstr(const char* text) {
  size_t n = strlen(text);
  auto* block = static_cast<char*>(vexaeg_malloc0((8 + (n + 1) * 2 + 15) & ~size_t{15}));
  uint32_t count = static_cast<uint32_t>(n * 2);
  memcpy(block + 4, &count, 4);
  auto* chars = reinterpret_cast<uint16_t*>(block + 8);
  for (size_t i = 0; i < n; i++) chars[i] = static_cast<uint8_t>(text[i]);
  return chars;
}

extern "C" int32_t bstr_inspect(uint16_t* b) {
  see_utf16(b);
  return 1;
}
extern "C" int32_t ansibstr_inspect(char* b) {
  see_ansi(b);
  return 1;
}
// Replaces the caller's BSTR, releasing the one it was given.
extern "C" void bstr_replace(uint16_t** p) {
  see_utf16(*p);
  vexa_free_bstr(*p);
  *p = replacement ? make_bstr(replacement) : nullptr;
}
extern "C" void ansibstr_replace(char** p) {
  see_ansi(*p);
  vexa_free_bstr(*p);
  *p = replacement ? vexa_ptr_to_ansibstr(replacement, strlen(replacement)) : nullptr;
}
extern "C" uint16_t* bstr_make() { return make_bstr("made"); }
extern "C" char* ansibstr_make() { return vexa_ptr_to_ansibstr("gr\xC3\xBC\xC3\x9F" "e", 7); }

void* resolve(const char* library, const char* entry) {
  if (strcmp(library, "bstr-native") != 0) return nullptr;
  if (!strcmp(entry, "bstr_inspect")) return reinterpret_cast<void*>(&bstr_inspect);
  if (!strcmp(entry, "ansibstr_inspect")) return reinterpret_cast<void*>(&ansibstr_inspect);
  if (!strcmp(entry, "bstr_replace")) return reinterpret_cast<void*>(&bstr_replace);
  if (!strcmp(entry, "ansibstr_replace")) return reinterpret_cast<void*>(&ansibstr_replace);
  if (!strcmp(entry, "bstr_make")) return reinterpret_cast<void*>(&bstr_make);
  if (!strcmp(entry, "ansibstr_make")) return reinterpret_cast<void*>(&ansibstr_make);
  return nullptr;
}

std::string describe(VexaObject* exc) {
  if (!exc) return "<none>";
  auto* message = *reinterpret_cast<VexaString**>(reinterpret_cast<uint8_t*>(exc) + vexa_exception_message_offset());
  std::string text = vexa_object_get_class(exc)->name;
  text += ": ";
  if (message)
    for (int32_t i = 0; i < message->length; i++) text += static_cast<char>(message->chars[i]);
  return text;
}

// The UTF-8 of a managed string, "<null>" for null.
std::string utf8(VexaObject* s) {
  if (!s) return "<null>";
  char* text = vexa_string_to_utf8(reinterpret_cast<VexaString*>(s));
  std::string r = text ? text : "";
  vexaeg_g_free(text);
  return r;
}

VexaString* managed(const char* utf8_text) {
  VexaError error;
  return vexa_string_new_checked(utf8_text, &error);
}

class BstrExec : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa_loader_install_pinvoke_override(&resolve);
    seen = Seen{};
    replacement = nullptr;
  }
  void TearDown() override { vexa_loader_install_pinvoke_override(nullptr); }

  static VexaObject* invoke(const char* name, void** params, VexaObject** result = nullptr) {
    VexaObject* exc = nullptr;
    VexaObject* res = vexa_runtime_invoke(native(name), nullptr, params, &exc);
    if (result) *result = res;
    return exc;
  }
};

TEST_F(BstrExec, ByValueStringsReachNativeCodeAsBstrs) {
  struct Case {
    const char* method;
    const char* text;  // null: a null string
    uint32_t bytes;
    const char* seen_text;
  };
  const char* non_ascii = "gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC";
  const Case cases[] = {
      {"Inspect", "abc", 6, "abc"},
      {"Inspect", "", 0, ""},
      {"Inspect", nullptr, 0, nullptr},
      // The ANSI and T forms count the UTF-8 bytes.
      {"InspectAnsi", non_ascii, 11, non_ascii},
      {"InspectT", "plain", 5, "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + (c.text ? c.text : "<null>"));
    ManagedScope scope;
    void* params[] = {c.text ? managed(c.text) : nullptr};
    ASSERT_EQ(describe(invoke(c.method, params)), "<none>");
    if (!c.seen_text) {
      EXPECT_TRUE(seen.null);
      continue;
    }
    ASSERT_FALSE(seen.null);
    EXPECT_TRUE(seen.at_block_offset);
    EXPECT_EQ(seen.bytes, c.bytes);
    EXPECT_EQ(seen.text, c.seen_text);
    EXPECT_TRUE(seen.terminated);
  }
}

// By reference the callee gets the caller's string as a BSTR and may
// release it and hand back another, which becomes the new managed string.
TEST_F(BstrExec, ByReferenceTheCalleesReplacementComesBack) {
  struct Case {
    const char* method;
    const char* before;
    const char* after;  // the callee's replacement, null for none
    bool callee_sees_null;
  };
  const Case cases[] = {
      {"Replace", "old", "new value", false},
      {"Replace", "old", nullptr, false},
      {"ReplaceOut", "old", "fresh", true},
      {"ReplaceAnsi", "old", "gr\xC3\xBC\xC3\x9F" "e", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " -> " + (c.after ? c.after : "<null>"));
    ManagedScope scope;
    replacement = c.after;
    VexaString* s = managed(c.before);
    void* params[] = {&s};
    ASSERT_EQ(describe(invoke(c.method, params)), "<none>");
    EXPECT_EQ(seen.null, c.callee_sees_null);
    if (!c.callee_sees_null) {
      EXPECT_EQ(seen.text, c.before);
    }
    EXPECT_EQ(utf8(reinterpret_cast<VexaObject*>(s)), c.after ? c.after : "<null>");
  }
}

TEST_F(BstrExec, ResultsAreConvertedAndReleased) {
  ManagedScope scope;
  VexaObject* result = nullptr;
  ASSERT_EQ(describe(invoke("Make", nullptr, &result)), "<none>");
  EXPECT_EQ(utf8(result), "made");
  ASSERT_EQ(describe(invoke("MakeT", nullptr, &result)), "<none>");
  EXPECT_EQ(utf8(result), "gr\xC3\xBC\xC3\x9F" "e");
}

// A class copied to native memory over an earlier copy with delete-old
// releases the earlier BSTR fields, which point into their blocks.
TEST_F(BstrExec, DeleteOldReleasesBstrFields) {
  ManagedScope scope;
  alignas(16) void* native_record[2] = {nullptr, nullptr};
  VexaMethod* write = vexa_class_get_method_from_name(find("Natives"), "WriteRecord", 4);
  ASSERT_NE(write, nullptr);
  intptr_t p = reinterpret_cast<intptr_t>(native_record);
  auto run = [&](const char* s, const char* a, bool delete_old) {
    void* params[] = {&p, managed(s), managed(a), &delete_old};
    VexaObject* exc = nullptr;
    vexa_runtime_invoke(write, nullptr, params, &exc);
    return describe(exc);
  };
  ASSERT_EQ(run("one", "two", false), "<none>");
  ASSERT_EQ(run("three", "four", true), "<none>");
  ASSERT_NE(native_record[0], nullptr);
  ASSERT_NE(native_record[1], nullptr);
  EXPECT_EQ(byte_count(native_record[0]), 10u);
  EXPECT_EQ(byte_count(native_record[1]), 4u);
  EXPECT_EQ(std::string(static_cast<const char*>(native_record[1]), 4), "four");
  vexa_struct_delete_old(find("BstrRecord"), reinterpret_cast<char*>(native_record));
}

}  // namespace
