// Runtime invoke through the fake engine (Nullable and by-reference arguments
// of the public form, exceptions and errors), virtual resolution across
// overrides and variant interfaces, delegates and parameterless construction.
#include "metadata/objects/runtime-invoke.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/types/runtime-callbacks.h"
#include "object-fixture.h"
#include "recording-collector.h"
#include "tests/support/fake-engine.h"
#include "typesystem-fixture.h"

namespace {

namespace fcs = recording_collector;

VexaClass* inv(const char* name) { return ts_test::find(ts_test::fixture("Invoke.dll"), name); }

// The default of -1 matches without regard to the parameter count: Plain, which takes one
// argument, is found with 1 and with -1. The lookup error is dropped, so a failure shows only as a
// null result.
VexaMethod* method(VexaClass* klass, const char* name, int params = -1) {
  VexaError error;
  VexaMethod* m = vexa_class_get_method_from_name_checked(klass, name, params, 0, &error);
  vexa_error_cleanup(&error);
  return m;
}

VexaObject* box_int(int32_t v) { return vexa_value_box(vexa_defaults.int32_class, &v); }

// The boxed int a Nullable<int> buffer holds, as "null" or its value.
std::string nullable_text(void* buf, VexaClass* nullable) {
  // buf points at the Nullable's raw fields, not at an object. Boxing yields a plain int box when
  // a value is present and null otherwise, so one null test tells the two states apart.
  VexaError error;
  VexaObject* boxed = vexa_nullable_box(buf, nullable, &error);
  vexa_error_cleanup(&error);
  return boxed ? std::to_string(*static_cast<int32_t*>(vexa_object_unbox(boxed))) : "null";
}

std::string boxed_text(void* arg) {
  return arg ? std::to_string(*static_cast<int32_t*>(vexa_object_unbox(static_cast<VexaObject*>(arg)))) : "null";
}

// The objects the calling thread's handle stack holds.
std::set<VexaObject*> handle_stack_objects() {
  // The scan takes a plain callback without captures, so the set travels as the data pointer.
  // Being a set, it counts an object once however many slots refer to it.
  std::set<VexaObject*> seen;
  vexa_handle_stack_scan(
      vexa_thread_handle_stack(nullptr),
      [](void** slot, void* data) {
        static_cast<std::set<VexaObject*>*>(data)->insert(static_cast<VexaObject*>(*slot));
      },
      &seen, false, false);
  return seen;
}

class RuntimeInvoke : public obj_test::HandleScopeTest {
 protected:
  void SetUp() override {
    HandleScopeTest::SetUp();
    ASSERT_NE(ts_test::fixture("Invoke.dll"), nullptr);
  }
  fake_engine::FakeEngine engine_;
};

// In the public form a Nullable argument travels as an object: a boxed int or null. The engine
// gets a pointer to an unboxed Nullable instead, and for the by-reference argument the outcome is
// put back into the caller's slot as an object. First case: r enters as null, the body stores 11,
// and params[3] ends as a box of 11. Second case: r enters as a boxed 9, the body clears it, and
// params[3] ends as null.
TEST_F(RuntimeInvoke, PublicFormPassesNullablesAndGivesBackByrefs) {
  VexaMethod* mixed = method(inv("Inv.Calls"), "Mixed", 5);
  ASSERT_NE(mixed, nullptr);
  VexaClass* nullable = vexa_class_from_vexa_type_internal(vexa_method_signature(mixed)->params[1]);
  ASSERT_TRUE(vexa_class_is_nullable(nullable));
  struct Case {
    VexaObject* n;  // by value: a boxed int or null
    VexaObject* r;  // by reference, before the call
    bool set_r;     // what the body stores into r
    std::string seen_n, seen_r, after_r;
  } cases[] = {
      {nullptr, nullptr, true, "null", "null", "11"},
      {box_int(5), box_int(9), false, "5", "9", "null"},
      {box_int(-1), nullptr, false, "-1", "null", "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seen_n + "/" + c.seen_r);
    int32_t byref_int = 0;
    VexaString* s = vexa_string_new("s");
    void* params[5] = {nullptr, c.n, s, c.r, &byref_int};
    int32_t a = 3;
    params[0] = &a;
    std::string seen_n, seen_r;
    bool held_by_handles = false;
    engine_.invoke = [&](VexaMethod*, void*, void** args, VexaObject**, VexaError*) -> VexaObject* {
      EXPECT_EQ(args[0], &a);
      EXPECT_EQ(args[2], s);
      EXPECT_EQ(args[4], &byref_int);
      seen_n = nullable_text(args[1], nullable);
      seen_r = nullable_text(args[3], nullable);
      // Both Nullable values live in pinned boxes that handles hold.
      std::set<VexaObject*> held = handle_stack_objects();
      // The flag is false until the hook runs, so the check after the call also fails when the
      // engine was never reached.
      held_by_handles = true;
      for (int i : {1, 3}) {
        // args[i] points at the Nullable's fields inside a box, which begin right after the object
        // header. Stepping back by the header's size gives the object that the handle stack and
        // the collector know.
        auto* box = reinterpret_cast<VexaObject*>(static_cast<char*>(args[i]) - sizeof(VexaObject));
        held_by_handles &= held.count(box) == 1;
        // The engine works with a raw pointer into the box, so the box must not move during the
        // call; the collector's record has to show a pinned allocation.
        bool pinned = false;
        for (const fcs::Alloc& alloc : fcs::allocations())
          pinned |= alloc.result == box && alloc.kind == fcs::AllocKind::Pinned;
        held_by_handles &= pinned;
      }
      int32_t eleven = 11;
      vexa_nullable_init_unboxed(args[3], c.set_r ? &eleven : nullptr, nullable);
      byref_int = 42;
      return nullptr;
    };
    VexaObject* exc = nullptr;
    vexa_runtime_invoke(mixed, nullptr, params, &exc);
    EXPECT_EQ(exc, nullptr);
    EXPECT_EQ(seen_n, c.seen_n);
    EXPECT_EQ(seen_r, c.seen_r);
    EXPECT_TRUE(held_by_handles);
    EXPECT_EQ(params[1], c.n);  // by value: the caller's array is untouched
    EXPECT_EQ(boxed_text(params[3]), c.after_r);
    EXPECT_EQ(byref_int, 42);
  }
}

// A body can end in three ways. With an exc slot, a thrown object arrives there and an engine
// error becomes an exception object; the handle form reports both through error. In either form
// the result is null unless the body returned normally.
TEST_F(RuntimeInvoke, ExceptionsAndErrors) {
  VexaMethod* plain = method(inv("Inv.Calls"), "Plain", 1);
  ASSERT_NE(plain, nullptr);
  int32_t a = 1;
  void* params[1] = {&a};
  VexaError error;
  VexaObject* thrown = *vexa_object_new_handle(vexa_defaults.exception_class, &error);
  enum class Outcome { Returns, Throws, Fails };
  for (Outcome outcome : {Outcome::Returns, Outcome::Throws, Outcome::Fails}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    VexaObject* returned = box_int(7);
    engine_.invoke = [&](VexaMethod* m, void*, void**, VexaObject** exc, VexaError* error) -> VexaObject* {
      // Turning an error into a NotSupportedException runs a constructor through this same hook.
      // Without this exit the constructor would take on the outcome too and fail in turn.
      if (m != plain) return nullptr;  // the exceptions' constructors
      if (outcome == Outcome::Throws) {
        if (exc)
          *exc = thrown;
        else
          vexa_error_set_exception_instance(error, thrown);
        return nullptr;
      }
      // There is no early return here: the body hands back an object along with the error, so the
      // null result expected below shows that an error outweighs a returned value.
      if (outcome == Outcome::Fails) vexa_error_set_not_supported(error, "no body");
      return returned;
    };
    VexaObject* exc = nullptr;
    VexaObject* result = vexa_runtime_invoke(plain, nullptr, params, &exc);
    EXPECT_EQ(result, outcome == Outcome::Fails ? nullptr : (outcome == Outcome::Returns ? returned : nullptr));
    if (outcome == Outcome::Throws) {
      EXPECT_EQ(exc, thrown);
    }
    if (outcome == Outcome::Fails) {
      ASSERT_NE(exc, nullptr);
      EXPECT_EQ(vexa_object_get_class(exc),
                vexa_class_load_from_name(vexa_defaults.corlib, "System", "NotSupportedException"));
    }

    // h is a real handle in all three rounds. When there is no result, the object it refers to is
    // null, not h itself, so it can be dereferenced.
    VexaObjectHandle h = vexa_runtime_try_invoke_handle(plain, nullptr, params, &error);
    EXPECT_EQ(*h, outcome == Outcome::Returns ? returned : nullptr);
    EXPECT_EQ(is_ok(&error), outcome == Outcome::Returns);
    VexaObject* converted = vexa_error_convert_to_exception(&error);
    if (outcome == Outcome::Throws) {
      EXPECT_EQ(converted, thrown);
    }
  }
}

// Each row asks which body runs when decl is called on klass. Puppy has to pick up Dog's Speak and
// Walk, the final method resolves to itself, and Eat stays with Animal because it takes no part in
// virtual dispatch. Source's Get must be found from the string form of the interface and also from
// the object form, which it reaches through variance.
TEST_F(RuntimeInvoke, VirtualResolution) {
  VexaClass* animal = inv("Inv.Animal");
  VexaClass* dog = inv("Inv.Dog");
  VexaClass* puppy = inv("Inv.Puppy");
  VexaClass* source = inv("Inv.Source");
  VexaClassField* out_object = vexa_class_get_field_from_name(inv("Inv.Calls"), "out_object");
  ASSERT_NE(out_object, nullptr);
  VexaClass* out_of_object = vexa_class_from_vexa_type_internal(out_object->type.load());
  VexaClass* out_of_string =
      vexa_class_from_vexa_type_internal(vexa_class_get_field_from_name(inv("Inv.Calls"), "out_string")->type.load());
  struct Case {
    VexaClass* klass;
    VexaMethod* decl;
    VexaMethod* impl;
  } cases[] = {
      {animal, method(animal, "Speak"), method(animal, "Speak")},
      {dog, method(animal, "Speak"), method(dog, "Speak")},
      {puppy, method(animal, "Speak"), method(dog, "Speak")},
      {puppy, method(animal, "Walk"), method(dog, "Walk")},
      {puppy, method(dog, "Walk"), method(dog, "Walk")},      // final
      {puppy, method(animal, "Eat"), method(animal, "Eat")},  // not virtual
      {source, method(out_of_string, "Get"), method(source, "Get")},
      {source, method(out_of_object, "Get"), method(source, "Get")},  // through variance
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.decl, nullptr);
    SCOPED_TRACE(std::string(vexa_class_get_name(c.klass)) + " " + c.decl->name);
    VexaError error;
    // Three entry points have to agree: by class, by object handle and by raw object pointer. The
    // last two start from an instance, so each row allocates one.
    EXPECT_EQ(vexa_class_get_virtual_method(c.klass, c.decl, &error), c.impl);
    EXPECT_TRUE(is_ok(&error));
    VexaObjectHandle obj = vexa_object_new_handle(c.klass, &error);
    EXPECT_EQ(vexa_object_handle_get_virtual_method(obj, c.decl, &error), c.impl);
    EXPECT_EQ(vexa_object_get_virtual_method_internal(*obj, c.decl), c.impl);
  }
}

struct DelegateInit {
  VexaObject* delegate;
  VexaObject* target;
  void* addr;
  VexaMethod* method;
};
// A global, because the callback's signature has no parameter for user data; each call overwrites
// the previous record.
DelegateInit last_init;
void record_init(VexaObject* delegate, VexaObject* target, void* addr, VexaMethod* method, VexaError*) {
  last_init = {delegate, target, addr, method};
}

TEST_F(RuntimeInvoke, Delegates) {
  VexaClass* handler = inv("Inv.Handler");
  VexaClass* none = inv("Inv.NoInvoke");
  EXPECT_EQ(vexa_get_delegate_invoke_internal(handler), method(handler, "Invoke"));
  EXPECT_EQ(vexa_get_delegate_begin_invoke_internal(handler), method(handler, "BeginInvoke"));
  EXPECT_EQ(vexa_get_delegate_end_invoke_internal(handler), method(handler, "EndInvoke"));
  // Guards the first comparison above against passing with null on both sides.
  EXPECT_NE(vexa_get_delegate_invoke_internal(handler), nullptr);
  EXPECT_EQ(vexa_get_delegate_invoke_internal(none), nullptr);
  EXPECT_EQ(vexa_get_delegate_begin_invoke_internal(none), nullptr);
  EXPECT_EQ(vexa_get_delegate_invoke_internal(nullptr), nullptr);

  VexaRuntimeCallbacks saved = *vexa_get_runtime_callbacks();
  VexaRuntimeCallbacks cbs = saved;
  cbs.init_delegate = record_init;
  vexa_install_callbacks(&cbs);
  VexaError error;
  VexaObjectHandle d = vexa_object_new_handle(handler, &error);
  VexaObjectHandle target = vexa_object_new_handle(vexa_defaults.object_class, &error);
  VexaMethod* m = method(inv("Inv.Calls"), "Plain");
  int code = 0;
  vexa_delegate_ctor(d, target, &code, m, &error);
  EXPECT_TRUE(is_ok(&error));
  EXPECT_EQ(last_init.delegate, *d);
  EXPECT_EQ(last_init.target, *target);
  EXPECT_EQ(last_init.addr, &code);
  EXPECT_EQ(last_init.method, m);
  // The checks since the installation are non-fatal, so this line is reached even when one of them
  // fails, and later tests do not end up in record_init.
  vexa_install_callbacks(&saved);
}

TEST_F(RuntimeInvoke, ParameterlessConstructionPinsValues) {
  for (const char* name : {"Inv.Plainly", "Inv.Counter"}) {
    SCOPED_TRACE(name);
    VexaClass* klass = inv(name);
    VexaError error;
    VexaObjectHandle obj = vexa_object_new_handle(klass, &error);
    // Counted after obj exists, so the comparison at the end covers just what the constructor call
    // acquires and releases.
    size_t handles = fcs::live_handles();
    engine_.invocations.clear();
    EXPECT_TRUE(vexa_runtime_object_init_handle(obj, &error));
    ASSERT_EQ(engine_.invocations.size(), 1u);
    EXPECT_EQ(engine_.invocations[0].method, method(klass, ".ctor", 0));
    // A struct's constructor expects a pointer to the value inside the box, a class's the object
    // itself. That inner pointer is why a pin is needed: the collector must not move the box while
    // the constructor runs.
    void* expected_this = vexa_class_is_valuetype(klass) ? vexa_object_unbox(*obj) : static_cast<void*>(*obj);
    EXPECT_EQ(engine_.invocations[0].obj, expected_this);
    EXPECT_EQ(fcs::live_handles(), handles);  // the pin is released
  }
}

TEST_F(RuntimeInvoke, ReflectionFormArgumentsAndConstructors) {
  VexaClass* calls = inv("Inv.Calls");
  VexaClass* counter = inv("Inv.Counter");
  VexaClass* plainly = inv("Inv.Plainly");
  // Each slot points to where the value is; references and pointers are
  // passed as themselves unless the parameter is by reference.
  int32_t a = 1;
  VexaString* s = vexa_string_new("s");
  VexaString* r = nullptr;
  int32_t pointee = 0;
  int32_t* p = &pointee;
  int32_t value_of_counter = 3;
  VexaObject* list = nullptr;
  // From these six slots the engine must get &a and &value_of_counter unchanged, since values are
  // passed by address. s, p and list are loaded from their slots, so the null list arrives as a
  // null argument. r is by reference and keeps &r, the address where the body may store another
  // string.
  void* params[6] = {&a, &s, &r, &p, &value_of_counter, &list};
  VexaError error;
  engine_.invoke = [](VexaMethod*, void*, void**, VexaObject**, VexaError*) -> VexaObject* { return nullptr; };
  engine_.invocations.clear();
  vexa_runtime_try_invoke_byrefs(method(calls, "Args", 6), nullptr, params, nullptr, &error);
  ASSERT_TRUE(is_ok(&error));
  ASSERT_EQ(engine_.invocations.size(), 1u);
  EXPECT_EQ(engine_.invocations[0].args, (std::vector<void*>{&a, s, &r, p, &value_of_counter, nullptr}));

  // A Nullable constructor gives the boxed value, without calling the engine.
  VexaClass* nullable = vexa_class_from_vexa_type_internal(vexa_method_signature(method(calls, "Mixed", 5))->params[1]);
  int32_t seven = 7;
  void* seven_args[1] = {&seven};
  engine_.invocations.clear();
  VexaObject* boxed =
      vexa_runtime_try_invoke_byrefs(method(nullable, ".ctor", 1), nullptr, seven_args, nullptr, &error);
  ASSERT_NE(boxed, nullptr);
  EXPECT_EQ(vexa_object_get_class(boxed), vexa_defaults.int32_class);
  EXPECT_EQ(boxed_text(boxed), "7");
  EXPECT_TRUE(engine_.invocations.empty());

  // Constructors without this make the object; a struct's carries the body's effects.
  engine_.invoke = [&](VexaMethod* m, void* obj, void** args, VexaObject**, VexaError*) -> VexaObject* {
    // Here obj is the address of the struct's value. Multiplying by 10 sets the body's effect
    // apart from a mere copy of the argument: 7 must come out as 70.
    if (m->klass == counter && args) *static_cast<int32_t*>(obj) = *static_cast<int32_t*>(args[0]) * 10;
    return nullptr;
  };
  VexaObject* made = vexa_runtime_try_invoke_byrefs(method(counter, ".ctor", 1), nullptr, seven_args, nullptr, &error);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(vexa_object_get_class(made), counter);
  EXPECT_EQ(*static_cast<int32_t*>(vexa_object_unbox(made)), 70);
  engine_.invocations.clear();
  made = vexa_runtime_try_invoke_byrefs(method(plainly, ".ctor", 0), nullptr, nullptr, nullptr, &error);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(vexa_object_get_class(made), plainly);
  EXPECT_EQ(engine_.invocations.back().obj, made);
  // With this for a struct: the result is a box of the value before the call.
  int32_t existing = 4;
  // The box is taken first and the body then writes through this, so the two values part: made
  // keeps 4 while the caller's existing becomes 7 * 10 = 70.
  made = vexa_runtime_try_invoke_byrefs(method(counter, ".ctor", 1), &existing, seven_args, nullptr, &error);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(*static_cast<int32_t*>(vexa_object_unbox(made)), 4);
  EXPECT_EQ(existing, 70);
  // An engine error gives null.
  engine_.invoke = [&](VexaMethod*, void*, void**, VexaObject**, VexaError* e) -> VexaObject* {
    vexa_error_set_not_supported(e, "no body");
    return nullptr;
  };
  EXPECT_EQ(vexa_runtime_try_invoke_byrefs(method(plainly, ".ctor", 0), nullptr, nullptr, nullptr, &error), nullptr);
  EXPECT_FALSE(is_ok(&error));
  vexa_error_cleanup(&error);
}

// A method that returns a raw pointer takes two engine calls: the method itself, then Box of the
// pointer class, whose result is passed on as it is. A null pointer goes the same way and does not
// become a null result.
TEST_F(RuntimeInvoke, ReflectionFormGivesPointersAsPointerObjects) {
  VexaMethod* address = method(inv("Inv.Calls"), "Address", 0);
  ASSERT_NE(address, nullptr);
  VexaType* ptr_type = vexa_method_signature(address)->ret;
  int32_t target = 0;
  for (void* ptr : {static_cast<void*>(&target), static_cast<void*>(nullptr)}) {
    // The engine gives the pointer as a boxed native integer; Box gets its
    // value and the object of the pointer type, and its result is the result.
    VexaObject* made = vexa_value_box(vexa_defaults.int32_class, &target);
    // Filled by the Box call, so the size check below also fails when Box is never reached.
    std::vector<void*> boxed_args;
    engine_.invoke = [&](VexaMethod* m, void*, void** args, VexaObject**, VexaError*) -> VexaObject* {
      if (m == address) return vexa_value_box(vexa_defaults.int_class, &ptr);
      EXPECT_EQ(std::string(m->name), "Box");
      EXPECT_EQ(ts_test::text(vexa_type_get_full_name(m->klass)), "System.Reflection.Pointer");
      boxed_args = {*static_cast<void**>(args[0]), args[1]};
      return made;
    };
    VexaError error;
    EXPECT_EQ(vexa_runtime_try_invoke_byrefs(address, nullptr, nullptr, nullptr, &error), made);
    ASSERT_TRUE(is_ok(&error));
    ASSERT_EQ(boxed_args.size(), 2u);
    EXPECT_EQ(boxed_args[0], ptr);
    EXPECT_EQ(boxed_args[1], vexa_type_get_object_checked(ptr_type, &error));
  }
}

// ToString is resolved virtually before the engine is called. Counter's version gets the address
// of the value in the box, while Plainly ends at Object's ToString with the object itself as this.
// The last part shows that an exception thrown by a property setter turns into an error and a
// false result.
TEST_F(RuntimeInvoke, ToStringAndPropertySetter) {
  VexaClass* counter = inv("Inv.Counter");
  VexaString* text = vexa_string_new("text");
  engine_.invoke = [&](VexaMethod*, void*, void**, VexaObject**, VexaError*) -> VexaObject* {
    return reinterpret_cast<VexaObject*>(text);
  };
  VexaError error;
  int32_t n = 5;
  VexaObject* boxed = vexa_value_box(counter, &n);
  VexaObject* plain = *vexa_object_new_handle(inv("Inv.Plainly"), &error);
  struct Case {
    VexaObject* obj;
    VexaMethod* impl;
    void* target;
  } cases[] = {
      {boxed, method(counter, "ToString", 0), vexa_object_unbox(boxed)},
      {plain, method(vexa_defaults.object_class, "ToString", 0), plain},
  };
  for (const Case& c : cases) {
    engine_.invocations.clear();
    VexaObject* exc = nullptr;
    EXPECT_EQ(vexa_object_try_to_string(c.obj, &exc, &error), text);
    ASSERT_EQ(engine_.invocations.size(), 1u);
    EXPECT_EQ(engine_.invocations[0].method, c.impl);
    EXPECT_EQ(engine_.invocations[0].obj, c.target);
  }

  VexaMethod* plain_method = method(inv("Inv.Calls"), "Plain", 1);
  VexaProperty prop{inv("Inv.Calls"), "P", nullptr, plain_method, 0};
  int32_t a = 1;
  void* params[1] = {&a};
  EXPECT_TRUE(vexa_property_set_value_handle(&prop, nullptr, params, &error));
  VexaObject* thrown = *vexa_object_new_handle(vexa_defaults.exception_class, &error);
  engine_.invoke = [&](VexaMethod* m, void*, void**, VexaObject** exc, VexaError*) -> VexaObject* {
    // exc is written without a null test, so the setter call must supply a slot; the thrown object
    // then has to come back out of error as the same instance.
    if (m == plain_method) *exc = thrown;
    return nullptr;
  };
  EXPECT_FALSE(vexa_property_set_value_handle(&prop, nullptr, params, &error));
  EXPECT_EQ(vexa_error_convert_to_exception(&error), thrown);
}

}  // namespace
