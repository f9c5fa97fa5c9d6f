// The x86-64 trampolines and the parameter iterator through the real
// assembly: C++ senders call the entry points with each argument shape, the
// fake invoker walks the iterator over the message's encodings (twice, as a
// by-reference write-back does) and the bytes it reads must be the values
// sent.
#include <gtest/gtest.h>
#include <unwind.h>

#include <functional>
#include <string>

#include "runtime/bridge/type-encodings.h"
#include "tests/support/bridge-messages.h"
#include "tests/support/fake-managed-bridge.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Filled inside the invoker while the message is in flight and compared by the tests after the
// send returns. The two passes are kept apart so that a failure shows whether the first walk or
// the restarted one went wrong.
struct Received {
  uint32_t kind = 0;
  void* receiver = nullptr;
  void* selector = nullptr;
  std::vector<Bytes> arguments;
  std::vector<Bytes> second_pass;
};

// One pass of the iterator over `types`: each argument as many bytes as its
// natural size.
std::vector<Bytes> read_arguments(const std::vector<const char*>& types, TavrineIterator iterator, void* context) {
  std::vector<Bytes> arguments;
  VexaGCHandle exception = nullptr;
  // Start takes neither a type nor a target. It has to put the iterator back at the first
  // argument, since `receive` walks the same context twice.
  iterator(IteratorStart, context, nullptr, 0, nullptr, &exception);
  for (const char* type : types) {
    size_t size = tavrine_objc_type_size(type);
    // At least eight bytes, even for a char, so a whole-register write stays inside the buffer.
    // The non-zero fill exposes bytes the iterator leaves unwritten, which a zero fill could pass
    // off as the upper bytes of a small value.
    Bytes target(std::max<size_t>(size, 8), 0xA5);
    iterator(IteratorIterate, context, type, size, target.data(), &exception);
    // The conservative size can exceed what the sender's type holds: {Mixed=qiIq} counts 4 * 8 =
    // 32 bytes but keeps 24 here. Without the cut, the comparison with the sender's bytes would
    // fail on length alone.
    target.resize(tavrine_natural_layout(type).size);
    arguments.push_back(target);
  }
  iterator(IteratorEnd, context, nullptr, 0, nullptr, &exception);
  EXPECT_EQ(exception, nullptr);
  return arguments;
}

// Runs `send` with a fake invoker that reads `types`; a stret result gets
// `stret_return` (an encoding of a structure of the sender's result size).
Received receive(const std::vector<const char*>& types, const std::function<void()>& send,
                 const char* stret_return = nullptr, size_t stret_size = 0) {
  Received received;
  // A zeroed object header followed by the payload, the layout of a boxed managed value. It is
  // declared before the bridge because the invoker captures it by reference.
  std::vector<uint8_t> result_box(sizeof(VexaObject) + stret_size);
  FakeManagedBridge bridge([&](uint32_t kind, void* receiver, void* selector, TavrineIterator iterator,
                               TavrineMarshalReturnValue marshal_return, void* context) {
    received.kind = kind;
    received.receiver = receiver;
    received.selector = selector;
    received.arguments = read_arguments(types, iterator, context);
    // Runs on the same context after the first pass has ended, so it matches only if Start also
    // rewinds the register and stack positions.
    received.second_pass = read_arguments(types, iterator, context);
    // A stret sender reads its buffer after the call, so a structure is marshalled for it. The
    // other senders used with this helper return void and need no result.
    if (stret_return != nullptr) {
      VexaGCHandle exception = nullptr;
      marshal_return(context, stret_return, stret_size, result_box.data(), nullptr, false, nullptr, nullptr,
                     &exception);
    }
  });
  send();
  return received;
}

// `types` and `expected` run in parallel, one entry per argument in sending order.
struct Shape {
  std::string name;
  std::vector<const char*> types;
  std::function<void()> send;
  std::vector<Bytes> expected;
};

// The same pack produces both the call and the expected bytes, so these two cannot drift apart;
// the encodings are written by hand and must match the argument types. Deduction keeps each
// argument's exact type, so int8_t{'x'} expects one byte and 1.25f four. Arguments are captured by
// value because `send` runs after this function has returned.
template <typename... A>
Shape shape(std::string name, std::vector<const char*> types, A... args) {
  return {std::move(name), std::move(types), [=] { bridge_send<void>(tavrine_trampoline, args...); },
          {bridge_bytes_of(args)...}};
}

struct Pair32 {
  int32_t a, b;
};
// Because the padding is a named member, the `{}` in the initializer zeroes it and all eight bytes
// can be compared. Implicit padding would have no dependable value.
struct CharInt {  // the natural layout of {CharInt=ci}, its padding spelled out
  char c;
  char padding[3];
  int32_t i;
};
struct Point {
  double x, y;
};
struct Floats {
  float a, b;
};
// Two integer eightbytes, which travel in two general registers or entirely on the stack, never
// half and half.
struct Range {
  uint64_t location, length;
};
struct Triple {
  int64_t a, b, c;
};
// Its eightbytes belong to different classes, so the iterator has to choose the register file per
// eightbyte and not once for the structure.
struct DoubleLong {
  double d;
  int64_t q;
};
// The int and the unsigned share the eightbyte at offset 8, which makes three stack slots.
// Stepping by the conservative 32 bytes would skip a fourth slot and lose the argument that
// follows.
struct Mixed {  // {Mixed=qiIq}: 24 bytes, though every member counts 8 in the conservative size
  int64_t a;
  int32_t b;
  uint32_t c;
  int64_t d;
};
struct FourChars {
  char a, b, c, d;
};
// Twelve bytes: the inner pair fills the first eightbyte and `last` sits alone in the second, so
// classification must look through the nesting.
struct ThreeFloats {  // {Outer={Inner=ff}f}
  Floats inner;
  float last;
};
// At 32 bytes it is too large for return registers, so a sender that returns it passes a hidden
// buffer address.
struct Rect {
  Point origin, size;
};

TEST(ParamIterator, EveryArgumentShapeIsReadWhereTheSenderPutIt) {
  int dummy = 0;
  void* pointer = &dummy;
  void* object = reinterpret_cast<void*>(uintptr_t{0x0b1ec7});
  // Receiver and selector occupy rdi and rsi, leaving four general registers, and xmm0 to xmm7 are
  // all free. With three longs before a range, rdx, rcx and r8 are taken and the range needs two
  // registers where one is left. It goes whole to the stack, and the next long still gets r9. An
  // argument placed after each such structure checks that the iterator's positions are right
  // afterwards.
  const Shape shapes[] = {
      shape("integers fill rdx, rcx, r8, r9, then the stack", {"q", "i", "c", "S", "Q", "s"}, int64_t{-5},
            int32_t{-7}, int8_t{'x'}, uint16_t{65000}, uint64_t{0x8877665544332211}, int16_t{-3}),
      shape("nine doubles: the ninth from the first stack slot", {"d", "d", "d", "d", "d", "d", "d", "d", "d"}, 1.5,
            2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5),
      shape("floats and doubles take vector registers, integers the others", {"f", "i", "d", "f", "q"}, 1.25f,
            int32_t{42}, -2.5, 3.75f, int64_t{-1}),
      shape("a point takes xmm0 and xmm1", {"{CGPoint=dd}", "d"}, Point{1.0, -2.0}, 3.0),
      shape("two floats share one vector register", {"{Floats=ff}", "f"}, Floats{0.5f, 1.5f}, 2.5f),
      shape("a 16-byte pair with two registers left takes r8 and r9", {"q", "q", "{_NSRange=QQ}"}, int64_t{1},
            int64_t{2}, Range{10, 20}),
      shape("a 16-byte pair with one register left is read from the stack, r9 stays for later",
            {"q", "q", "q", "{_NSRange=QQ}", "q"}, int64_t{1}, int64_t{2}, int64_t{3}, Range{10, 20},
            int64_t{4}),
      shape("a 24-byte structure is copied from the stack", {"q", "q", "q", "q", "{Triple=qqq}", "q"}, int64_t{1},
            int64_t{2}, int64_t{3}, int64_t{4}, Triple{5, 6, 7}, int64_t{8}),
      shape("a structure of mixed widths takes its own 24 bytes of the stack", {"q", "q", "q", "q", "{Mixed=qiIq}", "q"},
            int64_t{1}, int64_t{2}, int64_t{3}, int64_t{4}, Mixed{5, -6, 7, 8}, int64_t{9}),
      shape("four chars travel in one register", {"{FourChars=cccc}", "i"}, FourChars{'a', 'b', 'c', 'd'},
            int32_t{10}),
      shape("a pointer to a structure is one pointer", {"^{Pair=ii}", "i"}, pointer, int32_t{9}),
      shape("pointers to pointers and arrays are one pointer each", {"^^i", "^[4i]", "^(U=iq)", "i"}, pointer,
            pointer, pointer, int32_t{11}),
      shape("an 8-byte pair of ints with one register left takes r9", {"q", "q", "q", "{Pair=ii}"}, int64_t{1},
            int64_t{2}, int64_t{3}, Pair32{-4, 5}),
      shape("a char and an int sit at their natural offsets", {"{CharInt=ci}", "i"}, CharInt{'z', {}, 123456},
            int32_t{-1}),
      shape("a point with one vector register left is read from the stack, xmm7 stays for later",
            {"d", "d", "d", "d", "d", "d", "d", "{CGPoint=dd}", "d"}, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0,
            Point{8.0, 9.0}, 10.0),
      shape("a double and a long split between xmm0 and rdx", {"{DoubleLong=dq}", "q"}, DoubleLong{0.25, -9},
            int64_t{10}),
      shape("objects with a class name or a block are one pointer each", {"@\"NSString\"", "@?", "i"}, object,
            object, int32_t{12}),
      shape("a nested structure of three floats takes xmm0 and xmm1", {"{Outer={Inner=ff}f}", "f"},
            ThreeFloats{{1.0f, 2.0f}, 3.0f}, 4.0f),
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    Received received = receive(s.types, s.send);
    EXPECT_EQ(received.kind, 0u);
    EXPECT_EQ(received.receiver, kBridgeReceiver);
    EXPECT_EQ(received.selector, kBridgeSelector);
    EXPECT_EQ(received.arguments, s.expected);
    EXPECT_EQ(received.second_pass, s.expected);
  }
}

// The hidden buffer address takes rdi, which moves the receiver to rsi and the selector to rdx. So
// 77 arrives in rcx and -78 in r8, while 0.5 stays in xmm0 because vector registers do not shift.
TEST(ParamIterator, AStretMessageFindsReceiverSelectorAndArgumentsOneRegisterLater) {
  Received received = receive(
      {"q", "d", "q"},
      [] {
        Rect rect = bridge_send<Rect>(tavrine_stret_trampoline, int64_t{77}, 0.5, int64_t{-78});
        (void)rect;
      },
      "{CGRect={CGPoint=dd}{CGSize=dd}}", sizeof(Rect));
  EXPECT_EQ(received.kind, 0x10u);
  EXPECT_EQ(received.receiver, kBridgeReceiver);
  EXPECT_EQ(received.selector, kBridgeSelector);
  EXPECT_EQ(received.arguments,
            (std::vector<Bytes>{bridge_bytes_of(int64_t{77}), bridge_bytes_of(0.5), bridge_bytes_of(int64_t{-78})}));
}

TEST(ParamIterator, EachEntryPointPassesItsKind) {
  // In these tables a static entry has its instance counterpart's kind with the lowest bit added,
  // such as 0x08 and 0x09. The senders return void, so the kinds can be checked without
  // marshalling a result.
  const std::pair<BridgeEntry, uint32_t> plain[] = {
      {tavrine_trampoline, 0x00},
      {tavrine_static_trampoline, 0x01},
      {tavrine_ctor_trampoline, 0x02},
      {tavrine_fpret_single_trampoline, 0x04},
      {tavrine_static_fpret_single_trampoline, 0x05},
      {tavrine_fpret_double_trampoline, 0x08},
      {tavrine_static_fpret_double_trampoline, 0x09},
      {tavrine_longret_trampoline, 0x20},
      {tavrine_static_longret_trampoline, 0x21},
  };
  for (auto [entry, kind] : plain) {
    Received received = receive({"i"}, [entry] { bridge_send<void>(entry, int32_t{5}); });
    EXPECT_EQ(received.kind, kind);
    EXPECT_EQ(received.receiver, kBridgeReceiver);
    EXPECT_EQ(received.arguments, std::vector<Bytes>{bridge_bytes_of(int32_t{5})});
  }
  const std::pair<BridgeEntry, uint32_t> stret[] = {{tavrine_stret_trampoline, 0x10},
                                                    {tavrine_static_stret_trampoline, 0x11}};
  // These need a sender that returns Rect, because only then does the compiler pass the hidden
  // buffer address these entries expect in rdi.
  for (auto [entry, kind] : stret) {
    Received received = receive(
        {"i"}, [entry] { (void)bridge_send<Rect>(entry, int32_t{6}); }, "{CGRect={CGPoint=dd}{CGSize=dd}}",
        sizeof(Rect));
    EXPECT_EQ(received.kind, kind);
    EXPECT_EQ(received.receiver, kBridgeReceiver);
    EXPECT_EQ(received.selector, kBridgeSelector);
    EXPECT_EQ(received.arguments, std::vector<Bytes>{bridge_bytes_of(int32_t{6})});
  }
}

// The range uses up rdx and rcx and the double xmm0, so the long must come from r8. If a null
// target failed to advance the position, the last read would yield 1, the range's first half, and
// not 4.
TEST(ParamIterator, ANullTargetStepsOverTheArgument) {
  Received received;
  FakeManagedBridge bridge([&](uint32_t, void*, void*, TavrineIterator iterator, TavrineMarshalReturnValue,
                               void* context) {
    VexaGCHandle exception = nullptr;
    iterator(IteratorStart, context, nullptr, 0, nullptr, &exception);
    iterator(IteratorIterate, context, "{_NSRange=QQ}", 16, nullptr, &exception);
    iterator(IteratorIterate, context, "d", 8, nullptr, &exception);
    Bytes last(8);
    iterator(IteratorIterate, context, "q", 8, last.data(), &exception);
    received.arguments.push_back(last);
  });
  bridge_send<void>(tavrine_trampoline, Range{1, 2}, 3.0, int64_t{4});
  EXPECT_EQ(received.arguments, std::vector<Bytes>{bridge_bytes_of(int64_t{4})});
}

// The common entry's call-frame information lets an unwinder started in the
// invoker step through the trampoline's frame to the sender.
TEST(ParamIterator, AnUnwinderStepsThroughTheTrampolineToTheSender) {
  std::vector<uintptr_t> frames;
  uintptr_t sender_return = 0;
  FakeManagedBridge bridge([&](uint32_t, void*, void*, TavrineIterator, TavrineMarshalReturnValue, void* context) {
    TavrineCallState* state = static_cast<TavrineParamIterator*>(context)->state;
    // With a standard frame, the word above the saved rbp is the return address, here the one
    // leading back into the sender. It is read inside the invoker, while the trampoline's frame is
    // still live.
    memcpy(&sender_return, reinterpret_cast<void*>(state->rbp + 8), sizeof sender_return);
    // The callback must be a plain function pointer, so the lambda captures nothing and gets the
    // vector through `user_data`. Frames arrive innermost first, and returning _URC_NO_REASON asks
    // for the next one.
    _Unwind_Backtrace(
        [](_Unwind_Context* unwind, void* user_data) {
          static_cast<std::vector<uintptr_t>*>(user_data)->push_back(_Unwind_GetIP(unwind));
          return _URC_NO_REASON;
        },
        &frames);
  });
  bridge_send<void>(tavrine_trampoline, int32_t{1});
  auto common = reinterpret_cast<uintptr_t>(&tavrine_x86_64_common_trampoline);
  // A return address lies past its call instruction, hence the strict lower bound. The window
  // assumes that this call sits within the first 256 bytes of the common entry; code that grows
  // beyond that needs a larger one.
  auto in_common = std::find_if(frames.begin(), frames.end(),
                                [common](uintptr_t ip) { return ip > common && ip < common + 256; });
  ASSERT_NE(in_common, frames.end());
  // Guards the read of the next frame below, which would run past the vector if the unwinder
  // stopped at the trampoline.
  ASSERT_NE(in_common + 1, frames.end());
  // The very next frame must match exactly. Wrong call-frame information would end the walk or
  // produce another address here.
  EXPECT_EQ(in_common[1], sender_return);
}

}  // namespace
