// The recorded main arguments and Environment.GetCommandLineArgs.
#include "metadata/services/main-args.h"

#include <atomic>
#include <mutex>

#include "eglib/glib.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/loader/domain.h"
#include "utils/collector-services.h"

namespace {

// Never destroyed: a thread may still read the arguments while the process
// exits. The lock only orders replacements against readers; a process
// records its arguments once, before managed code runs.
std::mutex& args_lock() {
  static auto* lock = new std::mutex;
  return *lock;
}
char** main_args;
int num_main_args;

}  // namespace

extern "C" {

void vexa_main_args_set(char** args, int count) {
  char** previous;
  int previous_count;
  {
    std::lock_guard<std::mutex> guard(args_lock());
    previous = main_args;
    previous_count = num_main_args;
    main_args = args;
    num_main_args = count > 0 ? count : 0;
  }
  for (int i = 0; previous && i < previous_count; i++) vexaeg_g_free(previous[i]);
  vexaeg_g_free(previous);
}

VexaObjectHandle vexa_runtime_get_main_args_handle(VexaError* error) {
  error_init(error);
  // Copied out first: making the strings may collect, and a collection must
  // not wait on this lock.
  int count;
  char** texts;
  {
    std::lock_guard<std::mutex> guard(args_lock());
    count = num_main_args;
    texts = static_cast<char**>(vexaeg_malloc0(sizeof(char*) * (size_t)(count > 0 ? count : 1)));
    for (int i = 0; i < count; i++) texts[i] = vexaeg_g_strdup(main_args[i]);
  }
  VexaHandleFrame frame;
  VexaArray* created = vexa_array_new_checked(vexa_defaults.string_class, (uintptr_t)count, error);
  VexaObjectHandle array = vexa_handle_new(created ? &created->obj : nullptr, nullptr);
  for (int i = 0; created && i < count; i++) {
    VexaString* s = vexa_string_new_checked(texts[i] ? texts[i] : "", error);
    if (!s) {
      *array = nullptr;
      break;
    }
    auto* arr = reinterpret_cast<VexaArray*>(*array);
    vexa_gc_wbarrier_set_arrayref_internal(&arr->obj, reinterpret_cast<VexaObject**>(arr->vector) + i,
                                           reinterpret_cast<VexaObject*>(s));
  }
  for (int i = 0; i < count; i++) vexaeg_g_free(texts[i]);
  vexaeg_g_free(texts);
  return frame.escape(array);
}

VexaObjectHandle ves_icall_System_Environment_GetCommandLineArgs(VexaError* error) {
  return vexa_runtime_get_main_args_handle(error);
}

}  // extern "C"
