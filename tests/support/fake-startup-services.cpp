// Recording stand-in for the start-up calls (see fake-startup-services.h).
#include "fake-startup-services.h"

#include <mutex>

#include "utils/suspend-policy.h"

namespace {
std::mutex lock;
// Allocated and never freed, so the log outlives static destruction and a call made during exit
// can still append.
auto& call_log = *new std::vector<std::string>();
VexaThreadStartCB start_cb;
VexaThreadAttachCB attach_cb;
VexaDomain* domain;
VexaObject* thread_object;
VexaAssembly* entry_assembly;
// Stored states come from a uint8_t, 0 to 255, so -1 cannot be mistaken for one.
int apartment = -1;

void record(const char* name) {
  std::lock_guard<std::mutex> guard(lock);
  call_log.emplace_back(name);
}
}  // namespace

namespace fake_startup_services {
std::vector<std::string> calls() {
  std::lock_guard<std::mutex> guard(lock);
  // The copy is made while the guard is still held, so the caller gets a snapshot that later calls
  // do not change.
  return call_log;
}
VexaThreadStartCB thread_start_cb() { return start_cb; }
VexaThreadAttachCB thread_attach_cb() { return attach_cb; }
VexaDomain* attached_domain() { return domain; }
void set_thread_object(VexaObject* obj) { thread_object = obj; }
VexaAssembly* recorded_entry_assembly() { return entry_assembly; }
int apartment_state() { return apartment; }
}  // namespace fake_startup_services

extern "C" {
void vexa_gc_base_init(void) { record("gc_base"); }
void vexa_gc_init_icalls(void) { record("gc_icalls"); }
void __real_vexa_w32handle_init(void);
void __wrap_vexa_w32handle_init(void) {
  // Logged before forwarding, so any recorded call made inside the real function appears after
  // this name. The __real_ and __wrap_ names are bound by the linker's wrap option.
  record("w32handle");
  __real_vexa_w32handle_init();
}
void __real_vexa_w32event_init(void);
void __wrap_vexa_w32event_init(void) {
  record("w32event");
  __real_vexa_w32event_init();
}
// Creates the runtime's thread-local keys (the domain key among them), as the
// runtime services' start-up does.
void vexa_runtime_init_tls(void) {
  vexa_tls_init_runtime_keys();
  record("runtime_tls");
}
void __real_vexa_monitor_init(void);
void __wrap_vexa_monitor_init(void) {
  record("monitor");
  __real_vexa_monitor_init();
}
void vexa_thread_callbacks_init(void) { record("thread_callbacks"); }
void __real_vexa_thread_init(VexaThreadStartCB start, VexaThreadAttachCB attach);
void __wrap_vexa_thread_init(VexaThreadStartCB start, VexaThreadAttachCB attach) {
  // The callbacks are stored before the real initialiser runs, so they can already be read during
  // it.
  start_cb = start;
  attach_cb = attach;
  record("thread");
  __real_vexa_thread_init(start, attach);
}
void __wrap_vexa_thread_internal_attach(VexaDomain* d) {
  // Not forwarded: the domain is only noted, and a later call replaces it.
  domain = d;
  record("thread_attach");
}
void vexa_gc_init(void) { record("gc"); }
VexaObject* __wrap_vexa_thread_current(void) { return thread_object; }
void vexa_runtime_ensure_entry_assembly(VexaAssembly* assembly) {
  // The first non-null assembly wins; later calls change nothing.
  if (!entry_assembly) entry_assembly = assembly;
}
void vexa_thread_set_apartment_state(uint8_t state) { apartment = state; }
void vexa_thread_init_apartment_state(void) {}
void vexa_thread_init_from_native(void) {}
void vexa_marshal_init(void) { record("marshal"); }
void vexa_jit_info_tables_init(void) { record("jit_info"); }
}
