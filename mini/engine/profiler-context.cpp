// Call-context accessors: over the argument array of contexts built by
// compiled code, and through the interpreter's frame accessors for contexts
// the interpreter builds (which hold its frame instead of an array).
#include "mini/engine/profiler-context.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/loader/type-identity.h"
#include "metadata/types/class-record.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/method.h"
#include "mini/base/ee-callbacks.h"

namespace {

// A type parameter of shared code stands for reference types: a reference.
bool is_type_parameter(VexaType* type) {
  return !type->byref__ && (type->type == VEXA_TYPE_VAR || type->type == VEXA_TYPE_MVAR);
}

void* copy_value(const void* address, VexaType* type) {
  int align = 0;
  int size = is_type_parameter(type) ? (int)sizeof(void*) : vexa_type_size(type, &align);
  void* copy = vexaeg_malloc0((size_t)(size > 0 ? size : 1));
  memcpy(copy, address, (size_t)size);
  return copy;
}

}  // namespace

extern "C" {

void* mini_profiler_context_get_this(VexaProfilerCallContext* ctx) {
  VexaMethodSignature* sig = vexa_method_signature(ctx->method);
  if (!sig || !sig->hasthis)
    return nullptr;
  if (ctx->interp_frame)
    return copy_value(vexa_interp_callbacks_pointer->frame_get_this(ctx->interp_frame),
                      m_class_get_this_arg(ctx->method->klass));
  if (!ctx->args)
    return nullptr;
  return copy_value(ctx->args[0], m_class_get_this_arg(ctx->method->klass));
}

void* mini_profiler_context_get_argument(VexaProfilerCallContext* ctx, uint32_t index) {
  VexaMethodSignature* sig = vexa_method_signature(ctx->method);
  if (!sig || index >= sig->param_count)
    return nullptr;
  if (ctx->interp_frame)
    return copy_value(vexa_interp_callbacks_pointer->frame_get_arg(ctx->interp_frame, (int)index), sig->params[index]);
  if (!ctx->args)
    return nullptr;
  return copy_value(ctx->args[index + (sig->hasthis ? 1 : 0)], sig->params[index]);
}

void* mini_profiler_context_get_result(VexaProfilerCallContext* ctx) {
  VexaMethodSignature* sig = vexa_method_signature(ctx->method);
  if (!sig || !ctx->return_value)
    return nullptr;
  return copy_value(ctx->return_value, sig->ret);
}

void mini_profiler_context_free_buffer(void* buffer) { vexaeg_g_free(buffer); }
}
