/*
 * Answers class and method lookups from two maps that the test fills, and passes each runtime
 * invoke to the handler it installed. A name that was not defined gives null, with no error set.
 * One mutex guards the maps, the handler and the lookup counter, and reset clears them together.
 */
#include "fake-class-lookups.h"

#include <map>
#include <mutex>
#include <tuple>

#include "metadata/domain.h"

namespace fake_class_lookups {
namespace {
std::mutex lock;
// Allocated and never freed, so no destructor runs at exit while another thread may still look
// something up.
auto& classes = *new std::map<std::pair<std::string, std::string>, VexaClass*>();
auto& methods = *new std::map<std::tuple<VexaClass*, std::string, int>, VexaMethod*>();
auto& handler = *new InvokeHandler();
int lookups = 0;

VexaClass* find_class(const char* name_space, const char* name) {
  std::lock_guard<std::mutex> g(lock);
  lookups++;
  // A null namespace or name is looked up as the empty string, since std::string cannot be built
  // from null.
  auto it = classes.find({name_space ? name_space : "", name ? name : ""});
  return it == classes.end() ? nullptr : it->second;
}
}  // namespace

void define_class(const std::string& name_space, const std::string& name, VexaClass* klass) {
  std::lock_guard<std::mutex> g(lock);
  classes[{name_space, name}] = klass;
}

void define_method(VexaClass* klass, const std::string& name, int param_count, VexaMethod* method) {
  std::lock_guard<std::mutex> g(lock);
  methods[{klass, name, param_count}] = method;
}

void set_invoke_handler(InvokeHandler h) {
  std::lock_guard<std::mutex> g(lock);
  handler = std::move(h);
}

int class_lookups() {
  std::lock_guard<std::mutex> g(lock);
  return lookups;
}

void reset() {
  std::lock_guard<std::mutex> g(lock);
  classes.clear();
  methods.clear();
  handler = nullptr;
  lookups = 0;
}

}  // namespace fake_class_lookups

using namespace fake_class_lookups;

extern "C" {

VexaClass* vexa_class_load_from_name(VexaImage*, const char* name_space, const char* name) {
  return find_class(name_space, name);
}

VexaClass* vexa_class_try_load_from_name(VexaImage*, const char* name_space, const char* name) {
  return find_class(name_space, name);
}

// The count must match exactly: -1 is no wildcard and finds only a method defined with -1.
VexaMethod* vexa_class_get_method_from_name_checked(VexaClass* klass, const char* name, int param_count, int,
                                                    VexaError*) {
  std::lock_guard<std::mutex> g(lock);
  auto it = methods.find({klass, name ? name : "", param_count});
  return it == methods.end() ? nullptr : it->second;
}

VexaObject* vexa_runtime_invoke_checked(VexaMethod* method, void* obj, void** params, VexaError* error) {
  // Copies the handler and calls it unlocked: a handler that looks up a class would otherwise
  // deadlock on this non-recursive mutex.
  InvokeHandler h;
  {
    std::lock_guard<std::mutex> g(lock);
    h = handler;
  }
  return h ? h(method, obj, params, error) : nullptr;
}

}  // extern "C"
