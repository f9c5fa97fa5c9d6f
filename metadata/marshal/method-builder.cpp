// The method builder's public entry points. Creation, freeing and method
// creation go through a versioned table of operations so that the builder's
// storage could come from another implementation; this system installs the
// IL-generating one (method-builder-ilgen.cpp) on first use.
#include "metadata/marshal/method-builder.h"

#include <atomic>
#include <mutex>

#include "utils/assert-text.h"

namespace {

VexaMethodBuilderCallbacks mb_cb;
std::atomic<bool> cb_inited{false};

// Installed once even when two threads create their first builders at once.
const VexaMethodBuilderCallbacks* callbacks() {
  if (!cb_inited.load(std::memory_order_acquire)) {
    static std::once_flag once;
    std::call_once(once, [] {
      if (!cb_inited.load(std::memory_order_acquire)) vexa_method_builder_ilgen_init();
    });
  }
  return &mb_cb;
}

VexaMethodBuilder* new_builder(VexaClass* klass, const char* name, int wrapper_type, bool dynamic, bool dup) {
  VexaMethodBuilder* mb = callbacks()->new_base(klass, wrapper_type, dynamic);
  if (dup) {
    mb->name = name ? vexaeg_g_strdup(name) : nullptr;
  } else {
    mb->name = const_cast<char*>(name);
    mb->no_dup_name = 1;
  }
  return mb;
}

}  // namespace

extern "C" {

void vexa_install_method_builder_callbacks(VexaMethodBuilderCallbacks* cb) {
  vexa_assert_text(!cb_inited.load(std::memory_order_acquire), "!cb_inited");
  vexa_assert_text(cb->version == VEXA_METHOD_BUILDER_CALLBACKS_VERSION,
                   "cb->version == VEXA_METHOD_BUILDER_CALLBACKS_VERSION");
  mb_cb = *cb;
  cb_inited.store(true, std::memory_order_release);
}

VexaMethodBuilder* vexa_mb_new(VexaClass* klass, const char* name, int wrapper_type) {
  return new_builder(klass, name, wrapper_type, false, true);
}

VexaMethodBuilder* vexa_mb_new_no_dup_name(VexaClass* klass, const char* name, int wrapper_type) {
  return new_builder(klass, name, wrapper_type, false, false);
}

VexaMethodBuilder* vexa_mb_new_dynamic(VexaClass* klass, const char* name, int wrapper_type) {
  return new_builder(klass, name, wrapper_type, true, true);
}

void vexa_mb_free(VexaMethodBuilder* mb) { callbacks()->free(mb); }

VexaMethod* vexa_mb_create_method(VexaMethodBuilder* mb, VexaMethodSignature* signature, int max_stack) {
  return callbacks()->create_method(mb, signature, max_stack);
}

uint32_t vexa_mb_add_data(VexaMethodBuilder* mb, void* data) {
  vexa_assert_text(mb != nullptr, "mb != NULL");
  vexaeg_g_ptr_array_add(mb->data, data);
  return mb->data->len;
}

}  // extern "C"
