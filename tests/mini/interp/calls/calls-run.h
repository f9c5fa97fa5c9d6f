// The runtime of the call tests: started once per process with the
// interpreter installed and the class C.Compiled named with "jit="; and a run
// of a method of C.Run on the execution loop, on the thread's context, in
// managed mode.
#pragma once

#include <string.h>

#include <string>
#include <vector>

#include "host-runtime-tests.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/object.h"
#include "metadata/services/native-library.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "mini/interp/interp-exec.h"
#include "mini/interp/interp-internals.h"
#include "mini/interp/interp.h"

namespace calls_run {

inline VexaImage*& image() {
  static VexaImage* opened = nullptr;
  return opened;
}

struct Runtime : ::testing::Environment {
  void SetUp() override {
    image() = host_runtime::start_and_open(VEXA_CORLIB_DIR, INTERP_CALLS_FIXTURE);
    ASSERT_NE(image(), nullptr);
    vexa_ee_interp_init("jit=Compiled");
  }
};

// Looked up in managed mode, as the runtime's callers do: a class load that
// waits for the loader lock (another runtime thread may hold it) then leaves
// that mode for the wait.
inline VexaMethod* find(const char* klass, const char* name) {
  host_runtime::ManagedScope scope;
  VexaError error;
  VexaClass* owner = vexa_class_from_name_checked(image(), "C", klass, &error);
  vexa_error_cleanup(&error);
  if (!owner) return nullptr;
  return vexa_class_get_method_from_name(owner, name, -1);
}

// Runs `f` in managed mode. Runtime functions that load classes, build
// vtables or make wrappers may wait for the loader lock, which another
// runtime thread can hold; the wait leaves managed mode, and outside that
// mode it stops the process.
template <typename F>
auto managed(F&& f) {
  host_runtime::ManagedScope scope;
  return f();
}

struct Outcome {
  stackval result;
  InterpFaultKind fault;
  std::string faulting_method;
  std::string error;      // the error's message
  std::string exception;  // the class name of the exception the error carries
  bool released;          // the stack area is back where the run started, the data stack empty
};

inline Outcome run(VexaMethod* m, const std::vector<stackval>& args) {
  Outcome out{};
  if (!m) {
    out.fault = INTERP_FAULT_UNSUPPORTED_OPCODE;
    out.error = "no method";
    return out;
  }
  host_runtime::ManagedScope scope;
  // The thread's own context, which entries from native code share.
  ThreadContext* context = get_context();
  InterpFrame frame{};
  frame.imethod = vexa_interp_get_imethod(m);
  uint8_t* base = context->stack_pointer;
  frame.stack = reinterpret_cast<stackval*>(base);
  if (!args.empty()) memcpy(base, args.data(), args.size() * sizeof(stackval));
  out.result.l = 0x5A5A5A5A5A5A5A5A;
  frame.retval = &out.result;
  InterpRunFault fault;
  interp_exec_run(&frame, context, nullptr, &fault);
  out.fault = fault.kind;
  if (fault.imethod) out.faulting_method = fault.imethod->method->name;
  if (!is_ok(&fault.error)) {
    const char* message = vexa_error_get_message(&fault.error);
    out.error = message ? message : "";
    if (VexaObject* exc = vexa_error_convert_to_exception(&fault.error)) out.exception = vexa_object_get_class(exc)->name;
    error_init(&fault.error);  // the conversion released it
  }
  out.released = context->stack_pointer == base && context->data_stack.infos_len == 0;
  vexa_error_cleanup(&fault.error);
  return out;
}

inline Outcome run(const char* name, const std::vector<stackval>& args) { return run(find("Run", name), args); }

inline stackval ptr(void* p) {
  stackval s{};
  s.p = p;
  return s;
}

inline stackval i4(int32_t v) {
  stackval s{};
  s.i = v;
  return s;
}

}  // namespace calls_run
