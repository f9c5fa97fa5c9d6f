// The second bridge processor: the graph of unreachable objects below the
// registered bridge objects is built in a hash table keyed by object, and
// Kosaraju's two passes find its components. The first pass (world stopped)
// is a depth-first search that records finishing times and reverse edges,
// folding each non-bridge object with exactly one followed reference into its
// target. The second pass (world running, GC lock held) walks the reverse
// edges in decreasing finishing time; components without bridges pass on the
// bridge components that reach them. Object headers are never touched. With
// a dump prefix the first pass also writes the graph as a GEXF file.
//
// Most entries have exactly one source, so a source array keeps a single
// element in its data word and needs no storage. The finishing times are
// unique and below the pass's counter, so the second pass orders entries by
// placing each at its time and closing the gaps the folded entries left,
// instead of sorting. The table's entries come from slabs, in the order the
// first pass makes them, and the table keeps its chains and slabs from one
// collection to the next while it stays about as full.
#include <errno.h>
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
#include "sgen/sgen-hash-table.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-scan-object.h"

namespace {

using namespace sgen_bridge;

// One node of the graph, made when an object is first registered or followed. Pointers to it are
// kept in dfs_stack, in other entries' `srcs` and in the sorted array, so it must stay at its
// address until the second pass ends. The code counts on a new entry being zero: unvisited, no
// finishing time, no sources, not folded.
struct HashEntry {
  int32_t is_bridge;
  // The two views share storage and are never needed together: finishing times are used up by
  // place_by_finishing_time before scc_index is set to -1. Writing scc_index any earlier would
  // destroy the order the second pass depends on.
  union {
    struct {
      uint32_t is_visited : 1;
      uint32_t finishing_time : 31;
    } dfs1;
    int32_t scc_index;
  } v;
  // Set when this entry is folded into its single target, else null. Folded entries leave the
  // table at the end of the first pass, so the second pass meets none.
  HashEntry* forwarded_to;
  // Reverse edges: the entries whose objects refer to this one. An object with two references to
  // the same target appears twice.
  DynPtrArray srcs;
  double weight;
};

struct Scc {
  // Position of this record in `sccs`. The entries' scc_index and the xrefs of other components
  // use this number.
  int32_t index;
  // Position among the components that have bridges, or -1 for one without.
  int32_t api_index;
  int32_t num_bridge_entries;
  // Set while the component is already in the xrefs of the one being built, which keeps duplicates
  // out. It is back to 0 between two calls of dfs2.
  int32_t flag;
  DynPtrArray xrefs;  // SCC indexes stored as pointers
};

// Drops the low three bits, which are equal for 8-byte-aligned objects: 0x1000 and 0x1008 hash to
// 0x200 and 0x201 and so stay neighbours.
uint32_t aligned_addr_hash(const void* key) { return (uint32_t)((uintptr_t)key >> 3); }

SgenBridgeProcessor* bridge_processor;
SgenHashTable hash_table = SGEN_HASH_TABLE_INIT_SLABS(INTERNAL_MEM_BRIDGE_HASH_TABLE, INTERNAL_MEM_BRIDGE_HASH_TABLE_ENTRY,
                                                sizeof(HashEntry), aligned_addr_hash, nullptr);
DynPtrArray registered_bridges, dfs_stack, sccs;
// The last finishing time handed out. It outlives the first pass, since the second sizes its array
// and computes its positions from it.
uint32_t current_time;
char* dump_prefix;
int dump_counter;
bool bridge_accounting_enabled;
int num_registered_bridges, hash_table_size, num_scc_records;  // the last pass's, for its log line
// Running totals over both passes, except max_sccs_links, which is a maximum.
// processing_after_callback sets them back to zero.
int dfs1_passes, dfs2_passes, fist_pass_links, second_pass_links, sccs_links, max_sccs_links, ignored_objects;
int64_t step_2, step_3, step_4, step_5, step_6;

// Steps back from the data part of a table entry to the record around it to read the key. It works
// only on a pointer into the table, not on a copy of a HashEntry.
GCObject* entry_object(const HashEntry* entry) {
  return (GCObject*)((const SgenHashTableEntry*)((const char*)entry - offsetof(SgenHashTableEntry, data)))->key;
}

// Source arrays: capacity 1 means that `data` is the one element itself.
void src_push(DynPtrArray* srcs, HashEntry* src) {
  if (srcs->capacity == 0) {
    *srcs = DynPtrArray{1, 1, (void**)src};
    return;
  }
  if (srcs->capacity == 1) {
    // The element has to be saved before the array is reset, and the reset has to come before
    // growing, because the data word holds an entry's address here and not storage that could be
    // copied or freed.
    void* first = (void*)srcs->data;
    *srcs = DynPtrArray{};
    // Asks for two at once because a capacity of 1 would be read as the inline form.
    dyn_array_grow(srcs, 2);
    srcs->data[0] = first;
    srcs->size = 1;
  }
  dyn_array_push(srcs, src);
}

HashEntry* src_at(const DynPtrArray& srcs, int32_t i) {
  if (srcs.capacity == 1) {
    SGEN_ASSERT_TEXT(i == 0, "x == 0");
    return (HashEntry*)srcs.data;
  }
  return (HashEntry*)srcs.data[i];
}

// The inline form is just forgotten: its data word is an entry of the table, and handing it to
// dyn_array_uninit would treat that entry as array storage.
void src_uninit(DynPtrArray* srcs) {
  if (srcs->capacity == 1)
    *srcs = DynPtrArray{};
  else
    dyn_array_uninit(srcs);
}

HashEntry* get_hash_entry(GCObject* obj) { return (HashEntry*)sgen_hash_table_lookup_or_add(&hash_table, obj); }

// The end of entry's forwarding chain; the chain is shortened on the way.
HashEntry* resolve_forwarding(HashEntry* entry) {
  HashEntry* end = entry;
  while (end->forwarded_to) end = end->forwarded_to;
  // Points the entries passed directly at the end. With A to B to C to D, A and B are set to D and
  // the loop stops at C, which already leads there.
  while (entry->forwarded_to && entry->forwarded_to != end) {
    HashEntry* next = entry->forwarded_to;
    entry->forwarded_to = end;
    entry = next;
  }
  return end;
}


// The entry a reference leads to, or null when it is not followed.
HashEntry* follow(GCObject* obj) {
  // A forwarded or live object survives anyway, so it matters only if it is already an entry.
  // Registered objects are entered before the search starts, so they pass this test. The lookup
  // uses the copy's address.
  if (GCObject* copy = sgen_object_is_forwarded(obj)) {
    obj = copy;
    if (!sgen_hash_table_lookup(&hash_table, obj)) return nullptr;
  } else if (sgen_object_is_live(obj) && !sgen_hash_table_lookup(&hash_table, obj)) {
    return nullptr;
  }
  // An opaque target is not counted as followed either, so a non-bridge object with one opaque and
  // one ordinary reference can still be folded into the ordinary one.
  if (sgen_client_vtable_get_gc_bits(vtable_of(obj)) & SGEN_GC_BIT_BRIDGE_OPAQUE_OBJECT) {
    ++ignored_objects;
    return nullptr;
  }
  return resolve_forwarding(get_hash_entry(obj));
}


// Scans an entry on its first visit and goes on into the target as long as entries can be folded,
// then records `src` at the entry where it stopped. If X refers to A, and A and B each have one
// followed reference, A to B and B to C, then X becomes a source of C.
void visit_entry(HashEntry* entry, HashEntry* src) {
  for (;;) {
    SGEN_ASSERT_TEXT(!entry->forwarded_to, "!obj_entry->v.dfs1.forwarded_to");
    if (entry->v.dfs1.is_visited) break;
    entry->v.dfs1.is_visited = 1;
    dyn_array_push(&dfs_stack, entry);
    // A null on top of an entry marks its end. It surfaces once everything pushed above it has
    // been handled, which is when the entry gets its finishing time. A folded entry keeps its
    // marker and so uses up a time too.
    dyn_array_push(&dfs_stack, nullptr);
    int followed = 0;
    foreach_reference(entry_object(entry), [&](GCObject* ref) {
      HashEntry* dst = follow(ref);
      if (!dst) return;
      // Pushed as source then target, so dfs1 pops the target first. A null in the target's place
      // is what tells a marker from an edge.
      dyn_array_push(&dfs_stack, entry);
      dyn_array_push(&dfs_stack, dst);
      ++followed;
    });
    // A bridge is never folded, since it must be reported itself. The edges pushed above stay on
    // the stack for dfs1. `followed` counts references, so two fields with the same target also
    // prevent folding.
    if (entry->is_bridge || followed != 1) break;
    // Takes the single edge back off the stack, as folding replaces it.
    auto* dst = (HashEntry*)dyn_array_pop(&dfs_stack);
    auto* again = (HashEntry*)dyn_array_pop(&dfs_stack);
    SGEN_ASSERT_TEXT(again == entry, "obj_entry_again == obj_entry");
    SGEN_ASSERT_TEXT(!dst->forwarded_to, "!dst_entry->v.dfs1.forwarded_to");
    // The target can resolve to the entry itself, as when A and B refer to each other: A is folded
    // into B, and B's reference to A then leads to B. Forwarding B to itself would make
    // resolve_forwarding loop forever. The self edge is dropped.
    if (dst == entry) break;
    entry->forwarded_to = dst;
    entry = dst;
  }
  // Null for a root, which was not reached through a reference. Sources are added only to entries
  // already visited and not folded, so a folded entry has none to move.
  if (src) {
    SGEN_ASSERT(!entry->forwarded_to);
    src_push(&entry->srcs, src);
  }
}

// Searches from one root with an explicit stack, so deep object graphs do not use up the thread's
// stack. A root that an earlier search has visited gets no new scan and no second finishing time.
void dfs1(HashEntry* root) {
  SGEN_ASSERT_TEXT(dfs_stack.size == 0, "dyn_array_ptr_size (&dfs_stack) == 0");
  dyn_array_push(&dfs_stack, nullptr);
  dyn_array_push(&dfs_stack, root);
  while (dfs_stack.size > 0) {
    ++dfs1_passes;
    auto* entry = (HashEntry*)dyn_array_pop(&dfs_stack);
    if (!entry) {
      auto* finished = (HashEntry*)dyn_array_pop(&dfs_stack);
      SGEN_ASSERT_TEXT(finished->v.dfs1.finishing_time == 0, "entry->v.dfs1.finishing_time == 0");
      // Computed in 64 bits so that the range check sees the true value before it goes into the
      // 31-bit field.
      uint64_t t = (uint64_t)current_time + 1;
      SGEN_ASSERT_TEXT(t > 0 && t <= INT32_MAX, "t > 0 && t <= G_MAXINT32");
      finished->v.dfs1.finishing_time = (uint32_t)t;
      current_time = (uint32_t)t;
      continue;
    }
    auto* src = (HashEntry*)dyn_array_pop(&dfs_stack);
    SGEN_ASSERT_TEXT(!src || !src->forwarded_to, "!src->v.dfs1.forwarded_to");
    // Resolved again because the target may have been folded after this edge was pushed.
    visit_entry(resolve_forwarding(entry), src);
  }
}

// Runs after folded entries have been removed, so the file shows the reduced graph. Object
// addresses serve as node ids and tie the edges to the nodes. If the file can't be opened, a
// warning is printed and the collection goes on.
void dump_graph() {
  char path[1024];
  // The counter advances even when opening fails, so each attempt has its own number.
  snprintf(path, sizeof path, "%s.%d.gexf", dump_prefix, dump_counter++);
  FILE* file = fopen(path, "w");
  if (!file) {
    fprintf(stderr, "Warning: Could not open bridge dump file `%s` for writing: %s\n", path, strerror(errno));
    return;
  }
  fprintf(file,
          "<gexf xmlns=\"http://www.gexf.net/1.2draft\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
          "xsi:schemaLocation=\"http://www.gexf.net/1.2draft http://www.gexf.net/1.2draft/gexf.xsd\" "
          "version=\"1.2\">\n");
  fprintf(file,
          "<graph defaultedgetype=\"directed\">\n<attributes class=\"node\">\n<attribute id=\"0\" title=\"class\" "
          "type=\"string\"/>\n<attribute id=\"1\" title=\"bridge\" type=\"boolean\"/>\n</attributes>\n");
  fprintf(file, "<nodes>\n");
  sgen_hash_table_foreach(&hash_table, [&](void* key, void* data) {
    GCVTable vt = vtable_of((GCObject*)key);
    fprintf(file,
            "<node id=\"%p\"><attvalues><attvalue for=\"0\" value=\"%s.%s\"/><attvalue for=\"1\" "
            "value=\"%s\"/></attvalues></node>\n",
            key, sgen_client_vtable_get_namespace(vt), sgen_client_vtable_get_name(vt),
            ((HashEntry*)data)->is_bridge ? "true" : "false");
  });
  fprintf(file, "</nodes>\n<edges>\n");
  int edge_id = 0;
  sgen_hash_table_foreach(&hash_table, [&](void* key, void* data) {
    auto* entry = (HashEntry*)data;
    for (int i = 0; i < entry->srcs.size; ++i)
      fprintf(file, "<edge id=\"%d\" source=\"%p\" target=\"%p\"/>\n", edge_id++,
              (void*)entry_object(src_at(entry->srcs, i)), key);
  });
  fprintf(file, "</edges>\n</graph></gexf>\n");
  fclose(file);
}

void register_finalized_object(GCObject* obj) {
  SGEN_ASSERT_TEXT(sgen_need_bridge_processing(), "sgen_need_bridge_processing ()");
  // Registering an object twice does no harm: both registrations find the same entry, and the
  // second search finds it visited.
  dyn_array_push(&registered_bridges, obj);
}

void reset_data() { dyn_array_empty(&registered_bridges); }

void processing_stw_step() {
  if (!registered_bridges.size) return;
  int64_t start = sgen_timestamp();
  dyn_array_empty(&dfs_stack);
  current_time = 0;
  // All bridges are marked before the first search. Were this merged with the next loop, a bridge
  // reached from an earlier root could be folded away as an ordinary object, or skipped as live
  // and unknown.
  for (int i = 0; i < registered_bridges.size; ++i)
    get_hash_entry((GCObject*)registered_bridges.data[i])->is_bridge = 1;
  for (int i = 0; i < registered_bridges.size; ++i)
    dfs1(resolve_forwarding(get_hash_entry((GCObject*)registered_bridges.data[i])));
  // Nothing kept still points at a removed entry: sources are never folded ones, the stack is
  // empty, and only other folded entries forward to them.
  sgen_hash_table_foreach_remove(&hash_table, [](void*, void* data) {
    auto* entry = (HashEntry*)data;
    if (!entry->forwarded_to) return false;
    SGEN_ASSERT_TEXT(entry->srcs.size == 0, "dyn_array_ptr_size (&entry->srcs) == 0");
    src_uninit(&entry->srcs);
    return true;
  });
  step_2 = sgen_timestamp() - start;
  if (dump_prefix) dump_graph();
}

// The table's entries, highest finishing time first, in `slots` (one per
// time handed out, `current_time` of them): each entry is placed at its
// time, then the gaps of the entries folded away are closed. Answers the
// entries placed.
int place_by_finishing_time(HashEntry** slots) {
  int placed = 0;
  sgen_hash_table_foreach(&hash_table, [&](void*, void* data) {
    auto* entry = (HashEntry*)data;
    uint32_t t = entry->v.dfs1.finishing_time;
    SGEN_ASSERT_TEXT(t > 0, "entry->v.dfs1.finishing_time > 0");
    SGEN_ASSERT_TEXT(t <= current_time && !slots[current_time - t], "finishing times are unique");
    fist_pass_links += entry->srcs.size;
    slots[current_time - t] = entry;
    ++placed;
  });
  int j = 0;
  for (uint32_t i = 0; i < current_time; ++i)
    if (slots[i]) slots[j++] = slots[i];
  return placed;
}

Scc* scc_at(int32_t index) { return (Scc*)sccs.data[index]; }

void add_xref(Scc* current, Scc* src) {
  src->flag = 1;
  dyn_array_push(&current->xrefs, (void*)(intptr_t)src->index);
}

// `from` (an earlier component) reaches the current one.
void note_reaching_scc(Scc* current, Scc* from) {
  SGEN_ASSERT_TEXT(from != current, "src != dst");
  SGEN_ASSERT_TEXT(from->index != current->index, "src->index != dst->index");
  // A component with bridges stands for whatever reaches it, so only the link to it is recorded
  // and its own xrefs are not copied.
  if (from->num_bridge_entries) {
    if (!from->flag) add_xref(current, from);
    return;
  }
  // A component without bridges is not reported, so its xrefs are passed on. If bridge X reaches
  // N, which has no bridge, and N reaches bridge Y, then N holds X and hands it to Y. Only
  // components with bridges ever get into xrefs, so one level is enough.
  for (int i = 0; i < from->xrefs.size; ++i) {
    Scc* bridge_scc = scc_at((int32_t)(intptr_t)from->xrefs.data[i]);
    SGEN_ASSERT_TEXT(bridge_scc->num_bridge_entries, "bridge_scc->num_bridge_entries");
    if (!bridge_scc->flag) add_xref(current, bridge_scc);
  }
}

// Collects into `current` the unclaimed entries that reach `root`. An entry may be pushed several
// times; what happens is decided when it is popped, and one already in `current` is ignored.
void dfs2(HashEntry* root, Scc* current) {
  SGEN_ASSERT_TEXT(dfs_stack.size == 0, "dyn_array_ptr_size (&dfs_stack) == 0");
  dyn_array_push(&dfs_stack, root);
  while (dfs_stack.size > 0) {
    ++dfs2_passes;
    auto* entry = (HashEntry*)dfs_stack.data[--dfs_stack.size];
    if (entry->v.scc_index == -1) {
      entry->v.scc_index = current->index;
      if (entry->is_bridge) ++current->num_bridge_entries;
      for (int i = 0; i < entry->srcs.size; ++i) dyn_array_push(&dfs_stack, src_at(entry->srcs, i));
    } else if (entry->v.scc_index != current->index) {
      note_reaching_scc(current, scc_at(entry->v.scc_index));
    }
  }
  // The flags set during this search belong exactly to the components in current->xrefs. One left
  // set would make a later component lose its link.
  for (int i = 0; i < current->xrefs.size; ++i) {
    Scc* bridge_scc = scc_at((int32_t)(intptr_t)current->xrefs.data[i]);
    SGEN_ASSERT_TEXT(bridge_scc->flag, "bridge_scc->flag");
    bridge_scc->flag = 0;
  }
}

// Shares each object's weight evenly among its sources, for the log only. It needs `srcs` intact,
// so it runs before they are released. Sizes of folded objects are not included.
void account_weights(HashEntry** sorted, int n) {
  // Goes from the lowest finishing time up, so that outside cycles an entry has received its
  // targets' shares before it passes its own weight on. A 48-byte object with two sources and no
  // weight from below adds 24 to each.
  for (int i = n - 1; i >= 0; --i) {
    HashEntry* entry = sorted[i];
    GCObject* obj = entry_object(entry);
    entry->weight += (double)sgen_client_par_object_get_size(vtable_of(obj), obj);
    for (int j = 0; j < entry->srcs.size; ++j)
      src_at(entry->srcs, j)->weight += entry->weight / entry->srcs.size;
  }
  for (int i = 0; i < n; ++i) {
    if (!sorted[i]->is_bridge) continue;
    GCObject* obj = entry_object(sorted[i]);
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_GC, "OBJECT %s::%s (%p) weight %f",
               sgen_client_vtable_get_namespace(vtable_of(obj)), sgen_client_vtable_get_name(vtable_of(obj)),
               (void*)obj, sorted[i]->weight);
  }
}

// Turns the components into the arrays the callback receives. Counting comes first because it
// fixes both array sizes and the api indexes that the later loops use.
void build_results() {
  int num_sccs = 0, num_xrefs = 0;
  for (int i = 0; i < sccs.size; ++i) {
    Scc* scc = scc_at(i);
    SGEN_ASSERT_TEXT(scc->index == i, "scc->index == i");
    sccs_links += scc->xrefs.size;
    if (scc->xrefs.size > max_sccs_links) max_sccs_links = scc->xrefs.size;
    if (!scc->num_bridge_entries) continue;
    // Leaves no gaps for components without bridges: if component 1 of 0, 1 and 2 has none, 0
    // becomes 0 and 2 becomes 1.
    scc->api_index = num_sccs++;
    num_xrefs += scc->xrefs.size;
  }
  auto** api_sccs = (VexaGCBridgeSCC**)sgen_alloc_internal_dynamic(sizeof(VexaGCBridgeSCC*) * (size_t)num_sccs,
                                                                   INTERNAL_MEM_BRIDGE_DATA, true);
  for (int i = 0; i < sccs.size; ++i) {
    Scc* scc = scc_at(i);
    if (!scc->num_bridge_entries) continue;
    auto* api = (VexaGCBridgeSCC*)sgen_alloc_internal_dynamic(sgen_bridge_scc_size(scc->num_bridge_entries),
                                                              INTERNAL_MEM_BRIDGE_DATA, true);
    api->is_alive = 0;
    api->num_objs = 0;  // counted up while the objects are placed
    api_sccs[scc->api_index] = api;
  }
  // The objects come from the table and not from the registration list, so one registered twice is
  // placed once and the count ends at the num_bridge_entries the block was sized for.
  sgen_hash_table_foreach(&hash_table, [&](void* key, void* data) {
    auto* entry = (HashEntry*)data;
    if (!entry->is_bridge) return;
    VexaGCBridgeSCC* api = api_sccs[scc_at(entry->v.scc_index)->api_index];
    api->objs[api->num_objs++] = (GCObject*)key;
  });
  auto* api_xrefs = (VexaGCBridgeXRef*)sgen_alloc_internal_dynamic(sizeof(VexaGCBridgeXRef) * (size_t)num_xrefs,
                                                                  INTERNAL_MEM_BRIDGE_DATA, true);
  int k = 0;
  for (int i = 0; i < sccs.size; ++i) {
    Scc* dst = scc_at(i);
    if (!dst->num_bridge_entries) continue;
    for (int j = 0; j < dst->xrefs.size; ++j) {
      Scc* src = scc_at((int32_t)(intptr_t)dst->xrefs.data[j]);
      // Both indexes are valid here, since `dst` was checked above and xrefs name only components
      // with bridges.
      api_xrefs[k++] = VexaGCBridgeXRef{src->api_index, dst->api_index};
    }
  }
  // The arrays now belong to the bridge processor. Its fields must be empty again before the next
  // call of processing_build_callback_data, which asserts it.
  bridge_processor->num_sccs = num_sccs;
  bridge_processor->api_sccs = api_sccs;
  bridge_processor->num_xrefs = num_xrefs;
  bridge_processor->api_xrefs = api_xrefs;
}

void processing_build_callback_data(int /*generation*/) {
  SGEN_ASSERT_TEXT(bridge_processor->num_sccs == 0 && bridge_processor->num_xrefs == 0,
                   "bridge_processor->num_sccs == 0 && bridge_processor->num_xrefs == 0");
  SGEN_ASSERT_TEXT(!bridge_processor->api_sccs && !bridge_processor->api_xrefs,
                   "!bridge_processor->api_sccs && !bridge_processor->api_xrefs");
  if (!registered_bridges.size) return;
  SGEN_ASSERT_TEXT(vexa_bridge_processing_in_progress, "vexa_bridge_processing_in_progress");
  int64_t t0 = sgen_timestamp();
  int n = (int)hash_table.num_entries;
  // Sized by the times handed out and not by the entries, because folded entries used up times
  // too. The same byte count is needed again to free the array.
  size_t sorted_bytes = sizeof(HashEntry*) * (size_t)(current_time ? current_time : 1);
  auto** sorted = (HashEntry**)sgen_alloc_internal_dynamic(sorted_bytes, INTERNAL_MEM_BRIDGE_DATA, true);
  int j = place_by_finishing_time(sorted);
  SGEN_ASSERT_TEXT(j == (int)hash_table.num_entries, "j == hash_table.num_entries");
  hash_table_size = n;
  // Overwrites the finishing times, so it must wait until the entries have been placed. -1 means
  // not yet in a component.
  for (int i = 0; i < n; ++i) sorted[i]->v.scc_index = -1;
  int64_t t1 = sgen_timestamp();
  step_3 = t1 - t0;

  // An entry still unclaimed at its turn starts a new component. The order guarantees that any
  // other component its search runs into is already finished.
  for (int i = 0; i < n; ++i) {
    if (sorted[i]->v.scc_index != -1) continue;
    auto* scc = (Scc*)sgen_alloc_internal_dynamic(sizeof(Scc), INTERNAL_MEM_BRIDGE_DATA, true);
    *scc = Scc{sccs.size, -1, 0, 0, {}};
    dyn_array_push(&sccs, scc);
    dfs2(sorted[i], scc);
  }
  if (bridge_accounting_enabled) account_weights(sorted, n);
  for (int i = 0; i < n; ++i) second_pass_links += sorted[i]->srcs.size;
  int64_t t2 = sgen_timestamp();
  step_4 = t2 - t1;
  dyn_array_uninit(&dfs_stack);

  build_results();
  int64_t t3 = sgen_timestamp();
  step_5 = t3 - t2;

  // The records can go now, as the results hold their own copies of what they need.
  for (int i = 0; i < sccs.size; ++i) {
    dyn_array_uninit(&scc_at(i)->xrefs);
    sgen_free_internal_dynamic(scc_at(i), sizeof(Scc), INTERNAL_MEM_BRIDGE_DATA);
  }
  num_scc_records = sccs.size;
  dyn_array_uninit(&sccs);
  // Must come before the table is emptied, since the array headers lie inside the entries.
  for (int i = 0; i < n; ++i) src_uninit(&sorted[i]->srcs);
  sgen_free_internal_dynamic(sorted, sorted_bytes, INTERNAL_MEM_BRIDGE_DATA);
  // The chains and slabs stay for the next collection unless this one left
  // the chains mostly empty.
  if (hash_table.num_entries >= hash_table.size / 2)
    sgen_hash_table_clear(&hash_table);
  else
    sgen_hash_table_clean(&hash_table);
  // Saved before the list is emptied, because the log line is written later.
  num_registered_bridges = registered_bridges.size;
  dyn_array_empty(&registered_bridges);
  step_6 = sgen_timestamp() - t3;
}


void processing_after_callback(int /*generation*/) {
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_GC,
             "GC_NEW_BRIDGE num-objects %d num_hash_entries %d sccs size %d init %.2fms df1 %.2fms sort %.2fms dfs2 "
             "%.2fms setup-cb %.2fms free-data %.2fms links %d/%d/%d/%d dfs passes %d/%d ignored %d",
             num_registered_bridges, hash_table_size, num_scc_records, 0.0, ms(step_2), ms(step_3), ms(step_4), ms(step_5),
             ms(step_6), fist_pass_links, second_pass_links, sccs_links, max_sccs_links, dfs1_passes, dfs2_passes,
             ignored_objects);
  // Done whether or not the line above is logged, so that the totals cover one round of
  // processing. The step times need no reset, as they are overwritten and not added to.
  fist_pass_links = second_pass_links = sccs_links = max_sccs_links = dfs1_passes = dfs2_passes = ignored_objects = 0;
}


void describe_pointer(GCObject* obj) {
  describe_if_registered(registered_bridges, obj);
  auto* entry = (HashEntry*)sgen_hash_table_lookup(&hash_table, obj);
  if (!entry) return;
  printf("Bridge hash table entry %p:\n", (void*)entry);
  printf("  is bridge: %d\n", (int)entry->is_bridge);
  // The visited bit has a meaning only until the second pass stores component indexes in the same
  // word.
  printf("  is visited: %d\n", (int)entry->v.dfs1.is_visited);
}

void set_config(const SgenBridgeProcessorConfig* config) {
  bridge_accounting_enabled = config->accounting;
  // The prefix is a private copy, so the old one is released first and the caller keeps its own
  // string. A null prefix turns dumping off.
  vexaeg_g_free(dump_prefix);
  dump_prefix = config->dump_prefix ? vexaeg_g_strdup(config->dump_prefix) : nullptr;
}

}  // namespace

extern "C" void sgen_new_bridge_init(SgenBridgeProcessor* collector) {
  collector->reset_data = reset_data;
  collector->processing_stw_step = processing_stw_step;
  collector->processing_build_callback_data = processing_build_callback_data;
  collector->processing_after_callback = processing_after_callback;
  collector->class_kind = class_kind;
  collector->register_finalized_object = register_finalized_object;
  collector->describe_pointer = describe_pointer;
  collector->set_config = set_config;
  // Kept because build_results publishes through it, so this must run before any processing.
  bridge_processor = collector;
}
