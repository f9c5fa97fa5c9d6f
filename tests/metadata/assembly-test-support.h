// Shared set-up of the assembly tests: the bundle-like fixture directory, a
// recording of the probing steps (search, preload and managed resolution
// calls, installed once and switched on per test) and small helpers.
#pragma once

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly-refs.h"
#include "metadata/loader/assembly.h"

namespace asm_test {

inline std::string loading_dir() { return std::string(METADATA_FIXTURE_DIR) + "/loading"; }
inline std::string fixture(const char* rel) { return loading_dir() + "/" + rel; }
#ifdef VEXA_CORLIB_PATH
inline std::string managed_dir() { return std::filesystem::path(VEXA_CORLIB_PATH).parent_path().string(); }
#endif

struct Recorder {
  std::mutex lock;
  bool enabled = false;
  std::vector<std::string> events;
  VexaAssemblyLoadContext* custom = nullptr;  // shown as "custom" in events

  void add(const std::string& e) {
    std::lock_guard<std::mutex> g(lock);
    if (enabled)
      events.push_back(e);
  }
  std::string ctx(VexaAssemblyLoadContext* alc) {
    return vexa_alc_is_default(alc) ? "default" : alc == custom ? "custom" : "other";
  }
  std::string handle(intptr_t h) { return h == 0 ? "0" : h == (intptr_t)custom->gchandle ? "custom" : "other"; }
};

inline Recorder& recorder() {
  static Recorder* r = new Recorder();
  return *r;
}

inline VexaAssembly* rec_search(VexaAssemblyLoadContext* alc, VexaAssembly*, VexaAssemblyName*, bool, void*,
                                VexaError*) {
  recorder().add("search(" + recorder().ctx(alc) + ")");
  return nullptr;
}
inline VexaAssembly* rec_preload(VexaAssemblyLoadContext* alc, VexaAssemblyName*, char**, void*, VexaError*) {
  recorder().add("preload(" + recorder().ctx(alc) + ")");
  return nullptr;
}
inline VexaAssembly* rec_alc_resolve(int which, intptr_t h, const char*, VexaError*) {
  static const char* const kNames[] = {"load", "satellite", "resolving"};
  recorder().add(std::string(kNames[which]) + "(" + recorder().handle(h) + ")");
  return nullptr;
}
inline VexaAssembly* rec_assembly_resolve(VexaAssembly*, const char*, VexaError*) {
  recorder().add("AssemblyResolve");
  return nullptr;
}
inline bool rec_no_exec() { return false; }

// Installs the recording hooks and managed-call table once; they record only
// while a RecordingScope is alive.
inline void install_recording() {
  static std::once_flag once;
  std::call_once(once, [] {
    static VexaAssemblyManagedCalls calls = {rec_no_exec, rec_alc_resolve, rec_assembly_resolve, nullptr, nullptr};
    vexa_install_assembly_managed_calls(&calls);
    vexa_install_assembly_search_hook_v2(rec_search, nullptr, false, false);
    vexa_install_assembly_preload_hook_v2(rec_preload, nullptr, true);
    recorder().custom = vexa_alc_initialize_native(reinterpret_cast<void*>(0x1230), "custom", false, false);
  });
}

struct RecordingScope {
  RecordingScope() {
    install_recording();
    std::lock_guard<std::mutex> g(recorder().lock);
    recorder().events.clear();
    recorder().enabled = true;
  }
  ~RecordingScope() {
    std::lock_guard<std::mutex> g(recorder().lock);
    recorder().enabled = false;
  }
  std::vector<std::string> events() {
    std::lock_guard<std::mutex> g(recorder().lock);
    return recorder().events;
  }
};

// Sets the assemblies path for the life of the scope (no path afterwards).
struct PathScope {
  std::vector<std::string> dirs;
  std::vector<char*> ptrs;
  explicit PathScope(std::vector<std::string> d) : dirs(std::move(d)) {
    for (auto& s : dirs)
      ptrs.push_back(s.data());
    ptrs.push_back(nullptr);
    vexa_set_assemblies_path_direct(ptrs.data());
  }
  ~PathScope() { vexa_set_assemblies_path_direct(nullptr); }
};

inline VexaAssemblyName simple_name(const char* name, const char* culture = "") {
  VexaAssemblyName n;
  memset(&n, 0, sizeof(n));
  n.name = name;
  n.culture = culture;
  return n;
}

// Opens `rel` as a new assembly in a context of its own, so that its image is
// a fresh one (empty references array, nothing cached) whatever other tests
// of the process opened before.
inline VexaAssembly* open_fresh(const char* rel, VexaImageOpenStatus* status) {
  VexaAssemblyOpenRequest req;
  vexa_assembly_request_prepare_open(&req, vexa_alc_create());
  req.request.force_new = 1;
  return vexa_assembly_request_open(fixture(rel).c_str(), &req, status);
}

inline VexaAssembly* byname(VexaAssemblyLoadContext* alc, VexaAssemblyName* n, bool no_postload = false) {
  VexaAssemblyByNameRequest req;
  vexa_assembly_request_prepare_byname(&req, alc);
  req.no_postload_search = no_postload;
  return vexa_assembly_request_byname(n, &req, nullptr);
}

}  // namespace asm_test
