// The launcher's stand-in for the bridge's start-up (bridge-seam.h), for
// programs that start the runtime without it; its messages and assertion
// printer are the bridge's own (runtime/bridge/bridge-log.h). Bridge
// initialisation and assembly registration are bridge-init-stand-in.cpp's
// (or bridge-init.cpp's); the unhandled-exception hook prints the runtime's string form of the
// exception and aborts; the message sends that need the Objective-C runtime
// stop the process when called.
#include "runtime/launcher/bridge-seam.h"

#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "eglib/glib.h"
#include "metadata/objects/handles.h"
#include "platform/autorelease-pool.h"
#include "platform/foundation-log.h"
#include "runtime/launcher/engine-startup.h"

namespace {

void* cocoa_thread(void* func) {
  VexaAutoreleasePool* pool = vexa_autorelease_pool_push();
  if (func) reinterpret_cast<void (*)(void)>(func)();
  vexa_autorelease_pool_drain(pool);
  return nullptr;
}

[[noreturn]] void not_built(const char* what) {
  tavrine_assertion_message("%s needs the Objective-C bridge, which this program does not link", what);
}

}  // namespace

extern "C" {

void* tavrine_initialize_cocoa_threads(void (*func)(void)) {
  pthread_t thread;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_create(&thread, &attr, cocoa_thread, reinterpret_cast<void*>(func));
  pthread_attr_destroy(&attr);
  return nullptr;
}

char* tavrine_exception_handle_text(VexaGCHandle exception_gchandle) {
  char* text = launcher::exception_string_form(vexa_gchandle_get_target(exception_gchandle));
  char* copy = strdup(text ? text : "");
  vexaeg_g_free(text);
  return copy;
}

void tavrine_unhandled_exception_handler(VexaObject* exception, void*) {
  char* text = launcher::exception_string_form(exception);
  tavrine_printf("Unhandled managed exception: %s", text ? text : "");
  vexaeg_g_free(text);
  abort();
}

void tavrine_create_gc_support(void) {}
void tavrine_release_static_dictionaries(void) {}
void tavrine_bridge_shutdown(void) {}

void tavrine_dyn_objc_msgSend(void) { not_built("objc_msgSend"); }
void tavrine_dyn_objc_msgSendSuper(void) { not_built("objc_msgSendSuper"); }
void tavrine_dyn_objc_msgSend_stret(void) { not_built("objc_msgSend_stret"); }
void tavrine_dyn_objc_msgSendSuper_stret(void) { not_built("objc_msgSendSuper_stret"); }
}
