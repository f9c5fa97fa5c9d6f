// FakeEngine: callback tables whose trampolines are tagged values and whose
// compile and free operations record their method; one instance is current
// at a time, and each restores the tables it replaced.
#include "tests/support/fake-engine.h"

#include <string.h>

#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/loader/domain.h"
#include "metadata/types/method.h"
#include "metadata/objects/object.h"

namespace fake_engine {
namespace {

// Plain callback functions play the execution engine: they return tagged values in place of code
// and write what they were asked into the instance `active` points at. The constructor saves the
// installed tables and the active instance before putting its own in place, and the destructor
// puts them back, so instances can nest but must end in reverse order of creation. The recording
// callbacks use `active` unchecked and unlocked, so they need a living instance and one calling
// thread at a time.
FakeEngine* active = nullptr;

void* vtable_trampoline(VexaVTable*, int slot) { return tagged(kVtableTrampoline, (uintptr_t)slot); }
// The cast through uint32_t keeps a negative slot out of the tag byte: slot -1 gives
// 0x72000000FFFFFFFF, where plain sign extension would set every bit.
void* imt_trampoline(VexaVTable*, int slot) { return tagged(kImtTrampoline, (uintptr_t)(uint32_t)slot); }
// The trampoline value depends on the slot number alone, so it can be recomputed here; a slot
// holding anything else counts as filled.
int imt_entry_inited(VexaVTable* vt, int slot) {
  return *vexa_vtable_imt_slot(vt, slot) != imt_trampoline(vt, slot);
}
// The items are copied, so the plan does not depend on the caller's array afterwards. The third
// plan has index 2 and yields 0x7500000000000002.
void* build_imt_trampoline(VexaVTable* vt, VexaImtCheckItem** items, int count, void* fallback) {
  FakeEngine::Plan plan{vt, {}, fallback};
  for (int i = 0; i < count; i++) plan.items.push_back(*items[i]);
  active->plans.push_back(std::move(plan));
  return tagged(kThunk, active->plans.size() - 1);
}
// The address loses its top byte to make room for the tag, so a test must mask a method pointer
// the same way before comparing.
void* jit_trampoline(VexaMethod* method, VexaError*) {
  return tagged(kJitTrampoline, reinterpret_cast<uintptr_t>(method) & ~kTagMask);
}
void* compile_method(VexaMethod* method, VexaError*) {
  active->compiled.push_back(method);
  return tagged(kCompiled, reinterpret_cast<uintptr_t>(method) & ~kTagMask);
}
void free_method(VexaMethod* method) { active->freed.push_back(method); }
int is_interpreter_enabled() { return active->interpreter_enabled; }
void* identity(void* p) { return p; }

// The message field of System.Exception: its second instance field.
VexaClassField* message_field() {
  void* iter = nullptr;
  int instance = 0;
  // Fields with attribute bit 0x10 are passed over uncounted, because && stops before the
  // increment.
  while (VexaClassField* f = vexa_class_get_fields_internal(vexa_defaults.exception_class, &iter))
    if (!(f->type.load()->attrs & 0x10) && ++instance == 2) return f;
  return nullptr;
}

VexaObject* runtime_invoke(VexaMethod* method, void* obj, void** params, VexaObject** exc, VexaError* error) {
  VexaMethodSignature* sig = vexa_method_signature(method);
  FakeEngine::Invocation call{method, obj, {}};
  for (int i = 0; i < sig->param_count; i++) call.args.push_back(params ? params[i] : nullptr);
  // Recorded before anything can answer or fail, so a rejected call is still visible to the test.
  active->invocations.push_back(call);
  if (active->invoke) return active->invoke(method, obj, params, exc, error);
  if (strcmp(method->name, ".ctor") != 0) {
    vexa_error_set_not_supported(error, "The fake engine has no body for %s", method->name);
    return nullptr;
  }
  // The argument is the string pointer itself, not a slot holding it, so it is stored without
  // being read through.
  if (sig->param_count == 1 && sig->params[0]->type == VEXA_TYPE_STRING && obj &&
      vexa_class_is_subclass_of_internal(method->klass, vexa_defaults.exception_class, 0)) {
    VexaClassField* f = message_field();
    *reinterpret_cast<void**>(static_cast<char*>(obj) + f->offset) = params[0];
  }
  return nullptr;
}

// The callback arrives untyped and must have exactly the signature cast to here. A true result
// from it ends the walk early, which still counts as success.
int exception_walk_trace(VexaObject*, void* func, void* user_data) {
  if (active->walk_fails) return 0;
  auto append = reinterpret_cast<bool (*)(VexaMethod*, void*, int32_t, bool, void*)>(func);
  for (const FakeEngine::Frame& f : active->trace)
    if (append(f.method, f.ip, 0, true, user_data)) break;
  return 1;
}

}  // namespace

FakeEngine::FakeEngine() {
  // Both copies must be taken before the installs below, or the destructor would restore this
  // instance's own callbacks.
  memcpy(&saved_, vexa_get_runtime_callbacks(), sizeof(saved_));
  memcpy(&saved_eh_, vexa_get_eh_callbacks(), sizeof(saved_eh_));
  previous_ = active;
  active = this;
  VexaRuntimeCallbacks cbs{};
  cbs.create_ftnptr = identity;
  cbs.get_addr_from_ftnptr = identity;
  cbs.get_vtable_trampoline = vtable_trampoline;
  cbs.get_imt_trampoline = imt_trampoline;
  cbs.imt_entry_inited = imt_entry_inited;
  cbs.compile_method = compile_method;
  cbs.create_jit_trampoline = jit_trampoline;
  cbs.free_method = free_method;
  cbs.is_interpreter_enabled = is_interpreter_enabled;
  cbs.build_imt_trampoline = build_imt_trampoline;
  cbs.runtime_invoke = runtime_invoke;
  vexa_install_callbacks(&cbs);
  VexaEHCallbacks eh{};
  eh.exception_walk_trace = exception_walk_trace;
  vexa_install_eh_callbacks(&eh);
}

FakeEngine::~FakeEngine() {
  vexa_install_callbacks(&saved_);
  vexa_install_eh_callbacks(&saved_eh_);
  active = previous_;
}

FakeEngine* FakeEngine::current() { return active; }

}  // namespace fake_engine
