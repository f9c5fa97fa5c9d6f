// The JIT helper internal calls (see the header). Conversions use the SSE2
// truncating conversion instructions through their intrinsics: an
// out-of-range or NaN input gives the "integer indefinite" value
// 0x8000000000000000 there, where a C++ cast would be undefined.
#include "mini/engine/jit-icalls.h"

#include <emmintrin.h>
#include <math.h>
#include <string.h>

#include "eglib/glib.h"
#include "metadata/diagnostics/profiler.h"
#include "metadata/diagnostics/runtime-services.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/string-intern.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "metadata/threads/monitor.h"
#include "metadata/threads/pending-exception.h"
#include "mini/base/debug-options.h"
#include "mini/engine/call-tracing.h"
#include "mini/engine/delegate-ctor-icall.h"
#include "mini/engine/gshare/rgctx.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "metadata/services/jit-icall-ids.h"
#include "utils/assert-text.h"
#include "utils/collector-services.h"
#include "utils/error.h"

namespace {

// Does the work behind operations that compiled code hands to the runtime: conversions, array
// creation, casts, constrained calls, class and token loading, and raising exceptions. A helper
// that fails does not unwind; it leaves a pending exception on the thread and returns, often with
// zero or null, so the caller has to check for the exception before trusting the result. Errors
// from the runtime travel in a local VexaError that pend_error turns into that exception. With the
// casts debug option on, the cast helpers also share the source and target class fields of the
// thread's JIT data. mini_jit_helper_address ties these functions to their registry ids.
constexpr double kTwo63 = 9223372036854775808.0;
// Both powers of two are exact as doubles, so the range tests below compare against the true
// limits without rounding.
constexpr double kTwo64 = 18446744073709551616.0;
// The largest double below -2^63: the lower bound test is "greater than it".
constexpr double kBelowMinus2To63 = -9223372036854777856.0;

// cvttsd2si with a 64-bit destination.
int64_t truncate64(double v) { return _mm_cvttsd_si64(_mm_set_sd(v)); }

void set_pending(VexaObject* exc) { vexa_set_pending_exception(exc); }

// The error (when set) becomes the pending exception; true when it was set.
bool pend_error(VexaError* error) {
  if (is_ok(error))
    return false;
  // From here the failure lives on the thread, and callers only have to return a neutral value.
  vexa_error_set_pending_exception_slow(error);
  return true;
}

void pend_overflow() { set_pending(vexa_get_exception_overflow()); }

// --- Arrays ---

bool is_vector(VexaClass* array_class) { return m_class_get_byval_arg(array_class)->type == VEXA_TYPE_SZARRAY; }

// Common end of vexa_array_new_1 to vexa_array_new_4. It serves only constructors that take one
// length per dimension: the rank, the constructor's parameter count and the number of lengths
// passed must all agree.
VexaArray* vexa_array_new_n(VexaMethod* cm, int n, uintptr_t* lengths, intptr_t* lower_bounds) {
  VexaClass* klass = cm->klass;
  int rank = klass->rank;
  int pcount = vexa_method_signature(cm)->param_count;
  vexa_assert_text(rank == pcount, "rank == pcount");
  vexa_assert_text(rank == n, "rank == n");
  VexaError error;
  error_init(&error);
  // A one-dimensional zero-based array has no bounds to record, so null is passed for it; other
  // shapes get the caller's lower bounds.
  VexaArray* array = vexa_array_new_full_checked(klass, lengths, is_vector(klass) ? nullptr : lower_bounds, &error);
  return pend_error(&error) ? nullptr : array;
}

// --- Casts ---

void clear_cast_details() {
  if (!mini_get_debug_options()->casts)
    return;
  // A thread without JIT data has nowhere to keep the details, so they are skipped.
  if (VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls()) {
    jit_tls->cast_source_class = nullptr;
    jit_tls->cast_target_class = nullptr;
  }
}

// Reads the object's vtable when the option is on, so obj must not be null; the cast helpers
// return early for null before they get here.
void fail_cast(VexaObject* obj, VexaClass* klass) {
  if (mini_get_debug_options()->casts) {
    if (VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls()) {
      jit_tls->cast_source_class = obj->vtable->klass;
      jit_tls->cast_target_class = klass;
    }
  }
  set_pending(vexa_get_exception_invalid_cast());
}

VexaClass* corlib_class(uint32_t token, VexaError* error) {
  return vexa_class_get_checked(vexa_get_corlib(), token, error);
}

}  // namespace

extern "C" {

// --- Conversions ---

uint64_t vexa_fconv_u8(double v) {
  // Negative values take this branch too and wrap, so -1.0 gives 0xFFFFFFFFFFFFFFFF. NaN fails the
  // comparison and falls through, where the indefinite value 2^63 plus 2^63 wraps to 0. Inputs of
  // 2^64 and more also end at 0 that way, while 2^63 + 2048 reduces to 2048 and comes back exact.
  if (v < kTwo63)
    return (uint64_t)truncate64(v);
  // At and above 2^63 (and NaN): reduce, truncate, add 2^63 back modulo 2^64.
  return (uint64_t)truncate64(v - kTwo63) + (1ull << 63);
}

// Widening a float to double is exact, so the float variants can share the double versions without
// changing a result.
uint64_t vexa_rconv_u8(float v) { return vexa_fconv_u8((double)v); }

uint32_t vexa_fconv_u4(double v) {
  // Infinities and NaN are answered here, without relying on what the conversion instruction gives
  // for them.
  if (isinf(v) || isnan(v))
    return 0;
  // Goes through 64 bits and keeps the low 32, so -1.0 gives 0xFFFFFFFF and 4294967297.0 gives 1.
  // A finite value outside the int64 range gives 0, the low half of the indefinite value.
  return (uint32_t)(uint64_t)truncate64(v);
}

uint32_t vexa_rconv_u4(float v) { return vexa_fconv_u4((double)v); }

int64_t vexa_fconv_ovf_i8(double v) {
  // Doubles are 2048 apart just below -2^63, so the strict lower test still admits -2^63 itself.
  // 2^63 is refused, being one more than the largest int64. NaN fails both comparisons and is
  // reported as overflow.
  if (v > kBelowMinus2To63 && v < kTwo63)
    return truncate64(v);
  pend_overflow();
  return 0;
}

int64_t vexa_rconv_ovf_i8(float v) { return vexa_fconv_ovf_i8((double)v); }

uint64_t vexa_fconv_ovf_u8(double v) {
  // The lower limit is -1.0 and not 0 because truncation goes toward zero: -0.5 is a valid 0,
  // while -1.0 overflows. NaN fails the test as well.
  if (v > -1.0 && v < kTwo64)
    return vexa_fconv_u8(v);
  pend_overflow();
  return 0;
}

uint64_t vexa_rconv_ovf_u8(float v) { return vexa_fconv_ovf_u8((double)v); }

// A double holds every 32-bit unsigned integer exactly, so nothing is rounded.
double vexa_conv_to_r8_un(uint32_t v) { return (double)v; }

// The result takes the sign of the dividend: -5.5 and 2.0 give -1.5.
double vexa_fmod(double a, double b) { return fmod(a, b); }

// Returns its argument unchanged in either case; only the pending exception tells a caller that
// the value was not finite.
double vexa_ckfinite(double d) {
  if (isinf(d) || isnan(d))
    set_pending(vexa_get_exception_arithmetic());
  return d;
}

// --- Arrays ---

VexaArray* vexa_array_new_n_icall(VexaMethod* cm, int pcount, intptr_t* params) {
  vexa_assert_text(cm, "cm");
  // Zero arguments are refused here, so the code below can count on at least one entry in params.
  vexa_assert_text(pcount, "pcount");
  vexa_assert_text(params, "params");
  int pcount_sig = vexa_method_signature(cm)->param_count;
  vexa_assert_text(pcount == pcount_sig, "pcount == pcount_sig");
  VexaClass* klass = cm->klass;
  int rank = klass->rank;
  VexaError error;
  error_init(&error);
  VexaArray* array;
  // Must be tested before the other shapes: a vector of rank 1 with two arguments would also
  // satisfy pcount == rank * 2, yet here the two values are the lengths of nested arrays, outer
  // array first.
  if (is_vector(klass) && pcount > rank) {
    array = vexa_array_new_jagged_checked(klass, pcount, reinterpret_cast<uintptr_t*>(params), &error);
  } else {
    uintptr_t lengths[32];
    intptr_t lower_bounds[32] = {};
    // Guards the two fixed 32-entry buffers before either loop writes to them.
    vexa_assert_text(rank <= 32, "rank <= 32");
    if (pcount == rank) {
      for (int i = 0; i < rank; ++i)
        lengths[i] = (uintptr_t)params[i];
    } else {
      vexa_assert_text(pcount == rank * 2, "pcount == (rank * 2)");
      for (int i = 0; i < rank; ++i) {
        lower_bounds[i] = params[i];
        lengths[i] = (uintptr_t)params[rank + i];
      }
    }
    array = vexa_array_new_full_checked(klass, lengths, is_vector(klass) ? nullptr : lower_bounds, &error);
  }
  return pend_error(&error) ? nullptr : array;
}

// The length is unsigned and widened without sign extension, so a managed -1 arrives as
// 4294967295.
VexaArray* vexa_array_new_1(VexaMethod* cm, uint32_t length) {
  uintptr_t lengths[1] = {length};
  intptr_t lower_bounds[1] = {};
  return vexa_array_new_n(cm, 1, lengths, lower_bounds);
}

VexaArray* vexa_array_new_2(VexaMethod* cm, uint32_t length1, uint32_t length2) {
  uintptr_t lengths[2] = {length1, length2};
  intptr_t lower_bounds[2] = {};
  return vexa_array_new_n(cm, 2, lengths, lower_bounds);
}

VexaArray* vexa_array_new_3(VexaMethod* cm, uint32_t length1, uint32_t length2, uint32_t length3) {
  uintptr_t lengths[3] = {length1, length2, length3};
  intptr_t lower_bounds[3] = {};
  return vexa_array_new_n(cm, 3, lengths, lower_bounds);
}

VexaArray* vexa_array_new_4(VexaMethod* cm, uint32_t length1, uint32_t length2, uint32_t length3,
                            uint32_t length4) {
  uintptr_t lengths[4] = {length1, length2, length3, length4};
  intptr_t lower_bounds[4] = {};
  return vexa_array_new_n(cm, 4, lengths, lower_bounds);
}

// --- Casts ---

VexaObject* vexa_object_castclass_with_cache(VexaObject* obj, VexaClass* klass, uintptr_t* cache) {
  // Cleared before anything else, so a null object or a successful cast does not leave the classes
  // of an earlier failure behind.
  clear_cast_details();
  if (!obj)
    return nullptr;
  uintptr_t vt = reinterpret_cast<uintptr_t>(obj->vtable);
  // The cache word holds the vtable of the last object that passed. It does not record klass, so a
  // cache must serve one target class only. Relaxed access is enough because the word is compared
  // and never dereferenced; losing a race merely repeats the full check.
  if (__atomic_load_n(cache, __ATOMIC_RELAXED) == vt)
    return obj;
  VexaError error;
  error_init(&error);
  if (vexa_object_isinst_checked(obj, klass, &error)) {
    __atomic_store_n(cache, vt, __ATOMIC_RELAXED);
    return obj;
  }
  // An error raised by the check itself is kept; the invalid cast is reported only when the check
  // gave a plain no. Failures are not cached, so a failing cast takes this path again each time.
  if (!pend_error(&error))
    fail_cast(obj, klass);
  return nullptr;
}

VexaObject* vexa_object_isinst_with_cache(VexaObject* obj, VexaClass* klass, uintptr_t* cache) {
  if (!obj)
    return nullptr;
  uintptr_t vt = reinterpret_cast<uintptr_t>(obj->vtable);
  // Read once into a local, so that the vtable comparison and the flag test judge the same value
  // even if another thread replaces the word.
  uintptr_t cached = __atomic_load_n(cache, __ATOMIC_RELAXED);
  // Bit 0 is free because vtables are aligned, and it marks a negative answer. For a vtable at
  // 0x1000, a cached 0x1000 means the object matches and 0x1001 means it does not. Unlike the
  // castclass cache, this one remembers both outcomes.
  if ((cached & ~(uintptr_t)1) == vt)
    return (cached & 1) ? nullptr : obj;
  VexaError error;
  error_init(&error);
  if (vexa_object_isinst_checked(obj, klass, &error)) {
    __atomic_store_n(cache, vt, __ATOMIC_RELAXED);
    return obj;
  }
  // A check that ended in an error is not an answer, so it is not cached and the next call tries
  // again.
  if (!pend_error(&error))
    __atomic_store_n(cache, vt | 1, __ATOMIC_RELAXED);
  return nullptr;
}

VexaObject* vexa_object_castclass_unbox(VexaObject* obj, VexaClass* klass) {
  clear_cast_details();
  if (!obj)
    return nullptr;
  VexaClass* oklass = obj->vtable->klass;
  // The element class of an enum is its underlying type, so a boxed int may be unboxed as an enum
  // based on int. The next test allows the reverse. Two different enums over the same type match
  // neither test and go to the ordinary check.
  if (m_class_is_enumtype(klass) && klass->element_class == oklass)
    return obj;
  if (m_class_is_enumtype(oklass) && oklass->element_class == klass)
    return obj;
  VexaError error;
  error_init(&error);
  if (vexa_object_isinst_checked(obj, klass, &error))
    return obj;
  if (!pend_error(&error))
    fail_cast(obj, klass);
  return nullptr;
}

// A value of a gsharedvt type copied into the heap: the class is known only
// at run time, so the copy goes through the one that knows where its
// references lie.
void vexa_gsharedvt_value_copy(void* dest, void* src, VexaClass* klass) {
  // For a reference type, src is the address of the reference: it is loaded first and then stored
  // through the write barrier, so the collector learns of the new heap reference.
  if (m_class_is_valuetype(klass))
    vexa_value_copy_internal(dest, src, klass);
  else
    vexa_gc_wbarrier_generic_store_internal(dest, *static_cast<VexaObject**>(src));
}

// Works out the receiver from the call type and returns the code address already held in info. For
// another call type it returns null and leaves out_receiver unwritten, so a caller must test the
// result before using the receiver.
void* vexa_gsharedvt_constrained_call_fast(void* receiver_addr, void* info_ptr, void** out_receiver) {
  auto* info = static_cast<VexaGsharedvtConstrainedCallInfo*>(info_ptr);
  switch (info->call_type) {
    case VEXA_CONSTRAINED_CALL_BOXED_VTYPE: {
      VexaError error;
      error_init(&error);
      // The method expects an object here, so it works on a boxed copy and its changes do not
      // reach the original value. A boxing failure stops at the assertion and does not become a
      // pending exception.
      VexaObject* box = vexa_value_box_checked(info->klass, receiver_addr, &error);
      vexa_assert_text(is_ok(&error), "is_ok (error)");
      *out_receiver = box;
      break;
    }
    // The address points at a reference, so the object itself is loaded as receiver.
    case VEXA_CONSTRAINED_CALL_REF:
      *out_receiver = *static_cast<void**>(receiver_addr);
      break;
    // The address is passed on as it is, so the method can change the value in place.
    case VEXA_CONSTRAINED_CALL_VTYPE:
      *out_receiver = receiver_addr;
      break;
    default:
      return nullptr;
  }
  return info->code;
}

namespace {

// Methods declared on object, Enum or Enum's parent, ValueType, take an object as receiver.
// slow_receiver uses this test to decide that a value must be boxed.
bool is_object_like_class(VexaClass* klass) {
  return klass == vexa_defaults.object_class || klass == vexa_defaults.enum_class ||
         klass == vexa_defaults.enum_class->parent;
}

// The implementation of `cmethod` that a receiver of class `klass` reaches:
// its vtable slot, past the interface's offset for an interface method.
VexaMethod* constrained_target(VexaMethod* cmethod, VexaClass* klass, VexaError* error) {
  // A method no class overrides (Enum's HasFlag) is called itself.
  if (!(cmethod->flags & VEXA_METHOD_ATTR_VIRTUAL))
    return cmethod;
  // The returned vtable is dropped; the call is made for the class set-up it performs and the
  // errors it reports before the method table is read below.
  vexa_class_vtable_checked(klass, error);
  if (!is_ok(error))
    return nullptr;
  VexaMethod** vtable = vexa_class_get_vtable(klass);
  vexa_assert_text(vtable, "m_class_get_vtable (klass)");
  // Slots of interface methods count from the start of the interface's block in the class. With an
  // interface offset of 7 and a slot of 2 the target is entry 9; for a class method the offset
  // stays 0.
  int offset = 0;
  if (vexa_class_is_interface(cmethod->klass)) {
    offset = vexa_class_interface_offset(klass, cmethod->klass);
    vexa_assert_text(offset != -1, "iface_offset != -1");
  }
  VexaMethod* slot_of = cmethod;
  VexaGenericContext* context = (cmethod->bits & VEXA_METHOD_IS_INFLATED) ? vexa_method_get_context(cmethod) : nullptr;
  // When only the declaring class is instantiated, the slot is looked up on the generic
  // declaration of the method.
  if (context && !context->method_inst)
    slot_of = reinterpret_cast<VexaMethodInflated*>(cmethod)->declaring;
  int slot = vexa_method_get_vtable_slot(slot_of);
  // A method without a slot cannot be overridden through the table, so it is called directly.
  if (slot < 0)
    return cmethod;
  VexaMethod* m = vtable[offset + slot];
  // The table entry does not carry the type arguments of this particular call, so a generic method
  // is instantiated with them here.
  if (m && context && context->method_inst) {
    VexaGenericContext method_context{nullptr, context->method_inst};
    m = vexa_class_inflate_generic_method_checked(m, &method_context, error);
  }
  return m;
}

// The receiver and target of the slow path; false after an error.
bool slow_receiver(void* mp, VexaMethod* cmethod, VexaClass* klass, VexaGsharedvtConstrainedCallInfo* info,
                   void** receiver, VexaMethod** target, VexaError* error) {
  bool is_static = cmethod->flags & VEXA_METHOD_ATTR_STATIC;
  // These two kinds were resolved beforehand, so info already names the method. A static method of
  // the reference kind gets a null receiver, and mp is not read for it.
  if (info->call_type == VEXA_CONSTRAINED_CALL_REF || info->call_type == VEXA_CONSTRAINED_CALL_VTYPE) {
    *receiver = info->call_type == VEXA_CONSTRAINED_CALL_VTYPE ? mp : is_static ? nullptr : *static_cast<void**>(mp);
    *target = info->method;
    return true;
  }
  bool through_interface = false;
  // The static class is not enough for a reference or interface location: the override to run
  // depends on the object stored there, so its run-time class replaces klass.
  if ((vexa_class_is_interface(klass) || !vexa_class_is_valuetype(klass)) && !is_static) {
    auto* obj = *static_cast<VexaObject**>(mp);
    if (!obj) {
      // This failure is already pending and the error stays clear, so the pend_error call in
      // vexa_gsharedvt_constrained_call does nothing for it.
      set_pending(vexa_get_exception_null_reference());
      return false;
    }
    // Has to be noted before klass is overwritten on the next line, since the receiver choice at
    // the end still needs it.
    through_interface = vexa_class_is_interface(klass);
    klass = obj->vtable->klass;
  }
  VexaMethod* m = constrained_target(cmethod, klass, error);
  if (!is_ok(error))
    return false;
  *target = m;
  *receiver = nullptr;
  // A static target needs no receiver, so the null set above stands.
  if (is_static || !m)
    return true;
  if (!vexa_class_is_valuetype(klass)) {
    *receiver = *static_cast<void**>(mp);
  } else if (is_object_like_class(m->klass) || vexa_class_is_interface(m->klass)) {
    // An inherited method (an interface's default one included) takes a box.
    *receiver = vexa_value_box_checked(klass, mp, error);
  } else {
    // A value reached through an interface-typed location is boxed there.
    *receiver = through_interface ? static_cast<char*>(*static_cast<void**>(mp)) + sizeof(VexaObject) : mp;
  }
  return is_ok(error);
}

}  // namespace

VexaObject* vexa_gsharedvt_constrained_call(void* mp, VexaMethod* cmethod, VexaClass* klass, void* info_ptr,
                                            uint8_t* deref, void** args) {
  auto* info = static_cast<VexaGsharedvtConstrainedCallInfo*>(info_ptr);
  VexaError error;
  error_init(&error);
  // GetType needs no call: the answer is the class's own Type object.
  if (info->call_type != VEXA_CONSTRAINED_CALL_REF && info->call_type != VEXA_CONSTRAINED_CALL_VTYPE &&
      cmethod->klass == vexa_defaults.object_class && !strcmp(cmethod->name, "GetType")) {
    VexaObject* type = vexa_type_get_object_checked(&klass->byval_arg, &error);
    if (!pend_error(&error))
      return type;
    return nullptr;
  }
  void* receiver = nullptr;
  VexaMethod* m = nullptr;
  if (!slow_receiver(mp, cmethod, klass, info, &receiver, &m, &error)) {
    pend_error(&error);  // a null receiver left its exception pending already
    return nullptr;
  }
  if (!m)
    return nullptr;
  VexaMethodSignature* fsig = vexa_method_signature(m);
  void* copied[16];
  // A null deref means that args is already in the form the invocation takes. Otherwise the
  // adjusted pointers go into a local array, so the caller's own array is not modified.
  if (deref && fsig) {
    // The check is strict, so at most 15 parameters are accepted and the 16 local entries cannot
    // be overrun.
    vexa_assert_text(fsig->param_count < 16, "fsig->param_count < 16");
    for (int i = 0; i < fsig->param_count; ++i)
      copied[i] = deref[i] == 2 || deref[i] > 3 ? *static_cast<void**>(args[i]) : args[i];
    args = copied;
  }
  VexaObject* result = vexa_runtime_invoke_checked(m, receiver, args, &error);
  if (pend_error(&error))
    return nullptr;
  return result;
}

// Only checks whether the store is allowed; the element itself is not written here. Storing null
// is fine in any array of references, whereas a null array gives a null reference exception.
void vexa_helper_stelem_ref_check(VexaArray* array, VexaObject* val) {
  if (!array) {
    set_pending(vexa_get_exception_null_reference());
    return;
  }
  if (!val)
    return;
  // Taken from the array object and not from its static type, because array covariance lets a
  // string[] be seen as an object[]; storing a plain object into that array must fail.
  VexaClass* element_class = array->obj.vtable->klass->element_class;
  VexaError error;
  error_init(&error);
  if (vexa_object_isinst_checked(val, element_class, &error))
    return;
  if (!pend_error(&error))
    set_pending(vexa_get_exception_array_type_mismatch());
}

// --- Class data and tokens ---

void* vexa_class_static_field_address(VexaClassField* field) {
  VexaClass* klass = vexa_field_get_parent(field);
  VexaError error;
  error_init(&error);
  // The order matters: the class is set up, then its vtable is made, then its static initialiser
  // runs, and only then is the address handed out. A failure at one step pends its exception and
  // skips the rest.
  vexa_class_init_checked(klass, &error);
  if (pend_error(&error))
    return nullptr;
  VexaVTable* vtable = vexa_class_vtable_checked(klass, &error);
  if (pend_error(&error))
    return nullptr;
  // The initialized flag spares the full call once the class initialiser has completed.
  if (!vtable->initialized && !vexa_runtime_class_init_full(vtable, &error)) {
    pend_error(&error);
    return nullptr;
  }
  return vexa_static_field_get_addr(vtable, field);
}

// Returns normally even when the initialiser fails; the failure shows only as a pending exception.
void ves_icall_runtime_class_init(VexaVTable* vtable) {
  VexaError error;
  error_init(&error);
  if (!vexa_runtime_class_init_full(vtable, &error))
    pend_error(&error);
}

// Does the same work as ves_icall_runtime_class_init but has its own id in
// mini_jit_helper_address.
void vexa_generic_class_init(VexaVTable* vtable) { ves_icall_runtime_class_init(vtable); }

void* vexa_ldtoken_wrapper(VexaImage* image, int token, VexaGenericContext* context) {
  VexaClass* handle_class = nullptr;
  VexaError error;
  error_init(&error);
  void* res = vexa_ldtoken_checked(image, (uint32_t)token, &handle_class, context, &error);
  if (pend_error(&error))
    return nullptr;
  // handle_class is filled in by the lookup, so it can be initialised only after that has
  // succeeded.
  vexa_class_init_checked(handle_class, &error);
  return pend_error(&error) ? nullptr : res;
}

void* vexa_ldtoken_wrapper_generic_shared(VexaImage* image, int token, VexaMethod* method) {
  VexaMethodSignature* sig = vexa_method_signature(method);
  VexaGenericContext* context;
  // An instantiated method carries its own context. An open generic method takes the context of
  // its container, and a method that has neither stops at the assertion.
  if (sig->is_inflated) {
    context = vexa_method_get_context(method);
  } else {
    VexaGenericContainer* container = vexa_method_get_generic_container(method);
    vexa_assert_text(container, "generic_container");
    context = &container->context;
  }
  return vexa_ldtoken_wrapper(image, token, context);
}

VexaString* vexa_helper_ldstr(VexaImage* image, uint32_t idx) {
  VexaError error;
  error_init(&error);
  VexaString* str = vexa_ldstr_checked(image, idx, &error);
  return pend_error(&error) ? nullptr : str;
}

// Fixes the image to the core library, so compiled code passes only the string index.
VexaString* vexa_helper_ldstr_vandilet(uint32_t idx) { return vexa_helper_ldstr(vexa_get_corlib(), idx); }

VexaObject* vexa_helper_newobj_vandilet(uint32_t index) {
  VexaError error;
  error_init(&error);
  // The caller passes just the row number; 0x02 in the top byte selects the TypeDef table, so row
  // 0x15 becomes token 0x02000015.
  VexaClass* klass = corlib_class(index | 0x02000000, &error);
  if (pend_error(&error))
    return nullptr;
  VexaObject* obj = vexa_object_new_checked(klass, &error);
  return pend_error(&error) ? nullptr : obj;
}

// --- Exceptions ---

VexaObject* vexa_create_corlib_exception_2(uint32_t token, VexaString* arg1, VexaString* arg2) {
  HandleStackMark mark;
  // Recorded before the handles are made, so that popping the mark releases all of them together.
  vexa_stack_mark_record(nullptr, &mark);
  VexaError error;
  error_init(&error);
  VexaObjectHandle a1 = vexa_handle_new(reinterpret_cast<VexaObject*>(arg1), nullptr);
  VexaObjectHandle a2 = vexa_handle_new(reinterpret_cast<VexaObject*>(arg2), nullptr);
  VexaObjectHandle exc = vexa_exception_from_token_two_strings_checked(vexa_get_corlib(), token, a1, a2, &error);
  // The raw pointer is read before the mark is popped, because the handle must not be used
  // afterwards. The new exception is returned, not raised; only a failure to create it becomes
  // pending.
  VexaObject* result = pend_error(&error) ? nullptr : vexa_handle_get(exc);
  vexa_stack_mark_pop(nullptr, &mark);
  return result;
}

VexaObject* vexa_create_corlib_exception_1(uint32_t token, VexaString* arg) {
  // The missing second string is passed as null, so the shorter forms share one creation path.
  return vexa_create_corlib_exception_2(token, arg, nullptr);
}

VexaObject* vexa_create_corlib_exception_0(uint32_t token) {
  return vexa_create_corlib_exception_2(token, nullptr, nullptr);
}

// Like the other vexa_throw helpers below, it returns to its caller after setting the pending
// exception. Code calling it must check for that exception and not assume that control never comes
// back.
void vexa_throw_ambiguous_implementation(void) {
  VexaError error;
  error_init(&error);
  vexa_error_set_ambiguous_implementation(&error, "Ambiguous implementation found");
  pend_error(&error);
}

void vexa_throw_method_access(VexaMethod* caller, VexaMethod* callee) {
  char* callee_name = vexa_method_get_reflection_name(callee);
  char* caller_name = vexa_method_get_reflection_name(caller);
  VexaError error;
  error_init(&error);
  vexa_error_set_generic_error(&error, "System", "MethodAccessException", "Method `%s' is inaccessible from method `%s'",
                               callee_name, caller_name);
  pend_error(&error);
  // Both names are owned here and are freed only after the message has been formatted from them
  // and the error made pending.
  vexaeg_g_free(callee_name);
  vexaeg_g_free(caller_name);
}

void vexa_throw_bad_image(void) {
  VexaError error;
  error_init(&error);
  vexa_error_set_generic_error(&error, "System", "BadImageFormatException", "Bad IL format.");
  pend_error(&error);
}

void vexa_throw_not_supported(void) {
  VexaError error;
  error_init(&error);
  vexa_error_set_generic_error(&error, "System", "NotSupportedException", "%s", "");
  pend_error(&error);
}

void vexa_throw_platform_not_supported(void) {
  VexaError error;
  error_init(&error);
  vexa_error_set_generic_error(&error, "System", "PlatformNotSupportedException", "%s", "");
  pend_error(&error);
}

void vexa_throw_invalid_program(const char* msg) {
  VexaError error;
  error_init(&error);
  // The text goes in as an argument, so a percent sign inside msg is not taken for a format
  // directive.
  vexa_error_set_invalid_program(&error, "Invalid IL due to: %s", msg);
  pend_error(&error);
}

void vexa_break(void) {}
void vexa_dummy_jit_icall(void) {}

void vexa_dummy_runtime_init_callback(void) {
  vexaeg_g_error("%s", "Runtime incorrectly configured to support runtime init callback from native-to-managed wrapper.");
  // Makes sure that control never returns from here, even if the error print above does.
  abort();
}

// Gives the native address for a registry id. A helper added to the id list also needs an entry
// here, otherwise its id falls to the default and yields null. Listing the same id twice does not
// compile, as the case labels would collide.
const void* mini_jit_helper_address(int id) {
  switch (id) {
#define HELPER_AS(id, fn)     \
  case VEXA_JIT_ICALL_##id: \
    return reinterpret_cast<const void*>(&fn);
// For helpers whose id and function share a name; HELPER_AS covers those that differ, such as
// __emul_frem, which maps to vexa_fmod.
#define HELPER(name) HELPER_AS(name, name)
    HELPER(vexa_ckfinite)
    HELPER(vexa_array_new_1)
    HELPER(vexa_array_new_2)
    HELPER(vexa_array_new_3)
    HELPER(vexa_array_new_4)
    HELPER(vexa_array_new_n_icall)
    HELPER(vexa_object_castclass_with_cache)
    HELPER(vexa_object_isinst_with_cache)
    HELPER(vexa_object_castclass_unbox)
    HELPER(vexa_gsharedvt_value_copy)
    HELPER(vexa_gsharedvt_constrained_call_fast)
    HELPER(vexa_gsharedvt_constrained_call)
    HELPER(vexa_helper_stelem_ref_check)
    HELPER(vexa_class_static_field_address)
    HELPER(ves_icall_runtime_class_init)
    HELPER(vexa_generic_class_init)
    HELPER(vexa_ldtoken_wrapper)
    HELPER(vexa_ldtoken_wrapper_generic_shared)
    HELPER(vexa_helper_ldstr)
    HELPER(vexa_helper_ldstr_vandilet)
    HELPER(vexa_helper_newobj_vandilet)
    HELPER(vexa_create_corlib_exception_0)
    HELPER(vexa_create_corlib_exception_1)
    HELPER(vexa_create_corlib_exception_2)
    HELPER(vexa_throw_ambiguous_implementation)
    HELPER(vexa_throw_method_access)
    HELPER(vexa_throw_bad_image)
    HELPER(vexa_throw_not_supported)
    HELPER(vexa_throw_platform_not_supported)
    HELPER(vexa_throw_invalid_program)
    HELPER(vexa_break)
    HELPER(vexa_dummy_jit_icall)
    HELPER(vexa_dummy_runtime_init_callback)
    HELPER(vexa_monitor_enter_fast)
    HELPER(vexa_monitor_enter_internal)
    HELPER(vexa_monitor_enter_v4_fast)
    HELPER(vexa_monitor_enter_v4_internal)
    HELPER(vexa_thread_interruption_checkpoint)
    HELPER(vexa_thread_get_undeniable_exception)
    HELPER(vexa_thread_force_interruption_checkpoint_noraise)
    HELPER(ves_icall_vexa_delegate_ctor)
    HELPER_AS(__emul_fconv_to_u8, vexa_fconv_u8)
    HELPER_AS(__emul_rconv_to_u8, vexa_rconv_u8)
    HELPER_AS(__emul_fconv_to_u4, vexa_fconv_u4)
    HELPER_AS(__emul_rconv_to_u4, vexa_rconv_u4)
    HELPER_AS(__emul_fconv_to_ovf_i8, vexa_fconv_ovf_i8)
    HELPER_AS(__emul_fconv_to_ovf_u8, vexa_fconv_ovf_u8)
    HELPER_AS(__emul_rconv_to_ovf_i8, vexa_rconv_ovf_i8)
    HELPER_AS(__emul_rconv_to_ovf_u8, vexa_rconv_ovf_u8)
    HELPER_AS(__emul_iconv_to_r_un, vexa_conv_to_r8_un)
    HELPER_AS(__emul_frem, vexa_fmod)
    HELPER_AS(__emul_rrem, fmodf)
    HELPER(vexa_trace_enter_method)
    HELPER(vexa_trace_leave_method)
    HELPER(vexa_trace_tail_method)
    HELPER(vexa_profiler_raise_method_enter)
    HELPER(vexa_profiler_raise_method_leave)
    HELPER(vexa_profiler_raise_method_tail_call)
    HELPER(vexa_profiler_raise_exception_clause)
#undef HELPER
#undef HELPER_AS
    default:
      return nullptr;
  }
}

}  // extern "C"
