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
#include "mini/base/ee-callbacks.h"
#include "mini/interp/interp-calls.h"
#include "metadata/loader/domain.h"
#include "metadata/marshal/delegate-wrappers.h"
#include "metadata/marshal/jit-icall-registration.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/method-builder.h"
#include "metadata/threads/interruption.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/objects/object.h"
#include "metadata/services/icall.h"
#include "utils/thread-state.h"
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
  host_runtime::ManagedScope scope;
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
      // (A division by zero in the JIT's run would raise from its signal
      // handler; the interpreter's table test below covers it.)
      {"Entered", "Throws", {}, "exception InvalidOperationException"},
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

    VexaMethod* wrapper = calls_run::managed([&] { return vexa_marshal_get_runtime_invoke_full(m, 0, 1); });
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

// A delegate's Invoke wrapper (its target's method pointer and the indirect
// call with the extra argument) run by the interpreter, beside the JIT's
// Invoke of the same delegate.
TEST_F(InterpWrappers, DelegateInvokeWrapperMatchesTheJit) {
  calls_run::Outcome made = calls_run::run(calls_run::find("Dels", "MakeTwice"), {});
  ASSERT_EQ(made.fault, INTERP_FAULT_NONE) << made.error;
  auto* del = static_cast<VexaObject*>(made.result.p);
  ASSERT_NE(del, nullptr);
  VexaMethod* invoke = calls_run::find("IntFn", "Invoke");
  ASSERT_NE(invoke, nullptr);
  VexaMethod* wrapper = calls_run::managed([&] { return vexa_marshal_get_delegate_invoke(invoke, del); });
  ASSERT_NE(wrapper, nullptr);
  for (int32_t x : {21, -4, 0}) {
    calls_run::Outcome out = calls_run::run(wrapper, {calls_run::ptr(del), calls_run::i4(x)});
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << out.error;
    EXPECT_TRUE(out.released);
    void* params[] = {&x};
    VexaObject* exc = nullptr;
    VexaObject* jit = vexa_runtime_invoke(invoke, del, params, &exc);
    ASSERT_EQ(exc, nullptr);
    ASSERT_NE(jit, nullptr);
    EXPECT_EQ(out.result.i, *static_cast<int32_t*>(vexa_object_unbox(jit))) << x;
    EXPECT_EQ(out.result.i, 2 * x);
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

    VexaMethod* wrapper = calls_run::managed([&] { return vexa_marshal_get_native_wrapper(m, 1, 0); });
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

// The wrapper for calling a native function through an unmanaged
// signature: one per signature and function, run by the interpreter.
TEST_F(InterpWrappers, NativeFunctionWrapperCallsTheFunction) {
  VexaMethod* add = calls_run::find("Natives", "Add");
  VexaMethod* caller = calls_run::find("Run", "NativeAdd");
  ASSERT_NE(add, nullptr);
  ASSERT_NE(caller, nullptr);
  VexaMethodSignature* sig = vexa_method_signature(add);
  auto wrapper_for = [&](void* func) {
    return calls_run::managed(
        [&] { return vexa_interp_get_native_func_wrapper(vexa_interp_get_imethod(caller), sig, func); });
  };
  InterpMethod* wrapper = wrapper_for(reinterpret_cast<void*>(&native_add));
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(vexa_method_wrapper_type(wrapper->method), VEXA_WRAPPER_MANAGED_TO_NATIVE);
  EXPECT_EQ(wrapper_for(reinterpret_cast<void*>(&native_add)), wrapper);
  EXPECT_NE(wrapper_for(reinterpret_cast<void*>(&native_mul64)), wrapper);
  calls_run::Outcome out = calls_run::run(wrapper->method, {calls_run::i4(40), calls_run::i4(2)});
  ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << out.error;
  EXPECT_EQ(out.result.i, 42);
}

// An internal call's wrapper puts the thread in a GC-safe region around the
// call only for a foreign internal call; one of the runtime's own manages its
// thread state itself (a blocking one enters a GC-safe region of its own,
// which fails from a thread already in one), so it must find the thread
// GC-unsafe, as the JIT's run of the same wrapper does.
int32_t thread_mode_now() { return vexa_thread_is_gc_unsafe_mode() ? 1 : 0; }

TEST_F(InterpWrappers, InternalCallWrappersSwitchToGcSafeOnlyForForeignCalls) {
  vexa_dangerous_add_raw_internal_call("C.ThreadModes::OwnState", reinterpret_cast<const void*>(&thread_mode_now));
  vexa_add_internal_call("C.ThreadModes::ForeignState", reinterpret_cast<const void*>(&thread_mode_now));
  struct Case {
    const char* method;
    int32_t gc_unsafe;
  };
  const Case cases[] = {{"OwnState", 1}, {"ForeignState", 0}};
  for (const Case& c : cases) {
    VexaMethod* m = calls_run::find("ThreadModes", c.method);
    ASSERT_NE(m, nullptr) << c.method;
    VexaObject* jit_exc = nullptr;
    VexaObject* jit_result = vexa_runtime_invoke(m, nullptr, nullptr, &jit_exc);
    ASSERT_EQ(jit_exc, nullptr) << c.method;
    ASSERT_NE(jit_result, nullptr) << c.method;
    EXPECT_EQ(*static_cast<int32_t*>(vexa_object_unbox(jit_result)), c.gc_unsafe) << c.method << " under the JIT";
    VexaMethod* wrapper = calls_run::managed([&] { return vexa_marshal_get_native_wrapper(m, 1, 0); });
    ASSERT_NE(wrapper, nullptr) << c.method;
    bool mode_before = vexa_thread_is_gc_unsafe_mode();
    calls_run::Outcome out = calls_run::run(wrapper, {});
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << c.method << ": " << out.error;
    EXPECT_EQ(out.result.i, c.gc_unsafe) << c.method << " under the interpreter";
    EXPECT_EQ(vexa_thread_is_gc_unsafe_mode(), mode_before) << c.method << ": the thread's mode is restored";
  }
}

}  // namespace

namespace {

// A wrapper of no parameters returning a native int, made of the given IL
// bytes with `data` as its data items (tokens 2, 3, ...).
VexaMethod* hand_made_wrapper(const char* name, const std::vector<uint8_t>& code, const std::vector<void*>& data) {
  host_runtime::ManagedScope scope;
  VexaMethodBuilder* mb = vexa_mb_new(vexa_defaults.object_class, name, VEXA_WRAPPER_OTHER);
  for (void* datum : data) vexa_mb_add_data(mb, datum);
  for (uint8_t b : code) vexa_mb_emit_byte(mb, b);
  VexaMethodSignature* sig = vexa_metadata_signature_alloc(vexa_defaults.corlib, 0);
  sig->ret = m_class_get_byval_arg(vexa_defaults.int_class);
  VexaMethod* m = vexa_mb_create_method(mb, sig, 8);
  vexa_mb_free(mb);
  return m;
}

std::vector<uint8_t> runtime_op(int opcode, int64_t operand = -1) {
  std::vector<uint8_t> bytes = {0xF0, vexa_custom_opcode_byte(opcode)};
  if (operand >= 0)
    for (int i = 0; i < 4; i++) bytes.push_back(static_cast<uint8_t>(operand >> (8 * i)));
  return bytes;
}

std::vector<uint8_t> then(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

constexpr uint8_t kRet = 0x2A;
constexpr uint8_t kLdnull = 0x14;
constexpr uint8_t kPop = 0x26;
constexpr uint8_t kLdcI4_0 = 0x16;
constexpr uint8_t kConvI = 0xD3;

// The runtime's instructions one at a time: what they load, and the clear
// failure (never a crash) of a token that names no datum, an unknown
// internal call, a vexa_get_sp not followed by its internal call, and the
// allocator forms the interpreter refuses.
TEST(InterpWrapperOps, RuntimeInstructionsLoadAndRefuse) {
  static int cell;
  struct Case {
    const char* name;
    std::vector<uint8_t> code;
    std::vector<void*> data;
    intptr_t expected;        // the result, when `exception` is empty
    std::string exception;    // the class of the transform's error
  };
  const intptr_t icall_func =
      reinterpret_cast<intptr_t>(vexa_jit_icall_info[VEXA_JIT_ICALL_vexa_threads_attach_coop].func);
  const Case cases[] = {
      {"ldptr", then(runtime_op(CEE_VEXA_LDPTR, 2), {kRet}), {&cell}, reinterpret_cast<intptr_t>(&cell), ""},
      {"classconst", then(runtime_op(CEE_VEXA_CLASSCONST, 2), {kRet}), {vexa_defaults.string_class},
       reinterpret_cast<intptr_t>(vexa_defaults.string_class), ""},
      {"jit_icall_addr", then(runtime_op(CEE_VEXA_JIT_ICALL_ADDR, VEXA_JIT_ICALL_vexa_threads_attach_coop), {kRet}), {},
       icall_func, ""},
      {"lddomain", then(runtime_op(CEE_VEXA_LDDOMAIN), {kRet}), {}, reinterpret_cast<intptr_t>(vexa_domain_get()), ""},
      {"int_req_flag", then(runtime_op(CEE_VEXA_LDPTR_INT_REQ_FLAG), {kRet}), {},
       reinterpret_cast<intptr_t>(&vexa_thread_interruption_request_flag), ""},
      // Markers that translate to nothing.
      {"markers",
       then(then(runtime_op(CEE_VEXA_SAVE_LMF), runtime_op(CEE_VEXA_NOT_TAKEN)),
            then(runtime_op(CEE_VEXA_RESTORE_LMF), {kLdcI4_0, kConvI, kRet})),
       {}, 0, ""},
      {"ldptr_past_data", then(runtime_op(CEE_VEXA_LDPTR, 3), {kRet}), {&cell}, 0, "InvalidProgramException"},
      {"ldptr_token_zero", then(runtime_op(CEE_VEXA_LDPTR, 0), {kRet}), {}, 0, "InvalidProgramException"},
      {"unknown_icall", then(runtime_op(CEE_VEXA_ICALL, 100000), {kRet}), {}, 0, "InvalidProgramException"},
      {"get_sp_alone", then(runtime_op(CEE_VEXA_GET_SP), {kLdnull, kPop, kLdcI4_0, kConvI, kRet}), {}, 0,
       "InvalidProgramException"},
      {"tls", then(runtime_op(CEE_VEXA_TLS, 0), {kRet}), {}, 0, "NotSupportedException"},
      {"atomic_store", then(then({kLdnull, kLdcI4_0}, runtime_op(CEE_VEXA_ATOMIC_STORE_I4, 0)),
                            {kLdcI4_0, kConvI, kRet}), {}, 0, "NotSupportedException"},
  };
  for (const Case& c : cases) {
    VexaMethod* wrapper = hand_made_wrapper(c.name, c.code, c.data);
    ASSERT_NE(wrapper, nullptr) << c.name;
    calls_run::Outcome out = calls_run::run(wrapper, {});
    EXPECT_TRUE(out.released) << c.name;
    if (c.exception.empty()) {
      ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << c.name << ": " << out.error;
      EXPECT_EQ(out.result.l, c.expected) << c.name;
    } else {
      EXPECT_EQ(out.fault, INTERP_FAULT_TRANSFORM) << c.name;
      EXPECT_EQ(out.exception, c.exception) << c.name << ": " << out.error;
    }
  }
}

// The runtime's instructions belong to its wrappers: in a method of an
// assembly they are invalid code.
TEST(InterpWrapperOps, RuntimeInstructionOutsideAWrapperIsInvalid) {
  calls_run::Outcome out = calls_run::run("RuntimeOpOutsideWrapper", {});
  EXPECT_EQ(out.fault, INTERP_FAULT_TRANSFORM);
  EXPECT_EQ(out.exception, "InvalidProgramException") << out.error;
}

}  // namespace
