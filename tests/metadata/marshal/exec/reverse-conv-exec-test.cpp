// Native-to-managed wrappers that convert: delegates made into function
// pointers and called from C with strings, bools and custom-marshaled
// values in their native form, compiled by the real JIT. Strings arrive as
// managed strings and leave as fresh native copies the caller frees; a
// 4-byte BOOL is read whole; by-reference values come back in native form;
// a custom marshaler converts both ways and cleans up the managed data;
// structures and formatted classes are read field by field and written
// back, a class handed back to native code is a new native block the caller
// frees; a native function pointer becomes a delegate managed code calls;
// arrays are copied in with the length their descriptor gives and, [Out],
// copied back; a string array result is a null-terminated native block; a
// structure result is returned in its native form; a delegate type's
// UnmanagedFunctionPointerAttribute sets the character set of its strings.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <thread>
#include <vector>

#include "exec-fixture.h"
#include "host-runtime-tests.h"
#include "metadata/marshal/managed-wrappers.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "metadata/services/startup-services.h"
#include "metadata/threads/thread-name.h"
#include "metadata/threads/thread-object.h"

namespace {

using host_runtime::ManagedScope;
using marshal_exec::find;

// The native function pointer of the delegate a fixture maker (of class
// Calls unless another is named) returns. The delegates are static, so
// their pointers stay valid for the process.
template <typename Fn>
Fn pointer(const char* maker, const char* klass = "Calls") {
  ManagedScope scope;
  VexaObject* exc = nullptr;
  VexaObject* d = vexa_runtime_invoke(vexa_class_get_method_from_name(find(klass), maker, 0), nullptr, nullptr, &exc);
  EXPECT_EQ(exc, nullptr) << maker;
  VexaError error;
  error_init(&error);
  void* p = vexa_delegate_to_ftnptr_impl(&d, &error);
  EXPECT_NE(p, nullptr) << maker << ": " << (is_ok(&error) ? "" : vexa_error_get_message(&error));
  vexa_error_cleanup(&error);
  return reinterpret_cast<Fn>(p);
}

int32_t static_int(const char* klass, const char* name) {
  ManagedScope scope;
  VexaError error;
  VexaVTable* vtable = vexa_class_vtable_checked(find(klass), &error);
  int32_t value = 0;
  EXPECT_TRUE(vtable &&
              vexa_field_static_get_value_checked(vtable, vexa_class_get_field_from_name(find(klass), name), &value,
                                                  &error));
  return value;
}

TEST(ReverseConversions, StringArgumentsArriveAsManagedStrings) {
  auto text = pointer<int32_t (*)(const char*)>("MakeTextDelegate");
  auto wide = pointer<int32_t (*)(const char16_t*)>("MakeWideTextDelegate");
  ASSERT_TRUE(text && wide);
  struct Row {
    const char* utf8;
    const char16_t* utf16;
    int32_t length;
  } rows[] = {
      {"hello", u"hello", 5},
      {"", u"", 0},
      {"gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80", u"gr\u00FC\u00DFe \U0001F600", 8},  // a surrogate pair counts 2
      {nullptr, nullptr, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.utf8 ? r.utf8 : "<null>");
    EXPECT_EQ(text(r.utf8), r.length);
    EXPECT_EQ(wide(r.utf16), r.length);
  }
}

// One method behind delegates of two classes: each class's descriptors
// decide the conversion, in whichever order the pointers are made.
TEST(ReverseConversions, EachDelegateClassConvertsByItsOwnDescriptors) {
  auto text = pointer<int32_t (*)(const char*)>("MakeTextDelegate");
  auto wide = pointer<int32_t (*)(const char16_t*)>("MakeWideTextOverLengthDelegate");
  ASSERT_TRUE(text && wide);
  EXPECT_NE(reinterpret_cast<void*>(text), reinterpret_cast<void*>(wide));
  EXPECT_EQ(text("hello"), 5);
  EXPECT_EQ(wide(u"hello"), 5);
  EXPECT_EQ(pointer<int32_t (*)(const char16_t*)>("MakeWideTextOverLengthDelegate"), wide);
}

// A by-reference string comes back as a fresh native string (the caller
// frees it) or null; a result is a fresh copy in the descriptor's encoding.
TEST(ReverseConversions, StringsGoBackAsFreshNativeCopies) {
  auto replace = pointer<void (*)(char**)>("MakeRefTextDelegate");
  ASSERT_NE(replace, nullptr);
  char in[] = "in";
  char* s = in;
  replace(&s);
  ASSERT_NE(s, nullptr);
  EXPECT_NE(s, in);
  EXPECT_STREQ(s, "replaced");
  vexaeg_g_free(s);
  char other[] = "other";
  s = other;
  replace(&s);
  EXPECT_EQ(s, nullptr);

  auto make = pointer<char* (*)(int32_t)>("MakeMakeTextDelegate");
  auto make_wide = pointer<char16_t* (*)(int32_t)>("MakeMakeWideTextDelegate");
  ASSERT_TRUE(make && make_wide);
  char* made = make(2);
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made, "gr\xC3\xBC\xC3\x9F" "e");
  vexaeg_g_free(made);
  EXPECT_EQ(make(0), nullptr);
  char16_t* wide_made = make_wide(1);
  ASSERT_NE(wide_made, nullptr);
  EXPECT_EQ(std::u16string(wide_made), u"made");
  vexaeg_g_free(wide_made);
}

// A 4-byte BOOL is true when any of its bits is; a VARIANT_BOOL by
// reference is read as two bytes and written back as -1 or 0.
TEST(ReverseConversions, BoolsAreReadAndWrittenInTheirNativeForm) {
  auto flag = pointer<int32_t (*)(int32_t)>("MakeFlagDelegate");
  auto toggle = pointer<void (*)(int16_t*)>("MakeRefFlagDelegate");
  ASSERT_TRUE(flag && toggle);
  struct Row {
    int32_t native;
    int32_t seen;
  } rows[] = {{0, 0}, {1, 1}, {256, 1}, {-1, 1}};
  for (const Row& r : rows) EXPECT_EQ(flag(r.native), r.seen) << r.native;
  int16_t b = -1;
  toggle(&b);
  EXPECT_EQ(b, 0);
  toggle(&b);
  EXPECT_EQ(b, -1);
  b = 0x100;  // only the two bytes count: true
  toggle(&b);
  EXPECT_EQ(b, 0);
}

// The custom marshaler's value reaches the method; after the call its
// managed data is cleaned up; a result is converted and its managed form
// cleaned up; a null native value reaches the method as null.
TEST(ReverseConversions, CustomMarshalersConvertBothWays) {
  auto tagged = pointer<int32_t (*)(intptr_t)>("MakeTaggedDelegate");
  auto make = pointer<intptr_t (*)(int32_t)>("MakeMakeTaggedDelegate");
  ASSERT_TRUE(tagged && make);
  int32_t managed_before = static_int("Tagger", "managedCleanUps");
  EXPECT_EQ(tagged(4), 41);
  EXPECT_EQ(static_int("Tagger", "managedCleanUps"), managed_before + 1);
  EXPECT_EQ(tagged(0), -1);
  EXPECT_EQ(static_int("Tagger", "managedCleanUps"), managed_before + 1);
  EXPECT_EQ(make(70), 7);
  EXPECT_EQ(static_int("Tagger", "managedCleanUps"), managed_before + 2);
  EXPECT_EQ(static_int("Tagger", "nativeCleanUps"), 0);
}

// A custom-marshaled structure reaches the method as a structure and, by
// reference, goes back through the marshaler.
TEST(ReverseConversions, CustomMarshaledStructuresArePassedByValue) {
  auto unwrap = pointer<int32_t (*)(intptr_t)>("MakeTaggedStructDelegate");
  auto bump = pointer<void (*)(intptr_t*)>("MakeTaggedStructRefDelegate");
  ASSERT_TRUE(unwrap && bump);
  EXPECT_EQ(unwrap(4), 5);
  intptr_t v = 2;
  bump(&v);
  EXPECT_EQ(v, 29);  // 2 -> Wrapped { 3 } -> { 30 } -> 29
}

// Fresh threads whose first calls ask for a marshaler instance nobody asked
// for yet, all at once: each call converts correctly.
TEST(ReverseConversions, ConcurrentFirstCallsShareTheMarshalerInstance) {
  auto tagged = pointer<int32_t (*)(intptr_t)>("MakeTaggedRaceDelegate");
  ASSERT_NE(tagged, nullptr);
  constexpr int kThreads = 4, kCalls = 200;
  std::vector<int> wrong(kThreads);
  std::vector<VexaGCHandle> attached(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++)
    threads.emplace_back([&, t] {
      for (int i = 1; i <= kCalls; i++) wrong[t] += tagged(i) != 10 * i + 1;
      if (VexaObject* current = vexa_thread_current()) attached[t] = vexa_gchandle_new(current, false);
    });
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < kThreads; t++) {
    EXPECT_EQ(wrong[t], 0) << t;
    ASSERT_NE(attached[t], nullptr);
    vexa_thread_free_internal(reinterpret_cast<VexaInternalThread*>(vexa_gchandle_get_target(attached[t])));
    vexa_gchandle_free(attached[t]);
  }
}

// A UTF-8 StringBuilder argument arrives as a new builder holding the text.
TEST(ReverseConversions, StringBuildersArriveAsNewBuilders) {
  auto take = pointer<int32_t (*)(const char*)>("MakeBuilderLengthDelegate");
  ASSERT_NE(take, nullptr);
  EXPECT_EQ(take(nullptr), 0);
  EXPECT_EQ(take("gr\xC3\xBC\xC3\x9F" "e"), 1);
  ManagedScope scope;
  VexaError error;
  VexaClass* calls = find("Calls");
  VexaVTable* vtable = vexa_class_vtable_checked(calls, &error);
  VexaObject* builder = nullptr;
  ASSERT_TRUE(vtable && vexa_field_static_get_value_checked(
                            vtable, vexa_class_get_field_from_name(calls, "lastBuilder"), &builder, &error));
  ASSERT_NE(builder, nullptr);
  VexaClass* sb = vexa_object_get_class(builder);
  auto at = [&](const char* name) {
    return reinterpret_cast<uint8_t*>(builder) + vexa_class_get_field_from_name(sb, name)->offset;
  };
  ASSERT_EQ(*reinterpret_cast<int32_t*>(at("chunkLength")), 5);
  auto* chars = *reinterpret_cast<VexaArray**>(at("chunkChars"));
  auto* units = reinterpret_cast<const uint16_t*>(reinterpret_cast<uint8_t*>(chars) + 32);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(units), 5), u"gr\u00FC\u00DFe");
}

// The native forms of the fixture's Named structure and Person class.
struct NativeNamed {
  int32_t n;
  char* s;
};
struct NativePerson {
  int32_t age;
  char* name;
};

TEST(ReverseConversions, StructuresAreReadAndWrittenBackFieldByField) {
  auto weigh = pointer<int32_t (*)(NativeNamed)>("MakeStructInDelegate");
  auto change = pointer<void (*)(NativeNamed*)>("MakeStructRefDelegate");
  ASSERT_TRUE(weigh && change);
  char abc[] = "abc";
  EXPECT_EQ(weigh(NativeNamed{10, abc}), 13);
  EXPECT_EQ(weigh(NativeNamed{10, nullptr}), 9);

  NativeNamed v{21, abc};
  change(&v);
  EXPECT_EQ(v.n, 42);
  ASSERT_NE(v.s, nullptr);
  EXPECT_NE(v.s, abc);
  EXPECT_STREQ(v.s, "changed");
  vexaeg_g_free(v.s);
  change(nullptr);  // nothing to read or write
}

TEST(ReverseConversions, FormattedClassesAreReadAndHandedBackAsNativeBlocks) {
  auto age = pointer<int32_t (*)(NativePerson*)>("MakeClassInDelegate");
  auto birthday = pointer<void (*)(NativePerson*)>("MakeClassInOutDelegate");
  auto renew = pointer<void (*)(NativePerson**)>("MakeClassRefDelegate");
  auto make = pointer<NativePerson* (*)(int32_t)>("MakeMakePersonDelegate");
  ASSERT_TRUE(age && birthday && renew && make);
  char ann[] = "ann";
  NativePerson p{30, ann};
  EXPECT_EQ(age(&p), 33);
  EXPECT_EQ(age(nullptr), -1);

  // [In, Out] by value: the caller's fields are written over.
  birthday(&p);
  EXPECT_EQ(p.age, 31);
  ASSERT_NE(p.name, nullptr);
  EXPECT_STREQ(p.name, "ann");
  EXPECT_NE(p.name, ann);  // written back as a new native string
  vexaeg_g_free(p.name);

  // By reference: a new block replaces the caller's pointer, or null.
  NativePerson old{30, ann};
  NativePerson* ref = &old;
  renew(&ref);
  ASSERT_NE(ref, nullptr);
  ASSERT_NE(ref, &old);
  EXPECT_EQ(ref->age, 5);
  EXPECT_STREQ(ref->name, "five");
  vexaeg_g_free(ref->name);
  vexaeg_g_free(ref);
  NativePerson young{3, ann};
  ref = &young;
  renew(&ref);
  EXPECT_EQ(ref, nullptr);

  NativePerson* made = make(9);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->age, 9);
  EXPECT_STREQ(made->name, "five");
  vexaeg_g_free(made->name);
  vexaeg_g_free(made);
  EXPECT_EQ(make(-1), nullptr);
}

extern "C" int32_t native_subtract(int32_t a, int32_t b) { return a - b; }

TEST(ReverseConversions, NativeFunctionPointersArriveAsDelegates) {
  auto apply = pointer<int32_t (*)(int32_t (*)(int32_t, int32_t))>("MakeApplyDelegate");
  ASSERT_NE(apply, nullptr);
  EXPECT_EQ(apply(&native_subtract), 17);
}

TEST(ReverseConversions, SizedArraysAreCopiedInAndBack) {
  auto sum_two_more = pointer<int32_t (*)(const int32_t*, int32_t)>("MakeSumTwoMoreDelegate");
  auto sum_sized = pointer<int32_t (*)(const int32_t*, int32_t)>("MakeSumSizedDelegate");
  auto fill = pointer<void (*)(int32_t*, int32_t)>("MakeFillThreeDelegate");
  ASSERT_TRUE(sum_two_more && sum_sized && fill);
  const int32_t nums[] = {1, 2, 3, 4, 100};
  // The length is the size parameter's value, plus the constant when given.
  EXPECT_EQ(sum_two_more(nums, 2), 10);
  EXPECT_EQ(sum_two_more(nums, 0), 3);
  EXPECT_EQ(sum_two_more(nullptr, 2), -1);
  EXPECT_EQ(sum_sized(nums, 2), 2000 + 3);
  EXPECT_EQ(sum_sized(nums, 5), 5000 + 110);
  EXPECT_EQ(sum_sized(nums, 0), 0);

  int32_t out[4] = {0, 0, 0, -5};
  fill(out, 3);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(out[1], 8);
  EXPECT_EQ(out[2], 9);
  EXPECT_EQ(out[3], -5);  // past the length: untouched
}

TEST(ReverseConversions, StringArraysAreConvertedElementByElement) {
  auto lengths = pointer<int32_t (*)(const char* const*, int32_t)>("MakeLengthsDelegate");
  auto shout = pointer<void (*)(char**, int32_t)>("MakeShoutDelegate");
  auto names = pointer<char** (*)(int32_t)>("MakeNamesDelegate");
  ASSERT_TRUE(lengths && shout && names);
  const char* words[] = {"one", nullptr, "gr\xC3\xBC\xC3\x9F" "e"};
  EXPECT_EQ(lengths(words, 3), 3 - 1 + 5);
  EXPECT_EQ(lengths(words, 1), 3);

  char a[] = "a";
  char b[] = "b";
  char* pair[] = {a, b};
  shout(pair, 2);
  for (char* s : pair) {
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "LOUD");
    vexaeg_g_free(s);
  }

  char** list = names(2);
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list[0], "a");
  EXPECT_STREQ(list[1], "bb");
  EXPECT_EQ(list[2], nullptr);
  for (char** p = list; *p; p++) vexaeg_g_free(*p);
  vexaeg_g_free(list);
  EXPECT_EQ(names(0), nullptr);
}

// The forms native code cannot pass are refused when the wrapper is asked
// for, with the error naming the place: nothing is thrown into native code.
// System.Object has no layout to convert through; StringBuilders arrive only
// by value in UTF-8; an array needs a length native code gives.
TEST(ReverseConversions, FormsWithoutANativeConversionAreRefused) {
  const char* const object_layout = "The type `System.Object' layout needs to be Sequential or Explicit";
  const char* const no_descriptor = "[MarshalAs] attribute required to marshal arrays to managed code.";
  const char* const no_length =
      "Either SizeConst or SizeParamIndex should be specified when marshalling arrays to managed code.";
  struct Row {
    const char* klass;
    const char* method;
    const char* delegate;
    const char* message;
  } rows[] = {
      {"RefCalls", "Describe", "ObjectDescribe", object_layout},
      {"RefCalls", "Fill", "ObjectFill", object_layout},
      {"RefCalls", "NewObject", "ObjectMake", object_layout},
      {"RefCalls", "BuilderLength", "BuilderWideLength",
       "Cannot marshal 'parameter #1': type 0x12 cannot be passed from native code."},
      {"RefCalls", "BuilderLength", "BuilderTLength",
       "Cannot marshal 'parameter #1': type 0x12 cannot be passed from native code."},
      {"RefCalls", "Bang", "BuilderBang", "Cannot marshal 'parameter #1': type 0x12 cannot be passed from native code."},
      {"RefCalls", "Bang", "BuilderWideBang",
       "Cannot marshal 'parameter #1': type 0x12 cannot be passed from native code."},
      {"RefCalls", "NewBuilder", "BuilderMake",
       "Cannot marshal 'return value': type 0x12 cannot be returned to native code."},
      {"RefCalls", "NewBuilder", "BuilderWideMake",
       "Cannot marshal 'return value': type 0x12 cannot be returned to native code."},
      {"RefCalls", "CountNames", "UnsizedNames", no_descriptor},
      {"RefCalls", "CountNames", "UnsizedWideNames", no_length},
      {"Calls", "SumOfUnsized", "Unsized", no_descriptor},
      {"Calls", "SumWithCount", "ArrayByRef", "Byref array marshalling to managed code is not implemented."},
      {"Calls", "SumWithCount", "ArrayByValue", "Unsupported array type marshalling to managed code."},
      {"Calls", "SumWithCount", "ArraySizeOutOfRange", "Array size control parameter index is out of range."},
      {"Calls", "SumWithCount", "ArraySizeNotIntegral", "Array size control parameter must be an integral type."},
      {"Calls", "SumWithCount", "CharArray",
       "Marshalling of non-string and non-blittable arrays to managed code is not implemented."},
  };
  ManagedScope scope;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.delegate);
    VexaMethod* target = vexa_class_get_method_from_name(find(r.klass), r.method, -1);
    ASSERT_NE(target, nullptr);
    VexaError error;
    error_init(&error);
    EXPECT_EQ(vexa_marshal_get_managed_wrapper(target, find(r.delegate), nullptr, &error), nullptr);
    EXPECT_EQ(std::string(vexa_error_get_message(&error)).substr(0, strlen(r.message)), r.message);
    vexa_error_cleanup(&error);
  }
}

// The native forms of the fixture's structure results: a bool is a 4-byte
// BOOL, a string a fresh native copy the caller frees.
struct NativeVerdict {
  char* text;
  int32_t ok;
};
struct NativeTriple {
  char* a;
  int32_t b;
  char* c;
};
struct NativeFlags {
  int32_t a, b, c, d;
};

// Converted structure results come back by value in their native form: in
// registers (16 bytes, and a 4-byte managed structure whose native form
// takes 16) and through the caller's buffer (24 bytes).
TEST(ReverseConversions, StructureResultsReturnTheirNativeForm) {
  auto verdict = pointer<NativeVerdict (*)(int32_t)>("MakeMakeVerdictDelegate");
  auto triple = pointer<NativeTriple (*)(int32_t)>("MakeMakeTripleDelegate");
  auto flags = pointer<NativeFlags (*)(int32_t)>("MakeMakeFlagsDelegate");
  ASSERT_TRUE(verdict && triple && flags);
  struct Row {
    int32_t n;
    const char* text;  // Make(n)
  } rows[] = {{1, "made"}, {2, "gr\xC3\xBC\xC3\x9F" "e"}, {0, nullptr}, {-3, nullptr}};
  auto expect_text = [](char* got, const char* want) {
    if (!want) {
      EXPECT_EQ(got, nullptr);
      return;
    }
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(got, want);
    vexaeg_g_free(got);
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    NativeVerdict v = verdict(r.n);
    EXPECT_EQ(v.ok, r.n > 0 ? 1 : 0);
    expect_text(v.text, r.text);
  }
  NativeTriple t = triple(1);
  EXPECT_EQ(t.b, 1);
  expect_text(t.a, "made");
  expect_text(t.c, "gr\xC3\xBC\xC3\x9F" "e");
  t = triple(2);
  EXPECT_EQ(t.b, 0);
  expect_text(t.a, "gr\xC3\xBC\xC3\x9F" "e");
  expect_text(t.c, nullptr);
  for (int32_t bits : {0, 1, 6, 8, 15}) {
    NativeFlags f = flags(bits);
    EXPECT_EQ(f.a, bits & 1) << bits;
    EXPECT_EQ(f.b, (bits >> 1) & 1) << bits;
    EXPECT_EQ(f.c, (bits >> 2) & 1) << bits;
    EXPECT_EQ(f.d, (bits >> 3) & 1) << bits;
  }
}

extern "C" int32_t native_wide_units(const char16_t* s) {
  if (!s) return -1;
  int32_t n = 0;
  while (s[n]) n++;
  return 100 + n;
}

// A delegate type carrying UnmanagedFunctionPointer(Cdecl, CharSet.Unicode):
// its pointers take and return UTF-16 strings, and a native pointer made a
// delegate of it receives UTF-16 from managed code.
TEST(ReverseConversions, UnmanagedFunctionPointerCharSetMakesStringsUtf16) {
  auto length = pointer<int32_t (*)(const char16_t*)>("MakeUnicodeTextDelegate");
  auto make = pointer<char16_t* (*)(int32_t)>("MakeUnicodeMakeDelegate");
  auto apply = pointer<int32_t (*)(int32_t (*)(const char16_t*))>("MakeApplyUnicodeDelegate");
  ASSERT_TRUE(length && make && apply);
  EXPECT_EQ(length(u"gr\u00FC\u00DFe \U0001F600"), 8);
  EXPECT_EQ(length(u"abc"), 3);
  EXPECT_EQ(length(nullptr), -1);
  char16_t* made = make(2);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(std::u16string(made), u"gr\u00FC\u00DFe");
  vexaeg_g_free(made);
  EXPECT_EQ(make(0), nullptr);
  EXPECT_EQ(apply(&native_wide_units), 105);
}

// A SafeHandle parameter arrives as a new instance of its class holding the
// native handle; by reference the handle the method left goes back (the
// same one when it kept the object), [Out] only it starts null; a result is
// its handle, 0 for null.
TEST(ReverseConversions, SafeHandlesCrossAsTheirHandles) {
  auto peek = pointer<intptr_t (*)(intptr_t)>("MakeHandlePeekDelegate", "RefCalls");
  auto swap = pointer<void (*)(intptr_t*)>("MakeHandleSwapDelegate", "RefCalls");
  auto open = pointer<void (*)(intptr_t*)>("MakeHandleOpenDelegate", "RefCalls");
  auto make = pointer<intptr_t (*)(intptr_t)>("MakeHandleMakeDelegate", "RefCalls");
  ASSERT_TRUE(peek && swap && open && make);
  for (intptr_t v : {0, 41, -7}) EXPECT_EQ(peek(v), v + 1) << v;
  struct Row {
    intptr_t before, after;
  } rows[] = {{3, 30}, {0, 0}, {-2, -20}};
  for (const Row& r : rows) {
    intptr_t v = r.before;
    swap(&v);
    EXPECT_EQ(v, r.after) << r.before;
  }
  swap(nullptr);  // nothing to read or write
  intptr_t opened = 99;
  open(&opened);
  EXPECT_EQ(opened, 5);  // the method saw null
  EXPECT_EQ(make(7), 7);
  EXPECT_EQ(make(-1), 0);
}

}  // namespace
