// Platform invokes of handles, compiled by the real JIT and run against
// native functions of this binary (a resolver maps the fixture's library
// to them): a SafeHandle crosses as its handle with its use count raised
// for the call only; a by-reference one is replaced by a new instance of its
// class when the callee writes a new handle; a result is wrapped in a new
// instance; a null argument, an abstract or constructor-less result class
// and a HandleRef by reference or as a result are refused with the
// exceptions the callers expect.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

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

template <typename T>
T& field(VexaObject* obj, const char* name) {
  VexaClass* klass = vexa_object_get_class(obj);
  VexaClassField* f = nullptr;
  for (; klass && !f; klass = klass->parent) f = vexa_class_get_field_from_name(klass, name);
  EXPECT_NE(f, nullptr) << name;
  return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(obj) + f->offset);
}

intptr_t& handle_of(VexaObject* h) { return field<intptr_t>(h, "handle"); }
int32_t& uses_of(VexaObject* h) { return field<int32_t>(h, "_refCount"); }

// What the native side saw, and what it writes back.
struct Seen {
  bool called = false;
  intptr_t handle = -1;
  int32_t uses = -1;  // the watched SafeHandle's use count during the call
};
Seen seen;
VexaObject* watched;
intptr_t replacement;

void record(intptr_t h) {
  seen.called = true;
  seen.handle = h;
  if (watched) seen.uses = uses_of(watched);
}

extern "C" intptr_t handle_echo(intptr_t h) {
  record(h);
  return h;
}
extern "C" void handle_replace(intptr_t* h) {
  record(*h);
  *h = replacement;
}
extern "C" intptr_t handle_make(intptr_t v) {
  record(v);
  return v;
}

void* resolve(const char* library, const char* entry) {
  if (strcmp(library, "handle-native") != 0) return nullptr;
  if (!strcmp(entry, "handle_echo")) return reinterpret_cast<void*>(&handle_echo);
  if (!strcmp(entry, "handle_replace")) return reinterpret_cast<void*>(&handle_replace);
  if (!strcmp(entry, "handle_make")) return reinterpret_cast<void*>(&handle_make);
  return nullptr;
}

class HandleExec : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa_loader_install_pinvoke_override(&resolve);
    seen = Seen{};
    watched = nullptr;
    replacement = 0;
  }
  void TearDown() override {
    vexa_loader_install_pinvoke_override(nullptr);
    watched = nullptr;
  }

  static VexaObject* new_handle(const char* klass, intptr_t value) {
    VexaError error;
    VexaObject* h = vexa_object_new_checked(find(klass), &error);
    EXPECT_NE(h, nullptr);
    if (h) handle_of(h) = value;
    return h;
  }

  // Runs the platform invoke; the exception it raised, or null.
  static VexaObject* invoke(const char* name, void** params, VexaObject** result = nullptr) {
    VexaObject* exc = nullptr;
    VexaObject* res = vexa_runtime_invoke(native(name), nullptr, params, &exc);
    if (result) *result = res;
    return exc;
  }
};

std::string describe(VexaObject* exc) {
  if (!exc) return "<none>";
  auto* message = *reinterpret_cast<VexaString**>(reinterpret_cast<uint8_t*>(exc) + vexa_exception_message_offset());
  std::string text = vexa_object_get_class(exc)->name;
  text += ": ";
  if (message)
    for (int32_t i = 0; i < message->length; i++) text += static_cast<char>(message->chars[i]);
  return text;
}

TEST_F(HandleExec, ByValueTheHandleCrossesAndItsUseCountIsRaisedForTheCallOnly) {
  ManagedScope scope;
  VexaObject* h = new_handle("CountedHandle", 0x1234);
  watched = h;
  void* params[] = {h};
  VexaObject* result = nullptr;
  ASSERT_EQ(describe(invoke("Echo", params, &result)), "<none>");
  EXPECT_EQ(seen.handle, 0x1234);
  EXPECT_EQ(seen.uses, 1);
  EXPECT_EQ(uses_of(h), 0);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(*static_cast<intptr_t*>(vexa_object_unbox(result)), 0x1234);
}

TEST_F(HandleExec, ANullSafeHandleIsRefusedBeforeTheCall) {
  ManagedScope scope;
  void* params[] = {nullptr};
  EXPECT_EQ(describe(invoke("Echo", params)), "ArgumentNullException: ");
  EXPECT_FALSE(seen.called);
}

// By reference: [In] and [Out] unmarked means both. The callee sees the
// handle only when it counts as in; a written handle comes back in a new
// instance only when it counts as out and the handle changed.
TEST_F(HandleExec, ByReferenceTheCallerSeesANewInstanceOnlyForAChangedHandle) {
  struct Case {
    const char* method;
    bool starts_null;
    intptr_t written;
    intptr_t seen_handle;
    int32_t seen_uses;
    bool same_object;
    intptr_t handle_after;
  };
  const Case cases[] = {
      {"Replace", false, 77, 0x10, 1, false, 77},
      {"Replace", false, 0x10, 0x10, 1, true, 0x10},  // unchanged: the caller keeps its object
      {"ReplaceIn", false, 77, 0x10, 1, true, 0x10},  // never written back
      {"ReplaceOut", true, 77, 0, -1, false, 77},     // nothing to count on the way in
      {"ReplaceOut", false, 77, 0, 0, false, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " writing " + std::to_string(c.written));
    ManagedScope scope;
    seen = Seen{};
    VexaObject* original = new_handle("CountedHandle", 0x10);
    watched = c.starts_null ? nullptr : original;
    VexaObject* var = c.starts_null ? nullptr : original;
    replacement = c.written;
    void* params[] = {&var};
    ASSERT_EQ(describe(invoke(c.method, params)), "<none>");
    EXPECT_EQ(seen.handle, c.seen_handle);
    EXPECT_EQ(seen.uses, c.seen_uses);
    EXPECT_EQ(uses_of(original), 0);
    ASSERT_NE(var, nullptr);
    EXPECT_EQ(var == original, c.same_object);
    EXPECT_EQ(vexa_object_get_class(var), find("CountedHandle"));
    EXPECT_EQ(handle_of(var), c.handle_after);
    if (!c.same_object) {
      EXPECT_EQ(handle_of(original), 0x10);
    }
  }
}

TEST_F(HandleExec, AResultIsWrappedInANewInstanceOfItsClass) {
  ManagedScope scope;
  intptr_t v = 0x4321;
  void* params[] = {&v};
  VexaObject* result = nullptr;
  ASSERT_EQ(describe(invoke("Make", params, &result)), "<none>");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(vexa_object_get_class(result), find("CountedHandle"));
  EXPECT_EQ(handle_of(result), 0x4321);
  EXPECT_EQ(uses_of(result), 0);
}

// Each refusal is raised by the wrapper; for results and write-backs after
// the native call ran.
TEST_F(HandleExec, ClassesTheWrapperCannotMakeAndHandleRefsThatCannotCrossAreRefused) {
  struct Case {
    const char* method;
    bool by_ref_handle;
    bool native_runs;
    const char* thrown;
  };
  const Case cases[] = {
      {"MakeAbstract", false, true, "MarshalDirectiveException: Returned SafeHandles should not be abstract"},
      {"MakeNoCtor", false, true, "MissingMethodException: parameterless constructor required"},
      {"ReplaceNoCtor", true, true, "MissingMethodException: parameterless constructor required"},
      {"EchoRefByRef", false, false,
       "MarshalDirectiveException: HandleRefs can not be returned from unmanaged code (or passed by ref)"},
      {"MakeRef", false, true,
       "MarshalDirectiveException: HandleRefs can not be returned from unmanaged code (or passed by ref)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    ManagedScope scope;
    seen = Seen{};
    replacement = 99;
    intptr_t v = 5;
    VexaObject* var = c.by_ref_handle ? new_handle("NoDefaultCtorHandle", 3) : nullptr;
    intptr_t handle_ref[2] = {0, 5};
    void* arg = c.by_ref_handle ? static_cast<void*>(&var) : strstr(c.method, "EchoRef") ? handle_ref : &v;
    void* params[] = {arg};
    EXPECT_EQ(describe(invoke(c.method, params)), c.thrown);
    EXPECT_EQ(seen.called, c.native_runs);
  }
}

// The HandleRef is made by managed code, which passes it on.
TEST_F(HandleExec, AHandleRefCrossesAsItsHandleField) {
  ManagedScope scope;
  VexaObject* keeper = new_handle("CountedHandle", 1);
  intptr_t h = 0x5150;
  void* params[] = {keeper, &h};
  VexaObject* exc = nullptr;
  VexaMethod* caller = vexa_class_get_method_from_name(find("Natives"), "CallEchoRef", 2);
  ASSERT_NE(caller, nullptr);
  VexaObject* result = vexa_runtime_invoke(caller, nullptr, params, &exc);
  ASSERT_EQ(describe(exc), "<none>");
  EXPECT_EQ(seen.handle, 0x5150);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(*static_cast<intptr_t*>(vexa_object_unbox(result)), 0x5150);
}

}  // namespace
