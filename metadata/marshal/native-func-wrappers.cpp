// Managed-to-native wrappers that call a native function which is not a
// platform-invoke method of its own, with the platform-invoke emitter:
//
// - "wrapper_native_%p" calls one fixed function pointer with a signature
//   and marshal specs; one per (signature, pointer) in the image, for the
//   life of the image;
// - "wrapper_native_indirect_..." receives the function pointer as its first
//   argument; managed code's `calli` through an unmanaged signature goes
//   through it, one per signature in the caller's image.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/managed-wrappers.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/pinvoke-wrapper.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "utils/assert-text.h"

namespace {

// Cache key for the fixed-pointer wrappers. Neither half is enough alone: one address may be
// called through two signatures, and one signature may serve many addresses.
struct SignaturePointerPair {
  VexaMethodSignature* sig;
  void* pointer;
};

// Mixes both halves with XOR, built from the same fields the equality below compares, so equal
// pairs land in the same bucket.
uint32_t signature_pointer_pair_hash(const void* data) {
  auto* pair = static_cast<const SignaturePointerPair*>(data);
  return vexa_signature_hash(pair->sig) ^ vexa_aligned_addr_hash(pair->pointer);
}

bool signature_pointer_pair_equal(const void* a, const void* b) {
  auto* pa = static_cast<const SignaturePointerPair*>(a);
  auto* pb = static_cast<const SignaturePointerPair*>(b);
  // The cheap pointer test goes first. Signatures are compared by content, so a caller's own copy
  // finds the entry stored under another copy.
  return pa->pointer == pb->pointer && vexa_metadata_signature_equal(pa->sig, pb->sig);
}

uint32_t signature_hash(const void* sig) {
  return vexa_signature_hash(static_cast<VexaMethodSignature*>(const_cast<void*>(sig)));
}

bool signature_equal(const void* a, const void* b) {
  return vexa_metadata_signature_equal(static_cast<VexaMethodSignature*>(const_cast<void*>(a)),
                                       static_cast<VexaMethodSignature*>(const_cast<void*>(b)));
}

// Yields zero or a single flag bit, ready to be ORed into the emitter's flags. The setting comes
// from the assembly that owns the image.
uint32_t runtime_marshalling_flag(VexaImage* image) {
  if (!vexa_marshal_runtime_marshalling_enabled(image->assembly)) return 0;
  return EMIT_NATIVE_WRAPPER_RUNTIME_MARSHALLING_ENABLED;
}

// The lock covers just the table read. A null result reserves nothing, so two threads can both
// miss and build the same wrapper; the create-and-cache step settles which one is kept.
VexaMethod* lookup(GHashTable* cache, const void* key) {
  vexa_marshal_lock();
  auto* res = static_cast<VexaMethod*>(vexaeg_g_hash_table_lookup(cache, key));
  vexa_marshal_unlock();
  return res;
}

}  // namespace

extern "C" {

VexaMethod* vexa_marshal_get_native_func_wrapper(VexaImage* image, VexaMethodSignature* sig,
                                                 VexaMethodPInvoke* piinfo, VexaMarshalSpec** mspecs, void* func) {
  vexa_assert_text(!sig->is_inflated, "!sig->is_inflated");
  GHashTable* cache =
      vexa_image_get_native_func_wrapper_cache(image, signature_pointer_pair_hash, signature_pointer_pair_equal);
  // A stack key suffices for searching. The key that goes into the table is allocated further
  // down, because it must outlive this call.
  SignaturePointerPair probe = {sig, func};
  if (VexaMethod* res = lookup(cache, &probe)) return res;

  char* name = vexaeg_g_strdup_printf("wrapper_native_%p", func);
  VexaMethodBuilder* mb = vexa_mb_new(vexa_defaults.object_class, name, VEXA_WRAPPER_MANAGED_TO_NATIVE);
  // vexa_mb_new duplicated the name, so the temporary string can go at once.
  vexaeg_g_free(name);
  mb->method->bits |= VEXA_METHOD_SAVE_LMF;

  VexaNativeWrapperArgs args = {image, sig, piinfo, mspecs, func,
                                EMIT_NATIVE_WRAPPER_CHECK_EXCEPTIONS | runtime_marshalling_flag(image)};
  get_marshal_cb()->emit_native_wrapper(mb, &args);

  // Emission above used the caller's signature as given. The wrapper itself is called from managed
  // code, so it gets a copy with pinvoke cleared, and that copy also serves as the key's
  // signature.
  VexaMethodSignature* csig = vexa_metadata_signature_dup_full(image, sig);
  csig->pinvoke = 0;
  auto* key = vexaeg_new0(SignaturePointerPair, 1);
  key->sig = csig;
  key->pointer = func;
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_NATIVE_FUNC);
  bool found = false;
  VexaMethod* res = vexa_mb_create_and_cache_full(cache, key, mb, csig, csig->param_count + 16, info, &found);
  // When an entry was already cached, the table did not take this key, so it is released here.
  // Otherwise the table holds it and it must stay allocated.
  if (found) vexaeg_g_free(key);
  vexa_mb_free(mb);
  return res;
}

VexaMethod* vexa_marshal_get_native_func_wrapper_indirect(VexaClass* caller_class, VexaMethodSignature* sig,
                                                          int aot) {
  vexa_assert_text(sig->pinvoke, "sig->pinvoke");
  vexa_assert_text(!sig->hasthis, "!sig->hasthis");
  vexa_assert_text(!sig->explicit_this, "!sig->explicit_this");
  vexa_assert_text(!sig->has_type_parameters, "!sig->has_type_parameters");
  VexaClass* klass = caller_class;
  // A generic instance is replaced by its container class, so callers in different instantiations
  // of one generic type share that type's image and its cache.
  if (VexaGenericClass* gclass = vexa_class_try_get_generic_class(klass)) klass = gclass->container_class;
  VexaImage* image = klass->image;
  // Keyed by signature alone: the function pointer arrives as an argument at run time, so it
  // cannot distinguish wrappers.
  GHashTable* cache = vexa_wrapper_cache_get_table(vexa_image_get_wrapper_caches(image),
                                                   VEXA_WRAPPER_CACHE_NATIVE_FUNC_INDIRECT, signature_hash,
                                                   signature_equal);
  if (VexaMethod* res = lookup(cache, sig)) return res;

  char* name = vexa_signature_to_name(sig, "wrapper_native_indirect");
  VexaMethodBuilder* mb = vexa_mb_new(klass, name, VEXA_WRAPPER_MANAGED_TO_NATIVE);
  vexaeg_g_free(name);
  mb->method->bits |= VEXA_METHOD_SAVE_LMF;

  // No platform-invoke record and no specs: every parameter in its default form.
  VexaMarshalSpec** mspecs = vexaeg_new0(VexaMarshalSpec*, sig->param_count + 1);
  // The function pointer in the arguments is null; these flags tell the emitter to take the target
  // from a parameter instead.
  uint32_t flags =
      EMIT_NATIVE_WRAPPER_FUNC_PARAM | EMIT_NATIVE_WRAPPER_FUNC_PARAM_UNBOXED | runtime_marshalling_flag(image);
  if (aot) flags |= EMIT_NATIVE_WRAPPER_AOT;
  VexaNativeWrapperArgs args = {image, sig, nullptr, mspecs, nullptr, flags};
  get_marshal_cb()->emit_native_wrapper(mb, &args);
  vexaeg_g_free(mspecs);

  // The wrapper is a managed method that takes the function pointer first.
  VexaMethodSignature* wsig = vexa_metadata_signature_alloc(image, sig->param_count + 1u);
  wsig->ret = sig->ret;
  wsig->param_count = (uint16_t)(sig->param_count + 1);
  wsig->params[0] = m_class_get_byval_arg(vexa_defaults.int_class);
  // Native parameters move up one place to make room for the pointer: (int32, double) becomes
  // (native int, int32, double), with a param_count of 3.
  for (uint16_t i = 0; i < sig->param_count; i++) wsig->params[i + 1] = sig->params[i];

  // The key copies the native signature, not the widened one, because lookups probe with the
  // native form.
  VexaMethodSignature* key = vexa_metadata_signature_dup_full(image, sig);
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_NATIVE_FUNC_INDIRECT);
  info->d.words[0] = klass;
  info->d.words[1] = key;
  // The stack limit counts the extra pointer, so two native parameters give 3 + 16 = 19. No found
  // flag is requested, as there is no separately allocated key to free.
  VexaMethod* res = vexa_mb_create_and_cache_full(cache, key, mb, wsig, wsig->param_count + 16, info, nullptr);
  vexa_mb_free(mb);
  return res;
}

}  // extern "C"
