// The method vtable of a class: the parent's slots first, then the stelemref
// slot of reference-element vectors, the interface blocks and the slots of
// the class's own new virtual methods. The builder resolves which method
// fills each slot: explicit overrides (MethodImpl), implicit overrides by
// name and signature, interface implementation by name, default interface
// methods with their conflicts, covariant returns, and the generic array
// helpers of vectors.
//
// The whole build runs under the loader lock into a work array, which is
// copied (or the parent's array shared when identical) and published behind
// a barrier. Recursive requests on one thread (a class whose generic
// arguments or parents lead back to it) are cut by a per-thread list. A
// vtable wider than the 16-bit slot numbers allow fails the class.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "eglib/glib.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-queries.h"
#include "metadata/loader/custom-attr-foreach.h"
#include "metadata/types/display-names.h"
#include "metadata/loader/domain.h"
#include "metadata/image/image.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/marshal-wrappers.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/loader/type-identity.h"
#include "utils/assert-text.h"

// When nonzero, build_general prints the finished table to standard output. Tables of generic
// instances come from build_instance_vtable, which returns before that step, and are not printed.
int vexa_print_vtable = 0;

namespace {

// The classes whose vtable this thread is building, innermost last. A nested request for one of
// them returns at once with no vtable and no failure set, so code that asks for another class's
// vtable must also check for null.
thread_local std::vector<VexaClass*> vtables_in_setup;

bool has(uint16_t flags, uint16_t bit) { return (flags & bit) != 0; }
bool is_virtual(VexaMethod* m) { return has(m->flags, VEXA_METHOD_ATTR_VIRTUAL); }
bool is_abstract(VexaMethod* m) { return has(m->flags, VEXA_METHOD_ATTR_ABSTRACT); }
bool of_interface(VexaMethod* m) { return vexa_class_is_interface_like(m->klass); }

std::string class_name(VexaClass* k) {
  char* s = vexa_type_get_full_name(k);
  std::string r = s ? s : "";
  vexaeg_g_free(s);
  return r;
}

// A null method gives "none", which the check for empty slots in build_general relies on for its
// message.
std::string method_name(VexaMethod* m) {
  if (!m) return "none";
  char* s = vexa_method_full_name(m, true);
  std::string r = s ? s : "";
  vexaeg_g_free(s);
  return r;
}

VexaMethodSignature* sig_of(VexaMethod* m, VexaError* error) { return vexa_method_signature_checked(m, error); }

// Strips inflation layer by layer until the record that carries the metadata row is reached. Null
// stays null.
VexaMethod* generic_definition(VexaMethod* m) {
  while (m && vexa_method_has_bit(m, VEXA_METHOD_IS_INFLATED)) m = reinterpret_cast<VexaMethodInflated*>(m)->declaring;
  return m;
}

// Whether the implementation's return type can stand for the declaration's.
bool signature_is_subsumed(VexaMethod* impl, VexaMethod* decl, VexaError* error) {
  // Equal signatures pass at once. Otherwise everything but the return type must match, and the
  // rest of the function decides on the return types alone. `error` is set when a signature can't
  // be read, so a caller can tell that from a plain mismatch.
  VexaMethodSignature* is = sig_of(impl, error);
  if (!is) return false;
  VexaMethodSignature* ds = sig_of(decl, error);
  if (!ds) return false;
  if (vexa_metadata_signature_equal(is, ds)) return true;
  if (!vexa_metadata_signature_equal_no_ret(is, ds)) return false;
  const bool ig = vexa_method_has_bit(impl, VEXA_METHOD_IS_GENERIC), dg = vexa_method_has_bit(decl, VEXA_METHOD_IS_GENERIC);
  if (ig != dg || is->generic_param_count != ds->generic_param_count) return false;
  VexaType* dret = ds->ret;
  VexaType* inflated = nullptr;
  // The declaration's return type may name the declaration's own method parameters. They are
  // replaced by those of the implementation before comparing, so that a `T` on one side can match
  // the `T` on the other. The inflated type belongs to this function and is freed before the final
  // return.
  if (dg) {
    VexaGenericContainer* c = vexa_method_get_generic_container(impl);
    VexaGenericContext ctx{nullptr, c ? c->context.method_inst : nullptr};
    VexaError ignored;
    inflated = vexa_class_inflate_generic_type_checked(dret, &ctx, &ignored);
    if (!inflated) {
      vexa_error_cleanup(&ignored);
      return false;
    }
    dret = inflated;
  }
  bool result;
  VexaType* iret = is->ret;
  // Both returns must be by reference or neither, as a caller handles an address and a value
  // differently.
  if (iret->byref__ != dret->byref__) {
    result = false;
  } else if (iret->byref__) {
    result = vexa_byref_type_is_assignable_from(dret, iret, 1);
  } else {
    VexaClass* ic = vexa_class_from_vexa_type_internal(iret);
    VexaClass* dc = vexa_class_from_vexa_type_internal(dret);
    // A value type can't stand for a reference type, since callers of the declaration expect an
    // object reference and no boxing takes place: `int` is refused for `object`. The next test
    // likewise refuses `int` for `int?`, whose layout differs.
    if (vexa_class_test_flag(ic, VEXA_CLASS_VALUETYPE) && !vexa_class_test_flag(dc, VEXA_CLASS_VALUETYPE)) result = false;
    else if (vexa_class_is_nullable(dc) && vexa_class_get_nullable_param_internal(dc) == ic) result = false;
    else {
      int ok = 0;
      VexaError ignored;
      vexa_class_signature_is_assignable_from(dc, ic, &ok, &ignored);
      vexa_error_cleanup(&ignored);
      result = ok != 0;
    }
  }
  if (inflated) vexa_metadata_free_type(inflated);
  return result;
}

bool is_collection_array_interface(VexaClass* iface) {
  static const char* const names[] = {"IEnumerable`1", "ICollection`1", "IList`1", "IReadOnlyList`1",
                                      "IReadOnlyCollection`1"};
  // The image is compared as well as the name, so a user type with the same namespace and name
  // doesn't count.
  if (iface->image != vexa_get_corlib() || strcmp(iface->name_space, "System.Collections.Generic") != 0) return false;
  for (const char* n : names)
    if (!strcmp(iface->name, n)) return true;
  return false;
}

// What the caller knows about the slot to be filled. `new_slot_required` protects a filled slot:
// it may be taken just when the class declares the interface itself and the method is marked as a
// new slot. `variant` also admits a return type that can merely stand for the declared one.
struct Options {
  bool new_slot_required, explicitly_implemented, slot_empty, variant;
};

// Decides whether `cm` can implement the interface method `im`. False means either no match or an
// unreadable signature; in the second case `klass` has been marked as failed, so the caller has to
// look at the class to tell them apart.
bool check_interface_method_override(VexaClass* klass, VexaMethod* im, VexaMethod* cm, Options o) {
  VexaError error;
  auto unresolvable = [&]() {
    vexa_error_cleanup(&error);
    vexa_class_set_type_load_failure(klass, "Could not resolve the signature of a virtual method");
    return false;
  };
  // Different names can match just for arrays, whose helper methods carry the interface in their
  // name, such as `System.Collections.Generic.ICollection`1.get_Count`. Such a match needs equal
  // signatures and skips the access and slot tests below.
  if (strcmp(im->name, cm->name) != 0) {
    if (!klass->rank || !o.new_slot_required || !is_collection_array_interface(im->klass)) return false;
    std::string expected = std::string(im->klass->name_space) + "." + im->klass->name + "." + im->name;
    if (expected != cm->name) return false;
    VexaMethodSignature* a = sig_of(cm, &error);
    VexaMethodSignature* b = a ? sig_of(im, &error) : nullptr;
    if (!a || !b) return unresolvable();
    return vexa_metadata_signature_equal(a, b);
  }
  // Matching by name takes public methods alone; a method of other access needs an explicit
  // override.
  if ((cm->flags & VEXA_METHOD_ATTR_ACCESS_MASK) != VEXA_METHOD_ATTR_PUBLIC) return false;
  // Example: a slot already holds an inherited implementation. If the class merely inherits the
  // interface, a method of the same name doesn't take the slot. If it lists the interface again
  // and the method is a new slot, it does.
  if (o.new_slot_required && !o.slot_empty && !(o.explicitly_implemented && has(cm->flags, VEXA_METHOD_ATTR_NEW_SLOT)))
    return false;
  VexaMethodSignature* a = sig_of(cm, &error);
  VexaMethodSignature* b = a ? sig_of(im, &error) : nullptr;
  if (!a || !b) return unresolvable();
  if (vexa_metadata_signature_equal(a, b)) return true;
  if (!o.variant) return false;
  bool ok = signature_is_subsumed(cm, im, &error);
  vexa_error_cleanup(&error);
  return ok;
}

// Whether the class derives from, or implements, `target` (without
// initialising anything the build is part of).
bool extends_or_implements(VexaClass* klass, VexaClass* target) {
  // `supertypes` holds the ancestor of depth d at index d - 1, so one lookup answers for classes:
  // a target of depth 2 must sit at index 1. The depth comparison keeps the index within the
  // array.
  if (!vexa_class_is_interface_like(target)) {
    VexaClass** st = klass->supertypes.load(std::memory_order_acquire);
    return st && klass->idepth >= target->idepth && target->idepth && st[target->idepth - 1] == target;
  }
  // An interface can come in at any level, so the parent chain is walked. The returned array is
  // freed here, while the classes it lists are not. A list that can't be read counts as empty.
  for (VexaClass* k = klass; k; k = k->parent) {
    VexaError error;
    GPtrArray* list = vexa_class_get_implemented_interfaces(k, &error);
    vexa_error_cleanup(&error);
    bool found = false;
    for (uint32_t i = 0; list && i < list->len && !found; i++) found = list->pdata[i] == target;
    if (list) vexaeg_g_ptr_array_free(list, 1);
    if (found) return true;
  }
  return false;
}

bool has_custom_attr_named(VexaMethod* m, const char* ns, const char* name) {
  // Attributes hang on the MethodDef row, so an inflated method is asked through its definition. A
  // method without a token, or of a dynamic image, reports no attribute.
  m = generic_definition(m);
  if (!m->token || m->klass->image->is_dynamic) return false;
  return custom_attr_methoddef_has_named(m->klass->image, m->token, ns, name);
}

// The state of one build.
struct Builder {
  VexaClass* klass = nullptr;
  // Indexed by vtable slot and sized beyond the final table; null marks a slot nobody has filled
  // yet.
  std::vector<VexaMethod*> work;
  // Declaration to the body that replaces it. Besides guiding the interface step, it drives the
  // last pass of build_general, which rewrites slots still holding an overridden method.
  std::unordered_map<VexaMethod*, VexaMethod*> override_map;
  std::unordered_map<VexaMethod*, VexaClass*> override_class_map;
  // For an interface method overridden more than once, the competing bodies, latest first. An
  // entry is dropped when a method of the class implements the declaration by name.
  std::unordered_map<VexaMethod*, std::vector<VexaMethod*>> conflict_map;
  // The next free slot. It moves past the parent's slots, the stelemref slot and the interface
  // blocks before the class's own methods draw from it.
  int cur_slot = 0;
  bool failed = false;

  // Null stands both for an empty slot and for one outside the work array.
  VexaMethod* at(int slot) { return slot >= 0 && slot < (int)work.size() ? work[slot] : nullptr; }

  // Places `body` in the slot of an interface declaration: the interface's offset in this class
  // plus the method's slot within the interface. With offset 10 and slot 2 that is entry 12. The
  // interface's methods are set up first so that `decl->slot` can be read.
  bool apply_override(VexaClass* override_class, VexaMethod* decl, VexaMethod* body) {
    vexa_class_setup_methods(decl->klass);
    int dslot = decl->slot;
    int offset = vexa_class_interface_offset(klass, decl->klass);
    if (dslot < 0 || offset < 0 || dslot + offset >= (int)work.size()) {
      vexa_class_set_type_load_failure(klass, "Method %s overrides %s, which has no slot in type %s",
                                       method_name(body).c_str(), method_name(decl).c_str(), class_name(klass).c_str());
      return false;
    }
    const int target = dslot + offset;
    // A default interface body doesn't displace a class method already in the slot. A class body
    // records the full index as its slot, while an interface body keeps its interface-relative
    // number, because other classes add their own offsets to it.
    if (!(work[target] && !of_interface(work[target]) && of_interface(body))) {
      work[target] = body;
      if (!of_interface(body)) body->slot = (int16_t)target;
    }
    // A second override of the same declaration makes a candidate list: the new body, the previous
    // one and, if it has code, the declaration itself. resolve_dim_conflicts later drops the less
    // derived and repeated ones.
    auto prev = override_map.find(decl);
    if (prev != override_map.end()) {
      std::vector<VexaMethod*> front{body, prev->second};
      if (!is_abstract(decl)) front.push_back(decl);
      auto& list = conflict_map[decl];
      list.insert(list.begin(), front.begin(), front.end());
    }
    override_map[decl] = body;
    override_class_map[decl] = override_class;
    return true;
  }
};

// The explicit overrides of `owner` (the class itself, or one of the
// interfaces it implements) must make sense; a failure is recorded on `klass`.
// A body of another type, or one that cannot stand for the declaration, would
// be called with a receiver or arguments it was not written for.
bool verify_overrides(VexaClass* klass, VexaClass* owner, VexaMethod** overrides, int onum) {
  // The array holds pairs, declaration at 2i and body at 2i + 1. The first pair that breaks a rule
  // ends the check.
  for (int i = 0; i < onum; i++) {
    VexaMethod* decl = overrides[i * 2];
    VexaMethod* body = overrides[i * 2 + 1];
    const char* why = nullptr;
    // Definitions are compared, not instances, so a body recorded on `C<T>` is accepted when the
    // owner is `C<int>`.
    if (vexa_class_get_generic_type_definition(body->klass) != vexa_class_get_generic_type_definition(owner))
      why = "Method belongs to a different class than the declared one";
    else if (has(decl->flags, VEXA_METHOD_ATTR_STATIC) != has(body->flags, VEXA_METHOD_ATTR_STATIC))
      why = "Static method can't override a non-static method and vice versa.";
    else if (!has(decl->flags, VEXA_METHOD_ATTR_STATIC) && !is_virtual(body))
      why = "Method must be virtual to override a base type";
    else if (!is_virtual(decl))
      why = "Cannot override a non virtual method in a base type";
    else if (decl->klass != owner && !extends_or_implements(owner, decl->klass))
      why = "Method overrides a class or interface that is not extended or implemented by this type";
    if (!why) continue;
    // For an interface's own override the message names both methods and the interface, as the
    // class that fails is merely one that implements it.
    if (owner == klass)
      vexa_class_set_type_load_failure(klass, "%s", why);
    else
      vexa_class_set_type_load_failure(klass, "%s (%s overrides %s in interface %s)", why, method_name(body).c_str(),
                                       method_name(decl).c_str(), class_name(owner).c_str());
    return false;
  }
  return true;
}

// An upper bound of the vtable size.
int size_bound(VexaClass* klass) {
  // One entry for the stelemref slot, one per own method, the parent's table, and the methods of
  // the interfaces of every level. With 5 own methods, a parent of 8 slots and an interface of 3
  // methods that is 1 + 5 + 8 + 3 = 17. Returns -1 after failing the class.
  int64_t bound = 1 + vexa_class_get_method_count(klass);
  if (VexaClass* parent = klass->parent) {
    vexa_class_init_internal(parent);
    vexa_class_setup_vtable(parent);
    // The parent can also lack a vtable without having failed, when its own build is still under
    // way on this thread. Its slots couldn't be copied then, so this class fails.
    if (vexa_class_has_failure(parent) || !vexa_class_get_vtable(parent)) {
      vexa_class_set_type_load_failure_caused_by(klass, parent, "Parent class failed to load");
      return -1;
    }
    bound += parent->vtable_size;
  }
  VexaClass** st = klass->supertypes.load(std::memory_order_acquire);
  // An interface listed at several levels is counted each time, which is harmless for an upper
  // bound.
  for (int level = 0; level < klass->idepth; level++) {
    VexaError error;
    GPtrArray* list = vexa_class_get_implemented_interfaces(st[level], &error);
    if (!is_ok(&error)) {
      vexa_class_set_type_load_failure(klass, "Could not resolve %s interfaces due to %s", class_name(klass).c_str(),
                                       vexa_error_get_message(&error));
      vexa_error_cleanup(&error);
      return -1;
    }
    for (uint32_t i = 0; list && i < list->len; i++) {
      auto* iface = static_cast<VexaClass*>(list->pdata[i]);
      vexa_class_setup_methods(iface);
      bound += vexa_class_get_method_count(iface);
    }
    if (list) vexaeg_g_ptr_array_free(list, 1);
  }
  // The sum is kept in 64 bits and clamped, so that the conversion to int can't overflow.
  return bound > INT32_MAX / 2 ? INT32_MAX / 2 : (int)bound;
}

// The size is stored before the pointer. A reader that gets a non-null table through the acquire
// load in vexa_class_get_vtable therefore also sees its size and entries; in the other order it
// could pair the table with a stale size.
void publish_vtable(VexaClass* klass, VexaMethod** vtable, int size) {
  __atomic_store_n(&klass->vtable_size, size, __ATOMIC_RELEASE);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  klass->vtable.store(vtable, std::memory_order_release);
}

// An instance doesn't resolve slots again: it inflates the definition's table entry by entry, so
// both have the same length and the same slot numbers.
bool build_instance_vtable(VexaClass* klass) {
  VexaClass* gtd = vexa_class_get_generic_class(klass)->container_class;
  vexa_class_setup_vtable(gtd);
  VexaMethod** def = vexa_class_get_vtable(gtd);
  if (vexa_class_has_failure(gtd) || !def) {
    vexa_class_set_type_load_failure_caused_by(klass, gtd, "Could not load generic definition");
    return false;
  }
  const int size = gtd->vtable_size;
  // An empty table still gets one entry, because a null pointer means that no vtable has been
  // built. The zeroed memory leaves the entries skipped below null.
  auto** vtable = static_cast<VexaMethod**>(vexa_class_alloc0(klass, (uint32_t)((size ? size : 1) * sizeof(VexaMethod*))));
  for (int i = 0; i < size; i++) {
    // The definition's table may have empty slots, for instance those of new abstract methods, and
    // they stay empty here.
    if (!def[i]) continue;
    VexaError error;
    vtable[i] = vexa_class_inflate_generic_method_full_checked(def[i], klass, vexa_class_get_context(klass), &error);
    if (!vtable[i]) {
      vexa_class_set_type_load_failure(klass, "VTable setup of type %s failed due to: %s", class_name(klass).c_str(),
                                       vexa_error_get_message(&error));
      vexa_error_cleanup(&error);
      return false;
    }
    // The slot is copied from the definition's method, not taken from `i`: a method can fill
    // several entries, and a default interface method keeps its interface-relative slot.
    if (vtable[i]->slot < 0) vtable[i]->slot = def[i]->slot;
  }
  // If a size was set before the build, the table has to agree with it.
  vexa_assert_text(klass->vtable_size == 0 || klass->vtable_size == size, "cur_slot == klass->vtable_size");
  // (An instance answers the dim-conflict questions from its definition.)
  publish_vtable(klass, vtable, size);
  // Methods that don't appear in the table still need their slots. The two method arrays run in
  // parallel, so entry i takes the slot of the definition's entry i, unless it already has one.
  vexa_class_setup_methods(klass);
  VexaMethod** methods = vexa_class_get_methods(klass);
  VexaMethod** gmethods = vexa_class_get_methods(gtd);
  for (uint32_t i = 0; methods && gmethods && i < vexa_class_get_method_count(klass); i++)
    if (methods[i] && methods[i]->slot == -1 && gmethods[i]) methods[i]->slot = gmethods[i]->slot;
  return true;
}

// Default-interface and explicit interface overrides.
bool apply_interface_overrides(Builder& b, VexaMethod** overrides, int onum) {
  VexaClass* klass = b.klass;
  // The interfaces' own overrides go first and the class's after them, so that the class's body
  // ends up in a slot both claim.
  const uint16_t n = __atomic_load_n(&klass->interface_offsets_count, __ATOMIC_ACQUIRE);
  for (uint16_t i = 0; i < n; i++) {
    VexaClass* ic = klass->interfaces_packed[i];
    vexa_class_setup_methods(ic);
    // Override rows belong to the definition, so its image and token are used, with the instance's
    // context to fill in type arguments.
    VexaClass* idef = vexa_class_get_generic_type_definition(ic);
    if (!idef->type_token || idef->image->is_dynamic) continue;
    VexaMethod** iover = nullptr;
    int inum = 0;
    VexaError error;
    vexa_class_get_overrides_full(idef->image, idef->type_token, &iover, &inum, vexa_class_get_context(ic), &error);
    if (!is_ok(&error)) {
      vexa_class_set_type_load_failure(klass, "Could not load list of method overrides due to %s",
                                       vexa_error_get_message(&error));
      vexa_error_cleanup(&error);
      return false;
    }
    // The interface's own overrides are checked as the class's are.
    if (!verify_overrides(klass, ic, iover, inum)) {
      vexaeg_g_free(iover);
      return false;
    }
    for (int j = 0; j < inum; j++) {
      VexaMethod* body = iover[j * 2 + 1];
      // A body still on the open definition is inflated for this interface instance, so that the
      // slot receives a method with the real type arguments.
      if (ic->class_kind == VEXA_CLASS_GINST && body->klass->class_kind == VEXA_CLASS_GTD) {
        body = vexa_class_inflate_generic_method_full_checked(body, ic, vexa_class_get_context(ic), &error);
        if (!body) {
          vexa_error_cleanup(&error);
          continue;
        }
      }
      if (!b.apply_override(ic, iover[j * 2], body)) {
        vexaeg_g_free(iover);
        return false;
      }
    }
    vexaeg_g_free(iover);
  }
  // Overrides of class methods are left for apply_class_overrides, which runs after
  // assign_own_slots and so has the last word on those slots.
  for (int i = 0; i < onum; i++)
    if (of_interface(overrides[i * 2]) && !b.apply_override(klass, overrides[i * 2], overrides[i * 2 + 1])) return false;
  return true;
}

// Tells whether the class lists the interface itself rather than just inheriting it. That decides
// whether its methods may replace an inherited implementation. A class without a parent has
// nothing to inherit from and always answers true.
bool declares_interface(VexaClass* klass, VexaClass* ic, bool* variant) {
  *variant = false;
  if (!klass->parent) return true;
  const bool ic_variant = vexa_class_has_variant_generic_params(ic);
  for (uint16_t i = 0; i < klass->interface_count; i++) {
    VexaClass* d = klass->interfaces[i];
    if (d == ic) return true;
    // A declared interface that is variant-compatible with this one counts as well. `variant` then
    // tells the caller to accept a return type that fits without being equal.
    if (ic_variant && vexa_class_is_variant_compatible(ic, d, 0)) {
      *variant = true;
      return true;
    }
  }
  return false;
}

// The class's own virtual methods by name (positions in the method list,
// ascending), so that a wide class matches each interface method against the
// few methods of its name instead of all of them.
class OwnByName {
 public:
  explicit OwnByName(const std::vector<VexaMethod*>& own) {
    // Positions are added in ascending order, which the reverse walk in fill_interface_slots
    // depends on.
    for (uint32_t i = 0; i < own.size(); i++) positions_[own[i]->name].push_back(i);
  }
  // The positions of the methods that may implement `im`, ascending: those of
  // its name and, in vectors, those named for the collection interface's method.
  std::vector<uint32_t> candidates(VexaClass* klass, VexaMethod* im) const {
    std::vector<uint32_t> out = at(im->name);
    // An array can implement the method under its plain or its qualified name. The two lists are
    // merged and sorted again, so that the last declared candidate is still tried first.
    if (klass->rank && is_collection_array_interface(im->klass)) {
      std::string qualified = std::string(im->klass->name_space) + "." + im->klass->name + "." + im->name;
      const std::vector<uint32_t> more = at(qualified);
      out.insert(out.end(), more.begin(), more.end());
      std::sort(out.begin(), out.end());
    }
    return out;
  }

 private:
  std::vector<uint32_t> at(std::string_view name) const {
    auto it = positions_.find(name);
    return it == positions_.end() ? std::vector<uint32_t>() : it->second;
  }
  // The names live as long as the methods.
  std::unordered_map<std::string_view, std::vector<uint32_t>> positions_;
};

// Fill the interface slots.
void fill_interface_slots(Builder& b, const std::vector<VexaMethod*>& own) {
  // Sources are tried in a fixed order: an explicit override by the class, its own methods by
  // name, the parent's table, the virtual methods of the ancestors, and finally the interface's
  // own body. From the parent's table on, a source is used just while the slot is empty.
  VexaClass* klass = b.klass;
  const uint16_t n = __atomic_load_n(&klass->interface_offsets_count, __ATOMIC_ACQUIRE);
  const OwnByName by_name(own);
  for (uint16_t i = 0; i < n && !b.failed; i++) {
    VexaClass* ic = klass->interfaces_packed[i];
    const int offset = klass->interface_offsets_packed[i];
    bool variant = false;
    const bool explicit_impl = declares_interface(klass, ic, &variant);
    VexaMethod** methods = vexa_class_get_methods(ic);
    for (uint32_t j = 0; methods && j < vexa_class_get_method_count(ic); j++) {
      VexaMethod* m = methods[j];
      // Methods that aren't virtual, or have no slot, take no place in the interface's block.
      if (!m || !is_virtual(m) || m->slot < 0) continue;
      const int slot = offset + m->slot;
      auto mapped = b.override_map.find(m);
      // An explicit override by a class method is final. When the mapped body is a default
      // interface method, the search goes on, because a method of the class takes precedence over
      // it.
      if (mapped != b.override_map.end() && !of_interface(mapped->second)) {
        vexa_assert_text(b.at(slot) == mapped->second, "override already in its slot");
        continue;
      }
      const std::vector<uint32_t> candidates = by_name.candidates(klass, m);
      for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        VexaMethod* cm = own[*it];
        // A slot holding a default interface method counts as empty, so a class method may replace
        // it.
        const bool empty = !b.at(slot) || of_interface(b.at(slot));
        if (!check_interface_method_override(klass, m, cm, {true, explicit_impl, empty, variant})) continue;
        // A class implementation settles a conflict between default bodies, so its entry is
        // erased; otherwise resolve_dim_conflicts would overwrite this slot. The method takes the
        // slot number only if it has none, so one that implements two interface methods keeps the
        // first.
        b.work[slot] = cm;
        if (cm->slot < 0) cm->slot = (int16_t)slot;
        b.conflict_map.erase(m);
        break;
      }
      // A false answer above may have come from an unreadable signature, which shows just in the
      // class's failure state.
      if (vexa_class_has_failure(klass)) {
        b.failed = true;
        return;
      }
      if (!b.at(slot) && klass->parent) {
        VexaMethod** pv = vexa_class_get_vtable(klass->parent);
        // The parent's table is searched from the highest slot down, with exact signatures and no
        // variance, since the parent's method wasn't written for this interface.
        for (int k = klass->parent->vtable_size - 1; k >= 0 && !b.at(slot); k--) {
          if (!pv[k] || !check_interface_method_override(klass, m, pv[k], {false, false, true, false})) continue;
          b.work[slot] = pv[k];
          if (pv[k]->slot < 0) pv[k]->slot = (int16_t)slot;
        }
      }
      for (VexaClass* a = klass->parent; a && !b.at(slot); a = a->parent) {
        vexa_class_setup_methods(a);
        void* iter = nullptr;
        while (VexaMethod* cm = vexa_class_get_virtual_methods(a, &iter)) {
          if (!check_interface_method_override(klass, m, cm, {false, false, true, false})) continue;
          // The ancestor's method may have been overridden lower down. If A declares M at slot 5
          // and B overrides it, `work[5]` holds B's M, and that one goes into the interface slot
          // instead of A's.
          b.work[slot] = cm->slot >= 0 && b.at(cm->slot) ? b.work[cm->slot] : cm;
          break;
        }
      }
      // The last resort is the interface method itself, if it has a body. An abstract one leaves
      // the slot empty for check_complete to report.
      if (!b.at(slot) && !is_abstract(m)) b.work[slot] = m;
    }
  }
}

// A concrete class implements every interface method.
bool check_complete(Builder& b) {
  VexaClass* klass = b.klass;
  // Classes with this flag bit may leave interface slots empty; build_general applies the same
  // test before its final check of the slots.
  if (vexa_class_get_flags(klass) & 0x80) return true;
  const uint16_t n = __atomic_load_n(&klass->interface_offsets_count, __ATOMIC_ACQUIRE);
  for (uint16_t i = 0; i < n; i++) {
    VexaClass* ic = klass->interfaces_packed[i];
    VexaMethod** methods = vexa_class_get_methods(ic);
    for (uint32_t j = 0; methods && j < vexa_class_get_method_count(ic); j++) {
      VexaMethod* m = methods[j];
      if (!m || !is_virtual(m) || m->slot < 0 || vexa_method_get_is_reabstracted(m)) continue;
      if (b.at(klass->interface_offsets_packed[i] + m->slot)) continue;
      // The overrides found so far are logged first, which helps to see why the missing method
      // wasn't matched.
      for (auto& [decl, body] : b.override_map)
        vexaeg_g_warning(" at slot %d: %s (%d) overrides %s (%d)", body->slot, method_name(body).c_str(), body->slot,
                         method_name(decl).c_str(), decl->slot);
      vexaeg_g_warning("no implementation for interface method %s::%s in class %s", class_name(ic).c_str(), m->name,
                       class_name(klass).c_str());
      vexa_class_set_type_load_failure(klass, "VTable setup of type %s failed", class_name(klass).c_str());
      return false;
    }
  }
  return true;
}

// The class's own virtual methods take their slots, the last declared first:
// new slots are handed out in reverse declaration order, as the interface
// slots above try the last declared candidate first.
bool assign_own_slots(Builder& b, const std::vector<VexaMethod*>& own) {
  VexaClass* klass = b.klass;
  for (auto it = own.rbegin(); it != own.rend(); ++it) {
    VexaMethod* cm = *it;
    // A method not marked as a new slot looks for the nearest ancestor method of the same name and
    // an equal signature and takes over its slot. If there is none, it falls through and gets a
    // fresh slot like a new one.
    if (!has(cm->flags, VEXA_METHOD_ATTR_NEW_SLOT)) {
      VexaError error;
      VexaMethodSignature* cs = sig_of(cm, &error);
      bool found = false, parent_failed = false;
      for (VexaClass* a = klass->parent; a && !found; a = a->parent) {
        // A failed ancestor ends the build with false; vexa_class_setup_vtable_general then
        // records a general failure on the class.
        if (vexa_class_has_failure(a)) {
          parent_failed = true;
          break;
        }
        // The method array, once set up, is walked without loading rows again.
        vexa_class_setup_methods(a);
        void* iter = nullptr;
        while (VexaMethod* pm = vexa_class_get_virtual_methods(a, &iter)) {
          if (strcmp(pm->name, cm->name) != 0) continue;
          VexaMethodSignature* ps = cs ? sig_of(pm, &error) : nullptr;
          if (!cs || !ps) {
            vexa_error_cleanup(&error);
            vexa_class_set_type_load_failure(klass, "Could not resolve the signature of a virtual method");
            return false;
          }
          if (!vexa_metadata_signature_equal(cs, ps)) continue;
          // The ancestor method may not carry its slot yet, so the lookup can build that
          // ancestor's vtable on the way.
          int slot = pm->slot >= 0 ? pm->slot : vexa_method_get_vtable_slot(pm);
          if (slot < 0) return false;
          // The covariant mark passes on to the new override, so that validate_covariant also
          // checks this method against the ancestors' return types.
          if (b.at(slot) && vexa_method_get_is_covariant_override_impl(b.work[slot])) vexa_method_set_is_covariant_override_impl(cm);
          // Needed for slots beyond the one taken here. If the parent's M sits at 7 and also in an
          // inherited interface block at 3, this method goes into 7, and the last pass of
          // build_general uses the map to replace the copy at 3.
          b.override_map[pm] = cm;
          cm->slot = (int16_t)slot;
          found = true;
          break;
        }
      }
      // An unreadable signature with no parent method of the same name is no
      // failure here; its error is released either way.
      vexa_error_cleanup(&error);
      if (parent_failed) return false;
    }
    // A new method that can still be overridden gives up any slot it got from an interface and
    // takes a fresh one, so that overriding it works apart from the interface's slot. A final one
    // may keep the interface slot, which saves an entry.
    if (has(cm->flags, VEXA_METHOD_ATTR_NEW_SLOT) && !has(cm->flags, VEXA_METHOD_ATTR_FINAL)) cm->slot = -1;
    if (cm->slot < 0) {
      if (b.cur_slot >= (int)b.work.size()) return false;
      cm->slot = (int16_t)b.cur_slot++;
    }
    // An abstract method owns its slot number but isn't written into the table here, so a fresh
    // slot of its own stays null.
    if (!is_abstract(cm)) b.work[cm->slot] = cm;
  }
  return true;
}

// Explicit overrides of class methods.
bool apply_class_overrides(Builder& b, VexaMethod** overrides, int onum) {
  VexaClass* klass = b.klass;
  for (int i = 0; i < onum; i++) {
    VexaMethod* decl = overrides[i * 2];
    VexaMethod* body = overrides[i * 2 + 1];
    if (of_interface(decl)) continue;
    // The slot of a class method is already an index into the whole table, so unlike for interface
    // methods no offset is added.
    int dslot = decl->slot >= 0 ? decl->slot : vexa_method_get_vtable_slot(decl);
    vexa_assert_text(dslot >= 0 && dslot < (int)b.work.size(), "declaration has a slot");
    VexaMethod* prev = b.work[dslot];
    b.work[dslot] = body;
    // A body marked as a new slot keeps the number it got in assign_own_slots and stands in the
    // table twice, there and in the declaration's slot.
    if (!has(body->flags, VEXA_METHOD_ATTR_NEW_SLOT)) body->slot = (int16_t)dslot;
    b.override_map[decl] = body;
    // Preserving means that every ancestor's method in this slot should lead to the new body, not
    // just the declaration. It is asked for by an attribute on the body or on an ancestor's method
    // in the slot. The nearest marked ancestor decides, and it counts only if it belongs to
    // another class than the declaration.
    bool preserve = vexa_class_setup_method_has_preserve_base_overrides_attribute(body);
    for (VexaClass* a = klass->parent; !preserve && a && dslot < a->vtable_size; a = a->parent) {
      VexaMethod* am = vexa_class_get_vtable(a)[dslot];
      if (am && vexa_class_setup_method_has_preserve_base_overrides_attribute(am)) {
        preserve = generic_definition(am)->klass != generic_definition(decl)->klass;
        break;
      }
    }
    VexaError error;
    // verify_overrides doesn't compare signatures, so a differing one is noticed here. It marks
    // the body as covariant and leaves the judgement to validate_covariant. The mark is also
    // inherited from the slot's previous method, since a body equal to its declaration may still
    // have to fit a stricter return type in between.
    if (prev && vexa_method_get_is_covariant_override_impl(prev)) {
      vexa_method_set_is_covariant_override_impl(body);
    } else {
      VexaMethodSignature* ds = sig_of(decl, &error);
      VexaMethodSignature* bs = ds ? sig_of(body, &error) : nullptr;
      vexa_error_cleanup(&error);
      if (ds && bs && !vexa_metadata_signature_equal(ds, bs)) vexa_method_set_is_covariant_override_impl(body);
    }
    // Mapping each ancestor's method lets the last pass of build_general also redirect copies of
    // them in other slots.
    for (VexaClass* a = klass->parent; preserve && a && dslot < a->vtable_size; a = a->parent)
      if (VexaMethod* am = vexa_class_get_vtable(a)[dslot]) b.override_map[am] = body;
  }
  return true;
}

// Covariant overrides must really subsume what they override.
bool validate_covariant(Builder& b) {
  VexaClass* klass = b.klass;
  // A covariant override replaces an inherited method, so the slots beyond the parent's table need
  // no check.
  const int parent_size = klass->parent ? klass->parent->vtable_size : 0;
  for (int slot = 0; slot < parent_size; slot++) {
    VexaMethod* impl = b.work[slot];
    if (!impl || impl->klass != klass || !vexa_method_get_is_covariant_override_impl(impl)) continue;
    // Neighbouring ancestors often share the same method in a slot; remembering the last one
    // avoids checking it again.
    VexaMethod* last = nullptr;
    // The nearest ancestor isn't enough, nor is the declaration. If A's method returns `object`
    // and B's override returns `string`, an override in C returning `object` fits A but fails
    // against B, whose callers expect a string.
    for (VexaClass* a = klass->parent; a && slot < a->vtable_size; a = a->parent) {
      VexaMethod* am = vexa_class_get_vtable(a)[slot];
      if (!am || am == last) continue;
      last = am;
      VexaError error;
      if (signature_is_subsumed(impl, am, &error)) continue;
      // A set error means that a signature couldn't be read; without one, the types themselves
      // don't fit.
      std::string why = is_ok(&error) ? "but with an incompatible signature" : vexa_error_get_message(&error);
      vexa_error_cleanup(&error);
      vexa_class_set_type_load_failure(klass, "Method '%s' overrides method '%s', %s", method_name(impl).c_str(),
                                       method_name(am).c_str(), why.c_str());
      return false;
    }
  }
  return true;
}

// Default-interface-method conflicts.
void resolve_dim_conflicts(Builder& b) {
  VexaClass* klass = b.klass;
  GSList* conflicts = nullptr;
  for (auto& [decl, candidates] : b.conflict_map) {
    std::vector<VexaMethod*> keep;
    // A candidate is dropped when another one's type derives from or implements its type. Say I2
    // and I3 both extend I1 and override I1.M: I1's body goes, the other two remain and conflict.
    // If I4 extends both and overrides M as well, its body alone remains.
    for (VexaMethod* c : candidates) {
      bool less_derived = false;
      for (VexaMethod* o : candidates)
        if (o != c && o->klass != c->klass && vexa_class_is_assignable_from_internal(c->klass, o->klass)) less_derived = true;
      // The same body can be listed twice, as each further override adds the previous one again,
      // and mustn't be counted as a conflict with itself.
      if (!less_derived && std::find(keep.begin(), keep.end(), c) == keep.end()) keep.push_back(c);
    }
    if (keep.size() >= 2) {
      // An unresolved conflict doesn't fail the class. It is recorded under the method's
      // definition and the slot is left as it is.
      conflicts = vexaeg_g_slist_prepend(conflicts, generic_definition(decl));
      continue;
    }
    int offset = vexa_class_interface_offset(klass, decl->klass);
    // A single survivor takes the slot, which may have held a less derived body until now.
    if (offset >= 0 && decl->slot >= 0) b.work[offset + decl->slot] = keep.empty() ? nullptr : keep[0];
  }
  if (conflicts) {
    // The list and the flag that announces it are set under one hold of the lock. The list isn't
    // freed here, as the class keeps it.
    vexa_loader_lock();
    vexa_class_set_dim_conflicts(klass, conflicts);
    vexa_class_put_flag2(klass, VEXA_CLASS_HAS_DIM_CONFLICTS, true);
    vexa_loader_unlock();
  }
}

void dump_vtable(VexaClass* klass, VexaMethod** vtable, int size) {
  printf("VTable %s (vtable entries = %d, interfaces = %d)\n", class_name(klass).c_str(), size,
         klass->interface_offsets_count);
  for (int i = 0; i < size; i++) {
    // The first number is the table index, the second the method's own slot. They differ for a
    // method that fills several slots and for a default interface method, whose slot counts within
    // its interface.
    if (vtable[i]) printf("  slot assigned: %03d, slot index: %03d %s\n", i, vtable[i]->slot, method_name(vtable[i]).c_str());
    else printf("  slot assigned: %03d, <null>\n", i);
  }
}

// The class's own virtual methods, in iteration order. The iteration over
// metadata rows ends at a method that cannot be loaded; the build cannot go on
// without it (it would have no slot), so its load error fails the class.
bool collect_own_virtual_methods(VexaClass* klass, std::vector<VexaMethod*>& own) {
  // Without a method array the iteration reads metadata rows and may stop early, so its result has
  // to be counted against the table. With an array, the class's failure state is enough.
  const bool from_rows = !vexa_class_get_methods(klass) && klass->type_token && !klass->image->is_dynamic &&
                         (klass->class_kind == VEXA_CLASS_DEF || klass->class_kind == VEXA_CLASS_GTD);
  void* iter = nullptr;
  while (VexaMethod* m = vexa_class_get_virtual_methods(klass, &iter)) own.push_back(m);
  if (!from_rows) return !vexa_class_has_failure(klass);
  const uint32_t first = vexa_class_get_first_method_idx(klass);
  // Reads the flags column directly, so that a method which can't be loaded is still counted.
  auto is_virtual_row = [&](uint32_t i) {
    return (vexa_metadata_decode_table_row_col(klass->image, VEXA_TABLE_METHOD, (int)(first + i), VEXA_METHOD_FLAGS) &
            VEXA_METHOD_ATTR_VIRTUAL) != 0;
  };
  size_t rows = 0;
  for (uint32_t i = 0; i < vexa_class_get_method_count(klass); i++) rows += is_virtual_row(i);
  if (rows == own.size()) return true;
  // Some virtual row is missing. The rows are loaded one by one to find the one that fails and to
  // report its error.
  for (uint32_t i = 0; i < vexa_class_get_method_count(klass); i++) {
    if (!is_virtual_row(i)) continue;
    VexaError error;
    // The row index counts from 0 and the token's row from 1: with `first` 10 and `i` 2, the token
    // is 0x0600000D.
    if (vexa_get_method_checked(klass->image, 0x06000000u | (first + i + 1), klass, nullptr, &error)) continue;
    vexa_class_set_type_load_failure(klass, "Could not load method %u due to %s", i, vexa_error_get_message(&error));
    vexa_error_cleanup(&error);
    return false;
  }
  return true;
}

// The order of the steps matters: the parent's table and the interface offsets come first, then
// interface slots, own slots and explicit class overrides, and after these the rewriting by
// override_map and the conflicts. False may come back without a failure on the class, which
// vexa_class_setup_vtable_general makes up for.
bool build_general(VexaClass* klass, VexaMethod** overrides, int onum) {
  if (!verify_overrides(klass, klass, overrides, onum)) return false;
  int bound = size_bound(klass);
  if (bound < 0) return false;
  Builder b;
  b.klass = klass;
  // For a vector whose parent has 6 slots, stelemref takes slot 6 when needed and the interface
  // blocks start at 7. If they fill 4 slots, the class's own new methods begin at 11.
  b.cur_slot = klass->parent ? klass->parent->vtable_size : 0;
  const int stelemref_slot = vexa_class_setup_need_stelemref_method(klass) ? b.cur_slot++ : -1;
  int after = vexa_class_setup_interface_offsets_internal(klass, b.cur_slot, VEXA_SETUP_ITF_OFFSETS_OVERWRITE);
  if (after < 0) return false;
  b.cur_slot = after;
  // An instance copies its slots from the definition but needs interface offsets of its own, so it
  // branches off after they are set.
  if (klass->class_kind == VEXA_CLASS_GINST) return build_instance_vtable(klass);
  // The estimate is raised to fit the real end of the interface blocks plus one slot for each
  // method, so that handing out own slots can't run past the array.
  bound = std::max(bound, after + (int)vexa_class_get_method_count(klass) + 1);
  b.work.assign((size_t)bound, nullptr);
  if (klass->parent) {
    // size_bound has made sure that the parent's table exists.
    VexaMethod** pv = vexa_class_get_vtable(klass->parent);
    std::copy(pv, pv + klass->parent->vtable_size, b.work.begin());
  }
  if (stelemref_slot >= 0) {
    VexaMethod* wrapper = vexa_marshal_get_virtual_stelemref(klass);
    // The wrapper may already have a slot from another array type, and it has to be the same
    // number here.
    if (wrapper->slot < 0) wrapper->slot = (int16_t)stelemref_slot;
    vexa_assert_text(wrapper->slot == stelemref_slot, "stelemref wrapper slot");
    b.work[stelemref_slot] = wrapper;
  }
  if (!apply_interface_overrides(b, overrides, onum)) return false;
  std::vector<VexaMethod*> own;
  if (!collect_own_virtual_methods(klass, own)) return false;
  fill_interface_slots(b, own);
  if (b.failed || !check_complete(b)) return false;
  if (!assign_own_slots(b, own) || !apply_class_overrides(b, overrides, onum) || !validate_covariant(b)) return false;
  // Slots copied from the parent, or filled from an ancestor, may still hold a method that this
  // class overrides. The map is followed one step for each entry.
  for (VexaMethod*& m : b.work) {
    auto it = m ? b.override_map.find(m) : b.override_map.end();
    if (it != b.override_map.end()) m = it->second;
  }
  resolve_dim_conflicts(b);
  vexa_assert_text(b.cur_slot <= (int)b.work.size(), "cur_slot within the size bound");
  // Slot numbers are stored in the 16-bit `slot` field of the method record, where a larger index
  // would wrap to a negative number.
  if (b.cur_slot > INT16_MAX) {
    vexa_class_set_type_load_failure(klass, "VTable of type %s has %d slots, more than 32767",
                                     class_name(klass).c_str(), b.cur_slot);
    return false;
  }
  // Without the flag bit, every slot needs a method that is either not abstract or marked as
  // re-abstracted. An empty slot fails as well and is reported as "none".
  if (!(vexa_class_get_flags(klass) & 0x80)) {
    for (int i = 0; i < b.cur_slot; i++) {
      VexaMethod* m = b.work[i];
      if (m && (!is_abstract(m) || vexa_method_get_is_reabstracted(m))) continue;
      vexa_class_set_type_load_failure(klass, "Type %s has invalid vtable method slot %d with method %s",
                                       class_name(klass).c_str(), i, method_name(m).c_str());
      return false;
    }
  }
  vexa_assert_text(klass->vtable_size == 0 || klass->vtable_size == b.cur_slot, "cur_slot == klass->vtable_size");
  VexaClass* parent = klass->parent;
  VexaMethod** vtable = nullptr;
  // A class that changes nothing shares its parent's array, which saves memory. A published table
  // therefore mustn't be changed in place, as descendants may be using it too.
  if (parent && parent->vtable_size == b.cur_slot &&
      std::equal(b.work.begin(), b.work.begin() + b.cur_slot, vexa_class_get_vtable(parent))) {
    vtable = vexa_class_get_vtable(parent);
  } else {
    vtable = static_cast<VexaMethod**>(vexa_class_alloc0(klass, (uint32_t)((b.cur_slot ? b.cur_slot : 1) * sizeof(VexaMethod*))));
    std::copy(b.work.begin(), b.work.begin() + b.cur_slot, vtable);
  }
  publish_vtable(klass, vtable, b.cur_slot);
  if (vexa_print_vtable) dump_vtable(klass, vtable, b.cur_slot);
  return true;
}

}  // namespace

extern "C" {

// Null until publish_vtable has run. The acquire load pairs with its release store, so the entries
// can be read without a lock.
VexaMethod** vexa_class_get_vtable(VexaClass* klass) { return klass->vtable.load(std::memory_order_acquire); }

void vexa_class_setup_vtable(VexaClass* klass) { vexa_class_setup_vtable_full(klass, nullptr); }

void vexa_class_setup_vtable_full(VexaClass* klass, GList*) {
  // The fast path for a finished table takes no lock. An interface has no table of its own and
  // just gets its methods set up.
  if (vexa_class_get_vtable(klass)) return;
  if (vexa_class_is_interface_like(klass)) {
    vexa_class_setup_methods(klass);
    return;
  }
  if (vexa_class_has_failure(klass)) return;
  // The class is already being built further up on this thread. Returning cuts the recursion and
  // leaves the caller without a vtable for now.
  if (std::find(vtables_in_setup.begin(), vtables_in_setup.end(), klass) != vtables_in_setup.end()) return;
  vexa_loader_lock();
  // Another thread may have finished the table while this one waited for the lock.
  if (vexa_class_get_vtable(klass)) {
    vexa_loader_unlock();
    return;
  }
  // Pushed before the constraint check and the loading of overrides, as both can lead back to this
  // class. No return lies between here and the pop, so the last entry is this class again when it
  // is removed.
  vtables_in_setup.push_back(klass);
  bool ok = klass->class_kind != VEXA_CLASS_GINST || vexa_class_check_vtable_constraints(klass, nullptr);
  VexaMethod** overrides = nullptr;
  int32_t onum = 0;
  VexaClass* def = vexa_class_get_generic_type_definition(klass);
  if (ok && def->type_token && !def->image->is_dynamic) {
    // Override rows are read in the type arguments of the instance, or in the definition's own
    // parameters; a class that isn't generic needs no context.
    VexaGenericContext* context = klass->class_kind == VEXA_CLASS_GINST
                                      ? vexa_class_get_context(klass)
                                      : (klass->class_kind == VEXA_CLASS_GTD ? &vexa_class_get_generic_container(klass)->context
                                                                              : nullptr);
    VexaError error;
    vexa_class_get_overrides_full(def->image, def->type_token, &overrides, &onum, context, &error);
    if (!is_ok(&error)) {
      vexa_class_set_type_load_failure(klass, "Could not load list of method overrides due to %s",
                                       vexa_error_get_message(&error));
      vexa_error_cleanup(&error);
      ok = false;
    }
  }
  if (ok) vexa_class_setup_vtable_general(klass, overrides, onum, nullptr);
  vexaeg_g_free(overrides);
  vtables_in_setup.pop_back();
  vexa_loader_unlock();
}

void vexa_class_setup_vtable_general(VexaClass* klass, VexaMethod** overrides, int onum, GList*) {
  // Some steps give up with a plain false. Recording a failure here keeps the class from looking
  // merely unbuilt, while a more precise message set earlier is kept.
  if (build_general(klass, overrides, onum) || vexa_class_has_failure(klass)) return;
  vexa_class_set_type_load_failure(klass, "VTable setup of type %s failed", class_name(klass).c_str());
}

// Builds the tables an instance depends on, its definition's and those of its generic arguments,
// so that a failure in one of them fails the instance. For a class that isn't generic it simply
// builds that class's table.
int vexa_class_check_vtable_constraints(VexaClass* klass, GList*) {
  VexaGenericClass* gclass = vexa_class_get_generic_class(klass);
  if (!gclass) {
    vexa_class_setup_vtable(klass);
    return !vexa_class_has_failure(klass);
  }
  VexaClass* gtd = gclass->container_class;
  vexa_class_setup_vtable(gtd);
  if (vexa_class_has_failure(gtd)) {
    vexa_class_set_type_load_failure(klass, "Failed to load generic definition vtable");
    return 0;
  }
  VexaGenericInst* inst = gclass->context.class_inst;
  for (uint32_t i = 0; i < inst->type_argc; i++) {
    VexaType* arg = inst->type_argv[i];
    if (arg->type != VEXA_TYPE_GENERICINST) continue;
    VexaClass* arg_def = arg->data.generic_class->container_class;
    auto derives = [](VexaClass* k, VexaClass* ancestor_def) {
      for (VexaClass* p = k; p; p = p->parent)
        if (vexa_class_get_generic_type_definition(p) == ancestor_def) return true;
      return false;
    };
    // An argument related to the definition by inheritance is skipped, since its build would lead
    // back here. With `class Node<T> : Base<Node<T>>`, setting up `Base<Node<int>>` must not first
    // demand the table of `Node<int>`, which needs `Base<Node<int>>` as its parent.
    if (derives(arg_def, gtd) || derives(gtd, arg_def)) continue;
    VexaClass* ak = vexa_class_from_vexa_type_internal(arg);
    vexa_class_setup_vtable(ak);
    if (vexa_class_has_failure(ak)) {
      vexa_class_set_type_load_failure(klass, "Failed to load generic parameter %u", i);
      return 0;
    }
  }
  return 1;
}

int vexa_class_setup_need_stelemref_method(VexaClass* klass) {
  // Storing into an array of references needs a type check, so `string[]` gets the slot and
  // `int[]` doesn't.
  return klass->rank == 1 && vexa_type_is_reference(&klass->element_class->byval_arg);
}

int vexa_class_setup_method_has_preserve_base_overrides_attribute(VexaMethod* method) {
  return has_custom_attr_named(method, "System.Runtime.CompilerServices", "PreserveBaseOverridesAttribute");
}

// A slot of -1 means not assigned yet. The loop builds the class's vtable, which normally fills it
// in, and otherwise follows the definition. The result is -1 if the class failed to load.
int vexa_method_get_vtable_slot(VexaMethod* method) {
  while (method->slot == -1) {
    vexa_class_setup_vtable(method->klass);
    if (vexa_class_has_failure(method->klass)) return -1;
    if (method->slot != -1) break;
    // A generic method inflated in a class that isn't an instance has no entry of its own in that
    // class, so the search moves on to its declaring method.
    if (method->klass->class_kind != VEXA_CLASS_GINST) {
      vexa_assert_text(vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED), "method->is_inflated");
      method = reinterpret_cast<VexaMethodInflated*>(method)->declaring;
      continue;
    }
    // In a generic instance the method is found by position, and the definition's method at the
    // same position gives the slot. It is stored in the record, so the next call returns at once.
    VexaClass* klass = method->klass;
    vexa_class_setup_methods(klass);
    VexaMethod** methods = vexa_class_get_methods(klass);
    vexa_assert_text(methods != nullptr, "klass_methods");
    const uint32_t count = vexa_class_get_method_count(klass);
    uint32_t i = 0;
    while (i < count && methods[i] != method) i++;
    vexa_assert_text(i < count, "i < mcount");
    VexaMethod** gmethods = vexa_class_get_methods(vexa_class_get_generic_class(klass)->container_class);
    vexa_assert_text(gmethods != nullptr, "m_class_get_methods (gklass)");
    method->slot = gmethods[i]->slot;
    vexa_assert_text(method->slot != -1, "method->slot != -1");
  }
  return method->slot;
}

int vexa_method_get_vtable_index(VexaMethod* method) {
  if (vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED) && is_virtual(method)) {
    VexaMethod* declaring = reinterpret_cast<VexaMethodInflated*>(method)->declaring;
    // The inflations of a generic method share the slot of their definition, so `M<int>` and
    // `M<string>` both answer with the slot of `M<T>`.
    if (vexa_method_has_bit(declaring, VEXA_METHOD_IS_GENERIC)) return vexa_method_get_vtable_slot(declaring);
  }
  return vexa_method_get_vtable_slot(method);
}

}  // extern "C"
