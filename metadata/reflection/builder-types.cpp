// Type objects of emit resolved to runtime types, signatures from builder
// parameter arrays, and the emit class tests.
#include "metadata/reflection/builder-types.h"

#include <string.h>

#include <atomic>
#include <vector>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/object.h"
#include "metadata/objects/string-convert.h"
#include "metadata/reflection/builder-tokens.h"
#include "metadata/reflection/dynamic-image.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/reflection/type-builder-class.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "utils/assert-text.h"

namespace {

// One class of the core library recognised by namespace and name; the first
// match is cached, later tests compare pointers.
bool is_corlib_class(std::atomic<VexaClass*>& cache, VexaClass* klass, const char* name_space, const char* name) {
  // Pairs with the release store below; once the cache is filled, a null class compares unequal
  // and gives false.
  VexaClass* cached = cache.load(std::memory_order_acquire);
  if (cached) return cached == klass;
  // The image is compared before the names, so a class of the same name in another assembly does
  // not match; a failed test stores nothing.
  if (!klass || klass->image != vexa_defaults.corlib || strcmp(klass->name, name) != 0 ||
      strcmp(klass->name_space, name_space) != 0)
    return false;
  cache.store(klass, std::memory_order_release);
  return true;
}

#define EMIT_CLASS_TEST(fn, name_space, name)                 \
  bool fn(VexaClass* klass) {                                 \
    static std::atomic<VexaClass*> cache{nullptr};            \
    return is_corlib_class(cache, klass, name_space, name);   \
  }

VexaClass* class_of(VexaObject* obj) { return vexa_object_get_class(obj); }

template <typename T>
T* as(VexaObject* obj) {
  return reinterpret_cast<T*>(obj);
}

uint32_t array_length(VexaArray* array) { return array ? (uint32_t)array->max_length : 0; }

VexaObject* array_ref(VexaArray* array, uint32_t i) { return reinterpret_cast<VexaObject**>(array->vector)[i]; }

VexaType* resolve_raw(VexaObject* obj, VexaError* error) {
  VexaObjectHandle h = vexa_handle_new(obj, nullptr);
  return vexa_reflection_type_handle_vexa_type(h, error);
}

// The element is resolved first, which recurses for nested symbols: a by-ref to a pointer to int
// resolves int, then the pointer, then the by-ref.
VexaType* resolve_symbol_type(VexaReflectionSymbolType* st, VexaError* error) {
  vexa_assert_text(st->element_type, "base");
  VexaType* base = resolve_raw(st->element_type, error);
  if (!is_ok(error)) return nullptr;
  VexaClass* eclass = vexa_class_from_vexa_type_internal(base);
  VexaType* result = nullptr;
  switch ((uint8_t)st->kind) {
    case VEXA_SYMBOL_TYPE_BYREF: result = vexa_class_get_byref_type(eclass); break;
    case VEXA_SYMBOL_TYPE_POINTER: result = &vexa_class_create_ptr(&eclass->byval_arg)->byval_arg; break;
    case VEXA_SYMBOL_TYPE_ARRAY: {
      VexaImage* image = eclass->image;
      result = static_cast<VexaType*>(vexa_image_alloc0(image, sizeof(VexaType)));
      // Rank 0 stands for a vector and is not the same as rank 1: 0 gives SZARRAY, the type of
      // `T[]`, while 1 gives ARRAY with one dimension, and 2 gives ARRAY with two.
      uint8_t rank = (uint8_t)st->rank;
      if (rank == 0) {
        result->type = VEXA_TYPE_SZARRAY;
        result->data.klass = eclass;
      } else {
        auto* at = static_cast<VexaArrayType*>(vexa_image_alloc0(image, sizeof(VexaArrayType)));
        at->eklass = eclass;
        at->rank = rank;
        result->type = VEXA_TYPE_ARRAY;
        result->data.array = at;
      }
      break;
    }
    default: return nullptr;
  }
  st->type = result;
  return result;
}

// Works from the inside out: the arguments in order, then the generic definition, then the binding
// of the two. The first failure returns with `gi->type` still unset, so a later call starts again.
VexaType* resolve_generic_instance(VexaReflectionGenericInstance* gi, VexaError* error) {
  uint32_t count = array_length(gi->type_arguments);
  std::vector<VexaType*> args(count);
  for (uint32_t i = 0; i < count; i++) {
    args[i] = vexa_type_array_get_and_resolve_raw(gi->type_arguments, i, error);
    if (!args[i]) return nullptr;
  }
  VexaObjectHandle definition = vexa_handle_new(gi->generic_type, nullptr);
  VexaType* def_type = vexa_reflection_type_handle_vexa_type(definition, error);
  if (!def_type) return nullptr;
  VexaType* result = vexa_reflection_bind_generic_parameters(definition, (int)count, args.data(), error);
  if (!result) return nullptr;
  gi->type = result;
  return result;
}

VexaType* resolve_generic_param_builder(VexaReflectionGenericParamBuilder* gp, VexaError* error) {
  vexa_assert(gp->tbuilder && gp->tbuilder->module && gp->tbuilder->module->dynamic_image);
  VexaImage* image = &gp->tbuilder->module->dynamic_image->image;
  VexaGenericContainer* container;
  // The parameters of one method share a container, kept on the method builder. For `M<T, U>` the
  // first one resolved makes it and the second finds it, and they differ by `num`, 0 and 1.
  if (gp->mbuilder) {
    container = static_cast<VexaGenericContainer*>(gp->mbuilder->generic_container);
    if (!container) {
      container = static_cast<VexaGenericContainer*>(vexa_image_alloc0(image, sizeof(VexaGenericContainer)));
      container->is_method = 1;
      container->is_anonymous = 1;
      container->owner.image = image;
      gp->mbuilder->generic_container = container;
    }
  } else {
    // A parameter of a type builder belongs to the container of the
    // builder's class, which set-up makes before it resolves the parameters.
    VexaObjectHandle gp_h = vexa_handle_new(&gp->object, nullptr);
    // Resolving the owner can run the set-up of its class, and that may resolve this same
    // parameter before the call returns.
    VexaType* owner = resolve_raw(&gp->tbuilder->object, error);
    if (!owner) return nullptr;
    gp = as<VexaReflectionGenericParamBuilder>(*gp_h);
    // A second record made here would give one parameter two identities, so the type found now is
    // returned.
    if (gp->type) return gp->type;
    VexaClass* oklass = vexa_class_from_vexa_type_internal(owner);
    container = vexa_class_try_get_generic_container(oklass);
    if (!container) {
      container = static_cast<VexaGenericContainer*>(vexa_image_alloc0(image, sizeof(VexaGenericContainer)));
      container->owner.klass = oklass;
    }
  }
  auto* param = static_cast<VexaGenericParam*>(vexa_image_alloc0(image, sizeof(VexaGenericParam)));
  VexaObjectHandle name = vexa_handle_new(reinterpret_cast<VexaObject*>(gp->name), nullptr);
  param->name = vexa_string_to_utf8_image(image, name, error);
  if (!is_ok(error)) return nullptr;
  param->num = (uint16_t)gp->index;
  param->owner = container;
  VexaClass* pklass = vexa_class_create_generic_parameter(param);
  // Links the new class back to the builder object, so that reflection on the runtime type can
  // reach it. `gp->type` is set last, and a failed name conversion leaves the parameter
  // unresolved.
  vexa_class_set_ref_info(pklass, vexa_handle_new(&gp->object, nullptr));
  gp->type = &pklass->byval_arg;
  return gp->type;
}

}  // namespace

extern "C" {

// These strings must match the managed class names exactly; if a class is renamed in the core
// library, its test answers false and the resolver no longer takes its branch.
EMIT_CLASS_TEST(vexa_is_sre_method_builder, "System.Reflection.Emit", "RuntimeMethodBuilder")
EMIT_CLASS_TEST(vexa_is_sre_ctor_builder, "System.Reflection.Emit", "RuntimeConstructorBuilder")
EMIT_CLASS_TEST(vexa_is_sre_field_builder, "System.Reflection.Emit", "RuntimeFieldBuilder")
EMIT_CLASS_TEST(vexa_is_sre_property_builder, "System.Reflection.Emit", "RuntimePropertyBuilder")
EMIT_CLASS_TEST(vexa_is_sre_assembly_builder, "System.Reflection.Emit", "RuntimeAssemblyBuilder")
EMIT_CLASS_TEST(vexa_is_sre_module_builder, "System.Reflection.Emit", "RuntimeModuleBuilder")
EMIT_CLASS_TEST(vexa_is_sre_type_builder, "System.Reflection.Emit", "RuntimeTypeBuilder")
EMIT_CLASS_TEST(vexa_is_sre_generic_instance, "System.Reflection.Emit", "TypeBuilderInstantiation")
EMIT_CLASS_TEST(vexa_is_sre_method_on_tb_inst, "System.Reflection.Emit", "MethodOnTypeBuilderInstantiation")
EMIT_CLASS_TEST(vexa_is_sre_ctor_on_tb_inst, "System.Reflection.Emit", "ConstructorOnTypeBuilderInstantiation")
EMIT_CLASS_TEST(is_sre_symboltype, "System.Reflection.Emit", "SymbolType")
EMIT_CLASS_TEST(is_sre_gparam_builder, "System.Reflection.Emit", "RuntimeGenericTypeParameterBuilder")
EMIT_CLASS_TEST(is_sre_enum_builder, "System.Reflection.Emit", "RuntimeEnumBuilder")
EMIT_CLASS_TEST(is_sre_array_method, "System.Reflection.Emit", "VexaArrayMethod")
EMIT_CLASS_TEST(is_sre_signature_helper, "System.Reflection.Emit", "SignatureHelper")
EMIT_CLASS_TEST(vexa_is_sr_vexa_property, "System.Reflection", "RuntimePropertyInfo")

bool vexa_class_is_reflection_method_or_constructor(VexaClass* klass) {
  // Two caches are needed because one holds a single class: with a shared one, the first kind
  // matched would make the other kind fail for good.
  static std::atomic<VexaClass*> method_cache{nullptr};
  static std::atomic<VexaClass*> ctor_cache{nullptr};
  return is_corlib_class(method_cache, klass, "System.Reflection", "RuntimeMethodInfo") ||
         is_corlib_class(ctor_cache, klass, "System.Reflection", "RuntimeConstructorInfo");
}

VexaType* vexa_reflection_type_handle_vexa_type(VexaObjectHandle ref, VexaError* error) {
  error_init(error);
  vexa_assert(!VEXA_HANDLE_IS_NULL(ref));
  VexaObject* obj = *ref;
  auto* typed = as<VexaReflectionType>(obj);
  // This field is read before the class is known, so `ref` must be a Type object with the
  // VexaReflectionType layout. It is also what ends repeated resolution: once set, the branches
  // below are not reached.
  if (typed->type) return typed->type;
  if (vexa_reflection_is_usertype(ref)) {
    vexa_reflection_set_user_type_not_built(error);
    return nullptr;
  }
  VexaClass* klass = class_of(obj);
  if (is_sre_symboltype(klass)) return resolve_symbol_type(as<VexaReflectionSymbolType>(obj), error);
  if (vexa_is_sre_generic_instance(klass))
    return resolve_generic_instance(as<VexaReflectionGenericInstance>(obj), error);
  if (is_sre_gparam_builder(klass))
    return resolve_generic_param_builder(as<VexaReflectionGenericParamBuilder>(obj), error);
  if (is_sre_enum_builder(klass)) {
    // An enum builder is a shell around a type builder, and its type is that of the inner builder.
    // The result is not stored in the enum object here; repeated calls are answered from the inner
    // one.
    VexaReflectionTypeBuilder* tb = as<VexaReflectionEnumBuilder>(obj)->tb;
    if (!tb) {
      vexa_error_set_argument(error, "type", "An enum builder without its type builder");
      return nullptr;
    }
    return resolve_raw(&tb->object, error);
  }
  if (vexa_is_sre_type_builder(klass)) {
    // Set-up stores the type in the builder as a side effect, so the field is read afterwards, and
    // through `ref`, because `obj` may be stale by then.
    if (!reflection_setup_internal_class(ref, error)) return nullptr;
    return as<VexaReflectionType>(*ref)->type;
  }
  vexa_error_set_not_supported(error, "Cannot handle corlib user type %s", klass->name);
  return nullptr;
}

VexaType* vexa_reflection_type_get_handle(VexaObject* ref, VexaError* error) {
  return resolve_raw(ref, error);
}

VexaType* vexa_type_array_get_and_resolve_raw(VexaArray* array, uint32_t idx, VexaError* error) {
  return resolve_raw(array_ref(array, idx), error);
}

VexaType* add_custom_modifiers_to_type(VexaType* type, VexaArray* required, VexaArray* optional, VexaImage* image,
                                       VexaError* error) {
  error_init(error);
  uint32_t nreq = array_length(required), nopt = array_length(optional);
  uint32_t total = nreq + nopt;
  // Without modifiers the caller gets its own pointer back, not a copy, so the result must not be
  // written to. The test comes before the image check, so plain types pass with no image at all.
  if (!total) return type;
  if (!image || !image->is_dynamic) {
    vexa_error_set_argument(error, "modifiers", "Custom modifiers are tokens of a dynamic image");
    return nullptr;
  }
  // The count is stored in eight bits: 200 required and 56 optional modifiers make 256, which
  // would be stored as 0.
  if (total > 255) {
    vexa_error_set_argument(error, "modifiers", "A type carries at most 255 custom modifiers");
    return nullptr;
  }
  size_t size = vexa_sizeof_type_with_mods((uint8_t)total, 0);
  auto* result = static_cast<VexaType*>(vexa_image_g_malloc0(image, (uint32_t)size));
  // The modifiers go on a copy, as the original may be shared by other signatures. The flag is set
  // after the copy, which would overwrite it, and before the container is asked for.
  memcpy(result, type, sizeof(VexaType));
  result->has_cmods = 1;
  VexaCustomModContainer* cmods = vexa_type_get_cmods(result);
  cmods->count = (uint8_t)total;
  cmods->image = image;
  VexaSingleCustomMod* cells = vexa_custom_mod_cells(cmods);
  auto* dyn = reinterpret_cast<VexaDynamicImage*>(image);
  // The cells are filled from the back. With required A, B and optional C the total is 3, so A
  // goes to cell 2, B to 1 and C to 0.
  int slot = (int)total - 1;
  for (uint32_t i = 0; i < nreq; i++, slot--) {
    // A separate error per token lets the first failure be kept and later ones be dropped. The
    // loop still runs on and a non-null type is returned, so callers must test `error`, not the
    // result.
    VexaError inner;
    uint32_t token = vexa_image_create_token(dyn, vexa_handle_new(array_ref(required, i), nullptr), false, true, &inner);
    if (!is_ok(&inner)) {
      if (is_ok(error)) vexa_error_move(error, &inner);
      else vexa_error_cleanup(&inner);
    }
    cells[slot].required = 1;
    cells[slot].token = token;
  }
  for (uint32_t i = 0; i < nopt; i++, slot--) {
    VexaError inner;
    uint32_t token = vexa_image_create_token(dyn, vexa_handle_new(array_ref(optional, i), nullptr), false, true, &inner);
    if (!is_ok(&inner)) {
      if (is_ok(error)) vexa_error_move(error, &inner);
      else vexa_error_cleanup(&inner);
    }
    cells[slot].required = 0;
    cells[slot].token = token;
  }
  vexa_assert(slot == -1);
  return result;
}

VexaMethodSignature* parameters_to_signature(VexaImage* image, VexaArray* parameters, VexaArray* required,
                                             VexaArray* optional, VexaError* error) {
  error_init(error);
  uint16_t count = (uint16_t)array_length(parameters);
  size_t size = sizeof(VexaMethodSignature) + sizeof(VexaType*) * count;
  auto* sig = static_cast<VexaMethodSignature*>(vexa_image_g_malloc0(image, (uint32_t)size));
  sig->param_count = count;
  // The block is zeroed and 0 is a valid position, so the absence of a vararg sentinel needs the
  // -1.
  sig->sentinelpos = -1;
  for (uint16_t i = 0; i < count; i++) {
    VexaType* pt = vexa_type_array_get_and_resolve_raw(parameters, i, error);
    if (pt) {
      // The outer arrays run parallel to `parameters` and need a cell at the same index; the cell
      // itself may be null for a parameter without modifiers.
      auto* req = required ? reinterpret_cast<VexaArray*>(array_ref(required, i)) : nullptr;
      auto* opt = optional ? reinterpret_cast<VexaArray*>(array_ref(optional, i)) : nullptr;
      pt = add_custom_modifiers_to_type(pt, req, opt, image, error);
    }
    // Covers both a failed parameter and a failed modifier, which can leave `pt` non-null. Heap
    // memory is released here; image memory stays with the image.
    if (!is_ok(error)) {
      if (!image) vexaeg_g_free(sig);
      return nullptr;
    }
    sig->params[i] = pt;
  }
  return sig;
}

VexaMethodSignature* ctor_builder_to_signature_raw(VexaImage* image, VexaReflectionCtorBuilder* ctor,
                                                   VexaError* error) {
  VexaMethodSignature* sig =
      parameters_to_signature(image, ctor->parameters, ctor->param_modreq, ctor->param_modopt, error);
  if (!sig) return nullptr;
  // Bit 0x10 decides whether there is a `this` argument: attributes 0x1806 give 1, and 0x1816
  // gives 0.
  sig->hasthis = (ctor->attrs & 0x10) ? 0 : 1;
  sig->ret = vexa_metadata_get_builtin_type(VEXA_TYPE_VOID, 0);
  return sig;
}

}  // extern "C"
