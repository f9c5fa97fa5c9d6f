// The exception-catching message sends: every argument and result register
// forwarded unchanged (stack arguments included, a variadic call too),
// super and stret forms, an NSException caught and handed to the exception
// marshalling while any other thrown object passes through, mode 4 letting
// it unwind; the two handle sends; and the frame length of real methods.
#include "runtime/bridge/catch-sends.h"

#include "platform/foundation/foundation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

// What the exception marshalling was handed.
struct Processed {
  std::string name;
  bool with_slot;
  bool throw_managed_as_default;
};
// The two hooks below append here instead of marshalling anything, which lets a test see which
// hook ran and with what. The fixture empties it before and after each test.
std::vector<Processed> processed;

}  // namespace

// The launcher's setting and the exception marshalling, as these tests need them.
int32_t tavrine_marshal_objectivec_exception_mode = 2;

extern "C" void tavrine_process_nsexception(id exception) {
  // A null name is recorded as an empty string, since a std::string cannot be built from a null
  // pointer.
  const char* name = vexa_objc_string_utf8(
      reinterpret_cast<id (*)(id, SEL)>(objc_msgSend)(exception, sel_registerName("name")));
  processed.push_back({name ? name : "", false, false});
}

extern "C" void tavrine_process_nsexception_using_mode(id exception, bool throw_managed_as_default,
                                                       VexaGCHandle* exception_gchandle) {
  const char* name = vexa_objc_string_utf8(
      reinterpret_cast<id (*)(id, SEL)>(objc_msgSend)(exception, sel_registerName("name")));
  processed.push_back({name ? name : "", exception_gchandle != nullptr, throw_managed_as_default});
  // The word written is just a recognisable number, not a handle to an object. Tests compare it
  // and must not resolve or free it.
  if (exception_gchandle)
    *exception_gchandle = reinterpret_cast<VexaGCHandle>(uintptr_t{0xE0});
}

namespace {

template <class F>
IMP imp(F* function) {
  // The cast goes through a plain function type first, so functions of any signature can be
  // registered as method implementations.
  return reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(function));
}

template <class F>
F* as(void (*function)(void)) {
  // The stubs are declared without parameters or result, so a caller has to name the real
  // signature. The compiler then places arguments and reads the result as for a direct call to the
  // method, which is what the stub must preserve.
  return reinterpret_cast<F*>(function);
}

id make_string(const char* text) { return vexa_ns_string(text); }

// The three structs cover different ways of returning a value on x86-64: Pair comes back in two
// integer registers, Point in two vector registers, and Quad, at 32 bytes, through a buffer whose
// address the caller passes.
struct Pair {
  long a, b;
};
struct Point {
  double x, y;
};
struct Quad {
  long a, b, c, d;
};

// Every argument has its own weight, so a lost or swapped one changes the sum. The receiver and
// selector take two of the six integer argument registers, which leaves a to d in registers and e
// to h on the stack.
long sum_longs(id, SEL, long a, long b, long c, long d, long e, long f, long g, long h) {
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h;
}
double sum_doubles(id, SEL, double a, double b, double c, double d, double e, double f, double g, double h, double i,
                   double j) {
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j;
}
Pair base_pair(id, SEL) { return {11, 22}; }
Pair derived_pair(id, SEL) { return {-1, -1}; }
Point point(id, SEL, double scale) { return {1.5 * scale, -2.5 * scale}; }
// The result buffer is spelled out as the first parameter, which moves the receiver to second and
// the selector to third. This is the layout a method returning a large struct has under the stret
// convention.
void quad(Quad* out, id, SEL, long seed) { *out = {seed, seed + 1, seed + 2, seed + 3}; }
void quad_then_raise(Quad* out, id, SEL) {
  // Only the first field is written before the throw, so the test can tell a buffer left alone
  // from one that was cleared or filled afterwards.
  out->a = 99;
  // Throwing never comes back here to release the new exception, so its creation reference is
  // given to the fixture's autorelease pool.
  objc_exception_throw(objc_autorelease(vexa_objc_make_exception("StretBoom", "partly written")));
}
long raise_nsexception(id, SEL) {
  objc_exception_throw(objc_autorelease(vexa_objc_make_exception("Boom", "raised by the method")));
}
// The receiver itself is thrown: an ordinary object that is not an NSException, and one whose
// identity the test can compare with object_.
long throw_other(id self, SEL) { objc_exception_throw(self); }
void* echo(id, SEL, void* argument) { return argument; }
// The callee's frame pointer sits 16-byte aligned when the stack was aligned at the call.
uintptr_t misalignment(id, SEL) { return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) % 16; }

Class base_class = nullptr, derived_class = nullptr;

// Runs for each test, and the runtime refuses a second class of the same name, so a counter gives
// every pair of classes a fresh suffix.
void define_classes() {
  static std::atomic<int> counter{0};
  std::string suffix = std::to_string(counter++);
  base_class = objc_allocateClassPair(objc_getClass("NSObject"), ("CatchBase_" + suffix).c_str(), 0);
  class_addMethod(base_class, sel_registerName("sumLongs:b:c:d:e:f:g:h:"), imp(sum_longs),
                  "q80@0:8q16q24q32q40q48q56q64q72");
  class_addMethod(base_class, sel_registerName("sumDoubles:b:c:d:e:f:g:h:i:j:"), imp(sum_doubles),
                  "d96@0:8d16d24d32d40d48d56d64d72d80d88");
  class_addMethod(base_class, sel_registerName("pair"), imp(base_pair), "{Pair=qq}16@0:8");
  class_addMethod(base_class, sel_registerName("point:"), imp(point), "{Point=dd}24@0:8d16");
  class_addMethod(base_class, sel_registerName("quad:"), imp(quad), "{Quad=qqqq}24@0:8q16");
  class_addMethod(base_class, sel_registerName("quadThenRaise"), imp(quad_then_raise), "{Quad=qqqq}16@0:8");
  class_addMethod(base_class, sel_registerName("raise"), imp(raise_nsexception), "q16@0:8");
  class_addMethod(base_class, sel_registerName("throwOther"), imp(throw_other), "q16@0:8");
  class_addMethod(base_class, sel_registerName("echo:"), imp(echo), "^v24@0:8^v16");
  class_addMethod(base_class, sel_registerName("misalignment"), imp(misalignment), "Q16@0:8");
  objc_registerClassPair(base_class);
  // The derived class overrides pair alone. That method answers -1 through a normal send and 11,
  // 22 through a super send, which tells the two lookups apart.
  derived_class = objc_allocateClassPair(base_class, ("CatchDerived_" + suffix).c_str(), 0);
  class_addMethod(derived_class, sel_registerName("pair"), imp(derived_pair), "{Pair=qq}16@0:8");
  objc_registerClassPair(derived_class);
}

class CatchSends : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa_foundation_initialize();
    define_classes();
    pool_ = objc_autoreleasePoolPush();
    object_ = reinterpret_cast<id (*)(id, SEL)>(objc_msgSend)(reinterpret_cast<id>(derived_class),
                                                              sel_registerName("new"));
    processed.clear();
    // The mode is a global of the whole process, so it is saved here and put back in TearDown,
    // even after a test that sets it to 4.
    saved_mode_ = tavrine_marshal_objectivec_exception_mode;
    tavrine_marshal_objectivec_exception_mode = 2;
  }
  void TearDown() override {
    tavrine_marshal_objectivec_exception_mode = saved_mode_;
    objc_release(object_);
    objc_autoreleasePoolPop(pool_);
    processed.clear();
  }
  SEL sel(const char* name) { return sel_registerName(name); }

  id object_ = nullptr;
  void* pool_ = nullptr;
  int32_t saved_mode_ = 0;
};

TEST_F(CatchSends, ForwardEveryArgumentAndResultRegister) {
  auto longs = as<long(id, SEL, long, long, long, long, long, long, long, long)>(tavrine_dyn_objc_msgSend);
  // The expected value is the sum of the squares from 1 to 8, which is 204. It comes out only if
  // each argument arrives in its own place.
  EXPECT_EQ(1 + 2 * 2 + 3 * 3 + 4 * 4 + 5 * 5 + 6 * 6 + 7 * 7 + 8 * 8,
            longs(object_, sel("sumLongs:b:c:d:e:f:g:h:"), 1, 2, 3, 4, 5, 6, 7, 8));
  auto doubles = as<double(id, SEL, double, double, double, double, double, double, double, double, double, double)>(
      tavrine_dyn_objc_msgSend);
  EXPECT_DOUBLE_EQ(1 + 2 * 2 + 3 * 3 + 4 * 4 + 5 * 5 + 6 * 6 + 7 * 7 + 8 * 8 + 9 * 9 + 10 * 10,
                   doubles(object_, sel("sumDoubles:b:c:d:e:f:g:h:i:j:"), 1, 2, 3, 4, 5, 6, 7, 8, 9, 10))
      << "the ninth and tenth come from the copied stack";
  Point p = as<Point(id, SEL, double)>(tavrine_dyn_objc_msgSend)(object_, sel("point:"), 2.0);
  EXPECT_EQ(3.0, p.x);
  EXPECT_EQ(-5.0, p.y);
  Pair derived = as<Pair(id, SEL)>(tavrine_dyn_objc_msgSend)(object_, sel("pair"));
  EXPECT_EQ(-1, derived.a);
  // The second field names the class where the method lookup starts. The receiver is still the
  // derived object, but its override of pair is skipped.
  objc_super super{object_, base_class};
  Pair base = as<Pair(objc_super*, SEL)>(tavrine_dyn_objc_msgSendSuper)(&super, sel("pair"));
  EXPECT_EQ(11, base.a);
  EXPECT_EQ(22, base.b);
  // Here the compiler supplies the hidden result buffer, since Quad is the declared return type. A
  // seed of 40 fills the fields with 40 to 43, so the first and last show that the whole struct
  // arrived.
  Quad q = as<Quad(id, SEL, long)>(tavrine_dyn_objc_msgSend_stret)(object_, sel("quad:"), 40);
  EXPECT_EQ(40, q.a);
  EXPECT_EQ(43, q.d);
  Quad s = as<Quad(objc_super*, SEL, long)>(tavrine_dyn_objc_msgSendSuper_stret)(&super, sel("quad:"), 7);
  EXPECT_EQ(7, s.a);
  EXPECT_EQ(10, s.d);
  // A variadic method: rax carries the vector-register count through the stub.
  auto with_format = as<id(id, SEL, id, ...)>(tavrine_dyn_objc_msgSend);
  id text = with_format(reinterpret_cast<id>(objc_getClass("NSString")), sel("stringWithFormat:"),
                        make_string("%d|%.2f|%@|%ld"), 7, 2.5, make_string("obj"), 123456789012L);
  EXPECT_STREQ("7|2.50|obj|123456789012", vexa_objc_string_utf8(text));
  EXPECT_EQ(0u, as<uintptr_t(id, SEL)>(tavrine_dyn_objc_msgSend)(object_, sel("misalignment")));
  EXPECT_EQ(0u, as<uintptr_t(objc_super*, SEL)>(tavrine_dyn_objc_msgSendSuper)(&super, sel("misalignment")));
  // A message to nil runs no method, so nothing is raised and processed stays empty.
  EXPECT_EQ(0, as<long(id, SEL)>(tavrine_dyn_objc_msgSend)(nullptr, sel("raise"))) << "nil answers 0";
  EXPECT_TRUE(processed.empty());
}

TEST_F(CatchSends, NSExceptionsBecomeManagedAndOthersPassThrough) {
  // Raising never returns by itself. The stub catches the NSException, hands it to the hook and,
  // because this hook returns, goes on to answer 0.
  auto raise = as<long(id, SEL)>(tavrine_dyn_objc_msgSend);
  EXPECT_EQ(0, raise(object_, sel("raise"))) << "the stub returns normally";
  ASSERT_EQ(1u, processed.size());
  EXPECT_EQ("Boom", processed[0].name);
  // The plain sends have no handle slot to offer, so they report through
  // tavrine_process_nsexception and not through the form that takes a mode.
  EXPECT_FALSE(processed[0].with_slot);

  // The result buffer passed explicitly, as the stret convention passes it.
  Quad q{1, 2, 3, 4};
  as<void(Quad*, id, SEL)>(tavrine_dyn_objc_msgSend_stret)(&q, object_, sel("quadThenRaise"));
  EXPECT_EQ(99, q.a) << "the result buffer stays as the method left it";
  EXPECT_EQ(2, q.b);
  ASSERT_EQ(2u, processed.size());
  EXPECT_EQ("StretBoom", processed[1].name);

  bool passed_through = false;
  try {
    raise(object_, sel("throwOther"));
  } catch (const ObjcThrownException& thrown) {
    passed_through = thrown.object == object_;
  }
  EXPECT_TRUE(passed_through) << "an object that is not an NSException is not caught";
  EXPECT_EQ(2u, processed.size());

  tavrine_marshal_objectivec_exception_mode = 4;
  std::string unwound;
  try {
    raise(object_, sel("raise"));
  } catch (const ObjcThrownException& thrown) {
    unwound = vexa_objc_string_utf8(reinterpret_cast<id (*)(id, SEL)>(objc_msgSend)(thrown.object, sel("name")));
  }
  EXPECT_EQ("Boom", unwound) << "mode 4 lets the NSException unwind";
  EXPECT_EQ(2u, processed.size());
}

TEST_F(CatchSends, HandleSendsCatchIntoTheSlot) {
  int marker = 0;
  VexaGCHandle slot = nullptr;
  // A send that raises nothing returns the method's pointer and leaves the slot as it was, here
  // null.
  EXPECT_EQ(&marker, tavrine_NativeHandle_objc_msgSend_NativeHandle_exception(object_, sel("echo:"), &marker, &slot));
  objc_super super{object_, base_class};
  EXPECT_EQ(&marker,
            tavrine_NativeHandle_objc_msgSendSuper_NativeHandle_exception(&super, sel("echo:"), &marker, &slot));
  EXPECT_EQ(nullptr, slot);
  EXPECT_TRUE(processed.empty());

  EXPECT_EQ(nullptr, tavrine_NativeHandle_objc_msgSend_NativeHandle_exception(object_, sel("raise"), &marker, &slot));
  EXPECT_EQ(reinterpret_cast<VexaGCHandle>(uintptr_t{0xE0}), slot);
  // The slot is emptied again, or the value left by the first send would satisfy the check on the
  // super send.
  slot = nullptr;
  EXPECT_EQ(nullptr,
            tavrine_NativeHandle_objc_msgSendSuper_NativeHandle_exception(&super, sel("raise"), &marker, &slot));
  EXPECT_EQ(reinterpret_cast<VexaGCHandle>(uintptr_t{0xE0}), slot);
  ASSERT_EQ(2u, processed.size());
  for (const Processed& p : processed) {
    EXPECT_EQ("Boom", p.name);
    EXPECT_TRUE(p.with_slot);
    EXPECT_TRUE(p.throw_managed_as_default);
  }
  EXPECT_THROW(tavrine_NativeHandle_objc_msgSend_NativeHandle_exception(object_, sel("throwOther"), nullptr, &slot),
               ObjcThrownException);
}

// The frame length of messages to real classes.
id signature_of_three_longs(id, SEL, SEL) {
  // The encoding adds up to 40 bytes: 8 for the receiver, 8 for the selector and three arguments
  // of 8 each.
  return reinterpret_cast<id (*)(id, SEL, const char*)>(objc_msgSend)(
      reinterpret_cast<id>(objc_getClass("NSMethodSignature")), sel_registerName("signatureWithObjCTypes:"),
      "v40@0:8q16q24q32");
}
void nothing(id, SEL) {}

TEST_F(CatchSends, FrameLengthComesFromProtocolsMethodsOrSignatures) {
  static std::atomic<int> counter{0};
  std::string suffix = std::to_string(counter++);
  Protocol* protocol = objc_allocateProtocol(("FrameProtocol_" + suffix).c_str());
  // The two YES flags declare a required instance method. Its five objects make a frame of 56
  // bytes, deliberately unlike the 24 of the method that implements it below, so the result shows
  // which encoding was used.
  protocol_addMethodDescription(protocol, sel("declared:"), "v56@0:8@16@24@32@40@48", YES, YES);
  objc_registerProtocol(protocol);
  Class adopter = objc_allocateClassPair(objc_getClass("NSObject"), ("FrameAdopter_" + suffix).c_str(), 0);
  class_addProtocol(adopter, protocol);
  objc_registerClassPair(adopter);
  Class measured = objc_allocateClassPair(adopter, ("FrameMeasured_" + suffix).c_str(), 0);
  class_addMethod(measured, sel("declared:"), imp(nothing), "v24@0:8@16");
  class_addMethod(measured, sel("two:objects:"), imp(nothing), "v32@0:8@16@24");
  class_addMethod(measured, sel("one:"), imp(nothing), "v24@0:8q16");
  // The exclamation mark is not a type code, which makes this encoding unreadable.
  class_addMethod(measured, sel("odd"), imp(nothing), "v16@0:8!");
  // Class methods live on the metaclass, which object_getClass answers when it is given a class.
  class_addMethod(object_getClass(reinterpret_cast<id>(measured)), sel("make:"), imp(nothing), "@24@0:8q16");
  objc_registerClassPair(measured);
  Class signing = objc_allocateClassPair(objc_getClass("NSObject"), ("FrameSigning_" + suffix).c_str(), 0);
  class_addMethod(signing, sel("methodSignatureForSelector:"), imp(signature_of_three_longs), "@24@0:8:16");
  objc_registerClassPair(signing);
  id object = reinterpret_cast<id (*)(id, SEL)>(objc_msgSend)(reinterpret_cast<id>(measured), sel("new"));
  id signer = reinterpret_cast<id (*)(id, SEL)>(objc_msgSend)(reinterpret_cast<id>(signing), sel("new"));

  // Apart from nil, each expected length is 128 more than the frame in the encoding: two objects
  // need 32, giving 160, and the protocol's 56 gives 184. Where no frame size can be found, 512
  // takes its place and the result is 640. A nil receiver answers a bare 24.
  struct Case {
    const char* name;
    id receiver;
    const char* selector;
    uint32_t length;
    const char* message;  // what standard error must hold, or null for nothing
  } cases[] = {
      {"two objects", object, "two:objects:", 160, nullptr},
      {"one long", object, "one:", 152, nullptr},
      {"a superclass's protocol first", object, "declared:", 184, nullptr},
      {"class method", reinterpret_cast<id>(measured), "make:", 152, nullptr},
      {"nil", nullptr, "one:", 24, nullptr},
      {"from the method signature", signer, "anything:", 168, nullptr},
      {"unknown selector", object, "nowhere", 640, "(no method signature). Using a value of 512 instead.\n"},
      {"unreadable encoding", object, "odd", 640, "unsupported type encoding"},
  };
  for (const Case& c : cases) {
    // Standard error is captured around each call separately, so a message from one case cannot
    // satisfy or spoil another.
    testing::internal::CaptureStderr();
    uint32_t length = tavrine_get_frame_length(c.receiver, sel(c.selector));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.length, length) << c.name;
    if (!c.message) {
      EXPECT_EQ("", err) << c.name;
      continue;
    }
    // The prefix must be the very first output, while the reason may stand anywhere after it.
    EXPECT_EQ(0u, err.find("Brellicor.MacCatalyst: Failed to calculate the frame size for the method [")) << err;
    EXPECT_NE(std::string::npos, err.find(c.message)) << c.name << ": " << err;
  }
  objc_release(object);
  objc_release(signer);
}

}  // namespace
