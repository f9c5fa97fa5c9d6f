// libFuzzer target: signature blobs read by the runtime's signature reader
// against the core library (whose TypeDef and TypeRef rows the class and
// value-type tokens name). The first input byte picks what the rest is: a
// type (parsed into a transient record that is freed), a method definition
// or reference signature. A bad-image or type-load error is an answer; a
// crash, hang, assertion or sanitizer report is a finding.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "eglib/glib.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/image-storage.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/signatures.h"
#include "metadata/loader/types.h"
#include "metadata/types/class-queries.h"
#include "support/fake-engine.h"
#include "support/fake-sgen-client.h"
#include "utils/hazard-pointer.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace {

VexaImage* start_runtime() {
  vexa_thread_smr_init();
  vexa_thread_info_register_small_id();
  vexa_threads_suspend_policy_init();
  vexa_loader_init();
  vexa_images_init();
  vexa_set_assemblies_path(FUZZ_CORLIB_DIR);
  VexaAssembly* core = vexa_assembly_load_corlib();
  if (!core) abort();
  vexa_class_fill_defaults(core->image);
  fake_sgen::attach_thread();
  // Rejected signatures and failed classes are expected: no warnings.
  vexaeg_log_set_default_handler(
      [](const char*, GLogLevelFlags level, const char* message, void*) {
        if (level & (G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL)) fprintf(stderr, "%s\n", message);
      },
      nullptr);
  vexa_trace_set_log_handler([](const char*, const char*, const char*, int32_t, void*) {}, nullptr);
  return core->image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fake_engine::FakeEngine* engine = new fake_engine::FakeEngine();
  static VexaImage* const image = start_runtime();
  (void)engine;
  if (size < 1) return 0;
  const char* p = reinterpret_cast<const char*>(data + 1);
  const char* end = reinterpret_cast<const char*>(data + size);
  VexaError error;
  if (data[0] % 2 == 0) {
    const char* rest = p;
    VexaType* type = vexa_metadata_parse_type_bounded(image, nullptr, 0, 1, p, end, &rest, &error);
    if (type) {
      if (rest < p || rest > end) abort();  // the reader went past the blob
      vexa_metadata_free_type(type);
    } else {
      vexa_error_cleanup(&error);
    }
  } else {
    // Method signatures are kept by the image (as every image's are); the
    // inputs are small, so the growth over a bounded run is too.
    VexaMethodSignature* sig = vexa_metadata_parse_method_signature_bounded(image, nullptr, data[0] & 2, p, end,
                                                                            nullptr, &error);
    if (!sig) vexa_error_cleanup(&error);
  }
  return 0;
}
