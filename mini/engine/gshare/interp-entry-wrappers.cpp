// The IL wrappers through which compiled code enters the interpreter. An
// interp-in wrapper takes its arguments the ordinary way and calls the
// interpreter's entry with their addresses and a result buffer; its hidden
// generic-context argument is a function descriptor {entry code, interpreter
// method} and the entry gets the method as its extra argument. Signatures are
// normalised so that every argument that travels in an integer register is
// one native int: few wrappers serve many methods. An LMF wrapper links a
// last-managed-frame record around one of the interpreter's two native
// transitions, so that a stack walk from inside them finds the managed frames.
#include <string.h>

#include <mutex>

#include "eglib/glib.h"
#include "metadata/image/opcodes.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/method-builder.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/marshal/struct-conv.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/gshare/gsharedvt-wrappers.h"
#include "utils/assert-text.h"

namespace {

// More parameters than this and the interpreter gets them as an array of addresses.
constexpr uint32_t kMaxDirectParams = 8;

struct GsharedLock {
  GsharedLock() { mini_gshared_lock(); }
  ~GsharedLock() { mini_gshared_unlock(); }
};

uint32_t sig_hash(const void* key) { return vexa_signature_hash((VexaMethodSignature*)key); }
// Two signatures that differ only in being a platform invoke get wrappers of
// their own: the platform-invoke one keeps native struct layouts and no LMF.
bool signature_equal_pinvoke(const void* a, const void* b) {
  auto* x = (VexaMethodSignature*)a;
  auto* y = (VexaMethodSignature*)b;
  return vexa_metadata_signature_equal(x, y) && x->pinvoke == y->pinvoke;
}

GHashTable* interp_in_cache;

VexaType* native_int() { return &vexa_defaults.int_class->byval_arg; }
VexaType* void_type() { return &vexa_defaults.void_class->byval_arg; }
VexaType* by_ref(VexaType* t) { return t->byref__ ? t : &vexa_class_from_vexa_type_internal(t)->this_arg; }
bool is_void(VexaType* t) { return !t->byref__ && t->type == VEXA_TYPE_VOID; }

// The type a value of `declared` travels as into the interpreter.
VexaType* register_type(VexaType* declared, bool pinvoke) {
  VexaType* t = get_wrapper_shared_type_full(declared);
  if (t->byref__)
    return t;
  switch (t->type) {
    case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_CHAR: case VEXA_TYPE_I1: case VEXA_TYPE_U1: case VEXA_TYPE_I2:
    case VEXA_TYPE_U2: case VEXA_TYPE_I4: case VEXA_TYPE_U4: case VEXA_TYPE_I8: case VEXA_TYPE_U8:
    case VEXA_TYPE_I: case VEXA_TYPE_U: case VEXA_TYPE_STRING: case VEXA_TYPE_PTR: case VEXA_TYPE_CLASS:
    case VEXA_TYPE_ARRAY: case VEXA_TYPE_OBJECT: case VEXA_TYPE_SZARRAY:
      return native_int();
    case VEXA_TYPE_GENERICINST:
      // A platform invoke passes a plain struct in its native layout, which
      // its value tuple need not share.
      if (pinvoke && !declared->byref__ && declared->type == VEXA_TYPE_VALUETYPE)
        return declared;
      return t;
    default:
      return t;
  }
}

VexaMethodSignature* normalized_copy(VexaMethodSignature* sig) {
  VexaMethodSignature* copy = vexa_metadata_signature_dup(sig);
  copy->ret = register_type(sig->ret, sig->pinvoke);
  for (uint16_t i = 0; i < sig->param_count; ++i)
    copy->params[i] = register_type(sig->params[i], sig->pinvoke);
  copy->generic_param_count = 0;
  copy->is_inflated = 0;
  return copy;
}

VexaMethodSignature* new_sig(VexaType* ret, uint32_t param_count, bool hasthis, int call_convention) {
  VexaMethodSignature* sig = vexa_metadata_signature_alloc(nullptr, param_count);
  sig->ret = ret;
  sig->param_count = (uint16_t)param_count;
  sig->hasthis = hasthis;
  sig->call_convention = call_convention;
  return sig;
}

// The interpreter entry's signature: up to eight parameters by address, or
// (this, result, argument array, extra) for more.
VexaMethodSignature* entry_sig(VexaMethodSignature* sig, bool has_ret) {
  uint32_t n = sig->param_count;
  if (n > kMaxDirectParams) {
    VexaMethodSignature* entry = new_sig(void_type(), 4, false, sig->call_convention);
    for (uint32_t i = 0; i < 4; ++i)
      entry->params[i] = native_int();
    return entry;
  }
  VexaMethodSignature* entry = new_sig(void_type(), n + (has_ret ? 2 : 1), sig->hasthis, sig->call_convention);
  uint32_t k = 0;
  if (has_ret)
    entry->params[k++] = native_int();
  for (uint32_t i = 0; i < n; ++i)
    entry->params[k++] = by_ref(sig->params[i]);
  entry->params[k] = native_int();
  return entry;
}

void emit(VexaMethodBuilder* mb, int op) {
  if (op >= 0x100) {
    vexa_mb_emit_byte(mb, 0xFE);
    vexa_mb_emit_byte(mb, (uint8_t)(op & 0xFF));
  } else {
    vexa_mb_emit_byte(mb, (uint8_t)op);
  }
}

void emit_null_native_int(VexaMethodBuilder* mb) {
  vexa_mb_emit_icon(mb, 0);
  emit(mb, CEE_CONV_I);
}

// Argument i's address, or its value when it is already a reference.
void emit_arg_address(VexaMethodBuilder* mb, VexaMethodSignature* sig, uint32_t i) {
  uint32_t arg = i + (sig->hasthis ? 1u : 0u);
  if (sig->params[i]->byref__)
    vexa_mb_emit_ldarg(mb, arg);
  else
    vexa_mb_emit_ldarg_addr(mb, arg);
}

struct Locals {
  int result = -1;  // the managed result
  int native_buffer = -1;  // a native struct result's buffer
};

// Loads the descriptor's argument word, then its code word, from the
// wrapper's hidden generic-context argument, and calls the code.
void emit_descriptor_call(VexaMethodBuilder* mb, VexaMethodSignature* entry) {
  vexa_mb_emit_custom_op(mb, CEE_VEXA_GET_RGCTX_ARG, nullptr);
  vexa_mb_emit_icon(mb, (int32_t)sizeof(void*));
  emit(mb, CEE_ADD);
  emit(mb, CEE_LDIND_I);
  vexa_mb_emit_custom_op(mb, CEE_VEXA_GET_RGCTX_ARG, nullptr);
  emit(mb, CEE_LDIND_I);
  vexa_mb_emit_calli(mb, entry);
}

void emit_result_address(VexaMethodBuilder* mb, const Locals& locals) {
  if (locals.native_buffer >= 0)
    vexa_mb_emit_ldloc(mb, (uint32_t)locals.native_buffer);
  else if (locals.result >= 0)
    vexa_mb_emit_ldloc_addr(mb, (uint32_t)locals.result);
  else
    emit_null_native_int(mb);
}

void emit_direct_arguments(VexaMethodBuilder* mb, VexaMethodSignature* sig, const Locals& locals, bool has_ret) {
  if (sig->hasthis)
    vexa_mb_emit_ldarg(mb, 0);
  if (has_ret)
    emit_result_address(mb, locals);
  for (uint32_t i = 0; i < sig->param_count; ++i)
    emit_arg_address(mb, sig, i);
}

// this (or null), the result buffer (or null), and a stack array holding
// each argument's address.
void emit_array_arguments(VexaMethodBuilder* mb, VexaMethodSignature* sig, const Locals& locals) {
  int array = vexa_mb_add_local(mb, native_int());
  vexa_mb_emit_icon(mb, (int32_t)(sizeof(void*) * sig->param_count));
  emit(mb, CEE_LOCALLOC);
  vexa_mb_emit_stloc(mb, (uint32_t)array);
  for (uint32_t i = 0; i < sig->param_count; ++i) {
    vexa_mb_emit_ldloc(mb, (uint32_t)array);
    vexa_mb_emit_icon(mb, (int32_t)(sizeof(void*) * i));
    emit(mb, CEE_ADD);
    emit_arg_address(mb, sig, i);
    emit(mb, CEE_STIND_I);
  }
  if (sig->hasthis) {
    // The reference as a word: the entry's parameters are all native ints.
    vexa_mb_emit_ldarg_addr(mb, 0);
    emit(mb, CEE_LDIND_I);
  } else {
    emit_null_native_int(mb);
  }
  emit_result_address(mb, locals);
  vexa_mb_emit_ldloc(mb, (uint32_t)array);
}

VexaMethod* build_interp_in_wrapper(VexaMethodSignature* sig) {
  bool has_ret = !is_void(sig->ret);
  VexaClass* ret_class = has_ret ? vexa_class_from_vexa_type_internal(sig->ret) : nullptr;
  bool native_struct_ret = has_ret && !sig->ret->byref__ && vexa_type_is_struct(sig->ret) && sig->pinvoke &&
                           !sig->marshalling_disabled;
  bool generic = sig->param_count > kMaxDirectParams;
  const char* name = generic ? "interp_in_generic" : sig->hasthis ? "interp_in" : "interp_in_static";

  VexaMethodBuilder* mb = vexa_mb_new(vexa_defaults.object_class, name, VEXA_WRAPPER_OTHER);
  if (!sig->pinvoke)
    mb->method->bits |= VEXA_METHOD_SAVE_LMF;
  Locals locals;
  if (native_struct_ret) {
    // The structure conversion's source, destination and flag come first.
    vexa_mb_add_local(mb, native_int());
    vexa_mb_add_local(mb, native_int());
    vexa_mb_add_local(mb, &vexa_defaults.int32_class->byval_arg);
    locals.result = vexa_mb_add_local(mb, sig->ret);
    locals.native_buffer = vexa_mb_add_local(mb, native_int());
    vexa_mb_emit_icon(mb, vexa_class_native_size(ret_class, nullptr));
    emit(mb, CEE_LOCALLOC);
    vexa_mb_emit_stloc(mb, (uint32_t)locals.native_buffer);
  } else if (has_ret) {
    locals.result = vexa_mb_add_local(mb, sig->ret);
  }

  if (generic)
    emit_array_arguments(mb, sig, locals);
  else
    emit_direct_arguments(mb, sig, locals, has_ret);
  emit_descriptor_call(mb, entry_sig(sig, has_ret));

  if (native_struct_ret) {
    vexa_mb_emit_ldloc(mb, (uint32_t)locals.native_buffer);
    emit(mb, CEE_STLOC_0);
    vexa_mb_emit_ldloc_addr(mb, (uint32_t)locals.result);
    emit(mb, CEE_STLOC_1);
    vexa_marshal_shared_emit_struct_conv(mb, ret_class, 1);
  }
  if (has_ret)
    vexa_mb_emit_ldloc(mb, (uint32_t)locals.result);
  emit(mb, CEE_RET);

  // The wrapper's own signature: by-reference parameters as byref native int.
  VexaMethodSignature* wrapper_sig = vexa_metadata_signature_dup(sig);
  for (uint16_t i = 0; i < wrapper_sig->param_count; ++i) {
    if (wrapper_sig->params[i]->byref__)
      wrapper_sig->params[i] = &vexa_defaults.int_class->this_arg;
  }
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_INTERP_IN);
  info->d.words[0] = wrapper_sig;
  VexaMethod* m = vexa_mb_create(mb, wrapper_sig, (int)sig->param_count + 16, info);
  vexa_mb_free(mb);
  return m;
}

struct LmfEntry {
  const void* target = nullptr;
  VexaMethod* wrapper = nullptr;
};
LmfEntry lmf_cache[2];

// The JIT internal call behind one of the interpreter's two native transitions.
int lmf_target_icall(const void* target) {
  const VexaEECallbacks* interp = vexa_interp_callbacks_pointer;
  if (interp && target == (const void*)interp->entry_from_trampoline)
    return VEXA_JIT_ICALL_vexa_interp_entry_from_trampoline;
  if (interp && target == (const void*)interp->to_native_trampoline)
    return VEXA_JIT_ICALL_vexa_interp_to_native_trampoline;
  return -1;
}

VexaMethod* build_lmf_wrapper(const char* name, int icall) {
  char* full = vexaeg_g_strdup_printf("__interp_lmf_%s", name);
  VexaMethodBuilder* mb = vexa_mb_new(vexa_defaults.object_class, full, VEXA_WRAPPER_OTHER);
  vexaeg_g_free(full);
  mb->method->bits |= VEXA_METHOD_SAVE_LMF;
  vexa_mb_emit_ldarg(mb, 0);
  vexa_mb_emit_ldarg(mb, 1);
  vexa_mb_emit_icall_id(mb, icall);
  emit(mb, CEE_RET);
  VexaMethodSignature* sig = new_sig(void_type(), 2, false, 0);
  sig->params[0] = native_int();
  sig->params[1] = native_int();
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_INTERP_LMF);
  info->d.icall.jit_icall_id = (uint32_t)icall;
  VexaMethod* m = vexa_mb_create(mb, sig, 4, info);
  vexa_mb_free(mb);
  return m;
}

}  // namespace

extern "C" {

VexaMethod* mini_get_interp_in_wrapper(VexaMethodSignature* sig) {
  VexaMethodSignature* normalized = normalized_copy(sig);
  {
    GsharedLock lock;
    if (!interp_in_cache)
      interp_in_cache = vexaeg_g_hash_table_new(sig_hash, signature_equal_pinvoke);
    if (auto* found = (VexaMethod*)vexaeg_g_hash_table_lookup(interp_in_cache, normalized)) {
      vexaeg_g_free(normalized);
      return found;
    }
  }
  VexaMethod* built = build_interp_in_wrapper(normalized);
  GsharedLock lock;
  if (auto* winner = (VexaMethod*)vexaeg_g_hash_table_lookup(interp_in_cache, normalized)) {
    // Another thread built the same wrapper first: it is the one handed out.
    vexa_free_method(built);
    vexaeg_g_free(normalized);
    return winner;
  }
  vexaeg_g_hash_table_insert(interp_in_cache, normalized, built);
  return built;
}

VexaMethod* mini_get_interp_lmf_wrapper(const char* name, void* target) {
  int icall = lmf_target_icall(target);
  vexa_assert_text(icall >= 0,
                   "target == (gpointer)vexa_interp_to_native_trampoline || "
                   "target == (gpointer)vexa_interp_entry_from_trampoline");
  LmfEntry& entry = lmf_cache[icall == VEXA_JIT_ICALL_vexa_interp_entry_from_trampoline ? 0 : 1];
  {
    GsharedLock lock;
    if (entry.wrapper)
      return entry.wrapper;
  }
  VexaMethod* built = build_lmf_wrapper(name, icall);
  GsharedLock lock;
  if (entry.wrapper) {
    vexa_free_method(built);
    return entry.wrapper;
  }
  entry.target = target;
  entry.wrapper = built;
  return built;
}

}  // extern "C"
