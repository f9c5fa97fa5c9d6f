// Shared by the emit tests: a fresh dynamic image per test behind a module
// builder object, the fixture assembly's classes, and managed values (boxes,
// strings, arrays, type objects, emit objects) made for the encoders.
#pragma once

#include <stdio.h>
#include <string.h>

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "metadata/loader/domain.h"
#include "metadata/loader/image-storage.h"
#include "metadata/objects/object.h"
#include "metadata/reflection/builder-objects.h"
#include "metadata/reflection/dynamic-image.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/loader/type-system.h"
#include "metadata/typesystem/object-fixture.h"

namespace emit_test {

// klass() and method() search this one image, so the names given to them must exist in
// EmitFixture.dll.
inline VexaImage* fixture() { return ts_test::fixture("EmitFixture.dll"); }

// The name includes the namespace; a nested class follows a slash and a generic one keeps its
// arity, as in "Emit.Outer/Inner" and "Emit.Box`1".
inline VexaClass* klass(const char* full) { return ts_test::find(fixture(), full); }

// The namespace belongs in klass_name only; desc uses the bare class name, as in "Outer:Plain()".
// The description is needed just for the search and is freed before the method is returned.
inline VexaMethod* method(const char* klass_name, const char* desc) {
  VexaMethodDesc* d = vexa_method_desc_new(desc, 0);
  VexaMethod* m = vexa_method_desc_search_in_class(d, klass(klass_name));
  vexa_method_desc_free(d);
  return m;
}

inline std::string hex(const void* data, size_t n) {
  std::string out;
  // Room for the separating space, two digits and the terminator.
  char buf[4];
  for (size_t i = 0; i < n; i++) {
    snprintf(buf, sizeof buf, "%s%02x", i ? " " : "", ((const uint8_t*)data)[i]);
    out += buf;
  }
  return out;
}

inline std::string hex(VexaObject* byte_array) {
  if (!byte_array) return "null";
  auto* a = reinterpret_cast<VexaArray*>(byte_array);
  // max_length counts elements, which equals the number of bytes only for a byte array.
  return hex(a->vector, a->max_length);
}

// "error: " and the plain message, clearing the error.
inline std::string error_text(VexaError* error) {
  // The message is copied before the cleanup, which may release it.
  std::string out = std::string("error: ") + vexa_error_get_plain_message(error);
  vexa_error_cleanup(error);
  return out;
}

// SetUp() connects a new dynamic image to a RuntimeModuleBuilder object, so the code under test
// can reach image_ from module_. The helpers then make the managed inputs. The base class's handle
// scope is opened before any handle is made and closed last.
class EmitTest : public obj_test::HandleScopeTest {
 protected:
  void SetUp() override {
    HandleScopeTest::SetUp();
    obj_test::root_domain();
    ASSERT_NE(fixture(), nullptr);
    image_ = vexa_dynamic_image_create(nullptr, vexaeg_g_strdup("Dyn"), vexaeg_g_strdup("Dyn.dll"));
    VexaError error;
    module_ = emit_object("RuntimeModuleBuilder");
    // Both fields point to the same image, once as the dynamic image and once as the plain image
    // inside it.
    reinterpret_cast<VexaReflectionModuleBuilder*>(*module_)->dynamic_image = image_;
    reinterpret_cast<VexaReflectionModuleBuilder*>(*module_)->image = &image_->image;
    (void)error;
  }
  void TearDown() override {
    vexa_image_close(&image_->image);
    HandleScopeTest::TearDown();
  }

  // A new instance of an emit class of the core library.
  VexaObjectHandle emit_object(const char* name, const char* name_space = "System.Reflection.Emit") {
    VexaClass* k = vexa_class_load_from_name(vexa_defaults.corlib, name_space, name);
    EXPECT_NE(k, nullptr) << name;
    VexaError error;
    VexaObject* obj = vexa_object_new_checked(k, &error);
    EXPECT_TRUE(is_ok(&error));
    return vexa_handle_new(obj, nullptr);
  }
  VexaObjectHandle type_object(VexaType* type) {
    VexaError error;
    VexaObjectHandle h = vexa_type_get_object_handle(type, &error);
    EXPECT_TRUE(is_ok(&error));
    return h;
  }
  VexaObjectHandle type_object(VexaClass* k) { return type_object(&k->byval_arg); }
  VexaObject* str(const char* text) {
    VexaError error;
    return reinterpret_cast<VexaObject*>(vexa_string_new_checked(text, &error));
  }
  // Only the address of value is passed on, so T must have the size and layout of k: an int16_t
  // for a two-byte enumeration, for example.
  template <typename T>
  VexaObject* box(VexaClass* k, T value) {
    VexaError error;
    return vexa_value_box_checked(k, &value, &error);
  }
  VexaObject* i4(int32_t v) { return box(vexa_defaults.int32_class, v); }
  // Elements are stored straight into the array with no type check, and null items are allowed.
  VexaArray* array_of(VexaClass* eclass, std::initializer_list<VexaObject*> items) {
    VexaError error;
    VexaArray* a = vexa_array_new_checked(eclass, items.size(), &error);
    size_t i = 0;
    for (VexaObject* item : items) reinterpret_cast<VexaObject**>(a->vector)[i++] = item;
    return a;
  }
  VexaArray* int_array(std::initializer_list<int32_t> items) {
    VexaError error;
    VexaArray* a = vexa_array_new_checked(vexa_defaults.int32_class, items.size(), &error);
    size_t i = 0;
    for (int32_t item : items) reinterpret_cast<int32_t*>(a->vector)[i++] = item;
    return a;
  }
  // The element class is the System.Type class, so items should be type objects or null.
  VexaArray* types(std::initializer_list<VexaObject*> items) {
    return array_of(vexa_defaults.systemtype_class, items);
  }

  VexaDynamicImage* image_ = nullptr;
  VexaObjectHandle module_ = nullptr;
};

}  // namespace emit_test
