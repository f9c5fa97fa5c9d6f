// The bridge: an embedding that keeps a second world of objects decides,
// together with the collector, when unreachable bridge objects may die. A
// processor condenses the unreachable graph below the registered bridge
// objects into strongly connected components and the cross-references between
// them; after the world restarts the embedding's callback marks each
// component alive or dead.
#pragma once

#include <stdint.h>

#include "sgen/sgen-conf.h"
#include "sgen/sgen-public.h"

extern "C" {
// One component handed to the callback: the two counts, then the objects.
struct VexaGCBridgeSCC {
  int32_t is_alive;
  int32_t num_objs;
  GCObject* objs[];
};

struct VexaGCBridgeXRef {
  int32_t src_scc_index;
  int32_t dst_scc_index;
};

struct VexaGCBridgeCallbacks {
  int32_t bridge_version;
  VexaGCBridgeObjectKind (*bridge_class_kind)(GCVTable vtable);
  bool (*is_bridge_object)(GCObject* obj);
  void (*cross_references)(int num_sccs, VexaGCBridgeSCC** api_sccs, int num_xrefs, VexaGCBridgeXRef* api_xrefs);
};

struct SgenBridgeProcessorConfig {
  char* dump_prefix;
  int32_t accounting;
  int32_t scc_precise_merge;
  int32_t disable_non_bridge_scc;
};

// One processor's operations and the results it hands to the callback.
struct SgenBridgeProcessor {
  void (*reset_data)(void);
  void (*processing_stw_step)(void);
  void (*processing_build_callback_data)(int generation);
  void (*processing_after_callback)(int generation);
  VexaGCBridgeObjectKind (*class_kind)(GCVTable vtable);
  void (*register_finalized_object)(GCObject* obj);
  void (*describe_pointer)(GCObject* obj);
  void (*set_config)(const SgenBridgeProcessorConfig* config);
  int32_t num_sccs;
  VexaGCBridgeSCC** api_sccs;
  int32_t num_xrefs;
  VexaGCBridgeXRef* api_xrefs;
};

void sgen_tarjan_bridge_init(SgenBridgeProcessor* collector);
void sgen_new_bridge_init(SgenBridgeProcessor* collector);

// Front end.
extern VexaGCBridgeCallbacks vexa_bridge_callbacks;
extern int32_t vexa_bridge_processing_in_progress;
void sgen_init_bridge(void);
bool sgen_bridge_processing_is_active(void);
bool sgen_is_bridge_object(GCObject* obj);
void sgen_bridge_reset_data(void);
void sgen_bridge_register_finalized_object(GCObject* obj);
void sgen_bridge_processing_stw_step(void);
void sgen_bridge_processing_finish(int generation);
void sgen_bridge_describe_pointer(GCObject* obj);
void vexa_gc_wait_for_bridge_processing_internal(void);
void sgen_bridge_print_gc_debug_usage(void);
// Fatal unless two processors' results describe the same components and
// cross-references ("bridge-compare-to=").
void sgen_compare_bridge_processor_results(SgenBridgeProcessor* a, SgenBridgeProcessor* b);

// The test bridge's callbacks ("bridge=<class-name>").
VexaGCBridgeObjectKind bridge_test_bridge_class_kind(GCVTable vtable);
bool bridge_test_is_bridge_object(GCObject* obj);
void bridge_test_cross_reference(int num_sccs, VexaGCBridgeSCC** sccs, int num_xrefs, VexaGCBridgeXRef* xrefs);
// "bridge=3<class-name>": an SCC lives when one of its objects has a positive
// "__test" field.
void bridge_test_positive_status(int num_sccs, VexaGCBridgeSCC** sccs, int num_xrefs, VexaGCBridgeXRef* xrefs);
// "bridge=2<class-name>": marks through "__test" which objects a live
// component reaches (2 inside it, 3 across a cross-reference); all live.
void bridge_test_cross_reference2(int num_sccs, VexaGCBridgeSCC** sccs, int num_xrefs, VexaGCBridgeXRef* xrefs);

// Frees a processor's callback data (its SCC records and arrays) and empties it.
void sgen_bridge_free_callback_data(SgenBridgeProcessor* processor);

// Size in bytes of an SCC record of n objects.
inline size_t sgen_bridge_scc_size(int n) { return sizeof(VexaGCBridgeSCC) + sizeof(GCObject*) * (size_t)n; }
}
