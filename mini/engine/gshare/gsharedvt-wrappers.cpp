// The IL wrappers between the ordinary and the gsharedvt calling convention,
// one per normalised signature: the in-sig wrapper takes its arguments the
// ordinary way and calls gsharedvt code with their addresses, a result
// buffer and the generic context; the out-sig wrapper is the reverse. Both
// call the code of the function descriptor {code, argument} they receive
// last, passing its argument as the callee's extra argument.
#include <mutex>
#include <vector>

#include "eglib/glib.h"
#include "metadata/image/opcodes.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal-vocabulary.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/method-builder.h"
#include "metadata/types/class-record.h"
#include "mini/engine/gshare/gsharedvt-wrappers.h"
#include "utils/assert-text.h"

namespace {

// Guards the signature-wrapper caches (and the interpreter-entry caches);
// recursive because building a wrapper may load classes that ask for
// wrappers again.
std::recursive_mutex& gshared_mutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

uint32_t sig_hash(const void* key) { return vexa_signature_hash((VexaMethodSignature*)key); }
bool sig_equal(const void* a, const void* b) {
  return vexa_metadata_signature_equal((VexaMethodSignature*)a, (VexaMethodSignature*)b) != 0;
}

struct SigCache {
  GHashTable* table = nullptr;
  VexaMethod* lookup(VexaMethodSignature* sig) {
    std::lock_guard<std::recursive_mutex> guard(gshared_mutex());
    return table ? (VexaMethod*)vexaeg_g_hash_table_lookup(table, sig) : nullptr;
  }
  // Keeps the first wrapper inserted for a signature and returns it; a later
  // one stays alive but is never handed out.
  VexaMethod* insert(VexaMethodSignature* sig, VexaMethod* wrapper) {
    std::lock_guard<std::recursive_mutex> guard(gshared_mutex());
    if (!table)
      table = vexaeg_g_hash_table_new(sig_hash, sig_equal);
    if (auto* winner = (VexaMethod*)vexaeg_g_hash_table_lookup(table, sig))
      return winner;
    vexaeg_g_hash_table_insert(table, sig, wrapper);
    return wrapper;
  }
};

SigCache in_sig_cache, out_sig_cache;

VexaType* native_int() { return &vexa_defaults.int_class->byval_arg; }
VexaType* void_type() { return &vexa_defaults.void_class->byval_arg; }
VexaType* by_ref(VexaType* t) { return t->byref__ ? t : &vexa_class_from_vexa_type_internal(t)->this_arg; }
bool is_void(VexaType* t) { return !t->byref__ && t->type == VEXA_TYPE_VOID; }

VexaMethodSignature* new_sig(VexaMethodSignature* like, VexaType* ret, uint32_t param_count) {
  VexaMethodSignature* sig = vexa_metadata_signature_alloc(nullptr, param_count);
  sig->ret = ret;
  sig->param_count = (uint16_t)param_count;
  sig->hasthis = like->hasthis;
  sig->call_convention = like->call_convention;
  return sig;
}

// "0", "1", ... for the parameters, then the named extras. The method
// builder copies the names into the wrapper it creates, so they are freed
// once it is made.
class ParamNames {
 public:
  ParamNames(uint32_t count, const char* first_extra, const char* last_extra) {
    if (first_extra)
      names_.push_back(first_extra);
    for (uint32_t i = 0; i < count; ++i) {
      owned_.push_back(vexaeg_g_strdup_printf("%u", i));
      names_.push_back(owned_.back());
    }
    names_.push_back(last_extra);
  }
  ~ParamNames() {
    for (char* name : owned_)
      vexaeg_g_free(name);
  }
  ParamNames(const ParamNames&) = delete;
  ParamNames& operator=(const ParamNames&) = delete;
  const char** get() { return names_.data(); }

 private:
  std::vector<char*> owned_;
  std::vector<const char*> names_;
};

// Pushes the function descriptor's argument word, then its code word.
void emit_ftndesc_call(VexaMethodBuilder* mb, uint32_t ftndesc_arg, VexaMethodSignature* callee_sig) {
  vexa_mb_emit_ldarg(mb, ftndesc_arg);
  vexa_mb_emit_icon(mb, (int32_t)sizeof(void*));
  vexa_mb_emit_byte(mb, CEE_ADD);
  vexa_mb_emit_byte(mb, CEE_LDIND_I);
  vexa_mb_emit_ldarg(mb, ftndesc_arg);
  vexa_mb_emit_byte(mb, CEE_LDIND_I);
  vexa_mb_emit_calli(mb, callee_sig);
}

VexaMethod* finish(VexaMethodBuilder* mb, int subtype, VexaMethodSignature* normalized,
                   VexaMethodSignature* wrapper_sig, int max_stack) {
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, subtype);
  info->d.words[0] = normalized;  // the normalised signature the wrapper serves
  VexaMethod* m = vexa_mb_create(mb, wrapper_sig, max_stack, info);
  vexa_mb_free(mb);
  return m;
}

VexaMethod* build_in_sig_wrapper(VexaMethodSignature* sig) {
  bool has_ret = !is_void(sig->ret);
  uint32_t n = sig->param_count, this_args = sig->hasthis ? 1u : 0u;

  VexaMethodSignature* wrapper_sig = new_sig(sig, sig->ret, n + 1);
  for (uint32_t i = 0; i < n; ++i)
    wrapper_sig->params[i] = sig->params[i];
  wrapper_sig->params[n] = native_int();

  VexaMethodSignature* callee_sig = new_sig(sig, void_type(), n + (has_ret ? 2 : 1));
  uint32_t k = 0;
  if (has_ret)
    callee_sig->params[k++] = native_int();
  for (uint32_t i = 0; i < n; ++i)
    callee_sig->params[k++] = by_ref(sig->params[i]);
  callee_sig->params[k] = native_int();

  VexaMethodBuilder* mb = vexa_mb_new(vexa_defaults.object_class,
                                      sig->hasthis ? "gsharedvt_in_sig" : "gsharedvt_in_sig_static", VEXA_WRAPPER_OTHER);
  ParamNames names(n, nullptr, "ftndesc");
  vexa_mb_set_param_names(mb, names.get());
  int result_local = has_ret ? vexa_mb_add_local(mb, sig->ret) : -1;
  if (sig->hasthis)
    vexa_mb_emit_ldarg(mb, 0);
  if (has_ret)
    vexa_mb_emit_ldloc_addr(mb, (uint32_t)result_local);
  for (uint32_t i = 0; i < n; ++i) {
    if (sig->params[i]->byref__)
      vexa_mb_emit_ldarg(mb, i + this_args);
    else
      vexa_mb_emit_ldarg_addr(mb, i + this_args);
  }
  emit_ftndesc_call(mb, n + this_args, callee_sig);
  if (has_ret)
    vexa_mb_emit_ldloc(mb, (uint32_t)result_local);
  vexa_mb_emit_byte(mb, CEE_RET);
  return finish(mb, WRAPPER_SUBTYPE_GSHAREDVT_IN_SIG, sig, wrapper_sig, (int)n + 16);
}

void emit_load_through_address(VexaMethodBuilder* mb, VexaType* type) {
  int op = vexa_type_to_ldind(type);
  if (op == CEE_LDOBJ)
    vexa_mb_emit_op(mb, CEE_LDOBJ, vexa_class_from_vexa_type_internal(type));
  else
    vexa_mb_emit_byte(mb, (uint8_t)op);
}

void emit_store_through_address(VexaMethodBuilder* mb, VexaType* type) {
  int op = vexa_type_to_stind(type);
  if (op == CEE_STOBJ)
    vexa_mb_emit_op(mb, CEE_STOBJ, vexa_class_from_vexa_type_internal(type));
  else
    // A reference is stored as a plain word: the result buffer is the
    // caller's, not a heap slot.
    vexa_mb_emit_byte(mb, (uint8_t)(op == CEE_STIND_REF ? CEE_STIND_I : op));
}

VexaMethod* build_out_sig_wrapper(VexaMethodSignature* sig) {
  bool has_ret = !is_void(sig->ret);
  uint32_t n = sig->param_count, this_args = sig->hasthis ? 1u : 0u, ret_args = has_ret ? 1u : 0u;

  VexaMethodSignature* wrapper_sig = new_sig(sig, void_type(), n + ret_args + 1);
  uint32_t k = 0;
  if (has_ret)
    wrapper_sig->params[k++] = native_int();
  for (uint32_t i = 0; i < n; ++i)
    wrapper_sig->params[k++] = by_ref(sig->params[i]);
  wrapper_sig->params[k] = native_int();

  VexaMethodSignature* callee_sig = new_sig(sig, sig->ret, n + 1);
  for (uint32_t i = 0; i < n; ++i)
    callee_sig->params[i] = sig->params[i];
  callee_sig->params[n] = native_int();

  VexaMethodBuilder* mb = vexa_mb_new(vexa_defaults.object_class, "gsharedvt_out_sig", VEXA_WRAPPER_OTHER);
  ParamNames names(n, has_ret ? "vret" : nullptr, "ftndesc");
  vexa_mb_set_param_names(mb, names.get());
  uint32_t first_param = this_args + ret_args;
  if (has_ret)
    vexa_mb_emit_ldarg(mb, this_args);
  if (sig->hasthis)
    vexa_mb_emit_ldarg(mb, 0);
  for (uint32_t i = 0; i < n; ++i) {
    vexa_mb_emit_ldarg(mb, first_param + i);
    if (!sig->params[i]->byref__)
      emit_load_through_address(mb, sig->params[i]);
  }
  emit_ftndesc_call(mb, first_param + n, callee_sig);
  if (has_ret)
    emit_store_through_address(mb, sig->ret);
  vexa_mb_emit_byte(mb, CEE_RET);
  return finish(mb, WRAPPER_SUBTYPE_GSHAREDVT_OUT_SIG, sig, wrapper_sig, (int)n + 16);
}

VexaMethod* cached_wrapper(SigCache& cache, VexaMethodSignature* sig, VexaMethod* (*build)(VexaMethodSignature*)) {
  VexaMethodSignature* normalized = mini_get_gsharedvt_normalized_sig(sig);
  if (VexaMethod* found = cache.lookup(normalized)) {
    vexaeg_g_free(normalized);
    return found;
  }
  VexaMethod* built = build(normalized);
  VexaMethod* winner = cache.insert(normalized, built);
  return winner;
}

}  // namespace

extern "C" {

void mini_gshared_lock(void) { gshared_mutex().lock(); }
void mini_gshared_unlock(void) { gshared_mutex().unlock(); }

VexaMethod* mini_get_gsharedvt_in_sig_wrapper(VexaMethodSignature* sig) {
  return cached_wrapper(in_sig_cache, sig, build_in_sig_wrapper);
}

VexaMethod* mini_get_gsharedvt_out_sig_wrapper(VexaMethodSignature* sig) {
  return cached_wrapper(out_sig_cache, sig, build_out_sig_wrapper);
}

VexaMethodSignature* mini_get_gsharedvt_out_sig_wrapper_signature(int has_this, int has_ret, int param_count) {
  uint32_t count = (has_this ? 1u : 0u) + (has_ret ? 1u : 0u) + (uint32_t)param_count + 1;
  VexaMethodSignature* sig = vexa_metadata_signature_alloc(nullptr, count);
  sig->ret = void_type();
  sig->param_count = (uint16_t)count;
  for (uint32_t i = 0; i < count; ++i)
    sig->params[i] = native_int();
  return sig;
}

}  // extern "C"
