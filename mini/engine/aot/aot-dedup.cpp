// The container image and the rule of which methods it may serve. The
// container has no metadata: a stand-alone assembly carrying its name is
// made in the asking module's load context, so that the loader probes the
// image beside that name and its dependent images resolve in that context.
#include "mini/engine/aot/aot-dedup.h"

#include <string.h>

#include <atomic>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/image/mempool.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/image-storage.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/engine/aot/aot-loader.h"
#include "mini/engine/gshare/generic-sharing.h"
#include "utils/os-mutex.h"
#include "utils/property-store.h"

namespace {

// Wrapper subtypes whose code depends on the image asking for it.
constexpr int kSubtypePtrToStructure = 7;
constexpr int kSubtypeStructureToPtr = 8;
constexpr int kSubtypeInterpIn = 30;
constexpr int kSubtypeInterpOut = 31;

char* container_assm_name;  // under the loader lock
// Whether a name is set and its image not yet tried: the lookups' test
// without the lock.
std::atomic<bool> container_pending;
std::atomic<VexaAotModule*> container_amodule;
bool container_tried;  // under the loader lock
std::atomic<const VexaAssembly*> container_assembly;

// A type argument the container may name: public types (and non-class
// arguments such as primitives and arrays, which carry no visibility).
bool visible_argument(VexaType* type) {
  if (type->type != VEXA_TYPE_CLASS && type->type != VEXA_TYPE_VALUETYPE) return true;
  const uint32_t visibility = type->data.klass->flags & VEXA_TYPE_ATTR_VISIBILITY_MASK;
  return visibility != VEXA_TYPE_ATTR_NOT_PUBLIC && visibility != VEXA_TYPE_ATTR_NESTED_PRIVATE;
}

bool visible_instance(const VexaGenericInst* inst) {
  if (!inst) return true;
  for (uint32_t i = 0; i < inst->type_argc; ++i)
    if (!visible_argument(inst->type_argv[i])) return false;
  return true;
}

// An instance over type parameters (open, or the gsharedvt form of shared
// code) is compiled by each image for itself.
bool open_instance(const VexaGenericInst* inst) { return inst && inst->is_open; }

bool wrapper_can_dedup(VexaMethod* method) {
  auto* info = static_cast<VexaWrapperInfo*>(vexa_method_get_wrapper_data(method, 1));
  const int subtype = info ? info->subtype : 0;
  if (subtype == kSubtypePtrToStructure || subtype == kSubtypeStructureToPtr || subtype == kSubtypeInterpIn ||
      subtype == kSubtypeInterpOut)
    return false;
  VexaMethodSignature* sig = vexa_method_signature(method);
  return !(sig && sig->ret && sig->ret->has_cmods);
}

// The stand-alone assembly of the container in `alc`: an image with the
// container's path as its file name and no metadata.
VexaAssembly* make_container_assembly(VexaAssemblyLoadContext* alc, const char* path) {
  auto* image = static_cast<VexaImage*>(vexaeg_malloc0(sizeof(VexaImage)));
  vexa_image_init(image);
  image->refs = 1;
  image->alc = alc;
  image->filename = vexaeg_g_strdup(path);
  image->name = vexaeg_g_path_get_basename(path);
  image->assembly_name = image->name;
  auto* assembly = static_cast<VexaAssembly*>(vexaeg_malloc0(sizeof(VexaAssembly)));
  assembly->ref_count = 1;
  assembly->image = image;
  assembly->aname.name = image->name;
  image->assembly = assembly;
  return assembly;
}

// Frees a stand-alone assembly whose image was refused: nothing refers to it.
void free_container_assembly(VexaAssembly* assembly) {
  VexaImage* image = assembly->image;
  vexa_property_hash_destroy(image->property_hash);
  vexa_mempool_destroy(image->mempool);
  vexa_os_mutex_destroy(&image->lock);
  vexa_os_mutex_destroy(&image->array_cache_lock);
  vexaeg_g_free(image->filename);
  vexaeg_g_free(image->name);
  vexaeg_g_free(image);
  vexaeg_g_free(assembly);
}

}  // namespace

extern "C" {

int vexa_aot_can_dedup(VexaMethod* method) {
  switch (vexa_method_wrapper_type(method)) {
    case VEXA_WRAPPER_RUNTIME_INVOKE: return 0;
    case VEXA_WRAPPER_OTHER: return wrapper_can_dedup(method);
    default: break;
  }
  if (!vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)) return 0;
  if (vexa_method_is_generic_sharable_full(method, 1, 0, 0)) return 0;
  VexaGenericContext* context = vexa_method_get_context(method);
  if (!context) return 0;
  if (open_instance(context->class_inst) || open_instance(context->method_inst)) return 0;
  return visible_instance(context->class_inst) && visible_instance(context->method_inst);
}

void vexa_aot_set_container_name(const char* path) {
  vexa_loader_lock();
  vexaeg_g_free(container_assm_name);
  container_assm_name = path ? vexaeg_g_strdup(path) : nullptr;
  container_amodule.store(nullptr, std::memory_order_release);
  container_assembly.store(nullptr, std::memory_order_release);
  container_tried = false;
  container_pending.store(path != nullptr, std::memory_order_release);
  vexa_loader_unlock();
}

VexaAotModule* vexa_aot_container_module(VexaAotModule* asking) {
  if (VexaAotModule* loaded = container_amodule.load(std::memory_order_acquire)) return loaded;
  if (!container_pending.load(std::memory_order_acquire)) return nullptr;
  vexa_loader_lock();
  if (container_assm_name && !container_tried && asking && asking->assembly && asking->assembly->image) {
    container_tried = true;
    VexaAssembly* assembly = make_container_assembly(asking->assembly->image->alc, container_assm_name);
    container_assembly.store(assembly, std::memory_order_release);
    load_aot_module(asking->assembly->image->alc, assembly);
    VexaAotModule* loaded = vexa_aot_module_of_image(assembly->image);
    container_amodule.store(loaded, std::memory_order_release);
    // A refused image leaves the methods to their own images.
    if (!loaded) {
      container_assembly.store(nullptr, std::memory_order_release);
      free_container_assembly(assembly);
    }
    // Threads that saw the name pending waited on the lock for this outcome.
    container_pending.store(false, std::memory_order_release);
  }
  vexa_loader_unlock();
  return container_amodule.load(std::memory_order_acquire);
}

bool vexa_aot_is_container_assembly(const VexaAssembly* assembly) {
  return assembly && assembly == container_assembly.load(std::memory_order_acquire);
}
}
