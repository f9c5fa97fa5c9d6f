// The load-context internal calls that give reflection objects: loading by
// name, from a file (argument checks, bad and missing files), from bytes, the
// list of every loaded assembly and the context owning an assembly.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly.h"
#include "metadata/types/class-internals.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/string-convert.h"
#include "object-fixture.h"
#include "typesystem-fixture.h"

namespace {

using LoadContextIcalls = obj_test::HandleScopeTest;

// The tests drive the load-context internal calls with handles and native context pointers, then
// look behind the returned reflection objects at the native assemblies. Most use new contexts, so
// that an assembly loaded by one test is not found through the context of another. Failures arrive
// in a VexaError together with a null handle, except when loading by name, where an assembly that
// cannot be found is an ordinary null result without an error. Reflection objects are compared by
// the object behind the handle.
const std::string kTypes = std::string(TYPESYSTEM_FIXTURE_DIR) + "/Types.dll";

VexaAssembly* native_assembly(VexaObjectHandle obj) {
  // The native pointer is read from the first field after the object header. This holds only for
  // assembly objects, and obj must not be a null handle.
  return *reinterpret_cast<VexaAssembly**>(reinterpret_cast<uint8_t*>(*obj) + sizeof(VexaObject));
}

VexaObjectHandle load_file(VexaAssemblyLoadContext* alc, const char* path, VexaError* error) {
  // A null path turns into a null string handle, so the null case reaches the internal call's own
  // argument check.
  VexaObjectHandle str = path ? vexa_string_new_handle(path, error) : vexa_new_null();
  return ves_icall_System_Runtime_Loader_AssemblyLoadContext_InternalLoadFile(alc, str, nullptr, error);
}

TEST_F(LoadContextIcalls, LoadFileChecksItsPath) {
  // A text file that is no image.
  std::string not_image = testing::TempDir() + "/not-an-image.dll";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before anything tries to load it.
  std::ofstream(not_image) << "plain text, no PE header";
  // An empty message means that only the error code is compared. The relative "Types.dll" must
  // fail for being relative, before the question of whether the file exists comes up.
  struct Case {
    const char* path;
    int code;
    std::string message;
  } cases[] = {
      {nullptr, VEXA_ERROR_ARGUMENT_NULL, ""},
      {"Types.dll", VEXA_ERROR_ARGUMENT, "Absolute path information is required."},
      {"/nonexistent/dir/Types.dll", VEXA_ERROR_FILE_NOT_FOUND, ""},
      {not_image.c_str(), VEXA_ERROR_BAD_IMAGE, "Invalid Image: " + not_image},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path ? c.path : "null");
    VexaError error;
    error_init(&error);
    EXPECT_EQ(load_file(vexa_alc_create(), c.path, &error), nullptr);
    EXPECT_EQ(vexa_error_get_error_code(&error), c.code);
    if (!c.message.empty()) {
      EXPECT_EQ(std::string(vexa_error_get_plain_message(&error)), c.message);
    }
    // Each row has its own error record, released before the next row starts.
    vexa_error_cleanup(&error);
  }
}

TEST_F(LoadContextIcalls, LoadedAssembliesGiveTheirObjectsAndContexts) {
  VexaAssemblyLoadContext* alc = vexa_alc_create();
  VexaError error;
  error_init(&error);
  VexaObjectHandle from_file = load_file(alc, kTypes.c_str(), &error);
  // This stops the test on failure, because the next line reads through the returned handle.
  ASSERT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
  VexaAssembly* assembly = native_assembly(from_file);
  EXPECT_EQ(assembly->image->alc, alc);
  // The dereference compares the objects, not the handles: asking again for the same assembly must
  // give the same reflection object.
  EXPECT_EQ(*from_file, *vexa_assembly_get_object_handle(assembly, &error));
  // Bytes make another assembly in the context.
  std::ifstream in(kTypes, std::ios::binary);
  // The bytes come from the file already loaded above, so the two assemblies have equal contents
  // in one context and still must be distinct.
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  VexaObjectHandle from_bytes = ves_icall_System_Runtime_Loader_AssemblyLoadContext_InternalLoadFromStream(
      alc, reinterpret_cast<const uint8_t*>(bytes.data()), (int32_t)bytes.size(), nullptr, 0, &error);
  ASSERT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
  EXPECT_NE(native_assembly(from_bytes), assembly);
  EXPECT_EQ(native_assembly(from_bytes)->image->alc, alc);

  // The context of each assembly is the handle of its managed object.
  alc->gchandle = reinterpret_cast<void*>(uintptr_t{0x5008});
  // The call hands back the context's gchandle as a number, so a recognisable number is enough to
  // tell this context from the default one that owns corlib.
  EXPECT_EQ(ves_icall_System_Runtime_Loader_AssemblyLoadContext_GetLoadContextForAssembly(from_file, &error), 0x5008);
  VexaObjectHandle corlib = vexa_assembly_get_object_handle(ts_test::corlib()->assembly, &error);
  EXPECT_EQ(ves_icall_System_Runtime_Loader_AssemblyLoadContext_GetLoadContextForAssembly(corlib, &error),
            reinterpret_cast<intptr_t>(vexa_alc_get_default()->gchandle));
  // The number set above is no handle the runtime gave out, so it is removed before anything else
  // could use it as one.
  alc->gchandle = nullptr;

  // Every loaded assembly, in load order, as its object in an Assembly[].
  VexaAssembly* last = ts_test::fresh_assembly(kTypes);
  // This native list is the reference for the managed array. Nothing may be loaded between this
  // call and the next, or the lengths would differ.
  GPtrArray* loaded = vexa_alc_get_all_loaded_assemblies();
  VexaObjectHandle all = ves_icall_System_Runtime_Loader_AssemblyLoadContext_InternalGetLoadedAssemblies(&error);
  ASSERT_TRUE(is_ok(&error));
  auto* array = reinterpret_cast<VexaArray*>(*all);
  EXPECT_EQ(ts_test::text(vexa_type_get_full_name(vexa_object_get_class(*all))), "System.Reflection.Assembly[]");
  // The loop below indexes the managed array by the native length, so unequal lengths have to end
  // the test here.
  ASSERT_EQ(vexa_array_length(array), loaded->len);
  auto** items = reinterpret_cast<VexaObject**>(vexa_array_addr_with_size_fast(array, sizeof(VexaObject*), 0));
  for (uint32_t i = 0; i < loaded->len; i++)
    EXPECT_EQ(items[i], *vexa_assembly_get_object_handle(static_cast<VexaAssembly*>(loaded->pdata[i]), &error));
  // The assembly opened just before the lists were taken must stand at the end, which checks the
  // load order.
  EXPECT_EQ(native_assembly(vexa_handle_new(items[loaded->len - 1], nullptr)), last);
  // The list belongs to the caller; true also frees its element storage, but not the assemblies it
  // points to.
  vexaeg_g_ptr_array_free(loaded, true);
}

TEST_F(LoadContextIcalls, LoadByNameFindsTheContextsAssemblyOrGivesNull) {
  VexaAssemblyLoadContext* alc = vexa_alc_create();
  VexaError error;
  error_init(&error);
  VexaObjectHandle from_file = load_file(alc, kTypes.c_str(), &error);
  ASSERT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
  // The first row expects the very object that loading from the file gave: a simple name finds
  // what the context already holds. The others, including a name that cannot be parsed and a null
  // one, expect null.
  struct Case {
    const char* name;
    VexaObject* expected;
  } cases[] = {
      {"Types", *from_file},
      {"NoSuchAssemblyAnywhere", nullptr},
      {"Types, no-key-and-value", nullptr},  // does not parse
      {nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "null");
    VexaObjectHandle name = c.name ? vexa_string_new_handle(c.name, &error) : vexa_new_null();
    VexaObjectHandle found = ves_icall_System_Reflection_Assembly_InternalLoad(name, nullptr, alc, &error);
    // The error must stay clear in the null rows too, since not finding an assembly is no failure
    // here.
    EXPECT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
    EXPECT_EQ(vexa_handle_get(found), c.expected);
  }
}

TEST_F(LoadContextIcalls, LoadFromStreamRefusesBadBytes) {
  // The text begins with "MZ", the two-byte signature that opens a PE file, so a check of those
  // two bytes alone would let it through.
  const char garbage[] = "MZ but nothing else";
  // The rows share one pointer that is not null, so -1 and 0 are refused for their length alone.
  // The first length counts the string's terminating zero byte.
  struct Case {
    const uint8_t* data;
    int32_t length;
  } cases[] = {{reinterpret_cast<const uint8_t*>(garbage), (int32_t)sizeof garbage},
               {reinterpret_cast<const uint8_t*>(garbage), -1},
               {reinterpret_cast<const uint8_t*>(garbage), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    VexaError error;
    error_init(&error);
    EXPECT_EQ(ves_icall_System_Runtime_Loader_AssemblyLoadContext_InternalLoadFromStream(vexa_alc_create(), c.data,
                                                                                         c.length, nullptr, 0, &error),
              nullptr);
    EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_BAD_IMAGE);
    vexa_error_cleanup(&error);
  }
}

}  // namespace
