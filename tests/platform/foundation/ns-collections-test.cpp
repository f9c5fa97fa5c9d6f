// NSArray and NSDictionary (elements held with a reference each and let go
// with the collection, nil elements and bad indexes refused without leaking)
// and NSException (its accessors, raise and raise:format:).
#include "foundation-test-support.h"

#include <string>

using namespace foundation_test;

namespace {

using NSArrayTest = FoundationTest;

// Sends messages to arrays, dictionaries and exceptions and checks both the answers and the
// ownership, with retain counts as the measure. The ownership checks read a count, act, and read
// it again; where autoreleased objects would hide the result, an inner pool is popped in between.
// The fixture's pool keeps the strings alive meanwhile. Failing sends go through raised, which
// turns the thrown object into plain strings that outlive any pool.
id array_of(const id* objects, NSUInteger count) {
  return send(cls("NSArray"), "arrayWithObjects:count:", objects, count);
}

TEST_F(NSArrayTest, HoldsItsElementsInOrderWithAReferenceEach) {
  id a = send(send(cls("NSObject"), "alloc"), "init");
  id b = str("b");
  // The string's starting count is read, not assumed, and later checks are relative to it; the
  // plain object from alloc and init is known to start at 1.
  uintptr_t b_count = vexa_objc_retain_count(b);
  id items[] = {a, b, a};
  // Opened after both elements exist, so popping it ends the array without touching the fixture's
  // references to them.
  void* pool = objc_autoreleasePoolPush();
  id array = array_of(items, 3);
  EXPECT_EQ(3u, send<NSUInteger>(array, "count"));
  for (NSUInteger i = 0; i < 3; ++i)
    EXPECT_EQ(items[i], send(array, "objectAtIndex:", i));
  // The object sits in the array twice and is retained for both places: 1 + 2 = 3.
  EXPECT_EQ(3u, vexa_objc_retain_count(a));
  EXPECT_EQ(b_count + 1, vexa_objc_retain_count(b));
  objc_autoreleasePoolPop(pool);  // the array goes, and lets its elements go
  EXPECT_EQ(1u, vexa_objc_retain_count(a));
  EXPECT_EQ(b_count, vexa_objc_retain_count(b));
  objc_release(a);
}

TEST_F(NSArrayTest, BadIndexesAndNilElementsRaise) {
  id one = str("one");
  // One list serves two cases: a count of 1 stops before the nil and makes a valid array, a count
  // of 2 reaches it at index 1.
  id items[] = {one, nullptr};
  uintptr_t before = vexa_objc_retain_count(one);
  struct Case {
    const char* name;
    std::function<void()> body;
    const char* exception;
    const char* reason;
  } cases[] = {
      {"past the end", [&] { send(array_of(items, 1), "objectAtIndex:", NSUInteger{1}); }, "NSRangeException",
       "*** -[NSArray objectAtIndex:]: index 1 beyond bounds [0 .. 0]"},
      {"empty", [&] { send(send(cls("NSArray"), "array"), "objectAtIndex:", NSUInteger{0}); }, "NSRangeException",
       "*** -[NSArray objectAtIndex:]: index 0 beyond bounds for empty array"},
      {"nil element", [&] { array_of(items, 2); }, "NSInvalidArgumentException",
       "*** +[NSArray arrayWithObjects:count:]: attempt to insert nil object from objects[1]"},
      {"null list", [&] { array_of(nullptr, 2); }, "NSInvalidArgumentException",
       "*** +[NSArray arrayWithObjects:count:]: pointer to objects array is NULL but length is 2"},
  };
  for (const Case& c : cases) {
    // The pool takes in the arrays and exceptions a case creates, so they are gone when the retain
    // count is compared. The names and reasons in r are copies and stay readable after the pop.
    void* pool = objc_autoreleasePoolPush();
    Raised r = raised(c.body);
    objc_autoreleasePoolPop(pool);
    EXPECT_EQ(c.exception, r.name) << c.name;
    EXPECT_EQ(c.reason, r.reason) << c.name;
    EXPECT_EQ(before, vexa_objc_retain_count(one)) << c.name << ": no reference is left behind";
  }
  // The description puts elements on lines of their own, indented by four spaces, with a comma
  // after all but the last; an empty array shrinks to "()".
  id pair[] = {one, send(cls("NSNumber"), "numberWithInt:", 2)};
  EXPECT_EQ("(\n    one,\n    2\n)", text(send(array_of(pair, 2), "description")));
  EXPECT_EQ("()", text(send(send(cls("NSArray"), "array"), "description")));
}

using NSDictionaryTest = FoundationTest;

TEST_F(NSDictionaryTest, FindsObjectsByEqualKeys) {
  id value = str("value");
  id dictionary = send(cls("NSDictionary"), "dictionaryWithObject:forKey:", value, str("key"));
  EXPECT_EQ(1u, send<NSUInteger>(dictionary, "count"));
  EXPECT_EQ(value, send(dictionary, "objectForKey:", str("key"))) << "an equal key, not the same object";
  EXPECT_EQ(nullptr, send(dictionary, "objectForKey:", str("other")));
  // Looking up nil answers nil, whereas building a dictionary with a nil key raises.
  EXPECT_EQ(nullptr, send(dictionary, "objectForKey:", id{}));

  id objects[] = {str("first"), str("second"), str("third")};
  // Three pairs but two distinct keys, as the first and last are equal strings in separate
  // objects. The count is therefore 2 and "k" leads to "third".
  id keys[] = {str("k"), send(cls("NSNumber"), "numberWithInt:", 1), str("k")};
  id many = send(cls("NSDictionary"), "dictionaryWithObjects:forKeys:count:", objects, keys, NSUInteger{3});
  EXPECT_EQ(2u, send<NSUInteger>(many, "count"));
  EXPECT_EQ("third", text(send(many, "objectForKey:", str("k")))) << "a later duplicate key wins";
  // The key was stored as the int 1 and is looked up as the double 1.0, so numbers of equal value
  // must find each other whatever their stored type.
  EXPECT_EQ("second", text(send(many, "objectForKey:", send(cls("NSNumber"), "numberWithDouble:", 1.0))));
}

TEST_F(NSDictionaryTest, NilKeysAndObjectsRaiseWithoutLeaking) {
  id object = str("object");
  uintptr_t before = vexa_objc_retain_count(object);
  id objects[] = {object, object};
  // The first pair is valid and the second has the nil key, so any reference taken on object for
  // the first pair has to be given back when the call raises.
  id keys[] = {str("a"), nullptr};
  Raised r = raised([&] { send(cls("NSDictionary"), "dictionaryWithObjects:forKeys:count:", objects, keys, NSUInteger{2}); });
  EXPECT_EQ("NSInvalidArgumentException", r.name);
  EXPECT_NE(std::string::npos, r.reason.find("nil key from objects[1]")) << r.reason;
  EXPECT_EQ(before, vexa_objc_retain_count(object));
}

using NSExceptionTest = FoundationTest;

TEST_F(NSExceptionTest, AccessorsRaiseAndRaiseFormat) {
  id info = send(cls("NSDictionary"), "dictionaryWithObject:forKey:", str("v"), str("k"));
  id exception = send(cls("NSException"), "exceptionWithName:reason:userInfo:", str("Name"), str("Reason"), info);
  EXPECT_EQ("Name", text(send(exception, "name")));
  EXPECT_EQ("Reason", text(send(exception, "reason")));
  EXPECT_EQ(info, send(exception, "userInfo"));
  EXPECT_EQ("Reason", text(send(exception, "description")));
  EXPECT_EQ("Reason", text(send(exception, "debugDescription")));
  // Caught by hand because raised returns just the name and reason, and this check needs the
  // identity of the thrown object.
  try {
    send<void>(exception, "raise");
    ADD_FAILURE() << "raise returned";
  } catch (const ObjcThrownException& thrown) {
    EXPECT_EQ(exception, thrown.object) << "the very object is thrown";
  }
  // The arguments after the format fill it in order: 3 goes to %d and the string to %@, which
  // gives "3 of x".
  Raised formatted = raised([] { send<void>(cls("NSException"), "raise:format:", str("Custom"), str("%d of %@"), 3, str("x")); });
  EXPECT_EQ("Custom", formatted.name);
  EXPECT_EQ("3 of x", formatted.reason);
}

}  // namespace
