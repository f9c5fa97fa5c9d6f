// Creating the classes that no TypeDef row holds: generic instances, arrays
// and vectors, pointers, function pointers, generic parameters and the
// collector's filler class.
//
// Each record is built outside every lock and published by a re-checked
// insert into the cache that makes it unique (the generic class's cached
// class, the array, vector and pointer tables of the image or memory manager,
// the process-wide function-pointer table, the parameter's cached class): the
// first publisher wins and a loser's record is abandoned (function-pointer
// records are freed). Generic instances and parameters are published behind a
// full barrier so that lock-free readers see a complete record.
#include <string.h>

#include <mutex>

#include "eglib/glib.h"
#include "metadata/types/class-caches.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/image/image.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/types/runtime-callbacks.h"
#include "metadata/loader/type-identity.h"
#include "utils/assert-text.h"
#include "utils/os-mutex.h"
#include "utils/profiler-events.h"
#include "utils/type-system-names.h"

namespace {

// Allocation in the memory manager of a derived class's caches, else the image.
void* derived_alloc0(VexaMemoryManager* mm, VexaImage* image, size_t size) {
  // The memory comes back zeroed, and the builders below rely on that: they set only the fields
  // that differ from zero.
  return mm ? vexa_mem_manager_alloc0(mm, (uint32_t)size) : vexa_image_alloc0(image, (uint32_t)size);
}

// The length includes the terminator. Copying is needed because the callers' names sit in
// temporary strings that die when the builder returns.
char* derived_strdup(VexaMemoryManager* mm, VexaImage* image, const char* s) {
  size_t len = strlen(s) + 1;
  auto* copy = static_cast<char*>(derived_alloc0(mm, image, len));
  memcpy(copy, s, len);
  return copy;
}

VexaClass* array_base_class() {
  if (vexa_defaults.array_class) return vexa_defaults.array_class;
  return vexa_class_load_from_name(vexa_get_corlib(), "System", "Array");
}

bool is_corlib_nullable(VexaClass* gtd) {
  return gtd->image == vexa_get_corlib() && !strcmp(gtd->name_space, "System") && !strcmp(gtd->name, "Nullable`1");
}

bool is_reference_type(VexaClass* k) { return !vexa_class_test_flag(k, VEXA_CLASS_VALUETYPE); }

// The cache lock of a derived-class table: the memory manager's lock, or the
// image lock given (a pointer or vector cache of the image).
struct CacheLock {
  // When mm is set it decides alone and image_mutex is not touched; otherwise image_mutex must be
  // valid.
  VexaMemoryManager* mm;
  VexaOSMutex* image_mutex;
  void lock() {
    if (mm) vexa_mem_manager_lock(mm);
    else vexa_os_mutex_lock(image_mutex);
  }
  void unlock() {
    if (mm) vexa_mem_manager_unlock(mm);
    else vexa_os_mutex_unlock(image_mutex);
  }
};

// Rank 3 over Int32 gives "Int32[,,]", a plain rank 1 gives "Int32[]", and a rank 1 with bounds
// gives "Int32[*]". No more than 31 commas are written, so an absurd rank cannot produce an
// enormous name.
std::string array_name(VexaClass* element, uint32_t rank, bool bounded) {
  std::string name = element->name;
  name += '[';
  uint32_t shown = rank > 32 ? 32 : rank;
  for (uint32_t i = 1; i < shown; i++) name += ',';
  if (rank == 1 && bounded) name += '*';
  name += ']';
  return name;
}

// Arrays of one element class share a list that is searched linearly. The caller must hold the
// table's lock.
VexaClass* find_array(std::unordered_map<VexaClass*, std::vector<VexaClass*>>& arrays, VexaClass* element,
                      uint8_t rank, uint8_t type) {
  auto it = arrays.find(element);
  if (it == arrays.end()) return nullptr;
  for (VexaClass* k : it->second)
    if (k->rank == rank && k->byval_arg.type == type) return k;
  return nullptr;
}

// Function-pointer classes, keyed by signature content (loader lock).
struct SigHash {
  // Hash and equality both look at content, so two separate but equal signature objects find the
  // same class.
  size_t operator()(VexaMethodSignature* s) const { return vexa_signature_hash(s); }
};
struct SigEqual {
  bool operator()(VexaMethodSignature* a, VexaMethodSignature* b) const {
    return vexa_metadata_signature_equal(a, b) != 0;
  }
};
auto& fnptr_classes = *new std::unordered_map<VexaMethodSignature*, VexaClass*, SigHash, SigEqual>();

}  // namespace

extern "C" {

void vexa_generic_class_setup_parent(VexaClass* klass, VexaClass* gtd) {
  VexaGenericClass* gclass = vexa_class_get_generic_class(klass);
  VexaClass* parent = nullptr;
  if (gtd->parent) {
    VexaError error;
    // The definition's parent is inflated with this instance's arguments: for a definition D<T>
    // deriving from B<T>, the instance D<string> gets B<string>.
    parent = vexa_class_inflate_generic_class_checked(gtd->parent, &gclass->context, &error);
    if (!parent) {
      // A parent that cannot be inflated is replaced by System.Object, so the class keeps a usable
      // chain while the recorded failure tells users why it cannot be used.
      parent = vexa_defaults.object_class;
      vexa_class_set_type_load_failure(klass, "Parent is a generic type instantiation that failed due to: %s",
                                       vexa_error_get_plain_message(&error));
      vexa_error_cleanup(&error);
    }
  } else if (vexa_class_definition_in_progress(gtd)) {
    // The definition is still being created: its recording gives the parent later.
    return;
  }
  vexa_loader_lock();
  vexa_class_setup_parent(klass, parent);
  // An enum nested in a generic type takes its underlying type from the definition, replacing the
  // self-references that vexa_class_create_generic_inst puts in these fields.
  if (vexa_class_test_flag(klass, VEXA_CLASS_ENUMTYPE)) {
    klass->element_class = gtd->element_class;
    klass->cast_class = gtd->cast_class;
  }
  vexa_loader_unlock();
}

VexaClass* vexa_class_create_generic_inst(VexaGenericClass* gclass) {
  auto* cached = reinterpret_cast<std::atomic<VexaClass*>*>(&gclass->cached_class);
  // The usual exit: once published, the class is found without a lock.
  if (VexaClass* k = cached->load(std::memory_order_acquire)) return k;
  VexaClass* gtd = gclass->container_class;
  auto* klass = static_cast<VexaClass*>(derived_alloc0(gclass->owner, gtd->image, sizeof(VexaClassGenericInst)));
  reinterpret_cast<VexaClassGenericInst*>(klass)->generic_class = gclass;
  klass->class_kind = VEXA_CLASS_GINST;
  klass->name = gtd->name;
  klass->name_space = gtd->name_space;
  klass->image = gtd->image;
  klass->type_token = gtd->type_token;
  klass->nested_in = gtd->nested_in;
  // The class is its own element by default; Nullable instances and enums overwrite this further
  // on, under the loader lock.
  klass->element_class = klass->cast_class = klass;
  klass->inlinearray_value = gtd->inlinearray_value;
  // Only flags that describe the type are copied. Progress flags such as VEXA_CLASS_INITED stay
  // behind, because the definition being initialised says nothing about the instance.
  const uint32_t copied = VEXA_CLASS_IS_INLINEARRAY | VEXA_CLASS_ENUMTYPE | VEXA_CLASS_VALUETYPE |
                          VEXA_CLASS_IS_ARRAY_SPECIAL_INTERFACE;
  uint32_t flags = gtd->flags.load(std::memory_order_acquire) & copied;
  if (vexa_class_test_flag(gtd, VEXA_CLASS_VALUETYPE) && vexa_class_test_flag(gtd, VEXA_CLASS_IS_BYREFLIKE))
    flags |= VEXA_CLASS_IS_BYREFLIKE;
  klass->flags.store(flags, std::memory_order_relaxed);
  klass->byval_arg.type = VEXA_TYPE_GENERICINST;
  klass->byval_arg.data.generic_class = gclass;
  // this_arg is a byref copy of byval_arg, so byval_arg must be complete before this line.
  klass->this_arg = klass->byval_arg;
  klass->this_arg.byref__ = 1;
  if (VexaRuntimeCallbacks* cb = vexa_get_runtime_callbacks(); cb->init_class) cb->init_class(klass);

  VexaGenericInst* inst = gclass->context.class_inst;
  // A bad argument does not stop creation: the class is still published, carrying the failure, so
  // later requests find the same failed class. Only the first bad argument is reported.
  for (uint32_t i = 0; i < inst->type_argc; i++) {
    if (vexa_type_is_valid_generic_argument(inst->type_argv[i])) continue;
    char* def_name = vexa_type_get_full_name(gtd);
    char* arg_name = vexa_type_get_full_name(vexa_class_from_vexa_type_internal(inst->type_argv[i]));
    vexa_class_set_type_load_failure(klass, "Could not instantiate %s due to generic type cannot be instantiated with type '%s'",
                                     def_name, arg_name);
    vexaeg_g_free(def_name);
    vexaeg_g_free(arg_name);
    break;
  }

  vexa_loader_lock();
  // Another thread may have published while this record was being built. Its class is returned
  // before any event is raised for ours.
  if (VexaClass* winner = cached->load(std::memory_order_acquire)) {
    vexa_loader_unlock();
    return winner;
  }
  // Must come before the parent is set up: if the definition is still being created,
  // vexa_generic_class_setup_parent returns without a parent and leaves it to this recording.
  vexa_class_record_instance_if_recording(klass);
  // For Nullable<int> both fields become int. The assignability rules unwrap Nullable through
  // cast_class and depend on this.
  if (is_corlib_nullable(gtd) && inst->type_argc == 1)
    klass->element_class = klass->cast_class = vexa_class_from_vexa_type_internal(inst->type_argv[0]);
  vexa_profiler_raise_class_loading(klass);
  // The callee takes the loader lock again while it is held here, so that lock has to be
  // recursive.
  vexa_generic_class_setup_parent(klass, gtd);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  // Nothing the fast path's readers depend on may be set after this store, since they can pick up
  // the class at once.
  cached->store(klass, std::memory_order_release);
  vexa_class_count_created(klass, sizeof(VexaClassGenericInst));
  vexa_loader_unlock();
  vexa_profiler_raise_class_loaded(klass);
  return klass;
}

VexaClass* vexa_class_create_bounded_array(VexaClass* element, uint32_t rank, int bounded) {
  // The bounded flag matters for rank 1 only; higher ranks are always VEXA_TYPE_ARRAY.
  const bool vector = rank == 1 && !bounded;
  const uint8_t type = vector ? VEXA_TYPE_SZARRAY : VEXA_TYPE_ARRAY;
  // The rank is checked at full width; a failed class keeps a rank that fits.
  const uint8_t stored_rank = rank > 32 ? 33 : (uint8_t)rank;
  VexaMemoryManager* mm = vexa_class_derived_cache_owner(element);
  // Exactly one of the two records is fetched, matching the owner of the caches, and the
  // references below bind to its tables.
  VexaImageClassData* idata = mm ? nullptr : vexa_image_class_data(element->image);
  VexaMemoryManagerClassData* mdata = mm ? vexa_mem_manager_class_data(mm) : nullptr;
  auto& vectors = mm ? mdata->vectors : idata->vectors;
  auto& arrays = mm ? mdata->arrays : idata->arrays;
  CacheLock vector_lock{mm, mm ? nullptr : &element->image->array_cache_lock};

  // Shared by the first search and the re-check before publishing; the table's lock must be held
  // for both.
  auto lookup = [&]() -> VexaClass* {
    if (vector) {
      auto it = vectors.find(element);
      return it == vectors.end() ? nullptr : it->second;
    }
    return find_array(arrays, element, stored_rank, type);
  };
  // Vectors under their cache lock; other arrays under the memory manager's
  // lock or the loader lock.
  auto lock_table = [&]() {
    if (vector || mm) vector_lock.lock();
    else vexa_loader_lock();
  };
  auto unlock_table = [&]() {
    if (vector || mm) vector_lock.unlock();
    else vexa_loader_unlock();
  };
  lock_table();
  VexaClass* hit = lookup();
  unlock_table();
  if (hit) return hit;

  VexaClass* parent = array_base_class();
  // System.Array has to be initialised first, as its instance_size is copied below.
  vexa_class_init_internal(parent);
  auto* klass = static_cast<VexaClass*>(derived_alloc0(mm, element->image, sizeof(VexaClassArray)));
  klass->class_kind = VEXA_CLASS_ARRAY;
  klass->image = element->image;
  klass->name = derived_strdup(mm, element->image, array_name(element, rank, bounded).c_str());
  klass->name_space = element->name_space;
  klass->parent = parent;
  klass->instance_size = parent->instance_size;
  klass->rank = stored_rank;
  klass->element_class = element;
  klass->sizes.element_size = -1;

  // Each of these cases records a failure and carries on, so the invalid array type is built and
  // cached and later requests get the same failed class.
  if (element->byval_arg.type == VEXA_TYPE_TYPEDBYREF) {
    VexaError error;
    error_init(&error);
    vexa_error_set_invalid_program(&error, "Arrays of System.TypedReference types are invalid.");
    vexa_class_set_failure(klass, vexa_error_box(&error, element->image));
    vexa_error_cleanup(&error);
  } else if (vexa_class_test_flag(element, VEXA_CLASS_IS_BYREFLIKE)) {
    char* name = vexa_type_get_full_name(element);
    vexa_class_set_type_load_failure(klass, "Could not create array type '%s[]'", name);
    vexaeg_g_free(name);
  } else if (vexa_class_test_flag(element, VEXA_CLASS_ENUMTYPE) && element->element_class == element &&
             !(element->image && element->image->is_dynamic && !vexa_class_test_flag(element, VEXA_CLASS_WASTYPEBUILDER))) {
    // Only an incomplete TypeBuilder may be an enum without an underlying
    // type; in an image it is an enum whose own field names this array.
    char* name = vexa_type_get_full_name(element);
    vexa_class_set_type_load_failure(klass, "Could not create array type '%s[]': the enum has no underlying type", name);
    vexaeg_g_free(name);
  }

  vexa_class_setup_supertypes(klass);
  // The element's fields are laid out first because the next two steps read their result: whether
  // the element failed, and whether it holds references.
  if (!vexa_class_test_flag(element, VEXA_CLASS_SIZE_INITED)) vexa_class_setup_fields(element);
  if (vexa_class_has_failure(element)) vexa_class_set_type_load_failure(klass, "Could not load array element type");
  // An array has references either because its elements are references or because its value-type
  // elements contain some.
  if (is_reference_type(element) || vexa_class_test_flag2(element, VEXA_CLASS_HAS_REFERENCES))
    vexa_class_put_flag2(klass, VEXA_CLASS_HAS_REFERENCES, true);
  klass->cast_class = vexa_class_cast_class_for_element(element, 0);
  klass->byval_arg.type = type;
  // A vector's type points straight at the element class; other arrays need a separate shape
  // record to carry the rank.
  if (vector) {
    klass->byval_arg.data.klass = element;
  } else {
    auto* shape = static_cast<VexaArrayType*>(derived_alloc0(mm, element->image, sizeof(VexaArrayType)));
    shape->eklass = element;
    shape->rank = stored_rank;
    klass->byval_arg.data.array = shape;
  }
  klass->this_arg = klass->byval_arg;
  klass->this_arg.byref__ = 1;
  // Done only now because the message formats the array's own name, which needs byval_arg to be
  // filled in.
  if (rank > 32) {
    char* name = vexa_type_get_full_name(klass);
    vexa_class_set_type_load_failure(klass, "%s has too many dimensions.", name);
    vexaeg_g_free(name);
  }

  // The loader lock is always taken before the table's lock, and that order has to be kept. For a
  // plain array of an image class the table's lock is the loader lock itself, which is then taken
  // twice.
  vexa_loader_lock();
  lock_table();
  // A loser returns before the loading event and the count, so an abandoned array leaves no trace
  // in either.
  if (VexaClass* winner = lookup()) {
    unlock_table();
    vexa_loader_unlock();
    return winner;
  }
  vexa_profiler_raise_class_loading(klass);
  vexa_class_count_created(klass, sizeof(VexaClassArray));
  if (vector) vectors[element] = klass;
  else arrays[element].push_back(klass);
  unlock_table();
  vexa_loader_unlock();
  vexa_profiler_raise_class_loaded(klass);
  return klass;
}

VexaClass* vexa_class_create_array(VexaClass* element, uint32_t rank) {
  return vexa_class_create_bounded_array(element, rank, 0);
}

// The cache is keyed by the element class, not by the type passed in, so different type records
// for one class yield the same pointer class.
VexaClass* vexa_class_create_ptr(VexaType* type) {
  VexaClass* element = vexa_class_from_vexa_type_internal(type);
  VexaMemoryManager* mm = vexa_class_derived_cache_owner(element);
  auto& pointers = mm ? vexa_mem_manager_class_data(mm)->pointers : vexa_image_class_data(element->image)->pointers;
  auto lock = [&] { mm ? vexa_mem_manager_lock(mm) : vexa_image_lock(element->image); };
  auto unlock = [&] { mm ? vexa_mem_manager_unlock(mm) : vexa_image_unlock(element->image); };
  lock();
  auto it = pointers.find(element);
  VexaClass* hit = it == pointers.end() ? nullptr : it->second;
  unlock();
  if (hit) return hit;

  auto* klass = static_cast<VexaClass*>(derived_alloc0(mm, element->image, sizeof(VexaClassPointer)));
  klass->class_kind = VEXA_CLASS_POINTER;
  klass->image = element->image;
  std::string name = std::string(element->name) + "*";
  klass->name = derived_strdup(mm, element->image, name.c_str());
  klass->name_space = element->name_space;
  klass->instance_size = 24;
  klass->min_align = 8;
  klass->element_class = element;
  klass->cast_class = vexa_class_cast_class_for_element(element, 1);
  klass->byval_arg.type = VEXA_TYPE_PTR;
  // Refers to the element class's own type rather than the argument, so the cached class does not
  // depend on how long the caller's type lives.
  klass->byval_arg.data.type = &element->byval_arg;
  klass->this_arg = klass->byval_arg;
  klass->this_arg.byref__ = 1;
  // Marked initialised from the start, so the setup in the assignability checks passes it by
  // unless it is asked to do more.
  klass->flags.store(VEXA_CLASS_INITED | VEXA_CLASS_BLITTABLE, std::memory_order_relaxed);
  // This event is raised before the race is decided, so the losing path below has to raise the
  // failed event to balance it.
  vexa_profiler_raise_class_loading(klass);
  vexa_class_setup_supertypes(klass);

  lock();
  auto again = pointers.find(element);
  if (again != pointers.end()) {
    VexaClass* winner = again->second;
    unlock();
    vexa_profiler_raise_class_failed(klass);
    return winner;
  }
  pointers[element] = klass;
  vexa_class_count_created(klass, sizeof(VexaClassPointer));
  unlock();
  vexa_profiler_raise_class_loaded(klass);
  return klass;
}

// The signature is kept by the published class, both as table key and in byval_arg, so it must
// live as long as the process and must not change.
VexaClass* vexa_class_create_fnptr(VexaMethodSignature* sig) {
  vexa_loader_lock();
  auto it = fnptr_classes.find(sig);
  VexaClass* hit = it == fnptr_classes.end() ? nullptr : it->second;
  vexa_loader_unlock();
  if (hit) return hit;
  // Allocated on the heap and not in an image pool, which is what allows a losing record to be
  // freed below.
  auto* klass = static_cast<VexaClass*>(vexaeg_malloc0(sizeof(VexaClassPointer)));
  klass->class_kind = VEXA_CLASS_POINTER;
  klass->name = "VexaFNPtrFakeClass";
  klass->name_space = "System";
  klass->image = vexa_get_corlib();
  klass->instance_size = 24;
  klass->min_align = 8;
  klass->element_class = klass->cast_class = klass;
  klass->byval_arg.type = VEXA_TYPE_FNPTR;
  klass->byval_arg.data.method = sig;
  klass->this_arg = klass->byval_arg;
  klass->this_arg.byref__ = 1;
  klass->flags.store(VEXA_CLASS_INITED | VEXA_CLASS_BLITTABLE, std::memory_order_relaxed);
  vexa_class_setup_supertypes(klass);
  vexa_loader_lock();
  auto again = fnptr_classes.find(sig);
  if (again != fnptr_classes.end()) {
    VexaClass* winner = again->second;
    vexa_loader_unlock();
    // The supertypes table was allocated for this record alone, so it is released first, while the
    // record that points to it still exists.
    vexaeg_g_free(klass->supertypes.load());
    vexaeg_g_free(klass);
    return winner;
  }
  // Unlike pointer creation, the event waits until this thread has won, so a loser has nothing to
  // take back.
  vexa_profiler_raise_class_loading(klass);
  vexa_class_count_created(klass, sizeof(VexaClassPointer));
  fnptr_classes[sig] = klass;
  vexa_loader_unlock();
  vexa_profiler_raise_class_loaded(klass);
  return klass;
}

VexaClass* vexa_class_create_generic_parameter(VexaGenericParam* param) {
  auto* cached = reinterpret_cast<std::atomic<VexaClass*>*>(&param->param_class);
  if (VexaClass* k = cached->load(std::memory_order_acquire)) return k;
  VexaImage* image = vexa_get_image_for_generic_param(param);
  VexaGenericContainer* container = param->owner;
  auto* klass = static_cast<VexaClass*>(vexa_image_alloc0(image, sizeof(VexaClassGenericParam)));
  klass->class_kind = VEXA_CLASS_GPARAM;
  // A parameter without a name gets one made from its position.
  klass->name = param->name ? param->name : vexa_make_generic_name_string(image, param->num);
  klass->name_space = "";
  // An anonymous container has no owning method or class to take a namespace from, so the
  // namespace stays empty.
  if (container && !container->is_anonymous) {
    if (container->is_method) {
      if (VexaClass* owner = vexa_method_get_class(container->owner.method)) klass->name_space = owner->name_space;
    } else if (container->owner.klass) {
      klass->name_space = container->owner.klass->name_space;
    }
  }
  // The count and the loading event come before the race for the cache; a loser therefore reports
  // the failed event at the end.
  vexa_class_count_created(klass, sizeof(VexaClassGenericParam));
  vexa_profiler_raise_class_loading(klass);

  VexaClass* parent = nullptr;
  std::vector<VexaClass*> interfaces;
  if (container && !container->is_anonymous && param->constraints) {
    VexaClass** c = param->constraints;
    // Only the first constraint can become the parent, and only if it is a real class. Constraints
    // of Stream and IDisposable give the parent Stream and one interface; a lone IDisposable
    // leaves the parent to the default below.
    if (*c && !vexa_class_is_interface(*c) && (*c)->class_kind != VEXA_CLASS_GPARAM) parent = *c++;
    for (; *c; c++) interfaces.push_back(*c);
  }
  if (!parent) {
    parent = (param->flags & 0x0008) ? vexa_class_load_from_name(vexa_get_corlib(), "System", "ValueType")
                                     : vexa_defaults.object_class;
  }
  klass->parent = parent;
  if (interfaces.size() > UINT16_MAX) {
    // The count is checked before it is narrowed into its 16-bit field.
    vexa_class_set_type_load_failure(klass, "Too many constraints (%zu) on generic parameter %s", interfaces.size(),
                                     klass->name);
  } else if (!interfaces.empty()) {
    // The list is copied into image memory because the vector is gone when this function returns.
    auto** list = static_cast<VexaClass**>(vexa_image_alloc0(image, (uint32_t)(interfaces.size() * sizeof(VexaClass*))));
    memcpy(list, interfaces.data(), interfaces.size() * sizeof(VexaClass*));
    klass->interfaces = list;
    klass->interface_count = (uint16_t)interfaces.size();
  }
  // The interface list is final at this point, even when it is empty or was refused for its size,
  // so it must not be computed again.
  vexa_class_put_flag2(klass, VEXA_CLASS_INTERFACES_INITED, true);
  klass->image = image;
  klass->element_class = klass->cast_class = klass;
  const bool is_mvar = container && container->is_method;
  klass->byval_arg.type = is_mvar ? VEXA_TYPE_MVAR : VEXA_TYPE_VAR;
  klass->byval_arg.data.generic_param = param;
  klass->this_arg = klass->byval_arg;
  klass->this_arg.byref__ = 1;
  klass->sizes.generic_param_token = container && !container->is_anonymous ? param->token : 0;
  // The shared constraint stands for the types this parameter may be replaced by, so its
  // references have to be visible on the parameter too.
  if (param->shared_constraint) {
    VexaClass* sc = vexa_class_from_vexa_type_internal(param->shared_constraint);
    vexa_class_setup_fields(sc);
    if (vexa_class_test_flag2(sc, VEXA_CLASS_HAS_REFERENCES)) vexa_class_put_flag2(klass, VEXA_CLASS_HAS_REFERENCES, true);
  }
  int align = 1;
  // The size is computed from byval_arg, so its type and parameter must already be set.
  klass->instance_size = 16 + vexa_type_size(&klass->byval_arg, &align);
  klass->min_align = (uint8_t)align;
  vexa_class_put_flag(klass, VEXA_CLASS_INITED, true);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  vexa_class_put_flag(klass, VEXA_CLASS_SIZE_INITED, true);
  vexa_class_setup_supertypes(klass);
  if (klass->interface_count) {
    // Interface slots begin after the parent's, so the parent's vtable must be laid out before its
    // size is used. If that fails, the failure is recorded and no offsets are assigned.
    vexa_class_setup_vtable(parent);
    if (vexa_class_has_failure(parent)) vexa_class_set_type_load_failure(klass, "Failed to setup parent interfaces");
    else vexa_class_setup_interface_offsets_internal(klass, parent->vtable_size, 0);
  }

  vexa_image_lock(image);
  // The image lock decides between threads that built the same parameter at once. The release
  // store pairs with the acquire load on entry.
  VexaClass* winner = cached->load(std::memory_order_acquire);
  if (!winner) cached->store(klass, std::memory_order_release);
  vexa_image_unlock(image);
  if (winner) {
    vexa_profiler_raise_class_failed(klass);
    return winner;
  }
  vexa_profiler_raise_class_loaded(klass);
  return klass;
}

// One static record serves the whole process and is entered in no cache. Each call writes the same
// values again and returns the same address. It describes a rank-1 array of 8-byte integers.
VexaClass* vexa_class_create_array_fill_type(void) {
  static VexaClassArray filler;
  VexaClass* k = &filler.klass;
  k->class_kind = VEXA_CLASS_GC_FILLER;
  k->name = "array_filler_type";
  k->name_space = "";
  k->instance_size = 32;
  k->sizes.element_size = 8;
  k->rank = 1;
  k->element_class = k->cast_class = vexa_defaults.int64_class;
  k->flags.store(VEXA_CLASS_SIZE_INITED, std::memory_order_relaxed);
  return k;
}

}  // extern "C"
