// The member loader over the members fixture: member references resolved
// against their parents (other assemblies, generic instances, arrays,
// explicit interface implementations, constructors that are not inherited),
// MethodSpec rows inflated, fields by token, constrained calls, the
// errors of bad tokens; and what a method record answers about its
// signature, body and parameters.
#include <string>
#include <vector>

#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/method-body.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;

// Checks how tokens of an image turn into runtime records for methods and fields, and what those
// records and a class's properties and events then report. Most tests take Members.dll from
// members(), which asks for Vtables.dll first because the references lead to V types that the
// other tests look up there. A lookup that fails returns null and fills the VexaError passed to
// it, so the tests read the message and clean the error up before using it again. Many checks
// compare pointers, since resolving the same thing twice must give one shared record.
VexaImage* members() {
  fixture("Vtables.dll");
  return fixture("Members.dll");
}

// Generic arguments are part of the printed owner, as in "M.Gen`1[System.Int32]::Get", so the text
// tells a method of an instance from the one on its definition. The method must not be null.
std::string owner_and_name(VexaMethod* m) { return text(vexa_type_get_full_name(m->klass)) + "::" + m->name; }

TEST(MemberLoader, MemberReferencesResolveAgainstTheirParents) {
  const struct {
    // The top byte selects the metadata table and the low 24 bits the row. 0x0a000003 is MemberRef
    // row 3, 0x06ffffff a MethodDef row past the end, and 0x02000001 a TypeDef row, which can't
    // name a method.
    uint32_t token;
    const char* expected;  // "Owner::Name", or the error message
  } cases[] = {
      {0x0a000001, "System.Object::ToString"},
      // Implemented only explicitly: found through the interface's qualified name.
      {0x0a000002, "V.Explicit::V.IShape.Area"},
      {0x0a000003, "M.Gen`1[System.Int32]::Get"},
      {0x0a000004, "System.Int32[,]::Get"},
      // Constructors are not searched for in the parent.
      {0x0a000008, "Method not found: 'V.NoNew..ctor'"},
      {0x0a0000ff, "Bad method token 0x0a0000ff."},
      {0x06ffffff, "Bad method token 0x06ffffff (out of bounds)."},
      {0x02000001, "Bad method token 0x02000001."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    VexaError error;
    // One expected column serves both results: null sends the case to the message comparison, a
    // record to the owner and name comparison. The error is declared per case, so one failure
    // can't colour the next.
    VexaMethod* m = vexa_get_method_checked(members(), c.token, nullptr, nullptr, &error);
    if (!m) {
      EXPECT_EQ(std::string(vexa_error_get_message(&error)), c.expected);
      vexa_error_cleanup(&error);
      continue;
    }
    EXPECT_EQ(owner_and_name(m), c.expected);
    // A second resolution gives the same record.
    EXPECT_EQ(vexa_get_method_checked(members(), c.token, nullptr, nullptr, &error), m);
  }
  // The reference into the core library is the core library's own record.
  VexaError error;
  VexaMethod* to_string = vexa_get_method_checked(members(), 0x0a000001, nullptr, nullptr, &error);
  // Compares pointers because a private copy of ToString would print the same name and still pass
  // the table above.
  EXPECT_EQ(to_string, vexa_find_method_in_metadata(vexa_defaults.object_class, "ToString", 0, 0));
  EXPECT_TRUE(vexa_method_has_bit(vexa_get_method_checked(members(), 0x0a000003, nullptr, nullptr, &error),
                                  VEXA_METHOD_IS_INFLATED));
}

// Table 0x2b is MethodSpec, whose rows pair a generic method with its type arguments. Row 1 must
// come back with int in both the return type and the parameter. Row 2 sits on a parent that is
// itself a generic instance, so the owner's arguments have to be applied as well.
TEST(MemberLoader, MethodSpecRowsInflate) {
  VexaError error;
  VexaMethod* make = vexa_get_method_checked(members(), 0x2b000001, nullptr, nullptr, &error);
  ASSERT_NE(make, nullptr) << vexa_error_get_message(&error);
  ASSERT_TRUE(vexa_method_has_bit(make, VEXA_METHOD_IS_INFLATED));
  VexaMethodSignature* sig = vexa_method_signature_checked(make, &error);
  ASSERT_NE(sig, nullptr);
  EXPECT_EQ(sig->ret->type, VEXA_TYPE_I4);
  EXPECT_EQ(sig->params[0]->type, VEXA_TYPE_I4);

  VexaMethod* convert = vexa_get_method_checked(members(), 0x2b000002, nullptr, nullptr, &error);
  ASSERT_NE(convert, nullptr) << vexa_error_get_message(&error);
  EXPECT_EQ(owner_and_name(convert), "M.Gen`1[System.String]::Convert");
  sig = vexa_method_signature_checked(convert, &error);
  ASSERT_NE(sig, nullptr);
  EXPECT_EQ(sig->ret->type, VEXA_TYPE_I8);
  EXPECT_EQ(sig->params[0]->type, VEXA_TYPE_STRING);
  // Its body's locals are those of the instance.
  VexaMethod* locals = vexa_find_method_in_metadata(find(members(), "M.Gen`1"), "Locals", 0, 0);
  ASSERT_NE(locals, nullptr);
  // Only class arguments are supplied, borrowed from the instance that owns Convert, so Locals is
  // inflated for M.Gen`1[System.String]. The null second member leaves method type parameters
  // without arguments.
  VexaGenericContext ctx{vexa_class_get_generic_class(convert->klass)->context.class_inst, nullptr};
  VexaMethod* inflated = vexa_class_inflate_generic_method_checked(locals, &ctx, &error);
  VexaMethodHeader* header = vexa_method_get_header_checked(inflated, &error);
  ASSERT_NE(header, nullptr) << vexa_error_get_message(&error);
  // Fatal on purpose: the next lines index locals[0] and locals[1].
  ASSERT_EQ(header->num_locals, 2);
  EXPECT_EQ(header->locals[0]->type, VEXA_TYPE_STRING);
  EXPECT_EQ(text(vexa_type_get_name_full(header->locals[1], VEXA_TYPE_NAME_FORMAT_REFLECTION)), "M.Gen`1[System.String]");
  EXPECT_TRUE(header->is_transient);
  // A transient header is the caller's to release, and its locals can't be read afterwards, so
  // this comes last.
  vexa_metadata_free_mh(header);
}

TEST(MemberLoader, FieldsByToken) {
  VexaError error;
  VexaClass* klass = nullptr;
  // klass is an out parameter that receives the owning class, here String, while the return value
  // is the field itself.
  VexaClassField* empty = vexa_field_from_token_checked(members(), 0x0a000006, &klass, nullptr, &error);
  ASSERT_NE(empty, nullptr) << vexa_error_get_message(&error);
  EXPECT_EQ(klass, vexa_defaults.string_class);
  EXPECT_STREQ(empty->name, "Empty");
  EXPECT_EQ(vexa_field_from_token_checked(members(), 0x0a000006, &klass, nullptr, &error), empty);
  VexaClassField* item = vexa_field_from_token_checked(members(), 0x0a000007, &klass, nullptr, &error);
  ASSERT_NE(item, nullptr) << vexa_error_get_message(&error);
  EXPECT_EQ(vexa_field_get_type_internal(item)->type, VEXA_TYPE_I4);
  // The reference's parent is a generic instance, so the field must belong to that instance and
  // not to the definition, with int as its type.
  EXPECT_EQ(vexa_field_get_parent(item)->class_kind, VEXA_CLASS_GINST);
  // Row 1 of the same table is the ToString reference used earlier. A MemberRef can name a method
  // or a field, and only its signature tells them apart, so asking for a field must fail.
  EXPECT_EQ(vexa_field_from_token_checked(members(), 0x0a000001, &klass, nullptr, &error), nullptr);
  EXPECT_EQ(std::string(vexa_error_get_message(&error)), "Bad field signature class token 00000001 field token 0a000001");
  vexa_error_cleanup(&error);
  // A Field token, and the token of a field back.
  VexaClass* string_class = vexa_defaults.string_class;
  VexaClassField* length = vexa_class_get_field_from_name(string_class, "_stringLength");
  ASSERT_NE(length, nullptr);
  uint32_t token = vexa_class_get_field_token(length);
  // A token means something only together with its image, so String's field token is resolved in
  // the core library and not in Members.dll.
  EXPECT_EQ(vexa_field_from_token_checked(vexa_get_corlib(), token, &klass, nullptr, &error), length);
  EXPECT_EQ(vexa_class_get_field(string_class, token), length);
}

TEST(MemberLoader, ConstrainedCallsReachTheImplementation) {
  VexaImage* vt = fixture("Vtables.dll");
  VexaMethod* name = vexa_find_method_in_metadata(find(vt, "V.Base"), "Name", 0, 0);
  ASSERT_NE(name, nullptr);
  VexaError error;
  // Starts from the method declared on V.Base and asks which one a call on V.Derived would run,
  // which is the override.
  VexaMethod* m = vexa_get_method_constrained_with_method(vt, name, find(vt, "V.Derived"), nullptr, &error);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(owner_and_name(m), "V.Derived::Name");
  // Not assignable: an error naming both classes.
  EXPECT_EQ(vexa_get_method_constrained_with_method(vt, name, find(vt, "V.Square"), nullptr, &error), nullptr);
  EXPECT_STREQ(vexa_error_get_plain_message(&error), "constrained call: V.Base is not assignable from V.Square");
  vexa_error_cleanup(&error);
}

TEST(MemberLoader, MethodRecordsAnswerAboutParametersAndBodies) {
  VexaMethod* make = vexa_find_method_in_metadata(find(members(), "M.Target"), "Make", 1, 0);
  ASSERT_NE(make, nullptr);
  // The callee fills one slot per parameter, so the array must be as long as the parameter count.
  // Make was looked up with a count of 1.
  const char* names[1] = {nullptr};
  vexa_method_get_param_names_internal(make, names);
  EXPECT_STREQ(names[0], "x");
  // Index -1 asks for the return value. It has no Param row here, so the answer is table 0x08 with
  // row 0; real parameters start at index 0.
  EXPECT_EQ(vexa_method_get_param_token(make, -1), 0x08000000u);
  EXPECT_EQ(vexa_method_get_param_token(make, 0) >> 24, 0x08u);
  // The index is the row without the table byte: a token of 0x06000005 would give 5.
  EXPECT_EQ(vexa_method_get_index(make), make->token & 0xFFFFFF);
  EXPECT_TRUE(vexa_method_metadata_has_header(make));
  EXPECT_EQ(vexa_find_method_in_metadata(find(members(), "M.Target"), "Make", 2, 0), nullptr);
  VexaMethod* run = vexa_find_method_in_metadata(find(fixture("Vtables.dll"), "V.AbsBase"), "Run", 0, 0);
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(vexa_method_has_no_body(run));
  EXPECT_FALSE(vexa_method_metadata_has_header(run));
  VexaError error;
  // Asking for the header of a method without a body reports an error as well as null, so callers
  // should test for a body first if that case is expected.
  EXPECT_EQ(vexa_method_get_header_checked(run, &error), nullptr);
  EXPECT_EQ(std::string(vexa_error_get_message(&error)), "Method has no body");
  vexa_error_cleanup(&error);
}

TEST(MemberQueries, PropertiesAndEvents) {
  VexaClass* props = find(members(), "M.Props");
  // The iterator must start as null and is advanced by each call until null comes back. It is
  // reset before being used for another walk, as with the events below.
  void* iter = nullptr;
  std::vector<VexaProperty*> list;
  while (VexaProperty* p = vexa_class_get_properties(props, &iter)) list.push_back(p);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_STREQ(list[0]->name, "Size");
  EXPECT_STREQ(list[0]->get->name, "get_Size");
  EXPECT_STREQ(list[0]->set->name, "set_Size");
  // A property with no getter keeps a null get, so code that walks properties must test each
  // accessor before using it.
  EXPECT_EQ(list[1]->get, nullptr);
  EXPECT_STREQ(list[1]->set->name, "set_Only");
  EXPECT_EQ(vexa_class_get_property_from_name_internal(props, "Only"), list[1]);
  // Tokens are 1-based rows of the Property table.
  EXPECT_EQ(vexa_class_get_property_token(list[1]), vexa_class_get_property_token(list[0]) + 1);
  EXPECT_EQ(vexa_class_get_property_token(list[0]) >> 24, 0x17u);
  iter = nullptr;
  VexaEvent* changed = vexa_class_get_events(props, &iter);
  ASSERT_NE(changed, nullptr);
  // The second call ends the walk, which proves that the class has exactly one event.
  EXPECT_EQ(vexa_class_get_events(props, &iter), nullptr);
  EXPECT_STREQ(changed->add->name, "add_Changed");
  EXPECT_STREQ(changed->remove->name, "remove_Changed");
  EXPECT_EQ(changed->raise, nullptr);
  ASSERT_NE(changed->other, nullptr);
  EXPECT_STREQ(changed->other[0]->name, "First");
  EXPECT_STREQ(changed->other[1]->name, "Second");
  // The other accessors form a null-terminated array without a separate count. With two entries,
  // index 2 holds the terminator.
  EXPECT_EQ(changed->other[2], nullptr);
  EXPECT_EQ(vexa_class_get_event_token(changed), 0x14000001u);
  // A generic instance's properties have inflated accessors.
  VexaClass* gen = find(members(), "M.GenProps`1");
  VexaType* arg = &vexa_defaults.int32_class->byval_arg;
  VexaGenericContext ctx{vexa_metadata_get_generic_inst(1, &arg), nullptr};
  VexaError error;
  VexaClass* gi = vexa_class_inflate_generic_class_checked(gen, &ctx, &error);
  ASSERT_NE(gi, nullptr);
  iter = nullptr;
  VexaProperty* value = vexa_class_get_properties(gi, &iter);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->parent, gi);
  // The getter's return type is already int here, so the accessor was inflated along with its
  // property. The next check goes the opposite way, from the instance's property back to the one
  // on the definition.
  EXPECT_EQ(vexa_method_signature_checked(value->get, &error)->ret->type, VEXA_TYPE_I4);
  EXPECT_EQ(vexa_metadata_get_corresponding_property_from_generic_type_definition(value)->parent, gen);
}

}  // namespace
