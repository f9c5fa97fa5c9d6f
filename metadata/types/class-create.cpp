// Creating the class of a TypeDef row.
//
// Under the loader lock the record is allocated, named and put in the image's
// class cache before anything else is resolved, so that a lookup of the same
// token during the rest of creation (a parent or interface signature naming
// the class itself) finds it instead of recursing. Then come the parent (with
// the cycle checks), the types, the enclosing class, the interfaces, the
// member ranges, the enum's underlying type, the constraints of a generic
// definition and the by-ref-like / inline-array attributes. A failure is
// recorded on the class, which stays in the cache; the creator returns null.
//
// Creation of one class may create others (parents, interfaces, enclosing
// classes, generic arguments) on the same thread. The nesting is bounded, so
// a chain of parents tens of thousands deep ends in a type-load failure
// instead of exhausting the native stack.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/types/class-caches.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/loader/custom-attr-foreach.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/image/image.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/types/runtime-callbacks.h"
#include "utils/profiler-events.h"

namespace {

thread_local int creation_nesting = 0;

struct NestingGuard {
  NestingGuard() { creation_nesting++; }
  ~NestingGuard() { creation_nesting--; }
};

uint32_t typedef_col(VexaImage* image, uint32_t row, unsigned col) {
  return vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEDEF, (int)row - 1, col);
}

// The recording of generic instances created while a definition is built
// (both lists under the loader lock).
auto& definitions_in_progress = *new std::vector<VexaClass*>();
auto& recorded_instances = *new std::vector<VexaClass*>();

void end_recording(VexaClass* gtd, bool success) {
  for (auto it = definitions_in_progress.begin(); it != definitions_in_progress.end(); ++it) {
    if (*it != gtd) continue;
    definitions_in_progress.erase(it);
    break;
  }
  std::vector<VexaClass*> keep;
  for (VexaClass* inst : recorded_instances) {
    if (vexa_class_get_generic_class(inst)->container_class != gtd) {
      keep.push_back(inst);
      continue;
    }
    if (success && !inst->parent && gtd->parent) vexa_generic_class_setup_parent(inst, gtd);
  }
  recorded_instances.swap(keep);
  if (definitions_in_progress.empty()) recorded_instances.clear();
}

bool is_corlib_class(VexaClass* k, const char* ns, const char* name) {
  return k && k->image == vexa_get_corlib() && !strcmp(k->name_space, ns) && !strcmp(k->name, name);
}

// Walks up from the parent: the class itself, or (for a generic definition)
// an instance of itself, is a cycle. Bounded by the nesting limit's depth.
const char* parent_cycle(VexaClass* klass, VexaClass* parent) {
  int steps = 0;
  for (VexaClass* p = parent; p; p = p->parent) {
    if (p == klass) return "Cycle found while resolving parent";
    if (klass->class_kind == VEXA_CLASS_GTD && p->class_kind == VEXA_CLASS_GINST &&
        vexa_class_get_generic_class(p)->container_class == klass)
      return "Parent extends generic instance of this type";
    if (++steps > UINT16_MAX) return "Type hierarchy too deep";
  }
  return nullptr;
}

void set_member_ranges(VexaImage* image, VexaClass* klass, uint32_t row) {
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_TYPEDEF);
  uint32_t field_rows = vexa_image_get_table_rows(image, VEXA_TABLE_FIELD);
  uint32_t method_rows = vexa_image_get_table_rows(image, VEXA_TABLE_METHOD);
  uint32_t field_list = typedef_col(image, row, VEXA_TYPEDEF_FIELD_LIST);
  uint32_t method_list = typedef_col(image, row, VEXA_TYPEDEF_METHOD_LIST);
  auto range = [&](uint32_t first, unsigned col, uint32_t table_rows) -> uint32_t {
    uint32_t end = row < rows ? typedef_col(image, row + 1, col) : table_rows + 1;
    if (end > table_rows + 1) end = table_rows + 1;
    return end > first ? end - first : 0;
  };
  auto* def = reinterpret_cast<VexaClassDef*>(klass);
  if (field_list) def->first_field_idx = field_list - 1;
  if (method_list) def->first_method_idx = method_list - 1;
  if (field_list && field_list <= field_rows + 1) def->field_count = range(field_list, VEXA_TYPEDEF_FIELD_LIST, field_rows);
  if (method_list && method_list <= method_rows + 1)
    def->method_count = range(method_list, VEXA_TYPEDEF_METHOD_LIST, method_rows);
}

// The by-ref-like and inline-array attributes of a value type.
struct AttrScan {
  VexaClass* klass;
};

int scan_attribute(VexaImage* image, uint32_t, const char* ns, const char* name, uint32_t, uint32_t* cols, void* data) {
  auto* scan = static_cast<AttrScan*>(data);
  if (!ns || !name || strcmp(ns, "System.Runtime.CompilerServices") != 0) return 0;
  if (!strcmp(name, "IsByRefLikeAttribute")) {
    vexa_class_put_flag(scan->klass, VEXA_CLASS_IS_BYREFLIKE, true);
  } else if (!strcmp(name, "InlineArrayAttribute")) {
    uint32_t len = 0;
    const char* blob = vexa_metadata_blob_heap_bounded(image, cols[2], &len);
    // Prolog 0x0001, one int32, no named arguments.
    if (!blob || len != 8 || (uint8_t)blob[0] != 1 || blob[1] != 0 || blob[6] != 0 || blob[7] != 0) {
      vexa_class_set_type_load_failure(scan->klass, "Invalid InlineArrayAttribute blob on type %s.%s",
                                       scan->klass->name_space, scan->klass->name);
      return 0;
    }
    int32_t value;
    memcpy(&value, blob + 2, 4);
    scan->klass->inlinearray_value = value;
    vexa_class_put_flag(scan->klass, VEXA_CLASS_IS_INLINEARRAY, true);
  }
  return 0;
}

VexaClass* fail_creation(VexaClass* klass, VexaError* error, const char* message) {
  vexa_class_set_type_load_failure(klass, "%s", message);
  if (is_ok(error)) vexa_error_set_type_load_class(error, klass, "%s", message);
  vexa_loader_unlock();
  vexa_profiler_raise_class_failed(klass);
  return nullptr;
}

// Fails the class with the message of an error a step reported.
VexaClass* fail_with_error(VexaClass* klass, VexaError* error, const char* fallback) {
  if (is_ok(error)) return fail_creation(klass, error, fallback);
  vexa_class_set_type_load_failure(klass, "%s", vexa_error_get_plain_message(error));
  vexa_loader_unlock();
  vexa_profiler_raise_class_failed(klass);
  return nullptr;
}

// The classes a TypeDef may not extend: those that cannot be derived from
// (interfaces, the global type, pointers, sealed classes, value types and
// enums) and the core library's bases whose derived classes the runtime
// builds itself (System.Array for arrays) or expects in one shape only (a
// delegate is a sealed class over System.MulticastDelegate). A class laid
// out over any of them would break the assumptions its parent's code makes.
const char* refused_parent(VexaClass* klass, VexaClass* parent, uint32_t flags) {
  const uint32_t parent_flags = vexa_class_get_flags(parent);
  if (parent_flags & 0x20) return "Parent type is an interface";
  if (parent->type_token == 0x02000001u && parent->class_kind == VEXA_CLASS_DEF)
    return "Parent type is the module's global type";
  if (parent->class_kind == VEXA_CLASS_POINTER) return "Parent type is a pointer type";
  if (parent_flags & 0x100) return "Parent type is sealed";
  if (vexa_class_test_flag(parent, VEXA_CLASS_VALUETYPE)) return "Parent type is a value type";
  if (is_corlib_class(parent, "System", "Array")) return "Only array types may derive from System.Array";
  if (is_corlib_class(parent, "System", "Delegate") && !is_corlib_class(klass, "System", "MulticastDelegate"))
    return "Only System.MulticastDelegate may derive from System.Delegate";
  if (is_corlib_class(parent, "System", "MulticastDelegate") && !(flags & 0x100))
    return "A delegate type must be sealed";
  return nullptr;
}

VexaClass* resolve_parent(VexaImage* image, VexaClass* klass, uint32_t extends, VexaError* error) {
  // A TypeSpec parent may name the class itself: its provisional types serve.
  uint32_t token = vexa_metadata_token_from_dor(extends);
  if (klass->class_kind == VEXA_CLASS_GTD)
    return vexa_class_get_and_inflate_typespec_checked(image, token, &vexa_class_get_generic_container(klass)->context,
                                                       error);
  return vexa_class_get_checked(image, token, error);
}

}  // namespace

void vexa_class_record_instance_if_recording(VexaClass* klass) {
  vexa_loader_lock();
  if (!definitions_in_progress.empty()) recorded_instances.push_back(klass);
  vexa_loader_unlock();
}

bool vexa_class_definition_in_progress(VexaClass* gtd) {
  vexa_loader_lock();
  bool found = false;
  for (VexaClass* k : definitions_in_progress) found |= k == gtd;
  vexa_loader_unlock();
  return found;
}

extern "C" {

VexaClass* vexa_class_create_from_typedef(VexaImage* image, uint32_t type_token, VexaError* error) {
  error_init(error);
  uint32_t row = type_token & 0xFFFFFF;
  if ((type_token >> 24) != VEXA_TABLE_TYPEDEF || row == 0 || row > vexa_image_get_table_rows(image, VEXA_TABLE_TYPEDEF)) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid typedef token %x", type_token);
    return nullptr;
  }
  VexaImageClassData* data = vexa_image_class_data(image);
  vexa_loader_lock();
  auto cached = data->classes.find(type_token);
  if (cached != data->classes.end()) {
    vexa_loader_unlock();
    return cached->second;
  }
  if (creation_nesting >= VEXA_MAX_CLASS_CREATION_NESTING) {
    vexa_loader_unlock();
    vexa_error_set_error(error, VEXA_ERROR_TYPE_LOAD, "Type definitions nest too deeply to load type token 0x%08x",
                         type_token);
    return nullptr;
  }
  NestingGuard nesting;

  const bool generic = vexa_metadata_has_generic_params(image, type_token) != 0;
  VexaClass* klass = static_cast<VexaClass*>(
      vexa_image_alloc0(image, generic ? sizeof(VexaClassGtd) : sizeof(VexaClassDef)));
  klass->class_kind = generic ? VEXA_CLASS_GTD : VEXA_CLASS_DEF;
  klass->name = vexa_metadata_string_heap(image, typedef_col(image, row, VEXA_TYPEDEF_NAME));
  klass->name_space = vexa_metadata_string_heap(image, typedef_col(image, row, VEXA_TYPEDEF_NAMESPACE));
  klass->image = image;
  klass->type_token = type_token;
  klass->element_class = klass->cast_class = klass;
  // Provisional types naming the class: a class that fails before its types
  // are set up still prints and compares by name.
  klass->byval_arg.type = VEXA_TYPE_CLASS;
  klass->byval_arg.data.klass = klass;
  klass->this_arg = klass->byval_arg;
  klass->this_arg.byref__ = 1;
  const uint32_t flags = typedef_col(image, row, VEXA_TYPEDEF_FLAGS);
  reinterpret_cast<VexaClassDef*>(klass)->flags = flags;
  vexa_class_count_created(klass, generic ? sizeof(VexaClassGtd) : sizeof(VexaClassDef));
  vexa_profiler_raise_class_loading(klass);
  data->classes[type_token] = klass;

  VexaGenericContainer* container = nullptr;
  if (generic) {
    container = vexa_metadata_load_generic_params(image, type_token, nullptr, klass);
    vexa_class_set_generic_container(klass, container);
    VexaType* canonical = vexa_class_gtd_get_canonical_inst(klass);
    canonical->type = VEXA_TYPE_GENERICINST;
    canonical->data.generic_class = vexa_metadata_lookup_generic_class(klass, container->context.class_inst, 0);
    definitions_in_progress.push_back(klass);
  }

  VexaClass* parent = nullptr;
  uint32_t extends = typedef_col(image, row, VEXA_TYPEDEF_EXTENDS);
  if (extends) {
    parent = resolve_parent(image, klass, extends, error);
    const char* refused = parent ? parent_cycle(klass, parent) : nullptr;
    if (parent && !refused) refused = refused_parent(klass, parent, flags);
    if (!parent || refused) {
      if (generic) end_recording(klass, false);
      return parent ? fail_creation(klass, error, refused) : fail_with_error(klass, error, "Could not load parent type");
    }
  }
  vexa_class_setup_parent(klass, parent);
  vexa_class_setup_vexa_type(klass);
  if (generic) end_recording(klass, true);

  if (uint32_t outer = vexa_metadata_nested_in_typedef(image, row)) {
    VexaClass* enclosing = vexa_class_create_from_typedef(image, outer, error);
    if (!enclosing) return fail_with_error(klass, error, "Could not load enclosing type");
    // NestedClass rows that lead back to the class would make every walk of
    // its enclosing types endless: the class keeps none and fails.
    for (VexaClass* e = enclosing; e; e = e->nested_in)
      if (e == klass) return fail_creation(klass, error, "Cycle found in the enclosing types");
    klass->nested_in = enclosing;
  }

  if ((flags & 0x30000) == 0x10000) vexa_class_put_flag(klass, VEXA_CLASS_UNICODE, true);
  vexa_class_apply_corlib_cast_class(klass);

  if (!vexa_class_test_flag(klass, VEXA_CLASS_ENUMTYPE)) {
    VexaClass** interfaces = nullptr;
    uint32_t count = 0;
    if (!vexa_metadata_interfaces_from_typedef_full(image, row, &interfaces, &count, 0,
                                                    container ? &container->context : nullptr, error))
      return fail_with_error(klass, error, "Could not load interfaces");
    if (count > UINT16_MAX) return fail_creation(klass, error, "Too many interfaces");
    // Only interfaces may be implemented: a class here would be laid out as
    // an interface's slot range that its methods do not fill.
    for (uint32_t i = 0; i < count; i++)
      if (!(vexa_class_get_flags(interfaces[i]) & 0x20))
        return fail_creation(klass, error, "InterfaceImpl names a type that is not an interface");
    klass->interfaces = interfaces;
    klass->interface_count = (uint16_t)count;
    vexa_class_put_flag2(klass, VEXA_CLASS_INTERFACES_INITED, true);
  }

  set_member_ranges(image, klass, row);
  if (is_corlib_class(klass, "System", "Array")) klass->instance_size = 16;

  if (vexa_class_test_flag(klass, VEXA_CLASS_ENUMTYPE)) {
    VexaType* base = vexa_class_find_enum_basetype(klass, error);
    if (!base) {
      if (vexa_defaults.int32_class) klass->element_class = klass->cast_class = vexa_defaults.int32_class;
      return fail_with_error(klass, error, "Could not find base type");
    }
    // A generic enum (one nested in a generic class) still has an integer underlying type: a type parameter
    // there would give each instance a different size and the definition none at all.
    if (!base->byref__ && (base->type == VEXA_TYPE_VAR || base->type == VEXA_TYPE_MVAR))
      return fail_creation(klass, error, "Enum underlying type is a generic parameter");
    VexaClass* base_class = vexa_class_from_vexa_type_internal(base);
    if (base_class == klass) return fail_creation(klass, error, "Enum underlying type is the enum itself");
    klass->element_class = klass->cast_class = base_class;
  }

  if (generic && !vexa_metadata_load_generic_param_constraints_checked(image, type_token, container, error)) {
    char* message = vexaeg_g_strdup_printf("Could not load generic parameter constrains due to %s",
                                           vexa_error_get_plain_message(error));
    vexa_error_cleanup(error);
    error_init(error);
    fail_creation(klass, error, message);
    vexaeg_g_free(message);
    return nullptr;
  }

  if (VexaRuntimeCallbacks* cb = vexa_get_runtime_callbacks(); cb->init_class) cb->init_class(klass);

  if (vexa_class_test_flag(klass, VEXA_CLASS_VALUETYPE)) {
    AttrScan scan{klass};
    metadata_foreach_custom_attr_from_index(image, (row << 5) | 3, scan_attribute, &scan);
  }

  vexa_loader_unlock();
  vexa_profiler_raise_class_loaded(klass);
  return klass;
}

}  // extern "C"
