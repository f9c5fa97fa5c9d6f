// An assembly's and a module's contents through their internal calls: types
// (with one that does not load), a type by name with and without
// throwOnError, resources, the assembly's information and the module GUID.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "metadata/image/image.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/string-convert.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/typesystem/object-fixture.h"
#include "tests/support/fake-engine.h"

namespace {

class AssemblyModuleIcalls : public obj_test::HandleScopeTest {
 protected:
  fake_engine::FakeEngine engine_;

  VexaImage* contents() { return ts_test::test_fixture("ReflectionContents.dll"); }
  VexaImage* names() { return ts_test::test_fixture("ReflectionNames.dll"); }
  VexaObjectHandle assembly(VexaImage* image) {
    VexaError error;
    VexaObjectHandle obj = vexa_assembly_get_object_handle(image->assembly, &error);
    EXPECT_TRUE(is_ok(&error));
    return obj;
  }
};

std::string text_of(VexaObject* s) {
  if (!s) return "(null)";
  char* utf8 = vexa_string_to_utf8(reinterpret_cast<VexaString*>(s));
  std::string r = utf8 ? utf8 : "";
  vexaeg_g_free(utf8);
  return r;
}

// The error's message, then cleaned up; "ok" for none.
std::string error_text(VexaError* error) {
  if (is_ok(error)) return "ok";
  std::string r = vexa_error_get_message(error) ? vexa_error_get_message(error) : "";
  vexa_error_cleanup(error);
  return r;
}

TEST_F(AssemblyModuleIcalls, ModuleTypesInRowOrderAndTheFirstLoadFailureRaised) {
  VexaError error;
  VexaObjectHandle types = ves_icall_System_Reflection_RuntimeModule_InternalGetTypes(names(), &error);
  ASSERT_TRUE(is_ok(&error));
  auto* list = reinterpret_cast<VexaArray*>(*types);
  ASSERT_EQ(vexa_array_length(list), vexa_image_get_table_rows(names(), 0x02) - 1);
  for (uintptr_t i = 0; i < vexa_array_length(list); i++) {
    VexaObject* type = reinterpret_cast<VexaObject**>(list->vector)[i];
    ASSERT_NE(type, nullptr) << i;
    EXPECT_EQ(vexa_object_get_class(type), vexa_defaults.runtimetype_class);
  }

  EXPECT_TRUE(VEXA_HANDLE_IS_NULL(ves_icall_System_Reflection_RuntimeModule_InternalGetTypes(contents(), &error)));
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_EXCEPTION_INSTANCE);
  vexa_error_cleanup(&error);

  VexaObjectHandle none = ves_icall_System_Reflection_RuntimeModule_InternalGetTypes(nullptr, &error);
  ASSERT_TRUE(is_ok(&error));
  EXPECT_EQ(vexa_array_length(reinterpret_cast<VexaArray*>(*none)), 0u);
}

TEST_F(AssemblyModuleIcalls, TypeByNameFoundMissingMalformedOrNamingAnAssembly) {
  struct Case {
    const char* name;
    bool throw_on_error, ignore_case;
    bool found;
    const char* error;  // message start
  } cases[] = {
      {"Names.Deep.Outer+Inner", false, false, true, "ok"},
      {"names.deep.OUTER", false, true, true, "ok"},
      {"names.deep.OUTER", false, false, false, "ok"},
      {"Names.Missing", false, false, false, "ok"},
      {"Names.Missing", true, false, false, "Could not load type 'Names.Missing' from assembly 'ReflectionNames, Version=1.2.3.4"},
      {"Names.Deep.Outer, ReflectionNames", false, false, false, "ok"},
      {"Names.Deep.Outer, ReflectionNames", true, false, false,
       "Type names passed to Assembly.GetType() must not specify an assembly."},
      {"Names.Deep.Outer[", false, false, false, "ok"},
      {"Names.Deep.Outer[", true, false, false, "failed to parse the type"},
      {"System.Int32", false, false, false, "ok"},  // the core library is not searched
  };
  VexaObjectHandle self = assembly(names());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VexaError error;
    VexaObjectHandle name = vexa_string_new_handle(c.name, &error);
    VexaObjectHandle type = ves_icall_System_Reflection_Assembly_InternalGetType(self, nullptr, name, c.throw_on_error,
                                                                                 c.ignore_case, &error);
    EXPECT_EQ(!VEXA_HANDLE_IS_NULL(type), c.found);
    EXPECT_EQ(error_text(&error).rfind(c.error, 0), 0u);
  }
}

TEST_F(AssemblyModuleIcalls, ResourcesByNameWithTheirBytes) {
  VexaObjectHandle self = assembly(contents());
  VexaError error;
  VexaObjectHandle names_array = ves_icall_System_Reflection_RuntimeAssembly_GetManifestResourceNames(self, &error);
  ASSERT_TRUE(is_ok(&error));
  auto* list = reinterpret_cast<VexaArray*>(*names_array);
  ASSERT_EQ(vexa_array_length(list), 1u);
  EXPECT_EQ(text_of(reinterpret_cast<VexaObject**>(list->vector)[0]), "data.bin");

  int32_t size = -1;
  VexaObject* module = nullptr;
  auto* data = static_cast<const uint8_t*>(ves_icall_System_Reflection_RuntimeAssembly_GetManifestResourceInternal(
      self, vexa_string_new_handle("data.bin", &error), &size, &module, &error));
  ASSERT_TRUE(is_ok(&error));
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(size, 3);
  EXPECT_EQ(std::vector<uint8_t>(data, data + 3), (std::vector<uint8_t>{0x0A, 0x0B, 0x0C}));
  EXPECT_EQ(module, *vexa_module_get_object_handle(contents(), &error));

  for (const char* other : {"data", "DATA.BIN", ""}) {
    module = nullptr;
    EXPECT_EQ(ves_icall_System_Reflection_RuntimeAssembly_GetManifestResourceInternal(
                  self, vexa_string_new_handle(other, &error), &size, &module, &error),
              nullptr)
        << other;
    EXPECT_TRUE(is_ok(&error));
    EXPECT_EQ(module, nullptr);
  }
}

TEST_F(AssemblyModuleIcalls, AssemblyInformationByKind) {
  VexaImage* image = contents();
  VexaObjectHandle self = assembly(image);
  VexaError error;
  const std::string file = vexa_image_get_filename(image);
  struct Case {
    int32_t kind;
    std::string expected;
  } cases[] = {
      {1, file},
      {2, "file://" + file},
      {3, "ReflectionContents, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null"},
      {4, image->version},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(text_of(*ves_icall_System_Reflection_RuntimeAssembly_GetInfo(self, c.kind, &error)), c.expected);
    EXPECT_TRUE(is_ok(&error));
  }
  EXPECT_TRUE(VEXA_HANDLE_IS_NULL(ves_icall_System_Reflection_RuntimeAssembly_GetInfo(self, 9, &error)));
  EXPECT_NE(error_text(&error), "ok");
  EXPECT_EQ(*ves_icall_System_Reflection_Assembly_GetManifestModuleInternal(self, &error),
            *vexa_module_get_object_handle(image, &error));
}

TEST_F(AssemblyModuleIcalls, ModuleGuidIsTheFirstGuidOfTheHeap) {
  VexaImage* image = contents();
  VexaError error;
  VexaObjectHandle guid = vexa_array_new_handle(vexa_defaults.byte_class, 16, &error);
  ves_icall_System_Reflection_RuntimeModule_GetGuidInternal(image, guid, &error);
  ASSERT_TRUE(is_ok(&error));
  ASSERT_GE(image->heap_guid.size, 16u);
  EXPECT_EQ(memcmp(reinterpret_cast<VexaArray*>(*guid)->vector, image->heap_guid.data, 16), 0);

  VexaObjectHandle small = vexa_array_new_handle(vexa_defaults.byte_class, 8, &error);
  ves_icall_System_Reflection_RuntimeModule_GetGuidInternal(image, small, &error);
  EXPECT_NE(error_text(&error), "ok");
}

}  // namespace
