// The AOT tests' probe: a copy of the fixture assembly in a directory of
// its own with an image written beside it, loaded so that the loader's hook
// probes it, and the AOT log lines written meanwhile.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "metadata/types/runtime-callbacks.h"
#include "mini/engine/aot/aot-loader.h"
#include "mini/engine/engine-fixture.h"
#include "sgen/sgen-public.h"
#include "temp-dir.h"
#include "tests/mini/engine/aot/aot-image-writer.h"

namespace aot_test {

// mov eax, 42; ret
inline const std::vector<uint8_t> kReturn42 = {0xb8, 0x2a, 0x00, 0x00, 0x00, 0xc3};

inline std::vector<std::string>* traced;

// Whether a probe initialises the loader itself (the start-up test leaves it to start-up).
inline bool probe_inits_loader = true;

// The AOT log lines written while `fn` runs.
inline std::vector<std::string> capture_log(const std::function<void()>& fn) {
  std::vector<std::string> lines;
  vexa_trace_init();
  const VexaLogCallParm saved = logCallback;
  const int32_t level = vexa_internal_current_level;
  const uint32_t mask = vexa_internal_current_mask;
  traced = &lines;
  logCallback.writer = [](const char*, GLogLevelFlags, bool, const char* message) { traced->push_back(message); };
  vexa_internal_current_level = G_LOG_LEVEL_DEBUG;
  vexa_internal_current_mask = VEXA_TRACE_AOT;
  fn();
  vexa_internal_current_level = level;
  vexa_internal_current_mask = mask;
  logCallback = saved;
  traced = nullptr;
  return lines;
}

inline bool said(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

inline std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// A copy of the fixture assembly in a directory of its own, with (unless
// `image` is null) an image written beside it, loaded in a load context of
// its own so that the loader's hook probes it.
struct Probe {
  TempDir dir{"vexa-aot"};
  VexaAssembly* assembly = nullptr;
  std::vector<std::string> log;
  std::string dll;

  Probe(const std::function<void(ImageSpec&)>& edit, const std::function<void(Segment&, const Layout&)>& damage,
        bool with_image = true, bool write_data = true) {
    engine_test::runtime_tables();
    if (probe_inits_loader) vexa_aot_init();
    dll = dir / "AotFixture.dll";
    std::filesystem::copy_file(std::string(TYPESYSTEM_FIXTURE_DIR) + "/AotFixture.dll", dll);
    if (with_image) {
      ImageSpec spec;
      spec.guid = ts_test::fixture("AotFixture.dll")->guid;
      int shift = 0;
      uintptr_t mask = 0;
      vexa_gc_get_card_table(&shift, &mask);
      spec.card_shift = (uint32_t)shift;
      spec.card_mask = (uint32_t)mask;
      spec.methods.resize(8);
      if (edit) edit(spec);
      Segment seg;
      Layout layout;
      aot_test::build_image(spec, seg, layout);
      if (damage) damage(seg, layout);
      aot_test::write_file(dll + ".dylib", aot_test::link_shared_object(seg));
      if (!layout.data.empty() && write_data) aot_test::write_file(dll + ".aotdata", layout.data);
    }
    log = capture_log([&] { assembly = ts_test::fresh_assembly(dll); });
  }
  VexaAotModule* module() const { return assembly ? vexa_aot_module_of_image(assembly->image) : nullptr; }
  VexaMethod* method(const char* name) const {
    VexaClass* klass = ts_test::find(assembly->image, "AotFixture.Calc");
    vexa_class_setup_methods(klass);
    VexaMethod** methods = vexa_class_get_methods(klass);
    for (uint32_t i = 0; i < vexa_class_get_method_count(klass); ++i)
      if (std::string(methods[i]->name) == name) return methods[i];
    return nullptr;
  }
};

// A wrapper record of kind `kind` named like `like` (a method of the same
// class) and with its signature: the wrappers the marshalling layer would
// build, which these tests do not link.
inline VexaMethod* wrapper_record(VexaMethod* like, int kind) {
  auto* m = static_cast<VexaMethod*>(vexa_class_alloc0(like->klass, sizeof(VexaMethodPInvoke)));
  m->klass = like->klass;
  m->name = like->name;
  m->flags = like->flags;
  m->slot = -1;
  m->bits = (uint16_t)(kind << VEXA_METHOD_WRAPPER_SHIFT);
  m->signature.store(vexa_method_signature(like), std::memory_order_relaxed);
  return m;
}

// The method named `name` among a class's methods, or null.
inline VexaMethod* class_method(VexaClass* klass, const char* name) {
  vexa_class_setup_methods(klass);
  VexaMethod** methods = vexa_class_get_methods(klass);
  for (uint32_t i = 0; methods && i < vexa_class_get_method_count(klass); ++i)
    if (std::string(methods[i]->name) == name) return methods[i];
  return nullptr;
}

// Function pointers are code addresses, as the engine's start-up installs them.
struct IdentityFtnptr {
  VexaRuntimeCallbacks* cbs = vexa_get_runtime_callbacks();
  void* (*saved)(void*) = cbs->create_ftnptr;
  IdentityFtnptr() {
    cbs->create_ftnptr = [](void* addr) { return addr; };
  }
  ~IdentityFtnptr() { cbs->create_ftnptr = saved; }
};

// The row-based method index of a fixture method, learnt from a fresh copy.
inline uint32_t method_index(const char* name) {
  Probe probe(nullptr, nullptr, false);
  VexaMethod* m = probe.method(name);
  return m ? (m->token & 0xffffff) - 1 : 0;
}

}  // namespace aot_test
