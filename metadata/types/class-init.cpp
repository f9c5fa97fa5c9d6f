// Class initialisation: the fixed order in which a class becomes usable
// (element and cast classes of arrays, the generic definition, the parent,
// the sizes, the supertypes, the vtable size and class-constructor fact, the
// array method count, the interface offsets, the constraints a generic
// instance's arguments must meet), and the finaliser facts.
//
// A class is initialised once; a failure is recorded on the class, which is
// then marked initialised too so that later calls answer at once. Recursion
// on one thread (a class whose initialisation needs itself) is detected by a
// per-thread list and is a failure of the class.
#include <string.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "eglib/glib.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-queries.h"
#include "metadata/loader/domain.h"
#include "metadata/types/generic-constraints.h"
#include "metadata/image/image.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/type-identity.h"
#include "utils/assert-text.h"

namespace {

// Brings a class to its usable state and answers whether it has a finalizer.
// vexa_class_init_internal puts the class on this list, runs init_class_parts, takes it off and
// marks it initialised, whether or not a failure was recorded. The parts are worked out without
// the loader lock, recursing into element, definition and parent classes first, and are then
// published under the lock after a second check, since two threads may initialise one class at
// once. The list is per thread, so only true recursion is found in it. The finalizer slot found
// while System.Object initialises serves the finalizer checks of other classes.
thread_local std::vector<VexaClass*> init_in_progress;

// The index of Finalize in System.Object's vtable, or -1 until that class has been initialised.
std::atomic<int> finalize_slot{-1};

// Vtable sizes of vectors by element kind: reference type, enum, other value type.
std::atomic<int32_t> vector_vtable_sizes[3];

// The result indexes vector_vtable_sizes: string[] gives 0, a vector of an enum 1 and int[] 2.
int vector_kind(VexaClass* element) {
  if (vexa_type_is_reference(&element->byval_arg) || element->byval_arg.type == VEXA_TYPE_OBJECT) return 0;
  return vexa_class_test_flag(element, VEXA_CLASS_ENUMTYPE) ? 1 : 2;
}

bool is_corlib_object(VexaClass* klass) {
  return klass->image == vexa_get_corlib() && !klass->parent && !strcmp(klass->name, "Object") &&
         !strcmp(klass->name_space, "System");
}

// Failures must be recorded before this call. A thread that sees the flag asks only whether the
// class has failed, and would otherwise take a broken class for a usable one.
void mark_inited(VexaClass* klass) {
  vexa_loader_lock();
  vexa_class_put_flag(klass, VEXA_CLASS_INITED, true);
  vexa_loader_unlock();
}

void find_finalize_slot(VexaClass* object) {
  vexa_class_setup_vtable(object);
  VexaMethod** vtable = vexa_class_get_vtable(object);
  int found = -1, count = 0;
  for (int i = 0; vtable && i < object->vtable_size; i++) {
    if (!vtable[i] || strcmp(vtable[i]->name, "Finalize") != 0) continue;
    // Keeps the first match but goes on counting, so that a second Finalize slot is noticed as
    // well.
    if (count++ == 0) found = i;
  }
  // Without exactly one Finalize slot the runtime cannot run finalizers: the
  // core library is damaged.
  if (count != 1)
    vexaeg_g_error("Runtime critical type System.Object in %s is damaged: it has %d Finalize slots instead of one",
                   vexa_image_get_filename(object->image), count);
  finalize_slot.store(found, std::memory_order_release);
}

bool has_special_cctor(VexaMethod* m) {
  return m && (m->flags & VEXA_METHOD_ATTR_SPECIAL_NAME) && !strcmp(m->name, ".cctor");
}

// The vtable size and whether the class has a class constructor.
bool vtable_size_and_cctor(VexaClass* klass, int32_t* vtable_size, bool* has_cctor) {
  // Vectors of one element kind share a vtable size, so only the first of each kind builds its
  // vtable here. Zero in the cache means not yet known. Two threads may both compute it, and they
  // store the same value.
  if (klass->rank == 1 && klass->byval_arg.type == VEXA_TYPE_SZARRAY) {
    std::atomic<int32_t>& cached = vector_vtable_sizes[vector_kind(klass->element_class)];
    if (!cached.load(std::memory_order_acquire)) {
      vexa_class_setup_vtable(klass);
      if (vexa_class_has_failure(klass)) return false;
      cached.store(klass->vtable_size, std::memory_order_release);
    }
    *vtable_size = cached.load(std::memory_order_acquire);
    return true;
  }
  const bool interface_like = vexa_class_is_interface_like(klass);
  // An instance has the same slots as its definition, so the size and the class constructor fact
  // are taken from there without building the instance's own vtable.
  if (klass->class_kind == VEXA_CLASS_GINST && !interface_like) {
    VexaClass* gtd = vexa_class_get_generic_class(klass)->container_class;
    vexa_class_setup_vtable(gtd);
    if (vexa_class_has_failure(gtd)) {
      vexa_class_set_type_load_failure(klass, "Generic type definition failed to init");
      return false;
    }
    *vtable_size = gtd->vtable_size;
    *has_cctor = vexa_class_test_flag2(gtd, VEXA_CLASS_HAS_CCTOR);
    return true;
  }
  if (interface_like && klass->image == vexa_get_corlib()) return true;
  if (klass->class_kind == VEXA_CLASS_GINST) {
    *has_cctor = vexa_class_test_flag2(vexa_class_get_generic_class(klass)->container_class, VEXA_CLASS_HAS_CCTOR);
  } else if (!klass->type_token || klass->image->is_dynamic) {
    // Without a metadata row to search, the methods must be created and scanned. Classes with a
    // row use the cheaper lookup by name further down, which creates no method array.
    vexa_class_setup_methods(klass);
    VexaMethod** methods = vexa_class_get_methods(klass);
    if (!methods) return false;
    for (uint32_t i = 0; i < vexa_class_get_method_count(klass); i++)
      if (has_special_cctor(methods[i])) *has_cctor = true;
  } else if (!klass->rank && klass->class_kind != VEXA_CLASS_GPARAM && klass->class_kind != VEXA_CLASS_POINTER) {
    *has_cctor = has_special_cctor(vexa_find_method_in_metadata(klass, ".cctor", 0, VEXA_METHOD_ATTR_SPECIAL_NAME));
  }
  return true;
}

// An interface holds no instance data: a non-static field of a TypeDef
// interface fails it.
bool interface_has_instance_field(VexaClass* klass) {
  // Bit 0x20 of the type flags marks an interface, and bit 0x10 of the field flags below marks a
  // static field.
  if (klass->class_kind != VEXA_CLASS_DEF || !(vexa_class_get_flags(klass) & 0x20)) return false;
  auto* def = reinterpret_cast<VexaClassDef*>(klass);
  for (uint32_t i = 0; i < def->field_count; i++)
    if (!(vexa_metadata_decode_table_row_col(klass->image, VEXA_TABLE_FIELD, (int)(def->first_field_idx + i),
                                             VEXA_FIELD_FLAGS) &
          0x10))
      return true;
  return false;
}

// Initialises a class on this thread's list: its element and cast classes or
// its generic type definition, its parent, fields and supertypes, its vtable
// size and class constructor, an array's interfaces and method count, and its
// interface offsets; failures are recorded in the class.
void init_class_parts(VexaClass* klass) {
  // The element class comes first because later steps read it, for example to choose the vector
  // kind and to count the array's constructors.
  if (klass->rank) {
    if (!vexa_class_init_internal(klass->element_class)) {
      vexa_class_set_type_load_failure(klass, "Could not load array element class");
      return;
    }
    if (!vexa_class_init_internal(klass->cast_class)) {
      vexa_class_set_type_load_failure(klass, "Could not load array cast class");
      return;
    }
  }
  VexaGenericClass* gclass = vexa_class_get_generic_class(klass);
  if (gclass && !gclass->is_dynamic) {
    if (!vexa_class_init_internal(gclass->container_class)) {
      vexa_class_set_type_load_failure(klass, "Generic Type Definition failed to init");
      return;
    }
    if (vexa_class_is_interface_like(klass)) vexa_class_setup_interface_id(klass);
  }
  if (klass->parent && !vexa_class_test_flag(klass->parent, VEXA_CLASS_INITED)) vexa_class_init_internal(klass->parent);
  if (interface_has_instance_field(klass)) {
    vexa_class_set_type_load_failure(klass, "Interface has an instance field");
    return;
  }
  if (!vexa_class_test_flag(klass, VEXA_CLASS_SIZE_INITED)) vexa_class_setup_fields(klass);
  if (vexa_class_has_failure(klass)) return;
  vexa_class_setup_supertypes(klass);
  // This needs Object's fields and supertypes in place, and must run before any class asks for its
  // finalizer slot.
  if (is_corlib_object(klass) && finalize_slot.load(std::memory_order_acquire) == -1) find_finalize_slot(klass);

  int32_t vtable_size = 0;
  bool has_cctor = false;
  if (!vtable_size_and_cctor(klass, &vtable_size, &has_cctor)) return;
  uint32_t array_methods = 0;
  if (klass->rank) {
    VexaError error;
    vexa_class_setup_interfaces(klass, &error);
    vexa_error_cleanup(&error);
    // Besides its three accessors an array has one constructor, or two when it is bounded or its
    // elements are arrays: int[] counts 4, while int[,] and int[][] count 5. Generic interface
    // methods are added per interface, so 2 interfaces with 10 methods each bring int[] to 24.
    const bool two_ctors = klass->byval_arg.type == VEXA_TYPE_ARRAY || klass->element_class->rank;
    array_methods = two_ctors ? 5 : 4;
    if (klass->interface_count) array_methods += klass->interface_count * generic_array_methods(klass);
  }
  int first_iface_slot = 0;
  if (VexaClass* parent = klass->parent) {
    // A size of zero means that the parent's vtable has not been built. It is needed now, because
    // this class's interface slots start where the parent's end.
    if (!__atomic_load_n(&parent->vtable_size, __ATOMIC_ACQUIRE)) {
      vexa_class_setup_vtable(parent);
      if (vexa_class_has_failure(parent)) {
        vexa_class_set_type_load_failure_caused_by(klass, parent, "Parent class vtable failed to initialize");
        return;
      }
      if (parent->vtable_size == 0) {
        vexa_class_set_type_load_failure(klass, "Parent class has no vtable");
        return;
      }
    }
    // With a parent of 6 slots the interfaces start at slot 6, or at 7 when the class needs a slot
    // for its stelemref method.
    first_iface_slot = parent->vtable_size + (vexa_class_setup_need_stelemref_method(klass) ? 1 : 0);
  }

  vexa_loader_lock();
  // Another thread may have finished or failed the class while this one was computing; its result
  // stands and this one is discarded.
  if (vexa_class_test_flag(klass, VEXA_CLASS_INITED) || vexa_class_has_failure(klass)) {
    vexa_loader_unlock();
    return;
  }
  if (gclass || klass->image->is_dynamic || !klass->type_token)
    vexa_class_put_flag2(klass, VEXA_CLASS_NESTED_CLASSES_INITED, true);
  vexa_class_put_flag2(klass, VEXA_CLASS_HAS_CCTOR, has_cctor);
  // Zero means that the size was not learned here, as for an ordinary class, and a size already
  // set is kept. The release store pairs with the acquire load made without the lock when a
  // subclass checks its parent.
  if (vtable_size && !klass->vtable_size) __atomic_store_n(&klass->vtable_size, vtable_size, __ATOMIC_RELEASE);
  if (klass->rank) __atomic_store_n(&reinterpret_cast<VexaClassArray*>(klass)->method_count, array_methods, __ATOMIC_RELEASE);
  vexa_loader_unlock();

  vexa_class_setup_interface_offsets_internal(klass, first_iface_slot, VEXA_SETUP_ITF_OFFSETS_OVERWRITE);
  // The constraint check can still fail the class here, because the initialised flag is set only
  // after this function returns.
  if (gclass && !vexa_verifier_class_is_valid_generic_instantiation(klass))
    vexa_class_set_type_load_failure(klass, "Invalid generic instantiation");
}

}  // namespace

extern "C" {

int vexa_class_init_internal(VexaClass* klass) {
  vexa_assert_text(klass != nullptr, "klass");
  if (vexa_class_test_flag(klass, VEXA_CLASS_INITED) || vexa_class_has_failure(klass))
    return !vexa_class_has_failure(klass);
  // Meeting the class again on the same thread means that its initialisation depends on itself, as
  // when a parent's initialisation leads back to the child. The inner call fails the class and
  // returns 0; the outer call then finds the failure and stops.
  if (std::find(init_in_progress.begin(), init_in_progress.end(), klass) != init_in_progress.end()) {
    vexa_class_set_type_load_failure(klass, "Recursive type definition detected %s.%s", klass->name_space, klass->name);
    mark_inited(klass);
    return 0;
  }
  init_in_progress.push_back(klass);
  init_class_parts(klass);
  // init_class_parts has many early returns, and each of them ends up here, so the class always
  // leaves the list before it is marked.
  init_in_progress.erase(std::find(init_in_progress.begin(), init_in_progress.end(), klass));
  mark_inited(klass);
  return !vexa_class_has_failure(klass);
}

int vexa_class_init_checked(VexaClass* klass, VexaError* error) {
  error_init(error);
  if (vexa_class_init_internal(klass)) return 1;
  vexa_error_set_for_class_failure(error, klass);
  return 0;
}

// Sets up the fields and sizes alone, for callers that do not need the full initialisation.
void vexa_class_init_sizes(VexaClass* klass) {
  if (!vexa_class_test_flag(klass, VEXA_CLASS_SIZE_INITED)) vexa_class_setup_fields(klass);
}

int vexa_class_get_object_finalize_slot(void) { return finalize_slot.load(std::memory_order_acquire); }

// The answer is computed once and cached. Instances take it from their definition, other classes
// inherit it from the parent, and only when the parent has none is the class's own vtable
// examined. System.Object has no parent and so stays without a finalizer.
void vexa_class_setup_has_finalizer(VexaClass* klass) {
  if (vexa_class_test_flag2(klass, VEXA_CLASS_HAS_FINALIZE_INITED)) return;
  bool has = false;
  if (vexa_class_is_interface_like(klass) || vexa_class_test_flag(klass, VEXA_CLASS_VALUETYPE) ||
      (klass->rank == 1 && klass->byval_arg.type == VEXA_TYPE_SZARRAY)) {
    has = false;
  } else if (VexaGenericClass* gclass = vexa_class_get_generic_class(klass)) {
    vexa_class_setup_has_finalizer(gclass->container_class);
    has = vexa_class_test_flag2(gclass->container_class, VEXA_CLASS_HAS_FINALIZE);
  } else if (VexaClass* parent = klass->parent) {
    vexa_class_setup_has_finalizer(parent);
    has = vexa_class_test_flag2(parent, VEXA_CLASS_HAS_FINALIZE);
    const int slot = finalize_slot.load(std::memory_order_acquire);
    if (!has && slot >= 0) {
      vexa_class_setup_vtable(klass);
      VexaMethod** vtable = vexa_class_get_vtable(klass);
      VexaMethod** object_vtable = vexa_defaults.object_class ? vexa_class_get_vtable(vexa_defaults.object_class) : nullptr;
      if (!vexa_class_has_failure(klass) && vtable && object_vtable && slot < klass->vtable_size) {
        VexaMethod* m = vtable[slot];
        // An inflated method is a separate record, so it is traced back to its declaration before
        // the comparison. Anything other than Object's own method in the slot is an override.
        while (m && vexa_method_has_bit(m, VEXA_METHOD_IS_INFLATED))
          m = reinterpret_cast<VexaMethodInflated*>(m)->declaring;
        has = m != object_vtable[slot];
      }
    }
  }
  vexa_loader_lock();
  if (!vexa_class_test_flag2(klass, VEXA_CLASS_HAS_FINALIZE_INITED)) {
    // The answer is written before the flag that announces it, because the test at the top of this
    // function reads that flag without the lock.
    vexa_class_put_flag2(klass, VEXA_CLASS_HAS_FINALIZE, has);
    vexa_class_put_flag2(klass, VEXA_CLASS_HAS_FINALIZE_INITED, true);
  }
  vexa_loader_unlock();
}

}  // extern "C"
