// Boxing of primitives, enums and structs (both copy paths and the barrier
// they use), Nullable boxing and filling, and instance tests across classes,
// interfaces (bitmap hit and miss, variance), arrays and Nullable.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/marshal-icalls.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "object-fixture.h"
#include "recording-collector.h"
#include "typesystem-fixture.h"

namespace {

namespace fcs = recording_collector;

// Boxes values, unboxes them again and asks whether objects are instances of given classes,
// comparing bytes, vtables and returned pointers with what is expected. Classes come from the
// Objects.dll fixture or the runtime defaults, and generic ones are closed by the two helpers
// below. The boxing test switches the recording collector between moving and fixed and reads its
// barrier log, which is state shared between tests, so the fixture's teardown puts the mode back.
// The final test marks classes as failed for the rest of the process and therefore does its setup
// only once.
VexaClass* objects(const char* name) { return ts_test::find(ts_test::fixture("Objects.dll"), name); }

// Closes a definition of one type parameter over arg, passing the argument by its by-value type.
VexaClass* inflate(VexaClass* gtd, VexaClass* arg) {
  VexaType* argv[] = {&arg->byval_arg};
  return vexa_class_create_generic_inst(
      vexa_metadata_lookup_generic_class(gtd, vexa_metadata_get_generic_inst(1, argv), 0));
}

// The class is initialised before it is returned, because callers go on to ask for its size and to
// box with it. An initialisation error is a nonfatal failure here, so the class is returned all
// the same.
VexaClass* nullable_of(VexaClass* arg) {
  VexaClass* klass = inflate(vexa_defaults.generic_nullable_class, arg);
  VexaError error;
  EXPECT_TRUE(vexa_class_init_checked(klass, &error));
  vexa_error_cleanup(&error);
  return klass;
}

class Boxing : public obj_test::HandleScopeTest {
 protected:
  // The copy test ends each case in fixed mode, and the mode outlives the test object. Setting it
  // back to moving, before the base class tears down, keeps the next test from depending on which
  // test ran before it.
  void TearDown() override {
    fcs::set_moving(true);
    HandleScopeTest::TearDown();
  }
};

// A Pair's bytes with its reference word holding a real object (the
// collector checks every reference it finds).
void set_pair_reference(unsigned char* bytes) {
  VexaObject* target = obj_test::root_domain()->empty_string;
  // The reference lies at offset 0 of a Pair, so only the first pointer's worth of bytes is
  // replaced and the rest keep the caller's pattern. Copying with memcpy asks nothing of the
  // buffer's alignment.
  memcpy(bytes, &target, sizeof target);
}

// Boxes each class twice, once per collector mode, and expects the same bytes both times; only the
// barrier log tells the two paths apart.
TEST_F(Boxing, ValuesAreCopiedWholeByEitherPath) {
  // All sixteen bytes differ, so a copy that is short, shifted or swapped cannot compare equal by
  // chance.
  const unsigned char bytes[16] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                                   0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01};
  unsigned char pair_bytes[16];
  memcpy(pair_bytes, bytes, sizeof bytes);
  set_pair_reference(pair_bytes);
  // size is the width of the bare value without an object header. O.Color is an enum of 2 bytes
  // and O.Triple has 3, a width that no single power-of-two load or store covers; the 8 for the
  // native integers assumes a 64-bit runtime.
  struct Case {
    VexaClass* klass;
    size_t size;
    const unsigned char* value = nullptr;  // bytes when null
  } cases[] = {
      {vexa_defaults.boolean_class, 1}, {vexa_defaults.sbyte_class, 1},  {vexa_defaults.byte_class, 1},
      {vexa_defaults.char_class, 2},    {vexa_defaults.int16_class, 2},  {vexa_defaults.uint16_class, 2},
      {vexa_defaults.int32_class, 4},   {vexa_defaults.uint32_class, 4}, {vexa_defaults.single_class, 4},
      {vexa_defaults.int64_class, 8},   {vexa_defaults.uint64_class, 8}, {vexa_defaults.double_class, 8},
      {vexa_defaults.int_class, 8},     {vexa_defaults.uint_class, 8},   {objects("O.Color"), 2},
      {objects("O.Triple"), 3},         {objects("O.Pair"), 16, pair_bytes},
  };
  for (const Case& c : cases) {
    for (bool moving : {true, false}) {
      SCOPED_TRACE(std::string(c.klass->name) + (moving ? " moving" : " fixed"));
      fcs::set_moving(moving);
      // Cleared for each box, so the count below belongs to this one call and not to earlier
      // cases.
      fcs::clear_barrier_log();
      VexaError error;
      const unsigned char* value = c.value ? c.value : bytes;
      VexaObjectHandle box = vexa_value_box_handle(c.klass, const_cast<unsigned char*>(value), &error);
      ASSERT_TRUE(is_ok(&error));
      EXPECT_EQ((*box)->vtable->klass, c.klass);
      EXPECT_EQ(vexa_class_value_size(c.klass, nullptr), (int32_t)c.size);
      EXPECT_EQ(memcmp(vexa_object_unbox(*box), value, c.size), 0);
      // Under a moving collector the copy goes through the barrier exactly once; under a fixed one
      // it leaves no record.
      EXPECT_EQ(fcs::barrier_log().size(), moving ? 1u : 0u);
      if (moving) {
        // The kind is a whole-value copy for every class in the table, even a one-byte primitive
        // that holds no reference.
        EXPECT_EQ(fcs::barrier_log()[0].kind, fcs::Barrier::ValueCopy);
      }
    }
  }
}

// Refusal shows in two ways, a null handle and an error naming the type in full. The null alone
// would not be enough, since boxing an empty Nullable also gives null but without an error.
TEST_F(Boxing, ByRefLikeStructsAreRefused) {
  int32_t value = 5;
  VexaError error;
  EXPECT_TRUE(VEXA_HANDLE_IS_NULL(vexa_value_box_handle(objects("O.Span"), &value, &error)));
  EXPECT_STREQ(vexa_error_get_plain_message(&error), "Cannot box IsByRefLike type O.Span");
  vexa_error_cleanup(&error);
}

// Takes each Nullable through a full round: empty to null, filled to a boxed T, that object back
// to the same bytes, and null back to empty. One type argument is a plain int and the other a
// struct holding a reference, so both kinds of payload are covered.
TEST_F(Boxing, NullableBoxesToNullOrToTheValueAndFillsBack) {
  VexaClass* nint = nullable_of(vexa_defaults.int32_class);
  VexaClass* npair = nullable_of(objects("O.Pair"));
  for (VexaClass* klass : {nint, npair}) {
    VexaClass* param = vexa_class_get_nullable_param(klass);
    SCOPED_TRACE(param->name);
    // Prefilled with 0xEE so that the zeros expected below must have been written by the fill.
    std::vector<unsigned char> buf((size_t)vexa_class_value_size(klass, nullptr), 0xEE);
    VexaError error;
    vexa_nullable_init_unboxed(buf.data(), nullptr, klass);
    // The has-value flag is the first byte: 0 for empty, 1 for filled.
    EXPECT_EQ(buf[0], 0);
    EXPECT_TRUE(VEXA_HANDLE_IS_NULL(vexa_value_box_handle(klass, buf.data(), &error)));
    EXPECT_TRUE(is_ok(&error));
    // The value sits at the end of the Nullable, after the flag and its padding. For
    // Nullable<int>, 8 bytes in all less 4 for the int puts it at offset 4.
    size_t value_offset = buf.size() - (size_t)vexa_class_value_size(param, nullptr);
    // An empty fill clears the value bytes as well as the flag; padding between the two is not
    // checked.
    for (size_t i = value_offset; i < buf.size(); i++) EXPECT_EQ(buf[i], 0) << i;

    std::vector<unsigned char> value((size_t)vexa_class_value_size(param, nullptr), 0x5A);
    // Boxing puts these bytes in a heap object whose reference the collector will check, so the
    // 0x5A pattern cannot stay in the Pair's reference word.
    if (param == objects("O.Pair")) set_pair_reference(value.data());
    vexa_nullable_init_unboxed(buf.data(), value.data(), klass);
    EXPECT_EQ(buf[0], 1);
    VexaObject* boxed = *vexa_value_box_handle(klass, buf.data(), &error);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->vtable->klass, param);  // a boxed T, never a boxed Nullable
    EXPECT_EQ(memcmp(vexa_object_unbox(boxed), value.data(), value.size()), 0);

    // Starts with the same 0xEE as buf did, so padding bytes that no fill writes still match when
    // the whole buffers are compared.
    std::vector<unsigned char> back(buf.size(), 0xEE);
    vexa_nullable_init(back.data(), boxed, klass);
    EXPECT_EQ(back, buf);
    vexa_nullable_init(back.data(), nullptr, klass);
    EXPECT_EQ(back[0], 0);
  }
}

// The instance tests the marshalling wrappers call: the cast helper writes
// the object's vtable into the site's cell, with bit 0 set for a no; the
// array-store helper answers interfaces from the bitmap.
TEST_F(Boxing, MarshallingInstanceTests) {
  // Producer implements IPlain, Derived inherits from Producer, and Plain lacks the interface,
  // which gives a yes, an inherited yes and a no.
  VexaError error;
  VexaObject* producer = vexa_object_new_checked(objects("O.Producer"), &error);
  VexaObject* derived = vexa_object_new_checked(objects("O.Derived"), &error);
  VexaObject* plain = vexa_object_new_checked(objects("O.Plain"), &error);
  // One cell serves both calls: the second finds the producer's vtable in it and has to replace
  // that with its own answer.
  uintptr_t cell = 0;
  EXPECT_EQ(vexa_marshal_isinst_with_cache(producer, objects("O.IPlain"), &cell), producer);
  EXPECT_EQ(cell, reinterpret_cast<uintptr_t>(producer->vtable));
  EXPECT_EQ(vexa_marshal_isinst_with_cache(plain, objects("O.IPlain"), &cell), nullptr);
  // Vtable pointers are aligned, so bit 0 is free to carry the no without losing which vtable it
  // is about.
  EXPECT_EQ(cell, reinterpret_cast<uintptr_t>(plain->vtable) | 1);
  EXPECT_EQ(vexa_object_isinst_icall(producer, objects("O.IPlain")), producer);
  EXPECT_EQ(vexa_object_isinst_icall(plain, objects("O.IPlain")), nullptr);
  EXPECT_EQ(vexa_object_isinst_icall(derived, objects("O.Producer")), derived);
  // A null class matches nothing, even for a live object.
  EXPECT_EQ(vexa_object_isinst_icall(derived, nullptr), nullptr);
}

// Each row is asked through three entry points, the checked pointer test, the handle test and the
// raw handle test, which must agree.
TEST_F(Boxing, InstanceTests) {
  VexaError error;
  VexaObject* producer = vexa_object_new_checked(objects("O.Producer"), &error);
  VexaObject* derived = vexa_object_new_checked(objects("O.Derived"), &error);
  VexaObject* plain = vexa_object_new_checked(objects("O.Plain"), &error);
  VexaObject* strings = reinterpret_cast<VexaObject*>(vexa_array_new_checked(vexa_defaults.string_class, 2, &error));
  int32_t seven = 7;
  VexaObject* boxed_int = vexa_value_box_checked(vexa_defaults.int32_class, &seven, &error);
  VexaClass* iout = objects("O.IOut`1");
  VexaClass* ilist = vexa_defaults.generic_ilist_class;
  VexaClass* maker = objects("O.Maker`1");
  // Maker<string> is never itself a Maker<object>, so the row expecting yes for that pair can
  // succeed only by comparing type arguments.
  VexaObject* string_maker = vexa_object_new_checked(inflate(maker, vexa_defaults.string_class), &error);
  struct Case {
    VexaObject* obj;
    VexaClass* klass;
    bool expected;
  } cases[] = {
      {producer, vexa_defaults.object_class, true},
      {producer, objects("O.Derived"), false},
      {derived, objects("O.Producer"), true},
      {producer, objects("O.IPlain"), true},  // bitmap hit
      {plain, objects("O.IPlain"), false},    // bitmap miss
      {derived, inflate(iout, vexa_defaults.string_class), true},
      {derived, inflate(iout, vexa_defaults.object_class), true},  // only through variance
      {producer, inflate(iout, vexa_defaults.int32_class), false},
      {strings, vexa_class_create_array(vexa_defaults.object_class, 1), true},  // a string[] is an object[]
      {strings, vexa_class_create_array(vexa_defaults.int32_class, 1), false},
      {strings, vexa_class_create_array(vexa_defaults.string_class, 2), false},
      {strings, inflate(ilist, vexa_defaults.string_class), true},
      {strings, inflate(ilist, vexa_defaults.object_class), true},
      {strings, inflate(ilist, vexa_defaults.int32_class), false},
      {boxed_int, nullable_of(vexa_defaults.int32_class), true},
      {boxed_int, nullable_of(vexa_defaults.int64_class), false},
      {boxed_int, vexa_defaults.string_class, false},
      {string_maker, inflate(maker, vexa_defaults.object_class), true},  // only through variance
      {string_maker, inflate(maker, vexa_defaults.int32_class), false},
      {nullptr, vexa_defaults.object_class, false},
  };
  for (const Case& c : cases) {
    char* name = vexa_type_get_full_name(c.klass);
    SCOPED_TRACE(name);
    // The trace has already copied the text, so the name can be freed before the checks run.
    vexaeg_g_free(name);
    // A yes returns the very object passed in and a no returns null. The null object expects null
    // too, and none of these answers counts as an error.
    EXPECT_EQ(vexa_object_isinst_checked(c.obj, c.klass, &error), c.expected ? c.obj : nullptr);
    EXPECT_TRUE(is_ok(&error));
    VexaObjectHandle h = vexa_handle_new(c.obj, nullptr);
    EXPECT_EQ(*vexa_object_handle_isinst(h, c.klass, &error), c.expected ? c.obj : nullptr);
    EXPECT_EQ(vexa_object_handle_isinst_mbyref_raw(h, c.klass, &error), c.expected);
  }
}

// A failure recorded on either class after objects exist outranks what the
// supertype table says: the checked test reports a failed target and answers
// no for an object of a failed class, as the general walk does. The objects
// are header-only stand-ins (the test reads only their vtables), so a repeat
// in the same process, which finds the classes already failed, sees the same.
TEST_F(Boxing, CheckedInstanceTestHonoursFailureRecords) {
  // Matches the start of an object, vtable first and then the synchronisation word, so its address
  // can be cast to an object pointer for code that reads only the header.
  struct Stand {
    VexaVTable* vtable;
    void* synchronisation;
  };
  static Stand child{}, source{};
  // A static initialiser runs once per process, and so do the two failure records made in it. A
  // repeated run reuses the stored result, because asking again would meet classes that have
  // already failed.
  static const bool answered_before_failure = [] {
    VexaError error;
    VexaClass* target = objects("O.FailedTarget");
    // Both vtables have to be obtained before the failures are recorded, and the yes answers taken
    // between the two steps show that the records alone change the outcome.
    child.vtable = vexa_class_vtable_checked(objects("O.FailedTargetChild"), &error);
    source.vtable = vexa_class_vtable_checked(objects("O.FailedSource"), &error);
    if (!child.vtable || !source.vtable) return false;
    auto* c = reinterpret_cast<VexaObject*>(&child);
    auto* s = reinterpret_cast<VexaObject*>(&source);
    bool before = vexa_object_isinst_checked(c, target, &error) == c &&
                  vexa_object_isinst_checked(s, vexa_defaults.object_class, &error) == s;
    // One failure goes on the target, a base of the child's class, and the other on the source
    // object's own class, so each side of the test is covered separately.
    vexa_class_set_type_load_failure(target, "failed for the test");
    vexa_class_set_type_load_failure(source.vtable->klass, "failed for the test");
    return before;
  }();
  ASSERT_TRUE(answered_before_failure);

  VexaError error;
  EXPECT_EQ(vexa_object_isinst_checked(reinterpret_cast<VexaObject*>(&child), objects("O.FailedTarget"), &error), nullptr);
  EXPECT_FALSE(is_ok(&error));
  vexa_error_cleanup(&error);
  // Here the target is healthy and the object's class has failed: the answer is still null, but
  // the error stays clear, unlike with a failed target.
  EXPECT_EQ(vexa_object_isinst_checked(reinterpret_cast<VexaObject*>(&source), vexa_defaults.object_class, &error),
            nullptr);
  EXPECT_TRUE(is_ok(&error));
}

}  // namespace
