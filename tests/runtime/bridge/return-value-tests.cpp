// The x86-64 return marshaller through the real trampolines: the fake
// invoker hands a managed result to the marshaller, and the C++ sender must
// receive it as its own return type.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/bridge-messages.h"
#include "tests/support/fake-managed-bridge.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Holds a borrowed pointer, so the box must outlive the send. `size` counts the payload without
// the object header, although `value` points to the start of the box.
struct Reply {
  const char* type = nullptr;
  size_t size = 0;
  void* value = nullptr;
  bool retain = false;
};

// Installs an invoker that returns `reply`; the exception it reports lands in
// `exception`.
FakeInvoker replying(const Reply& reply, VexaGCHandle& exception) {
  // Both captures are references, so the reply and the handle must outlive the bridge that holds
  // this invoker. The tests declare them before the bridge for that reason.
  return [&reply, &exception](uint32_t, void*, void*, TavrineIterator, TavrineMarshalReturnValue marshal_return,
                              void* context) {
    marshal_return(context, reply.type, reply.size, reply.value, nullptr, reply.retain, nullptr, nullptr,
                   &exception);
  };
}

// Both sides are reduced to bytes, which lets cases with different return types share one table
// and one loop.
struct ReturnCase {
  std::string name;
  const char* type;
  size_t size;
  Bytes box;
  std::function<Bytes()> send;
  Bytes expected;
};

// A case whose managed result is the boxed `value` and whose sender receives
// an R that must equal `expected`.
template <typename R, typename V>
ReturnCase returns(std::string name, const char* type, V value, R expected) {
  // V is what the managed side returns and R is how the sender reads the registers; they may
  // differ. Reading an int result as uint64_t, for example, makes the upper half of rax visible.
  return {std::move(name),
          type,
          sizeof(V),
          fake_box(value),
          [] { return bridge_bytes_of(bridge_send<R>(tavrine_trampoline)); },
          bridge_bytes_of(expected)};
}

// Returned in the two registers its fields are named after, so it also serves as a view of both
// when another type is marshalled.
struct Range {
  uint64_t rax, rdx;
};
struct Point {
  double x, y;
};
struct DoubleLong {
  double d;
  int64_t q;
};
struct ThreeInts {
  int32_t a, b, c;
};
struct Floats {
  float a, b;
};
struct OneFloat {
  float a;
};
struct Pair32 {
  int32_t a, b;
};
struct ThreeFloats {
  Floats inner;
  float last;
};
// The short needs an even offset, so it sits at 2 and the structure takes four bytes. Naming the
// gap gives it a known value for the byte comparison.
struct CharShort {
  char c;
  char padding;
  int16_t s;
};
union IntOrLong {
  int32_t i;
  int64_t q;
};
struct Rect {
  Point origin, size;
};

TEST(ReturnValue, ResultsReachTheSenderInItsReturnRegisters) {
  IntOrLong union_value;
  // Assigned through the wide member because a braced initializer would set `i`, leaving four of
  // the compared bytes without a chosen value.
  union_value.q = 0x0102030405060708;
  // For {-1, 2, -3}, rax has 0xFFFFFFFF in its low half and 2 in its high half, and rdx has
  // 0xFFFFFFFD under zeros. The narrow integers are read as 64 bits to tell the extensions apart:
  // a sign-extended int -1 would be all ones, not 0x00000000FFFFFFFF.
  const ReturnCase cases[] = {
      returns("a range fills rax and rdx", "{_NSRange=QQ}", Range{10, 20}, Range{10, 20}),
      returns("a point fills xmm0 and xmm1", "{CGPoint=dd}", Point{1.5, -2.5}, Point{1.5, -2.5}),
      returns("a double and a long fill xmm0 and rax", "{DoubleLong=dq}", DoubleLong{0.125, -7},
              DoubleLong{0.125, -7}),
      returns("three ints: eight bytes in rax, four zero-extended in rdx", "{ThreeInts=iii}", ThreeInts{-1, 2, -3},
              Range{0x00000002FFFFFFFF, 0x00000000FFFFFFFD}),
      returns("two floats share xmm0", "{Floats=ff}", Floats{0.5f, 1.5f}, Floats{0.5f, 1.5f}),
      returns("one float in xmm0", "{OneFloat=f}", OneFloat{3.5f}, OneFloat{3.5f}),
      returns("two ints in rax", "{Pair32=ii}", Pair32{-4, 5}, Pair32{-4, 5}),
      returns("a nested structure of three floats fills xmm0 and xmm1", "{Outer={Inner=ff}f}",
              ThreeFloats{{1.0f, 2.0f}, 3.0f}, ThreeFloats{{1.0f, 2.0f}, 3.0f}),
      returns("a char and a short at their natural offsets", "{CharShort=cs}", CharShort{'q', 0, -300},
              CharShort{'q', 0, -300}),
      returns("a union's bits in rax", "(IntOrLong=iq)", union_value, union_value),
      returns("an int is zero-extended", "i", int32_t{-1}, uint64_t{0x00000000FFFFFFFF}),
      returns("an unsigned int is zero-extended", "I", uint32_t{0x80000000}, uint64_t{0x80000000}),
      returns("a char is zero-extended", "c", int8_t{-1}, uint64_t{0xFF}),
      returns("a bool is zero-extended", "B", uint8_t{1}, uint64_t{1}),
      returns("a short is zero-extended", "s", int16_t{-2}, uint64_t{0xFFFE}),
      returns("a long long", "q", int64_t{-3}, int64_t{-3}),
      returns("an unsigned long", "L", uint64_t{0xFEDCBA9876543210}, uint64_t{0xFEDCBA9876543210}),
      returns("a double in xmm0", "d", 2.75, 2.75),
      returns("a float in xmm0", "f", -1.25f, -1.25f),
  };
  for (const ReturnCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The table is const while the reply needs a mutable pointer, so each run works on its own
    // copy.
    Bytes box = c.box;
    Reply reply{c.type, c.size, box.data()};
    VexaGCHandle exception = nullptr;
    FakeManagedBridge bridge(replying(reply, exception));
    EXPECT_EQ(c.send(), c.expected);
    EXPECT_EQ(exception, nullptr);
  }
}

// The value here is the receiver pointer itself and not a box, so it must reach rax without a
// header being skipped or a payload loaded.
TEST(ReturnValue, AConstructorReturnsTheRawReceiver) {
  Reply reply{"|", 8, kBridgeReceiver};
  VexaGCHandle exception = nullptr;
  FakeManagedBridge bridge(replying(reply, exception));
  EXPECT_EQ(bridge_send<void*>(tavrine_ctor_trampoline), kBridgeReceiver);
}

// The sender deliberately declares a double, so it looks at xmm0 although the long result belongs
// in rax. A register left untouched would give back 7.0.
TEST(ReturnValue, VectorRegistersAreClearedForAnIntegerResult) {
  Bytes box = fake_box(int64_t{5});
  Reply reply{"q", 8, box.data()};
  VexaGCHandle exception = nullptr;
  FakeManagedBridge bridge(replying(reply, exception));
  // The sender's own xmm0 argument must not come back as a result.
  EXPECT_EQ(bridge_send<double>(tavrine_trampoline, 7.0), 0.0);
}

TEST(ReturnValue, AStretResultIsCopiedIntoTheSendersBufferWhoseAddressComesBackInRax) {
  Rect sent{{1, 2}, {3, 4}};
  Bytes box = fake_box(sent);
  Reply reply{"{CGRect={CGPoint=dd}{CGSize=dd}}", sizeof(Rect), box.data()};
  VexaGCHandle exception = nullptr;
  FakeManagedBridge bridge(replying(reply, exception));

  Rect received = bridge_send<Rect>(tavrine_stret_trampoline);
  EXPECT_EQ(bridge_bytes_of(received), bridge_bytes_of(sent));

  Rect buffer{};
  // Spelling the hidden buffer out as an ordinary first argument gives the same register layout as
  // a Rect return, but lets the test see rax. The calling convention requires the buffer's address
  // there.
  void* rax = reinterpret_cast<void* (*)(Rect*, void*, void*)>(tavrine_stret_trampoline)(&buffer, kBridgeReceiver,
                                                                                        kBridgeSelector);
  EXPECT_EQ(rax, &buffer);
  EXPECT_EQ(bridge_bytes_of(buffer), bridge_bytes_of(sent));
  EXPECT_EQ(exception, nullptr);
}

TEST(ReturnValue, ObjectResultsAreConvertedByTheManagedSide) {
  // Only the address of this variable matters: it is a recognisable value to compare with what the
  // conversion was given.
  int object = 0;
  for (const char* type : {"@", "#", ":", "*", "^v"}) {
    SCOPED_TRACE(type);
    for (bool retain : {false, true}) {
      Reply reply{type, 8, &object, retain};
      VexaGCHandle exception = nullptr;
      // A new bridge for each combination starts with an empty call list, which the count of
      // exactly one below relies on.
      FakeManagedBridge bridge(replying(reply, exception));
      bridge.object_result = 0x1234;
      EXPECT_EQ(bridge_send<uintptr_t>(tavrine_trampoline), 0x1234u);
      ASSERT_EQ(bridge.object_calls.size(), 1u);
      EXPECT_EQ(bridge.object_calls[0].selector, kBridgeSelector);
      EXPECT_EQ(bridge.object_calls[0].value, reinterpret_cast<VexaObject*>(&object));
      EXPECT_EQ(bridge.object_calls[0].retain, retain);
    }
  }
}

TEST(ReturnValue, ANullObjectResultIsNil) {
  Reply reply{"@", 8, nullptr};
  VexaGCHandle exception = nullptr;
  FakeManagedBridge bridge(replying(reply, exception));
  // Non-zero on purpose: if the conversion ran for a null result, the sender would see this value
  // and not 0.
  bridge.object_result = 0x1234;
  EXPECT_EQ(bridge_send<uintptr_t>(tavrine_trampoline), 0u);
  EXPECT_TRUE(bridge.object_calls.empty());
}

TEST(ReturnValue, UnplaceableResultsBecomeManagedExceptions) {
  struct Case {
    const char* type;
    size_t size;
    const char* message;
  };
  // Size and encoding are passed separately, so they can disagree. A Triple declared as 24 bytes
  // fails on its size, while the same encoding declared as 16 gets past that check and fails at
  // its third long. The array and the bit-field are rejected for their kind.
  const Case cases[] = {
      {"{Triple=qqq}", 24, "Tavrine.iOS: Cannot marshal struct return type {Triple=qqq} (size: 24)\n"},
      {"{Triple=qqq}", 16,
       "Tavrine.iOS: Cannot marshal return type {Triple=qqq} (size: 16): more than 2 64-bit values found.\n"},
      {"[4i]", 16, "Tavrine.iOS: Cannot marshal return type [4i] (size: 16)\n"},
      {"b3", 1, "Tavrine.iOS: Cannot marshal return type b3 (size: 1)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The 32 payload bytes exceed the largest declared size, 24, so reading the value before
    // rejecting it would stay in bounds.
    Bytes box(sizeof(VexaObject) + 32);
    Reply reply{c.type, c.size, box.data()};
    VexaGCHandle exception = nullptr;
    FakeManagedBridge bridge(replying(reply, exception));
    bridge_send<void>(tavrine_trampoline);
    EXPECT_EQ(bridge.exception_messages, std::vector<std::string>{c.message});
    // The handle starts out null, so this shows that the exception was also stored for the caller,
    // beyond its message being created.
    EXPECT_EQ(exception, reinterpret_cast<VexaGCHandle>(uintptr_t{1}));
  }
}

}  // namespace
