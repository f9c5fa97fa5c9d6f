// Lookup of parsed type names (see type-name-lookup.h).
#include "metadata/reflection/type-name-lookup.h"

#include <string.h>

#include <string>
#include <vector>

#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/reflection/type-resolve-event.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"

namespace {

bool names_match(const char* a, const char* b, bool ignorecase) {
  return ignorecase ? vexaeg_ascii_strcasecmp(a, b) == 0 : strcmp(a, b) == 0;
}

// A nested name with a '.' names the nested class's namespace and name.
bool nested_matches(VexaClass* klass, const char* wanted, bool ignorecase) {
  // The split is at the last '.', so "A.B.C" asks for namespace "A.B" and name "C". Without a '.',
  // only the name is compared and the nested class's namespace is not checked.
  const char* last_point = strrchr(wanted, '.');
  if (!last_point) return names_match(klass->name, wanted, ignorecase);
  std::string name_space(wanted, (size_t)(last_point - wanted));
  return names_match(klass->name_space, name_space.c_str(), ignorecase) &&
         names_match(klass->name, last_point + 1, ignorecase);
}

VexaClass* find_nested(VexaClass* klass, const char* wanted, bool ignorecase, VexaError* error) {
  // A null result has two meanings: with the error set, initialising the enclosing class failed;
  // with the error clear, no nested class matched. The first match in iteration order wins.
  if (!vexa_class_init_checked(klass, error)) return nullptr;
  void* iter = nullptr;
  while (VexaClass* nested = vexa_class_get_nested_types(klass, &iter))
    if (nested_matches(nested, wanted, ignorecase)) return nested;
  return nullptr;
}

// Pointer, array and by-reference types, as the modifiers say, in order.
VexaType* apply_modifiers(VexaClass* klass, GList* modifiers) {
  // Carries a bounded-array mark over to the array modifier that follows it, and is cleared once
  // that array is made, so later arrays in the list are unbounded again.
  bool bounded = false;
  for (GList* cell = modifiers; cell; cell = cell->next) {
    const int modifier = (int)reinterpret_cast<intptr_t>(cell->data);
    // By-reference ends the walk, and modifiers after it are not applied. It acts on the class
    // built so far: pointer then by-reference gives a reference to the pointer type.
    if (modifier == VEXA_TYPE_NAME_BYREF) return m_class_get_this_arg(klass);
    if (modifier == VEXA_TYPE_NAME_BOUNDED_ARRAY) {
      bounded = true;
    } else if (modifier == VEXA_TYPE_NAME_POINTER) {
      klass = vexa_class_create_ptr(m_class_get_byval_arg(klass));
    } else {
      // Any value other than the three markers is an array rank. The list 1, 2 makes a rank-1
      // array of the class, then a rank-2 array whose elements are that array.
      klass = vexa_class_create_bounded_array(klass, (uint32_t)modifier, bounded);
      bounded = false;
    }
  }
  return m_class_get_byval_arg(klass);
}

// "Ns.Name+Nested+…" of the record, for the type-resolve event.
std::string full_name(const VexaTypeNameParse* info) {
  // Namespace "A.B", name "C" and nested "D", "E" give "A.B.C+D+E". Type arguments, modifiers and
  // the assembly part are left out.
  std::string name;
  if (*info->name_space) {
    name = info->name_space;
    name += '.';
  }
  name += info->name;
  for (GList* cell = info->nested; cell; cell = cell->next) {
    name += '+';
    name += static_cast<const char*>(cell->data);
  }
  return name;
}

VexaType* search_assembly(VexaAssemblyLoadContext* alc, VexaImage* rootimage, VexaAssembly* assembly,
                          VexaTypeNameParse* info, bool ignorecase, bool search_mscorlib, VexaError* error) {
  return vexa_reflection_get_type_internal(alc, rootimage, assembly->image, info, ignorecase, search_mscorlib, error);
}

// The managed type-resolve event for a name the search did not find.
VexaType* ask_type_resolve(VexaAssemblyLoadContext* alc, VexaImage* rootimage, VexaImage* image,
                           VexaTypeNameParse* info, bool ignorecase, bool search_mscorlib, VexaError* error) {
  VexaHandleFrame frame;
  VexaType* type = nullptr;
  VexaObjectHandle name = vexa_string_new_handle(full_name(info).c_str(), error);
  if (is_ok(error)) {
    VexaImage* searched = image ? image : vexa_defaults.corlib;
    VexaObjectHandle found = vexa_domain_try_type_resolve_name(searched->assembly, name, error);
    // The event answers with an assembly, not a type, so the whole record is searched again there.
    // That search goes through vexa_reflection_get_type_internal, which does not raise the event
    // for this name, so an assembly lacking the type cannot cause a loop.
    if (is_ok(error) && !VEXA_HANDLE_IS_NULL(found))
      type = search_assembly(alc, rootimage, vexa_assembly_from_object(*found), info, ignorecase, search_mscorlib,
                             error);
  }
  return is_ok(error) ? type : nullptr;
}

// The assembly a record names: already loaded in the context, the given
// image's own when its name matches, or loaded by name; null when none.
VexaAssembly* named_assembly(VexaAssemblyLoadContext* alc, VexaTypeNameParse* info, VexaImage* image) {
  if (VexaAssembly* loaded = vexa_assembly_loaded_internal(alc, &info->assembly)) return loaded;
  if (image && image->assembly && vexa_assembly_check_name_match(&info->assembly, &image->assembly->aname))
    return image->assembly;
  VexaAssemblyByNameRequest req;
  vexa_assembly_request_prepare_byname(&req, alc);
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  return vexa_assembly_request_byname(&info->assembly, &req, &status);
}

}  // namespace

extern "C" {

VexaType* vexa_reflection_get_type_internal(VexaAssemblyLoadContext* alc, VexaImage* rootimage, VexaImage* image,
                                            VexaTypeNameParse* info, bool ignorecase, bool search_mscorlib,
                                            VexaError* error) {
  error_init(error);
  if (!image) image = vexa_defaults.corlib;
  VexaClass* klass = ignorecase ? vexa_class_from_name_case_checked(image, info->name_space, info->name, error)
                                : vexa_class_from_name_checked(image, info->name_space, info->name, error);
  if (!klass) return nullptr;
  // Each step searches inside the class found by the previous one and stops at the first miss,
  // leaving klass null.
  for (GList* cell = info->nested; klass && cell; cell = cell->next)
    klass = find_nested(klass, static_cast<char*>(cell->data), ignorecase, error);
  if (!klass) return nullptr;

  if (GPtrArray* args = info->type_arguments) {
    std::vector<VexaType*> types(args->len);
    // Arguments start from the root image, not from the image holding the generic definition. An
    // unqualified argument of a core library generic is therefore looked up in the requester's
    // image first.
    VexaImage* arg_image = rootimage ? rootimage : vexa_defaults.corlib;
    for (uint32_t i = 0; i < args->len; i++) {
      types[i] = _vexa_reflection_get_type_from_info(alc, static_cast<VexaTypeNameParse*>(args->pdata[i]), arg_image,
                                                     ignorecase, search_mscorlib, error);
      // One unresolved argument fails the whole name. The error may still be clear, which means
      // not found.
      if (!types[i]) return nullptr;
    }
    // Arguments bind to the innermost nested class, and before the modifiers are applied, so a
    // generic name followed by an array modifier yields an array of the instance.
    VexaObjectHandle definition = vexa_type_get_object_handle(&klass->byval_arg, error);
    if (!is_ok(error)) return nullptr;
    VexaType* instance = vexa_reflection_bind_generic_parameters(definition, (int)types.size(), types.data(), error);
    if (!instance) return nullptr;
    klass = vexa_class_from_vexa_type(instance);
  }
  return apply_modifiers(klass, info->modifiers);
}

VexaType* vexa_reflection_get_type_with_rootimage(VexaAssemblyLoadContext* alc, VexaImage* rootimage,
                                                  VexaImage* image, VexaTypeNameParse* info, bool ignorecase,
                                                  bool search_mscorlib, bool* type_resolve, VexaError* error) {
  VexaType* type =
      vexa_reflection_get_type_internal(alc, rootimage, image, info, ignorecase, search_mscorlib, error);
  if (!is_ok(error)) return nullptr;
  if (type || !vexa_domain_has_type_resolve(vexa_get_root_domain())) return type;
  // The flag is read and written: true on entry suppresses the event, and asking sets it, so
  // searches sharing one flag ask at most once for the name. With a null pointer there is no such
  // limit.
  if (type_resolve) {
    if (*type_resolve) return nullptr;
    *type_resolve = true;
  }
  return ask_type_resolve(alc, rootimage, image, info, ignorecase, search_mscorlib, error);
}

VexaType* vexa_reflection_get_type_checked(VexaAssemblyLoadContext* alc, VexaImage* rootimage, VexaImage* image,
                                           VexaTypeNameParse* info, bool ignorecase, bool search_mscorlib,
                                           bool* type_resolve, VexaError* error) {
  return vexa_reflection_get_type_with_rootimage(alc, rootimage, image, info, ignorecase, search_mscorlib,
                                                 type_resolve, error);
}

VexaType* _vexa_reflection_get_type_from_info(VexaAssemblyLoadContext* alc, VexaTypeNameParse* info, VexaImage* image,
                                              bool ignorecase, bool search_mscorlib, VexaError* error) {
  error_init(error);
  // Kept before an assembly part can redirect image, so unqualified type arguments are still
  // resolved against the caller's image.
  VexaImage* rootimage = image;
  if (info->assembly.name) {
    VexaAssembly* assembly = named_assembly(alc, info, image);
    // An assembly that cannot be found gives null with the error clear, and there is no fallback
    // to the core library.
    if (!assembly) return nullptr;
    image = assembly->image;
  } else if (!image && search_mscorlib) {
    // Naming the core library explicitly here also makes the retry below skip itself instead of
    // repeating the same search.
    image = vexa_defaults.corlib;
  }
  bool type_resolve = false;
  VexaType* type = vexa_reflection_get_type_with_rootimage(alc, rootimage, image, info, ignorecase, search_mscorlib,
                                                           &type_resolve, error);
  // Only names without an assembly part are retried. The first search's error is discarded, so the
  // caller sees the outcome of the core library search alone. If the first search already raised
  // the event, type_resolve is now true and this one stays silent.
  if (!type && !info->assembly.name && image != vexa_defaults.corlib && search_mscorlib) {
    vexa_error_cleanup(error);
    error_init(error);
    type = vexa_reflection_get_type_with_rootimage(alc, rootimage, vexa_defaults.corlib, info, ignorecase,
                                                   search_mscorlib, &type_resolve, error);
  }
  return type;
}

VexaType* vexa_reflection_type_from_name_checked(const char* name, VexaAssemblyLoadContext* alc, VexaImage* image,
                                                 VexaError* error) {
  error_init(error);
  char* copy = vexaeg_g_strdup(name);
  VexaTypeNameParse info;
  VexaType* type = nullptr;
  // A name that does not parse returns null with the error clear, just like a type that is not
  // found. Unescaping waits until the parser has split the name.
  if (_vexa_reflection_parse_type(copy, nullptr, false, &info)) {
    vexa_identifier_unescape_info(&info);
    type = _vexa_reflection_get_type_from_info(alc, &info, image, false, true, error);
  }
  // Runs on the failure path too, so the parser must leave the record fit to free even when it
  // rejects the text. The text is freed only after the record parsed from it.
  vexa_reflection_free_type_info(&info);
  vexaeg_g_free(copy);
  return type;
}

}  // extern "C"
