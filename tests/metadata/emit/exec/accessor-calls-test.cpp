// Unsafe accessors without a body, called from compiled code: the compile
// entry gives each the code of its accessor wrapper, so ordinary calls reach
// the private members; a body-less method without the attribute is left to
// the compile driver, which fails it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host-runtime-tests.h"
#include "image-patcher.h"
#include "metadata/image/image.h"
#include "metadata/loader/assembly.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "temp-dir.h"

namespace {

using host_runtime::ManagedScope;

VexaImage* emit_fixture;
const auto* const runtime =
    host_runtime::open_before_tests(VEXA_CORLIB_DIR, EMIT_FIXTURE_DIR "/EmitFixture.dll", &emit_fixture);

// The fixture's methods in definition order; the first four lose their body.
constexpr uint32_t kBodyless[] = {1, 2, 3, 4};  // Make, CallAdd, Count, Plain

// The fixture with the accessors' RVAs cleared, opened from a copy.
VexaClass* calls_class(const TempDir& dir) {
  std::vector<uint8_t> bytes = image_patcher::read_file(EMIT_FIXTURE_DIR "/AccessorCalls.dll");
  for (uint32_t row : kBodyless)
    if (!image_patcher::patch_cell(bytes, VEXA_TABLE_METHOD, row, VEXA_METHOD_RVA, 0)) return nullptr;
  std::string path = dir.path() + "/AccessorCalls.dll";
  image_patcher::write_file(path, bytes);
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  VexaAssembly* assembly = vexa_assembly_open(path.c_str(), &status);
  if (!assembly) return nullptr;
  VexaError error;
  return vexa_class_from_name_checked(vexa_assembly_get_image_internal(assembly), "", "Calls", &error);
}

std::string text(VexaString* s) {
  std::string out;
  for (int32_t i = 0; s && i < s->length; i++) out += (char)s->chars[i];
  return out;
}

TEST(AccessorCalls, BodylessAccessorsRunAsTheirWrappersAndPlainOnesFail) {
  ManagedScope scope;
  TempDir dir("accessor-calls");
  VexaClass* calls = calls_class(dir);
  ASSERT_NE(calls, nullptr);

  int32_t c = 7, x = 5;
  std::vector<void*> args = {&c, &x};
  VexaObject* exc = nullptr;
  VexaObject* result = vexa_runtime_invoke(vexa_class_get_method_from_name(calls, "Run", 2), nullptr, args.data(), &exc);
  ASSERT_EQ(exc, nullptr) << text(vexa_exception_get_message(exc));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(*static_cast<int32_t*>(vexa_object_unbox(result)), 105);

  exc = nullptr;
  vexa_runtime_invoke(vexa_class_get_method_from_name(calls, "RunPlain", 0), nullptr, nullptr, &exc);
  ASSERT_NE(exc, nullptr) << "a method without body or attribute ran";
  EXPECT_STRNE(vexa_object_get_class(exc)->name, "NullReferenceException");
  RecordProperty("plain_failure", vexa_object_get_class(exc)->name);
}

}  // namespace
