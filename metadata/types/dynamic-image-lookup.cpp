/*
 * Routes questions about tokens of dynamic images to two lookup functions installed at run time,
 * one for items and one for call-site signatures. Until a lookup is installed, its queries fail
 * with a not-supported error, so installation must come first. The token queries all pass through
 * vexa_lookup_dynamic_token_class; the method and field forms then use the handle class it reports
 * to check the kind of item before casting the untyped pointer.
 */
#include "metadata/types/dynamic-image-lookup.h"

#include <atomic>

#include "metadata/loader/domain.h"
#include "metadata/types/class-field.h"

namespace {
std::atomic<VexaDynamicTokenLookup> installed_lookup{nullptr};
std::atomic<VexaDynamicSignatureLookup> installed_signature_lookup{nullptr};
}  // namespace

extern "C" {

void vexa_install_dynamic_token_lookup(VexaDynamicTokenLookup lookup) {
  // The release store pairs with the acquire load in the query, so a thread that sees the lookup
  // also sees what was written before it was installed.
  installed_lookup.store(lookup, std::memory_order_release);
}

void* vexa_lookup_dynamic_token_class(VexaImage* image, uint32_t token, bool valid_token, VexaClass** handle_class,
                                      VexaGenericContext* context, VexaError* error) {
  error_init(error);
  // Cleared first, so the caller reads null rather than a stale class when no lookup answers.
  if (handle_class) *handle_class = nullptr;
  // Loaded once into a local, so the null test and the call use the same pointer even if another
  // thread installs a lookup meanwhile.
  VexaDynamicTokenLookup lookup = installed_lookup.load(std::memory_order_acquire);
  if (!lookup) {
    vexa_error_set_not_supported(error, "Tokens of emitted images are not resolved in this program (0x%08x)", token);
    return nullptr;
  }
  return lookup(image, token, valid_token, handle_class, context, error);
}

void* vexa_lookup_dynamic_token(VexaImage* image, uint32_t token, VexaGenericContext* context, VexaError* error) {
  return vexa_lookup_dynamic_token_class(image, token, true, nullptr, context, error);
}

VexaMethod* vexa_dynamic_image_method_from_token(VexaImage* image, uint32_t token, VexaGenericContext* context,
                                                 VexaError* error) {
  VexaClass* handle_class = nullptr;
  void* item = vexa_lookup_dynamic_token_class(image, token, true, &handle_class, context, error);
  // The lookup's own error, if it set one, is passed on unchanged.
  if (!item) return nullptr;
  // The item is a bare pointer, so the handle class is the only evidence of its kind; casting
  // without this test could treat a field or a class as a method.
  if (handle_class != vexa_defaults.methodhandle_class) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Token 0x%08x of a dynamic image names no method", token);
    return nullptr;
  }
  return static_cast<VexaMethod*>(item);
}

// `retklass` is required and stays null on every failure; on success it receives the field's
// parent class.
VexaClassField* vexa_dynamic_image_field_from_token(VexaImage* image, uint32_t token, VexaClass** retklass,
                                                    VexaGenericContext* context, VexaError* error) {
  *retklass = nullptr;
  VexaClass* handle_class = nullptr;
  void* item = vexa_lookup_dynamic_token_class(image, token, true, &handle_class, context, error);
  if (!item) return nullptr;
  if (handle_class != vexa_defaults.fieldhandle_class) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Token 0x%08x of a dynamic image names no field", token);
    return nullptr;
  }
  auto* field = static_cast<VexaClassField*>(item);
  *retklass = vexa_field_parent(field);
  return field;
}

void vexa_install_dynamic_signature_lookup(VexaDynamicSignatureLookup lookup) {
  installed_signature_lookup.store(lookup, std::memory_order_release);
}

// Follows the same protocol as the token lookup but through its own slot, so installing one does
// not enable the other.
VexaMethodSignature* vexa_lookup_dynamic_signature(VexaImage* image, VexaMethod* method, uint32_t token,
                                                   VexaError* error) {
  error_init(error);
  VexaDynamicSignatureLookup lookup = installed_signature_lookup.load(std::memory_order_acquire);
  if (!lookup) {
    vexa_error_set_not_supported(error, "Tokens of emitted images are not resolved in this program (0x%08x)", token);
    return nullptr;
  }
  return lookup(image, method, token, error);
}

}  // extern "C"
