// Deduplicated methods: which methods the shared container image may serve,
// and a method served from a hand-built container image beside the asking
// module, with damaged containers and records refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "metadata/loader/generic-instances.h"
#include "mini/engine/aot/aot-dedup.h"
#include "mini/engine/aot/aot-helpers.h"
#include "mini/engine/aot/aot-methods.h"
#include "sgen/sgen-public.h"
#include "tests/mini/engine/aot/aot-container-fixture.h"
#include "tests/mini/engine/aot/aot-image-writer.h"
#include "tests/mini/engine/aot/aot-probe.h"
#include "tests/support/fake-engine-seams.h"

namespace {

using aot_test::ContainerFixture;
using aot_test::ImageSpec;
using aot_test::inflate;
using aot_test::joined;
using aot_test::Probe;

VexaType* type_of(VexaImage* image, const char* name) { return &ts_test::find(image, name)->byval_arg; }

// The table walks one generic method, Id, through instances that differ only in their type
// argument, so a wrong answer points at the check on that argument. Int32 and the public Point
// give 1, while Hidden and the nested Inner give 0 although they come from the same assembly as
// Point.
TEST(AotDedup, OnlyClosedUnsharedInstancesOfVisibleTypesMayBeDeduplicated) {
  Probe probe(nullptr, nullptr, false);
  VexaImage* image = probe.assembly->image;
  VexaMethod* id = probe.method("Id");
  ASSERT_NE(id, nullptr);
  VexaMethod* id_string = inflate(id, &vexa_defaults.string_class->byval_arg);
  // The sharable flag is set through the fake engine before the table is run. Without it the
  // string instance would not stand for the shared-code case, which must give 0.
  fake_engine_seams::set_sharable(id_string, true);
  struct Case {
    const char* what;
    VexaMethod* method;
    int want;
  } cases[] = {
      {"a method that is no generic instance", probe.method("Answer"), 0},
      {"the generic definition", id, 0},
      {"an instance over a primitive", inflate(id, &vexa_defaults.int32_class->byval_arg), 1},
      {"an instance over a public value type", inflate(id, type_of(image, "AotFixture.Point")), 1},
      {"an instance over a class of the assembly alone", inflate(id, type_of(image, "AotFixture.Hidden")), 0},
      {"an instance over a nested private class", inflate(id, type_of(image, "AotFixture.Outer/Inner")), 0},
      {"an instance compiled as shared code", id_string, 0},
      {"an instance over the method's own type parameter", inflate(id, vexa_method_signature(id)->params[0]), 0},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.method, nullptr) << c.what;
    EXPECT_EQ(vexa_aot_can_dedup(c.method), c.want) << c.what;
  }
  // The flag is kept by the fake engine and not by the probe, so it has to be cleared by hand or
  // it would carry over into later tests of the process.
  fake_engine_seams::set_sharable(id_string, false);
}

TEST(AotDedup, DeduplicatedInstanceIsServedFromTheContainer) {
  aot_test::IdentityFtnptr identity;
  ContainerFixture f;
  ASSERT_NE(f.served.module(), nullptr) << joined(f.served.log);
  // Without a container the asking module has no code for it.
  EXPECT_EQ(f.lookup(), nullptr);
  // A null edit writes the container undamaged. The same lookup that gave null above must now
  // succeed, which shows that the code comes from the container.
  f.write(nullptr);
  std::vector<std::string> log;
  void* code = f.lookup(&log);
  VexaAotModule* container = vexa_aot_container_module(f.served.module());
  ASSERT_NE(container, nullptr) << joined(log);
  ASSERT_NE(code, nullptr) << joined(log);
  // Slot 8 of the container's method table must hold the very address returned. The index lookup
  // below gives the same 8 for the asking side's method, so both ways of naming the method agree.
  EXPECT_EQ(code, reinterpret_cast<void*>(container->methods[8]));
  EXPECT_EQ(reinterpret_cast<int (*)(int)>(code)(21), 21);
  EXPECT_EQ(vexa_aot_find_method_index(f.id_int), 8u);
  // The container's JIT information names the instance of the asking assembly.
  VexaJitInfo* ji = vexa_aot_find_jit_info(container->assembly->image, static_cast<uint8_t*>(code) + 1);
  ASSERT_NE(ji, nullptr);
  EXPECT_EQ(ji->d.method, f.id_int);
}

TEST(AotDedup, DamagedContainersAndRecordsServeNothing) {
  struct Case {
    const char* what;
    std::function<void(ImageSpec&)> edit;
  } cases[] = {
      {"an image of another format version", [](ImageSpec& s) { s.version = 184; }},
      {"an entry naming a method index past the image", [](ImageSpec& s) { s.extra_methods[0].index = 40; }},
      {"a reference to an image the container does not list", [](ImageSpec& s) { s.extra_methods[0].ref[7] = 7; }},
      {"a dependent image of another GUID", [](ImageSpec& s) { s.dependency_guid = "00000000-0000"; }},
  };
  for (const Case& c : cases) {
    aot_test::IdentityFtnptr identity;
    ContainerFixture f;
    // The asking module must load in each case. Otherwise the null result below would come from
    // the missing module and say nothing about the damaged container.
    ASSERT_NE(f.served.module(), nullptr) << joined(f.served.log);
    // Each case edits the spec of a fresh fixture, so exactly one defect is present at a time.
    f.write(c.edit);
    std::vector<std::string> log;
    EXPECT_EQ(f.lookup(&log), nullptr) << c.what << "\n" << joined(log);
  }
}

}  // namespace
