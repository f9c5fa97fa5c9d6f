// libFuzzer target: custom-attribute blobs decoded by both decoders. The
// first input byte picks one constructor of the fixture's attribute class
// (whose constructors take every kind of argument: primitives, native
// integers, strings, types, objects, arrays of ints, strings, objects and
// enumerations, an enumeration, a pointer); the rest is the blob. The native
// decoder's records are freed, the managed decoder's objects are dropped
// after each input. A format or type-load error is an answer; a crash,
// assertion, leak or sanitizer report is a finding.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "eglib/glib.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/image-storage.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/object.h"
#include "metadata/reflection/custom-attr-decode.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "support/fake-collector-services.h"
#include "support/fake-engine.h"
#include "support/fake-sgen-client.h"
#include "utils/hazard-pointer.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace {

struct Target {
  VexaImage* image = nullptr;
  std::vector<VexaMethod*> ctors;
};

Target start_runtime() {
  vexa_thread_smr_init();
  vexa_thread_info_register_small_id();
  vexa_threads_suspend_policy_init();
  vexa_loader_init();
  vexa_images_init();
  std::string path = std::string(FUZZ_CORLIB_DIR) + ":" + FUZZ_FIXTURE_DIR;
  vexa_set_assemblies_path(path.c_str());
  VexaAssembly* core = vexa_assembly_load_corlib();
  if (!core) abort();
  vexa_class_fill_defaults(core->image);
  // The thread's handle stack, and the root domain with the shared empty string.
  fake_sgen::attach_thread();
  vexa_tls_init_runtime_keys();
  VexaDomain* domain = vexa_domain_create();
  vexa_domain_set_root(domain);
  VexaError error;
  domain->empty_string = reinterpret_cast<VexaObject*>(vexa_string_new_size_checked(0, &error));
  // Rejected blobs and unknown type names are expected: no warnings.
  vexaeg_log_set_default_handler(
      [](const char*, GLogLevelFlags level, const char* message, void*) {
        if (level & (G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL)) fprintf(stderr, "%s\n", message);
      },
      nullptr);
  vexa_trace_set_log_handler([](const char*, const char*, const char*, int32_t, void*) {}, nullptr);

  Target t;
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  std::string fixture = std::string(FUZZ_FIXTURE_DIR) + "/ReflectionAttrs.dll";
  VexaAssembly* assembly = vexa_assembly_open(fixture.c_str(), &status);
  if (!assembly) abort();
  t.image = assembly->image;
  VexaClass* args = vexa_class_from_name(t.image, "Attrs", "Args");
  if (!args) abort();
  vexa_class_setup_methods(args);
  VexaMethod** methods = vexa_class_get_methods(args);
  for (uint32_t i = 0; methods && i < vexa_class_get_method_count(args); i++)
    if (!strcmp(methods[i]->name, ".ctor")) t.ctors.push_back(methods[i]);
  if (t.ctors.empty()) abort();
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fake_engine::FakeEngine* engine = new fake_engine::FakeEngine();
  static const Target target = start_runtime();
  (void)engine;
  if (size < 1) return 0;
  VexaMethod* ctor = target.ctors[data[0] % target.ctors.size()];
  const char* blob = reinterpret_cast<const char*>(data + 1);
  const uint32_t len = (uint32_t)(size - 1);

  VexaError error;
  VexaDecodeCustomAttr* decoded =
      vexa_reflection_create_custom_attr_data_args_noalloc(target.image, ctor, blob, len, &error);
  if (decoded) vexa_reflection_free_custom_attr_data_args_noalloc(decoded);
  else vexa_error_cleanup(&error);

  {
    VexaHandleFrame frame;
    VexaObjectHandle typed = vexa_handle_new(nullptr, nullptr);
    VexaObjectHandle named = vexa_handle_new(nullptr, nullptr);
    VexaCattrNamedArg* info = nullptr;
    vexa_reflection_create_custom_attr_data_args(target.image, ctor, reinterpret_cast<const unsigned char*>(blob), len,
                                                 typed, named, &info, &error);
    vexa_error_cleanup(&error);
    vexaeg_g_free(info);
  }
  fake_collector_services::reset_allocations();
  return 0;
}
