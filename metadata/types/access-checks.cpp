// May code in one class touch a field, a method or a type of another? The
// member access levels and type visibilities of ECMA-335 with nesting, plus
// friend assemblies (InternalsVisibleTo, optionally pinned to a public key
// token) and assemblies that ignore access checks to another
// (IgnoresAccessChecksTo). Generic instances are judged through their
// definitions. Every check answers a boolean and reports no error.
#include "metadata/types/access-checks.h"

#include "eglib/glib.h"
#include "metadata/loader/assembly-name.h"
#include "metadata/loader/assembly-refs.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"

namespace {

// The low three bits hold the level in a field type's attrs, a method's flags and a type's flags
// alike, so the masked value is compared directly with the enumerators below; their order must not
// change.
enum : uint32_t { kVisibilityMask = 0x7 };

// Member access levels.
enum { kCompilerControlled, kPrivate, kFamAndAssem, kAssembly, kFamily, kFamOrAssem, kPublic };
// Type visibilities.
enum { kNotPublic, kPublicType, kNestedPublic, kNestedPrivate, kNestedFamily, kNestedAssembly, kNestedFamAndAssem,
       kNestedFamOrAssem };

// Classes are compared by pointer, so two instances of one generic match only after both are
// reduced to their definition.
VexaClass* def(VexaClass* k) { return vexa_class_get_generic_type_definition(k); }
VexaAssembly* assembly_of(VexaClass* k) { return k->image ? k->image->assembly : nullptr; }

// Only the simple name counts, with ASCII case ignored: "Core.Tests" matches "core.tests". A
// missing name on either side matches nothing.
bool same_name(const VexaAssemblyName* a, const VexaAssembly* b) {
  return a->name && b->aname.name && vexaeg_ascii_strcasecmp(a->name, b->aname.name) == 0;
}

// The list belongs to the accessing assembly, whereas friend names are declared by the accessed
// one. It is read only after vexa_assembly_load_friends, and entries match by name alone, with no
// token compared.
bool ignores_access_checks_to(VexaAssembly* accessing, VexaAssembly* accessed) {
  if (!accessing || !accessed) return false;
  vexa_assembly_load_friends(accessing);
  for (GSList* l = accessing->ignores_checks_assembly_names; l; l = l->next)
    if (same_name(static_cast<VexaAssemblyName*>(l->data), accessed)) return true;
  return false;
}

bool can_access_internals(VexaAssembly* accessing, VexaAssembly* accessed) {
  if (accessing == accessed) return true;
  if (!accessing || !accessed) return false;
  vexa_assembly_load_friends(accessed);
  for (GSList* l = accessed->friend_assembly_names; l; l = l->next) {
    auto* friend_name = static_cast<VexaAssemblyName*>(l->data);
    if (!same_name(friend_name, accessing)) continue;
    // An entry without a token admits an assembly by name. With a token, the accessing assembly
    // must carry an equal one; a mismatch moves on to the next entry, so one name may be listed
    // with several tokens.
    if (!friend_name->public_key_token[0]) return true;
    if (accessing->aname.public_key_token[0] &&
        vexa_public_tokens_are_equal(friend_name->public_key_token, accessing->aname.public_key_token))
      return true;
  }
  return ignores_access_checks_to(accessing, accessed);
}

// Looks only at the interfaces listed on klass itself, not at its parents. `iface` must already be
// a definition, since only the listed side is reduced here. A failed setup counts as not declared.
bool declares_interface_ignoring_generics(VexaClass* klass, VexaClass* iface) {
  VexaError error;
  if (!vexa_class_setup_interfaces(klass, &error)) {
    vexa_error_cleanup(&error);
    return false;
  }
  for (uint16_t i = 0; i < klass->interface_count; i++)
    if (def(klass->interfaces[i]) == iface) return true;
  return false;
}

// At each level of the parent chain assignability is asked first, then listed interfaces are
// compared by definition, so a class listing IFoo<int> matches IFoo<T>. A setup failure at one
// level ends the search with false, without trying the remaining parents.
bool class_implements_interface_ignore_generics(VexaClass* klass, VexaClass* iface) {
  iface = def(iface);
  for (VexaClass* k = klass; k; k = k->parent) {
    VexaError error;
    int assignable = 0;
    vexa_class_is_assignable_from_checked(iface, k, &assignable, &error);
    vexa_error_cleanup(&error);
    if (assignable) return true;
    VexaError setup;
    if (!vexa_class_setup_interfaces(k, &setup)) {
      vexa_error_cleanup(&setup);
      return false;
    }
    for (uint16_t i = 0; i < k->interface_count; i++)
      if (def(k->interfaces[i]) == iface) return true;
  }
  return false;
}

// First, `access` must derive from, implement or declare `member`. Then the context, if given,
// must derive from `access`: with B : A, code in B reaches a family member of A through a context
// derived from B, but not through A itself.
bool is_valid_family_access(VexaClass* access, VexaClass* member, VexaClass* context) {
  const bool member_itf = vexa_class_is_interface_like(member);
  const bool access_itf = vexa_class_is_interface_like(access);
  if (member_itf && !access_itf) {
    if (!class_implements_interface_ignore_generics(access, member)) return false;
  } else if (member_itf && access_itf && access != member) {
    if (!declares_interface_ignoring_generics(access, def(member))) return false;
  } else if (!vexa_class_has_parent_and_ignore_generics(access, member)) {
    return false;
  }
  if (!context || access == member) return true;
  return vexa_class_has_parent_and_ignore_generics(context, access);
}

bool can_access_member(VexaClass* access, VexaClass* member, VexaClass* context, int level) {
  if (access->class_kind == VEXA_CLASS_GINST || access->class_kind == VEXA_CLASS_GTD) {
    // Code in a generic class must reach members of other instances of it: from Box<T> to a
    // private member of Box<int> the pointers differ, but the definitions are equal. Only the
    // nearest generic instance on the member's parent chain is retried, and a refusal there still
    // falls through to the plain check below.
    for (VexaClass* m = member; m; m = m->parent) {
      if (m->class_kind != VEXA_CLASS_GINST) continue;
      if (can_access_member(def(access), def(m), context, level)) return true;
      break;
    }
  }
  switch (level) {
    // Compares images rather than assemblies, so friend declarations have no effect at this level.
    case kCompilerControlled:
      return access->image == member->image;
    // Requires the very same class; rights of nested code come from the callers, which repeat the
    // check for each enclosing class.
    case kPrivate:
      return access == member || ignores_access_checks_to(assembly_of(access), assembly_of(member));
    case kFamAndAssem:
      return is_valid_family_access(access, member, context) &&
             can_access_internals(assembly_of(access), assembly_of(member));
    case kAssembly:
      return can_access_internals(assembly_of(access), assembly_of(member));
    case kFamily:
      return is_valid_family_access(access, member, context);
    case kFamOrAssem:
      return is_valid_family_access(access, member, context) ||
             can_access_internals(assembly_of(access), assembly_of(member));
    case kPublic:
      return true;
    default:
      return false;
  }
}

VexaClass* strip_arrays_and_pointers(VexaClass* k) {
  while (k->class_kind == VEXA_CLASS_ARRAY || k->class_kind == VEXA_CLASS_POINTER) {
    // Stops at a missing or self-referring element class, which would otherwise give a null result
    // or an endless loop.
    if (!k->element_class || k->element_class == k) break;
    k = k->element_class;
  }
  return k;
}

bool encloses_or_is(VexaClass* outer, VexaClass* inner) {
  for (VexaClass* c = inner; c; c = c->nested_in)
    if (c == outer) return true;
  return false;
}

bool can_access_type(VexaClass* access, VexaClass* member);

// An instance is only as accessible as its arguments: for List<Hidden[]> the array argument is
// stripped to Hidden and checked. Kinds not listed in the switch leave `k` null and pass.
bool can_access_instantiation(VexaClass* access, VexaGenericInst* ginst) {
  for (uint32_t i = 0; i < ginst->type_argc; i++) {
    VexaType* t = ginst->type_argv[i];
    VexaClass* k = nullptr;
    switch (t->type) {
      case VEXA_TYPE_CLASS:
      case VEXA_TYPE_VALUETYPE:
      case VEXA_TYPE_GENERICINST:
      case VEXA_TYPE_ARRAY:
      case VEXA_TYPE_SZARRAY:
        k = vexa_class_from_vexa_type_internal(t);
        break;
      case VEXA_TYPE_PTR:
        k = vexa_class_from_vexa_type_internal(t->data.type);
        break;
      default:
        break;
    }
    if (k && !can_access_type(access, k)) return false;
  }
  return true;
}

bool can_access_type(VexaClass* access, VexaClass* member) {
  if (access == member) return true;
  access = strip_arrays_and_pointers(access);
  member = strip_arrays_and_pointers(member);
  if (member->class_kind == VEXA_CLASS_GPARAM) return true;
  if (member->class_kind == VEXA_CLASS_GINST &&
      !can_access_instantiation(access, vexa_class_get_generic_class(member)->context.class_inst))
    return false;
  VexaClass* access_def = def(access);
  VexaClass* member_def = def(member);
  if (encloses_or_is(access_def, member_def)) return true;
  // Also grants the class directly around the accessor and whatever is nested in it, so sibling
  // nested types see each other whatever their visibility.
  if (access_def->nested_in && encloses_or_is(def(access_def->nested_in), member_def)) return true;
  const uint32_t visibility = vexa_class_get_flags(member_def) & kVisibilityMask;
  VexaClass* enclosing = member_def->nested_in;
  // The nested cases below use `enclosing`, so a nested visibility without an enclosing class is
  // refused here.
  if (visibility >= kNestedPublic && !enclosing) return false;
  switch (visibility) {
    case kNotPublic:
      return can_access_internals(assembly_of(access), assembly_of(member));
    case kPublicType:
      return true;
    case kNestedPublic:
      // A nested public type is no more visible than its container: inside a non-public outer
      // class, the recursion ends in the internals check.
      return can_access_type(access, enclosing);
    case kNestedPrivate:
      // Everything inside the enclosing class (at any depth) sees its private nested types.
      if ((encloses_or_is(member_def, access_def) || encloses_or_is(def(enclosing), access_def)) &&
          can_access_type(access, enclosing))
        return true;
      return ignores_access_checks_to(assembly_of(access), assembly_of(member));
    case kNestedFamily:
      return vexa_class_has_parent_and_ignore_generics(access, enclosing);
    case kNestedAssembly:
      return can_access_internals(assembly_of(access), assembly_of(member)) && can_access_type(access, enclosing);
    case kNestedFamAndAssem:
      return can_access_internals(assembly_of(access), assembly_of(enclosing)) &&
             vexa_class_has_parent_and_ignore_generics(access, enclosing);
    // The mask allows 0 to 7 and the cases above take 0 to 6, so only 7 arrives here.
    default:  // nested family-or-assembly
      return can_access_internals(assembly_of(access), assembly_of(enclosing)) ||
             vexa_class_has_parent_and_ignore_generics(access, enclosing);
  }
}

VexaMethod* declaring(VexaMethod* m) {
  return vexa_method_has_bit(m, VEXA_METHOD_IS_INFLATED) ? reinterpret_cast<VexaMethodInflated*>(m)->declaring : m;
}

}  // namespace

extern "C" {

int vexa_class_has_parent_and_ignore_generics(VexaClass* klass, VexaClass* parent) {
  klass = def(klass);
  parent = def(parent);
  // The supertypes array is filled on demand and must be set up before the load; if it is still
  // null, the loop is skipped. Comparing definitions makes a class derived from Base<int> count as
  // a child of Base<string>.
  vexa_class_setup_supertypes(klass);
  VexaClass** supertypes = klass->supertypes.load(std::memory_order_acquire);
  for (uint16_t i = 0; supertypes && i < klass->idepth; i++)
    if (def(supertypes[i]) == parent) return 1;
  return vexa_class_is_interface_like(parent) && class_implements_interface_ignore_generics(klass, parent);
}

int vexa_method_can_access_field(VexaMethod* method, VexaClassField* field) {
  // The access level is stored in the field's type, so the type must be resolved first. If that
  // fails, a warning is logged and the level falls back to compiler-controlled, which admits only
  // the same image.
  if (!field->type.load(std::memory_order_acquire)) {
    VexaError error;
    vexa_field_resolve_type(field, &error);
    if (!is_ok(&error)) vexaeg_g_warning("Could not load field's type due to %s", vexa_error_get_message(&error));
    vexa_error_cleanup(&error);
  }
  VexaType* type = field->type.load(std::memory_order_acquire);
  const int level = type ? (int)(type->attrs & kVisibilityMask) : kCompilerControlled;
  VexaClass* member = vexa_field_parent(field);
  // Nested code has the rights of its enclosing classes, so the walk goes outward until one is
  // admitted.
  for (VexaClass* k = method->klass; k; k = k->nested_in)
    if (can_access_member(k, member, nullptr, level)) return 1;
  return 0;
}

int vexa_method_can_access_method_full(VexaMethod* method, VexaMethod* called, VexaClass* context_klass) {
  if (vexa_method_wrapper_type(method) != VEXA_WRAPPER_NONE || vexa_method_wrapper_type(called) != VEXA_WRAPPER_NONE)
    return 1;
  const int level = called->flags & kVisibilityMask;
  // The member and its declaring class must both be accessible, but different enclosing classes of
  // the caller may satisfy the two tests.
  bool member_ok = false, type_ok = false;
  for (VexaClass* k = method->klass; k && !member_ok; k = k->nested_in)
    member_ok = can_access_member(k, called->klass, context_klass, level);
  if (!member_ok) return 0;
  for (VexaClass* k = method->klass; k && !type_ok; k = k->nested_in) type_ok = can_access_type(k, called->klass);
  if (!type_ok) return 0;
  if (vexa_method_has_bit(called, VEXA_METHOD_IS_INFLATED)) {
    VexaGenericInst* method_inst = reinterpret_cast<VexaMethodInflated*>(called)->context.method_inst;
    // Arguments of a generic method are checked from the caller's own class, without the outward
    // walk used above.
    if (method_inst && !can_access_instantiation(method->klass, method_inst)) return 0;
  }
  return 1;
}

// Both methods are reduced to their declaring methods first, and the null context skips the test
// on the class through which a family member is reached.
int vexa_method_can_access_method(VexaMethod* method, VexaMethod* called) {
  return vexa_method_can_access_method_full(declaring(method), declaring(called), nullptr);
}

}  // extern "C"
