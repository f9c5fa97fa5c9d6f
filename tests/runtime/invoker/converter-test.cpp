// The value converters over the whole runtime, in the binary of the invoker
// tests (whose environment opens the platform binding assembly and sets the
// well-known classes): the NSNumber and NSValue tables in both directions,
// nullable and enum types, the element-wise array converters, the plain
// string and array converters, and the failures each reports.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "host-runtime-tests.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/string-convert.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "platform/foundation/foundation-structs.h"
#include "platform/foundation/foundation.h"
#include "platform/objc/objc-runtime.h"
#include "runtime/bridge/callback-wrappers.h"
#include "runtime/bridge/class-helpers.h"
#include "runtime/bridge/init-record.h"
#include "runtime/bridge/managed-callbacks.h"
#include "runtime/bridge/value-converters.h"
#include "utils/type-system-names.h"

namespace {

using host_runtime::ManagedScope;

// The image is reached through the registered NSObject class, so call this only after the
// well-known classes are set, never from a static initialiser.
VexaImage* binding() { return vexa_class_get_image(tavrine_well_known_classes()->nsobject); }

// A missing class is reported by name but does not stop the test, because ASSERT cannot be used in
// a function that returns a value. The null then goes on to the caller.
VexaClass* named(VexaImage* image, const char* name_space, const char* name) {
  VexaClass* klass = vexa_class_from_name(image, name_space, name);
  EXPECT_NE(klass, nullptr) << name_space << "." << name;
  return klass;
}
VexaClass* system_class(const char* name) { return named(vexa_get_corlib(), "System", name); }
VexaType* type_of(VexaClass* klass) { return vexa_class_get_type(klass); }
VexaType* array_of(VexaClass* klass) { return type_of(vexa_class_create_array(klass, 1)); }
VexaType* nsnumber() { return type_of(tavrine_well_known_classes()->nsnumber); }
VexaType* nsvalue() { return type_of(tavrine_well_known_classes()->nsvalue); }

// The call goes through a prototype built from the argument types exactly as passed; nothing
// converts them to what the selector expects. That is why callers write NSUInteger{1} and not 1: a
// plain int would be passed as 32 bits. R must likewise match the method's real return type.
template <class R = id, class... A>
R send(id receiver, const char* selector, A... args) {
  return reinterpret_cast<R (*)(id, SEL, A...)>(&objc_msgSend)(receiver, sel_registerName(selector), args...);
}
id class_object(const char* name) { return reinterpret_cast<id>(objc_getClass(name)); }

// Converters report failures in a pointer-sized handle, while the tavrine_gchandle functions take
// 32 bits. The fakes widen a 32-bit handle on the way out, so this narrowing gives the same handle
// back.
uint32_t as_uint32(VexaGCHandle handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }

// A null string reads as "(null)", which keeps it apart from an empty one. The converted text is
// copied into the result before its buffer is freed.
std::string utf8(VexaString* string) {
  if (!string) return "(null)";
  char* text = vexa_string_to_utf8(string);
  std::string result = text ? text : "";
  vexaeg_g_free(text);
  return result;
}

// The message of the exception a handle holds; the handle is freed.
std::string message_of(VexaGCHandle handle) {
  VexaObject* exception = tavrine_gchandle_get_target(as_uint32(handle));
  // The text is copied out while the handle still holds the exception. After the free below the
  // caller's handle value is stale, so this can be called once per failure.
  std::string message = exception ? utf8(vexa_exception_get_message(exception)) : "(none)";
  tavrine_gchandle_free(as_uint32(handle));
  return message;
}

// The fakes of the managed callbacks the converters call.
struct Product {
  int32_t code;
  std::string message;
  // Holds the inner exception's message as text, so a record keeps no managed reference and stays
  // readable after handles are freed. It is empty when there was no inner exception.
  std::string inner;
};
// Grows in call order and is emptied by SetUp, so products[0] is the first exception of the
// current test and back() the latest.
std::vector<Product> products;
std::map<std::string, int32_t> smart_enum_values;  // missing texts throw

// The exception returned carries only the message. The code and the inner exception's text go into
// `products`, which is the only place where a test can check them.
uint32_t create_product_exception(int32_t code, uint32_t inner, const char* message, void**) {
  VexaObject* inner_exception = tavrine_gchandle_get_target(inner);
  products.push_back({code, message ? message : "",
                      inner_exception ? utf8(vexa_exception_get_message(inner_exception)) : ""});
  // The object is created and put behind a handle inside one scope, so only the handle leaves the
  // function.
  ManagedScope scope;
  return tavrine_gchandle_new(tavrine_create_exception(message), false);
}

char* type_full_name(uint32_t type, void**) {
  VexaType* managed = vexa_reflection_type_get_type(tavrine_gchandle_get_target(type));
  char* name = vexa_type_get_name_full(managed, VEXA_TYPE_NAME_FORMAT_FULL_NAME);
  // The name belongs to the runtime's allocator and is freed with vexaeg_g_free, while the result
  // must be plain malloc memory. Hence the copy.
  char* copy = strdup(name ? name : "");
  vexaeg_g_free(name);
  return copy;
}

// Failure is reported through `exception`, as a handle widened to a pointer, together with a
// result of 0. On success `exception` is left as it was and the result is a handle to a boxed enum
// value.
uint32_t nsstring_to_smart_enum(id value, uint32_t type, void** exception) {
  const char* text = send<const char*>(value, "UTF8String");
  auto found = smart_enum_values.find(text);
  ManagedScope scope;
  if (found == smart_enum_values.end()) {
    std::string message = std::string("no member for ") + text;
    *exception = reinterpret_cast<void*>(
        static_cast<uintptr_t>(tavrine_gchandle_new(tavrine_create_exception(message.c_str()), false)));
    return 0;
  }
  // Boxing reads as many bytes as the enum is wide. Small is based on UInt16, so the value is
  // narrowed to two bytes first and its address passed on.
  auto value16 = static_cast<uint16_t>(found->second);
  VexaClass* enum_class = vexa_class_from_vexa_type(vexa_reflection_type_get_type(tavrine_gchandle_get_target(type)));
  return tavrine_gchandle_new(vexa_value_box(enum_class, &value16), false);
}

// "member <value>" for a boxed Small.
id smart_enum_to_nsstring(uint32_t value, void**) {
  auto* boxed = tavrine_gchandle_get_target(value);
  // Reads exactly two bytes, which suits Small only; an enum with a wider underlying type would
  // lose its upper bytes here. A boxed 5 gives "member 5".
  std::string text = "member " + std::to_string(*static_cast<uint16_t*>(vexa_object_unbox(boxed)));
  return vexa_ns_string(text.c_str());
}

struct Converters : ::testing::Test {
  // Copied when the fixture is constructed, before SetUp replaces any slot. TearDown puts the
  // whole table back, so other tests in this binary do not meet these fakes.
  TavrineDelegates saved = bridge::delegates;
  void* pool = nullptr;
  // Conversions to managed values are given its address, and TearDown releases it. Tests therefore
  // read those results before they end and do not free them by hand.
  TavrineFreeList* free_list = nullptr;

  void SetUp() override {
    products.clear();
    smart_enum_values.clear();
    // Only the four callbacks these tests need are replaced; the other slots keep what they held.
    bridge::delegates.slots[kTavrineCreateProductException] = reinterpret_cast<void*>(&create_product_exception);
    bridge::delegates.slots[kTavrineTypeGetFullName] = reinterpret_cast<void*>(&type_full_name);
    bridge::delegates.slots[kTavrineConvertNSStringToSmartEnum] = reinterpret_cast<void*>(&nsstring_to_smart_enum);
    bridge::delegates.slots[kTavrineConvertSmartEnumToNSString] = reinterpret_cast<void*>(&smart_enum_to_nsstring);
    pool = objc_autoreleasePoolPush();
  }
  // Runs even when an ASSERT has left the test early, so the list, the pool and the delegates are
  // cleaned up on that path too.
  void TearDown() override {
    tavrine_free_list_release(&free_list);
    objc_autoreleasePoolPop(pool);
    bridge::delegates = saved;
  }
};

// Copies the class's value size from `value`, so the pointer must lead to at least that many
// bytes. The cast only removes const for the call.
VexaObject* box(VexaClass* klass, const void* value) {
  ManagedScope scope;
  return vexa_value_box(klass, const_cast<void*>(value));
}

// Each NSNumber row both ways: the number made has the Objective-C type of
// the row's maker, and converting it back gives the managed value.
TEST_F(Converters, NumbersRoundTripThroughTheirRows) {
  struct Case {
    const char* name_space;
    const char* name;
    // On a little-endian machine a narrower type takes its value from the low bytes: 0xFB is -5 as
    // an SByte, 0xFED4 is -300 as an Int16 and 0xFFFEEE90 is -70000 as an Int32.
    uint64_t bits;  // the managed value's bytes
    char encoding;  // what the maker records
  };
  float single = 1.5f;
  double real = -2.25;
  uint32_t single_bits;
  uint64_t real_bits;
  // Copies the bit pattern; an assignment would convert the number and turn 1.5 into 1.
  memcpy(&single_bits, &single, 4);
  memcpy(&real_bits, &real, 8);
  const Case cases[] = {
      {"System", "SByte", 0xFB, 'c'},
      {"System", "Byte", 250, 'C'},
      {"System", "Int16", 0xFED4, 's'},
      {"System", "UInt16", 65000, 'S'},
      {"System", "Int32", 0xFFFEEE90, 'i'},
      {"System", "UInt32", 4000000000u, 'I'},
      {"System", "Int64", 0xFFFFFB73'2F6B8000ull, 'q'},
      {"System", "UInt64", 18000000000000000000ull, 'Q'},
      {"System", "Single", single_bits, 'f'},
      {"System", "Double", real_bits, 'd'},
      {"System", "Boolean", 1, 'B'},
      {"System", "IntPtr", 0xFFFFFFFFFFFFFFF9ull, 'q'},
      {"System", "UIntPtr", 9, 'Q'},
      {"InvokerTests", "Small", 513, 'S'},  // an enum converts as its underlying UInt16
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name_space) + "." + c.name);
    VexaImage* image = strcmp(c.name_space, "System") == 0 ? vexa_get_corlib() : binding();
    VexaClass* klass = named(image, c.name_space, c.name);
    auto size = static_cast<size_t>(vexa_class_value_size(klass, nullptr));
    VexaGCHandle failure = nullptr;
    // In both directions the source type comes before the target type. The failure handle,
    // however, is the last argument here and the fifth in the conversion to managed.
    id number = tavrine_generate_conversion_to_native(box(klass, &c.bits), type_of(klass), nsnumber(), nullptr,
                                                      kTavrineNoToken, &failure);
    // The streamed text is evaluated only when the assertion fails, so message_of is not called on
    // a null handle.
    ASSERT_EQ(failure, nullptr) << message_of(failure);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(send<const char*>(number, "objCType")[0], c.encoding);
    // For a plain value type the result points at the raw value, not at a boxed object, so its
    // bytes can be compared directly.
    void* back = tavrine_generate_conversion_to_managed(number, nsnumber(), type_of(klass), nullptr, &failure,
                                                        kTavrineNoToken, &free_list);
    ASSERT_EQ(failure, nullptr) << message_of(failure);
    ASSERT_NE(back, nullptr);
    // Only the type's own width is compared: two bytes for Int16, leaving out the unused upper
    // part of `bits`.
    EXPECT_EQ(memcmp(back, &c.bits, size), 0);
  }
}

TEST_F(Converters, ANullableTypeTakesTheBoxedUnderlyingValueAndNilGivesNull) {
  // The nullable type is a generic instance, so it is taken from the parameter of a method that
  // uses it instead of being looked up by name.
  VexaClass* nullable_int = vexa_class_from_vexa_type(vexa_method_signature(vexa_class_get_method_from_name(
      named(binding(), "InvokerTests", "Target"), "NullableBound", 1))->params[0]);
  id number = send(class_object("NSNumber"), "numberWithInt:", -12);
  VexaGCHandle failure = nullptr;
  auto* boxed = static_cast<VexaObject*>(tavrine_generate_conversion_to_managed(
      number, nsnumber(), type_of(nullable_int), nullptr, &failure, kTavrineNoToken, &free_list));
  ASSERT_NE(boxed, nullptr);
  // Unlike the plain value types, a nullable target yields an object, and its class is Int32, not
  // the nullable type.
  EXPECT_EQ(vexa_object_get_class(boxed), system_class("Int32"));
  EXPECT_EQ(*static_cast<int32_t*>(vexa_object_unbox(boxed)), -12);
  EXPECT_EQ(tavrine_generate_conversion_to_managed(nullptr, nsnumber(), type_of(nullable_int), nullptr, &failure,
                                                   kTavrineNoToken, &free_list),
            nullptr);
  // Null came back with no failure set, so a null result alone does not mean that the conversion
  // failed.
  EXPECT_EQ(failure, nullptr);
}

// Pairs no converter takes: the "can't convert" exception names the source
// type first.
TEST_F(Converters, TypesWithoutAConverterRaiseTheCantConvertException) {
  VexaMethod* method = vexa_class_get_method_from_name(named(binding(), "InvokerTests", "Target"), "Bound", 1);
  char* method_name = vexa_method_full_name(method, true);
  // The method serves only to name the place in the message. Its name is taken from the runtime,
  // so the expected text follows the runtime's own formatting.
  std::string in = std::string(" in ") + method_name + ".";
  vexaeg_g_free(method_name);
  const char* tail = " Please file a bug report with a test case (the project's issue tracker).";
  VexaClass* int32 = system_class("Int32");
  char16_t letter = u'x';
  struct Case {
    const char* what;
    // Tells which of the two types below is the source; `managed` and `native` keep their sides in
    // both directions.
    bool to_native;
    VexaType* managed;
    VexaType* native;
    std::string expected;
  };
  // The managed type is named first in four of the rows, including the one from NSNumber to Char.
  // Only the row from NSNumber to an int array expects the native type first.
  const std::vector<Case> cases = {
      {"char to NSNumber", true, type_of(system_class("Char")), nsnumber(),
       "Internal error: can't convert from 'System.Char' to 'Foundation.NSNumber'" + in + tail},
      {"NSNumber to char", false, type_of(system_class("Char")), nsnumber(),
       "Internal error: can't convert from 'System.Char' to 'Foundation.NSNumber'" + in + tail},
      {"int array to a single NSNumber", true, array_of(int32), nsnumber(),
       "Internal error: can't convert from 'System.Int32[]' to 'Foundation.NSNumber'" + in + tail},
      {"a single NSNumber to an int array", false, array_of(int32), nsnumber(),
       "Internal error: can't convert from 'Foundation.NSNumber' to 'System.Int32[]'" + in + tail},
      {"int to NSValue", true, type_of(int32), nsvalue(),
       "Internal error: can't convert from 'System.Int32' to 'Foundation.NSValue'" + in + tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VexaGCHandle failure = nullptr;
    if (c.to_native) {
      // A boxed Char is passed whatever managed type the row states, even Int32[]. This works
      // because the types alone lead to the refusal, before the value is looked at.
      EXPECT_EQ(tavrine_generate_conversion_to_native(box(system_class("Char"), &letter), c.managed, c.native, method,
                                                      kTavrineNoToken, &failure),
                nullptr);
    } else {
      EXPECT_EQ(tavrine_generate_conversion_to_managed(send(class_object("NSNumber"), "numberWithInt:", 1), c.native,
                                                       c.managed, method, &failure, kTavrineNoToken, &free_list),
                nullptr);
    }
    ASSERT_NE(failure, nullptr);
    // Frees the handle as well; `failure` is declared inside the loop, so the next row starts from
    // null.
    EXPECT_EQ(message_of(failure), c.expected);
  }
  // A nil object converts to null before any converter is asked.
  VexaGCHandle failure = nullptr;
  EXPECT_EQ(tavrine_generate_conversion_to_managed(nullptr, nsnumber(), type_of(system_class("Char")), method,
                                                   &failure, kTavrineNoToken, &free_list),
            nullptr);
  EXPECT_EQ(failure, nullptr);
}

// NSValue rows both ways, structures returned in registers and in memory.
TEST_F(Converters, StructuresRoundTripThroughNSValue) {
  // Under the x86-64 convention structures above 16 bytes are returned in memory: CGRect has 32
  // and CMTime 24. SCNVector3 with 12 and NSRange with 16 come back in registers.
  CGRect rect{{1, 2}, {3, 4}};
  CMTime time{600, 30, 1, 7};
  SCNVector3 vector{1.5f, -2, 3};
  NSRange range{5, 9};
  struct Case {
    const char* name_space;
    const char* name;
    const void* value;
    size_t size;
    const char* encoding;
  };
  const Case cases[] = {
      {"CoreGraphics", "CGRect", &rect, sizeof rect, "{CGRect={CGPoint=dd}{CGSize=dd}}"},
      {"CoreMedia", "CMTime", &time, sizeof time, "{CMTime=qiIq}"},
      {"SceneKit", "SCNVector3", &vector, sizeof vector, "{SCNVector3=fff}"},
      {"Foundation", "NSRange", &range, sizeof range, "{_NSRange=QQ}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VexaClass* klass = named(binding(), c.name_space, c.name);
    // Stops before boxing if the managed and native layouts differ in size, since boxing would
    // then read too much or too little of the native structure.
    ASSERT_EQ(static_cast<size_t>(vexa_class_value_size(klass, nullptr)), c.size);
    VexaGCHandle failure = nullptr;
    id value = tavrine_generate_conversion_to_native(box(klass, c.value), type_of(klass), nsvalue(), nullptr,
                                                     kTavrineNoToken, &failure);
    ASSERT_EQ(failure, nullptr) << message_of(failure);
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(send<const char*>(value, "objCType"), c.encoding);
    void* back = tavrine_generate_conversion_to_managed(value, nsvalue(), type_of(klass), nullptr, &failure,
                                                        kTavrineNoToken, &free_list);
    ASSERT_EQ(failure, nullptr) << message_of(failure);
    // Comparing bytes is enough because none of these structures has padding; CMTime, for one, is
    // 8 + 4 + 4 + 8 bytes.
    EXPECT_EQ(memcmp(back, c.value, c.size), 0);
  }
}

// A nil NSValue reads as an all-zero structure, also into a buffer that
// held an earlier value.
TEST_F(Converters, ANilNSValueGivesAZeroStructure) {
  // Starts with nines so that a converter that left the buffer alone would be noticed.
  CGRect buffer{{9, 9}, {9, 9}};
  VexaGCHandle failure = nullptr;
  EXPECT_EQ(tavrine_nsvalue_to_cgrect(nullptr, &buffer, nullptr, nullptr, &failure), &buffer);
  const CGRect zero{};
  EXPECT_EQ(memcmp(&buffer, &zero, sizeof zero), 0);
  // With no buffer given, the converter allocates the structure itself. No free list is involved
  // here, so the test frees it.
  auto* made = static_cast<CMTime*>(tavrine_nsvalue_to_cmtime(nullptr, nullptr, nullptr, nullptr, &failure));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->value, 0);
  EXPECT_EQ(made->epoch, 0);
  free(made);
}

VexaArray* int_array(std::initializer_list<int32_t> values) {
  ManagedScope scope;
  VexaArray* array = vexa_array_new(system_class("Int32"), values.size());
  size_t i = 0;
  // Integers can be stored straight into the array; the string arrays further down hold references
  // and need the write barrier.
  for (int32_t value : values) *reinterpret_cast<int32_t*>(vexa_array_addr_with_size(array, 4, i++)) = value;
  return array;
}

TEST_F(Converters, NumberArraysConvertElementByElement) {
  VexaType* ints = array_of(system_class("Int32"));
  // On the native side an array type of NSNumber stands for an NSArray of numbers. Having arrays
  // on both sides leads to conversion per element; an array against a single NSNumber is refused.
  VexaType* numbers = array_of(tavrine_well_known_classes()->nsnumber);
  VexaGCHandle failure = nullptr;
  id array = tavrine_generate_conversion_to_native(reinterpret_cast<VexaObject*>(int_array({3, -1, 7})), ints, numbers,
                                                   nullptr, kTavrineNoToken, &failure);
  ASSERT_EQ(failure, nullptr) << message_of(failure);
  ASSERT_EQ(send<NSUInteger>(array, "count"), 3u);
  EXPECT_EQ(send<int>(send(array, "objectAtIndex:", NSUInteger{1}), "intValue"), -1);

  auto* back = static_cast<VexaArray*>(tavrine_generate_conversion_to_managed(array, numbers, ints, nullptr, &failure,
                                                                             kTavrineNoToken, &free_list));
  ASSERT_EQ(failure, nullptr) << message_of(failure);
  ASSERT_EQ(vexa_array_length(back), 3u);
  EXPECT_EQ(*reinterpret_cast<int32_t*>(vexa_array_addr_with_size(back, 4, 2)), 7);

  // Empty and null arrays.
  id empty = tavrine_convert_managed_to_nsarray_with_func(int_array({}), tavrine_int_to_nsnumber, kTavrineNoToken,
                                                          &failure);
  // Empty and null stay distinct: an empty array gives an NSArray with count 0, a null one gives
  // nil.
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(send<NSUInteger>(empty, "count"), 0u);
  EXPECT_EQ(tavrine_convert_managed_to_nsarray_with_func(nullptr, tavrine_int_to_nsnumber, kTavrineNoToken, &failure),
            nullptr);
  EXPECT_EQ(tavrine_convert_nsarray_to_managed_with_func(nullptr, system_class("Int32"), tavrine_nsnumber_to_int,
                                                         nullptr, &failure),
            nullptr);
}

// A smart enum travels as the NSString managed code gives for its value,
// and comes back as the value managed code gives for the text.
TEST_F(Converters, SmartEnumsConvertThroughTheManagedCallbacks) {
  // The key must be exactly the text smart_enum_to_nsstring makes for 5, or the way back would
  // find no member.
  smart_enum_values = {{"member 5", 5}};
  VexaClass* small = named(binding(), "InvokerTests", "Small");
  VexaType* nsstring = type_of(tavrine_well_known_classes()->nsstring);
  uint16_t five = 5;
  VexaGCHandle failure = nullptr;
  id text = tavrine_generate_conversion_to_native(box(small, &five), type_of(small), nsstring, nullptr,
                                                  kTavrineNoToken, &failure);
  ASSERT_EQ(failure, nullptr) << message_of(failure);
  EXPECT_STREQ(send<const char*>(text, "UTF8String"), "member 5");
  void* back = tavrine_generate_conversion_to_managed(text, nsstring, type_of(small), nullptr, &failure,
                                                      kTavrineNoToken, &free_list);
  ASSERT_EQ(failure, nullptr) << message_of(failure);
  // The callback answers with a boxed enum, yet the converter hands out a pointer to the raw
  // value, as for other value types.
  EXPECT_EQ(*static_cast<uint16_t*>(back), 5);
}

// An element that fails stops the conversion with 8036 naming its index;
// the elements before it are in the returned array.
TEST_F(Converters, AFailingElementReportsItsIndexWithTheFailureInside) {
  // "second" is left out so that index 1 fails. "third" does have a value, 6, so a zero in its
  // place shows that conversion stopped and did not merely skip one element.
  smart_enum_values = {{"first", 4}, {"third", 6}};
  VexaClass* small = named(binding(), "InvokerTests", "Small");
  id texts[] = {vexa_ns_string("first"), vexa_ns_string("second"), vexa_ns_string("third")};
  id array = send(class_object("NSArray"), "arrayWithObjects:count:", static_cast<const id*>(texts), NSUInteger{3});
  VexaGCHandle failure = nullptr;
  auto* result = static_cast<VexaArray*>(tavrine_generate_conversion_to_managed(
      array, array_of(tavrine_well_known_classes()->nsstring), array_of(small), nullptr, &failure, kTavrineNoToken,
      &free_list));
  ASSERT_NE(failure, nullptr);
  ASSERT_EQ(products.size(), 1u);
  EXPECT_EQ(products[0].code, 8036);
  EXPECT_EQ(products[0].message, "Failed to marshal the value at index 1.");
  EXPECT_EQ(products[0].inner, "no member for second");
  EXPECT_EQ(message_of(failure), "Failed to marshal the value at index 1.");
  // An array comes back along with the failure, so callers must look at the failure handle, not
  // the result, to learn whether all elements were converted.
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(*reinterpret_cast<uint16_t*>(vexa_array_addr_with_size(result, 2, 0)), 4);
  EXPECT_EQ(*reinterpret_cast<uint16_t*>(vexa_array_addr_with_size(result, 2, 2)), 0);  // not reached
}

TEST_F(Converters, StringsAndStringArrays) {
  VexaString* text;
  {
    ManagedScope scope;
    // The text has five characters but seven bytes in UTF-8, so mixing up bytes and characters
    // would show.
    text = vexa_string_new("grüße");
  }
  id autoreleased = tavrine_string_to_nsstring(text, false);
  EXPECT_STREQ(send<const char*>(autoreleased, "UTF8String"), "grüße");
  EXPECT_EQ(utf8(tavrine_nsstring_to_string(nullptr, autoreleased)), "grüße");
  EXPECT_EQ(tavrine_string_to_nsstring(nullptr, true), nullptr);
  EXPECT_EQ(tavrine_nsstring_to_string(nullptr, nullptr), nullptr);

  // The retained form outlives the pool it was made in.
  void* inner_pool = objc_autoreleasePoolPush();
  id retained = tavrine_string_to_nsstring(text, true);
  objc_autoreleasePoolPop(inner_pool);
  // A count of 1 after the pool is gone means the caller holds the only reference, which the
  // release below gives up.
  EXPECT_EQ(send<uintptr_t>(retained, "retainCount"), 1u);
  objc_release(retained);

  VexaClass* strings = vexa_class_create_array(vexa_get_string_class(), 1);
  VexaArray* managed;
  {
    ManagedScope scope;
    // Two elements are allocated but only the first is filled, which leaves the null element for
    // the first conversion.
    managed = vexa_array_new(vexa_get_string_class(), 2);
    // A reference stored into a managed array goes through the write barrier so that the garbage
    // collector learns of it. The 8 is the size of a reference.
    vexa_gc_wbarrier_set_arrayref(managed, vexa_array_addr_with_size(managed, 8, 0),
                                  reinterpret_cast<VexaObject*>(vexa_string_new("a")));
  }
  // A null element is nil, which NSArray refuses: its exception reaches the
  // caller and nothing the conversion made is left behind.
  VexaGCHandle ignored = nullptr;
  EXPECT_THROW(tavrine_managed_array_to_nsarray(managed, nullptr, strings, &ignored), ObjcThrownException);
  {
    ManagedScope scope;
    // Fills the gap, so the same array that was refused above now converts.
    vexa_gc_wbarrier_set_arrayref(managed, vexa_array_addr_with_size(managed, 8, 1),
                                  reinterpret_cast<VexaObject*>(vexa_string_new("b")));
  }
  VexaGCHandle failure = nullptr;
  // The array is described here by its class, with a null type; the next test passes the type and
  // a null class instead.
  id array = tavrine_managed_array_to_nsarray(managed, nullptr, strings, &failure);
  ASSERT_EQ(failure, nullptr) << message_of(failure);
  ASSERT_EQ(send<NSUInteger>(array, "count"), 2u);
  EXPECT_STREQ(send<const char*>(send(array, "objectAtIndex:", NSUInteger{0}), "UTF8String"), "a");
  auto* back = tavrine_nsarray_to_managed_array(array, nullptr, strings, &failure);
  ASSERT_EQ(failure, nullptr) << message_of(failure);
  ASSERT_EQ(vexa_array_length(back), 2u);
  EXPECT_EQ(utf8(*reinterpret_cast<VexaString**>(vexa_array_addr_with_size(back, 8, 1))), "b");
}

// Plain array conversions of element types they do not know.
TEST_F(Converters, PlainArraysOfOtherElementsRaiseTheirProductExceptions) {
  VexaGCHandle failure = nullptr;
  // Int32 arrays convert only with an element converter, as tavrine_int_to_nsnumber provides
  // above. The plain form has none and fails with 8032.
  EXPECT_EQ(tavrine_managed_array_to_nsarray(int_array({1}), array_of(system_class("Int32")), nullptr, &failure),
            nullptr);
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(message_of(failure), "Unable to convert from a managed array of System.Int32 to an NSArray.");
  EXPECT_EQ(products.back().code, 8032);

  // The array is empty, so the failure below comes from the element type alone and not from
  // converting an element.
  id array = send(class_object("NSArray"), "array");
  EXPECT_EQ(tavrine_nsarray_to_managed_array(array, array_of(system_class("Int32")), nullptr, &failure), nullptr);
  ASSERT_NE(failure, nullptr);
  // `failure` was not reset after the first call, so it is this text, with code 8031, that tells
  // the second failure from the first.
  EXPECT_EQ(message_of(failure), "Unable to convert from an NSArray to a managed array of System.Int32.");
  EXPECT_EQ(products.back().code, 8031);
}

}  // namespace
