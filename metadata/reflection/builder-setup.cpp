// Set-up of assembly and module builders: the dynamic assembly record and
// the dynamic images behind them, made once, registered in the default load
// context and as the reflection objects of their assembly and image.
#include <stdlib.h>
#include <string.h>

#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/image-storage.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/string-convert.h"
#include "metadata/reflection/builder-objects.h"
#include "metadata/reflection/builder-setup.h"
#include "metadata/reflection/dynamic-image.h"
#include "utils/profiler-events.h"

namespace {

// The reflection object of an item is the builder handed in `extra`.
VexaObjectHandle the_builder(VexaClass*, void*, void* extra, VexaError*) {
  return static_cast<VexaObjectHandle>(extra);
}

// Wraps the raw string in a fresh handle for the conversion. The caller owns the returned buffer
// and frees it or hands it on; a null result is the failure signal the callers test for.
char* utf8(VexaString* s, VexaError* error) {
  return vexa_string_handle_to_utf8(vexa_handle_new(reinterpret_cast<VexaObject*>(s), nullptr), error);
}

// Up to four decimal numbers separated by dots; a missing part is 0.
void parse_version(const char* text, VexaAssemblyName* aname) {
  // The array starts zeroed, so short versions fill up with zeros. strtol stops at the dot and
  // strchr finds the same dot: "4.2" gives 4, 2, 0, 0, and "1.2.3.4.5" gives 1, 2, 3, 4, because
  // the loop ends after four parts.
  int32_t parts[4] = {};
  const char* p = text;
  for (int i = 0; i < 4 && p; i++) {
    parts[i] = (int32_t)strtol(p, nullptr, 10);
    p = strchr(p, '.');
    if (p) p++;
  }
  aname->major = parts[0];
  aname->minor = parts[1];
  aname->build = parts[2];
  aname->revision = parts[3];
}

}  // namespace

extern "C" {

bool vexa_image_module_basic_init(VexaObjectHandle module, VexaError* error) {
  error_init(error);
  auto* mb = reinterpret_cast<VexaReflectionModuleBuilder*>(*module);
  // An existing dynamic image makes a repeated call a no-op that reports success, so a second call
  // neither replaces the image nor adds it to the assembly's module list again.
  if (mb->dynamic_image) return true;
  VexaReflectionAssemblyBuilder* ab = mb->assemblyb;
  if (!ab || !ab->dynamic_assembly) {
    vexa_error_set_invalid_operation(error, "%s", "A module builder needs its assembly builder set up first");
    return false;
  }
  char* assembly_name = utf8(ab->name, error);
  if (!assembly_name) return false;
  char* module_name = utf8(mb->name, error);
  if (!module_name) {
    // Here assembly_name still belongs to this function. Once both conversions have succeeded, the
    // two strings go to the image and are not freed here.
    vexaeg_g_free(assembly_name);
    return false;
  }
  auto* assembly = static_cast<VexaAssembly*>(ab->dynamic_assembly);
  VexaDynamicImage* image = vexa_dynamic_image_create(assembly, assembly_name, module_name);
  image->image.alc = vexa_alc_get_default();
  mb->image = &image->image;
  mb->dynamic_image = image;

  // The module handle travels through the extra argument to the_builder, which returns it. That is
  // how the image's reflection object becomes this builder and not a newly made one.
  vexa_reflection_check_or_construct(vexa_alc_get_default()->memory_manager, true, nullptr, &image->image, module,
                                     error, the_builder);
  if (!is_ok(error)) return false;

  VexaImage* owner = assembly->image;
  // The module list is an exact-size array, so adding one means building a longer copy: with 2
  // modules, a 3-slot array is allocated, slots 0 and 1 are copied and the new image goes into
  // slot 2. The old array is freed only after the copy.
  auto** modules = static_cast<VexaImage**>(vexaeg_malloc0(sizeof(VexaImage*) * (owner->module_count + 1)));
  if (owner->module_count) memcpy(modules, owner->modules, sizeof(VexaImage*) * owner->module_count);
  modules[owner->module_count] = &image->image;
  vexaeg_g_free(owner->modules);
  owner->modules = modules;
  owner->module_count++;
  // The owner's module list now holds a pointer to the image, and this reference accounts for it.
  vexa_image_addref(&image->image);
  return true;
}

void vexa_reflection_dynimage_basic_init(VexaReflectionAssemblyBuilder* ab, VexaError* error) {
  error_init(error);
  if (ab->dynamic_assembly) return;
  auto* assembly = static_cast<VexaAssembly*>(vexaeg_malloc0(sizeof(VexaAssembly)));
  ab->dynamic_assembly = assembly;
  vexa_profiler_raise_assembly_loading(assembly);
  assembly->ref_count = 1;
  assembly->dynamic = 1;
  ab->assembly = assembly;

  // Both branches yield a heap string, so aname.culture has the same ownership whether or not the
  // builder names a culture.
  char* culture = ab->culture ? utf8(ab->culture, error) : vexaeg_g_strdup("");
  if (!culture) return;
  assembly->aname.culture = culture;
  if (ab->version) {
    char* version = utf8(ab->version, error);
    if (!version) return;
    parse_version(version, &assembly->aname);
    vexaeg_g_free(version);
  }
  if (ab->public_key_token) {
    uint32_t n = (uint32_t)ab->public_key_token->max_length;
    // Each byte becomes two lowercase hex digits at offset 2 * i, and the terminator is
    // overwritten by the next byte. Bytes 0x0a, 0xff give "0aff". The cap of 8 bytes limits the
    // text to 16 digits and a terminator.
    for (uint32_t i = 0; i < n && i < 8; i++)
      snprintf(assembly->aname.public_key_token + 2 * i, 3, "%02x", ab->public_key_token->vector[i]);
  }
  char* name = utf8(ab->name, error);
  if (!name) return;
  VexaDynamicImage* image =
      vexa_dynamic_image_create(assembly, name, vexaeg_g_strdup("RefEmit_YouForgotToDefineAModule"));
  image->initial_image = 1;
  image->image.alc = vexa_alc_get_default();
  // The assembly name shares the image's string instead of copying it, so the two fields must not
  // be freed separately.
  assembly->aname.name = image->image.name;
  assembly->image = &image->image;

  // The assembly joins the load context and gets its builder as reflection object before the
  // loaded event and the load hook run, so that code reacting to them can already look up both.
  vexa_alc_add_assembly(vexa_alc_get_default(), assembly);
  VexaObjectHandle builder = vexa_handle_new(&ab->object, nullptr);
  vexa_reflection_check_or_construct(vexa_alc_get_default()->memory_manager, true, nullptr, assembly, builder, error,
                                     the_builder);
  vexa_profiler_raise_assembly_loaded(assembly);
  vexa_assembly_invoke_load_hook_internal(vexa_alc_get_default(), assembly);
}

void ves_icall_AssemblyBuilder_basic_init(VexaObjectHandle assembly_builder, VexaError* error) {
  vexa_reflection_dynimage_basic_init(reinterpret_cast<VexaReflectionAssemblyBuilder*>(*assembly_builder), error);
}

void ves_icall_ModuleBuilder_basic_init(VexaObjectHandle module, VexaError* error) {
  vexa_image_module_basic_init(module, error);
}

}  // extern "C"
