// The marshalling layer's wrappers run by the interpreter: the IL they are
// made of, with the runtime's own instructions (internal calls by id, the
// wrapper's data as pointers, the interruption check, GC-safe switches,
// native calls), gives the results the JIT gives running the same wrappers.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "calls-run.h"
#include "mini/ee-callbacks.h"
#include "metadata/loader/domain.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/types/class-queries.h"

extern "C" int32_t native_add(int32_t a, int32_t b);
extern "C" int64_t native_mul64(int64_t a, int64_t b);
extern "C" uint8_t native_negate_byte(uint8_t b);

namespace {

void* resolve(const char* library, const char* entry) {
  if (strcmp(library, "interp-native") != 0) return nullptr;
  if (!strcmp(entry, "native_add")) return reinterpret_cast<void*>(&native_add);
  if (!strcmp(entry, "native_mul64")) return reinterpret_cast<void*>(&native_mul64);
  if (!strcmp(entry, "native_negate_byte")) return reinterpret_cast<void*>(&native_negate_byte);
  return nullptr;
}

class InterpWrappers : public ::testing::Test {
 protected:
  void SetUp() override { vexa_loader_install_pinvoke_override(&resolve); }
  void TearDown() override { vexa_loader_install_pinvoke_override(nullptr); }
};

VexaMethod* corlib_method(const char* space, const char* klass, const char* name) {
  VexaError error;
  VexaClass* owner = vexa_class_from_name_checked(vexa_defaults.corlib, space, klass, &error);
  vexa_error_cleanup(&error);
  return owner ? vexa_class_get_method_from_name(owner, name, -1) : nullptr;
}

// The value bytes of a boxed result (its class name for an exception).
std::string describe(VexaObject* result, VexaObject* exc) {
  if (exc) return std::string("exception ") + vexa_object_get_class(exc)->name;
  if (!result) return "null";
  VexaClass* klass = vexa_object_get_class(result);
  uint32_t align = 0;
  int size = vexa_class_value_size(klass, &align);
  const auto* bytes = static_cast<const uint8_t*>(vexa_object_unbox(result));
  std::string text = klass->name;
  for (int i = 0; i < size; i++) text += " " + std::to_string(bytes[i]);
  return text;
}

// The runtime-invoke wrapper of a method, run by the interpreter and by the
// JIT (the runtime's own invoke), with the same argument pointers.
TEST_F(InterpWrappers, RuntimeInvokeWrapperMatchesTheJit) {
  struct Case {
    const char* klass;
    const char* method;
    std::vector<int64_t> args;  // each passed by the address of its value
    std::string expected;
  };
  const Case cases[] = {
      {"Entered", "Add", {40, 2}, "Int32 42 0 0 0"},
      {"Entered", "MinusOne", {}, "SByte 255"},
      {"Entered", "Eight", {1, 2, 3, 4, 5, 6, 7, 8}, ""},
      {"Compiled", "AddInts", {-7, -8}, "Int32 241 255 255 255"},
      // The wrapper's catch hands the exception out instead of the result.
      {"Entered", "Throws", {}, "exception InvalidOperationException"},
      {"Entered", "DividesByZero", {}, "exception DivideByZeroException"},
  };
  for (const Case& c : cases) {
    VexaMethod* m = calls_run::find(c.klass, c.method);
    ASSERT_NE(m, nullptr) << c.method;
    std::vector<int64_t> values = c.args;
    std::vector<void*> params;
    for (int64_t& v : values) params.push_back(&v);

    VexaObject* jit_exc = nullptr;
    VexaObject* jit_result = vexa_runtime_invoke(m, nullptr, params.data(), &jit_exc);
    std::string jit = describe(jit_result, jit_exc);

    VexaMethod* wrapper = vexa_marshal_get_runtime_invoke_full(m, 0, 1);
    ASSERT_NE(wrapper, nullptr) << c.method;
    VexaObject* exc = nullptr;
    calls_run::Outcome out = calls_run::run(
        wrapper, {calls_run::ptr(nullptr), calls_run::ptr(params.data()), calls_run::ptr(&exc), calls_run::ptr(m)});
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << c.method << ": " << out.error;
    EXPECT_TRUE(out.released) << c.method;
    std::string interp = describe(exc ? nullptr : static_cast<VexaObject*>(out.result.p), exc);
    EXPECT_EQ(interp, jit) << c.method;
    if (!c.expected.empty()) {
      EXPECT_EQ(interp, c.expected) << c.method;
    }
    if (exc) {
      EXPECT_EQ(out.result.p, nullptr) << c.method;
    }
  }
}

// Runtime invoke through the interpreter's table: the result boxed as the
// wrapper makes it; what the method throws goes to the exception address
// when there is one, else into the error, and the result is null.
TEST_F(InterpWrappers, RuntimeInvokeThroughTheInterpreterTable) {
  struct Case {
    const char* klass;
    const char* method;
    std::vector<int64_t> args;
    bool with_exc;
    std::string expected;  // what describe() gives, or "error <class>"
  };
  const Case cases[] = {
      {"Entered", "Add", {40, 2}, true, "Int32 42 0 0 0"},
      {"Entered", "Add", {-1, 0}, false, "Int32 255 255 255 255"},
      // A platform invoke runs through its native wrapper.
      {"Natives", "Add", {20, 22}, true, "Int32 42 0 0 0"},
      {"Entered", "Throws", {}, true, "exception InvalidOperationException"},
      {"Entered", "Throws", {}, false, "error InvalidOperationException"},
      {"Entered", "DividesByZero", {}, false, "error DivideByZeroException"},
  };
  for (const Case& c : cases) {
    VexaMethod* m = calls_run::find(c.klass, c.method);
    ASSERT_NE(m, nullptr) << c.method;
    std::vector<int64_t> values = c.args;
    std::vector<void*> params;
    for (int64_t& v : values) params.push_back(&v);
    VexaObject* exc = reinterpret_cast<VexaObject*>(1);  // cleared by the invoke
    VexaError error;
    void* result = vexa_interp_callbacks->runtime_invoke(m, nullptr, params.data(),
                                                         c.with_exc ? reinterpret_cast<void**>(&exc) : nullptr, &error);
    std::string got;
    if (!is_ok(&error)) {
      VexaObject* thrown = vexa_error_convert_to_exception(&error);
      got = std::string("error ") + (thrown ? vexa_object_get_class(thrown)->name : "?");
      EXPECT_EQ(result, nullptr) << c.method;
    } else {
      got = describe(static_cast<VexaObject*>(result), c.with_exc ? exc : nullptr);
      if (c.with_exc && exc) {
        EXPECT_EQ(result, nullptr) << c.method;
      }
    }
    EXPECT_EQ(got, c.expected) << c.method;
  }
}

// The managed-to-native wrappers of platform invokes and internal calls: the
// interpreter runs the wrapper's IL and its native call; the JIT runs the
// same wrapper when the runtime invokes the method.
TEST_F(InterpWrappers, NativeWrappersMatchTheJit) {
  struct Case {
    const char* space;  // null: the fixture's namespace
    const char* klass;
    const char* method;
    std::vector<int64_t> args;
    bool wide;
  };
  const Case cases[] = {
      {nullptr, "Natives", "Add", {40, 2}, false},
      {nullptr, "Natives", "Mul64", {-6, 0x100000001LL}, true},
      {nullptr, "Natives", "NegateByte", {5}, false},
      {"System", "GC", "GetMaxGeneration", {}, false},
  };
  for (const Case& c : cases) {
    VexaMethod* m = c.space ? corlib_method(c.space, c.klass, c.method) : calls_run::find(c.klass, c.method);
    ASSERT_NE(m, nullptr) << c.method;
    std::vector<int64_t> values = c.args;
    std::vector<void*> params;
    for (int64_t& v : values) params.push_back(&v);
    VexaObject* jit_exc = nullptr;
    VexaObject* jit_result = vexa_runtime_invoke(m, nullptr, params.data(), &jit_exc);
    ASSERT_EQ(jit_exc, nullptr) << c.method;
    ASSERT_NE(jit_result, nullptr) << c.method;
    int64_t jit = c.wide ? *static_cast<int64_t*>(vexa_object_unbox(jit_result))
                         : *static_cast<int32_t*>(vexa_object_unbox(jit_result));
    if (strcmp(c.method, "NegateByte") == 0) jit = *static_cast<uint8_t*>(vexa_object_unbox(jit_result));

    VexaMethod* wrapper = vexa_marshal_get_native_wrapper(m, 1, 0);
    ASSERT_NE(wrapper, nullptr) << c.method;
    std::vector<stackval> args;
    for (int64_t v : c.args) {
      stackval s{};
      s.l = v;
      args.push_back(s);
    }
    calls_run::Outcome out = calls_run::run(wrapper, args);
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << c.method << ": " << out.error;
    EXPECT_TRUE(out.released) << c.method;
    int64_t interp = c.wide ? out.result.l : out.result.i;
    EXPECT_EQ(interp, jit) << c.method;
  }
}

}  // namespace
