// The member lists behind the core library's reflection queries: the fields,
// methods, constructors, properties, events and nested types of a type that
// match binding flags and a name, as foundation pointer arrays of the
// runtime's own records. The managed caller turns each entry into a
// reflection object and frees the array through GPtrArrayFree; the few
// foundation services that the core library's support types call live here
// too.
#include <string.h>

#include <vector>

#include "eglib/hash-table.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/reflection/reflection-icalls.h"
#include "metadata/objects/object.h"
#include "metadata/objects/string-convert.h"
#include "metadata/reflection/member-lists.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/types/method-queries.h"
#include "utils/assert-text.h"

namespace {

// These match System.Reflection.BindingFlags in the core library, so they cannot be renumbered on
// this side alone.
enum : uint32_t {
  kIgnoreCase = 0x1,
  kDeclaredOnly = 0x2,
  kInstance = 0x4,
  kStatic = 0x8,
  kPublic = 0x10,
  kNonPublic = 0x20,
  kFlattenHierarchy = 0x40,
};

// kListAll discards the name, and kListCaseInsensitive ignores case. The IgnoreCase binding flag
// does the same as the latter in the method, field and nested type lists, while the property and
// event lists go by the list kind alone.
enum : uint32_t { kListAll = 0, kListCaseSensitive = 1, kListCaseInsensitive = 2 };

// A member's name test: none when no name is given or every member is asked for.
struct NameFilter {
  // Borrowed from the caller, so a filter must not outlive the call that made it.
  const char* name;
  bool ignore_case;
  bool matches(const char* candidate) const {
    if (!name) return true;
    // Case folding covers ASCII letters only; other characters must match byte for byte.
    return ignore_case ? vexaeg_ascii_strcasecmp(name, candidate) == 0 : strcmp(name, candidate) == 0;
  }
};

NameFilter name_filter(const char* name, uint32_t list_kind, bool ignore_case) {
  return NameFilter{list_kind == kListAll ? nullptr : name, ignore_case};
}

// The setup calls return nothing that is checked here, so failure is read from the class after
// them. On true the error is set, and the caller must free its array and return null.
bool class_failed(VexaClass* klass, VexaError* error) {
  if (!vexa_class_has_failure(klass)) return false;
  vexa_error_set_for_class_failure(error, klass);
  return true;
}

// The name alone is not enough: an ordinary field called _Deleted, without the special-name flag,
// is still listed.
bool is_deleted(uint32_t flags, uint32_t special_name, const char* name) {
  return (flags & special_name) && strcmp(name, "_Deleted") == 0;
}

// Storage test shared by methods and properties: a static member needs Static
// and, outside the start class, FlattenHierarchy.
bool storage_matches(bool is_static, bool in_start, uint32_t bflags) {
  // With Public and Static (0x18), a base class's static method is left out; adding
  // FlattenHierarchy (0x58) brings it in.
  if (is_static) return (bflags & kStatic) && ((bflags & kFlattenHierarchy) || in_start);
  return (bflags & kInstance) != 0;
}

bool method_access_matches(const VexaMethod* method, bool in_start, uint32_t bflags) {
  uint32_t access = method->flags & VEXA_METHOD_ATTR_ACCESS_MASK;
  if (access == VEXA_METHOD_ATTR_PUBLIC) return (bflags & kPublic) != 0;
  // Private methods are listed from the start class alone. The other non-public levels, such as
  // family and assembly, fall through to the next line and are listed from base classes as well.
  if (access == VEXA_METHOD_ATTR_PRIVATE) return (bflags & kNonPublic) && in_start;
  return (bflags & kNonPublic) != 0;
}

bool is_ctor_name(const char* name) { return strcmp(name, ".ctor") == 0 || strcmp(name, ".cctor") == 0; }

// The number of vtable slots the seen-slot set must cover for `klass`.
int slot_count(VexaClass* klass) {
  // A type parameter is measured by its parent class, or as 0 when it has none. The result is just
  // a starting size, since the method walk grows the set when it meets a higher slot.
  VexaType* type = m_class_get_byval_arg(klass);
  if (type->type == VEXA_TYPE_VAR || type->type == VEXA_TYPE_MVAR) {
    VexaClass* parent = klass->parent;
    return parent ? vexa_class_get_vtable_size(parent) : 0;
  }
  if (vexa_class_is_interface(klass)) return (int)vexa_class_get_method_count(klass);
  return vexa_class_get_vtable_size(klass);
}

bool accessors_override(VexaMethod* a, VexaMethod* b) {
  // Sharing a vtable slot settles it. Slot -1 means no slot, so two such methods must be compared
  // by signature instead.
  if (a->slot != -1 && a->slot == b->slot) return true;
  // Instances of one generic definition are compared through their uninflated methods. A getter
  // returning T then has equal signatures in G<int> and G<string>, although the inflated ones
  // return int and string.
  if (vexa_method_has_bit(a, VEXA_METHOD_IS_INFLATED) && vexa_method_has_bit(b, VEXA_METHOD_IS_INFLATED) &&
      vexa_class_get_generic_type_definition(a->klass) == vexa_class_get_generic_type_definition(b->klass)) {
    a = reinterpret_cast<VexaMethodInflated*>(a)->declaring;
    b = reinterpret_cast<VexaMethodInflated*>(b)->declaring;
  }
  return vexa_metadata_signature_equal(vexa_method_signature(a), vexa_method_signature(b)) != 0;
}

// A derived property hides a base one of the same name whose accessors it overrides.
bool property_hides(const VexaProperty* a, const VexaProperty* b) {
  if (strcmp(a->name, b->name) != 0) return false;
  // An accessor pair is compared only when both properties have it, so a getter-only and a
  // setter-only property of one name match by name alone. Indexers named Item that take int and
  // string differ in signature and are both kept.
  if (a->get && b->get && !accessors_override(a->get, b->get)) return false;
  if (a->set && b->set && !accessors_override(a->set, b->set)) return false;
  return true;
}

bool property_is_static(const VexaProperty* prop) {
  // The getter decides when there is one. A property with no accessors counts as an instance
  // property.
  VexaMethod* accessor = prop->get ? prop->get : prop->set;
  return accessor && (accessor->flags & VEXA_METHOD_ATTR_STATIC);
}

bool property_access_matches(const VexaProperty* prop, VexaClass* start, uint32_t bflags) {
  auto is_public = [](VexaMethod* m) {
    return m && (m->flags & VEXA_METHOD_ATTR_ACCESS_MASK) == VEXA_METHOD_ATTR_PUBLIC;
  };
  // One public accessor makes the whole property public, so a public getter with a private setter
  // is not listed for NonPublic alone.
  if (is_public(prop->get) || is_public(prop->set)) return (bflags & kPublic) != 0;
  if (!(bflags & kNonPublic)) return false;
  auto visible = [start](VexaMethod* m) {
    // A private accessor counts only if the start class declares it, which keeps a base class's
    // private properties out.
    return m && (m->klass == start || (m->flags & VEXA_METHOD_ATTR_ACCESS_MASK) != VEXA_METHOD_ATTR_PRIVATE);
  };
  return visible(prop->get) || visible(prop->set);
}

}  // namespace

// Walks from the class up to its root, so overrides are met before the methods they replace. The
// caller owns the returned array; null means failure with the error set.
GPtrArray* vexa_class_get_methods_by_name(VexaClass* klass, const char* name, uint32_t bflags, uint32_t list_kind,
                                          bool allow_ctors, VexaError* error) {
  GPtrArray* array = vexaeg_g_ptr_array_sized_new(16);
  // A public, instance and static lookup of Invoke on a concrete delegate type is answered
  // directly, without setting up methods or walking bases. The flags must equal 0x1c exactly; one
  // more bit, such as IgnoreCase, takes the full walk.
  if (vexa_class_is_delegate(klass) && klass != vexa_defaults.delegate_class &&
      klass != vexa_defaults.multicastdelegate_class && name && strcmp(name, "Invoke") == 0 &&
      bflags == (kInstance | kStatic | kPublic)) {
    vexaeg_g_ptr_array_add(array, vexa_get_delegate_invoke_internal(klass));
    return array;
  }
  // Both setups must precede slot_count, which reads the method count or vtable size they
  // establish.
  vexa_class_setup_methods(klass);
  vexa_class_setup_vtable(klass);
  if (class_failed(klass, error)) {
    vexaeg_g_ptr_array_free(array, true);
    return nullptr;
  }
  NameFilter filter = name_filter(name, list_kind, list_kind == kListCaseInsensitive || (bflags & kIgnoreCase));
  std::vector<bool> seen((size_t)slot_count(klass));
  for (VexaClass* k = klass; k; k = (bflags & kDeclaredOnly) ? nullptr : k->parent) {
    vexa_class_setup_methods(k);
    vexa_class_setup_vtable(k);
    if (class_failed(k, error)) {
      vexaeg_g_ptr_array_free(array, true);
      return nullptr;
    }
    VexaMethod** methods = vexa_class_get_methods(k);
    uint32_t count = vexa_class_get_method_count(k);
    for (uint32_t i = 0; methods && i < count; i++) {
      VexaMethod* method = methods[i];
      if (method->slot != -1) {
        size_t slot = (size_t)method->slot;
        if (slot >= seen.size()) seen.resize(slot + 1);  // an interface's slots are its own
        if (seen[slot]) continue;
        // The slot is marked before the constructor, access, storage and name tests, so an
        // override that they reject still hides the base method. If a derived class overrides slot
        // 3, the base method in slot 3 is skipped above. A new-slot method replaces no base method
        // and leaves no mark.
        if (!(method->flags & VEXA_METHOD_ATTR_NEW_SLOT)) seen[slot] = true;
      }
      if (!allow_ctors && is_ctor_name(method->name)) continue;
      bool in_start = k == klass;
      if (!method_access_matches(method, in_start, bflags)) continue;
      if (!storage_matches(method->flags & VEXA_METHOD_ATTR_STATIC, in_start, bflags)) continue;
      if (!filter.matches(method->name)) continue;
      vexaeg_g_ptr_array_add(array, method);
    }
  }
  return array;
}

extern "C" {

// Fields do not hide each other here: a field redeclared in a derived class is listed along with
// the base one, derived first. A by-ref type gives an empty array, not null.
GPtrArray* ves_icall_RuntimeType_GetFields_native(VexaType* type, const char* name, uint32_t bflags, uint32_t list_kind,
                                                  VexaError* error) {
  GPtrArray* array = vexaeg_g_ptr_array_sized_new(16);
  if (type->byref__) return array;
  VexaClass* start = vexa_class_from_vexa_type_internal(type);
  NameFilter filter = name_filter(name, list_kind, list_kind == kListCaseInsensitive || (bflags & kIgnoreCase));
  // DeclaredOnly ends the walk after the start class.
  for (VexaClass* k = start; k; k = (bflags & kDeclaredOnly) ? nullptr : k->parent) {
    vexa_class_setup_fields(k);
    if (class_failed(k, error)) {
      vexaeg_g_ptr_array_free(array, true);
      return nullptr;
    }
    bool in_start = k == start;
    void* iter = nullptr;
    while (VexaClassField* field = vexa_class_get_fields_internal(k, &iter)) {
      uint32_t flags = vexa_field_get_flags(field);
      if (is_deleted(flags, VEXA_FIELD_ATTR_SPECIAL_NAME, field->name)) continue;
      if ((flags & VEXA_FIELD_ATTR_ACCESS_MASK) == VEXA_FIELD_ATTR_PUBLIC) {
        if (!(bflags & kPublic)) continue;
      } else if (!(bflags & kNonPublic) ||
                 (!in_start && (flags & VEXA_FIELD_ATTR_ACCESS_MASK) == VEXA_FIELD_ATTR_PRIVATE)) {
        continue;
      }
      if (flags & VEXA_FIELD_ATTR_STATIC) {
        if (!(bflags & kStatic) || (!in_start && !(bflags & kFlattenHierarchy))) continue;
      } else if (!(bflags & kInstance)) {
        continue;
      }
      if (!filter.matches(field->name)) continue;
      vexaeg_g_ptr_array_add(array, field);
    }
  }
  return array;
}

// Looks at the class itself and not its bases, since constructors are not inherited. Type
// initializers come through here too and need the Static flag: Public and Instance (0x14) leaves
// them out. No slots are compared, so the vtable is not set up.
GPtrArray* ves_icall_RuntimeType_GetConstructors_native(VexaType* type, uint32_t bflags, VexaError* error) {
  GPtrArray* array = vexaeg_g_ptr_array_sized_new(4);
  if (type->byref__) return array;
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  vexa_class_setup_methods(klass);
  if (class_failed(klass, error)) {
    vexaeg_g_ptr_array_free(array, true);
    return nullptr;
  }
  VexaMethod** methods = vexa_class_get_methods(klass);
  uint32_t count = vexa_class_get_method_count(klass);
  for (uint32_t i = 0; methods && i < count; i++) {
    VexaMethod* method = methods[i];
    if (!is_ctor_name(method->name)) continue;
    bool is_public = (method->flags & VEXA_METHOD_ATTR_ACCESS_MASK) == VEXA_METHOD_ATTR_PUBLIC;
    if (!(bflags & (is_public ? kPublic : kNonPublic))) continue;
    if (!(bflags & ((method->flags & VEXA_METHOD_ATTR_STATIC) ? kStatic : kInstance))) continue;
    vexaeg_g_ptr_array_add(array, method);
  }
  return array;
}

GPtrArray* ves_icall_RuntimeType_GetPropertiesByName_native(VexaType* type, const char* name, uint32_t bflags,
                                                            uint32_t list_kind, VexaError* error) {
  GPtrArray* array = vexaeg_g_ptr_array_sized_new(8);
  if (type->byref__) return array;
  VexaClass* start = vexa_class_from_vexa_type_internal(type);
  NameFilter filter = name_filter(name, list_kind, list_kind == kListCaseInsensitive);
  std::vector<VexaProperty*> taken;
  for (VexaClass* k = start; k; k = (bflags & kDeclaredOnly) ? nullptr : k->parent) {
    vexa_class_setup_methods(k);
    // Slots must be assigned before property_hides compares the accessors.
    vexa_class_setup_vtable(k);
    if (class_failed(k, error)) {
      vexaeg_g_ptr_array_free(array, true);
      return nullptr;
    }
    void* iter = nullptr;
    while (VexaProperty* prop = vexa_class_get_properties(k, &iter)) {
      if (!property_access_matches(prop, start, bflags)) continue;
      if (!storage_matches(property_is_static(prop), k == start, bflags)) continue;
      if (!filter.matches(prop->name)) continue;
      bool hidden = false;
      // Only properties already accepted can hide another. A derived property that failed the
      // access or storage test therefore does not hide its base version, unlike in the method
      // walk.
      for (VexaProperty* other : taken) hidden = hidden || property_hides(prop, other);
      if (hidden) continue;
      taken.push_back(prop);
      vexaeg_g_ptr_array_add(array, prop);
    }
  }
  return array;
}

// Takes no binding flags, so the walk covers all base classes and leaves public, static and
// declared-only choices to the caller.
GPtrArray* ves_icall_RuntimeType_GetEvents_native(VexaType* type, const char* name, uint32_t list_kind,
                                                  VexaError* error) {
  GPtrArray* array = vexaeg_g_ptr_array_sized_new(4);
  if (type->byref__) return array;
  VexaClass* start = vexa_class_from_vexa_type_internal(type);
  NameFilter filter = name_filter(name, list_kind, list_kind == kListCaseInsensitive);
  // Holds the names already listed, so the most derived event of a name wins. Names are compared
  // exactly even when the filter ignores case: Changed and changed can both be listed. The table
  // borrows its keys and must be destroyed on each way out.
  GHashTable* names = vexaeg_g_hash_table_new(vexaeg_g_str_hash, vexaeg_g_str_equal);
  for (VexaClass* k = start; k; k = k->parent) {
    vexa_class_setup_methods(k);
    if (class_failed(k, error)) {
      vexaeg_g_hash_table_destroy(names);
      vexaeg_g_ptr_array_free(array, true);
      return nullptr;
    }
    void* iter = nullptr;
    while (VexaEvent* event = vexa_class_get_events(k, &iter)) {
      // The start class keeps its private events. A base event is judged by its first accessor, in
      // the order add, remove, raise, and is dropped if that one is private or there is none.
      if (k != start) {
        VexaMethod* accessor = event->add ? event->add : event->remove ? event->remove : event->raise;
        if (!accessor || (accessor->flags & VEXA_METHOD_ATTR_ACCESS_MASK) == VEXA_METHOD_ATTR_PRIVATE) continue;
      }
      if (!filter.matches(event->name)) continue;
      if (vexaeg_g_hash_table_lookup(names, event->name)) continue;
      vexaeg_g_hash_table_insert(names, const_cast<char*>(event->name), event);
      vexaeg_g_ptr_array_add(array, event);
    }
  }
  vexaeg_g_hash_table_destroy(names);
  return array;
}

GPtrArray* ves_icall_RuntimeType_GetNestedTypes_native(VexaType* type, const char* name, uint32_t bflags,
                                                       uint32_t list_kind, VexaError*) {
  GPtrArray* array = vexaeg_g_ptr_array_sized_new(1);
  if (type->byref__) return array;
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  // Nested types are taken from the generic definition, so an instance such as G<int> is replaced
  // by its container class first. Base classes are not searched.
  if (VexaGenericClass* gclass = vexa_class_try_get_generic_class(klass)) klass = gclass->container_class;
  NameFilter filter = name_filter(name, list_kind, list_kind == kListCaseInsensitive || (bflags & kIgnoreCase));
  void* iter = nullptr;
  while (VexaClass* nested = vexa_class_get_nested_types(klass, &iter)) {
    // Every visibility other than nested public, such as nested family or assembly, counts as
    // non-public.
    bool is_public = (vexa_class_get_flags(nested) & VEXA_TYPE_ATTR_VISIBILITY_MASK) == VEXA_TYPE_ATTR_NESTED_PUBLIC;
    if (!(bflags & (is_public ? kPublic : kNonPublic))) continue;
    if (!filter.matches(m_class_get_name(nested))) continue;
    // The entries are types, not classes, so the caller must read this array as VexaType pointers.
    vexaeg_g_ptr_array_add(array, m_class_get_byval_arg(nested));
  }
  return array;
}

GPtrArray* ves_icall_RuntimeType_GetMethodsByName_native_raw(VexaType* type, const char* name, uint32_t bflags,
                                                             uint32_t list_kind) {
  // The wrapper supplies the error that this signature lacks. Constructors are excluded by the
  // false argument, as they have their own list.
  return vexa_icall::with_handles<GPtrArray*>([&](VexaThreadInfo*, VexaError* error) -> GPtrArray* {
    if (type->byref__) return vexaeg_g_ptr_array_sized_new(1);
    return vexa_class_get_methods_by_name(vexa_class_from_vexa_type_internal(type), name, bflags, list_kind, false,
                                          error);
  });
}

// Foundation services of the core library's support types.

VexaType* ves_icall_Vexa_RuntimeClassHandle_GetTypeFromClass(VexaClass* klass) {
  return m_class_get_byval_arg(klass);
}

// Frees the array and its pointer storage but not the entries, which belong to the runtime. Null
// is accepted.
void ves_icall_Vexa_RuntimeGPtrArrayHandle_GPtrArrayFree(GPtrArray* array) {
  if (array) vexaeg_g_ptr_array_free(array, true);
}

void ves_icall_Vexa_SafeStringMarshal_GFree(void* block) { vexaeg_g_free(block); }

char* ves_icall_Vexa_SafeStringMarshal_StringToUtf8(VexaString* str) {
  VexaError error;
  error_init(&error);
  char* text = vexa_string_to_utf8_checked_internal(str, &error);
  // There is no error parameter to report through, so a failed conversion is raised as a pending
  // exception and the function still returns normally.
  if (!is_ok(&error)) vexa_error_set_pending_exception_slow(&error);
  return text;
}

}  // extern "C"
