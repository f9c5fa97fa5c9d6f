// The real type system for the tests of the layers above it: the project's
// core library, loaded once per test program into the default load context
// with `vexa_defaults` filled, and the classes of tests/support/test-types.il
// (TestTypes.dll), found by name. Programs that link `metadata_test_layers`
// get both assemblies built and their places defined.
#pragma once

#include <string>

#include "metadata/loader/assembly.h"
#include "metadata/loader/image-storage.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "utils/hazard-pointer.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace test_types {

inline VexaImage* corlib() {
  static VexaImage* image = [] {
    vexa_thread_smr_init();
    vexa_thread_info_register_small_id();
    vexa_threads_suspend_policy_init();
    vexa_loader_init();
    vexa_images_init();
    // The path is set for this load only: tests of the assemblies path set their own.
    vexa_set_assemblies_path(VEXA_CORLIB_DIR);
    VexaAssembly* core = vexa_assembly_load_corlib();
    vexa_set_assemblies_path_direct(nullptr);
    if (!core) return static_cast<VexaImage*>(nullptr);
    vexa_class_fill_defaults(core->image);
    return core->image;
  }();
  return image;
}

inline VexaImage* image() {
  static VexaImage* image = [] {
    if (!corlib()) return static_cast<VexaImage*>(nullptr);
    VexaImageOpenStatus status = VEXA_IMAGE_OK;
    VexaAssembly* assembly = vexa_assembly_open(VEXA_TEST_TYPES_PATH, &status);
    return assembly ? assembly->image : nullptr;
  }();
  return image;
}

// The initialised class "T.Name" of TestTypes.dll, or the core library's
// "Namespace.Name" when `in_corlib`; null when there is none.
inline VexaClass* find(const std::string& name, bool in_corlib = false) {
  VexaImage* where = in_corlib ? corlib() : image();
  if (!where) return nullptr;
  size_t dot = name.rfind('.');
  std::string ns = dot == std::string::npos ? "" : name.substr(0, dot);
  std::string local = dot == std::string::npos ? name : name.substr(dot + 1);
  VexaClass* klass = vexa_class_try_load_from_name(where, ns.c_str(), local.c_str());
  if (klass) vexa_class_init_internal(klass);
  return klass;
}

// The static method `name` of the class "T.Name" of TestTypes.dll.
inline VexaMethod* method(const std::string& klass, const char* name) {
  VexaClass* owner = find(klass);
  if (!owner) return nullptr;
  VexaError error;
  VexaMethod* m = vexa_class_get_method_from_name_checked(owner, name, 0, 0, &error);
  vexa_error_cleanup(&error);
  return m;
}

}  // namespace test_types
