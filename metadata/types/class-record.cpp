// The kind-aware accessors of the class record, its property bag, the memory
// that class-owned data comes from, and failure recording.
//
// Every accessor that depends on the kind switches on the kind byte and stops
// the process for the collector's filler class or a byte that is no kind.
// Failures are published data-first: the boxed error is linked into the bag
// (tag 3) before `has_failure` is set, and the already-failed test is repeated
// under the loader lock, so a lock-free reader never sees the bit without the
// error and two racing failures cannot both win.
#include "metadata/types/class-record.h"

#include "eglib/glib.h"
#include "utils/assert-text.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/types/class-queries.h"
#include "metadata/image/image.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/memory-manager.h"

namespace {

// The noreturn attribute is what lets the switches below end in a call to this without returning a
// value. It reads klass->class_kind, so it cannot report a null class.
[[noreturn]] void bad_kind(VexaClass* klass, const char* func) {
  if (klass->class_kind == VEXA_CLASS_GC_FILLER)
    vexaeg_assertion_message("* Assertion at %s:%d, condition `%s' not met, function:%s, %s: unexpected GC filler class\n",
                             __FILE__, __LINE__, "0", func, func);
  vexa_assert_not_reached();
}

// These casts check nothing; the caller must have tested the kind. as_def is also applied to
// VEXA_CLASS_GTD records, so the members of VexaClassDef must stay at the same offsets at the
// start of VexaClassGtd.
VexaClassDef* as_def(VexaClass* k) { return reinterpret_cast<VexaClassDef*>(k); }
VexaClassGtd* as_gtd(VexaClass* k) { return reinterpret_cast<VexaClassGtd*>(k); }
VexaClassGenericInst* as_ginst(VexaClass* k) { return reinterpret_cast<VexaClassGenericInst*>(k); }
VexaClassArray* as_array(VexaClass* k) { return reinterpret_cast<VexaClassArray*>(k); }

bool is_def_or_gtd(VexaClass* k) { return k->class_kind == VEXA_CLASS_DEF || k->class_kind == VEXA_CLASS_GTD; }

// Follows container_class until the class is no longer an instantiation, and returns any other
// class unchanged. Accessors use it for data that is stored once on the definition and shared by
// its instantiations.
VexaClass* definition_of(VexaClass* k) {
  while (k->class_kind == VEXA_CLASS_GINST) k = as_ginst(k)->generic_class->container_class;
  return k;
}

// Null means either that the tag is absent or that its item holds null. Use it only for tags
// stored as VexaPropertyBagValue; items with another shape, such as the weak bitmap, need their
// own cast.
void* bag_value(VexaClass* klass, uint32_t tag) {
  auto* item = reinterpret_cast<VexaPropertyBagValue*>(vexa_property_bag_get(&klass->infrequent_data, tag));
  return item ? item->value : nullptr;
}

// Adds a three-word item; returns the value in effect.
void* bag_set_value(VexaClass* klass, uint32_t tag, void* value) {
  // The item is allocated before it is known whether the tag is taken. If it is, the new item
  // stays unlinked and the earlier value is returned, so the first write wins: setting A and then
  // B under one tag returns A both times.
  auto* item = static_cast<VexaPropertyBagValue*>(vexa_class_alloc0(klass, sizeof(VexaPropertyBagValue)));
  item->head.tag = tag;
  item->value = value;
  auto* in_effect =
      reinterpret_cast<VexaPropertyBagValue*>(vexa_property_bag_add(&klass->infrequent_data, &item->head));
  return in_effect->value;
}

// Any width other than 2, 4 or 8 maps to the plain tag, so a swizzle of 0 or 1 shares its entry
// with the accessors that take no swizzle.
uint32_t swizzle_tag(int swizzle) {
  switch (swizzle) {
    case 2: return VEXA_PROP_FIELD_DEF_VALUES_2BYTESWIZZLE;
    case 4: return VEXA_PROP_FIELD_DEF_VALUES_4BYTESWIZZLE;
    case 8: return VEXA_PROP_FIELD_DEF_VALUES_8BYTESWIZZLE;
    default: return VEXA_PROP_FIELD_DEF_VALUES;
  }
}

}  // namespace

extern "C" {

// Lock-free lookup. The acquire loads pair with the exchange in vexa_property_bag_add, so an item
// reached through the list is seen with the tag and value written before it was linked.
VexaPropertyBagItem* vexa_property_bag_get(VexaPropertyBag* bag, uint32_t tag) {
  for (VexaPropertyBagItem* it = bag->head.load(std::memory_order_acquire); it;
       it = it->next.load(std::memory_order_acquire)) {
    if (it->tag == tag) return it;
    // The list is kept in ascending tag order, so a larger tag proves absence. With tags 2, 5 and
    // 9, a search for 4 passes 2 and stops at 5.
    if (it->tag > tag) return nullptr;
  }
  return nullptr;
}

// Inserts in tag order without a lock and returns the item in effect, which is the caller's item
// or one already present under that tag. The item must be fully filled in first, because other
// threads can read it as soon as it is linked.
VexaPropertyBagItem* vexa_property_bag_add(VexaPropertyBag* bag, VexaPropertyBagItem* item) {
  const uint32_t tag = item->tag;
  std::atomic_thread_fence(std::memory_order_seq_cst);
  for (;;) {
    // Each attempt restarts from the head. To insert 4 between 2 and 5, slot ends up at the next
    // field of 2 and next at 5. If another thread links 3 there meanwhile, the exchange fails and
    // the rescan finds 3 as the new predecessor.
    std::atomic<VexaPropertyBagItem*>* slot = &bag->head;
    VexaPropertyBagItem* next = slot->load(std::memory_order_acquire);
    while (next && next->tag < tag) {
      slot = &next->next;
      next = slot->load(std::memory_order_acquire);
    }
    // A duplicate leaves the list untouched, which keeps tags unique and lets racing threads agree
    // on one item.
    if (next && next->tag == tag) return next;
    // Relaxed is enough here, because the item is still private and the successful exchange below
    // publishes this store together with the rest.
    item->next.store(next, std::memory_order_relaxed);
    if (slot->compare_exchange_strong(next, item, std::memory_order_acq_rel)) return item;
  }
}

// Arrays are peeled down to their innermost element so that their data lives as long as that
// element's: an array of arrays of an instantiation uses the owner of its generic class. Other
// classes use the load context of their image, or the default one if there is none. The result can
// be null.
VexaMemoryManager* vexa_class_get_mem_manager(VexaClass* klass) {
  while (klass->rank && klass->class_kind != VEXA_CLASS_GINST) klass = klass->element_class;
  if (klass->class_kind == VEXA_CLASS_GINST) return as_ginst(klass)->generic_class->owner;
  VexaAssemblyLoadContext* alc = klass->image ? klass->image->alc : nullptr;
  if (!alc) alc = vexa_alc_get_default();
  return alc ? alc->memory_manager : nullptr;
}

// Without a manager, for instance when no default load context is available, the memory comes from
// the class's image instead.
void* vexa_class_alloc(VexaClass* klass, uint32_t size) {
  if (VexaMemoryManager* mm = vexa_class_get_mem_manager(klass)) return vexa_mem_manager_alloc(mm, size);
  return vexa_image_alloc(klass->image, size);
}

void* vexa_class_alloc0(VexaClass* klass, uint32_t size) {
  if (VexaMemoryManager* mm = vexa_class_get_mem_manager(klass)) return vexa_mem_manager_alloc0(mm, size);
  return vexa_image_alloc0(klass->image, size);
}

// The metadata layer's signature parser asks any class for these and treats
// null as "not generic" (a malformed signature is an error, not a stop).
VexaGenericClass* vexa_class_get_generic_class(VexaClass* klass) { return vexa_class_try_get_generic_class(klass); }

VexaGenericClass* vexa_class_try_get_generic_class(VexaClass* klass) {
  return klass->class_kind == VEXA_CLASS_GINST ? as_ginst(klass)->generic_class : nullptr;
}

// Returns the class itself when it is not an instantiation, so callers need no test beforehand.
VexaClass* vexa_class_get_generic_type_definition(VexaClass* klass) {
  return klass->class_kind == VEXA_CLASS_GINST ? as_ginst(klass)->generic_class->container_class : klass;
}

uint32_t vexa_class_get_flags(VexaClass* klass) {
  vexa_assert(klass);
  for (;;) {
    switch (klass->class_kind) {
      case VEXA_CLASS_DEF:
      case VEXA_CLASS_GTD: return as_def(klass)->flags;
      // The continue belongs to the enclosing for loop, so the switch runs again on the
      // definition; an instantiation has no flags of its own.
      case VEXA_CLASS_GINST: klass = as_ginst(klass)->generic_class->container_class; continue;
      case VEXA_CLASS_GPARAM: return 0x1;
      case VEXA_CLASS_ARRAY: return 0x2101;
      case VEXA_CLASS_POINTER:
        // Function pointers have no pointee to follow, so they get a fixed value.
        if (klass->byval_arg.type == VEXA_TYPE_FNPTR) return 0x101;
        // Visibility of the pointee, followed through nested pointers.
        while (klass->class_kind == VEXA_CLASS_POINTER && klass->byval_arg.type == VEXA_TYPE_PTR)
          klass = klass->element_class;
        // The walk also ends at a function pointer, whose fixed flags then stand in for the
        // pointee's: 0x101 & 7 = 1. A pointer to an array likewise gives 0x2101 & 7 = 1.
        if (klass->class_kind == VEXA_CLASS_POINTER) return 0x101 & 7;
        return vexa_class_get_flags(klass) & 7;
      default: bad_kind(klass, __func__);
    }
  }
}

// Only definitions store flags. Since an instantiation reads through to its definition, a change
// here shows in all of its instantiations.
void vexa_class_set_flags(VexaClass* klass, uint32_t flags) {
  vexa_assert(is_def_or_gtd(klass));
  as_def(klass)->flags = flags;
}

VexaGenericContainer* vexa_class_get_generic_container(VexaClass* klass) {
  return vexa_class_try_get_generic_container(klass);
}

void vexa_class_set_generic_container(VexaClass* klass, VexaGenericContainer* container) {
  vexa_assert(klass->class_kind == VEXA_CLASS_GTD);
  as_gtd(klass)->generic_container = container;
}

// An instantiation yields null here, as this does not forward to its definition; callers that want
// the container must fetch the definition first.
VexaGenericContainer* vexa_class_try_get_generic_container(VexaClass* klass) {
  return klass->class_kind == VEXA_CLASS_GTD ? as_gtd(klass)->generic_container : nullptr;
}

// The assertion protects the cast: an instantiation has no such field, and the index is used only
// for classes with a token in an image that is not dynamic.
uint32_t vexa_class_get_first_method_idx(VexaClass* klass) {
  vexa_assert(klass->type_token && !klass->image->is_dynamic && klass->class_kind != VEXA_CLASS_GINST);
  return as_def(klass)->first_method_idx;
}

void vexa_class_set_first_method_idx(VexaClass* klass, uint32_t idx) {
  vexa_assert(klass->type_token && !klass->image->is_dynamic && klass->class_kind != VEXA_CLASS_GINST);
  as_def(klass)->first_method_idx = idx;
}

// Unlike the method index, this accepts an instantiation and answers from its definition, and it
// does not exclude dynamic images.
uint32_t vexa_class_get_first_field_idx(VexaClass* klass) {
  klass = definition_of(klass);
  vexa_assert(klass->type_token);
  return as_def(klass)->first_field_idx;
}

// The getter reads the definition, so an index can be set only there and an instantiation is
// refused.
void vexa_class_set_first_field_idx(VexaClass* klass, uint32_t idx) {
  vexa_assert(klass->type_token && klass->class_kind != VEXA_CLASS_GINST);
  as_def(klass)->first_field_idx = idx;
}

// An instantiation reports its definition's count. The array case pairs its acquire load with the
// release store in vexa_class_set_method_count, so a reader that sees the count also sees what was
// written before it.
uint32_t vexa_class_get_method_count(VexaClass* klass) {
  switch (klass->class_kind) {
    case VEXA_CLASS_DEF:
    case VEXA_CLASS_GTD: return as_def(klass)->method_count;
    case VEXA_CLASS_GINST: return vexa_class_get_method_count(definition_of(klass));
    // Written by initialisation and by method set-up on other threads.
    case VEXA_CLASS_ARRAY: return __atomic_load_n(&as_array(klass)->method_count, __ATOMIC_ACQUIRE);
    case VEXA_CLASS_GPARAM:
    case VEXA_CLASS_POINTER: return 0;
    default: bad_kind(klass, __func__);
  }
}

// A count set on an instantiation is silently dropped, because the getter reads the definition.
// Generic parameters and pointers have nowhere to store one, so any value but 0 stops the process.
void vexa_class_set_method_count(VexaClass* klass, uint32_t count) {
  switch (klass->class_kind) {
    case VEXA_CLASS_DEF:
    case VEXA_CLASS_GTD: as_def(klass)->method_count = count; return;
    case VEXA_CLASS_GINST: return;
    case VEXA_CLASS_ARRAY: __atomic_store_n(&as_array(klass)->method_count, count, __ATOMIC_RELEASE); return;
    case VEXA_CLASS_GPARAM:
    case VEXA_CLASS_POINTER: vexa_assert(count == 0); return;
    default: bad_kind(klass, __func__);
  }
}

uint32_t vexa_class_get_field_count(VexaClass* klass) {
  switch (klass->class_kind) {
    case VEXA_CLASS_DEF:
    case VEXA_CLASS_GTD: return as_def(klass)->field_count;
    case VEXA_CLASS_GINST: return vexa_class_get_field_count(definition_of(klass));
    case VEXA_CLASS_GPARAM:
    case VEXA_CLASS_ARRAY:
    case VEXA_CLASS_POINTER: return 0;
    default: bad_kind(klass, __func__);
  }
}

// Arrays have a method count but no field count, so they join the kinds that accept only 0 here.
// Instantiations ignore the call, as their count comes from the definition.
void vexa_class_set_field_count(VexaClass* klass, uint32_t count) {
  switch (klass->class_kind) {
    case VEXA_CLASS_DEF:
    case VEXA_CLASS_GTD: as_def(klass)->field_count = count; return;
    case VEXA_CLASS_GINST: return;
    case VEXA_CLASS_GPARAM:
    case VEXA_CLASS_ARRAY:
    case VEXA_CLASS_POINTER: vexa_assert(count == 0); return;
    default: bad_kind(klass, __func__);
  }
}

// Points into the class record itself, so the caller must not free it.
VexaType* vexa_class_gtd_get_canonical_inst(VexaClass* klass) {
  vexa_assert(klass->class_kind == VEXA_CLASS_GTD);
  return &as_gtd(klass)->canonical_inst;
}

// Null for a class that is not an instantiation; otherwise a pointer into the generic class, not a
// copy.
VexaGenericContext* vexa_class_get_context(VexaClass* klass) {
  VexaGenericClass* gc = vexa_class_try_get_generic_class(klass);
  return gc ? &gc->context : nullptr;
}

VexaGenericContext* vexa_generic_class_get_context(VexaGenericClass* gclass) { return &gclass->context; }

int vexa_class_has_failure(VexaClass* klass) {
  vexa_assert(klass);
  return vexa_class_test_flag2(klass, VEXA_CLASS_HAS_FAILURE);
}

// Checks only the class the type names directly; for VEXA_TYPE_ARRAY that is the element class.
// Kinds not listed, pointers among them, report 0 without looking at what they refer to.
int vexa_type_has_exceptions(VexaType* type) {
  switch (type->type) {
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_VALUETYPE:
    case VEXA_TYPE_SZARRAY: return vexa_class_has_failure(type->data.klass);
    case VEXA_TYPE_ARRAY: return vexa_class_has_failure(type->data.array->eklass);
    case VEXA_TYPE_GENERICINST: return vexa_class_has_failure(vexa_class_from_vexa_type_internal(type));
    default: return 0;
  }
}

// Only the lowest bit counts, so 1 and 3 set the flag while 0 and 2 clear it.
void vexa_class_set_is_simd_type(VexaClass* klass, int is_simd) {
  vexa_class_put_flag2(klass, VEXA_CLASS_SIMD_TYPE, (is_simd & 1) != 0);
}

void vexa_class_set_is_com_object(VexaClass*) {}

void vexa_class_set_nonblittable(VexaClass* klass) {
  vexa_loader_lock();
  vexa_class_put_flag(klass, VEXA_CLASS_BLITTABLE, false);
  vexa_loader_unlock();
}

// The descriptor is written before the bit that announces it, with a fence between, so the bit
// does not appear ahead of the value. The result is the earlier state of the bit: zero for the
// first publisher, non-zero afterwards. The descriptor is stored in either case.
int vexa_class_publish_gc_descriptor(VexaClass* klass, uintptr_t gc_descr) {
  vexa_loader_lock();
  int previous = vexa_class_test_flag2(klass, VEXA_CLASS_GC_DESCR_INITED);
  klass->gc_descr = gc_descr;
  std::atomic_thread_fence(std::memory_order_seq_cst);
  vexa_class_put_flag2(klass, VEXA_CLASS_GC_DESCR_INITED, true);
  vexa_loader_unlock();
  return previous;
}

int vexa_class_has_dim_conflicts(VexaClass* klass) {
  return vexa_class_test_flag2(definition_of(klass), VEXA_CLASS_HAS_DIM_CONFLICTS);
}

// Stops the process if no list was recorded, so test vexa_class_has_dim_conflicts first. Both look
// at the definition, so an instantiation may be passed.
GSList* vexa_class_get_dim_conflicts(VexaClass* klass) {
  VexaPropertyBagItem* item = vexa_property_bag_get(&definition_of(klass)->infrequent_data, VEXA_PROP_DIM_CONFLICTS);
  vexa_assert(item);
  return static_cast<GSList*>(reinterpret_cast<VexaPropertyBagValue*>(item)->value);
}

// Compares method pointers by identity, and needs a recorded conflict list just as the getter
// does.
int vexa_class_is_method_ambiguous(VexaClass* klass, VexaMethod* method) {
  for (GSList* l = vexa_class_get_dim_conflicts(klass); l; l = l->next)
    if (l->data == method) return 1;
  return 0;
}

// Instantiations are refused because the readers look only in the definition's bag. This stores
// the list alone; the VEXA_CLASS_HAS_DIM_CONFLICTS bit is separate and is not set here.
void vexa_class_set_dim_conflicts(VexaClass* klass, GSList* conflicts) {
  vexa_assert(klass->class_kind != VEXA_CLASS_GINST);
  bag_set_value(klass, VEXA_PROP_DIM_CONFLICTS, conflicts);
}

uint32_t* vexa_class_get_weak_bitmap(VexaClass* klass, int* nbits) {
  // This item holds a 32-bit count before its pointer, so bag_value would misread it. The head
  // must remain the first member for the cast from the bag item to hold.
  struct WeakBitmap {
    VexaPropertyBagItem head;
    uint32_t nbits;
    uint32_t* bits;
  };
  auto* item = reinterpret_cast<WeakBitmap*>(vexa_property_bag_get(&klass->infrequent_data, VEXA_PROP_WEAK_BITMAP));
  vexa_assert(item);
  // nbits may be null when the caller wants only the bits.
  if (nbits) *nbits = (int)item->nbits;
  return item->bits;
}

// The handle is kept in the pointer-sized value slot; 0 means that none is recorded.
uint32_t vexa_class_get_ref_info_handle(VexaClass* klass) {
  return (uint32_t)(uintptr_t)bag_value(klass, VEXA_PROP_REF_INFO_HANDLE);
}

uint32_t vexa_class_set_ref_info_handle(VexaClass* klass, uint32_t handle) {
  // The bag offers no way to unlink an item, so handle 0 blanks the stored value in place and
  // allocates nothing.
  if (!handle) {
    auto* item =
        reinterpret_cast<VexaPropertyBagValue*>(vexa_property_bag_get(&klass->infrequent_data, VEXA_PROP_REF_INFO_HANDLE));
    if (item) item->value = nullptr;
    return 0;
  }
  // Returns the handle in effect, which may belong to another thread: if 7 is already stored,
  // storing 9 returns 7.
  return (uint32_t)(uintptr_t)bag_set_value(klass, VEXA_PROP_REF_INFO_HANDLE, (void*)(uintptr_t)handle);
}

VexaErrorBoxed* vexa_class_get_exception_data(VexaClass* klass) {
  return static_cast<VexaErrorBoxed*>(bag_value(klass, VEXA_PROP_EXCEPTION_DATA));
}

// Returns 1 if this call recorded the failure and 0 if an earlier one stands, in which case
// boxed_error is not stored. The first test avoids the lock for classes that have already failed.
int vexa_class_set_failure(VexaClass* klass, VexaErrorBoxed* boxed_error) {
  vexa_assert_text(boxed_error != nullptr, "boxed_error != NULL");
  if (vexa_class_has_failure(klass)) return 0;
  vexa_loader_lock();
  if (vexa_class_has_failure(klass)) {
    vexa_loader_unlock();
    return 0;
  }
  // Data first, then the bit readers test without a lock.
  bag_set_value(klass, VEXA_PROP_EXCEPTION_DATA, boxed_error);
  // Keeps the flag from becoming visible before the linked error.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  vexa_class_put_flag2(klass, VEXA_CLASS_HAS_FAILURE, true);
  vexa_loader_unlock();
  return 1;
}

VexaPropertyBagItem* vexa_class_get_marshal_info(VexaClass* klass) {
  return vexa_property_bag_get(&klass->infrequent_data, VEXA_PROP_MARSHAL_INFO);
}

// The caller supplies the whole item, with the bag header at its start, and the tag is filled in
// here. If another thread was first, its item is returned, so continue with the result and not
// with info.
VexaPropertyBagItem* vexa_class_set_marshal_info(VexaClass* klass, VexaPropertyBagItem* info) {
  info->tag = VEXA_PROP_MARSHAL_INFO;
  return vexa_property_bag_add(&klass->infrequent_data, info);
}

GList* vexa_class_get_nested_classes_property(VexaClass* klass) {
  return static_cast<GList*>(bag_value(klass, VEXA_PROP_NESTED_CLASSES));
}

// The first list stored stays in effect and is the one returned; a later call does not replace it.
GList* vexa_class_set_nested_classes_property(VexaClass* klass, GList* list) {
  return static_cast<GList*>(bag_set_value(klass, VEXA_PROP_NESTED_CLASSES, list));
}

VexaPropertyBagItem* vexa_class_get_property_info(VexaClass* klass) {
  return vexa_property_bag_get(&klass->infrequent_data, VEXA_PROP_PROPERTY_INFO);
}

// Same contract as vexa_class_set_marshal_info: build the item completely, then use the returned
// one, which may be another thread's.
VexaPropertyBagItem* vexa_class_set_property_info(VexaClass* klass, VexaPropertyBagItem* info) {
  info->tag = VEXA_PROP_PROPERTY_INFO;
  return vexa_property_bag_add(&klass->infrequent_data, info);
}

VexaPropertyBagItem* vexa_class_get_event_info(VexaClass* klass) {
  return vexa_property_bag_get(&klass->infrequent_data, VEXA_PROP_EVENT_INFO);
}

VexaPropertyBagItem* vexa_class_set_event_info(VexaClass* klass, VexaPropertyBagItem* info) {
  info->tag = VEXA_PROP_EVENT_INFO;
  return vexa_property_bag_add(&klass->infrequent_data, info);
}

void* vexa_class_get_field_def_values(VexaClass* klass) { return bag_value(klass, VEXA_PROP_FIELD_DEF_VALUES); }

void* vexa_class_set_field_def_values(VexaClass* klass, void* values) {
  return bag_set_value(klass, VEXA_PROP_FIELD_DEF_VALUES, values);
}

// Values are kept per swizzle width, so a value stored for width 4 is not found when asking for
// width 2.
void* vexa_class_get_field_def_values_with_swizzle(VexaClass* klass, int swizzle) {
  return bag_value(klass, swizzle_tag(swizzle));
}

void* vexa_class_set_field_def_values_with_swizzle(VexaClass* klass, void* values, int swizzle) {
  return bag_set_value(klass, swizzle_tag(swizzle), values);
}

// Only definitions can hold this entry. Instantiations, generic parameters and arrays stop the
// process, so pass the definition; the filler class simply answers 0 here.
int vexa_class_has_metadata_update_info(VexaClass* klass) {
  switch (klass->class_kind) {
    case VEXA_CLASS_DEF:
    case VEXA_CLASS_GTD: return bag_value(klass, VEXA_PROP_METADATA_UPDATE_INFO) != nullptr;
    case VEXA_CLASS_POINTER:
    case VEXA_CLASS_GC_FILLER: return 0;
    case VEXA_CLASS_GINST:
    case VEXA_CLASS_GPARAM:
    case VEXA_CLASS_ARRAY: vexa_assert_not_reached();
    default: bad_kind(klass, __func__);
  }
}

// Accessors the metadata layer reads the record through.
VexaType* m_class_get_byval_arg(VexaClass* klass) { return &klass->byval_arg; }
// Returns the address of the type embedded in the record, so the pointer stays tied to the class
// and is not to be freed.
VexaType* m_class_get_this_arg(VexaClass* klass) { return &klass->this_arg; }
const char* m_class_get_name(VexaClass* klass) { return klass->name; }
const char* m_class_get_name_space(VexaClass* klass) { return klass->name_space; }
VexaImage* m_class_get_image(VexaClass* klass) { return klass->image; }
uint8_t m_class_get_class_kind(VexaClass* klass) { return klass->class_kind; }
int m_class_is_valuetype(VexaClass* klass) { return vexa_class_test_flag(klass, VEXA_CLASS_VALUETYPE); }
int m_class_is_enumtype(VexaClass* klass) { return vexa_class_test_flag(klass, VEXA_CLASS_ENUMTYPE); }
int m_class_is_wastypebuilder(VexaClass* klass) { return vexa_class_test_flag(klass, VEXA_CLASS_WASTYPEBUILDER); }
VexaClass* m_class_get_element_class(VexaClass* klass) { return klass->element_class; }
VexaClass* m_class_get_parent(VexaClass* klass) { return klass->parent; }
// The SIMD bit sits in the second flag word, the one vexa_class_set_is_simd_type writes; the value
// type and enum bits above are in the first.
int m_class_is_simd_type(VexaClass* klass) { return vexa_class_test_flag2(klass, VEXA_CLASS_SIMD_TYPE); }
// Whether instances (or unboxed values) of the class hold references; known
// once the class is laid out, so this lays it out first.
int m_class_has_references(VexaClass* klass) {
  if (!vexa_class_test_flag(klass, VEXA_CLASS_SIZE_INITED)) vexa_class_init_sizes(klass);
  return vexa_class_test_flag2(klass, VEXA_CLASS_HAS_REFERENCES);
}

// Tests only whether element_class points elsewhere, not whether the class is an enum. An array
// would therefore yield its element type, so callers should check for an enum first.
VexaType* vexa_class_enum_basetype_internal(VexaClass* klass) {
  return klass->element_class == klass ? nullptr : &klass->element_class->byval_arg;
}

void vexa_image_append_class_to_reflection_info_set(VexaClass* klass) {
  VexaImage* image = klass->image;
  vexa_assert_text(image->is_dynamic, "image_is_dynamic (image)");
  // The list head is read and then rewritten in separate steps, so without the lock two threads
  // could link to the same old head and one class would be lost.
  vexa_image_lock(image);
  auto* node = static_cast<GSList*>(vexa_image_alloc(image, sizeof(GSList)));
  node->data = klass;
  // New nodes go to the front, so the newest class comes first. They live in image memory and must
  // not be released as ordinary list nodes.
  node->next = static_cast<GSList*>(image->reflection_info_unregister_classes);
  image->reflection_info_unregister_classes = node;
  vexa_image_unlock(image);
}

}  // extern "C"

extern "C" {
// These hand out the record's own pointers without copying, and klass must not be null.
VexaImage* vexa_class_get_image(VexaClass* klass) { return klass->image; }
const char* vexa_class_get_name(VexaClass* klass) { return klass->name; }
const char* vexa_class_get_namespace(VexaClass* klass) { return klass->name_space; }
}
