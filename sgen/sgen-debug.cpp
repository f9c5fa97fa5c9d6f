// Heap consistency checks. Each walks the objects of the nursery (from the
// section's data start to its data end), of the major heap (every block,
// swept first) and of the large-object space, and visits every reference
// slot through the shared descriptor walk, the loader allocator last. The
// checks report through the debug log and stop the process once at the end
// ("!missing_remsets", "!broken_heap") or at the first finding.
#include <algorithm>

#include "sgen/sgen-debug.h"

#include "sgen/sgen-alloc.h"
#include "sgen/sgen-copy-object.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-los.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-cardtable.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-pinning.h"
#include "sgen/sgen-scan-object.h"

namespace {

// Set during a walk and asserted on after it, so one run logs all its findings before the process
// stops. Each check that uses the flag clears it first.
bool missing_remsets;
bool broken_heap;
// Holds sgen_check_whole_heap's argument for check_whole_heap_object. When true, the
// remembered-set test is skipped for old-to-nursery references altogether; when false, references
// to pinned targets are still exempt.
bool allow_missing_pinned;
// Start addresses of the nursery's objects in ascending order, which both binary searches below
// depend on. It is a snapshot: once the nursery changes it is stale until
// build_valid_nursery_table runs again.
GCObject** valid_nursery_objects;
size_t valid_nursery_object_count;

// Indexed by the descriptor's low type bits, so the order must follow the numeric type values.
const char* const descriptor_types[] = {"INVALID",  "run length",    "bitmap",        "small pointer-free",
                                        "complex",  "vector",        "complex array", "complex pointer-free"};

// Calls visit(slot_address, value) for every non-null reference of obj; the
// loader allocator is passed with a local slot.
template <typename Visit>
void foreach_reference(GCObject* obj, Visit&& visit) {
  GCVTable vt = sgen_object_vtable(obj);
  sgen::walk_descriptor<false>((char*)obj, sgen_client_vtable_get_descriptor(vt), [&](GCObject** slot) {
    // Null slots are dropped here, so visitors may read the target's header without a test of
    // their own.
    if (GCObject* value = *slot) visit(slot, value);
  });
  if (GCObject* class_obj = sgen_loader_allocator_target(vt)) {
    GCObject* ptr_loc = class_obj;
    visit(&ptr_loc, class_obj);
    // A visitor may not redirect this reference: the slot is a local variable, and a new value
    // stored there would never reach the type that holds the allocator.
    SGEN_ASSERT(ptr_loc == class_obj);
  }
}

// Gives the slot's distance from the object's start for log lines, or -1 when it lies outside the
// 4 GiB that begin at obj. A slot at obj + 24 yields 24; the local slot used for a loader
// allocator is normally out of range and yields -1.
long slot_offset(GCObject* obj, GCObject** slot) {
  char* s = (char*)slot;
  return s >= (char*)obj && s < (char*)obj + 0x100000000 ? (long)(s - (char*)obj) : -1;
}

// Runs f over the major heap, then the large-object space, with a third argument that is true for
// large objects. The iterators take plain function pointers, so f travels as the data pointer and
// the captureless lambdas cast it back; it must stay alive until both iterations end.
template <typename F>
void foreach_old_object(F&& f) {
  auto callback = [](GCObject* obj, size_t size, void* data) { (*(F*)data)(obj, size, false); };
  sgen_major_collector.iterate_objects(ITERATE_OBJECTS_SWEEP | ITERATE_OBJECTS_NON_PINNED | ITERATE_OBJECTS_PINNED,
                                       callback, &f);
  auto los_callback = [](GCObject* obj, size_t size, void* data) { (*(F*)data)(obj, size, true); };
  sgen_los_iterate_objects(los_callback, &f);
}

void build_valid_nursery_table() {
  // The table is reserved once and reused. One byte of table per byte of nursery is enough,
  // because an object takes at least its header word, the size of one table entry: a 4 MiB nursery
  // holds at most 524288 objects of 8 bytes, whose entries fill 4 MiB.
  if (!valid_nursery_objects)
    valid_nursery_objects = (GCObject**)sgen_alloc_os_memory(sgen_nursery_max_size, SGEN_ALLOC_ACTIVATE,
                                                             "debugging data", VEXA_MEM_ACCOUNT_SGEN_DEBUGGING);
  valid_nursery_object_count = 0;
  sgen_scan_area_with_callback(
      sgen_nursery_section->data_start, sgen_nursery_section->data_end,
      [](GCObject* obj, size_t, void*) { valid_nursery_objects[valid_nursery_object_count++] = obj; }, nullptr,
      false);
}

// Accepts exact object starts only; a pointer into the middle of an object counts as invalid.
bool is_valid_nursery_object(GCObject* obj) {
  return std::binary_search(valid_nursery_objects, valid_nursery_objects + valid_nursery_object_count, obj);
}

// Compares the size after rounding up to 8 bytes, so an object of 21 bytes is judged as 24. It
// reads the object's vtable, so the header must be intact.
bool is_large(GCObject* obj) {
  return SGEN_ALIGN_UP(sgen_par_object_get_size(sgen_object_vtable(obj), obj)) > SGEN_MAX_SMALL_OBJ_SIZE;
}

// The first test is by slot, the second by target: a cemented target counts as remembered from
// whichever slot refers to it.
bool remembered(GCObject** slot, GCObject* value) {
  return sgen_get_remset()->find_address((char*)slot) || sgen_cement_lookup(value);
}

void check_whole_heap_object(GCObject* obj) {
  foreach_reference(obj, [&](GCObject** slot, GCObject* value) {
    // A nursery target must be in the table built beforehand; an old one must be recognised by
    // either the large-object space or the major collector.
    bool valid = sgen_ptr_in_nursery(value) ? is_valid_nursery_object(value)
                                            : sgen_los_is_valid_object((char*)value) ||
                                                  sgen_major_collector.is_valid_object((char*)value);
    GCVTable vt = sgen_object_vtable(obj);
    if (!valid) {
      SGEN_LOG(0, "%s Invalid object pointer %p at offset %ld in object %p (%s.%s):\n", (void*)value,
               slot_offset(obj, slot), (void*)obj, sgen_client_vtable_get_namespace(vt),
               sgen_client_vtable_get_name(vt));
      sgen_describe_pointer((char*)value);
      broken_heap = true;
      // Leaving here keeps the test below from reading a pinned bit through a pointer that leads
      // to no object.
      return;
    }
    if (!sgen_ptr_in_nursery(obj) && sgen_ptr_in_nursery(value) && !allow_missing_pinned &&
        !sgen_object_is_pinned(value) && !remembered(slot, value)) {
      SGEN_LOG(0, "%s Oldspace->newspace reference %p at offset %ld in object %p (%s.%s) not found in remsets.\n",
               (void*)value, slot_offset(obj, slot), (void*)obj, sgen_client_vtable_get_namespace(vt),
               sgen_client_vtable_get_name(vt));
      broken_heap = true;
    }
  });
}


}  // namespace

extern "C" void sgen_check_remset_consistency(void) {
  missing_remsets = false;
  SGEN_LOG(1, "%s Begin heap consistency check...\n");
  foreach_old_object([](GCObject* obj, size_t, bool) {
    foreach_reference(obj, [&](GCObject** slot, GCObject* value) {
      // Only old-to-nursery references that neither the remembered set nor cementing covers go
      // further.
      if (!sgen_ptr_in_nursery(value) || remembered(slot, value)) return;
      GCVTable vt = sgen_object_vtable(obj);
      bool pinned = sgen_object_is_pinned(value);
      SGEN_LOG(0, "%s Oldspace->newspace reference %p at offset %ld in object %p (%s.%s) not found in remsets%s.\n",
               (void*)value, slot_offset(obj, slot), (void*)obj, sgen_client_vtable_get_namespace(vt),
               sgen_client_vtable_get_name(vt), pinned ? ", but object is pinned" : "");
      // A missing entry for a pinned target is logged but does not fail the check, since a pinned
      // object stays at its address and the slot remains correct.
      if (!pinned) missing_remsets = true;
    });
  });
  SGEN_LOG(1, "%s Heap consistency check done.\n");
  SGEN_ASSERT(!missing_remsets);
}

extern "C" void sgen_check_major_refs(void) {
  foreach_old_object([](GCObject* obj, size_t size, bool) {
    foreach_reference(obj, [&](GCObject** slot, GCObject* value) {
      // A header of 7 or less has no vtable address in it, just a null pointer with at most its
      // three low bits set.
      if (sgen_object_header(value) <= 7)
        SGEN_FATAL("Could not load vtable for obj %p slot %ld (size %ld)", (void*)obj, slot_offset(obj, slot),
                   (long)size);
    });
  });
}

extern "C" void sgen_check_whole_heap(bool allow_missing) {
  // The table has to be fresh before any object is checked: target validation, the nursery loop
  // below and sgen_describe_pointer all read it.
  build_valid_nursery_table();
  broken_heap = false;
  allow_missing_pinned = allow_missing;
  for (size_t i = 0; i < valid_nursery_object_count; ++i) check_whole_heap_object(valid_nursery_objects[i]);
  foreach_old_object([](GCObject* obj, size_t, bool) { check_whole_heap_object(obj); });
  SGEN_ASSERT(!broken_heap);
}

extern "C" void sgen_check_heap_marked(bool nursery_must_be_pinned) {
  build_valid_nursery_table();
  auto check_refs = [](GCObject* obj) {
    foreach_reference(obj, [](GCObject**, GCObject* target) {
      // The nursery test comes first because a forwarded target's header no longer holds its
      // vtable, which is_large needs. A forwarded target means the slot still names the old
      // address instead of the copy.
      if (sgen_ptr_in_nursery(target)) {
        SGEN_ASSERT_TEXT(!sgen_object_is_forwarded(target), "!SGEN_OBJECT_IS_FORWARDED (__target)");
      } else if (is_large(target)) {
        // Large objects carry their mark as the pinned state, while objects in blocks are asked
        // about through the major collector.
        SGEN_ASSERT_TEXT(sgen_los_object_is_pinned(target), "sgen_los_object_is_pinned ((GCObject*)__target)");
      } else {
        SGEN_ASSERT_TEXT(sgen_major_collector.is_object_live(target),
                         "sgen_major_collector.is_object_live ((GCObject*)__target)");
      }
    });
  };
  for (size_t i = 0; i < valid_nursery_object_count; ++i) {
    GCObject* obj = valid_nursery_objects[i];
    if (nursery_must_be_pinned && !sgen_object_is_pinned(obj))
      SGEN_FATAL("All objects remaining in the nursery must be pinned");
    check_refs(obj);
  }
  foreach_old_object([&](GCObject* obj, size_t, bool large) {
    // Unmarked old objects are skipped as sources, because they are garbage and may properly refer
    // to other dead objects.
    if (large ? sgen_los_object_is_pinned(obj) : sgen_major_collector.is_object_live(obj)) check_refs(obj);
  });
}

extern "C" void sgen_debug_check_nursery_untag(void) {
  // Free fragments are cleared before the scan so that leftover data in them is not taken for
  // object headers.
  sgen_clear_nursery_fragments();
  sgen_scan_area_with_callback(
      sgen_nursery_section->data_start, sgen_nursery_section->data_end,
      [](GCObject* obj, size_t, void*) {
        SGEN_ASSERT_TEXT(!sgen_object_is_forwarded(obj), "!SGEN_OBJECT_IS_FORWARDED (obj)");
        SGEN_ASSERT_TEXT(!sgen_object_is_pinned(obj), "!SGEN_OBJECT_IS_PINNED (obj)");
      },
      nullptr, false);
}

extern "C" void sgen_debug_verify_nursery(bool dump_contents) {
  if (sgen_nursery_canaries_enabled()) SGEN_LOG(0, "%s Checking nursery canaries...\n");
  // The walk below tells free space from objects by zero words alone, so the allocator has to put
  // the nursery in a walkable state first.
  sgen_nursery_allocator_prepare_for_pinning();
  char* cur = sgen_nursery_start;
  char* hole_start = cur;
  while (cur < sgen_nursery_end) {
    // A zero word starts no object, so the walk moves on by one word. hole_start stays behind and
    // marks where the gap began.
    if (!*(uintptr_t*)cur) {
      cur += sizeof(void*);
      continue;
    }
    auto* obj = (GCObject*)cur;
    // Forwarding overwrites the header with the copy's address, so vtable and size are read from
    // the copy while the walk continues from the original.
    GCObject* sized = obj;
    if (GCObject* fwd = sgen_object_is_forwarded(obj)) {
      SGEN_LOG(0, "%s FORWARDED OBJ %p\n", (void*)obj);
      sized = fwd;
    } else if (sgen_object_is_pinned(obj)) {
      SGEN_LOG(0, "%s PINNED OBJ %p\n", (void*)obj);
    }
    GCVTable vt = sgen_object_vtable(sized);
    size_t exact = sgen_par_object_get_size(vt, sized);
    size_t step = SGEN_ALIGN_UP(exact);
    SgenNurserySection* section = sgen_nursery_section;
    for (size_t i = 0; i < section->num_scan_starts; ++i) {
      char* start = section->scan_starts[i].load(std::memory_order_relaxed);
      // A scan start must not fall inside an object. For an object at 0x1000 with a step of 24,
      // 0x1008 is reported, while 0x1000 and 0x1018 are accepted. Findings are logged and the walk
      // goes on.
      if (start > cur && start < cur + step)
        SGEN_LOG(0, "%s NFC-BAD SCAN START [%lu] %p for obj [%p %p]\n", (unsigned long)i, (void*)start, (void*)cur,
                 (void*)(cur + step));
    }
    bool filler = sgen_object_is_filler(obj);
    if (dump_contents) {
      // A gap is logged when the next object is reached, so free space after the last object
      // produces no line.
      if (cur > hole_start)
        SGEN_LOG(0, "%s HOLE [%p %p %d]\n", (void*)hole_start, (void*)cur, (int)(cur - hole_start));
      SGEN_LOG(0, "%s OBJ  [%p %p %d %d %s.%s %d]\n", (void*)cur, (void*)(cur + step), (int)step, (int)exact,
               sgen_client_vtable_get_namespace(vt), sgen_client_vtable_get_name(vt), filler ? 1 : 0);
    }
    // The canary sits behind the aligned object and fillers have none. The step grows only now, so
    // the scan-start test and the logged bounds cover the object without its canary, and the
    // canary is not mistaken for a hole.
    if (sgen_nursery_canaries_enabled() && !filler) {
      sgen_check_canary_for_object(obj);
      step += SGEN_CANARY_SIZE;
    }
    cur += step;
    hole_start = cur;
  }
}

// Finds the object that contains ptr, then prints what its header tells. Nursery pointers are
// looked up in the table of the last build_valid_nursery_table; before the first build it is empty
// and they are reported as unallocated.
extern "C" void sgen_describe_pointer(char* ptr) {
  char* obj = ptr;
  GCVTable vt = nullptr;
  if (sgen_ptr_in_nursery(ptr)) {
    // upper_bound gives the first start above ptr, so the entry before it is the last start at or
    // below ptr. With starts 0x100 and 0x140, ptr 0x150 selects 0x140; if that object is 0x10
    // bytes long it ends at 0x150, and the test below rejects it.
    GCObject** found = std::upper_bound(valid_nursery_objects, valid_nursery_objects + valid_nursery_object_count,
                                        (GCObject*)ptr);
    GCObject* candidate = found == valid_nursery_objects ? (valid_nursery_object_count ? *found : nullptr) : found[-1];
    if (!candidate ||
        (char*)candidate + SGEN_ALIGN_UP(sgen_par_object_get_size(sgen_object_vtable(candidate), candidate)) <= ptr ||
        (char*)candidate > ptr) {
      SGEN_LOG(0, "%s nursery-ptr (unalloc'd-memory)\n");
      return;
    }
    if ((char*)candidate == ptr)
      SGEN_LOG(0, "%s nursery-ptr %p\n", (void*)ptr);
    else
      SGEN_LOG(0, "%s nursery-ptr %p (interior-ptr offset %ld)\n", (void*)candidate, (long)(ptr - (char*)candidate));
    obj = (char*)candidate;
  } else if (char* start; sgen_ptr_is_in_los(ptr, &start)) {
    if (start == ptr)
      printf("Pointer is the start of object %p in LOS space.\n", (void*)start);
    else
      printf("Pointer is at offset 0x%x of object %p in LOS space.\n", (int)(ptr - start), (void*)start);
    vexa_sgen_los_describe_pointer(ptr);
    obj = start;
  } else if (char* start = nullptr; sgen_major_collector.ptr_is_in_non_pinned_space(ptr, &start)) {
    if (start == ptr)
      printf("Pointer is the start of object %p in oldspace.\n", (void*)start);
    else if (start)
      printf("Pointer is at offset 0x%x of object %p in oldspace.\n", (int)(ptr - start), (void*)start);
    else
      printf("Pointer inside oldspace.\n");
    // start stays null when the block is known but no object could be named; obj then remains ptr
    // itself.
    if (start) obj = start;
    // Taking the vtable from the collector avoids reading a header at what may be an interior
    // address. The header is used further down only if this gives null.
    vt = sgen_major_collector.describe_pointer(ptr);
  } else if (sgen_major_collector.ptr_is_from_pinned_alloc(ptr)) {
    printf("Pointer is inside a pinned chunk.\n");
  } else {
    printf("Pointer unknown.\n");
    return;
  }
  if (sgen_object_is_pinned((GCObject*)obj)) printf("Object is pinned.\n");
  if (GCObject* fwd = sgen_object_is_forwarded((GCObject*)obj)) {
    printf("Object is forwarded to %p:\n", (void*)fwd);
    // The original's header now holds the forwarding address, so class and size are described from
    // the copy.
    sgen_describe_pointer((char*)fwd);
    return;
  }
  if (!vt) vt = (GCVTable)(sgen_object_header((GCObject*)obj) & ~SGEN_VTABLE_BITS_MASK);
  printf("VTable: %p\n", vt);
  // Both tests come before the vtable is dereferenced, so that a damaged header is reported
  // instead of followed.
  if (!vt) {
    printf("VTable is invalid (empty).\n");
  } else if (sgen_ptr_in_nursery(vt)) {
    printf("VTable is invalid (points inside nursery).\n");
  } else {
    SgenDescriptor desc = sgen_client_vtable_get_descriptor(vt);
    printf("Class: %s.%s\n", sgen_client_vtable_get_namespace(vt), sgen_client_vtable_get_name(vt));
    printf("Descriptor: %lx\n", (unsigned long)desc);
    printf("Descriptor type: %d (%s)\n", (int)(desc & DESC_TYPE_MASK), descriptor_types[desc & DESC_TYPE_MASK]);
    printf("Size: %d\n", (int)sgen_par_object_get_size(vt, (GCObject*)obj));
  }
  // These details go to standard output, not the debug log. Flushing keeps them from being lost in
  // the buffer if the calling check then aborts.
  fflush(stdout);
}

// Run when a concurrent collection is about to be finished, after the last
// cards were folded into the mod-union tables: a marked object's reference
// to an unmarked old object must lie on a set card, or the finishing pause
// would not rescan it.
extern "C" void sgen_check_mod_union_consistency(void) {
  missing_remsets = false;
  foreach_old_object([](GCObject* obj, size_t, bool large) {
    bool marked = large ? sgen_los_object_is_pinned(obj) : sgen_major_collector.is_object_live(obj);
    // An unmarked object is not relied on to keep anything alive, so its references need no card.
    if (!marked) return;
    uint8_t* cards = large ? std::atomic_ref<uint8_t*>(sgen_los_header_for_object(obj)->cardtable_mod_union).load()
                           : sgen_major_collector.get_cardtable_mod_union_for_reference((char*)obj);
    foreach_reference(obj, [&](GCObject** slot, GCObject* value) {
      // References into the nursery are the business of the remembered-set checks, not of the
      // mod-union cards.
      if (sgen_ptr_in_nursery(value)) return;
      bool value_marked = sgen_los_is_valid_object((char*)value) ? sgen_los_object_is_pinned(value)
                                                                 : sgen_major_collector.is_object_live(value);
      if (value_marked) return;
      // Without a card table no slot can be covered, so a null cards pointer makes each unmarked
      // old target a finding.
      if (cards && sgen_get_remset()->find_address_with_cards((char*)obj, cards, (char*)slot)) return;
      GCVTable vt = sgen_object_vtable(obj);
      SGEN_LOG(0, "%s major->major reference %p at offset %ld in object %p (%s.%s) not found in remsets.\n",
               (void*)value, slot_offset(obj, slot), (void*)obj, sgen_client_vtable_get_namespace(vt),
               sgen_client_vtable_get_name(vt));
      missing_remsets = true;
    });
  });
  SGEN_ASSERT(!missing_remsets);
}

// Makes the same walk and tests as sgen_debug_check_nursery_untag; the differing assertion texts
// show which of the two failed.
extern "C" void sgen_debug_check_nursery_is_clean(void) {
  sgen_clear_nursery_fragments();
  sgen_scan_area_with_callback(
      sgen_nursery_section->data_start, sgen_nursery_section->data_end,
      [](GCObject* obj, size_t, void*) {
        SGEN_ASSERT_TEXT(!sgen_object_is_forwarded(obj), "!object_is_forwarded (cur)");
        SGEN_ASSERT_TEXT(!sgen_object_is_pinned(obj), "!object_is_pinned (cur)");
      },
      nullptr, false);
}
