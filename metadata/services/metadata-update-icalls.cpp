// MetadataUpdater's internal calls. Applying a delta is the hot-reload
// component's work; the component this system installs is not available, so
// updates are reported as not enabled, the capability text is empty, and an
// update raises the NotSupportedException the component sets.
#include "metadata/services/metadata-update-icalls.h"

#include <stdint.h>

#include "metadata/diagnostics/debug-registry.h"
#include "metadata/image/metadata-update.h"
#include "metadata/loader/assembly.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/string-convert.h"
#include "utils/assert-text.h"

namespace {

// The delta's origin: the managed API (not a debugger).
constexpr int kDeltaFromManagedApi = 0;

}  // namespace

extern "C" {

// Whether updates can be applied: the component must be there, and unless
// only the component is asked about, updates must be enabled.
int32_t ves_icall_AssemblyExtensions_ApplyUpdateEnabled(int32_t just_component_check) {
  if (!vexa_metadata_update_available()) return 0;
  if (just_component_check) return 1;
  return vexa_metadata_update_enabled(nullptr) ? 1 : 0;
}

void ves_icall_AssemblyExtensions_ApplyUpdate(VexaAssembly* assembly, const uint8_t* dmeta, int32_t dmeta_len,
                                              const uint8_t* dil, int32_t dil_len, const uint8_t* dpdb,
                                              int32_t dpdb_len) {
  vexa_assert_text(assembly, "assembly");
  VexaImage* image = vexa_assembly_get_image_internal(assembly);
  vexa_assert_text(image, "image");
  vexa_assert_text(dmeta_len >= 0, "dmeta_len >= 0");
  VexaError error;
  error_init(&error);
  if (vexa_is_debugger_attached())
    vexa_error_set_not_supported(
        &error, "Cannot use System.Reflection.Metadata.MetadataUpdater.ApplyChanges while debugger is attached");
  else
    vexa_image_load_enc_delta(kDeltaFromManagedApi, image, dmeta, (uint32_t)dmeta_len, dil, (uint32_t)dil_len, dpdb,
                              (uint32_t)dpdb_len, &error);
  vexa_error_set_pending_exception_slow(&error);
}

VexaObjectHandle ves_icall_AssemblyExtensions_GetApplyUpdateCapabilities(VexaError* error) {
  return vexa_string_new_handle(vexa_enc_capabilities(), error);
}

}  // extern "C"
