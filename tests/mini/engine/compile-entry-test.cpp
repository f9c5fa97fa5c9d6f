// The compile entry's own answers: a compilation runs under a JIT-entry LMF
// record, published bodies are found again, and methods it cannot give code
// for fail with their errors: a runtime-implemented method outside a
// delegate, a delegate's runtime method (not supported yet), an internal
// call without a native wrapper, a method of an open generic type.
#include <gtest/gtest.h>

#include <string>

#include "engine-fixture.h"
#include "fake-codegen-backend.h"
#include "fake-front-end.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method-queries.h"
#include "metadata/typesystem/attached-thread.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/seams/delegate-trampoline.h"
#include "mini/engine/frames/stack-walk.h"
#include "mini/engine/icall-wrappers.h"
#include "mini/engine/seams/jit-icall.h"
#include "mini/engine/seams/jit-thread-state.h"

namespace {

// Carries the thread's top LMF out of record_lmf, which receives only the unit and so has no other
// way to pass a value to the test.
VexaLMF* lmf_during_compile;

// Runs in place of a scripted body while Quiet is being compiled, which is the one moment when the
// entry's record is on top. After sampling it, the hook still has to build a small graph, or the
// later passes would have no blocks to work on.
void record_lmf(VexaCompile* cfg) {
  lmf_during_compile = vexa_get_lmf();
  fake_front_end::Script plain;
  plain.ir = "BB0: in() out(BB1)\n  br BB1\nBB1: in(BB0) out()\n";
  fake_front_end::build(cfg, plain);
}

TEST(CompileEntry, CompilesUnderAJitEntryRecordAndFindsThePublishedBody) {
  engine_test::runtime_tables();
  fake_backend::FakeBackend backend;
  fake_front_end::Scripts scripts;
  ts_test::attached([&] {
    int stack_mark;
    // The JIT's thread state has to exist before the LMF is read. It belongs to this attached
    // thread and is torn down on it by mini_thread_cleanup at the end.
    setup_jit_tls_data(&stack_mark, nullptr);
    // The first request must really compile: if Quiet already had a published body, the hook would
    // not run and lmf_during_compile would stay null.
    VexaImage* image = ts_test::fresh_fixture("EngineFixture.dll");
    VexaMethod* quiet = vexa_class_get_method_from_name(ts_test::find(image, "E.Natives"), "Quiet", 0);
    fake_front_end::Script s;
    s.build_blocks = record_lmf;
    scripts.set(quiet, s);
    // Serves twice: as the record the new one must link back to, and as the top that must be
    // restored once the compile has returned.
    VexaLMF* before = vexa_get_lmf();
    VexaError error;
    void* code = vexa_jit_compile_method(quiet, &error);
    ASSERT_TRUE(is_ok(&error));
    ASSERT_NE(code, nullptr);
    ASSERT_NE(lmf_during_compile, nullptr);
    // The link is an address with a tag or'ed in, so it has to be compared with the tag included.
    // The tag marks this record as an extended one, which is what permits the cast to VexaLMFExt
    // in the next check.
    EXPECT_EQ(lmf_during_compile->previous_lmf, reinterpret_cast<uintptr_t>(before) | VEXA_LMF_TAG_EXTENDED);
    EXPECT_EQ(reinterpret_cast<VexaLMFExt*>(lmf_during_compile)->kind, VEXA_LMFEXT_JIT_ENTRY);
    EXPECT_EQ(vexa_get_lmf(), before) << "unlinked";
    VexaJitInfo* ji = nullptr;
    EXPECT_EQ(vexa_jit_find_compiled_method_with_jit_info(quiet, &ji), code);
    ASSERT_NE(ji, nullptr);
    EXPECT_EQ(ji->d.method, quiet);
    // A second request returns the same address, and a translation count still at 1 shows that it
    // came from a lookup and not from another compile.
    EXPECT_EQ(vexa_jit_compile_method(quiet, &error), code);
    EXPECT_EQ(scripts.translations(quiet), 1);
    mini_thread_cleanup(pthread_self());
  }).join();
}

struct Refusal {
  const char* klass;
  const char* method;
  int code;
  const char* exception;  // the exception's name for a generic error
  const char* message_part;
};

TEST(CompileEntry, MethodsWithoutCodeFailWithTheirErrors) {
  engine_test::runtime_tables();
  ts_test::attached([] {
    VexaImage* image = ts_test::fresh_fixture("EngineFixture.dll");
    const Refusal rows[] = {
        {"E.Runtime", "Made", VEXA_ERROR_INVALID_PROGRAM, nullptr, "Unrecognizable runtime implemented method"},
        {"E.Natives", "Unknown", VEXA_ERROR_GENERIC, "NotSupportedException", "No native wrapper"},
    };
    for (const Refusal& row : rows) {
      VexaMethod* m = vexa_class_get_method_from_name(ts_test::find(image, row.klass), row.method, -1);
      ASSERT_NE(m, nullptr) << row.method;
      VexaError error;
      EXPECT_EQ(vexa_jit_compile_method(m, &error), nullptr) << row.method;
      ASSERT_FALSE(is_ok(&error)) << row.method;
      // Copied into a string of its own, because the cleanup at the end of the loop body releases
      // what the error holds.
      std::string message = vexa_error_get_message(&error);
      EXPECT_NE(message.find(row.message_part), std::string::npos) << message;
      EXPECT_EQ(vexa_error_get_error_code(&error), row.code) << row.method;
      // The invalid program row has a null name here, as its error code already settles the
      // exception; a generic error has to name its own.
      if (row.exception) {
        EXPECT_STREQ(vexa_error_get_exception_name(&error), row.exception) << row.method;
      }
      vexa_error_cleanup(&error);
    }
  }).join();
}

// A delegate type's runtime-provided methods: Invoke is the class's delegate
// trampoline, the constructor the runtime delegate constructor's wrapper.
TEST(CompileEntry, DelegateMethodsGetTheRuntimesCode) {
  engine_test::runtime_tables();
  ts_test::attached([] {
    VexaImage* image = ts_test::fresh_fixture("EngineFixture.dll");
    VexaClass* handler = ts_test::find(image, "E.Handler");
    struct Row {
      const char* method;
      // The address the runtime's own function hands out. Comparing pointers requires that
      // function to return the same code when asked again for the same class or internal call, so
      // a second stub for E.Handler would fail the test.
      void* expected;
    } rows[] = {
        {"Invoke", vexa_create_delegate_trampoline(handler)},
        {".ctor", vexa_icall_get_wrapper_full(&vexa_jit_icall_info[VEXA_JIT_ICALL_ves_icall_vexa_delegate_ctor], 1)},
    };
    for (const Row& row : rows) {
      VexaMethod* m = vexa_class_get_method_from_name(handler, row.method, -1);
      ASSERT_NE(m, nullptr) << row.method;
      VexaError error;
      void* code = vexa_jit_compile_method(m, &error);
      ASSERT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
      EXPECT_EQ(code, row.expected) << row.method;
    }
  }).join();
}

TEST(CompileEntry, MethodOfAnOpenGenericTypeIsRefused) {
  engine_test::runtime_tables();
  ts_test::attached([] {
    VexaImage* image = ts_test::fresh_fixture("EngineFixture.dll");
    VexaClass* gtd = ts_test::find(image, "E.Box`1");
    ASSERT_NE(gtd, nullptr);
    // Box<T> instantiated over its own parameter: still open.
    VexaGenericContainer* container = vexa_class_try_get_generic_container(gtd);
    ASSERT_NE(container, nullptr);
    VexaError error;
    error_init(&error);
    // The container's context supplies T itself as the argument. Inflation therefore succeeds and
    // yields a class, but one without a concrete type argument.
    VexaClass* open = vexa_class_inflate_generic_class_checked(gtd, &container->context, &error);
    ASSERT_TRUE(is_ok(&error));
    // Looked up on the inflated class and not on the definition, so the refusal below concerns an
    // instantiation that is still open.
    VexaMethod* touch = vexa_class_get_method_from_name(open, "Touch", 0);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(vexa_jit_compile_method(touch, &error), nullptr);
    ASSERT_FALSE(is_ok(&error));
    EXPECT_NE(std::string(vexa_error_get_message(&error)).find("is not fully instantiated"), std::string::npos);
    vexa_error_cleanup(&error);
  }).join();
}

}  // namespace
