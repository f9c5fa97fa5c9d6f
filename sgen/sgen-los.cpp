// The large-object space.
//
// Sections are 1 MB aligned to 1 MB; chunk 0 holds the section header and a
// byte map of free chunks. Free runs of chunks sit on 32 lists: list i holds
// runs of exactly i chunks, list 0 runs of 32 or more; allocation takes the
// first run that fits and returns the rest to its list. An object's header is
// placed at a pseudo-random 8-byte offset within the slack of its run, so
// that large objects do not all start at the same page offset. The sweep
// frees unmarked objects, then rebuilds the free lists from the chunk maps
// and returns sections with every chunk free.
#include "sgen/sgen-los.h"

#include <string.h>

#include "sgen/sgen-cardtable.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-gray.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-memory-governor.h"
#include "sgen/sgen-object-ops.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-pinning.h"
#include "sgen/sgen-pinning-stats.h"
#include "utils/valloc.h"

// Serves objects larger than SGEN_MAX_SMALL_OBJ_SIZE. Allocation cuts a run of chunks from a
// shared section, or maps a huge object on its own pages, then records the header in one global
// array list that the pinning, card-scanning, sweeping and query functions walk. Bit 0 of a list
// entry says that the object has references; bit 0 of the header's size word is the mark, which
// the sweep clears on survivors. Free lists, chunk maps and counters are changed here without
// locks or atomics, so callers must keep allocation, freeing and sweeping from overlapping.
size_t sgen_los_memory_usage;
// Bytes mapped: whole sections plus the page-rounded runs of huge objects. The counter above adds
// up object sizes only, without headers or slack.
size_t sgen_los_memory_usage_total;
SgenArrayList sgen_los_object_array_list = {
    {}, {}, {}, {}, nullptr, sgen_array_list_default_is_slot_set, sgen_array_list_default_cas_setter, -1};

namespace {

LOSSection* los_sections;
size_t los_num_sections;
size_t los_num_objects;
LOSFreeChunks* los_fast_free_lists[LOS_NUM_FAST_SIZES];
bool compact_los_objects;

constexpr uint64_t kPlacementFactor = 2654435761u;

int free_list_for(size_t bytes) {
  size_t chunks = bytes / LOS_CHUNK_SIZE;
  return chunks < LOS_NUM_FAST_SIZES ? (int)chunks : 0;
}

// Works for an address inside a section only because sections are aligned to their own size. It
// must not be used on a huge object, which has no section.
LOSSection* section_for(void* p) { return (LOSSection*)((uintptr_t)p & ~(LOS_SECTION_SIZE - 1)); }
size_t chunk_index(LOSSection* section, void* p) { return (size_t)((char*)p - (char*)section) / LOS_CHUNK_SIZE; }

// The list node is written into the free memory itself, at the start of the run, so a free run's
// old contents are not preserved. The chunk map is left to the caller.
void push_free_run(void* start, size_t size) {
  auto* run = (LOSFreeChunks*)start;
  int list = free_list_for(size);
  run->size = size;
  run->next_size = los_fast_free_lists[list];
  los_fast_free_lists[list] = run;
}

// First fit on one list; the rest of a larger run goes back to its list.
void* get_from_size_list(int list, size_t size) {
  SGEN_ASSERT_TEXT((size & (LOS_CHUNK_SIZE - 1)) == 0, "(size & (LOS_CHUNK_SIZE - 1)) == 0");
  LOSFreeChunks** prev = &los_fast_free_lists[list];
  LOSFreeChunks* run = *prev;
  // Only list 0 mixes sizes, so only there can this loop step past a run that is too small; on the
  // other lists search_lists asks for, the first run already fits.
  while (run && run->size < size) {
    prev = &run->next_size;
    run = *prev;
  }
  if (!run) return nullptr;
  *prev = run->next_size;
  // A request for 5 chunks that finds a run of 7 takes the first 5 and puts the other 2 on list 2.
  // The map bytes of those 2 stay set, since they are still free.
  if (run->size > size) push_free_run((char*)run + size, run->size - size);
  LOSSection* section = section_for(run);
  size_t first = chunk_index(section, run);
  for (size_t i = first; i < first + size / LOS_CHUNK_SIZE; ++i) {
    SGEN_ASSERT_TEXT(section->free_chunk_map[i], "section->free_chunk_map [i]");
    section->free_chunk_map[i] = 0;
  }
  section->num_free_chunks -= size / LOS_CHUNK_SIZE;
  return run;
}

// Tries the exact size first, then each larger fast list, and the mixed list 0 last, so large runs
// are split only when nothing smaller fits. The size must be a whole, nonzero number of chunks.
void* search_lists(size_t size) {
  if (size / LOS_CHUNK_SIZE < LOS_NUM_FAST_SIZES)
    for (int list = (int)(size / LOS_CHUNK_SIZE); list < LOS_NUM_FAST_SIZES; ++list)
      if (void* p = get_from_size_list(list, size)) return p;
  return get_from_size_list(0, size);
}

// The governor's budget is reserved before memory is mapped and given back if the mapping fails. A
// refused reservation is tried once more after asking for free space.
bool add_section() {
  if (!sgen_memgov_try_alloc_space(LOS_SECTION_SIZE, SPACE_LOS)) {
    sgen_ensure_free_space(LOS_SECTION_SIZE, GENERATION_OLD);
    if (!sgen_memgov_try_alloc_space(LOS_SECTION_SIZE, SPACE_LOS)) return false;
  }
  // The alignment is what lets section_for find the section by masking an address.
  auto* section = (LOSSection*)sgen_alloc_os_memory_aligned(LOS_SECTION_SIZE, LOS_SECTION_SIZE,
                                                            SGEN_ALLOC_HEAP | SGEN_ALLOC_ACTIVATE, nullptr,
                                                            VEXA_MEM_ACCOUNT_SGEN_LOS);
  if (!section) {
    sgen_memgov_release_space(LOS_SECTION_SIZE, SPACE_LOS);
    return false;
  }
  section->free_chunk_map = (uint8_t*)(section + 1);
  section->num_free_chunks = LOS_SECTION_NUM_CHUNKS;
  // Chunk 0 is marked used for good, so it is never handed out, and rebuild_free_lists can use
  // index 0 to mean that no run is open. The usable chunks are 1 to LOS_SECTION_NUM_CHUNKS.
  section->free_chunk_map[0] = 0;
  memset(section->free_chunk_map + 1, 1, LOS_SECTION_NUM_CHUNKS);
  push_free_run((char*)section + LOS_CHUNK_SIZE, LOS_SECTION_NUM_CHUNKS * LOS_CHUNK_SIZE);
  section->next = los_sections;
  los_sections = section;
  sgen_los_memory_usage_total += LOS_SECTION_SIZE;
  ++los_num_sections;
  return true;
}

// The header's place in a run of `run_size` bytes.
LOSObject* place_header(char* run, size_t run_size, size_t size, size_t slack_limit) {
  size_t slack = run_size - (size + sizeof(LOSObject));
  // Slack of a whole unit (a chunk in a section, a page for a huge object) would mean the run was
  // rounded up too far. The check also keeps the header inside the run's first unit, which
  // sgen_los_free_object relies on to find the start of the run.
  if (slack >= slack_limit) SGEN_FATAL("Why are we wasting one entire chunk for a los object ?");
  // The offset depends only on the run's address and the slack. It is below the slack, so the
  // object still ends inside the run: with 100 bytes of slack the remainder is at most 99, and the
  // offset at most 96 after rounding down to 8.
  size_t offset = slack ? (size_t)(((uint64_t)(uintptr_t)run * kPlacementFactor - kPlacementFactor) % slack) & ~(size_t)7 : 0;
  return (LOSObject*)(run + offset);
}

LOSObject* alloc_in_section(size_t size) {
  size_t run_size = (size + sizeof(LOSObject) + LOS_CHUNK_SIZE - 1) & ~(LOS_CHUNK_SIZE - 1);
  SGEN_ASSERT_TEXT(size > 0 && size <= LOS_SECTION_OBJECT_LIMIT, "size > 0 && size - sizeof (LOSObject) <= LOS_SECTION_OBJECT_LIMIT");
  auto* run = (char*)search_lists(run_size);
  if (!run) {
    if (!add_section()) return nullptr;
    run = (char*)search_lists(run_size);
    if (!run) return nullptr;
  }
  LOSObject* header = place_header(run, run_size, size, LOS_CHUNK_SIZE);
  // A reused run still holds a free-list node and old object data. Clearing the header too leaves
  // the mark bit off and the mod-union pointer null.
  memset((void*)header, 0, size + sizeof(LOSObject));
  return header;
}

LOSObject* alloc_huge(size_t size) {
  size_t page = (size_t)vexa_pagesize();
  // The sum cannot wrap, because sgen_los_alloc_large_inner has already refused sizes too close to
  // the top of the range.
  size_t run_size = (size + sizeof(LOSObject) + page - 1) & ~(page - 1);
  if (!sgen_memgov_try_alloc_space(run_size, SPACE_LOS)) return nullptr;
  auto* run = (char*)sgen_alloc_os_memory(run_size, SGEN_ALLOC_HEAP | SGEN_ALLOC_ACTIVATE, nullptr,
                                          VEXA_MEM_ACCOUNT_SGEN_LOS);
  if (!run) {
    sgen_memgov_release_space(run_size, SPACE_LOS);
    return nullptr;
  }
  sgen_los_memory_usage_total += run_size;
  // No clearing is needed here: the pages are fresh from the operating system and already zero.
  return place_header(run, run_size, size, page);
}

// Strips the reference bit from the entry. A slot emptied by the sweep gives null, which
// foreach_object skips.
inline LOSObject* entry_header(void** slot) {
  return (LOSObject*)((uintptr_t)std::atomic_ref<void*>(*slot).load(std::memory_order_acquire) & ~(uintptr_t)1);
}
inline bool entry_has_refs(void** slot) { return (uintptr_t)*slot & 1; }

// Calls visit(header, slot) for every large object in [first, last) of the list.
template <typename Visit>
void foreach_object(Visit&& visit, uint32_t first = 0, uint32_t last = ~0u) {
  // The length is read once, so entries added during the walk are not visited. The default last of
  // ~0u is cut down to the length.
  uint32_t n = sgen_los_object_array_list.next_slot.load(std::memory_order_acquire);
  if (last > n) last = n;
  for (uint32_t i = first; i < last; ++i) {
    void** slot = sgen_array_list_get_slot(&sgen_los_object_array_list, i);
    if (LOSObject* header = entry_header(slot)) visit(header, slot);
  }
}

// Splits the list into equal slices, with the remainder going to the last job: 10 entries for 4
// jobs give [0,2), [2,4), [4,6) and [6,10). With fewer entries than jobs, the last job gets them
// all. Each job reads the length itself, so the slices meet exactly only if the list does not
// change between jobs.
void job_slice(int job_index, int job_split_count, uint32_t* first, uint32_t* last) {
  uint32_t n = sgen_los_object_array_list.next_slot.load(std::memory_order_acquire);
  uint32_t per = n / (uint32_t)job_split_count;
  *first = (uint32_t)job_index * per;
  *last = job_index == job_split_count - 1 ? n : *first + per;
}

// Rebuilding from the maps joins neighbouring free runs, which sgen_los_free_object pushes
// separately. The old lists are dropped first because their nodes may lie in sections that are
// about to be unmapped.
void rebuild_free_lists() {
  for (auto& list : los_fast_free_lists) list = nullptr;
  size_t num_sections = 0;
  for (LOSSection** prev = &los_sections; *prev;) {
    LOSSection* section = *prev;
    if (section->num_free_chunks == LOS_SECTION_NUM_CHUNKS) {
      *prev = section->next;
      sgen_free_os_memory(section, LOS_SECTION_SIZE, SGEN_ALLOC_HEAP, VEXA_MEM_ACCOUNT_SGEN_LOS);
      sgen_memgov_release_space(LOS_SECTION_SIZE, SPACE_LOS);
      --los_num_sections;
      sgen_los_memory_usage_total -= LOS_SECTION_SIZE;
      // prev stays where it is, since it now points at the section after the freed one.
      continue;
    }
    size_t run = 0;
    for (size_t i = 1; i <= LOS_SECTION_NUM_CHUNKS; ++i) {
      // If chunks 3, 4 and 5 are free and 6 is used, run is set to 3 and the run is pushed when i
      // reaches 6, with a length of 6 - 3 = 3 chunks.
      if (section->free_chunk_map[i]) {
        if (!run) run = i;
        continue;
      }
      if (run) push_free_run((char*)section + run * LOS_CHUNK_SIZE, (i - run) * LOS_CHUNK_SIZE);
      run = 0;
    }
    // A run that reaches the section's end meets no used chunk to close it, so it is pushed here,
    // with the end taken as one past the last chunk.
    if (run) push_free_run((char*)section + run * LOS_CHUNK_SIZE, (LOS_SECTION_NUM_CHUNKS + 1 - run) * LOS_CHUNK_SIZE);
    ++num_sections;
    prev = &section->next;
  }
  SGEN_ASSERT_TEXT(los_num_sections == num_sections, "los_num_sections == num_sections");
}

}  // namespace

// Returns null when the size is too large to round up or when no memory can be had; the counters
// for objects change only on success.
extern "C" GCObject* sgen_los_alloc_large_inner(GCVTable vtable, size_t size) {
  SGEN_ASSERT_TEXT(size > SGEN_MAX_SMALL_OBJ_SIZE, "size > SGEN_MAX_SMALL_OBJ_SIZE");
  // Bit 0 of the stored size is the mark, so an odd size would look like a marked object.
  SGEN_ASSERT_TEXT((size & 1) == 0, "(size & 1) == 0");
  if (size > ~(size_t)0 - sizeof(LOSObject) - ((size_t)vexa_pagesize() - 1)) return nullptr;
  sgen_ensure_free_space(size, GENERATION_OLD);
  LOSObject* header = size <= LOS_SECTION_OBJECT_LIMIT ? alloc_in_section(size) : alloc_huge(size);
  if (!header) return nullptr;
  GCObject* obj = sgen_los_object_data(header);
  SGEN_ASSERT_TEXT(!((uintptr_t)obj & (SGEN_ALIGN_UP(1) - 1)), "!((mword)obj->data & (SGEN_ALLOC_ALIGN - 1))");
  header->size = size;
  *(GCVTable*)obj = vtable;
  sgen_update_heap_boundaries((uintptr_t)obj, (uintptr_t)obj + size);
  bool refs = sgen_gc_descr_has_references(sgen_client_vtable_get_descriptor(vtable));
  // The object joins the list only after its size and vtable are set, because the walkers read
  // both. The reference bit is stored in the entry so that scans can skip pointer-free objects
  // without touching them.
  sgen_array_list_add(&sgen_los_object_array_list, (void*)((uintptr_t)header | (refs ? 1 : 0)), 0, false);
  sgen_los_memory_usage += size;
  ++los_num_objects;
  return obj;
}

// Releases the memory but leaves the list alone: the caller must have cleared the object's slot,
// as the sweep does. The size is read first because the header lies in the memory being released.
extern "C" void sgen_los_free_object(LOSObject* header) {
  size_t size = sgen_los_object_size(header);
  sgen_card_table_free_mod_union(header->cardtable_mod_union, (char*)sgen_los_object_data(header), size);
  header->cardtable_mod_union = nullptr;
  sgen_los_memory_usage -= size;
  --los_num_objects;
  if (size > LOS_SECTION_OBJECT_LIMIT) {
    size_t page = (size_t)vexa_pagesize();
    // The header is in the run's first page, so rounding down gives the start of the mapping.
    // Rounding the object's end up gives the length that alloc_huge reserved, which keeps the
    // governor's account balanced.
    char* start = (char*)((uintptr_t)header & ~(page - 1));
    size_t length = ((char*)header + size + sizeof(LOSObject) - start + page - 1) & ~(page - 1);
    sgen_free_os_memory(start, length, SGEN_ALLOC_HEAP, VEXA_MEM_ACCOUNT_SGEN_LOS);
    sgen_los_memory_usage_total -= length;
    sgen_memgov_release_space(length, SPACE_LOS);
    return;
  }
  LOSSection* section = section_for(header);
  size_t first = chunk_index(section, header);
  char* chunk_start = (char*)section + first * LOS_CHUNK_SIZE;
  size_t chunks = ((char*)header + size + sizeof(LOSObject) - chunk_start + LOS_CHUNK_SIZE - 1) / LOS_CHUNK_SIZE;
  section->num_free_chunks += chunks;
  SGEN_ASSERT_TEXT(section->num_free_chunks <= LOS_SECTION_NUM_CHUNKS,
                   "section->num_free_chunks <= LOS_SECTION_NUM_CHUNKS");
  for (size_t i = first; i < first + chunks; ++i) {
    // A chunk that is already free here means that the object was freed twice or that its size
    // word was damaged.
    SGEN_ASSERT_TEXT(!section->free_chunk_map[i], "!section->free_chunk_map [i]");
    section->free_chunk_map[i] = 1;
  }
  push_free_run(chunk_start, chunks * LOS_CHUNK_SIZE);
}

extern "C" void sgen_los_sweep(void) {
  foreach_object([](LOSObject* header, void** slot) {
    GCObject* obj = sgen_los_object_data(header);
    // Large objects are marked in the size word, so the pinned bit in the object's own header must
    // never be set.
    if (sgen_object_header(obj) & SGEN_PINNED_BIT) SGEN_FATAL("Who pinned a LOS object?");
    if (header->size & 1) {
      // The mark is cleared before the size is used for the heap boundaries below, where a
      // leftover bit would move the end by one byte.
      header->size &= ~(uintptr_t)1;
      if (header->cardtable_mod_union)
        memset(header->cardtable_mod_union, 0,
               sgen_card_table_number_of_cards_in_range((uintptr_t)obj, sgen_los_object_size(header)));
      sgen_update_heap_boundaries((uintptr_t)obj, (uintptr_t)obj + header->size);
    } else {
      // The slot is emptied before the memory goes, so that no list entry points at a freed
      // header.
      std::atomic_ref<void*>(*slot).store(nullptr, std::memory_order_release);
      sgen_los_free_object(header);
      compact_los_objects = true;
    }
  });
  if (compact_los_objects) {
    // Compaction waits until the walk is over, since moving entries during it could make the walk
    // miss some.
    sgen_array_list_remove_nulls(&sgen_los_object_array_list);
    compact_los_objects = false;
  }
  rebuild_free_lists();
}

extern "C" void sgen_los_pin_object(GCObject* obj) { sgen_los_header_for_object(obj)->size |= 1; }

// Returns true only to the one caller that set the mark, so of several threads racing to the same
// object just one goes on to process it. sgen_los_pin_object sets the same bit without atomics and
// is not fit for such races.
extern "C" bool sgen_los_pin_object_par(GCObject* obj) {
  std::atomic_ref<uintptr_t> size(sgen_los_header_for_object(obj)->size);
  return !(size.fetch_or(1) & 1);
}

extern "C" bool sgen_los_object_is_pinned(GCObject* obj) { return sgen_los_header_for_object(obj)->size & 1; }

extern "C" LOSObject* sgen_los_header_for_object(GCObject* data) { return (LOSObject*)data - 1; }

// Marks each large object that has an entry in the pin queue pointing into it, and queues it for
// scanning. An object already marked is skipped when a concurrent collection is finishing; at
// other times it is a fatal error.
extern "C" void sgen_los_pin_objects(SgenGrayQueue* gray_queue, bool finish_concurrent_mode) {
  foreach_object([&](LOSObject* header, void**) {
    GCObject* obj = sgen_los_object_data(header);
    size_t first, last;
    if (!sgen_find_optimized_pin_queue_area(obj, (char*)obj + sgen_los_object_size(header), &first, &last)) return;
    if (header->size & 1) {
      if (finish_concurrent_mode) return;
      SGEN_FATAL("LOS objects can only be pinned here after concurrent marking.");
    }
    header->size |= 1;
    GCVTable vt = sgen_object_vtable(obj);
    SgenDescriptor desc = sgen_client_vtable_get_descriptor(vt);
    // A pointer-free object is scanned too when its type keeps a loader
    // allocator alive.
    if (sgen_gc_descr_has_references(desc) || sgen_client_vtable_get_loader_alloc(vt))
      sgen_gray_object_enqueue(gray_queue, obj, desc, false);
    sgen_pin_stats_register_object(obj, GENERATION_OLD);
    sgen_client_pinned_los_object(obj);
  });
}

namespace {

// The object's mod-union array, created on first use. Several threads may
// race to create it: one array is installed, the others are freed.
uint8_t* get_or_create_mod_union(LOSObject* header) {
  std::atomic_ref<uint8_t*> field(header->cardtable_mod_union);
  uint8_t* mod_union = field.load(std::memory_order_acquire);
  if (mod_union) return mod_union;
  char* obj = (char*)sgen_los_object_data(header);
  size_t size = sgen_los_object_size(header);
  uint8_t* fresh = sgen_card_table_alloc_mod_union(obj, size);
  // On failure the exchange loads the winner's array into mod_union, which is returned below after
  // this thread's own array is freed.
  if (field.compare_exchange_strong(mod_union, fresh, std::memory_order_acq_rel)) {
    if (field.load(std::memory_order_acquire) != fresh) SGEN_FATAL("Why did CAS not replace?");
    return fresh;
  }
  sgen_card_table_free_mod_union(fresh, obj, size);
  return mod_union;
}

}  // namespace

// Global scans read the shadow table; mod-union scans visit only marked
// objects that have an array, by that array (or, while precleaning, by a
// copy of its marks, which are cleared).
extern "C" void sgen_los_scan_card_table(int scan_type, ScanCopyContext ctx, int job_index, int job_split_count) {
  // An object without references is skipped for every scan type. Any type other than the two
  // tested below takes the precleaning path at the end.
  uint32_t first, last;
  job_slice(job_index, job_split_count, &first, &last);
  foreach_object(
      [&](LOSObject* header, void** slot) {
        if (!entry_has_refs(slot)) return;
        GCObject* obj = sgen_los_object_data(header);
        size_t size = sgen_los_object_size(header);
        if (scan_type == CARDTABLE_SCAN_GLOBAL) {
          sgen_cardtable_scan_object(obj, size, nullptr, ctx);
          return;
        }
        uint8_t* cards = std::atomic_ref<uint8_t*>(header->cardtable_mod_union).load(std::memory_order_acquire);
        if (!(header->size & 1) || !cards) return;
        if (scan_type == CARDTABLE_SCAN_MOD_UNION) {
          sgen_cardtable_scan_object(obj, size, cards, ctx);
          return;
        }
        size_t count = sgen_card_table_number_of_cards_in_range((uintptr_t)obj, size);
        auto* copy = (uint8_t*)sgen_alloc_internal_dynamic(count, INTERNAL_MEM_CARDTABLE_MOD_UNION, true);
        sgen_card_table_preclean_mod_union(cards, copy, count);
        sgen_cardtable_scan_object(obj, size, copy, ctx);
        // The count must equal the one given at allocation, because the internal allocator picks
        // the slot class, or the operating system above 8184 bytes, from the size.
        sgen_free_internal_dynamic(copy, count, INTERNAL_MEM_CARDTABLE_MOD_UNION);
      },
      first, last);
}

// Every listed object with references gets an array here if it has none yet, whether or not it is
// marked.
extern "C" void sgen_los_update_cardtable_mod_union(void) {
  foreach_object([](LOSObject* header, void** slot) {
    if (!entry_has_refs(slot)) return;
    sgen_card_table_update_mod_union(get_or_create_mod_union(header), (char*)sgen_los_object_data(header),
                                     sgen_los_object_size(header), nullptr);
  });
}

extern "C" void sgen_los_mark_mod_union_card(GCObject* obj, void* ptr) {
  uint8_t* mod_union = get_or_create_mod_union(sgen_los_header_for_object(obj));
  if (!mod_union) SGEN_FATAL("FIXME: optionally allocate the mod union if it's not here and CAS it in.");
  // Counted from the start of the card the object begins in, not from the object. If cards were
  // 512 bytes, an object 100 bytes into its card and a pointer 450 bytes into the object would
  // give 550, so card 1; counting from the object would wrongly give card 0.
  size_t offset = (size_t)((char*)ptr - (char*)sgen_card_table_align_pointer(obj));
  mod_union[offset >> CARD_BITS] = 1;
}

extern "C" void sgen_los_iterate_objects(IterateObjectCallbackFunc cb, void* user_data) {
  foreach_object([&](LOSObject* header, void**) { cb(sgen_los_object_data(header), sgen_los_object_size(header), user_data); });
}

extern "C" void sgen_los_iterate_live_block_ranges(SgenLosRangeCallback callback, void* data) {
  sgen_los_iterate_live_block_range_jobs(callback, data, 0, 1);
}

// Passes on every listed object that has references and does not look at the mark. Pointer-free
// objects are left out.
extern "C" void sgen_los_iterate_live_block_range_jobs(SgenLosRangeCallback callback, void* data, int job_index,
                                                       int job_split_count) {
  uint32_t first, last;
  job_slice(job_index, job_split_count, &first, &last);
  foreach_object(
      [&](LOSObject* header, void** slot) {
        if (entry_has_refs(slot)) callback((char*)sgen_los_object_data(header), sgen_los_object_size(header), data);
      },
      first, last);
}

// Accepts interior pointers, from the object's first byte up to but not including its end; an
// address in the header does not count. The cost grows with the whole list, as the walk goes on
// after a match. start may be null, and is left unwritten when nothing is found.
extern "C" bool sgen_ptr_is_in_los(char* ptr, char** start) {
  bool found = false;
  foreach_object([&](LOSObject* header, void**) {
    char* obj = (char*)sgen_los_object_data(header);
    if (found || ptr < obj || ptr >= obj + sgen_los_object_size(header)) return;
    if (start) *start = obj;
    found = true;
  });
  return found;
}

// True only for the exact start of an object. The argument is compared and never dereferenced, so
// any address may be passed.
extern "C" bool sgen_los_is_valid_object(char* object) {
  bool found = false;
  foreach_object([&](LOSObject* header, void**) { found = found || (char*)sgen_los_object_data(header) == object; });
  return found;
}

extern "C" bool vexa_sgen_los_describe_pointer(char* ptr) {
  char* obj;
  if (!sgen_ptr_is_in_los(ptr, &obj)) return false;
  LOSObject* header = sgen_los_header_for_object((GCObject*)obj);
  size_t size = sgen_los_object_size(header);
  const char* kind = size > LOS_SECTION_OBJECT_LIMIT ? "huge-los-ptr" : "los-ptr";
  // This is the mark bit, so it is also set for objects that were marked without being pinned.
  int pinned = (int)(header->size & 1);
  if (ptr == obj)
    SGEN_LOG(0, "%s %s (size %d pin %d)\n\n", kind, (int)size, pinned);
  else
    SGEN_LOG(0, "%s %s (interior-ptr offset %zud size %d pin %d)\n", kind, (size_t)(ptr - obj), (int)size, pinned);
  return true;
}

extern "C" size_t sgen_los_num_sections(void) { return los_num_sections; }
extern "C" size_t sgen_los_num_objects(void) { return los_num_objects; }
// The index is not checked: it must be from 0 to LOS_NUM_FAST_SIZES - 1. The node returned lives
// in free memory and is valid only until the next allocation or sweep.
extern "C" LOSFreeChunks* sgen_los_free_list_head(int list) { return los_fast_free_lists[list]; }
