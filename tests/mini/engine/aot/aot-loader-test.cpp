// The AOT image loader over images the tests write beside a copy of the
// fixture assembly: no image, a usable one, each check that refuses an
// image with its message, damaged images, and the code a usable image
// serves for a method with its JIT information.
#include "mini/engine/aot/aot-loader.h"

#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/engine/aot/aot-got.h"
#include "mini/engine/aot/aot-helpers.h"
#include "mini/engine/aot/aot-methods.h"
#include "mini/base/debug-options.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/engine/engine-fixture.h"
#include "mini/engine/seams/delegate-trampoline.h"
#include "mini/engine/seams/startup.h"
#include "mini/engine/seams/trampolines.h"
#include "mini/base/optimization-flags.h"
#include "sgen/sgen-public.h"
#include "temp-dir.h"
#include "tests/mini/engine/aot/aot-image-writer.h"
#include "tests/mini/engine/aot/aot-probe.h"
#include "tests/support/fake-engine-seams.h"
#include "threadsafe-death-test.h"

namespace {

using aot_test::capture_log;
using aot_test::ImageSpec;
using aot_test::joined;
using aot_test::kReturn42;
using aot_test::Layout;
using aot_test::Probe;
using aot_test::said;
using aot_test::Segment;

using aot_test::method_index;

TEST(AotLoader, NoImageIsLoggedAndLeavesNoModule) {
  Probe probe(nullptr, nullptr, false);
  ASSERT_NE(probe.assembly, nullptr);
  EXPECT_EQ(probe.module(), nullptr);
  EXPECT_TRUE(said(probe.log, "AOT: image '" + probe.dll + ".dylib' not found: ")) << joined(probe.log);
}

TEST(AotLoader, UsableImageIsRegistered) {
  Probe probe(nullptr, nullptr);
  ASSERT_NE(probe.assembly, nullptr);
  VexaAotModule* amodule = probe.module();
  ASSERT_NE(amodule, nullptr) << joined(probe.log);
  EXPECT_TRUE(said(probe.log, "AOT: image '" + probe.dll + ".dylib' found.")) << joined(probe.log);
  EXPECT_EQ(amodule->info.nmethods, 8u);
  EXPECT_EQ(amodule->image_table_len, 1u);
  // Every slot without code reads as "none".
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(amodule->methods[i], -1) << i;
}

TEST(AotLoader, ChecksRefuseWithTheirMessages) {
  struct Case {
    const char* what;
    std::function<void(ImageSpec&)> edit;
    std::string message;
  } cases[] = {
      {"an older format", [](ImageSpec& s) { s.version = 184; }, "wrong file format version (expected 185 got 184)"},
      {"a version text that differs from the record",
       [](ImageSpec& s) {
         s.version_symbol = true;
         s.version_text = 186;
       },
       "wrong file format version (expected 185 got 186)"},
      {"another assembly's GUID", [](ImageSpec& s) { s.guid = "00000000-0000-0000-0000-000000000000"; },
       "doesn't match assembly"},
      {"another runtime build", [](ImageSpec& s) { s.runtime_version = "0.0.0/other"; },
       "compiled against runtime version '0.0.0/other' while this runtime has version '"},
      {"compiled for AOT-only execution", [](ImageSpec& s) { s.flags |= 0x2; }, "compiled with --aot=full"},
      {"another collector", [](ImageSpec& s) { s.gc_name = "boehm"; },
       "compiled against GC boehm, while the current runtime uses GC sgen.\n"},
      // Several failing checks: the last one's message is reported.
      {"another collector and another GUID",
       [](ImageSpec& s) {
         s.gc_name = "boehm";
         s.guid = "00000000-0000-0000-0000-000000000000";
       },
       "compiled against GC boehm"},
      {"code-exec-only tables", [](ImageSpec& s) { s.flags |= 0x200; },
       "compiled targeting a runtime configured as CODE_EXEC_ONLY"},
  };
  for (const Case& c : cases) {
    Probe probe(c.edit, nullptr);
    ASSERT_NE(probe.assembly, nullptr) << c.what;
    EXPECT_EQ(probe.module(), nullptr) << c.what;
    EXPECT_TRUE(said(probe.log, "AOT: module " + probe.dll + ".dylib is unusable: " + c.message)) << c.what << "\n"
                                                                                                  << joined(probe.log);
  }
}

TEST(AotLoader, MethodsToInitialiseAreLoadedWithTheImage) {
  const uint32_t answer = method_index("Answer");
  const int32_t before = vexa_jit_stats.methods_aot;
  Probe served(
      [&](ImageSpec& s) {
        s.methods[answer] = kReturn42;
        s.init_methods = {0x06000000u | (answer + 1)};
      },
      nullptr);
  ASSERT_NE(served.module(), nullptr) << joined(served.log);
  EXPECT_EQ(vexa_jit_stats.methods_aot - before, 1);
  // Asked again, the method comes back loaded, without counting it twice.
  VexaError error;
  error_init(&error);
  EXPECT_NE(vexa_aot_get_method(served.method("Answer"), &error), nullptr);
  EXPECT_EQ(vexa_jit_stats.methods_aot - before, 1);
  vexa_error_cleanup(&error);
}

TEST(AotLoader, SeparateDataComesFromTheDataFile) {
  const uint32_t answer = method_index("Answer");
  auto edit = [&](ImageSpec& s) {
    s.separate_data = true;
    s.methods[answer] = kReturn42;
  };
  Probe served(edit, nullptr);
  ASSERT_NE(served.module(), nullptr) << joined(served.log);
  EXPECT_TRUE(served.module()->info.flags & VEXA_AOT_FILE_FLAG_SEPARATE_DATA);
  VexaError error;
  error_init(&error);
  void* code = vexa_aot_get_method(served.method("Answer"), &error);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(reinterpret_cast<int (*)()>(code)(), 42);

  // Without the data file, or with one shorter than the record says, the image is refused.
  Probe missing(edit, nullptr, true, false);
  EXPECT_EQ(missing.module(), nullptr);
  EXPECT_TRUE(
      said(missing.log, "is unusable: damaged image: its data file " + missing.dll + ".aotdata cannot be opened"))
      << joined(missing.log);
  Probe shorter(edit, [](Segment& seg, const Layout& l) { seg.u32(l.record + 400, (uint32_t)l.data.size() + 4096); });
  EXPECT_EQ(shorter.module(), nullptr);
  EXPECT_TRUE(said(shorter.log, "is unusable: damaged image: the data file is shorter than its recorded size"))
      << joined(shorter.log);
  vexa_error_cleanup(&error);
}

TEST(AotLoader, EmptyRuntimeVersionMatchesAnyRuntime) {
  char* build = vexa_get_runtime_build_info();
  const std::string current = build;
  vexaeg_g_free(build);
  for (const std::string& version : {std::string(), current}) {
    Probe probe([&](ImageSpec& s) { s.runtime_version = version; }, nullptr);
    EXPECT_NE(probe.module(), nullptr) << "'" << version << "'\n" << joined(probe.log);
  }
}

TEST(AotLoader, SafepointsAreRequiredUnderCooperativeSuspension) {
  Probe probe([](ImageSpec& s) { s.flags &= ~0x20u; }, nullptr);
  // The policy the process chose (at the runtime's set-up, which the probe ran).
  const int policy = vexa_threads_suspend_policy();
  const bool cooperative = policy == VEXA_THREADS_SUSPEND_FULL_COOP || policy == VEXA_THREADS_SUSPEND_HYBRID;
  if (cooperative) {
    EXPECT_EQ(probe.module(), nullptr);
    EXPECT_TRUE(said(probe.log, "is unusable: not compiled with safepoints.")) << joined(probe.log);
  } else {
    EXPECT_NE(probe.module(), nullptr) << joined(probe.log);
  }
}

TEST(AotLoader, DamagedImagesAreRefused) {
  // Each image is otherwise usable; its damage points a table, a text or
  // a code address outside the image, or claims more than it holds.
  auto set_ptr_far = [](Segment& seg, const Layout& l, size_t field) {
    for (auto& r : seg.relocs)
      if (r.at == l.record + field) r.target = 0x40000000;
  };
  auto set_u32 = [](Segment& seg, const Layout& l, size_t field, uint32_t v) { seg.u32(l.record + field, v); };
  struct Case {
    const char* what;
    std::function<void(Segment&, const Layout&)> damage;
    std::string message;
  } cases[] = {
      {"the blob outside the image", [&](Segment& s, const Layout& l) { set_ptr_far(s, l, 88); },
       "damaged image: table 0 lies outside the image"},
      {"the method flags outside the image", [&](Segment& s, const Layout& l) { set_ptr_far(s, l, 88 + 8 * 11); },
       "damaged image: table 11 lies outside the image"},
      {"the GUID text outside the image", [&](Segment& s, const Layout& l) { set_ptr_far(s, l, 192); },
       "damaged image: the assembly GUID lies outside the image"},
      {"more methods than the method table holds", [&](Segment& s, const Layout& l) { set_u32(s, l, 340, 1u << 20); },
       "damaged image: the method table lies outside the image"},
      {"a code range running past the image", [&](Segment& s, const Layout& l) { set_ptr_far(s, l, 56); },
       "damaged image: the code range"},
      {"a shared GOT larger than the image", [&](Segment& s, const Layout& l) { set_u32(s, l, 396, 1u << 24); },
       "damaged image: the GOT lies outside the image"},
      {"a method call outside the code",
       [&](Segment& s, const Layout& l) {
         int32_t disp = 0x10000000;
         memcpy(&s.bytes[l.method_addresses + 1], &disp, 4);
       },
       "damaged image: its dependent-image or method table does not fit the image"},
      {"a dependent-image count larger than the table",
       [&](Segment& s, const Layout& l) { s.u32(l.tables[9], 100000); },
       "damaged image: its dependent-image or method table does not fit the image"},
      {"a collector name past the blob", [&](Segment& s, const Layout& l) { set_u32(s, l, 360, 0x7fff0000); },
       "damaged image: the collector name lies outside its data"},
      {"a PLT whose GOT slots run past the image",
       [&](Segment& s, const Layout& l) {
         set_u32(s, l, 320, 0x10000000);
         set_u32(s, l, 336, 4);
       },
       "damaged image: the PLT's GOT slots lie outside the image"},
      {"a trampoline pool larger than the image", [&](Segment& s, const Layout& l) { set_u32(s, l, 468, 1u << 28); },
       "damaged image: trampoline pool 0 lies outside the image"},
      {"methods to initialise past the blob", [&](Segment& s, const Layout& l) { set_u32(s, l, 412, 1u << 20); },
       "damaged image: the methods to initialise lie outside the blob"},
      // Facts of the code that this runtime cannot meet.
      {"another double alignment", [&](Segment& s, const Layout& l) { set_u32(s, l, 368, 4); },
       "damaged image: info->double_align == align_double does not hold"},
      {"another 64-bit alignment", [&](Segment& s, const Layout& l) { set_u32(s, l, 372, 4); },
       "damaged image: info->long_align == align_int64 does not hold"},
      {"another generic trampoline count", [&](Segment& s, const Layout& l) { set_u32(s, l, 376, 6); },
       "damaged image: info->generic_tramp_num == VEXA_TRAMPOLINE_NUM does not hold"},
      {"another card-table shift", [&](Segment& s, const Layout& l) { set_u32(s, l, 380, 31); },
       "damaged image: info->card_table_shift_bits == card_table_shift_bits does not hold"},
  };
  for (const Case& c : cases) {
    Probe probe(nullptr, c.damage);
    ASSERT_NE(probe.assembly, nullptr) << c.what;
    EXPECT_EQ(probe.module(), nullptr) << c.what;
    EXPECT_TRUE(said(probe.log, "is unusable: " + c.message)) << c.what << "\n" << joined(probe.log);
  }
}

// The image gives no GOT size: a trampoline pool's slots may only reach the
// image's end, and may not overlap the slots another user of the GOT owns.
TEST(AotLoader, TrampolinePoolSlotsOverlappingOtherSlotsAreRefused) {
  auto pools = [](ImageSpec& s) {
    s.nshared_got = 2;
    s.specific_trampolines = 2;  // pool 0: slots 2-5
    s.pools[1] = 2;              // pool 1: slots 6-9
    s.plt_entries = 2;
    s.plt_got_base = 12;  // the PLT: slot 13
  };
  auto set_u32 = [](Segment& seg, const Layout& l, size_t field, uint32_t v) { seg.u32(l.record + field, v); };
  struct Case {
    const char* what;
    std::function<void(Segment&, const Layout&)> damage;
    const char* message;  // null: loads
  } cases[] = {
      {"pools laid out one after another", nullptr, nullptr},
      {"pool 0 over the shared slots", [&](Segment& s, const Layout& l) { set_u32(s, l, 492, 1); },
       "a trampoline pool's GOT slots overlap the shared GOT slots"},
      {"pool 1 over the PLT's slots", [&](Segment& s, const Layout& l) { set_u32(s, l, 496, 10); },
       "a trampoline pool's GOT slots overlap the PLT's"},
      {"pool 1 over pool 0", [&](Segment& s, const Layout& l) { set_u32(s, l, 496, 5); },
       "the GOT slots of two trampoline pools overlap"},
  };
  for (const Case& c : cases) {
    Probe probe(pools, c.damage);
    ASSERT_NE(probe.assembly, nullptr) << c.what;
    if (!c.message) {
      EXPECT_NE(probe.module(), nullptr) << c.what << "\n" << joined(probe.log);
      continue;
    }
    EXPECT_EQ(probe.module(), nullptr) << c.what;
    EXPECT_TRUE(said(probe.log, std::string("is unusable: damaged image: ") + c.message))
        << c.what << "\n" << joined(probe.log);
  }
}

TEST(AotLoader, ImageServesMethodCodeAndItsJitInfo) {
  Probe probe(nullptr, nullptr, false);  // first learn the method's row in a fresh copy
  VexaMethod* answer = probe.method("Answer");
  ASSERT_NE(answer, nullptr);
  const uint32_t index = (answer->token & 0xffffff) - 1;
  Probe served(
      [&](ImageSpec& s) {
        s.methods.assign(8, {});
        s.methods[index] = kReturn42;
        s.nshared_got = 2;
      },
      nullptr);
  VexaAotModule* amodule = served.module();
  ASSERT_NE(amodule, nullptr) << joined(served.log);
  VexaMethod* method = served.method("Answer");
  ASSERT_NE(method, nullptr);
  VexaError error;
  error_init(&error);
  void* code = vexa_aot_get_method(method, &error);
  ASSERT_TRUE(is_ok(&error));
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(reinterpret_cast<int (*)()>(code)(), 42);
  // The shared GOT was filled at load: both slots name the module.
  EXPECT_EQ(reinterpret_cast<void**>(amodule->jit_got)[0], amodule);
  EXPECT_EQ(reinterpret_cast<void**>(amodule->jit_got)[1], amodule);
  // A method without code in the image is left to the JIT.
  EXPECT_EQ(vexa_aot_get_method(served.method("Twice"), &error), nullptr);
  EXPECT_TRUE(is_ok(&error));

  // The JIT information of an address inside the code: the method, its range and unwind bytes.
  auto* inside = static_cast<uint8_t*>(code) + 3;
  VexaJitInfo* ji = vexa_aot_find_jit_info(served.assembly->image, inside);
  ASSERT_NE(ji, nullptr);
  EXPECT_EQ(ji->d.method, method);
  EXPECT_EQ(ji->code_start, code);
  EXPECT_TRUE(ji->from_aot);
  uint32_t len = 0;
  const uint8_t* unwind = vexa_aot_get_unwind_info(ji, &len);
  ASSERT_EQ(len, 3u);
  EXPECT_EQ(unwind[0], 0x0c);
  // Through the process-wide table as a stack walk asks it.
  EXPECT_EQ(vexa_jit_info_table_find_internal(inside, 1, 0), ji);
  // An address of the image's code range before the first method has no JIT information.
  EXPECT_EQ(vexa_aot_find_jit_info(served.assembly->image, amodule->jit_code_start - 1), nullptr);
  vexa_error_cleanup(&error);
}

// The method addresses sort ascending with their indexes; methods sharing
// code keep the later index first, so the one that covers the code (the last
// of them) is the first method.
TEST(AotLoader, MethodAddressesSortWithLaterEqualEntriesFirst) {
  std::vector<std::vector<intptr_t>> cases = {
      {}, {7}, {1, 2, 3, 4, 5}, {5, 5, 5}, {3, 1, 2, 1, 3}, {9, 9, 1, 1, 5, 5},
  };
  std::vector<intptr_t> reversed, mixed;
  for (int i = 0; i < 40; ++i) reversed.push_back(100 - i);
  for (int i = 0; i < 150; ++i) mixed.push_back((i * 37) % 50);  // every address three times
  cases.push_back(reversed);
  cases.push_back(mixed);
  for (const std::vector<intptr_t>& c : cases) {
    std::vector<intptr_t> addrs = c;
    std::vector<int32_t> indexes(c.size());
    for (size_t i = 0; i < c.size(); ++i) indexes[i] = (int32_t)i;
    std::vector<int32_t> want = indexes;
    std::sort(want.begin(), want.end(), [&](int32_t a, int32_t b) { return c[a] != c[b] ? c[a] < c[b] : a > b; });
    msort_method_addresses_internal(addrs.data(), indexes.data(), (int)c.size());
    EXPECT_EQ(indexes, want) << "case of " << c.size();
    for (size_t i = 0; i < c.size(); ++i) EXPECT_EQ(addrs[i], c[(size_t)indexes[i]]);
  }
}

TEST(AotLoader, GenericInstanceIsFoundByItsHash) {
  // Id<int32> is an extra method (the image's last slot), found through the
  // hash of the method and its reference: Calc::Id of image 0 with the
  // method instance {int32} stored at blob offset 1.
  Probe probe(nullptr, nullptr, false);
  VexaMethod* id = probe.method("Id");
  ASSERT_NE(id, nullptr);
  auto inflate = [](VexaMethod* m) {
    VexaType* int32 = &vexa_defaults.int32_class->byval_arg;
    VexaGenericContext context = {nullptr, vexa_metadata_get_generic_inst(1, &int32)};
    VexaError error;
    error_init(&error);
    VexaMethod* res = vexa_class_inflate_generic_method_checked(m, &context, &error);
    vexa_error_cleanup(&error);
    return res;
  };
  const uint32_t hash = vexa_aot_method_hash(inflate(id));
  const uint8_t calc_row = (uint8_t)(id->klass->type_token & 0xffffff);
  const uint32_t id_row = id->token & 0xffffff;
  const std::vector<uint8_t> ref = aot_test::cat(
      {aot_test::encode_value(253 << 24), {1, calc_row}, {0}, aot_test::encode_value((int32_t)id_row), {2, 1}});
  Probe served(
      [&](ImageSpec& s) {
        s.methods.resize(9);
        s.methods[8] = {0x89, 0xf8, 0xc3};  // mov eax, edi; ret
        s.nextra_methods = 1;
        s.blob_extra = {1, 8, 0x08};  // one type argument: class of the encoded type I4
        s.extra_methods = {{8, ref, hash}};
      },
      nullptr);
  VexaAotModule* amodule = served.module();
  ASSERT_NE(amodule, nullptr) << joined(served.log);
  VexaMethod* id_int = inflate(served.method("Id"));
  ASSERT_NE(id_int, nullptr);
  // The JIT information of its code names the method before anything loaded it.
  auto* code = reinterpret_cast<uint8_t*>(amodule->methods[8]);
  VexaJitInfo* ji = vexa_aot_find_jit_info(served.assembly->image, code + 1);
  ASSERT_NE(ji, nullptr);
  EXPECT_EQ(ji->d.method, id_int);
  VexaError error;
  error_init(&error);
  void* found = vexa_aot_get_method(id_int, &error);
  ASSERT_TRUE(is_ok(&error));
  EXPECT_EQ(found, code);
  EXPECT_EQ(reinterpret_cast<int (*)(int)>(found)(21), 21);
  EXPECT_EQ(vexa_aot_find_method_index(id_int), 8u);
  // Another instance has no entry.
  VexaType* str = &vexa_defaults.string_class->byval_arg;
  VexaGenericContext other = {nullptr, vexa_metadata_get_generic_inst(1, &str)};
  VexaMethod* id_string = vexa_class_inflate_generic_method_checked(served.method("Id"), &other, &error);
  ASSERT_NE(id_string, nullptr);
  EXPECT_EQ(vexa_aot_get_method(id_string, &error), nullptr);
  vexa_error_cleanup(&error);
}

// An instance compiled as shared code runs the code of its definition, which
// the image serves by the definition's token; an instance compiled for
// itself is looked up by its hash.
TEST(AotLoader, SharedInstanceRunsItsDefinitionsCode) {
  const uint32_t id_index = method_index("Id");
  Probe served(
      [&](ImageSpec& s) {
        s.methods.assign(id_index + 1, {});
        s.methods[id_index] = {0x48, 0x89, 0xf8, 0xc3};  // mov rax, rdi; ret
      },
      nullptr);
  ASSERT_NE(served.module(), nullptr) << joined(served.log);
  VexaMethod* id = served.method("Id");
  auto inflate = [&](VexaClass* arg) {
    VexaType* type = &arg->byval_arg;
    VexaGenericContext context = {nullptr, vexa_metadata_get_generic_inst(1, &type)};
    VexaError error;
    error_init(&error);
    VexaMethod* res = vexa_class_inflate_generic_method_checked(id, &context, &error);
    vexa_error_cleanup(&error);
    return res;
  };
  VexaMethod* id_string = inflate(vexa_defaults.string_class);
  VexaMethod* id_int = inflate(vexa_defaults.int32_class);
  fake_engine_seams::set_sharable(id_string, true);
  VexaError error;
  error_init(&error);
  void* code = vexa_aot_get_method(id_string, &error);
  EXPECT_TRUE(is_ok(&error));
  EXPECT_EQ(code, reinterpret_cast<void*>(served.module()->methods[id_index]));
  EXPECT_EQ(vexa_aot_get_method(id_int, &error), nullptr);
  EXPECT_TRUE(is_ok(&error));
  fake_engine_seams::set_sharable(id_string, false);
  vexa_error_cleanup(&error);
}

TEST(AotLoader, ExtraSlotsAreNotServedByToken) {
  // Answer's own slot counted among the extra methods is not served by its token.
  const uint32_t answer = method_index("Answer");
  Probe served(
      [&](ImageSpec& s) {
        s.methods.assign(answer + 1, {});
        s.methods[answer] = kReturn42;
        s.nextra_methods = 1;
      },
      nullptr);
  ASSERT_NE(served.module(), nullptr) << joined(served.log);
  VexaError error;
  error_init(&error);
  EXPECT_EQ(vexa_aot_get_method(served.method("Answer"), &error), nullptr);
  EXPECT_TRUE(is_ok(&error));
  vexa_error_cleanup(&error);
}

TEST(AotLoader, CachedClassInformation) {
  Probe probe(nullptr, nullptr, false);
  VexaClass* calc = ts_test::find(probe.assembly->image, "AotFixture.Calc");
  VexaClass* point = ts_test::find(probe.assembly->image, "AotFixture.Point");
  const uint32_t calc_row = calc->type_token & 0xffffff, point_row = point->type_token & 0xffffff;
  const uint32_t answer_row = probe.method("Answer")->token & 0xffffff;
  Probe served(
      [&](ImageSpec& s) {
        s.class_infos.assign(std::max(calc_row, point_row), {0xff, 0xff, 0xff, 0xff, 0xff});  // -1: no information
        // Calc: vtable size 4, flags: a type initialiser and a finaliser follow, then the four sizes.
        s.class_infos[calc_row - 1] = aot_test::cat({{4, 0x6},
                                                     aot_test::encode_value((int32_t)answer_row),
                                                     aot_test::encode_value((int32_t)answer_row),
                                                     {16, 0, 0, 8}});
      },
      nullptr);
  ASSERT_NE(served.module(), nullptr) << joined(served.log);
  VexaClass* served_calc = ts_test::find(served.assembly->image, "AotFixture.Calc");
  VexaClass* served_point = ts_test::find(served.assembly->image, "AotFixture.Point");
  VexaCachedClassInfo info = {};
  ASSERT_TRUE(vexa_aot_get_cached_class_info(served_calc, &info));
  EXPECT_EQ(info.cctor_token, 0x06000000u | answer_row);
  EXPECT_EQ(info.finalize_token, 0x06000000u | answer_row);
  EXPECT_EQ(info.finalize_image, served.assembly->image);
  EXPECT_FALSE(vexa_aot_get_cached_class_info(served_point, &info));
}

// The class's cached information lists the method of each vtable slot; the
// image's code of that method serves the slot unless the reference is marked
// to go without it.
TEST(AotLoader, VtableSlotsAreServedFromTheClassInformation) {
  Probe probe(nullptr, nullptr, false);
  VexaClass* calc = ts_test::find(probe.assembly->image, "AotFixture.Calc");
  VexaClass* point = ts_test::find(probe.assembly->image, "AotFixture.Point");
  const uint32_t calc_row = calc->type_token & 0xffffff, point_row = point->type_token & 0xffffff;
  const uint32_t answer = method_index("Answer"), twice = method_index("Twice");
  const std::vector<uint8_t> return7 = {0xb8, 0x07, 0x00, 0x00, 0x00, 0xc3};
  Probe served(
      [&](ImageSpec& s) {
        s.methods[answer] = kReturn42;
        s.methods[twice] = return7;
        s.class_infos.assign(std::max(calc_row, point_row), {0xff, 0xff, 0xff, 0xff, 0xff});
        // Vtable size 3, no flags, the four sizes, then the slots: Answer,
        // Twice marked to go without AOT code, Twice.
        s.class_infos[calc_row - 1] = aot_test::cat({{3, 0},
                                                     {16, 0, 0, 8},
                                                     aot_test::encode_value((int32_t)answer + 1),
                                                     aot_test::encode_value(251 << 24),
                                                     aot_test::encode_value((int32_t)twice + 1),
                                                     aot_test::encode_value((int32_t)twice + 1)});
      },
      nullptr);
  VexaAotModule* amodule = served.module();
  ASSERT_NE(amodule, nullptr) << joined(served.log);
  VexaVTable calc_vtable = {}, point_vtable = {};
  calc_vtable.klass = ts_test::find(served.assembly->image, "AotFixture.Calc");
  point_vtable.klass = ts_test::find(served.assembly->image, "AotFixture.Point");
  struct Case {
    VexaVTable* vtable;
    int slot;
    void* code;
  } cases[] = {
      {&calc_vtable, 0, reinterpret_cast<void*>(amodule->methods[answer])},
      {&calc_vtable, 1, nullptr},
      {&calc_vtable, 2, reinterpret_cast<void*>(amodule->methods[twice])},
      {&calc_vtable, -1, nullptr},
      {&calc_vtable, 3, nullptr},  // past the vtable size the record gives
      {&point_vtable, 0, nullptr},  // no information for the class
  };
  for (const Case& c : cases) {
    VexaError error;
    error_init(&error);
    EXPECT_EQ(vexa_aot_get_method_from_vt_slot(c.vtable, c.slot, &error), c.code) << c.slot;
    EXPECT_TRUE(is_ok(&error)) << c.slot;
    vexa_error_cleanup(&error);
  }
  VexaError error;
  error_init(&error);
  EXPECT_EQ(reinterpret_cast<int (*)()>(vexa_aot_get_method_from_vt_slot(&calc_vtable, 2, &error))(), 7);
  vexa_error_cleanup(&error);

  // A virtual call through the slot's trampoline takes the image's code and
  // keeps it in the slot, with nothing compiled.
  std::vector<void*> vtable_bytes(sizeof(VexaVTable) / sizeof(void*) + 4, nullptr);
  auto* vt = reinterpret_cast<VexaVTable*>(vtable_bytes.data());
  vt->klass = calc_vtable.klass;
  VexaObject receiver = {};
  receiver.vtable = vt;
  uint64_t regs[17 + 16] = {};
  regs[7] = (uint64_t)(uintptr_t)&receiver;  // RDI: this
  void* code = vexa_vcall_trampoline(regs, nullptr, reinterpret_cast<void*>((intptr_t)2), nullptr);
  EXPECT_EQ(code, reinterpret_cast<void*>(amodule->methods[twice]));
  EXPECT_EQ(vt->vtable[2], code);
}

TEST(AotLoader, ClassNamesComeFromTheImageTable) {
  Probe probe(nullptr, nullptr, false);
  VexaClass* calc = ts_test::find(probe.assembly->image, "AotFixture.Calc");
  ASSERT_NE(calc, nullptr);
  const uint16_t row = (uint16_t)(calc->type_token & 0xffffff);
  Probe served([&](ImageSpec& s) { s.class_names = {{"AotFixture.Calc", row}}; }, nullptr);
  ASSERT_NE(served.module(), nullptr) << joined(served.log);
  VexaClass* klass = nullptr;
  uint64_t accesses = name_table_accesses.load();
  EXPECT_TRUE(vexa_aot_get_class_from_name(served.assembly->image, "AotFixture", "Calc", &klass));
  ASSERT_NE(klass, nullptr);
  EXPECT_STREQ(klass->name, "Calc");
  EXPECT_EQ(name_table_accesses.load(), accesses + 1);
  // Found again in the module's name cache, without walking the table.
  VexaClass* again = nullptr;
  EXPECT_TRUE(vexa_aot_get_class_from_name(served.assembly->image, "AotFixture", "Calc", &again));
  EXPECT_EQ(again, klass);
  EXPECT_EQ(name_table_accesses.load(), accesses + 1);
  // A name the table lacks: answered, with no class, so the caller does not search the metadata.
  klass = reinterpret_cast<VexaClass*>(1);
  EXPECT_TRUE(vexa_aot_get_class_from_name(served.assembly->image, "AotFixture", "Missing", &klass));
  EXPECT_EQ(klass, nullptr);
}

TEST(AotLoader, CompileEntryTakesTheImageCode) {
  const uint32_t index = method_index("Answer");
  Probe served([&](ImageSpec& s) { s.methods[index] = kReturn42; }, nullptr);
  ASSERT_NE(served.module(), nullptr) << joined(served.log);
  VexaMethod* method = served.method("Answer");
  VexaError error;
  error_init(&error);
  JitCompileRequest request = {method, VEXA_OPT_AOT, 0, &error, nullptr};
  void* code = jit_compile_method_with_opt(&request);
  ASSERT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
  ASSERT_NE(code, nullptr);
  EXPECT_GE(static_cast<uint8_t*>(code), served.module()->jit_code_start);
  EXPECT_LT(static_cast<uint8_t*>(code), served.module()->jit_code_end);
  EXPECT_EQ(reinterpret_cast<int (*)()>(code)(), 42);
}

std::vector<uint8_t> bytes_of(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(AotLoader, GotSlotsAreFilledFromPatches) {
  const uint32_t answer = method_index("Answer"), twice = method_index("Twice");
  Probe probe(nullptr, nullptr, false);
  const uint8_t calc_row = (uint8_t)(ts_test::find(probe.assembly->image, "AotFixture.Calc")->type_token & 0xffffff);
  // Shared slot 0 names the module, shared slot 1 holds the bytes of 2.5;
  // Answer's own slot 3 holds the class Calc. Each method returns a slot.
  Probe served(
      [&](ImageSpec& s) {
        s.nshared_got = 2;
        s.shared_patches = {bytes_of({{19}, aot_test::encode_value(0), aot_test::encode_value(0x40040000)})};
        s.method_patches.resize(8);
        s.method_patches[answer] = {{3, {10, 1, calc_row}}};
        s.got_loads = {{answer, 3}, {twice, 1}};
      },
      nullptr);
  VexaAotModule* amodule = served.module();
  ASSERT_NE(amodule, nullptr) << joined(served.log);
  auto** got = reinterpret_cast<void**>(amodule->jit_got);
  // Loading pre-initialises: the module slot only.
  EXPECT_EQ(got[0], amodule);
  EXPECT_EQ(got[1], nullptr);
  EXPECT_EQ(got[3], nullptr);
  VexaError error;
  error_init(&error);
  void* answer_code = nullptr;
  std::vector<std::string> log =
      capture_log([&] { answer_code = vexa_aot_get_method(served.method("Answer"), &error); });
  ASSERT_TRUE(is_ok(&error));
  ASSERT_NE(answer_code, nullptr) << joined(log);
  // The first method load completes the shared slots and fills the method's own.
  ASSERT_NE(got[1], nullptr);
  double d;
  memcpy(&d, got[1], 8);
  EXPECT_EQ(d, 2.5);
  VexaClass* calc = ts_test::find(served.assembly->image, "AotFixture.Calc");
  EXPECT_EQ(reinterpret_cast<void* (*)()>(answer_code)(), calc);
  void* twice_code = vexa_aot_get_method(served.method("Twice"), &error);
  ASSERT_NE(twice_code, nullptr);
  EXPECT_EQ(reinterpret_cast<void* (*)()>(twice_code)(), got[1]);
  // A second request finds the method loaded and returns the same code.
  EXPECT_EQ(vexa_aot_get_method(served.method("Answer"), &error), answer_code);
  vexa_error_cleanup(&error);
}

TEST(AotLoader, MethodWithDamagedPatchesIsLeftToTheJit) {
  const uint32_t answer = method_index("Answer");
  struct Case {
    const char* what;
    uint32_t slot;
    std::vector<uint8_t> patch;
  } cases[] = {
      {"a patch kind no image holds", 3, {8}},
      {"a class reference past the blob", 3, {10, 7, 0x7f}},
      {"a GOT slot outside the image", 0x7ffffff, {49}},
  };
  for (const Case& c : cases) {
    Probe served(
        [&](ImageSpec& s) {
          s.methods[answer] = kReturn42;
          s.method_patches.resize(8);
          s.method_patches[answer] = {{c.slot, c.patch}};
        },
        nullptr);
    ASSERT_NE(served.module(), nullptr) << c.what << joined(served.log);
    VexaError error;
    error_init(&error);
    std::vector<std::string> log;
    void* code = nullptr;
    log = capture_log([&] { code = vexa_aot_get_method(served.method("Answer"), &error); });
    EXPECT_EQ(code, nullptr) << c.what;
    EXPECT_TRUE(is_ok(&error)) << c.what;
    EXPECT_TRUE(said(log, "AOT: method of " + served.dll + ".dylib not used: ")) << c.what << "\n" << joined(log);
    vexa_error_cleanup(&error);
  }
}

TEST(AotLoader, FailedDependencyLeavesTheModuleOutOfDate) {
  // The module stays registered but serves nothing: a dependency that is not
  // found, or found with another GUID.
  const uint32_t answer = method_index("Answer");
  struct Case {
    const char* what;
    std::string name, guid;
    std::string message;
  } cases[] = {
      {"a missing dependency", "NoSuchAssembly", "99999999-2222-3333-4444-555555555555",
       "because dependency NoSuchAssembly is not found."},
      {"a dependency with another GUID", "AotFixture", "11111111-2222-3333-4444-555555555555",
       "(GUID of dependent assembly AotFixture doesn't match (expected '11111111-2222-3333-4444-555555555555', got '"},
  };
  for (const Case& c : cases) {
    Probe served(
        [&](ImageSpec& s) {
          s.methods[answer] = kReturn42;
          s.dependency_name = c.name;
          s.dependency_guid = c.guid;
        },
        nullptr);
    VexaAotModule* amodule = served.module();
    ASSERT_NE(amodule, nullptr) << c.what << "\n" << joined(served.log);
    EXPECT_TRUE(amodule->out_of_date) << c.what;
    EXPECT_TRUE(said(served.log, c.message)) << c.what << "\n" << joined(served.log);
    EXPECT_TRUE(said(served.log, "AOT: Module " + served.dll + " is unusable because a dependency is out-of-date."))
        << c.what << "\n"
        << joined(served.log);
    VexaError error;
    error_init(&error);
    EXPECT_EQ(vexa_aot_get_method(served.method("Answer"), &error), nullptr) << c.what;
    EXPECT_TRUE(is_ok(&error));
    // Later references to a dependency fail with the module's name.
    EXPECT_EQ(vexa_aot_load_image(amodule, 0, &error), nullptr);
    EXPECT_NE(std::string(vexa_error_get_message(&error)).find("Image out of date: " + served.dll + ".dylib"),
              std::string::npos);
    vexa_error_cleanup(&error);
  }
}

using AotBisectDeathTest = ThreadsafeDeathTest;

TEST_F(AotBisectDeathTest, AotSkipLeavesOneMethodToTheJitOnce) {
  // In a child: the count of methods served starts at 0 there, so
  // "aot-skip=0" names the first method asked for.
  const uint32_t answer = method_index("Answer");
  EXPECT_EXIT(
      {
        dup2(2, 1);  // what the loader prints, where the death test reads
        Probe served([&](ImageSpec& s) { s.methods[answer] = kReturn42; }, nullptr);
        mini_get_debug_options()->aot_skip_set = 1;
        mini_get_debug_options()->aot_skip = 0;
        VexaError error;
        error_init(&error);
        void* first = vexa_aot_get_method(served.method("Answer"), &error);
        void* second = vexa_aot_get_method(served.method("Answer"), &error);
        fflush(stdout);
        _exit(!first && second && !mini_get_debug_options()->aot_skip_set ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "NON AOT METHOD: .*Answer.*\\.\n");
}

using AotPoolDeathTest = ThreadsafeDeathTest;

TEST_F(AotPoolDeathTest, ExhaustedPoolStopsTheProcess) {
  Probe served([](ImageSpec& s) { s.specific_trampolines = 2; }, nullptr);
  VexaAotModule* amodule = served.module();
  ASSERT_NE(amodule, nullptr) << joined(served.log);
  EXPECT_DEATH(
      {
        VexaAotPoolEntry first = get_numerous_trampoline(amodule, 0);
        VexaAotPoolEntry second = get_numerous_trampoline(amodule, 0);
        // Entries follow each other, with two GOT slots each after the shared ones.
        if (second.code != first.code + 16 || second.got_offset != first.got_offset + 2) abort();
        get_numerous_trampoline(amodule, 0);
      },
      "Ran out of trampolines of type 0 in '.*' \\(limit 2\\)");
}

}  // namespace
