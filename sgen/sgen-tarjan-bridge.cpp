// The default bridge processor. With the world stopped it walks the graph of
// unreachable objects below the registered bridge objects with Tarjan's
// strongly-connected-components algorithm, driven by explicit stacks (a
// chain of a million objects must not exhaust the native stack). Each
// component gets a colour: components without bridge objects reuse the one
// colour they reference, or share a merged colour found through a small
// cache. While the walk runs, an object taking part in it has the three tag
// bits of its header set and its second word pointing at its record; every
// header is restored before the step returns. After the world restarts the
// visible colours become the components handed to the callback, and the
// paths between them, through colours the callback need not see, become the
// cross-references.
#include <stdio.h>
#include <string.h>

#include "eglib/glib.h"
#include "eglib/vexa-logger.h"
#include "sgen/sgen-bridge-internal.h"
#include "sgen/sgen-bridge.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-finalization.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-gchandles.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-scan-object.h"

namespace {

using namespace sgen_bridge;

constexpr int API_INDEX_BITS = 26;
constexpr int API_INDEX_MAX = (1 << API_INDEX_BITS) - 1;
// incoming_colors has five bits, so the increments stop here rather than wrap to 0. Stopping early
// cannot change what color_visible_to_client decides: it asks for at least 3 outgoing colours, and
// 31 * 3 = 93 is already past its threshold of 60.
constexpr int INCOMING_COLORS_MAX = 31;
// The visiting index is kept in a 27-bit signed field with -1 meaning
// unvisited; the largest index it can hold.
constexpr int32_t LOW_INDEX_MAX = (1 << 26) - 1;

// A node of the condensed graph. other_colors holds the outgoing edges and bridges the registered
// objects of the component. Colours live in color_buckets and refer to each other by plain
// pointers, so they must stay in place until processing_after_callback frees them together.
struct ColorData {
  DynPtrArray other_colors;
  DynPtrArray bridges;
  int32_t api_index : API_INDEX_BITS;
  uint32_t incoming_colors : 5;
  // Used twice: during the object walk it means the colour is already in color_merge_array, and
  // while cross-references are gathered it means the colour was already met. Both uses clear it
  // again when they are done.
  uint32_t visited : 1;
};

// INITIAL has a record but no index yet. SCANNED has its index and its references pushed.
// FINISHED_ON_STACK has looked at its references but waits on loop_stack for its component to
// close. FINISHED_OFF_STACK belongs to a closed component, so its colour is final.
enum ScanState : uint32_t { INITIAL = 0, SCANNED = 1, FINISHED_ON_STACK = 2, FINISHED_OFF_STACK = 3 };

struct ScanData {
  GCObject* obj;
  // The object's own second word, kept here while that word points at this record.
  uintptr_t lock_word;
  ColorData* color;
  // Colours met by an object that is not the root of its component, parked here until create_scc
  // moves them into the component's colour and frees the array.
  DynPtrArray xrefs;
  int32_t index;
  int32_t low_index : 27;
  uint32_t state : 2;
  uint32_t is_bridge : 1;
  uint32_t obj_state : 2;
};

// Records are carved from blocks of the internal allocator.
constexpr size_t BUCKET_SIZE = 8184;
// Records are handed out by moving next_data forward and never move afterwards, which the header
// words and the colour edges depend on.
struct Bucket {
  Bucket* next;
  char* next_data;
  char data[BUCKET_SIZE - 2 * sizeof(void*)];
};
static_assert(sizeof(Bucket) == BUCKET_SIZE);

struct BucketList {
  Bucket* root;
  Bucket* cur;
};

// Returns uninitialised memory, so both callers clear it. A list must hold records of a single
// size, because bucket_foreach steps through a bucket by sizeof(T) with nothing else marking where
// a record starts.
void* bucket_alloc(BucketList* list, size_t size) {
  Bucket* b = list->cur;
  if (!b || b->next_data + size > (char*)b + BUCKET_SIZE - sizeof(void*)) {
    auto* fresh = (Bucket*)sgen_alloc_internal(INTERNAL_MEM_TARJAN_OBJ_BUCKET);
    fresh->next = nullptr;
    fresh->next_data = fresh->data;
    if (b)
      b->next = fresh;
    else
      list->root = fresh;
    list->cur = b = fresh;
  }
  void* p = b->next_data;
  b->next_data += size;
  return p;
}

// The link is read before its bucket is freed, and the list is emptied at the end so that the next
// bucket_alloc starts a new root.
void bucket_free_all(BucketList* list) {
  for (Bucket* b = list->root; b;) {
    Bucket* next = b->next;
    sgen_free_internal(b, INTERNAL_MEM_TARJAN_OBJ_BUCKET);
    b = next;
  }
  *list = BucketList{};
}

// Visits records in the order they were allocated. T must be the type the list was filled with.
template <typename T, typename Fn>
void bucket_foreach(const BucketList& list, Fn&& fn) {
  for (Bucket* b = list.root; b; b = b->next)
    for (char* p = b->data; p + sizeof(T) <= b->next_data; p += sizeof(T)) fn((T*)p);
}

struct CacheEntry {
  ColorData* color;
  uint32_t hash;
};
constexpr int COLOR_CACHE_SIZE = 128;
constexpr int ELEMENTS_PER_BUCKET = 8;

SgenBridgeProcessor* bridge_processor;
DynPtrArray registered_bridges, scan_stack, loop_stack, color_merge_array;
BucketList object_buckets, color_buckets;
// Recently made colours without bridge objects, found by the hash of the colours they reference:
// 128 rows chosen by hash, each with its newest entry first. The entries do not own their colours.
CacheEntry merge_cache[COLOR_CACHE_SIZE][ELEMENTS_PER_BUCKET];
uint32_t color_merge_array_hash;
uint32_t hash_perturb;
bool scc_precise_merge;
bool disable_non_bridge_scc;
int32_t object_index;
int object_data_count, color_data_count, num_colors_with_bridges, ignored_objects;
int cache_hits, cache_semihits, cache_misses, num_sccs, xref_count;
int64_t setup_time, tarjan_time, scc_setup_time, gather_xref_time, xref_setup_time;

// Header marking.
uintptr_t* words(GCObject* obj) { return (uintptr_t*)obj; }

// An object takes part in the walk when all the tag bits are set together and the second word is
// not null; a single tag bit has its ordinary collector meaning.
ScanData* find_data(GCObject* obj) {
  uintptr_t* w = words(obj);
  if ((w[0] & SGEN_VTABLE_BITS_MASK) == SGEN_VTABLE_BITS_MASK && w[1]) return (ScanData*)w[1];
  return nullptr;
}

// A tagged header also has the forwarded bit set, so the full mask must be ruled out first.
// Otherwise a tagged object would be taken for a forwarded one and its header bits read as a new
// address.
GCObject* resolve(GCObject* obj) {
  uintptr_t header = words(obj)[0];
  if ((header & SGEN_VTABLE_BITS_MASK) != SGEN_VTABLE_BITS_MASK && (header & SGEN_FORWARDED_BIT))
    return (GCObject*)(header & ~SGEN_VTABLE_BITS_MASK);
  return obj;
}


// The object must not have a record yet: a second call would save the first record's address as
// the lock word and the original would be lost. Both header words are saved before they are
// overwritten. Clearing the record also gives it a null colour and an empty xrefs array.
ScanData* create_data(GCObject* obj, bool is_bridge) {
  auto* sd = (ScanData*)bucket_alloc(&object_buckets, sizeof(ScanData));
  memset(sd, 0, sizeof *sd);
  sd->obj = obj;
  sd->index = -1;
  sd->low_index = -1;
  sd->state = INITIAL;
  sd->is_bridge = is_bridge;
  uintptr_t* w = words(obj);
  sd->obj_state = w[0] & 3;
  sd->lock_word = w[1];
  w[0] |= SGEN_VTABLE_BITS_MASK;
  w[1] = (uintptr_t)sd;
  ++object_data_count;
  return sd;
}

// Needs the records, so it must run before object_buckets is freed. After it find_data no longer
// finds them, so the walk has to be complete.
void restore_headers() {
  bucket_foreach<ScanData>(object_buckets, [](ScanData* sd) {
    uintptr_t* w = words(sd->obj);
    w[0] = (w[0] & ~SGEN_VTABLE_BITS_MASK) | sd->obj_state;
    w[1] = sd->lock_word;
  });
}

// A colour without bridge objects is shown only when hiding it would multiply edges, since each
// incoming colour would then need a path to each outgoing one. For example 3 incoming and 20
// outgoing give 60 and are visible; 5 and 11 give 55 and stay hidden.
bool color_visible_to_client(const ColorData* cd) {
  if (cd->bridges.size) return true;
  if (disable_non_bridge_scc) return false;
  int out = cd->other_colors.size;
  return cd->incoming_colors >= 3 && out >= 3 && (int)cd->incoming_colors * out >= 60;
}


// Called for each reference of an object being scanned. An object still in INITIAL may be pushed
// several times by different referrers; the topmost entry does the work and dfs drops the others.
// Objects without a record that are live are left out, which bounds the walk to the unreachable
// graph, while registered bridge objects already have a record and skip that test.
void push_object(GCObject* obj) {
  obj = resolve(obj);
  if (sgen_client_vtable_get_gc_bits(vtable_of(obj)) & SGEN_GC_BIT_BRIDGE_OPAQUE_OBJECT) {
    ++ignored_objects;
    return;
  }
  ScanData* sd = find_data(obj);
  if (sd && sd->state != INITIAL) return;
  if (!sd) {
    if (sgen_object_is_live(obj)) return;
    sd = create_data(obj, false);
  }
  SGEN_ASSERT_TEXT(sd->state == INITIAL, "data->state == INITIAL");
  SGEN_ASSERT_TEXT(sd->index == -1, "data->index == -1");
  dyn_array_push(&scan_stack, sd);
}

// The caller checks visited, so a colour enters the array once. The hash is a sum of one term per
// colour, so the same set gives the same hash in whatever order its colours are met.
void add_to_merge_array(ColorData* color) {
  color->visited = 1;
  dyn_array_push(&color_merge_array, color);
  uintptr_t addr = (uintptr_t)color;
  uint32_t x = hash_perturb ^ (uint32_t)addr;
  color_merge_array_hash += (x * 1823232u) ^ (uint32_t)(addr >> 32) ^ ((x * 215497u) >> 16);
}

// Runs when the references of data have been walked. A reference on loop_stack can lower low_index
// but has no colour yet; one in a closed component leaves low_index alone and contributes its
// colour, unless that is null because nothing of interest lies below it.
void compute_low_index(ScanData* data, GCObject* obj) {
  obj = resolve(obj);
  ScanData* other = find_data(obj);
  // push_object left this object out, so it adds neither an index nor a colour.
  if (!other) return;
  SGEN_ASSERT_TEXT(other->state != INITIAL, "other->state != INITIAL");
  if ((other->state == SCANNED || other->state == FINISHED_ON_STACK) && other->low_index < data->low_index)
    data->low_index = other->low_index;
  if (other->color && !other->color->visited) add_to_merge_array(other->color);
}

bool merge_array_holds(const ColorData* color) {
  for (int i = 0; i < color_merge_array.size; ++i)
    if (color_merge_array.data[i] == color) return true;
  return false;
}

// Equal sizes and one-way inclusion prove equal sets because neither side holds duplicates. The
// search is quadratic, but new_color comes here only with fewer than 4 colours, so at most 3 * 3 =
// 9 comparisons.
bool same_colors(const ColorData* cd) {
  if (cd->other_colors.size != color_merge_array.size) return false;
  for (int i = 0; i < cd->other_colors.size; ++i)
    if (!merge_array_holds((ColorData*)cd->other_colors.data[i])) return false;
  return true;
}

// The new colour takes the current content of color_merge_array as its outgoing edges and is
// counted as incoming on each of them. The array itself is left for reset_merge_array.
ColorData* alloc_color() {
  auto* cd = (ColorData*)bucket_alloc(&color_buckets, sizeof(ColorData));
  memset(cd, 0, sizeof *cd);
  cd->api_index = -1;
  ++color_data_count;
  for (int i = 0; i < color_merge_array.size; ++i) {
    auto* other = (ColorData*)color_merge_array.data[i];
    dyn_array_push(&cd->other_colors, other);
    if (other->incoming_colors < INCOMING_COLORS_MAX) ++other->incoming_colors;
  }
  return cd;
}

// A component with bridge objects needs a colour of its own, since its bridges are stored there.
// Others may share one with the same outgoing colours.
ColorData* new_color(bool has_bridges) {
  if (has_bridges) return alloc_color();
  int size = color_merge_array.size;
  // Precise mode does not share colours with 4 or more references, as the cache would accept them
  // on the hash alone. It makes a new colour instead and counts that in cache_semihits.
  if (scc_precise_merge && size >= 4) {
    ++cache_semihits;
    return alloc_color();
  }
  uint32_t hash = color_merge_array_hash ? color_merge_array_hash : 1;
  CacheEntry* bucket = merge_cache[hash % COLOR_CACHE_SIZE];
  for (int i = 0; i < ELEMENTS_PER_BUCKET; ++i) {
    ColorData* cd = bucket[i].color;
    if (!cd || bucket[i].hash != hash || cd->other_colors.size != size) continue;
    // From 4 colours on, an equal hash and size count as a match without comparing the sets. This
    // trades exactness for speed; smaller sets are compared in full.
    if (size >= 4) {
      ++cache_semihits;
      return cd;
    }
    if (same_colors(cd)) {
      ++cache_hits;
      return cd;
    }
  }
  ++cache_misses;
  // Makes room at the front and drops the last entry, the oldest of the row. The dropped colour
  // stays valid in color_buckets and merely cannot be found for sharing any more.
  memmove(&bucket[1], &bucket[0], sizeof(CacheEntry) * (ELEMENTS_PER_BUCKET - 1));
  ColorData* cd = alloc_color();
  bucket[0] = CacheEntry{cd, hash};
  return cd;
}

// Closes the component whose members lie on loop_stack from the top down to root. A first pass
// only looks, because the kind of colour depends on all members; the second pops them and moves
// their bridges and saved colours into it.
void create_scc(ScanData* root) {
  bool has_bridges = false, has_xrefs = false;
  for (int i = loop_stack.size - 1; i >= 0; --i) {
    auto* other = (ScanData*)loop_stack.data[i];
    has_bridges |= other->is_bridge;
    // The root's own colours are still in color_merge_array and not in its xrefs, so only the
    // members above it count here.
    if (other != root && other->xrefs.size) has_xrefs = true;
    if (other == root) break;
  }
  ColorData* color;
  if (has_bridges) {
    color = new_color(true);
    ++num_colors_with_bridges;
  } else if (has_xrefs) {
    // Records above the root saved colours that the root did not reference
    // itself. They are added to the component's colour below, so that colour
    // must be its own: added to a shared colour, they would make every other
    // holder of it (a bridge component among them) appear to reach them, up
    // to a component that references itself.
    color = alloc_color();
  } else if (color_merge_array.size == 0) {
    // The component has no bridge objects and reaches no colour, so it needs none. Objects that
    // refer to it later skip the null colour.
    color = nullptr;
  } else if (color_merge_array.size == 1) {
    // With a single outgoing colour and no bridges the component adds nothing to the graph, so a
    // long chain of plain objects above one bridge costs no further colours.
    color = (ColorData*)color_merge_array.data[0];
  } else {
    color = new_color(false);
  }
  bool found = false;
  while (loop_stack.size > 0) {
    auto* other = (ScanData*)dyn_array_pop(&loop_stack);
    other->color = color;
    switch (other->state) {
      case FINISHED_ON_STACK:
        // From now on a reference to this object must not lower another object's low_index, or a
        // later component would be joined to this closed one.
        other->state = FINISHED_OFF_STACK;
        break;
      case FINISHED_OFF_STACK:
        break;
      default:
        SGEN_FATAL("Invalid state when building SCC %d", (int)other->state);
    }
    // The colour cannot be null here or in the loop below: a bridge object or a saved colour in
    // the component made the first pass choose a freshly allocated one.
    if (other->is_bridge) dyn_array_push(&color->bridges, other->obj);
    for (int i = 0; i < other->xrefs.size; ++i) {
      auto* xref = (ColorData*)other->xrefs.data[i];
      // A colour already present may be added again. The repeat counts towards incoming_colors,
      // and the visited bit drops it when cross-references are gathered.
      dyn_array_push(&color->other_colors, xref);
      if (xref->incoming_colors < INCOMING_COLORS_MAX) ++xref->incoming_colors;
    }
    dyn_array_uninit(&other->xrefs);
    if (other == root) {
      found = true;
      break;
    }
  }
  SGEN_ASSERT(found);
}

// Must follow create_scc or the copy into xrefs, which read the array. A visited bit left set
// would hide that colour from the next object that references it.
void reset_merge_array() {
  for (int i = 0; i < color_merge_array.size; ++i) {
    auto* cd = (ColorData*)color_merge_array.data[i];
    SGEN_ASSERT(cd->visited);
    cd->visited = 0;
  }
  dyn_array_empty(&color_merge_array);
  color_merge_array_hash = 0;
}

// Walks everything reachable from root that has not been walked yet. An object is handled twice:
// the first pop numbers it and pushes its references, the second, after they are finished,
// computes low_index. If A (index 0) and B (index 1) refer to each other, B gets low_index 0 and
// stays on loop_stack; A keeps 0, equal to its index, and closes the component of both.
void dfs(ScanData* root) {
  dyn_array_push(&scan_stack, root);
  SGEN_ASSERT_TEXT(scan_stack.size == 1, "dyn_array_ptr_size (&scan_stack) == 1");
  SGEN_ASSERT_TEXT(loop_stack.size == 0, "dyn_array_ptr_size (&loop_stack) == 0");
  dyn_array_empty(&color_merge_array);
  color_merge_array_hash = 0;
  while (scan_stack.size > 0) {
    auto* data = (ScanData*)dyn_array_pop(&scan_stack);
    switch (data->state) {
      case INITIAL:
        SGEN_ASSERT_TEXT(data->index == -1, "data->index == -1");
        SGEN_ASSERT_TEXT(data->low_index == -1, "data->low_index == -1");
        // Checked before the store: the 27-bit field would wrap to a
        // negative index and corrupt the component boundaries.
        SGEN_ASSERT_TEXT(object_index <= LOW_INDEX_MAX, "object_index <= LOW_INDEX_MAX");
        data->index = data->low_index = object_index++;
        data->state = SCANNED;
        // Pushed back beneath its references, so it comes up again only when they have been dealt
        // with.
        dyn_array_push(&scan_stack, data);
        dyn_array_push(&loop_stack, data);
        foreach_reference(data->obj, push_object);
        break;
      case SCANNED:
        data->state = FINISHED_ON_STACK;
        foreach_reference(data->obj, [data](GCObject* ref) { compute_low_index(data, ref); });
        // Nothing below reaches an earlier object still on loop_stack, so data is the root of its
        // component.
        if (data->low_index == data->index) {
          create_scc(data);
        } else {
          SGEN_ASSERT_TEXT(data->xrefs.size == 0, "dyn_array_ptr_size (&data->xrefs) == 0");
          // The component is still open, so there is no colour to receive these references yet.
          dyn_array_copy(&data->xrefs, &color_merge_array);
        }
        reset_merge_array();
        break;
      // A leftover entry of an object that was pushed more than once and has been finished through
      // a later entry.
      default:
        break;
    }
  }
}

void register_finalized_object(GCObject* obj) {
  SGEN_ASSERT_TEXT(sgen_need_bridge_processing(), "sgen_need_bridge_processing ()");
  dyn_array_push(&registered_bridges, obj);
}

void reset_data() { dyn_array_empty(&registered_bridges); }

void processing_stw_step() {
  if (!registered_bridges.size) return;
  int64_t start = sgen_timestamp();
  // All bridge objects get their record before the first walk. One reached from another bridge
  // object would otherwise be recorded by push_object as a plain object.
  for (int i = 0; i < registered_bridges.size; ++i) create_data((GCObject*)registered_bridges.data[i], true);
  int64_t after_setup = sgen_timestamp();
  setup_time = after_setup - start;
  for (int i = 0; i < registered_bridges.size; ++i) {
    ScanData* sd = find_data((GCObject*)registered_bridges.data[i]);
    // A bridge object reached from an earlier one is already in a closed component and needs no
    // walk of its own.
    if (sd->state == INITIAL)
      dfs(sd);
    else
      SGEN_ASSERT_TEXT(sd->state == FINISHED_OFF_STACK, "sd->state == FINISHED_OFF_STACK");
  }
  tarjan_time = sgen_timestamp() - after_setup;
  restore_headers();
}

// The visible colours reached from a colour through colours the client does
// not see, in the order a depth-first walk of other_colors meets them. An
// explicit stack: chains of hidden colours may be as long as the object graph.
// Each frame of the walk stack is two entries: the colour and the position
// of the next colour of its other_colors to look at.
template <typename Visit>
void walk_colors(ColorData* root, DynPtrArray* stack, Visit&& visit) {
  dyn_array_push(stack, root);
  dyn_array_push(stack, (void*)0);
  while (stack->size > 0) {
    auto* color = (ColorData*)stack->data[stack->size - 2];
    intptr_t next = (intptr_t)stack->data[stack->size - 1];
    if (next == color->other_colors.size) {
      stack->size -= 2;
      continue;
    }
    // The position is advanced before descending, so that the walk resumes at the next colour when
    // the pushed frame is popped.
    stack->data[stack->size - 1] = (void*)(next + 1);
    auto* p = (ColorData*)color->other_colors.data[next];
    if (visit(p)) {
      dyn_array_push(stack, p);
      dyn_array_push(stack, (void*)0);
    }
  }
}

// Appends to color_merge_array the visible colours reached from root. The walk passes through
// hidden colours and stops at visible ones, and visited makes each colour count once however many
// paths lead to it.
void gather_xrefs(ColorData* root, DynPtrArray* stack) {
  walk_colors(root, stack, [](ColorData* p) {
    if (p->visited) return false;
    p->visited = 1;
    if (!color_visible_to_client(p)) return true;
    dyn_array_push(&color_merge_array, p);
    return false;
  });
}

// Repeats the walk of gather_xrefs, going on only where a bit is still set, and so clears what
// that walk set without keeping a list of the hidden colours.
void reset_xrefs(ColorData* root, DynPtrArray* stack) {
  walk_colors(root, stack, [](ColorData* p) {
    if (!p->visited) return false;
    p->visited = 0;
    return !color_visible_to_client(p);
  });
}

// Runs in passes over the colours: count the visible ones, build their components, reduce their
// edges to visible targets, then write those edges out. The results go to bridge_processor at the
// end, and processing_after_callback does not free them.
void processing_build_callback_data(int /*generation*/) {
  SGEN_ASSERT_TEXT(bridge_processor->num_sccs == 0 && bridge_processor->num_xrefs == 0,
                   "bridge_processor->num_sccs == 0 && bridge_processor->num_xrefs == 0");
  SGEN_ASSERT_TEXT(!bridge_processor->api_sccs && !bridge_processor->api_xrefs,
                   "!bridge_processor->api_sccs && !bridge_processor->api_xrefs");
  if (!registered_bridges.size) return;
  int64_t start = sgen_timestamp();
  num_sccs = 0;
  bucket_foreach<ColorData>(color_buckets, [](ColorData* cd) { num_sccs += color_visible_to_client(cd); });
  auto** api_sccs = (VexaGCBridgeSCC**)sgen_alloc_internal_dynamic(sizeof(VexaGCBridgeSCC*) * (size_t)num_sccs,
                                                                   INTERNAL_MEM_BRIDGE_DATA, true);
  int api_index = 0;
  bucket_foreach<ColorData>(color_buckets, [&](ColorData* cd) {
    if (!color_visible_to_client(cd)) return;
    SGEN_ASSERT_TEXT(api_index < API_INDEX_MAX, "api_index < API_INDEX_MAX");
    int n = cd->bridges.size;
    auto* scc = (VexaGCBridgeSCC*)sgen_alloc_internal_dynamic(sgen_bridge_scc_size(n), INTERNAL_MEM_BRIDGE_DATA, true);
    scc->is_alive = 0;
    scc->num_objs = n;
    for (int i = 0; i < n; ++i) scc->objs[i] = (GCObject*)cd->bridges.data[i];
    // The index is the component's position in api_sccs, which is how the cross-references name
    // their two ends.
    cd->api_index = api_index;
    api_sccs[api_index++] = scc;
  });
  int64_t t1 = sgen_timestamp();
  scc_setup_time = t1 - start;

  xref_count = 0;
  DynPtrArray walk{};
  bucket_foreach<ColorData>(color_buckets, [&](ColorData* cd) {
    if (!color_visible_to_client(cd)) return;
    dyn_array_empty(&color_merge_array);
    color_merge_array_hash = 0;
    gather_xrefs(cd, &walk);
    // Must come before the copy below, since it follows the same other_colors that gather_xrefs
    // followed.
    reset_xrefs(cd, &walk);
    dyn_array_copy(&cd->other_colors, &color_merge_array);
    xref_count += cd->other_colors.size;
  });
  dyn_array_uninit(&walk);
  int64_t t2 = sgen_timestamp();
  gather_xref_time = t2 - t1;

  auto* api_xrefs = (VexaGCBridgeXRef*)sgen_alloc_internal_dynamic(sizeof(VexaGCBridgeXRef) * (size_t)xref_count,
                                                                  INTERNAL_MEM_BRIDGE_DATA, true);
  int xref_index = 0;
  bucket_foreach<ColorData>(color_buckets, [&](ColorData* src) {
    if (!color_visible_to_client(src)) return;
    for (int i = 0; i < src->other_colors.size; ++i) {
      auto* dest = (ColorData*)src->other_colors.data[i];
      SGEN_ASSERT_TEXT(color_visible_to_client(dest), "color_visible_to_client (dest)");
      api_xrefs[xref_index++] = VexaGCBridgeXRef{src->api_index, dest->api_index};
    }
  });
  if (xref_count != xref_index)
    SGEN_FATAL("* Assertion at %s:%d, condition `%s' not met, function:%s, xref_count is %d but we added %d xrefs\n",
               __FILE__, __LINE__, "xref_count == xref_index", "processing_build_callback_data", xref_count,
               xref_index);
  xref_setup_time = sgen_timestamp() - t2;

  bridge_processor->num_sccs = num_sccs;
  bridge_processor->api_sccs = api_sccs;
  bridge_processor->num_xrefs = xref_count;
  bridge_processor->api_xrefs = api_xrefs;
}


// Takes the counts for the trace message first, then drops the state of this round so that the
// next one starts from empty lists and index 0.
void processing_after_callback(int /*generation*/) {
  int64_t start = sgen_timestamp();
  int bridges = registered_bridges.size, objects = object_data_count, colors = color_data_count;
  int colors_bridged = num_colors_with_bridges;
  dyn_array_empty(&scan_stack);
  dyn_array_empty(&loop_stack);
  dyn_array_empty(&registered_bridges);
  bucket_free_all(&object_buckets);
  object_data_count = 0;
  // The arrays are allocated apart from the records, so they are released while the records can
  // still be visited.
  bucket_foreach<ColorData>(color_buckets, [](ColorData* cd) {
    dyn_array_uninit(&cd->other_colors);
    dyn_array_uninit(&cd->bridges);
  });
  bucket_free_all(&color_buckets);
  color_data_count = 0;
  // The entries point into the colour buckets just freed; a hit on one in the next round would
  // return a dangling colour.
  memset(merge_cache, 0, sizeof merge_cache);
  // Changes the hashes for the next round, so two sets that collided in this one are not bound to
  // collide again. Precise mode compares the sets it shares and keeps the value at 0.
  if (!scc_precise_merge) ++hash_perturb;
  object_index = 0;
  num_colors_with_bridges = 0;
  int64_t cleanup_time = sgen_timestamp() - start;
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_GC,
             "GC_TAR_BRIDGE bridges %d objects %d opaque %d colors %d colors-bridged %d colors-visible %d xref %d "
             "cache-hit %d cache-%s %d cache-miss %d setup %.2fms tarjan %.2fms scc-setup %.2fms gather-xref %.2fms "
             "xref-setup %.2fms cleanup %.2fms",
             bridges, objects, ignored_objects, colors, colors_bridged, num_sccs, xref_count, cache_hits,
             scc_precise_merge ? "abstain" : "semihit", cache_semihits, cache_misses, ms(setup_time), ms(tarjan_time),
             ms(scc_setup_time), ms(gather_xref_time), ms(xref_setup_time), ms(cleanup_time));
  cache_hits = cache_semihits = cache_misses = ignored_objects = 0;
}


void describe_pointer(GCObject* obj) { describe_if_registered(registered_bridges, obj); }

void set_config(const SgenBridgeProcessorConfig* config) {
  scc_precise_merge = config->scc_precise_merge;
  if (scc_precise_merge) hash_perturb = 0;
  disable_non_bridge_scc = config->disable_non_bridge_scc;
}

}  // namespace

// Fills in the processor's callbacks and keeps the pointer for publishing results. The bucket size
// is registered here because bucket_alloc asks the internal allocator for that memory type without
// giving a size.
extern "C" void sgen_tarjan_bridge_init(SgenBridgeProcessor* collector) {
  collector->reset_data = reset_data;
  collector->processing_stw_step = processing_stw_step;
  collector->processing_build_callback_data = processing_build_callback_data;
  collector->processing_after_callback = processing_after_callback;
  collector->class_kind = class_kind;
  collector->register_finalized_object = register_finalized_object;
  collector->describe_pointer = describe_pointer;
  collector->set_config = set_config;
  bridge_processor = collector;
  sgen_register_fixed_internal_mem_type(INTERNAL_MEM_TARJAN_OBJ_BUCKET, BUCKET_SIZE);
}
