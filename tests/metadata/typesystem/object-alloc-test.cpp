// Allocation of objects, arrays and strings over the calloc-backed collector
// fake: sizes, lengths and bounds as laid out, every limit and its error,
// finaliser registration, and the barriers clones and jagged arrays use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "object-fixture.h"
#include "recording-collector.h"
#include "typesystem-fixture.h"

namespace {

namespace fcs = recording_collector;

struct Outcome {
  // take() leaves this as VEXA_ERROR_NONE on success, so the case tables write 0 for rows that
  // must succeed.
  int code;
  std::string message;  // the exception name for generic errors
};

// Copies the code and text out of the error before cleaning it up, since the strings belong to the
// error. A generic error is identified by its exception name, such as OverflowException, the other
// failures by their plain message, and success gives an empty string.
Outcome take(VexaError* error) {
  Outcome o{vexa_error_get_error_code(error), ""};
  if (o.code == VEXA_ERROR_GENERIC) {
    o.message = vexa_error_get_exception_name(error);
  } else if (o.code != VEXA_ERROR_NONE) {
    o.message = vexa_error_get_plain_message(error);
  }
  vexa_error_cleanup(error);
  return o;
}

// Turns the fake's failure settings off again when a test ends.
struct AllocationFailures {
  // The limit is in bytes, and 0 sets no limit, which is also how the destructor switches it off.
  // Being scoped, the reset also happens when an ASSERT leaves the test early.
  explicit AllocationFailures(size_t above) { fcs::fail_allocations_above(above); }
  ~AllocationFailures() {
    fcs::fail_allocations_above(0);
    fcs::fail_allocation(0);
  }
};

VexaClass* objects(const char* name) { return ts_test::find(ts_test::fixture("Objects.dll"), name); }

// The base fixture attaches the thread and records a handle-stack mark before each test, then pops
// it afterwards, so the tests can take handles freely without releasing them one by one.
class ObjectAlloc : public obj_test::HandleScopeTest {};

TEST_F(ObjectAlloc, VectorSizesAndLimits) {
  // 2^31 is one more than INT32_MAX, so it is the first length refused as an overflow whatever the
  // element size; big - 1 is still a legal length.
  const uint64_t big = 1ull << 31;
  // A vector takes a 32-byte header plus length times element size, so five int32 elements ask for
  // 32 + 20 = 52 bytes. The total must stay below 2^32: (2^30 - 9) * 4 + 32 = 2^32 - 4 still
  // reaches the collector, while one element more makes exactly 2^32 and is refused first, with -1
  // in the message in place of a size.
  struct Case {
    VexaClass* eclass;
    uint64_t length;
    int code;
    std::string message;
    size_t requested;  // bytes asked of the collector; 0: not asked
  } cases[] = {
      {vexa_defaults.int32_class, 0, 0, "", 32},
      {vexa_defaults.int32_class, 5, 0, "", 52},
      {vexa_defaults.byte_class, big - 1, VEXA_ERROR_OUT_OF_MEMORY, "Could not allocate 2147483679d bytes",
       32 + big - 1},
      {vexa_defaults.byte_class, big, VEXA_ERROR_GENERIC, "OverflowException", 0},
      {vexa_defaults.int64_class, 1ull << 29, VEXA_ERROR_OUT_OF_MEMORY, "Could not allocate -1 bytes", 0},
      {vexa_defaults.int32_class, (1ull << 30) - 8, VEXA_ERROR_OUT_OF_MEMORY, "Could not allocate -1 bytes", 0},
      {vexa_defaults.int32_class, (1ull << 30) - 9, VEXA_ERROR_OUT_OF_MEMORY, "Could not allocate 4294967292d bytes",
       (1ull << 32) - 4},
      {vexa_defaults.int64_class, UINT64_MAX, VEXA_ERROR_GENERIC, "OverflowException", 0},
  };
  // Requests of 2 to 4 GB that pass the size checks must still be logged but not really allocated,
  // so the fake refuses whatever is larger than 1 MiB.
  AllocationFailures refuse_big(1 << 20);
  for (const Case& c : cases) {
    VexaError error;
    // The array class's vtable first: making it allocates the class's type object.
    ASSERT_NE(vexa_class_vtable_checked(vexa_class_create_array(c.eclass, 1), &error), nullptr);
    // Counted after the vtable exists, so the log can grow only by the array itself.
    size_t logged = fcs::allocations().size();
    VexaArray* a = vexa_array_new_checked(c.eclass, (uintptr_t)c.length, &error);
    Outcome o = take(&error);
    SCOPED_TRACE(c.length);
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(o.message, c.message);
    ASSERT_EQ(fcs::allocations().size(), logged + (c.requested ? 1 : 0));
    // Rows refused by the size checks leave no request to inspect. Rows the collector refused do,
    // so their size and length are still checked below.
    if (!c.requested) continue;
    const fcs::Alloc& req = fcs::allocations().back();
    EXPECT_EQ(req.kind, fcs::AllocKind::Vector);
    EXPECT_EQ(req.size, c.requested);
    EXPECT_EQ(req.length, c.length);
    if (c.code == 0) {
      ASSERT_NE(a, nullptr);
      EXPECT_EQ(a->bounds, nullptr);
      EXPECT_EQ(vexa_array_length(a), c.length);
      EXPECT_EQ(a->obj.vtable->klass->element_class, c.eclass);
    }
  }
}

// Bounds follow the elements, 8 bytes for each dimension: a 2 by 3 int32 array takes 32 + 24 + 16
// = 72 bytes. The failing rows cover a dimension above INT32_MAX, then 2^16 * 2^16 = 2^32
// elements, then 2^15 * 2^15 = 2^30 elements whose four bytes each again make 2^32.
TEST_F(ObjectAlloc, MultiDimensionalBoundsAndLimits) {
  VexaClass* i4 = vexa_defaults.int32_class;
  VexaClass* rank2 = vexa_class_create_array(i4, 2);
  // Rank 1 but bounded, so its layout depends on the lower bounds passed. An explicit 0 gives a
  // plain vector of 32 + 16 = 48 bytes, while 5, or no lower bounds, keeps an 8-byte bounds record
  // and gives 56.
  VexaClass* rank1 = vexa_class_create_bounded_array(i4, 1, 1);
  struct Case {
    VexaClass* klass;
    std::vector<uintptr_t> lengths;
    std::vector<intptr_t> lower;  // empty: none given
    int code;
    size_t size;
    std::vector<VexaArrayBounds> bounds;  // empty: a vector
  } cases[] = {
      {rank2, {2, 3}, {}, 0, 72, {{2, 0}, {3, 0}}},
      {rank2, {2, 3}, {-1, 7}, 0, 72, {{2, -1}, {3, 7}}},
      {rank1, {4}, {0}, 0, 48, {}},
      {rank1, {4}, {5}, 0, 56, {{4, 5}}},
      {rank1, {4}, {}, 0, 56, {{4, 0}}},
      {rank2, {1u << 31, 1}, {}, VEXA_ERROR_GENERIC, 0, {}},
      {rank2, {1u << 16, 1u << 16}, {}, VEXA_ERROR_OUT_OF_MEMORY, 0, {}},
      {rank2, {1u << 15, 1u << 15}, {}, VEXA_ERROR_OUT_OF_MEMORY, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lengths[0]);
    VexaError error;
    size_t logged = fcs::allocations().size();
    // The callee takes non-const pointers, hence the casts. A null lower-bound pointer means none
    // were given, which is not the same as passing zeros for the bounded rank 1 class.
    VexaArray* a = vexa_array_new_full_checked(c.klass, const_cast<uintptr_t*>(c.lengths.data()),
                                               c.lower.empty() ? nullptr : const_cast<intptr_t*>(c.lower.data()),
                                               &error);
    Outcome o = take(&error);
    EXPECT_EQ(o.code, c.code) << o.message;
    if (c.code) {
      EXPECT_EQ(a, nullptr);
      EXPECT_EQ(fcs::allocations().size(), logged);
      continue;
    }
    ASSERT_NE(a, nullptr);
    // Only the last request is compared, so a type object allocated on a class's first use does
    // not disturb the check.
    EXPECT_EQ(fcs::allocations().back().size, c.size);
    if (c.bounds.empty()) {
      EXPECT_EQ(a->bounds, nullptr);
      continue;
    }
    // The bounds must end exactly where the allocation ends. For the 72-byte case they start at 72
    // - 16 = 56, straight after the 24 bytes of elements.
    ASSERT_EQ(reinterpret_cast<char*>(a->bounds), reinterpret_cast<char*>(a) + c.size - 8 * c.bounds.size());
    for (size_t i = 0; i < c.bounds.size(); i++) {
      EXPECT_EQ(a->bounds[i].length, c.bounds[i].length);
      EXPECT_EQ(a->bounds[i].lower_bound, c.bounds[i].lower_bound);
    }
  }
}

TEST_F(ObjectAlloc, StringSizesLimitsAndConversions) {
  // A string takes 2 * length + 22 bytes, terminator included. The longest allowed length,
  // 1073741812, therefore needs 2147483646 bytes and is refused only by the fake's limit; one more
  // character needs 2147483648 and never reaches the collector.
  struct Case {
    intptr_t length;
    int code;
    std::string message;
    bool asks_collector;
  } cases[] = {
      {0, 0, "", true},
      {3, 0, "", true},
      {-1, VEXA_ERROR_OUT_OF_MEMORY, "Could not allocate -1 bytes", false},
      // Above (INT32_MAX - 22) / 2 the size is refused before the collector sees it.
      {VEXA_STRING_MAX_LENGTH + 1, VEXA_ERROR_OUT_OF_MEMORY, "Could not allocate 2147483648 bytes", false},
      {INT32_MAX, VEXA_ERROR_OUT_OF_MEMORY, "Could not allocate 4294967316 bytes", false},
      {VEXA_STRING_MAX_LENGTH, VEXA_ERROR_OUT_OF_MEMORY, "Could not allocate 2147483646 bytes", true},
  };
  AllocationFailures refuse_big(1 << 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    size_t logged = fcs::allocations().size();
    VexaError error;
    VexaString* s = vexa_string_new_size_checked(c.length, &error);
    Outcome o = take(&error);
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(o.message, c.message);
    ASSERT_EQ(fcs::allocations().size(), logged + (c.asks_collector ? 1 : 0));
    if (c.code) continue;
    EXPECT_EQ(fcs::allocations().back().size, 2 * (size_t)c.length + 22);
    EXPECT_EQ(s->length, c.length);
    EXPECT_EQ(s->chars[c.length], 0);
  }

  VexaError error;
  // The length counts UTF-8 bytes, not characters: six bytes cover the two-byte é and stop before
  // the exclamation mark, giving five UTF-16 units.
  VexaString* s = vexa_string_new_len_checked("h\xc3\xa9llo!", 6, &error);
  ASSERT_TRUE(is_ok(&error));
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(s->chars), s->length), u"h\u00e9llo");
  // A character outside the basic plane takes four UTF-8 bytes and becomes a surrogate pair, so
  // the string is two units long.
  s = vexa_string_new_checked("\xf0\x9f\x98\x80", &error);
  ASSERT_TRUE(is_ok(&error));
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(s->chars), s->length), u"\U0001F600");
  // UTF-16 input ends at its zero unit and is copied without validation, so the unpaired surrogate
  // survives. Null input gives a null string and no error.
  const uint16_t units[] = {'a', 0xD800, 'b', 0};
  s = vexa_string_from_utf16_checked(units, &error);
  EXPECT_EQ(s->length, 3);
  EXPECT_EQ(s->chars[1], 0xD800);
  EXPECT_EQ(vexa_string_from_utf16_checked(nullptr, &error), nullptr);
  EXPECT_TRUE(is_ok(&error));

  // 0xff can't occur in UTF-8. Both entry points return null, and each error is cleaned up before
  // the same variable is used again.
  EXPECT_EQ(vexa_string_new_len_checked("a\xff", 2, &error), nullptr);
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_ARGUMENT);
  vexa_error_cleanup(&error);
  EXPECT_EQ(vexa_string_new_checked("a\xff", &error), nullptr);
  EXPECT_EQ(std::string(vexa_error_get_plain_message(&error)).rfind("String conversion error: ", 0), 0u);
  vexa_error_cleanup(&error);
  s = vexa_string_new_wtf8_len_checked("ab", 2, &error);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->length, 2);
}

TEST_F(ObjectAlloc, ObjectsRegisterFinalisersAndReportExhaustion) {
  struct Case {
    const char* name;
    bool finalizer;
  } cases[] = {{"O.Plain", false}, {"O.Finalizable", true}};
  for (const Case& c : cases) {
    VexaClass* klass = objects(c.name);
    ASSERT_NE(klass, nullptr);
    // Taken before the allocation, so the difference shows whether this one object was registered.
    size_t finalizers = fcs::finalizers().size();
    VexaError error;
    VexaObject* obj = vexa_object_new_checked(klass, &error);
    ASSERT_TRUE(is_ok(&error));
    EXPECT_EQ(obj->vtable->klass, klass);
    EXPECT_EQ(fcs::allocations().back().size, (size_t)klass->instance_size);
    EXPECT_EQ(fcs::finalizers().size(), finalizers + (c.finalizer ? 1 : 0));

    // A limit of 0 refuses nothing; the object is here for its destructor, which clears the single
    // failure armed on the next line before the following class is allocated.
    AllocationFailures fail(0);
    fcs::fail_allocation(1);
    // The class already has its vtable from the successful allocation above, so the failure armed
    // for one request hits the object itself and the message carries its instance size.
    EXPECT_TRUE(VEXA_HANDLE_IS_NULL(vexa_object_new_handle(klass, &error)));
    Outcome o = take(&error);
    EXPECT_EQ(o.message, "Could not allocate " + std::to_string(klass->instance_size) + " bytes");
  }
  VexaError error;
  VexaObject* pinned = *vexa_object_new_pinned_handle(objects("O.Plain"), &error);
  EXPECT_EQ(fcs::allocations().back().kind, fcs::AllocKind::Pinned);
  EXPECT_EQ(pinned->vtable->klass, objects("O.Plain"));
}

TEST_F(ObjectAlloc, ClonesCopyContentsThroughTheRightBarrier) {
  VexaError error;
  VexaObjectHandle plain = vexa_object_new_handle(objects("O.Plain"), &error);
  auto* fields = reinterpret_cast<char*>(*plain) + sizeof(VexaObject);
  fields[0] = 42;
  // Drops whatever was logged during set-up, so that the single entry expected below comes from
  // the clone.
  fcs::clear_barrier_log();
  VexaObjectHandle copy = vexa_object_clone_handle(plain, &error);
  ASSERT_TRUE(is_ok(&error));
  EXPECT_NE(*copy, *plain);
  EXPECT_EQ(reinterpret_cast<char*>(*copy)[sizeof(VexaObject)], 42);
  ASSERT_EQ(fcs::barrier_log().size(), 1u);
  EXPECT_EQ(fcs::barrier_log()[0].kind, fcs::Barrier::ObjectCopy);

  // Arrays: references through the range barrier when the collector moves,
  // plain copies otherwise; lower bounds survive.
  struct Case {
    VexaClass* klass;
    bool moving;
    size_t barriers;
  } cases[] = {{vexa_class_create_array(vexa_defaults.object_class, 2), true, 1},
               {vexa_class_create_array(vexa_defaults.object_class, 2), false, 0},
               {vexa_class_create_array(vexa_defaults.int32_class, 2), true, 0}};
  for (const Case& c : cases) {
    uintptr_t lengths[] = {2, 2};
    intptr_t lower[] = {3, -4};
    VexaObjectHandle src = vexa_array_new_full_handle(c.klass, lengths, lower, &error);
    auto* a = reinterpret_cast<VexaArray*>(*src);
    // Stores the array's own address, without a barrier, as a recognisable word. In the int32 case
    // the 2 by 2 elements fill 16 bytes, so this 8-byte slot covers the last two and stays in
    // bounds. The clone is shallow and must hold the source's address here, not its own.
    reinterpret_cast<void**>(a->vector)[1] = a;
    fcs::set_moving(c.moving);
    fcs::clear_barrier_log();
    size_t live = fcs::live_handles();
    VexaObjectHandle dup = vexa_array_clone_in_domain(src, &error);
    // Restored before the first assertion, so a failure can't leave the fake in non-moving mode
    // for later cases or tests.
    fcs::set_moving(true);
    ASSERT_TRUE(is_ok(&error));
    auto* d = reinterpret_cast<VexaArray*>(*dup);
    EXPECT_EQ(d->bounds[0].lower_bound, 3);
    EXPECT_EQ(d->bounds[1].lower_bound, -4);
    EXPECT_EQ(d->bounds[1].length, 2u);
    EXPECT_EQ(reinterpret_cast<void**>(d->vector)[1], a);
    EXPECT_EQ(fcs::barrier_log().size(), c.barriers);
    EXPECT_EQ(fcs::live_handles(), live);  // both pins released
  }
}

TEST_F(ObjectAlloc, JaggedArraysStoreEachLevelThroughTheArrayBarrier) {
  VexaClass* inner = vexa_class_create_array(vexa_defaults.int32_class, 1);
  VexaClass* outer = vexa_class_create_array(inner, 1);
  // Two outer slots, each holding its own int32 array of three elements. Storing the two inner
  // arrays accounts for the two barriers expected, logged in slot order; the int32 elements need
  // none.
  uintptr_t lengths[] = {2, 3};
  fcs::clear_barrier_log();
  VexaError error;
  VexaArray* a = vexa_array_new_jagged_checked(outer, 2, lengths, &error);
  ASSERT_TRUE(is_ok(&error));
  ASSERT_EQ(vexa_array_length(a), 2u);
  ASSERT_EQ(fcs::barrier_log().size(), 2u);
  for (int i = 0; i < 2; i++) {
    auto* sub = reinterpret_cast<VexaArray**>(a->vector)[i];
    EXPECT_EQ(vexa_array_length(sub), 3u);
    EXPECT_EQ(fcs::barrier_log()[i].kind, fcs::Barrier::SetArrayRef);
    EXPECT_EQ(fcs::barrier_log()[i].dest, &reinterpret_cast<VexaArray**>(a->vector)[i]);
  }
}

TEST_F(ObjectAlloc, GListToArrayStoresWordsAndRefusesReferenceElements) {
  GList* list = nullptr;
  // The list's data pointers are themselves the values. The native int element is as wide as a
  // pointer, so each one is stored as a whole word, in list order.
  for (uintptr_t v : {7, 8, 9}) list = vexaeg_g_list_append(list, reinterpret_cast<void*>(v));
  VexaError error;
  VexaArray* a = vexa_glist_to_array(list, vexa_defaults.int_class, &error);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(vexa_array_length(a), 3u);
  EXPECT_EQ(reinterpret_cast<uintptr_t*>(a->vector)[2], 9u);
  // The death test runs the call in a child process, so the list is still intact here and has to
  // be freed.
  EXPECT_DEATH(vexa_glist_to_array(list, vexa_defaults.object_class, &error), "vexa_type_is_reference");
  vexaeg_g_list_free(list);
}

}  // namespace
