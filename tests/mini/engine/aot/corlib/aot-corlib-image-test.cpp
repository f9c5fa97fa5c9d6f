// An image of the core library, registered once for this whole process
// (no other test binary has one): wrappers of the core library's array
// classes are served through the method they stand for, and the process's
// trampolines come from its pools.
#include <gtest/gtest.h>

#include <string>

#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/types/class-internals.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/class-queries.h"
#include "mini/engine/aot/aot-functions.h"
#include "mini/engine/aot/aot-helpers.h"
#include "mini/engine/aot/aot-loader.h"
#include "mini/engine/aot/aot-methods.h"
#include "mini/engine/aot/aot-trampolines.h"
#include "mini/engine/seams/trampolines.h"
#include "sgen/sgen-public.h"
#include "temp-dir.h"
#include "tests/mini/engine/aot/aot-container-fixture.h"
#include "tests/mini/engine/aot/aot-image-writer.h"
#include "tests/mini/engine/aot/aot-probe.h"

namespace {

// The IList<int32>.get_Item wrapper of int32[], as the marshalling layer
// builds it (a managed-to-managed wrapper named for the interface method).
VexaMethod* int_list_wrapper(const char* name) {
  VexaMethod* like = aot_test::class_method(vexa_class_create_array(vexa_defaults.int32_class, 1), name);
  return like ? aot_test::wrapper_record(like, VEXA_WRAPPER_MANAGED_TO_MANAGED) : nullptr;
}

VexaMethod* int_list_get_item() { return int_list_wrapper("System.Collections.Generic.IList`1.get_Item"); }

// The core library's image: extra method 0 is InternalArray__get_Item<int32>
// ("mov eax, 42; ret"); it has trampoline pools and the JIT kind's generic
// trampoline as a named function.
struct CoreImage {
  TempDir dir{"vexa-aot-corlib"};
  VexaAotModule* amodule = nullptr;
  std::vector<std::string> log;

  CoreImage() {
    engine_test::runtime_tables();
    vexa_aot_init();
    VexaImage* corlib = vexa_defaults.corlib;
    VexaMethod* helper = vexa_aot_get_array_helper_from_wrapper(int_list_get_item());
    VexaMethod* declaring = reinterpret_cast<VexaMethodInflated*>(helper)->declaring;
    aot_test::ImageSpec spec;
    spec.guid = corlib->guid;
    spec.dependency_name = "System.Private.CoreLib";
    int shift = 0;
    uintptr_t mask = 0;
    vexa_gc_get_card_table(&shift, &mask);
    spec.card_shift = (uint32_t)shift;
    spec.card_mask = (uint32_t)mask;
    VexaMethod* object_get = aot_test::class_method(vexa_class_create_array(vexa_defaults.object_class, 2), "Get");
    spec.methods = {aot_test::kReturn42, {0xb8, 0x07, 0x00, 0x00, 0x00, 0xc3}};  // extra 1: mov eax, 7; ret
    spec.specific_trampolines = 8;
    spec.got_slots = 64;  // the three pools' slots (16 each) lie inside the GOT
    spec.pools[1] = spec.pools[3] = 8;
    spec.functions = {{vexa_get_generic_trampoline_name(0), {0xc3}, true, {}}};
    spec.nextra_methods = 2;
    spec.blob_extra = {1, 8, 0x08};  // one type argument: class of the encoded type I4
    // System.Array::InternalArray__get_Item of image 0 with the method instance at blob offset 1.
    spec.extra_methods = {
        {0,
         aot_test::cat({aot_test::encode_value(253 << 24), {1},
                        aot_test::encode_value((int32_t)(vexa_defaults.array_class->type_token & 0xffffff)), {0},
                        aot_test::encode_value((int32_t)(declaring->token & 0xffffff)), {2, 1}}),
         vexa_aot_method_hash(helper)},
        // The accessor wrapper (kind 14, subtype 23) of Get of object[,]:
        // an array method reference over the rank-2 array of the encoded type object.
        {1,
         aot_test::cat({aot_test::encode_value((int32_t)(252u << 24)), {14, 23},
                        aot_test::encode_value((int32_t)(250u << 24)), {6, 2, 8, 0x1c, 2}}),
         vexa_aot_method_hash(vexa_marshal_get_array_accessor_wrapper(object_get))}};
    aot_test::Segment seg;
    aot_test::Layout layout;
    aot_test::build_image(spec, seg, layout);
    char* base = vexaeg_g_path_get_basename(corlib->filename);
    aot_test::write_file(dir / (std::string(base) + ".dylib"), aot_test::link_shared_object(seg));
    vexaeg_g_free(base);
    vexa_aot_paths = vexaeg_g_list_append(vexa_aot_paths, vexaeg_g_strdup(dir.path().c_str()));
    log = aot_test::capture_log([&] { load_aot_module(corlib->alc, corlib->assembly); });
    amodule = vexa_aot_module_of_image(corlib);
  }

  // The one image of this process, made by whichever test asks first.
  static CoreImage& get() {
    static CoreImage image;
    return image;
  }
};

TEST(AotCoreLibraryStandIn, ArrayWrappersAreServedThroughTheMethodTheyStandFor) {
  aot_test::IdentityFtnptr identity;
  CoreImage& core = CoreImage::get();
  ASSERT_NE(core.amodule, nullptr) << aot_test::joined(core.log);
  VexaMethod* wrapper = int_list_get_item();
  ASSERT_NE(wrapper, nullptr);
  VexaError error;
  error_init(&error);
  void* code = nullptr;
  auto log = aot_test::capture_log([&] { code = vexa_aot_get_method(wrapper, &error); });
  EXPECT_TRUE(is_ok(&error));
  vexa_error_cleanup(&error);
  ASSERT_NE(code, nullptr) << aot_test::joined(log);
  EXPECT_EQ(code, reinterpret_cast<void*>(core.amodule->methods[0]));
  EXPECT_EQ(reinterpret_cast<int (*)()>(code)(), 42);
  // An accessor of a reference array is served by the object array's.
  VexaMethod* string_get = aot_test::class_method(vexa_class_create_array(vexa_defaults.string_class, 2), "Get");
  ASSERT_NE(string_get, nullptr);
  error_init(&error);
  void* get_code = vexa_aot_get_method(vexa_marshal_get_array_accessor_wrapper(string_get), &error);
  EXPECT_TRUE(is_ok(&error));
  vexa_error_cleanup(&error);
  ASSERT_NE(get_code, nullptr);
  EXPECT_EQ(reinterpret_cast<int (*)()>(get_code)(), 7);
  // A wrapper of another interface has no helper code in the image.
  VexaMethod* count = int_list_wrapper("System.Collections.Generic.ICollection`1.get_Count");
  ASSERT_NE(count, nullptr);
  error_init(&error);
  EXPECT_EQ(vexa_aot_get_method(count, &error), nullptr);
  vexa_error_cleanup(&error);
}

void* word(uintptr_t v) { return reinterpret_cast<void*>(v); }

// The process's trampolines come from the core library's pools: each entry
// handed out holds its argument and target (or generic trampoline) in the
// GOT slots of its position in the pool.
TEST(AotCoreLibraryStandIn, ProcessTrampolinesComeFromTheCoreLibrarysPools) {
  aot_test::IdentityFtnptr identity;
  CoreImage& core = CoreImage::get();
  VexaAotModule* amodule = core.amodule;
  ASSERT_NE(amodule, nullptr) << aot_test::joined(core.log);
  auto** got = reinterpret_cast<void**>(amodule->jit_got);
  void* generic = vexa_aot_get_trampoline(vexa_get_generic_trampoline_name(0));
  ASSERT_NE(generic, nullptr);
  EXPECT_EQ(*static_cast<uint8_t*>(generic), 0xc3);
  uint32_t len = 0;
  struct Case {
    const char* what;
    int kind;
    void* entry;
    void* first_slot;
    void* second_slot;
  } cases[] = {
      {"a specific trampoline", 0, vexa_aot_create_specific_trampoline(word(0x1234), 0, &len), generic, word(0x1234)},
      {"a static generic-context trampoline", 1, vexa_aot_get_static_rgctx_trampoline(word(0x1000), word(0x2000)),
       word(0x1000), word(0x2000)},
      {"a gsharedvt-argument trampoline", 3, vexa_aot_get_gsharedvt_arg_trampoline(word(0x3000), word(0x4000)),
       word(0x3000), word(0x4000)},
  };
  EXPECT_EQ(len, 16u);
  for (const Case& c : cases) {
    auto* entry = static_cast<uint8_t*>(c.entry);
    uint8_t* pool = amodule->trampolines[c.kind];
    ASSERT_TRUE(entry >= pool && entry < pool + 8 * 16 && (entry - pool) % 16 == 0) << c.what;
    const uint32_t slot = amodule->info.trampoline_got_offset_base[c.kind] + 2 * (uint32_t)((entry - pool) / 16);
    EXPECT_EQ(got[slot], c.first_slot) << c.what;
    EXPECT_EQ(got[slot + 1], c.second_slot) << c.what;
  }
}

}  // namespace
