// The test toggle-reference callback installed by "toggleref-test" in
// VEXA_GC_PARAMS, over real class records: each object's "__test" field is
// its answer at a stop, and one line per entry is printed. The collector
// reads its parameters once per process, so each case runs in a fresh one.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "fake-engine.h"
#include "fake-sgen-client.h"
#include "metadata/gc-client/sgen-toggleref.h"
#include "metadata/loader/assembly.h"
#include "metadata/objects/object.h"
#include "metadata/startup/runtime-init.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "sgen/sgen-public.h"
#include "support/threadsafe-death-test.h"
#include "typesystem-fixture.h"

namespace {

VexaClass* toggleref_class(const char* name) {
  static VexaImage* image = [] {
    VexaImageOpenStatus status = VEXA_IMAGE_OK;
    VexaAssembly* assembly = vexa_assembly_open(TYPESYSTEM_FIXTURE_DIR "/Toggleref.dll", &status);
    return assembly ? assembly->image : nullptr;
  }();
  VexaClass* klass = ts_test::find(image, name);
  vexa_class_init_internal(klass);
  return klass;
}

// Starts the collector with the given parameters (standard output goes to
// standard error, where the death test reads it) and adds one strong toggle
// reference per (class, "__test" value).
void add_togglerefs(const char* params, std::initializer_list<std::pair<const char*, int32_t>> objects) {
  dup2(2, 1);
  setvbuf(stdout, nullptr, _IONBF, 0);
  setenv("VEXA_GC_PARAMS", params, 1);
  fake_sgen::attach_thread();
  vexa_set_assemblies_path(VEXA_CORLIB_DIR);
  static fake_engine::FakeEngine engine;
  engine.invoke = [](VexaMethod*, void*, void**, VexaObject**, VexaError*) -> VexaObject* { return nullptr; };
  VexaError error;
  vexa_runtime_init_checked(vexa_init("/a/b/app.exe"), nullptr, nullptr, &error);
  vexa_error_cleanup(&error);
  sgen_gc_init();  // when start-up's collector fake did not
  for (auto& [name, value] : objects) {
    VexaClass* klass = toggleref_class(name);
    VexaObject* obj = vexa_object_new_checked(klass, &error);
    if (VexaClassField* field = vexa_class_get_field_from_name(klass, "__test"))
      *(int32_t*)((char*)obj + field->offset) = value;
    vexa_gc_toggleref_add(obj, true);
  }
}

void decide() {
  sgen_gc_lock();
  sgen_process_togglerefs();
  sgen_gc_unlock();
}

void count_strong(void*, void* count) { ++*(int*)count; }

class ToggleRefTestCallback : public ThreadsafeDeathTest {};

TEST_F(ToggleRefTestCallback, EachObjectAnswersWithItsTestField) {
  EXPECT_EXIT(
      {
        add_togglerefs("major=marksweep,toggleref-test", {{"R.Peer", 1}, {"R.DerivedPeer", 0}, {"R.Peer", 2}});
        decide();
        int strong = 0;
        sgen_foreach_toggleref_root(count_strong, &strong);
        printf("entries %d strong %d\n", vexa_sgen_toggleref_count(), strong);
        _exit(0);
      },
      testing::ExitedWithCode(0),
      "toggleref-cb obj 1\ntoggleref-cb obj 0\ntoggleref-cb obj 2\nentries 2 strong 1\n");
}

TEST_F(ToggleRefTestCallback, WithoutTheOptionNoCallbackIsInstalled) {
  EXPECT_EXIT(
      {
        add_togglerefs("major=marksweep", {{"R.Peer", 1}});
        printf("entries %d\n", vexa_sgen_toggleref_count());
        _exit(0);
      },
      testing::ExitedWithCode(0), "\nentries 0\n");
}

TEST_F(ToggleRefTestCallback, AClassWithoutTheFieldStopsTheProcess) {
  EXPECT_DEATH(
      {
        add_togglerefs("major=marksweep,toggleref-test", {{"R.Plain", 0}});
        decide();
      },
      "vexa_toggleref_test_field");
}

}  // namespace
