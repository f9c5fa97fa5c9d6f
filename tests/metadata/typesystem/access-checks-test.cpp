// Access checks across the access fixtures: AccessA holds the members;
// AccessB is its friend without a key (named in another letter case),
// AccessC ignores access checks to it, AccessKeyed is a friend pinned to its
// key's token and AccessWrongKey carries a key whose token the friend entry
// does not name. Member levels, type visibility with nesting, a protected
// member of a generic base, fields, and wrappers.
#include <string.h>

#include <string>

#include "metadata/types/access-checks.h"
#include "metadata/loader/assembly.h"
#include "metadata/types/class-queries.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;

// "Assembly:Ns.Class::Method".
VexaMethod* method_at(const std::string& where) {
  size_t colon = where.find(':');
  size_t sep = where.find("::");
  VexaImage* image = fixture(where.substr(0, colon) + ".dll");
  if (!image) return nullptr;
  VexaClass* k = find(image, where.substr(colon + 1, sep - colon - 1));
  if (!k) return nullptr;
  VexaError error;
  VexaMethod* m = vexa_class_get_method_from_name_checked(k, where.substr(sep + 2).c_str(), -1, 0, &error);
  vexa_error_cleanup(&error);
  return m;
}

TEST(AccessChecks, KeyOfTheFriendEntry) {
  // The friend entry of AccessA names this token; the token of AccessWrongKey's key is the same.
  VexaImage* keyed = fixture("AccessKeyed.dll");
  ASSERT_NE(keyed, nullptr);
  EXPECT_STREQ(keyed->assembly->aname.public_key_token, "a9d8e4b4ef8aec96");
}

TEST(AccessChecks, Methods) {
  struct Case {
    const char* caller;
    const char* called;
    bool allowed;
  } cases[] = {
      // A friend (names compare ignoring case) derived from the members' class.
      {"AccessB:B.Derived::Use", "AccessA:A.Members::PublicM", true},
      {"AccessB:B.Derived::Use", "AccessA:A.Members::PrivateM", false},
      {"AccessB:B.Derived::Use", "AccessA:A.Members::FamilyM", true},
      {"AccessB:B.Derived::Use", "AccessA:A.Members::AssemblyM", true},
      {"AccessB:B.Derived::Use", "AccessA:A.Members::FamAndAssemM", true},
      {"AccessB:B.Derived::Use", "AccessA:A.Members::FamOrAssemM", true},
      // A friend, not derived.
      {"AccessB:B.Other::Use", "AccessA:A.Members::FamilyM", false},
      {"AccessB:B.Other::Use", "AccessA:A.Members::AssemblyM", true},
      {"AccessB:B.Other::Use", "AccessA:A.Members::FamAndAssemM", false},
      {"AccessB:B.Other::Use", "AccessA:A.Members::FamOrAssemM", true},
      {"AccessB:B.Other::Use", "AccessA:A.Hidden::M", true},
      // Ignores access checks to AccessA: private and internal members too.
      {"AccessC:C.User::Use", "AccessA:A.Members::PrivateM", true},
      {"AccessC:C.User::Use", "AccessA:A.Members::AssemblyM", true},
      {"AccessC:C.User::Use", "AccessA:A.Members::FamilyM", false},
      // A friend pinned to the key's token; a key whose token the entry does not name.
      {"AccessKeyed:K.User::Use", "AccessA:A.Members::AssemblyM", true},
      {"AccessKeyed:K.User::Use", "AccessA:A.Members::PrivateM", false},
      {"AccessWrongKey:W.User::Use", "AccessA:A.Members::AssemblyM", false},
      {"AccessWrongKey:W.User::Use", "AccessA:A.Members::FamOrAssemM", false},
      {"AccessWrongKey:W.User::Use", "AccessA:A.Members::PublicM", true},
      {"AccessWrongKey:W.User::Use", "AccessA:A.Hidden::M", false},
      // A protected member of a generic base, from a class derived from an instance of it.
      {"AccessB:B.FromGeneric::Use", "AccessA:A.Base`1::Protected", true},
      {"AccessB:B.Other::Use", "AccessA:A.Base`1::Protected", false},
      // Nested types: private to the enclosing class and everything inside it.
      {"AccessA:A.Outer::Use", "AccessA:A.Outer/Secret::M", true},
      {"AccessA:A.Outer/Peer::Use", "AccessA:A.Outer/Secret::M", true},
      {"AccessA:A.Outer/Secret/Deep::Use", "AccessA:A.Outer/Secret::M", true},
      {"AccessA:A.Sibling::Use", "AccessA:A.Outer/Secret::M", false},
      {"AccessB:B.OuterSub::Use", "AccessA:A.Outer/Fam::M", true},
      {"AccessB:B.Other::Use", "AccessA:A.Outer/Fam::M", false},
      {"AccessC:C.User::Use", "AccessA:A.Outer/Secret::M", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caller) + " -> " + c.called);
    VexaMethod* caller = method_at(c.caller);
    VexaMethod* called = method_at(c.called);
    ASSERT_NE(caller, nullptr);
    ASSERT_NE(called, nullptr);
    EXPECT_EQ(vexa_method_can_access_method(caller, called) != 0, c.allowed);
  }
}

TEST(AccessChecks, Fields) {
  VexaClass* members = find(fixture("AccessA.dll"), "A.Members");
  ASSERT_NE(members, nullptr);
  struct Case {
    const char* caller;
    const char* field;
    bool allowed;
  } cases[] = {
      {"AccessB:B.Other::Use", "PublicF", true},        {"AccessB:B.Other::Use", "PrivateF", false},
      {"AccessB:B.Other::Use", "FamilyF", false},       {"AccessB:B.Derived::Use", "FamilyF", true},
      {"AccessB:B.Other::Use", "AssemblyF", true},      {"AccessWrongKey:W.User::Use", "AssemblyF", false},
      {"AccessC:C.User::Use", "PrivateF", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caller) + " -> " + c.field);
    VexaMethod* caller = method_at(c.caller);
    ASSERT_NE(caller, nullptr);
    VexaClassField* field = vexa_class_get_field_from_name(members, c.field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(vexa_method_can_access_field(caller, field) != 0, c.allowed);
  }
}

TEST(AccessChecks, WrappersAndAncestry) {
  VexaMethod* caller = method_at("AccessWrongKey:W.User::Use");
  VexaMethod* called = method_at("AccessA:A.Members::PrivateM");
  ASSERT_NE(caller, nullptr);
  ASSERT_NE(called, nullptr);
  // A copy of the caller marked as a wrapper.
  alignas(VexaMethod) unsigned char storage[sizeof(VexaMethod)];
  memcpy(storage, static_cast<void*>(caller), sizeof(VexaMethod));
  auto& wrapper = *reinterpret_cast<VexaMethod*>(storage);
  wrapper.bits = (uint16_t)(wrapper.bits | (1u << VEXA_METHOD_WRAPPER_SHIFT));
  EXPECT_FALSE(vexa_method_can_access_method(caller, called));
  EXPECT_TRUE(vexa_method_can_access_method(&wrapper, called));

  VexaClass* from_generic = find(fixture("AccessB.dll"), "B.FromGeneric");
  VexaClass* base = find(fixture("AccessA.dll"), "A.Base`1");
  EXPECT_TRUE(vexa_class_has_parent_and_ignore_generics(from_generic, base));
  EXPECT_FALSE(vexa_class_has_parent_and_ignore_generics(base, from_generic));
}

}  // namespace
