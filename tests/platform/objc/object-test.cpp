// Reference counting (the counted fast path, classes that override retain
// and release, class objects), dealloc, autorelease pools and associated
// objects, with a class whose dealloc records the order objects go away in.
#include "objc-test-support.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace objc_test;

namespace {

// Objects of one tracked class carry a number, and their dealloc appends it to this vector, so a
// test can check both whether and in which order objects went away. tracked makes such an object
// with one reference owned by the caller; the tests then retain, autorelease or associate it and
// compare retain counts at each step. The vector is shared by the whole file and has no lock: the
// one test that fills it from another thread joins that thread before reading it. The override
// tests use a second pair of shared values, the counters of custom retains and releases.
std::vector<long> deallocated;  // tags, in dealloc order; each test clears it first

// The variable is looked up from the object's own class on each call. The search includes
// superclasses, so it also works for instances of a subclass of the tracked class.
ptrdiff_t tag_offset(id object) {
  return ivar_getOffset(class_getInstanceVariable(object_getClass(object), "tag"));
}
long& tag_of(id object) { return *reinterpret_cast<long*>(reinterpret_cast<char*>(object) + tag_offset(object)); }

// The tag must be read first, since the inherited dealloc frees the object. The record names
// NSObject directly: for an instance of a subclass of the tracked class, the object's own
// superclass would lead back to this function without end.
void tracked_dealloc(id self, SEL) {
  deallocated.push_back(tag_of(self));
  objc_super super{self, ns_object()};
  send_super<void>(&super, "dealloc");
}

// The static makes the class once, at the first call, and later calls share it.
Class tracked_class() {
  static Class cls = make_class("Tracked", ns_object(), [](Class c) {
    // The alignment is given as a power of two, so 3 means 1 << 3 = 8 bytes. Instance variables
    // can only be added before the class is registered, which is why this happens in the fill
    // function.
    class_addIvar(c, "tag", sizeof(long), 3, "q");
    class_addMethod(c, sel_registerName("dealloc"), imp(tracked_dealloc), "v16@0:8");
  });
  return cls;
}

id tracked(long tag) {
  id object = make(tracked_class());
  tag_of(object) = tag;
  return object;
}

TEST(ObjcRefcount, CountsInThePrefixAndDeallocsAtZero) {
  deallocated.clear();
  id object = tracked(1);
  EXPECT_EQ(1u, vexa_objc_retain_count(object));
  EXPECT_EQ(object, objc_retain(object));
  EXPECT_EQ(object, send<id>(object, "retain"));
  // One reference from creation plus one for each way of retaining. The two releases that follow
  // bring the count to 1, so nothing is deallocated until the third.
  EXPECT_EQ(3u, send<uintptr_t>(object, "retainCount"));
  objc_release(object);
  send<void>(object, "release");
  EXPECT_TRUE(deallocated.empty());
  objc_release(object);
  EXPECT_EQ(std::vector<long>{1}, deallocated);
  // Class objects and nil are not counted.
  id cls = reinterpret_cast<id>(tracked_class());
  EXPECT_EQ(cls, objc_retain(cls));
  objc_release(cls);
  EXPECT_EQ(nullptr, objc_retain(nullptr));
  objc_release(nullptr);
}

// The release undoes the retain in the middle of dealloc. If it were taken for the last release,
// dealloc would start again and the tag would be recorded twice.
void resurrecting_dealloc(id self, SEL) {
  objc_release(objc_retain(self));  // as code handed self during dealloc may do
  tracked_dealloc(self, nullptr);
}

TEST(ObjcRefcount, RetainsAndReleasesDuringDeallocDoNotDeallocAgain) {
  deallocated.clear();
  Class cls = make_class("Resurrecting", tracked_class(), [](Class c) {
    class_addMethod(c, sel_registerName("dealloc"), imp(resurrecting_dealloc), "v16@0:8");
  });
  // Made and tagged by hand because tracked would create an instance of the plain tracked class,
  // without the dealloc under test.
  id object = make(cls);
  tag_of(object) = 5;
  objc_release(object);
  EXPECT_EQ(std::vector<long>{5}, deallocated);
}

int custom_retains = 0;
int custom_releases = 0;

// Passes the message on to NSObject so that the count really changes. Calling objc_retain here
// would send retain to the same override again.
id counting_retain(id self, SEL) {
  custom_retains++;
  objc_super super{self, ns_object()};
  return send_super<id>(&super, "retain");
}

void counting_release(id self, SEL) {
  custom_releases++;
  objc_super super{self, ns_object()};
  send_super<void>(&super, "release");
}

// Counts the call but takes no reference, so the retain count of its instance stays at 1.
id counting_root_retain(id self, SEL) {
  custom_retains++;
  return self;
}

TEST(ObjcRefcount, ClassesThatOverrideRetainAndReleaseAreSentTheMessages) {
  custom_retains = custom_releases = 0;
  Class parent = make_class("CountingParent", ns_object());
  Class child = make_class("CountingChild", parent);  // made before the override
  id plain = make(child);
  objc_retain(plain);
  EXPECT_EQ(0, custom_retains);  // no override yet: the fast path
  // The parent is already registered and the child already has an instance. Adding the methods
  // must still take the child off the fast path.
  class_addMethod(parent, sel_registerName("retain"), imp(counting_retain), "@16@0:8");
  class_addMethod(parent, sel_registerName("release"), imp(counting_release), "v16@0:8");
  Class grandchild = make_class("CountingGrandchild", child);  // made after
  id later = make(grandchild);
  objc_retain(plain);
  objc_retain(later);
  // One call each for plain and later; the first retain of plain came before the override and was
  // not counted.
  EXPECT_EQ(2, custom_retains);
  // Creation, the fast-path retain and the overridden retain make 3, so both paths work on the
  // same count.
  EXPECT_EQ(3u, vexa_objc_retain_count(plain));
  objc_release(plain);
  objc_release(plain);
  objc_release(plain);
  objc_release(later);
  objc_release(later);
  // Three releases of plain and two of later, which match the references each object had.
  EXPECT_EQ(5, custom_releases);
  // A class whose root methods stay untouched keeps the fast path.
  id object = tracked(2);
  objc_retain(object);
  objc_release(object);
  objc_release(object);
  EXPECT_EQ(2, custom_retains);
  // Another root class with a retain of its own is sent it too.
  Class other_root = make_class("OtherRoot", nullptr, [](Class c) {
    class_addMethod(c, sel_registerName("retain"), imp(counting_root_retain), "@16@0:8");
  });
  id rooted = class_createInstance(other_root, 0);
  EXPECT_EQ(rooted, objc_retain(rooted));
  EXPECT_EQ(3, custom_retains);
  EXPECT_EQ(1u, vexa_objc_retain_count(rooted));
  object_dispose(rooted);
}

TEST(ObjcAutorelease, PoolsReleaseTheirObjectsInnermostFirstWhenPopped) {
  deallocated.clear();
  void* outer = objc_autoreleasePoolPush();
  id first = objc_autorelease(tracked(1));
  // Autoreleasing leaves the count alone; the pool takes over the creator's reference and drops it
  // when popped.
  EXPECT_EQ(1u, vexa_objc_retain_count(first));
  objc_autoreleasePoolPush();
  send<id>(tracked(2), "autorelease");
  objc_autoreleasePoolPop(outer);  // pops the inner pool with it
  EXPECT_EQ((std::vector<long>{2, 1}), deallocated);
}

TEST(ObjcAutorelease, WithoutAPoolTheObjectLivesUntilTheThreadEnds) {
  deallocated.clear();
  std::vector<long> seen_before_exit;
  std::thread([&] {
    id object = objc_autorelease(tracked(4));
    EXPECT_EQ(1u, vexa_objc_retain_count(object));  // still usable by whoever received it
    // Copied on the worker while it still runs. The join comes before both checks, so the second
    // one sees the vector after the thread's end has released the object.
    seen_before_exit = deallocated;
  }).join();
  EXPECT_TRUE(seen_before_exit.empty());
  EXPECT_EQ(std::vector<long>{4}, deallocated);
}

TEST(ObjcAssociations, PoliciesRetainCopyOrAssignAndReplacementsRelease) {
  deallocated.clear();
  // Only the addresses serve as keys. Three separate variables have three addresses although their
  // values are equal.
  static const char retained_key = 0, assigned_key = 0, copied_key = 0;
  id owner = tracked(1);
  id value = tracked(2);
  objc_setAssociatedObject(owner, &retained_key, value, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
  EXPECT_EQ(2u, vexa_objc_retain_count(value));
  EXPECT_EQ(value, objc_getAssociatedObject(owner, &retained_key));
  objc_setAssociatedObject(owner, &assigned_key, value, OBJC_ASSOCIATION_ASSIGN);
  EXPECT_EQ(2u, vexa_objc_retain_count(value));
  EXPECT_EQ(value, objc_getAssociatedObject(owner, &assigned_key));

  // An atomic get hands out a reference the current pool drops.
  objc_setAssociatedObject(owner, &retained_key, value, OBJC_ASSOCIATION_RETAIN);
  void* pool = objc_autoreleasePoolPush();
  EXPECT_EQ(value, objc_getAssociatedObject(owner, &retained_key));
  // The creator, the association and the reference waiting in the pool make 3. Setting the same
  // value again under the atomic policy had left the count at 2, as the old association was
  // released.
  EXPECT_EQ(3u, vexa_objc_retain_count(value));
  objc_autoreleasePoolPop(pool);
  EXPECT_EQ(2u, vexa_objc_retain_count(value));

  id replacement = tracked(3);
  objc_setAssociatedObject(owner, &retained_key, replacement, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
  EXPECT_EQ(1u, vexa_objc_retain_count(value));
  // Setting null removes the entry and drops its reference, so the release that follows is the
  // last one and tag 3 is recorded.
  objc_setAssociatedObject(owner, &retained_key, nullptr, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
  EXPECT_EQ(nullptr, objc_getAssociatedObject(owner, &retained_key));
  objc_release(replacement);
  EXPECT_EQ(std::vector<long>{3}, deallocated);

  // A copying policy stores the value's copy (a string copies to itself, retained).
  id text = vexa_objc_make_string("text");
  objc_setAssociatedObject(owner, &copied_key, text, OBJC_ASSOCIATION_COPY_NONATOMIC);
  EXPECT_EQ(2u, vexa_objc_retain_count(text));
  objc_removeAssociatedObjects(owner);
  EXPECT_EQ(1u, vexa_objc_retain_count(text));
  EXPECT_EQ(nullptr, objc_getAssociatedObject(owner, &assigned_key));
  objc_release(text);
  objc_release(value);
  objc_release(owner);
}

TEST(ObjcAssociations, AreReleasedAfterTheOwnersDeallocMethodsRan) {
  deallocated.clear();
  static const char key = 0;
  id owner = tracked(1);
  id first = tracked(2);
  id second = tracked(3);
  objc_setAssociatedObject(owner, &key, first, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
  // The address of a local variable works as a key just as well, since it is only compared.
  objc_setAssociatedObject(owner, &second, second, OBJC_ASSOCIATION_RETAIN);
  // After these two releases the associations hold the only references to both values.
  objc_release(first);
  objc_release(second);
  EXPECT_TRUE(deallocated.empty());
  objc_release(owner);
  // The owner's tag is recorded before the inherited dealloc runs, hence 1 comes first. The
  // associated values follow in the order they were set.
  EXPECT_EQ((std::vector<long>{1, 2, 3}), deallocated);
}

}  // namespace
