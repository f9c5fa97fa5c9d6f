// Assignability: whether a value of one class may be stored in a location of
// another, with arrays, interfaces, generic variance, Nullable, pointers,
// function pointers and generic parameters; the slow forms that never
// initialise a class; and the failure records every later use reports.
//
// Generic-parameter constraints and interface inheritance in a damaged image
// may form cycles. The recursive walks below carry their depth and give up
// past `kMaxDepth`, so a cycle ends instead of exhausting the stack: the
// outermost question then answers "not assignable" and records a type-load
// failure on the class it was asked about.
#include <string.h>

#include <vector>

#include "eglib/glib.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-queries.h"
#include "metadata/loader/domain.h"
#include "metadata/image/image.h"
#include "metadata/loader/type-identity.h"
#include "utils/assert-text.h"
#include "utils/error-internals.h"

namespace {

// A walk at depth 64 is still examined; one at depth 65 gives up.
constexpr int kMaxDepth = 64;

// Nesting of the public entry points on this thread, and whether a walk below
// the outermost one ran past the depth limit.
thread_local int checks_in_progress = 0;
// The flag is sticky. A walk cut off by depth may be one of several alternatives and its caller
// may go on to find a yes, so the flag outlives that branch and lets the outermost question
// overrule the answer.
thread_local bool cycle_hit = false;

// A false returned after this says yes means "unknown", not "no"; setting the flag is what tells
// the two apart later, so walks must test their depth through here rather than compare it
// themselves.
bool too_deep(int depth) {
  if (depth <= kMaxDepth) return false;
  cycle_hit = true;
  return true;
}

// Runs one public question; a cycle found below it fails `subject`.
template <typename F>
int guarded(VexaClass* subject, VexaError* error, F question) {
  // Only the outermost question resets the flag. A public question asked while another is running
  // on this thread must not clear a cycle the outer one has already met.
  if (checks_in_progress++ == 0) cycle_hit = false;
  int answer = question();
  // A nested question returns its provisional answer and leaves the flag set; the report is made
  // once, when the count is back at zero.
  if (--checks_in_progress == 0 && cycle_hit) {
    cycle_hit = false;
    char* name = vexa_type_get_full_name(subject);
    vexa_class_set_type_load_failure(subject, "Type %s has cyclic generic constraints or interface inheritance", name);
    vexaeg_g_free(name);
    // The entry points without an error parameter pass null here. Where there is one, a walk may
    // already have stored a failure in it, so it is cleaned up before the cycle failure replaces
    // it.
    if (error) {
      vexa_error_cleanup(error);
      vexa_error_set_for_class_failure(error, subject);
    }
    answer = 0;
  }
  return answer;
}

// The image is compared as well as the name, so a class called System.Enum in some other image
// does not match. Null is accepted and answers false.
bool is_system(VexaClass* k, const char* name) {
  return k && k->image == vexa_get_corlib() && !strcmp(k->name_space, "System") && !strcmp(k->name, name);
}
bool is_object(VexaClass* k) { return k == vexa_defaults.object_class || (is_system(k, "Object") && !k->parent); }
bool is_valuetype(VexaClass* k) { return vexa_class_test_flag(k, VEXA_CLASS_VALUETYPE); }
bool is_gparam(VexaClass* k) { return k->class_kind == VEXA_CLASS_GPARAM; }
bool is_pointer(VexaClass* k) { return k->class_kind == VEXA_CLASS_POINTER; }
// Rank 1 alone is not enough: a one-dimensional array with bounds also has rank 1 but carries
// VEXA_TYPE_ARRAY.
bool is_vector(VexaClass* k) { return k->rank == 1 && k->byval_arg.type == VEXA_TYPE_SZARRAY; }

VexaClass* class_of(VexaType* t) { return vexa_class_from_vexa_type_internal(t); }

// Meaningful only when the class is a generic parameter, because it reads that arm of the type's
// data; establish this with is_gparam first.
VexaGenericParam* gparam_of(VexaClass* k) { return k->byval_arg.data.generic_param; }

// Constant-time superclass test: supertypes lists the chain from the root down, and idepth counts
// from 1. For a target of idepth 2 and a klass of idepth 4, entry 1 of klass's table must be the
// target. An idepth of 0 answers false, which also keeps the index from going below zero.
bool ancestry(VexaClass* klass, VexaClass* target) {
  vexa_class_setup_supertypes(klass);
  vexa_class_setup_supertypes(target);
  VexaClass** st = klass->supertypes.load(std::memory_order_acquire);
  return target->idepth && klass->idepth >= target->idepth && st[target->idepth - 1] == target;
}

// An interface id of 0 counts as "no id yet" and never matches. The comparison with
// max_interface_id keeps the read inside the bitmap. Id 13, for example, is bit 5 of byte 1.
bool bitmap_has(VexaClass* klass, VexaClass* iface) {
  const uint8_t* bitmap = __atomic_load_n(&klass->interface_bitmap, __ATOMIC_ACQUIRE);
  const uint32_t id = iface->interface_id;
  return bitmap && id && id <= __atomic_load_n(&klass->max_interface_id, __ATOMIC_ACQUIRE) &&
         (bitmap[id >> 3] & (1u << (id & 7)));
}

// The class arrays and pointers compare for an element under signature
// assignment: native integers reduce to System.IntPtr.
VexaClass* reduced_element(VexaClass* element, bool signature_assignment) {
  if (!signature_assignment) return element->cast_class;
  const uint8_t t = element->byval_arg.type;
  // Both native integer types map to one class, so arrays or pointers of either compare equal
  // under signature assignment. A byref native integer keeps its ordinary cast_class.
  if ((t == VEXA_TYPE_I || t == VEXA_TYPE_U) && !element->byval_arg.byref__) return vexa_defaults.int_class;
  return element->cast_class;
}

bool has_reference_constraint(VexaClass* k) { return is_gparam(k) && (gparam_of(k)->flags & 0x0004); }

// Prepares just what the walks read (supertypes, interfaces, the interface bitmap and the
// interface id) instead of running the whole class initialisation. For a generic instance the
// definition is prepared first.
void ensure_inited_for_assignable_check(VexaClass* klass) {
  if (vexa_class_test_flag(klass, VEXA_CLASS_INITED)) return;
  if (VexaGenericClass* g = vexa_class_get_generic_class(klass)) ensure_inited_for_assignable_check(g->container_class);
  vexa_class_setup_supertypes(klass);
  VexaError error;
  // Nothing is returned to the caller: a problem is recorded on the class, and assignable looks
  // for that record right after this preparation.
  if (!vexa_class_setup_interfaces(klass, &error)) {
    vexa_class_set_type_load_failure(klass, "Could not set up interfaces for %s.%s due to: %s", klass->name_space,
                                     klass->name, vexa_error_get_message(&error));
    vexa_error_cleanup(&error);
  }
  if (!__atomic_load_n(&klass->interface_bitmap, __ATOMIC_ACQUIRE) &&
      vexa_class_setup_interface_offsets_internal(klass, 0, VEXA_SETUP_ITF_OFFSETS_BITMAP_ONLY) == -1)
    vexa_class_set_type_load_failure(klass, "Setting up interface_bitmap for %s.%s failed", klass->name_space, klass->name);
  // Without an id of its own, an interface could not be found in another class's bitmap, since
  // bitmap_has refuses id 0.
  if (vexa_class_is_interface_like(klass)) vexa_class_setup_interface_id(klass);
}

int variant_compatible(VexaClass* klass, VexaClass* oklass, bool check_for_reference_conv, int depth);
bool assignable(VexaClass* klass, VexaClass* oklass, bool signature_assignment, VexaError* error, int depth);
bool gparam_assignable(VexaClass* target, VexaClass* candidate, int depth);

// For walks that try several alternatives: the error of a failed attempt is dropped so it cannot
// spoil a later success. Failures recorded on classes and the cycle flag do survive. Signature
// assignment is never carried into these inner questions.
bool assignable_quiet(VexaClass* klass, VexaClass* oklass, int depth) {
  VexaError error;
  error_init(&error);
  bool r = assignable(klass, oklass, false, &error, depth);
  vexa_error_cleanup(&error);
  return r;
}

bool interface_target(VexaClass* klass, VexaClass* oklass, VexaError* error, int depth) {
  // (An emitted type builder without a bitmap is asked through the
  // reflection layer; images built at run time do not exist here yet.)
  if (!__atomic_load_n(&oklass->interface_bitmap, __ATOMIC_ACQUIRE)) return false;
  // The common case: the source's bitmap names this exact interface. The slower array and variance
  // rules below run only on a miss.
  if (bitmap_has(oklass, klass)) return true;
  // Generic collection interfaces over vectors follow array covariance. For string[] into
  // IList<object>, item is object and element is string, so the question becomes whether a string
  // may be stored as an object.
  if (vexa_class_test_flag(klass, VEXA_CLASS_IS_ARRAY_SPECIAL_INTERFACE) && is_vector(oklass)) {
    VexaGenericClass* g = vexa_class_get_generic_class(klass);
    if (!g) return false;
    // A vector can be enumerated but is not itself an enumerator, so this interface is refused
    // before its argument is looked at.
    if (g->container_class == vexa_defaults.generic_ienumerator_class ||
        (g->container_class->image == vexa_get_corlib() && !strcmp(g->container_class->name, "IEnumerator`1")))
      return false;
    VexaClass* item = class_of(g->context.class_inst->type_argv[0]);
    VexaClass* element = oklass->cast_class;
    // A Nullable item is skipped because assignable unwraps a Nullable target: int[] would
    // otherwise pass for IList<int?>, although the elements have different layouts.
    if (!vexa_class_is_nullable(item)) {
      if (is_valuetype(item)) item = item->cast_class;
      // A value-type element may not meet a reference-type item. assignable would accept int for
      // object, since a single value can be boxed, but the elements of an int[] are not boxed.
      if (!is_valuetype(element) || is_valuetype(item)) {
        if (assignable(item, element, false, error, depth + 1)) return true;
        // The failed attempt may have left an error behind. It is reset so that the variance rule
        // below starts with an empty one and a later yes does not come with an error.
        vexa_error_cleanup(error);
        error_init(error);
      }
    }
  }
  // Variance cannot be read from the bitmap, which holds exact interfaces only. A source listing
  // IEnumerable<string> is accepted for IEnumerable<object> by comparing the target with each
  // packed interface in turn.
  if (vexa_class_has_variant_generic_params(klass)) {
    if (!vexa_class_setup_interfaces(oklass, error)) return false;
    const uint16_t n = __atomic_load_n(&oklass->interface_offsets_count, __ATOMIC_ACQUIRE);
    VexaClass** packed = __atomic_load_n(&oklass->interfaces_packed, __ATOMIC_ACQUIRE);
    for (uint16_t i = 0; i < n; i++)
      if (variant_compatible(klass, packed[i], false, depth + 1)) return true;
  }
  return false;
}

// Returns true when the question is settled and *answer holds the result. Returns false after
// replacing klass and oklass with their element classes, which the caller then compares in its
// next round.
bool array_target(VexaClass*& klass, VexaClass*& oklass, bool& signature_assignment, bool* answer) {
  // Comparing the type as well as the rank keeps a vector apart from a rank-1 array with bounds.
  if (klass->rank != oklass->rank || klass->byval_arg.type != oklass->byval_arg.type) {
    *answer = false;
    return true;
  }
  VexaClass* te = reduced_element(klass->element_class, signature_assignment);
  VexaClass* se = reduced_element(oklass->element_class, signature_assignment);
  // Value elements are stored unboxed, so int[] is neither object[] nor ValueType[]. Enum and
  // ValueType are named because values held through them are boxed, whatever their own VALUETYPE
  // flag says.
  if (is_valuetype(se) && (!is_valuetype(te) || is_system(te, "Enum") || is_system(te, "ValueType"))) {
    *answer = false;
    return true;
  }
  // An element of type T without a reference constraint might turn out to be a value type, so T[]
  // does not pass for an array of an interface that T is constrained to.
  if (vexa_class_is_interface_like(te) && is_gparam(se) && !has_reference_constraint(se)) {
    *answer = false;
    return true;
  }
  // Both elements must be Nullable or neither; the next round would otherwise unwrap a Nullable
  // target and let int[] through as int?[].
  if (vexa_class_is_nullable(te) != vexa_class_is_nullable(se)) {
    *answer = false;
    return true;
  }
  klass = te;
  oklass = se;
  // The native-integer reduction applies to the outermost element only; deeper levels are compared
  // by the ordinary rules.
  signature_assignment = false;
  return false;
}

// Pointers have no variance: the reduced element classes must be identical. Function pointers
// match by signature content, and a function pointer and a data pointer never match each other.
bool pointer_target(VexaClass* klass, VexaClass* oklass, bool signature_assignment) {
  if (!is_pointer(oklass)) return false;
  if (klass->byval_arg.type == VEXA_TYPE_FNPTR) {
    return oklass->byval_arg.type == VEXA_TYPE_FNPTR &&
           vexa_metadata_signature_equal(klass->byval_arg.data.method, oklass->byval_arg.data.method);
  }
  if (oklass->byval_arg.type == VEXA_TYPE_FNPTR) return false;
  return reduced_element(klass->element_class, signature_assignment) ==
         reduced_element(oklass->element_class, signature_assignment);
}

// Arrays and Nullable replace the pair and go round the loop, while the other cases return at
// once. Both kinds of step raise the depth, so a long chain of nested arrays is bounded as well.
bool assignable(VexaClass* klass, VexaClass* oklass, bool signature_assignment, VexaError* error, int depth) {
  for (;;) {
    if (too_deep(depth)) return false;
    // Identity comes before the failure check, so even a class that failed to load is assignable
    // to itself.
    if (klass == oklass) return true;
    // Classes that are not fully initialised get the light preparation, and only when supertypes
    // or the bitmap is missing. This must precede the failure check, because preparing a class can
    // record a failure on it.
    for (VexaClass* k : {klass, oklass})
      if (!vexa_class_test_flag(k, VEXA_CLASS_INITED) &&
          (!k->supertypes.load(std::memory_order_acquire) || !__atomic_load_n(&k->interface_bitmap, __ATOMIC_ACQUIRE)))
        ensure_inited_for_assignable_check(k);
    for (VexaClass* k : {klass, oklass}) {
      if (!vexa_class_has_failure(k)) continue;
      vexa_error_set_for_class_failure(error, k);
      return false;
    }
    // Generic parameters are handled before interfaces because vexa_class_is_interface_like is
    // true for them too. A parameter as target accepts only another parameter.
    if (is_gparam(klass)) return is_gparam(oklass) && gparam_assignable(klass, oklass, depth + 1);
    if (is_gparam(oklass)) {
      // One matching constraint is enough, as a value of the parameter's type satisfies all of its
      // constraints. Failing that, the parameter's own parent chain is tried, which is how a plain
      // T reaches System.Object.
      if (VexaClass** c = gparam_of(oklass)->constraints)
        for (; *c; c++)
          if (assignable_quiet(klass, *c, depth + 1)) return true;
      return ancestry(oklass, klass);
    }
    if (vexa_class_is_interface_like(klass)) return interface_target(klass, oklass, error, depth);
    if (vexa_class_test_flag2(klass, VEXA_CLASS_DELEGATE)) {
      // Variance is an extra chance for delegates. When it fails, the superclass test still lets a
      // delegate be stored as itself or as one of its bases.
      if (vexa_class_has_variant_generic_params(klass) && variant_compatible(klass, oklass, false, depth + 1)) return true;
      return ancestry(oklass, klass);
    }
    if (klass->rank) {
      bool answer = false;
      if (array_target(klass, oklass, signature_assignment, &answer)) return answer;
      depth++;
      continue;
    }
    // The target is unwrapped through cast_class, and the source too if it is Nullable: for an
    // int? target, both int and int? become a comparison of int with int.
    if (vexa_class_is_nullable(klass)) {
      VexaClass* source = vexa_class_is_nullable(oklass) ? oklass->cast_class : oklass;
      klass = klass->cast_class;
      oklass = source;
      depth++;
      continue;
    }
    if (is_pointer(klass)) return pointer_target(klass, oklass, signature_assignment);
    // Everything else that reaches this point can be referenced or boxed as an object; data
    // pointers and function pointers cannot.
    if (is_object(klass)) return !is_pointer(oklass);
    return ancestry(oklass, klass);
  }
}

// Both classes must be instances of the same generic definition, and then the arguments are
// compared pair by pair. A single failing pair refuses the whole.
int variant_compatible(VexaClass* klass, VexaClass* oklass, bool check_for_reference_conv, int depth) {
  if (klass == oklass) return 1;
  if (too_deep(depth)) return 0;
  VexaGenericClass* g = vexa_class_get_generic_class(klass);
  VexaGenericClass* og = vexa_class_get_generic_class(oklass);
  if (!g || !og || g->container_class != og->container_class) return 0;
  VexaGenericContainer* container = vexa_class_get_generic_container(g->container_class);
  VexaGenericInst* a = g->context.class_inst;
  VexaGenericInst* b = og->context.class_inst;
  for (uint32_t i = 0; i < container->type_argc; i++) {
    VexaClass* p = class_of(a->type_argv[i]);
    VexaClass* q = class_of(b->type_argv[i]);
    // Variance works only between reference types, since no conversion happens at run time.
    // IEnumerable<int> is therefore not IEnumerable<object>, and two value-type arguments must be
    // the same class.
    if (is_valuetype(p) != is_valuetype(q)) return 0;
    if (is_valuetype(p) && p != q) return 0;
    if (p == q) continue;
    const uint16_t variance = container->type_params[i].flags & 3;
    // Covariant: the source's argument must fit the target's. IEnumerable<string> fits
    // IEnumerable<object> because string is assignable to object.
    if (variance == 1) {
      // When asked, the parameter being converted must be known to be a reference type: q here,
      // and p in the contravariant case, where the direction is reversed.
      if (check_for_reference_conv && is_gparam(p) && is_gparam(q) && !has_reference_constraint(q)) return 0;
      if (!assignable_quiet(p, q, depth + 1)) return 0;
    } else if (variance == 2) {
      if (check_for_reference_conv && is_gparam(p) && is_gparam(q) && !has_reference_constraint(p)) return 0;
      if (!assignable_quiet(q, p, depth + 1)) return 0;
    } else {
      return 0;
    }
  }
  return 1;
}

// Checks in three stages: the target's special flags, then each of the target's constraints, then
// whether one of the candidate's constraints leads to the target itself. The earlier stages can
// only refuse.
bool gparam_assignable(VexaClass* target, VexaClass* candidate, int depth) {
  if (target == candidate) return true;
  if (too_deep(depth) || target->byval_arg.type != candidate->byval_arg.type) return false;
  VexaGenericParam* tp = gparam_of(target);
  VexaGenericParam* cp = gparam_of(candidate);
  // Collects what is known about the candidate. Its own flags count, and so does a class
  // constraint: a value type settles one way, another class the other. Interface-like constraints
  // say nothing, so they are skipped.
  bool class_ok = (cp->flags & 0x0004) != 0, value_ok = (cp->flags & 0x0008) != 0;
  for (VexaClass** c = cp->constraints; c && *c; c++) {
    if (vexa_class_is_interface_like(*c)) continue;
    if (is_valuetype(*c)) value_ok = true;
    else class_ok = true;
  }
  if ((tp->flags & 0x0004) && !class_ok) return false;
  if ((tp->flags & 0x0008) && !value_ok) return false;
  if ((tp->flags & 0x0010) && !value_ok && !(cp->flags & 0x0010)) return false;
  // Each target constraint needs one candidate constraint that is the same type, is assignable to
  // it, or is itself a parameter that passes this whole test against the target.
  for (VexaClass** t = tp->constraints; t && *t; t++) {
    bool met = false;
    for (VexaClass** c = cp->constraints; c && *c && !met; c++) {
      met = vexa_metadata_type_equal(&(*t)->byval_arg, &(*c)->byval_arg) || assignable_quiet(*t, *c, depth + 1) ||
            (is_gparam(*c) && gparam_assignable(target, *c, depth + 1));
    }
    if (!met) return false;
  }
  // Equal constraints do not make two parameters interchangeable. With "where U : T", U reaches T
  // because the constraint T is the target; without such a link the answer is no.
  for (VexaClass** c = cp->constraints; c && *c; c++)
    if (assignable_quiet(target, *c, depth + 1)) return true;
  return false;
}

bool implement_interface_slow(VexaClass* iface, VexaClass* klass, int depth);

// Works from supertypes and declared interface lists instead of the interface bitmap. Arrays loop
// on their element classes; interface targets go to implement_interface_slow, which can come back
// here through variant arguments.
bool slow_assignable(VexaClass* target, VexaClass* candidate, int depth) {
  for (;;) {
    if (too_deep(depth)) return false;
    if (target == candidate || is_object(target)) return true;
    if (ancestry(candidate, target)) return true;
    if (vexa_class_is_interface_like(target)) return implement_interface_slow(target, candidate, depth + 1);
    if (vexa_class_test_flag2(target, VEXA_CLASS_DELEGATE) && vexa_class_has_variant_generic_params(target))
      return variant_compatible(target, candidate, false, depth + 1);
    if (!target->rank) return false;
    if (target->rank != candidate->rank || target->byval_arg.type != candidate->byval_arg.type) return false;
    target = target->cast_class;
    candidate = candidate->cast_class;
    // This must come before the object test below and the one at the top of the loop, either of
    // which would accept a value-type element for object[].
    if (is_valuetype(candidate) && (is_system(target, "Enum") || is_system(target, "ValueType") || is_object(target)))
      return false;
    if (target == candidate || is_object(target)) return true;
    depth++;
  }
}

int variant_compatible_slow(VexaClass* klass, VexaClass* oklass, int depth) {
  if (too_deep(depth)) return 0;
  VexaGenericClass* g = vexa_class_get_generic_class(klass);
  VexaGenericClass* og = vexa_class_get_generic_class(oklass);
  if (!g || !og || g->container_class != og->container_class) return 0;
  VexaGenericContainer* container = vexa_class_get_generic_container(g->container_class);
  for (uint32_t i = 0; i < container->type_argc; i++) {
    VexaClass* p = class_of(g->context.class_inst->type_argv[i]);
    VexaClass* q = class_of(og->context.class_inst->type_argv[i]);
    if (is_valuetype(p) != is_valuetype(q)) return 0;
    if (p == q) continue;
    const uint16_t variance = container->type_params[i].flags & 3;
    // Covariant arguments are asked in source-to-target order, contravariant ones the other way
    // round; an invariant parameter with differing arguments refuses.
    if (variance == 1 ? !slow_assignable(p, q, depth + 1) : variance == 2 ? !slow_assignable(q, p, depth + 1) : true)
      return 0;
  }
  return 1;
}

// Climbs the parent chain and, at each level, descends into the declared interfaces and the
// interfaces those inherit. The depth grows only on the way down into interfaces.
bool implement_interface_slow(VexaClass* iface, VexaClass* klass, int depth) {
  if (too_deep(depth)) return false;
  const bool variance = vexa_class_has_variant_generic_params(iface);
  // The loop below tests klass itself only for identity, so a variant instance given as klass has
  // to be compared here.
  if (variance && vexa_class_is_interface_like(klass) && variant_compatible_slow(iface, klass, depth + 1)) return true;
  for (VexaClass* k = klass; k; k = k->parent) {
    if (k == iface) return true;
    VexaError error;
    // The interface list must be set up before it is read. On failure the answer is no, and the
    // error text is dropped.
    if (!vexa_class_setup_interfaces(k, &error)) {
      vexa_error_cleanup(&error);
      return false;
    }
    for (uint16_t i = 0; i < k->interface_count; i++) {
      VexaClass* d = k->interfaces[i];
      if (d == iface || (variance && variant_compatible_slow(iface, d, depth + 1)) ||
          implement_interface_slow(iface, d, depth + 1))
        return true;
    }
  }
  return false;
}

}  // namespace

extern "C" {

// Generic parameters count as interfaces here. Code that must tell the two apart has to test
// class_kind first, as assignable does.
int vexa_class_is_interface_like(VexaClass* klass) {
  return vexa_class_is_interface(klass) || klass->class_kind == VEXA_CLASS_GPARAM;
}

int vexa_class_is_subclass_of_internal(VexaClass* klass, VexaClass* klassc, int check_interfaces) {
  if (check_interfaces) {
    // Both classes are initialised because the interface branches read the bitmap, the id and the
    // interface list directly.
    vexa_class_init_internal(klass);
    vexa_class_init_internal(klassc);
    if (vexa_class_is_interface_like(klassc) && !vexa_class_is_interface_like(klass)) {
      if (bitmap_has(klass, klassc)) return 1;
    } else if (vexa_class_is_interface_like(klassc) && vexa_class_is_interface_like(klass)) {
      // For one interface against another, only the interfaces in klass's own list are looked at.
      for (uint16_t i = 0; i < klass->interface_count; i++)
        if (klass->interfaces[i] == klassc) return 1;
    }
  }
  // An interface as klass skips the superclass test, leaving only the object test below:
  // System.Object is accepted as the base of anything, interfaces included.
  if ((!check_interfaces || !vexa_class_is_interface_like(klassc)) && !vexa_class_is_interface_like(klass) &&
      ancestry(klass, klassc))
    return 1;
  return is_object(klassc);
}

// The error is initialised here, so callers may pass a fresh one. A cycle is recorded as a failure
// of oklass, the source class.
void vexa_class_is_assignable_from_general(VexaClass* klass, VexaClass* oklass, int signature_assignment, int* result,
                                           VexaError* error) {
  error_init(error);
  *result = guarded(oklass, error, [&] { return (int)assignable(klass, oklass, signature_assignment != 0, error, 0); });
}

void vexa_class_is_assignable_from_checked(VexaClass* klass, VexaClass* oklass, int* result, VexaError* error) {
  vexa_class_is_assignable_from_general(klass, oklass, 0, result, error);
}

void vexa_class_signature_is_assignable_from(VexaClass* klass, VexaClass* oklass, int* result, VexaError* error) {
  vexa_class_is_assignable_from_general(klass, oklass, 1, result, error);
}

// The reason for a no is discarded, so a load failure and a plain mismatch both come back as 0.
int vexa_class_is_assignable_from_internal(VexaClass* klass, VexaClass* oklass) {
  int result = 0;
  VexaError error;
  vexa_class_is_assignable_from_checked(klass, oklass, &result, &error);
  vexa_error_cleanup(&error);
  return result;
}

int vexa_class_is_assignable_from(VexaClass* klass, VexaClass* oklass) {
  return vexa_class_is_assignable_from_internal(klass, oklass);
}

// Stricter than ordinary assignment, because a byref lets the callee write through it as well as
// read. Both arguments must be byref types.
int vexa_byref_type_is_assignable_from(VexaType* type, VexaType* ctype, int signature_assignment) {
  vexa_assert(type->byref__ && ctype->byref__);
  auto underlying = [](VexaType* t) -> VexaClass* {
    VexaClass* k = class_of(t);
    // An enum is replaced by its underlying type, so a byref to an enum can match one to the
    // integer beneath it. An enum whose underlying type is not set stays as it is.
    if (vexa_class_test_flag(k, VEXA_CLASS_ENUMTYPE) && k->element_class) return k->element_class;
    return k;
  };
  VexaClass* k = underlying(type);
  VexaClass* ck = underlying(ctype);
  const uint8_t t = k->byval_arg.type, ct = ck->byval_arg.type;
  auto primitive = [](uint8_t e) { return (e >= VEXA_TYPE_BOOLEAN && e <= VEXA_TYPE_R8) || e == VEXA_TYPE_I || e == VEXA_TYPE_U; };
  // For primitives only the size counts: int32 and uint32 match, int32 and int64 do not.
  if (primitive(t)) return primitive(ct) && vexa_class_instance_size(k) == vexa_class_instance_size(ck);
  // Parameters match by kind and position, not by owner.
  if (type->type == VEXA_TYPE_VAR || type->type == VEXA_TYPE_MVAR)
    return ctype->type == type->type && type->data.generic_param->num == ctype->data.generic_param->num;
  // Two pointer types match on kind alone; what they point to is not compared.
  if (type->type == VEXA_TYPE_PTR || type->type == VEXA_TYPE_FNPTR) return ctype->type == type->type;
  if (is_gparam(ck)) return 0;
  if (is_valuetype(k)) return k == ck;
  if (is_valuetype(ck)) return 0;
  if (signature_assignment) return k == ck;
  return vexa_class_is_assignable_from_internal(k, ck);
}

int vexa_class_is_assignable_from_slow(VexaClass* target, VexaClass* candidate) {
  return guarded(candidate, nullptr, [&] { return (int)slow_assignable(target, candidate, 0); });
}

int vexa_class_implement_interface_slow(VexaClass* target, VexaClass* candidate) {
  return guarded(candidate, nullptr, [&] { return (int)implement_interface_slow(target, candidate, 0); });
}

int vexa_class_is_variant_compatible(VexaClass* klass, VexaClass* oklass, int check_for_reference_conv) {
  return guarded(oklass, nullptr, [&] { return variant_compatible(klass, oklass, check_for_reference_conv != 0, 0); });
}

int vexa_class_is_variant_compatible_slow(VexaClass* klass, VexaClass* oklass) {
  return guarded(oklass, nullptr, [&] { return variant_compatible_slow(klass, oklass, 0); });
}

// Variance is declared on the definition's parameters, so the flags are read there and not from
// the instance's arguments.
int vexa_class_has_variant_generic_params(VexaClass* klass) {
  VexaGenericClass* g = vexa_class_get_generic_class(klass);
  if (!g) return 0;
  VexaGenericContainer* c = vexa_class_get_generic_container(g->container_class);
  for (uint32_t i = 0; c && i < c->type_argc; i++)
    if (c->type_params[i].flags & 3) return 1;
  return 0;
}

int vexa_gparam_is_assignable_from(VexaClass* target, VexaClass* candidate) {
  return guarded(candidate, nullptr, [&] { return (int)gparam_assignable(target, candidate, 0); });
}

// Interface-like constraints are passed over, and the last remaining one wins. With none, the base
// is System.Object, or System.ValueType when the value-type flag is set.
VexaClass* vexa_generic_param_get_base_type(VexaClass* klass) {
  vexa_assert_text(vexa_type_is_generic_parameter(&klass->byval_arg), "vexa_type_is_generic_argument (type)");
  VexaGenericParam* p = gparam_of(klass);
  vexa_assert_text(p->owner && !p->owner->is_anonymous, "gparam->owner && !gparam->owner->is_anonymous");
  VexaClass* base = nullptr;
  for (VexaClass** c = p->constraints; c && *c; c++)
    if (!vexa_class_is_interface_like(*c)) base = *c;
  if (!base) base = vexa_defaults.object_class;
  if (is_object(base) && (p->flags & 0x0008)) {
    static VexaClass* value_type = vexa_class_load_from_name(vexa_get_corlib(), "System", "ValueType");
    base = value_type;
  }
  return base;
}

int vexa_class_is_nullable(VexaClass* klass) {
  VexaGenericClass* g = vexa_class_get_generic_class(klass);
  if (!g) return 0;
  VexaClass* def = g->container_class;
  return def == vexa_defaults.generic_nullable_class || is_system(def, "Nullable`1");
}

// The class must be Nullable, which is asserted first, because the first type argument is read
// without further checks.
VexaClass* vexa_class_get_nullable_param_internal(VexaClass* klass) {
  vexa_assert_text(vexa_class_is_nullable(klass), "vexa_class_is_nullable (klass)");
  return class_of(vexa_class_get_generic_class(klass)->context.class_inst->type_argv[0]);
}

VexaClass* vexa_class_get_nullable_param(VexaClass* klass) { return vexa_class_get_nullable_param_internal(klass); }

// Returns 0 and leaves klass alone when caused_by has not failed. Otherwise klass gets "msg, due
// to: reason" and 1 is returned, so callers can test and propagate in one step.
int vexa_class_set_type_load_failure_causedby_class(VexaClass* klass, VexaClass* caused_by, const char* msg) {
  vexa_assert(caused_by);
  if (!vexa_class_has_failure(caused_by)) return 0;
  VexaError error;
  vexa_error_set_for_class_failure(&error, caused_by);
  vexa_class_set_type_load_failure(klass, "%s, due to: %s", msg, vexa_error_get_plain_message(&error));
  vexa_error_cleanup(&error);
  return 1;
}

}  // extern "C"
