// Wrapper references of an AOT image decoded over the whole runtime: each
// names the wrapper the marshalling layer or the collector builds for its
// payload, and against a target it matches that wrapper and no other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host-runtime.h"
#include "metadata/gc-client/sgen-managed.h"
#include "metadata/loader/assembly.h"
#include "metadata/types/class-internals.h"
#include "metadata/loader/marshal-wrappers.h"
#include "metadata/marshal/managed-wrappers.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/engine/aot/aot-decode.h"
#include "tests/mini/engine/aot/aot-image-writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using aot_test::cat;
using aot_test::encode_value;

// A module over `blob` whose dependent image 0 is the fixture assembly.
struct BlobModule {
  Bytes blob;
  VexaAotModule module{};
  VexaImage* images[1];
  char name[16] = "wrappers.dylib";

  BlobModule(VexaImage* image, Bytes bytes) : blob(std::move(bytes)) {
    images[0] = image;
    module.aot_name = name;
    module.assembly = image->assembly;
    module.image_table = images;
    module.image_table_len = 1;
    module.blob = blob.data();
    module.tables[VEXA_AOT_TABLE_BLOB] = {blob.data(), blob.data() + blob.size()};
  }
};

VexaImage* fixture() {
  static VexaImage* image = host_runtime::start_and_open(VEXA_CORLIB_DIR, TYPESYSTEM_FIXTURE_DIR "/AotFixture.dll");
  return image;
}

VexaMethod* calc_method(const char* name) {
  VexaError error;
  error_init(&error);
  VexaClass* klass = vexa_class_from_name_checked(fixture(), "AotFixture", "Calc", &error);
  vexa_error_cleanup(&error);
  return klass ? vexa_class_get_method_from_name(klass, name, -1) : nullptr;
}

// Decodes the wrapper reference with `payload` (after the wrapper marker),
// against `target` when one is given.
bool decode(const Bytes& payload, VexaMethod* target, VexaMethod** out, std::string* err) {
  BlobModule m(fixture(), cat({encode_value((int32_t)(252u << 24)), payload}));
  VexaError error;
  error_init(&error);
  VexaAotMethodRef ref;
  bool ok = decode_method_ref_with_target(&m.module, &ref, target, m.blob.data(), nullptr, &error);
  *out = ref.method;
  const char* text = vexa_error_get_message(&error);
  *err = text ? text : "";
  vexa_error_cleanup(&error);
  return ok;
}

TEST(AotWrapperRuntime, ReferencesNameTheRuntimesWrappers) {
  ASSERT_NE(fixture(), nullptr);
  host_runtime::ManagedScope scope;
  VexaMethod* answer = calc_method("Answer");
  ASSERT_NE(answer, nullptr);
  const Bytes plain = encode_value((int32_t)(answer->token & 0xffffff));
  VexaError error;
  error_init(&error);
  VexaClass* point = vexa_class_from_name_checked(fixture(), "AotFixture", "Point", &error);
  VexaMethod* native_entry = vexa_marshal_get_managed_wrapper(answer, nullptr, 0, &error);
  ASSERT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
  ASSERT_NE(point, nullptr);
  struct Case {
    const char* what;
    Bytes payload;
    VexaMethod* wrapper;
    bool needs_target;  // the payload only describes a wrapper that exists
  } cases[] = {
      {"synchronized", cat({{8}, plain}), vexa_marshal_get_synchronized_wrapper(answer), false},
      {"stelemref", {11, 0}, vexa_marshal_get_stelemref(), false},
      {"virtual stelemref of kind 2", {11, 3, 2}, vexa_marshal_get_virtual_stelemref_wrapper(2), false},
      {"write barrier", {13}, vexa_gc_get_write_barrier(), false},
      {"isinst with cache", {10, 10}, vexa_marshal_get_isinst_with_cache(), false},
      {"element address of rank 2, size 4", {7, 1, 2, 4}, vexa_marshal_get_array_address(2, 4), false},
      {"direct runtime invoke", cat({{4, 13}, plain}), vexa_marshal_get_runtime_invoke_full(answer, 0, 1), true},
      {"native-to-managed, no delegate class", cat({{5}, plain, {0}}), native_entry, false},
      {"ptr-to-structure of a class", {14, 7, 1, (uint8_t)(point->type_token & 0xffffff)},
       vexa_marshal_get_ptr_to_struct(point), true},
  };
  VexaMethod* unrelated = vexa_marshal_get_castclass_with_cache();
  for (const Case& c : cases) {
    ASSERT_NE(c.wrapper, nullptr) << c.what;
    VexaMethod* got = nullptr;
    std::string err;
    if (!c.needs_target) {
      ASSERT_TRUE(decode(c.payload, nullptr, &got, &err)) << c.what << ": " << err;
      EXPECT_EQ(got, c.wrapper) << c.what;
    }
    EXPECT_TRUE(decode(c.payload, c.wrapper, &got, &err)) << c.what << ": " << err;
    EXPECT_EQ(got, c.wrapper) << c.what;
    EXPECT_FALSE(decode(c.payload, unrelated, &got, &err)) << c.what;
    EXPECT_EQ(err, "") << c.what;
    EXPECT_FALSE(decode(c.payload, answer, &got, &err)) << c.what << ": a plain method is no wrapper";
  }
}

}  // namespace
