// Tick counts, the processor count, the debugger hooks, and the walk over the
// variable part of a vararg call. A vararg call site passes a cookie (the
// address of the call's signature) followed by the arguments; the iterator
// keeps the address of the next one and advances by each type's stack size.
#include "metadata/services/icalls-environment.h"

#include <stdlib.h>

#include "metadata/diagnostics/debug-registry.h"
#include "metadata/image/metadata-update.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exception-text.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/string-convert.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/runtime-callbacks.h"
#include "utils/assert-text.h"
#include "utils/clocks.h"
#include "utils/process-info.h"

namespace {

// The vararg calling convention of a signature.
constexpr uint32_t kVarargConvention = 5;

int stack_size(VexaType* type) {
  int align = 0;
  return vexa_type_stack_size(type, &align);
}

// Where an argument of `type` starts at or after `at`: a float takes 4 bytes
// but the argument after it starts at the next boundary of its own type.
char* aligned_for(char* at, VexaType* type) {
  int align = 0;
  vexa_type_stack_size(type, &align);
  if (align <= 1) return at;
  auto a = static_cast<uintptr_t>(align);
  return reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(at) + a - 1) & ~(a - 1));
}

// Takes parameter `i` into the typed reference and moves past it.
void take_argument(VexaArgIterator* iter, int i, VexaTypedRef* res) {
  VexaType* type = iter->sig->params[i];
  iter->args = aligned_for(iter->args, type);
  res->type = type;
  res->value = iter->args;
  res->klass = vexa_class_from_vexa_type_internal(type);
  iter->args += stack_size(type);
  iter->next_arg++;
}

int current_parameter(const VexaArgIterator* iter) {
  const int i = iter->sig->sentinelpos + iter->next_arg;
  vexa_assert_text(i < iter->sig->param_count, "i < sig->param_count");
  return i;
}

}  // namespace

extern "C" {

int32_t ves_icall_System_Environment_get_TickCount(void) { return (int32_t)vexa_msec_boottime(); }
int64_t ves_icall_System_Environment_get_TickCount64(void) { return vexa_msec_boottime(); }
int32_t ves_icall_System_Environment_get_ProcessorCount(void) { return vexa_cpu_limit(); }

bool ves_icall_System_Diagnostics_Debugger_IsAttached_internal(void) { return vexa_is_debugger_attached() != 0; }

bool ves_icall_System_Diagnostics_Debugger_IsLogging(void) {
  VexaRuntimeCallbacks* callbacks = vexa_get_runtime_callbacks();
  return callbacks && callbacks->debug_log_is_enabled ? callbacks->debug_log_is_enabled() != 0 : false;
}

void ves_icall_System_Diagnostics_Debugger_Log(int32_t level, VexaObject* category, VexaObject* message) {
  VexaRuntimeCallbacks* callbacks = vexa_get_runtime_callbacks();
  if (callbacks && callbacks->debug_log) callbacks->debug_log(level, category, message);
}

void ves_icall_System_ArgIterator_Setup(VexaArgIterator* iter, char* argsp, char* start) {
  iter->sig = *reinterpret_cast<VexaMethodSignature**>(argsp);
  vexa_assert_text(iter->sig->sentinelpos <= iter->sig->param_count, "sig->sentinelpos <= sig->param_count");
  vexa_assert_text(iter->sig->call_convention == kVarargConvention, "call convention is vararg");
  iter->next_arg = 0;
  iter->args = start ? start : argsp + sizeof(void*);
  iter->num_args = iter->sig->param_count - iter->sig->sentinelpos;
}

void ves_icall_System_ArgIterator_IntGetNextArg(VexaArgIterator* iter, VexaTypedRef* res) {
  take_argument(iter, current_parameter(iter), res);
}

// The first remaining argument of the requested type is taken, the ones
// before it skipped; when none has that type the answer is an empty typed
// reference and the iterator stays where it was.
void ves_icall_System_ArgIterator_IntGetNextArgWithType(VexaArgIterator* iter, VexaTypedRef* res, VexaType* type) {
  *res = VexaTypedRef{};
  int i = current_parameter(iter);
  char* args = iter->args;
  int next = iter->next_arg;
  for (; i < iter->sig->param_count; i++, next++) {
    if (vexa_metadata_type_equal(iter->sig->params[i], type)) {
      iter->args = args;
      iter->next_arg = next;
      take_argument(iter, i, res);
      return;
    }
    args = aligned_for(args, iter->sig->params[i]) + stack_size(iter->sig->params[i]);
  }
}

VexaType* ves_icall_System_ArgIterator_IntGetNextArgType(VexaArgIterator* iter) {
  return iter->sig->params[current_parameter(iter)];
}

// A typed reference to a field of `target`, or to a field of a struct field
// of it, and so on: `fields` holds the field handles from the outermost in.
// Each nested field's offset counts from its struct's payload, not from an
// object header.
void ves_icall_System_TypedReference_InternalMakeTypedReference(VexaTypedRef* res, VexaObjectHandle target,
                                                               VexaObjectHandle fields, VexaObject* last_field_type,
                                                               VexaError* error) {
  (void)last_field_type;
  auto* handles = reinterpret_cast<VexaArray*>(*fields);
  vexa_assert_text(handles->max_length > 0, "fields");
  auto** field_list = reinterpret_cast<VexaClassField**>(handles->vector);
  VexaClassField* first = field_list[0];
  vexa_assert_text(first != nullptr, "field");
  char* base = reinterpret_cast<char*>(*target) + first->offset;
  if (vexa_field_is_from_update(first)) {
    base = static_cast<char*>(vexa_metadata_update_added_field_ldflda(*target, vexa_field_get_type_internal(first),
                                                                       vexa_class_get_field_token(first), error));
    vexa_assert_text(is_ok(error), "added field address");
  }
  VexaType* type = vexa_field_get_type_internal(first);
  for (uint32_t i = 1; i < handles->max_length; i++) {
    VexaClassField* field = field_list[i];
    vexa_assert_text(field != nullptr, "field");
    base += field->offset - (int32_t)sizeof(VexaObject);
    type = vexa_field_get_type_internal(field);
  }
  res->type = type;
  res->value = base;
  res->klass = vexa_class_from_vexa_type_internal(type);
}

// The object a typed reference refers to: the reference stored there for a
// reference type, the pointer stored there boxed as UIntPtr for a pointer
// type, else a box of the value with the reference's class.
VexaObjectHandle vexa_typed_reference_to_object(VexaTypedRef* tref, VexaError* error) {
  if (vexa_type_is_reference(tref->type))
    return vexa_handle_new(*static_cast<VexaObject**>(tref->value), nullptr);
  if (tref->type->type == VEXA_TYPE_PTR) return vexa_value_box_handle(vexa_get_uintptr_class(), tref->value, error);
  return vexa_value_box_handle(tref->klass, tref->value, error);
}

VexaObjectHandle ves_icall_System_TypedReference_ToObject(VexaTypedRef* tref, VexaError* error) {
  return vexa_typed_reference_to_object(tref, error);
}

// A zeroed boxed value of `type`, with `value`'s payload copied in when given.
VexaObjectHandle ves_icall_RuntimeType_AllocateValueType(VexaType* type, VexaObjectHandle value,
                                                                VexaError* error) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  if (!vexa_class_init_checked(klass, error)) return nullptr;
  VexaObjectHandle result = vexa_object_new_handle(klass, error);
  if (!is_ok(error)) return nullptr;
  if (value && *value) {
    vexa_assert_text(vexa_class_test_flag(klass, VEXA_CLASS_VALUETYPE), "value type");
    vexa_value_copy_internal(vexa_object_unbox(*result), vexa_object_unbox(*value), klass);
  }
  return result;
}

// Logs why the process ends, the message and the exception, then aborts.
void ves_icall_System_Environment_FailFast(VexaObjectHandle message, VexaObjectHandle exception,
                                           VexaObjectHandle error_source, VexaError*) {
  if (VEXA_HANDLE_IS_NULL(error_source)) {
    vexaeg_g_warning("Process terminated.");
  } else {
    char* source = vexa_string_to_utf8(reinterpret_cast<VexaString*>(*error_source));
    vexaeg_g_warning("Process terminated. %s", source ? source : "");
    vexaeg_g_free(source);
  }
  if (!VEXA_HANDLE_IS_NULL(message)) {
    char* text = vexa_string_to_utf8(reinterpret_cast<VexaString*>(*message));
    vexaeg_g_warning("%s", text ? text : "");
    vexaeg_g_free(text);
  }
  if (!VEXA_HANDLE_IS_NULL(exception)) vexa_print_unhandled_exception_internal(*exception);
  abort();
}

}  // extern "C"
