// Generic inflation of types, the mapping from a type to its class, and the
// small type predicates that generic code relies on.
//
// `inflate_generic_type` answers null when nothing in the type depends on the
// context, else a new record (in the image's pool, or on the heap for a null
// image) with the context's arguments substituted for VAR and MVAR, element
// and pointee types inflated recursively and custom modifiers inflated first.
// Argument checks give the bad-image texts callers print.
#include <stdio.h>
#include <string.h>

#include "eglib/glib.h"
#include "metadata/types/class-internals.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/image/image.h"
#include "metadata/loader/type-identity.h"
#include "utils/assert-text.h"
#include "utils/type-system-names.h"

namespace {

// Substitutes a generic context into types and signatures, and maps types to their runtime
// classes. The recursive inflater reports "unchanged" as null; inflate_or_share turns that into a
// shared or duplicated record, so the exported functions return null only on an error. Class
// inflation runs a class's by-value type through the same path and maps the result back to a
// class. Signature inflation does it for the return type and each parameter, then interns the
// result. A null image throughout means heap records that must be released, while records in an
// image's pool are left alone.
VexaType* inflate_generic_type(VexaImage* image, VexaType* type, VexaGenericContext* context, VexaError* error);

// Releases a temporary made in `image` (pool records stay with their pool).
void drop(VexaImage* image, VexaType* t) {
  if (!image) vexa_metadata_free_type(t);
}

// These types are refused as generic arguments: inflate_var checks each argument with this before
// substituting it, and vexa_type_is_valid_generic_argument exposes the same test.
bool is_invalid_argument(VexaType* t) {
  return t->type == VEXA_TYPE_VOID || t->type == VEXA_TYPE_TYPEDBYREF ||
         (t->type == VEXA_TYPE_VALUETYPE && vexa_class_test_flag(t->data.klass, VEXA_CLASS_IS_BYREFLIKE));
}

// Returns null both when no modifier depends on the context and on failure, so the caller must
// look at error. On a change it returns a copy of the type with the new modifier list, its main
// type not yet inflated.
VexaType* inflate_custom_modifiers(VexaImage* image, VexaType* type, VexaGenericContext* context, VexaError* error) {
  vexa_assert_text(type->has_cmods, "type->has_cmods");
  uint8_t count = vexa_type_custom_modifier_count(type);
  // The signature decoder allows up to VEXA_MAX_CUSTOM_MODIFIERS on a type.
  vexa_assert_text(count <= VEXA_MAX_CUSTOM_MODIFIERS, "count <= VEXA_MAX_CUSTOM_MODIFIERS");
  auto* list = static_cast<VexaAggregateModContainer*>(vexaeg_malloc0(vexa_sizeof_aggregate_modifiers(count)));
  list->count = count;
  VexaSingleAggregateMod* cells = vexa_aggregate_mod_cells(list);
  bool changed = false;
  auto free_cells = [&]() {
    // Cells not yet filled hold null, because the list was allocated zeroed; the later passes also
    // use null to mean "not inflated".
    for (uint8_t i = 0; i < count; i++) vexa_metadata_free_type(cells[i].type);
    vexaeg_g_free(list);
  };
  for (uint8_t i = 0; i < count; i++) {
    int required = 0;
    VexaType* mod = vexa_type_get_custom_modifier(type, i, &required, error);
    if (!mod) {
      free_cells();
      return nullptr;
    }
    cells[i].required = required ? 1 : 0;
    // Inflated modifiers go on the heap whatever the image is, since free_cells releases them once
    // the result has been built.
    VexaType* inflated = inflate_generic_type(nullptr, mod, context, error);
    if (!is_ok(error)) {
      free_cells();
      return nullptr;
    }
    if (inflated) {
      cells[i].type = inflated;
      changed = true;
    }
  }
  if (!changed) {
    free_cells();
    return nullptr;
  }
  // The new list has to be complete, so modifiers that inflation left alone are copied from the
  // original. With three modifiers of which only the second changed, cells 0 and 2 are filled
  // here.
  for (uint8_t i = 0; i < count; i++) {
    if (cells[i].type) continue;
    int required = 0;
    cells[i].type = vexa_metadata_type_dup(nullptr, vexa_type_get_custom_modifier(type, i, &required, error));
  }
  VexaAggregateModContainer* canonical = vexa_metadata_get_canonical_aggregate_modifiers(list);
  VexaTypeWithModifiers header;
  memset(&header, 0, sizeof(header));
  // Only the plain type part is copied from the source; the modifier part of the header is built
  // here in its aggregate form. has_cmods must be set because the duplication is given just a
  // pointer to the leading type, and that bit is what says modifiers follow it.
  memcpy(&header.unmodified, type, sizeof(VexaType));
  header.unmodified.has_cmods = 1;
  header.is_aggregate = 1;
  header.mods.amods = canonical;
  VexaType* result = vexa_metadata_type_dup(image, &header.unmodified);
  free_cells();
  return result;
}

// Duplicates `type` (or the modifier copy when there is one) and replaces
// its data word.
VexaType* dup_with_data(VexaImage* image, VexaType* type, VexaType* modified) {
  return vexa_metadata_type_dup(image, modified ? modified : type);
}

// Takes over modified, the copy with inflated modifiers or null: each path either returns it or
// drops it.
VexaType* inflate_var(VexaImage* image, VexaType* type, VexaType* modified, VexaGenericContext* context,
                      VexaError* error) {
  const bool is_mvar = type->type == VEXA_TYPE_MVAR;
  VexaGenericInst* inst = is_mvar ? context->method_inst : context->class_inst;
  // A context may carry only class or only method arguments. The parameter then stays as it is, so
  // inflating with class arguments alone leaves each MVAR open.
  if (!inst) return modified;
  VexaGenericParam* param = type->data.generic_param;
  const char* pname = param->name ? param->name : "";
  // Parameter numbers start at zero: with two arguments, 0 and 1 are accepted and 2 is an error.
  if (param->num >= inst->type_argc) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE,
                         is_mvar ? "MVAR %hu (%s) cannot be expanded in this context with %d instantiations"
                                 : "VAR %hu (%s) cannot be expanded in this context with %d instantiations",
                         param->num, pname, (int)inst->type_argc);
    drop(image, modified);
    return nullptr;
  }
  VexaType* arg = inst->type_argv[param->num];
  if (is_invalid_argument(arg)) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE,
                         is_mvar ? "MVAR %d (%s) cannot be expanded with type 0x%x"
                                 : "VAR %d (%s) cannot be expanded with type 0x%x",
                         (int)param->num, pname, arg->type);
    drop(image, modified);
    return nullptr;
  }
  VexaType* source = modified ? modified : type;
  // The argument gives the new record its shape, while the modifiers come from the place where the
  // parameter was used, in inflated form when there is one.
  VexaType* result = vexa_metadata_type_dup_with_cmods(image, arg, source);
  // A VAR becomes byref if either the use or the argument is; an MVAR follows the use alone. The
  // attributes also belong to the use, not to the argument.
  result->byref__ = is_mvar ? type->byref__ : (type->byref__ || arg->byref__);
  result->attrs = type->attrs;
  drop(image, modified);
  return result;
}

// Null has two meanings, unchanged and failed, so callers must test error before they read it. A
// type whose modifiers changed but whose main part did not comes back as modified. Any other exit
// has to drop modified, or a heap inflation would leak it.
VexaType* inflate_generic_type(VexaImage* image, VexaType* type, VexaGenericContext* context, VexaError* error) {
  error_init(error);
  VexaType* modified = nullptr;
  if (type->has_cmods) {
    modified = inflate_custom_modifiers(image, type, context, error);
    if (!is_ok(error)) return nullptr;
  }
  switch (type->type) {
    case VEXA_TYPE_VAR:
    case VEXA_TYPE_MVAR:
      return inflate_var(image, type, modified, context, error);
    case VEXA_TYPE_PTR: {
      VexaType* pointee = inflate_generic_type(image, type->data.type, context, error);
      if (!is_ok(error)) {
        drop(image, modified);
        return nullptr;
      }
      if (!pointee) return modified;
      VexaType* result = dup_with_data(image, type, modified);
      drop(image, result->data.type);
      result->data.type = pointee;
      drop(image, modified);
      return result;
    }
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_VALUETYPE: {
      VexaClass* klass = type->data.klass;
      VexaGenericContainer* container = vexa_class_try_get_generic_container(klass);
      // A class with a generic container is a generic definition, treated as the instance over its
      // own parameters. Inflating the definition of G<T> with T = int therefore gives the generic
      // instance G<int>, and the record's kind changes to GENERICINST below.
      if (!container) return modified;
      VexaGenericInst* inst = vexa_metadata_inflate_generic_inst(container->context.class_inst, context, error);
      if (!inst) {
        drop(image, modified);
        return nullptr;
      }
      // Instances are compared by pointer: getting the definition's own instance back means that
      // nothing was substituted.
      if (inst == container->context.class_inst) return modified;
      VexaGenericClass* gclass = vexa_metadata_lookup_generic_class(klass, inst, klass->image->is_dynamic);
      VexaType* result = dup_with_data(image, type, modified);
      result->type = VEXA_TYPE_GENERICINST;
      result->data.generic_class = gclass;
      drop(image, modified);
      return result;
    }
    case VEXA_TYPE_ARRAY:
    case VEXA_TYPE_SZARRAY: {
      VexaClass* eklass = type->type == VEXA_TYPE_ARRAY ? type->data.array->eklass : type->data.klass;
      // The element is inflated on the heap even for a pool result, because only the class made
      // from it is kept; the temporary type is freed as soon as that class is known.
      VexaType* inflated = inflate_generic_type(nullptr, &eklass->byval_arg, context, error);
      if (!is_ok(error)) {
        drop(image, modified);
        return nullptr;
      }
      if (!inflated) return modified;
      VexaType* result = dup_with_data(image, type, modified);
      VexaClass* new_eklass = vexa_class_from_vexa_type_internal(inflated);
      vexa_metadata_free_type(inflated);
      if (result->type == VEXA_TYPE_ARRAY) result->data.array->eklass = new_eklass;
      else result->data.klass = new_eklass;
      drop(image, modified);
      return result;
    }
    case VEXA_TYPE_GENERICINST: {
      VexaGenericClass* gclass = type->data.generic_class;
      VexaGenericInst* inst = gclass->context.class_inst;
      // A closed instance such as G<int> holds no parameters, so the lookup is skipped altogether.
      if (!inst->is_open) return modified;
      VexaGenericInst* inflated = vexa_metadata_inflate_generic_inst(inst, context, error);
      if (!inflated) {
        drop(image, modified);
        return nullptr;
      }
      if (inflated == inst) return modified;
      VexaGenericClass* ngclass = vexa_metadata_lookup_generic_class(gclass->container_class, inflated, gclass->is_dynamic);
      if (ngclass == gclass) return modified;
      VexaType* result = dup_with_data(image, type, modified);
      result->data.generic_class = ngclass;
      drop(image, modified);
      return result;
    }
    default:
      // For the remaining kinds only the modifiers can have changed.
      return modified;
  }
}

// Never returns null without an error: an unchanged type yields its shared record if there is one,
// else a duplicate. A null context skips inflation and goes straight to that step. Types with
// custom modifiers are always duplicated.
VexaType* inflate_or_share(VexaImage* image, VexaType* type, VexaGenericContext* context, VexaError* error) {
  error_init(error);
  VexaType* inflated = nullptr;
  if (context) {
    inflated = inflate_generic_type(image, type, context, error);
    if (!is_ok(error)) return nullptr;
  }
  if (inflated) return inflated;
  if (!type->has_cmods) {
    if (VexaType* shared = vexa_metadata_get_shared_type(type)) return shared;
  }
  return vexa_metadata_type_dup(image, type);
}

// The slot of vexa_defaults that holds the core-library class of an element
// type, or null where a class or a signature decides.
VexaClass** core_class_slot(int element_type) {
  // Each row of the element type table becomes one case, and the row's last column supplies the
  // return statement: VEXA_CORE gives the address of a vexa_defaults slot, VEXA_NOT_CORE gives
  // null. A new row in the table thus needs no edit here.
  switch (element_type) {
#define VEXA_CORE(name, slot, blittable) return &vexa_defaults.slot;
#define VEXA_NOT_CORE return nullptr;
#define VEXA_ELEMENT_TYPE(id, size, alignment, kind, data, text, core) \
  case VEXA_TYPE_##id:                                                 \
    core
#include "metadata/loader/element-types.def"
#undef VEXA_CORE
#undef VEXA_NOT_CORE
    default: return nullptr;
  }
}

}  // namespace

extern "C" {

// Works with a null image, so a new record lives on the heap and the caller releases it, as
// vexa_class_inflate_generic_class_checked does.
VexaType* vexa_class_inflate_generic_type_checked(VexaType* type, VexaGenericContext* context, VexaError* error) {
  return inflate_or_share(nullptr, type, context, error);
}

VexaType* vexa_class_inflate_generic_type_with_mempool(VexaImage* image, VexaType* type, VexaGenericContext* context,
                                                       VexaError* error) {
  return inflate_or_share(image, type, context, error);
}

VexaClass* vexa_class_inflate_generic_class_checked(VexaClass* klass, VexaGenericContext* context, VexaError* error) {
  VexaType* inflated = vexa_class_inflate_generic_type_checked(&klass->byval_arg, context, error);
  if (!inflated) return nullptr;
  VexaClass* result = vexa_class_from_vexa_type_internal(inflated);
  vexa_metadata_free_type(inflated);
  return result;
}

// The byref bit is not consulted, so int& and int map to the same class. The type must not be
// null, and a kind that no case handles ends the process after the warning.
VexaClass* vexa_class_from_vexa_type_internal(VexaType* type) {
  vexa_assert(type);
  // A class stored in the type wins over the core-library default, which serves records that carry
  // only the element type.
  if (VexaClass** core = core_class_slot(type->type)) return type->data.klass ? type->data.klass : *core;
  switch (type->type) {
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_VALUETYPE: return type->data.klass;
    case VEXA_TYPE_PTR: return vexa_class_create_ptr(type->data.type);
    case VEXA_TYPE_FNPTR: return vexa_class_create_fnptr(type->data.method);
    case VEXA_TYPE_VAR:
    case VEXA_TYPE_MVAR: return vexa_class_create_generic_parameter(type->data.generic_param);
    case VEXA_TYPE_ARRAY: return vexa_class_create_bounded_array(type->data.array->eklass, type->data.array->rank, 1);
    case VEXA_TYPE_SZARRAY: return vexa_class_create_array(type->data.klass, 1);
    case VEXA_TYPE_GENERICINST: return vexa_class_create_generic_inst(type->data.generic_class);
    default:
      vexaeg_g_warning("vexa_class_from_vexa_type_internal: implement me 0x%02x\n", type->type);
      vexa_assert_not_reached();
  }
}

VexaClass* vexa_class_from_vexa_type(VexaType* type) { return vexa_class_from_vexa_type_internal(type); }

// Unwraps pointers and arrays in a loop until some part decides. For T[]* the steps are PTR,
// SZARRAY, then VAR, which answers 1. A bare generic definition also counts as open, since its own
// parameters are unbound.
int vexa_class_is_open_constructed_type(VexaType* t) {
  for (;;) {
    switch (t->type) {
      case VEXA_TYPE_VAR:
      case VEXA_TYPE_MVAR: return 1;
      case VEXA_TYPE_PTR: t = t->data.type; continue;
      case VEXA_TYPE_SZARRAY: t = &t->data.klass->byval_arg; continue;
      case VEXA_TYPE_ARRAY: t = &t->data.array->eklass->byval_arg; continue;
      case VEXA_TYPE_CLASS:
      case VEXA_TYPE_VALUETYPE: return t->data.klass->class_kind == VEXA_CLASS_GTD;
      case VEXA_TYPE_GENERICINST: return t->data.generic_class->context.class_inst->is_open;
      default: return 0;
    }
  }
}

int vexa_type_is_valid_generic_argument(VexaType* type) { return !is_invalid_argument(type); }

// Returns the type itself, not a copy, unless it is an enum used by value. A byref to an enum is
// returned as it is, because it is a pointer and not the enum's value.
VexaType* vexa_type_get_underlying_type(VexaType* type) {
  if (type->byref__) return type;
  VexaClass* klass = nullptr;
  if (type->type == VEXA_TYPE_VALUETYPE) klass = type->data.klass;
  else if (type->type == VEXA_TYPE_GENERICINST) klass = type->data.generic_class->container_class;
  if (klass && vexa_class_test_flag(klass, VEXA_CLASS_ENUMTYPE)) {
    // The enum flag was read from the definition, so the instance's class is created only when it
    // is needed; the base type must come from the instance, where it has been inflated.
    if (type->type == VEXA_TYPE_GENERICINST) klass = vexa_class_from_vexa_type_internal(type);
    return vexa_class_enum_basetype_internal(klass);
  }
  return type;
}

// A by-value parameter that is unconstrained, or shared over object, is treated as object. A
// parameter with any other shared constraint is returned unchanged.
VexaType* vexa_type_get_basic_type_from_generic(VexaType* type) {
  if (!type->byref__ && (type->type == VEXA_TYPE_VAR || type->type == VEXA_TYPE_MVAR)) {
    VexaType* sc = type->data.generic_param->shared_constraint;
    if (!sc || sc->type == VEXA_TYPE_OBJECT) return &vexa_defaults.object_class->byval_arg;
  }
  return type;
}

// The range relies on the element type numbering, where BOOLEAN to R8 covers char, the sized
// integers and the floats and stops before STRING; native ints lie outside it. The byref bit is
// ignored, so int& answers yes too.
int vexa_type_is_primitive(VexaType* type) {
  return (type->type >= VEXA_TYPE_BOOLEAN && type->type <= VEXA_TYPE_R8) || type->type == VEXA_TYPE_I ||
         type->type == VEXA_TYPE_U;
}

// The owner is read through one of three members, and the flags say which. The anonymous test
// comes first because such a container is owned by an image whatever is_method says.
VexaImage* vexa_get_image_for_generic_param(VexaGenericParam* param) {
  VexaGenericContainer* container = param->owner;
  VexaImage* result = nullptr;
  if (container->is_anonymous) result = container->owner.image;
  else if (container->is_method) result = vexa_class_get_image(vexa_method_get_class(container->owner.method));
  else result = container->owner.klass->image;
  vexa_assert_text(result, "result");
  return result;
}

// The string lives in the image's pool and must not be freed. Sixteen bytes hold any 32-bit int:
// the longest, -2147483648, needs 11 characters and the terminator.
char* vexa_make_generic_name_string(VexaImage* image, int num) {
  auto* name = static_cast<char*>(vexa_image_alloc0(image, 16));
  snprintf(name, 16, "%d", num);
  return name;
}

// The struct copy brings over the source's sizes and lobounds pointers, so each non-empty array is
// then given storage of its own. The element class stays shared. A null image puts each block on
// the heap.
VexaArrayType* vexa_dup_array_type(VexaImage* image, VexaArrayType* a) {
  auto alloc = [&](size_t n) { return image ? vexa_image_alloc0(image, (uint32_t)n) : vexaeg_malloc0(n); };
  auto* copy = static_cast<VexaArrayType*>(alloc(sizeof(VexaArrayType)));
  *copy = *a;
  if (a->numsizes) {
    copy->sizes = static_cast<int32_t*>(alloc(sizeof(int32_t) * a->numsizes));
    memcpy(copy->sizes, a->sizes, sizeof(int32_t) * a->numsizes);
  }
  if (a->numlobounds) {
    copy->lobounds = static_cast<int32_t*>(alloc(sizeof(int32_t) * a->numlobounds));
    memcpy(copy->lobounds, a->lobounds, sizeof(int32_t) * a->numlobounds);
  }
  return copy;
}

VexaMethodSignature* inflate_generic_signature_checked(VexaMethodSignature* sig, VexaGenericContext* context,
                                                       VexaError* error) {
  error_init(error);
  // Without a context the caller gets its own signature back, so it must compare the two before it
  // frees the result.
  if (!context) return sig;
  VexaMethodSignature* res = vexa_metadata_signature_alloc(nullptr, sig->param_count);
  res->param_count = sig->param_count;
  res->sentinelpos = sig->sentinelpos;
  res->hasthis = sig->hasthis;
  res->explicit_this = sig->explicit_this;
  res->call_convention = sig->call_convention;
  res->pinvoke = sig->pinvoke;
  res->generic_param_count = sig->generic_param_count;
  res->is_inflated = 1;
  bool open = false;
  auto fail = [&]() -> VexaMethodSignature* {
    vexa_metadata_free_inflated_signature(res);
    return nullptr;
  };
  res->ret = vexa_class_inflate_generic_type_checked(sig->ret, context, error);
  if (!res->ret) return fail();
  open |= vexa_class_is_open_constructed_type(res->ret) != 0;
  for (uint16_t i = 0; i < sig->param_count; i++) {
    res->params[i] = vexa_class_inflate_generic_type_checked(sig->params[i], context, error);
    if (!res->params[i]) return fail();
    open |= vexa_class_is_open_constructed_type(res->params[i]) != 0;
  }
  // Openness is recomputed from the inflated types, not copied: a signature using both T and a
  // method parameter stays open when only class arguments were supplied.
  res->has_type_parameters = open ? 1 : 0;
  return res;
}

VexaMethodSignature* vexa_inflate_generic_signature(VexaMethodSignature* sig, VexaGenericContext* context,
                                                    VexaError* error) {
  VexaMethodSignature* copy = inflate_generic_signature_checked(sig, context, error);
  if (!copy || copy == sig) return copy;
  // Keyed by the uninflated signature: a fresh copy would never match.
  VexaMethodSignature* canonical = vexa_metadata_intern_inflated_signature(sig, context, copy);
  // If an equal inflation was interned earlier, this copy is surplus and is freed. Otherwise the
  // table now holds the copy, so callers must not free what they receive.
  if (canonical != copy) vexa_metadata_free_inflated_signature(copy);
  return canonical;
}

// The first duplication may still point at the source's types, so the return type and each
// parameter are replaced by duplicates made in the image.
VexaMethodSignature* vexa_metadata_signature_deep_dup(VexaImage* image, VexaMethodSignature* sig) {
  VexaMethodSignature* copy = vexa_metadata_signature_dup_full(image, sig);
  copy->ret = vexa_metadata_type_dup(image, sig->ret);
  for (uint16_t i = 0; i < sig->param_count; i++) copy->params[i] = vexa_metadata_type_dup(image, sig->params[i]);
  return copy;
}

}  // extern "C"
