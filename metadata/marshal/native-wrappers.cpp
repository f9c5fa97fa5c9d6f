// The managed-to-native wrapper of a method without IL, and the body of the
// internal-call wrapper.
//
// The getter caches one wrapper per method in the table its (check
// exceptions, AOT) pair chooses. An internal call gets a pass-through
// wrapper: a null `this` raises NullReferenceException before native code
// runs, arguments of handle-convention calls are passed as handles (the
// address of the argument, or of a local written back after the call), a
// foreign call runs GC-safe, and the thread-interruption check follows the
// call unless the internal call raises nothing. A String constructor is
// redirected to the static String method "Ctor" of the same parameters.
// A platform invoke gets the marshalling wrapper of pinvoke-wrapper.cpp.
// Methods that cannot be called get a wrapper that throws when it runs: an
// internal call of an assembly other than the core library that nothing
// registers, native code, and code of the runtime kind without an address. An internal call
// of the core library that nothing registers means the runtime and the
// library were built apart, and stops the process.
#include <string.h>

#include <vector>

#include "metadata/image/attribute-flags.h"
#include "metadata/image/image.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/marshal-shared.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/pinvoke-wrapper.h"
#include "metadata/marshal/wrapper-emitters.h"
#include "metadata/services/icall.h"
#include "metadata/services/native-library.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "utils/assert-text.h"

namespace {

enum : uint8_t {
  OP_LDARG_0 = 0x02, OP_LDNULL = 0x14, OP_RET = 0x2A, OP_BRTRUE = 0x3A, OP_LDIND_REF = 0x50, OP_STIND_REF = 0x51,
  OP_POP = 0x26,
};

bool is_core_library(VexaMethod* method) { return method->klass->image == vexa_defaults.corlib; }

VexaMethodSignature* copy_without_pinvoke(VexaImage* image, VexaMethodSignature* sig) {
  VexaMethodSignature* res = vexa_metadata_signature_dup_full(image, sig);
  res->pinvoke = 0;
  return res;
}

// The String method "Ctor" with the constructor's parameter types.
VexaMethod* find_string_ctor_replacement(VexaMethodSignature* sig) {
  VexaClass* string_class = vexa_defaults.string_class;
  vexa_class_setup_methods(string_class);
  VexaMethod** methods = vexa_class_get_methods(string_class);
  for (uint32_t i = 0; methods && i < vexa_class_get_method_count(string_class); i++) {
    VexaMethod* m = methods[i];
    if (strcmp(m->name, "Ctor")) continue;
    VexaMethodSignature* msig = vexa_method_signature(m);
    if (!msig || msig->param_count != sig->param_count) continue;
    bool same = true;
    for (uint16_t p = 0; same && p < sig->param_count; p++) same = vexa_metadata_type_equal(msig->params[p], sig->params[p]);
    if (same) return m;
  }
  return nullptr;
}

VexaMethod* cache_wrapper(GHashTable* cache, VexaMethod* method, VexaMethodBuilder* mb, VexaMethodSignature* sig,
                          int max_stack, int subtype) {
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, subtype);
  info->d.method.method = method;
  VexaMethod* res = vexa_mb_create_and_cache_full(cache, method, mb, sig, max_stack, info, nullptr);
  vexa_mb_free(mb);
  return res;
}

VexaMethod* string_ctor_wrapper(GHashTable* cache, VexaMethod* method, VexaMethodSignature* sig, bool pinvoke) {
  vexa_assert_text(vexa_method_has_bit(method, VEXA_METHOD_STRING_CTOR) && sig->hasthis && !pinvoke,
                   "method->string_ctor && sig->hasthis && !pinvoke");
  VexaMethodSignature* csig = copy_without_pinvoke(method->klass->image, sig);
  csig->ret = m_class_get_byval_arg(vexa_defaults.string_class);
  VexaMethod* res = find_string_ctor_replacement(sig);
  vexa_assert_text(res != nullptr, "res");
  vexa_assert_text(!(res->iflags & VEXA_METHOD_IMPL_INTERNAL_CALL) && !(res->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL),
                   "!(res->iflags & METHOD_IMPL_ATTRIBUTE_INTERNAL_CALL) && !pinvoke");
  VexaMethodBuilder* mb = vexa_mb_new(method->klass, method->name, VEXA_WRAPPER_MANAGED_TO_MANAGED);
  get_marshal_cb()->emit_create_string_hack(mb, csig, res);
  return cache_wrapper(cache, method, mb, csig, csig->param_count + 1, WRAPPER_SUBTYPE_STRING_CTOR);
}

// A wrapper whose body throws.
VexaMethod* throwing_wrapper(GHashTable* cache, VexaMethod* method, VexaMethodBuilder* mb, VexaMethodSignature* sig,
                             const char* name_space, const char* name, const char* message) {
  get_marshal_cb()->mb_emit_exception(mb, name_space, name, message);
  VexaMethodSignature* csig = copy_without_pinvoke(method->klass->image, sig);
  return cache_wrapper(cache, method, mb, csig, csig->param_count + 16, WRAPPER_SUBTYPE_NONE);
}

// How an argument of a handle-convention internal call is passed.
enum class ArgKind { none, object, object_inout, object_out, value_reference };

bool is_reference_byval(VexaType* t) {
  VexaType byval = *t;
  byval.byref__ = 0;
  return vexa_type_is_reference(&byval) != 0;
}

ArgKind arg_kind(VexaType* t, VexaType* def_type) {
  bool def_byref_param = def_type && def_type->byref__ && (def_type->type == VEXA_TYPE_VAR || def_type->type == VEXA_TYPE_MVAR);
  if (!t->byref__ && !def_byref_param) return vexa_type_is_reference(t) ? ArgKind::object : ArgKind::none;
  if (t->byref__ && !def_byref_param && is_reference_byval(t))
    return (t->attrs & VEXA_PARAM_ATTR_OUT) ? ArgKind::object_out : ArgKind::object_inout;
  return ArgKind::value_reference;
}

VexaBitSet* volatile_set(VexaMethodBuilder* mb, void** cell, uint32_t bits) {
  if (!*cell) {
    VexaImage* image = mb->method->klass->image;
    uint32_t size = vexa_bitset_alloc_size(bits, 0);
    *cell = vexa_bitset_mem_new(vexa_image_alloc0(image, size), bits, 0);
  }
  return static_cast<VexaBitSet*>(*cell);
}

}  // namespace

void emit_native_icall_wrapper_ilgen(VexaMethodBuilder* mb, VexaMethod* method, VexaMethodSignature* csig,
                                     int check_exceptions, int aot, VexaMethodPInvoke* piinfo) {
  VexaMethodSignature* sig = vexa_method_signature(method);
  int uses_handles = 0, foreign = 0;
  vexa_lookup_internal_call_full(method, 0, &uses_handles, &foreign);
  int cookie = foreign ? vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_defaults.int_class)) : -1;

  if (sig->hasthis) {
    vexa_mb_emit_byte(mb, OP_LDARG_0);
    uint32_t not_null = vexa_mb_emit_branch(mb, OP_BRTRUE);
    get_marshal_cb()->mb_emit_exception(mb, "System", "NullReferenceException", nullptr);
    vexa_mb_patch_branch(mb, not_null);
  }

  VexaMethodSignature* call_sig = csig;
  uint32_t nparams = csig->param_count;
  std::vector<int> locals(nparams, -1);  // the local of an object passed by reference
  if (uses_handles) {
    vexa_assert_text(!(sig->hasthis && vexa_class_is_valuetype(method->klass)),
                     "!(sig->hasthis && m_class_is_valuetype (method->klass))");
    VexaMethodSignature* def_sig = nullptr;
    if (vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)) {
      VexaError error;
      def_sig = vexa_method_signature_checked_slow(reinterpret_cast<VexaMethodInflated*>(method)->declaring, &error);
      vexa_assert_text(is_ok(&error), "is_ok (error)");
    }
    call_sig = vexa_metadata_signature_alloc(mb->method->klass->image, nparams);
    call_sig->param_count = (uint16_t)nparams;
    call_sig->ret = csig->ret;
    call_sig->pinvoke = csig->pinvoke;
    uint32_t shift = sig->hasthis ? 1 : 0;  // csig carries `this` as its first parameter
    for (uint32_t i = 0; i < nparams; i++) {
      VexaType* t = csig->params[i];
      VexaType* def_type = def_sig && i >= shift ? def_sig->params[i - shift] : nullptr;
      call_sig->params[i] = t;
      switch (arg_kind(t, def_type)) {
        case ArgKind::none: vexa_mb_emit_ldarg(mb, i); break;
        case ArgKind::object:
          call_sig->params[i] = m_class_get_this_arg(vexa_class_from_vexa_type_internal(t));
          vexa_bitset_set(volatile_set(mb, &mb->volatile_args, nparams + 1), i);
          vexa_mb_emit_ldarg_addr(mb, i);
          break;
        case ArgKind::object_inout:
        case ArgKind::object_out: {
          VexaClass* klass = vexa_class_from_vexa_type_internal(t);
          call_sig->params[i] = m_class_get_this_arg(klass);
          locals[i] = vexa_mb_add_local(mb, m_class_get_byval_arg(klass));
          vexa_bitset_set(volatile_set(mb, &mb->volatile_locals, nparams + 1), (uint32_t)locals[i]);
          if (arg_kind(t, def_type) == ArgKind::object_out) {
            vexa_mb_emit_byte(mb, OP_LDNULL);
          } else {
            vexa_mb_emit_ldarg(mb, i);
            vexa_mb_emit_byte(mb, OP_LDIND_REF);
          }
          vexa_mb_emit_stloc(mb, (uint32_t)locals[i]);
          vexa_mb_emit_ldloc_addr(mb, (uint32_t)locals[i]);
          break;
        }
        case ArgKind::value_reference:
          vexa_bitset_set(volatile_set(mb, &mb->volatile_args, nparams + 1), i);
          vexa_mb_emit_ldarg(mb, i);
          break;
      }
    }
  } else {
    for (uint32_t i = 0; i < nparams; i++) vexa_mb_emit_ldarg(mb, i);
  }

  if (foreign) gc_safe_transition_builder_emit_enter(mb, method, false, cookie, aot);
  if (aot) {
    vexa_mb_emit_custom_op(mb, CEE_VEXA_ICALL_ADDR, method);
    vexa_mb_emit_calli(mb, call_sig);
  } else {
    vexa_assert_text(piinfo->addr != nullptr, "piinfo->addr");
    vexa_mb_emit_native_call(mb, call_sig, piinfo->addr);
  }
  if (foreign) {
    vexa_mb_emit_ldloc(mb, (uint32_t)cookie);
    vexa_mb_emit_custom_op(mb, CEE_VEXA_GET_SP, nullptr);
    vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_threads_exit_gc_safe_region_unbalanced);
  }
  for (uint32_t i = 0; i < nparams; i++) {
    if (locals[i] < 0) continue;
    vexa_mb_emit_ldarg(mb, i);
    vexa_mb_emit_ldloc(mb, (uint32_t)locals[i]);
    vexa_mb_emit_byte(mb, OP_STIND_REF);
  }
  if (check_exceptions && wrapper_name_allows_interrupt_check(mb))
    vexa_marshal_shared_emit_thread_interrupt_checkpoint_call(mb, VEXA_JIT_ICALL_vexa_thread_interruption_checkpoint);
  vexa_mb_emit_byte(mb, OP_RET);
}

extern "C" {

VexaMethod* vexa_marshal_get_native_wrapper(VexaMethod* method, int check_exceptions, int aot) {
  vexa_assert_text(method != nullptr, "method");
  VexaMethodSignature* sig = vexa_method_signature(method);
  // The loader marks the signatures of platform invokes and internal calls;
  // a method of another code type (native, runtime) has no body either and
  // gets a wrapper that throws.
  uint16_t code_type = method->iflags & VEXA_METHOD_IMPL_CODE_TYPE_MASK;
  vexa_assertf(sig && (sig->pinvoke || code_type), "%s flags:%X iflags:%X param_count:%X", method->name,
               method->flags, method->iflags, sig ? sig->param_count : 0);

  VexaWrapperCaches* caches = vexa_method_get_wrapper_cache(method);
  int slot = VEXA_WRAPPER_CACHE_MANAGED_TO_NATIVE + (check_exceptions ? 2 : 0) + (aot ? 1 : 0);
  GHashTable* cache = vexa_wrapper_cache_get_table(caches, slot, vexa_aligned_addr_hash, vexaeg_g_direct_equal);
  vexa_marshal_lock();
  auto* cached = static_cast<VexaMethod*>(vexaeg_g_hash_table_lookup(cache, method));
  vexa_marshal_unlock();
  if (cached) return cached;

  auto* piinfo = reinterpret_cast<VexaMethodPInvoke*>(method);
  bool icall = (method->iflags & VEXA_METHOD_IMPL_INTERNAL_CALL) != 0;
  if (icall) {
    uint32_t flags = 0;
    const void* func = vexa_lookup_internal_call_full_with_flags(method, 0, &flags);
    if (func && !vexa_is_missing_icall_addr(func) && (flags & VEXA_ICALL_SKIP_EXCEPTION_CHECK)) check_exceptions = 0;
  }
  if (vexa_class_get_flags(method->klass) & VEXA_TYPE_ATTR_IMPORT) {
    vexa_assert_text(aot, "unreachable: a COM import outside AOT");
    return method;
  }
  bool pinvoke = !icall && (method->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL);

  // Only internal calls and platform invokes have the record's address word.
  bool has_record = icall || (method->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL);
  const void* addr = has_record ? piinfo->addr : nullptr;
  if (!addr && pinvoke && !aot && code_type != VEXA_METHOD_IMPL_NATIVE) {
    // A failure here is retried by the wrapper at each call.
    VexaError ignored;
    error_init(&ignored);
    addr = vexa_lookup_pinvoke_call_internal(method, &ignored);
    vexa_error_cleanup(&ignored);
  }
  if (!addr && icall && !aot) {
    // The core library's internal calls must all be known: a missing one
    // warns with the out-of-sync report and stops. Another assembly's gets
    // a wrapper that throws MissingMethodException.
    bool core = is_core_library(method);
    addr = vexa_lookup_internal_call_full_with_flags(method, core ? 1 : 0, nullptr);
    if (vexa_is_missing_icall_addr(addr)) addr = nullptr;
    if (!addr && core) {
      char* name = vexa_method_get_full_name(method);
      vexaeg_g_error("Unregistered icall '%s'\n", name);
    }
    piinfo->addr = const_cast<void*>(addr);
  }

  if (addr == reinterpret_cast<const void*>(&ves_icall_System_String_ctor_RedirectToCreateString))
    return string_ctor_wrapper(cache, method, sig, pinvoke);

  VexaMethodBuilder* mb = vexa_mb_new(method->klass, method->name, VEXA_WRAPPER_MANAGED_TO_NATIVE);
  mb->method->bits |= VEXA_METHOD_SAVE_LMF;

  if (code_type == VEXA_METHOD_IMPL_NATIVE && !icall)
    return throwing_wrapper(cache, method, mb, sig, "System", "MissingMethodException",
                            "Method contains unsupported native code");
  // A platform invoke of another code type passes its arguments through.
  if (pinvoke && code_type == 0) {
    vexa_mb_free(mb);
    return vexa_marshal_build_pinvoke_wrapper(cache, method, check_exceptions, aot);
  }
  // An internal call nothing registers, or code of the runtime kind with no
  // address: nothing to call.
  if (!addr && !aot) return throwing_wrapper(cache, method, mb, sig, "System", "MissingMethodException", nullptr);

  vexa_assert_text(icall || code_type != 0, "an internal call or a method of another code type");
  VexaMethodSignature* csig = sig->hasthis ? vexa_metadata_signature_dup_add_this(method->klass->image, sig, method->klass)
                                           : vexa_metadata_signature_dup_full(method->klass->image, sig);
  if (vexa_method_has_bit(method, VEXA_METHOD_STRING_CTOR)) csig->ret = m_class_get_byval_arg(vexa_defaults.string_class);
  get_marshal_cb()->emit_native_icall_wrapper(mb, method, csig, check_exceptions, aot, piinfo);
  return cache_wrapper(cache, method, mb, copy_without_pinvoke(method->klass->image, csig), csig->param_count + 16,
                       WRAPPER_SUBTYPE_NONE);
}

}  // extern "C"
