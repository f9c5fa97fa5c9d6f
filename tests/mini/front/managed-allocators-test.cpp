// The allocation sites with the collector's managed allocators installed:
// newobj and box call the allocator with the vtable (and the instance size
// for the small kind), newarr with the vtable and the length widened to a
// native int; a getter that answers null, or none installed, keeps the
// native allocation call.
#include "front-fixture.h"
#include "metadata/types/class-record.h"
#include "mini/front/managed-allocators.h"

namespace {

VexaMethod* allocator(const char* name) { return front_test::method("objects", std::string("Obj.Allocators::") + name); }

VexaMethod* chosen_class_allocator;
VexaMethod* chosen_array_allocator;
VexaClass* asked_class;
bool asked_known_size;

VexaMethod* class_allocator(VexaClass* klass, bool, bool known_size) {
  asked_class = klass;
  asked_known_size = known_size;
  return chosen_class_allocator;
}
VexaMethod* array_allocator(VexaClass* array_class) {
  asked_class = array_class;
  return chosen_array_allocator;
}

// Installs the getters for one test, answering the given methods.
struct Installed {
  Installed(VexaMethod* for_class, VexaMethod* for_array) {
    chosen_class_allocator = for_class;
    chosen_array_allocator = for_array;
    VexaFrontAllocatorHooks hooks = {class_allocator, array_allocator};
    vexa_front_install_allocator_hooks(&hooks);
  }
  ~Installed() { vexa_front_install_allocator_hooks(nullptr); }
};

struct Case {
  const char* method;
  const char* allocator;       // null: the getter answers null
  const char* expected_call;   // what the dump calls
  const char* absent;          // what it no longer calls
};

TEST(FrontManagedAllocators, SitesCallTheAllocatorTheGetterChose) {
  const Case cases[] = {
      {"Obj.Objects::NewPoint", "Small", "[METHOD Obj.Allocators:Small (intptr,intptr)]",
       "[JIT_ICALL_ID ves_icall_object_new_specific]"},
      {"Obj.Objects::NewPoint", "Plain", "[METHOD Obj.Allocators:Plain (intptr)]",
       "[JIT_ICALL_ID ves_icall_object_new_specific]"},
      {"Obj.Objects::BoxInt", "Small", "[METHOD Obj.Allocators:Small (intptr,intptr)]",
       "[JIT_ICALL_ID ves_icall_object_new_specific]"},
      {"Obj.Objects::NewPoint", nullptr, "[JIT_ICALL_ID ves_icall_object_new_specific]", "Obj.Allocators"},
      {"Obj.Arrays::NewArrLen", "Vector", "[METHOD Obj.Allocators:Vector (intptr,intptr)]", "newarr"},
      {"Obj.Allocators::NewVector", "Vector", "[METHOD Obj.Allocators:Vector (intptr,intptr)]", "newarr"},
      {"Obj.Arrays::NewArrLen", nullptr, "newarr", "Obj.Allocators"},
  };
  for (const Case& c : cases) {
    bool array = std::string(c.method).find("Arr") != std::string::npos ||
                 std::string(c.method).find("Vector") != std::string::npos;
    VexaMethod* chosen = c.allocator ? allocator(c.allocator) : nullptr;
    Installed installed(array ? nullptr : chosen, array ? chosen : nullptr);
    asked_class = nullptr;
    jitfront::Result r = front_test::translate("objects", c.method);
    ASSERT_GE(r.rc, 0) << c.method << ": " << r.message;
    EXPECT_EQ(r.verify, "") << c.method;
    EXPECT_NE(r.dump.find(c.expected_call), std::string::npos) << c.method << "\n" << r.dump;
    EXPECT_EQ(r.dump.find(c.absent), std::string::npos) << c.method << "\n" << r.dump;
    ASSERT_NE(asked_class, nullptr) << c.method;
    if (array) {
      EXPECT_EQ(asked_class->rank, 1) << c.method;
    } else {
      EXPECT_TRUE(asked_known_size) << c.method;
    }
  }
}

// The small kind gets the instance size as a constant; an int32 length is
// sign-extended (a negative one is the allocator's OverflowException); a
// native-int length is passed as it is.
TEST(FrontManagedAllocators, SizesAndLengthsAreNativeInts) {
  {
    // A class without fields is its 16-byte header; a boxed int32 four bytes more.
    Installed installed(allocator("Small"), nullptr);
    jitfront::Result point = front_test::translate("objects", "Obj.Objects::NewPoint");
    ASSERT_GE(point.rc, 0) << point.message;
    EXPECT_NE(point.dump.find("i8const 16\n"), std::string::npos) << point.dump;
    jitfront::Result box = front_test::translate("objects", "Obj.Objects::BoxInt");
    ASSERT_GE(box.rc, 0) << box.message;
    EXPECT_NE(box.dump.find("i8const 20\n"), std::string::npos) << box.dump;
  }
  Installed installed(nullptr, allocator("Vector"));
  jitfront::Result narrow = front_test::translate("objects", "Obj.Arrays::NewArrLen");
  ASSERT_GE(narrow.rc, 0) << narrow.message;
  EXPECT_EQ(front_test::count(narrow.dump, "sext_i4"), 1) << narrow.dump;
  jitfront::Result wide = front_test::translate("objects", "Obj.Allocators::NewVector");
  ASSERT_GE(wide.rc, 0) << wide.message;
  EXPECT_EQ(front_test::count(wide.dump, "sext_i4"), 0) << wide.dump;
}

// A new string of a given length: the string allocator with the string
// class's vtable, in place of the call of the core library's method (the
// fixture may not call that internal method: the access check stays).
TEST(FrontManagedAllocators, FastAllocateStringCallsTheStringAllocator) {
  {
    Installed installed(allocator("Text"), nullptr);
    jitfront::Result r = front_test::translate("objects", "Obj.Allocators::NewText");
    ASSERT_GE(r.rc, 0) << r.message;
    EXPECT_NE(r.dump.find("[METHOD Obj.Allocators:Text (intptr,int)]"), std::string::npos) << r.dump;
    EXPECT_NE(r.dump.find("[VTABLE System.String]"), std::string::npos) << r.dump;
    EXPECT_EQ(r.dump.find("[METHOD string:FastAllocateString"), std::string::npos) << r.dump;
    EXPECT_EQ(asked_class->name, std::string("String"));
  }
  Installed none(nullptr, nullptr);
  jitfront::Result r = front_test::translate("objects", "Obj.Allocators::NewText");
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_NE(r.dump.find("[METHOD string:FastAllocateString"), std::string::npos) << r.dump;
}

}  // namespace
