// Native layouts of classes with layout, and structures copied between
// managed objects and native memory through the core library's Marshal
// class, compiled by the real JIT: sizes, alignments and offsets of
// sequential, packed, explicit, derived and nested layouts and of strings
// and arrays by value; a formatted class written and read back field by
// field; a by-value array of non-blittable structures element by element;
// a blittable structure copied as one block; native strings released
// by delete-old and by DestroyStructure (the leak check sees any left);
// platform-invoke results larger in native form than in managed form.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "host-runtime-tests.h"
#include "struct-exec-fixture.h"
#include "metadata/loader/domain.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/services/native-library.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "mini/engine/seams/compile-entry.h"

namespace {

VexaImage* fixture_image;

const auto* const runtime =
    host_runtime::open_before_tests(VEXA_CORLIB_DIR, MARSHAL_EXEC_FIXTURE_DIR "/StructExec.dll", &fixture_image);

}  // namespace

VexaClass* struct_exec::find(const char* name) {
  VexaError error;
  VexaClass* klass = vexa_class_from_name_checked(fixture_image, "Exec", name, &error);
  EXPECT_NE(klass, nullptr) << name;
  return klass;
}

namespace {

using host_runtime::ManagedScope;
using struct_exec::find;

template <typename Fn>
Fn compiled(const char* name) {
  VexaMethod* m = vexa_class_get_method_from_name(find("Copies"), name, -1);
  EXPECT_NE(m, nullptr) << name;
  VexaError error;
  void* code = m ? vexa_jit_compile_method(m, &error) : nullptr;
  EXPECT_NE(code, nullptr) << name << ": " << (m ? vexa_error_get_message(&error) : "");
  return reinterpret_cast<Fn>(code);
}

std::string text(VexaObject* s) {
  if (!s) return "<null>";
  auto* str = reinterpret_cast<VexaString*>(s);
  std::string r;
  for (int32_t i = 0; i < str->length; i++) r += static_cast<char>(str->chars[i]);
  return r;
}

template <typename T>
T field(VexaObject* obj, const char* name) {
  VexaClassField* f = vexa_class_get_field_from_name(vexa_object_get_class(obj), name);
  EXPECT_NE(f, nullptr) << name;
  T value{};
  if (f) memcpy(&value, reinterpret_cast<uint8_t*>(obj) + f->offset, sizeof(T));
  return value;
}

template <typename T>
T at(const uint8_t* p, size_t offset) {
  T value;
  memcpy(&value, p + offset, sizeof(T));
  return value;
}

struct LayoutCase {
  const char* klass;
  uint32_t size;
  uint32_t align;
  std::vector<uint32_t> offsets;
};

TEST(NativeLayout, SizesAlignmentsAndOffsets) {
  const LayoutCase cases[] = {
      {"ByteInt", 8, 4, {0, 4}},
      {"Packed", 5, 1, {0, 1}},               // packing 1
      {"Sized", 32, 1, {0, 8}},               // explicit, ClassLayout size 32
      {"Unsized", 12, 4, {0, 8}},             // explicit, aligned to its widest field
      {"WithString", 16, 8, {0, 8}},          // a string is a pointer
      {"WideName", 20, 2, {0}},               // by-value string of 10, unicode
      {"AnsiName", 10, 1, {0}},               // by-value string of 10, 8-bit
      {"Nested", 24, 8, {0, 4, 16}},          // a nested structure keeps its alignment
      {"Numbers", 16, 4, {0}},                // int32[4] by value
      {"Flags", 8, 4, {0, 4}},                // a bool is 4 bytes, an 8-bit char 1
      {"Base", 4, 4, {0}},
      {"Derived", 16, 8, {4, 8}},             // fields after the parent's native part
      {"Record", 56, 8, {0, 8, 16, 24, 32, 48, 52}},
      {"FixedChars", 16, 4, {0, 4, 12}},      // 8 chars of an 8-bit fixed buffer: 8 bytes
      {"FixedWideChars", 24, 4, {0, 4, 20}},  // of a Unicode one: 16
      {"FixedInts", 20, 4, {0, 4}},           // int32[4] fixed: 16, aligned 4
      {"FixedOverlong", 4, 1, {0}},           // a length the field cannot hold: the plain structure
  };
  ManagedScope scope;
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.klass);
    VexaClass* klass = find(c.klass);
    ASSERT_NE(klass, nullptr);
    VexaMarshalType* info = vexa_marshal_load_type_info(klass);
    EXPECT_EQ(info, vexa_marshal_load_type_info(klass));  // computed once
    EXPECT_EQ(info->native_size, c.size);
    EXPECT_EQ(info->min_align, c.align);
    ASSERT_EQ(info->num_fields, (int32_t)c.offsets.size());
    for (size_t i = 0; i < c.offsets.size(); i++) EXPECT_EQ(info->fields[i].offset, c.offsets[i]) << i;
    uint32_t align = 0;
    EXPECT_EQ(vexa_class_native_size(klass, &align), (int32_t)c.size);
    EXPECT_EQ(align, c.align);
  }
  // A native size that differs from the managed one clears the blittable flag.
  EXPECT_FALSE(vexa_class_test_flag(find("WithString"), VEXA_CLASS_BLITTABLE));
  EXPECT_FALSE(vexa_class_test_flag(find("Flags"), VEXA_CLASS_BLITTABLE));
  EXPECT_TRUE(vexa_class_test_flag(find("ByteInt"), VEXA_CLASS_BLITTABLE));
}

struct StackSizeCase {
  const char* what;
  VexaType* type;
  int32_t size;
  uint32_t align;
};

TEST(NativeLayout, NativeStackSizes) {
  ManagedScope scope;
  const auto byval = [](VexaClass* k) { return m_class_get_byval_arg(k); };
  const StackSizeCase cases[] = {
      {"by-reference int32", m_class_get_this_arg(vexa_defaults.int32_class), 8, 8},
      {"bool", byval(vexa_defaults.boolean_class), 4, 4},
      {"char", byval(vexa_defaults.char_class), 4, 4},
      {"uint16", byval(vexa_defaults.uint16_class), 4, 4},
      {"single", byval(vexa_defaults.single_class), 4, 4},
      {"int64", byval(vexa_defaults.int64_class), 8, 8},
      {"double", byval(vexa_defaults.double_class), 8, 8},
      {"native int", byval(vexa_defaults.int_class), 8, 8},
      {"string", byval(vexa_defaults.string_class), 8, 8},
      {"object", byval(vexa_defaults.object_class), 8, 8},
      {"a formatted class", byval(find("Base")), 8, 8},
      {"an int64 enum", byval(find("Wide")), 8, 8},
      {"{byte; int}", byval(find("ByteInt")), 8, 4},
      {"packed {byte; int}: 5 bytes, alignment 1", byval(find("Packed")), 8, 4},
      {"by-value string of 10 8-bit chars", byval(find("AnsiName")), 12, 4},
      {"explicit, size 32, alignment 1", byval(find("Sized")), 32, 4},
      {"nested", byval(find("Nested")), 24, 8},
  };
  for (const StackSizeCase& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t align = 0;
    EXPECT_EQ(vexa_type_native_stack_size(c.type, &align), c.size);
    EXPECT_EQ(align, c.align);
  }
  EXPECT_EQ(vexa_type_native_stack_size(byval(vexa_defaults.int32_class), nullptr), 4);
}

TEST(MarshalStructures, SizeOfAndOffsetOf) {
  ManagedScope scope;
  EXPECT_EQ(compiled<int32_t (*)()>("SizeOfByteInt")(), 8);
  EXPECT_EQ(compiled<int32_t (*)()>("SizeOfNested")(), 24);
  EXPECT_EQ(compiled<int32_t (*)()>("SizeOfNoLayoutThrows")(), 1);
  EXPECT_EQ(compiled<int32_t (*)()>("OffsetOfInner")(), 16);
  EXPECT_EQ(compiled<int32_t (*)()>("OffsetOfBaseField")(), 0);
}

TEST(MarshalStructures, AFormattedClassRoundTripsThroughNativeMemory) {
  ManagedScope scope;
  auto write = compiled<void (*)(void*, int32_t, VexaString*, bool)>("Write");
  auto read = compiled<VexaObject* (*)(void*)>("Read");
  auto destroy = compiled<void (*)(void*)>("Destroy");
  ASSERT_TRUE(write && read && destroy);
  auto* buf = static_cast<uint8_t*>(calloc(1, 64));
  write(buf, 21, vexa_string_new("hello"), false);

  EXPECT_EQ(at<int32_t>(buf, 0), 21);
  EXPECT_STREQ(at<const char*>(buf, 8), "hello");
  EXPECT_EQ(buf[16], 9);
  EXPECT_EQ(at<int32_t>(buf, 20), 42);
  EXPECT_EQ(memcmp(buf + 24, "abc\0", 4), 0);
  EXPECT_EQ(at<int32_t>(buf, 32), 21);
  EXPECT_EQ(at<int32_t>(buf, 44), 40);
  EXPECT_EQ(at<int32_t>(buf, 48), 1);
  EXPECT_EQ(buf[52], 'Z');

  // Any non-zero native bool reads back as true.
  int32_t two = 2;
  memcpy(buf + 48, &two, 4);
  VexaObject* back = read(buf);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(field<int32_t>(back, "n"), 21);
  EXPECT_EQ(text(field<VexaObject*>(back, "s")), "hello");
  EXPECT_EQ(text(field<VexaObject*>(back, "name")), "abc");
  auto* nums = field<VexaArray*>(back, "nums");
  ASSERT_NE(nums, nullptr);
  ASSERT_EQ(nums->max_length, 4u);
  EXPECT_EQ(at<int32_t>(nums->vector, 0), 21);
  EXPECT_EQ(at<int32_t>(nums->vector, 12), 40);
  EXPECT_EQ(field<uint8_t>(back, "flag"), 1);
  EXPECT_EQ(field<uint16_t>(back, "c"), 'Z');
  VexaClassField* inner = vexa_class_get_field_from_name(vexa_object_get_class(back), "inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(back)[inner->offset], 9);
  EXPECT_EQ(at<int32_t>(reinterpret_cast<uint8_t*>(back), (size_t)inner->offset + 4), 42);

  // Delete-old releases the previous native string; DestroyStructure the last.
  write(buf, 22, vexa_string_new("again"), true);
  EXPECT_STREQ(at<const char*>(buf, 8), "again");
  destroy(buf);
  free(buf);
}

TEST(MarshalStructures, ABlittableStructureIsCopiedAsItsValueOnly) {
  ManagedScope scope;
  uint8_t buf[16];
  memset(buf, 0xEE, sizeof buf);
  compiled<void (*)(void*, int32_t)>("WriteByteInt")(buf, 77);
  EXPECT_EQ(buf[0], 5);
  EXPECT_EQ(at<int32_t>(buf, 4), 77);
  EXPECT_EQ(buf[8], 0xEE);
}

// A by-value array of non-blittable structures goes element by element.
TEST(MarshalStructures, AByValueArrayOfNonBlittableStructuresIsConvertedPerElement) {
  ManagedScope scope;
  uint8_t buf[16];
  memset(buf, 0xEE, sizeof buf);
  compiled<void (*)(void*)>("WriteFlags")(buf);
  EXPECT_EQ(at<int32_t>(buf, 0), 1);
  EXPECT_EQ(buf[4], 'A');
  EXPECT_EQ(at<int32_t>(buf, 8), 0);
  EXPECT_EQ(buf[12], 'B');
  VexaObject* back = compiled<VexaObject* (*)(void*)>("ReadFlags")(buf);
  ASSERT_NE(back, nullptr);
  auto* items = field<VexaArray*>(back, "items");
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->max_length, 2u);
  // Flags in managed form: bool at 0, char at 2.
  EXPECT_EQ(items->vector[0], 1);
  EXPECT_EQ(at<uint16_t>(items->vector, 2), 'A');
  EXPECT_EQ(items->vector[4], 0);
  EXPECT_EQ(at<uint16_t>(items->vector, 6), 'B');
}

// A fixed buffer of 8-bit characters crosses one byte per character,
// between the fields before and after it, and reads back into UTF-16.
TEST(MarshalStructures, AFixedCharBufferCrossesAsItsElements) {
  ManagedScope scope;
  auto write = compiled<void (*)(void*, VexaObject*)>("WriteObject");
  auto read = compiled<void (*)(void*, VexaObject*)>("ReadObject");
  ASSERT_TRUE(write && read);
  VexaClass* klass = find("FixedChars");
  VexaError error;
  VexaObject* obj = vexa_object_new_checked(klass, &error);
  ASSERT_NE(obj, nullptr);
  auto* bytes = reinterpret_cast<uint8_t*>(obj);
  VexaClassField* buf = vexa_class_get_field_from_name(klass, "buf");
  VexaClassField* tail = vexa_class_get_field_from_name(klass, "tail");
  ASSERT_TRUE(buf && tail);
  const int32_t n = 7, t = 9;
  memcpy(bytes + vexa_class_get_field_from_name(klass, "n")->offset, &n, 4);
  for (int i = 0; i < 8; i++) {
    const uint16_t c = (uint16_t)('A' + i);
    memcpy(bytes + buf->offset + 2 * i, &c, 2);
  }
  memcpy(bytes + tail->offset, &t, 4);

  uint8_t native[24];
  memset(native, 0xEE, sizeof native);
  write(native, obj);
  EXPECT_EQ(at<int32_t>(native, 0), 7);
  EXPECT_EQ(memcmp(native + 4, "ABCDEFGH", 8), 0);
  EXPECT_EQ(at<int32_t>(native, 12), 9);
  EXPECT_EQ(native[16], 0xEE);

  VexaObject* back = vexa_object_new_checked(klass, &error);
  ASSERT_NE(back, nullptr);
  read(native, back);
  auto* back_bytes = reinterpret_cast<uint8_t*>(back);
  EXPECT_EQ(memcmp(back_bytes + buf->offset, bytes + buf->offset, 16), 0);
  EXPECT_EQ(at<int32_t>(back_bytes, (size_t)tail->offset), 9);
}

// A UTF-16 string field gets a copy of its own in native memory (not the
// managed string's characters, which move and die with the string), and
// DestroyStructure releases it.
TEST(MarshalStructures, AUnicodeStringFieldIsANativeCopyReleasedByDestroy) {
  ManagedScope scope;
  uint8_t buf[8] = {};
  VexaString* s = vexa_string_new("wide");
  compiled<void (*)(void*, VexaString*)>("WriteWide")(buf, s);
  auto* native = at<const uint16_t*>(buf, 0);
  ASSERT_NE(native, nullptr);
  EXPECT_NE(native, vexa_string_chars(s));
  EXPECT_EQ(native[0], 'w');
  EXPECT_EQ(native[3], 'e');
  EXPECT_EQ(native[4], 0);
  compiled<void (*)(void*)>("DestroyWide")(buf);
}

// Native functions returning structures of 4-byte BOOLs, nonzero values not
// always 1: bit i of the argument sets field i.
int32_t native_bool(int32_t bits, int i) { return (bits >> i) & 1 ? (int32_t)(0x10001u << i) : 0; }
struct NativeTwo {
  int32_t a, b;
};
struct NativeFour {
  int32_t a, b, c, d;
};
struct NativeFive {
  int32_t a, b, c, d, e;
};
extern "C" NativeTwo make_two_bools(int32_t bits) { return {native_bool(bits, 0), native_bool(bits, 1)}; }
extern "C" NativeFour make_four_bools(int32_t bits) {
  return {native_bool(bits, 0), native_bool(bits, 1), native_bool(bits, 2), native_bool(bits, 3)};
}
extern "C" NativeFive make_five_bools(int32_t bits) {
  return {native_bool(bits, 0), native_bool(bits, 1), native_bool(bits, 2), native_bool(bits, 3),
          native_bool(bits, 4)};
}

void* resolve_struct_native(const char* library, const char* entry) {
  if (strcmp(library, "struct-native") != 0) return nullptr;
  if (!strcmp(entry, "make_two_bools")) return reinterpret_cast<void*>(&make_two_bools);
  if (!strcmp(entry, "make_four_bools")) return reinterpret_cast<void*>(&make_four_bools);
  if (!strcmp(entry, "make_five_bools")) return reinterpret_cast<void*>(&make_five_bools);
  return nullptr;
}

// A platform invoke whose structure result is larger in native form than in
// managed form receives the whole native value (in one register, two, or
// the caller's buffer) and converts it field by field.
TEST(MarshalStructures, ResultsLargerInNativeFormAreReadWhole) {
  ManagedScope scope;
  struct Override {
    Override() { vexa_loader_install_pinvoke_override(&resolve_struct_native); }
    ~Override() { vexa_loader_install_pinvoke_override(nullptr); }
  } override_natives;
  struct Case {
    const char* method;
    int32_t fields;
  } cases[] = {{"TwoBits", 2}, {"FourBits", 4}, {"FiveBits", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    VexaMethod* m = vexa_class_get_method_from_name(find("WideNatives"), c.method, 1);
    ASSERT_NE(m, nullptr);
    VexaError error;
    auto fn = reinterpret_cast<int32_t (*)(int32_t)>(vexa_jit_compile_method(m, &error));
    ASSERT_NE(fn, nullptr) << vexa_error_get_message(&error);
    for (int32_t bits = 0; bits < (1 << c.fields); bits++) EXPECT_EQ(fn(bits), bits);
  }
}

}  // namespace
