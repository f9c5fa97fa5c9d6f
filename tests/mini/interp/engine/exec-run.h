// Running a method of a test assembly on the execution loop: the method
// found by name, a fresh thread context, 8-byte argument slots, and what the
// run ended with.
#pragma once

#include <string.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "metadata/loader/assembly.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method.h"
#include "mini/interp/interp-exec.h"
#include "mini/interp/interp-internals.h"
#include "mini/interp/interp.h"
#include "support/fake-engine-invoke.h"
#include "support/test-types.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace exec_run {

// Makes the test thread one the runtime knows, once: the exceptions and
// strings the loop makes are built through its handle stack.
inline void register_test_thread() {
  // Array classes' vtables take the marshalling layer's type-check wrappers.
  static std::once_flag marshalling;
  std::call_once(marshalling, [] {
    vexa_marshal_lightweight_init();
    // String literals are interned through the calling thread's handle
    // stack: the test thread is registered with the runtime.
    if (!vexa_thread_info_is_inited()) vexa_thread_info_init(sizeof(VexaThreadInfo));
    // The runtime's thread-local keys exist in any process that runs code:
    // the loop links exit records only on threads whose keys hold a chain.
    vexa_tls_init_runtime_keys();
    VexaThreadInfo* info = vexa_thread_info_current_unchecked();
    if (!info) info = vexa_thread_info_attach();
    if (info && !info->handle_stack) info->handle_stack = vexa_handle_stack_alloc();
  });
}

// The class `ns.klass` of the assembly at `path` (opened once per path),
// initialised; null when either is missing.
inline VexaClass* find_class(const char* path, const char* ns, const char* klass) {
  if (!test_types::corlib()) return nullptr;
  register_test_thread();
  static std::mutex lock;
  static auto& opened = *new std::map<std::string, VexaAssembly*>();
  VexaAssembly* assembly;
  {
    std::lock_guard<std::mutex> hold(lock);
    auto found = opened.find(path);
    if (found == opened.end()) {
      VexaImageOpenStatus status = VEXA_IMAGE_OK;
      found = opened.emplace(path, vexa_assembly_open(path, &status)).first;
    }
    assembly = found->second;
  }
  if (!assembly) return nullptr;
  VexaClass* owner = vexa_class_try_load_from_name(assembly->image, ns, klass);
  if (!owner) return nullptr;
  vexa_class_init_internal(owner);
  return owner;
}

// Runs the static initialiser of `ns.klass`, as running a caller of one of
// its methods would have done; false when the class is missing or its
// initialiser fails.
inline bool run_class_initialiser(const char* path, const char* ns, const char* klass) {
  VexaClass* owner = find_class(path, ns, klass);
  if (!owner) return false;
  VexaError error;
  error_init(&error);
  VexaVTable* vtable = vexa_class_vtable_checked(owner, &error);
  bool ran = vtable && vexa_runtime_class_init_full(vtable, &error);
  vexa_error_cleanup(&error);
  return ran;
}

// The method `name` of that class; null when it is missing.
inline VexaMethod* find(const char* path, const char* ns, const char* klass, const char* name) {
  VexaClass* owner = find_class(path, ns, klass);
  if (!owner) return nullptr;
  VexaError error;
  VexaMethod* m = vexa_class_get_method_from_name_checked(owner, name, -1, 0, &error);
  vexa_error_cleanup(&error);
  return m;
}

// A new instance of that class, its constructor not run; null on failure.
inline VexaObject* new_object(const char* path, const char* ns, const char* klass) {
  VexaClass* owner = find_class(path, ns, klass);
  if (!owner) return nullptr;
  VexaError error;
  VexaObject* obj = vexa_object_new_checked(owner, &error);
  vexa_error_cleanup(&error);
  return obj;
}

struct Outcome {
  stackval result;
  InterpFaultKind fault;
  std::string faulting_method;
  std::string error;  // the message of a service's or the transform's error
  int error_code;
  bool released;      // the stack area is back where the run started, the data stack empty
};

// The thread context of the run in progress (null between runs).
inline ThreadContext*& current_context() {
  static ThreadContext* context = nullptr;
  return context;
}

// While it lives, the exceptions the runtime makes (those of the loop's own
// failures) are made without running their constructors, unless the test
// installed an invoke of its own: this binary has no engine to invoke them.
class SkipConstructors {
 public:
  SkipConstructors() {
    if (!vexa_get_runtime_callbacks()->runtime_invoke) invoke_.emplace([](VexaMethod*, void*, void**, VexaObject**) {});
  }

 private:
  std::optional<fake_engine::FakeInvoke> invoke_;
};

// Runs the interpreter record `imethod` (transformed or not).
inline Outcome run_record(InterpMethod* imethod, const std::vector<stackval>& args = {}) {
  if (!imethod) return {{}, INTERP_FAULT_UNSUPPORTED_OPCODE, "no method", "", 0, false};
  SkipConstructors constructors;
  ThreadContext* context = interp_context_new();
  InterpFrame frame{};
  frame.imethod = imethod;
  uint8_t* base = context->stack_pointer;
  frame.stack = reinterpret_cast<stackval*>(base);
  if (!args.empty()) memcpy(base, args.data(), args.size() * sizeof(stackval));
  Outcome out{};
  out.result.l = 0x5A5A5A5A5A5A5A5A;
  frame.retval = &out.result;
  InterpRunFault fault;
  current_context() = context;
  interp_exec_run(&frame, context, nullptr, &fault);
  current_context() = nullptr;
  out.fault = fault.kind;
  if (fault.imethod) out.faulting_method = fault.imethod->method->name;
  if (!is_ok(&fault.error)) out.error = vexa_error_get_message(&fault.error) ? vexa_error_get_message(&fault.error) : "";
  out.error_code = fault.error.error_code;
  out.released = context->stack_pointer == base && context->data_stack.infos_len == 0;
  vexa_error_cleanup(&fault.error);
  interp_free_context(context);
  return out;
}

inline Outcome run(VexaMethod* m, const std::vector<stackval>& args = {}) {
  if (!m) return {{}, INTERP_FAULT_UNSUPPORTED_OPCODE, "no method", "", 0, false};
  return run_record(vexa_interp_get_imethod(m), args);
}

inline stackval i4(int32_t v) {
  stackval s{};
  s.i = v;
  return s;
}
inline stackval i8(int64_t v) {
  stackval s{};
  s.l = v;
  return s;
}
inline stackval r8(double v) {
  stackval s{};
  s.f = v;
  return s;
}

// A private copy of the method's record, untransformed and marked
// optimised: what it shares with the method's own record (argument offsets,
// types) stays shared; what a transform fills in or tiering links is reset,
// so the copy's code, tables and tier-up state are its own.
inline std::unique_ptr<InterpMethod> optimised_copy(VexaMethod* m) {
  auto record = std::make_unique<InterpMethod>(*vexa_interp_get_imethod(m));
  record->code = nullptr;
  record->jinfo = nullptr;
  record->clauses = nullptr;
  record->clause_data_offsets = nullptr;
  record->data_items = nullptr;
  record->local_offsets = nullptr;
  record->patchpoint_data = nullptr;
  record->optimized_imethod = nullptr;
  record->entry_count = 0;
  record->transformed = 0;
  record->optimized = 1;
  return record;
}

}  // namespace exec_run
