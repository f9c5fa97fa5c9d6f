// Recording wrappers around the type system's lookups by name and runtime
// invoke (see recording-type-system.h).
#include "recording-type-system.h"

#include <map>
#include <mutex>
#include <utility>

extern "C" {
// Calls to four type-system functions arrive at the `__wrap_` versions below, which count, hide or
// divert them and otherwise pass them to the `__real_` ones. One mutex guards the counts, the
// hidden name and the handler, and it is released before any real function or handler runs.
VexaClass* __real_vexa_class_load_from_name(VexaImage* image, const char* name_space, const char* name);
VexaClass* __real_vexa_class_try_load_from_name(VexaImage* image, const char* name_space, const char* name);
VexaMethod* __real_vexa_class_get_method_from_name_checked(VexaClass* klass, const char* name, int param_count,
                                                           int flags, VexaError* error);
VexaObject* __real_vexa_runtime_invoke_checked(VexaMethod* method, void* obj, void** params, VexaError* error);
}

namespace {

std::mutex lock;
// These three are allocated and never freed, so a call made while static objects are destroyed
// still finds them alive.
auto& lookups = *new std::map<std::pair<std::string, std::string>, int>();
auto& hidden_method = *new std::string();
auto& invoke_handler = *new recording_type_system::InvokeHandler();

// A null namespace or name is counted as an empty string, so {null, "X"} and {"", "X"} share one
// count.
void count(const char* name_space, const char* name) {
  std::lock_guard<std::mutex> g(lock);
  lookups[{name_space ? name_space : "", name ? name : ""}]++;
}

}  // namespace

namespace recording_type_system {

int class_lookups(const std::string& name_space, const std::string& name) {
  std::lock_guard<std::mutex> g(lock);
  // find, not operator[], so that asking about a class adds no entry.
  auto it = lookups.find({name_space, name});
  return it == lookups.end() ? 0 : it->second;
}

void hide_method(const std::string& name) {
  std::lock_guard<std::mutex> g(lock);
  hidden_method = name;
}

void set_invoke_handler(InvokeHandler handler) {
  std::lock_guard<std::mutex> g(lock);
  invoke_handler = std::move(handler);
}

}  // namespace recording_type_system

extern "C" {

VexaClass* __wrap_vexa_class_load_from_name(VexaImage* image, const char* name_space, const char* name) {
  count(name_space, name);
  return __real_vexa_class_load_from_name(image, name_space, name);
}

VexaClass* __wrap_vexa_class_try_load_from_name(VexaImage* image, const char* name_space, const char* name) {
  count(name_space, name);
  return __real_vexa_class_try_load_from_name(image, name_space, name);
}

VexaMethod* __wrap_vexa_class_get_method_from_name_checked(VexaClass* klass, const char* name, int param_count,
                                                           int flags, VexaError* error) {
  {
    std::lock_guard<std::mutex> g(lock);
    // Just the name is compared: the method is hidden in whatever class, with whatever parameter
    // count. The error is initialised because the caller will read it after the null.
    if (name && !hidden_method.empty() && hidden_method == name) {
      error_init(error);
      return nullptr;
    }
  }
  return __real_vexa_class_get_method_from_name_checked(klass, name, param_count, flags, error);
}

VexaObject* __wrap_vexa_runtime_invoke_checked(VexaMethod* method, void* obj, void** params, VexaError* error) {
  recording_type_system::InvokeHandler handler;
  {
    // The handler is copied under the lock and called outside it, so it can look up classes or
    // install another handler without deadlocking on this non-recursive mutex.
    std::lock_guard<std::mutex> g(lock);
    handler = invoke_handler;
  }
  if (handler) {
    error_init(error);
    return handler(method, obj, params, error);
  }
  return __real_vexa_runtime_invoke_checked(method, obj, params, error);
}

}  // extern "C"
