// Method references that name a runtime-generated wrapper: the wrapper kind,
// then a payload that names what the wrapper is built over. Without a target
// the reference builds (or finds in its cache) the wrapper; against a target
// (the hash lookup's candidate) it only answers whether the payload describes
// that target. A payload that cannot be read, or names a kind or subtype no
// wrapper has, fails with an error naming the module.
#include "mini/engine/aot/aot-wrapper-refs.h"

#include <string.h>

#include <utility>

#include "metadata/diagnostics/profiler.h"
#include "metadata/gc-client/sgen-managed.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/marshal-wrappers.h"
#include "metadata/loader/type-identity.h"
#include "metadata/marshal/delegate-wrappers.h"
#include "metadata/marshal/gsharedvt-placeholders.h"
#include "metadata/marshal/jit-icall-registration.h"
#include "metadata/marshal/managed-wrappers.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/pinvoke-wrapper.h"
#include "metadata/marshal/unsafe-accessor-wrapper.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/gshare/gsharedvt-wrappers.h"
#include "mini/engine/seams/jit-icall.h"

// The builders of the marshalling layer and the collector's managed code
// that the engine's own test programs do not link: weak, so that a program
// without them still links and a reference to such a wrapper fails with an
// error there instead.
#pragma weak vexa_gc_get_write_barrier
#pragma weak vexa_gc_get_managed_allocator_by_type
#pragma weak vexa_marshal_get_runtime_invoke_full
#pragma weak vexa_marshal_method_from_wrapper
#pragma weak vexa_marshal_get_struct_to_ptr
#pragma weak vexa_marshal_get_ptr_to_struct
#pragma weak vexa_marshal_get_gsharedvt_in_wrapper
#pragma weak vexa_marshal_get_gsharedvt_out_wrapper
#pragma weak vexa_marshal_get_wrapper_info
#pragma weak vexa_marshal_get_stelemref
#pragma weak vexa_marshal_get_virtual_stelemref_wrapper
#pragma weak vexa_marshal_get_delegate_invoke_internal
// The transition wrappers of generic sharing, which those programs replace
// with fakes of the sharing seams.
#pragma weak mini_get_gsharedvt_in_sig_wrapper
#pragma weak mini_get_gsharedvt_out_sig_wrapper
#pragma weak mini_get_interp_in_wrapper
#pragma weak mini_get_interp_lmf_wrapper

namespace {

// Turns a wrapper reference in an image's blob into a method. The entry point at the end reads the
// wrapper kind and passes a single Reader to the decoder for that kind, which consumes the payload
// fields strictly in stored order, asks a builder for the wrapper and usually finishes in settle.
// The Reader holds the shared cursor and error, so nested reads continue where the previous one
// stopped. A false result with no error set is how a target that does not match is reported, while
// damaged data sets the error.
constexpr int kMaxNameLength = 4096;

// `fn`'s answer, or nothing when the program does not link it.
template <typename F, typename... A>
auto linked(F* fn, A&&... args) -> decltype(fn(std::forward<A>(args)...)) {
  // A weak function that was not linked has a null address. The value-initialised result is a null
  // pointer for the builders used here, which callers treat as a wrapper that could not be built.
  if (!fn) return {};
  return fn(std::forward<A>(args)...);
}

// Decoding state for one reference, passed by reference through the decoders. The cursor p goes
// into each decode call by value as the start and by address as the output, so fields must be read
// exactly once and in order.
struct Reader {
  VexaAotModule* amodule;
  const uint8_t* p;
  VexaError* error;

  // Reads are limited by the end of the whole blob, not by the end of this one reference, so p has
  // to point into the blob for the check to mean anything.
  const uint8_t* end() const { return amodule->tables[VEXA_AOT_TABLE_BLOB].end; }

  // Records damage only when no error is set yet, so a more specific message from a nested decoder
  // survives. It returns false in either case, which lets callers write "return r.fail(...)" or
  // chain it after "||".
  bool fail(const char* what) {
    if (is_ok(error))
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "AOT image '%s' is damaged: %s", amodule->aot_name, what);
    return false;
  }
  bool value(int32_t* v) {
    return vexa_aot_decode_value(p, end(), v, &p) || fail("an encoding lies outside its data");
  }
  VexaClass* klass() { return decode_klass_ref(amodule, p, &p, error); }
  VexaMethod* method() { return decode_resolve_method_ref(amodule, p, &p, error); }
  VexaMethodSignature* signature(VexaMethodSignature* target) {
    return decode_signature_with_target(amodule, target, p, &p, error);
  }
};

// The format must take the subtype as %d first and the image name as %s second, since the
// arguments are passed in that fixed order. As in Reader::fail, an earlier error is kept.
bool invalid_subtype(Reader& r, const char* format, int32_t subtype) {
  if (is_ok(r.error)) vexa_error_set_error(r.error, VEXA_ERROR_BAD_IMAGE, format, subtype, r.amodule->aot_name);
  return false;
}

// A wrapper without an info record counts as WRAPPER_SUBTYPE_NONE, so delegate_ref can still match
// a plain invoke wrapper whose payload also says NONE.
int32_t info_subtype(VexaMethod* wrapper) {
  VexaWrapperInfo* info = linked(vexa_marshal_get_wrapper_info, wrapper);
  return info ? info->subtype : WRAPPER_SUBTYPE_NONE;
}

// Whether a reference that names `built` matches: without a target it is the
// answer; against one it must be that target.
bool settle(Reader& r, VexaAotMethodRef* ref, VexaMethod* target, VexaMethod* built, const char* what) {
  // A missing wrapper is an error even against a target, whereas a different one is a quiet
  // mismatch that leaves ref->method untouched. The pointer comparison relies on the builder
  // returning the same method for the same request, so a builder that does not cache needs its own
  // comparison before coming here.
  if (!built) return r.fail(what);
  if (target && built != target) return false;
  ref->method = built;
  return true;
}

// Payloads that only describe a target: without one there is nothing to build.
bool need_target(Reader& r, VexaMethod* target) {
  return target || r.fail("a wrapper reference needs a method to match");
}

// Compares by content rather than by pointer, because the decoded signature is a separate object
// from the target's. A signature that fails to decode also gives false.
bool signature_matches(Reader& r, VexaMethodSignature* target_sig) {
  VexaMethodSignature* sig = r.signature(target_sig);
  return sig && vexa_metadata_signature_equal(sig, target_sig);
}

// The payload starts with a flag. Nonzero means a delegate class follows, from which the wrapper
// can be built; zero means the wrapper is described by its signature, which except for the virtual
// invoke form can only be checked against a target.
bool delegate_ref(Reader& r, VexaAotMethodRef* ref, VexaMethod* target, int kind) {
  int32_t has_class;
  if (!r.value(&has_class)) return false;
  if (has_class) {
    VexaClass* klass = r.klass();
    if (!klass) return false;
    static const char* const names[] = {"Invoke", "BeginInvoke", "EndInvoke"};
    // The index works because the three delegate kinds are consecutive in the order of the names:
    // kind minus VEXA_WRAPPER_DELEGATE_INVOKE is 0 for Invoke and 2 for EndInvoke. Reordering the
    // enum or the array would look up the wrong method.
    VexaMethod* invoke = vexa_class_get_method_from_name(klass, names[kind - VEXA_WRAPPER_DELEGATE_INVOKE], -1);
    if (!invoke) return r.fail("a delegate wrapper names a class without its method");
    VexaMethod* built = kind == VEXA_WRAPPER_DELEGATE_INVOKE        ? vexa_marshal_get_delegate_invoke(invoke, nullptr)
                        : kind == VEXA_WRAPPER_DELEGATE_BEGIN_INVOKE ? vexa_marshal_get_delegate_begin_invoke(invoke)
                                                                    : vexa_marshal_get_delegate_end_invoke(invoke);
    if (!built) return r.fail("a delegate wrapper could not be built");
    // Against a target, any wrapper of this kind on the same delegate class.
    if (target && target->klass != built->klass) return false;
    // The target itself is the answer, since it may be a different wrapper object from the one
    // just built. Its kind was already compared by the entry point, so the class was all that
    // remained to check.
    ref->method = target ? target : built;
    return true;
  }
  // Only Invoke payloads store a subtype here. For BeginInvoke and EndInvoke the signature follows
  // the class flag directly, and reading a subtype would consume its first bytes.
  if (kind == VEXA_WRAPPER_DELEGATE_INVOKE) {
    int32_t subtype;
    if (!r.value(&subtype)) return false;
    // The virtual form names a class instead of a signature, so it is the one classless-flag
    // payload that can be built without a target.
    if (subtype == WRAPPER_SUBTYPE_DELEGATE_INVOKE_VIRTUAL) {
      VexaClass* klass = r.klass();
      if (!klass) return false;
      VexaMethod* invoke = vexa_class_get_method_from_name(klass, "Invoke", -1);
      if (!invoke) return r.fail("a delegate wrapper names a class without its method");
      return settle(r, ref, target, linked(vexa_marshal_get_delegate_invoke_internal, invoke, 1, 0, nullptr),
                    "a delegate wrapper could not be built");
    }
    if (!need_target(r, target)) return false;
    if (info_subtype(target) != subtype) return false;
  } else if (!need_target(r, target)) {
    return false;
  }
  if (!signature_matches(r, vexa_method_signature(target))) return false;
  ref->method = target;
  return true;
}

// A target is required for every subtype here, including the virtual and direct ones that name a
// method and could be built from it.
bool runtime_invoke_ref(Reader& r, VexaAotMethodRef* ref, VexaMethod* target) {
  int32_t subtype;
  if (!r.value(&subtype) || !need_target(r, target)) return false;
  switch (subtype) {
    case WRAPPER_SUBTYPE_RUNTIME_INVOKE_VIRTUAL:
    case WRAPPER_SUBTYPE_RUNTIME_INVOKE_DIRECT: {
      VexaMethod* m = r.method();
      if (!m) return false;
      // Exactly one of the builder's two flags is set: a virtual reference passes true and false,
      // a direct one false and true.
      const bool virt = subtype == WRAPPER_SUBTYPE_RUNTIME_INVOKE_VIRTUAL;
      return settle(r, ref, target, linked(vexa_marshal_get_runtime_invoke_full, m, virt, !virt),
                    "a runtime-invoke wrapper could not be built");
    }
    case WRAPPER_SUBTYPE_RUNTIME_INVOKE_DYNAMIC:
      // This subtype has no further payload, so the wrapper's name is the only thing left to
      // compare.
      if (strcmp(target->name, "runtime_invoke_dynamic") != 0) return false;
      ref->method = target;
      return true;
    default: {
      VexaWrapperInfo* info = linked(vexa_marshal_get_wrapper_info, target);
      // The target's info must carry the same subtype and a signature before that signature is
      // handed to the decoder. These are mismatches, not damage, so no error is set.
      if (!info || info->subtype != subtype || !info->d.runtime_invoke.sig) return false;
      if (!signature_matches(r, info->d.runtime_invoke.sig)) return false;
      ref->method = target;
      return true;
    }
  }
}

bool managed_to_native_ref(Reader& r, VexaAotMethodRef* ref, VexaMethod* target) {
  int32_t subtype;
  if (!r.value(&subtype)) return false;
  if (subtype == WRAPPER_SUBTYPE_NATIVE_FUNC_INDIRECT) {
    VexaClass* klass = r.klass();
    // The signature is stored after the class, so it is read only once the class has decoded;
    // otherwise the cursor could stand at the wrong place.
    VexaMethodSignature* sig = klass ? r.signature(nullptr) : nullptr;
    if (!sig) return false;
    return settle(r, ref, target, vexa_marshal_get_native_func_wrapper_indirect(klass, sig, 1),
                  "an indirect native-function wrapper could not be built");
  }
  if (subtype == WRAPPER_SUBTYPE_ICALL_WRAPPER) {
    int32_t id;
    if (!r.value(&id)) return false;
    // The id comes from the image and indexes the call table, so the range is checked first. An id
    // in range may still belong to an entry whose function was never filled in, which the next
    // check turns into an error.
    if (id < 0 || id >= VEXA_JIT_ICALL_count) return r.fail("a JIT internal-call id is out of range");
    VexaJitICallInfo* info = &vexa_jit_icall_info[id];
    if (!info->func) return r.fail("a JIT internal call is not registered");
    return settle(r, ref, target, vexa_marshal_get_icall_wrapper(info, 1),
                  "an internal-call wrapper could not be built");
  }
  VexaMethod* m = r.method();
  if (!m) return false;
  // For a candidate, the wrapped method is compared instead of building a native wrapper only to
  // test it. Without a target the wrapper is built from the same method reference.
  if (target) {
    if (linked(vexa_marshal_method_from_wrapper, target) != m) return false;
    ref->method = target;
    return true;
  }
  return settle(r, ref, target, vexa_marshal_get_native_wrapper(m, 1, 1), "a native wrapper could not be built");
}

bool managed_to_managed_ref(Reader& r, VexaAotMethodRef* ref, VexaMethod* target) {
  int32_t subtype;
  if (!r.value(&subtype)) return false;
  switch (subtype) {
    case WRAPPER_SUBTYPE_GENERIC_ARRAY_HELPER: {
      VexaClass* klass = r.klass();
      VexaMethod* m = klass ? r.method() : nullptr;
      int32_t offset;
      if (!m || !r.value(&offset)) return false;
      const uint8_t* blob = r.amodule->blob;
      const size_t size = (size_t)(r.end() - blob);
      // The name is stored as a blob offset, and the builder receives a pointer straight into the
      // image, so a terminating zero must exist before the blob ends. In a blob of 100 bytes,
      // offset 100 is rejected, and offset 99 passes only if that last byte is zero, giving an
      // empty name.
      if (offset < 0 || (size_t)offset >= size || !memchr(blob + offset, 0, size - (size_t)offset))
        return r.fail("a name lies outside the blob");
      return settle(r, ref, target,
                    vexa_marshal_get_generic_array_helper(klass, reinterpret_cast<const char*>(blob + offset), m),
                    "a generic array helper could not be built");
    }
    case WRAPPER_SUBTYPE_STRING_CTOR: {
      VexaMethod* m = r.method();
      if (!m || !need_target(r, target)) return false;
      VexaWrapperInfo* info = linked(vexa_marshal_get_wrapper_info, target);
      // The info's d.method is read only after the kind and subtype show that the target is a
      // string-constructor wrapper; the short-circuit order matters.
      if (vexa_method_wrapper_type(target) != VEXA_WRAPPER_MANAGED_TO_MANAGED || !info ||
          info->subtype != WRAPPER_SUBTYPE_STRING_CTOR || info->d.method.method != m)
        return false;
      ref->method = target;
      return true;
    }
    case WRAPPER_SUBTYPE_ELEMENT_ADDR: {
      int32_t rank, elem_size;
      if (!r.value(&rank) || !r.value(&elem_size)) return false;
      // Ranks 1 to 32 are accepted, so 0 and 33 both fail. An element size of 0 passes; only
      // negative sizes are refused.
      if (rank < 1 || rank > 32 || elem_size < 0)
        return r.fail("an element-address helper's rank or size is out of range");
      return settle(r, ref, target, vexa_marshal_get_array_address(rank, elem_size),
                    "an element-address helper could not be built");
    }
    default:
      // Subtypes without a wrapper of their own name no method: the core
      // library's token 0.
      ref->image = vexa_defaults.corlib;
      // Success here leaves ref->method unset by this function, so a caller has to look at the
      // image and token instead. Against a target the same payload is an ordinary mismatch without
      // an error.
      ref->token = 0;
      return !target;
  }
}

bool castclass_ref(Reader& r, VexaAotMethodRef* ref, VexaMethod* target) {
  int32_t subtype;
  if (!r.value(&subtype)) return false;
  if (subtype == WRAPPER_SUBTYPE_CASTCLASS_WITH_CACHE)
    return settle(r, ref, target, vexa_marshal_get_castclass_with_cache(), "a castclass helper could not be built");
  if (subtype == WRAPPER_SUBTYPE_ISINST_WITH_CACHE)
    return settle(r, ref, target, vexa_marshal_get_isinst_with_cache(), "an isinst helper could not be built");
  // An unknown subtype is reported as an error even when a target was given, because no candidate
  // could ever match it.
  return invalid_subtype(r, "Invalid CASTCLASS wrapper subtype %d: %s", subtype);
}

bool stelemref_ref(Reader& r, VexaAotMethodRef* ref, VexaMethod* target) {
  int32_t subtype, kind;
  if (!r.value(&subtype)) return false;
  // The plain helper has nothing after its subtype. Only the virtual form stores a kind, which is
  // why that value is read further down and not together with the subtype.
  if (subtype == WRAPPER_SUBTYPE_NONE)
    return settle(r, ref, target, linked(vexa_marshal_get_stelemref), "the stelemref helper could not be built");
  if (subtype != WRAPPER_SUBTYPE_VIRTUAL_STELEMREF)
    return invalid_subtype(r, "Invalid STELEMREF subtype %d: %s", subtype);
  if (!r.value(&kind)) return false;
  if (kind < 0 || kind >= STELEMREF_KIND_COUNT) return r.fail("a stelemref kind is out of range");
  return settle(r, ref, target, linked(vexa_marshal_get_virtual_stelemref_wrapper, kind),
                "a stelemref helper could not be built");
}

bool struct_ref(Reader& r, VexaAotMethodRef* ref, VexaMethod* target, int32_t subtype) {
  VexaClass* klass = r.klass();
  if (!klass || !need_target(r, target)) return false;
  const char* name = subtype == WRAPPER_SUBTYPE_PTR_TO_STRUCTURE ? "PtrToStructure" : "StructureToPtr";
  // Class and name are tested before building, so a candidate that cannot match costs no wrapper.
  // The name tells apart the two directions, which share a class.
  if (target->klass != klass || strcmp(target->name, name) != 0) return false;
  VexaMethod* built = subtype == WRAPPER_SUBTYPE_PTR_TO_STRUCTURE ? linked(vexa_marshal_get_ptr_to_struct, klass)
                                                                   : linked(vexa_marshal_get_struct_to_ptr, klass);
  return settle(r, ref, target, built, "a structure wrapper could not be built");
}

// The gsharedvt-in, gsharedvt-out or interpreter-entry wrapper of a
// signature. The builders cache by normalised signature, so against a target
// the wrapper they give is the target exactly when the payload describes it.
bool signature_wrapper_ref(Reader& r, VexaAotMethodRef* ref, VexaMethod* target, int32_t subtype) {
  // The signature is decoded without a target because the comparison is left to the builder's
  // cache and to settle.
  VexaMethodSignature* sig = r.signature(nullptr);
  if (!sig) return false;
  VexaMethod* built = subtype == WRAPPER_SUBTYPE_GSHAREDVT_IN_SIG    ? linked(mini_get_gsharedvt_in_sig_wrapper, sig)
                      : subtype == WRAPPER_SUBTYPE_GSHAREDVT_OUT_SIG ? linked(mini_get_gsharedvt_out_sig_wrapper, sig)
                                                                     : linked(mini_get_interp_in_wrapper, sig);
  return settle(r, ref, target, built, "a transition wrapper could not be built");
}

// The LMF wrapper around one of the interpreter's two native transitions,
// named by the JIT internal call that forwards to it. Any other call has no
// such wrapper.
bool interp_lmf_ref(Reader& r, VexaAotMethodRef* ref, VexaMethod* target) {
  int32_t id;
  if (!r.value(&id)) return false;
  if (id < 0 || id >= VEXA_JIT_ICALL_count) return r.fail("a JIT internal-call id is out of range");
  if (id != VEXA_JIT_ICALL_vexa_interp_entry_from_trampoline && id != VEXA_JIT_ICALL_vexa_interp_to_native_trampoline)
    return r.fail("an LMF wrapper names a call that is no interpreter transition");
  // The transition addresses belong to the running process rather than the image, so they are
  // taken from the installed interpreter's callbacks. With no interpreter there is nothing to
  // wrap.
  const VexaEECallbacks* interp = vexa_interp_callbacks_pointer;
  if (!interp) return r.fail("an LMF wrapper needs the interpreter, which is not installed");
  // The same id selects both the function here and the name passed to the builder, so the two stay
  // in step. The earlier check limits the id to two values, which makes the second branch exact.
  void* transition = id == VEXA_JIT_ICALL_vexa_interp_entry_from_trampoline ? (void*)interp->entry_from_trampoline
                                                                           : (void*)interp->to_native_trampoline;
  return settle(r, ref, target, linked(mini_get_interp_lmf_wrapper, vexa_jit_icall_id_name(id), transition),
                "an LMF wrapper could not be built");
}

bool other_ref(Reader& r, VexaAotMethodRef* ref, VexaMethod* target) {
  int32_t subtype;
  if (!r.value(&subtype)) return false;
  switch (subtype) {
    case WRAPPER_SUBTYPE_PTR_TO_STRUCTURE:
    case WRAPPER_SUBTYPE_STRUCTURE_TO_PTR:
      return struct_ref(r, ref, target, subtype);
    case WRAPPER_SUBTYPE_SYNCHRONIZED_INNER:
    case WRAPPER_SUBTYPE_ARRAY_ACCESSOR: {
      VexaMethod* m = r.method();
      if (!m) return false;
      VexaMethod* built = subtype == WRAPPER_SUBTYPE_ARRAY_ACCESSOR ? vexa_marshal_get_array_accessor_wrapper(m)
                                                                    : vexa_marshal_get_synchronized_inner_wrapper(m);
      // The inner wrapper is not cached: against a target, compare what it wraps.
      if (target && subtype == WRAPPER_SUBTYPE_SYNCHRONIZED_INNER) {
        // The target must be an inner wrapper around the same method. Replacing built with the
        // target then lets settle's pointer comparison succeed, which the freshly built wrapper
        // would not.
        if (info_subtype(target) != subtype || linked(vexa_marshal_method_from_wrapper, target) != m) return false;
        built = target;
      }
      return settle(r, ref, target, built, "a wrapper could not be built");
    }
    case WRAPPER_SUBTYPE_GSHAREDVT_IN:
      return settle(r, ref, target, linked(vexa_marshal_get_gsharedvt_in_wrapper), "a gsharedvt wrapper is missing");
    case WRAPPER_SUBTYPE_GSHAREDVT_OUT:
      return settle(r, ref, target, linked(vexa_marshal_get_gsharedvt_out_wrapper), "a gsharedvt wrapper is missing");
    case WRAPPER_SUBTYPE_UNSAFE_ACCESSOR: {
      VexaMethod* m = r.method();
      int32_t kind, len;
      if (!m || !r.value(&kind) || !r.value(&len)) return false;
      // The stored length leaves out the terminator, so len + 1 bytes must remain before p[len]
      // may be read. For len 3, at least four bytes must be left and the fourth must be zero.
      // Lengths of 4096 and above are refused.
      if (len < 0 || len >= kMaxNameLength || r.end() - r.p < (ptrdiff_t)len + 1 || r.p[len] != 0)
        return r.fail("an accessor's member name lies outside its data");
      const char* name = reinterpret_cast<const char*>(r.p);
      // The name pointer was taken before this step, which moves past the text and its terminator:
      // four bytes for a length of 3.
      r.p += len + 1;
      // A length of zero is passed on as a null name rather than an empty string. Otherwise the
      // builder gets a pointer into the image.
      return settle(r, ref, target, vexa_marshal_get_unsafe_accessor_wrapper(m, kind, len ? name : nullptr),
                    "an unsafe-accessor wrapper could not be built");
    }
    case WRAPPER_SUBTYPE_GSHAREDVT_IN_SIG:
    case WRAPPER_SUBTYPE_GSHAREDVT_OUT_SIG:
    case WRAPPER_SUBTYPE_INTERP_IN:
      return signature_wrapper_ref(r, ref, target, subtype);
    case WRAPPER_SUBTYPE_INTERP_LMF:
      return interp_lmf_ref(r, ref, target);
    default:
      // AOT-init and LLVM-function wrappers (31, 32) exist only in
      // LLVM-compiled images.
      return invalid_subtype(r, "Invalid UNKNOWN wrapper subtype %d: %s", subtype);
  }
}

// The image stores only the allocator type; the variant depends on the process. A target therefore
// matches only if it is the variant that the profiler setting selects now, or the slow path when
// that one is unavailable.
bool alloc_ref(Reader& r, VexaAotMethodRef* ref, VexaMethod* target) {
  int32_t atype;
  if (!r.value(&atype)) return false;
  if (atype < 0 || atype >= VEXA_ALLOCATOR_KIND_COUNT) return r.fail("an allocator type is out of range");
  // The fast allocator the profiler's settings call for, else the slow path.
  const int variant = vexa_profiler_state.allocations ? VEXA_ALLOCATOR_PROFILER : VEXA_ALLOCATOR_REGULAR;
  VexaMethod* built = linked(vexa_gc_get_managed_allocator_by_type, atype, variant);
  // The fallback also runs when the lookup function is not linked. It then yields null again and
  // ends in the error below.
  if (!built) built = linked(vexa_gc_get_managed_allocator_by_type, atype, VEXA_ALLOCATOR_SLOW_PATH);
  if (!built) return r.fail("no managed allocator of that type");
  // The wrapper is known to be non-null here, so settle never uses the empty message.
  return settle(r, ref, target, built, "");
}

}  // namespace

// buf must point into the module's blob and error must already be initialised, because the Reader
// tests it before writing. The kind is compared with the target's before any payload is read, so
// most unsuitable candidates are dropped without building anything.
extern "C" bool vexa_aot_decode_wrapper_ref(VexaAotModule* amodule, VexaAotMethodRef* ref, VexaMethod* target,
                                            const uint8_t* buf, const uint8_t** endbuf, VexaError* error) {
  Reader r{amodule, buf, error};
  int32_t kind;
  if (!r.value(&kind)) return false;
  // Against a target only a wrapper of the same kind can match.
  if (target && (int32_t)vexa_method_wrapper_type(target) != kind) return false;
  bool ok;
  switch (kind) {
    case VEXA_WRAPPER_DELEGATE_INVOKE:
    case VEXA_WRAPPER_DELEGATE_BEGIN_INVOKE:
    case VEXA_WRAPPER_DELEGATE_END_INVOKE:
      ok = delegate_ref(r, ref, target, kind);
      break;
    case VEXA_WRAPPER_RUNTIME_INVOKE:
      ok = runtime_invoke_ref(r, ref, target);
      break;
    case VEXA_WRAPPER_NATIVE_TO_MANAGED: {
      VexaMethod* m = r.method();
      int32_t has_class;
      if (!m || !r.value(&has_class)) return false;
      VexaClass* klass = nullptr;
      // The class is present only when the flag is nonzero; otherwise the builder receives null
      // for it.
      if (has_class && !(klass = r.klass())) return false;
      // This builder takes the error object itself, so a null result returns directly instead of
      // adding a second message through fail.
      VexaMethod* built = vexa_marshal_get_managed_wrapper(m, klass, 0, error);
      if (!built) return false;
      ok = settle(r, ref, target, built, "");
      break;
    }
    case VEXA_WRAPPER_MANAGED_TO_NATIVE:
      ok = managed_to_native_ref(r, ref, target);
      break;
    case VEXA_WRAPPER_MANAGED_TO_MANAGED:
      ok = managed_to_managed_ref(r, ref, target);
      break;
    case VEXA_WRAPPER_SYNCHRONIZED: {
      VexaMethod* m = r.method();
      if (!m) return false;
      ok = settle(r, ref, target, vexa_marshal_get_synchronized_wrapper(m),
                  "a synchronized wrapper could not be built");
      break;
    }
    case VEXA_WRAPPER_CASTCLASS:
      ok = castclass_ref(r, ref, target);
      break;
    case VEXA_WRAPPER_STELEMREF:
      ok = stelemref_ref(r, ref, target);
      break;
    case VEXA_WRAPPER_WRITE_BARRIER:
      ok = settle(r, ref, target, linked(vexa_gc_get_write_barrier), "the write barrier is missing");
      break;
    case VEXA_WRAPPER_OTHER:
      ok = other_ref(r, ref, target);
      break;
    case VEXA_WRAPPER_ALLOC:
      ok = alloc_ref(r, ref, target);
      break;
    default:
      // Dynamic methods, unbox and COM wrappers are never named by an image.
      return r.fail("a wrapper reference names a kind no image may name");
  }
  // The end position is written only on success. After a mismatch or an error *endbuf keeps its
  // old value, so a caller cannot use it to step over the reference.
  if (ok && endbuf) *endbuf = r.p;
  return ok;
}
