// Finishing the gray stack: after the roots, the special references of a
// collection in their fixed order (toggle references, ephemeron rounds, weak
// links that do not track resurrection, finalisation with resurrection,
// ephemerons again, then the links that track resurrection), the liveness
// tests they use, and the two queues of objects whose finalisers are due,
// drained by the finaliser thread ordinary queue first.
#include "sgen/sgen-bridge.h"
#include "sgen/sgen-finalization.h"

#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-gray.h"
#include "sgen/sgen-los.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-roots.h"

namespace {
// Completes marking once the roots are done, then hands over objects whose finalisers are due.
// sgen_finish_gray_stack calls the table walks, which ask sgen_gc_is_object_ready_for_finalization
// about each candidate and pass dead ones to sgen_queue_finalization_entry. Later,
// sgen_gc_invoke_finalizers pops them under the GC lock and runs them outside it. This flag covers
// the gap between popping an object and finishing its finaliser, when the queues alone would look
// empty.
std::atomic<int32_t> pending_unqueued_finalizer;

// Marking one ephemeron's value can make another's key reachable, so rounds repeat until the
// client reports that it is done. At least one round runs, and each ends with a drained stack.
int ephemeron_rounds(ScanCopyContext ctx) {
  int rounds = 0;
  bool done;
  do {
    done = sgen_client_mark_ephemerons(ctx);
    sgen_drain_gray_stack(ctx);
    ++rounds;
  } while (!done);
  return rounds;
}

bool is_large_object(GCObject* obj) {
  return SGEN_ALIGN_UP(sgen_par_object_get_size(sgen_object_vtable(obj), obj)) > SGEN_MAX_SMALL_OBJ_SIZE;
}

bool old_object_is_live(GCObject* obj) {
  // For large objects the pin bit serves as the mark; smaller ones are looked up in the major
  // collector.
  return is_large_object(obj) ? sgen_los_object_is_pinned(obj) : sgen_major_collector.is_object_live(obj);
}
}  // namespace

extern "C" void sgen_drain_gray_stack(ScanCopyContext ctx) {
  if (!ctx.ops->drain_gray_stack)
    SGEN_FATAL("Why do we have a scan/copy context with a missing drain gray stack function?");
  ctx.ops->drain_gray_stack(ctx.queue);
}

extern "C" bool sgen_nursery_object_survived(GCObject* obj) {
  // An object in to-space is already the surviving copy. Elsewhere in the nursery, survival shows
  // as a pin or a forwarding address.
  if (sgen_nursery_in_to_space(obj)) return true;
  return sgen_object_is_pinned(obj) || sgen_object_is_forwarded(obj);
}

extern "C" bool sgen_gc_is_object_ready_for_finalization(GCObject* object) {
  if (sgen_ptr_in_nursery(object)) return !sgen_nursery_object_survived(object);
  if (sgen_object_is_pinned(object) || sgen_object_is_forwarded(object)) return false;
  return !old_object_is_live(object);
}

extern "C" bool sgen_object_is_live(GCObject* obj) {
  if (sgen_ptr_in_nursery(obj)) return sgen_nursery_object_survived(obj);
  // Old objects get false in a nursery collection without a look at their marks, so false here
  // does not show that the object is dead.
  if (sgen_current_collection_generation == GENERATION_NURSERY) return false;
  if (sgen_object_is_pinned(obj) || sgen_object_is_forwarded(obj)) return true;
  return old_object_is_live(obj);
}

extern "C" void sgen_queue_finalization_entry(GCObject* obj) {
  sgen_pointer_queue_add(sgen_client_object_has_critical_finalizer(obj) ? &sgen_critical_fin_queue
                                                                         : &sgen_fin_ready_queue,
                         obj);
  sgen_client_object_queued_for_finalization(obj);
}

extern "C" void sgen_finish_gray_stack(int generation, ScanCopyContext ctx) {
  sgen_drain_gray_stack(ctx);
  if (generation != GENERATION_NURSERY && generation != GENERATION_OLD) SGEN_UNREACHABLE();
  SGEN_LOG(2, "%s %s generation done\n", generation ? "old" : "nursery");
  int64_t start = sgen_timestamp();
  char* start_addr = generation == GENERATION_NURSERY ? sgen_nursery_start : nullptr;
  char* end_addr = generation == GENERATION_NURSERY ? sgen_nursery_end : (char*)~(uintptr_t)0;
  if (sgen_need_bridge_processing()) sgen_bridge_reset_data();
  sgen_client_mark_togglerefs(start_addr, end_addr, ctx);
  int rounds = ephemeron_rounds(ctx);
  if (sgen_need_bridge_processing()) {
    sgen_drain_gray_stack(ctx);
    sgen_collect_bridge_objects(generation, ctx);
    if (generation == GENERATION_OLD) sgen_collect_bridge_objects(GENERATION_NURSERY, ctx);
    sgen_bridge_processing_stw_step();
  }
  // Whatever the kept bridge objects refer to must be marked before weak links are tested, or
  // links to live objects would be cleared.
  sgen_drain_gray_stack(ctx);
  // These links must be cleared before finalisation, which revives dead objects and would make
  // their targets look alive.
  if (generation == GENERATION_OLD) sgen_null_link_in_range(GENERATION_OLD, ctx, false);
  sgen_null_link_in_range(GENERATION_NURSERY, ctx, false);
  // The old table goes first, so entries that the nursery pass promotes into it are not walked
  // again in this collection.
  if (generation == GENERATION_OLD) sgen_finalize_in_range(GENERATION_OLD, ctx);
  sgen_finalize_in_range(GENERATION_NURSERY, ctx);
  sgen_drain_gray_stack(ctx);
  // Revived objects may be ephemeron keys, so their values need marking before the unreachable
  // ephemerons are cleared.
  rounds += ephemeron_rounds(ctx);
  sgen_client_clear_unreachable_ephemerons(ctx);
  sgen_client_clear_togglerefs(start_addr, end_addr, ctx);
  SGEN_LOG(2, "%s Finalize queue handling scan for %s generation: %lld usecs %d ephemeron rounds\n",
           generation ? "old" : "nursery", (long long)(sgen_timestamp() - start) / 10, rounds);
  SGEN_ASSERT_TEXT(sgen_gray_object_queue_is_empty(ctx.queue), "sgen_gray_object_queue_is_empty (queue)");
  // A pass over the tracking links may itself put objects on the gray stack. Passes repeat until
  // one leaves it empty.
  for (;;) {
    if (generation == GENERATION_OLD) sgen_null_link_in_range(GENERATION_OLD, ctx, true);
    sgen_null_link_in_range(GENERATION_NURSERY, ctx, true);
    if (sgen_gray_object_queue_is_empty(ctx.queue)) break;
    sgen_drain_gray_stack(ctx);
  }
}

extern "C" int sgen_gc_invoke_finalizers(void) {
  // Fails if a finaliser calls back into this function, or if a second thread enters while one is
  // draining.
  SGEN_ASSERT_TEXT(!pending_unqueued_finalizer.load(), "!pending_unqueued_finalizer");
  int count = 0;
  while (pending_unqueued_finalizer.load() || !sgen_pointer_queue_is_empty(&sgen_fin_ready_queue) ||
         !sgen_pointer_queue_is_empty(&sgen_critical_fin_queue)) {
    sgen_gc_lock();
    // Chosen afresh for each object, so an ordinary finaliser queued during the drain still runs
    // before the remaining critical ones.
    SgenPointerQueue* queue = !sgen_pointer_queue_is_empty(&sgen_fin_ready_queue)      ? &sgen_fin_ready_queue
                              : !sgen_pointer_queue_is_empty(&sgen_critical_fin_queue) ? &sgen_critical_fin_queue
                                                                                      : nullptr;
    if (!queue) {
      sgen_gc_unlock();
      break;
    }
    // Set before the pop, so sgen_have_pending_finalizers cannot report false while the last
    // object is off the queue but not yet finalised. It stays set between objects, and the drain
    // then ends when both queues are found empty under the lock.
    pending_unqueued_finalizer.store(1);
    auto* obj = (GCObject*)sgen_pointer_queue_pop(queue);
    sgen_gc_unlock();
    if (!obj) break;
    sgen_client_run_finalize(obj);
    ++count;
  }
  pending_unqueued_finalizer.store(0);
  return count;
}

// Takes no lock, so the answer may be out of date by the time the caller uses it.
extern "C" bool sgen_have_pending_finalizers(void) {
  return pending_unqueued_finalizer.load() || !sgen_pointer_queue_is_empty(&sgen_fin_ready_queue) ||
         !sgen_pointer_queue_is_empty(&sgen_critical_fin_queue);
}
