// Interpreted code calling out of the interpreter, in a process that starts
// the whole runtime with the interpreter installed ("jit=Compiled"): calls
// into compiled methods and into platform invokes of native functions of
// this binary, with integer, floating, struct, reference and by-reference
// arguments and results, and the exceptions such calls end with; the
// `break` instruction's call into the debugger component.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include "calls-run.h"
#include "metadata/image/components.h"
#include "mini/interp/interp-entries.h"

namespace {

using calls_run::Outcome;

const auto* const runtime = ::testing::AddGlobalTestEnvironment(new calls_run::Runtime);

struct Pair {
  int32_t a;
  int64_t b;
};

extern "C" int32_t native_add(int32_t a, int32_t b) { return a + b; }
extern "C" int64_t native_mul64(int64_t a, int64_t b) { return a * b; }
extern "C" double native_scale(double x, int32_t by) { return x * by; }
extern "C" int64_t native_pair_sum(Pair p) { return p.a + p.b; }
extern "C" Pair native_make_pair(int32_t a, int64_t b) { return Pair{a * 2, b + 1}; }
extern "C" uint8_t native_negate_byte(uint8_t b) { return static_cast<uint8_t>(-b); }
extern "C" double native_many(int64_t a, int64_t b, int64_t c, int64_t d, int64_t e, int64_t f, int64_t g, int64_t h,
                              double x, float y) {
  return static_cast<double>(a + 10 * b + 100 * c + 1000 * d + 10000 * e + 100000 * f + h * 1000000) +
         static_cast<double>(g) + x + y;
}
extern "C" int8_t native_twice_narrow(int8_t v) { return static_cast<int8_t>(v * 2); }
extern "C" float native_square(float v) { return v * v; }
extern "C" int32_t native_call_back(int32_t (*callback)(int32_t, int32_t), int32_t a) { return callback(a, 1) * 2; }

void* resolve(const char* library, const char* entry) {
  if (strcmp(library, "interp-native") != 0) return nullptr;
  struct Entry {
    const char* name;
    void* function;
  };
  static const Entry entries[] = {
      {"native_add", reinterpret_cast<void*>(&native_add)},
      {"native_mul64", reinterpret_cast<void*>(&native_mul64)},
      {"native_scale", reinterpret_cast<void*>(&native_scale)},
      {"native_pair_sum", reinterpret_cast<void*>(&native_pair_sum)},
      {"native_make_pair", reinterpret_cast<void*>(&native_make_pair)},
      {"native_negate_byte", reinterpret_cast<void*>(&native_negate_byte)},
  };
  for (const Entry& e : entries)
    if (!strcmp(entry, e.name)) return e.function;
  return nullptr;
}

class InterpCallsOut : public ::testing::Test {
 protected:
  void SetUp() override { vexa_loader_install_pinvoke_override(&resolve); }
  void TearDown() override { vexa_loader_install_pinvoke_override(nullptr); }
};

struct IntCase {
  const char* method;
  std::vector<stackval> args;
  int64_t expected;
  bool wide;  // compare all 64 bits, else the low 32
};

TEST_F(InterpCallsOut, IntegerStructAndReferenceResults) {
  using calls_run::i4;
  const IntCase cases[] = {
      // Into compiled code.
      {"AddInts", {i4(40), i4(2)}, 42, false},
      {"AddInts", {i4(-7), i4(-8)}, -15, false},
      // Small results are widened as their type says.
      {"MinusOne", {}, -1, false},
      {"AllOnes", {}, 255, false},
      {"Short", {}, -32768, false},
      // A struct made and summed by compiled code: 5 + 0x700000000 + 11, then
      // its first field read by the interpreter.
      {"Pairs", {}, 5 + 0x700000000LL + 11 + 5, true},
      {"Length", {}, 6, false},
      {"SecondIsSame", {}, 1, false},
      {"ThroughReference", {}, 77, false},
      {"Instance", {}, 42, false},
      {"Virtual", {}, 12, false},
      {"TailVirtual", {}, 12, false},
      {"Ten", {}, 4321 + 10000 * (5 + 6 + 7 + 8 + 9 + 10), false},
      // Into native functions through platform invokes.
      {"NativeAdd", {i4(1000), i4(234)}, 1234, false},
      {"NativeMul64", {}, 0x300000003LL, true},
      {"NativePairs", {}, 6 + 0x900000001LL, true},
      {"NativeByte", {}, 255, false},
  };
  for (const IntCase& c : cases) {
    Outcome out = calls_run::run(c.method, c.args);
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << c.method << ": " << out.error;
    if (c.wide)
      EXPECT_EQ(out.result.l, c.expected) << c.method;
    else
      EXPECT_EQ(out.result.i, static_cast<int32_t>(c.expected)) << c.method;
    EXPECT_TRUE(out.released) << c.method;
  }
}

// Generic methods and methods of generic instances: each instantiation is
// translated with its own type arguments (a field, sizeof and a nested
// generic call read through them), called directly, through the vtable of
// a generic instance and through a function pointer.
TEST(InterpGenericCalls, EachInstantiationRunsWithItsTypeArguments) {
  struct Case {
    const char* method;
    int32_t expected;
  };
  const Case cases[] = {
      {"CellOfInt", 42},
      {"CellOfStringLength", 5},
      {"VirtualSizeOfLongCell", 8},
      {"PickInt", 4},
      {"TwiceOfShort", 4},
      {"PointerToSizeOfLong", 8},
  };
  for (const Case& c : cases) {
    Outcome out = calls_run::run(calls_run::find("Generics", c.method), {});
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << c.method << ": " << out.error;
    EXPECT_EQ(out.result.i, c.expected) << c.method;
    EXPECT_TRUE(out.released) << c.method;
  }
}

// Unmanaged function pointers called with calli: the arguments and results
// cross through the register image, a native callee may enter the
// interpreter again, and a null pointer fails before the call.
TEST_F(InterpCallsOut, NativeIndirectCalls) {
  using calls_run::ptr;
  void* add_pointer = nullptr;
  {
    VexaError error;
    error_init(&error);
    add_pointer = interp_create_method_pointer(calls_run::find("Entered", "Add"), 1, &error);
    ASSERT_TRUE(is_ok(&error));
  }
  struct Case {
    const char* method;
    std::vector<stackval> args;
    int64_t expected;  // the low 32 bits
  };
  const Case cases[] = {
      {"NativeIndirectAdd", {ptr(reinterpret_cast<void*>(&native_add))}, 1234},
      {"NativeIndirectNarrow", {ptr(reinterpret_cast<void*>(&native_twice_narrow))}, -4},
      {"NativeCallsBack", {ptr(reinterpret_cast<void*>(&native_call_back)), ptr(add_pointer)}, 84},
  };
  for (const Case& c : cases) {
    Outcome out = calls_run::run(c.method, c.args);
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << c.method << ": " << out.error;
    EXPECT_EQ(out.result.i, static_cast<int32_t>(c.expected)) << c.method;
    EXPECT_TRUE(out.released) << c.method;
  }
  Outcome many = calls_run::run("NativeIndirectMany", {ptr(reinterpret_cast<void*>(&native_many))});
  ASSERT_EQ(many.fault, INTERP_FAULT_NONE) << many.error;
  EXPECT_EQ(many.result.f, 8654321.0 + 0x10000000000 + 0.75);
  Outcome square = calls_run::run("NativeIndirectFloat", {ptr(reinterpret_cast<void*>(&native_square))});
  ASSERT_EQ(square.fault, INTERP_FAULT_NONE) << square.error;
  EXPECT_EQ(square.result.f_r4, 2.25f);
  Outcome null = calls_run::run("NativeIndirectNull", {});
  EXPECT_EQ(null.fault, INTERP_FAULT_NULL_REFERENCE);
  EXPECT_TRUE(null.released);
}

TEST_F(InterpCallsOut, FloatingResults) {
  struct Case {
    const char* method;
    double expected;
    bool single;
  };
  const Case cases[] = {
      {"Mix", 7000.25 + 3, false},
      {"Half", 1.5, true},
      {"NativeScale", 6.0, false},
  };
  for (const Case& c : cases) {
    Outcome out = calls_run::run(c.method, {});
    ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << c.method << ": " << out.error;
    if (c.single)
      EXPECT_EQ(out.result.f_r4, static_cast<float>(c.expected)) << c.method;
    else
      EXPECT_EQ(out.result.f, c.expected) << c.method;
  }
}

// The call ends the run with the exception the callee or the call raised,
// recorded in the interpreted caller's frame; the interpreter's stack is
// released.
TEST_F(InterpCallsOut, ExceptionsOfTheCallEndTheRun) {
  struct Case {
    const char* method;
    const char* exception;
  };
  const Case cases[] = {
      {"Throws", "InvalidOperationException"},
      {"NullThis", "NullReferenceException"},
      // The library is known only to the test's resolver.
      {"NativeMissing", "DllNotFoundException"},
  };
  for (const Case& c : cases) {
    Outcome out = calls_run::run(c.method, {});
    EXPECT_EQ(out.fault, INTERP_FAULT_ERROR) << c.method;
    EXPECT_EQ(out.exception, c.exception) << c.method << ": " << out.error;
    EXPECT_EQ(out.faulting_method, c.method);
    EXPECT_TRUE(out.released) << c.method;
  }
}

// Each `break` executed, and each Debugger.Break, calls the debugger
// component's user break once (the engine's break policy asks for every
// one), and the method goes on.
int user_breaks;
void count_user_break() { user_breaks++; }

TEST(InterpBreak, EachBreakCallsTheDebuggersUserBreak) {
  VexaComponentDebugger* installed = vexa_component_debugger_private_ptr;
  ASSERT_NE(installed, nullptr);
  VexaComponentDebugger counting = *installed;
  counting.user_break = count_user_break;
  user_breaks = 0;
  vexa_component_debugger_private_ptr = &counting;
  Outcome out = calls_run::run("Breaks", {});
  vexa_component_debugger_private_ptr = installed;
  ASSERT_EQ(out.fault, INTERP_FAULT_NONE) << out.error;
  EXPECT_EQ(out.result.i, 7);
  EXPECT_EQ(user_breaks, 3);
}

}  // namespace
