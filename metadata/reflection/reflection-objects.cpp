// Reflection objects of modules, methods, constructors, fields, properties
// and events. Each kind is built by its constructor below and cached through
// the memory manager's check-or-construct, keyed by (item, reflected class):
// the memory manager that owns the item holds the one object managed code
// sees. Methods, fields, properties and events are generation-sensitive (a
// metadata update rebuilds them); modules are not.
#include "metadata/reflection/reflection-objects.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/image/image.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/object.h"
#include "metadata/reflection/reflection-internal.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"

// Builds the managed objects that stand for runtime modules and members. A cached getter picks the
// memory manager that owns the item and passes it to vexa_reflection_check_or_construct with the
// reflected class and a construct function. That function allocates the object, fills its fields
// and returns a null handle with the error set on failure. Objects for File table rows bypass the
// cache and are built on each call. The managed classes come from shared atomic slots filled on
// first use; a class missing from the core library trips an assertion instead of setting an error.
VexaClass* vexa_reflection_corlib_class(std::atomic<VexaClass*>& slot, const char* name_space, const char* name) {
  VexaClass* klass = slot.load(std::memory_order_seq_cst);
  if (!klass) {
    klass = vexa_class_load_from_name(vexa_defaults.corlib, name_space, name);
    vexa_assert(klass);
    slot.store(klass, std::memory_order_seq_cst);
  }
  return klass;
}

VexaMemoryManager* vexa_reflection_method_mem_manager(VexaMethod* method) {
  // The inflated test comes first, so an inflated method is resolved through its own record even
  // if it also has a wrapper type.
  if (vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED))
    return vexa_metadata_get_mem_manager_for_method(reinterpret_cast<VexaMethodInflated*>(method));
  // The cast to VexaMethodWrapper is valid only once the wrapper type is known not to be NONE. A
  // wrapper without a manager of its own falls through to its class's.
  if (vexa_method_wrapper_type(method) != VEXA_WRAPPER_NONE) {
    if (VexaMemoryManager* mm = reinterpret_cast<VexaMethodWrapper*>(method)->mem_manager) return mm;
  }
  return vexa_class_get_mem_manager(method->klass);
}

namespace {

// A filled slot is returned without looking at the names passed along, so a slot must stay paired
// with one namespace and class name.
std::atomic<VexaClass*> module_class{nullptr};
std::atomic<VexaClass*> method_info_class{nullptr};
std::atomic<VexaClass*> ctor_info_class{nullptr};
std::atomic<VexaClass*> field_info_class{nullptr};
std::atomic<VexaClass*> property_info_class{nullptr};
std::atomic<VexaClass*> event_info_class{nullptr};

// A null image, or one with no load context, falls back to the default context's memory manager.
VexaMemoryManager* image_mem_manager(VexaImage* image) {
  VexaAssemblyLoadContext* alc = image && image->alc ? image->alc : vexa_alc_get_default();
  return alc->memory_manager;
}

// A string field of a new object: the text, or null for no text.
bool set_string(VexaObject* obj, VexaString** slot, const char* text, VexaError* error) {
  // Null text counts as success and leaves the slot untouched; construct_module relies on this for
  // an image without a filename.
  if (!text) return true;
  VexaString* str = vexa_string_new_checked(text, error);
  if (!is_ok(error)) return false;
  // The reference goes in through the GC write barrier, because a plain store into a heap object
  // could hide the new string from the collector.
  vexa_gc_wbarrier_set_field_internal(obj, slot, reinterpret_cast<VexaObject*>(str));
  return true;
}

// Stores an object that already exists, under the same barrier rule as set_string; nothing is
// allocated, so there is no failure to report.
void set_ref(VexaObject* obj, VexaObject** slot, VexaObject* value) {
  vexa_gc_wbarrier_set_field_internal(obj, slot, value);
}

// The position of `image` in the manifest image's module list as a
// ModuleRef token, 1 for the manifest image itself, 0 without a list.
uint32_t module_token(VexaImage* image) {
  // An image without an assembly counts as its own manifest and so gets 1.
  VexaImage* manifest = image->assembly ? image->assembly->image : image;
  if (manifest == image) return 1;
  if (!manifest->modules || manifest->module_count == 0) return 0;
  // Token rows count from 1 while the list counts from 0: an image at modules[2] gets 0x1A000003.
  // Once the list has entries, the image must be among them, or the assertion below fires.
  for (uint32_t i = 0; i < manifest->module_count; i++)
    if (manifest->modules[i] == image) return 0x1A000000u | (i + 1);
  vexa_assert_not_reached();
  return 0;
}

// Shared start of both module paths: allocates the object and links its assembly. The caller fills
// the image, names, resource flag and token.
VexaObjectHandle new_module(VexaImage* image, VexaError* error) {
  VexaObjectHandle obj =
      vexa_object_new_handle(vexa_reflection_corlib_class(module_class, "System.Reflection", "RuntimeModule"), error);
  if (!is_ok(error)) return nullptr;
  VexaObjectHandle assembly = vexa_assembly_get_object_handle(image->assembly, error);
  if (!is_ok(error)) return nullptr;
  set_ref(*obj, &reinterpret_cast<VexaReflectionModule*>(*obj)->assembly, *assembly);
  return obj;
}

// The class argument is unused because modules are cached under a null reflected class.
VexaObjectHandle construct_module(VexaClass*, void* item, void*, VexaError* error) {
  auto* image = static_cast<VexaImage*>(item);
  VexaObjectHandle obj = new_module(image, error);
  if (!obj) return nullptr;
  auto* module = reinterpret_cast<VexaReflectionModule*>(*obj);
  module->image = image;
  // The basename is a fresh allocation that must be freed here. For "/app/lib.dll", fqname gets
  // the whole path and name gets "lib.dll".
  char* basename = image->filename ? vexaeg_g_path_get_basename(image->filename) : nullptr;
  // The chain stops at the first failed string, so no later one is made with an error pending.
  // Keeping the outcome in ok lets the basename be freed on success and failure alike.
  bool ok = set_string(*obj, &module->fqname, image->filename, error) &&
            set_string(*obj, &module->name, basename, error) &&
            set_string(*obj, &module->scopename, image->module_name, error);
  vexaeg_g_free(basename);
  if (!ok) return nullptr;
  module->is_resource = 0;
  module->token = module_token(image);
  return obj;
}

VexaObjectHandle construct_method(VexaClass* refclass, void* item, void*, VexaError* error) {
  auto* method = static_cast<VexaMethod*>(item);
  // vexa_method_get_object_handle has already replaced a null class with the method's own.
  vexa_assert(refclass);
  // The name alone decides the managed class: instance and static constructors become
  // RuntimeConstructorInfo, other methods RuntimeMethodInfo. Both use the same record layout.
  bool ctor = strcmp(method->name, ".ctor") == 0 || strcmp(method->name, ".cctor") == 0;
  VexaClass* klass = ctor ? vexa_reflection_corlib_class(ctor_info_class, "System.Reflection", "RuntimeConstructorInfo")
                          : vexa_reflection_corlib_class(method_info_class, "System.Reflection", "RuntimeMethodInfo");
  VexaObjectHandle obj = vexa_object_new_handle(klass, error);
  if (!is_ok(error)) return nullptr;
  reinterpret_cast<VexaReflectionMethod*>(*obj)->method = method;
  // reftype records the class the method was reflected through, which may differ from the
  // declaring class. MakeGenericMethod and the parameter call read it back.
  VexaObject* reftype = vexa_type_get_object_checked(&refclass->byval_arg, error);
  if (!is_ok(error)) return nullptr;
  set_ref(*obj, &reinterpret_cast<VexaReflectionMethod*>(*obj)->reftype, reftype);
  return obj;
}

VexaObjectHandle construct_field(VexaClass* refclass, void* item, void*, VexaError* error) {
  auto* field = static_cast<VexaClassField*>(item);
  VexaObjectHandle obj = vexa_object_new_handle(
      vexa_reflection_corlib_class(field_info_class, "System.Reflection", "RuntimeFieldInfo"), error);
  if (!is_ok(error)) return nullptr;
  auto* info = reinterpret_cast<VexaReflectionField*>(*obj);
  info->klass = refclass;
  info->field = field;
  if (!set_string(*obj, &info->name, field->name, error)) return nullptr;
  // A null type with no error leaves the type slot unset and construction goes on; a null type
  // with an error is caught by the check after this block.
  if (VexaType* type = vexa_field_get_type_checked(field, error)) {
    VexaObject* type_obj = vexa_type_get_object_checked(type, error);
    if (!is_ok(error)) return nullptr;
    set_ref(*obj, &reinterpret_cast<VexaReflectionField*>(*obj)->type, type_obj);
  }
  if (!is_ok(error)) return nullptr;
  reinterpret_cast<VexaReflectionField*>(*obj)->attrs = (int32_t)vexa_field_get_flags(field);
  return obj;
}

VexaObjectHandle construct_property(VexaClass* refclass, void* item, void*, VexaError* error) {
  VexaObjectHandle obj = vexa_object_new_handle(
      vexa_reflection_corlib_class(property_info_class, "System.Reflection", "RuntimePropertyInfo"), error);
  if (!is_ok(error)) return nullptr;
  // Both stores are native pointers, not managed references, so they need no write barrier.
  reinterpret_cast<VexaReflectionProperty*>(*obj)->klass = refclass;
  reinterpret_cast<VexaReflectionProperty*>(*obj)->property = static_cast<VexaProperty*>(item);
  return obj;
}

// Works as construct_property does: the object holds just the reflected class, which may be null,
// and the native event record.
VexaObjectHandle construct_event(VexaClass* refclass, void* item, void*, VexaError* error) {
  VexaObjectHandle obj = vexa_object_new_handle(
      vexa_reflection_corlib_class(event_info_class, "System.Reflection", "RuntimeEventInfo"), error);
  if (!is_ok(error)) return nullptr;
  reinterpret_cast<VexaReflectionEvent*>(*obj)->klass = refclass;
  reinterpret_cast<VexaReflectionEvent*>(*obj)->event = static_cast<VexaEvent*>(item);
  return obj;
}

}  // namespace

extern "C" {

// Passing null as the reflected class gives an image a single cache key.
VexaObjectHandle vexa_module_get_object_handle(VexaImage* image, VexaError* error) {
  return vexa_reflection_check_or_construct(image_mem_manager(image), true, nullptr, image, nullptr, error,
                                            construct_module);
}

VexaObjectHandle vexa_module_file_get_object_handle(VexaImage* image, int table_index, VexaError* error) {
  error_init(error);
  const VexaTableInfo* files = &image->tables[VEXA_TABLE_FILE];
  // The index counts from 0 and must name an existing row; an out-of-range value is a caller
  // error, not a reported one.
  vexa_assert(table_index >= 0 && (uint32_t)table_index < vexa_table_info_get_rows(files));
  VexaObjectHandle obj = new_module(image, error);
  if (!obj) return nullptr;
  auto* module = reinterpret_cast<VexaReflectionModule*>(*obj);
  uint32_t flags = vexa_metadata_decode_row_col(files, table_index, VEXA_FILE_FLAGS);
  const char* name = vexa_metadata_string_heap(image, vexa_metadata_decode_row_col(files, table_index, VEXA_FILE_NAME));
  const VexaTableInfo* refs = &image->tables[VEXA_TABLE_MODULEREF];
  uint32_t nrefs = vexa_table_info_get_rows(refs);
  // Finds the loaded image behind the File row by name: entry i of image->modules is taken to
  // belong to ModuleRef row i. With no match, or an unloaded module list, the object's image is
  // not set. The loop does not stop at a match, so the last one wins.
  for (uint32_t i = 0; i < nrefs; i++) {
    const char* ref = vexa_metadata_string_heap(image, vexa_metadata_decode_row_col(refs, (int)i, VEXA_MODULEREF_NAME));
    if (strcmp(ref, name) == 0 && image->modules && i < image->module_count) module->image = image->modules[i];
  }
  if (!set_string(*obj, &module->fqname, name, error) || !set_string(*obj, &module->name, name, error) ||
      !set_string(*obj, &module->scopename, name, error))
    return nullptr;
  // The low bit of a File row's flags marks a file without metadata in ECMA-335, which makes it a
  // resource.
  module->is_resource = (flags & 1) != 0;
  // Token rows count from 1, so table_index 0 gives 0x26000001.
  module->token = 0x26000000u | (uint32_t)(table_index + 1);
  return obj;
}

VexaObjectHandle vexa_method_get_object_handle(VexaMethod* method, VexaClass* refclass, VexaError* error) {
  // The default is applied before the cache key is formed, so passing null and passing the
  // method's own class yield the same object.
  if (!refclass) refclass = method->klass;
  return vexa_reflection_check_or_construct(vexa_reflection_method_mem_manager(method), false, refclass, method, nullptr, error,
                                            construct_method);
}

VexaObject* vexa_method_get_object_checked(VexaMethod* method, VexaClass* refclass, VexaError* error) {
  return vexa_handle_get(vexa_method_get_object_handle(method, refclass, error));
}

// The error stays local and is cleaned up here, so a caller sees a failure just as a null result.
// The return comes after the exit macro so that the GC-unsafe region is closed first.
VexaObject* vexa_method_get_object(VexaDomain*, VexaMethod* method, VexaClass* refclass) {
  VexaObject* res;
  VEXA_ENTER_GC_UNSAFE;
  VexaError error;
  res = vexa_method_get_object_checked(method, refclass, &error);
  vexa_error_cleanup(&error);
  VEXA_EXIT_GC_UNSAFE;
  return res;
}

VexaObjectHandle vexa_field_get_object_handle(VexaClass* klass, VexaClassField* field, VexaError* error) {
  // The owner is the field's parent class, while klass is just part of the key. A field seen
  // through a derived class is therefore cached with its declaring class, under a separate entry.
  return vexa_reflection_check_or_construct(vexa_class_get_mem_manager(vexa_field_get_parent(field)), false, klass,
                                            field, nullptr, error, construct_field);
}

VexaObject* vexa_field_get_object_checked(VexaClass* klass, VexaClassField* field, VexaError* error) {
  return vexa_handle_get(vexa_field_get_object_handle(klass, field, error));
}

VexaObjectHandle vexa_property_get_object_handle(VexaClass* klass, VexaProperty* property, VexaError* error) {
  // klass goes into the key as given. Unlike for methods, null is not replaced by the parent
  // class, so the two make different keys.
  return vexa_reflection_check_or_construct(vexa_class_get_mem_manager(property->parent), false, klass, property,
                                            nullptr, error, construct_property);
}

VexaObject* vexa_property_get_object_checked(VexaClass* klass, VexaProperty* property, VexaError* error) {
  return vexa_handle_get(vexa_property_get_object_handle(klass, property, error));
}

VexaObjectHandle vexa_event_get_object_handle(VexaClass* klass, VexaEvent* event, VexaError* error) {
  // The event's parent class picks the memory manager, whatever klass the event is seen through.
  return vexa_reflection_check_or_construct(vexa_class_get_mem_manager(event->parent), false, klass, event, nullptr,
                                            error, construct_event);
}

}  // extern "C"
