// Delegate wrappers. The plain Invoke wrapper decides at run time: a combined
// delegate calls every element's Invoke in list order and returns the last
// result; a single delegate calls its method pointer with its target (or
// without one for a static method), passing the delegate's extra argument.
// The specialised forms, chosen from one delegate's shape, skip those tests:
//   callvirt          an open instance delegate dispatched on the first argument;
//   bound             a static method whose first argument is the delegate's target;
//   closed over null  an instance method called with a null this and every
//                     Invoke argument (cached by the Invoke signature: the
//                     body calls through the method pointer, not one method).
// Plain wrappers are shared by Invoke signature within an image, so two
// delegate types with equal Invoke signatures share one. A generic delegate's
// wrapper is built once for the generic definition and inflated per instance.
// BeginInvoke and EndInvoke raise PlatformNotSupportedException.
#include "metadata/marshal/delegate-wrappers.h"

#include <string.h>

#include "metadata/diagnostics/runtime-services.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/marshal-shared.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/wrapper-emitters.h"
#include "metadata/objects/delegate-object.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/types/runtime-callbacks.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "utils/assert-text.h"

namespace {

// These are one-byte CIL opcodes. The three branches are the long forms, whose four-byte offset
// lets a target lie farther off than a signed byte could reach.
enum : uint8_t {
  OP_LDNULL = 0x14, OP_LDC_I4_0 = 0x16, OP_RET = 0x2A, OP_BRFALSE = 0x39, OP_BRTRUE = 0x3A, OP_BLT = 0x3F,
  OP_LDIND_U1 = 0x47, OP_LDIND_I = 0x4D, OP_LDIND_REF = 0x50, OP_CALLVIRT = 0x6F, OP_CONV_I4 = 0x69,
  OP_BOX = 0x8C, OP_LDLEN = 0x8E, OP_LDELEM_REF = 0x9A, OP_UNBOX_ANY = 0xA5, OP_CALLI = 0x29, OP_POP = 0x26,
};

// An inflated method is a generic one with its type arguments filled in. Only such a method may be
// read as a VexaMethodInflated, so the casts further down depend on this test.
bool is_inflated(VexaMethod* m) { return vexa_method_has_bit(m, VEXA_METHOD_IS_INFLATED); }

void assert_delegate_member(VexaMethod* method, const char* name, const char* text) {
  // The parent is compared directly, so the class must derive from the multicast delegate class
  // with nothing in between. A null method fails the first operand and is not dereferenced.
  vexa_assert_text(method && method->klass->parent == vexa_defaults.multicastdelegate_class &&
                       !strcmp(method->name, name),
                   text);
}

// A copy without `this`, in the memory manager (or the image when null).
VexaMethodSignature* without_this(VexaMemoryManager* mm, VexaImage* image, VexaMethodSignature* sig) {
  // The flag is cleared on a copy because the original is shared and also serves as a cache key;
  // changing it in place would alter the hash of an entry already in the table.
  VexaMethodSignature* copy =
      mm ? vexa_metadata_signature_dup_mem_manager(mm, sig) : vexa_metadata_signature_dup_full(image, sig);
  copy->hasthis = 0;
  return copy;
}

VexaMethod* lookup(GHashTable* cache, const void* key) {
  // The lock covers the lookup alone and is released before a missing wrapper is built, so two
  // threads can both miss on one key and both go on to build.
  vexa_marshal_lock();
  auto* res = static_cast<VexaMethod*>(vexaeg_g_hash_table_lookup(cache, key));
  vexa_marshal_unlock();
  return res;
}

// Hashing and comparing by content, not by address, is what lets the signature of one delegate
// type find a wrapper built for another type with an equal signature.
uint32_t signature_hash(const void* key) { return vexa_signature_hash(static_cast<VexaMethodSignature*>(const_cast<void*>(key))); }
bool signature_equal(const void* a, const void* b) {
  return vexa_metadata_signature_equal(static_cast<VexaMethodSignature*>(const_cast<void*>(a)),
                                       static_cast<VexaMethodSignature*>(const_cast<void*>(b)));
}

GHashTable* signature_table(VexaWrapperCaches* caches, int slot) {
  return vexa_wrapper_cache_get_table(caches, slot, signature_hash, signature_equal);
}

// Keys in these tables are class pointers, compared by identity, so no hash or equality function
// is supplied.
GHashTable* class_table(VexaWrapperCaches* caches, int slot) { return vexa_wrapper_cache_get_table(caches, slot, nullptr, nullptr); }

// --- The Invoke body ---

void emit_delegate_field(VexaMethodBuilder* mb, int32_t offset, uint8_t load) {
  // Argument 0 of the wrapper is the delegate itself. The load opcode has to match the field's
  // width and kind: OP_LDIND_U1 for the one-byte flag, OP_LDIND_I for a native-sized value,
  // OP_LDIND_REF for an object reference the collector must see.
  vexa_mb_emit_ldarg(mb, 0);
  vexa_mb_emit_ldflda(mb, offset);
  vexa_mb_emit_byte(mb, load);
}

void emit_args(VexaMethodBuilder* mb, VexaMethodSignature* sig, uint32_t first) {
  // The delegate takes argument 0, so Invoke's parameters are arguments 1 to param_count and the
  // bound is inclusive. With two parameters, first = 1 loads arguments 1 and 2, and first = 2
  // loads only argument 2. When first exceeds param_count nothing is emitted.
  for (uint32_t i = first; i <= sig->param_count; i++) vexa_mb_emit_ldarg(mb, i);
}

// An indirect call through the delegate's method pointer passing its extra argument.
void emit_call_extra(VexaMethodBuilder* mb, VexaMethodSignature* sig) {
  // The stack order is fixed: the caller has already pushed the arguments that sig describes, then
  // come the extra argument and, on top, the method pointer that the custom op makes from the
  // delegate. A sig that disagrees with what was pushed would unbalance the call.
  emit_delegate_field(mb, (int32_t)offsetof(VexaDelegate, extra_arg), OP_LDIND_I);
  vexa_mb_emit_ldarg(mb, 0);
  vexa_mb_emit_custom_op(mb, CEE_VEXA_LD_DELEGATE_METHOD_PTR, nullptr);
  vexa_mb_emit_custom_op(mb, CEE_VEXA_CALLI_EXTRA_ARG, sig);
}

bool is_value_type_param(VexaType* t) {
  // A byref parameter is a pointer to the value whatever its element type, so it must not be
  // boxed. The primitive type codes from boolean to R8 are contiguous, which lets one range test
  // cover them; the native integers lie outside that range and are tested by name.
  if (t->byref__) return false;
  return t->type == VEXA_TYPE_VALUETYPE || (t->type >= VEXA_TYPE_BOOLEAN && t->type <= VEXA_TYPE_R8) ||
         t->type == VEXA_TYPE_I || t->type == VEXA_TYPE_U;
}

void emit_callvirt_body(VexaMethodBuilder* mb, const VexaDelegateInvokeEmitArgs* a) {
  VexaMethodSignature* sig = a->sig;
  if (sig->param_count) {
    bool value_first = is_value_type_param(sig->params[0]);
    // The first Invoke argument becomes the receiver. A value type is boxed here, and the
    // remaining parameters follow from argument 2.
    vexa_mb_emit_ldarg(mb, 1);
    if (value_first) vexa_mb_emit_op(mb, OP_BOX, vexa_class_from_vexa_type_internal(sig->params[0]));
    emit_args(mb, sig, 2);
    // The receiver is loaded a second time, now for the lookup helper, which takes the receiver
    // and the delegate. For a value type it gets the argument's address, which is not an object
    // reference; vexa_get_addr_compiled_method therefore avoids virtual dispatch for methods of
    // value types.
    if (value_first)
      vexa_mb_emit_ldarg_addr(mb, 1);
    else
      vexa_mb_emit_ldarg(mb, 1);
    vexa_mb_emit_ldarg(mb, 0);
    vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_get_addr_compiled_method);
    // The helper has left the code address on top of the arguments, as calli expects.
    // target_meth_sig describes the call with the first parameter turned into the instance.
    vexa_mb_emit_op(mb, OP_CALLI, a->target_meth_sig);
  }
  vexa_mb_emit_byte(mb, OP_RET);
}

void emit_single_call(VexaMethodBuilder* mb, const VexaDelegateInvokeEmitArgs* a, int target_var) {
  VexaMethodSignature* sig = a->sig;
  if (a->bound) {
    // The delegate's target fills the static method's first parameter, and Invoke's own arguments
    // fill the rest. For a static M(string, int) behind Invoke(int), the target is pushed first,
    // then argument 1, and the call uses the two-parameter static_sig.
    vexa_mb_emit_ldloc(mb, (uint32_t)target_var);
    VexaType* first = a->static_sig->params[0];
    // The target is stored as an object, so a first parameter that is not a reference type has to
    // be unboxed to the type the signature names.
    if (!vexa_type_is_reference(first)) vexa_mb_emit_op(mb, OP_UNBOX_ANY, vexa_class_from_vexa_type_internal(first));
    emit_args(mb, sig, 1);
    emit_call_extra(mb, a->static_sig);
    vexa_mb_emit_byte(mb, OP_RET);
    return;
  }
  if (a->closed_over_null) {
    // The null stands in for the instance, so the call uses sig, which still has hasthis set, and
    // not static_sig.
    vexa_mb_emit_byte(mb, OP_LDNULL);
    emit_args(mb, sig, 1);
    emit_call_extra(mb, sig);
    vexa_mb_emit_byte(mb, OP_RET);
    return;
  }
  // The instance path is taken when the method is virtual or the target is non-null; only a
  // non-virtual method with a null target goes on to the other path. The flag is tested first, so
  // a virtual method reaches the instance path even with a null target.
  emit_delegate_field(mb, (int32_t)offsetof(VexaDelegate, method_is_virtual), OP_LDIND_U1);
  uint32_t to_instance = vexa_mb_emit_branch(mb, OP_BRTRUE);
  vexa_mb_emit_ldloc(mb, (uint32_t)target_var);
  uint32_t to_static = vexa_mb_emit_branch(mb, OP_BRFALSE);
  vexa_mb_patch_branch(mb, to_instance);
  if (a->callvirt) {
    vexa_mb_emit_not_built(mb, "A non-virtual target in the callvirt form of a delegate's Invoke");
  } else {
    vexa_mb_emit_ldloc(mb, (uint32_t)target_var);
    emit_args(mb, sig, 1);
    emit_call_extra(mb, sig);
    vexa_mb_emit_byte(mb, OP_RET);
  }
  vexa_mb_patch_branch(mb, to_static);
  if (a->callvirt) {
    emit_callvirt_body(mb, a);
  } else {
    // Without a target the arguments go through unchanged under a signature that has no this. An
    // open delegate over a non-virtual instance method of a reference type works here too, since
    // its first argument lands where the instance is expected.
    emit_args(mb, sig, 1);
    emit_call_extra(mb, a->static_sig);
    vexa_mb_emit_byte(mb, OP_RET);
  }
}

// The Invoke the multicast loop calls on each element.
VexaMethod* element_invoke(VexaMethod* method) {
  if (!vexa_method_has_bit(method, VEXA_METHOD_IS_GENERIC) && !vexa_class_get_generic_container(method->klass))
    return method;
  // A generic method's own container comes first; an Invoke that is generic only through its
  // delegate type takes the container of its class.
  VexaGenericContainer* container = vexa_method_get_generic_container(method);
  if (!container) container = vexa_class_get_generic_container(method->klass);
  VexaError error;
  // Inflating the definition over its own type parameters gives the loop a call target expressed
  // in those parameters, so that inflating the finished wrapper can replace them with the real
  // arguments.
  VexaMethod* inflated = vexa_class_inflate_generic_method_checked(method, &container->context, &error);
  vexa_assert_text(is_ok(&error), "is_ok (error)");
  return inflated;
}

void emit_multicast(VexaMethodBuilder* mb, const VexaDelegateInvokeEmitArgs* a, int delegates_var, int i_var,
                    int len_var, int d_var, int result_var) {
  // The length is read once into a local, so the loop compares against a fixed count.
  vexa_mb_emit_ldloc(mb, (uint32_t)delegates_var);
  vexa_mb_emit_byte(mb, OP_LDLEN);
  // ldlen pushes a native-sized unsigned integer, while the local and the later comparison use
  // int32.
  vexa_mb_emit_byte(mb, OP_CONV_I4);
  vexa_mb_emit_stloc(mb, (uint32_t)len_var);
  vexa_mb_emit_byte(mb, OP_LDC_I4_0);
  vexa_mb_emit_stloc(mb, (uint32_t)i_var);
  // The exit test is at the bottom, so the body runs once before any comparison and the list is
  // taken to have at least one element. With three elements it runs for i = 0, 1 and 2; the
  // increment then gives 3, and 3 < 3 ends the loop.
  uint32_t loop = vexa_mb_get_label(mb);
  vexa_mb_emit_ldloc(mb, (uint32_t)delegates_var);
  vexa_mb_emit_ldloc(mb, (uint32_t)i_var);
  vexa_mb_emit_byte(mb, OP_LDELEM_REF);
  vexa_mb_emit_stloc(mb, (uint32_t)d_var);
  vexa_mb_emit_ldloc(mb, (uint32_t)d_var);
  emit_args(mb, a->sig, 1);
  // Each element is called through its own Invoke, so it picks its own path by its own target and
  // method, whatever form the outer wrapper has.
  vexa_mb_emit_op(mb, OP_CALLVIRT, element_invoke(a->method));
  // Each result overwrites the one before, which is why the last one is returned. A result_var of
  // -1 marks a void Invoke, which leaves nothing on the stack to store.
  if (result_var >= 0) vexa_mb_emit_stloc(mb, (uint32_t)result_var);
  vexa_mb_emit_add_to_local(mb, (uint16_t)i_var, 1);
  vexa_mb_emit_ldloc(mb, (uint32_t)i_var);
  vexa_mb_emit_ldloc(mb, (uint32_t)len_var);
  vexa_mb_emit_branch_label(mb, OP_BLT, loop);
  if (result_var >= 0) vexa_mb_emit_ldloc(mb, (uint32_t)result_var);
  vexa_mb_emit_byte(mb, OP_RET);
}

VexaType* class_type(VexaClass* klass) { return m_class_get_byval_arg(klass); }

// --- Getters ---

struct InvokeForm {
  // form_of sets at most one of these three flags: callvirt and closed_over_null need a method
  // with a this, while bound needs a static one. With all three false the plain wrapper is used.
  bool callvirt = false;
  bool bound = false;
  bool closed_over_null = false;
  // This can be set while all three flags are false, as for an open delegate over a non-virtual
  // instance method, so a non-null value does not by itself mean a specialised form.
  VexaMethod* target_method = nullptr;
};

InvokeForm form_of(VexaMethod* invoke, VexaObject* delegate) {
  InvokeForm f;
  // With no delegate, or one without a method, there is no shape to examine; the plain form then
  // decides when it runs.
  if (!delegate) return f;
  auto* del = reinterpret_cast<VexaDelegate*>(delegate);
  VexaMethod* m = del->method;
  if (!m) return f;
  VexaMethodSignature* sig = vexa_method_signature(invoke);
  VexaMethodSignature* msig = vexa_method_signature(m);
  // An instance method with no stored target has two readings, told apart by the parameter counts.
  // If the counts are equal, as with Invoke(string) over an instance M(string), no argument is
  // left over to be the instance, so it is null.
  if (!del->target && msig->hasthis) {
    if (msig->param_count == sig->param_count) {
      f.closed_over_null = true;
      f.target_method = m;
      return f;
    }
    f.callvirt = true;
    // With Invoke(C, int) over an instance M(int), 1 + 1 equals 2 and the first argument is the
    // instance. If the method is non-virtual and its class is a reference type, callvirt is
    // cleared, because the plain body can pass that argument through directly. Virtual methods and
    // those of value types keep callvirt.
    if (!(m->flags & VEXA_METHOD_ATTR_VIRTUAL) && !vexa_class_is_valuetype(m->klass))
      f.callvirt = msig->param_count + 1 != sig->param_count;
    f.target_method = m;
  }
  // One parameter more on the method than on Invoke means the target supplies it, as with
  // Invoke(int) over a static M(string, int). The target is not examined here, so a null first
  // argument still counts as bound.
  if (sig->param_count + 1 == msig->param_count) {
    f.bound = (m->flags & VEXA_METHOD_ATTR_STATIC) != 0;
    if (f.bound) f.target_method = m;
  }
  return f;
}

// Creates the builder's wrapper (info: subtype, def) and caches it under
// `key`; a generic delegate's wrapper, built for the definition, is then
// inflated for the instance and cached under its class. Frees the builder.
VexaMethod* create_and_cache(GHashTable* cache, void* key, VexaMethodBuilder* mb, VexaMethodSignature* sig,
                             int subtype, VexaMethod* def, VexaMethod* method, VexaGenericContext* ctx) {
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, subtype);
  // The definition is recorded, not the instance, since one wrapper serves every instance inflated
  // from it.
  info->d.method.method = def;
  VexaMethod* res = vexa_mb_create_and_cache_full(cache, key, mb, sig, sig->param_count + 16, info, nullptr);
  // The builder is gone after this, so a caller must not touch mb once it has called this
  // function.
  vexa_mb_free(mb);
  return ctx ? cache_generic_delegate_wrapper(cache, method->klass, res, ctx) : res;
}

VexaMethod* build_invoke(VexaMethod* method, int callvirt, int bound, int closed_over_null, VexaMethod* target_method) {
  // The work goes in a fixed order: choose the signatures, choose the table and key, return a
  // cached wrapper if there is one, and only then build. The key and the emitted body must come
  // from the same signature, or a later hit would return a wrapper with the wrong shape.
  VexaMethodSignature* sig = vexa_marshal_shared_plain_signature(method);
  VexaMethodSignature* invoke_sig = sig;
  int subtype = WRAPPER_SUBTYPE_NONE;
  if (bound) {
    vexa_assert_text(!callvirt, "!callvirt");
    // invoke_sig becomes the cache key, and the table keeps that pointer. A dynamic method can be
    // freed while its image lives on, so its signature is first copied into the image.
    invoke_sig = vexa_method_has_bit(target_method, VEXA_METHOD_DYNAMIC)
                     ? vexa_metadata_signature_dup_full(target_method->klass->image, vexa_method_signature(target_method))
                     : vexa_method_signature(target_method);
    subtype = WRAPPER_SUBTYPE_DELEGATE_INVOKE_BOUND;
  } else if (callvirt) {
    subtype = WRAPPER_SUBTYPE_DELEGATE_INVOKE_VIRTUAL;
  }

  VexaMethod* def = method;
  VexaGenericContext* ctx = nullptr;
  // A bound wrapper is keyed by its target's signature, so it takes the non-generic path even when
  // Invoke itself is inflated.
  bool generic = is_inflated(method) && !bound;
  if (generic) {
    def = reinterpret_cast<VexaMethodInflated*>(method)->declaring;
    VexaGenericContainer* container = vexa_method_get_generic_container(def);
    if (!container) container = vexa_class_get_generic_container(def->klass);
    vexa_assert_text(container, "container");
    ctx = &reinterpret_cast<VexaMethodInflated*>(method)->context;
    // From here the signatures are those of the definition, written in type parameters, so that
    // one body fits each instance.
    sig = invoke_sig = vexa_marshal_shared_plain_signature(def);
  }

  GHashTable* cache;
  void* key;
  if (generic) {
    cache = class_table(vexa_method_get_wrapper_cache(method),
                        callvirt ? VEXA_WRAPPER_CACHE_DELEGATE_INVOKE_VIRTUAL_GENERIC : VEXA_WRAPPER_CACHE_DELEGATE_INVOKE);
    // This replaces the table chosen just above, keeping null-instance wrappers apart from plain
    // ones that have the same class key.
    if (closed_over_null) cache = class_table(vexa_method_get_wrapper_cache(method), VEXA_WRAPPER_CACHE_DELEGATE_INVOKE_CLOSED_OVER_NULL);
    // The instance's own class is passed along with the definition's. If this finds nothing, the
    // new wrapper is stored under def->klass and then inflated for the instance by
    // create_and_cache.
    if (VexaMethod* res = check_generic_delegate_wrapper_cache(cache, method->klass, def->klass, ctx)) return res;
    key = def->klass;
  } else if (bound) {
    // The table comes from the target method's cache, not from Invoke's, because the key is the
    // target's signature.
    cache = signature_table(vexa_method_get_wrapper_cache(target_method), VEXA_WRAPPER_CACHE_DELEGATE_INVOKE_BOUND);
    key = invoke_sig;
  } else if (callvirt) {
    cache = signature_table(vexa_method_get_wrapper_cache(method), VEXA_WRAPPER_CACHE_DELEGATE_INVOKE_VIRTUAL);
    key = invoke_sig;
  } else if (closed_over_null) {
    cache = signature_table(vexa_method_get_wrapper_cache(method), VEXA_WRAPPER_CACHE_DELEGATE_INVOKE_CLOSED_OVER_NULL);
    key = sig;
  } else {
    // This holds by construction: an inflated Invoke is either generic or bound, and both cases
    // were handled above.
    vexa_assert_text(!is_inflated(method), "!method->is_inflated");
    cache = signature_table(vexa_method_get_wrapper_cache(method), VEXA_WRAPPER_CACHE_DELEGATE_INVOKE);
    key = sig;
  }
  if (!generic) {
    if (VexaMethod* res = lookup(cache, key)) return res;
  }

  // Made once the cache has missed: the wrapper's calli keeps it.
  VexaMethodSignature* target_meth_sig =
      callvirt ? vexa_metadata_signature_dup_delegate_invoke_to_target(invoke_sig) : nullptr;
  // Only the plain and closed-over-null forms carry WRAPPER_SUBTYPE_NONE, so only they use the
  // method's memory manager; for callvirt it stays null and without_this copies into the image.
  VexaMemoryManager* mm = subtype == WRAPPER_SUBTYPE_NONE ? vexa_marshal_method_get_mem_manager(method) : nullptr;
  // For a bound call this is the target's full signature, including the parameter the target
  // fills. Otherwise it is Invoke's signature without this, used when there is no instance to
  // pass.
  VexaMethodSignature* static_sig = bound ? invoke_sig : without_this(mm, method->klass->image, sig);
  char* name = bound              ? vexa_signature_to_name(invoke_sig, "invoke_bound")
               : closed_over_null ? vexa_signature_to_name(static_sig, "invoke_closed_over_null")
                                  : vexa_signature_to_name(static_sig, callvirt ? "invoke_callvirt" : "invoke");
  // A generic wrapper must belong to the generic definition's class so that its type parameters
  // have a container to resolve in. Others belong to a class chosen for the image.
  VexaClass* owner = generic ? def->klass : vexa_marshal_get_target_class(method->klass->image);
  VexaMethodBuilder* mb = vexa_mb_new(owner, name, VEXA_WRAPPER_DELEGATE_INVOKE);
  vexaeg_g_free(name);
  mb->mem_manager = mm;

  // The argument block lives on this stack frame, so the emitter may use it only until it returns.
  VexaDelegateInvokeEmitArgs args = {sig, static_sig, target_meth_sig, bound, callvirt, closed_over_null, def,
                                     target_method};
  get_marshal_cb()->emit_delegate_invoke_internal(mb, &args);
  // The body reads the delegate's internal fields and may name types not visible to its owner
  // class, so access checks have to be off.
  get_marshal_cb()->mb_skip_visibility(mb);
  return create_and_cache(cache, key, mb, sig, subtype, def, method, generic ? ctx : nullptr);
}

VexaMethod* build_begin_end(VexaMethod* method, bool begin) {
  VexaMethodSignature* sig = vexa_marshal_shared_plain_signature(method);
  vexa_assert_text(sig->hasthis, "sig->hasthis");
  int slot = begin ? VEXA_WRAPPER_CACHE_DELEGATE_BEGIN_INVOKE : VEXA_WRAPPER_CACHE_DELEGATE_END_INVOKE;
  // There is no bound form here, so an inflated method always takes the generic path, with the
  // table keyed by class; the rest are keyed by signature.
  bool generic = is_inflated(method);
  VexaMethod* def = method;
  VexaGenericContext* ctx = nullptr;
  GHashTable* cache;
  void* key;
  if (generic) {
    def = reinterpret_cast<VexaMethodInflated*>(method)->declaring;
    ctx = &reinterpret_cast<VexaMethodInflated*>(method)->context;
    // As in build_invoke, the definition's signature replaces the instance's before anything is
    // emitted, so the body can be inflated.
    sig = vexa_marshal_shared_plain_signature(def);
    cache = class_table(vexa_method_get_wrapper_cache(method), slot);
    if (VexaMethod* res = check_generic_delegate_wrapper_cache(cache, method->klass, def->klass, ctx)) return res;
    key = def->klass;
  } else {
    cache = signature_table(vexa_method_get_wrapper_cache(method), slot);
    key = sig;
    if (VexaMethod* res = lookup(cache, key)) return res;
  }
  char* name = vexa_signature_to_name(sig, begin ? "begin_invoke" : "end_invoke");
  VexaClass* owner = generic ? def->klass : vexa_marshal_get_target_class(method->klass->image);
  VexaMethodBuilder* mb =
      vexa_mb_new(owner, name, begin ? VEXA_WRAPPER_DELEGATE_BEGIN_INVOKE : VEXA_WRAPPER_DELEGATE_END_INVOKE);
  vexaeg_g_free(name);
  if (begin)
    get_marshal_cb()->emit_delegate_begin_invoke(mb, sig);
  else
    get_marshal_cb()->emit_delegate_end_invoke(mb, sig);
  return create_and_cache(cache, key, mb, sig, WRAPPER_SUBTYPE_NONE, def, method, generic ? ctx : nullptr);
}

VexaObject* async_not_supported() {
  VexaError error;
  // The error is left pending, not thrown from native code; it is raised once control returns to
  // the managed wrapper, so the null result is not used as a value.
  error_init(&error);
  vexa_error_set_generic_error(&error, "System", "PlatformNotSupportedException", "%s", "");
  vexa_error_set_pending_exception_slow(&error);
  return nullptr;
}

void emit_begin_end(VexaMethodBuilder* mb, const void* sig_arg, int icall, bool restore) {
  auto* sig = static_cast<VexaMethodSignature*>(const_cast<void*>(sig_arg));
  // The arguments are gathered into an array of pointers, so one helper taking the delegate and a
  // void** can serve any parameter list.
  int params_var = vexa_mb_emit_save_args(mb, sig, 0);
  vexa_mb_emit_ldarg(mb, 0);
  vexa_mb_emit_ldloc(mb, (uint32_t)params_var);
  vexa_mb_emit_icall_id(mb, icall);
  // BeginInvoke returns the helper's object as it is. EndInvoke has to turn it into the declared
  // return type.
  if (!restore) {
    vexa_mb_emit_byte(mb, OP_RET);
  } else if (sig->ret->type != VEXA_TYPE_VOID) {
    // No ret is added in this branch, so the restoring call has to end the body itself.
    vexa_mb_emit_restore_result(mb, sig->ret);
  } else {
    // The helper returns an object even for a void signature, and a void method must return with
    // an empty stack.
    vexa_mb_emit_byte(mb, OP_POP);
    vexa_mb_emit_byte(mb, OP_RET);
  }
}

}  // namespace

extern "C" {

void emit_delegate_invoke_internal_ilgen(VexaMethodBuilder* mb, const void* args) {
  auto* a = static_cast<const VexaDelegateInvokeEmitArgs*>(args);
  // The body treats argument 0 as the delegate, which holds only if the signature has a this.
  vexa_assert_text(a->sig->hasthis, "sig->hasthis");
  bool void_ret = a->sig->ret->type == VEXA_TYPE_VOID;
  int i_var = vexa_mb_add_local(mb, class_type(vexa_defaults.int32_class));
  int len_var = vexa_mb_add_local(mb, class_type(vexa_defaults.int32_class));
  int delegates_var = vexa_mb_add_local(mb, class_type(vexa_defaults.array_class));
  int d_var = vexa_mb_add_local(mb, class_type(vexa_defaults.multicastdelegate_class));
  int target_var = vexa_mb_add_local(mb, class_type(vexa_defaults.object_class));
  // A void Invoke gets no result local, and -1 tells emit_multicast to skip both the store and the
  // final load.
  int result_var = void_ret ? -1 : vexa_mb_add_local(mb, a->sig->ret);

  // A wrapper whose name contains the checkpoint's own name omits the call, so running it does not
  // enter the checkpoint again.
  if (!strstr(mb->name, "vexa_thread_interruption_checkpoint"))
    vexa_marshal_shared_emit_thread_interrupt_checkpoint_call(mb, VEXA_JIT_ICALL_vexa_thread_interruption_checkpoint);

  // The list is tested first in every form, specialised ones included, so a wrapper chosen from a
  // single delegate's shape still handles a combined one. The target is loaded only when there is
  // no list.
  emit_delegate_field(mb, (int32_t)offsetof(VexaDelegate, delegates), OP_LDIND_REF);
  vexa_mb_emit_stloc(mb, (uint32_t)delegates_var);
  vexa_mb_emit_ldloc(mb, (uint32_t)delegates_var);
  uint32_t to_multicast = vexa_mb_emit_branch(mb, OP_BRTRUE);
  emit_delegate_field(mb, (int32_t)offsetof(VexaDelegate, target), OP_LDIND_REF);
  vexa_mb_emit_stloc(mb, (uint32_t)target_var);
  emit_single_call(mb, a, target_var);
  // The loop is placed after the single-call code and is entered through this branch.
  vexa_mb_patch_branch(mb, to_multicast);
  emit_multicast(mb, a, delegates_var, i_var, len_var, d_var, result_var);
}

void emit_delegate_begin_invoke_ilgen(VexaMethodBuilder* mb, const void* sig) {
  emit_begin_end(mb, sig, VEXA_JIT_ICALL_vexa_delegate_begin_invoke, false);
}

void emit_delegate_end_invoke_ilgen(VexaMethodBuilder* mb, const void* sig) {
  emit_begin_end(mb, sig, VEXA_JIT_ICALL_vexa_delegate_end_invoke, true);
}

VexaMethod* vexa_marshal_get_delegate_invoke_internal(VexaMethod* method, int callvirt,
                                                      int static_method_with_first_arg_bound,
                                                      VexaMethod* target_method) {
  assert_delegate_member(method, "Invoke",
                         "method && m_class_get_parent (method->klass) == vexa_defaults.multicastdelegate_class && "
                         "!strcmp (method->name, \"Invoke\")");
  // The caller states the form itself here, and closed over null cannot be requested. When the
  // bound flag is set, target_method must be non-null, because its signature is read.
  return build_invoke(method, callvirt, static_method_with_first_arg_bound, 0, target_method);
}

VexaMethod* vexa_marshal_get_delegate_invoke(VexaMethod* method, VexaObject* delegate) {
  assert_delegate_member(method, "Invoke",
                         "method && m_class_get_parent (method->klass) == vexa_defaults.multicastdelegate_class && "
                         "!strcmp (method->name, \"Invoke\")");
  InvokeForm f = form_of(method, delegate);
  return build_invoke(method, f.callvirt, f.bound, f.closed_over_null, f.target_method);
}

int vexa_marshal_get_delegate_invoke_subtype(VexaMethod* method, VexaObject* delegate) {
  // A delegate closed over null asks for the callvirt form here, as an open
  // instance delegate does; its wrapper is a form of its own.
  InvokeForm f = form_of(method, delegate);
  // For a delegate closed over null this differs from what build_invoke records in the wrapper's
  // info, which is WRAPPER_SUBTYPE_NONE, so the two should not be compared.
  if (f.callvirt || f.closed_over_null) return WRAPPER_SUBTYPE_DELEGATE_INVOKE_VIRTUAL;
  return f.bound ? WRAPPER_SUBTYPE_DELEGATE_INVOKE_BOUND : WRAPPER_SUBTYPE_NONE;
}

VexaMethod* vexa_marshal_get_delegate_begin_invoke(VexaMethod* method) {
  assert_delegate_member(method, "BeginInvoke",
                         "method && m_class_get_parent (method->klass) == vexa_defaults.multicastdelegate_class && "
                         "!strcmp (method->name, \"BeginInvoke\")");
  return build_begin_end(method, true);
}

VexaMethod* vexa_marshal_get_delegate_end_invoke(VexaMethod* method) {
  assert_delegate_member(method, "EndInvoke",
                         "method && m_class_get_parent (method->klass) == vexa_defaults.multicastdelegate_class && "
                         "!strcmp (method->name, \"EndInvoke\")");
  return build_begin_end(method, false);
}

void* vexa_get_addr_compiled_method(void* receiver, VexaObject* delegate) {
  // The callvirt body calls this just before its calli. A null first argument becomes a pending
  // NullReferenceException, raised on return to the wrapper, so the null address is not called.
  if (!receiver) {
    vexa_set_pending_exception(vexa_get_exception_null_reference());
    return nullptr;
  }
  VexaMethod* method = reinterpret_cast<VexaDelegate*>(delegate)->method;
  VexaError error;
  error_init(&error);
  // Virtual dispatch reads the receiver's class from its object header. For a value type's method
  // the receiver may be the bare address of an argument, with no header to read, so the delegate's
  // method is used as it is.
  if ((method->flags & VEXA_METHOD_ATTR_VIRTUAL) && !vexa_class_is_valuetype(method->klass)) {
    method = vexa_object_get_virtual_method_internal(static_cast<VexaObject*>(receiver), method);
  }
  void* code = vexa_compile_method_checked(method, &error);
  // A compile failure follows the same route: the error is left pending and null is returned.
  if (!code) vexa_error_set_pending_exception_slow(&error);
  return code;
}

// The wrappers' helper calls end here. Both parameters are ignored, so the exception is the same
// whatever the delegate or arguments.
VexaObject* vexa_delegate_begin_invoke(VexaObject*, void**) { return async_not_supported(); }
VexaObject* vexa_delegate_end_invoke(VexaObject*, void**) { return async_not_supported(); }

}  // extern "C"
