// The marshalling layer's wrapper getters the engine calls, for the programs
// that do not link that layer: no native wrappers (a platform invoke, an unmanaged
// calli or a wrapped internal call fails to compile), no delegate Invoke or
// synchronized wrappers, and the
// runtime-invoke and internal-call wrappers a test registers.
#include <stdlib.h>

#include <map>
#include <mutex>

#include "fake-engine-seams.h"
#include "metadata/marshal/delegate-wrappers.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/ir/compile-records.h"
#include "utils/collector-services.h"

using namespace fake_engine_seams;

extern "C" VexaMethod* vexa_marshal_get_native_wrapper(VexaMethod*, int, int) { return nullptr; }
extern "C" VexaMethod* vexa_marshal_get_native_func_wrapper_indirect(VexaClass*, VexaMethodSignature*, int) {
  return nullptr;
}
// No native layouts: a native structure's copy fails to compile.
extern "C" int32_t vexa_class_native_size(VexaClass*, uint32_t*) { return 0; }
// No native-to-managed wrappers, and no method is UnmanagedCallersOnly.
extern "C" bool vexa_method_has_unmanaged_callers_only_attribute(VexaMethod*) { return false; }
extern "C" VexaMethod* vexa_marshal_get_managed_wrapper(VexaMethod*, VexaClass*, VexaGCHandle, VexaError*) {
  return nullptr;
}
// No delegate Invoke wrappers: a delegate that needs one fails its first invocation.
extern "C" VexaMethod* vexa_marshal_get_delegate_invoke(VexaMethod*, VexaObject*) { return nullptr; }
extern "C" VexaMethod* vexa_marshal_get_delegate_begin_invoke(VexaMethod*) { return nullptr; }
extern "C" VexaMethod* vexa_marshal_get_delegate_end_invoke(VexaMethod*) { return nullptr; }
// No unsafe-accessor wrappers: an accessor is left to the compile driver.
extern "C" VexaMethod* vexa_marshal_get_unsafe_accessor_wrapper(VexaMethod*, int32_t, const char*) { return nullptr; }
// No synchronized wrappers: a synchronized method runs its body without the lock.
extern "C" VexaMethod* vexa_marshal_get_synchronized_wrapper(VexaMethod* method) { return method; }
extern "C" VexaMethod* vexa_marshal_get_synchronized_inner_wrapper(VexaMethod* method) { return method; }
// Array accessor wrappers: one bodiless record per accessor, carrying the
// wrapper information the AOT lookups read.
namespace {
std::mutex accessor_lock;
std::map<VexaMethod*, VexaMethod*> accessor_wrappers;
}  // namespace
extern "C" VexaMethod* vexa_marshal_get_array_accessor_wrapper(VexaMethod* accessor) {
  std::lock_guard<std::mutex> guard(accessor_lock);
  VexaMethod*& wrapper = accessor_wrappers[accessor];
  if (wrapper) return wrapper;
  VexaClass* klass = accessor->klass;
  auto* record = static_cast<VexaMethodWrapper*>(vexa_class_alloc0(klass, sizeof(VexaMethodWrapper)));
  auto* info = static_cast<VexaWrapperInfo*>(vexa_class_alloc0(klass, sizeof(VexaWrapperInfo)));
  info->subtype = WRAPPER_SUBTYPE_ARRAY_ACCESSOR;
  info->d.method.method = accessor;
  auto** data = static_cast<void**>(vexa_class_alloc0(klass, 2 * sizeof(void*)));
  data[0] = reinterpret_cast<void*>(1);
  data[1] = info;
  record->method_data = data;
  VexaMethod* m = &record->method;
  m->klass = klass;
  m->name = accessor->name;
  m->flags = accessor->flags;
  m->slot = -1;
  m->bits = (uint16_t)(VEXA_WRAPPER_OTHER << VEXA_METHOD_WRAPPER_SHIFT);
  m->signature.store(vexa_method_signature(accessor), std::memory_order_relaxed);
  wrapper = m;
  return wrapper;
}

// Runtime-invoke wrappers: per target method a wrapper method record whose
// published body is the registered code.
namespace fake_engine_seams {
namespace {
std::mutex wrapper_lock;
std::map<VexaMethod*, void*>* wrapper_code;
std::map<VexaMethod*, VexaMethod*>* wrappers;
}  // namespace
void set_runtime_invoke_wrapper(VexaMethod* method, void* code) {
  std::lock_guard<std::mutex> guard(wrapper_lock);
  if (!wrapper_code)
    wrapper_code = new std::map<VexaMethod*, void*>();
  (*wrapper_code)[method] = code;
}
}  // namespace fake_engine_seams

extern "C" VexaMethod* vexa_marshal_get_runtime_invoke(VexaMethod* method, int) {
  std::lock_guard<std::mutex> guard(wrapper_lock);
  if (!wrapper_code || !wrapper_code->count(method))
    return nullptr;
  if (!wrappers)
    wrappers = new std::map<VexaMethod*, VexaMethod*>();
  VexaMethod*& wrapper = (*wrappers)[method];
  if (!wrapper) {
    wrapper = static_cast<VexaMethod*>(calloc(1, sizeof(VexaMethod)));
    wrapper->klass = method->klass;
    wrapper->name = "runtime_invoke";
    VexaJitMemoryManager* jit_mm = jit_mm_for(vexa_class_get_mem_manager(method->klass));
    auto* ji = static_cast<VexaJitInfo*>(mini_alloc_jinfo(jit_mm, (int)vexa_jit_info_size(0, 0, 0)));
    vexa_jit_info_init(ji, wrapper, (*wrapper_code)[method], 1, 0, 0, 0);
    mini_jit_code_hash_insert(jit_mm, ji);
  }
  return wrapper;
}

// The dynamic runtime-invoke path is not taken here: no wrapper, and a
// String constructor called with its own signature.
extern "C" VexaMethod* vexa_marshal_get_runtime_invoke_dynamic(void) { return nullptr; }
extern "C" VexaMethodSignature* vexa_marshal_get_string_ctor_signature(VexaMethod* method) {
  return vexa_method_signature(method);
}

// Internal-call wrappers: the method a test registers for a record.
namespace fake_engine_seams {
namespace {
std::map<VexaJitICallInfo*, VexaMethod*>* icall_wrappers;
}  // namespace
void set_icall_wrapper(VexaJitICallInfo* callinfo, VexaMethod* wrapper) {
  std::lock_guard<std::mutex> guard(wrapper_lock);
  if (!icall_wrappers)
    icall_wrappers = new std::map<VexaJitICallInfo*, VexaMethod*>();
  (*icall_wrappers)[callinfo] = wrapper;
}
}  // namespace fake_engine_seams

extern "C" VexaMethod* vexa_marshal_get_icall_wrapper(VexaJitICallInfo* callinfo, int) {
  std::lock_guard<std::mutex> guard(wrapper_lock);
  if (!icall_wrappers || !icall_wrappers->count(callinfo))
    return nullptr;
  return (*icall_wrappers)[callinfo];
}
