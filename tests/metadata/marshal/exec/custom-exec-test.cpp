// Platform invokes of custom-marshaled parameters and results, compiled by
// the real JIT and run against native functions of this binary: the
// marshaler's four calls happen in the order each parameter direction needs,
// around the native call, and are skipped for null values; one marshaler
// instance serves each class and cookie; a marshaler that cannot be had
// makes the call throw before anything reaches native code.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "exec-fixture.h"
#include "host-runtime-tests.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/services/native-library.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"

namespace {

using host_runtime::ManagedScope;
using marshal_exec::find;
using marshal_exec::native;

intptr_t& value_of(VexaObject* box) {
  VexaClassField* f = vexa_class_get_field_from_name(find("Box"), "Value");
  EXPECT_NE(f, nullptr);
  return *reinterpret_cast<intptr_t*>(reinterpret_cast<uint8_t*>(box) + f->offset);
}

// What happened, in order: the marshaler's calls (the event numbers of the
// fixture) and the native function's, with the value each saw.
enum Event { kGetInstance = 0, kToNative = 1, kToManaged = 2, kCleanNative = 3, kCleanManaged = 4, kNative = 9 };
struct Seen {
  int event;
  int instance;
  intptr_t value;
  bool operator==(const Seen&) const = default;
};
std::vector<Seen> events;
intptr_t replacement;

// The marshaler's calls without the instance creations, which happen once
// per process whatever test comes first.
std::vector<std::pair<int, intptr_t>> calls() {
  std::vector<std::pair<int, intptr_t>> out;
  for (const Seen& s : events)
    if (s.event != kGetInstance) out.emplace_back(s.event, s.value);
  return out;
}

extern "C" void custom_log(int32_t event, int32_t instance, intptr_t value) { events.push_back({event, instance, value}); }
extern "C" intptr_t custom_echo(intptr_t v) {
  events.push_back({kNative, 0, v});
  return v;
}
extern "C" void custom_replace(intptr_t* p) {
  events.push_back({kNative, 0, *p});
  *p = replacement;
}

void* resolve(const char* library, const char* entry) {
  if (strcmp(library, "custom-native") != 0) return nullptr;
  if (!strcmp(entry, "custom_log")) return reinterpret_cast<void*>(&custom_log);
  if (!strcmp(entry, "custom_echo")) return reinterpret_cast<void*>(&custom_echo);
  if (!strcmp(entry, "custom_replace")) return reinterpret_cast<void*>(&custom_replace);
  return nullptr;
}

std::string describe(VexaObject* exc) {
  if (!exc) return "<none>";
  auto* message = *reinterpret_cast<VexaString**>(reinterpret_cast<uint8_t*>(exc) + vexa_exception_message_offset());
  std::string text = vexa_object_get_class(exc)->name;
  text += ": ";
  if (message)
    for (int32_t i = 0; i < message->length; i++) text += static_cast<char>(message->chars[i]);
  return text;
}

class CustomExec : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa_loader_install_pinvoke_override(&resolve);
    events.clear();
    replacement = 0;
  }
  void TearDown() override { vexa_loader_install_pinvoke_override(nullptr); }

  static VexaObject* new_box(intptr_t v) {
    VexaError error;
    VexaObject* box = vexa_object_new_checked(find("Box"), &error);
    EXPECT_NE(box, nullptr);
    if (box) value_of(box) = v;
    return box;
  }

  // Runs the platform invoke; the exception it raised, or null.
  static VexaObject* invoke(const char* name, void** params, VexaObject** result = nullptr) {
    VexaObject* exc = nullptr;
    VexaObject* res = vexa_runtime_invoke(native(name), nullptr, params, &exc);
    if (result) *result = res;
    return exc;
  }
};

using Calls = std::vector<std::pair<int, intptr_t>>;

// By value: the argument is converted before the call and the native data
// cleaned up after it; [Out] alone converts nothing in and reads back
// without cleaning up; a null argument involves the marshaler not at all.
TEST_F(CustomExec, ByValueParametersCallTheMarshalerAroundTheNativeCall) {
  struct Case {
    const char* method;
    bool null_argument;
    Calls expected;
  };
  const Case cases[] = {
      {"Pass", false, {{kToNative, 7}, {kNative, 7}, {kCleanNative, 7}}},
      {"PassInOut", false, {{kToNative, 7}, {kNative, 7}, {kToManaged, 7}, {kCleanNative, 7}}},
      {"PassOut", false, {{kNative, 0}}},
      {"Pass", true, {{kNative, 0}}},
      {"PassQualified", false, {{kToNative, 7}, {kNative, 7}, {kCleanNative, 7}}},
      {"PassNested", false, {{kToNative, 7}, {kNative, 7}, {kCleanNative, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + (c.null_argument ? " (null)" : ""));
    ManagedScope scope;
    events.clear();
    void* params[] = {c.null_argument ? nullptr : new_box(7)};
    ASSERT_EQ(describe(invoke(c.method, params)), "<none>");
    EXPECT_EQ(calls(), c.expected);
  }
}

// A value-type argument reaches the marshaler boxed and native code as the
// native int the marshaler made; a string likewise.
TEST_F(CustomExec, ValueTypeAndStringArgumentsCrossAsTheMarshalersNativeInt) {
  ManagedScope scope;
  VexaError error;
  intptr_t num = 42;
  void* num_params[] = {&num};
  VexaObject* result = nullptr;
  ASSERT_EQ(describe(invoke("PassNum", num_params, &result)), "<none>");
  EXPECT_EQ(calls(), (Calls{{kToNative, 42}, {kNative, 42}, {kCleanNative, 42}}));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(*static_cast<intptr_t*>(vexa_object_unbox(result)), 42);

  events.clear();
  VexaString* text = vexa_string_new_checked("hello", &error);
  void* string_params[] = {text};
  ASSERT_EQ(describe(invoke("PassString", string_params)), "<none>");
  EXPECT_EQ(calls(), (Calls{{kToNative, 5}, {kNative, 5}, {kCleanNative, 5}}));
}

// By reference: the managed value goes in, the callee's replacement comes
// back as a new object, the old managed data and the new native data are
// cleaned up; [Out] only reads back.
TEST_F(CustomExec, ByReferenceParametersAreReplacedByTheNativeResult) {
  ManagedScope scope;
  replacement = 9;
  VexaObject* box = new_box(7);
  void* params[] = {&box};
  ASSERT_EQ(describe(invoke("Ref", params)), "<none>");
  EXPECT_EQ(calls(), (Calls{{kToNative, 7}, {kNative, 7}, {kCleanManaged, 7}, {kToManaged, 9}, {kCleanNative, 9}}));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(value_of(box), 9);

  events.clear();
  VexaObject* out = new_box(7);
  void* out_params[] = {&out};
  ASSERT_EQ(describe(invoke("RefOut", out_params)), "<none>");
  EXPECT_EQ(calls(), (Calls{{kNative, 0}, {kToManaged, 9}}));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(value_of(out), 9);

  // A callee that leaves null leaves no native data to convert back.
  events.clear();
  replacement = 0;
  VexaObject* cleared = new_box(7);
  void* cleared_params[] = {&cleared};
  ASSERT_EQ(describe(invoke("Ref", cleared_params)), "<none>");
  EXPECT_EQ(calls(), (Calls{{kToNative, 7}, {kNative, 7}}));
}

// A structure by reference is read, boxed, for the marshaler and the
// marshaler's new value unboxed into it; a structure result likewise.
TEST_F(CustomExec, StructuresByReferenceAndAsResultsAreBoxedAndUnboxed) {
  ManagedScope scope;
  replacement = 9;
  intptr_t num = 7;
  void* params[] = {&num};
  ASSERT_EQ(describe(invoke("RefNum", params)), "<none>");
  EXPECT_EQ(calls(), (Calls{{kToNative, 7}, {kNative, 7}, {kCleanManaged, 7}, {kToManaged, 9}, {kCleanNative, 9}}));
  EXPECT_EQ(num, 9);

  events.clear();
  intptr_t v = 12;
  void* make_params[] = {&v};
  VexaObject* result = nullptr;
  ASSERT_EQ(describe(invoke("MakeNum", make_params, &result)), "<none>");
  EXPECT_EQ(calls(), (Calls{{kNative, 12}, {kToManaged, 12}}));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(*static_cast<intptr_t*>(vexa_object_unbox(result)), 12);
}

// A marshaler that gives an object of another type than the parameter's
// raises InvalidCastException: the object never reaches managed code as a
// value of the wrong type.
TEST_F(CustomExec, AnObjectOfTheWrongTypeFromTheMarshalerIsRefused) {
  ManagedScope scope;
  intptr_t v = 3;
  void* params[] = {&v};
  EXPECT_EQ(describe(invoke("MakeString", params)).substr(0, 22), "InvalidCastException: ");

  VexaError error;
  VexaString* text = vexa_string_new_checked("abcd", &error);
  VexaString* before = text;
  replacement = 6;
  void* ref_params[] = {&text};
  EXPECT_EQ(describe(invoke("RefString", ref_params)).substr(0, 22), "InvalidCastException: ");
  EXPECT_EQ(text, before);
}

TEST_F(CustomExec, ResultsAreConvertedUnlessNull) {
  ManagedScope scope;
  intptr_t v = 11;
  void* params[] = {&v};
  VexaObject* result = nullptr;
  ASSERT_EQ(describe(invoke("Make", params, &result)), "<none>");
  EXPECT_EQ(calls(), (Calls{{kNative, 11}, {kToManaged, 11}}));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(vexa_object_get_class(result), find("Box"));
  EXPECT_EQ(value_of(result), 11);

  events.clear();
  v = 0;
  ASSERT_EQ(describe(invoke("Make", params, &result)), "<none>");
  EXPECT_EQ(calls(), (Calls{{kNative, 0}}));
  EXPECT_EQ(result, nullptr);
}

// GetInstance runs at most once per class and cookie: every call of the
// same pair is served by one instance, another cookie gets another one.
TEST_F(CustomExec, OneInstanceServesEachClassAndCookie) {
  ManagedScope scope;
  std::vector<int> c1_instances;
  int cookie2_instance = -1;
  int creations = 0;
  for (int i = 0; i < 3; i++) {
    for (const char* method : {"Pass", "PassOtherCookie"}) {
      events.clear();
      void* params[] = {new_box(1)};
      ASSERT_EQ(describe(invoke(method, params)), "<none>");
      for (const Seen& s : events) {
        if (s.event == kGetInstance) {
          creations++;
          // The cookie reaches GetInstance as given.
          EXPECT_EQ(s.value, strcmp(method, "Pass") == 0 ? 2 : 7);
        } else if (s.event == kToNative) {
          if (strcmp(method, "Pass") == 0) c1_instances.push_back(s.instance);
          else cookie2_instance = s.instance;
        }
      }
    }
  }
  EXPECT_LE(creations, 2);
  ASSERT_EQ(c1_instances.size(), 3u);
  EXPECT_EQ(c1_instances[0], c1_instances[1]);
  EXPECT_EQ(c1_instances[0], c1_instances[2]);
  EXPECT_NE(cookie2_instance, -1);
  EXPECT_NE(cookie2_instance, c1_instances[0]);
}

// A marshaler that cannot be had: the call throws and native code is never
// reached.
TEST_F(CustomExec, AMarshalerThatCannotBeHadFailsTheCall) {
  struct Case {
    const char* method;
    const char* expected;
  };
  const Case cases[] = {
      {"PassMissing", "TypeLoadException: Failed to load ICustomMarshaler type"},
      {"PassNoGetInstance",
       "ApplicationException: Custom marshaler 'NoGetInstance' does not implement a static GetInstance method that "
       "takes a single string parameter and returns an ICustomMarshaler."},
      {"PassNullInstance",
       "ApplicationException: A call to GetInstance() for custom marshaler 'NullInstance' returned null, which is not "
       "allowed."},
      {"PassWrongInstance",
       "ApplicationException: A call to GetInstance() for custom marshaler 'WrongInstance' returned an object that "
       "does not implement ICustomMarshaler."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    ManagedScope scope;
    events.clear();
    void* params[] = {new_box(7)};
    EXPECT_EQ(describe(invoke(c.method, params)), c.expected);
    EXPECT_EQ(calls(), Calls{});
  }
  ManagedScope scope;
  events.clear();
  intptr_t v = 5;
  void* params[] = {&v};
  EXPECT_EQ(describe(invoke("MakeMissing", params)), "TypeLoadException: Failed to load ICustomMarshaler type");
  EXPECT_EQ(calls(), (Calls{{kNative, 5}}));
}

}  // namespace
