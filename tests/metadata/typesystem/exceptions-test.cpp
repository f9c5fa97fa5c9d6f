// Exception objects over the fake engine (constructors run as recorded calls;
// a one-string exception constructor stores its text as the message): the
// constructor each creator chooses and the texts it passes, the error-setter
// messages, the conversion of every error code, and the unhandled-exception
// report in death tests.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fake-engine.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exceptions.h"
#include "metadata/types/method.h"
#include "metadata/diagnostics/runtime-services.h"
#include "metadata/objects/runtime-vtable.h"
#include "object-fixture.h"
#include "recording-collector.h"
#include "typesystem-fixture.h"
#include "utils/error-internals.h"

extern "C" VexaObject* fake_runtime_take_pending_exception(void);

namespace {

using obj_test::text;

std::string class_of(VexaObject* obj) {
  if (!obj) return "<null>";
  VexaClass* k = obj->vtable->klass;
  return std::string(k->name_space) + "." + k->name;
}

class Exceptions : public obj_test::HandleScopeTest {
 protected:
  void SetUp() override {
    HandleScopeTest::SetUp();
    obj_test::root_domain();
  }

  // The texts the last constructor call received.
  std::vector<std::string> ctor_args() {
    std::vector<std::string> args;
    for (void* a : engine_.invocations.back().args) args.push_back(text(static_cast<VexaObject*>(a)));
    return args;
  }

  fake_engine::FakeEngine engine_;
};

TEST_F(Exceptions, CreatorsChooseTheConstructorAndArgumentOrder) {
  struct Case {
    std::function<VexaObjectHandle(VexaError*)> create;
    std::string klass;
    std::vector<std::string> args;
  } cases[] = {
      {[](VexaError* e) { return vexa_corlib_exception_new_with_args("System", "MissingMethodException", "message", nullptr, e); },
       "System.MissingMethodException", {"message"}},
      {[](VexaError* e) { return vexa_corlib_exception_new_with_args("System", "MissingMethodException", "a", "b", e); },
       "System.MissingMethodException", {"a", "b"}},
      {[](VexaError* e) { return vexa_exception_new_argument("value", "bad", e); }, "System.ArgumentException",
       {"bad", "value"}},
      {[](VexaError* e) { return vexa_exception_new_argument_out_of_range("value", "bad", e); },
       "System.ArgumentOutOfRangeException", {"value", "bad"}},
      {[](VexaError* e) { return vexa_exception_new_argument_out_of_range("value", nullptr, e); },
       "System.ArgumentOutOfRangeException", {"value"}},
      {[](VexaError* e) { return vexa_exception_new_argument_null("value", e); }, "System.ArgumentNullException",
       {"value"}},
      {[](VexaError* e) { return vexa_exception_new_thread_abort(e); }, "System.Threading.ThreadAbortException", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.klass);
    VexaError error;
    VexaObjectHandle h = c.create(&error);
    ASSERT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
    EXPECT_EQ(class_of(*h), c.klass);
    EXPECT_EQ(engine_.invocations.back().obj, *h);
    EXPECT_EQ(ctor_args(), c.args);
  }
}

TEST_F(Exceptions, RawCreatorsAndMessages) {
  struct Case {
    VexaObject* (*create)();
    const char* klass;
  } cases[] = {
      {vexa_get_exception_divide_by_zero, "System.DivideByZeroException"},
      {vexa_get_exception_arithmetic, "System.ArithmeticException"},
      {vexa_get_exception_overflow, "System.OverflowException"},
      {vexa_get_exception_null_reference, "System.NullReferenceException"},
      {vexa_get_exception_invalid_cast, "System.InvalidCastException"},
      {vexa_get_exception_index_out_of_range, "System.IndexOutOfRangeException"},
      {vexa_get_exception_array_type_mismatch, "System.ArrayTypeMismatchException"},
      {vexa_get_exception_out_of_memory, "System.OutOfMemoryException"},
      {vexa_get_exception_thread_abort, "System.Threading.ThreadAbortException"},
  };
  for (const Case& c : cases) {
    VexaObject* exc = c.create();
    EXPECT_EQ(class_of(exc), c.klass);
    EXPECT_EQ(engine_.invocations.back().args.size(), 0u);
  }
  VexaObject* ee = vexa_get_exception_execution_engine("engine broke");
  EXPECT_EQ(class_of(ee), "System.ExecutionEngineException");
  EXPECT_EQ(text(reinterpret_cast<VexaObject*>(vexa_exception_get_message(ee))), "engine broke");
  VexaError error;
  VexaObjectHandle h = vexa_exception_new_by_name_msg(vexa_get_corlib(), "System", "FormatException", nullptr, &error);
  EXPECT_EQ(vexa_exception_get_message(*h), nullptr);

  VexaObject* tl = vexa_get_exception_type_load(vexa_string_new_checked("N.C", &error), nullptr);
  EXPECT_EQ(class_of(tl), "System.TypeLoadException");
  EXPECT_EQ(ctor_args(), (std::vector<std::string>{"N.C", ""}));
}

TEST_F(Exceptions, ErrorSetterTexts) {
  VexaClass* plain = ts_test::find(ts_test::fixture("Objects.dll"), "O.Plain");
  alignas(VexaMethodSignature) char buf[sizeof(VexaMethodSignature) + 2 * sizeof(VexaType*)] = {};
  auto* sig = reinterpret_cast<VexaMethodSignature*>(buf);
  sig->ret = &vexa_defaults.void_class->byval_arg;
  sig->param_count = 2;
  sig->generic_param_count = 2;
  sig->params[0] = &vexa_defaults.int32_class->byval_arg;
  sig->params[1] = &vexa_defaults.string_class->byval_arg;
  struct Case {
    std::function<void(VexaError*)> set;
    int code;
    std::string message;
    const char* first_argument;
  } cases[] = {
      {[](VexaError* e) { vexa_error_set_field_missing(e, nullptr, "F", nullptr, "%s", ""); }, VEXA_ERROR_MISSING_FIELD,
       "Field not found: <unknown type>.F", nullptr},
      {[plain](VexaError* e) {
         vexa_error_set_field_missing(e, plain, nullptr, &vexa_defaults.int32_class->byval_arg, "gone %d", 5);
       },
       VEXA_ERROR_MISSING_FIELD, "Field not found: int O.Plain.<unknown field> Due to: gone 5", nullptr},
      {[plain, sig](VexaError* e) { vexa_error_set_method_missing(e, plain, "M", sig, "%s", ""); },
       VEXA_ERROR_MISSING_METHOD, "Method not found: void O.Plain.M<!0,!1>(int,string)", nullptr},
      {[](VexaError* e) { vexa_error_set_method_missing(e, nullptr, nullptr, nullptr, "%s", ""); },
       VEXA_ERROR_MISSING_METHOD, "Method not found: <unknown type>.<unknown method>", nullptr},
      {[](VexaError* e) { vexa_error_set_simple_file_not_found(e, "Lib"); }, VEXA_ERROR_FILE_NOT_FOUND,
       "Could not load file or assembly 'Lib' or one of its dependencies.", "Lib"},
      {[](VexaError* e) { vexa_error_set_bad_image_by_name(e, "a.dll", "bad header %x", 0x4d); }, VEXA_ERROR_BAD_IMAGE,
       "bad header 4d", "a.dll"},
      {[](VexaError* e) { vexa_error_set_bad_image(e, nullptr, "no image"); }, VEXA_ERROR_BAD_IMAGE, "no image",
       nullptr},
      {[](VexaError* e) { vexa_error_set_argument_out_of_range(e, "index", "%d is too big", 9); },
       VEXA_ERROR_ARGUMENT_OUT_OF_RANGE, "9 is too big", "index"},
  };
  for (const Case& c : cases) {
    VexaError error;
    error_init(&error);
    c.set(&error);
    EXPECT_EQ(vexa_error_get_error_code(&error), c.code);
    EXPECT_EQ(std::string(vexa_error_get_plain_message(&error)), c.message);
    const char* first = reinterpret_cast<VexaErrorInternal*>(&error)->first_argument;
    EXPECT_EQ(std::string(first ? first : "<none>"), std::string(c.first_argument ? c.first_argument : "<none>"));
    vexa_error_cleanup(&error);
  }
}

TEST_F(Exceptions, EveryErrorCodeConvertsToItsException) {
  VexaClass* plain = ts_test::find(ts_test::fixture("Objects.dll"), "O.Plain");
  VexaError scratch;
  VexaMethod* to_string = vexa_class_get_method_from_name_checked(vexa_defaults.object_class, "ToString", 0, 0, &scratch);
  VexaObject* instance = vexa_get_exception_overflow();
  struct Case {
    std::function<void(VexaError*)> set;
    std::string klass;
    std::string message;  // "*": not checked
    std::vector<std::string> ctor_args;  // of the last constructor call; {"*"}: not checked
  } cases[] = {
      {[plain](VexaError* e) { vexa_error_set_method_missing(e, plain, "M", nullptr, "%s", ""); },
       "System.MissingMethodException", "Method not found: O.Plain.M", {"Method not found: O.Plain.M"}},
      {[plain](VexaError* e) { vexa_error_set_field_missing(e, plain, "F", nullptr, "%s", ""); },
       "System.MissingFieldException", "Field not found: O.Plain.F", {"Field not found: O.Plain.F"}},
      {[plain](VexaError* e) { vexa_error_set_type_load_class(e, plain, "broken"); }, "System.TypeLoadException",
       "broken", {"O.Plain", ""}},
      {[](VexaError* e) { vexa_error_set_simple_file_not_found(e, "Lib"); }, "System.IO.FileNotFoundException", "*",
       {"Could not load file or assembly 'Lib' or one of its dependencies.", "Lib"}},
      {[](VexaError* e) { vexa_error_set_bad_image_by_name(e, "a.dll", "corrupt"); }, "System.BadImageFormatException",
       "*", {"corrupt", "a.dll"}},
      {[](VexaError* e) { vexa_error_set_out_of_memory(e, "no room"); }, "System.OutOfMemoryException", "*", {"*"}},
      {[](VexaError* e) { vexa_error_set_argument(e, "p", "wrong"); }, "System.ArgumentException", "*",
       {"wrong", "p"}},
      {[to_string](VexaError* e) { vexa_error_set_not_verifiable(e, to_string, "unverifiable"); },
       "System.Security.VerificationException", "*", {}},
      {[](VexaError* e) { vexa_error_set_generic_error(e, "System", "FormatException", "fmt"); },
       "System.FormatException", "fmt", {}},
      {[](VexaError* e) { vexa_error_set_specific(e, VEXA_ERROR_GENERIC, vexaeg_g_strdup("nameless")); },
       "System.ExecutionEngineException", "VexaError with generic error but no exception name was supplied", {}},
      {[](VexaError* e) { vexa_error_set_argument_null(e, "p", "not shown %d", 1); }, "System.ArgumentNullException",
       "p", {"p"}},
      {[](VexaError* e) { vexa_error_set_invalid_program(e, "bad IL"); }, "System.InvalidProgramException", "bad IL",
       {}},
      {[](VexaError* e) { vexa_error_set_member_access(e, "private"); }, "System.MemberAccessException", "private",
       {}},
      {[](VexaError* e) { vexa_error_set_argument_out_of_range(e, "p", "too big"); },
       "System.ArgumentOutOfRangeException", "*", {"p", "too big"}},
      {[](VexaError* e) { vexa_error_set_specific(e, 15, vexaeg_g_strdup("?")); }, "System.ExecutionEngineException",
       "Invalid error-code 15", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.klass);
    VexaError error;
    error_init(&error);
    c.set(&error);
    VexaObject* exc = vexa_error_convert_to_exception(&error);
    EXPECT_EQ(class_of(exc), c.klass);
    EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_CLEANUP_CALLED_SENTINEL);
    if (c.message != "*") {
      EXPECT_EQ(text(reinterpret_cast<VexaObject*>(vexa_exception_get_message(exc))), c.message);
    }
    if (c.ctor_args != std::vector<std::string>{"*"}) {
      EXPECT_EQ(ctor_args(), c.ctor_args);
    }
  }

  // The record's own object, its GC handle freed by the cleanup.
  size_t live = recording_collector::live_handles();
  VexaError error;
  error_init(&error);
  vexa_error_set_exception_instance(&error, instance);
  EXPECT_EQ(vexa_error_convert_to_exception(&error), instance);
  EXPECT_EQ(recording_collector::live_handles(), live);

  error_init(&error);
  EXPECT_EQ(vexa_error_convert_to_exception(&error), nullptr);
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_NONE);
  EXPECT_TRUE(VEXA_HANDLE_IS_NULL(vexa_error_convert_to_exception_handle(&error)));
}

TEST_F(Exceptions, AFailedClassGivesItsRecordedFailureAsAnException) {
  VexaImage* image = ts_test::fixture("Objects.dll");
  // A record of its own, so that the test leaves no failure on a shared class.
  auto* k = static_cast<VexaClass*>(vexa_image_alloc0(image, sizeof(VexaClassDef)));
  k->class_kind = VEXA_CLASS_DEF;
  k->image = image;
  k->name = "Scratch";
  k->name_space = "O";
  EXPECT_EQ(vexa_class_get_exception_for_failure(k), nullptr);

  ASSERT_TRUE(vexa_class_set_type_load_failure(k, "no layout for %s", "Scratch"));
  VexaObject* exc = vexa_class_get_exception_for_failure(k);
  EXPECT_EQ(class_of(exc), "System.TypeLoadException");
  EXPECT_EQ(text(reinterpret_cast<VexaObject*>(vexa_exception_get_message(exc))), "no layout for Scratch");
  EXPECT_NE(vexa_class_get_exception_for_failure(k), exc) << "each call makes a new exception";
}

TEST_F(Exceptions, InternalCallsLeaveThePendingException) {
  VexaError error;
  VexaVTable* ints = vexa_class_vtable_checked(vexa_class_create_array(vexa_defaults.int32_class, 1), &error);
  VexaClass* plain = ts_test::find(ts_test::fixture("Objects.dll"), "O.Plain");
  struct Case {
    std::function<void*()> call;
    const char* klass;
  } cases[] = {
      {[] { return ves_icall_string_alloc_impl(-1); }, "System.OutOfMemoryException"},
      {[ints] { return ves_icall_array_new_specific(ints, (intptr_t)1 << 31); }, "System.OverflowException"},
      {[plain] {
         recording_collector::fail_allocation(1);
         return ves_icall_object_new(plain);
       },
       "System.OutOfMemoryException"},
      {[] { return ves_icall_string_alloc_impl(2); }, "<null>"},
  };
  for (const Case& c : cases) {
    fake_runtime_take_pending_exception();
    void* result = c.call();
    EXPECT_EQ(class_of(fake_runtime_take_pending_exception()), c.klass);
    EXPECT_EQ(result == nullptr, std::string(c.klass) != "<null>");
  }
  recording_collector::fail_allocation(0);
}

TEST_F(Exceptions, Backtraces) {
  VexaObject* exc = vexa_get_exception_overflow();
  engine_.trace = {{nullptr, reinterpret_cast<void*>(0x1234)}};
  EXPECT_EQ(ts_test::text(vexa_exception_get_managed_backtrace(exc)), "at <unknown native frame 0x0x1234>\n");
  engine_.walk_fails = true;
  EXPECT_EQ(ts_test::text(vexa_exception_get_managed_backtrace(exc)), "managed backtrace not available\n");
  EXPECT_EQ(ts_test::text(vexa_exception_handle_get_native_backtrace(vexa_handle_new(exc, nullptr))), "");
}

void exit_three(VexaObject*, void*) { exit(3); }

TEST_F(Exceptions, UnhandledExceptionReport) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  VexaObject* exc = vexa_get_exception_overflow();
  vexa_environment_exitcode_set(7);
  engine_.invoke = [](VexaMethod*, void*, void**, VexaObject**, VexaError* error) -> VexaObject* {
    return reinterpret_cast<VexaObject*>(vexa_string_new_checked("System.OverflowException: too much", error));
  };
  EXPECT_EXIT(vexa_invoke_unhandled_exception_hook(exc), testing::ExitedWithCode(7),
              "\\[ERROR\\] FATAL UNHANDLED EXCEPTION: System.OverflowException: too much");

  engine_.trace = {{nullptr, reinterpret_cast<void*>(0xabc)}};
  engine_.invoke = [exc](VexaMethod*, void*, void**, VexaObject**, VexaError* error) -> VexaObject* {
    vexa_error_set_exception_instance(error, exc);
    return nullptr;
  };
  EXPECT_EXIT(vexa_invoke_unhandled_exception_hook(exc), testing::ExitedWithCode(7),
              "Nested exception detected.\nOriginal Exception: at <unknown native frame 0x0xabc>\n\nNested "
              "exception:at <unknown native frame 0x0xabc>");

  EXPECT_EXIT(
      {
        vexa_install_unhandled_exception_hook(exit_three, nullptr);
        vexa_invoke_unhandled_exception_hook(exc);
      },
      testing::ExitedWithCode(3), "^$");
  vexa_environment_exitcode_set(0);
}

}  // namespace
