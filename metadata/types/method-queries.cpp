// Questions about a class's methods and vtable: methods by name, the type
// initialiser, the finaliser and the default constructor, vtable entries,
// the method a virtual method overrides, and the runtime handle an ldtoken
// instruction loads. Each query sets up only what it needs (methods, vtable)
// and answers null (or -1) for what is not there; the fatal checks guard
// states valid metadata cannot produce.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/types/class-queries.h"
#include "metadata/loader/domain.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/image/image.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/image/metadata-update.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/dynamic-image-lookup.h"
#include "metadata/types/runtime-callbacks.h"
#include "utils/assert-text.h"
#include "utils/suspend-policy.h"

namespace {

// Answers from the cheapest source available: metadata rows or cached class information where
// possible, otherwise the class's method array or vtable. For a generic instance, the method is
// typically found on the definition and inflated with the instance's context, the instance itself
// being passed as the wanted class. The base-method search climbs parents as a pair of definition
// and context, and turns the pair back into a class before reading its vtable. Token loading
// branches on the token's table and reports the handle's class beside the handle. Failures go to
// the caller's error or, in the asserting lookups, stop the process.
bool methods_set_up(VexaClass* klass) { return vexa_class_get_methods(klass) != nullptr; }

// Stops the process when a lookup that valid metadata cannot fail did fail.
void assert_lookup_ok(VexaError* error, const char* function, const char* what) {
  if (is_ok(error)) return;
  vexaeg_assertion_message("* Assertion at %s:%d, condition `%s' not met, function:%s, %s, due to %s\n", __FILE__,
                           __LINE__, "is_ok (error)", function, what, vexa_error_get_message(error));
}

// Comparing the first characters avoids the strcmp call when they differ. Two empty names match,
// as both start with the terminator.
bool name_matches(const char* a, const char* b) { return a[0] == b[0] && strcmp(a, b) == 0; }

// The scan of a class's set-up methods of the name search.
VexaMethod* scan_methods(VexaClass* klass, const char* name, int param_count, int flags, VexaError* error) {
  vexa_class_setup_methods(klass);
  VexaMethod** methods = vexa_class_get_methods(klass);
  // A class without a method array counts as having none, so the scan falls through to the update
  // lookup.
  const uint32_t count = methods ? vexa_class_get_method_count(klass) : 0;
  for (uint32_t i = 0; i < count; i++) {
    VexaMethod* m = methods[i];
    if (!m || !name_matches(m->name, name)) continue;
    // A count of -1 accepts any number of parameters and so parses no signatures. Otherwise a
    // signature that fails to parse ends the whole search with its error, even if a later method
    // would match.
    if (param_count != -1) {
      VexaMethodSignature* sig = vexa_method_signature_checked(m, error);
      if (!sig) return nullptr;
      if (sig->param_count != param_count) continue;
    }
    // Every requested bit must be present, so 0 accepts any method. The first match in array order
    // wins.
    if ((m->flags & flags) == flags) return m;
  }
  if (klass->image->has_updates && vexa_class_has_metadata_update_info(klass))
    return vexa_metadata_update_find_method_by_name(klass, name, param_count, flags, error);
  return nullptr;
}

// The method of a MethodDef token in an image, loaded for a class.
VexaMethod* method_of_token(VexaImage* image, uint32_t token, VexaClass* klass, const char* function,
                            const char* what) {
  VexaError error;
  // The local error needs no set-up here, because the callee initialises it first.
  VexaMethod* m = vexa_get_method_checked(image, token, klass, nullptr, &error);
  assert_lookup_ok(&error, function, what);
  return m;
}

// The context of a generic instance, or of a definition's canonical instance.
VexaGenericContext* own_context(VexaClass* klass) {
  // The result points into the instance. For a definition, the canonical instance supplies a
  // context, so parents can be inflated in the same way for both kinds of class.
  if (klass->class_kind == VEXA_CLASS_GINST) return vexa_class_get_context(klass);
  if (klass->class_kind != VEXA_CLASS_GTD) return nullptr;
  VexaType* canonical = vexa_class_gtd_get_canonical_inst(klass);
  vexa_assert(canonical->type == VEXA_TYPE_GENERICINST);
  return &canonical->data.generic_class->context;
}

// Replaces an open parent by its inflation with the context, then a generic
// instance by its definition and its own context.
bool step_to_parent(VexaClass*& klass, VexaGenericContext*& context, VexaClass* parent, VexaError* error) {
  // With D<T> deriving from B<T> and the context [int], the parent B<T> becomes B<int>, and the
  // pair ends as the definition B with the context [int]. On failure both references keep their
  // old values.
  if (vexa_class_is_open_constructed_type(&parent->byval_arg)) {
    parent = vexa_class_inflate_generic_class_checked(parent, context, error);
    if (!parent) return false;
    // The arguments are now part of the parent, so the old context must not be applied a second
    // time.
    context = nullptr;
  }
  if (parent->class_kind == VEXA_CLASS_GINST) {
    context = vexa_class_get_context(parent);
    parent = vexa_class_get_generic_class(parent)->container_class;
  }
  klass = parent;
  return true;
}

// Returns the first method in array order that carries the slot, or null. It finds methods by
// their own slot number, without reading the vtable.
VexaMethod* first_method_of_slot(VexaClass* klass, int slot) {
  vexa_class_setup_methods(klass);
  VexaMethod** methods = vexa_class_get_methods(klass);
  const uint32_t count = methods ? vexa_class_get_method_count(klass) : 0;
  for (uint32_t i = 0; i < count; i++)
    if (methods[i] && methods[i]->slot == slot) return methods[i];
  return nullptr;
}

// The caller must have checked the row, which is read at row minus 1. A MemberRef names either a
// field or a method, and a field signature starts with the byte 0x06. An empty or unreadable
// signature counts as not a field.
bool is_memberref_field(VexaImage* image, uint32_t row) {
  uint32_t length = 0;
  const char* blob = vexa_metadata_blob_heap_bounded(
      image, vexa_metadata_decode_table_row_col(image, VEXA_TABLE_MEMBERREF, (int)row - 1, VEXA_MEMBERREF_SIGNATURE),
      &length);
  return blob && length && (uint8_t)blob[0] == 0x06;
}

void* ldtoken_type(VexaImage* image, uint32_t token, VexaClass** handle_class, VexaGenericContext* context,
                   VexaError* error) {
  if (handle_class) *handle_class = vexa_defaults.typehandle_class;
  VexaType* type = vexa_type_get_checked(image, token, context, error);
  if (!type) return nullptr;
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  // The class is initialised here so that a broken type is reported through the error instead of
  // being returned as a handle.
  vexa_class_init_internal(klass);
  if (vexa_class_has_failure(klass)) {
    vexa_error_set_for_class_failure(error, klass);
    return nullptr;
  }
  return type;
}

void* ldtoken_fielddef(VexaImage* image, uint32_t token, VexaClass** handle_class, VexaGenericContext* context,
                       VexaError* error) {
  // The field's row gives the type row that owns it, which is rebuilt as a TypeDef token: owner
  // row 3 becomes 0x02000003. The context is applied to that class, so the field is looked up on
  // the inflated class when there is one.
  uint32_t type_row = vexa_metadata_typedef_from_field(image, token & 0xFFFFFF);
  if (!type_row) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Bad ldtoken %x", token);
    return nullptr;
  }
  if (handle_class) *handle_class = vexa_defaults.fieldhandle_class;
  VexaClass* klass = vexa_class_get_and_inflate_typespec_checked(image, 0x02000000u | type_row, context, error);
  if (!klass) return nullptr;
  vexa_class_init_internal(klass);
  return vexa_class_get_field(klass, token);
}

}  // namespace

extern "C" {

VexaMethod* vexa_class_get_method_from_name_checked(VexaClass* klass, const char* name, int param_count, int flags,
                                                    VexaError* error) {
  error_init(error);
  vexa_class_init_internal(klass);
  // An instance without a method array borrows the definition's answer instead of building its
  // own. An image with updates always takes this route for instances, even when the array exists.
  if (klass->class_kind == VEXA_CLASS_GINST && (!methods_set_up(klass) || klass->image->has_updates)) {
    VexaClass* gtd = vexa_class_get_generic_class(klass)->container_class;
    VexaMethod* m = vexa_class_get_method_from_name_checked(gtd, name, param_count, flags, error);
    if (!m) return nullptr;
    // The instance is passed as the hint so the inflated method can refer to this very class
    // object.
    return vexa_class_inflate_generic_method_full_checked(m, klass, vexa_class_get_context(klass), error);
  }
  // A class loaded from metadata can be searched by its rows without creating its method array.
  // Instances, dynamic images and classes without a type token fall through to the scan.
  if (klass->class_kind != VEXA_CLASS_GINST && !methods_set_up(klass) && klass->type_token &&
      !klass->image->is_dynamic)
    return vexa_find_method_in_metadata(klass, name, param_count, flags);
  return scan_methods(klass, name, param_count, flags, error);
}

// Null covers both a missing method and a failed lookup, since the error is discarded. The lookup
// runs inside a GC-unsafe region, which must be left with the same cookie and stack data it was
// entered with.
VexaMethod* vexa_class_get_method_from_name(VexaClass* klass, const char* name, int param_count) {
  VEXA_STACKDATA(stackdata);
  void* cookie = vexa_threads_enter_gc_unsafe_region_internal(&stackdata);
  VexaError error;
  VexaMethod* m = vexa_class_get_method_from_name_checked(klass, name, param_count, 0, &error);
  vexa_error_cleanup(&error);
  vexa_threads_exit_gc_unsafe_region_internal(cookie, &stackdata);
  return m;
}

// Dynamic images go straight to the search by name; the flag and the cached information are used
// only for other images. The parameter count of -1 keeps the search from parsing signatures.
VexaMethod* vexa_class_get_cctor(VexaClass* klass) {
  static const char fn[] = "vexa_class_get_cctor";
  VexaError error;
  if (klass->image->is_dynamic) {
    VexaMethod* m = vexa_class_get_method_from_name_checked(klass, ".cctor", -1, VEXA_METHOD_ATTR_SPECIAL_NAME, &error);
    assert_lookup_ok(&error, fn, "Could not lookup class cctor in dynamic image");
    return m;
  }
  vexa_class_init_internal(klass);
  // The flag is read after initialisation, and a class without it is answered without any search.
  if (!vexa_class_test_flag2(klass, VEXA_CLASS_HAS_CCTOR)) return nullptr;
  // The definition finds the initialiser, and the result is mapped back to this instance. The
  // recursion goes one level deep, because a definition is not itself an instance.
  if (klass->class_kind == VEXA_CLASS_GINST && !methods_set_up(klass)) {
    VexaClass* gtd = vexa_class_get_generic_class(klass)->container_class;
    VexaMethod* def = vexa_class_get_cctor(gtd);
    if (!def) return nullptr;
    VexaMethod* m = vexa_class_get_inflated_method(klass, def, &error);
    assert_lookup_ok(&error, fn, "Could not lookup inflated class cctor");
    return m;
  }
  VexaCachedClassInfo cached;
  if (vexa_class_get_cached_class_info(klass, &cached))
    return method_of_token(klass->image, cached.cctor_token, klass, fn, "Could not lookup class cctor from cached metadata");
  VexaMethod* m = vexa_class_get_method_from_name_checked(klass, ".cctor", -1, VEXA_METHOD_ATTR_SPECIAL_NAME, &error);
  assert_lookup_ok(&error, fn, "Could not lookup class cctor");
  return m;
}

// The initialiser does not need to be run on behalf of itself, so a caller that is the initialiser
// gets 0.
int vexa_class_needs_cctor_run(VexaClass* klass, VexaMethod* caller) {
  VexaMethod* cctor = vexa_class_get_cctor(klass);
  return cctor && cctor != caller;
}

int vexa_class_has_finalizer(VexaClass* klass) {
  vexa_class_setup_has_finalizer(klass);
  return vexa_class_test_flag2(klass, VEXA_CLASS_HAS_FINALIZE);
}

VexaMethod* vexa_class_get_finalizer(VexaClass* klass) {
  if (!vexa_class_test_flag(klass, VEXA_CLASS_INITED)) vexa_class_init_internal(klass);
  if (!vexa_class_has_finalizer(klass)) return nullptr;
  VexaCachedClassInfo cached;
  // The cached token comes with its own image, which need not be the class's. The class is
  // therefore left null and resolved from the token.
  if (vexa_class_get_cached_class_info(klass, &cached))
    return method_of_token(cached.finalize_image, cached.finalize_token, nullptr, "vexa_class_get_finalizer",
                           "Could not lookup finalizer from cached metadata");
  vexa_class_setup_vtable(klass);
  VexaMethod** vtable = vexa_class_get_vtable(klass);
  // The finaliser is whatever the vtable holds in Object's finalize slot, so an inherited override
  // is found too. An unknown slot or a short vtable gives null.
  const int slot = vexa_class_get_object_finalize_slot();
  return vtable && slot >= 0 && slot < klass->vtable_size ? vtable[slot] : nullptr;
}

// Returns 1 for the first instance constructor without parameters, and 0 for a class that failed
// to load. A constructor whose signature cannot be parsed is passed over, and its error is
// dropped.
int vexa_class_has_default_constructor(VexaClass* klass, int public_only) {
  vexa_class_setup_methods(klass);
  VexaMethod** methods = vexa_class_get_methods(klass);
  if (vexa_class_has_failure(klass) || !methods) return 0;
  const uint16_t special = VEXA_METHOD_ATTR_SPECIAL_NAME | VEXA_METHOD_ATTR_RT_SPECIAL_NAME;
  for (uint32_t i = 0; i < vexa_class_get_method_count(klass); i++) {
    VexaMethod* m = methods[i];
    if (!m || (m->flags & special) != special || (m->flags & VEXA_METHOD_ATTR_STATIC)) continue;
    if (strcmp(m->name, ".ctor") != 0) continue;
    VexaError error;
    VexaMethodSignature* sig = vexa_method_signature_checked(m, &error);
    vexa_error_cleanup(&error);
    if (!sig || sig->param_count != 0) continue;
    // Accessibility is a value inside a mask, not a single bit, so it has to be compared as a
    // whole.
    if (public_only && (m->flags & VEXA_METHOD_ATTR_ACCESS_MASK) != VEXA_METHOD_ATTR_PUBLIC) continue;
    return 1;
  }
  return 0;
}

int vexa_class_get_vtable_size(VexaClass* klass) {
  vexa_class_setup_vtable(klass);
  return klass->vtable_size;
}

VexaMethod* vexa_class_get_vtable_entry(VexaClass* klass, int offset) {
  // A one-dimensional array class takes the slots its parent also has from the parent. If the
  // parent's vtable has 30 entries, offset 12 is read there, while offset 30 goes on to the checks
  // below.
  if (klass->rank == 1 && klass->parent) {
    VexaClass* array = klass->parent;
    if (offset < vexa_class_get_vtable_size(array)) {
      VexaMethod** vtable = vexa_class_get_vtable(array);
      return vtable ? vtable[offset] : nullptr;
    }
  }
  // The entry is read from the definition's vtable and then inflated, so the instance needs no
  // vtable of its own. An inflation failure here is fatal, because the function has no way to
  // report it.
  if (klass->class_kind == VEXA_CLASS_GINST) {
    VexaClass* gtd = vexa_class_get_generic_class(klass)->container_class;
    vexa_class_setup_vtable(gtd);
    VexaMethod** vtable = vexa_class_get_vtable(gtd);
    if (vexa_class_has_failure(gtd) || !vtable || offset < 0 || offset >= gtd->vtable_size) return nullptr;
    VexaMethod* m = vtable[offset];
    if (!m) return nullptr;
    VexaError error;
    m = vexa_class_inflate_generic_method_full_checked(m, klass, vexa_class_get_context(klass), &error);
    vexa_assert_text(is_ok(&error), "is_ok (error)");
    return m;
  }
  vexa_class_setup_vtable(klass);
  VexaMethod** vtable = vexa_class_get_vtable(klass);
  if (vexa_class_has_failure(klass) || !vtable || offset < 0 || offset >= klass->vtable_size) return nullptr;
  return vtable[offset];
}

// With definition set, the search goes to the topmost class whose vtable still has the slot;
// without it, to the nearest parent that supplies a method. The method itself comes back when it
// is not virtual, opens a new slot, belongs to an interface or has no parent method to find.
VexaMethod* vexa_method_get_base_method(VexaMethod* method, int definition, VexaError* error) {
  error_init(error);
  if (!method->klass || !(method->flags & VEXA_METHOD_ATTR_VIRTUAL) || vexa_class_is_interface_like(method->klass) ||
      (method->flags & VEXA_METHOD_ATTR_NEW_SLOT))
    return method;
  const int slot = vexa_method_get_vtable_slot(method);
  if (slot == -1) return method;
  VexaClass* klass = method->klass;
  // The context must be taken before the class is swapped for its definition. Taken afterwards, it
  // would hold the canonical arguments instead of the instance's real ones.
  VexaGenericContext* context = own_context(klass);
  if (klass->class_kind == VEXA_CLASS_GINST) klass = vexa_class_get_generic_class(klass)->container_class;
  for (;;) {
    if (definition) {
      for (VexaClass* parent = klass->parent; parent;) {
        VexaClass* candidate = nullptr;
        VexaGenericContext* candidate_context = context;
        if (!step_to_parent(candidate, candidate_context, parent, error)) return nullptr;
        // A vtable of size n covers slots 0 to n-1, so a parent of size n lacks slot n. For slot 5
        // and parents of sizes 8, 6 and 4, the climb accepts 8 and 6 and stops at 4. The candidate
        // is copied to klass only after this test, so klass stays on the last class that has the
        // slot.
        if (vexa_class_get_vtable_size(candidate) <= slot) break;
        klass = candidate;
        context = candidate_context;
        parent = klass->parent;
      }
    } else {
      vexa_assert_text(context == nullptr || klass->class_kind == VEXA_CLASS_GTD,
                       "generic_inst == NULL || vexa_class_is_gtd (klass)");
      if (!klass->parent) return method;
      // Without definition, each round of the outer loop climbs exactly one class.
      if (!step_to_parent(klass, context, klass->parent, error)) return nullptr;
    }
    // Turns the pair back into a concrete class, so that vtable entries come out inflated.
    // Clearing the context lets the next round start from that class, whose parent no longer needs
    // the old arguments.
    if (context) {
      klass = vexa_class_inflate_generic_class_checked(klass, context, error);
      if (!klass) return nullptr;
      context = nullptr;
    }
    // Staying on the method's own class means that no parent has the slot.
    if (klass == method->klass || slot >= vexa_class_get_vtable_size(klass)) return method;
    // The vtable entry is preferred. The scan by slot is for a class whose vtable leaves the entry
    // empty although one of its methods carries the slot.
    if (VexaMethod* entry = vexa_class_get_vtable_entry(klass, slot)) return entry;
    if (VexaMethod* found = first_method_of_slot(klass, slot)) return found;
    // An abstract slot without an override here: the search goes one class further up.
    vexa_assert_text(!definition, "!(definition && !found)");
  }
}

// The result is a type, a field or a method, and the handle class tells the caller which. That
// output is optional and starts as null, so it never keeps a value from before the call.
void* vexa_ldtoken_checked(VexaImage* image, uint32_t token, VexaClass** handle_class, VexaGenericContext* context,
                           VexaError* error) {
  error_init(error);
  if (handle_class) *handle_class = nullptr;
  if (image->is_dynamic) {
    VexaClass* local = nullptr;
    // The dynamic lookup reports the kind of item through this pointer, and the test below needs
    // it even if the caller did not ask.
    if (!handle_class) handle_class = &local;
    void* item = vexa_lookup_dynamic_token_class(image, token, true, handle_class, context, error);
    // A type token's handle is the class's type, as for metadata images.
    if (item && *handle_class == vexa_defaults.typehandle_class) return &static_cast<VexaClass*>(item)->byval_arg;
    return item;
  }
  switch (token & 0xFF000000u) {
    case 0x01000000u:  // TypeRef
    case 0x02000000u:  // TypeDef
    case 0x1B000000u:  // TypeSpec
      return ldtoken_type(image, token, handle_class, context, error);
    case 0x04000000u:  // FieldDef
      return ldtoken_fielddef(image, token, handle_class, context, error);
    case 0x0A000000u: {  // MemberRef
      const uint32_t row = token & 0xFFFFFF;
      // A bad row leaves the switch for the shared error, before the signature test would decode
      // it. A MemberRef that is not a field is handled as a method.
      if (!row || row > vexa_image_get_table_rows(image, VEXA_TABLE_MEMBERREF)) break;
      if (is_memberref_field(image, row)) {
        if (handle_class) *handle_class = vexa_defaults.fieldhandle_class;
        VexaClass* klass = nullptr;
        return vexa_field_from_token_checked(image, token, &klass, context, error);
      }
      [[fallthrough]];
    }
    case 0x06000000u:  // MethodDef
    case 0x2B000000u:  // MethodSpec
      if (handle_class) *handle_class = vexa_defaults.methodhandle_class;
      return vexa_get_method_checked(image, token, nullptr, context, error);
    default:
      break;
  }
  // Reached for unknown tables and bad MemberRef rows; the caller then sees no handle class
  // together with the error.
  if (handle_class) *handle_class = nullptr;
  vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Bad ldtoken %x", token);
  return nullptr;
}

// The runtime may leave this callback unset. The answer is then 0, and callers take their uncached
// path without reading info.
int vexa_class_get_cached_class_info(VexaClass* klass, VexaCachedClassInfo* info) {
  VexaRuntimeCallbacks* callbacks = vexa_get_runtime_callbacks();
  return callbacks->get_cached_class_info ? callbacks->get_cached_class_info(klass, info) : 0;
}

// The null test keeps a null image from matching while the corlib default is itself null.
int vexa_is_corlib_image(VexaImage* image) { return image && image == vexa_defaults.corlib; }

// The class must be a generic instance and the method one of its definition's own methods, matched
// by address. Any other method gives null with no error set, so callers cannot read null as a
// failure.
VexaMethod* vexa_class_get_inflated_method(VexaClass* klass, VexaMethod* method, VexaError* error) {
  error_init(error);
  VexaClass* gtd = vexa_class_get_generic_class(klass)->container_class;
  vexa_class_setup_methods(gtd);
  VexaMethod** methods = vexa_class_get_methods(gtd);
  const uint32_t count = methods ? vexa_class_get_method_count(gtd) : 0;
  for (uint32_t i = 0; i < count; i++)
    if (methods[i] == method)
      return vexa_class_inflate_generic_method_full_checked(method, klass, vexa_class_get_context(klass), error);
  return nullptr;
}

// For an instance without a method array, the definition's array must already be set up. The index
// is the same in both, because the definition's method at that index is inflated for the instance.
// An index out of range stops the process instead of giving null.
VexaMethod* vexa_class_get_method_by_index(VexaClass* klass, int index) {
  VexaGenericClass* gklass = vexa_class_try_get_generic_class(klass);
  if (gklass && !vexa_class_get_methods(klass)) {
    // Inflating one method is cheaper than setting up the whole instance.
    VexaClass* gtd = gklass->container_class;
    VexaMethod** defs = vexa_class_get_methods(gtd);
    vexa_assert_text(defs != nullptr, "gklass->container_class->methods");
    vexa_assert_text(index >= 0 && (uint32_t)index < vexa_class_get_method_count(gtd),
                     "index >= 0 && index < vexa_class_get_method_count (klass)");
    VexaError error;
    VexaMethod* m = vexa_class_inflate_generic_method_full_checked(defs[index], klass, vexa_class_get_context(klass),
                                                                  &error);
    vexa_assert_text(is_ok(&error), "is_ok (error)");
    return m;
  }
  vexa_class_setup_methods(klass);
  // A class that failed to load gives null here, before the assertion that would treat its missing
  // array as fatal.
  if (vexa_class_has_failure(klass)) return nullptr;
  VexaMethod** methods = vexa_class_get_methods(klass);
  vexa_assert_text(methods && index >= 0 && (uint32_t)index < vexa_class_get_method_count(klass),
                   "index >= 0 && index < vexa_class_get_method_count (klass)");
  return methods[index];
}

}  // extern "C"
