// Caller-finding stack-walk callbacks. The executing method is the newest
// managed frame outside reflection; the caller is found by first passing
// the method the slot names (the executing one) and then taking the next
// frame that is neither a wrapper nor in the core library's namespaces the
// search ignores.
#include "metadata/services/caller-frames.h"

#include <string.h>

#include <atomic>

#include "metadata/loader/domain.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"

namespace {

std::atomic<VexaManagedStackWalker> installed_walker{nullptr};

bool record_last_managed(VexaMethod* m, int32_t, int32_t, bool managed, void* data) {
  *static_cast<VexaMethod**>(data) = m;
  return managed;
}

const char* namespace_of(VexaMethod* m) { return vexa_class_get_namespace(m->klass); }

bool in_corlib_namespace(VexaMethod* m, const char* name_space) {
  return m->klass->image == vexa_defaults.corlib && strcmp(namespace_of(m), name_space) == 0;
}

bool find_caller(VexaMethod* m, bool managed, void* data, bool skip_system) {
  auto** slot = static_cast<VexaMethod**>(data);
  if (!managed || vexa_method_wrapper_type(m) != VEXA_WRAPPER_NONE) return false;
  if (m == *slot) {
    *slot = nullptr;  // the executing method: its caller comes next
    return false;
  }
  if (*slot) return false;
  if (in_corlib_namespace(m, "System.Reflection")) return false;
  if (skip_system && in_corlib_namespace(m, "System")) return false;
  *slot = m;
  return true;
}

}  // namespace

extern "C" {

void vexa_install_managed_stack_walker(VexaManagedStackWalker walker) { installed_walker.store(walker); }

void vexa_stack_walk(VexaFrameCallback func, void* user_data) {
  if (VexaManagedStackWalker walker = installed_walker.load()) walker(func, true, user_data);
}

void vexa_stack_walk_no_il(VexaFrameCallback func, void* user_data) {
  if (VexaManagedStackWalker walker = installed_walker.load()) walker(func, false, user_data);
}

VexaMethod* vexa_method_get_last_managed(void) {
  VexaMethod* method = nullptr;
  vexa_stack_walk_no_il(record_last_managed, &method);
  return method;
}

bool vexa_get_executing(VexaMethod* m, int32_t, int32_t, bool managed, void* data) {
  auto** slot = static_cast<VexaMethod**>(data);
  if (!managed || strcmp(namespace_of(m), "System.Reflection") == 0) return false;
  if (!*slot) *slot = m;
  return true;
}

bool vexa_get_caller_no_reflection(VexaMethod* m, int32_t, int32_t, bool managed, void* data) {
  return find_caller(m, managed, data, false);
}

bool vexa_get_caller_no_system_or_reflection(VexaMethod* m, int32_t, int32_t, bool managed, void* data) {
  return find_caller(m, managed, data, true);
}

}  // extern "C"
