// The wait-handle table (see w32handle.h).
#include "metadata/threads/w32handle.h"

#include <errno.h>
#include <string.h>

#include <atomic>

#include "eglib/glib.h"
#include "utils/clocks.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace {

// Keeps reference-counted wait handles in a growing list of fixed-size segments; a handle is
// simply the address of its slot. Creating one claims a free slot under `scan_mutex` and gives it
// one reference, which closing drops. Lookups add their own for as long as they use the record,
// and the last one to go clears the slot for reuse. Waiting and signalling meet at each record's
// mutex and condition, with type-specific steps reached through the registered callbacks. The
// table must be initialised before a handle is created.
struct Segment {
  VexaW32Handle slots[VEXA_W32HANDLE_SLOTS_PER_SEGMENT];
  Segment* next;
};

// `scan_mutex` guards the slots' allocation and release along with the cursor. Segments are only
// appended, never freed or moved, so a slot's address stays readable after its handle is closed.
struct Table {
  VexaOSMutex scan_mutex;
  VexaOSMutex global_signal_mutex;
  VexaOSCond global_signal_cond;
  Segment* first = nullptr;
  Segment* last = nullptr;
  // The next search for a free slot starts here, which avoids rescanning the occupied front of the
  // list.
  Segment* cursor_segment = nullptr;
  int cursor_index = 0;
  int32_t segments = 0;
};

Table* table = nullptr;
const VexaW32HandleOps* handle_ops[VEXA_W32TYPE_COUNT];
uint32_t handle_caps[VEXA_W32TYPE_COUNT];

template <typename... Args>
void trace(const char* format, Args... args) {
  vexa_w32_trace(VEXA_TRACE_IO_LAYER_HANDLE, format, args...);
}

Segment* new_segment() {
  auto* s = static_cast<Segment*>(vexaeg_malloc0(sizeof(Segment)));
  table->segments++;
  return s;
}

// Tolerates unused or out-of-range types, unlike vexa_w32handle_get_typename, because trace lines
// may name a record in any state.
const char* type_name(int32_t type) {
  const VexaW32HandleOps* ops = (type > 0 && type < VEXA_W32TYPE_COUNT) ? handle_ops[type] : nullptr;
  return ops && ops->type_name ? ops->type_name() : "unknown";
}

// `index` applies to the first segment only; later ones are scanned from 0.
VexaW32Handle* find_free_from(Segment* segment, int index) {
  for (Segment* s = segment; s; s = s->next, index = 0) {
    for (int i = index; i < VEXA_W32HANDLE_SLOTS_PER_SEGMENT; i++) {
      if (s->slots[i].type != VEXA_W32TYPE_UNUSED) continue;
      table->cursor_segment = s;
      // May equal the segment size after the last slot is taken; the next scan then goes straight
      // on to the following segment.
      table->cursor_index = i + 1;
      return &s->slots[i];
    }
  }
  return nullptr;
}

// Called with `scan_mutex` held. Searches from the cursor to the end, then from the start for
// slots freed behind it, and adds a segment only when both fail.
VexaW32Handle* allocate_record() {
  if (VexaW32Handle* h = find_free_from(table->cursor_segment, table->cursor_index)) return h;
  if (VexaW32Handle* h = find_free_from(table->first, 0)) return h;
  Segment* s = new_segment();
  table->last->next = s;
  table->last = s;
  // The new segment is linked at the end of the list, so scanning on from the cursor reaches it.
  return find_free_from(table->cursor_segment, table->cursor_index);
}

void destroy(VexaW32Handle* handle) {
  vexa_assert(!handle->in_use);
  // Type and data are copied out first, because clearing the record wipes both.
  const int32_t type = handle->type;
  void* data = handle->type_data;
  vexa_os_mutex_lock(&table->scan_mutex);
  trace("%s: destroy %s handle %p", __func__, type_name(type), handle);
  vexa_os_mutex_destroy(&handle->handle_mutex);
  vexa_os_cond_destroy(&handle->handle_cond);
  // Clearing the record also resets its type, which is what makes the slot free for allocation.
  memset(handle, 0, sizeof *handle);
  vexa_os_mutex_unlock(&table->scan_mutex);
  // The type's close step runs after `scan_mutex` is released, so it doesn't hold up other
  // creations and lookups of free slots.
  if (data) {
    const VexaW32HandleOps* ops = handle_ops[type];
    if (ops && ops->close) ops->close(data);
    memset(data, 0, ops->typesize());
    vexaeg_g_free(data);
  }
}

// Drops one reference; true when it was the last.
bool unref_core(VexaW32Handle* handle) {
  std::atomic_ref<int32_t> ref(handle->ref);
  int32_t old = ref.load();
  do {
    // A count below 1 means more releases than references, which is treated as fatal.
    if (old < 1) vexaeg_g_error("%s: handle %p has ref %d, it should be >= 1", __func__, handle, old);
  } while (!ref.compare_exchange_weak(old, old - 1));
  const bool destroy_it = old == 1;
  trace("%s: unref %s handle %p, ref: %d -> %d destroy: %s", __func__, type_name(handle->type), handle, old,
        old - 1, destroy_it ? "true" : "false");
  if (destroy_it) destroy(handle);
  return destroy_it;
}

// Refuses to raise a count of 0, so a record being destroyed can't be brought back. After a failed
// exchange `old` holds the fresh value and is tested again.
bool ref_core(VexaW32Handle* handle) {
  std::atomic_ref<int32_t> ref(handle->ref);
  int32_t old = ref.load();
  do {
    if (old == 0) return false;
  } while (!ref.compare_exchange_weak(old, old + 1));
  trace("%s: ref %s handle %p, ref: %d -> %d", __func__, type_name(handle->type), handle, old, old + 1);
  return true;
}

// The interrupting thread wakes a wait on the handle; the extra reference the
// waiter took for it is dropped here.
void signal_handle_and_unref(void* data) {
  VexaW32Handle* handle;
  if (!vexa_w32handle_lookup_and_ref(data, &handle)) vexaeg_g_error("%s: unknown handle %p", __func__, data);
  // Taking the mutex means the broadcast can't slip in between the waiter's checks and its sleep,
  // as the waiter gives the mutex up only inside the condition wait.
  vexa_os_mutex_lock(&handle->handle_mutex);
  vexa_os_cond_broadcast(&handle->handle_cond);
  vexa_os_mutex_unlock(&handle->handle_mutex);
  // Two references go here: this one from the lookup above, and with the close the one the waiter
  // took.
  vexa_w32handle_unref(handle);
  vexa_w32handle_close(data);
}

// Types without an own step count as acquired normally.
int32_t own(VexaW32Handle* handle, const VexaW32HandleOps* ops) {
  bool abandoned = false;
  if (ops->own_handle) ops->own_handle(handle, &abandoned);
  return abandoned ? VEXA_W32HANDLE_WAIT_RET_ABANDONED_0 : VEXA_W32HANDLE_WAIT_RET_SUCCESS_0;
}

}  // namespace

extern "C" {

void vexa_w32_trace(uint32_t mask, const char* format, ...) {
  // Level and mask are tested before the arguments are touched, so disabled tracing costs two
  // relaxed loads.
  if (__atomic_load_n(&vexa_internal_current_level, __ATOMIC_RELAXED) < (int32_t)G_LOG_LEVEL_DEBUG ||
      !(__atomic_load_n(&vexa_internal_current_mask, __ATOMIC_RELAXED) & mask))
    return;
  va_list args;
  va_start(args, format);
  vexa_tracev_inner(G_LOG_LEVEL_DEBUG, (VexaTraceMask)mask, format, args);
  va_end(args);
}

void vexa_w32handle_init(void) {
  // Later calls keep the existing table and its handles.
  if (table) return;
  auto* t = new Table;
  vexa_os_mutex_init(&t->scan_mutex);
  vexa_os_mutex_init(&t->global_signal_mutex);
  vexa_os_cond_init(&t->global_signal_cond);
  // Must come before new_segment, which counts the segment in `table`.
  table = t;
  t->first = t->last = t->cursor_segment = new_segment();
}

void vexa_w32handle_register_ops(VexaW32Type type, const VexaW32HandleOps* ops) { handle_ops[type] = ops; }
void vexa_w32handle_register_capabilities(VexaW32Type type, uint32_t caps) { handle_caps[type] = caps; }

const char* vexa_w32handle_get_typename(VexaW32Type type) {
  vexa_assert(handle_ops[type]);
  vexa_assert(handle_ops[type]->type_name);
  return handle_ops[type]->type_name();
}

void* vexa_w32handle_new(VexaW32Type type, const void* data) {
  vexa_assert(table);
  vexa_os_mutex_lock(&table->scan_mutex);
  VexaW32Handle* handle = allocate_record();
  // A free slot has no references left; anything else means that the slot was released wrongly.
  vexa_assert(handle->ref == 0);
  handle->type = type;
  handle->signalled = 0;
  handle->ref = 1;
  vexa_os_cond_init(&handle->handle_cond);
  vexa_os_mutex_init(&handle->handle_mutex);
  if (data) {
    vexa_assert(handle_ops[type]);
    vexa_assert(handle_ops[type]->typesize);
    const size_t size = handle_ops[type]->typesize();
    // The record owns a private copy of the caller's data, sized by the type's callback and freed
    // in destroy.
    handle->type_data = vexaeg_malloc0(size);
    memcpy(handle->type_data, data, size);
  }
  vexa_os_mutex_unlock(&table->scan_mutex);
  trace("%s: create %s handle %p", __func__, vexa_w32handle_get_typename(type), handle);
  return handle;
}

// Returns the same address with one more reference, so each duplicate needs its own close.
void* vexa_w32handle_duplicate(VexaW32Handle* handle) {
  if (!ref_core(handle)) vexaeg_g_error("%s: unknown handle %p", __func__, handle);
  return handle;
}

bool vexa_w32handle_lookup_and_ref(void* handle, VexaW32Handle** handle_data) {
  vexa_assert(handle_data);
  if (handle == VEXA_W32HANDLE_INVALID) return false;
  auto* h = static_cast<VexaW32Handle*>(handle);
  // Fails for a slot whose count is 0. On failure `*handle_data` is left untouched.
  if (!ref_core(h)) return false;
  *handle_data = h;
  return true;
}

void vexa_w32handle_unref(VexaW32Handle* handle) { unref_core(handle); }

bool vexa_w32handle_close(void* handle) {
  if (handle == VEXA_W32HANDLE_INVALID) return false;
  auto* h = static_cast<VexaW32Handle*>(handle);
  // A slot that is already free is reported as false instead of running into the fatal count
  // check.
  if (std::atomic_ref<int32_t>(h->type).load() == VEXA_W32TYPE_UNUSED) return false;
  unref_core(h);
  return true;
}

// Taken cooperatively: a busy mutex is waited for in a GC-safe region.
void vexa_w32handle_lock(VexaW32Handle* handle) {
  // 0 means the mutex was taken at once, and no change of GC mode is needed.
  if (vexa_os_mutex_trylock(&handle->handle_mutex) == 0) return;
  VEXA_ENTER_GC_SAFE;
  vexa_os_mutex_lock(&handle->handle_mutex);
  VEXA_EXIT_GC_SAFE;
}

void vexa_w32handle_unlock(VexaW32Handle* handle) { vexa_os_mutex_unlock(&handle->handle_mutex); }

// Callers hold the record's mutex. Clearing just resets the flag, since nobody has to be woken for
// it.
void vexa_w32handle_set_signal_state(VexaW32Handle* handle, bool state, bool broadcast) {
  if (!state) {
    handle->signalled = 0;
    return;
  }
  vexa_os_mutex_lock(&table->global_signal_mutex);
  // The flag is raised before the wake-ups, so a woken waiter finds it set.
  handle->signalled = 1;
  VEXA_ENTER_GC_SAFE;
  if (broadcast)
    vexa_os_cond_broadcast(&handle->handle_cond);
  else
    vexa_os_cond_signal(&handle->handle_cond);
  // Broadcast in both cases, whether one or all of the handle's own waiters are woken.
  vexa_os_cond_broadcast(&table->global_signal_cond);
  VEXA_EXIT_GC_SAFE;
  vexa_os_mutex_unlock(&table->global_signal_mutex);
}

// Called with the record's mutex held; the condition wait releases it while asleep and holds it
// again on return. A null `alerted` asks for a wait that can't be interrupted.
int vexa_w32handle_timedwait_signal_handle(VexaW32Handle* handle, uint32_t timeout, bool* alerted) {
  trace("%s: waiting for %p (type %s)", __func__, handle, type_name(handle->type));
  int res;
  if (!alerted) {
    VEXA_ENTER_GC_SAFE;
    res = vexa_os_cond_timedwait(&handle->handle_cond, &handle->handle_mutex, timeout);
    VEXA_EXIT_GC_SAFE;
    return res;
  }
  *alerted = false;
  // Keeps the record alive for the interrupting thread, which may still run its callback after
  // this waiter has moved on.
  vexa_w32handle_duplicate(handle);
  vexa_thread_info_install_interrupt(signal_handle_and_unref, handle, alerted);
  // The interrupt was already pending, so the callback won't run and the extra reference is
  // dropped here. The 0 is not a signal; the caller looks at `alerted` first.
  if (*alerted) {
    vexa_w32handle_unref(handle);
    return 0;
  }
  VEXA_ENTER_GC_SAFE;
  res = vexa_os_cond_timedwait(&handle->handle_cond, &handle->handle_mutex, timeout);
  VEXA_EXIT_GC_SAFE;
  vexa_thread_info_uninstall_interrupt(alerted);
  // An interrupt that arrived drops the extra reference itself.
  if (!*alerted) vexa_w32handle_unref(handle);
  return res;
}

// Waits until the handle is signalled, the time is up or, if `alertable`, an interrupt arrives.
// The reference from the lookup is held throughout and released on every path after it.
int32_t vexa_w32handle_wait_one(void* handle, uint32_t timeout, bool alertable) {
  VexaW32Handle* h;
  if (!vexa_w32handle_lookup_and_ref(handle, &h)) return VEXA_W32HANDLE_WAIT_RET_FAILED;
  const uint32_t caps = handle_caps[h->type];
  const VexaW32HandleOps* ops = handle_ops[h->type];
  // Such types do their own waiting, without this function taking the record's mutex.
  if (caps & VEXA_W32HANDLE_CAP_SPECIAL_WAIT) {
    trace("%s: handle %p has special wait", __func__, h);
    int32_t res = VEXA_W32HANDLE_WAIT_RET_FAILED;
    if (ops->special_wait) res = ops->special_wait(h, timeout, nullptr);
    vexa_w32handle_unref(h);
    return res;
  }
  if (!(caps & VEXA_W32HANDLE_CAP_WAIT)) {
    trace("%s: handle %p can't be waited for", __func__, h);
    vexa_w32handle_unref(h);
    return VEXA_W32HANDLE_WAIT_RET_FAILED;
  }
  vexa_w32handle_lock(h);
  int32_t res;
  // A caller that already owns the handle acquires it again without waiting for a signal.
  if ((caps & VEXA_W32HANDLE_CAP_OWN) && ops->is_owned && ops->is_owned(h)) {
    res = own(h, ops);
    trace("%s: handle %p already owned", __func__, h);
  } else {
    h->in_use = 1;
    const int64_t start = timeout == VEXA_W32HANDLE_INFINITE ? 0 : vexa_msec_ticks();
    for (;;) {
      // Tested before the time, so a timeout of 0 still acquires a signalled handle and otherwise
      // returns at once.
      if (h->signalled) {
        res = own(h, ops);
        trace("%s: handle %p signalled", __func__, h);
        break;
      }
      if (ops->prewait) ops->prewait(h);
      uint32_t wait_ms = VEXA_W32HANDLE_INFINITE;
      if (timeout != VEXA_W32HANDLE_INFINITE) {
        const int64_t elapsed = vexa_msec_ticks() - start;
        if (elapsed >= (int64_t)timeout) {
          res = VEXA_W32HANDLE_WAIT_RET_TIMEOUT;
          break;
        }
        // Wake-ups without a signal don't extend the wait: with a timeout of 100 and 30 ms gone,
        // the next round waits 70.
        wait_ms = (uint32_t)((int64_t)timeout - elapsed);
      }
      bool alerted = false;
      const int waited = vexa_w32handle_timedwait_signal_handle(h, wait_ms, alertable ? &alerted : nullptr);
      if (alerted) {
        res = VEXA_W32HANDLE_WAIT_RET_ALERTED;
        break;
      }
      // If the signal arrived just as the wait timed out, the loop goes round once more and takes
      // it. A wake-up whose signal another waiter has already taken also loops, with the remaining
      // time.
      if (waited != 0 && !h->signalled) {
        res = VEXA_W32HANDLE_WAIT_RET_TIMEOUT;
        break;
      }
    }
    h->in_use = 0;
  }
  // The mutex belongs to the record, so it is released before a reference drop that may destroy
  // it.
  vexa_w32handle_unlock(h);
  vexa_w32handle_unref(h);
  return res;
}

// Takes `scan_mutex` because the count changes while a handle is being created.
int32_t vexa_w32handle_segment_count(void) {
  vexa_os_mutex_lock(&table->scan_mutex);
  int32_t n = table->segments;
  vexa_os_mutex_unlock(&table->scan_mutex);
  return n;
}
}
