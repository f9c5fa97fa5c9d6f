// NSNotificationCenter: a table of observers (by name, by object, of every
// name) against a table of posts; removal stops delivery; an observer may
// remove itself while a post runs; bad arguments raise.
#include "foundation-test-support.h"
#include "platform/foundation/application-main.h"

#include <string>
#include <vector>

using namespace foundation_test;

namespace {

// Observers are instances of a class built at run time whose methods append a Delivery to the
// global list, so a test posts and then reads back who was reached, and in what order. The tests
// read the list straight after posting, which relies on delivery being finished when the post
// returns. The fixture's observer() creates and registers an observer and remembers it for
// TearDown. The list outlives a test, so it is cleared around each one and between the cases of a
// table.
struct Delivery {
  id observer;
  std::string name;
  id object;
};
// Global because the observer methods receive nothing but self, the selector and the notification.
// The ids in it are held without a reference and are good only while the test keeps the objects
// alive.
std::vector<Delivery> deliveries;

void record(id self, SEL, id notification) {
  deliveries.push_back({self, text(send(notification, "name")), send(notification, "object")});
}

// Removes itself from the default centre on its first notification.
void record_and_leave(id self, SEL cmd, id notification) {
  // Recording comes first, so the one delivery is noted before the observer takes itself out of
  // the table that is being walked.
  record(self, cmd, notification);
  send<void>(send(cls("NSNotificationCenter"), "defaultCenter"), "removeObserver:", self);
}

IMP as_imp(void (*function)(id, SEL, id)) {
  return reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(function));
}

// Builds the class on the first call and returns the same one afterwards; the name is fixed, so a
// second registration under it would fail.
Class probe_class() {
  static Class probe = [] {
    Class c = objc_allocateClassPair(objc_getClass("NSObject"), "VexaNotificationProbe", 0);
    class_addMethod(c, sel_registerName("seen:"), as_imp(record), "v24@0:8@16");
    class_addMethod(c, sel_registerName("leave:"), as_imp(record_and_leave), "v24@0:8@16");
    objc_registerClassPair(c);
    return c;
  }();
  return probe;
}

// Each test's observers are removed when it ends, so that the process-wide
// centre is as the test found it.
class NSNotificationCenterTest : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    deliveries.clear();
  }
  // Removal precedes the release, so the centre is not left with an observer whose memory has
  // gone. Tests may have removed an observer themselves, so removing it again must do no harm. The
  // base class pops the pool last, after these sends.
  void TearDown() override {
    for (id o : observers_) {
      send<void>(center(), "removeObserver:", o);
      objc_release(o);
    }
    deliveries.clear();
    FoundationTest::TearDown();
  }
  static id center() { return send(cls("NSNotificationCenter"), "defaultCenter"); }
  id observer(const char* selector, const char* name, id object) {
    // The new instance comes with one reference, which the fixture owns and TearDown releases.
    id o = class_createInstance(probe_class(), 0);
    observers_.push_back(o);
    // A null name is passed on as nil, which registers for every name; a nil object likewise
    // accepts any sender.
    send<void>(center(), "addObserver:selector:name:object:", o, sel_registerName(selector), name ? str(name) : id{},
               object);
    return o;
  }
  static void post(const char* name, id object) {
    send<void>(center(), "postNotificationName:object:", str(name), object);
  }

 private:
  std::vector<id> observers_;
};

TEST_F(NSNotificationCenterTest, PostsReachTheObserversWhoseNameAndObjectMatch) {
  id sender = str("sender");
  id other = str("other");
  id by_name = observer("seen:", "Ping", nullptr);
  id by_object = observer("seen:", "Ping", sender);
  id every = observer("seen:", nullptr, nullptr);
  // The expected lists are in registration order, and comparing whole vectors checks that order
  // too. "Ping" from other reaches by_name, which accepts any sender, and every, but not
  // by_object, which is tied to sender.
  struct Case {
    const char* name;
    id object;
    std::vector<id> reached;
  } cases[] = {
      {"Ping", nullptr, {by_name, every}},
      {"Ping", sender, {by_name, by_object, every}},
      {"Ping", other, {by_name, every}},
      {"Pong", sender, {every}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.object == sender ? " from sender" : c.object ? " from other" : ""));
    deliveries.clear();
    post(c.name, c.object);
    std::vector<id> reached;
    for (const Delivery& d : deliveries) {
      reached.push_back(d.observer);
      EXPECT_EQ(d.name, c.name);
      EXPECT_EQ(d.object, c.object);
    }
    EXPECT_EQ(reached, c.reached);
  }
}

TEST_F(NSNotificationCenterTest, RemovalStopsDeliveryForEveryNameOfTheObserver) {
  id removed = observer("seen:", "Ping", nullptr);
  // The same observer gets a second registration under another name, so the single removal below
  // has to drop both.
  send<void>(center(), "addObserver:selector:name:object:", removed, sel_registerName("seen:"), str("Pong"), id{});
  id kept = observer("seen:", "Ping", nullptr);
  send<void>(center(), "removeObserver:", removed);
  post("Ping", nullptr);
  post("Pong", nullptr);
  // Of the two posts, "Ping" finds kept and "Pong" finds nobody. The assertion also guards the
  // index on the next line.
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(deliveries[0].observer, kept);
}

TEST_F(NSNotificationCenterTest, AnObserverMayRemoveItselfWhileAPostRuns) {
  id leaving = observer("leave:", "Ping", nullptr);
  id staying = observer("seen:", "Ping", nullptr);
  post("Ping", nullptr);
  post("Ping", nullptr);
  std::vector<id> reached;
  for (const Delivery& d : deliveries) reached.push_back(d.observer);
  // The first post reaches both, so leaving in the middle must not make the centre skip the next
  // observer. The second post finds staying alone, hence three entries.
  EXPECT_EQ(reached, (std::vector<id>{leaving, staying, staying}));
}

TEST_F(NSNotificationCenterTest, TheMemoryWarningNameIsUIKitsAndBadArgumentsRaise) {
  EXPECT_EQ(text(UIApplicationDidReceiveMemoryWarningNotification), "UIApplicationDidReceiveMemoryWarningNotification");
  id o = observer("seen:", "UIApplicationDidReceiveMemoryWarningNotification", nullptr);
  // The observer registered with a string built from the literal and the post uses the constant,
  // so the two have to match as names.
  send<void>(center(), "postNotificationName:object:", UIApplicationDidReceiveMemoryWarningNotification, id{});
  ASSERT_EQ(deliveries.size(), 1u);
  EXPECT_EQ(deliveries[0].observer, o);
  EXPECT_EQ("NSInvalidArgumentException", raised([] {
              send<void>(center(), "addObserver:selector:name:object:", id{}, sel_registerName("seen:"), id{}, id{});
            }).name);
  // A nil name stands for every name when registering, but a post must have one.
  EXPECT_EQ("NSInvalidArgumentException", raised([] {
              send<void>(center(), "postNotificationName:object:", id{}, id{});
            }).name);
}

}  // namespace
