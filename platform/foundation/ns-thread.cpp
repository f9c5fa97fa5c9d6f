// NSThread (detaching a thread that sends one message, and the main-thread
// and multi-threaded tests) and NSAutoreleasePool (an object standing for
// one pool of the calling thread: init pushes it, drain or release pops it
// together with every pool pushed after it; the object goes with its pool).
#include "platform/autorelease-pool.h"
#include "platform/foundation/foundation-internal.h"

#include <pthread.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace foundation {
namespace {

Class pool_class = nullptr;
ptrdiff_t token_offset = 0;

void*& token_of(id pool) { return *ivar<void*>(pool, token_offset); }

struct Detached {
  SEL selector;
  id target;
  id argument;
};

// The thread's body runs inside a pool of its own. An exception that
// escapes the message ends the process through the runtime's uncaught-
// exception path (the thread function is where its unwinding stops).
void* detached_main(void* context) {
  auto* work = static_cast<Detached*>(context);
  void* pool = objc_autoreleasePoolPush();
  reinterpret_cast<void (*)(id, SEL, id)>(objc_msgSend)(work->target, work->selector, work->argument);
  objc_autoreleasePoolPop(pool);
  objc_release(work->target);
  objc_release(work->argument);
  delete work;
  return nullptr;
}

void detach(id, SEL, SEL selector, id target, id argument) {
  if (!target || !selector)
    raise("NSInvalidArgumentException", "+[NSThread detachNewThreadSelector:toTarget:withObject:]: nil %s",
          target ? "selector" : "target");
  vexa_foundation_become_multithreaded();
  auto* work = new Detached{selector, objc_retain(target), objc_retain(argument)};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  int error = pthread_create(&thread, &attributes, detached_main, work);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    objc_release(work->target);
    objc_release(work->argument);
    delete work;
    raise("NSInternalInconsistencyException", "+[NSThread detachNewThreadSelector:toTarget:withObject:]: thread "
                                              "creation failed (%d)", error);
  }
}

BOOL is_main_thread(id, SEL) { return syscall(SYS_gettid) == getpid() ? YES : NO; }
BOOL is_multi_threaded(id, SEL) { return vexa_foundation_is_multithreaded() ? YES : NO; }

void dispose_pool_object(void* pool) { object_dispose(static_cast<id>(pool)); }

// The pool object is the first entry of its own pool, so that it goes away
// whenever its pool is drained: by its own drain or by an outer pool's.
id pool_init(id self, SEL) {
  token_of(self) = objc_autoreleasePoolPush();
  vexa_autorelease(self, dispose_pool_object);
  return self;
}

void pool_drain(id self, SEL) { objc_autoreleasePoolPop(token_of(self)); }

[[noreturn]] id pool_retain(id, SEL) {
  raise("NSInvalidArgumentException", "*** -[NSAutoreleasePool retain]: cannot retain an autorelease pool");
}

[[noreturn]] id pool_autorelease(id, SEL) {
  raise("NSInvalidArgumentException", "*** -[NSAutoreleasePool autorelease]: cannot autorelease an autorelease "
                                      "pool");
}

}  // namespace

void define_thread_classes() {
  Class root = objc_getClass("NSObject");
  Class thread_class = objc_allocateClassPair(root, "NSThread", 0);
  Class meta = object_getClass(as_id(thread_class));
  method(meta, "detachNewThreadSelector:toTarget:withObject:", detach, "v40@0:8:16@24@32");
  method(meta, "isMainThread", is_main_thread, "B16@0:8");
  method(meta, "isMultiThreaded", is_multi_threaded, "B16@0:8");
  objc_registerClassPair(thread_class);

  pool_class = objc_allocateClassPair(root, "NSAutoreleasePool", 0);
  class_addIvar(pool_class, "token", sizeof(void*), 3, "^v");
  method(pool_class, "init", pool_init, "@16@0:8");
  method(pool_class, "drain", pool_drain, "v16@0:8");
  method(pool_class, "release", pool_drain, "v16@0:8");
  method(pool_class, "retain", pool_retain, "@16@0:8");
  method(pool_class, "autorelease", pool_autorelease, "@16@0:8");
  objc_registerClassPair(pool_class);
  token_offset = ivar_offset(pool_class, "token");
}

}  // namespace foundation
