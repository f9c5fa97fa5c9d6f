// Recovering the instantiation of a shared frame from the generic-context
// value the compiled method keeps (see frame-context.h).
#include "mini/engine/frames/generic-frame-context.h"

#include "metadata/image/attribute-flags.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/base/jit-info.h"
#include "mini/ir/compile-records.h"
#include "mini/ir/rgctx-records.h"
#include "utils/assert-text.h"
#include "utils/error.h"

namespace {

bool is_inflated(VexaMethod* m) { return (m->bits & VEXA_METHOD_IS_INFLATED) != 0; }
bool is_interface(VexaClass* k) { return (vexa_class_get_flags(k) & 0x20) != 0; }  // TypeAttributes.Interface

bool is_default_method(VexaMethod* m) {
  return is_interface(m->klass) && !(m->flags & VEXA_METHOD_ATTR_ABSTRACT);
}

// Whether the method's value is the context record itself rather than the
// receiver (whose vtable names the class instantiation).
bool value_is_context(VexaMethod* m) {
  VexaGenericContext* context = is_inflated(m) ? vexa_method_get_context(m) : nullptr;
  return (context && context->method_inst) || (m->flags & VEXA_METHOD_ATTR_STATIC) ||
         vexa_class_is_valuetype(m->klass) || is_default_method(m);
}

// The register or frame word the value lives in at this IP.
uint64_t read_location(VexaContext* ctx, bool in_reg, int reg, int32_t offset) {
  if (reg < 0 || reg >= VEXA_CTX_RIP)
    return 0;
  uint64_t base = ctx->gregs[reg];
  if (in_reg)
    return base;
  if (!base)
    return 0;
  return *reinterpret_cast<uint64_t*>(base + (int64_t)offset);
}

VexaClass* definition_of(VexaClass* klass) {
  VexaGenericClass* gclass = vexa_class_try_get_generic_class(klass);
  return gclass ? gclass->container_class : klass;
}

VexaGenericInst* class_inst_of(VexaClass* klass) {
  VexaGenericClass* gclass = vexa_class_try_get_generic_class(klass);
  return gclass ? gclass->context.class_inst : nullptr;
}

// The method inflated with the context, or `fallback` when that fails.
VexaMethod* inflated_or(VexaMethod* method, VexaGenericContext* context, VexaMethod* fallback) {
  VexaError error;
  error_init(&error);
  VexaMethod* actual = vexa_class_inflate_generic_method_checked(method, context, &error);
  if (!is_ok(&error)) {
    vexa_error_cleanup(&error);
    return fallback;
  }
  return actual ? actual : fallback;
}

}  // namespace

extern "C" {

void* vexa_get_generic_info_from_stack_frame(VexaJitInfo* ji, VexaContext* ctx) {
  VexaGenericJitInfo* gi = ji && !ji->is_trampoline ? vexa_jit_info_get_generic_jit_info(ji) : nullptr;
  if (!gi || !gi->has_this || !ctx)
    return nullptr;
  uint64_t value;
  if (gi->nlocs) {
    uint32_t offset = (uint32_t)(ctx->gregs[VEXA_CTX_RIP] - reinterpret_cast<uintptr_t>(ji->code_start));
    int i = 0;
    for (; i < gi->nlocs; ++i) {
      VexaVarLocation* loc = &gi->locations[i];
      if (offset >= loc->from && (loc->to == 0 || offset < loc->to))
        break;
    }
    if (i >= gi->nlocs)
      return nullptr;  // outside every range: the value is not live here
    VexaVarLocation* loc = &gi->locations[i];
    value = read_location(ctx, loc->is_reg, loc->reg, loc->offset);
  } else {
    value = read_location(ctx, gi->this_in_reg, gi->this_reg, gi->this_offset);
  }
  if (!value)
    return nullptr;
  VexaMethod* method = vexa_jit_info_get_method(ji);
  if (method && value_is_context(method))
    return reinterpret_cast<void*>(value);
  // A receiver (or a method rgctx, whose first word is its class vtable).
  return *reinterpret_cast<void**>(value);
}

VexaGenericContext vexa_get_generic_context_from_stack_frame(VexaJitInfo* ji, void* generic_info) {
  VexaGenericContext context{nullptr, nullptr};
  VexaMethod* method = ji ? vexa_jit_info_get_method(ji) : nullptr;
  if (!method || !generic_info || !is_inflated(method))
    return context;
  VexaClass* klass;
  if (value_is_context(method)) {
    auto* mrgctx = static_cast<VexaMrgctx*>(generic_info);
    klass = mrgctx->class_vtable ? mrgctx->class_vtable->klass : nullptr;
    context.method_inst = mrgctx->method_inst;
  } else {
    klass = static_cast<VexaVTable*>(generic_info)->klass;
    // The receiver may be of a subclass: walk up to the method's own class.
    VexaClass* wanted = definition_of(method->klass);
    while (klass && klass != method->klass && definition_of(klass) != wanted)
      klass = klass->parent;
  }
  if (!klass)
    return context;
  if (is_default_method(method) && !vexa_class_try_get_generic_class(klass) &&
      !vexa_class_try_get_generic_container(klass))
    return context;
  context.class_inst = class_inst_of(klass);
  return context;
}

VexaMethod* get_method_from_stack_frame(VexaJitInfo* ji, void* generic_info) {
  VexaMethod* method = ji ? vexa_jit_info_get_method(ji) : nullptr;
  if (!method || !generic_info || !is_inflated(method))
    return method;
  VexaGenericContext context = vexa_get_generic_context_from_stack_frame(ji, generic_info);
  if (!context.class_inst && !context.method_inst)
    return method;
  VexaMethod* definition = reinterpret_cast<VexaMethodInflated*>(method)->declaring;
  if (!definition)
    return method;
  return inflated_or(definition, &context, method);
}

VexaMethod* vexa_get_inlined_method_from_stack_frame(VexaJitInfo* ji, void* generic_info, VexaMethod* inlined) {
  VexaMethod* method = ji ? vexa_jit_info_get_method(ji) : nullptr;
  if (!method || !inlined || !generic_info || !is_inflated(method) || !is_inflated(inlined))
    return inlined;
  VexaGenericContext context = vexa_get_generic_context_from_stack_frame(ji, generic_info);
  if (!context.class_inst && !context.method_inst)
    return inlined;
  // The callee's own instantiation is inflated again: its shared parameters
  // are the compiled method's, which the context maps to the real arguments.
  return inflated_or(inlined, &context, inlined);
}

}  // extern "C"
