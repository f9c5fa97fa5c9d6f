// Shared set-up of the type-system tests: the project's core library loaded
// once per process into the default load context with `vexa_defaults` filled
// (after the collector has started, in the build over the real collector),
// fixture assemblies opened once from the build's fixture folder, and small
// helpers that name classes and take texts the runtime allocates.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>

#include "eglib/glib.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly.h"
#include "metadata/types/class-internals.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/image-storage.h"
#include "metadata/image/image.h"
#include "metadata/loader/loader-lock.h"
#include "runtime-collector.h"
#include "utils/hazard-pointer.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace ts_test {

inline VexaImage* corlib() {
  static VexaImage* image = [] {
    // The overflow ids of the hazard pointers come first (threads attached
    // to the collector's fake later need them in place).
    vexa_thread_smr_init();
    vexa_thread_info_register_small_id();
    vexa_threads_suspend_policy_init();
#ifdef TYPESYSTEM_REAL_COLLECTOR
    // The collector starts before anything registers roots, as in start-up.
    runtime_collector::attach_thread();
#endif
    vexa_loader_init();
    vexa_images_init();
    std::string path = std::string(VEXA_CORLIB_DIR) + ":" + TYPESYSTEM_FIXTURE_DIR;
    vexa_set_assemblies_path(path.c_str());
    VexaAssembly* core = vexa_assembly_load_corlib();
    if (!core) return static_cast<VexaImage*>(nullptr);
    vexa_class_fill_defaults(core->image);
    return core->image;
  }();
  return image;
}

// A fixture assembly (file name in the fixture folder), opened once.
inline VexaImage* fixture(const std::string& file) {
  static std::mutex lock;
  static auto& opened = *new std::map<std::string, VexaImage*>();
  corlib();
  std::lock_guard<std::mutex> guard(lock);
  VexaImage*& image = opened[file];
  if (!image) {
    VexaImageOpenStatus status = VEXA_IMAGE_OK;
    std::string path = std::string(TYPESYSTEM_FIXTURE_DIR) + "/" + file;
    VexaAssembly* assembly = vexa_assembly_open(path.c_str(), &status);
    image = assembly ? assembly->image : nullptr;
  }
  return image;
}

// A fixture assembly opened anew in a load context of its own: a fresh image
// whose classes nothing has created or initialised yet, for tests that must
// not see what an earlier test (or an earlier repetition) did to them.
inline VexaAssembly* fresh_assembly(const std::string& path) {
  corlib();
  VexaAssemblyOpenRequest req;
  vexa_assembly_request_prepare_open(&req, vexa_alc_create());
  req.request.force_new = 1;
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  return vexa_assembly_request_open(path.c_str(), &req, &status);
}

inline VexaImage* fresh_fixture(const std::string& file) {
  VexaAssembly* assembly = fresh_assembly(std::string(TYPESYSTEM_FIXTURE_DIR) + "/" + file);
  return assembly ? assembly->image : nullptr;
}

// A fixture assembly opened anew for the running test (fresh_fixture, once
// per test and file): the calls of one test share the image, the next test,
// or the next repetition of this one, gets another.
inline VexaImage* test_fixture(const std::string& file) {
  struct PerTest : testing::EmptyTestEventListener {
    std::map<std::string, VexaImage*> opened;
    void OnTestEnd(const testing::TestInfo&) override { opened.clear(); }
  };
  static PerTest* per_test = [] {
    auto* listener = new PerTest;
    testing::UnitTest::GetInstance()->listeners().Append(listener);
    return listener;
  }();
  VexaImage*& image = per_test->opened[file];
  if (!image) image = fresh_fixture(file);
  return image;
}

// The class named "Ns.Name" (or "Name"; nested as "Ns.Outer/Inner") in the image, or null.
inline VexaClass* find(VexaImage* image, const std::string& full) {
  size_t slash = full.find('/');
  size_t dot = full.rfind('.', slash == std::string::npos ? std::string::npos : slash);
  std::string ns = dot == std::string::npos ? "" : full.substr(0, dot);
  std::string name = dot == std::string::npos ? full : full.substr(dot + 1);
  VexaError error;
  VexaClass* klass = vexa_class_from_name_checked(image, ns.c_str(), name.c_str(), &error);
  vexa_error_cleanup(&error);
  return klass;
}

// The class even when its creation failed: a failed TypeDef creation answers
// null once, later lookups find the cached class with its failure.
inline VexaClass* find_even_failed(VexaImage* image, const std::string& full) {
  VexaClass* klass = find(image, full);
  return klass ? klass : find(image, full);
}

// Takes ownership of a runtime-allocated text.
inline std::string text(char* s) {
  std::string r = s ? s : "<null>";
  vexaeg_g_free(s);
  return r;
}

// The failure message recorded on a class ("" when it has none).
inline std::string failure(VexaClass* klass) {
  if (!klass || !vexa_class_has_failure(klass)) return "";
  VexaError error;
  error_init(&error);
  vexa_error_set_for_class_failure(&error, klass);
  std::string message = vexa_error_get_plain_message(&error) ? vexa_error_get_plain_message(&error) : "";
  vexa_error_cleanup(&error);
  return message;
}

}  // namespace ts_test
