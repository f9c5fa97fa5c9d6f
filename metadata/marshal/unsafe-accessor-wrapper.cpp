// Unsafe-accessor wrappers: `newobj`, `call`, `callvirt`, `ldflda` or
// `ldsflda` of the member an accessor names, with visibility checks skipped.
// Declaration errors do not fail the compilation of the accessor: the body
// throws the exception that describes them.
#include "metadata/marshal/unsafe-accessor-wrapper.h"

#include <string.h>

#include <atomic>

#include "eglib/glib.h"
#include "metadata/image/image.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "utils/assert-text.h"

namespace {

// One-byte CIL opcodes for the bodies built below. OP_RET is emitted alone, the others together
// with the method or field they act on.
enum : uint8_t { OP_CALL = 0x28, OP_RET = 0x2A, OP_CALLVIRT = 0x6F, OP_NEWOBJ = 0x73, OP_LDFLDA = 0x7C, OP_LDSFLDA = 0x7F };

constexpr const char* kInvalidUsage = "Invalid usage of UnsafeAccessorAttribute.";

// Null until a search is installed. The release store and acquire load pair up, so a thread that
// sees the hook also sees whatever was written before it was installed.
std::atomic<VexaUnsafeAccessorFind> find_hook{nullptr};

// The body throws `name` of "System" with `message` (copied into the
// builder's memory).
void throw_system(VexaMethodBuilder* mb, const char* name, const char* message) {
  get_marshal_cb()->mb_emit_exception(mb, "System", name, vexa_mb_strdup(mb, message));
}
void bad_image(VexaMethodBuilder* mb, const char* message) { throw_system(mb, "BadImageFormatException", message); }

// Formats the text on the heap. Because throw_system stores its own copy, the heap string can be
// freed at once.
template <typename... Args>
void missing(VexaMethodBuilder* mb, const char* exception, const char* format, Args... args) {
  char* text = vexaeg_g_strdup_printf(format, args...);
  throw_system(mb, exception, text);
  vexaeg_g_free(text);
}

// A lookup found nothing or failed: an error of the generic kind is thrown as
// it is, any other becomes MissingMethodException naming the member.
void emit_missing_member(VexaMethodBuilder* mb, const char* member, VexaError* error) {
  // The error is consumed here: its message is read first and the cleanup comes last, so callers
  // just return afterwards. An error still in its initial state means the search simply found
  // nothing.
  if (!is_ok(error) && vexa_error_get_error_code(error) == VEXA_ERROR_GENERIC)
    get_marshal_cb()->mb_emit_exception_for_error(mb, error);
  else if (!is_ok(error))
    missing(mb, "MissingMethodException", "Could not find %s due to: %s", member, vexa_error_get_message(error));
  else
    missing(mb, "MissingMethodException", "Could not find %s", member);
  vexa_error_cleanup(error);
}

// Looks at the type code alone, so a by-reference type passes if its underlying type is
// acceptable. Callers that cannot take a reference test byref__ themselves.
bool unusable_first_type(VexaType* t) {
  return t->type == VEXA_TYPE_VOID || t->type == VEXA_TYPE_PTR || t->type == VEXA_TYPE_FNPTR;
}

// Members of a generic instance are searched on its definition, for example List<T> for List<int>.
// Callers still pass the instance as `in_class`, so the search knows which class the result must
// belong to.
VexaClass* lookup_class(VexaClass* target) {
  return target->class_kind == VEXA_CLASS_GINST ? vexa_class_get_generic_type_definition(target) : target;
}

// With no hook the error stays untouched, so emit_missing_member takes its plain "Could not find"
// branch.
VexaMethod* find(VexaClass* klass, const char* name, VexaMethodSignature* sig, VexaClass* in_class, VexaError* error) {
  VexaUnsafeAccessorFind hook = find_hook.load(std::memory_order_acquire);
  return hook ? hook(klass, name, sig, in_class, error) : nullptr;
}

// A copy of the accessor's signature for the target: `drop_first` removes
// the parameter that only names the target's type.
VexaMethodSignature* target_signature(VexaImage* image, const VexaMethodSignature* sig, bool drop_first, bool hasthis,
                                      VexaType* ret) {
  // Example: an accessor with parameters (Target, int) and `drop_first` set gives a count of 1,
  // and the loop copies params[1] into params[0].
  uint16_t count = (uint16_t)(sig->param_count - (drop_first ? 1 : 0));
  size_t size = sizeof(VexaMethodSignature) + sizeof(VexaType*) * count;
  auto* copy = static_cast<VexaMethodSignature*>(vexa_image_alloc0(image, (uint32_t)size));
  // Copies the fixed header only. The parameter array behind it has its own length and is filled
  // by the loop.
  memcpy(copy, sig, sizeof(VexaMethodSignature));
  copy->param_count = count;
  for (uint16_t i = 0; i < count; i++) copy->params[i] = sig->params[i + (drop_first ? 1 : 0)];
  // The accessor is static, so its own flag is of no use for matching; an instance target needs
  // hasthis set.
  copy->hasthis = hasthis ? 1 : 0;
  copy->pinvoke = 0;
  copy->generic_param_count = 0;
  // A null `ret` keeps the accessor's return type, as method accessors need; constructors pass
  // void.
  if (ret) copy->ret = ret;
  return copy;
}

void emit_ctor(VexaMethodBuilder* mb, const UnsafeAccessorWrapperArgs* a) {
  // A null or empty name is accepted as well as ".ctor", since the kind alone already identifies
  // the member.
  if (a->member_name && *a->member_name && strcmp(a->member_name, ".ctor") != 0) {
    bad_image(mb, "Invalid UnsafeAccessorAttribute for constructor.");
    return;
  }
  VexaType* ret = a->sig->ret;
  if (ret->byref__ || unusable_first_type(ret)) {
    bad_image(mb, kInvalidUsage);
    return;
  }
  VexaClass* target = vexa_class_from_vexa_type_internal(ret);
  // The accessor's return type names the class to create, while a constructor itself returns void.
  // An accessor `Foo Make(int)` therefore searches for an instance method `void .ctor(int)`, with
  // no parameter dropped.
  VexaMethodSignature* csig = target_signature(a->accessor->klass->image, a->sig, false, true,
                                               &vexa_defaults.void_class->byval_arg);
  VexaError error;
  error_init(&error);
  VexaMethod* ctor = find(lookup_class(target), ".ctor", csig, target, &error);
  if (!ctor) {
    emit_missing_member(mb, "constructor", &error);
    return;
  }
  vexa_assert_text(ctor->klass == target, "the constructor belongs to the target class");
  // Every accessor argument is a constructor argument. newobj supplies `this` and leaves the new
  // object on the stack for ret.
  for (uint32_t i = 0; i < a->sig->param_count; i++) vexa_mb_emit_ldarg(mb, i);
  vexa_mb_emit_op(mb, OP_NEWOBJ, ctor);
  vexa_mb_emit_byte(mb, OP_RET);
}

void emit_method(VexaMethodBuilder* mb, const UnsafeAccessorWrapperArgs* a) {
  vexa_assert_text(a->member_name, "a method accessor has a member name");
  bool is_static = a->kind == VEXA_UNSAFE_ACCESSOR_STATIC_METHOD;
  // The first parameter is mandatory even for static methods, because it is what names the target
  // type.
  if (a->sig->param_count < 1 || unusable_first_type(a->sig->params[0])) {
    bad_image(mb, kInvalidUsage);
    return;
  }
  VexaType* first = a->sig->params[0];
  VexaClass* target = vexa_class_from_vexa_type_internal(first);
  if (!is_static && vexa_class_is_valuetype(target) && !first->byref__) bad_image(mb, kInvalidUsage);
  VexaMethodSignature* tsig = target_signature(a->accessor->klass->image, a->sig, true, !is_static, nullptr);
  VexaError error;
  error_init(&error);
  bool ctor_name = !strcmp(a->member_name, ".ctor");
  VexaMethod* m = find(lookup_class(target), ctor_name ? ".ctor" : a->member_name, tsig, target, &error);
  if (!m) {
    emit_missing_member(mb, a->member_name, &error);
    return;
  }
  // A static method found on another class, such as a base class, counts as missing.
  if (is_static && m->klass != target) {
    missing(mb, "MissingMethodException", "Could not find %s", a->member_name);
    return;
  }
  vexa_assert_text(is_static || m->klass == target, "the method belongs to the target class");
  // For a static target, argument 0 only names the type and is skipped: with (Target, int,
  // string), arguments 1 and 2 are pushed. For an instance target, argument 0 is the receiver and
  // goes first.
  for (uint32_t i = is_static ? 1 : 0; i < a->sig->param_count; i++) vexa_mb_emit_ldarg(mb, i);
  // callvirt dispatches to overrides and throws NullReferenceException on a null receiver.
  vexa_mb_emit_op(mb, is_static ? OP_CALL : OP_CALLVIRT, m);
  vexa_mb_emit_byte(mb, OP_RET);
}

void emit_field(VexaMethodBuilder* mb, const UnsafeAccessorWrapperArgs* a) {
  vexa_assert_text(a->member_name, "a field accessor has a member name");
  bool is_static = a->kind == VEXA_UNSAFE_ACCESSOR_STATIC_FIELD;
  VexaType* ret = a->sig->ret;
  // The body returns the field's address, so the accessor must return a reference, and its one
  // parameter names the target.
  if (a->sig->param_count != 1 || !ret->byref__ || ret->type == VEXA_TYPE_VOID) {
    bad_image(mb, kInvalidUsage);
    return;
  }
  VexaType* param = a->sig->params[0];
  VexaClass* target = vexa_class_from_vexa_type_internal(param);
  // A structure passed by value would be a copy local to the wrapper, and the returned reference
  // would point into it.
  if (!is_static && vexa_class_is_valuetype(target) && !param->byref__) {
    bad_image(mb, kInvalidUsage);
    return;
  }
  // A local copy without the by-reference mark lets a `ref int` result match a field of type int
  // and leaves the signature's own type unchanged.
  VexaType plain = *ret;
  plain.byref__ = 0;
  VexaClassField* field = vexa_class_get_field_from_name_full(target, a->member_name, nullptr);
  VexaType* ftype = field ? vexa_field_get_type_internal(field) : nullptr;
  if (!ftype || !vexa_metadata_type_equal(ftype, &plain)) {
    missing(mb, "MissingFieldException", "No '%s' in '%s'. Or the type of '%s' doesn't match", a->member_name,
            target->name, a->member_name);
    return;
  }
  bool field_static = (ftype->attrs & VEXA_FIELD_ATTR_STATIC) != 0;
  if (field_static != is_static) {
    missing(mb, "MissingFieldException", "UnsafeAccessorKind does not match expected static modifier on field '%s' in '%s'",
            a->member_name, target->name);
    return;
  }
  if (is_static && vexa_field_parent(field) != target)
    missing(mb, "MissingFieldException", "Field '%s' not found in '%s'", a->member_name, target->name);
  // ldflda takes the object or structure address from the stack; ldsflda takes nothing, so the
  // argument is left unused.
  if (!is_static) vexa_mb_emit_ldarg(mb, 0);
  vexa_mb_emit_op(mb, is_static ? OP_LDSFLDA : OP_LDFLDA, field);
  vexa_mb_emit_byte(mb, OP_RET);
}

}  // namespace

extern "C" {

// Install the hook before wrappers are requested: a wrapper cached without it keeps its throwing
// body.
void vexa_marshal_install_unsafe_accessor_find(VexaUnsafeAccessorFind hook) {
  find_hook.store(hook, std::memory_order_release);
}

void emit_unsafe_accessor_wrapper_ilgen(VexaMethodBuilder* mb, const void* args) {
  const auto* a = static_cast<const UnsafeAccessorWrapperArgs*>(args);
  VexaMethod* accessor = a->accessor;
  if (vexa_method_has_bit(accessor, VEXA_METHOD_IS_GENERIC) || vexa_method_has_bit(accessor, VEXA_METHOD_IS_INFLATED) ||
      accessor->klass->class_kind == VEXA_CLASS_GINST || a->context) {
    bad_image(mb, "UnsafeAccessor_Generics");
    return;
  }
  // Without `this`, argument i is parameter i of the signature, and the ldarg indices in the
  // emitters rely on that.
  if (!(accessor->flags & VEXA_METHOD_ATTR_STATIC)) {
    bad_image(mb, "UnsafeAccessor_NonStatic");
    return;
  }
  switch (a->kind) {
    case VEXA_UNSAFE_ACCESSOR_CTOR: emit_ctor(mb, a); break;
    case VEXA_UNSAFE_ACCESSOR_METHOD:
    case VEXA_UNSAFE_ACCESSOR_STATIC_METHOD: emit_method(mb, a); break;
    case VEXA_UNSAFE_ACCESSOR_FIELD:
    case VEXA_UNSAFE_ACCESSOR_STATIC_FIELD: emit_field(mb, a); break;
    default: bad_image(mb, "UnsafeAccessor_InvalidKindValue");
  }
}

VexaMethod* vexa_marshal_get_unsafe_accessor_wrapper(VexaMethod* accessor, int32_t kind, const char* member_name) {
  // A constructor accessor keeps its null name, which emit_ctor accepts.
  if (!member_name && kind != VEXA_UNSAFE_ACCESSOR_CTOR) member_name = accessor->name;
  // The accessor is the whole key: later calls get the first wrapper whatever kind or name they
  // pass, so both must stay the same for one accessor.
  GHashTable* cache = vexa_wrapper_cache_get_table(vexa_method_get_wrapper_cache(accessor),
                                                   VEXA_WRAPPER_CACHE_UNSAFE_ACCESSOR, vexa_aligned_addr_hash,
                                                   vexaeg_g_direct_equal);
  // The lock covers the lookup only. Building happens outside it, so two threads that both miss
  // each build a body.
  vexa_marshal_lock();
  auto* cached = static_cast<VexaMethod*>(vexaeg_g_hash_table_lookup(cache, accessor));
  vexa_marshal_unlock();
  if (cached) return cached;

  VexaMethodBuilder* mb = vexa_mb_new(accessor->klass, accessor->name, VEXA_WRAPPER_OTHER);
  get_marshal_cb()->mb_skip_visibility(mb);
  // A duplicate, so that clearing pinvoke leaves the accessor's own signature as declared.
  VexaMethodSignature* sig = vexa_metadata_signature_dup_full(accessor->klass->image, vexa_method_signature(accessor));
  sig->pinvoke = 0;
  const char* name = member_name ? vexa_mb_strdup(mb, member_name) : nullptr;
  UnsafeAccessorWrapperArgs args = {accessor, sig, nullptr, kind, name};
  get_marshal_cb()->emit_unsafe_accessor_wrapper(mb, &args);
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_UNSAFE_ACCESSOR);
  info->d.unsafe_accessor.method = accessor;
  info->d.unsafe_accessor.kind = kind;
  info->d.unsafe_accessor.member_name = name;
  VexaMethod* res = vexa_mb_create_and_cache_full(cache, accessor, mb, sig, sig->param_count + 16, info, nullptr);
  vexa_mb_free(mb);
  return res;
}

}  // extern "C"
