// Runtime-invoke wrappers: the IL methods through which native code of the
// runtime calls managed code (entry points, type initialisers, finalisers,
// reflection). Every wrapper has one native contract,
//   object W (object this, native int params, native int exc, native int method)
// where params points at one pointer-sized slot per parameter (the value's
// address for primitives and structures, the reference itself for reference
// types and pointers, the address to pass for by-reference parameters), exc
// at an object slot that receives an escaping exception (or is null), and
// method is the target's compiled code. The result is boxed (null for void).
//
// Wrappers are shared by normalised signature within an image (every
// reference type becomes object, bool byte, char uint16 and so on), apart
// from value-type receivers and Nullable instances; a method gets its own
// (direct or virtual) wrapper when it is called virtually, is dynamic, is a
// runtime array accessor or a String constructor. All type initialisers of
// an image share one wrapper, as do all finalisers.
#include <string.h>

#include <atomic>

#include "metadata/image/attribute-flags.h"
#include "metadata/image/image.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/marshal-shared.h"
#include "metadata/marshal/marshal-vocabulary.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/wrapper-emitters.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "utils/assert-text.h"

namespace {

// The one-byte IL opcodes the emitters below write. OP_BRFALSE and OP_LEAVE are the long forms,
// whose four-byte offset is patched later, while OP_BRFALSE_S takes a one-byte offset written by
// hand. Two-byte instructions such as cgt.un are emitted as raw bytes where they are needed.
enum : uint8_t {
  OP_LDARG_0 = 0x02, OP_LDARG_1 = 0x03, OP_LDARG_2 = 0x04, OP_LDARG_3 = 0x05, OP_LDLOC_0 = 0x06, OP_LDLOC_1 = 0x07,
  OP_STLOC_0 = 0x0A, OP_STLOC_1 = 0x0B, OP_LDC_I4_0 = 0x16, OP_CALL = 0x28, OP_RET = 0x2A, OP_BRFALSE = 0x39,
  OP_LDIND_I = 0x4D, OP_LDIND_REF = 0x50, OP_STIND_REF = 0x51, OP_ADD = 0x58, OP_CALLVIRT = 0x6F, OP_LDOBJ = 0x71,
  OP_BOX = 0x8C, OP_CONV_I = 0xD3, OP_LEAVE = 0xDD, OP_CALLI = 0x29, OP_BRFALSE_S = 0x2C, OP_LDNULL = 0x14,
  OP_POP = 0x26,
};

// These three cells start null and are filled on first use. Readers load them with acquire order,
// so a non-null pointer leads to a finished object.
std::atomic<VexaMethodSignature*> cctor_signature{nullptr};
std::atomic<VexaMethodSignature*> finalize_signature{nullptr};
std::atomic<VexaMethod*> dynamic_wrapper{nullptr};

// The String constructors' call signatures: (constructor signature, call signature).
struct StringCtorSig {
  // The constructor's own signature, held by pointer and not copied; entries are matched against
  // it by signature equality.
  VexaMethodSignature* ctor_sig;
  // A copy of ctor_sig whose result is String instead of void.
  VexaMethodSignature* call_sig;
};
GSList* string_ctor_sigs;  // of StringCtorSig*, guarded by the marshal mutex

VexaType* object_type() { return m_class_get_byval_arg(vexa_defaults.object_class); }
VexaType* native_int_type() { return m_class_get_byval_arg(vexa_defaults.int_class); }

// Nullable instances are singled out because their receiver and by-reference forms keep their
// exact type instead of being normalised.
bool is_nullable_instance(VexaClass* klass) {
  return m_class_get_class_kind(klass) == VEXA_CLASS_GINST &&
         vexa_class_get_generic_class(klass)->container_class == vexa_defaults.generic_nullable_class;
}

// A type as a shared wrapper passes it.
VexaType* runtime_invoke_type(VexaType* t, bool ret) {
  // A by-reference result keeps its type because the wrapper must load through it and box the
  // exact element. A by-reference parameter is just an address to hand on, so int&, string& and
  // the like become native int&, and one wrapper serves them. Nullable instances keep their own
  // type.
  if (t->byref__) {
    if (ret) return t;
    if (t->type == VEXA_TYPE_GENERICINST && t->data.generic_class->container_class == vexa_defaults.generic_nullable_class)
      return t;
    return m_class_get_this_arg(vexa_defaults.int_class);
  }
  if (vexa_type_is_reference(t)) return object_type();
  // The result is boxed with its own class, so it cannot be folded as parameters are: a bool
  // folded to byte would come back as a boxed Byte.
  if (ret) return t;
  // Parameters fold to a type of the same width and the same load. Types without a case, such as
  // I4 and U4, stay distinct.
  switch (t->type) {
    case VEXA_TYPE_BOOLEAN: return m_class_get_byval_arg(vexa_defaults.byte_class);
    case VEXA_TYPE_CHAR: return m_class_get_byval_arg(vexa_defaults.uint16_class);
    case VEXA_TYPE_U8: return m_class_get_byval_arg(vexa_defaults.int64_class);
    case VEXA_TYPE_U: return native_int_type();
    case VEXA_TYPE_VALUETYPE:
      // An enum is passed as its base type, which is normalised in turn: an enum over ulong gives
      // U8 and then int64. Other structures keep their class because their layout matters.
      if (VexaType* base = vexa_class_enum_basetype_internal(t->data.klass)) return runtime_invoke_type(base, false);
      return t;
    default: return t;
  }
}

// A heap copy of the signature, normalised for sharing.
VexaMethodSignature* runtime_invoke_signature(VexaMethodSignature* sig) {
  // The result belongs to the caller, which frees it with vexaeg_g_free once it has been looked up
  // or copied. The input signature is left untouched.
  VexaMethodSignature* res = vexa_metadata_signature_dup(sig);
  res->generic_param_count = 0;
  res->ret = runtime_invoke_type(sig->ret, true);
  for (uint16_t i = 0; i < sig->param_count; i++) res->params[i] = runtime_invoke_type(sig->params[i], false);
  return res;
}

// Returns the parameterless void signature held in the cell, creating it on first use. No lock is
// taken: when two threads race, the failed exchange leaves the winner's pointer in `expected`, so
// both return the same object.
VexaMethodSignature* static_signature(std::atomic<VexaMethodSignature*>& cell, bool hasthis) {
  if (VexaMethodSignature* sig = cell.load(std::memory_order_acquire)) return sig;
  VexaMethodSignature* sig = vexa_metadata_signature_alloc(vexa_defaults.corlib, 0);
  sig->ret = m_class_get_byval_arg(vexa_defaults.void_class);
  sig->hasthis = hasthis;
  VexaMethodSignature* expected = nullptr;
  return cell.compare_exchange_strong(expected, sig, std::memory_order_acq_rel) ? sig : expected;
}

bool is_string_ctor(VexaMethod* method) { return vexa_method_has_bit(method, VEXA_METHOD_STRING_CTOR); }

// Strips a type down to what decides how it is loaded. An enum becomes its base type and a generic
// value type its definition, repeatedly: an enum over int nested in a generic class goes from
// GENERICINST to VALUETYPE to I4. Reference types come back unchanged, so a GENERICINST result is
// a reference.
VexaType* underlying_value_type(VexaType* t) {
  for (;;) {
    if (t->type == VEXA_TYPE_VALUETYPE) {
      if (VexaType* base = vexa_class_enum_basetype_internal(t->data.klass)) {
        t = base;
        continue;
      }
      return t;
    }
    if (t->type == VEXA_TYPE_GENERICINST && !vexa_type_is_reference(t)) {
      t = m_class_get_byval_arg(t->data.generic_class->container_class);
      continue;
    }
    return t;
  }
}

// Pushes parameter i from its slot.
void emit_load_param(VexaMethodBuilder* mb, VexaType* t, uint16_t i) {
  // The slot address is params + 8 * i, so parameter 3 is read at byte 24; slot 0 needs no
  // addition.
  vexa_mb_emit_byte(mb, OP_LDARG_1);
  if (i > 0) {
    vexa_mb_emit_icon(mb, 8 * i);
    vexa_mb_emit_byte(mb, OP_ADD);
  }
  // The slot already holds the address to pass, so a single load is enough, whatever the element
  // type is.
  if (t->byref__) {
    vexa_mb_emit_byte(mb, OP_LDIND_I);
    return;
  }
  VexaType* u = underlying_value_type(t);
  switch (u->type) {
    case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_CHAR: case VEXA_TYPE_I1: case VEXA_TYPE_U1: case VEXA_TYPE_I2:
    case VEXA_TYPE_U2: case VEXA_TYPE_I4: case VEXA_TYPE_U4: case VEXA_TYPE_I8: case VEXA_TYPE_U8: case VEXA_TYPE_R4:
    case VEXA_TYPE_R8: case VEXA_TYPE_I: case VEXA_TYPE_U:
      // The slot holds the value's address, so two loads are needed: the first fetches that
      // address, the second reads the value with the width and sign of the underlying type.
      vexa_mb_emit_no_nullcheck(mb);
      vexa_mb_emit_byte(mb, OP_LDIND_I);
      vexa_mb_emit_no_nullcheck(mb);
      vexa_mb_emit_byte(mb, (uint8_t)vexa_type_to_ldind(u));
      return;
    case VEXA_TYPE_STRING: case VEXA_TYPE_PTR: case VEXA_TYPE_CLASS: case VEXA_TYPE_ARRAY: case VEXA_TYPE_FNPTR:
    case VEXA_TYPE_OBJECT: case VEXA_TYPE_SZARRAY: case VEXA_TYPE_GENERICINST:
      // Here the slot holds the value itself, so there is one load. Pointers use ldind.i, since
      // ldind.ref would make the IL treat them as object references.
      vexa_mb_emit_no_nullcheck(mb);
      vexa_mb_emit_byte(mb, (u->type == VEXA_TYPE_PTR || u->type == VEXA_TYPE_FNPTR) ? OP_LDIND_I : OP_LDIND_REF);
      return;
    case VEXA_TYPE_VALUETYPE:
      // The parameter's own class: for an instance of a generic structure
      // `u` is the generic definition, whose layout is not the instance's.
      vexa_mb_emit_no_nullcheck(mb);
      // The first load gives the structure's address and ldobj then copies the whole value onto
      // the stack.
      vexa_mb_emit_byte(mb, OP_LDIND_I);
      vexa_mb_emit_op(mb, OP_LDOBJ, vexa_class_from_vexa_type_internal(t));
      return;
    default:
      vexaeg_g_error("metadata/marshal-lightweight: runtime invoke of a parameter of type 0x%02x", u->type);
  }
}

// The receiver, the arguments, the call and the boxed result in local 0.
void emit_invoke_call(VexaMethodBuilder* mb, VexaMethod* method, VexaMethodSignature* sig,
                      VexaMethodSignature* callsig, int virtual_, int need_direct_wrapper) {
  // `method` is null when the wrapper is built from a bare signature. Both flags must then be 0,
  // because the virtual and direct branches use the method itself.
  bool string_ctor = method && is_string_ctor(method);
  if (virtual_) {
    vexa_assert_text(sig->hasthis, "sig->hasthis");
    vexa_assert_text(method->flags & VEXA_METHOD_ATTR_VIRTUAL, "method->flags & METHOD_ATTRIBUTE_VIRTUAL");
  }
  if (virtual_ || sig->hasthis) {
    // A String constructor has no receiver yet, because the call itself returns the new string.
    // Its signature still has `this`, so a null native int fills that place.
    if (string_ctor) {
      vexa_mb_emit_byte(mb, OP_LDC_I4_0);
      vexa_mb_emit_byte(mb, OP_CONV_I);
    } else {
      vexa_mb_emit_byte(mb, OP_LDARG_0);
    }
  }
  // Arguments are typed by the call signature, which in a shared wrapper is the normalised one, so
  // the pushed types match what calli expects.
  for (uint16_t i = 0; i < callsig->param_count; i++) emit_load_param(mb, callsig->params[i], i);

  // A virtual call dispatches on the receiver and a direct call names the method in the IL. The
  // last form names no method: it jumps to the address in argument 3, which is what lets methods
  // of equal signature share the body.
  if (virtual_) {
    vexa_mb_emit_op(mb, OP_CALLVIRT, method);
  } else if (need_direct_wrapper) {
    vexa_mb_emit_op(mb, OP_CALL, method);
  } else {
    vexa_mb_emit_byte(mb, OP_LDARG_3);
    vexa_mb_emit_calli(mb, callsig);
  }

  VexaType* ret = callsig->ret;
  // A by-reference result is read through at once, and the value is what gets boxed. A structure
  // needs ldobj; primitives, enums and references use ldind. For a reference to an int-based enum,
  // ldind reads the int and the box below still uses the enum's class.
  if (ret->byref__) {
    VexaClass* klass = vexa_class_from_vexa_type_internal(ret);
    VexaType* ret_byval = m_class_get_byval_arg(klass);
    vexa_assert_text(!ret_byval->byref__, "!m_type_is_byref (ret_byval)");
    if (vexa_class_is_valuetype(klass) && underlying_value_type(ret_byval)->type == VEXA_TYPE_VALUETYPE)
      vexa_mb_emit_op(mb, OP_LDOBJ, klass);
    else
      vexa_mb_emit_byte(mb, (uint8_t)vexa_type_to_ldind(ret_byval));
    ret = ret_byval;
  }
  switch (ret->type) {
    // A void call leaves nothing on the stack, so local 0 is not written.
    case VEXA_TYPE_VOID:
      if (string_ctor) vexa_mb_emit_byte(mb, OP_STLOC_0);
      break;
    case VEXA_TYPE_STRING: case VEXA_TYPE_CLASS: case VEXA_TYPE_ARRAY: case VEXA_TYPE_OBJECT: case VEXA_TYPE_SZARRAY:
      vexa_mb_emit_byte(mb, OP_STLOC_0);
      break;
    // A raw pointer has no boxed form of its own, so it is returned as a boxed native int.
    case VEXA_TYPE_PTR: case VEXA_TYPE_FNPTR:
      vexa_mb_emit_op(mb, OP_BOX, vexa_defaults.int_class);
      vexa_mb_emit_byte(mb, OP_STLOC_0);
      break;
    case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_CHAR: case VEXA_TYPE_I1: case VEXA_TYPE_U1: case VEXA_TYPE_I2:
    case VEXA_TYPE_U2: case VEXA_TYPE_I4: case VEXA_TYPE_U4: case VEXA_TYPE_I8: case VEXA_TYPE_U8: case VEXA_TYPE_R4:
    case VEXA_TYPE_R8: case VEXA_TYPE_VALUETYPE: case VEXA_TYPE_GENERICINST: case VEXA_TYPE_TYPEDBYREF:
    case VEXA_TYPE_I: case VEXA_TYPE_U:
      // The box uses the exact result class. For a generic reference type, box leaves the
      // reference as it is; for a Nullable instance it gives null or the boxed inner value.
      vexa_mb_emit_op(mb, OP_BOX, vexa_class_from_vexa_type_internal(ret));
      vexa_mb_emit_byte(mb, OP_STLOC_0);
      break;
    default:
      vexaeg_g_error("metadata/marshal-lightweight: runtime invoke of a result of type 0x%02x", ret->type);
  }
}

// Emitted just before the call on each path. Where there is a try block it sits inside it, so an
// exception raised here is caught in the same way as one from the target.
void emit_interrupt_check(VexaMethodBuilder* mb) {
  vexa_marshal_shared_emit_thread_interrupt_checkpoint_call(
      mb, VEXA_JIT_ICALL_vexa_thread_force_interruption_checkpoint_noraise);
}

// The method key of slot 8, on the heap.
VexaWrapperMethodKey* new_method_key(VexaMethod* method, int virtual_, int need_direct_wrapper) {
  // The cache table stores the key by pointer, so it must be on the heap and outlive the call. The
  // caller frees it if the table did not take it.
  auto* key = static_cast<VexaWrapperMethodKey*>(vexaeg_malloc0(sizeof(VexaWrapperMethodKey)));
  *key = {method, virtual_, need_direct_wrapper};
  return key;
}

uint32_t bare_signature_hash(const void* key) {
  return vexa_signature_hash(static_cast<VexaMethodSignature*>(const_cast<void*>(key)));
}

// Takes the marshal mutex for the one lookup. Another thread may insert right after it returns, so
// code that inserts must look again while holding the lock.
VexaMethod* lookup(GHashTable* table, const void* key) {
  vexa_marshal_lock();
  auto* res = static_cast<VexaMethod*>(vexaeg_g_hash_table_lookup(table, key));
  vexa_marshal_unlock();
  return res;
}

// The wrapper signature: object (this or a value type's receiver by
// reference, then three native ints).
VexaMethodSignature* wrapper_signature(VexaImage* image, VexaMethod* method, VexaMethodSignature* sig) {
  VexaMethodSignature* csig = vexa_metadata_signature_alloc(image, 4);
  csig->param_count = 4;
  csig->pinvoke = 1;
  csig->ret = object_type();
  VexaClass* klass = method->klass;
  // A value type's receiver arrives as an address, normalised to native int& except for Nullable
  // instances. As this makes the wrapper's own signature differ, the shared cache key carries the
  // value-type flag and the receiver class.
  csig->params[0] = sig->hasthis && vexa_class_is_valuetype(klass)
                        ? runtime_invoke_type(m_class_get_this_arg(klass), false)
                        : object_type();
  for (int i = 1; i < 4; i++) csig->params[i] = native_int_type();
  return csig;
}

}  // namespace

void emit_runtime_invoke_body_ilgen(VexaMethodBuilder* mb, const char** param_names, VexaImage* image,
                                    VexaMethod* method, VexaMethodSignature* sig, VexaMethodSignature* callsig,
                                    int virtual_, int need_direct_wrapper) {
  if (param_names) vexa_mb_set_param_names(mb, param_names);
  vexa_mb_add_local(mb, object_type());  // 0: result
  vexa_mb_add_local(mb, object_type());  // 1: exception

  // The test of `exc` picks one of two copies of the call. With a slot, the call runs under a
  // catch clause; with null, it runs in the second copy, where no clause covers it and an
  // exception passes on to the wrapper's caller.
  vexa_mb_emit_byte(mb, OP_LDARG_2);
  uint32_t no_exc = vexa_mb_emit_branch(mb, OP_BRFALSE);

  // The clause is allocated from the image because the finished method goes on using it after the
  // builder is freed.
  auto* clause = static_cast<VexaExceptionClause*>(vexa_image_alloc0(image, sizeof(VexaExceptionClause)));
  clause->flags = VEXA_EXCEPTION_CLAUSE_NONE;
  // The protected region starts after ldarg.2 (one byte) and the long brfalse (five bytes), at
  // offset 6. It must end after the leave, so try_len is computed only once that has been emitted.
  clause->try_offset = vexa_mb_get_label(mb);
  emit_interrupt_check(mb);
  emit_invoke_call(mb, method, sig, callsig, virtual_, need_direct_wrapper);
  uint32_t leave_try = vexa_mb_emit_branch(mb, OP_LEAVE);

  clause->handler_offset = vexa_mb_get_label(mb);
  clause->try_len = clause->handler_offset - clause->try_offset;
  // The handler is entered with the exception on the stack. stind.ref wants the address below the
  // value, so the exception is parked in local 1 while the address is pushed.
  vexa_mb_emit_byte(mb, OP_STLOC_1);
  vexa_mb_emit_byte(mb, OP_LDARG_2);
  vexa_mb_emit_byte(mb, OP_LDLOC_1);
  vexa_mb_emit_byte(mb, OP_STIND_REF);
  uint32_t leave_handler = vexa_mb_emit_branch(mb, OP_LEAVE);
  // Four one-byte instructions and a five-byte leave make this 9.
  clause->handler_len = vexa_mb_get_label(mb) - clause->handler_offset;
  clause->data.catch_class = vexa_defaults.exception_class;
  vexa_mb_set_clauses(mb, 1, clause);

  // Both leaves land on the load of local 0. The store to it comes after the call, so when the
  // target throws, local 0 has not been assigned.
  vexa_mb_patch_branch(mb, leave_try);
  vexa_mb_patch_branch(mb, leave_handler);
  vexa_mb_emit_byte(mb, OP_LDLOC_0);
  vexa_mb_emit_byte(mb, OP_RET);

  // The path for a null `exc`, placed after the first return so that the handler code cannot run
  // into it.
  vexa_mb_patch_branch(mb, no_exc);
  emit_interrupt_check(mb);
  emit_invoke_call(mb, method, sig, callsig, virtual_, need_direct_wrapper);
  vexa_mb_emit_byte(mb, OP_LDLOC_0);
  vexa_mb_emit_byte(mb, OP_RET);
}

// The dynamic wrapper, (native int buffer, native int exc, native int
// method, native int): the call of any signature from a dynamic-call buffer
// the engine filled. A filter catches what the target throws only when an
// exception slot was given; the result stays in the buffer.
void emit_runtime_invoke_dynamic_ilgen(VexaMethodBuilder* mb) {
  vexa_mb_add_local(mb, object_type());
  vexa_mb_add_local(mb, object_type());

  // Clears the caller's exception slot before the call, so that it reads null unless the target
  // throws. The branch distance of 3 skips exactly ldarg.1, ldnull and stind.ref, one byte each;
  // change it if that sequence changes.
  vexa_mb_emit_byte(mb, OP_LDARG_1);
  vexa_mb_emit_byte(mb, OP_BRFALSE_S);
  vexa_mb_emit_byte(mb, 3);
  vexa_mb_emit_byte(mb, OP_LDARG_1);
  vexa_mb_emit_byte(mb, OP_LDNULL);
  vexa_mb_emit_byte(mb, OP_STIND_REF);

  auto* clause = static_cast<VexaExceptionClause*>(vexa_image_alloc0(vexa_defaults.corlib, sizeof(VexaExceptionClause)));
  clause->flags = VEXA_EXCEPTION_CLAUSE_FILTER;
  clause->try_offset = vexa_mb_get_label(mb);
  emit_interrupt_check(mb);
  vexa_mb_emit_byte(mb, OP_LDARG_0);
  vexa_mb_emit_byte(mb, OP_LDARG_2);
  // A runtime-specific instruction, written as a prefix byte and an opcode byte. It consumes the
  // buffer and the method address pushed just before.
  vexa_mb_emit_byte(mb, VEXA_CUSTOM_PREFIX);
  vexa_mb_emit_byte(mb, vexa_custom_opcode_byte(CEE_VEXA_DYN_CALL));
  uint32_t leave_try = vexa_mb_emit_branch(mb, OP_LEAVE);

  // The filter code begins where the try block ends, so this label also gives the try length.
  clause->data.filter_offset = vexa_mb_get_label(mb);
  clause->try_len = clause->data.filter_offset - clause->try_offset;
  // The filter is entered with the exception on the stack, and its type does not matter here. It
  // yields `exc` > 0 as an unsigned comparison: 1 for a real slot, which runs the handler, and 0
  // for null, which lets the search go on to outer frames.
  vexa_mb_emit_byte(mb, OP_POP);
  vexa_mb_emit_byte(mb, OP_LDARG_1);
  vexa_mb_emit_byte(mb, OP_LDC_I4_0);
  vexa_mb_emit_byte(mb, 0xFE);  // cgt.un
  vexa_mb_emit_byte(mb, 0x03);
  vexa_mb_emit_byte(mb, 0xFE);  // endfilter
  vexa_mb_emit_byte(mb, 0x11);

  // The handler must follow endfilter directly, since a filter's extent is taken to run up to the
  // handler's start. The filter is 7 bytes: three one-byte and two two-byte instructions.
  clause->handler_offset = vexa_mb_get_label(mb);
  vexa_mb_emit_byte(mb, OP_STLOC_1);
  vexa_mb_emit_byte(mb, OP_LDARG_1);
  vexa_mb_emit_byte(mb, OP_LDLOC_1);
  vexa_mb_emit_byte(mb, OP_STIND_REF);
  vexa_mb_emit_byte(mb, OP_LDNULL);
  vexa_mb_emit_byte(mb, OP_STLOC_0);
  uint32_t leave_handler = vexa_mb_emit_branch(mb, OP_LEAVE);
  clause->handler_len = vexa_mb_get_label(mb) - clause->handler_offset;
  vexa_mb_set_clauses(mb, 1, clause);

  vexa_mb_patch_branch(mb, leave_try);
  vexa_mb_patch_branch(mb, leave_handler);
  vexa_mb_emit_byte(mb, OP_RET);
}

extern "C" {

// Gives the signature under which a String constructor is called: void .ctor(char, int) becomes
// string (char, int). The mutex is held from the search to the insertion, so two threads cannot
// add the same signature twice.
VexaMethodSignature* vexa_marshal_get_string_ctor_signature(VexaMethod* method) {
  VexaMethodSignature* sig = vexa_method_signature(method);
  vexa_marshal_lock();
  for (GSList* l = string_ctor_sigs; l; l = l->next) {
    auto* entry = static_cast<StringCtorSig*>(l->data);
    if (vexa_metadata_signature_equal(entry->ctor_sig, sig)) {
      vexa_marshal_unlock();
      return entry->call_sig;
    }
  }
  VexaMethodSignature* call_sig = vexa_metadata_signature_dup_full(method->klass->image, sig);
  call_sig->ret = m_class_get_byval_arg(vexa_defaults.string_class);
  auto* entry = static_cast<StringCtorSig*>(vexaeg_malloc0(sizeof(StringCtorSig)));
  *entry = {sig, call_sig};
  string_ctor_sigs = vexaeg_g_slist_prepend(string_ctor_sigs, entry);
  vexa_marshal_unlock();
  return call_sig;
}

// Each case that needs its own wrapper sets the direct flag, so the full getter caches it by
// method. An ordinary non-virtual request goes on as (method, 0, 0) and takes the shared route.
VexaMethod* vexa_marshal_get_runtime_invoke(VexaMethod* method, int virtual_) {
  bool need_direct = virtual_ || vexa_method_has_bit(method, VEXA_METHOD_DYNAMIC) || is_string_ctor(method) ||
                     (m_class_get_class_kind(method->klass) == VEXA_CLASS_ARRAY &&
                      (method->iflags & VEXA_METHOD_IMPL_INTERNAL_CALL) && (method->iflags & VEXA_METHOD_IMPL_NATIVE));
  return vexa_marshal_get_runtime_invoke_full(method, virtual_, need_direct ? 1 : 0);
}

// Tries the cache keyed by method, then for shared wrappers the one keyed by normalised signature,
// and only then emits IL. The returned method belongs to the cache, so callers must not free it.
VexaMethod* vexa_marshal_get_runtime_invoke_full(VexaMethod* method, int virtual_, int need_direct_wrapper) {
  vexa_assert_text(method != nullptr, "method");
  VexaMethodSignature* cctor_sig = static_signature(cctor_signature, false);
  VexaMethodSignature* finalize_sig = static_signature(finalize_signature, true);

  VexaWrapperCaches* caches = vexa_method_get_wrapper_cache(method);
  GHashTable* method_cache = vexa_wrapper_cache_get_table(caches, VEXA_WRAPPER_CACHE_RUNTIME_INVOKE_METHOD,
                                                          wrapper_cache_method_key_hash, wrapper_cache_method_key_equal);
  // The probe key lives on the stack; a heap key is made only when a wrapper has to be built.
  VexaWrapperMethodKey method_key = {method, virtual_, need_direct_wrapper};
  if (VexaMethod* res = lookup(method_cache, &method_key)) return res;

  VexaMemoryManager* mem_manager = vexa_marshal_method_get_mem_manager(method);
  VexaMethodSignature* sig = vexa_method_signature(method);
  VexaMethodSignature* callsig = sig;
  // The call signature departs from the method's own in two cases: String constructors return the
  // string, and dynamic methods work on a copy.
  if (is_string_ctor(method))
    callsig = vexa_marshal_get_string_ctor_signature(method);
  else if (vexa_method_has_bit(method, VEXA_METHOD_DYNAMIC))
    callsig = vexa_metadata_signature_dup_full(method->klass->image, sig);

  VexaClass* target_klass = vexa_marshal_get_target_class(method->klass->image);
  // The match is by signature alone, so an ordinary static method that takes nothing and returns
  // void also lands here. Such wrappers are placed in the object class instead of the target class
  // of the method's image.
  if (vexa_metadata_signature_equal(callsig, cctor_sig)) {
    callsig = cctor_sig;
    target_klass = vexa_defaults.object_class;
  } else if (vexa_metadata_signature_equal(callsig, finalize_sig)) {
    callsig = finalize_sig;
    target_klass = vexa_defaults.object_class;
  }

  bool shared = !virtual_ && !need_direct_wrapper;
  // Set only for instance methods of Nullable types, whose receiver keeps its exact type; it is
  // null in the key otherwise.
  VexaClass* receiver = sig->hasthis && is_nullable_instance(method->klass) ? method->klass : nullptr;
  // Taken from the class without regard to `this`, so static methods of value types are also kept
  // apart from those of reference types.
  int32_t valuetype = vexa_class_is_valuetype(method->klass) ? 1 : 0;
  GHashTable* sig_cache = nullptr;
  if (shared) {
    sig_cache = vexa_wrapper_cache_get_table(caches, VEXA_WRAPPER_CACHE_RUNTIME_INVOKE, wrapper_cache_signature_key_hash,
                                             wrapper_cache_signature_key_equal);
    VexaMethodSignature* normalised = runtime_invoke_signature(callsig);
    VexaWrapperSignatureKey probe = {normalised, valuetype, receiver};
    VexaMethod* res = lookup(sig_cache, &probe);
    if (res) {
      vexaeg_g_free(normalised);
      return res;
    }
    // On a miss the normalised signature is copied into the memory manager, because the cache key
    // and the wrapper's info go on pointing at it. The temporary heap copy can then be freed.
    callsig = vexa_metadata_signature_dup_mem_manager(mem_manager, normalised);
    vexaeg_g_free(normalised);
  }

  VexaMethodSignature* csig = wrapper_signature(target_klass->image, method, sig);
  const char* prefix = virtual_ ? "runtime_invoke_virtual" : need_direct_wrapper ? "runtime_invoke_direct" : "runtime_invoke";
  char* name = vexa_signature_to_name(callsig, prefix);
  VexaMethodBuilder* mb = vexa_mb_new(target_klass, name, VEXA_WRAPPER_RUNTIME_INVOKE);
  vexaeg_g_free(name);
  mb->mem_manager = mem_manager;
  static const char* param_names[] = {"this", "params", "exc", "method"};
  get_marshal_cb()->emit_runtime_invoke_body(mb, param_names, target_klass->image, method, sig, callsig, virtual_,
                                             need_direct_wrapper);
  int max_stack = csig->param_count + 16;
  VexaMethod* res;
  if (!shared) {
    // The IL of these wrappers names the target method, which may be private, so access checks are
    // turned off. The shared form calls through an address and does not need this.
    get_marshal_cb()->mb_skip_visibility(mb);
    VexaWrapperInfo* info = vexa_wrapper_info_create(
        mb, virtual_ ? WRAPPER_SUBTYPE_RUNTIME_INVOKE_VIRTUAL : WRAPPER_SUBTYPE_RUNTIME_INVOKE_DIRECT);
    info->d.runtime_invoke.method = method;
    VexaWrapperMethodKey* key = new_method_key(method, virtual_, need_direct_wrapper);
    res = vexa_mb_create_and_cache_full(method_cache, key, mb, csig, max_stack, info, nullptr);
    // The key stays only when it was inserted.
    void* stored = nullptr;
    void* value = nullptr;
    vexa_marshal_lock();
    // Comparing pointers matters: if another thread cached an equal key first, the lookup succeeds
    // but `stored` is that thread's key, and ours has to be freed.
    bool kept = vexaeg_g_hash_table_lookup_extended(method_cache, key, &stored, &value) && stored == key;
    vexa_marshal_unlock();
    if (!kept) vexaeg_g_free(key);
  } else {
    auto* sig_key = static_cast<VexaWrapperSignatureKey*>(vexaeg_malloc0(sizeof(VexaWrapperSignatureKey)));
    *sig_key = {callsig, valuetype, receiver};
    // Both flags are 0 here by the definition of `shared`, so this equals the probe key used at
    // the top, and the next request for this method is answered there.
    VexaWrapperMethodKey* key = new_method_key(method, 0, 0);
    VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_RUNTIME_INVOKE_NORMAL);
    info->d.runtime_invoke.sig = callsig;
    // Another thread may have finished the same wrapper while this one was emitting, in which case
    // creating the method is skipped.
    res = lookup(sig_cache, sig_key);
    bool inserted = false;
    if (!res) {
      // The method is created outside the lock, so the table is checked again under it before
      // inserting. The thread that loses the race frees its own method and returns the cached one.
      VexaMethod* newm = vexa_mb_create(mb, csig, max_stack, info);
      vexa_marshal_lock();
      res = static_cast<VexaMethod*>(vexaeg_g_hash_table_lookup(sig_cache, sig_key));
      if (!res) {
        vexaeg_g_hash_table_insert(sig_cache, sig_key, newm);
        if (!vexaeg_g_hash_table_lookup(method_cache, key)) {
          vexaeg_g_hash_table_insert(method_cache, key, newm);
          // The table now owns the key; clearing the pointer keeps the free below from releasing
          // it.
          key = nullptr;
        }
        res = newm;
        inserted = true;
      }
      vexa_marshal_unlock();
      if (!inserted) vexa_free_method(newm);
    }
    if (!inserted) vexaeg_g_free(sig_key);
    vexaeg_g_free(key);
  }
  vexa_mb_free(mb);
  return res;
}

// A wrapper for a bare signature, shared through the core library's image:
// the body has no method and always calls through argument 3.
VexaMethod* vexa_marshal_get_runtime_invoke_for_sig(VexaMethodSignature* sig) {
  // This cache is keyed by the normalised signature alone, with no value-type flag or receiver
  // class, because no target class is known.
  VexaImage* corlib = vexa_defaults.corlib;
  GHashTable* cache = vexa_wrapper_cache_get_table(vexa_image_get_wrapper_caches(corlib),
                                                   VEXA_WRAPPER_CACHE_RUNTIME_INVOKE_SIGNATURE,
                                                   bare_signature_hash,
                                                   runtime_invoke_signature_equal);
  VexaMethodSignature* normalised = runtime_invoke_signature(sig);
  if (VexaMethod* res = lookup(cache, normalised)) {
    vexaeg_g_free(normalised);
    return res;
  }
  VexaMethodSignature* callsig = vexa_metadata_signature_dup_full(corlib, normalised);
  vexaeg_g_free(normalised);

  VexaMethodSignature* csig = vexa_metadata_signature_alloc(corlib, 4);
  csig->param_count = 4;
  csig->pinvoke = 1;
  csig->ret = object_type();
  // With no class to consult, the receiver is typed as object.
  csig->params[0] = object_type();
  for (int i = 1; i < 4; i++) csig->params[i] = native_int_type();

  char* name = vexa_signature_to_name(callsig, "runtime_invoke_sig");
  VexaMethodBuilder* mb = vexa_mb_new(vexa_defaults.object_class, name, VEXA_WRAPPER_RUNTIME_INVOKE);
  vexaeg_g_free(name);
  static const char* param_names[] = {"this", "params", "exc", "method"};
  // The null method goes with both flags at 0, which makes the body call through argument 3. The
  // original signature is passed too, as it tells whether a receiver is pushed.
  get_marshal_cb()->emit_runtime_invoke_body(mb, param_names, corlib, nullptr, sig, callsig, 0, 0);
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_RUNTIME_INVOKE_NORMAL);
  info->d.runtime_invoke.sig = callsig;
  VexaMethod* newm = vexa_mb_create(mb, csig, csig->param_count + 16, info);
  vexa_mb_free(mb);

  vexa_marshal_lock();
  // The second look and the insertion share one hold of the lock, so one wrapper per signature is
  // kept. `callsig` becomes the table's key, which is why it was copied into the core library's
  // image.
  auto* res = static_cast<VexaMethod*>(vexaeg_g_hash_table_lookup(cache, callsig));
  if (!res) vexaeg_g_hash_table_insert(cache, callsig, newm);
  vexa_marshal_unlock();
  if (res) {
    vexa_free_method(newm);
    return res;
  }
  return newm;
}

VexaMethod* vexa_marshal_get_runtime_invoke_dynamic(void) {
  // Fast path without the lock; the acquire load pairs with the release store below.
  if (VexaMethod* m = dynamic_wrapper.load(std::memory_order_acquire)) return m;
  VexaMethodSignature* csig = vexa_metadata_signature_alloc(vexa_defaults.corlib, 4);
  csig->param_count = 4;
  csig->ret = m_class_get_byval_arg(vexa_defaults.void_class);
  for (int i = 0; i < 4; i++) csig->params[i] = native_int_type();
  VexaMethodBuilder* mb = vexa_mb_new(vexa_defaults.object_class, "runtime_invoke_dynamic", VEXA_WRAPPER_RUNTIME_INVOKE);
  get_marshal_cb()->emit_runtime_invoke_dynamic(mb);
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_RUNTIME_INVOKE_DYNAMIC);
  vexa_marshal_lock();
  // Relaxed order is enough under the mutex. The method is created only after this check, so a
  // thread that lost the race has just its builder to discard.
  VexaMethod* res = dynamic_wrapper.load(std::memory_order_relaxed);
  if (!res) {
    res = vexa_mb_create(mb, csig, 16, info);
    dynamic_wrapper.store(res, std::memory_order_release);
  }
  vexa_marshal_unlock();
  vexa_mb_free(mb);
  return res;
}

}  // extern "C"
