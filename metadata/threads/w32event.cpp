// Events of the wait-handle table (see w32event.h).
#include "metadata/threads/w32event.h"

#include "eglib/glib.h"

namespace {

// Implements events as one type of the wait-handle table, which supplies the records, locking and
// waiting. Start-up registers the callbacks and capabilities before an event is created. Setting
// an event marks its record signalled under the record's mutex, and a waiter that sees the signal
// calls back into the own step, which uses up an automatic event's signal and leaves a manual one
// set.
template <typename... Args>
void trace(const char* format, Args... args) {
  vexa_w32_trace(VEXA_TRACE_IO_LAYER_EVENT, format, args...);
}

VexaW32Event* event_of(VexaW32Handle* handle) { return static_cast<VexaW32Event*>(handle->type_data); }

// With the record's mutex held: a manual event wakes every waiter, an
// automatic one gets its one pending signal and wakes one waiter.
void signal_locked(VexaW32Handle* handle) {
  VexaW32Event* event = event_of(handle);
  if (event->manual) {
    vexa_w32handle_set_signal_state(handle, true, true);
  } else {
    // Assigned, not incremented: two sets before a wait leave one pending signal and release one
    // waiter.
    event->set_count = 1;
    vexa_w32handle_set_signal_state(handle, true, false);
  }
}

int32_t event_handle_signal(VexaW32Handle* handle) {
  trace("%s: signalling %s handle %p", __func__, vexa_w32handle_get_typename(VEXA_W32TYPE_EVENT), handle);
  signal_locked(handle);
  return 0;
}

// Called by the wait with the record's mutex held. `abandoned` is always false, since an event has
// no owner that could go away holding it.
bool event_handle_own(VexaW32Handle* handle, bool* abandoned) {
  *abandoned = false;
  trace("%s: owning %s handle %p", __func__, vexa_w32handle_get_typename(VEXA_W32TYPE_EVENT), handle);
  VexaW32Event* event = event_of(handle);
  if (!event->manual) {
    vexa_assert(event->set_count > 0);
    // Taking the pending signal clears the signalled state, so the next waiter blocks until
    // another set.
    if (--event->set_count == 0) vexa_w32handle_set_signal_state(handle, false, false);
  }
  return true;
}

void event_details(VexaW32Handle* handle) {
  VexaW32Event* event = event_of(handle);
  vexaeg_g_print("manual: %s, set_count: %d", event->manual ? "TRUE" : "FALSE", event->set_count);
}

const char* event_typename(void) { return "Event"; }
size_t event_typesize(void) { return sizeof(VexaW32Event); }

// The null entries are optional steps that events do without; the table checks for them before
// calling.
const VexaW32HandleOps event_ops = {nullptr,       event_handle_signal, event_handle_own, nullptr, nullptr,
                                    nullptr,       event_details,       event_typename,   event_typesize};

// The live event record behind a handle with a reference taken, or null.
VexaW32Handle* lookup_event(void* handle, const char* caller) {
  VexaW32Handle* h;
  if (!vexa_w32handle_lookup_and_ref(handle, &h)) {
    vexaeg_g_warning("%s: unknown handle %p", caller, handle);
    return nullptr;
  }
  if (h->type != VEXA_W32TYPE_EVENT) {
    vexaeg_g_warning("%s: unknown event handle %p", caller, handle);
    // The lookup took a reference before the type was known, so a handle of another type has to
    // give it back here.
    vexa_w32handle_unref(h);
    return nullptr;
  }
  return h;
}

}  // namespace

static_assert(sizeof(VexaW32Event) == 8);

extern "C" {

void vexa_w32event_init(void) {
  // The callbacks must be in place before creation, because the table asks them for the name and
  // the size of the event data.
  vexa_w32handle_register_ops(VEXA_W32TYPE_EVENT, &event_ops);
  vexa_w32handle_register_capabilities(VEXA_W32TYPE_EVENT, VEXA_W32HANDLE_CAP_WAIT | VEXA_W32HANDLE_CAP_SIGNAL);
}

void* vexa_w32event_create(bool manual, bool initial) {
  trace("%s: creating %s handle", __func__, vexa_w32handle_get_typename(VEXA_W32TYPE_EVENT));
  // `set_count` counts only for automatic events: automatic and initially set gives {0, 1}, manual
  // and initially set gives {1, 0}, with the signalled state set below.
  VexaW32Event data = {manual ? 1 : 0, (!manual && initial) ? 1 : 0};
  void* handle = vexa_w32handle_new(VEXA_W32TYPE_EVENT, &data);
  if (handle == VEXA_W32HANDLE_INVALID) {
    vexaeg_g_warning("%s: error creating %s handle", __func__, vexa_w32handle_get_typename(VEXA_W32TYPE_EVENT));
    return nullptr;
  }
  VexaW32Handle* h;
  if (!vexa_w32handle_lookup_and_ref(handle, &h)) vexaeg_g_error("%s: unknown handle %p", __func__, handle);
  if (h->type != VEXA_W32TYPE_EVENT) vexaeg_g_error("%s: unknown event handle %p", __func__, handle);
  vexa_w32handle_lock(h);
  // No broadcast is needed, as the handle hasn't been returned to a caller yet.
  if (initial) vexa_w32handle_set_signal_state(h, true, false);
  vexa_w32handle_unlock(h);
  trace("%s: created %s handle %p", __func__, vexa_w32handle_get_typename(VEXA_W32TYPE_EVENT), handle);
  vexa_w32handle_unref(h);
  return handle;
}

void vexa_w32event_set(void* handle) {
  VexaW32Handle* h = lookup_event(handle, __func__);
  if (!h) return;
  trace("%s: setting %s handle %p", __func__, vexa_w32handle_get_typename(VEXA_W32TYPE_EVENT), handle);
  vexa_w32handle_lock(h);
  signal_locked(h);
  // Unlocks before dropping the reference, because the last reference destroys the mutex.
  vexa_w32handle_unlock(h);
  vexa_w32handle_unref(h);
}

void vexa_w32event_close(void* handle) { vexa_w32handle_close(handle); }
}
