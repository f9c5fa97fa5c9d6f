// Arrays, casts and unboxing compiled end to end and run on objects laid out
// by hand (nothing allocates yet): boundary lengths and indexes, a native-int
// index past 2^32, element sizes, the class, sealed, interface, array and
// Nullable casts, and unbox.any of every primitive and an enum. A failed
// check's exception is caught where the code calls the throw stub: the test
// installs its own stub that records the exception's class and jumps back.
#include <gtest/gtest.h>
#include <setjmp.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/typesystem/typesystem-fixture.h"
#include "mini/engine/amd64-backend.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/engine/engine-fixture.h"
#include "mini/ir/engine-services.h"
#include "metadata/services/jit-icall-ids.h"
#include "mini/base/debug-options.h"
#include "mini/base/optimization-flags.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "tests/support/hand-laid-objects.h"
#include "tests/support/jit-icall-override.h"

namespace {

// Every test runs under all four sets and expects the same answers from each, so a result that
// changes with the set points at an optimization pass.
constexpr uint32_t kOptionSets[] = {0, VEXA_OPT_PEEPHOLE | VEXA_OPT_BRANCH | VEXA_OPT_CMOV | VEXA_OPT_LINEARS,
                                     VEXA_OPT_DEFAULT, VEXA_OPT_DEFAULT | VEXA_OPT_SSA | VEXA_OPT_ABCREM};

// Jump buffer of the compiled call in progress. It must be set before running code that may fail a
// check, because the stub dereferences it without testing for null.
thread_local jmp_buf* t_env;
// Written by the stub and read after the jump. Being outside any stack frame, it keeps its value
// across longjmp.
thread_local uint32_t t_row;

// The throw stub's entry: (TypeDef row of the exception class, distance to the check).
extern "C" void ms1_objects_throw(uint32_t row, uint32_t) {
  t_row = row;
  // Never returns into the compiled code: its frames are simply dropped, and the setjmp that
  // filled the buffer returns 1.
  longjmp(*t_env, 1);
}

// Calls fn(args...); the exception class name when a check threw, else "" and *result.
template <typename R, typename... A>
std::string call(R (*fn)(A...), R* result, A... args) {
  // The buffer belongs to this frame, so it is only good while fn runs. Both exits therefore put
  // the previous pointer back.
  jmp_buf env;
  // Set before setjmp and not changed afterwards, so its value is still defined when longjmp lands
  // in the branch below.
  jmp_buf* saved = t_env;
  t_env = &env;
  if (setjmp(env)) {
    t_env = saved;
    VexaImage* corlib = ts_test::corlib();
    for (const char* name : {"IndexOutOfRangeException", "InvalidCastException", "ArrayTypeMismatchException",
                             "NullReferenceException", "OverflowException"}) {
      VexaClass* k = vexa_class_load_from_name(corlib, "System", name);
      // A TypeDef token is 0x02000000 plus the row, so token 0x02000005 would match row 5.
      // Comparing rows avoids needing an exception object.
      if (k && k->type_token - 0x02000000u == t_row)
        return name;
    }
    // An exception outside the list still gives a readable text, which equals no expected name and
    // so fails the caller's comparison.
    return "row " + std::to_string(t_row);
  }
  *result = fn(args...);
  t_env = saved;
  return "";
}

using Heap = vexa_test::HandLaidHeap;

// Reads an element straight from memory, independently of compiled code. The pointer is to the
// array object's header, not its first element, even where a test types it as int32_t*: index 2 of
// an int32 array lies 8 bytes past the data offset. There is no bounds check.
template <typename T>
T element(void* array, size_t i) {
  T v;
  memcpy(&v, static_cast<uint8_t*>(array) + VEXA_ARRAY_DATA_OFFSET + sizeof(T) * i, sizeof v);
  return v;
}

struct Ms1Objects : ::testing::Test {
  // Returned by reference because SetUp and TearDown overwrite the wrapper in the shared table
  // itself.
  static VexaJitICallInfo& throw_info() { return vexa_jit_icall_info[VEXA_JIT_ICALL_vexa_arch_throw_corlib_exception]; }
  const void* saved_wrapper = nullptr;
  Heap heap;

  void SetUp() override {
    engine_test::runtime_tables();
    vexa_amd64_install_backend();
    saved_wrapper = throw_info().wrapper;
    // Done before a test body compiles anything, so the throw helper already leads to the
    // recording stub when code is generated.
    throw_info().wrapper = (const void*)&ms1_objects_throw;
  }
  // The helper table and the backend outlive the fixture, so both are put back here for whatever
  // runs next in the process.
  void TearDown() override {
    throw_info().wrapper = saved_wrapper;
    vexa_codegen_install_backend(nullptr);
  }

  static VexaImage* image() { return ts_test::fixture("Ms1Objects.dll"); }
  // Takes the name without its namespace: klass("D5") looks up M.D5.
  static VexaClass* klass(const char* name) { return ts_test::find(image(), (std::string("M.") + name).c_str()); }
  static VexaClass* corlib(const char* name) { return vexa_class_load_from_name(ts_test::corlib(), "System", name); }

  // The compiled code of M.Objects::name under `opts` (it outlives the unit).
  static void* code(const char* name, uint32_t opts) {
    // -1 accepts any parameter count, so methods are found by name alone.
    VexaMethod* m = vexa_class_get_method_from_name(klass("Objects"), name, -1);
    // An ASSERT macro returns void and cannot be used in a function with a result, hence the
    // expectation followed by an explicit null return.
    EXPECT_NE(m, nullptr) << name;
    if (!m)
      return nullptr;
    VexaCompile* cfg = mini_method_compile(m, opts, VEXA_JIT_FLAG_DISCARD_RESULTS, 0, -1);
    EXPECT_EQ(cfg->exception_type, 0) << name << ": " << (cfg->exception_message ? cfg->exception_message : "");
    // Copied out before the compile unit is destroyed; the message above is likewise read while
    // the unit still exists. A failed compile yields null, which callers test or would crash on.
    void* native = cfg->exception_type ? nullptr : cfg->native_code;
    vexa_destroy_compile(cfg);
    return native;
  }
  template <typename F>
  static F fn(const char* name, uint32_t opts) {
    // The cast is unchecked: F must match the managed method's parameters and result exactly. Each
    // call compiles the method again.
    return reinterpret_cast<F>(code(name, opts));
  }
};

constexpr const char* kIndex = "IndexOutOfRangeException";
constexpr const char* kCast = "InvalidCastException";

TEST_F(Ms1Objects, LoadsAtBoundaryIndexes) {
  int32_t* a5 = heap.array<int32_t>(vexa_defaults.int32_class, {10, 11, 12, 13, 14});
  int32_t* a4 = heap.array<int32_t>(vexa_defaults.int32_class, {20, 21, 22, 23});
  int32_t* a3 = heap.array<int32_t>(vexa_defaults.int32_class, {30, 31, 32});
  int32_t* a0 = heap.array<int32_t>(vexa_defaults.int32_class, {});
  struct Row {
    int32_t* array;
    int32_t index;
    const char* thrown;
    int32_t value;
  };
  // For length 5, index 4 is the last valid one and 5 the first invalid one; an empty array has no
  // valid index, so even 0 throws. The value column is compared only in rows that do not throw.
  const Row rows[] = {{a5, 0, "", 10},          {a5, 4, "", 14},           {a5, 5, kIndex, 0},
                      {a5, -1, kIndex, 0},      {a5, INT32_MIN, kIndex, 0}, {a5, INT32_MAX, kIndex, 0},
                      {a0, 0, kIndex, 0},       {a4, 3, "", 23}};
  for (uint32_t opts : kOptionSets) {
    auto get = fn<int32_t (*)(int32_t*, int32_t)>("GetI4", opts);
    auto len = fn<int32_t (*)(int32_t*)>("Len", opts);
    // Index 3 is built into the method, so the array's length decides the outcome: length 4 makes
    // it the last element (23), length 3 puts it one past the end.
    auto get3 = fn<int32_t (*)(int32_t*)>("GetI4Const3", opts);
    ASSERT_TRUE(get && len && get3);
    for (const Row& r : rows) {
      int32_t v = 0;
      EXPECT_EQ(call(get, &v, r.array, r.index), r.thrown) << r.index << " opts " << opts;
      if (!*r.thrown) {
        EXPECT_EQ(v, r.value) << r.index << " opts " << opts;
      }
    }
    int32_t v = 0;
    EXPECT_EQ(call(len, &v, a0), "");
    EXPECT_EQ(v, 0);
    EXPECT_EQ(call(len, &v, a5), "");
    EXPECT_EQ(v, 5);
    // The folded constant index keeps its bounds check.
    EXPECT_EQ(call(get3, &v, a4), "");
    EXPECT_EQ(v, 23);
    EXPECT_EQ(call(get3, &v, a3), kIndex) << "opts " << opts;
  }
}

// A native-int index is compared in 64 bits: 2^32 + 1 is not index 1.
TEST_F(Ms1Objects, NativeIntIndexPastTwoToThe32Throws) {
  int32_t* a = heap.array<int32_t>(vexa_defaults.int32_class, {7, 8, 9});
  for (uint32_t opts : kOptionSets) {
    auto get = fn<int32_t (*)(int32_t*, intptr_t)>("GetI4Native", opts);
    ASSERT_NE(get, nullptr);
    int32_t v = 0;
    EXPECT_EQ(call(get, &v, a, (intptr_t)2), "");
    EXPECT_EQ(v, 9);
    // Cut to 32 bits, 2^32 + 1 would become 1 and load 8, and INTPTR_MIN would become 0 and load
    // 7. Either would return a value where a throw is expected.
    for (intptr_t index : {(intptr_t)3, (intptr_t)-1, ((intptr_t)1 << 32) + 1, INTPTR_MIN})
      EXPECT_EQ(call(get, &v, a, index), kIndex) << index << " opts " << opts;
  }
}

TEST_F(Ms1Objects, ElementSizesAndNarrowingStores) {
  int64_t* l = heap.array<int64_t>(vexa_defaults.int64_class, {INT64_MIN, -1, 0x123456789});
  uint8_t* b = heap.array<uint8_t>(vexa_defaults.byte_class, {1, 255, 3});
  int16_t* h = heap.array<int16_t>(vexa_defaults.int16_class, {-2, 300});
  double* d = heap.array<double>(vexa_defaults.double_class, {0.5, -2.25});
  int8_t* sb = heap.array<int8_t>(vexa_defaults.sbyte_class, {0, 0});
  int32_t* w = heap.array<int32_t>(vexa_defaults.int32_class, {0, 0, 0});
  for (uint32_t opts : kOptionSets) {
    int64_t lv = 0;
    EXPECT_EQ(call(fn<int64_t (*)(int64_t*, int32_t)>("GetI8", opts), &lv, l, 2), "");
    // The value needs 33 bits; a 32-bit load would give 0x23456789.
    EXPECT_EQ(lv, 0x123456789);
    int32_t v = 0;
    EXPECT_EQ(call(fn<int32_t (*)(uint8_t*, int32_t)>("GetU1", opts), &v, b, 1), "");
    // Unsigned bytes must be zero-extended: sign extension would turn 255 into -1. The int16 load
    // below needs the opposite, since zero extension would turn -2 into 65534.
    EXPECT_EQ(v, 255);
    EXPECT_EQ(call(fn<int32_t (*)(int16_t*, int32_t)>("GetI2", opts), &v, h, 0), "");
    EXPECT_EQ(v, -2);
    double dv = 0;
    EXPECT_EQ(call(fn<double (*)(double*, int32_t)>("GetR8", opts), &dv, d, 1), "");
    EXPECT_EQ(dv, -2.25);
    auto set1 = fn<void (*)(int8_t*, int32_t, int32_t)>("SetI1", opts);
    auto set4 = fn<void (*)(int32_t*, int32_t, int32_t)>("SetI4", opts);
    // Only the low byte of 0x1FF is kept, 0xFF, which reads back as -1. This call runs with no
    // jump buffer set, so its index has to be in range.
    set1(sb, 1, 0x1FF);
    EXPECT_EQ(element<int8_t>(sb, 1), -1);
    EXPECT_EQ(element<int8_t>(sb, 0), 0);
    set4(w, 2, -7);
    EXPECT_EQ(element<int32_t>(w, 2), -7);
    EXPECT_EQ(element<int32_t>(w, 1), 0);
    // The setters return void, which call() cannot assign to a result, so the jump buffer is set
    // up by hand for the store that must throw.
    jmp_buf env;
    t_env = &env;
    if (!setjmp(env)) {
      set4(w, 3, 1);
      ADD_FAILURE() << "store past the end, opts " << opts;
    } else {
      // The check has to come before the store, so the last valid element still holds -7.
      EXPECT_EQ(element<int32_t>(w, 2), -7);
    }
    // env goes out of scope at the end of this iteration, so the pointer to it must not remain.
    t_env = nullptr;
    uint8_t* bytes = heap.array<uint8_t>(vexa_defaults.byte_class, {1, 2, 3, 250});
    EXPECT_EQ(call(fn<int32_t (*)(uint8_t*)>("SumBytes", opts), &v, bytes), "");
    // 1 + 2 + 3 + 250 is 256, one more than a byte holds; a sum kept in a byte would come out as
    // 0.
    EXPECT_EQ(v, 256);
  }
}

TEST_F(Ms1Objects, NullStoreAndExactElementAddress) {
  VexaClass* object = vexa_defaults.object_class;
  void** objects = heap.array<void*>(object, {heap.object(object), heap.object(object)});
  // The single element is null, so the expected mismatch can only come from the array's own class,
  // not from what it contains.
  void** strings = heap.array<void*>(vexa_defaults.string_class, {nullptr});
  for (uint32_t opts : kOptionSets) {
    // Null is valid in an array of any reference type. Element 0 must stay non-null, which shows
    // that only the requested index was written.
    fn<void (*)(void**, int32_t)>("SetNull", opts)(objects, 1);
    EXPECT_EQ(element<void*>(objects, 1), nullptr);
    EXPECT_NE(element<void*>(objects, 0), nullptr);
    auto elema = fn<intptr_t (*)(void**, int32_t)>("Elema", opts);
    intptr_t addr = 0;
    EXPECT_EQ(call(elema, &addr, objects, 1), "");
    // The address is that of the slot, not of the object in it: index 1 is one 8-byte reference
    // past the start of the data.
    EXPECT_EQ(addr, (intptr_t)objects + VEXA_ARRAY_DATA_OFFSET + 8);
    // An array of strings seen as an array of objects: the exact check fails.
    EXPECT_EQ(call(elema, &addr, strings, 0), "ArrayTypeMismatchException") << "opts " << opts;
  }
}

TEST_F(Ms1Objects, CastsAndInstanceTests) {
  void* obj = heap.object(vexa_defaults.object_class);
  void* d5 = heap.object(klass("D5"));
  void* d6 = heap.object(klass("D6"));
  void* d7 = heap.object(klass("D7"));
  void* leaf = heap.object(klass("Leaf"));
  void* d3 = heap.object(klass("D3"));
  // Empty arrays are enough here, because these casts depend on the array's class and not on its
  // elements.
  void* objects = heap.array<void*>(vexa_defaults.object_class, {});
  void* strings = heap.array<void*>(vexa_defaults.string_class, {});
  void* ints = heap.array<int32_t>(vexa_defaults.int32_class, {});
  void* boxed = heap.box<int32_t>(vexa_defaults.int32_class, 5);
  void* with_bounds = heap.bounded_array(vexa_defaults.object_class);
  void* enums = heap.array<void*>(vexa_defaults.enum_class, {});
  void* pointers = heap.array<void*>(vexa_class_create_ptr(m_class_get_byval_arg(vexa_defaults.int32_class)), {});
  struct Row {
    const char* method;
    void* object;
    bool ok;  // castclass answers the object, isinst the object (else null / InvalidCastException)
  };
  // Each row drives two compiled methods, for example CastD6 and IsD6. The D6 and D7 rows go both
  // ways: a D7 passes as a D6, but a D6 does not pass as a D7.
  const Row rows[] = {
      {"D6", d6, true},          {"D6", d7, true},          {"D6", d5, false},
      {"D6", obj, false},  // an object instance against a depth-6 class
      {"D7", d7, true},          {"D7", d6, false},         {"D7", obj, false},
      {"Leaf", leaf, true},      {"Leaf", d3, false},
      {"Shape", d3, true},       {"Shape", leaf, true},     {"Shape", obj, false},
      {"Objects", objects, true}, {"Objects", strings, true}, {"Objects", ints, false},
      {"Objects", obj, false},
      // Rank 1 with bounds is not a vector, even with the same element class.
      {"Objects", with_bounds, false},
  };
  for (uint32_t opts : kOptionSets) {
    for (const Row& r : rows) {
      auto cast = fn<void* (*)(void*)>((std::string("Cast") + r.method).c_str(), opts);
      auto is = fn<void* (*)(void*)>((std::string("Is") + r.method).c_str(), opts);
      ASSERT_TRUE(cast && is) << r.method;
      void* out = nullptr;
      EXPECT_EQ(call(cast, &out, r.object), r.ok ? "" : kCast) << "Cast" << r.method << " opts " << opts;
      if (r.ok) {
        EXPECT_EQ(out, r.object);
      }
      // isinst reports a mismatch through its null result, so no exception is expected even in
      // rows where the cast throws.
      EXPECT_EQ(call(is, &out, r.object), "");
      EXPECT_EQ(out, r.ok ? r.object : nullptr) << "Is" << r.method << " opts " << opts;
      // null casts to anything and is an instance of nothing.
      EXPECT_EQ(call(cast, &out, (void*)nullptr), "");
      EXPECT_EQ(out, nullptr);
      EXPECT_EQ(call(is, &out, (void*)nullptr), "");
      EXPECT_EQ(out, nullptr);
    }
    void* out = nullptr;
    // Arrays of System.Enum are arrays of objects; arrays of pointers pass
    // castclass (no pointer test there) but not isinst.
    auto cast_objects = fn<void* (*)(void*)>("CastObjects", opts);
    auto is_objects = fn<void* (*)(void*)>("IsObjects", opts);
    EXPECT_EQ(call(cast_objects, &out, enums), "");
    EXPECT_EQ(call(is_objects, &out, enums), "");
    EXPECT_EQ(out, enums);
    EXPECT_EQ(call(cast_objects, &out, pointers), "") << "opts " << opts;
    EXPECT_EQ(out, pointers);
    EXPECT_EQ(call(is_objects, &out, pointers), "");
    EXPECT_EQ(out, nullptr);
    // A boxed Nullable<int> is just a boxed int, so the plain int32 box counts as an instance.
    auto nullable = fn<void* (*)(void*)>("IsNullableInt", opts);
    EXPECT_EQ(call(nullable, &out, boxed), "");
    EXPECT_EQ(out, boxed);
    EXPECT_EQ(call(nullable, &out, d3), "");
    EXPECT_EQ(out, nullptr);
  }
}

// The thread state the compiled code reads through the JIT-state getter.
thread_local VexaJitTlsData t_jit_state;
// Hands out the calling thread's own state, so the test can read what the code it has just run on
// this thread recorded.
extern "C" void* ms1_objects_jit_state() { return &t_jit_state; }

// With the debug option "casts", a castclass records the object's class and
// the target class before its tests (the InvalidCastException's message names
// them) and clears the source when the cast passes or the object is null;
// without the option the compiled code leaves the thread state alone.
TEST_F(Ms1Objects, CastDetailsRecordBothClassesUnderTheDebugOption) {
  // The getter is a call of its own signature, decoded as at start-up.
  if (!vexa_icall_sig_ptr->ret)
    vexa_create_icall_signatures();
  // Installed before the first compile below, as the code under test gets its thread state through
  // this helper.
  HelperWrapper getter(VEXA_JIT_ICALL_vexa_tls_get_jit_tls_extern, (const void*)&ms1_objects_jit_state);
  struct CastsOption {
    int32_t saved = mini_debug_options.casts;
    // Restoring in a destructor also covers the early return taken when an ASSERT in the loops
    // fails.
    ~CastsOption() { mini_debug_options.casts = saved; }
  } restore_option;
  void* d3 = heap.object(klass("D3"));
  void* d5 = heap.object(klass("D5"));
  void* d7 = heap.object(klass("D7"));
  void* obj = heap.object(vexa_defaults.object_class);
  void* ints = heap.array<int32_t>(vexa_defaults.int32_class, {});
  // An object's first word is its vtable pointer, and the vtable names the class. Arrays start the
  // same way, so this serves them too.
  auto class_of = [](void* o) { return (*static_cast<VexaVTable**>(o))->klass; };
  VexaClass* int_array = class_of(ints);
  VexaClass* objects = class_of(heap.array<void*>(vexa_defaults.object_class, {}));
  // No row uses string as source or target, so a field still holding it was not written. That
  // tells "untouched" apart from "cleared", which is null.
  VexaClass* sentinel = vexa_defaults.string_class;
  struct Row {
    const char* method;
    void* object;
    VexaClass* from;  // recorded source after the cast; null: cleared
    VexaClass* to;    // recorded target; null: untouched
  };
  const Row rows[] = {
      {"D6", d5, klass("D5"), klass("D6")},
      {"D6", d7, nullptr, klass("D6")},
      {"D6", nullptr, nullptr, nullptr},
      {"Leaf", d3, klass("D3"), klass("Leaf")},
      {"Shape", obj, vexa_defaults.object_class, klass("IShape")},
      {"Shape", d3, nullptr, klass("IShape")},
      {"Objects", ints, int_array, objects},
  };
  for (int32_t on : {1, 0}) {
    // Set before fn() compiles the methods, so every row gets code generated under the current
    // value of the option.
    mini_debug_options.casts = on;
    for (uint32_t opts : kOptionSets) {
      for (const Row& r : rows) {
        auto cast = fn<void* (*)(void*)>((std::string("Cast") + r.method).c_str(), opts);
        ASSERT_NE(cast, nullptr);
        // Reset for each row, since the previous one may have recorded or cleared these fields.
        t_jit_state.cast_source_class = sentinel;
        t_jit_state.cast_target_class = sentinel;
        void* out = nullptr;
        // A source class remains only after a failed cast, so a non-null from column also marks
        // the rows that must throw.
        bool fails = r.from != nullptr;
        EXPECT_EQ(call(cast, &out, r.object), fails ? kCast : "") << r.method << " opts " << opts;
        VexaClass* from = on ? r.from : sentinel;
        // With the option on, D5 to D6 leaves D5 and D6, and D7 to D6 leaves null and D6. A null
        // object clears the source but leaves the target at the sentinel, and with the option off
        // both keep it.
        VexaClass* to = on && r.to ? r.to : sentinel;
        EXPECT_EQ(t_jit_state.cast_source_class, from) << r.method << " on " << on << " opts " << opts;
        EXPECT_EQ(t_jit_state.cast_target_class, to) << r.method << " on " << on << " opts " << opts;
      }
    }
  }
}

TEST_F(Ms1Objects, UnboxOfEveryPrimitiveAndAnEnum) {
  void* i4 = heap.box<int32_t>(vexa_defaults.int32_class, -123456);
  // Both 32-bit halves are nonzero, so losing either one changes the result.
  void* i8 = heap.box<int64_t>(vexa_defaults.int64_class, INT64_MIN + 3);
  void* u1 = heap.box<uint8_t>(vexa_defaults.byte_class, 200);
  void* i1 = heap.box<int8_t>(vexa_defaults.sbyte_class, -100);
  void* i2 = heap.box<int16_t>(vexa_defaults.int16_class, -30000);
  void* u2 = heap.box<uint16_t>(vexa_defaults.uint16_class, 60000);
  void* ch = heap.box<uint16_t>(vexa_defaults.char_class, 0x263A);
  void* bo = heap.box<uint8_t>(vexa_defaults.boolean_class, 1);
  void* r8 = heap.box<double>(vexa_defaults.double_class, 1e300);
  void* r4 = heap.box<float>(vexa_defaults.single_class, -1.5f);
  // The low 32 bits are all zero, so a load cut to 32 bits would give 0.
  void* ip = heap.box<intptr_t>(vexa_defaults.int_class, (intptr_t)1 << 40);
  void* color = heap.box<int32_t>(klass("Color"), 3);
  void* ints = heap.array<int32_t>(vexa_defaults.int32_class, {1});
  for (uint32_t opts : kOptionSets) {
    auto unbox_i4 = fn<int32_t (*)(void*)>("UnboxI4", opts);
    struct Row {
      const char* method;
      void* box;
      int64_t value;
    };
    // Small types come back widened to int32, and the values expose a wrong extension: byte 200
    // sign-extended would be -56, and uint16 60000 would be -5536.
    const Row rows[] = {{"UnboxI4", i4, -123456}, {"UnboxU1", u1, 200},     {"UnboxI1", i1, -100},
                        {"UnboxI2", i2, -30000},  {"UnboxU2", u2, 60000},   {"UnboxChar", ch, 0x263A},
                        {"UnboxBool", bo, 1},     {"UnboxColor", color, 3},
                        // An enum and its underlying type unbox as each other.
                        {"UnboxColor", i4, -123456}, {"UnboxI4", color, 3}};
    for (const Row& r : rows) {
      int32_t v = 0;
      EXPECT_EQ(call(fn<int32_t (*)(void*)>(r.method, opts), &v, r.box), "") << r.method;
      EXPECT_EQ(v, r.value) << r.method << " opts " << opts;
    }
    int64_t l = 0;
    EXPECT_EQ(call(fn<int64_t (*)(void*)>("UnboxI8", opts), &l, i8), "");
    EXPECT_EQ(l, INT64_MIN + 3);
    double d = 0;
    EXPECT_EQ(call(fn<double (*)(void*)>("UnboxR8", opts), &d, r8), "");
    EXPECT_EQ(d, 1e300);
    float f = 0;
    EXPECT_EQ(call(fn<float (*)(void*)>("UnboxR4", opts), &f, r4), "");
    EXPECT_EQ(f, -1.5f);
    intptr_t p = 0;
    EXPECT_EQ(call(fn<intptr_t (*)(void*)>("UnboxI", opts), &p, ip), "");
    EXPECT_EQ(p, (intptr_t)1 << 40);
    EXPECT_EQ(call(fn<intptr_t (*)(void*)>("UnboxAddress", opts), &p, i4), "");
    // The result points into the box itself, just past the object header, and is not the address
    // of a copy.
    EXPECT_EQ(p, (intptr_t)i4 + VEXA_OBJECT_HEADER_SIZE);
    // A different primitive, and an array, never unbox.
    int32_t v = 0;
    EXPECT_EQ(call(unbox_i4, &v, i8), kCast) << "opts " << opts;
    // Unboxing does not convert: a byte is refused as an int32 although its value would fit.
    EXPECT_EQ(call(unbox_i4, &v, u1), kCast);
    // The array's elements are int32, but the array itself is not a boxed int32, so matching on
    // the element class alone would be wrong.
    EXPECT_EQ(call(unbox_i4, &v, ints), kCast);
    EXPECT_EQ(call(fn<int64_t (*)(void*)>("UnboxI8", opts), &l, i4), kCast);
  }
}

}  // namespace
