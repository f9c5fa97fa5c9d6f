// The small managed-to-managed wrappers around one method:
//
// - synchronized: the body of a method marked synchronized runs with the
//   monitor of `this` (or of the class's type object for a static method)
//   held; a finally clause releases it on every exit, exceptional included.
//   The wrapper calls the method itself; the JIT turns that call into a call
//   of the placeholder "inner" wrapper, whose compilation yields the method's
//   own body, so the call does not come back to the wrapper. A method of a
//   generic class is wrapped once, for its definition, and the wrapper is
//   inflated per instance, so instances that share code share the wrapper's
//   code too.
// - unbox: a value-type instance method called with a boxed receiver: the
//   address of the boxed value becomes `this`.
// - array accessor: a plain forwarding call of an array class's Get, Set or
//   Address method.
#include <string.h>

#include <unordered_map>

#include "metadata/image/attribute-flags.h"
#include "metadata/image/image.h"
#include "metadata/image/method-header.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal-shared.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/wrapper-emitters.h"
#include "metadata/objects/object-layout.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "utils/assert-text.h"

namespace {

struct SynchronizedArgs {
  VexaMethod* method;               // the method whose body runs under the lock
  VexaGenericContainer* container;  // set when the wrapper is built for a generic class's definition
  VexaMethod* enter;
  VexaMethod* exit;
  VexaMethod* type_from_handle;
};

struct ForwardArgs {
  VexaMethod* method;
  VexaMethodSignature* sig;
};

struct LockMethods {
  VexaMethod* enter = nullptr;
  VexaMethod* exit = nullptr;
  VexaMethod* type_from_handle = nullptr;
};

// Monitor.Enter(object, bool&), Monitor.Exit(object) and
// Type.GetTypeFromHandle, looked up once.
const LockMethods& lock_methods() {
  static LockMethods found;
  vexa_marshal_lock();
  if (!found.enter) {
    VexaClass* monitor = vexa_defaults.monitor_class;
    if (!monitor) monitor = vexa_class_try_load_from_name(vexa_defaults.corlib, "System.Threading", "Monitor");
    vexa_assert_text(monitor, "monitor_class");
    found.exit = vexa_class_get_method_from_name(monitor, "Exit", 1);
    vexa_assert_text(found.exit, "exit_method");
    found.enter = vexa_class_get_method_from_name(monitor, "Enter", 2);
    vexa_assert_text(found.enter, "enter_method");
    found.type_from_handle = vexa_class_get_method_from_name(vexa_defaults.systemtype_class, "GetTypeFromHandle", 1);
    vexa_assert_text(found.type_from_handle, "gettypefromhandle_method");
  }
  vexa_marshal_unlock();
  return found;
}

void emit_this_and_args(VexaMethodBuilder* mb, VexaMethodSignature* sig) {
  uint32_t n = sig->param_count + (sig->hasthis ? 1u : 0u);
  for (uint32_t i = 0; i < n; i++) vexa_mb_emit_ldarg(mb, i);
}

bool returns_void(VexaMethodSignature* sig) { return !sig->ret->byref__ && sig->ret->type == VEXA_TYPE_VOID; }

// A method of a generic class (no method instantiation of its own).
bool is_generic_class_instance_method(VexaMethod* method) {
  if (!vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)) return false;
  VexaGenericContext* ctx = vexa_method_get_context(method);
  return ctx && ctx->class_inst && !ctx->method_inst;
}

// The callee of a wrapper built for a generic class's definition: the
// definition inflated with the container's own parameters, which the
// wrapper's instances inflate further.
VexaMethod* open_callee(VexaMethod* def, VexaGenericContainer* container) {
  if (!container) return def;
  VexaError error;
  VexaMethod* inflated = vexa_class_inflate_generic_method_checked(def, &container->context, &error);
  vexa_assert_text(is_ok(&error), "is_ok (error)");
  return inflated;
}

// The class whose type object a static method locks, as the wrapper's
// `ldtoken` names it: a generic definition over its own parameters, so that
// each instance of the wrapper locks its own class.
VexaClass* lock_class(VexaMethod* method, VexaGenericContainer* container) {
  if (!container) return method->klass;
  return vexa_class_from_vexa_type_internal(vexa_class_gtd_get_canonical_inst(method->klass));
}

}  // namespace

void emit_synchronized_wrapper_ilgen(VexaMethodBuilder* mb, const void* raw) {
  const auto* a = static_cast<const SynchronizedArgs*>(raw);
  VexaMethod* method = a->method;
  VexaMethodSignature* sig = vexa_method_signature(method);
  const bool has_result = !returns_void(sig);
  int result = has_result ? vexa_mb_add_local(mb, sig->ret) : -1;

  if (vexa_class_is_valuetype(method->klass) && !(method->flags & VEXA_METHOD_ATTR_STATIC)) {
    // A value type has no object to lock: the class fails to load, which the
    // compilation of this body reports.
    vexa_class_set_type_load_failure(method->klass, "%s", "");
    vexa_mb_emit_byte(mb, CEE_LDNULL);
    vexa_mb_emit_op(mb, CEE_ISINST, method->klass);
    vexa_mb_emit_byte(mb, CEE_POP);
    if (has_result) vexa_mb_emit_ldloc(mb, (uint32_t)result);
    vexa_mb_emit_byte(mb, CEE_RET);
    return;
  }

  const int lock_object = vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_defaults.object_class));
  const int taken = vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_defaults.boolean_class));
  auto* clause = static_cast<VexaExceptionClause*>(vexa_image_alloc0(method->klass->image, sizeof(VexaExceptionClause)));
  clause->flags = VEXA_EXCEPTION_CLAUSE_FINALLY;

  if (sig->hasthis) {
    vexa_mb_emit_ldarg(mb, 0);
  } else {
    // A static method locks its class's type object. The datum after the
    // token's tells the compilers that the token names a type.
    vexa_mb_emit_op(mb, CEE_LDTOKEN, lock_class(method, a->container));
    vexa_mb_add_data(mb, vexa_defaults.typehandle_class);
    vexa_mb_emit_managed_call(mb, a->type_from_handle);
  }
  vexa_mb_emit_stloc(mb, (uint32_t)lock_object);

  clause->try_offset = vexa_mb_get_label(mb);
  vexa_mb_emit_ldloc(mb, (uint32_t)lock_object);
  vexa_mb_emit_ldloc_addr(mb, (uint32_t)taken);
  vexa_mb_emit_managed_call(mb, a->enter);
  emit_this_and_args(mb, sig);
  vexa_mb_emit_managed_call(mb, open_callee(method, a->container));
  if (has_result) vexa_mb_emit_stloc(mb, (uint32_t)result);
  uint32_t leave = vexa_mb_emit_branch(mb, CEE_LEAVE);

  clause->handler_offset = vexa_mb_get_label(mb);
  clause->try_len = clause->handler_offset - clause->try_offset;
  vexa_mb_emit_ldloc(mb, (uint32_t)taken);
  uint32_t skip = vexa_mb_emit_short_branch(mb, CEE_BRFALSE_S);
  vexa_mb_emit_ldloc(mb, (uint32_t)lock_object);
  vexa_mb_emit_managed_call(mb, a->exit);
  vexa_mb_patch_short_branch(mb, skip);
  vexa_mb_emit_byte(mb, CEE_ENDFINALLY);
  clause->handler_len = vexa_mb_get_label(mb) - clause->handler_offset;

  vexa_mb_patch_branch(mb, leave);
  if (has_result) vexa_mb_emit_ldloc(mb, (uint32_t)result);
  vexa_mb_emit_byte(mb, CEE_RET);
  vexa_mb_set_clauses(mb, 1, clause);
}

void emit_unbox_wrapper_ilgen(VexaMethodBuilder* mb, const void* raw) {
  const auto* a = static_cast<const ForwardArgs*>(raw);
  // The boxed value follows the object header.
  vexa_mb_emit_ldarg(mb, 0);
  vexa_mb_emit_icon(mb, (int32_t)sizeof(VexaObject));
  vexa_mb_emit_byte(mb, CEE_ADD);
  for (uint32_t i = 0; i < a->sig->param_count; i++) vexa_mb_emit_ldarg(mb, i + 1);
  vexa_mb_emit_managed_call(mb, a->method);
  vexa_mb_emit_byte(mb, CEE_RET);
}

void emit_array_accessor_wrapper_ilgen(VexaMethodBuilder* mb, const void* raw) {
  const auto* a = static_cast<const ForwardArgs*>(raw);
  emit_this_and_args(mb, a->sig);
  vexa_mb_emit_managed_call(mb, a->method);
  vexa_mb_emit_byte(mb, CEE_RET);
}

namespace {

VexaMethod* build_synchronized(VexaMethod* method, GHashTable* cache, VexaGenericContainer* container) {
  const LockMethods& locks = lock_methods();
  VexaMethodSignature* sig = vexa_marshal_shared_plain_signature(method);
  VexaMethodBuilder* mb = vexa_mb_new(method->klass, method->name, VEXA_WRAPPER_SYNCHRONIZED);
  SynchronizedArgs args{method, container, locks.enter, locks.exit, locks.type_from_handle};
  get_marshal_cb()->emit_synchronized_wrapper(mb, &args);
  get_marshal_cb()->mb_skip_visibility(mb);
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_NONE);
  info->d.method.method = method;
  VexaMethod* res = vexa_mb_create_and_cache_full(cache, method, mb, sig, sig->param_count + 16, info, nullptr);
  vexa_mb_free(mb);
  return res;
}

// Array accessor wrappers, keyed by the accessor; guarded by the marshal mutex.
std::unordered_map<VexaMethod*, VexaMethod*>& accessor_wrappers() {
  static auto* table = new std::unordered_map<VexaMethod*, VexaMethod*>();
  return *table;
}

}  // namespace

extern "C" {

VexaMethod* vexa_marshal_get_synchronized_wrapper(VexaMethod* method) {
  vexa_assert_text(method, "method");
  if (vexa_method_wrapper_type(method) == VEXA_WRAPPER_SYNCHRONIZED) return method;
  GHashTable* cache =
      vexa_wrapper_cache_get_table(vexa_method_get_wrapper_cache(method), VEXA_WRAPPER_CACHE_SYNCHRONIZED, nullptr, nullptr);
  if (!is_generic_class_instance_method(method)) {
    vexa_marshal_lock();
    auto* res = static_cast<VexaMethod*>(vexaeg_g_hash_table_lookup(cache, method));
    vexa_marshal_unlock();
    return res ? res : build_synchronized(method, cache, nullptr);
  }
  // A method of a generic instance: one wrapper for the definition, inflated per instance.
  VexaMethod* def = reinterpret_cast<VexaMethodInflated*>(method)->declaring;
  VexaGenericContext* ctx = vexa_method_get_context(method);
  if (VexaMethod* res = check_generic_delegate_wrapper_cache(cache, method, def, ctx)) return res;
  VexaGenericContainer* container = vexa_class_try_get_generic_container(def->klass);
  vexa_assert_text(container, "container");
  VexaMethod* def_wrapper = build_synchronized(def, cache, container);
  return cache_generic_delegate_wrapper(cache, method, def_wrapper, ctx);
}

VexaMethod* vexa_marshal_get_synchronized_inner_wrapper(VexaMethod* method) {
  // A method of a generic class: the placeholder is made for the definition
  // and inflated, so that it is shared code exactly when the method is.
  VexaMethod* target = method;
  VexaGenericContext* ctx = nullptr;
  if (is_generic_class_instance_method(method)) {
    target = reinterpret_cast<VexaMethodInflated*>(method)->declaring;
    vexa_assert_text(vexa_class_try_get_generic_container(target->klass), "container");
    ctx = vexa_method_get_context(method);
  }
  VexaMethodBuilder* mb = vexa_mb_new(target->klass, target->name, VEXA_WRAPPER_OTHER);
  get_marshal_cb()->mb_emit_exception(mb, "System", "ExecutionEngineException", "Shouldn't be called.");
  get_marshal_cb()->emit_return(mb);
  VexaMethodSignature* sig = vexa_metadata_signature_dup_full(target->klass->image, vexa_method_signature(target));
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_SYNCHRONIZED_INNER);
  info->d.method.method = target;
  VexaMethod* res = vexa_mb_create(mb, sig, 8, info);
  vexa_mb_free(mb);
  // Its compilation yields the wrapped method's body; the placeholder's own
  // body must never be inlined in its place.
  res->iflags |= VEXA_METHOD_IMPL_NO_INLINING;
  if (!ctx) return res;
  VexaError error;
  VexaMethod* inflated = vexa_class_inflate_generic_method_checked(res, ctx, &error);
  vexa_assert_text(is_ok(&error), "is_ok (error)");
  return inflated;
}

VexaMethod* vexa_marshal_get_unbox_wrapper(VexaMethod* method) {
  VexaMethodSignature* sig = vexa_method_signature(method);
  vexa_assert_text(sig->hasthis, "sig->hasthis");
  GHashTable* cache =
      vexa_wrapper_cache_get_table(vexa_method_get_wrapper_cache(method), VEXA_WRAPPER_CACHE_UNBOX, nullptr, nullptr);
  vexa_marshal_lock();
  auto* res = static_cast<VexaMethod*>(vexaeg_g_hash_table_lookup(cache, method));
  vexa_marshal_unlock();
  if (res) return res;
  VexaMethodBuilder* mb = vexa_mb_new(method->klass, method->name, VEXA_WRAPPER_UNBOX);
  ForwardArgs args{method, sig};
  get_marshal_cb()->emit_unbox_wrapper(mb, &args);
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_NONE);
  info->d.method.method = method;
  res = vexa_mb_create_and_cache_full(cache, method, mb, sig, sig->param_count + 16, info, nullptr);
  vexa_mb_free(mb);
  return res;
}

VexaMethod* vexa_marshal_get_array_accessor_wrapper(VexaMethod* method) {
  vexa_marshal_lock();
  auto found = accessor_wrappers().find(method);
  VexaMethod* res = found == accessor_wrappers().end() ? nullptr : found->second;
  vexa_marshal_unlock();
  if (res) return res;
  VexaMethodSignature* sig = vexa_marshal_shared_plain_signature(method);
  VexaMethodBuilder* mb = vexa_mb_new(method->klass, method->name, VEXA_WRAPPER_OTHER);
  ForwardArgs args{method, sig};
  get_marshal_cb()->emit_array_accessor_wrapper(mb, &args);
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_ARRAY_ACCESSOR);
  info->d.method.method = method;
  VexaMethod* built = vexa_mb_create(mb, sig, sig->param_count + 16, info);
  vexa_mb_free(mb);
  vexa_marshal_lock();
  auto [it, inserted] = accessor_wrappers().emplace(method, built);
  res = it->second;
  vexa_marshal_unlock();
  if (!inserted) vexa_free_method(built);
  return res;
}

}  // extern "C"
