// Message dispatch through the assembly sends: one row per signature shape
// (integer and double arguments past the registers, mixed classes, 16-byte
// and memory results, structures on the stack, variadic calls that need rax),
// each sent twice so that the first send takes the slow path and the second
// the cache; super sends, nil receivers, and caches after methods change.
// And the records dispatch reads: class pairs, selectors and protocols.
#include "objc-test-support.h"
#include "platform/objc/objc-internal.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <functional>
#include <vector>

using namespace objc_test;

namespace {

// Sixteen bytes of integers come back in two registers, rax and rdx.
struct Pair {
  long a, b;
};
// The floating-point counterpart of Pair: its halves come back in xmm0 and xmm1.
struct DoublePair {
  double x, y;
};
// At 32 bytes this is too large for registers. As a result it is written through a hidden pointer
// that the caller passes first, and as an argument it travels on the stack.
struct Quad {
  long a, b, c, d;
};

// Self and the selector take two of the six integer registers, so a1 to a4 arrive in registers and
// the other six on the stack. Weighting each argument by its position makes a lost or swapped one
// change the sum.
long ints10(id, SEL, long a1, long a2, long a3, long a4, long a5, long a6, long a7, long a8, long a9, long a10) {
  return a1 + 2 * a2 + 3 * a3 + 4 * a4 + 5 * a5 + 6 * a6 + 7 * a7 + 8 * a8 + 9 * a9 + 10 * a10;
}
// Eight doubles fit in vector registers, so d9 and d10 come from the stack. The weights serve as
// in ints10.
double doubles10(id, SEL, double d1, double d2, double d3, double d4, double d5, double d6, double d7, double d8,
                 double d9, double d10) {
  return d1 + 2 * d2 + 3 * d3 + 4 * d4 + 5 * d5 + 6 * d6 + 7 * d7 + 8 * d8 + 9 * d9 + 10 * d10;
}
// Each argument fills its own decimal digit, so a wrong result shows which one went astray: 1 + 20
// + 300 + 4000 + 50000 = 54321.
double mixed(id, SEL, int i, float f, double d, long l, float g) { return i + f * 10 + d * 100 + l * 1000 + g * 10000; }
Pair pair(id, SEL, long a) { return {a, -a}; }
DoublePair double_pair(id, SEL, double x) { return {x, x * 2}; }
Quad quad(id, SEL, long a) { return {a, a + 1, a + 2, a + 3}; }
// The structure lies on the stack while tail is still in a register; again each value has its own
// decimal digit.
long quad_argument(id, SEL, Quad q, long tail) { return q.a + 10 * q.b + 100 * q.c + 1000 * q.d + 10000 * tail; }
// Weights by position as well: 1, 2 and 3 give 1 + 4 + 9 = 14.
double variadic_sum(id, SEL, int count, ...) {
  va_list args;
  va_start(args, count);
  double sum = 0;
  for (int i = 0; i < count; i++)
    sum += va_arg(args, double) * (i + 1);
  va_end(args);
  return sum;
}
// Returns rax as it was on entry: al is the vector-register count of a
// variadic call, which the send must pass on unchanged.
// Written in assembly: a naked C++ function may still spill its named
// parameters through the caller's frame pointer when built without
// optimisation.
extern "C" long objc_test_rax_on_entry(id, SEL, ...);
// The lone ret leaves rax as it found it, and a long result is read from rax, so the entry value
// becomes the answer.
asm(".text\n"
    ".globl objc_test_rax_on_entry\n"
    ".hidden objc_test_rax_on_entry\n"
    ".type objc_test_rax_on_entry, @function\n"
    "objc_test_rax_on_entry:\n"
    "  ret\n"
    ".size objc_test_rax_on_entry, .-objc_test_rax_on_entry\n");
id echo_self(id self, SEL) { return self; }
SEL echo_command(id, SEL command) { return command; }

// The check must send the row's own selector and no other new one, since the test counts the cache
// entries that each row adds.
struct Row {
  const char* sel;
  IMP imp;
  std::function<void(id)> check;
};

std::vector<Row> dispatch_rows() {
  return {
      {"ints10", imp(ints10),
       [](id o) {
         // The extra parentheses keep the commas of the template arguments from splitting the
         // macro's arguments. The expected sum is 1 + 4 + 9 and so on up to 100.
         EXPECT_EQ(385, (send<long, long, long, long, long, long, long, long, long, long, long>(o, "ints10", 1, 2, 3, 4,
                                                                                                5, 6, 7, 8, 9, 10)));
       }},
      {"doubles10", imp(doubles10),
       [](id o) {
         // Each argument is half its position, hence half of 385.
         EXPECT_DOUBLE_EQ(385.0 / 2, (send<double, double, double, double, double, double, double, double, double,
                                           double, double>(o, "doubles10", .5, 1., 1.5, 2., 2.5, 3., 3.5, 4., 4.5, 5.)));
       }},
      {"mixed", imp(mixed),
       [](id o) { EXPECT_DOUBLE_EQ(54321.0, (send<double, int, float, double, long, float>(o, "mixed", 1, 2.f, 3., 4L, 5.f))); }},
      {"pair", imp(pair),
       [](id o) {
         Pair p = send<Pair, long>(o, "pair", 7);
         EXPECT_EQ(7, p.a);
         EXPECT_EQ(-7, p.b);
       }},
      {"doublePair", imp(double_pair),
       [](id o) {
         DoublePair p = send<DoublePair, double>(o, "doublePair", 1.25);
         EXPECT_EQ(1.25, p.x);
         EXPECT_EQ(2.5, p.y);
       }},
      {"quad", imp(quad),
       [](id o) {
         // A result in memory needs the stret entry: the hidden result pointer takes the first
         // argument register, so the receiver and the selector each move one register along.
         Quad q = reinterpret_cast<Quad (*)(id, SEL, long)>(objc_msgSend_stret)(o, sel_registerName("quad"), 40);
         EXPECT_EQ(40, q.a);
         EXPECT_EQ(43, q.d);
       }},
      {"quadArgument:", imp(quad_argument),
       [](id o) { EXPECT_EQ(54321, (send<long, Quad, long>(o, "quadArgument:", Quad{1, 2, 3, 4}, 5))); }},
      {"variadicSum:", imp(variadic_sum),
       [](id o) {
         // Called as variadic, so that the caller sets al for the callee's va_start.
         auto variadic = reinterpret_cast<double (*)(id, SEL, int, ...)>(objc_msgSend);
         EXPECT_DOUBLE_EQ(14.0, variadic(o, sel_registerName("variadicSum:"), 3, 1., 2., 3.));
       }},
      {"raxOnEntry", imp(objc_test_rax_on_entry),
       [](id o) {
         // Three doubles in vector registers make the caller set al to 3. The mask is needed
         // because the convention defines al alone, not the rest of rax.
         long rax = reinterpret_cast<long (*)(id, SEL, ...)>(objc_msgSend)(o, sel_registerName("raxOnEntry"), 1., 2., 3.);
         EXPECT_EQ(3, rax & 0xff);
       }},
      {"echoSelf", imp(echo_self), [](id o) { EXPECT_EQ(o, send<id>(o, "echoSelf")); }},
      {"echoCommand", imp(echo_command),
       [](id o) { EXPECT_EQ(sel_registerName("echoCommand"), send<SEL>(o, "echoCommand")); }},
  };
}

TEST(ObjcDispatch, EverySignatureShapeArrivesIntactOnTheSlowPathAndFromTheCache) {
  std::vector<Row> rows = dispatch_rows();
  Class cls = make_class("Shapes", ns_object(), [&](Class c) {
    for (const Row& row : rows)
      ASSERT_TRUE(class_addMethod(c, sel_registerName(row.sel), row.imp, ""));
  });
  id object = make(cls);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sel);
    // Occupancy is compared with its value at the start of the row, so entries left by earlier
    // rows or by creating the object do not matter.
    uint32_t before = vexa_objc_cache_occupancy(cls);
    row.check(object);  // miss: filled by the lookup
    EXPECT_EQ(before + 1, vexa_objc_cache_occupancy(cls));
    // The same check again must give the same answers without adding an entry, which shows that
    // the first send's entry was used.
    row.check(object);  // hit
    EXPECT_EQ(before + 1, vexa_objc_cache_occupancy(cls));
  }
  objc_release(object);
}

long base_who(id, SEL) { return 1; }
long derived_who(id, SEL) { return 2; }
id base_self(id self, SEL) { return self; }
Quad base_quad(id, SEL, long a) { return {a, a, a, a}; }
Quad derived_quad(id, SEL, long a) { return {-a, -a, -a, -a}; }

// Derived overrides who and quad but not me, so the answers tell where the search began and which
// receiver the method was given.
TEST(ObjcDispatch, SuperSendsStartAtTheNamedClassWithTheOriginalReceiver) {
  Class base = make_class("Base", ns_object(), [](Class c) {
    class_addMethod(c, sel_registerName("who"), imp(base_who), "q16@0:8");
    class_addMethod(c, sel_registerName("me"), imp(base_self), "@16@0:8");
    class_addMethod(c, sel_registerName("quad"), imp(base_quad), "");
  });
  Class derived = make_class("Derived", base, [](Class c) {
    class_addMethod(c, sel_registerName("who"), imp(derived_who), "q16@0:8");
    class_addMethod(c, sel_registerName("quad"), imp(derived_quad), "");
  });
  id object = make(derived);
  // The second field is the class where the search starts, not the one whose parent is meant:
  // naming Base reaches Base's own methods.
  objc_super super{object, base};
  for (int pass = 0; pass < 2; pass++) {  // slow path, then cache
    EXPECT_EQ(2, send<long>(object, "who"));
    EXPECT_EQ(1, send_super<long>(&super, "who"));
    // The method must see the object itself, not the address of the objc_super that the send was
    // given.
    EXPECT_EQ(object, send_super<id>(&super, "me"));
    // Here the hidden result pointer comes before the objc_super pointer. Base gives 9 and Derived
    // would give -9.
    Quad q = reinterpret_cast<Quad (*)(objc_super*, SEL, long)>(objc_msgSendSuper_stret)(&super,
                                                                                         sel_registerName("quad"), 9);
    EXPECT_EQ(9, q.a);
    EXPECT_EQ(9, q.d);
  }
  // A nil receiver inside the structure answers zero too, although the class it names does
  // implement who.
  objc_super nil_super{nullptr, base};
  EXPECT_EQ(0, send_super<long>(&nil_super, "who"));
  objc_release(object);
}

TEST(ObjcDispatch, NilReceiversAnswerZeroInEveryResultRegister) {
  Class cls = make_class("Loud", ns_object(), [](Class c) {
    class_addMethod(c, sel_registerName("pair"), imp(pair), "");
    class_addMethod(c, sel_registerName("doublePair"), imp(double_pair), "");
  });
  id object = make(cls);
  // A real send first leaves nonzero values in rdx and xmm1.
  EXPECT_EQ(-3, (send<Pair, long>(object, "pair", 3).b));
  // The send before this one left -3 in rdx, so a nil send that cleared only rax would give p.b a
  // stale value.
  Pair p = send<Pair, long>(nullptr, "pair", 3);
  EXPECT_EQ(0, p.a);
  EXPECT_EQ(0, p.b);
  EXPECT_EQ(4.0, (send<DoublePair, double>(object, "doublePair", 2.).y));
  // Likewise xmm1 held 4.0 from the previous send and has to be cleared along with xmm0.
  DoublePair d = send<DoublePair, double>(nullptr, "doublePair", 2.);
  EXPECT_EQ(0.0, d.x);
  EXPECT_EQ(0.0, d.y);
  EXPECT_EQ(nullptr, send<id>(nullptr, "anything"));
  // The contents are not compared after a nil send with a result in memory; the send has only to
  // return.
  Quad untouched{1, 2, 3, 4};
  untouched = reinterpret_cast<Quad (*)(id, SEL, long)>(objc_msgSend_stret)(nullptr, sel_registerName("quad"), 5);
  objc_release(object);
}

long first_answer(id, SEL) { return 1; }
long second_answer(id, SEL) { return 2; }
long third_answer(id, SEL) { return 3; }
long fourth_answer(id, SEL) { return 4; }

// Each step changes the method by a different call after a send has cached the old one, and the
// numbered answers tell which implementation ran.
TEST(ObjcDispatch, MethodChangesAfterACacheFillAreSeenByTheNextSend) {
  Class base = make_class("Changing", ns_object(), [](Class c) {
    class_addMethod(c, sel_registerName("answer"), imp(first_answer), "q16@0:8");
  });
  Class derived = make_class("ChangingChild", base);
  id object = make(derived);
  EXPECT_EQ(1, send<long>(object, "answer"));  // cached in the subclass
  EXPECT_EQ(1, send<long>(object, "answer"));

  EXPECT_TRUE(class_addMethod(derived, sel_registerName("answer"), imp(second_answer), ""));
  EXPECT_EQ(2, send<long>(object, "answer"));  // an override hides the cached inherited one

  // Adding refuses a selector that the class itself already implements and leaves the old method
  // in place, so the replacement below still hands back second_answer.
  EXPECT_FALSE(class_addMethod(derived, sel_registerName("answer"), imp(third_answer), ""));
  EXPECT_EQ(imp(second_answer), class_replaceMethod(derived, sel_registerName("answer"), imp(third_answer), ""));
  EXPECT_EQ(3, send<long>(object, "answer"));

  // This call names only the method, not a class, yet the entry cached for derived must stop being
  // used.
  Method own = class_getInstanceMethod(derived, sel_registerName("answer"));
  EXPECT_EQ(imp(third_answer), method_setImplementation(own, imp(fourth_answer)));
  EXPECT_EQ(4, send<long>(object, "answer"));

  // A method added to the superclass after a failed send is found.
  EXPECT_THROW(send<long>(object, "later"), ObjcThrownException);
  // The method goes into the superclass while the failed send was to an instance of the subclass,
  // so the remembered miss must not outlive a change further up.
  class_addMethod(base, sel_registerName("later"), imp(first_answer), "");
  EXPECT_EQ(1, send<long>(object, "later"));
  objc_release(object);
}

TEST(ObjcDispatch, ACacheThatGrowsKeepsEverySelector) {
  constexpr int kMethods = 40;
  std::vector<SEL> selectors;
  for (int i = 0; i < kMethods; i++)
    selectors.push_back(sel_registerName(("grow" + std::to_string(i)).c_str()));
  Class cls = make_class("Growing", ns_object(), [&](Class c) {
    for (int i = 0; i < kMethods; i++)
      class_addMethod(c, selectors[i], imp(echo_command), ":16@0:8");
  });
  id object = make(cls);
  // The first round fills the cache as it grows; the second sends the same selectors to the grown
  // cache.
  for (int round = 0; round < 2; round++)
    for (SEL sel : selectors)
      EXPECT_EQ(sel, reinterpret_cast<SEL (*)(id, SEL)>(objc_msgSend)(object, sel));
  // A lower bound, because creating the object may have cached selectors of its own.
  EXPECT_GE(vexa_objc_cache_occupancy(cls), uint32_t{kMethods});
  objc_release(object);
}

long class_side(id self, SEL) { return reinterpret_cast<long>(self); }

// Instance variables can be added only between allocating a class pair and registering it, so the
// layout is built in the callback and the refusal is checked afterwards.
TEST(ObjcClasses, PairsNamesAndMetaclassesHangTogether) {
  Class root = ns_object();
  ASSERT_NE(nullptr, root);
  Class cls = make_class("Pairing", root, [](Class c) {
    // The alignment is given as a power of two: 2 means 4 bytes and 3 means 8.
    EXPECT_TRUE(class_addIvar(c, "first", 4, 2, "i"));
    EXPECT_TRUE(class_addIvar(c, "second", 8, 3, "q"));
    EXPECT_FALSE(class_addIvar(c, "first", 4, 2, "i"));
    EXPECT_FALSE(class_addIvar(c, "huge", SIZE_MAX - 4, 3, "?"));  // sizes that would overflow
    // A class method is an instance method of the metaclass, which is the class of the class
    // object.
    class_addMethod(object_getClass(reinterpret_cast<id>(c)), sel_registerName("classSide"), imp(class_side), "");
  });
  const char* name = class_getName(cls);
  EXPECT_EQ(cls, objc_getClass(name));
  EXPECT_EQ(cls, objc_lookUpClass(name));
  EXPECT_EQ(nullptr, objc_allocateClassPair(root, name, 0));  // the name is taken
  Class meta = objc_getMetaClass(name);
  EXPECT_TRUE(class_isMetaClass(meta));
  EXPECT_FALSE(class_isMetaClass(cls));
  // A metaclass inherits from its parent's metaclass, and the chain ends with the root metaclass
  // inheriting from the root class itself.
  EXPECT_EQ(object_getClass(reinterpret_cast<id>(root)), class_getSuperclass(meta));
  EXPECT_EQ(root, class_getSuperclass(object_getClass(reinterpret_cast<id>(root))));  // the root metaclass
  EXPECT_EQ(root, class_getSuperclass(cls));
  // Instance variables follow the isa at their alignment.
  EXPECT_EQ(8, ivar_getOffset(class_getInstanceVariable(cls, "first")));
  // The isa takes bytes 0 to 7 and first takes 8 to 11; second is rounded up from 12 to 16, which
  // makes the instance 24 bytes long.
  EXPECT_EQ(16, ivar_getOffset(class_getInstanceVariable(cls, "second")));
  EXPECT_EQ(24u, class_getInstanceSize(cls));
  EXPECT_FALSE(class_addIvar(cls, "late", 4, 2, "i"));  // registered
  // Adding 24 bytes to this extra size would wrap round to 15, so creation must fail instead of
  // allocating too little.
  EXPECT_EQ(nullptr, class_createInstance(cls, SIZE_MAX - 8));
  // In a class method self is the class, which is what class_side returns.
  EXPECT_EQ(reinterpret_cast<long>(cls), send<long>(reinterpret_cast<id>(cls), "classSide"));
  EXPECT_NE(nullptr, class_getClassMethod(cls, sel_registerName("classSide")));
  EXPECT_EQ(nullptr, class_getInstanceMethod(cls, sel_registerName("classSide")));
  // Class objects answer the root's instance methods and the class-side ones.
  EXPECT_EQ(reinterpret_cast<id>(cls), send<id>(reinterpret_cast<id>(cls), "class"));
  EXPECT_EQ(reinterpret_cast<id>(cls), send<id>(reinterpret_cast<id>(cls), "self"));
  EXPECT_TRUE(class_respondsToSelector(meta, sel_registerName("isKindOfClass:")));
  // A missing method gives the forwarding entry rather than null, so a null check on this result
  // would not detect it.
  EXPECT_EQ(_objc_msgForward, class_getMethodImplementation(cls, sel_registerName("classSide")));
  id object = make(cls);
  EXPECT_STREQ(name, object_getClassName(object));
  EXPECT_EQ(reinterpret_cast<id>(cls), send<id>(object, "class"));
  EXPECT_TRUE((send<BOOL, Class>(object, "isKindOfClass:", root)));
  // Membership compares the exact class, whereas the kind check above also accepts ancestors.
  EXPECT_FALSE((send<BOOL, Class>(object, "isMemberOfClass:", root)));
  EXPECT_TRUE((send<BOOL, SEL>(object, "respondsToSelector:", sel_registerName("hash"))));
  Method hash = class_getInstanceMethod(cls, sel_registerName("hash"));  // inherited
  EXPECT_STREQ("Q16@0:8", method_getTypeEncoding(hash));
  EXPECT_EQ(sel_registerName("hash"), method_getName(hash));
  EXPECT_EQ(method_getImplementation(hash), class_getMethodImplementation(cls, sel_registerName("hash")));
  objc_release(object);
}

TEST(ObjcSelectors, EqualNamesGiveOneSelector) {
  // The name is built at run time so that its characters lie at another address; equal selectors
  // then show that names are matched by content.
  std::string built = std::string("made") + "Up:";
  SEL a = sel_registerName("madeUp:");
  EXPECT_EQ(a, sel_registerName(built.c_str()));
  EXPECT_TRUE(sel_isEqual(a, sel_getUid("madeUp:")));
  // The colon is part of the name, so these are two selectors.
  EXPECT_FALSE(sel_isEqual(a, sel_registerName("madeUp")));
  EXPECT_STREQ("madeUp:", sel_getName(a));
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(a) % 16);  // the caches index by address
}

TEST(ObjcProtocols, DescriptionsConformanceAndAdoptionFollowIncorporation) {
  // Protocols live as long as the process: names unique to this run of the test.
  static int run = 0;
  std::string suffix = std::to_string(run++);
  std::string base_name = "ObjcTestBaseProtocol_" + suffix, derived_name = "ObjcTestDerivedProtocol_" + suffix;
  Protocol* base = objc_allocateProtocol(base_name.c_str());
  ASSERT_NE(nullptr, base);
  EXPECT_EQ(nullptr, objc_allocateProtocol(base_name.c_str()));  // taken while pending
  // The last two arguments are required and instance, in that order. Together with the selector
  // they form the key of the description.
  protocol_addMethodDescription(base, sel_registerName("required"), "v16@0:8", YES, YES);
  protocol_addMethodDescription(base, sel_registerName("optionalClassSide"), "q16@0:8", NO, NO);
  // A pending protocol reserves its name but cannot be looked up until it is registered.
  EXPECT_EQ(nullptr, objc_getProtocol(base_name.c_str()));
  objc_registerProtocol(base);
  EXPECT_EQ(base, objc_getProtocol(base_name.c_str()));
  protocol_addMethodDescription(base, sel_registerName("late"), "v16@0:8", YES, YES);  // registered: ignored

  Protocol* derived = objc_allocateProtocol(derived_name.c_str());
  // Adoption has to come before registration, and it makes conformance run one way, from derived
  // to base.
  protocol_addProtocol(derived, base);
  objc_registerProtocol(derived);
  EXPECT_TRUE(protocol_conformsToProtocol(derived, base));
  EXPECT_FALSE(protocol_conformsToProtocol(base, derived));
  EXPECT_STREQ(derived_name.c_str(), protocol_getName(derived));

  struct Case {
    const char* sel;
    BOOL required, instance;
    const char* types;  // null: no description
  } cases[] = {
      {"required", YES, YES, "v16@0:8"},         {"required", NO, YES, nullptr},
      {"optionalClassSide", NO, NO, "q16@0:8"}, {"optionalClassSide", NO, YES, nullptr},
      {"late", YES, YES, nullptr},
  };
  // The lookups go through derived although base holds the descriptions, so they also cover the
  // search of adopted protocols. A matching selector with a wrong flag finds nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sel);
    objc_method_description found =
        protocol_getMethodDescription(derived, sel_registerName(c.sel), c.required, c.instance);
    if (c.types) {
      EXPECT_EQ(sel_registerName(c.sel), found.name);
      EXPECT_STREQ(c.types, found.types);
    } else {
      // Absence is reported as a structure with a null name, since the result is returned by
      // value.
      EXPECT_EQ(nullptr, found.name);
    }
  }

  Class adopting = make_class("Adopting", ns_object(), [&](Class c) { EXPECT_TRUE(class_addProtocol(c, derived)); });
  Class child = make_class("AdoptingChild", adopting);
  // Adopting a protocol that the class already has is refused.
  EXPECT_FALSE(class_addProtocol(adopting, derived));
  // The class adopted only derived, so conformance to base comes through derived's own adoption.
  EXPECT_TRUE(class_conformsToProtocol(adopting, base));
  EXPECT_FALSE(class_conformsToProtocol(child, base));  // the class's own list only
  id object = make(child);
  EXPECT_TRUE((send<BOOL, Protocol*>(object, "conformsToProtocol:", base)));  // the message walks superclasses
  EXPECT_TRUE((send<BOOL, Protocol*>(reinterpret_cast<id>(child), "conformsToProtocol:", base)));
  unsigned count = 0;
  // The list holds only what the class adopted directly, so base is not in it. The caller owns the
  // array and must free it.
  Protocol** list = class_copyProtocolList(adopting, &count);
  ASSERT_EQ(1u, count);
  EXPECT_EQ(derived, list[0]);
  free(list);
  // The count still holds 1 from the call above, so the zero below shows that it is written even
  // when there is no list.
  EXPECT_EQ(nullptr, class_copyProtocolList(child, &count));
  EXPECT_EQ(0u, count);
  objc_release(object);
}

}  // namespace
