// The front end's calls of the collector's managed allocators. An allocator
// takes the vtable, and the instance size when the small kind was chosen
// (the size is known when the method is compiled), or the length for vectors
// and strings; it answers the new object or throws. The allocators' own
// bodies never call an allocator (their only allocation is an exception's).
#include "mini/front/managed-allocators.h"

#include <atomic>

#include "metadata/loader/domain.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-record.h"
#include "mini/front/front-internal.h"
#include "mini/ir/ir-tooling.h"

namespace {

std::atomic<VexaMethod* (*)(VexaClass*, bool, bool)> class_allocator{nullptr};
std::atomic<VexaMethod* (*)(VexaClass*)> array_allocator{nullptr};

bool compiling_an_allocator(vexa_front::State& s) { return vexa_method_wrapper_type(s.method) == VEXA_WRAPPER_ALLOC; }

VexaInst* emit_constant(vexa_front::State& s, int64_t value, const void* address, int patch_kind, const void* named) {
  VexaInst* ins = vexa_inst_new(s.cfg, OP_I8CONST);
  ins->type = STACK_PTR;
  ins->dreg = vexa_alloc_dreg(s.cfg, STACK_PTR);
  ins->inst_c0 = value;
  if (address) {
    ins->inst_p0 = const_cast<void*>(address);
    vexa_ir_annotate_patch(s.cfg, ins, patch_kind, named);
  }
  return vexa_front::append(s, ins);
}

VexaInst* emit_vtable(vexa_front::State& s, VexaVTable* vtable, VexaClass* klass) {
  return emit_constant(s, 0, vtable, VEXA_PATCH_INFO_VTABLE, klass);
}

}  // namespace

extern "C" void vexa_front_install_allocator_hooks(const VexaFrontAllocatorHooks* hooks) {
  class_allocator.store(hooks ? hooks->get_managed_allocator : nullptr, std::memory_order_release);
  array_allocator.store(hooks ? hooks->get_managed_array_allocator : nullptr, std::memory_order_release);
}

namespace vexa_front {

VexaInst* emit_managed_object_alloc(State& s, VexaClass* klass, VexaVTable* vtable, bool for_box) {
  auto get = class_allocator.load(std::memory_order_acquire);
  if (!get || compiling_an_allocator(s))
    return nullptr;
  VexaMethod* allocator = get(klass, for_box, true);
  if (!allocator)
    return nullptr;
  VexaInst* args[2] = {emit_vtable(s, vtable, klass), nullptr};
  // The small kind takes the size; the object kind reads it from the class.
  if (vexa_method_signature(allocator)->param_count == 2)
    args[1] = emit_constant(s, klass->instance_size, nullptr, 0, nullptr);
  VexaInst* obj = emit_call_method(s, allocator, args, false);
  obj->klass = klass;
  return obj;
}

VexaInst* emit_managed_vector_alloc(State& s, VexaClass* array_class, VexaVTable* vtable, VexaInst* length) {
  auto get = array_allocator.load(std::memory_order_acquire);
  if (!get || compiling_an_allocator(s))
    return nullptr;
  VexaMethod* allocator = get(array_class);
  if (!allocator)
    return nullptr;
  // An int32 length is widened with its sign: a negative one is the
  // allocator's OverflowException.
  if (length->type == STACK_I4) {
    VexaInst* wide = vexa_inst_new(s.cfg, OP_SEXT_I4);
    wide->type = STACK_PTR;
    wide->sreg1 = length->dreg;
    wide->dreg = vexa_alloc_dreg(s.cfg, STACK_PTR);
    length = append(s, wide);
  }
  VexaInst* args[2] = {emit_vtable(s, vtable, array_class), length};
  VexaInst* array = emit_call_method(s, allocator, args, false);
  array->klass = array_class;
  return array;
}

VexaInst* emit_managed_string_alloc(State& s, VexaInst* length) {
  auto get = class_allocator.load(std::memory_order_acquire);
  if (!get || compiling_an_allocator(s))
    return nullptr;
  VexaMethod* allocator = get(vexa_defaults.string_class, false, false);
  if (!allocator)
    return nullptr;
  VexaError error;
  VexaVTable* vtable = vexa_class_vtable_checked(vexa_defaults.string_class, &error);
  if (!vtable) {
    vexa_error_cleanup(&error);
    return nullptr;
  }
  VexaInst* args[2] = {emit_vtable(s, vtable, vexa_defaults.string_class), length};
  VexaInst* str = emit_call_method(s, allocator, args, false);
  str->klass = vexa_defaults.string_class;
  return str;
}

}  // namespace vexa_front
