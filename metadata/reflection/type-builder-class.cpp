// Runtime classes from type builders.
//
// Set-up makes a bare class-definition record in the module's dynamic image:
// name, flags, token, generic parameters, nesting. The class is marked
// initialised, so the runtime never tries to load it from metadata rows.
// Parents are given at the end of the outermost set-up of a module, because a
// builder may name a parent builder that is set up after it.
//
// Completion fills the class from the builder objects under the loader lock:
// methods (the constructors first), interfaces, nested types, fields and their
// layout, properties and events. A class is completed once: the
// `wastypebuilder` flag marks success and failure alike.
//
// Builder objects live on the moving heap: they are reached through handles
// and read again after every call that may allocate.
#include "metadata/reflection/type-builder-class.h"

#include <string.h>

#include <utility>
#include <vector>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/gc-hash-table.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/string-convert.h"
#include "metadata/reflection/builder-objects.h"
#include "metadata/reflection/builder-types.h"
#include "metadata/reflection/custom-attr-builders.h"
#include "metadata/reflection/dynamic-image.h"
#include "metadata/reflection/dynamic-token-lookup.h"
#include "metadata/reflection/emit-encoding.h"
#include "metadata/reflection/emitted-methods.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "utils/assert-text.h"
#include "utils/profiler-events.h"

namespace {

// Number of the Field table. It indexes the module's `table_indexes` array in `take_field_rows`
// and matches the high byte of the 0x04000000 field tokens made in `make_fields`.
constexpr uint32_t kFieldTable = 4;

// Carries two arguments through the single `void*` of the hash table walk in
// `drop_instance_objects`: the generic definition whose instances leave the table, and the error
// that takes the first failure.
struct RemoveInstancesData {
  VexaClass* klass;
  VexaError* error;
};

// Classes set up while the outermost set-up of a module runs, each with the
// type of the parent it gets at the end (null: none).
using Unparented = std::vector<std::pair<VexaType*, VexaType*>>;

// Scope guard for the loader lock, so that the early returns below release it. Completion already
// holds the lock when `make_ctor` and `make_method` take it again, so this relies on the lock
// being re-entrant for its owner.
struct LoaderLock {
  LoaderLock() { vexa_loader_lock(); }
  ~LoaderLock() { vexa_loader_unlock(); }
  LoaderLock(const LoaderLock&) = delete;
  LoaderLock& operator=(const LoaderLock&) = delete;
};

// The cast is unchecked: the handle has to hold a type builder. The raw pointer goes stale when
// the heap moves, which is why callers write `tb_of(tb_h)->` again instead of keeping the result.
VexaReflectionTypeBuilder* tb_of(VexaObjectHandle h) { return reinterpret_cast<VexaReflectionTypeBuilder*>(*h); }

// A null array counts as empty, so builder arrays that were never assigned need no check of their
// own.
uint32_t length_of(VexaArray* a) { return a ? (uint32_t)a->max_length : 0; }

// Element `i` of an array of references, without a bounds or type check: the caller compares `i`
// with `length_of` first and vouches for `T`. An element may be null.
template <typename T>
T* item(VexaArray* a, uint32_t i) {
  return reinterpret_cast<T*>(reinterpret_cast<VexaObject**>(a->vector)[i]);
}

// Wraps a raw object so that it can be reached again after an allocation has moved it.
VexaObjectHandle handle_of(VexaObject* obj) { return vexa_handle_new(obj, nullptr); }

VexaClass* class_of_type(VexaType* type) { return vexa_class_from_vexa_type_internal(type); }

// Matches on names alone, without looking at the image the class belongs to.
bool is_corlib_root(VexaClass* klass) {
  return !strcmp(klass->name_space, "System") &&
         (!strcmp(klass->name, "Object") || !strcmp(klass->name, "ValueType") || !strcmp(klass->name, "Enum"));
}

// The UTF-8 text goes into image memory because class, field, property and event records keep the
// pointer. Null means failure, with the reason in `error`.
char* utf8_in_image(VexaImage* image, VexaString* s, VexaError* error) {
  return vexa_string_to_utf8_image(image, handle_of(reinterpret_cast<VexaObject*>(s)), error);
}

// The runtime type behind a type object, or null with the error. Treat it as a call that may
// allocate: callers read their builder again through its handle afterwards.
VexaType* resolve(VexaObject* type_object, VexaError* error) {
  return vexa_reflection_type_handle_vexa_type(handle_of(type_object), error);
}

// Generic parameters of a type builder: a container owned by the class, one
// parameter per builder with the builder's attributes as flags.
bool setup_generic_params(VexaObjectHandle tb_h, VexaClass* klass, VexaError* error) {
  uint32_t count = length_of(tb_of(tb_h)->generic_params);
  // A class that has its container is left alone, so the parameters are not made twice.
  if (!count || vexa_class_try_get_generic_container(klass)) return true;
  VexaImage* image = klass->image;
  auto* container = static_cast<VexaGenericContainer*>(vexa_image_alloc0(image, sizeof(VexaGenericContainer)));
  container->owner.klass = klass;
  container->type_argc = (int)count;
  container->type_params = static_cast<VexaGenericParam*>(vexa_image_alloc0(image, sizeof(VexaGenericParam) * count));
  // Kind and container are set before the parameters are resolved, so code reached from the loop
  // already sees a generic definition. `VEXA_CLASS_GTD` needs the larger `VexaClassGtd` record,
  // which set-up allocated because the builder has generic parameters.
  klass->class_kind = VEXA_CLASS_GTD;
  vexa_class_set_generic_container(klass, container);
  std::vector<VexaType*> args(count);
  for (uint32_t i = 0; i < count; i++) {
    VexaObject* gp = &item<VexaReflectionGenericParamBuilder>(tb_of(tb_h)->generic_params, i)->object;
    VexaType* t = resolve(gp, error);
    if (!t) return false;
    // The container gets its own copy of the parameter that the builder resolved to. The source
    // parameter stays as it was.
    VexaGenericParam* slot = &container->type_params[i];
    *slot = *t->data.generic_param;
    // The copy brought along the source's owner and class. Both are replaced, so that the slot
    // belongs to this container and gets a class of its own below.
    slot->owner = container;
    slot->param_class = nullptr;
    slot->flags = (uint16_t)item<VexaReflectionGenericParamBuilder>(tb_of(tb_h)->generic_params, i)->attrs;
    args[i] = &vexa_class_create_generic_parameter(slot)->byval_arg;
  }
  // The definition applied to its own parameters: for a type with parameters A and B, `args` holds
  // the types of A and B in that order, and the canonical instance becomes the type over exactly
  // those two.
  container->context.class_inst = vexa_metadata_get_generic_inst((int)count, args.data());
  VexaType* canonical = vexa_class_gtd_get_canonical_inst(klass);
  canonical->type = VEXA_TYPE_GENERICINST;
  canonical->data.generic_class = vexa_metadata_lookup_generic_class(klass, container->context.class_inst, 0);
  return true;
}

}  // namespace

extern "C" {

// Set-up of one builder, called with the module's `unparented_classes` list in place. The state
// goes from New to Entered before the record is made and to Finished once `type` is set. The
// parent is only noted in the list; `reflection_setup_internal_class` applies it later.
bool reflection_setup_internal_class_internal(VexaObjectHandle tb_h, VexaError* error) {
  error_init(error);
  LoaderLock lock;
  VexaReflectionTypeBuilder* tb = tb_of(tb_h);
  // This also ends recursion: a builder reached again through its parent, its nested types or its
  // enclosing type returns here. The assertion demands that whoever moved the state on has also
  // set the type by now.
  if (tb->state != VexaTypeBuilderNew) {
    vexa_assert_text(tb->type, "a type builder past set-up has its type");
    return true;
  }
  // A builder that is still New but already has a type needs no second class record; only its
  // state moves on.
  if (tb->type) {
    tb->state = VexaTypeBuilderEntered;
    return true;
  }
  // A builder that cannot make a class stays as it was, so that asking again
  // gives the same error.
  if (!tb->module || !tb->module->dynamic_image) {
    vexa_error_set_argument(error, "module", "The type builder has no module image");
    return false;
  }
  if (!tb->name) {
    vexa_error_set_argument(error, "name", "A type builder needs a name");
    return false;
  }
  // A token keeps the row in its low 24 bits and row 0 means no row, hence 1 to 0xFFFFFF. Row 5
  // gives the token 0x02000005.
  if (tb->table_idx < 1 || tb->table_idx > 0xFFFFFF) {
    vexa_error_set_argument_format(error, "table_idx", "TypeDef row %d is out of range", tb->table_idx);
    return false;
  }
  VexaDynamicImage* dimg = tb->module->dynamic_image;
  VexaImage* image = &dimg->image;
  bool generic = length_of(tb->generic_params) > 0;
  // Both names are converted before the state changes, so a failed conversion leaves the builder
  // New and a later call starts over.
  const char* name = utf8_in_image(image, tb->name, error);
  if (!name) return false;
  const char* name_space = tb_of(tb_h)->nspace ? utf8_in_image(image, tb_of(tb_h)->nspace, error) : "";
  if (!name_space) return false;
  // The conversions may have moved the builder, so the pointer from before them is replaced.
  tb = tb_of(tb_h);
  tb->state = VexaTypeBuilderEntered;
  // The record's size must fit its kind from the start, since the record cannot grow: a generic
  // definition carries further fields behind the common class part.
  size_t size = generic ? sizeof(VexaClassGtd) : sizeof(VexaClassDef);
  auto* klass = static_cast<VexaClass*>(vexa_image_alloc0(image, (uint32_t)size));
  klass->class_kind = generic ? VEXA_CLASS_GTD : VEXA_CLASS_DEF;
  klass->image = image;
  klass->name = name;
  klass->name_space = name_space;
  tb = tb_of(tb_h);
  klass->type_token = 0x02000000u | (uint32_t)tb->table_idx;
  // A class that is neither an array nor an enum is its own element and cast class; the zeroed
  // record would leave both null.
  klass->element_class = klass->cast_class = klass;
  // Starts out as an ordinary class type, because the parent that could make it a value type is
  // not known yet. `vexa_class_setup_vexa_type` runs again after the parents are set and once more
  // at completion.
  klass->byval_arg.type = VEXA_TYPE_CLASS;
  klass->byval_arg.data.klass = klass;
  // `this_arg` is a copy of the by-value type with the byref bit added, so the by-value type has
  // to be filled in first.
  klass->this_arg = klass->byval_arg;
  klass->this_arg.byref__ = 1;
  vexa_class_set_flags(klass, tb->attrs);
  vexa_class_put_flag(klass, VEXA_CLASS_INITED, true);
  vexa_profiler_raise_class_loading(klass);
  vexa_assert_text(VEXA_HANDLE_IS_NULL(vexa_class_get_ref_info(klass)), "a new class has no builder");
  // Links the class back to its builder. `ensure_runtime_vtable` and
  // `vexa_reflection_get_dynamic_overrides` start from the class and find the builder through this
  // handle.
  vexa_class_set_ref_info(klass, tb_h);
  // A nested type stays out of the name cache: it is found through its enclosing type, and a
  // lookup by namespace and name must not take it for a top-level type.
  if (!tb_of(tb_h)->nesting_type)
    vexa_image_add_to_name_cache(image, klass->name_space, klass->name, (uint32_t)tb_of(tb_h)->table_idx);
  vexa_dynamic_image_register_token(dimg, klass->type_token, tb_h, VEXA_DYN_IMAGE_TOK_NEW);

  // The roots of an emitted core library have the header's size from the
  // start; their vtables come with their methods at completion.
  if (is_corlib_root(klass)) {
    klass->instance_size = 16;
    vexa_class_put_flag(klass, VEXA_CLASS_SIZE_INITED, true);
  }
  vexa_class_setup_vexa_type(klass);
  tb = tb_of(tb_h);
  // The type is published before generic parameters, parent and enclosing type are looked at,
  // because these may refer back to this builder, as in a class C whose parent is a generic type
  // over C.
  tb->type = &klass->byval_arg;
  tb->state = VexaTypeBuilderFinished;

  if (!setup_generic_params(tb_h, klass, error)) return false;

  VexaType* parent_type = nullptr;
  if (VexaObject* parent = tb_of(tb_h)->parent) {
    // A parent builder that is past New hands over its type directly. A parent of another kind, or
    // a builder still New, goes through `resolve`.
    if (vexa_is_sre_type_builder(vexa_object_get_class(parent)) &&
        reinterpret_cast<VexaReflectionTypeBuilder*>(parent)->state != VexaTypeBuilderNew) {
      parent_type = reinterpret_cast<VexaReflectionTypeBuilder*>(parent)->type;
    } else {
      parent_type = resolve(parent, error);
      if (!parent_type) return false;
    }
    if (!parent_type) return is_ok(error);
  }
  auto* unparented = static_cast<Unparented*>(tb_of(tb_h)->module->unparented_classes);
  // Without the list the parent would be lost, so a direct call that skips
  // `reflection_setup_internal_class` stops here.
  vexa_assert_text(unparented, "set-up runs inside an outermost set-up");
  // The state check at the top lets a builder come this far once. A second entry would mean that a
  // builder had been given the same class record twice.
  for (auto& entry : *unparented) vexa_assert_text(entry.first != &klass->byval_arg, "a class is recorded once");
  unparented->emplace_back(&klass->byval_arg, parent_type);

  // The enclosing type must have its class before `nested_in` can point to it. An enclosing
  // builder that is already set up returns at once, and one that is still New joins the same list,
  // since the module's list is in place.
  if (VexaObject* nesting = tb_of(tb_h)->nesting_type) {
    VexaObjectHandle nesting_h = handle_of(nesting);
    if (vexa_is_sre_type_builder(vexa_object_get_class(nesting)) && !reflection_setup_internal_class(nesting_h, error))
      return false;
    // Read through the handle, since the set-up of the enclosing builder may have moved it.
    VexaType* outer = resolve(*nesting_h, error);
    if (!outer) return false;
    klass->nested_in = class_of_type(outer);
  }
  vexa_profiler_raise_class_loaded(klass);
  return is_ok(error);
}

// Entry point for set-up. The first call for a module creates the list of classes awaiting a
// parent; calls made while it runs only add to that list. When the first call's own set-up
// succeeds, it gives all listed classes their parents. On failure the list is dropped and no
// parents are applied.
bool reflection_setup_internal_class(VexaObjectHandle tb_h, VexaError* error) {
  error_init(error);
  VexaReflectionModuleBuilder* module = tb_of(tb_h)->module;
  if (!module) {
    vexa_error_set_argument(error, "module", "The type builder has no module");
    return false;
  }
  // A list that is already there means an outer call for this module is running and will apply the
  // parents.
  if (module->unparented_classes) return reflection_setup_internal_class_internal(tb_h, error);
  VexaObjectHandle module_h = handle_of(&module->object);
  auto* unparented = new Unparented();
  // The list is native memory, not a heap object, so a plain store without write barrier is
  // enough.
  reinterpret_cast<VexaReflectionModuleBuilder*>(*module_h)->unparented_classes = unparented;
  bool ok = reflection_setup_internal_class_internal(tb_h, error);
  if (ok) {
    // The inner call released its lock on return, so the lock is taken again for the parent pass.
    LoaderLock lock;
    // Parents first, for the whole list. If B derives from A and was recorded before it, A may
    // still have no parent when B gets A. Type kinds and supertype tables therefore wait for the
    // second loop.
    for (auto& [type, parent_type] : *unparented) {
      VexaClass* klass = class_of_type(type);
      if (parent_type) {
        // Parent and supertypes are cleared so that nothing from an earlier parent survives into
        // the new set-up.
        klass->parent = nullptr;
        klass->supertypes.store(nullptr, std::memory_order_release);
        vexa_class_setup_parent(klass, class_of_type(parent_type));
      } else if (!strcmp(klass->name, "Object") && !strcmp(klass->name_space, "System")) {
        // The runtime's rule for System.Object (no parent) is keyed by name;
        // the emitted Object takes the core library's as parent.
        const char* name = klass->name;
        klass->name = "BuildingObject";
        vexa_class_setup_parent(klass, vexa_defaults.object_class);
        klass->name = name;
      }
    }
    // By now the parent links of all listed classes are complete, so the supertype chain can be
    // followed to its end whatever the order in the list.
    for (auto& entry : *unparented) {
      VexaClass* klass = class_of_type(entry.first);
      vexa_class_setup_vexa_type(klass);
      vexa_class_setup_supertypes(klass);
    }
  }
  // Runs on success and failure alike. Clearing the field below makes the next call the outermost
  // one again; a pointer left behind would send it to freed memory.
  delete unparented;
  reinterpret_cast<VexaReflectionModuleBuilder*>(*module_h)->unparented_classes = nullptr;
  return ok && is_ok(error);
}

}  // extern "C"

namespace {

// A copy in image memory of the blob at `offset` of the image's blob heap,
// with its length prefix.
const char* copy_blob(VexaDynamicImage* dimg, uint32_t offset) {
  // Decoding moves `payload` past the length prefix, so the copy is prefix plus contents: a blob
  // of 3 bytes with a prefix of one byte gives 1 + 3 = 4 bytes. The copy does not depend on the
  // blob heap's buffer staying where it is.
  const char* start = dimg->blob.data + offset;
  const char* payload = start;
  uint32_t len = vexa_metadata_decode_blob_size(start, &payload);
  size_t total = (size_t)(payload - start) + len;
  auto* copy = static_cast<char*>(vexa_image_alloc0(&dimg->image, (uint32_t)total));
  memcpy(copy, start, total);
  return copy;
}

// The signature of a method builder: its parameters with their modifiers,
// this-ness from its attributes, its return type (void when absent) and its
// generic parameter count.
VexaMethodSignature* method_builder_signature(VexaImage* image, VexaObjectHandle mb_h, VexaError* error) {
  // `mb` is fetched anew after each step that may allocate, and the signature is built up in image
  // memory between those steps. A null result has its reason in `error`.
  auto* mb = reinterpret_cast<VexaReflectionMethodBuilder*>(*mb_h);
  VexaMethodSignature* sig = parameters_to_signature(image, mb->parameters, mb->param_modreq, mb->param_modopt, error);
  if (!sig) return nullptr;
  mb = reinterpret_cast<VexaReflectionMethodBuilder*>(*mb_h);
  sig->hasthis = (mb->attrs & VEXA_METHOD_ATTR_STATIC) ? 0 : 1;
  if (mb->rtype) {
    VexaType* ret = resolve(mb->rtype, error);
    if (!ret) return nullptr;
    mb = reinterpret_cast<VexaReflectionMethodBuilder*>(*mb_h);
    // Applied even when the builder gives no modifiers. The result may be another type than `ret`,
    // so it is this one that goes into the signature.
    sig->ret = add_custom_modifiers_to_type(ret, mb->return_modreq, mb->return_modopt, image, error);
    if (!sig->ret) return nullptr;
  } else {
    sig->ret = &vexa_defaults.void_class->byval_arg;
  }
  mb = reinterpret_cast<VexaReflectionMethodBuilder*>(*mb_h);
  sig->generic_param_count = (uint16_t)length_of(mb->generic_params);
  return sig;
}

// Stores nothing for a null or empty array. Attributes are filed under the address of `owner`, so
// the class, method, field, property or event record must already be at its final place. Builders
// have to be read again afterwards.
void store_cattrs(VexaImage* image, void* owner, VexaArray* cattrs) {
  if (!length_of(cattrs)) return;
  vexa_custom_attrs_store(image, owner, vexa_custom_attrs_from_builders(image, image, cattrs, false));
}

// Ties a builder to its finished method. Properties, events and explicit overrides find the method
// through `mhandle`, so they can be made only after this. Dropping `ilgen` lets the collector
// reclaim the code generator, and storing null needs no write barrier.
template <typename Builder>
void finish_method(VexaImage* image, VexaObjectHandle b_h, VexaMethod* m) {
  auto* b = reinterpret_cast<Builder*>(*b_h);
  b->mhandle = m;
  store_cattrs(image, m, b->cattrs);
  b = reinterpret_cast<Builder*>(*b_h);
  b->ilgen = nullptr;
}

// The runtime method of one constructor builder; null with the error.
VexaMethod* make_ctor(VexaClass* klass, VexaObjectHandle cb_h, VexaError* error) {
  // The lock here covers reading the builder into `sig` and `rmb`; the conversion to a runtime
  // method works from those two. The handle is dereferenced separately for each call, since the
  // first one may move the builder.
  VexaEmitMethodRecord rmb;
  VexaMethodSignature* sig;
  {
    LoaderLock lock;
    sig = ctor_builder_to_signature_raw(klass->image, reinterpret_cast<VexaReflectionCtorBuilder*>(*cb_h), error);
    if (!sig) return nullptr;
    if (!vexa_reflection_methodbuilder_from_ctor_builder(&rmb, reinterpret_cast<VexaReflectionCtorBuilder*>(*cb_h), error))
      return nullptr;
  }
  VexaMethod* m = reflection_methodbuilder_to_vexa_method(klass, &rmb, sig, error);
  if (m) finish_method<VexaReflectionCtorBuilder>(klass->image, cb_h, m);
  return m;
}

// The runtime method of one method builder; null with the error.
VexaMethod* make_method(VexaClass* klass, VexaObjectHandle mb_h, VexaError* error) {
  // Same steps as `make_ctor`, but the signature comes from `method_builder_signature`, because a
  // method also has a return type and may have generic parameters.
  VexaEmitMethodRecord rmb;
  VexaMethodSignature* sig;
  {
    LoaderLock lock;
    sig = method_builder_signature(klass->image, mb_h, error);
    if (!sig) return nullptr;
    vexa_reflection_methodbuilder_from_method_builder(&rmb, reinterpret_cast<VexaReflectionMethodBuilder*>(*mb_h), error);
  }
  VexaMethod* m = reflection_methodbuilder_to_vexa_method(klass, &rmb, sig, error);
  if (m) finish_method<VexaReflectionMethodBuilder>(klass->image, mb_h, m);
  return m;
}

// Methods of a builder class: the constructors in the first slots, then the
// first "number of methods" method builders.
bool make_methods(VexaClass* klass, VexaObjectHandle tb_h, VexaError* error) {
  // The constructor array is used in full, while the method array may have spare room at its end,
  // so `num_methods` says how many entries count.
  uint32_t nctors = length_of(tb_of(tb_h)->ctors);
  int32_t nmethods = tb_of(tb_h)->num_methods;
  if (nmethods < 0 || (uint32_t)nmethods > length_of(tb_of(tb_h)->methods)) {
    vexa_error_set_argument_format(error, "methods", "%d methods in an array of %u", nmethods,
                                   length_of(tb_of(tb_h)->methods));
    return false;
  }
  uint32_t count = nctors + (uint32_t)nmethods;
  // At least one slot is allocated, so `methods` is non-null even for a class without methods.
  // `ensure_runtime_vtable` takes a null array to mean that the methods have not been made.
  auto** methods =
      static_cast<VexaMethod**>(vexa_image_alloc0(klass->image, (uint32_t)sizeof(VexaMethod*) * (count ? count : 1)));
  // With 2 constructors and 3 methods `count` is 5: `i` of 0 and 1 take `ctors[0]` and `ctors[1]`,
  // and `i` of 2 to 4 take `methods[0]` to `methods[2]`. The array is fetched in each round
  // because making a method may move it.
  for (uint32_t i = 0; i < count; i++) {
    bool ctor = i < nctors;
    VexaArray* builders = ctor ? tb_of(tb_h)->ctors : tb_of(tb_h)->methods;
    VexaObject* b = item<VexaObject>(builders, ctor ? i : i - nctors);
    if (!b) {
      vexa_error_set_argument_format(error, ctor ? "ctors" : "methods", "Builder %u is null", ctor ? i : i - nctors);
      return false;
    }
    VexaObjectHandle b_h = handle_of(b);
    methods[i] = ctor ? make_ctor(klass, b_h, error) : make_method(klass, b_h, error);
    // Returning here leaves `klass->methods` unset, so a partly filled array is never visible
    // through the class.
    if (!methods[i]) return false;
  }
  // The count and the entries are written before the pointer is published. A reader that sees the
  // pointer through an acquiring load therefore sees both complete.
  vexa_class_set_method_count(klass, count);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  __atomic_store_n(&klass->methods, methods, __ATOMIC_RELEASE);
  return true;
}

// Resolves the builder's interfaces into a new array and attaches it after the last one has passed
// its checks, so a failure leaves the class without a partial list.
bool make_interfaces(VexaClass* klass, VexaObjectHandle tb_h, VexaError* error) {
  uint32_t count = length_of(tb_of(tb_h)->interfaces);
  // `interface_count` has 16 bits: 65536 interfaces would be stored as 0.
  if (count > UINT16_MAX) {
    vexa_error_set_argument(error, "interfaces", "Too many interfaces");
    return false;
  }
  VexaClass** interfaces =
      count ? static_cast<VexaClass**>(vexa_image_alloc0(klass->image, (uint32_t)sizeof(VexaClass*) * count)) : nullptr;
  for (uint32_t i = 0; i < count; i++) {
    VexaObject* itf = item<VexaObject>(tb_of(tb_h)->interfaces, i);
    if (!itf) {
      vexa_error_set_argument_format(error, "interfaces", "Interface %u is null", i);
      return false;
    }
    VexaType* t = resolve(itf, error);
    if (!t) return false;
    VexaClass* iclass = class_of_type(t);
    if (!(vexa_class_get_flags(iclass) & VEXA_TYPE_ATTR_INTERFACE)) {
      vexa_error_set_type_load_class(error, klass, "%s is not an interface", iclass->name);
      return false;
    }
    // An interface that is itself being built needs its methods, slots and interface id before
    // this class can lay out its own table against it.
    if (!ensure_runtime_vtable(iclass, error)) return false;
    interfaces[i] = iclass;
  }
  klass->interfaces = interfaces;
  klass->interface_count = (uint16_t)count;
  // Set last. `ensure_runtime_vtable` tests this flag and does not come here again, even when the
  // class has no interfaces.
  vexa_class_put_flag2(klass, VEXA_CLASS_INTERFACES_INITED, true);
  return true;
}

// The first Field row index of a class with `count` fields, from the module's
// per-table row indexes (made on first use with every entry 1). 0 with the
// error on failure.
uint32_t take_field_rows(VexaObjectHandle tb_h, int32_t count, VexaError* error) {
  // Reserves `count` consecutive rows. Rows start at 1, which leaves 0 free to mean failure.
  VexaObjectHandle module_h = handle_of(&tb_of(tb_h)->module->object);
  if (!reinterpret_cast<VexaReflectionModuleBuilder*>(*module_h)->table_indexes) {
    VexaArray* indexes = vexa_array_new_checked(vexa_defaults.int32_class, 64, error);
    if (!indexes) return 0;
    for (uint32_t i = 0; i < 64; i++) reinterpret_cast<int32_t*>(indexes->vector)[i] = 1;
    auto* module = reinterpret_cast<VexaReflectionModuleBuilder*>(*module_h);
    // The array is a heap object stored into another heap object, so the collector has to be told
    // through the write barrier.
    vexa_gc_wbarrier_set_field_internal(&module->object, reinterpret_cast<VexaObject**>(&module->table_indexes),
                                        &indexes->obj);
  }
  VexaArray* indexes = reinterpret_cast<VexaReflectionModuleBuilder*>(*module_h)->table_indexes;
  // The array may have been made elsewhere, so its length is checked before entry 4 is touched.
  if (length_of(indexes) <= kFieldTable) {
    vexa_error_set_argument(error, "table_indexes", "The module's row indexes have no Field entry");
    return 0;
  }
  int32_t* next = reinterpret_cast<int32_t*>(indexes->vector) + kFieldTable;
  // Written as a subtraction so that the test itself cannot overflow. It guarantees that `*next +
  // count` still fits in 32 bits.
  if (*next < 1 || *next > INT32_MAX - count) {
    vexa_error_set_argument_format(error, "table_indexes", "Field row index %d out of range", *next);
    return 0;
  }
  // If the entry is 1 and the class has 3 fields, the class gets rows 1 to 3 and the entry becomes
  // 4, the first row of the next class.
  uint32_t first = (uint32_t)*next;
  *next += count;
  return first;
}

// One field from its builder; false with the error on a failure that ends
// completion (a field whose type has no underlying type only fails the class).
bool make_field(VexaClass* klass, VexaClassField* field, VexaFieldDefaultValue* def, VexaObjectHandle fb_h,
                VexaError* error) {
  // The cast holds because a builder's class lives in a dynamic image.
  auto* dimg = reinterpret_cast<VexaDynamicImage*>(klass->image);
  VexaImage* image = klass->image;
  auto* fb = reinterpret_cast<VexaReflectionFieldBuilder*>(*fb_h);
  if (!fb->name || !fb->type) {
    vexa_error_set_argument(error, "field", "A field builder has no name or type");
    return false;
  }
  // Stores the class pointer with the flag bits still clear.
  field->parent_and_flags = reinterpret_cast<uintptr_t>(klass);
  field->name = utf8_in_image(image, fb->name, error);
  if (!field->name) return false;
  VexaType* t = resolve(reinterpret_cast<VexaReflectionFieldBuilder*>(*fb_h)->type, error);
  if (!t) return false;
  fb = reinterpret_cast<VexaReflectionFieldBuilder*>(*fb_h);
  bool is_enum = vexa_class_test_flag(klass, VEXA_CLASS_ENUMTYPE);
  // The resolved type may be shared, for instance the by-value type inside a class record, so it
  // is duplicated before attributes are written into it. A field without attributes can use the
  // shared type as it is. In an enum, `value__` is the field that holds the underlying value and
  // gets the runtime special name bit as well.
  if (fb->attrs || (is_enum && !strcmp(field->name, "value__"))) {
    t = vexa_metadata_type_dup(image, t);
    t->attrs = (uint16_t)fb->attrs;
    if (is_enum && !strcmp(field->name, "value__")) t->attrs |= VEXA_FIELD_ATTR_RT_SPECIAL_NAME;
  }
  field->type.store(t, std::memory_order_release);
  // The constants of an enum have the enum itself as type, and its underlying type cannot be found
  // while its fields are still being made. That one case is exempt.
  if (!vexa_type_get_underlying_type(t) && !(is_enum && class_of_type(t) == klass))
    vexa_class_set_type_load_failure(klass, "Field '%s' is an enum type with a bad underlying type", field->name);
  // Depends on `VEXA_CLASS_IS_BYREFLIKE`, which `ves_icall_TypeBuilder_create_runtime_class` sets
  // before it calls `make_fields`.
  if (t->byref__ && !vexa_class_test_flag(klass, VEXA_CLASS_IS_BYREFLIKE)) {
    vexa_error_set_type_load_class(error, klass, "Field '%s' is a byref in a non-byref-like type", field->name);
    return false;
  }
  // The initial bytes are copied out of the heap array into image memory, where they do not move.
  // An empty array still gets one byte, so `data` is non-null.
  if ((fb->attrs & VEXA_FIELD_ATTR_HAS_FIELD_RVA) && fb->rva_data) {
    uint32_t len = length_of(fb->rva_data);
    auto* data = static_cast<char*>(vexa_image_alloc0(image, len ? len : 1));
    memcpy(data, fb->rva_data->vector, len);
    def->data.store(data, std::memory_order_release);
  }
  // -1 means that no offset was given. 0 is a real offset in explicit layout and is stored.
  if (fb->offset != -1) field->offset = fb->offset;
  // The builder keeps the address of this slot, so the field array must stay where it was
  // allocated.
  fb->handle = field;
  store_cattrs(image, field, fb->cattrs);
  fb = reinterpret_cast<VexaReflectionFieldBuilder*>(*fb_h);
  if (fb->def_value) {
    uint32_t def_type = 0;
    // The constant is encoded into the image's blob heap, and `def_type` receives its element
    // type. `data` then points to a private copy, length prefix included, and replaces initial
    // bytes stored above.
    uint32_t offset = vexa_dynimage_encode_constant(dimg, fb->def_value, &def_type, error);
    if (!is_ok(error)) return false;
    // `t` is already published and may be shared, so the default bit goes onto a fresh copy, which
    // then replaces it.
    VexaType* copy = vexa_metadata_type_dup(image, t);
    copy->attrs |= VEXA_FIELD_ATTR_HAS_DEFAULT;
    field->type.store(copy, std::memory_order_release);
    def->def_type = def_type;
    def->data.store(copy_blob(dimg, offset), std::memory_order_release);
  }
  return true;
}

// Makes the first `num_fields` fields, since the array may have spare room at its end. Sizes and
// offsets are left to `layout_fields`.
bool make_fields(VexaClass* klass, VexaObjectHandle tb_h, VexaError* error) {
  int32_t count = tb_of(tb_h)->num_fields;
  if (count < 0 || (uint32_t)count > length_of(tb_of(tb_h)->fields)) {
    vexa_error_set_argument_format(error, "fields", "%d fields in an array of %u", count, length_of(tb_of(tb_h)->fields));
    return false;
  }
  uint32_t first = 0;
  if (count > 0) {
    first = take_field_rows(tb_h, count, error);
    if (!first) return false;
    // The class keeps a zero-based index while tokens count rows from 1. With `first` 4 and two
    // fields, the index is 3 and the tokens are 0x04000004 and 0x04000005.
    vexa_class_set_first_field_idx(klass, first - 1);
  }
  vexa_class_set_field_count(klass, (uint32_t)count);
  // One slot at least, so that `fields` is non-null for a class without fields.
  uint32_t slots = count ? (uint32_t)count : 1;
  auto* fields = static_cast<VexaClassField*>(vexa_image_alloc0(klass->image, (uint32_t)sizeof(VexaClassField) * slots));
  auto* defaults =
      static_cast<VexaFieldDefaultValue*>(vexa_image_alloc0(klass->image, (uint32_t)sizeof(VexaFieldDefaultValue) * slots));
  // Raised before a field type is resolved, although the sizes themselves are computed later in
  // `layout_fields`.
  vexa_class_put_flag(klass, VEXA_CLASS_SIZE_INITED, true);
  for (int32_t i = 0; i < count; i++) {
    VexaObject* fb = item<VexaObject>(tb_of(tb_h)->fields, (uint32_t)i);
    if (!fb) {
      vexa_error_set_argument_format(error, "fields", "Field %d is null", i);
      return false;
    }
    VexaObjectHandle fb_h = handle_of(fb);
    if (!make_field(klass, &fields[i], &defaults[i], fb_h, error)) return false;
    // Registered once the field is complete, so its token leads to the builder object.
    vexa_dynamic_image_register_token(reinterpret_cast<VexaDynamicImage*>(klass->image), 0x04000000u | (first + (uint32_t)i),
                                      fb_h, VEXA_DYN_IMAGE_TOK_NEW);
  }
  // Field count and default values are in place before the field pointer is published, as with the
  // methods.
  vexa_class_set_field_def_values(klass, defaults);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  __atomic_store_n(&klass->fields, fields, __ATOMIC_RELEASE);
  return true;
}

// Reports trouble through the class's own failure rather than a result, so completion goes on and
// `build_vtable` passes over such a class.
void layout_fields(VexaClass* klass, VexaObjectHandle tb_h) {
  if (vexa_class_has_failure(klass)) return;
  // Without a parent, fields start behind the object header, the same 16 that set-up gives the
  // roots of a core library.
  int32_t base = 16;
  if (VexaClass* parent = klass->parent) {
    // The parent's instance size is where this class's fields begin, so the parent must be
    // initialised and measured first.
    if (!vexa_class_test_flag(parent, VEXA_CLASS_SIZE_INITED)) vexa_class_init_internal(parent);
    vexa_class_init_sizes(parent);
    base = parent->instance_size;
  }
  // As for a class of metadata: the class size adds to the parent's size and
  // is the explicit size.
  auto* tb = tb_of(tb_h);
  // Zero or a negative value stands for no explicit size.
  int32_t class_size = tb->class_size > 0 ? tb->class_size : 0;
  // Keeps `base + class_size` below within 32 bits.
  if (class_size > INT32_MAX - base) {
    vexa_class_set_type_load_failure(klass, "Class size %d of %s is too large", class_size, klass->name);
    return;
  }
  // With a parent of 16 bytes and a class size of 24, the layout starts from a size of 40 and an
  // explicit size of 24.
  vexa_class_layout_fields(klass, base + class_size, tb->packing_size, class_size, 1);
}

// Nested types need to be set up here but not completed: a class record is enough for the list.
// Prepending leaves the list in the reverse order of `subtypes`.
bool make_nested(VexaClass* klass, VexaObjectHandle tb_h, VexaError* error) {
  GList* list = nullptr;
  for (uint32_t i = 0; i < length_of(tb_of(tb_h)->subtypes); i++) {
    VexaObject* sub = item<VexaObject>(tb_of(tb_h)->subtypes, i);
    // Null entries are passed over here, unlike those among methods, interfaces or fields, which
    // are errors.
    if (!sub) continue;
    VexaObjectHandle sub_h = handle_of(sub);
    if (!tb_of(sub_h)->type && !reflection_setup_internal_class(sub_h, error)) return false;
    VexaType* t = resolve(*sub_h, error);
    if (!t) return false;
    list = vexa_g_list_prepend_image(klass->image, list, class_of_type(t));
  }
  if (list) vexa_class_set_nested_classes_property(klass, list);
  // Set for a class without nested types too, so that the empty answer counts as final.
  vexa_class_put_flag2(klass, VEXA_CLASS_NESTED_CLASSES_INITED, true);
  return true;
}

// Null for an absent builder, such as the setter of a read-only property, and for a builder whose
// method has not been made. The object must be a method builder, as the cast is unchecked.
VexaMethod* runtime_method(VexaObject* mb) {
  return mb ? static_cast<VexaMethod*>(reinterpret_cast<VexaReflectionMethodBuilder*>(mb)->mhandle) : nullptr;
}

// Runs after the methods exist, because the accessors are taken from the `mhandle` of their
// builders.
bool make_properties(VexaClass* klass, VexaObjectHandle tb_h, VexaError* error) {
  uint32_t count = length_of(tb_of(tb_h)->properties);
  // An info record that the class already has is refilled in place; a new one is attached at the
  // end, after all properties have succeeded. The cast relies on `head` being the first member of
  // the record.
  auto* info = reinterpret_cast<VexaClassPropertyInfo*>(vexa_class_get_property_info(klass));
  if (!info) info = static_cast<VexaClassPropertyInfo*>(vexa_image_alloc0(klass->image, sizeof(VexaClassPropertyInfo)));
  info->first = 0;
  info->count = count;
  info->properties =
      static_cast<VexaProperty*>(vexa_image_alloc0(klass->image, (uint32_t)sizeof(VexaProperty) * (count ? count : 1)));
  for (uint32_t i = 0; i < count; i++) {
    auto* pb = item<VexaReflectionPropertyBuilder>(tb_of(tb_h)->properties, i);
    if (!pb || !pb->name) {
      vexa_error_set_argument_format(error, "properties", "Property %u has no name", i);
      return false;
    }
    VexaProperty* p = &info->properties[i];
    p->parent = klass;
    p->attrs = pb->attrs;
    p->get = runtime_method(reinterpret_cast<VexaObject*>(pb->get_method));
    p->set = runtime_method(reinterpret_cast<VexaObject*>(pb->set_method));
    p->name = utf8_in_image(klass->image, pb->name, error);
    if (!p->name) return false;
    // Converting the name may have moved the builder, so it is fetched again before its attributes
    // are read.
    pb = item<VexaReflectionPropertyBuilder>(tb_of(tb_h)->properties, i);
    store_cattrs(klass->image, p, pb->cattrs);
  }
  if (!vexa_class_get_property_info(klass)) vexa_class_set_property_info(klass, &info->head);
  return true;
}

// The class's events from the builder's event builders: name, attributes,
// the runtime methods of the add, remove and raise builders, the other
// methods as a null-terminated array, and the custom attributes.
bool make_events(VexaClass* klass, VexaObjectHandle tb_h, VexaError* error) {
  uint32_t count = length_of(tb_of(tb_h)->events);
  // Handled like the property info: refilled if present, otherwise attached once all events are
  // done.
  auto* info = reinterpret_cast<VexaClassEventInfo*>(vexa_class_get_event_info(klass));
  if (!info) info = static_cast<VexaClassEventInfo*>(vexa_image_alloc0(klass->image, sizeof(VexaClassEventInfo)));
  info->first = 0;
  info->count = count;
  info->events =
      static_cast<VexaEvent*>(vexa_image_alloc0(klass->image, (uint32_t)sizeof(VexaEvent) * (count ? count : 1)));
  for (uint32_t i = 0; i < count; i++) {
    auto* eb = item<VexaReflectionEventBuilder>(tb_of(tb_h)->events, i);
    if (!eb || !eb->name) {
      vexa_error_set_argument_format(error, "events", "Event %u has no name", i);
      return false;
    }
    VexaEvent* e = &info->events[i];
    e->parent = klass;
    e->attrs = eb->attrs;
    e->add = runtime_method(reinterpret_cast<VexaObject*>(eb->add_method));
    e->remove = runtime_method(reinterpret_cast<VexaObject*>(eb->remove_method));
    e->raise = runtime_method(reinterpret_cast<VexaObject*>(eb->raise_method));
    uint32_t others = length_of(eb->other_methods);
    if (others) {
      // One entry more than there are builders; zeroed memory supplies the terminating null.
      e->other = static_cast<VexaMethod**>(vexa_image_alloc0(klass->image, (uint32_t)sizeof(VexaMethod*) * (others + 1)));
      // `n` advances only for builders that have a method, so no gap ends the list early: of three
      // builders with the middle one lacking a method, entries 0 and 1 hold the first and third
      // method and the rest stay null.
      uint32_t n = 0;
      for (uint32_t j = 0; j < others; j++)
        if (VexaMethod* m = runtime_method(item<VexaObject>(eb->other_methods, j))) e->other[n++] = m;
    }
    e->name = utf8_in_image(klass->image, eb->name, error);
    if (!e->name) return false;
    eb = item<VexaReflectionEventBuilder>(tb_of(tb_h)->events, i);
    store_cattrs(klass->image, e, eb->cattrs);
  }
  if (!vexa_class_get_event_info(klass)) vexa_class_set_event_info(klass, &info->head);
  return true;
}

// The vtable of a completed class with the builder's explicit overrides, and
// with it the interface offsets that casts to its interfaces test. A class
// whose slots cannot be filled (an interface method left without body) fails
// here, when it is created, rather than at its first use.
bool build_vtable(VexaClass* klass, VexaError* error) {
  // A class that failed its layout keeps that failure for its first use.
  if (vexa_class_is_interface_like(klass) || vexa_class_get_vtable(klass) || vexa_class_has_failure(klass)) return true;
  // The class's table builds on its parent's, so the parent's comes first. A failure of the parent
  // becomes the error of this class's creation.
  if (klass->parent) {
    vexa_class_setup_vtable(klass->parent);
    if (vexa_class_has_failure(klass->parent)) {
      vexa_error_set_for_class_failure(error, klass->parent);
      return false;
    }
  }
  VexaMethod** overrides = nullptr;
  int count = 0;
  // On failure no array has been handed out, so the early return below has nothing to free.
  vexa_reflection_get_dynamic_overrides(klass, &overrides, &count, error);
  if (!is_ok(error)) return false;
  vexa_class_setup_vtable_general(klass, overrides, count, nullptr);
  // The pair array belongs to this function once it is returned, and is no longer needed when the
  // slots are filled.
  vexaeg_g_free(overrides);
  if (!vexa_class_has_failure(klass)) return true;
  vexa_error_set_for_class_failure(error, klass);
  return false;
}

// The type objects of instances made before the definition was complete
// describe the unfinished class: they leave the default load context's table
// (each instance brought up to date first), and later requests make new ones.
void drop_instance_objects(VexaClass* gtd, VexaError* error) {
  VexaMemoryManager* mm = vexa_alc_get_default()->memory_manager;
  if (!mm || !mm->type_hash) return;
  RemoveInstancesData data{gtd, error};
  // Taken while the caller holds the loader lock. Code that needs both must take the loader lock
  // first to keep this order.
  vexa_mem_manager_lock(mm);
  vexa_g_hash_table_foreach_remove(mm->type_hash, remove_instantiations_of_and_ensure_contents, &data);
  vexa_mem_manager_unlock(mm);
}

}  // namespace

extern "C" {

// Callback of the table walk: true removes the entry, false keeps it. While a generic List is
// being completed, the entries for its instances over int and string go and those of another
// generic type stay. An instance that cannot be brought up to date is removed as well, and the
// failure is recorded on it.
bool remove_instantiations_of_and_ensure_contents(void* key, void*, void* user_data) {
  auto* type = static_cast<VexaType*>(key);
  auto* data = static_cast<RemoveInstancesData*>(user_data);
  if (type->type != VEXA_TYPE_GENERICINST || type->data.generic_class->container_class != data->klass) return false;
  VexaClass* instance = class_of_type(type);
  // Filled by `fix_partial_generic_class`, which initialises it first. A separate error keeps a
  // later instance from overwriting the first failure.
  VexaError local;
  if (!fix_partial_generic_class(instance, &local)) {
    vexa_class_set_type_load_failure(instance, "Could not initialized generic type instance due to: %s",
                                     vexa_error_get_plain_message(&local));
    // Only the first failure reaches the caller.
    if (is_ok(data->error)) vexa_error_move(data->error, &local);
    else vexa_error_cleanup(&local);
  }
  return true;
}

// Gives an unfinished class its methods and interfaces, parents first. It can be called
// repeatedly: a builder's class skips the parts it already has. It returns true without work for a
// class outside dynamic images, one with neither builder nor generic definition behind it, or one
// already completed.
bool ensure_runtime_vtable(VexaClass* klass, VexaError* error) {
  error_init(error);
  VexaObjectHandle builder = vexa_class_get_ref_info(klass);
  bool is_instance = vexa_class_try_get_generic_class(klass) != nullptr;
  if (!klass->image || !klass->image->is_dynamic || (VEXA_HANDLE_IS_NULL(builder) && !is_instance) ||
      vexa_class_test_flag(klass, VEXA_CLASS_WASTYPEBUILDER))
    return true;
  // The parent is brought to the same stage first, and the recursion climbs until it reaches a
  // class that needs nothing.
  if (klass->parent && !ensure_runtime_vtable(klass->parent, error)) return false;
  if (!VEXA_HANDLE_IS_NULL(builder) && vexa_is_sre_type_builder(vexa_object_get_class(*builder))) {
    if (!vexa_class_get_methods(klass) && !make_methods(klass, builder, error)) return false;
    if (!vexa_class_test_flag2(klass, VEXA_CLASS_INTERFACES_INITED) && !make_interfaces(klass, builder, error))
      return false;
  } else if (VexaGenericClass* gclass = vexa_class_try_get_generic_class(klass)) {
    // An instance takes its shape from its definition, so the definition is prepared before the
    // instance's parent is corrected.
    if (!ensure_runtime_vtable(gclass->container_class, error)) return false;
    if (!fix_partial_generic_class(klass, error)) {
      vexa_class_set_type_load_failure(klass, "Could not initialize vtable for generic class due to: %s",
                                       vexa_error_get_plain_message(error));
      return false;
    }
  }
  // Instance methods of an interface are numbered in order and static ones are skipped: for a
  // static method followed by two instance methods, the latter get slots 0 and 1. Repeating this
  // on the same methods gives the same numbers.
  if ((vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_INTERFACE) && !is_instance) {
    int slot = 0;
    VexaMethod** methods = vexa_class_get_methods(klass);
    for (uint32_t i = 0; methods && i < vexa_class_get_method_count(klass); i++)
      if (!(methods[i]->flags & VEXA_METHOD_ATTR_STATIC)) methods[i]->slot = (int16_t)slot++;
    vexa_class_setup_interface_offsets(klass);
    vexa_class_setup_interface_id(klass);
  }
  return true;
}

// Corrects the parent of a generic instance made before its definition had its final one. If D
// over T derives from B over T, the instance of D over int gets B over int as parent. Instances
// already completed, and classes that are no instances, are left alone.
bool fix_partial_generic_class(VexaClass* klass, VexaError* error) {
  error_init(error);
  VexaGenericClass* gclass = vexa_class_try_get_generic_class(klass);
  if (!gclass || vexa_class_test_flag(klass, VEXA_CLASS_WASTYPEBUILDER)) return true;
  VexaClass* gtd = gclass->container_class;
  // Equal parents mean the parent does not depend on the type arguments and is already right;
  // without a parent on the definition there is nothing to inflate.
  if (klass->parent == gtd->parent || !gtd->parent) return true;
  VexaType* parent = vexa_class_inflate_generic_type_checked(&gtd->parent->byval_arg, vexa_class_get_context(klass), error);
  if (!parent) {
    // Once the definition is complete, another attempt would meet the same parent, so the instance
    // is marked as done and later calls return early.
    if (vexa_class_test_flag(gtd, VEXA_CLASS_WASTYPEBUILDER)) vexa_class_put_flag(klass, VEXA_CLASS_WASTYPEBUILDER, true);
    return false;
  }
  VexaClass* pclass = class_of_type(parent);
  if (pclass != klass->parent) {
    // The supertype table still describes the old parent and is cleared before the new one is set.
    klass->supertypes.store(nullptr, std::memory_order_release);
    vexa_class_setup_parent(klass, pclass);
  }
  return true;
}

// Completes a builder and returns its type object, or a null handle with the error. Set-up comes
// first; then the class is filled in under the loader lock. The enum check and the request for the
// type object follow after the lock is released.
VexaObjectHandle ves_icall_TypeBuilder_create_runtime_class(VexaObjectHandle tb_h, VexaError* error) {
  error_init(error);
  if (!reflection_setup_internal_class(tb_h, error)) return vexa_handle_new(nullptr, nullptr);
  VexaClass* klass = class_of_type(tb_of(tb_h)->type);
  VexaImage* image = klass->image;
  store_cattrs(image, klass, tb_of(tb_h)->cattrs);

  // Locked by hand rather than with `LoaderLock`, because the lock has to end before the function
  // does. A new return in the locked part must unlock first.
  vexa_loader_lock();
  // A class that went through completion before is not built again; only its type object is
  // requested.
  if (vexa_class_test_flag(klass, VEXA_CLASS_WASTYPEBUILDER)) {
    vexa_loader_unlock();
    return vexa_type_get_object_handle(&klass->byval_arg, error);
  }
  // The builder's attributes may have changed since set-up, so the flags are taken again.
  vexa_class_set_flags(klass, tb_of(tb_h)->attrs);
  // Set without searching the constructors for a type initialiser.
  vexa_class_put_flag2(klass, VEXA_CLASS_HAS_CCTOR, true);
  // Parent, supertypes and type kind are derived again from the present parent before members are
  // made, since the value type and enum tests below depend on them.
  if (VexaClass* parent = klass->parent) {
    klass->supertypes.store(nullptr, std::memory_order_release);
    vexa_class_setup_parent(klass, parent);
  }
  vexa_class_setup_supertypes(klass);
  vexa_class_setup_vexa_type(klass);
  if (vexa_class_test_flag(klass, VEXA_CLASS_VALUETYPE))
    vexa_class_put_flag(klass, VEXA_CLASS_IS_BYREFLIKE, tb_of(tb_h)->is_byreflike_set != 0);

  // The order matters. Methods come first because properties and events look up their `mhandle`;
  // nested types have their classes before fields that may use them; fields exist before layout.
  // An enum skips the method and interface step.
  bool ok = (vexa_class_test_flag(klass, VEXA_CLASS_ENUMTYPE) || ensure_runtime_vtable(klass, error)) &&
            make_nested(klass, tb_h, error) && make_fields(klass, tb_h, error);
  if (ok) {
    layout_fields(klass, tb_h);
    ok = make_properties(klass, tb_h, error) && make_events(klass, tb_h, error) && build_vtable(klass, error);
  }
  if (ok) {
    // Set before the instances are revisited: `fix_partial_generic_class` looks at the
    // definition's flag to decide whether a failed instance is final.
    vexa_class_put_flag(klass, VEXA_CLASS_WASTYPEBUILDER, true);
    if (klass->class_kind == VEXA_CLASS_GTD) {
      drop_instance_objects(klass, error);
      ok = is_ok(error);
    }
    // The classes of the generic parameters are finished together with their definition, so each
    // is marked as well.
    for (uint32_t i = 0; ok && i < length_of(tb_of(tb_h)->generic_params); i++) {
      VexaObject* gp = item<VexaObject>(tb_of(tb_h)->generic_params, i);
      VexaType* t = gp ? resolve(gp, error) : nullptr;
      if (!t) {
        ok = false;
        break;
      }
      vexa_class_put_flag(class_of_type(t), VEXA_CLASS_WASTYPEBUILDER, true);
    }
  }
  if (!ok) {
    // A step can fail without setting an error, for instance on a null generic parameter, and the
    // caller must still get one.
    if (is_ok(error)) vexa_error_set_type_load_class(error, klass, "%s", "TypeBuilder could not create runtime class");
    // The failure is also recorded on the class, so later uses of the class meet it. The flag
    // below keeps a second call from building on the half-filled record.
    vexa_class_set_type_load_failure(klass, "TypeBuilder could not create runtime class due to: %s",
                                     vexa_error_get_plain_message(error));
    vexa_class_put_flag(klass, VEXA_CLASS_WASTYPEBUILDER, true);
    vexa_loader_unlock();
    return vexa_handle_new(nullptr, nullptr);
  }
  vexa_loader_unlock();
  // Needs the finished fields, so it comes last. By now the class is marked as completed, and the
  // failure is kept on it as well as returned.
  if (vexa_class_test_flag(klass, VEXA_CLASS_ENUMTYPE) && !vexa_class_is_valid_enum(klass)) {
    vexa_class_set_type_load_failure(klass, "Not a valid enumeration");
    vexa_error_set_type_load_class(error, klass, "Not a valid enumeration");
    return vexa_handle_new(nullptr, nullptr);
  }
  return vexa_type_get_object_handle(&klass->byval_arg, error);
}

// Collects the explicit overrides as a flat array of pairs, the overridden declaration followed by
// the overriding method. `num_overrides` counts pairs, so 2 overrides fill 4 entries. The caller
// frees the array with `vexaeg_g_free`. It stays null when there are none or on error.
void vexa_reflection_get_dynamic_overrides(VexaClass* klass, VexaMethod*** overrides, int* num_overrides,
                                           VexaError* error) {
  error_init(error);
  *overrides = nullptr;
  *num_overrides = 0;
  vexa_assert_text(klass->image && klass->image->is_dynamic, "overrides of a class of a dynamic image");
  VexaObjectHandle tb_h = vexa_class_get_ref_info(klass);
  // A dynamic class without a builder, such as a generic instance, has no overrides of its own to
  // report.
  if (VEXA_HANDLE_IS_NULL(tb_h)) return;
  vexa_assert_text(vexa_is_sre_type_builder(vexa_object_get_class(*tb_h)), "the builder is a type builder");
  int32_t nmethods = tb_of(tb_h)->num_methods;
  // A count outside the array yields no overrides here; `make_methods` is the place that reports
  // it as an error.
  if (nmethods < 0 || (uint32_t)nmethods > length_of(tb_of(tb_h)->methods)) nmethods = 0;
  std::vector<VexaMethod*> pairs;
  for (int32_t i = 0; i < nmethods; i++) {
    auto* mb = item<VexaReflectionMethodBuilder>(tb_of(tb_h)->methods, (uint32_t)i);
    if (!mb) continue;
    for (uint32_t j = 0; j < length_of(mb->override_methods); j++) {
      // Fetched again in each round, because resolving the previous declaration may have moved the
      // builder.
      mb = item<VexaReflectionMethodBuilder>(tb_of(tb_h)->methods, (uint32_t)i);
      VexaObject* decl_obj = item<VexaObject>(mb->override_methods, j);
      if (!decl_obj) continue;
      VexaClass* dclass = vexa_object_get_class(decl_obj);
      VexaMethod* decl = nullptr;
      // A declaration comes in one of three forms: a finished reflection method, which holds its
      // runtime method; a method builder, which has it in `mhandle`; or a method on an instance of
      // a type builder, which must first be resolved against the image. Other kinds are refused.
      if (vexa_class_is_reflection_method_or_constructor(dclass)) {
        decl = reinterpret_cast<VexaReflectionMethod*>(decl_obj)->method;
      } else if (vexa_is_sre_method_builder(dclass)) {
        decl = runtime_method(decl_obj);
      } else if (vexa_is_sre_method_on_tb_inst(dclass)) {
        decl = static_cast<VexaMethod*>(vexa_reflection_resolve_object(klass->image, decl_obj, nullptr, nullptr, error));
        if (!is_ok(error)) return;
      } else {
        vexa_error_set_not_supported(error, "Can't handle methods of type %s:%s", dclass->name_space, dclass->name);
        return;
      }
      mb = item<VexaReflectionMethodBuilder>(tb_of(tb_h)->methods, (uint32_t)i);
      // Holds only after `make_methods` has run for the class, which is why `build_vtable` comes
      // after `ensure_runtime_vtable` in completion.
      vexa_assert_text(mb->mhandle, "an overriding method builder has its method");
      pairs.push_back(decl);
      pairs.push_back(static_cast<VexaMethod*>(mb->mhandle));
    }
  }
  if (pairs.empty()) return;
  *overrides = static_cast<VexaMethod**>(vexaeg_malloc0(sizeof(VexaMethod*) * pairs.size()));
  // The pairs move from the vector, which dies with this call, into memory that the caller can
  // own.
  memcpy(*overrides, pairs.data(), sizeof(VexaMethod*) * pairs.size());
  *num_overrides = (int)(pairs.size() / 2);
}

}  // extern "C"
