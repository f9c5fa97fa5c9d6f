// The managed-callback wrappers and the class helpers over the whole runtime
// with the platform binding assembly: every wrapper by table (its slot sees
// the arguments converted to handles and reflection objects, its result comes
// back converted, a caught exception reaches the caller's word, and a tested
// slot left empty reports the "linked away" product exception), the helpers
// built on the wrappers, and the class tests against the well-known classes.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "host-runtime-tests.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "platform/foundation/application-main.h"
#include "platform/objc/objc-runtime.h"
#include "runtime/bridge/callback-wrappers.h"
#include "runtime/bridge/class-helpers.h"
#include "runtime/bridge/gc-support.h"
#include "runtime/bridge/init-record.h"
#include "runtime/bridge/managed-callbacks.h"
#include "runtime/bridge/object-identity.h"
#include "threadsafe-death-test.h"
#include "utils/type-system-names.h"

namespace {

using host_runtime::ManagedScope;

VexaImage* binding;
// The initializer runs before main, and `binding` has no other writer here. binding_class reads
// it, so call that from tests and fixtures, not from other static initializers.
const auto* const environment = host_runtime::open_before_tests(VEXA_CORLIB_DIR, CALLBACKS_BINDING, &binding);

// A missing class is recorded as a failure but still returned as null, so a caller that would
// dereference the result needs its own ASSERT.
VexaClass* binding_class(const char* name_space, const char* name) {
  VexaClass* klass = vexa_class_from_name(binding, name_space, name);
  EXPECT_NE(klass, nullptr) << name_space << "." << name;
  return klass;
}

// An object that stays where it is (tests keep its address).
VexaObject* pinned_object(VexaClass* klass) {
  VexaError error;
  ManagedScope scope;
  return vexa_object_new_pinned(klass, &error);
}

// Slots carry handles as 32 bits while the embedding API uses a pointer-sized type. The cast drops
// the upper half, so it suits only handles whose value fits in 32 bits.
uint32_t as_uint32(VexaGCHandle handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }
uintptr_t word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// Takes the target of a handle the code under test handed out and frees it.
VexaObject* take(VexaGCHandle handle) {
  // The target has to be read before the handle is freed. Afterwards the handle no longer keeps
  // the object alive, and the same handle must not be taken twice.
  VexaObject* target = tavrine_gchandle_get_target(as_uint32(handle));
  tavrine_gchandle_free(as_uint32(handle));
  return target;
}

// A GC handle as a slot passes or returns it, told apart from other 32-bit
// arguments (a one-word record travels as its word does).
struct H {
  uint32_t value;
};

// What the fakes saw and what they answer.
struct Plan {
  // The fakes are plain functions installed by address and cannot capture anything, so they share
  // this one global with the tests. A test that makes several calls resets the flag itself between
  // them.
  bool called = false;
  std::vector<uintptr_t> args;  // handles as their targets
  VexaObject* result = nullptr;
  VexaObject* exception = nullptr;
  // Read only by the fake for kTavrineGetNSObjectWithType, which copies it to its `created`
  // output.
  int32_t created = 0;
} plan;

// Handles are resolved while the call is still running, so the recorded arguments stay comparable
// even if the wrapper frees its handles on return. Pointers are recorded as addresses without
// being followed, and a bool becomes 0 or 1.
template <typename A>
uintptr_t seen(A value) {
  if constexpr (std::is_same_v<A, H>) return word(tavrine_gchandle_get_target(value.value));
  else if constexpr (std::is_pointer_v<A>) return word(value);
  else return static_cast<uintptr_t>(value);
}

// The return type alone selects the answer. The wrapper table expects the same constants: 1 for
// bool and 0x5150 for a raw pointer, which is only compared.
template <typename R>
R answer() {
  if constexpr (std::is_same_v<R, H>) return H{tavrine_gchandle_new(plan.result, false)};
  else if constexpr (std::is_same_v<R, bool>) return true;
  else if constexpr (std::is_same_v<R, char*>) return strdup("Tests.Answer");
  else if constexpr (std::is_pointer_v<R>) return reinterpret_cast<R>(0x5150);
  else return;
}

// The parameters have to match the slot's real signature, with the exception word last. fake_of
// erases the type to `void*`, so the compiler cannot notice a mismatch between this list and the
// way the wrapper calls the slot.
template <typename R, typename... A>
R fake(A... args, void** exception) {
  plan.called = true;
  plan.args = {seen(args)...};
  // Without a planned exception the word is left alone, so a null seen by the test does not come
  // from the fake. With one, the fake still returns its normal answer, which lets the tests see
  // how a result and an exception together are handled.
  if (plan.exception) *exception = reinterpret_cast<void*>(static_cast<uintptr_t>(tavrine_gchandle_new(plan.exception, false)));
  return answer<R>();
}

// Template arguments are the result first, then the slot's arguments without the exception word:
// `fake_of<bool, H, uint32_t>()` yields a function taking a handle, an index and the word.
template <typename R, typename... A>
void* fake_of() {
  return reinterpret_cast<void*>(&fake<R, A...>);
}

// Product exceptions: the code and message asked for, answered with
// `product_exception`.
struct ProductRequest {
  int32_t code = 0;
  std::string message;
} product_request;
// A different object from `Plan::exception`, so a test can tell an exception made by the runtime
// from one thrown inside a slot.
VexaObject* product_exception;

// Takes the place of the managed factory. The message is copied into a string because its pointer
// need not outlive the call, and a null message is recorded as empty.
uint32_t create_product_exception(int32_t code, uint32_t inner, const char* message, void** exception) {
  EXPECT_EQ(inner, 0u);
  product_request = {code, message ? message : ""};
  *exception = nullptr;
  return tavrine_gchandle_new(product_exception, false);
}

// Fills and empties slots; the table is back as it was after each test.
struct Slots : ::testing::Test {
  // Copied while the fixture is being constructed, before SetUp installs its own factory, so the
  // copy holds the table as the previous code left it.
  TavrineDelegates saved = bridge::delegates;
  VexaObject *argument = nullptr, *result = nullptr, *thrown = nullptr, *type = nullptr;

  // The four objects are told apart by identity alone: argument, result, thrown and the product
  // exception are separate instances of one class, so handing back the wrong one fails the
  // comparison.
  void SetUp() override {
    VexaClass* plain = binding_class("CallbackTests", "Plain");
    argument = pinned_object(plain);
    result = pinned_object(plain);
    thrown = pinned_object(plain);
    product_exception = pinned_object(plain);
    {
      // The scope closes before the test body starts, so the wrappers are called from outside it.
      ManagedScope scope;
      type = vexa_type_get_object(vexa_get_root_domain(), vexa_class_get_type(plain));
    }
    // The plan is global and would otherwise carry the previous test's exception or arguments
    // over. The result is set by default, and a test asks for an exception by filling that field.
    plan = Plan{};
    plan.result = result;
    product_request = ProductRequest{};
    // Only this slot is replaced for each test, because the report of an empty slot is made
    // through it. The other slots keep what the table held until a test changes them.
    bridge::delegates.slots[kTavrineCreateProductException] = reinterpret_cast<void*>(&create_product_exception);
  }
  void TearDown() override {
    bridge::delegates = saved;
    plan = Plan{};
  }
};

// These four addresses are invented and distinct. They may be passed to fakes that only record
// pointers, but nothing may dereference them; distinct values make swapped arguments visible.
Class kClass = reinterpret_cast<Class>(0x1010);
SEL kSelector = reinterpret_cast<SEL>(0x2020);
id kNative = reinterpret_cast<id>(0x3030);
void* kRecord = reinterpret_cast<void*>(0x4040);
// A real variable, since the test checks that its address reaches the slot unchanged.
VexaGCHandle peer_word;

// One wrapper: its slot, the name it reports when that slot is empty (null:
// the slot is not tested), the fake for the slot, the call and what the
// slot must see and the wrapper must answer. `R` stands for the planned
// result object, `A` for the argument object, `T` for the type object.
enum Placeholder : uintptr_t { A = 0xA11A, R = 0xA22A, T = 0xA33A };
struct WrapperCase {
  // Used as the trace label, so a failure inside the loops names its row.
  const char* wrapper;
  TavrineDelegateSlot slot;
  const char* empty_name;
  void* fake;
  // Everything is brought to one word so that a single loop can compare it. Wrappers returning
  // void use the comma operator to run the call and then yield 0.
  std::function<uintptr_t(VexaObject* argument, VexaObject* type, VexaGCHandle* exception)> call;
  // Listed in the slot's order, which can differ from the wrapper's, and without the exception
  // word.
  std::vector<uintptr_t> expected_args;
  uintptr_t expected_result;
};

// Three tests walk this table: one for arguments and results, one for exceptions and one for empty
// slots. A row added here is covered by each that applies. For example, tavrine_is_parameter_out
// is called with the argument object and 4, its fake records `{A, 4}` and answers true, and the
// row expects 1.
std::vector<WrapperCase> wrapper_cases() {
  return {
      {"tavrine_gc_collect", kTavrineGcCollect, nullptr, fake_of<void>(),
       [](VexaObject*, VexaObject*, VexaGCHandle* e) { return tavrine_gc_collect(e), uintptr_t{0}; }, {}, 0},
      {"tavrine_register_assembly", kTavrineRegisterAssembly, "register_assembly", fake_of<void, H>(),
       [](VexaObject* a, VexaObject*, VexaGCHandle* e) { return tavrine_register_assembly(a, e), uintptr_t{0}; },
       {A}, 0},
      {"tavrine_register_entry_assembly", kTavrineRegisterEntryAssembly, "register_entry_assembly",
       fake_of<void, H>(),
       [](VexaObject* a, VexaObject*, VexaGCHandle* e) { return tavrine_register_entry_assembly(a, e), uintptr_t{0}; },
       {A}, 0},
      {"tavrine_get_class", kTavrineGetClass, nullptr, fake_of<H, Class>(),
       [](VexaObject*, VexaObject*, VexaGCHandle* e) { return word(tavrine_get_class(kClass, e)); },
       {word(kClass)}, R},
      {"tavrine_get_selector", kTavrineGetSelector, nullptr, fake_of<H, SEL>(),
       [](VexaObject*, VexaObject*, VexaGCHandle* e) { return word(tavrine_get_selector(kSelector, e)); },
       {word(kSelector)}, R},
      {"tavrine_get_method_for_selector", kTavrineGetMethodForSelector, "get_method_for_selector",
       fake_of<void, Class, SEL, int32_t, void*>(),
       [](VexaObject*, VexaObject*, VexaGCHandle* e) {
         // The bool `true` travels as a 32-bit integer, hence the 1 among the expected arguments.
         return tavrine_get_method_for_selector(kClass, kSelector, true, kRecord, e), uintptr_t{0};
       },
       {word(kClass), word(kSelector), 1, word(kRecord)}, 0},
      {"tavrine_has_nsobject", kTavrineHasNSObject, nullptr, fake_of<bool, id>(),
       [](VexaObject*, VexaObject*, VexaGCHandle* e) { return uintptr_t{tavrine_has_nsobject(kNative, e)}; },
       {word(kNative)}, 1},
      {"tavrine_get_handle_for_inativeobject", kTavrineGetHandleForINativeObject, nullptr, fake_of<void*, H>(),
       [](VexaObject* a, VexaObject*, VexaGCHandle* e) { return word(tavrine_get_handle_for_inativeobject(a, e)); },
       {A}, 0x5150},
      {"tavrine_unregister_nsobject", kTavrineUnregisterNSObject, nullptr, fake_of<void, void*, uint32_t>(),
       [](VexaObject*, VexaObject*, VexaGCHandle* e) {
         // 77 is not a live handle. The fake declares this parameter as `uint32_t` and not `H`, so
         // it is recorded as a number and never resolved.
         return tavrine_unregister_nsobject(kNative, reinterpret_cast<VexaGCHandle>(uintptr_t{77}), e), uintptr_t{0};
       },
       {word(kNative), 77}, 0},
      {"tavrine_get_inative_object_dynamic", kTavrineGetINativeObject, nullptr, fake_of<H, void*, bool, H>(),
       [](VexaObject*, VexaObject* t, VexaGCHandle* e) {
         return word(tavrine_get_inative_object_dynamic(kRecord, false, t, e));
       },
       {word(kRecord), 0, T}, R},
      {"tavrine_dispose", kTavrineDispose, nullptr, fake_of<void, H>(),
       [](VexaObject* a, VexaObject*, VexaGCHandle* e) { return tavrine_dispose(a, e), uintptr_t{0}; }, {A}, 0},
      {"tavrine_is_parameter_transient", kTavrineIsParameterTransient, "is_parameter_transient",
       fake_of<bool, H, uint32_t>(),
       [](VexaObject* a, VexaObject*, VexaGCHandle* e) { return uintptr_t{tavrine_is_parameter_transient(a, 3, e)}; },
       {A, 3}, 1},
      {"tavrine_is_parameter_out", kTavrineIsParameterOut, "is_parameter_out", fake_of<bool, H, uint32_t>(),
       [](VexaObject* a, VexaObject*, VexaGCHandle* e) { return uintptr_t{tavrine_is_parameter_out(a, 4, e)}; },
       {A, 4}, 1},
      {"tavrine_get_method_and_object_for_selector", kTavrineGetMethodAndObjectForSelector,
       "get_method_and_object_for_selector", fake_of<void, Class, SEL, int32_t, id, VexaGCHandle*, void*>(),
       [](VexaObject*, VexaObject*, VexaGCHandle* e) {
         // The peer's word is passed as an address and compared as one; the fake neither reads nor
         // fills it.
         return tavrine_get_method_and_object_for_selector(kClass, kSelector, false, kNative, &peer_word, kRecord, e),
                uintptr_t{0};
       },
       {word(kClass), word(kSelector), 0, word(kNative), word(&peer_word), word(kRecord)}, 0},
      {"tavrine_convert_smart_enum_to_nsstring", kTavrineConvertSmartEnumToNSString, "convert_smart_enum_to_nsstring",
       fake_of<id, H>(),
       [](VexaObject* a, VexaObject*, VexaGCHandle* e) { return word(tavrine_convert_smart_enum_to_nsstring(a, e)); },
       {A}, 0x5150},
      {"tavrine_convert_nsstring_to_smart_enum", kTavrineConvertNSStringToSmartEnum, "convert_nsstring_to_smart_enum",
       fake_of<H, id, H>(),
       [](VexaObject*, VexaObject* t, VexaGCHandle* e) {
         return word(tavrine_convert_nsstring_to_smart_enum(kNative, t, e));
       },
       {word(kNative), T}, R},
      {"tavrine_create_runtime_exception", kTavrineCreateRuntimeException, nullptr, fake_of<H, int32_t, const char*>(),
       [](VexaObject*, VexaObject*, VexaGCHandle* e) {
         // This wrapper hands its result back as a handle where others return the object, so the
         // row resolves and frees it before the comparison.
         return word(take(tavrine_create_runtime_exception(8001, "message", e)));
       },
       {8001, 0 /* the message pointer, not compared */}, R},
      {"tavrine_retain_nativeobject", kTavrineRetainNativeObject, nullptr, fake_of<void, H>(),
       [](VexaObject* a, VexaObject*, VexaGCHandle* e) { return tavrine_retain_nativeobject(a, e), uintptr_t{0}; },
       {A}, 0},
      {"tavrine_attempt_retain_nsobject", kTavrineAttemptRetainNSObject, nullptr, fake_of<bool, H>(),
       [](VexaObject* a, VexaObject*, VexaGCHandle* e) { return uintptr_t{tavrine_attempt_retain_nsobject(a, e)}; },
       {A}, 1},
  };
}

TEST_F(Slots, EachWrapperPassesItsArgumentsAndReturnsItsResult) {
  for (const WrapperCase& c : wrapper_cases()) {
    SCOPED_TRACE(c.wrapper);
    // Each row fills its own slot just before the call, so rows do not depend on their order in
    // the table.
    bridge::delegates.slots[c.slot] = c.fake;
    plan.called = false;
    plan.args.clear();
    // Starts as a non-null value that is no handle. The fakes do not write the word when no
    // exception is planned, so finding null afterwards means that the wrapper cleared it.
    VexaGCHandle exception = reinterpret_cast<VexaGCHandle>(uintptr_t{0xdead});
    uintptr_t got = c.call(argument, type, &exception);
    EXPECT_TRUE(plan.called);
    EXPECT_EQ(exception, nullptr);
    std::vector<uintptr_t> expected;
    // Placeholders are replaced only now because the objects are created in SetUp, while the table
    // is built without access to them. Any other value is compared as it stands.
    for (uintptr_t e : c.expected_args)
      expected.push_back(e == A ? word(argument) : e == T ? word(type) : e);
    // The message pointer may differ from the literal's address, so it is blanked to match the 0
    // in the row. The size check keeps the index valid if the fake was not called and recorded
    // nothing.
    if (c.slot == kTavrineCreateRuntimeException && plan.args.size() == 2) plan.args[1] = 0;
    EXPECT_EQ(plan.args, expected);
    EXPECT_EQ(got, c.expected_result == R ? word(result) : c.expected_result);
  }
}

TEST_F(Slots, EachWrapperHandsACaughtExceptionToItsCaller) {
  // Set once for the whole loop: each fake makes a fresh handle to the same object, so freeing the
  // handle in one row does not disturb the next.
  plan.exception = thrown;
  for (const WrapperCase& c : wrapper_cases()) {
    SCOPED_TRACE(c.wrapper);
    bridge::delegates.slots[c.slot] = c.fake;
    VexaGCHandle exception = nullptr;
    c.call(argument, type, &exception);
    // An ASSERT, because take would otherwise be given a null handle.
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(take(exception), thrown);
  }
}

TEST_F(Slots, AnEmptyTestedSlotReportsLinkedAwayWithoutACall) {
  for (const WrapperCase& c : wrapper_cases()) {
    // Rows without a name have no check for an empty slot in their wrapper, so clearing theirs
    // would not lead to a report.
    if (!c.empty_name) continue;
    SCOPED_TRACE(c.wrapper);
    bridge::delegates.slots[c.slot] = nullptr;
    // Cleared for each row, so a code and message left by the row before cannot satisfy the checks
    // below.
    product_request = ProductRequest{};
    plan.called = false;
    VexaGCHandle exception = nullptr;
    uintptr_t got = c.call(argument, type, &exception);
    EXPECT_FALSE(plan.called);
    // The wrapper yields zero whatever its return type: false, null or, for void, the 0 supplied
    // by the row.
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(product_request.code, 8028);
    EXPECT_EQ(product_request.message, std::string("The runtime function ") + c.empty_name + " has been linked away.");
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(take(exception), product_exception);
  }
}

// The helpers over the wrappers.

TEST_F(Slots, FullNamesComeFromManagedCodeAsTheCallerFreesThem) {
  bridge::delegates.slots[kTavrineTypeGetFullName] = fake_of<char*, H>();
  VexaClass* plain = binding_class("CallbackTests", "Plain");
  VexaGCHandle exception = nullptr;
  // Both entry points, by class and by type, end in the same slot with the same reflection object,
  // which is why the expected argument is identical. Each returned string is a separate allocation
  // and is freed separately.
  char* by_class = tavrine_class_get_full_name(plain, &exception);
  EXPECT_EQ(plan.args, std::vector<uintptr_t>{word(type)});
  char* by_type = tavrine_type_get_full_name(vexa_class_get_type(plain), &exception);
  EXPECT_EQ(plan.args, std::vector<uintptr_t>{word(type)});
  EXPECT_STREQ(by_class, "Tests.Answer");
  EXPECT_STREQ(by_type, "Tests.Answer");
  EXPECT_EQ(exception, nullptr);
  free(by_class);
  free(by_type);
}

TEST_F(Slots, NewPeersAreAskedForWithTheClassTypeAndFlagsTwo) {
  bridge::delegates.slots[kTavrineCreateNSObject] = fake_of<H, H, void*, int32_t>();
  VexaGCHandle exception = nullptr;
  // The slot's order differs from the helper's: the type object comes first, then the native
  // pointer, then the flags, which the helper adds itself.
  EXPECT_EQ(tavrine_new_nsobject(kRecord, binding_class("CallbackTests", "Plain"), &exception), result);
  EXPECT_EQ(plan.args, (std::vector<uintptr_t>{word(type), word(kRecord), 2}));
  EXPECT_EQ(exception, nullptr);
}

TEST_F(Slots, MethodsForTokensAreReadFromTheReflectionObject) {
  VexaMethod* describe =
      vexa_class_get_method_from_name(binding_class("CallbackTests", "Signatures"), "Describe", 3);
  ASSERT_NE(describe, nullptr);
  {
    ManagedScope scope;
    // Here the planned answer is a reflection object wrapping `describe`. The helper has to unwrap
    // it to get back to the same method pointer.
    plan.result = vexa_method_get_object(vexa_get_root_domain(), describe, nullptr);
  }
  // The object is held as a raw address in the plan across several calls, so it is pinned to keep
  // that address valid. The handle is freed at the end of the test.
  VexaGCHandle pin = vexa_gchandle_new(plan.result, true);
  bridge::delegates.slots[kTavrineGetMethodFromToken] = fake_of<H, uint32_t>();
  VexaGCHandle exception = nullptr;
  EXPECT_EQ(tavrine_get_managed_method_for_token(0x06000042, &exception), describe);
  EXPECT_EQ(plan.args, std::vector<uintptr_t>{0x06000042});
  EXPECT_EQ(exception, nullptr);
  EXPECT_EQ(tavrine_get_reflection_method_method(plan.result), describe);

  plan.exception = thrown;  // a method with an exception is no answer
  EXPECT_EQ(tavrine_get_managed_method_for_token(0x06000042, &exception), nullptr);
  EXPECT_EQ(take(exception), thrown);
  plan.exception = nullptr;
  plan.result = nullptr;
  EXPECT_EQ(tavrine_get_managed_method_for_token(0x06000042, &exception), nullptr);
  // The word still held the handle freed a few lines above, so null here shows that the helper
  // clears it even when managed code answers with no method.
  EXPECT_EQ(exception, nullptr);
  vexa_gchandle_free(pin);
}

TEST_F(Slots, HandlesOfManagedObjectsByKindOfClass) {
  // The test needs classes from the binding in the well-known table, so it changes two fields in a
  // copy and puts the earlier table back as its last step.
  TavrineWellKnownClasses saved_classes = *tavrine_well_known_classes();
  TavrineWellKnownClasses classes = saved_classes;
  classes.nsobject = binding_class("Foundation", "NSObject");
  classes.inativeobject = binding_class("ObjCRuntime", "INativeObject");
  tavrine_set_well_known_classes(&classes);

  // Decimal derives from NSObject, so its native handle lies in the object itself. The next
  // statement writes it there directly, at the offset the runtime reads.
  VexaObject* peer = pinned_object(binding_class("CallbackTests", "Decimal"));
  *reinterpret_cast<void**>(reinterpret_cast<char*>(peer) + kTavrinePeerHandleOffset) = kRecord;
  // Native implements INativeObject without deriving from NSObject, so its handle can only be had
  // by asking managed code.
  VexaObject* native = pinned_object(binding_class("CallbackTests", "Native"));
  bridge::delegates.slots[kTavrineGetHandleForINativeObject] = fake_of<void*, H>();
  bridge::delegates.slots[kTavrineCreateRuntimeException] = fake_of<H, int32_t, const char*>();
  plan.result = product_exception;

  VexaGCHandle exception = nullptr;
  EXPECT_EQ(tavrine_get_handle(nullptr, &exception), nullptr);
  EXPECT_EQ(tavrine_get_handle(peer, &exception), kRecord);
  // Neither null nor an NSObject peer may reach managed code: null answers null, and a peer's
  // handle is read straight from its memory.
  EXPECT_FALSE(plan.called);
  EXPECT_EQ(tavrine_get_handle(native, &exception), reinterpret_cast<void*>(0x5150));
  EXPECT_EQ(plan.args, std::vector<uintptr_t>{word(native)});
  EXPECT_EQ(exception, nullptr);

  // Neither kind: runtime exception 8039 naming the class.
  bridge::delegates.slots[kTavrineCreateRuntimeException] = reinterpret_cast<void*>(
      +[](int32_t code, const char* message, void**) -> uint32_t {
        product_request = {code, message};
        return tavrine_gchandle_new(product_exception, false);
      });
  EXPECT_EQ(tavrine_get_handle(argument, &exception), nullptr);
  EXPECT_EQ(product_request.code, 8039);
  EXPECT_EQ(product_request.message,
            "Unable to marshal from CallbackTests.Plain to an Objective-C object. The managed class must either "
            "inherit from NSObject or implement INativeObject.");
  ASSERT_NE(exception, nullptr);
  EXPECT_EQ(take(exception), product_exception);

  // An exception thrown while creating it takes its place.
  plan.exception = thrown;
  bridge::delegates.slots[kTavrineCreateRuntimeException] = fake_of<H, int32_t, const char*>();
  // The fake both throws and returns a handle to an exception object. The caller must receive the
  // thrown one, and the result is still null.
  EXPECT_EQ(tavrine_get_handle(argument, &exception), nullptr);
  EXPECT_EQ(take(exception), thrown);
  tavrine_set_well_known_classes(&saved_classes);
}

// A native object whose tavrineGetGCHandle answers `native_peer_handle`.
VexaGCHandle native_peer_handle;
// Both the class and its single instance are function-local statics: a class name can be
// registered only once per process, and later calls return the same object. What changes between
// cases is the global that its method returns.
id native_with_peer() {
  static Class cls = [] {
    Class c = objc_allocateClassPair(objc_getClass("NSObject"), "CallbackTestsNative", 0);
    // The encoding says that the method returns a pointer, has 16 bytes of arguments, and takes
    // the receiver at 0 and the selector at 8.
    class_addMethod(c, sel_registerName("tavrineGetGCHandle"),
                    reinterpret_cast<IMP>(+[](id, SEL) { return native_peer_handle; }), "^v16@0:8");
    objc_registerClassPair(c);
    return c;
  }();
  static id object = class_createInstance(cls, 0);
  return object;
}

TEST_F(Slots, PeersOfAWantedTypeAreReusedOrAskedFor) {
  tavrine_identity_classes_init();
  VexaType* decimal = vexa_class_get_type(binding_class("CallbackTests", "Decimal"));
  VexaObject* decimal_type;
  {
    ManagedScope scope;
    decimal_type = vexa_type_get_object(vexa_get_root_domain(), decimal);
  }
  // The generic fake does not fit because this slot has an extra output, `created`, which must be
  // written and not just recorded.
  bridge::delegates.slots[kTavrineGetNSObjectWithType] =
      reinterpret_cast<void*>(+[](void* pointer, uint32_t type_handle, int32_t* created, void**) -> uint32_t {
        plan.called = true;
        plan.args = {word(pointer), word(tavrine_gchandle_get_target(type_handle))};
        *created = plan.created;
        return tavrine_gchandle_new(plan.result, false);
      });
  id native = native_with_peer();
  VexaObject* decimal_peer = pinned_object(binding_class("CallbackTests", "Decimal"));
  struct Case {
    const char* what;
    // The peer the native object reports before the call; null means that it has none.
    VexaObject* present_peer;
    int32_t managed_created;
    // Whether managed code must be called. It is not when the present peer already has the wanted
    // type, and then `created` has to be 0.
    bool asks;
    VexaObject* expected;
  } cases[] = {
      {"no peer yet: managed code makes one", nullptr, 1, true, result},
      {"a peer of the wanted type is reused", decimal_peer, 0, false, decimal_peer},
      {"a peer of an unrelated type: managed code is asked", argument, 1, true, result},
      {"managed code finds one it had", argument, 0, true, result},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fake native method reads this global, so it must be set before the lookup. A new handle
    // is made for each case and freed at the end of the iteration.
    native_peer_handle = c.present_peer ? vexa_gchandle_new(c.present_peer, false) : nullptr;
    plan.called = false;
    plan.created = c.managed_created;
    // 7 is neither of the values a case expects, so a lookup that forgets to write its output is
    // noticed, including on the path that reuses a peer.
    int32_t created = 7;
    VexaGCHandle exception = nullptr;
    EXPECT_EQ(tavrine_get_nsobject_with_type_for_ptr_created(native, false, decimal, &created, &exception), c.expected);
    EXPECT_EQ(created, c.asks ? c.managed_created : 0);
    EXPECT_EQ(plan.called, c.asks);
    // Arguments are compared only if the slot was called; otherwise the plan still holds those of
    // an earlier case.
    if (c.asks) {
      EXPECT_EQ(plan.args, (std::vector<uintptr_t>{word(native), word(decimal_type)}));
    }
    // The variant without the `created` output has to find the same object, whether by reuse or by
    // asking again.
    EXPECT_EQ(tavrine_get_nsobject_with_type_for_ptr(native, false, decimal, &exception), c.expected);
    EXPECT_EQ(exception, nullptr);
    if (native_peer_handle) vexa_gchandle_free(native_peer_handle);
  }
  native_peer_handle = nullptr;
  int32_t created = 7;
  VexaGCHandle exception = nullptr;
  plan.called = false;
  // A null native pointer answers null without consulting managed code, and `created` is still set
  // to 0.
  EXPECT_EQ(tavrine_get_nsobject_with_type_for_ptr_created(nullptr, false, decimal, &created, &exception), nullptr);
  EXPECT_EQ(created, 0);
  EXPECT_FALSE(plan.called);
}

// Lookups with no callback.

TEST(CallbackHelpers, ParameterTypesByIndex) {
  VexaMethod* describe =
      vexa_class_get_method_from_name(binding_class("CallbackTests", "Signatures"), "Describe", 3);
  ASSERT_NE(describe, nullptr);
  // Index -1 means the return type, here String, and 0 to 2 are the parameters. Anything outside
  // that range gives null, including the most negative integer, where a careless negation or
  // offset would overflow.
  struct Case {
    int32_t index;
    VexaClass* expected;
  } cases[] = {
      {-1, vexa_get_string_class()}, {0, vexa_defaults.int32_class}, {1, vexa_defaults.double_class},
      {-2, nullptr},                 {3, nullptr},                {INT32_MIN, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    VexaType* type = tavrine_get_parameter_type(describe, c.index);
    EXPECT_EQ(type ? vexa_class_from_vexa_type(type) : nullptr, c.expected);
  }
  // The third parameter is a nullable int, so the test must report int as its element class.
  VexaClass* nullable = vexa_class_from_vexa_type(tavrine_get_parameter_type(describe, 2));
  VexaClass* element = nullptr;
  EXPECT_TRUE(tavrine_is_class_nullable(nullable, &element));
  EXPECT_EQ(element, vexa_defaults.int32_class);
  // The element output is optional, so a caller that only wants the answer may pass null.
  EXPECT_TRUE(tavrine_is_class_nullable(nullable, nullptr));
  element = nullptr;
  EXPECT_FALSE(tavrine_is_class_nullable(vexa_defaults.int32_class, &element));
  // For a class that is not nullable the output is left as it was.
  EXPECT_EQ(element, nullptr);

  VexaMethodSignature* signature = vexa_method_signature(describe);
  tavrine_bridge_free_vexa_signature(&signature);
  // Releasing a signature clears the caller's pointer, yet the method can still supply its
  // signature afterwards. The caller must therefore use its own variable no further but may ask
  // the method again.
  EXPECT_EQ(signature, nullptr);
  EXPECT_NE(vexa_method_signature(describe), nullptr);
}

// Registration data as managed code lays it out: the pairs' address at 40,
// their count at 80.
struct RegistrationData {
  // Aligned to 8 so that the pointer at offset 40 is properly aligned for code that reads it as
  // one. The remaining bytes are zero.
  alignas(8) char bytes[96] = {};
  RegistrationData(const void* pairs, int32_t count) {
    // The address is stored, not the pairs, so the array must outlive this object.
    memcpy(bytes + 40, &pairs, sizeof pairs);
    memcpy(bytes + 80, &count, sizeof count);
  }
};

TEST(CallbackHelpers, ProtocolWrapperLookup) {
  // Each pair is a protocol token followed by its wrapper token, ascending by the first as
  // unsigned numbers. 0x80000001 follows 0x7FFFFFFF here but would be negative, and so out of
  // order, in a signed comparison.
  const uint32_t pairs[][2] = {{0x02000003, 0x02000010}, {0x02000007, 0x02000011}, {0x7FFFFFFF, 0x02000012},
                               {0x80000001, 0x02000013}, {0xFFFFFFFE, 0x02000014}};
  RegistrationData data(pairs, 5);
  // A count of 5 with no array: the lookup must notice the null address and answer "not found"
  // without relying on the count.
  RegistrationData no_pairs(nullptr, 5);
  RegistrationData empty(pairs, 0);
  struct Case {
    const char* what;
    void* registration;
    // 0xFFFFFFFF is the answer for a token that is not found, for whatever reason: absent from the
    // pairs, no pairs or no registration data.
    uint32_t token, expected;
  } cases[] = {
      {"first", &data, 0x02000003, 0x02000010},
      {"middle", &data, 0x7FFFFFFF, 0x02000012},
      {"above the signed range", &data, 0x80000001, 0x02000013},
      {"last", &data, 0xFFFFFFFE, 0x02000014},
      {"absent between", &data, 0x02000005, 0xFFFFFFFF},
      {"absent below", &data, 0x00000001, 0xFFFFFFFF},
      {"absent above", &data, 0xFFFFFFFF, 0xFFFFFFFF},
      {"no registration data", nullptr, 0x02000003, 0xFFFFFFFF},
      {"no pair array", &no_pairs, 0x02000003, 0xFFFFFFFF},
      {"no pairs", &empty, 0x02000003, 0xFFFFFFFF},
  };
  // The options are process-wide, so the earlier pointer is put back after the loop; the data
  // objects live only as long as this test.
  void* saved = bridge::options.registration_data;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bridge::options.registration_data = c.registration;
    EXPECT_EQ(tavrine_find_protocol_wrapper_type(c.token), c.expected);
  }
  bridge::options.registration_data = saved;
}

TEST(CallbackHelpers, SystemExceptionsCarryTheMessage) {
  ManagedScope scope;
  VexaObject* exception = tavrine_create_exception("went wrong");
  ASSERT_NE(exception, nullptr);
  VexaClass* klass = vexa_object_get_class(exception);
  EXPECT_STREQ(vexa_class_get_namespace(klass), "System");
  EXPECT_STREQ(vexa_class_get_name(klass), "Exception");
}

// The class tests, with the well-known classes as bridge initialisation
// resolves them.
struct WellKnown : ThreadsafeDeathTest {
  TavrineWellKnownClasses saved = *tavrine_well_known_classes();
  // Starts with every field null, so a class not named in SetUp counts as missing.
  TavrineWellKnownClasses classes{};
  void SetUp() override {
    // The base fixture is set up first and torn down last, with the class table changed and
    // restored in between.
    ThreadsafeDeathTest::SetUp();
    classes.runtime = binding_class("ObjCRuntime", "Runtime");
    classes.inativeobject = binding_class("ObjCRuntime", "INativeObject");
    classes.nativehandle = binding_class("ObjCRuntime", "NativeHandle");
    classes.nsobject = binding_class("Foundation", "NSObject");
    classes.nsnumber = binding_class("Foundation", "NSNumber");
    classes.nsvalue = binding_class("Foundation", "NSValue");
    classes.nsstring = binding_class("Foundation", "NSString");
    tavrine_set_well_known_classes(&classes);
  }
  void TearDown() override {
    tavrine_set_well_known_classes(&saved);
    ThreadsafeDeathTest::TearDown();
  }
};

TEST_F(WellKnown, ClassTestsByClass) {
  using Test = bool (*)(VexaClass*);
  // One row per class test. The answers hold both yes and no cases, so a function that always
  // returns the same value fails.
  struct Row {
    const char* test;
    Test function;
    // Subclasses count: Decimal answers yes as an NSNumber, and NSNumber yes as an NSValue.
    // Interfaces count for the INativeObject test, as with Native.
    std::vector<std::pair<const char*, bool>> answers;  // "ns.name" of the binding or "corlib:name"
  };
  const Row rows[] = {
      {"nsobject", tavrine_is_class_nsobject,
       {{"Foundation.NSObject", true}, {"CallbackTests.Decimal", true}, {"CallbackTests.Native", false},
        {"ObjCRuntime.INativeObject", false}}},
      {"inativeobject", tavrine_is_class_inativeobject,
       {{"ObjCRuntime.INativeObject", true}, {"Foundation.NSObject", true}, {"CallbackTests.Native", true},
        {"CallbackTests.Decimal", true}, {"CallbackTests.Plain", false}}},
      {"nativehandle", tavrine_is_class_nativehandle,
       {{"ObjCRuntime.NativeHandle", true}, {"Foundation.NSObject", false}}},
      {"nsnumber", tavrine_is_class_nsnumber,
       {{"Foundation.NSNumber", true}, {"CallbackTests.Decimal", true}, {"Foundation.NSValue", false}}},
      {"nsvalue", tavrine_is_class_nsvalue,
       {{"Foundation.NSValue", true}, {"Foundation.NSNumber", true}, {"Foundation.NSString", false}}},
      {"nsstring", tavrine_is_class_nsstring,
       {{"Foundation.NSString", true}, {"Foundation.NSObject", false}, {"corlib:String", false}}},
      {"array", tavrine_is_class_array, {{"corlib:Array", true}, {"corlib:String", false}}},
      {"intptr", tavrine_is_class_intptr, {{"corlib:IntPtr", true}, {"ObjCRuntime.NativeHandle", false}}},
      {"string", tavrine_is_class_string, {{"corlib:String", true}, {"Foundation.NSString", false}}},
  };
  // Names beginning with "corlib:" are looked up in the System namespace of the core library,
  // using what follows the 7-character prefix. Others are split at the first dot,
  // `Foundation.NSNumber` giving `Foundation` and `NSNumber`, so a namespace that itself contains
  // a dot would not work here.
  auto lookup = [](const std::string& name) -> VexaClass* {
    if (name.rfind("corlib:", 0) == 0)
      return vexa_class_from_name(vexa_get_corlib(), "System", name.substr(7).c_str());
    size_t dot = name.find('.');
    return binding_class(name.substr(0, dot).c_str(), name.substr(dot + 1).c_str());
  };
  for (const Row& row : rows) {
    for (const auto& [name, expected] : row.answers) {
      SCOPED_TRACE(std::string(row.test) + " of " + name);
      VexaClass* klass = lookup(name);
      // Stops before a null class could reach the function under test.
      ASSERT_NE(klass, nullptr);
      EXPECT_EQ(row.function(klass), expected);
    }
  }
  // The getters return what was registered in SetUp: the class itself for NSObject, and the type
  // of the class for NSNumber and NSValue.
  EXPECT_EQ(tavrine_get_nsobject_class(), classes.nsobject);
  EXPECT_EQ(tavrine_get_nsnumber_type(), vexa_class_get_type(classes.nsnumber));
  EXPECT_EQ(tavrine_get_nsvalue_type(), vexa_class_get_type(classes.nsvalue));
}

// With these two fields null the tests answer false and the process goes on. Decimal answers true
// to the nsnumber test while the field is set, so here the missing class alone makes the
// difference.
TEST_F(WellKnown, RemovedOptionalClassesAnswerFalse) {
  classes.nsnumber = nullptr;
  classes.nsvalue = nullptr;
  tavrine_set_well_known_classes(&classes);
  EXPECT_FALSE(tavrine_is_class_nsnumber(binding_class("CallbackTests", "Decimal")));
  EXPECT_FALSE(tavrine_is_class_nsvalue(binding_class("CallbackTests", "Decimal")));
}

TEST_F(WellKnown, RemovedRequiredClassesStopTheProcess) {
  struct Case {
    const char* full_name;
    // A pointer to the member, so that one loop can clear a different field in each case.
    VexaClass* TavrineWellKnownClasses::*field;
    // The string class serves as an argument because it is certain to exist. The lookup has to
    // stop on the missing entry whatever class it is asked about. NSNumber and NSValue appear only
    // through their type getters, which need the class, while the class tests treat both as
    // optional.
    std::function<void()> use;
  } cases[] = {
      {"Foundation.NSString", &TavrineWellKnownClasses::nsstring,
       [] { tavrine_is_class_nsstring(vexa_get_string_class()); }},
      {"Foundation.NSObject", &TavrineWellKnownClasses::nsobject,
       [] { tavrine_is_class_nsobject(vexa_get_string_class()); }},
      {"Foundation.NSObject", &TavrineWellKnownClasses::nsobject, [] { tavrine_get_nsobject_class(); }},
      {"ObjCRuntime.INativeObject", &TavrineWellKnownClasses::inativeobject,
       [] { tavrine_is_class_inativeobject(vexa_get_string_class()); }},
      {"ObjCRuntime.NativeHandle", &TavrineWellKnownClasses::nativehandle,
       [] { tavrine_is_class_nativehandle(vexa_get_string_class()); }},
      {"Foundation.NSNumber", &TavrineWellKnownClasses::nsnumber, [] { tavrine_get_nsnumber_type(); }},
      {"Foundation.NSValue", &TavrineWellKnownClasses::nsvalue, [] { tavrine_get_nsvalue_type(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full_name);
    // A fresh copy of the full table for each case, so exactly one class is missing and the
    // message can only name that one.
    TavrineWellKnownClasses without = classes;
    without.*c.field = nullptr;
    // The incomplete table is installed inside the death statement and so only in the child
    // process; the parent keeps the complete one for the next case.
    EXPECT_DEATH(
        {
          tavrine_set_well_known_classes(&without);
          c.use();
        },
        std::string("Internal consistency error, please file a bug.*can't get the ") + c.full_name +
            " class because it's been linked away");
  }
}

}  // namespace

// The memory-warning observer. Its slot is filled with what the managed half
// does there: a collection.
namespace {
namespace memory_warning {

// Counts how often observers asked for a collection, separately from the collector's own count,
// which other collections may raise too.
int asked = 0;

// Has the signature of the collection slot: no arguments but the exception word, which it clears
// to report success.
void collect(void** exception) {
  ++asked;
  ManagedScope scope;
  vexa_gc_collect(0);
  *exception = nullptr;
}

id center() {
  // objc_msgSend has to be called through a pointer of the method's exact type, so that arguments
  // and result are passed as the method expects.
  return reinterpret_cast<id (*)(id, SEL)>(objc_msgSend)(reinterpret_cast<id>(objc_getClass("NSNotificationCenter")),
                                                        sel_registerName("defaultCenter"));
}

// The notification centre delivers to its observers before this returns, so the counters can be
// checked on the next line. The sender is nil.
void post_warning() {
  reinterpret_cast<void (*)(id, SEL, id, id)>(objc_msgSend)(center(), sel_registerName("postNotificationName:object:"),
                                                           UIApplicationDidReceiveMemoryWarningNotification, id{});
}

// Puts the table back as it was, however the test ends.
struct SavedSlots {
  TavrineDelegates saved = bridge::delegates;
  ~SavedSlots() { bridge::delegates = saved; }
};

TEST(MemoryWarning, AWarningCollectsWhileTheObserverObserves) {
  SavedSlots slots;
  bridge::delegates.slots[kTavrineGcCollect] = reinterpret_cast<void*>(&collect);
  // The counter is global, so it is cleared in case the test is repeated in one process.
  asked = 0;
  // The observers belong to this pool, which is what later lets the test release the second one
  // just by popping it.
  void* pool = objc_autoreleasePoolPush();
  // Two observers, one for each way of ending: the first is removed from the centre explicitly,
  // the second only goes away with its pool.
  id removed = tavrine_create_gc_support();
  id drained = tavrine_create_gc_support();
  ASSERT_TRUE(removed && drained);
  const int before = vexa_gc_collection_count(0);
  post_warning();
  EXPECT_EQ(asked, 2);
  // At least two more, not exactly two, since the collector may also run on its own between the
  // two readings.
  EXPECT_GE(vexa_gc_collection_count(0), before + 2);
  // Removed from the centre: one observer is left.
  reinterpret_cast<void (*)(id, SEL, id)>(objc_msgSend)(center(), sel_registerName("removeObserver:"), removed);
  post_warning();
  // 2 from the first warning plus 1 from the observer still registered.
  EXPECT_EQ(asked, 3);
  // Gone with its pool: none is left, and the centre sends to no freed object.
  objc_autoreleasePoolPop(pool);
  post_warning();
  // Unchanged at 3: releasing an observer has to end its registration as well, or the centre would
  // message a freed object.
  EXPECT_EQ(asked, 3);
}

}  // namespace memory_warning
}  // namespace
