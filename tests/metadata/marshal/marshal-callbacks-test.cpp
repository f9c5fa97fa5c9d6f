// The emitter table and the method builder's table: installed once with
// their version, fatal otherwise; slots whose wrappers are not built yet
// emit a throw of NotImplementedException.
#include "il-golden.h"
#include "il-structure-checker.h"
#include "marshal-fixture.h"

namespace {

using namespace marshal_test;

// Each death test runs in a fresh copy of the program, where nothing is installed yet.
class MarshalCallbacksDeathTest : public testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(MarshalCallbacksDeathTest, InstallsTheEmitterTableOnce) {
  EXPECT_DEATH(
      {
        vexa_marshal_lightweight_init();
        vexa_marshal_lightweight_init();
      },
      "lightweight_cb_inited");
}

TEST_F(MarshalCallbacksDeathTest, RefusesAnotherVersion) {
  VexaMarshalLightweightCallbacks cb = {};
  cb.version = VEXA_MARSHAL_CALLBACKS_VERSION - 1;
  EXPECT_DEATH(vexa_install_marshal_callbacks(&cb), "VEXA_MARSHAL_CALLBACKS_VERSION");
  VexaMethodBuilderCallbacks mb_cb = {};
  mb_cb.version = VEXA_METHOD_BUILDER_CALLBACKS_VERSION + 1;
  EXPECT_DEATH(vexa_install_method_builder_callbacks(&mb_cb), "VEXA_METHOD_BUILDER_CALLBACKS_VERSION");
}

TEST_F(MarshalCallbacksDeathTest, StopsOnUseBeforeInstallation) {
  EXPECT_DEATH(get_marshal_cb(), "lightweight_cb_inited");
}

TEST_F(MarshalCallbacksDeathTest, InstallsTheBuilderTableOnce) {
  EXPECT_DEATH(
      {
        vexa_method_builder_ilgen_init();
        vexa_method_builder_ilgen_init();
      },
      "!cb_inited");
}

TEST(MarshalCallbacks, SmallEmittersOfTheTable) {
  object_class();
  VexaMarshalLightweightCallbacks* cb = get_marshal_cb();
  EXPECT_EQ(cb->version, VEXA_MARSHAL_CALLBACKS_VERSION);
  VexaMethodBuilder* mb = vexa_mb_new(object_class(), "small", VEXA_WRAPPER_OTHER);
  cb->mb_skip_visibility(mb);
  cb->mb_emit_byte(mb, 0x00);
  cb->emit_return(mb);
  EXPECT_EQ(bytes_of(mb), (std::vector<uint8_t>{0x00, 0x2A}));
  VexaMethod* m = vexa_mb_create_method(mb, void_signature(), 8);
  vexa_mb_free(mb);
  EXPECT_TRUE(vexa_method_has_bit(m, VEXA_METHOD_SKIP_VISIBILITY));
}

}  // namespace
