// An image of the core library, registered once for this whole process
// (no other test binary has one): wrappers of the core library's array
// classes are served through the method they stand for.
#include <gtest/gtest.h>

#include <string>

#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/types/class-internals.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/class-queries.h"
#include "mini/engine/aot/aot-helpers.h"
#include "mini/engine/aot/aot-loader.h"
#include "mini/engine/aot/aot-methods.h"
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
// ("mov eax, 42; ret").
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
    spec.methods = {aot_test::kReturn42};
    spec.nextra_methods = 1;
    spec.blob_extra = {1, 8, 0x08};  // one type argument: class of the encoded type I4
    // System.Array::InternalArray__get_Item of image 0 with the method instance at blob offset 1.
    spec.extra_methods = {
        {0,
         aot_test::cat({aot_test::encode_value(253 << 24), {1},
                        aot_test::encode_value((int32_t)(vexa_defaults.array_class->type_token & 0xffffff)), {0},
                        aot_test::encode_value((int32_t)(declaring->token & 0xffffff)), {2, 1}}),
         vexa_aot_method_hash(helper)}};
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

TEST(AotCoreLibraryStandIn, ArrayInterfaceWrapperIsServedThroughItsHelper) {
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
  // A wrapper of another interface has no helper code in the image.
  VexaMethod* count = int_list_wrapper("System.Collections.Generic.ICollection`1.get_Count");
  ASSERT_NE(count, nullptr);
  error_init(&error);
  EXPECT_EQ(vexa_aot_get_method(count, &error), nullptr);
  vexa_error_cleanup(&error);
}

}  // namespace
