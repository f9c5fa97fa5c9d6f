// Methods an image serves under another method's hash: an instance whose
// own hash is in no table, found through its shared form; and wrappers whose
// stand-in lies outside any image here, which fall back to the JIT.
#include <gtest/gtest.h>

#include <string>

#include "metadata/loader/generic-instances.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/class-internals.h"
#include "mini/engine/aot/aot-helpers.h"
#include "mini/engine/aot/aot-methods.h"
#include "tests/mini/engine/aot/aot-container-fixture.h"
#include "tests/mini/engine/aot/aot-image-writer.h"
#include "tests/mini/engine/aot/aot-probe.h"
#include "tests/support/fake-engine-seams.h"

namespace {

using aot_test::inflate;
using aot_test::joined;
using aot_test::Probe;

void* get_method(VexaMethod* method) {
  VexaError error;
  error_init(&error);
  void* code = vexa_aot_get_method(method, &error);
  EXPECT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
  vexa_error_cleanup(&error);
  return code;
}

// An image whose extra method 8 is Id<string> (returning its argument);
// Id<AotFixture.Hidden> is partly sharable with Id<string> as its shared
// form, which is all that finds its code.
TEST(AotStandIn, InstanceIsFoundByTheHashOfItsSharedForm) {
  aot_test::IdentityFtnptr identity;
  Probe shape(nullptr, nullptr, false);
  VexaMethod* id = shape.method("Id");
  ASSERT_NE(id, nullptr);
  const uint8_t calc_row = (uint8_t)(id->klass->type_token & 0xffffff);
  const int32_t id_row = (int32_t)(id->token & 0xffffff);
  // The hash depends on names only: the shape copy's instance gives it.
  const uint32_t hash = vexa_aot_method_hash(inflate(id, &vexa_defaults.string_class->byval_arg));
  Probe served(
      [&](aot_test::ImageSpec& s) {
        s.methods.resize(9);
        s.methods[8] = {0x48, 0x89, 0xf8, 0xc3};  // mov rax, rdi; ret
        s.nextra_methods = 1;
        s.blob_extra = {1, 8, 0x0e};  // one type argument: class of the encoded type string
        // Calc::Id of image 0 with the method instance stored at blob offset 1.
        s.extra_methods = {{8,
                            aot_test::cat({aot_test::encode_value(253 << 24), {1, calc_row}, {0},
                                           aot_test::encode_value(id_row), {2, 1}}),
                            hash}};
      },
      nullptr);
  VexaAotModule* amodule = served.module();
  ASSERT_NE(amodule, nullptr) << joined(served.log);
  VexaMethod* served_id = served.method("Id");
  VexaMethod* id_string = inflate(served_id, &vexa_defaults.string_class->byval_arg);
  VexaMethod* id_hidden = inflate(served_id, &ts_test::find(served.assembly->image, "AotFixture.Hidden")->byval_arg);
  ASSERT_NE(id_hidden, nullptr);
  // Not partly sharable: its own hash is in no table.
  EXPECT_EQ(get_method(id_hidden), nullptr);
  fake_engine_seams::set_partly_shared(id_hidden, id_string);
  void* code = get_method(id_hidden);
  fake_engine_seams::set_partly_shared(id_hidden, nullptr);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code, reinterpret_cast<void*>(amodule->methods[8]));
  // The code's JIT information names the shared form it was compiled for.
  VexaJitInfo* ji = vexa_aot_find_jit_info(served.assembly->image, static_cast<uint8_t*>(code) + 1);
  ASSERT_NE(ji, nullptr);
  EXPECT_EQ(ji->d.method, id_string);
  // Asked again, the instance's code comes from the module's cache.
  EXPECT_EQ(get_method(id_hidden), code);
}

// Wrappers whose stand-in is a method of the core library, which has no
// image here: each falls back to the JIT (null, no error) rather than
// looping through itself or stopping.
TEST(AotStandIn, WrappersWhoseStandInHasNoImageFallBack) {
  Probe served([](aot_test::ImageSpec&) {}, nullptr);
  ASSERT_NE(served.module(), nullptr) << joined(served.log);
  VexaClass* point = ts_test::find(served.assembly->image, "AotFixture.Point");
  VexaClass* calc = ts_test::find(served.assembly->image, "AotFixture.Calc");
  struct Case {
    const char* what;
    VexaClass* array;
    const char* name;
  } cases[] = {
      {"IList`1.get_Item of a value-type vector", vexa_class_create_array(point, 1),
       "System.Collections.Generic.IList`1.get_Item"},
      {"ICollection`1.get_Count of a reference vector", vexa_class_create_array(calc, 1),
       "System.Collections.Generic.ICollection`1.get_Count"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.array, nullptr) << c.what;
    VexaMethod* like = aot_test::class_method(c.array, c.name);
    ASSERT_NE(like, nullptr) << c.what;
    VexaMethod* wrapper = aot_test::wrapper_record(like, VEXA_WRAPPER_MANAGED_TO_MANAGED);
    ASSERT_EQ(vexa_aot_module_of_image(wrapper->klass->image), served.module()) << c.what;
    std::vector<std::string> log;
    void* code = nullptr;
    log = aot_test::capture_log([&] { code = get_method(wrapper); });
    EXPECT_EQ(code, nullptr) << c.what;
    // The asking wrapper's own search ends in the not-found line.
    EXPECT_TRUE(aot_test::said(log, "AOT NOT FOUND")) << c.what << "\n" << joined(log);
  }
}

}  // namespace
