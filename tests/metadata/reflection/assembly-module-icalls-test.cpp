// An assembly's and a module's contents through their internal calls: types
// (with one that does not load), a type by name with and without
// throwOnError, resources, the assembly's information and the module GUID.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "metadata/image/image.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/type-system.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/icall-raw.h"

extern "C" {
void* ves_icall_System_Reflection_AssemblyName_GetNativeName(void* assembly);
void ves_icall_System_Reflection_AssemblyName_FreeAssemblyName(VexaAssemblyName* name, bool free_record);
}
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/string-convert.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/loader/assembly-name.h"
#include "metadata/objects/exceptions.h"
#include "metadata/types/class-queries.h"
#include "metadata/typesystem/object-fixture.h"
#include "tests/support/fake-engine.h"

namespace {

// Shared helpers for the icall tests. contents() has a type that fails to load, which makes it the
// image for failure paths, while the types of names() load. A change to either fixture file can
// alter rows, tokens and counts that the tests spell out.
class AssemblyModuleIcalls : public obj_test::HandleScopeTest {
 protected:
  fake_engine::FakeEngine engine_;

  VexaImage* contents() { return ts_test::test_fixture("ReflectionContents.dll"); }
  VexaImage* names() { return ts_test::test_fixture("ReflectionNames.dll"); }
  // A failure here is reported but does not stop the caller, which still gets the handle back.
  VexaObjectHandle assembly(VexaImage* image) {
    VexaError error;
    VexaObjectHandle obj = vexa_assembly_get_object_handle(image->assembly, &error);
    EXPECT_TRUE(is_ok(&error));
    return obj;
  }
};

std::string text_of(VexaObject* s) {
  // Null and empty strings give different texts, so a comparison can't confuse them.
  if (!s) return "(null)";
  char* utf8 = vexa_string_to_utf8(reinterpret_cast<VexaString*>(s));
  std::string r = utf8 ? utf8 : "";
  // The conversion returns memory the caller owns; it is copied into `r` before being freed.
  vexaeg_g_free(utf8);
  return r;
}

// The error's message, then cleaned up; "ok" for none.
std::string error_text(VexaError* error) {
  if (is_ok(error)) return "ok";
  // The message is copied before the cleanup that may release it. Afterwards the same error
  // variable can be passed to another call.
  std::string r = vexa_error_get_message(error) ? vexa_error_get_message(error) : "";
  vexa_error_cleanup(error);
  return r;
}

TEST_F(AssemblyModuleIcalls, ModuleTypesInRowOrderAndTheFirstLoadFailureRaised) {
  VexaError error;
  VexaObjectHandle types = ves_icall_System_Reflection_RuntimeModule_InternalGetTypes(names(), &error);
  ASSERT_TRUE(is_ok(&error));
  auto* list = reinterpret_cast<VexaArray*>(*types);
  // The first TypeDef row is the module's global type, which the list leaves out, so there is one
  // type fewer than there are rows.
  ASSERT_EQ(vexa_array_length(list), vexa_image_get_table_rows(names(), 0x02) - 1);
  for (uintptr_t i = 0; i < vexa_array_length(list); i++) {
    VexaObject* type = reinterpret_cast<VexaObject**>(list->vector)[i];
    ASSERT_NE(type, nullptr) << i;
    EXPECT_EQ(vexa_object_get_class(type), vexa_defaults.runtimetype_class);
  }

  // One type that can't be loaded turns the whole result into null plus an exception held in the
  // error. The error is cleaned up before it is used again.
  EXPECT_TRUE(VEXA_HANDLE_IS_NULL(ves_icall_System_Reflection_RuntimeModule_InternalGetTypes(contents(), &error)));
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_EXCEPTION_INSTANCE);
  vexa_error_cleanup(&error);

  // A null module is not an error: it gives an array of length 0 and not a null handle.
  VexaObjectHandle none = ves_icall_System_Reflection_RuntimeModule_InternalGetTypes(nullptr, &error);
  ASSERT_TRUE(is_ok(&error));
  EXPECT_EQ(vexa_array_length(reinterpret_cast<VexaArray*>(*none)), 0u);
}

TEST_F(AssemblyModuleIcalls, TypeByNameFoundMissingMalformedOrNamingAnAssembly) {
  // `error` is compared as a prefix, so a message may go on after it. "ok" means that no error was
  // set, which is also right for a name that isn't found when throw_on_error is false.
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
    // rfind with position 0 can match at the very start only, so this is a prefix test.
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

  // Starts from values the call has to replace, so an untouched output shows up as a wrong size or
  // module.
  int32_t size = -1;
  VexaObject* module = nullptr;
  // The returned pointer refers to the resource bytes directly and is not released by the test;
  // the length comes back separately in `size`.
  auto* data = static_cast<const uint8_t*>(ves_icall_System_Reflection_RuntimeAssembly_GetManifestResourceInternal(
      self, vexa_string_new_handle("data.bin", &error), &size, &module, &error));
  ASSERT_TRUE(is_ok(&error));
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(size, 3);
  EXPECT_EQ(std::vector<uint8_t>(data, data + 3), (std::vector<uint8_t>{0x0A, 0x0B, 0x0C}));
  // Compares object pointers: asking for the same module again must give the same managed object.
  EXPECT_EQ(module, *vexa_module_get_object_handle(contents(), &error));

  // Lookup is exact. A prefix, another letter case and the empty name each give null without an
  // error.
  for (const char* other : {"data", "DATA.BIN", ""}) {
    // Reset for each name, because the earlier success left a module here that would hide a stray
    // write.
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
  // Kind 1 is the file path, 2 the same path as a file URL, 3 the full display name and 4 the
  // runtime version string stored in the metadata.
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
  // A kind outside the known ones sets an error as well as returning null.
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
  // Checked before the comparison, which reads 16 bytes from the heap.
  ASSERT_GE(image->heap_guid.size, 16u);
  EXPECT_EQ(memcmp(reinterpret_cast<VexaArray*>(*guid)->vector, image->heap_guid.data, 16), 0);

  // The destination length has to be checked by the call: 8 bytes can't hold a GUID, and the
  // answer must be an error and not a write past the array.
  VexaObjectHandle small = vexa_array_new_handle(vexa_defaults.byte_class, 8, &error);
  ves_icall_System_Reflection_RuntimeModule_GetGuidInternal(image, small, &error);
  EXPECT_NE(error_text(&error), "ok");
}

}  // namespace

namespace {

// The codes expected in `resolve_error`. Callers here start it at -1, so a result of kUntouched,
// 2, shows that the call itself stored this value and then met no token problem.
enum : int32_t { kOutOfRange = 0, kBadTable = 1, kUntouched = 2 };

// The MemberRef token whose name is `name` in the image, or 0.
uint32_t memberref_named(VexaImage* image, const char* name) {
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_MEMBERREF);
  for (uint32_t i = 0; i < rows; i++) {
    uint32_t cols[VEXA_MEMBERREF_SIZE];
    if (vexa_metadata_try_decode_table_row(image, VEXA_TABLE_MEMBERREF, i, cols, VEXA_MEMBERREF_SIZE) &&
        strcmp(vexa_metadata_string_heap(image, cols[VEXA_MEMBERREF_NAME]), name) == 0)
      return 0x0A000000u | (i + 1);
  }
  return 0;
}

using Resolver = void* (*)(VexaImage*, uint32_t, VexaObjectHandle, VexaObjectHandle, int32_t*, VexaError*);

TEST_F(AssemblyModuleIcalls, TokensResolveOrReportTheirTableOrRange) {
  VexaImage* image = contents();
  // A MemberRef may name a field or a method under the same table byte, 0x0A. These two tokens
  // check that a resolver looks at what the row refers to and reports kBadTable for the wrong
  // sort.
  const uint32_t field_ref = memberref_named(image, "count");
  const uint32_t method_ref = memberref_named(image, ".ctor");
  ASSERT_NE(field_ref, 0u);
  ASSERT_NE(method_ref, 0u);
  Resolver type = ves_icall_System_Reflection_RuntimeModule_ResolveTypeToken;
  Resolver method = ves_icall_System_Reflection_RuntimeModule_ResolveMethodToken;
  Resolver field = ves_icall_System_Reflection_RuntimeModule_ResolveFieldToken;
  struct Case {
    const char* what;
    Resolver resolver;
    uint32_t token;
    bool found;
    int32_t resolve_error;
  } cases[] = {
      {"type", type, 0x02000002, true, kUntouched},
      {"type row 0", type, 0x02000000, false, kOutOfRange},
      {"type past the table", type, 0x02000100, false, kOutOfRange},
      {"type from a method token", type, 0x06000001, false, kBadTable},
      {"method", method, 0x06000001, true, kUntouched},
      {"method reference", method, method_ref, true, kUntouched},
      {"method from a field reference", method, field_ref, false, kBadTable},
      {"method from a type token", method, 0x02000002, false, kBadTable},
      {"field", field, 0x04000002, true, kUntouched},
      {"field reference", field, field_ref, true, kUntouched},
      {"field from a method reference", field, method_ref, false, kBadTable},
      {"field past the table", field, 0x04000100, false, kOutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VexaError error;
    // Initialised here so that it can be read afterwards whichever path the resolver takes.
    error_init(&error);
    int32_t resolve_error = -1;
    void* found = c.resolver(image, c.token, nullptr, nullptr, &resolve_error, &error);
    EXPECT_EQ(found != nullptr, c.found);
    EXPECT_EQ(resolve_error, c.resolve_error);
    // A bad token is reported through `resolve_error` alone; the error record must stay clear even
    // in the rows that find nothing.
    EXPECT_EQ(error_text(&error), "ok");
  }

  // A valid token of a type that does not load raises its failure.
  VexaError error;
  int32_t resolve_error = -1;
  // Row 3 exists, so this is no token problem: the failure to load the type has to arrive in the
  // error record.
  EXPECT_EQ(type(image, 0x02000003, nullptr, nullptr, &resolve_error, &error), nullptr);
  EXPECT_NE(error_text(&error), "ok");
}

TEST_F(AssemblyModuleIcalls, MembersStringsAndSignaturesByToken) {
  VexaImage* image = contents();
  struct Case {
    const char* what;
    uint32_t token;
    // Only the class of the returned object is compared, so this checks the kind of member and not
    // which member it is.
    VexaClass* klass;  // of the answer, null: none
    int32_t resolve_error;
  } members[] = {
      {"type", 0x02000002, vexa_defaults.runtimetype_class, kUntouched},
      {"no table", 0x00000001, nullptr, kBadTable},
      {"beyond the last table", 0x2C000001, nullptr, kBadTable},
      {"type row 0", 0x02000000, nullptr, kOutOfRange},
      {"a string is no member", 0x70000001, nullptr, kBadTable},
  };
  for (const Case& c : members) {
    SCOPED_TRACE(c.what);
    VexaError error;
    int32_t resolve_error = -1;
    VexaObjectHandle member =
        ves_icall_System_Reflection_RuntimeModule_ResolveMemberToken(image, c.token, nullptr, nullptr, &resolve_error, &error);
    EXPECT_EQ(error_text(&error), "ok");
    EXPECT_EQ(resolve_error, c.resolve_error);
    EXPECT_EQ(VEXA_HANDLE_IS_NULL(member) ? nullptr : vexa_object_get_class(*member), c.klass);
  }
  VexaError error;
  int32_t resolve_error = -1;
  VexaObjectHandle method = ves_icall_System_Reflection_RuntimeModule_ResolveMemberToken(
      image, memberref_named(image, ".ctor"), nullptr, nullptr, &resolve_error, &error);
  ASSERT_FALSE(VEXA_HANDLE_IS_NULL(method));
  VexaObjectHandle field = ves_icall_System_Reflection_RuntimeModule_ResolveMemberToken(
      image, memberref_named(image, "count"), nullptr, nullptr, &resolve_error, &error);
  ASSERT_FALSE(VEXA_HANDLE_IS_NULL(field));
  // The two references share a table, so differing classes show that one became a method object
  // and the other a field object.
  EXPECT_NE(vexa_object_get_class(*method), vexa_object_get_class(*field));

  // The low three bytes of a string token are an offset into the user string heap and not a row.
  // Offset 0 holds the heap's empty entry, so the first string is at 1 and offset 0 is refused as
  // out of range.
  EXPECT_EQ(text_of(*ves_icall_System_Reflection_RuntimeModule_ResolveStringToken(image, 0x70000001, &resolve_error,
                                                                                   &error)),
            "hello");
  EXPECT_TRUE(VEXA_HANDLE_IS_NULL(
      ves_icall_System_Reflection_RuntimeModule_ResolveStringToken(image, 0x70000000, &resolve_error, &error)));
  EXPECT_EQ(resolve_error, kOutOfRange);
  EXPECT_TRUE(VEXA_HANDLE_IS_NULL(
      ves_icall_System_Reflection_RuntimeModule_ResolveStringToken(image, 0x02000002, &resolve_error, &error)));
  EXPECT_EQ(resolve_error, kBadTable);

  VexaObjectHandle sig =
      ves_icall_System_Reflection_RuntimeModule_ResolveSignature(image, 0x11000001, &resolve_error, &error);
  ASSERT_FALSE(VEXA_HANDLE_IS_NULL(sig));
  auto* bytes = reinterpret_cast<VexaArray*>(*sig);
  ASSERT_GE(vexa_array_length(bytes), 3u);
  // The bytes are the raw blob: 07 marks a local-variable signature, 1 is the number of locals and
  // 08 is the code for int32.
  EXPECT_EQ(static_cast<uint8_t>(bytes->vector[0]), 0x07);  // a local-variable signature: one int32
  EXPECT_EQ(static_cast<uint8_t>(bytes->vector[1]), 1);
  EXPECT_EQ(static_cast<uint8_t>(bytes->vector[2]), 0x08);
  // Unlike the other resolvers, this one reports a token of the wrong table, 0x06000001, as out of
  // range, the same code as for row 0 and for a row past the end.
  for (uint32_t token : {0x06000001u, 0x11000000u, 0x11000100u}) {
    resolve_error = -1;
    EXPECT_TRUE(VEXA_HANDLE_IS_NULL(
        ves_icall_System_Reflection_RuntimeModule_ResolveSignature(image, token, &resolve_error, &error)));
    EXPECT_EQ(resolve_error, kOutOfRange);
  }
  EXPECT_EQ(error_text(&error), "ok");
}

TEST_F(AssemblyModuleIcalls, GlobalTypeVersionKindAndEntryPoint) {
  VexaImage* image = contents();
  VexaError error;
  VexaObjectHandle global = ves_icall_System_Reflection_RuntimeModule_GetGlobalType(image, &error);
  ASSERT_FALSE(VEXA_HANDLE_IS_NULL(global));
  // The global type is TypeDef row 1. Pointer equality holds because a type has one reflection
  // object that both routes must return.
  EXPECT_EQ(*global, *vexa_type_get_object_handle(&vexa_class_get_checked(image, 0x02000001, &error)->byval_arg, &error));
  // The major version goes in the high 16 bits and the minor in the low ones, so 1.1 would read as
  // 0x00010001.
  EXPECT_EQ(ves_icall_System_Reflection_RuntimeModule_GetMDStreamVersion(image, &error),
            (int32_t)((uint32_t)image->metadata_major << 16 | image->metadata_minor));
  int32_t kind = -1, machine = -1;
  ves_icall_System_Reflection_RuntimeModule_GetPEKind(image, &kind, &machine, &error);
  // Only the two lowest header flags are passed on: IL only, and 32-bit required.
  EXPECT_EQ(kind, (int32_t)(image->image_info->cli_cli_header.ch_flags & 3));
  EXPECT_EQ(machine, image->image_info->cli_header.coff.coff_machine);
  // An image without an entry point gives null, and the check below confirms that this isn't an
  // error.
  EXPECT_TRUE(VEXA_HANDLE_IS_NULL(ves_icall_System_Reflection_RuntimeAssembly_GetEntryPoint(assembly(image), &error)));
  EXPECT_EQ(error_text(&error), "ok");
}

}  // namespace

namespace {

std::string class_name_of(VexaObject* obj) {
  VexaClass* klass = vexa_object_get_class(obj);
  return std::string(m_class_get_name_space(klass)) + "." + m_class_get_name(klass);
}

// The exception an error record carries, by its class's full name; the error
// is cleaned up.
std::string exception_name(VexaError* error) {
  if (is_ok(error)) return "none";
  VexaObject* exc = vexa_error_convert_to_exception(error);
  return exc ? class_name_of(exc) : "(null)";
}

TEST_F(AssemblyModuleIcalls, ExportedTypesArePublicAtEveryLevel) {
  VexaImage* image = ts_test::test_fixture("ReflectionExports.dll");
  VexaError error;
  VexaObjectHandle types = ves_icall_System_Reflection_RuntimeAssembly_GetExportedTypes(assembly(image), &error);
  ASSERT_TRUE(is_ok(&error));
  auto* list = reinterpret_cast<VexaArray*>(*types);
  std::vector<VexaClass*> classes;
  // Goes from each reflection object back to its runtime class through the stored type, so the
  // list can be compared by class pointer.
  for (uintptr_t i = 0; i < vexa_array_length(list); i++)
    classes.push_back(vexa_class_from_vexa_type_internal(
        reinterpret_cast<VexaReflectionType*>(reinterpret_cast<VexaObject**>(list->vector)[i])->type));
  VexaClass* shown = ts_test::find(image, "Exports.Shown");
  // The comparison covers order and completeness: the outer type comes before its nested type, and
  // a type that is non-public at some level would make the list too long.
  EXPECT_EQ(classes, (std::vector<VexaClass*>{shown, ts_test::find(image, "Exports.Shown/Inner")}));

  // Contents has a public type that does not load: the list is raised as a
  // ReflectionTypeLoadException.
  EXPECT_TRUE(VEXA_HANDLE_IS_NULL(
      ves_icall_System_Reflection_RuntimeAssembly_GetExportedTypes(assembly(contents()), &error)));
  EXPECT_EQ(exception_name(&error), "System.Reflection.ReflectionTypeLoadException");
}

TEST_F(AssemblyModuleIcalls, ForwardersIntoAMissingAssemblyRaiseTogether) {
  VexaError error;
  EXPECT_TRUE(VEXA_HANDLE_IS_NULL(ves_icall_System_Reflection_RuntimeAssembly_GetTopLevelForwardedTypes(
      assembly(ts_test::test_fixture("ReflectionExports.dll")), &error)));
  EXPECT_EQ(exception_name(&error), "System.Reflection.ReflectionTypeLoadException");
  // An image without forwarders gives an empty array, not null and not an error.
  VexaObjectHandle none = ves_icall_System_Reflection_RuntimeAssembly_GetTopLevelForwardedTypes(assembly(names()), &error);
  ASSERT_TRUE(is_ok(&error));
  EXPECT_EQ(vexa_array_length(reinterpret_cast<VexaArray*>(*none)), 0u);
}

TEST_F(AssemblyModuleIcalls, ModulesAndReferencedAssemblyNames) {
  VexaImage* image = ts_test::test_fixture("ReflectionExports.dll");
  VexaError error;
  VexaObjectHandle modules = ves_icall_System_Reflection_RuntimeAssembly_GetModulesInternal(assembly(image), &error);
  ASSERT_TRUE(is_ok(&error));
  auto* list = reinterpret_cast<VexaArray*>(*modules);
  ASSERT_EQ(vexa_array_length(list), 1u);
  EXPECT_EQ(reinterpret_cast<VexaObject**>(list->vector)[0], *vexa_module_get_object_handle(image, &error));

  // The result is a native array of native name records. The caller owns both and has to free the
  // records before the array that points to them.
  auto* refs = static_cast<GPtrArray*>(
      ves_icall_System_Reflection_Assembly_InternalGetReferencedAssemblies(assembly(image), &error));
  ASSERT_TRUE(is_ok(&error));
  ASSERT_EQ(refs->len, 3u);
  // The names are copied into strings, so they can still be compared once the records are gone.
  std::vector<std::string> names;
  for (unsigned i = 0; i < refs->len; i++) {
    auto* name = static_cast<VexaAssemblyName*>(refs->pdata[i]);
    names.push_back(name->name);
    EXPECT_EQ(name->hash_alg, 0x8004u);
    EXPECT_EQ(name->hash_value, nullptr);
    EXPECT_EQ(name->public_key, nullptr);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"System.Private.CoreLib", "Nowhere", "ReflectionContents"}));
  EXPECT_EQ(static_cast<VexaAssemblyName*>(refs->pdata[1])->major, 1);
  EXPECT_EQ(static_cast<VexaAssemblyName*>(refs->pdata[1])->minor, 2);
  for (unsigned i = 0; i < refs->len; i++)
    ves_icall_System_Reflection_AssemblyName_FreeAssemblyName(static_cast<VexaAssemblyName*>(refs->pdata[i]), true);
  vexaeg_g_ptr_array_free(refs, true);

  // This call returns the address of the name inside the assembly, not a copy, so unlike the
  // records above it must not be freed.
  EXPECT_EQ(ves_icall_System_Reflection_AssemblyName_GetNativeName(image->assembly), &image->assembly->aname);
}

}  // namespace

namespace {

// Laid over the managed ManifestResourceInfo object to read its fields directly. The order and
// sizes must match the managed class, with the object header first.
struct ResourceInfo {
  VexaObject object;
  VexaObject* assembly;
  VexaString* file_name;
  int32_t location;
};

// Where a resource lives: embedded in the manifest file (1 | 4), or in
// another assembly (2 added to where it lives there); a reference to an
// assembly that is nowhere raises FileNotFoundException.
TEST_F(AssemblyModuleIcalls, ResourceInfoFollowsAssemblyReferences) {
  VexaImage* exports = ts_test::test_fixture("ReflectionExports.dll");
  VexaClass* info_class = vexa_class_load_from_name(vexa_defaults.corlib, "System.Reflection", "ManifestResourceInfo");
  ASSERT_NE(info_class, nullptr);
  // "data.bin" in contents() is embedded in the manifest file: 1 + 4 = 5. Through the reference in
  // the exports image the same resource adds 2 for another assembly and gives 7. A name that
  // doesn't exist is simply not found, while "far.bin" leads to an assembly that can't be located
  // and sets the exception.
  struct Case {
    VexaImage* image;
    const char* name;
    bool found;
    int32_t location;
    const char* holder;  // the referenced assembly's name, or null
    const char* exception;
  } cases[] = {
      {contents(), "data.bin", true, 5, nullptr, "none"},
      {contents(), "nothing.bin", false, 0, nullptr, "none"},
      {exports, "data.bin", true, 7, "ReflectionContents", "none"},
      {exports, "far.bin", false, 0, "(any)", "System.IO.FileNotFoundException"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VexaError error;
    // A new object for each row, so fields filled in by an earlier row can't pass for this row's
    // result.
    VexaObjectHandle info = vexa_object_new_handle(info_class, &error);
    ASSERT_TRUE(is_ok(&error));
    bool found = ves_icall_System_Reflection_RuntimeAssembly_GetManifestResourceInfoInternal(
        assembly(c.image), vexa_string_new_handle(c.name, &error), info, &error);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(exception_name(&error), c.exception);
    auto* record = reinterpret_cast<ResourceInfo*>(*info);
    // When nothing is found the record is not examined, so the "(any)" holder in the last row is
    // not compared with anything.
    if (!c.found) continue;
    EXPECT_EQ(record->location, c.location);
    if (!c.holder) {
      EXPECT_EQ(record->assembly, nullptr);
      continue;
    }
    ASSERT_NE(record->assembly, nullptr);
    // The field holds the managed assembly object; its first field after the object header is the
    // native assembly pointer, which leads to the name.
    VexaAssembly* holder = *reinterpret_cast<VexaAssembly**>(reinterpret_cast<char*>(record->assembly) + sizeof(VexaObject));
    EXPECT_STREQ(holder->aname.name, c.holder);
  }
}

}  // namespace

