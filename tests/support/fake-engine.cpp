// FakeEngine: callback tables whose trampolines are tagged values and whose
// compile and free operations record their method; one instance is current
// at a time, and each restores the tables it replaced.
#include "tests/support/fake-engine.h"

#include <string.h>

namespace fake_engine {
namespace {

FakeEngine* active = nullptr;

void* vtable_trampoline(VexaVTable*, int slot) { return tagged(kVtableTrampoline, (uintptr_t)slot); }
void* imt_trampoline(VexaVTable*, int slot) { return tagged(kImtTrampoline, (uintptr_t)(uint32_t)slot); }
int imt_entry_inited(VexaVTable* vt, int slot) {
  return *vexa_vtable_imt_slot(vt, slot) != imt_trampoline(vt, slot);
}
void* build_imt_trampoline(VexaVTable* vt, VexaImtCheckItem** items, int count, void* fallback) {
  FakeEngine::Plan plan{vt, {}, fallback};
  for (int i = 0; i < count; i++) plan.items.push_back(*items[i]);
  active->plans.push_back(std::move(plan));
  return tagged(kThunk, active->plans.size() - 1);
}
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

}  // namespace

FakeEngine::FakeEngine() {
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
  vexa_install_callbacks(&cbs);
  VexaEHCallbacks eh{};
  vexa_install_eh_callbacks(&eh);
}

FakeEngine::~FakeEngine() {
  vexa_install_callbacks(&saved_);
  vexa_install_eh_callbacks(&saved_eh_);
  active = previous_;
}

FakeEngine* FakeEngine::current() { return active; }

}  // namespace fake_engine
