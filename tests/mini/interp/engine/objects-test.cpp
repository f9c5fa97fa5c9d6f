// Methods over the object model run by the execution loop: objects made by
// newobj with their constructors, instance and static fields, virtual calls
// through the vtable, arrays of every element kind, strings, boxes, casts
// and value copies through addresses; and the exceptions these raise (which
// end the run, reported with the frame they were raised in).
#include <gtest/gtest.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "exec-run.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "support/fake-engine-invoke.h"

namespace {

using exec_run::i4;
using exec_run::Outcome;

Outcome run(const char* name, std::vector<stackval> args = {}) {
  return exec_run::run(exec_run::find(INTERP_OBJECTS_FIXTURE, "O", "Run", name), args);
}

struct Case {
  const char* method;
  std::vector<stackval> args;
  int64_t expected;
  bool wide;  // compare all 64 bits, else the low 32
};

TEST(InterpObjects, IntegerResults) {
  const Case cases[] = {
      // Objects and fields.
      {"NewAndStep", {}, 15, false},
      {"FieldWidths", {}, 3 + (1LL << 40) + 255, true},
      {"CountsObjects", {i4(5)}, 5, false},
      {"CountsObjects", {i4(0)}, 0, false},
      {"LinkedSum", {i4(10)}, 55, false},
      {"NewPair", {}, (1LL << 32) + 7, true},
      {"FieldsOfStackValues", {}, 95, true},
      {"ValueTypeFields", {}, 3 + 4 + 5 + 6 + 20, true},
      // Virtual calls.
      {"VirtualOverride", {}, 11, false},
      {"VirtualOnBoxedValue", {}, 1023, false},
      {"InterfaceCall", {}, 7, false},
      {"IndirectCalls", {}, 42 + 11 + 1023, false},
      // Arrays.
      {"SumInt32", {i4(10)}, 285, false},
      {"SumInt32", {i4(0)}, 0, false},
      {"Int64Elements", {}, 0x123456789LL - 1, true},
      {"NarrowElements", {}, 254, false},
      {"ObjectElements", {}, 10, false},
      {"EmptyLength", {}, 0, true},
      {"PairElements", {}, 0x500000000LL + 5, true},
      {"CovariantNullStore", {}, 1, false},
      {"VectorAccessors", {}, 0x100000002LL, true},
      // Strings, boxes, casts and memory.
      {"StringLength", {}, 6, false},
      {"BoxRoundTrip", {i4(-77)}, -77, false},
      {"BoxPair", {}, 0x700000000LL, true},
      {"IsinstResults", {}, 1 | 2 | 4 | 8 | 16, false},
      {"ArrayInterfaces", {}, 1 | 2, false},
      {"ThroughAddresses", {}, 100 + 9 - 1 - 0x7FFF, true},
      {"SizeOfPair", {}, 16, false},
      {"TypedReferenceRoundTrip", {}, 42, false},
      {"StoreThroughElementAddress", {}, 8, false},
      {"CpobjOfOneByte", {}, 70505, false},
      {"ValuesWithReferences", {}, 7, false},
      {"StaticsByAddress", {}, 506, false},
      {"NewFinalizable", {}, 12, false},
      {"LocallocReleased", {}, 1, false},
      {"LocallocOfZero", {}, 1, false},
      {"Blocks", {}, 0xABABABABLL, true},
      {"ManyObjects", {i4(100)}, 4950, false},
  };
  for (const Case& c : cases) {
    Outcome out = run(c.method, c.args);
    EXPECT_EQ(out.fault, INTERP_FAULT_NONE) << c.method << ": " << out.error;
    if (c.wide)
      EXPECT_EQ(out.result.l, c.expected) << c.method;
    else
      EXPECT_EQ(out.result.i, static_cast<int32_t>(c.expected)) << c.method;
    EXPECT_TRUE(out.released) << c.method;
  }
}

TEST(InterpObjects, FloatResults) {
  EXPECT_DOUBLE_EQ(run("Float64Elements").result.f, 4.5);
  Outcome single = run("BoxSingle");
  EXPECT_EQ(single.fault, INTERP_FAULT_NONE);
  EXPECT_FLOAT_EQ(single.result.f_r4, 1.5f);
}

struct FaultCase {
  const char* method;
  InterpFaultKind fault;
  const char* raised_in;
};

// The exception ends the run at the failing instruction: the result is not
// written and the stack area is given back.
TEST(InterpObjects, ExceptionsEndTheRun) {
  const FaultCase cases[] = {
      {"FieldOfNull", INTERP_FAULT_NULL_REFERENCE, "FieldOfNull"},
      {"CallvirtOnNull", INTERP_FAULT_NULL_REFERENCE, "CallvirtOnNull"},
      {"CallvirtPlainOnNull", INTERP_FAULT_NULL_REFERENCE, "CallvirtPlainOnNull"},
      {"LdvirtftnOfNull", INTERP_FAULT_NULL_REFERENCE, "LdvirtftnOfNull"},
      {"IndexMinusOne", INTERP_FAULT_INDEX_OUT_OF_RANGE, "IndexMinusOne"},
      {"IndexAtLength", INTERP_FAULT_INDEX_OUT_OF_RANGE, "IndexAtLength"},
      {"VectorAccessorPastLength", INTERP_FAULT_INDEX_OUT_OF_RANGE, "VectorAccessorPastLength"},
      {"ElementOfNull", INTERP_FAULT_NULL_REFERENCE, "ElementOfNull"},
      {"NegativeLength", INTERP_FAULT_OVERFLOW, "NegativeLength"},
      {"CovariantStore", INTERP_FAULT_ARRAY_TYPE_MISMATCH, "CovariantStore"},
      {"UnboxWrongType", INTERP_FAULT_INVALID_CAST, "UnboxWrongType"},
      {"UnboxNull", INTERP_FAULT_NULL_REFERENCE, "UnboxNull"},
      {"CastToSubclass", INTERP_FAULT_INVALID_CAST, "CastToSubclass"},
      {"CastToInterface", INTERP_FAULT_INVALID_CAST, "CastToInterface"},
      {"ElementAddressOfNarrowerArray", INTERP_FAULT_ARRAY_TYPE_MISMATCH, "ElementAddressOfNarrowerArray"},
      {"InitblkOfNull", INTERP_FAULT_NULL_REFERENCE, "InitblkOfNull"},
      {"TypedReferenceOfOtherType", INTERP_FAULT_INVALID_CAST, "TypedReferenceOfOtherType"},
      {"LocallocThenFault", INTERP_FAULT_NULL_REFERENCE, "FieldOfNull"},
      // The class has no implementation of the method: MissingMethodException.
      {"InterfaceCallOnOtherClass", INTERP_FAULT_ERROR, "InterfaceCallOnOtherClass"},
  };
  for (const FaultCase& c : cases) {
    Outcome out = run(c.method);
    EXPECT_EQ(out.fault, c.fault) << c.method << ": " << out.error;
    EXPECT_EQ(out.faulting_method, c.raised_in) << c.method;
    EXPECT_EQ(out.result.l, 0x5A5A5A5A5A5A5A5A) << c.method;
    EXPECT_TRUE(out.released) << c.method;
  }
}

// Type handles: of a token, the class's type record; of a typed reference,
// the type it was made with.
TEST(InterpObjects, TypeHandles) {
  VexaMethod* m = exec_run::find(INTERP_OBJECTS_FIXTURE, "O", "Run", "TokenOfPair");
  ASSERT_NE(m, nullptr);
  VexaClass* pair = vexa_class_try_load_from_name(m_class_get_image(m->klass), "O", "Pair");
  ASSERT_NE(pair, nullptr);
  Outcome out = exec_run::run(m);
  EXPECT_EQ(out.fault, INTERP_FAULT_NONE) << out.error;
  EXPECT_EQ(out.result.p, m_class_get_byval_arg(pair));
  Outcome typed = run("TypeOfTypedReference");
  EXPECT_EQ(typed.fault, INTERP_FAULT_NONE) << typed.error;
  EXPECT_EQ(typed.result.p, m_class_get_byval_arg(vexa_defaults.int64_class));
}

// A collection while the run is inside a class initialiser may move an
// object that only interpreter slots hold: the test moves it (a copy, and
// every reported slot that held it redirected to the copy) and the run goes
// on with the copy.
TEST(InterpObjects, CollectorSeesAndUpdatesInterpreterReferences) {
  VexaMethod* m = exec_run::find(INTERP_OBJECTS_FIXTURE, "O", "Run", "HeldAcrossInitialiser");
  ASSERT_NE(m, nullptr);
  VexaImage* image = m_class_get_image(m->klass);
  VexaClass* counter = vexa_class_try_load_from_name(image, "O", "Counter");
  VexaClass* lazy = vexa_class_try_load_from_name(image, "O", "Lazy");
  ASSERT_TRUE(counter && lazy);
  VexaError error;
  VexaVTable* counter_vt = vexa_class_vtable_checked(counter, &error);
  VexaVTable* lazy_vt = vexa_class_vtable_checked(lazy, &error);
  ASSERT_TRUE(counter_vt && lazy_vt);
  // The initialiser runs inside this test's run, whatever ran before.
  __atomic_store_n(&lazy_vt->initialized, static_cast<uint8_t>(0), __ATOMIC_RELEASE);
  VexaClassField* kept = vexa_class_get_field_from_name(counter, "kept");
  VexaClassField* count = vexa_class_get_field_from_name(counter, "count");
  ASSERT_TRUE(kept && count);
  auto** kept_slot =
      reinterpret_cast<VexaObject**>(static_cast<uint8_t*>(vexa_vtable_get_static_field_data(counter_vt)) + kept->offset);

  struct Move {
    VexaObject* from = nullptr;
    VexaObject* to = nullptr;
    int redirected = 0;
  } move;
  std::vector<uint64_t> copy(static_cast<size_t>(counter->instance_size + 7) / 8);
  bool initialiser_ran = false;
  fake_engine::FakeInvoke invoke([&](VexaMethod* method, void*, void**, VexaObject**) {
    if (method->klass != lazy) return;
    initialiser_ran = true;
    move.from = *kept_slot;
    if (!move.from) return;
    memcpy(copy.data(), move.from, static_cast<size_t>(counter->instance_size));
    move.to = reinterpret_cast<VexaObject*>(copy.data());
    interp_mark_context(
        exec_run::current_context(),
        [](void** slot, void* data) {
          auto* m = static_cast<Move*>(data);
          if (*slot == m->from) {
            *slot = m->to;
            m->redirected++;
          }
        },
        &move);
  });
  Outcome out = exec_run::run(m);
  ASSERT_TRUE(initialiser_ran);
  EXPECT_EQ(out.fault, INTERP_FAULT_NONE) << out.error;
  EXPECT_GE(move.redirected, 1);
  ASSERT_NE(move.to, nullptr);
  EXPECT_EQ(out.result.p, move.to);
  int32_t value = 0;
  memcpy(&value, reinterpret_cast<uint8_t*>(out.result.p) + count->offset, sizeof value);
  EXPECT_EQ(value, 0x1234567);
}

// Refused when the method is transformed: creating an abstract class, a
// localloc with more than its size on the stack, a field the method may not
// access, and a literal field read as a static.
TEST(InterpObjects, RefusedTranslations) {
  Outcome abstract = run("CreateAbstract");
  EXPECT_EQ(abstract.fault, INTERP_FAULT_TRANSFORM);
  EXPECT_NE(abstract.error.find("Cannot create an abstract class"), std::string::npos) << abstract.error;
  Outcome localloc = run("LocallocWithMoreOnStack");
  EXPECT_EQ(localloc.fault, INTERP_FAULT_TRANSFORM);
  EXPECT_EQ(localloc.error_code, VEXA_ERROR_INVALID_PROGRAM);
  Outcome field = run("PrivateField");
  EXPECT_EQ(field.fault, INTERP_FAULT_TRANSFORM);
  EXPECT_NE(field.error.find("is inaccessible from method"), std::string::npos) << field.error;
  Outcome literal = run("LiteralStatic");
  EXPECT_EQ(literal.fault, INTERP_FAULT_TRANSFORM);
  EXPECT_NE(literal.error.find("Using static instructions with literal field"), std::string::npos) << literal.error;
}

}  // namespace
