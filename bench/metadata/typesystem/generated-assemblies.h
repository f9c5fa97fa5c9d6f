// What the type-system benchmarks share: the runtime started once over the
// project's core library, a module builder that references it, and opening
// a built image as a loaded assembly of the default context.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "metadata/loader/assembly.h"
#include "metadata/types/class-internals.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/image-storage.h"
#include "metadata/image/image.h"
#include "metadata/loader/loader-lock.h"
#include "tools/imagewriter/image-writer.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace bench_types {

inline void start_core_library() {
  static bool started = [] {
    vexa_thread_info_register_small_id();
    vexa_threads_suspend_policy_init();
    vexa_loader_init();
    vexa_set_assemblies_path(VEXA_CORLIB_DIR);
    VexaAssembly* corlib = vexa_assembly_load_corlib();
    if (corlib) vexa_class_fill_defaults(corlib->image);
    return corlib != nullptr;
  }();
  if (!started) abort();
}

// An assembly NAME referencing the core library; `object` is System.Object.
struct GeneratedModule {
  imagewriter::ModuleBuilder mb;
  uint32_t corlib_scope;
  uint32_t object;
  explicit GeneratedModule(const std::string& name) : mb(name + ".dll") {
    imagewriter::AssemblyRow a;
    a.name = name;
    a.major = 1;
    mb.set_assembly(a);
    imagewriter::AssemblyRefRow corlib_ref;
    corlib_ref.name = "System.Private.CoreLib";
    corlib_ref.major = 1;
    corlib_scope = mb.add_assembly_ref(corlib_ref);
    object = mb.intern_type_ref({corlib_scope, "Object", "System"});
  }
};

// Opens a copy of BUILT as the assembly NAME; stops the benchmark if it does not load.
inline VexaImage* open_generated(const std::string& name, const std::vector<uint8_t>& built) {
  std::vector<uint8_t> bytes = built;
  VexaImageOpenStatus status;
  VexaImage* image = vexa_image_open_from_data_internal(vexa_alc_get_default(), reinterpret_cast<char*>(bytes.data()),
                                                        (uint32_t)bytes.size(), 1, &status, 0, nullptr,
                                                        (name + ".dll").c_str());
  VexaAssemblyLoadRequest req;
  vexa_assembly_request_prepare_load(&req, vexa_alc_get_default());
  if (!vexa_assembly_request_load_from(image, (name + ".dll").c_str(), &req, &status)) abort();
  return image;
}

}  // namespace bench_types
