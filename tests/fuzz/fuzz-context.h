// The process-wide set-up of the fuzz targets: a load context with its own
// loaded-images registry, traces silenced (rejections are expected), and
// optionally warnings silenced and the debug registry initialised.
#pragma once

#include "eglib/glib.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/diagnostics/debug-registry.h"
#include "metadata/loader/image-storage.h"

namespace fuzz {

struct Context {
  VexaAssemblyLoadContext alc{};
  VexaLoadedImages registry{};
  explicit Context(bool symbols = false) {
    vexa_trace_set_log_handler([](const char*, const char*, const char*, int32_t, void*) {}, nullptr);
    if (symbols) {
      // Mismatch and short-table warnings are expected.
      vexaeg_log_set_default_handler([](const char*, GLogLevelFlags, const char*, void*) {}, nullptr);
      vexa_debug_init(VEXA_DEBUG_FORMAT_ON);
    }
    vexa_images_init();
    vexa_loaded_images_init(&registry, &alc);
    alc.loaded_images = &registry;
  }
};

}  // namespace fuzz
