// Allocation of objects, arrays and strings.
//
// Every request finds (or makes) the class's runtime vtable, computes the
// byte size in size_t, checks it against the limits before the collector is
// asked (a vector or dimension length above 2^31 - 1 is an overflow; a
// payload of 2^32 - 32 bytes or more, or a string longer than
// VEXA_STRING_MAX_LENGTH, is out of memory), and asks the collector for
// zeroed memory with the vtable, lengths and bounds pointer stored.
//
// Design rule for this file and every object-model file: a function that may
// raise a managed exception (the internal-call forms, which leave a pending
// exception behind) holds no C++ object with a destructor on the path to the
// raise, since the raise may unwind native frames without running them.
// Handle frames are plain marks, popped by hand.
#include "metadata/objects/object.h"

#include <string.h>

#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exceptions.h"
#include "metadata/types/method-queries.h"
#include "metadata/objects/runtime-vtable.h"
#include "utils/assert-text.h"
#include "utils/gc-memfuncs.h"
#include "utils/suspend-policy.h"

namespace {

// Keeps header plus payload below 2^32 bytes. Both size computations compare with >=, so a payload
// of exactly this value is already refused.
constexpr uint64_t kMaxPayload = (1ull << 32) - VEXA_ARRAY_DATA_OFFSET;

void set_overflow(VexaError* error) { vexa_error_set_generic_error(error, "System", "OverflowException", "%s", ""); }

// A rank-1 class is not always a vector: one with explicit bounds also has rank 1, so the element
// type tag decides instead of the rank.
bool is_vector_class(VexaClass* klass) { return klass->byval_arg.type == VEXA_TYPE_SZARRAY; }

// The finaliser registration every object allocation ends with.
VexaObject* finish_object(VexaClass* klass, VexaObject* obj, size_t size, VexaError* error) {
  // The null check has to come before the registration, which needs a real object. All non-array
  // allocations here except the clone end in this function, so a finalisable object cannot leave
  // them unregistered.
  if (!obj) {
    vexa_error_set_out_of_memory(error, "Could not allocate %i bytes", (int)size);
    return nullptr;
  }
  if (vexa_class_has_finalizer(klass)) vexa_object_register_finalizer(obj);
  return obj;
}

typedef VexaObject* (*ObjectAllocFunc)(VexaVTable* vtable, size_t size);

// Shared body of the ordinary and pinned forms, which differ only in the collector entry point
// passed as alloc. A class whose vtable cannot be made returns null with the error already set,
// before any memory is requested.
VexaObject* new_object(VexaClass* klass, ObjectAllocFunc alloc, VexaError* error) {
  error_init(error);
  vexa_assert(klass);
  VexaVTable* vtable = vexa_class_vtable_checked(klass, error);
  if (!vtable) return nullptr;
  size_t size = (size_t)klass->instance_size;
  return finish_object(klass, alloc(vtable, size), size, error);
}

// The byte size of a vector of n elements of `esize` bytes, or 0 with the
// error set when a limit is passed.
size_t vector_size(uintptr_t n, int32_t esize, VexaError* error) {
  // Callers that cast a signed length rely on this test: -1 becomes 2^64 - 1 and is reported as an
  // overflow.
  if (n > (uintptr_t)INT32_MAX) {
    set_overflow(error);
    return 0;
  }
  // With n below 2^31 and a 32-bit element size the 64-bit product cannot wrap. For example, n =
  // 2^31 - 1 with 8-byte elements passes the length test but gives about 17 GB, so it ends as out
  // of memory rather than overflow.
  uint64_t payload = (uint64_t)n * (uint64_t)esize;
  if (payload >= kMaxPayload) {
    vexa_error_set_out_of_memory(error, "Could not allocate %i bytes", -1);
    return 0;
  }
  // The header is always added, so even n = 0 gives a nonzero size and callers can read 0 as
  // failure.
  return VEXA_ARRAY_DATA_OFFSET + (size_t)payload;
}

VexaArray* finish_array(VexaObject* obj, size_t size, VexaError* error) {
  if (!obj) vexa_error_set_out_of_memory(error, "Could not allocate %zud bytes", size);
  return reinterpret_cast<VexaArray*>(obj);
}

VexaObjectHandle in_handle(VexaObject* obj) { return vexa_handle_new(obj, nullptr); }

}  // namespace

extern "C" {

VexaObject* vexa_object_new_checked(VexaClass* klass, VexaError* error) {
  return new_object(klass, vexa_gc_alloc_obj, error);
}

VexaObjectHandle vexa_object_new_handle(VexaClass* klass, VexaError* error) {
  return in_handle(vexa_object_new_checked(klass, error));
}

VexaObject* vexa_object_new_pinned(VexaClass* klass, VexaError* error) {
  return new_object(klass, vexa_gc_alloc_pinned_obj, error);
}

VexaObjectHandle vexa_object_new_pinned_handle(VexaClass* klass, VexaError* error) {
  VexaObject* obj = vexa_object_new_pinned(klass, error);
  if (obj) vexa_assert_text(obj->vtable->klass == klass, "vtable->klass == klass");
  return in_handle(obj);
}

// The caller supplies the vtable, so no class lookup or vtable creation happens here and the only
// failure is a refused allocation.
VexaObject* vexa_object_new_mature(VexaVTable* vtable, VexaError* error) {
  error_init(error);
  size_t size = (size_t)vtable->klass->instance_size;
  return finish_object(vtable->klass, vexa_gc_alloc_mature(vtable, size), size, error);
}

// The error goes to the pending-exception call on success as well as failure. The result is null
// whenever the error is set, and the managed exception is left pending for the caller.
VexaObject* ves_icall_object_new(VexaClass* klass) {
  VexaError error;
  VexaObject* obj = vexa_object_new_checked(klass, &error);
  vexa_error_set_pending_exception_slow(&error);
  return obj;
}

// From the vtable alone: no class checks.
VexaObject* ves_icall_object_new_specific(VexaVTable* vtable) {
  VexaError error;
  error_init(&error);
  size_t size = (size_t)vtable->klass->instance_size;
  VexaObject* obj = finish_object(vtable->klass, vexa_gc_alloc_obj(vtable, size), size, &error);
  vexa_error_set_pending_exception_slow(&error);
  return obj;
}

VexaObjectHandle vexa_object_clone_handle(VexaObjectHandle handle, VexaError* error) {
  error_init(error);
  VexaObject* src = *handle;
  VexaClass* klass = src->vtable->klass;
  // Arrays take their own path because instance_size does not cover their elements or bounds.
  if (klass->rank) return vexa_array_clone_in_domain(handle, error);
  size_t size = (size_t)klass->instance_size;
  VexaObject* copy = vexa_gc_alloc_obj(src->vtable, size);
  if (!copy) {
    vexa_error_set_out_of_memory(error, "Could not allocate %i bytes", (int)size);
    return in_handle(nullptr);
  }
  // The source is read again through the handle because the allocation may have run a collection
  // that moved it, leaving src stale. The barrier copy lets the collector see the references
  // stored in the new object.
  vexa_gc_wbarrier_object_copy_internal(copy, *handle);
  // Registration belongs to one object, so the copy needs its own even if the source was
  // registered.
  if (vexa_class_has_finalizer(klass)) vexa_object_register_finalizer(copy);
  return in_handle(copy);
}

VexaArray* vexa_array_new_full_checked(VexaClass* array_class, uintptr_t* lengths, intptr_t* lower_bounds,
                                       VexaError* error) {
  error_init(error);
  if (!vexa_class_init_checked(array_class, error)) return nullptr;
  const uint32_t rank = array_class->rank;
  // Bounds are left out for vectors, whatever lower_bounds says, and for other rank-1 arrays given
  // an explicit lower bound of 0. A rank-1 non-vector class with null lower_bounds still gets a
  // bounds record.
  const bool has_bounds = !(rank == 1 && (is_vector_class(array_class) || (lower_bounds && lower_bounds[0] == 0)));
  uint64_t count;
  size_t bounds_size = 0;
  if (!has_bounds) {
    if (lengths[0] > (uintptr_t)INT32_MAX) {
      set_overflow(error);
      return nullptr;
    }
    count = lengths[0];
  } else {
    bounds_size = VEXA_ARRAY_BOUND_SIZE * rank;
    count = 1;
    for (uint32_t i = 0; i < rank; i++) {
      if (lengths[i] > (uintptr_t)INT32_MAX) {
        set_overflow(error);
        return nullptr;
      }
      // Before each step count is at most 2^32 - 1 and the length at most 2^31 - 1, so the product
      // fits 64 bits and testing after the multiplication is enough. Lengths 65536 x 65536 give
      // 2^32 and fail as out of memory. Order matters with a zero: {0, 65536, 65536} passes with
      // count 0, while {65536, 65536, 0} fails at the second step.
      count *= lengths[i];
      if (count > UINT32_MAX) {
        vexa_error_set_out_of_memory(error, "Could not allocate %i bytes", -1);
        return nullptr;
      }
    }
  }
  uint64_t payload = count * (uint64_t)vexa_array_element_size(array_class);
  if (payload >= kMaxPayload) {
    vexa_error_set_out_of_memory(error, "Could not allocate %i bytes", -1);
    return nullptr;
  }
  size_t size = VEXA_ARRAY_DATA_OFFSET + (size_t)payload;
  // The bounds follow the elements and hold 32-bit fields, so the end of the data is rounded up to
  // 4 first. A 3 x 3 array of one-byte elements has 32 + 9 = 41 bytes, rounded to 44, and the
  // bounds are added after that.
  if (has_bounds) size = ((size + 3) & ~(size_t)3) + bounds_size;
  VexaVTable* vtable = vexa_class_vtable_checked(array_class, error);
  if (!vtable) return nullptr;
  if (!has_bounds) return finish_array(vexa_gc_alloc_vector(vtable, size, (uintptr_t)count), size, error);
  auto* array =
      reinterpret_cast<VexaArray*>(vexa_gc_alloc_array(vtable, size, (uintptr_t)count, (uintptr_t)bounds_size));
  if (!array) return finish_array(nullptr, size, error);
  for (uint32_t i = 0; i < rank; i++) {
    array->bounds[i].length = (uint32_t)lengths[i];
    // With null lower_bounds nothing is written, and the zeroed memory already gives every
    // dimension a lower bound of 0.
    if (lower_bounds) array->bounds[i].lower_bound = (int32_t)lower_bounds[i];
  }
  return array;
}

VexaObjectHandle vexa_array_new_full_handle(VexaClass* array_class, uintptr_t* lengths, intptr_t* lower_bounds,
                                            VexaError* error) {
  return in_handle(reinterpret_cast<VexaObject*>(vexa_array_new_full_checked(array_class, lengths, lower_bounds, error)));
}

// Takes the element class, unlike vexa_array_new_full_checked and the vtable forms, which take the
// array class or its vtable. The rank-1 array class is found first and the size limits are applied
// in the specific form.
VexaArray* vexa_array_new_checked(VexaClass* eclass, uintptr_t n, VexaError* error) {
  error_init(error);
  VexaClass* ac = vexa_class_create_array(eclass, 1);
  vexa_assert(ac);
  VexaVTable* vtable = vexa_class_vtable_checked(ac, error);
  if (!vtable) return nullptr;
  return vexa_array_new_specific_checked(vtable, n, error);
}

VexaObjectHandle vexa_array_new_handle(VexaClass* eclass, uintptr_t n, VexaError* error) {
  return in_handle(reinterpret_cast<VexaObject*>(vexa_array_new_checked(eclass, n, error)));
}

VexaArray* vexa_array_new(VexaClass* eclass, uintptr_t n) {
  VexaArray* array;
  VEXA_ENTER_GC_UNSAFE;
  VexaError error;
  array = vexa_array_new_checked(eclass, n, &error);
  // The error is dropped here, so a caller sees only null and cannot tell an overflow from
  // exhausted memory.
  vexa_error_cleanup(&error);
  VEXA_EXIT_GC_UNSAFE;
  return array;
}

VexaArray* vexa_array_new_specific_checked(VexaVTable* vtable, uintptr_t n, VexaError* error) {
  error_init(error);
  size_t size = vector_size(n, vexa_array_element_size(vtable->klass), error);
  if (!size) return nullptr;
  return finish_array(vexa_gc_alloc_vector(vtable, size, n), size, error);
}

VexaObjectHandle vexa_array_new_specific_handle(VexaVTable* vtable, uintptr_t n, VexaError* error) {
  return in_handle(reinterpret_cast<VexaObject*>(vexa_array_new_specific_checked(vtable, n, error)));
}

VexaArray* ves_icall_array_new_specific(VexaVTable* vtable, intptr_t n) {
  VexaError error;
  VexaArray* array = vexa_array_new_specific_checked(vtable, (uintptr_t)n, &error);
  vexa_error_set_pending_exception_slow(&error);
  return array;
}

VexaArray* ves_icall_System_GC_AllocPinnedArray(VexaType* type, intptr_t n, VexaError* error) {
  error_init(error);
  // The type names the array itself, not its element, so its class supplies both the vtable and
  // the element size.
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  VexaVTable* vtable = vexa_class_vtable_checked(klass, error);
  if (!vtable) return nullptr;
  if (n < 0) {
    set_overflow(error);
    return nullptr;
  }
  size_t size = vector_size((uintptr_t)n, vexa_array_element_size(klass), error);
  if (!size) return nullptr;
  return finish_array(vexa_gc_alloc_pinned_vector(vtable, size, (uintptr_t)n), size, error);
}

}  // extern "C"

namespace {

// Level `depth` of a jagged array, its sub-arrays built while it is held in
// a handle.
VexaArray* new_jagged_level(VexaClass* klass, int levels, uintptr_t* lengths, int depth, VexaError* error) {
  // Passing the address of lengths[depth] makes it the only length a rank-1 class reads. With
  // three levels and lengths {2, 3, 4} this builds one array of 2, two arrays of 3 and six arrays
  // of 4 elements.
  VexaArray* array = vexa_array_new_full_checked(klass, &lengths[depth], nullptr, error);
  // The innermost level needs no handle, because nothing more is allocated before its caller
  // stores it.
  if (!array || depth == levels - 1) return array;
  VexaClass* eclass = klass->element_class;
  vexa_assert_text(eclass->rank == 1, "m_class_get_rank (element_class) == 1");
  HandleStackMark mark;
  vexa_stack_mark_record(nullptr, &mark);
  VexaObjectHandle held = in_handle(&array->obj);
  for (uintptr_t i = 0; i < lengths[depth]; i++) {
    VexaArray* sub = new_jagged_level(eclass, levels, lengths, depth + 1, error);
    // The nested call has already set the error. Popping the mark drops the handle, and the partly
    // filled array is left to the collector.
    if (!sub) {
      vexa_stack_mark_pop(nullptr, &mark);
      return nullptr;
    }
    // The outer array is read from the handle on each round because building the sub-array may
    // have moved it. No allocation may come between that call and the store, since sub is held
    // only as a raw pointer.
    auto* a = reinterpret_cast<VexaArray*>(*held);
    vexa_gc_wbarrier_set_arrayref_internal(*held, vexa_array_addr_with_size_fast(a, sizeof(void*), i), &sub->obj);
  }
  // Must be read before the pop, after which the handle no longer keeps the array.
  array = reinterpret_cast<VexaArray*>(*held);
  vexa_stack_mark_pop(nullptr, &mark);
  return array;
}

}  // namespace

extern "C" {

// n must be at least 1, since the recursion stops only at depth n - 1, and klass must be nested at
// least n levels deep.
VexaArray* vexa_array_new_jagged_checked(VexaClass* klass, int n, uintptr_t* lengths, VexaError* error) {
  error_init(error);
  return new_jagged_level(klass, n, lengths, 0, error);
}

VexaObjectHandle vexa_array_clone_in_domain(VexaObjectHandle handle, VexaError* error) {
  error_init(error);
  auto* src = reinterpret_cast<VexaArray*>(*handle);
  VexaClass* klass = src->obj.vtable->klass;
  // This GC handle is held across the allocation and the copy, so both the failure return and the
  // normal one have to free it.
  VexaGCHandle src_pin = vexa_gchandle_from_handle(handle, true);
  const size_t esize = (size_t)vexa_array_element_size(klass);
  VexaArray* copy;
  size_t bytes;
  if (!src->bounds) {
    copy = vexa_array_new_specific_checked(src->obj.vtable, src->max_length, error);
    bytes = esize * src->max_length;
  } else {
    uintptr_t lengths[255];
    intptr_t lower_bounds[255];
    // Counts element bytes only: a 2 x 3 array of 4-byte elements gives 4 * 2 * 3 = 24. The bounds
    // are not part of the copy, because the full allocation writes them anew from the two local
    // arrays.
    bytes = esize;
    for (uint32_t i = 0; i < klass->rank; i++) {
      lengths[i] = src->bounds[i].length;
      lower_bounds[i] = src->bounds[i].lower_bound;
      bytes *= lengths[i];
    }
    copy = vexa_array_new_full_checked(klass, lengths, lower_bounds, error);
  }
  if (!copy) {
    vexa_gchandle_free_internal(src_pin);
    return in_handle(nullptr);
  }
  VexaObjectHandle result = in_handle(&copy->obj);
  VexaGCHandle copy_pin = vexa_gchandle_from_handle(result, true);
  vexa_array_full_copy_unchecked_size(reinterpret_cast<VexaArray*>(*handle), copy, klass, bytes);
  vexa_gchandle_free_internal(copy_pin);
  vexa_gchandle_free_internal(src_pin);
  return result;
}

// Nothing is checked against dest, which must have room for all of src. The two barrier copies
// count elements through src->max_length; size, in bytes, matters only to the plain move at the
// end.
void vexa_array_full_copy_unchecked_size(VexaArray* src, VexaArray* dest, VexaClass* klass, uintptr_t size) {
  VexaClass* eclass = klass->element_class;
  if (vexa_gc_is_moving()) {
    if (!m_class_is_valuetype(eclass)) {
      vexa_gc_wbarrier_arrayref_copy_internal(dest->vector, src->vector, (int)src->max_length);
      return;
    }
    if (m_class_has_references(eclass)) {
      // The value copy is given a count and a class but no stride, so array elements must be
      // spaced exactly one value size apart.
      vexa_assert_text(vexa_array_element_size(dest->obj.vtable->klass) == vexa_class_value_size(eclass, nullptr),
                       "size == vexa_class_value_size (m_class_get_element_class (vexa_object_class (dest)), NULL)");
      vexa_gc_wbarrier_value_copy_internal(dest->vector, src->vector, (int)src->max_length, eclass);
      return;
    }
  }
  vexa_gc_memmove_atomic(dest->vector, src->vector, size);
}

// Here src points at count unboxed values laid out end to end, not at an array object. Neither
// dest_idx nor count is checked against the length of dest.
void vexa_value_copy_array_internal(VexaArray* dest, int dest_idx, const void* src, int count) {
  VexaClass* eclass = dest->obj.vtable->klass->element_class;
  int32_t size = vexa_array_element_size(dest->obj.vtable->klass);
  vexa_assert_text(size == vexa_class_value_size(eclass, nullptr),
                   "size == vexa_class_value_size (m_class_get_element_class (vexa_object_class (dest)), NULL)");
  vexa_gc_wbarrier_value_copy_internal(vexa_array_addr_with_size_fast(dest, (size_t)size, (uintptr_t)dest_idx), src,
                                       count, eclass);
}

// The total over all dimensions: a 2 x 3 array answers 6.
uintptr_t vexa_array_length(VexaArray* array) { return array->max_length; }

// The index is flat and unchecked, and size must be the array's element size: index 3 with size 16
// lies 48 bytes into the data.
char* vexa_array_addr_with_size(VexaArray* array, int size, uintptr_t idx) {
  return vexa_array_addr_with_size_fast(array, (size_t)size, idx);
}

// The items are stored as raw words, without a barrier: only element classes
// that are not reference types may be used.
VexaArray* vexa_glist_to_array(GList* list, VexaClass* eclass, VexaError* error) {
  error_init(error);
  vexa_assert_text(m_class_is_valuetype(eclass), "!vexa_type_is_reference (m_class_get_byval_arg (eclass))");
  VexaArray* array = vexa_array_new_checked(eclass, (uintptr_t)vexaeg_g_list_length(list), error);
  if (!array) return nullptr;
  auto* words = reinterpret_cast<void**>(array->vector);
  // Each item fills one pointer-sized word, so element i lines up with list item i only when
  // eclass is pointer-sized. A null list skips the loop and yields an empty array, not null.
  for (uintptr_t i = 0; list; list = list->next, i++) words[i] = list->data;
  return array;
}

}  // extern "C"
