// The core library's questions about one type (System.RuntimeType,
// System.RuntimeTypeHandle and System.Type): attributes, element-type code,
// element and base types, generic definitions, arguments and instantiation,
// subclass and assignability tests, interfaces and interface maps, packing,
// names and the derived by-reference, pointer and array types.
//
// Type arguments arrive as the VexaType a type object holds; reference
// results go to the caller's local through an out slot or come back as a
// handle. Handle-convention functions run under the wrapper of
// metadata/objects/icall-wrappers.h, so a failure put into the error record
// becomes the managed exception.
#include <vector>

#include "metadata/image/attribute-flags.h"
#include "metadata/image/image.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/reflection/reflection-icalls.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/reflection/builder-objects.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/reflection/type-query-internal.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/generic-constraints.h"
#include "metadata/types/method.h"
#include "utils/assert-text.h"

namespace {

// VAR is a parameter of a generic type, MVAR one of a generic method. Only the type code is
// tested, so callers that care about by-reference types check `byref__` themselves.
bool is_generic_param(const VexaType* type) { return type->type == VEXA_TYPE_VAR || type->type == VEXA_TYPE_MVAR; }

// Stores the type object of `type` into the caller's local `res`.
void store_type_object(VexaType* type, VexaObject** res, VexaError* error) {
  // The error is tested before the handle is read, and on failure `*res` is not written, so the
  // caller's local keeps the value it had before the call.
  VexaObjectHandle obj = vexa_type_get_object_handle(type, error);
  if (is_ok(error)) *res = vexa_handle_get(obj);
}

// A null class is not an error: nothing is stored and the slot stays as it was. The base-type and
// declaring-type queries rely on this for types that have neither.
void store_class_object(VexaClass* klass, VexaObject** res, VexaError* error) {
  if (klass) store_type_object(m_class_get_byval_arg(klass), res, error);
}

// A class can fail to initialise without the error record being filled. The class failure is added
// then, so a false result comes with an error set and callers may simply return.
bool init_class(VexaClass* klass, VexaError* error) {
  if (vexa_class_init_checked(klass, error)) return true;
  if (is_ok(error)) vexa_error_set_for_class_failure(error, klass);
  return false;
}

// The class whose namespace a type reports: element classes are followed
// down to an enum, a Nullable or a class that is its own element class, then
// out to the outermost enclosing class.
VexaClass* namespace_class(VexaClass* klass) {
  // The two walks must run in this order. For an array of a nested class, `Outer.Inner[]`, the
  // first goes from the array to `Inner` and the second from `Inner` to `Outer`, whose namespace
  // is the one to report. Enums and Nullables stop the first walk because their element class is a
  // different type, which may live in another namespace.
  while (!m_class_is_enumtype(klass) && !vexa_class_is_nullable(klass) && klass != klass->element_class)
    klass = klass->element_class;
  while (klass->nested_in) klass = klass->nested_in;
  return klass;
}

// A managed array of `eclass` with the type objects of `types` (count entries).
VexaObjectHandle type_object_array(VexaClass* eclass, VexaType** types, uint32_t count, VexaError* error) {
  // On failure the array comes back as far as it was filled, or as the failed allocation left it,
  // so a caller must test `error` before using the result. Creating a type object can allocate,
  // which is why the array is held through a handle during the loop.
  VexaObjectHandle array = vexa_array_new_handle(eclass, count, error);
  if (!is_ok(error)) return array;
  for (uint32_t i = 0; i < count; i++) {
    VexaObjectHandle obj = vexa_type_get_object_handle(types[i], error);
    if (!is_ok(error)) return array;
    vexa_reflection_array_setref(array, i, vexa_handle_get(obj));
  }
  return array;
}

// Created on first use and then kept in `vexa_defaults`, so later calls return the same class.
VexaClass* runtime_type_array_class() {
  if (!vexa_defaults.runtimetype_array_class)
    vexa_defaults.runtimetype_array_class = vexa_class_create_array(vexa_defaults.runtimetype_class, 1);
  return vexa_defaults.runtimetype_array_class;
}

// The interfaces `klass` declares, and theirs, added to `set` (keyed by class).
bool collect_interfaces(VexaClass* klass, GHashTable* set, VexaError* error) {
  // Climbs the parent chain and recurses into each interface found. An interface goes into the set
  // before its own interfaces are visited, so one reached by two paths, say `IEnumerable` through
  // both `IList` and `ICollection`, is expanded once. On failure the set holds only part of the
  // answer and must not be used.
  for (; klass; klass = klass->parent) {
    // This has to come before the loop below, which reads `interface_count` and `interfaces`.
    vexa_class_setup_interfaces(klass, error);
    if (!is_ok(error)) return false;
    for (uint16_t i = 0; i < klass->interface_count; i++) {
      VexaClass* itf = klass->interfaces[i];
      if (vexaeg_g_hash_table_lookup(set, itf)) continue;
      vexaeg_g_hash_table_insert(set, itf, itf);
      if (!collect_interfaces(itf, set, error)) return false;
    }
  }
  return true;
}

// Hashes by metadata token, so the value does not depend on where the class lies in memory.
// Classes with equal tokens share a hash but remain separate keys, because the table in
// GetInterfaces is created without an equality function and so compares pointers.
uint32_t class_token_hash(const void* key) { return static_cast<const VexaClass*>(key)->type_token; }

// Both flags must be set together: a method that is only final or only abstract does not count.
bool is_reabstracted(const VexaMethod* m) {
  constexpr uint16_t both = VEXA_METHOD_ATTR_FINAL | VEXA_METHOD_ATTR_ABSTRACT;
  return (m->flags & both) == both;
}

// Whether an interface map reports `impl` as the target of the interface
// method `method` in `klass`: default-method conflicts, re-abstracted
// interface methods and default implementations of interfaces report none.
bool interface_map_has_target(VexaClass* klass, VexaMethod* method, VexaMethod* impl) {
  // The tests are separate reasons to report no target, and a method that passes them all has one.
  // Most of them concern an `impl` that is itself declared in an interface; an ordinary class
  // method can fail only the test for a re-abstracted `method` with an abstract `impl`.
  bool impl_in_interface = vexa_class_is_interface(impl->klass);
  if (impl_in_interface && vexa_class_has_dim_conflicts(klass)) {
    // The conflict list may hold the generic declaration, not the inflated method, so an inflated
    // `method` is looked up under both.
    VexaMethod* declaring = vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)
                                ? reinterpret_cast<VexaMethodInflated*>(method)->declaring
                                : method;
    for (GSList* l = vexa_class_get_dim_conflicts(klass); l; l = l->next)
      if (l->data == method || l->data == declaring) return false;
  }
  if (is_reabstracted(method) && (impl->flags & VEXA_METHOD_ATTR_ABSTRACT)) return false;
  if (impl_in_interface && (impl->flags & VEXA_METHOD_ATTR_VIRTUAL) && !(impl->flags & VEXA_METHOD_ATTR_ABSTRACT))
    return false;
  // An abstract class may leave a re-abstracted method unimplemented, so there the method is still
  // reported as the target.
  if (impl_in_interface && is_reabstracted(impl) && !(vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_ABSTRACT))
    return false;
  return true;
}

}  // namespace

// The store goes through the write barrier so that the collector learns of the new reference; a
// plain assignment would bypass it. The index is not checked here: callers keep it below the array
// length.
void vexa_reflection_array_setref(VexaObjectHandle array, uintptr_t index, VexaObject* value) {
  auto* arr = reinterpret_cast<VexaArray*>(*array);
  vexa_gc_wbarrier_set_arrayref(arr, vexa_array_addr_with_size(arr, sizeof(void*), index), value);
}

extern "C" {

// Plain queries.

uint32_t ves_icall_RuntimeTypeHandle_GetAttributes(VexaType* type) {
  // By-reference, pointer and function pointer types have no type definition of their own to take
  // flags from, so they count as public. For the by-reference form this also avoids reporting the
  // flags of the type referred to.
  if (type->byref__ || type->type == VEXA_TYPE_PTR || type->type == VEXA_TYPE_FNPTR) return VEXA_TYPE_ATTR_PUBLIC;
  return vexa_class_get_flags(vexa_class_from_vexa_type_internal(type));
}

// By-reference is a flag beside the type code, so it is tested first: `ref int` would otherwise
// report the code of `int`. An instance of a generic enum reports VALUETYPE, while other generic
// instances keep GENERICINST.
int32_t ves_icall_RuntimeTypeHandle_GetCorElementType(VexaType* type) {
  if (type->byref__) return VEXA_TYPE_BYREF;
  if (type->type == VEXA_TYPE_GENERICINST && m_class_is_enumtype(type->data.generic_class->container_class))
    return VEXA_TYPE_VALUETYPE;
  return type->type;
}

// True for `List<>` and false for `List<int>`, which is an instance. HasInstantiation below is
// true for both.
bool ves_icall_RuntimeTypeHandle_IsGenericTypeDefinition(VexaType* type) {
  if (type->byref__) return false;
  return m_class_get_class_kind(vexa_class_from_vexa_type_internal(type)) == VEXA_CLASS_GTD;
}

bool ves_icall_RuntimeTypeHandle_HasInstantiation(VexaType* type) {
  if (type->byref__) return false;
  uint8_t kind = m_class_get_class_kind(vexa_class_from_vexa_type_internal(type));
  return kind == VEXA_CLASS_GTD || kind == VEXA_CLASS_GINST;
}

// Gives -1 for anything that is not a generic parameter. Positions count from zero, so `TValue` of
// `Dictionary<TKey, TValue>` gives 1.
int32_t ves_icall_RuntimeType_GetGenericParameterPosition(VexaType* type) {
  if (type->byref__ || !is_generic_param(type)) return -1;
  return type->data.generic_param->num;
}

int32_t ves_icall_RuntimeType_GetCallingConventionFromFunctionPointerInternal(VexaType* type) {
  vexa_assert_text(type->type == VEXA_TYPE_FNPTR, "type->type == VEXA_TYPE_FNPTR");
  VexaMethodSignature* sig = type->data.method;
  // The suppress flag takes precedence: when it is set the result is 9, whatever convention the
  // signature holds.
  return sig->suppress_gc_transition ? 9 : sig->call_convention;
}

bool ves_icall_RuntimeType_IsUnmanagedFunctionPointerInternal(VexaType* type) {
  // `data.method` is meaningful only for a function pointer, so the type code has to be tested
  // first.
  return type->type == VEXA_TYPE_FNPTR && type->data.method->pinvoke;
}

// Handle-convention queries with an implementation of their own.

VexaObjectHandle ves_icall_RuntimeTypeHandle_GetElementType(VexaType* type, VexaError* error) {
  // A plain vector carries its element class in the type itself, so it is answered without looking
  // up or initialising the array class.
  if (type->type == VEXA_TYPE_SZARRAY && !type->byref__)
    return vexa_type_get_object_handle(m_class_get_byval_arg(type->data.klass), error);
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  if (!init_class(klass, error)) return vexa_handle_new(nullptr, nullptr);
  // By-reference must be decided before rank. The class lookup ignores the by-reference flag, so
  // for `int[,]&` the class is `int[,]` with rank 2; testing rank first would give `int` where
  // `int[,]` is the element type.
  if (type->byref__) return vexa_type_get_object_handle(m_class_get_byval_arg(klass), error);
  if (klass->rank > 0 || type->type == VEXA_TYPE_PTR)
    return vexa_type_get_object_handle(m_class_get_byval_arg(klass->element_class), error);
  return vexa_handle_new(nullptr, nullptr);
}

// There are three outcomes: a definition stores null, an instance stores its definition, and any
// other type, by-reference ones included, leaves the slot untouched.
void ves_icall_RuntimeTypeHandle_GetGenericTypeDefinition_impl(VexaType* type, VexaObject** res, VexaError* error) {
  if (type->byref__) return;
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  uint8_t kind = m_class_get_class_kind(klass);
  if (kind == VEXA_CLASS_GTD) {
    *res = nullptr;
    return;
  }
  if (kind != VEXA_CLASS_GINST) return;
  VexaClass* definition = vexa_class_get_generic_class(klass)->container_class;
  // When a type builder made the definition, the managed builder object recorded for the class is
  // the answer, in place of a type object obtained from the class.
  if (m_class_is_wastypebuilder(definition) && vexa_class_has_ref_info(definition)) {
    VexaObject* builder = vexa_class_get_ref_info_raw(definition);
    vexa_assert_text(builder != nullptr, "tb");
    *res = builder;
    return;
  }
  store_class_object(definition, res, error);
}

bool ves_icall_RuntimeTypeHandle_is_subclass_of(VexaType* type, VexaType* candidate, VexaError*) {
  // A by-reference type has one base as far as this test goes: it is a subclass of Object and of
  // nothing else.
  if (type->byref__) return !candidate->byref__ && vexa_class_from_vexa_type_internal(candidate) == vexa_defaults.object_class;
  if (candidate->byref__ || type == candidate) return false;
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  VexaClass* klassc = vexa_class_from_vexa_type_internal(candidate);
  // A generic parameter is judged by its constraints. With `T : U` and `U : Stream`, the walk goes
  // from T to U to `Stream` and answers true if the candidate is met on the way. Otherwise it ends
  // at `Stream`, the first class that is not a parameter, and the ordinary test below continues
  // from there.
  if (is_generic_param(type)) {
    VexaClass* base = klass;
    while (base && is_generic_param(m_class_get_byval_arg(base))) {
      base = vexa_generic_param_get_base_type(base);
      if (!base) return false;
      if (base == klassc) return true;
    }
    klass = base;
  }
  return vexa_class_is_subclass_of_internal(klass, klassc, false);
}

void ves_icall_RuntimeType_GetGenericArgumentsInternal(VexaType* type, VexaObject** res, bool runtime_array,
                                                       VexaError* error) {
  // Chooses the element class of the managed array, RuntimeType or Type; the entries are the same
  // type objects either way.
  VexaClass* eclass = runtime_array ? vexa_defaults.runtimetype_class : vexa_defaults.systemtype_class;
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  VexaObjectHandle array = nullptr;
  // A definition answers with its own parameters, an instance with the arguments it was bound to:
  // `List<>` gives its `T`, `List<int>` gives `int`. For a type that is neither, `array` stays
  // null and `*res` is not written.
  if (VexaGenericContainer* container = vexa_class_try_get_generic_container(klass)) {
    std::vector<VexaType*> params(container->type_argc);
    for (uint32_t i = 0; i < container->type_argc; i++) {
      VexaGenericParam* param = &container->type_params[i];
      params[i] = m_class_get_byval_arg(vexa_class_create_generic_parameter(param));
    }
    array = type_object_array(eclass, params.data(), container->type_argc, error);
  } else if (VexaGenericClass* gclass = vexa_class_try_get_generic_class(klass)) {
    VexaGenericInst* inst = gclass->context.class_inst;
    array = type_object_array(eclass, inst->type_argv, inst->type_argc, error);
  }
  // After a failure the array may be only partly filled, so it is not handed out.
  if (array && is_ok(error)) *res = *array;
}

void ves_icall_RuntimeType_MakeGenericType(VexaObjectHandle reftype, VexaObjectHandle type_array, VexaObject** res,
                                          VexaError* error) {
  // The cast below reads the object as a reflection type, so its class must be exactly the runtime
  // type class.
  vexa_assert_text(vexa_handle_get(reftype)->vtable->klass == vexa_defaults.runtimetype_class,
                   "a runtime type object");
  VexaType* type = reinterpret_cast<VexaReflectionType*>(*reftype)->type;
  if (!init_class(vexa_class_from_vexa_type_internal(type), error)) return;
  auto* arr = reinterpret_cast<VexaArray*>(*type_array);
  uint32_t count = (uint32_t)vexa_array_length(arr);
  // Binding works on VexaType pointers, so the managed type objects are unwrapped into a native
  // list first, in the same order.
  std::vector<VexaType*> types(count);
  for (uint32_t i = 0; i < count; i++) {
    auto* arg = *reinterpret_cast<VexaObject**>(vexa_array_addr_with_size(arr, sizeof(void*), i));
    types[i] = vexa_reflection_type_get_type(arg);
  }
  // A null result ends the call here, leaving `*res` unwritten.
  VexaType* inst = vexa_reflection_bind_generic_parameters(reftype, (int)count, types.data(), error);
  if (!inst) return;
  VexaClass* klass = vexa_class_from_vexa_type_internal(inst);
  // Validity can be judged only once the instance exists, so the check follows the binding. An
  // instance that fails it is not given to the caller, who gets an argument error for
  // `typeArguments`.
  if (vexa_class_try_get_generic_class(klass) && !vexa_verifier_class_is_valid_generic_instantiation(klass)) {
    vexa_error_set_argument(error, "typeArguments", "Invalid generic arguments");
    return;
  }
  store_type_object(inst, res, error);
}

VexaObjectHandle ves_icall_RuntimeType_GetInterfaces(VexaType* type, VexaError* error) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  VexaGenericContext* context = nullptr;
  // An open instance is answered through its definition. For `List<U>` the interfaces are
  // collected from `List<T>`, giving for example `IEnumerable<T>`, and the context then turns that
  // into `IEnumerable<U>`. Other types keep a null context and are collected directly.
  if (VexaGenericClass* gclass = vexa_class_try_get_generic_class(klass);
      gclass && gclass->context.class_inst->is_open) {
    context = &gclass->context;
    klass = gclass->container_class;
  }
  GHashTable* set = vexaeg_g_hash_table_new(reinterpret_cast<GHashFunc>(class_token_hash), nullptr);
  VexaObjectHandle result = vexa_handle_new(nullptr, nullptr);
  if (collect_interfaces(klass, set, error)) {
    uint32_t count = vexaeg_g_hash_table_size(set);
    VexaDomain* domain = vexa_domain_get();
    if (count == 0) {
      // Types without interfaces share one empty array kept in the domain. It is made on first use
      // and stored through the write barrier, since the domain holds a reference to a managed
      // object.
      if (!domain->empty_types) {
        VexaArray* empty = vexa_array_new_checked(vexa_defaults.runtimetype_class, 0, error);
        if (empty) vexa_gc_wbarrier_generic_store_internal(&domain->empty_types, &empty->obj);
      }
      if (is_ok(error)) result = vexa_handle_new(domain->empty_types, nullptr);
    } else {
      std::vector<VexaType*> types;
      GHashTableIter iter;
      void* key = nullptr;
      vexaeg_g_hash_table_iter_init(&iter, set);
      while (vexaeg_g_hash_table_iter_next(&iter, &key, nullptr)) {
        VexaType* t = m_class_get_byval_arg(static_cast<VexaClass*>(key));
        // Only interfaces that still mention parameters need the context; one such as
        // `IDisposable` goes into the list as it is.
        if (context && vexa_class_is_open_constructed_type(t)) {
          t = vexa_class_inflate_generic_type_checked(t, context, error);
          if (!is_ok(error)) break;
        }
        types.push_back(t);
      }
      // A failed inflation leaves the loop early with a partial list, so the error is tested again
      // before an array is built from it.
      if (is_ok(error)) {
        (void)runtime_type_array_class();
        result = type_object_array(vexa_defaults.runtimetype_class, types.data(), (uint32_t)types.size(), error);
      }
    }
  }
  // Both success and failure of the collection reach this point, so the table is freed on each
  // path. It does not own the classes used as keys.
  vexaeg_g_hash_table_destroy(set);
  return result;
}

void ves_icall_RuntimeType_GetInterfaceMapData(VexaType* type, VexaType* iface, VexaObject** targets,
                                               VexaObject** methods, VexaError* error) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  VexaClass* iclass = vexa_class_from_vexa_type_internal(iface);
  if (!init_class(klass, error) || !init_class(iclass, error)) return;
  // The vtable must be set up before the interface offset and the slots are read below.
  vexa_class_setup_vtable(klass);
  int non_exact = 0;
  // The lookup accepts variant matches, so a class implementing `IEnumerable<string>` can be asked
  // about `IEnumerable<object>`. A negative offset means the interface is not implemented: both
  // slots stay unwritten and no error is set.
  int offset = vexa_class_interface_offset_with_variance(klass, iclass, &non_exact);
  if (offset < 0) return;
  int count = vexa_class_setup_count_virtual_methods(iclass);
  // Both arrays have one entry per virtual method of the interface, and entry i of one belongs to
  // entry i of the other.
  VexaObjectHandle target_array = vexa_array_new_handle(vexa_defaults.method_info_class, (uintptr_t)count, error);
  if (!is_ok(error)) return;
  VexaObjectHandle method_array = vexa_array_new_handle(vexa_defaults.method_info_class, (uintptr_t)count, error);
  if (!is_ok(error)) return;
  *targets = *target_array;
  *methods = *method_array;
  VexaMethod** vtable = vexa_class_get_vtable(klass);
  void* iter = nullptr;
  int i = 0;
  while (VexaMethod* method = vexa_class_get_virtual_methods(iclass, &iter)) {
    VexaObjectHandle mobj = vexa_method_get_object_handle(method, iclass, error);
    if (!is_ok(error)) return;
    vexa_reflection_array_setref(method_array, (uintptr_t)i, *mobj);
    // An interface's methods occupy consecutive vtable slots from `offset`, in the order the
    // iterator returns them. With offset 12, the second method (i = 1) is implemented by slot 13.
    VexaMethod* impl = vtable[offset + i];
    vexa_assert_text(impl != nullptr, "foundMethod");
    // The index must advance here too, or later methods would be paired with the wrong slots. The
    // interface method is already stored, so the entry reads as a method with a null target.
    if (!interface_map_has_target(klass, method, impl)) {
      i++;
      continue;
    }
    // An implementation from a class is reported as seen from `klass`, even if a base class
    // declares it; one from an interface is reported as seen from that interface.
    VexaClass* refclass = vexa_class_is_interface(impl->klass) ? impl->klass : klass;
    VexaObjectHandle iobj = vexa_method_get_object_handle(impl, refclass, error);
    if (!is_ok(error)) return;
    vexa_reflection_array_setref(target_array, (uintptr_t)i, *iobj);
    i++;
  }
}

void ves_icall_RuntimeType_GetPacking(VexaType* type, int32_t* packing, int32_t* size, VexaError* error) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  if (!init_class(klass, error)) return;
  // A class in a dynamic image takes both numbers from its type builder object; other classes have
  // them read from metadata by type token.
  if (vexa_image_is_dynamic(klass->image)) {
    VexaObject* builder = vexa_class_get_ref_info_raw(klass);
    vexa_assert_text(builder != nullptr, "tb");
    auto* tb = reinterpret_cast<VexaReflectionTypeBuilder*>(builder);
    *packing = tb->packing_size;
    *size = tb->class_size;
    return;
  }
  uint32_t pack = 0, csize = 0;
  vexa_metadata_packing_from_typedef(klass->image, klass->type_token, &pack, &csize);
  *packing = (int32_t)pack;
  *size = (int32_t)csize;
}

// Handle-convention queries whose `_raw` wrapper carries the body.

VexaObject* ves_icall_System_Type_internal_from_handle_raw(VexaType* type) {
  return vexa_icall::with_handles<VexaObjectHandle>([&](VexaThreadInfo*, VexaError* error) {
    // A null type is a valid question: the answer is a null object, with no error.
    if (!type) return vexa_handle_new(nullptr, nullptr);
    return vexa_type_get_object_handle(type, error);
  });
}

void ves_icall_RuntimeTypeHandle_GetBaseType_raw(VexaType* type, VexaObject** res) {
  vexa_icall::with_handles<void>([&](VexaThreadInfo*, VexaError* error) {
    if (type->byref__) return;
    // Object has no parent, so for it the slot stays unwritten, as it does for by-reference types.
    store_class_object(vexa_class_from_vexa_type_internal(type)->parent, res, error);
  });
}

int32_t ves_icall_RuntimeTypeHandle_GetArrayRank_raw(VexaType* type) {
  return vexa_icall::with_handles<int32_t>([&](VexaThreadInfo*, VexaError* error) -> int32_t {
    // A reference to an array, `int[]&`, is not itself an array and is refused as well. For
    // `int[,]` the result is 2.
    if (type->byref__ || (type->type != VEXA_TYPE_ARRAY && type->type != VEXA_TYPE_SZARRAY)) {
      vexa_error_set_argument(error, "type", "Type must be an array type");
      return 0;
    }
    return vexa_class_from_vexa_type_internal(type)->rank;
  });
}

bool ves_icall_RuntimeTypeHandle_IsInstanceOfType_raw(VexaType* type, VexaObjectHandle obj) {
  return vexa_icall::with_handles<bool>([&](VexaThreadInfo*, VexaError* error) {
    if (type->byref__) return false;
    VexaClass* klass = vexa_class_from_vexa_type_internal(type);
    if (!init_class(klass, error)) return false;
    VexaObjectHandle inst = vexa_object_handle_isinst(obj, klass, error);
    return is_ok(error) && !VEXA_HANDLE_IS_NULL(inst);
  });
}

bool ves_icall_RuntimeTypeHandle_type_is_assignable_from_raw(VexaType* type, VexaType* candidate) {
  return vexa_icall::with_handles<bool>([&](VexaThreadInfo*, VexaError* error) {
    // The class lookup ignores the by-reference flag, so it is compared here first; otherwise
    // `int&` and `int` would look alike. When both are by-reference, a separate rule compares the
    // types themselves.
    if (type->byref__ != candidate->byref__) return false;
    if (type->byref__) return vexa_byref_type_is_assignable_from(type, candidate, false) != 0;
    int result = 0;
    vexa_class_is_assignable_from_checked(vexa_class_from_vexa_type_internal(type),
                                          vexa_class_from_vexa_type_internal(candidate), &result, error);
    return result != 0;
  });
}

bool ves_icall_RuntimeTypeHandle_IsByRefLike_raw(VexaType* type) {
  return vexa_icall::with_handles<bool>([&](VexaThreadInfo*, VexaError*) {
    // `Span<int>` qualifies, but a reference to it, `Span<int>&`, does not.
    return !type->byref__ && vexa_class_test_flag(vexa_class_from_vexa_type_internal(type), VEXA_CLASS_IS_BYREFLIKE);
  });
}

bool ves_icall_RuntimeTypeHandle_HasReferences_raw(VexaType* type) {
  return vexa_icall::with_handles<bool>([&](VexaThreadInfo*, VexaError*) {
    VexaClass* klass = vexa_class_from_vexa_type_internal(type);
    // The flag is meaningful only once the class is initialised, so this call must stay ahead of
    // the test.
    vexa_class_init_internal(klass);
    return vexa_class_test_flag2(klass, VEXA_CLASS_HAS_REFERENCES);
  });
}

bool ves_icall_RuntimeTypeHandle_IsComObject_raw(VexaType* type) {
  return vexa_icall::with_handles<bool>([&](VexaThreadInfo*, VexaError* error) {
    // The answer is false for every type. The class is still initialised so that one that cannot
    // be loaded raises its exception here.
    init_class(vexa_class_from_vexa_type_internal(type), error);
    return false;
  });
}

uint32_t ves_icall_RuntimeTypeHandle_GetMetadataToken_raw(VexaType* type) {
  return vexa_icall::with_handles<uint32_t>([&](VexaThreadInfo*, VexaError* error) -> uint32_t {
    // A function pointer has no type definition, so it gets the nil TypeDef token: table 0x02 in
    // the top byte and row 0.
    if (type->type == VEXA_TYPE_FNPTR) return 0x02000000u;
    VexaClass* klass = vexa_class_from_vexa_type_internal(type);
    if (!init_class(klass, error)) return 0;
    return klass->type_token;
  });
}

void ves_icall_RuntimeTypeHandle_GetAssembly_raw(VexaType* type, VexaObject** res) {
  vexa_icall::with_handles<void>([&](VexaThreadInfo*, VexaError* error) {
    VexaObjectHandle obj =
        vexa_assembly_get_object_handle(vexa_class_from_vexa_type_internal(type)->image->assembly, error);
    if (is_ok(error)) *res = vexa_handle_get(obj);
  });
}

void ves_icall_RuntimeTypeHandle_GetModule_raw(VexaType* type, VexaObject** res) {
  vexa_icall::with_handles<void>([&](VexaThreadInfo*, VexaError* error) {
    VexaObjectHandle obj = vexa_module_get_object_handle(vexa_class_from_vexa_type_internal(type)->image, error);
    if (is_ok(error)) *res = vexa_handle_get(obj);
  });
}

void ves_icall_RuntimeType_make_byref_type_raw(VexaType* type, VexaObject** res) {
  vexa_icall::with_handles<void>([&](VexaThreadInfo*, VexaError* error) {
    VexaClass* klass = vexa_class_from_vexa_type_internal(type);
    if (!init_class(klass, error)) return;
    // The class already carries its by-reference type, so nothing is created. Since the class
    // lookup ignores the flag, asking for the by-reference type of `int&` gives `int&` again.
    store_type_object(m_class_get_this_arg(klass), res, error);
  });
}

void ves_icall_RuntimeType_make_pointer_type_raw(VexaType* type, VexaObject** res) {
  vexa_icall::with_handles<void>([&](VexaThreadInfo*, VexaError* error) {
    VexaClass* klass = vexa_class_from_vexa_type_internal(type);
    if (!init_class(klass, error)) return;
    store_class_object(vexa_class_create_ptr(m_class_get_byval_arg(klass)), res, error);
  });
}

void ves_icall_RuntimeType_GetName_raw(VexaType* type, VexaObject** res) {
  vexa_icall::with_handles<void>([&](VexaThreadInfo*, VexaError* error) {
    const char* name = type->type == VEXA_TYPE_FNPTR ? "" : m_class_get_name(vexa_class_from_vexa_type_internal(type));
    // `text` is allocated only for by-reference types, giving for example `Int32&`, and is freed
    // once the string object exists. Otherwise it is null, which the free accepts, and `name`
    // stays with the class.
    char* text = type->byref__ ? vexaeg_g_strdup_printf("%s&", name) : nullptr;
    VexaObjectHandle str = vexa_string_new_handle(text ? text : name, error);
    vexaeg_g_free(text);
    if (is_ok(error)) *res = *str;
  });
}

void ves_icall_RuntimeType_GetNamespace_raw(VexaType* type, VexaObject** res) {
  vexa_icall::with_handles<void>([&](VexaThreadInfo*, VexaError* error) {
    if (type->type == VEXA_TYPE_FNPTR) return;
    VexaClass* klass = namespace_class(vexa_class_from_vexa_type_internal(type));
    const char* ns = m_class_get_name_space(klass);
    // A type in no namespace leaves the slot unwritten; it does not get an empty string.
    if (!ns || !*ns) return;
    char* escaped = vexa_identifier_escape_type_name_chars(ns);
    VexaObjectHandle str = vexa_string_new_handle(escaped, error);
    vexaeg_g_free(escaped);
    if (is_ok(error)) *res = *str;
  });
}

void ves_icall_RuntimeType_GetDeclaringType_raw(VexaType* type, VexaObject** res) {
  vexa_icall::with_handles<void>([&](VexaThreadInfo*, VexaError* error) {
    if (type->byref__) return;
    VexaClass* klass = nullptr;
    // A generic parameter is declared by its owner. For a method's parameter that is the class
    // declaring the method, for a type's parameter the generic type itself. `is_method` tells
    // which member of `owner` is valid and must be tested before either is read.
    if (is_generic_param(type)) {
      VexaGenericContainer* owner = type->data.generic_param->owner;
      if (owner && owner->is_method)
        klass = owner->owner.method ? owner->owner.method->klass : nullptr;
      else if (owner)
        klass = owner->owner.klass;
    } else {
      klass = vexa_class_from_vexa_type_internal(type)->nested_in;
    }
    store_class_object(klass, res, error);
  });
}

void ves_icall_RuntimeType_GetDeclaringMethod_raw(VexaType* type, VexaObject** res) {
  vexa_icall::with_handles<void>([&](VexaThreadInfo*, VexaError* error) {
    if (type->byref__ || !is_generic_param(type)) {
      vexa_error_set_invalid_operation(error, "DeclaringMethod can only be used on generic arguments");
      return;
    }
    // A type's own parameter is a legal question with no method to report, so the slot stays
    // unwritten and no error is set; types that are not parameters were refused above.
    if (type->type == VEXA_TYPE_VAR) return;
    VexaGenericContainer* owner = type->data.generic_param->owner;
    VexaMethod* method = owner ? owner->owner.method : nullptr;
    vexa_assert_text(method != nullptr, "method");
    VexaObjectHandle obj = vexa_method_get_object_handle(method, method->klass, error);
    if (is_ok(error)) *res = *obj;
  });
}

VexaObject* ves_icall_RuntimeType_CreateInstanceInternal_raw(VexaType* type) {
  return vexa_icall::with_handles<VexaObjectHandle>([&](VexaThreadInfo*, VexaError* error) {
    VexaClass* klass = vexa_class_from_vexa_type_internal(type);
    VexaVTable* vtable = vexa_class_vtable_checked(klass, error);
    // The static initializer runs before the Nullable test, so its failure is raised for a
    // Nullable too. A Nullable without a value boxes to null, hence the null result. For other
    // classes the object is only allocated: no instance constructor is called here.
    if (!vtable || !vexa_runtime_class_init_full(vtable, error)) return vexa_handle_new(nullptr, nullptr);
    if (vexa_class_is_nullable(klass)) return vexa_handle_new(nullptr, nullptr);
    return vexa_object_new_handle(klass, error);
  });
}

VexaObject* ves_icall_RuntimeType_GetCorrespondingInflatedMethod_raw(VexaType* type, VexaObjectHandle generic) {
  return vexa_icall::with_handles<VexaObjectHandle>([&](VexaThreadInfo*, VexaError* error) {
    VexaClass* klass = vexa_class_from_vexa_type_internal(type);
    if (!init_class(klass, error)) return vexa_handle_new(nullptr, nullptr);
    // An inflated method keeps the metadata token of its definition, so the token identifies the
    // counterpart in this class whatever the type arguments are. The method list must be set up
    // before it is searched, and no match gives null without an error.
    uint32_t token = reinterpret_cast<VexaReflectionMethod*>(*generic)->method->token;
    vexa_class_setup_methods(klass);
    VexaMethod** methods = vexa_class_get_methods(klass);
    VexaMethod* found = nullptr;
    for (uint32_t i = 0; methods && i < vexa_class_get_method_count(klass); i++)
      if (methods[i]->token == token) found = methods[i];
    if (!found) return vexa_handle_new(nullptr, nullptr);
    return vexa_method_get_object_handle(found, klass, error);
  });
}

void* ves_icall_RuntimeTypeHandle_GetGenericParameterInfo_raw(VexaType* type) {
  return vexa_icall::with_handles<void*>([&](VexaThreadInfo*, VexaError*) -> void* {
    if (!is_generic_param(type)) return nullptr;
    // This is the runtime's own record, not a copy, so the caller must not free it.
    return type->data.generic_param;
  });
}

// The array type of `type`: a vector for rank 0, else an array of that rank.
void ves_icall_RuntimeType_make_array_type(VexaType* type, int32_t rank, VexaObject** res, VexaError* error) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  if (!init_class(klass, error)) return;
  // The accepted range is 0 to 32 inclusive, with 0 standing for a vector.
  if (rank < 0 || rank > 32) {
    vexa_error_set_argument(error, "rank", "Array rank out of range.");
    return;
  }
  // Rank 0 and rank 1 give different types: for `int`, 0 makes the vector `int[]` and 1 makes the
  // bounded array `int[*]`. Rank 2 makes `int[,]`.
  VexaClass* array =
      rank == 0 ? vexa_class_create_array(klass, 1) : vexa_class_create_bounded_array(klass, (uint32_t)rank, true);
  store_class_object(array, res, error);
}

}  // extern "C"
