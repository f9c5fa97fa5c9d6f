// Running a method of a test assembly on the execution loop: the method
// found by name, a fresh thread context, 8-byte argument slots, and what the
// run ended with.
#pragma once

#include <string.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "metadata/loader/assembly.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/objects/handles.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method.h"
#include "mini/interp/interp-exec.h"
#include "mini/interp/interp-internals.h"
#include "mini/interp/interp.h"
#include "support/test-types.h"
#include "utils/thread-info.h"

namespace exec_run {

// The method `name` of the class `ns.klass` of the assembly at `path`
// (opened once per path); null when any of them is missing.
inline VexaMethod* find(const char* path, const char* ns, const char* klass, const char* name) {
  if (!test_types::corlib()) return nullptr;
  // Array classes' vtables take the marshalling layer's type-check wrappers.
  static std::once_flag marshalling;
  std::call_once(marshalling, [] {
    vexa_marshal_lightweight_init();
    // String literals are interned through the calling thread's handle
    // stack: the test thread is registered with the runtime.
    if (!vexa_thread_info_is_inited()) vexa_thread_info_init(sizeof(VexaThreadInfo));
    VexaThreadInfo* info = vexa_thread_info_current_unchecked();
    if (!info) info = vexa_thread_info_attach();
    if (info && !info->handle_stack) info->handle_stack = vexa_handle_stack_alloc();
  });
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
  VexaError error;
  VexaMethod* m = vexa_class_get_method_from_name_checked(owner, name, -1, 0, &error);
  vexa_error_cleanup(&error);
  return m;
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

// Runs the interpreter record `imethod` (transformed or not).
inline Outcome run_record(InterpMethod* imethod, const std::vector<stackval>& args = {}) {
  if (!imethod) return {{}, INTERP_FAULT_UNSUPPORTED_OPCODE, "no method", "", 0, false};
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

}  // namespace exec_run
