// Creation of runtime vtables and the static storage they lead to. A vtable
// is made once per class under the loader lock: the class is completed, one
// zero-filled block is allocated from the class's memory manager (IMT words,
// header, method slots, static-storage slot), the header is filled, static
// storage is allocated (collector-scanned fixed memory when it holds
// references), thread-static fields get per-thread offsets, RVA statics get
// their data, the method and IMT slots get the engine's trampolines, and only
// then is the vtable published with a full barrier. Malformed statics (RVA
// data together with a default value, RVA data for a type without a fixed
// size) fail the class instead of stopping the process.
#include "metadata/objects/runtime-vtable.h"

#include <string.h>

#include <atomic>

#include "eglib/glib.h"
#include "metadata/loader/assembly-name.h"
#include "metadata/loader/assembly-refs.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/loader/custom-attr-foreach.h"
#include "metadata/objects/gc-descriptors.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/image/metadata-update.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/runtime-callbacks.h"
#include "metadata/diagnostics/runtime-services.h"
#include "metadata/loader/type-identity.h"
#include "utils/assert-text.h"
#include "utils/collector-services.h"
#include "utils/profiler-events.h"
#include "utils/thread-info.h"

namespace {

constexpr uint32_t kFieldTable = 0x04000000u;
constexpr uint32_t kHasCustomAttributeField = 1;
constexpr uint32_t kResolutionScopeTagMask = 3, kResolutionScopeAssemblyRef = 2;

std::atomic<int64_t> counters[5];
enum { kVtables, kVtableBytes, kImts, kImtBytes, kStaticBytes };

int32_t static_data_size(VexaClass* klass) {
  const uint8_t kind = klass->class_kind;
  return kind == VEXA_CLASS_DEF || kind == VEXA_CLASS_GTD || kind == VEXA_CLASS_GINST ? klass->sizes.class_size : 0;
}

bool has_interfaces(VexaClass* klass) { return klass->interface_offsets_count > 0; }

// The table of special statics of a memory manager (made on first use).
void special_statics_put(VexaMemoryManager* mm, VexaClassField* field, void* value) {
  vexa_mem_manager_lock(mm);
  if (!mm->special_static_fields)
    mm->special_static_fields = vexaeg_g_hash_table_new(vexaeg_g_direct_hash, vexaeg_g_direct_equal);
  vexaeg_g_hash_table_insert(mm->special_static_fields, field, value);
  vexa_mem_manager_unlock(mm);
}

void* special_statics_get(VexaMemoryManager* mm, VexaClassField* field) {
  void* value = nullptr;
  vexa_mem_manager_lock(mm);
  if (mm->special_static_fields)
    vexaeg_g_hash_table_lookup_extended(mm->special_static_fields, field, nullptr, &value);
  vexa_mem_manager_unlock(mm);
  return value;
}

bool is_deleted(VexaClassField* field, VexaType* type) {
  return (type->attrs & (VEXA_FIELD_ATTR_SPECIAL_NAME | VEXA_FIELD_ATTR_RT_SPECIAL_NAME)) &&
         strcmp(field->name, "_Deleted") == 0;
}

// Whether the attribute's class is the core library's ThreadStaticAttribute:
// defined in the core library, or referenced through an AssemblyRef naming it
// (`scope` is a TypeRef's ResolutionScope coded index, 0 for a TypeDef).
bool names_thread_static(VexaImage* image, uint32_t scope, const char* ns, const char* name) {
  if (!ns || !name || strcmp(ns, "System") != 0 || strcmp(name, "ThreadStaticAttribute") != 0) return false;
  if (image == vexa_defaults.corlib) return true;
  if ((scope & kResolutionScopeTagMask) != kResolutionScopeAssemblyRef || !vexa_defaults.corlib ||
      !vexa_defaults.corlib->assembly_name)
    return false;
  VexaAssemblyName aname;
  memset(&aname, 0, sizeof(aname));
  VexaError error;
  error_init(&error);
  const bool ok = vexa_assembly_get_assemblyref_checked(image, (int)(scope >> 2) - 1, &aname, &error);
  vexa_error_cleanup(&error);
  return ok && aname.name && strcmp(aname.name, vexa_defaults.corlib->assembly_name) == 0;
}

bool has_thread_static_attribute(VexaClassField* field) {
  VexaClass* parent = vexa_field_parent(field);
  if (parent->image->is_dynamic) return false;
  const uint32_t token = vexa_class_get_field_token(field);
  if ((token & 0xFF000000u) != kFieldTable) return false;
  bool found = false;
  auto visit = [](VexaImage* image, uint32_t assembly, const char* ns, const char* name, uint32_t, uint32_t*,
                  void* data) -> int {
    bool* f = static_cast<bool*>(data);
    *f = names_thread_static(image, assembly, ns, name);
    return *f;
  };
  metadata_foreach_custom_attr_from_index(vexa_class_get_generic_type_definition(parent)->image,
                                          ((token & 0xFFFFFF) << 5) | kHasCustomAttributeField, visit, &found);
  return found;
}

// The per-thread storage of a thread-static field; false (the class fails to
// load) when the thread-static area has no room for it.
bool place_thread_static(VexaClass* klass, VexaMemoryManager* mm, VexaClassField* field, VexaType* type) {
  uintptr_t buffer[kVexaBitmapBufferWords] = {};
  uintptr_t* bitmap = buffer;
  int numbits = 0;
  if (vexa_type_is_reference(type)) {
    buffer[0] = 1;
    numbits = 1;
  } else if (VexaClass* k = vexa_class_from_vexa_type_internal(type); vexa_class_is_valuetype(k)) {
    int max_set = 0;
    bitmap = vexa_class_compute_bitmap(k, buffer, kVexaBitmapBufferBits, -2, &max_set, 0);
    numbits = max_set + 1;
  }
  int align = 0;
  const int size = vexa_type_size(type, &align);
  uint32_t offset = vexa_alloc_special_static_data(VEXA_SPECIAL_STATIC_THREAD, size, (uint32_t)align, bitmap, numbits);
  if (bitmap != buffer) vexaeg_g_free(bitmap);
  if (offset == VEXA_SPECIAL_STATIC_NO_ROOM) {
    vexa_class_set_type_load_failure(klass, "Thread-static field '%s' does not fit the thread-static area",
                                     field->name);
    return false;
  }
  special_statics_put(mm, field, reinterpret_cast<void*>((uintptr_t)offset));
  field->offset = VEXA_FIELD_OFFSET_THREAD_STATIC;
  return true;
}

// Copies a static field's RVA data into its storage; false for malformed metadata.
bool copy_rva(VexaClass* klass, VexaVTable* vt, VexaClassField* field, VexaType* type) {
  if (type->attrs & VEXA_FIELD_ATTR_HAS_DEFAULT) {
    vexa_class_set_type_load_failure(klass, "Field '%s' has both RVA data and a default value", field->name);
    return false;
  }
  const char* data = vexa_field_get_rva(field, 1);
  if (!data) return true;
  size_t size;
  if (type->type == VEXA_TYPE_PTR || type->type == VEXA_TYPE_FNPTR) {
    size = sizeof(void*);
  } else if (VexaClass* k = vexa_class_from_vexa_type_internal(type); !type->byref__ && vexa_class_is_valuetype(k)) {
    uint32_t align = 0;
    size = (size_t)vexa_class_value_size(k, &align);
  } else {
    vexa_class_set_type_load_failure(klass, "Field '%s' has RVA data but no fixed-size type", field->name);
    return false;
  }
  // A literal field, or one the layout gave no static storage, has nowhere to put the data.
  void* addr = vexa_static_field_get_addr(vt, field);
  if (!addr || (type->attrs & VEXA_FIELD_ATTR_LITERAL)) {
    vexa_class_set_type_load_failure(klass, "Field '%s' has RVA data but no static storage", field->name);
    return false;
  }
  memcpy(addr, data, size);
  return true;
}

bool is_special_static(VexaClassField* field, VexaType* type) {
  if (!(type->attrs & VEXA_FIELD_ATTR_STATIC) || (type->attrs & VEXA_FIELD_ATTR_LITERAL)) return false;
  return has_thread_static_attribute(field);
}

// Static storage, thread statics and RVA data of the class's own fields.
bool fill_statics(VexaClass* klass, VexaVTable* vt, int32_t class_size) {
  VexaMemoryManager* mm = vexa_class_get_mem_manager(klass);
  if (class_size) {
    void* area;
    if (vexa_class_test_flag2(klass, VEXA_CLASS_HAS_STATIC_REFS)) {
      uintptr_t buffer[kVexaBitmapBufferWords] = {};
      int max_set = 0;
      uintptr_t* bitmap = vexa_class_compute_bitmap(klass, buffer, kVexaBitmapBufferBits, 0, &max_set, 1);
      void* descr = vexa_gc_make_descr_from_bitmap(bitmap, max_set + 1);
      if (bitmap != buffer) vexaeg_g_free(bitmap);
      area = vexa_gc_alloc_fixed((size_t)class_size, descr, VEXA_ROOT_SOURCE_STATIC, vt, "Static Fields");
    } else {
      area = vexa_class_alloc0(klass, (uint32_t)class_size);
    }
    vt->vtable[klass->vtable_size] = area;
    vexa_vtable_set_state(vt, VEXA_VTABLE_STATE_HAS_STATIC_FIELDS);
    counters[kStaticBytes] += class_size;
  }
  const bool no_special = vexa_class_test_flag2(klass, VEXA_CLASS_NO_SPECIAL_STATIC_FIELDS);
  const uint32_t count = klass->fields ? vexa_class_get_field_count(klass) : 0;
  for (uint32_t i = 0; i < count; i++) {
    VexaClassField* field = &klass->fields[i];
    VexaType* type = vexa_field_get_type_internal(field);
    if (!type || !(type->attrs & VEXA_FIELD_ATTR_STATIC) || is_deleted(field, type)) continue;
    if (!(type->attrs & VEXA_FIELD_ATTR_LITERAL) && !no_special && has_thread_static_attribute(field)) {
      if (!place_thread_static(klass, mm, field, type)) return false;
      continue;
    }
    if ((type->attrs & VEXA_FIELD_ATTR_HAS_FIELD_RVA) && !copy_rva(klass, vt, field, type)) return false;
  }
  return true;
}

// Method slots and IMT slots start as the engine's trampolines.
bool fill_slots(VexaClass* klass, VexaVTable* vt, bool imt) {
  VexaRuntimeCallbacks* cb = vexa_get_runtime_callbacks();
  if (cb->get_vtable_trampoline) {
    for (int i = 0; i < klass->vtable_size; i++) vt->vtable[i] = cb->get_vtable_trampoline(vt, i);
  } else if (cb->create_jit_trampoline) {
    VexaMethod** methods = vexa_class_get_vtable(klass);
    for (int i = 0; methods && i < klass->vtable_size; i++) {
      if (!methods[i]) continue;
      VexaError error;
      vt->vtable[i] = cb->create_jit_trampoline(methods[i], &error);
      if (!is_ok(&error)) {
        vexa_error_cleanup(&error);
        return false;
      }
    }
  }
  if (imt && cb->get_imt_trampoline)
    for (int i = 0; i < VEXA_IMT_SIZE; i++) *vexa_vtable_imt_slot(vt, i) = cb->get_imt_trampoline(vt, i);
  return true;
}

// Completes what the vtable needs (steps before any allocation); false with the class failed.
bool prepare(VexaClass* klass) {
  if (!vexa_class_test_flag(klass, VEXA_CLASS_INITED)) vexa_class_init_internal(klass);
  if (vexa_class_has_failure(klass)) return false;
  if (klass->rank) {
    VexaClass* element = klass->element_class;
    if (!vexa_class_test_flag(element, VEXA_CLASS_INITED)) vexa_class_init_internal(element);
    if (!vexa_class_get_vtable(element)) vexa_class_setup_vtable(element);
    if (vexa_class_has_failure(element)) {
      if (!vexa_class_has_failure(klass)) vexa_class_set_type_load_failure(klass, "%s", "");
      return false;
    }
  }
  if (klass->vtable_size == 0 || !vexa_class_get_vtable(klass)) {
    if (klass->class_kind == VEXA_CLASS_GINST && !vexa_class_get_vtable(klass) &&
        !vexa_class_check_vtable_constraints(klass, nullptr))
      return false;
    vexa_class_setup_vtable(klass);
  }
  if (vexa_class_has_failure(klass)) return false;
  vexa_class_setup_has_finalizer(klass);
  return !vexa_class_has_failure(klass);
}

uint8_t header_flags(VexaClass* klass, bool primitive_element) {
  uint8_t flags = 0;
  if (klass->rank || klass == vexa_defaults.string_class) flags |= VEXA_VTABLE_FLAG_ARRAY_OR_STRING;
  if (vexa_class_test_flag2(klass, VEXA_CLASS_HAS_REFERENCES)) flags |= VEXA_VTABLE_FLAG_HAS_REFERENCES;
  if (klass->rank && primitive_element) flags |= VEXA_VTABLE_FLAG_PRIMITIVE_ARRAY;
  return flags;
}

// The class's runtime-type object, stored in the vtable's header so that
// compiled code reads an object's type with two loads. The runtime-type class
// itself gets its object once its vtable is published (allocating one needs
// that vtable); without a runtime-type class (hand-made classes, no core
// library) there is nothing to store. A thread the runtime does not know
// cannot hold the handle that making the object needs: it leaves the word
// empty and the first request for the type object fills it. When the
// collector moves objects the header word is a root of its own (a pinning
// one: the type object is allocated pinned and never moves).

bool store_type_object(VexaClass* klass, VexaVTable* vt, VexaError* error) {
  if (!vexa_defaults.runtimetype_class || !vexa_thread_info_current_unchecked()) return true;
  VexaObject* type = vexa_type_get_object_checked(&klass->byval_arg, error);
  if (!type) return false;
  __atomic_store_n(&vt->type, type, __ATOMIC_RELEASE);
  if (vexa_gc_is_moving() && klass != vexa_defaults.runtimetype_class)
    vexa_gc_register_root(reinterpret_cast<char*>(&vt->type), sizeof vt->type, nullptr, VEXA_ROOT_SOURCE_REFLECTION, vt,
                          "Reflection Type Object");
  return true;
}

VexaVTable* fail(VexaClass* klass, VexaError* error) {
  vexa_loader_unlock();
  vexa_error_set_for_class_failure(error, klass);
  return nullptr;
}

VexaVTable* create(VexaClass* klass, VexaError* error) {
  VexaRuntimeCallbacks* cb = vexa_get_runtime_callbacks();
  const bool interpreter = cb->is_interpreter_enabled && cb->is_interpreter_enabled();
  VexaDomain* domain = vexa_get_root_domain();
  vexa_loader_lock();
  if (VexaVTable* existing = klass->runtime_vtable.load(std::memory_order_acquire)) {
    vexa_loader_unlock();
    return existing;
  }
  if (!prepare(klass)) return fail(klass, error);
  const bool primitive_element = klass->rank && vexa_type_is_primitive(&klass->element_class->byval_arg);

  const bool imt = has_interfaces(klass);
  const int imt_words = imt ? (interpreter ? 2 : 1) * VEXA_IMT_SIZE : 0;
  const int32_t class_size = static_data_size(klass);
  const size_t words = (size_t)imt_words + VEXA_VTABLE_HEADER_WORDS + (size_t)klass->vtable_size + (class_size ? 1 : 0);
  const size_t bytes = words * sizeof(void*);
  counters[kVtables]++;
  counters[kVtableBytes] += (int64_t)bytes;
  if (imt) {
    counters[kImts]++;
    counters[kImtBytes] += imt_words * (int64_t)sizeof(void*);
  }
  auto* block = static_cast<void**>(vexa_class_alloc0(klass, (uint32_t)bytes));
  auto* vt = reinterpret_cast<VexaVTable*>(block + imt_words);
  vexa_assert_text(!((uintptr_t)vt & 7), "!((gsize)vt & 7)");

  vt->klass = klass;
  vt->rank = klass->rank;
  vt->domain = domain;
  VexaMemoryManager* mm = vexa_class_get_mem_manager(klass);
  vt->loader_alloc = mm && mm->collectible ? reinterpret_cast<uintptr_t>(mm->loader_allocator_handle) : 0;
  vt->flags = header_flags(klass, primitive_element);

  vexa_profiler_raise_vtable_loading(vt);
  vexa_class_compute_gc_descriptor(klass);
  vt->gc_descr = klass->gc_descr;
  const int gc_bits = vexa_gc_get_vtable_bits(klass);
  vexa_assert_text(!(gc_bits & ~((1 << VEXA_VTABLE_AVAILABLE_GC_BITS) - 1)),
                   "!(gc_bits & ~((1 << VEXA_VTABLE_AVAILABLE_GC_BITS) - 1))");
  vexa_vtable_set_state(vt, (uint8_t)(gc_bits << VEXA_VTABLE_STATE_GC_BITS_SHIFT));

  if (!fill_statics(klass, vt, class_size)) return fail(klass, error);
  vt->max_interface_id = klass->max_interface_id;
  vt->interface_bitmap = __atomic_load_n(&klass->interface_bitmap, __ATOMIC_ACQUIRE);
  if (!fill_slots(klass, vt, imt)) {
    vexa_loader_unlock();
    vexa_profiler_raise_vtable_failed(vt);
    return nullptr;
  }

  const bool is_type_class = klass == vexa_defaults.runtimetype_class;
  if (!is_type_class && !store_type_object(klass, vt, error)) {
    vexa_loader_unlock();
    vexa_profiler_raise_vtable_failed(vt);
    return nullptr;
  }

  if (mm) {
    vexa_mem_manager_lock(mm);
    vexaeg_g_ptr_array_add(mm->class_vtable_array, vt);
    vexa_mem_manager_unlock(mm);
  }
  std::atomic_thread_fence(std::memory_order_seq_cst);
  vexa_class_set_runtime_vtable(klass, vt);
  if (is_type_class && !store_type_object(klass, vt, error)) {
    vexa_loader_unlock();
    vexa_profiler_raise_vtable_failed(vt);
    return nullptr;
  }
  vexa_loader_unlock();

  if (klass->parent) vexa_class_vtable_checked(klass->parent, error);
  vexa_profiler_raise_vtable_loaded(vt);
  return vt;
}

}  // namespace

extern "C" {

VexaVTable* vexa_class_vtable_checked(VexaClass* klass, VexaError* error) {
  error_init(error);
  vexa_assert(klass);
  if (vexa_class_has_failure(klass)) {
    vexa_error_set_for_class_failure(error, klass);
    return nullptr;
  }
  if (VexaVTable* vt = klass->runtime_vtable.load(std::memory_order_acquire)) return vt;
  return create(klass, error);
}

VexaVTable* vexa_class_try_get_vtable(VexaClass* klass) { return klass->runtime_vtable.load(std::memory_order_acquire); }

void* vexa_vtable_get_static_field_data(VexaVTable* vt) {
  if (!(vexa_vtable_get_state(vt) & VEXA_VTABLE_STATE_HAS_STATIC_FIELDS)) return nullptr;
  return vt->vtable[vt->klass->vtable_size];
}

void* vexa_static_field_get_addr(VexaVTable* vt, VexaClassField* field) {
  VexaType* type = field->type.load(std::memory_order_acquire);
  vexa_assert(type && (type->attrs & VEXA_FIELD_ATTR_STATIC));
  VexaMemoryManager* mm = vexa_class_get_mem_manager(vexa_field_parent(field));
  if (field->offset == VEXA_FIELD_OFFSET_COLLECTIBLE_STATIC) return special_statics_get(mm, field);
  if (field->offset != VEXA_FIELD_OFFSET_THREAD_STATIC) {
    char* data = static_cast<char*>(vexa_vtable_get_static_field_data(vt));
    return data ? data + field->offset : nullptr;
  }
  if (field->parent_and_flags & VEXA_FIELD_FROM_UPDATE) return vexa_metadata_update_get_static_field_addr(field);
  return vexa_get_special_static_data(vexa_special_static_field_get_offset(field));
}

uint32_t vexa_special_static_field_get_offset(VexaClassField* field) {
  VexaMemoryManager* mm = vexa_class_get_mem_manager(vexa_field_parent(field));
  return (uint32_t)reinterpret_cast<uintptr_t>(special_statics_get(mm, field));
}

int vexa_class_field_is_special_static(VexaClassField* field) {
  VexaType* type = field->type.load(std::memory_order_acquire);
  if (!type) {
    VexaError error;
    type = vexa_field_get_type_checked(field, &error);
    vexa_error_cleanup(&error);
    if (!type) return 0;
  }
  return !is_deleted(field, type) && is_special_static(field, type);
}

void vexa_vtable_get_counters(VexaVTableCounters* out) {
  out->vtables = counters[kVtables];
  out->vtable_bytes = counters[kVtableBytes];
  out->imts = counters[kImts];
  out->imt_bytes = counters[kImtBytes];
  out->static_data_bytes = counters[kStaticBytes];
}

}  // extern "C"
