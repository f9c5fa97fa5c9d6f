// The bridge front end: the choice of processor, the embedding's callbacks,
// the bridge options, the steps each collection runs, the optional check of
// the active processor against a second one, and the built-in test bridge
// that the "bridge=" debug option installs.
//
// Locking: everything here except vexa_gc_wait_for_bridge_processing_internal
// runs on the collecting thread under the GC lock. The order is: GC lock, then
// an embedding's own lock taken inside its callbacks, then the interruption
// mutex, then the suspend lock. The cross-reference callback therefore must
// not take the GC lock, allocate managed memory or add toggle references.
#include "sgen/sgen-bridge.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "eglib/glib.h"
#include "eglib/vexa-logger.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-finalization.h"
#include "sgen/sgen-gchandles.h"
#include "sgen/sgen-hash-table.h"
#include "sgen/sgen-internal.h"

extern "C" {
// The callbacks in force. They are copied from pending_bridge_callbacks under the GC lock by
// sgen_init_bridge; a null cross_references means bridge processing is off.
VexaGCBridgeCallbacks vexa_bridge_callbacks;
// Set by the stop-the-world step and cleared as the last act of sgen_bridge_processing_finish.
// Waiting threads read it without the lock.
int32_t vexa_bridge_processing_in_progress;
}

namespace {

enum { BRIDGE_PROCESSOR_NEW = 1, BRIDGE_PROCESSOR_TARJAN = 2 };

// All zero until sgen_init_bridge fills it; reset_data doubles as the mark that it has started.
SgenBridgeProcessor bridge_processor;
// Stays zero unless "bridge-compare-to=" names a processor. While installed, it is driven through
// the same steps as the active one.
SgenBridgeProcessor compare_to_bridge_processor;
int bridge_processor_selection = BRIDGE_PROCESSOR_TARJAN;
// Collected from the options and handed to the active processor once, when it is created.
SgenBridgeProcessorConfig bridge_processor_config;
VexaGCBridgeCallbacks pending_bridge_callbacks;
// Class name for the test bridge, an owned copy; null makes every class an ordinary transparent
// one.
char* bridge_class;
int64_t world_stopped_step_time;

bool bridge_processor_started() { return bridge_processor.reset_data != nullptr; }
bool compare_processor_installed() { return compare_to_bridge_processor.reset_data != nullptr; }

void init_bridge_processor(SgenBridgeProcessor* processor, int selection) {
  // Clearing first leaves any optional entry that the chosen init does not fill null; set_config
  // and describe_pointer are tested for null before use.
  memset(processor, 0, sizeof *processor);
  switch (selection) {
    case BRIDGE_PROCESSOR_NEW:
      sgen_new_bridge_init(processor);
      break;
    case BRIDGE_PROCESSOR_TARJAN:
      sgen_tarjan_bridge_init(processor);
      break;
    default:
      SGEN_UNREACHABLE();
  }
}

constexpr const char* kOldWarning =
    "The 'old' bridge processor implementation is no longer supported, falling back to the 'new' bridge.";

// The selection a name stands for, 0 when it names none.
int selection_for(const char* name) {
  if (!strcmp(name, "new")) return BRIDGE_PROCESSOR_NEW;
  if (!strcmp(name, "tarjan")) return BRIDGE_PROCESSOR_TARJAN;
  if (!strcmp(name, "old")) {
    vexaeg_g_warning("%s", kOldWarning);
    // The retired name is accepted with a warning, so an existing setting still yields a working
    // selection.
    return BRIDGE_PROCESSOR_NEW;
  }
  return 0;
}

void set_dump_prefix(const char* prefix) {
  // The config owns its prefix, so a repeated option frees the earlier copy, and the last one
  // wins.
  vexaeg_g_free(bridge_processor_config.dump_prefix);
  bridge_processor_config.dump_prefix = vexaeg_g_strdup(prefix);
}

void install_test_bridge(const char* value) {
  vexaeg_g_free(bridge_class);
  pending_bridge_callbacks.bridge_version = 5;
  pending_bridge_callbacks.bridge_class_kind = bridge_test_bridge_class_kind;
  pending_bridge_callbacks.is_bridge_object = bridge_test_is_bridge_object;
  pending_bridge_callbacks.cross_references = value[0] == '3'   ? bridge_test_positive_status
                                              : value[0] == '2' ? bridge_test_cross_reference2
                                                                : bridge_test_cross_reference;
  // A leading 2 or 3 selects the callback and is not part of the class name: "2Foo" installs
  // bridge_test_cross_reference2 for class Foo, while plain "Foo" gets the default callback. A
  // name that itself begins with either digit must therefore be given with a selector in front.
  bridge_class = vexaeg_g_strdup(value[0] == '2' || value[0] == '3' ? value + 1 : value);
}


// The low three bits are dropped because aligned addresses share them and they would not spread
// the entries.
uint32_t address_hash(const void* key) { return (uint32_t)((uintptr_t)key >> 3); }
uint32_t index_hash(const void* key) { return (uint32_t)(uintptr_t)key; }

// Orders by source and then by destination, so two lists with the same edges come out identical
// after sorting.
bool compare_xrefs(const VexaGCBridgeXRef& a, const VexaGCBridgeXRef& b) {
  if (a.src_scc_index != b.src_scc_index) return a.src_scc_index < b.src_scc_index;
  return a.dst_scc_index < b.dst_scc_index;
}

// The comparison renumbers and sorts edges, so it works on copies and leaves the processors' own
// arrays as they were. The caller frees the copy with the same count.
VexaGCBridgeXRef* copy_xrefs(const VexaGCBridgeXRef* xrefs, int n) {
  auto* copy = (VexaGCBridgeXRef*)sgen_alloc_internal_dynamic(sizeof(VexaGCBridgeXRef) * (size_t)n,
                                                              INTERNAL_MEM_BRIDGE_DEBUG, true);
  if (n) memcpy(copy, xrefs, sizeof(VexaGCBridgeXRef) * (size_t)n);
  return copy;
}

}  // namespace

extern "C" void sgen_bridge_free_callback_data(SgenBridgeProcessor* processor) {
  // The components are freed before the array that points to them. The size of each is recomputed
  // from num_objs, so that field must still hold the value it was allocated with when the callback
  // returns.
  for (int i = 0; i < processor->num_sccs; ++i)
    sgen_free_internal_dynamic(processor->api_sccs[i], sgen_bridge_scc_size(processor->api_sccs[i]->num_objs),
                               INTERNAL_MEM_BRIDGE_DATA);
  if (processor->api_sccs)
    sgen_free_internal_dynamic(processor->api_sccs, sizeof(VexaGCBridgeSCC*) * (size_t)processor->num_sccs,
                               INTERNAL_MEM_BRIDGE_DATA);
  if (processor->api_xrefs)
    sgen_free_internal_dynamic(processor->api_xrefs, sizeof(VexaGCBridgeXRef) * (size_t)processor->num_xrefs,
                               INTERNAL_MEM_BRIDGE_DATA);
  // Resetting the counts and pointers makes a second call do nothing and lets the next collection
  // start from empty results.
  processor->num_sccs = 0;
  processor->api_sccs = nullptr;
  processor->num_xrefs = 0;
  processor->api_xrefs = nullptr;
}

// The two processors must agree on the partition of the bridge objects and,
// up to the numbering of the components, on the cross-references.
extern "C" void sgen_compare_bridge_processor_results(SgenBridgeProcessor* a, SgenBridgeProcessor* b) {
  // Equal counts are needed further down, where a's edge count bounds the walk over both edge
  // arrays.
  if (a->num_sccs != b->num_sccs) SGEN_FATAL("SCCS count expected %d but got %d", a->num_sccs, b->num_sccs);
  if (a->num_xrefs != b->num_xrefs) SGEN_FATAL("XREFS count expected %d but got %d", a->num_xrefs, b->num_xrefs);
  SgenHashTable obj_to_a_scc =
      SGEN_HASH_TABLE_INIT(INTERNAL_MEM_BRIDGE_DEBUG, INTERNAL_MEM_BRIDGE_DEBUG, sizeof(int32_t), address_hash, nullptr);
  for (int32_t i = 0; i < a->num_sccs; ++i) {
    VexaGCBridgeSCC* scc = a->api_sccs[i];
    SGEN_ASSERT_TEXT(scc->num_objs > 0, "scc->num_objs > 0");
    for (int j = 0; j < scc->num_objs; ++j) {
      // An object found in two components of a, or twice in one, fails here. The table then gives
      // the component index in a for each bridge object.
      bool new_entry = sgen_hash_table_replace(&obj_to_a_scc, scc->objs[j], &i, nullptr);
      SGEN_ASSERT(new_entry);
    }
  }
  SgenHashTable b_to_a =
      SGEN_HASH_TABLE_INIT(INTERNAL_MEM_BRIDGE_DEBUG, INTERNAL_MEM_BRIDGE_DEBUG, sizeof(int32_t), index_hash, nullptr);
  for (int32_t i = 0; i < b->num_sccs; ++i) {
    VexaGCBridgeSCC* scc = b->api_sccs[i];
    if (scc->num_objs == 0) continue;
    // The first object picks the matching component of a. Equal sizes, and every other object
    // mapping to that same component, then show that the two hold the same objects.
    auto* a_scc_index_ptr = (int32_t*)sgen_hash_table_lookup(&obj_to_a_scc, scc->objs[0]);
    SGEN_ASSERT(a_scc_index_ptr);
    int32_t a_scc_index = *a_scc_index_ptr;
    VexaGCBridgeSCC* a_scc = a->api_sccs[a_scc_index];
    SGEN_ASSERT(a_scc->num_objs == scc->num_objs);
    for (int j = 1; j < scc->num_objs; ++j) {
      a_scc_index_ptr = (int32_t*)sgen_hash_table_lookup(&obj_to_a_scc, scc->objs[j]);
      SGEN_ASSERT(a_scc_index_ptr);
      SGEN_ASSERT(*a_scc_index_ptr == a_scc_index);
    }
    // Remembers which component of a this one of b corresponds to, for translating the edges.
    sgen_hash_table_replace(&b_to_a, (void*)(uintptr_t)i, &a_scc_index, nullptr);
  }
  VexaGCBridgeXRef* a_xrefs = copy_xrefs(a->api_xrefs, a->num_xrefs);
  VexaGCBridgeXRef* b_xrefs = copy_xrefs(b->api_xrefs, b->num_xrefs);
  for (int i = 0; i < b->num_xrefs; ++i) {
    VexaGCBridgeXRef* xref = &b_xrefs[i];
    // An edge from a component to itself is not a valid result.
    SGEN_ASSERT(xref->src_scc_index != xref->dst_scc_index);
    auto* scc_index_ptr = (int32_t*)sgen_hash_table_lookup(&b_to_a, (void*)(uintptr_t)xref->src_scc_index);
    SGEN_ASSERT(scc_index_ptr);
    // Rewrites b's edges in a's numbering. If a has X as 0 and Y as 1 while b has Y as 0 and X as
    // 1, then b's edge 1 to 0 becomes 0 to 1 and can be compared directly.
    xref->src_scc_index = *scc_index_ptr;
    scc_index_ptr = (int32_t*)sgen_hash_table_lookup(&b_to_a, (void*)(uintptr_t)xref->dst_scc_index);
    SGEN_ASSERT(scc_index_ptr);
    xref->dst_scc_index = *scc_index_ptr;
  }
  std::sort(a_xrefs, a_xrefs + a->num_xrefs, compare_xrefs);
  std::sort(b_xrefs, b_xrefs + a->num_xrefs, compare_xrefs);
  // Both lists are sorted and use one numbering, so a position-by-position comparison is enough.
  for (int i = 0; i < a->num_xrefs; ++i) {
    SGEN_ASSERT(a_xrefs[i].src_scc_index == b_xrefs[i].src_scc_index);
    SGEN_ASSERT(a_xrefs[i].dst_scc_index == b_xrefs[i].dst_scc_index);
  }
  sgen_hash_table_clean(&obj_to_a_scc);
  sgen_hash_table_clean(&b_to_a);
  sgen_free_internal_dynamic(a_xrefs, sizeof(VexaGCBridgeXRef) * (size_t)a->num_xrefs, INTERNAL_MEM_BRIDGE_DEBUG);
  sgen_free_internal_dynamic(b_xrefs, sizeof(VexaGCBridgeXRef) * (size_t)b->num_xrefs, INTERNAL_MEM_BRIDGE_DEBUG);
}

namespace {

bool is_bridge_object_dead(GCObject* obj, void* data) {
  auto* alive = (uint8_t*)sgen_hash_table_lookup((SgenHashTable*)data, obj);
  // An object absent from the table was not part of this round's results, so its links are kept;
  // just those recorded with a zero flag count as dead.
  return alive && !*alive;
}

// The old generation's links are cleared after a minor collection too: the
// bridge objects were copied during it, and a nursery object's copy has left
// the nursery, where the nursery pass no longer looks.
void clear_dead_links(SgenHashTable* alive) {
  sgen_null_links_if(is_bridge_object_dead, alive, GENERATION_NURSERY, false);
  sgen_null_links_if(is_bridge_object_dead, alive, GENERATION_NURSERY, true);
  sgen_null_links_if(is_bridge_object_dead, alive, GENERATION_OLD, false);
  sgen_null_links_if(is_bridge_object_dead, alive, GENERATION_OLD, true);
}

void hand_results_to_callback() {
  // The callback comes first because it decides the is_alive flags read below. The arrays stay
  // owned by the processor and are freed once this function returns, so the embedding cannot keep
  // pointers to them.
  vexa_bridge_callbacks.cross_references(bridge_processor.num_sccs, bridge_processor.api_sccs,
                                         bridge_processor.num_xrefs, bridge_processor.api_xrefs);
  // Compares membership and edges, not the is_alive flags, and must run before the results are
  // freed.
  if (compare_processor_installed()) sgen_compare_bridge_processor_results(&bridge_processor, &compare_to_bridge_processor);
  SgenHashTable alive = SGEN_HASH_TABLE_INIT(INTERNAL_MEM_BRIDGE_ALIVE_HASH_TABLE,
                                             INTERNAL_MEM_BRIDGE_ALIVE_HASH_TABLE_ENTRY, 1, address_hash, nullptr);
  for (int i = 0; i < bridge_processor.num_sccs; ++i) {
    VexaGCBridgeSCC* scc = bridge_processor.api_sccs[i];
    // Reduced to 0 or 1 because the table stores a single byte per object.
    uint8_t is_alive = scc->is_alive != 0;
    for (int j = 0; j < scc->num_objs; ++j) {
      sgen_hash_table_replace(&alive, scc->objs[j], &is_alive, nullptr);
      if (!is_alive) sgen_mark_bridge_object(scc->objs[j]);
    }
  }
  // Runs after the loop, when the table holds the verdict for the objects of all components; an
  // earlier pass would miss links to those not yet entered.
  clear_dead_links(&alive);
  sgen_hash_table_clean(&alive);
}

}  // namespace

extern "C" void sgen_init_bridge(void) {
  // Before the collector is initialized this does nothing, and the callbacks stay pending until a
  // later call.
  if (!sgen_gc_initialized()) return;
  sgen_gc_lock();
  // Repeated calls refresh the callbacks, but the processor itself is created once and keeps its
  // first selection.
  vexa_bridge_callbacks = pending_bridge_callbacks;
  if (vexa_bridge_callbacks.cross_references && !bridge_processor_started()) {
    init_bridge_processor(&bridge_processor, bridge_processor_selection);
    if (bridge_processor.set_config) bridge_processor.set_config(&bridge_processor_config);
    // The prefix is freed right after set_config, so a processor cannot hold on to the pointer it
    // was given.
    vexaeg_g_free(bridge_processor_config.dump_prefix);
    bridge_processor_config.dump_prefix = nullptr;
  }
  sgen_gc_unlock();
}

extern "C" void sgen_set_bridge_implementation(const char* name) {
  // The choice is read when the processor is created, so a later change would have no effect; it
  // is refused with a warning.
  if (bridge_processor_started()) {
    vexaeg_g_warning("Cannot set bridge processor implementation once bridge has already started");
    return;
  }
  int selection = selection_for(name);
  // An unknown name leaves the earlier selection in place.
  if (!selection) {
    vexaeg_g_warning("Invalid value for bridge processor implementation, valid values are: 'new' or 'tarjan'.");
    return;
  }
  bridge_processor_selection = selection;
}

extern "C" bool sgen_need_bridge_processing(void) { return vexa_bridge_callbacks.cross_references != nullptr; }

extern "C" bool sgen_bridge_processing_is_active(void) { return vexa_bridge_processing_in_progress != 0; }

extern "C" bool sgen_is_bridge_object(GCObject* obj) {
  // The low three bits of the vtable word can carry collector tags and must be masked off before
  // the word is used as a pointer.
  auto vt = (GCVTable)(*(uintptr_t*)obj & ~(uintptr_t)7);
  // The class's bit is tested first, so the embedding's callback is asked only about objects of
  // bridge classes.
  if (!(sgen_client_vtable_get_gc_bits(vt) & SGEN_GC_BIT_BRIDGE_OBJECT)) return false;
  return vexa_bridge_callbacks.is_bridge_object(obj);
}

// Needs a started processor, as do the calls below that go through bridge_processor without a
// test.
extern "C" VexaGCBridgeObjectKind sgen_bridge_class_kind(GCVTable vtable) { return bridge_processor.class_kind(vtable); }

extern "C" void sgen_bridge_reset_data(void) {
  bridge_processor.reset_data();
  if (compare_processor_installed()) compare_to_bridge_processor.reset_data();
}

extern "C" void sgen_bridge_register_finalized_object(GCObject* obj) {
  // Both processors must be given the same objects in the same order of steps, or the later
  // comparison would fail on input rather than on results.
  bridge_processor.register_finalized_object(obj);
  if (compare_processor_installed()) compare_to_bridge_processor.register_finalized_object(obj);
}

extern "C" void sgen_bridge_processing_stw_step(void) {
  // Set before the processor starts work, so that a thread checking the flag from here on waits
  // for this round.
  vexa_bridge_processing_in_progress = 1;
  world_stopped_step_time = sgen_timestamp();
  bridge_processor.processing_stw_step();
  if (compare_processor_installed()) compare_to_bridge_processor.processing_stw_step();
}

extern "C" void sgen_bridge_processing_finish(int generation) {
  // The results are built, handed over, freed, and then the processors clean up. Both sets must
  // exist before the hand-over, because the comparison happens inside it.
  bridge_processor.processing_build_callback_data(generation);
  if (compare_processor_installed()) compare_to_bridge_processor.processing_build_callback_data(generation);
  // With no components the embedding is not called at all, and edges without components would be
  // meaningless.
  if (bridge_processor.num_sccs == 0)
    SGEN_ASSERT_TEXT(bridge_processor.num_xrefs == 0, "bridge_processor.num_xrefs == 0");
  else
    hand_results_to_callback();
  sgen_bridge_free_callback_data(&bridge_processor);
  if (compare_processor_installed()) sgen_bridge_free_callback_data(&compare_to_bridge_processor);
  bridge_processor.processing_after_callback(generation);
  if (compare_processor_installed()) compare_to_bridge_processor.processing_after_callback(generation);
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_GC, "GC_BRIDGE: Complete, was running for %.2fms",
             (double)(sgen_timestamp() - world_stopped_step_time) / 10000.0);
  // Cleared last, so a thread that sees zero knows that the callback and the clean-up are done.
  vexa_bridge_processing_in_progress = 0;
}

extern "C" void sgen_bridge_describe_pointer(GCObject* obj) {
  if (bridge_processor.describe_pointer) bridge_processor.describe_pointer(obj);
}

extern "C" void vexa_gc_wait_for_bridge_processing_internal(void) {
  if (!vexa_bridge_processing_in_progress) return;
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_GC, "GC_BRIDGE waiting for bridge processing to finish");
  // The collecting thread holds the GC lock while it processes, so acquiring the lock is the wait
  // and nothing is done inside. If processing ended after the check above, this is just a brief
  // lock and unlock. A thread that already holds the lock must not call this.
  sgen_gc_lock();
  sgen_gc_unlock();
}

extern "C" bool sgen_bridge_handle_gc_param(const char* opt) {
  // Options change the config and selection that are consumed when the processor is created, so
  // they have to be handled earlier.
  SGEN_ASSERT_TEXT(!bridge_processor_started(), "!bridge_processor_started ()");
  if (!strcmp(opt, "bridge-require-precise-merge")) {
    bridge_processor_config.scc_precise_merge = 1;
    return true;
  }
  // False tells the caller that the option is not a bridge option.
  return false;
}

extern "C" bool sgen_bridge_handle_gc_debug(const char* opt) {
  SGEN_ASSERT_TEXT(!bridge_processor_started(), "!bridge_processor_started ()");
  // The equals sign is part of the compared 7 characters, so "bridge-dump=" and
  // "bridge-compare-to=" do not match here.
  if (!strncmp(opt, "bridge=", 7)) {
    install_test_bridge(opt + 7);
    // Must follow the installation, since it copies the pending callbacks. If the collector is not
    // initialized yet, the copy waits for a later call.
    sgen_init_bridge();
    return true;
  }
  if (!strcmp(opt, "enable-bridge-accounting")) {
    bridge_processor_config.accounting = 1;
    return true;
  }
  if (!strncmp(opt, "bridge-dump=", 12)) {
    set_dump_prefix(opt + 12);
    return true;
  }
  if (!strncmp(opt, "bridge-compare-to=", 18)) {
    int selection = selection_for(opt + 18);
    if (selection) {
      // The comparing processor is created at once, unlike the active one. The config flag set
      // next reaches the active processor through set_config.
      init_bridge_processor(&compare_to_bridge_processor, selection);
      bridge_processor_config.disable_non_bridge_scc = 1;
    } else {
      vexaeg_g_warning("Invalid bridge implementation to compare against - ignoring.");
    }
    // A bad name still counts as handled: the warning has been given, and comparison stays off.
    return true;
  }
  return false;
}

extern "C" void sgen_bridge_print_gc_debug_usage(void) {
  fprintf(stderr, "  bridge=<class-name>\n");
  fprintf(stderr, "  enable-bridge-accounting\n");
  fprintf(stderr, "  bridge-dump=<filename-prefix>\n");
  fprintf(stderr, "  bridge-compare-to=<implementation>\n");
}

// The test bridge.

extern "C" VexaGCBridgeObjectKind bridge_test_bridge_class_kind(GCVTable vtable) {
  if (!bridge_class) return GC_BRIDGE_TRANSPARENT_CLASS;
  const char* parent = sgen_client_vtable_get_parent_name(vtable);
  // A class matches by its own name or by the parent name the client reports, which may be null.
  if (!strcmp(sgen_client_vtable_get_name(vtable), bridge_class) || (parent && !strcmp(parent, bridge_class)))
    return GC_BRIDGE_TRANSPARENT_BRIDGE_CLASS;
  return GC_BRIDGE_TRANSPARENT_CLASS;
}

// True for everything, because sgen_is_bridge_object has already filtered by the class's bit
// before asking.
extern "C" bool bridge_test_is_bridge_object(GCObject* /*obj*/) { return true; }

extern "C" void bridge_test_cross_reference(int num_sccs, VexaGCBridgeSCC** sccs, int num_xrefs,
                                            VexaGCBridgeXRef* xrefs) {
  // Keeps the components with odd indices alive, such as 1, 3 and 5, so one run exercises both
  // outcomes. The flags of the even ones are left as they came.
  for (int i = 0; i < num_sccs; ++i)
    if ((i & 1) && sccs[i]->num_objs > 0) sccs[i]->is_alive = 1;
  for (int i = 0; i < num_xrefs; ++i) {
    // The edges are not used otherwise; this just checks that both ends name existing components.
    SGEN_ASSERT_TEXT(xrefs[i].src_scc_index >= 0 && xrefs[i].src_scc_index < num_sccs,
                     "xrefs [i].src_scc_index >= 0 && xrefs [i].src_scc_index < num_sccs");
    SGEN_ASSERT_TEXT(xrefs[i].dst_scc_index >= 0 && xrefs[i].dst_scc_index < num_sccs,
                     "xrefs [i].dst_scc_index >= 0 && xrefs [i].dst_scc_index < num_sccs");
  }
}

namespace {
// Looks at all objects of the component, while first_is_positive below looks at the first alone;
// an empty component gives false in both.
bool has_positive_object(const VexaGCBridgeSCC* scc) {
  for (int j = 0; j < scc->num_objs; ++j)
    if (sgen_client_bridge_test_field_get(scc->objs[j]) > 0) return true;
  return false;
}

bool first_is_positive(const VexaGCBridgeSCC* scc) {
  return scc->num_objs > 0 && sgen_client_bridge_test_field_get(scc->objs[0]) > 0;
}

// Sets every non-positive "__test" of the component to value; true when one changed.
bool mark_non_positive(VexaGCBridgeSCC* scc, int32_t value) {
  bool changed = false;
  for (int j = 0; j < scc->num_objs; ++j)
    if (sgen_client_bridge_test_field_get(scc->objs[j]) <= 0) {
      // Positive fields are left alone, so marks set earlier survive and a component already all
      // positive reports no change.
      sgen_client_bridge_test_field_set(scc->objs[j], value);
      changed = true;
    }
  return changed;
}
}  // namespace

extern "C" void bridge_test_positive_status(int num_sccs, VexaGCBridgeSCC** sccs, int, VexaGCBridgeXRef*) {
  // A component lives if any of its objects has a positive test field; the others keep the flag
  // they came with. Edges play no part.
  for (int i = 0; i < num_sccs; ++i)
    if (has_positive_object(sccs[i])) sccs[i]->is_alive = 1;
}

extern "C" void bridge_test_cross_reference2(int num_sccs, VexaGCBridgeSCC** sccs, int num_xrefs,
                                             VexaGCBridgeXRef* xrefs) {
  // Makes a component with one positive object positive throughout, so that the first object can
  // stand for the whole of it in the sweeps below.
  for (int i = 0; i < num_sccs; ++i)
    if (has_positive_object(sccs[i])) mark_non_positive(sccs[i], 2);
  // Each change makes a destination's first object positive, so the sweeps end.
  for (bool changed = true; changed;) {
    // Carries positivity along the edges until a sweep changes nothing. With A positive and edges
    // listed as B to C, then A to B, the first sweep marks B, the second marks C and the third
    // ends the loop. Cycles do no harm, since a marked component is not marked again.
    changed = false;
    for (int i = 0; i < num_xrefs; ++i) {
      VexaGCBridgeSCC* src = sccs[xrefs[i].src_scc_index];
      VexaGCBridgeSCC* dst = sccs[xrefs[i].dst_scc_index];
      if (first_is_positive(src) && dst->num_objs > 0 && !first_is_positive(dst))
        changed |= mark_non_positive(dst, 3);
    }
  }
  // All components are kept alive whatever was found; the outcome is visible in the test fields,
  // where 2 means the component had a positive object of its own and 3 that it was reached through
  // an edge.
  for (int i = 0; i < num_sccs; ++i) sccs[i]->is_alive = 1;
}
