// Field access over the Fields.dll fixture: instance fields of every kind
// written and read back through a zeroed object-sized block (the barrier
// counts of the fake collector show which copies went through a barrier),
// static fields through the class's static storage, literals of every
// constant type (a literal string as the pooled string), the constant
// reader's refusal of short or foreign blobs, and every kind of field read
// as an object.
#include <string.h>

#include <string>
#include <vector>

#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/string-intern.h"
#include "object-fixture.h"
#include "metadata/objects/runtime-vtable.h"
#include "tests/support/recording-collector.h"
#include "tests/support/fake-engine.h"
#include "typesystem-fixture.h"

namespace {

using fake_engine::FakeEngine;

VexaClass* holder() {
  VexaImage* image = ts_test::fixture("Fields.dll");
  return image ? ts_test::find(image, "F.Holder") : nullptr;
}

VexaClassField* field(const char* name) { return vexa_class_get_field_from_name(holder(), name); }

// A zeroed block the size of a Holder object.
std::vector<uint64_t> object_block() {
  return std::vector<uint64_t>(((size_t)vexa_class_instance_size(holder()) + 7) / 8, 0);
}

TEST(FieldAccess, InstanceFieldsRoundTripEveryKind) {
  ASSERT_NE(holder(), nullptr);
  std::vector<uint64_t> block = object_block();
  auto* obj = reinterpret_cast<VexaObject*>(block.data());
  int pointee = 0;
  struct {
    const char* name;
    std::vector<uint8_t> value;  // the unboxed bytes written and expected back
    bool barrier;                // the copy goes through a collector barrier
    bool reference = false;      // written as the reference itself, not a pointer to it
  } cases[] = {
      {"f_bool", {1}, false},
      {"f_char", {0x41, 0x00}, false},
      {"f_i2", {0xFE, 0xFF}, false},
      {"f_i4", {1, 2, 3, 4}, false},
      {"f_i8", {1, 2, 3, 4, 5, 6, 7, 8}, false},
      {"f_r4", {0, 0, 0xC0, 0x3F}, false},
      {"f_r8", {0, 0, 0, 0, 0, 0, 0x02, 0xC0}, false},
      {"f_i", {8, 7, 6, 5, 4, 3, 2, 1}, false},
      {"f_string", {0x10, 0x20, 0, 0, 0, 0, 0, 0}, true, true},
      {"f_object", {0x30, 0x40, 0, 0, 0, 0, 0, 0}, true, true},
      {"f_array", {0x50, 0x60, 0, 0, 0, 0, 0, 0}, true, true},
      {"f_pair", {9, 0, 0, 0, 0, 0, 0, 0, 0x70, 0, 0, 0, 0, 0, 0, 0}, true},
      {"f_color", {7, 0}, false},
      {"f_nullable", {1, 0, 0, 0, 42, 0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VexaClassField* f = field(c.name);
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> value = c.value;
    size_t before = recording_collector::barrier_stores();
    void* written = value.data();
    if (c.reference) memcpy(&written, value.data(), sizeof written);
    vexa_field_set_value_internal(obj, f, written);
    EXPECT_EQ(recording_collector::barrier_stores() > before, c.barrier);
    std::vector<uint8_t> back(value.size() + 8, 0xCC);
    vexa_field_get_value_internal(obj, f, back.data());
    EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + (long)value.size()), value);
    EXPECT_EQ(back[value.size()], 0xCC) << "nothing past the value is written";
    vexa_field_set_value_internal(obj, f, nullptr);
    vexa_field_get_value_internal(obj, f, back.data());
    EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + (long)value.size()),
              std::vector<uint8_t>(value.size(), 0))
        << "a null value writes zero";
  }
  // A pointer field is set from a pointer to the pointer.
  int* p = &pointee;
  vexa_field_set_value_internal(obj, field("f_ptr"), &p);
  int* read = nullptr;
  vexa_field_get_value_internal(obj, field("f_ptr"), &read);
  EXPECT_EQ(read, &pointee);
}

// The Holder's runtime vtable (its static storage).
VexaVTable* holder_vtable() {
  VexaClass* klass = holder();
  VexaError error;
  VexaVTable* vt = klass ? vexa_class_vtable_checked(klass, &error) : nullptr;
  if (klass) vexa_error_cleanup(&error);
  return vt;
}

TEST(FieldAccess, StaticFieldsUseStaticStorageAndLiteralsAreNeverWritten) {
  FakeEngine engine;
  VexaVTable* vt = holder_vtable();
  ASSERT_NE(vt, nullptr);
  VexaError error;
  error_init(&error);
  int64_t i8 = 0x0102030405060708;
  vexa_field_static_set_value_internal(vt, field("s_i8"), &i8);
  EXPECT_EQ(*static_cast<int64_t*>(vexa_static_field_get_addr(vt, field("s_i8"))), i8);
  int64_t back = 0;
  EXPECT_TRUE(vexa_field_static_get_value_checked(vt, field("s_i8"), &back, &error));
  EXPECT_EQ(back, i8);
  int32_t literal = 99;
  vexa_field_static_set_value_internal(vt, field("l_i4"), &literal);
  EXPECT_TRUE(vexa_field_static_get_value_checked(vt, field("l_i4"), &literal, &error));
  EXPECT_EQ(literal, -123456);
  // The instance writer ignores a static field; the static reader refuses an instance field.
  std::vector<uint64_t> block = object_block();
  int8_t i1 = 5;
  vexa_field_set_value_internal(reinterpret_cast<VexaObject*>(block.data()), field("s_i1"), &i1);
  EXPECT_EQ(block, object_block());
  EXPECT_FALSE(vexa_field_static_get_value_checked(vt, field("f_i4"), &back, &error));
  EXPECT_TRUE(is_ok(&error));
}

TEST(FieldAccess, LiteralsOfEveryConstantType) {
  FakeEngine engine;
  VexaVTable* vt = holder_vtable();
  ASSERT_NE(vt, nullptr);
  VexaError error;
  error_init(&error);
  float r4 = 1.5f;
  double r8 = -2.25;
  int64_t i8 = 0x123456789A;
  int32_t i4 = -123456;
  struct {
    const char* name;
    std::vector<uint8_t> value;
  } cases[] = {
      {"l_bool", {1}},
      {"l_char", {0x41, 0}},
      {"l_i1", {0xFD}},
      {"l_u2", {0xEF, 0xBE}},
      {"l_i4", std::vector<uint8_t>((uint8_t*)&i4, (uint8_t*)&i4 + 4)},
      {"l_i8", std::vector<uint8_t>((uint8_t*)&i8, (uint8_t*)&i8 + 8)},
      {"l_r4", std::vector<uint8_t>((uint8_t*)&r4, (uint8_t*)&r4 + 4)},
      {"l_r8", std::vector<uint8_t>((uint8_t*)&r8, (uint8_t*)&r8 + 8)},
      {"l_null", std::vector<uint8_t>(8, 0)},
      {"l_color", {5, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> back(c.value.size(), 0xCC);
    ASSERT_TRUE(vexa_field_static_get_value_checked(vt, field(c.name), back.data(), &error))
        << vexa_error_get_message(&error);
    EXPECT_EQ(back, c.value);
  }
}

TEST(FieldAccess, ConstantReaderChecksBlobWidthAndType) {
  struct {
    uint32_t type;
    std::vector<uint8_t> blob;  // compressed size first
    bool ok;
    uint64_t expected;
  } cases[] = {
      {VEXA_TYPE_I4, {4, 0x78, 0x56, 0x34, 0x12}, true, 0x12345678},
      {VEXA_TYPE_I4, {2, 0x78, 0x56}, false, 0},  // shorter than the type
      {VEXA_TYPE_I8, {4, 1, 2, 3, 4}, false, 0},
      {VEXA_TYPE_U2, {1, 7}, false, 0},
      {VEXA_TYPE_BOOLEAN, {0}, false, 0},
      {VEXA_TYPE_R8, {8, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, true, 0x3FF0000000000000},
      {VEXA_TYPE_CLASS, {4, 0, 0, 0, 0}, true, 0},
      {VEXA_TYPE_OBJECT, {4, 0, 0, 0, 0}, false, 0},
      {VEXA_TYPE_I, {8, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    VexaError error;
    error_init(&error);
    uint64_t value = 0;
    EXPECT_EQ(vexa_metadata_read_constant_value(reinterpret_cast<const char*>(c.blob.data()), c.type, &value, &error),
              c.ok);
    EXPECT_EQ(is_ok(&error), c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.expected);
    }
    if (c.type == VEXA_TYPE_OBJECT) {
      EXPECT_EQ(std::string(vexa_error_get_message(&error)).rfind("Type 0x1c should not be in constant table", 0), 0u);
    }
    vexa_error_cleanup(&error);
  }
}

TEST(FieldAccess, ValuesAsObjects) {
  FakeEngine engine;
  ASSERT_NE(holder_vtable(), nullptr);
  obj_test::attach();
  VexaHandleFrame frame;
  VexaError error;
  VexaObjectHandle obj = vexa_object_new_handle(holder(), &error);
  ASSERT_TRUE(is_ok(&error));
  VexaString* text = vexa_string_new("x");
  VexaClass* color = ts_test::find(ts_test::fixture("Fields.dll"), "F.Color");
  int32_t i4 = 7;
  int16_t five = 5;
  int64_t i8 = -9;
  struct {
    int32_t has_value, value;
  } with_value{1, 42};
  vexa_field_set_value_internal(*obj, field("f_i4"), &i4);
  vexa_field_set_value_internal(*obj, field("f_color"), &five);
  vexa_field_set_value_internal(*obj, field("f_string"), text);  // a reference is passed as itself
  vexa_field_static_set_value_internal(holder_vtable(), field("s_i8"), &i8);
  VexaString* lit = nullptr;
  ASSERT_TRUE(vexa_field_static_get_value_checked(holder_vtable(), field("l_string"), &lit, &error));
  ASSERT_NE(lit, nullptr);
  VexaObjectHandle pooled = vexa_string_is_interned_lookup(
      vexa_handle_new(reinterpret_cast<VexaObject*>(vexa_string_new("lit")), nullptr), false, &error);
  ASSERT_NE(pooled, nullptr);
  EXPECT_EQ(reinterpret_cast<VexaObject*>(lit), *pooled);

  struct Case {
    const char* name;
    VexaClass* klass;            // the result's class; null for a null result
    std::vector<uint8_t> bytes;  // the boxed value (empty: compare with `same`)
    VexaObject* same = nullptr;
  } cases[] = {
      {"f_i4", vexa_defaults.int32_class, {7, 0, 0, 0}},
      {"f_color", color, {5, 0}},
      {"f_string", vexa_defaults.string_class, {}, reinterpret_cast<VexaObject*>(text)},
      {"f_object", nullptr, {}},
      {"f_nullable", nullptr, {}},  // no value
      {"s_i8", vexa_defaults.int64_class, {0xF7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"l_i4", vexa_defaults.int32_class, {0xC0, 0x1D, 0xFE, 0xFF}},
      {"l_color", color, {5, 0}},
      {"l_null", nullptr, {}},
      {"l_string", vexa_defaults.string_class, {}, *pooled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VexaObject* result = vexa_field_get_value_object_checked(field(c.name), *obj, &error);
    ASSERT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
    if (!c.klass) {
      EXPECT_EQ(result, nullptr);
      continue;
    }
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(vexa_object_get_class(result), c.klass);
    if (c.same) {
      EXPECT_EQ(result, c.same);
    }
    if (!c.bytes.empty()) {
      auto* data = static_cast<uint8_t*>(vexa_object_unbox(result));
      EXPECT_EQ(std::vector<uint8_t>(data, data + c.bytes.size()), c.bytes);
    }
  }
  // A Nullable with a value reads as its boxed value.
  vexa_field_set_value_internal(*obj, field("f_nullable"), &with_value);
  VexaObject* boxed = vexa_field_get_value_object_checked(field("f_nullable"), *obj, &error);
  ASSERT_NE(boxed, nullptr);
  EXPECT_EQ(vexa_object_get_class(boxed), vexa_defaults.int32_class);
  EXPECT_EQ(*static_cast<int32_t*>(vexa_object_unbox(boxed)), 42);
  // A pointer field reads as what Pointer.Box makes of its value and the
  // object of the field's type.
  int32_t* ptr = &i4;
  vexa_field_set_value_internal(*obj, field("f_ptr"), &ptr);
  std::vector<void*> boxed_args;
  engine.invoke = [&](VexaMethod* m, void*, void** args, VexaObject**, VexaError*) -> VexaObject* {
    EXPECT_EQ(std::string(m->name), "Box");
    boxed_args = {*static_cast<void**>(args[0]), args[1]};
    return *obj;
  };
  EXPECT_EQ(vexa_field_get_value_object_checked(field("f_ptr"), *obj, &error), *obj);
  ASSERT_TRUE(is_ok(&error));
  ASSERT_EQ(boxed_args.size(), 2u);
  EXPECT_EQ(boxed_args[0], ptr);
  EXPECT_EQ(boxed_args[1], vexa_type_get_object_checked(vexa_field_get_type_internal(field("f_ptr")), &error));
}

}  // namespace
