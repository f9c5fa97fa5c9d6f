// Custom-attribute lists for every kind of owner in the fixture (each
// attribute's int32 argument names its owner), generic instances and
// inflated methods answering with their definitions, constructors that cannot
// be loaded, attribute presence by class, subclass and interface, and the
// walks by class name.
#include <string>
#include <vector>

#include "attr-fixture.h"
#include "metadata/loader/assembly.h"
#include "metadata/reflection/custom-attr-lists.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"

namespace {

using CustomAttrLists = obj_test::HandleScopeTest;

// The lookup runs again on each call, so callers can compare its result with an instance of the
// class. The `1 in the name marks one type parameter, which makes this the open definition.
VexaClass* owners() { return attr_test::klass("Attrs.Owners`1"); }

// "Class(arg)" per entry, the int32 argument of Args shown as a number; or
// "none" / "error: ...".
std::string describe(VexaCustomAttrInfo* list, VexaError* error) {
  // A null list has two meanings, and only the error tells them apart: no attributes, or a failed
  // load. The error is not looked at when there is a list, so a test that cares about both must
  // check it separately.
  if (!list) return is_ok(error) ? "none" : attr_test::error_text(error);
  std::string out;
  for (int32_t i = 0; i < list->num_attrs; i++) {
    const VexaCustomAttrEntry& e = list->attrs[i];
    if (i) out += " ";
    // A list loaded with missing constructors tolerated keeps their entries with a null ctor.
    // Without a constructor there is no signature to decode the blob by, so the entry is only
    // marked.
    if (!e.ctor) {
      out += "missing";
      continue;
    }
    out += e.ctor->klass->name;
    // Each entry gets its own error, so a blob that fails to decode shows up in the text for that
    // entry while the caller's error keeps the outcome of the list lookup.
    VexaError derr;
    VexaDecodeCustomAttr* d = vexa_reflection_create_custom_attr_data_args_noalloc(
        list->image, e.ctor, reinterpret_cast<const char*>(e.data), e.data_size, &derr);
    if (!d) {
      out += "(" + attr_test::error_text(&derr) + ")";
      continue;
    }
    // The value is read as an int32 without a type check, so lists passed here must keep to
    // constructors whose single argument is an int32. With no arguments the class name stands
    // alone, as in "Args(3) Derived".
    if (d->typed_args_num == 1) out += "(" + std::to_string(*static_cast<int32_t*>(d->typed_args[0]->value)) + ")";
    vexa_reflection_free_custom_attr_data_args_noalloc(d);
  }
  // The list is consumed here. Callers hand over the result of a lookup directly and must not use
  // or free it afterwards.
  vexa_custom_attrs_free(list);
  return out;
}

VexaType* int_type() { return m_class_get_byval_arg(vexa_defaults.int32_class); }

// Binds the one type parameter of the definition to int. The arguments are passed as an array,
// here the address of a single local, so the count of 1 has to match.
VexaClass* owners_of_int() {
  VexaType* arg = int_type();
  return vexa_class_bind_generic_parameters(owners(), 1, &arg, false);
}

// A null iterator starts the walk, so this gives the first event of the class, or null if it has
// none.
VexaEvent* event_of(VexaClass* k) {
  void* iter = nullptr;
  return vexa_class_get_events(k, &iter);
}

TEST_F(CustomAttrLists, EveryKindOfOwnerFindsItsOwnAttributes) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  VexaClass* gtd = owners();
  ASSERT_NE(gtd, nullptr);
  // The 2 is the parameter count, which the parameter lookups below depend on.
  VexaMethod* m = vexa_class_get_method_from_name(gtd, "M", 2);
  ASSERT_NE(m, nullptr);
  VexaGenericContainer* container = vexa_class_get_generic_container(gtd);
  ASSERT_NE(container, nullptr);
  // A type parameter has a class object of its own, so its attributes are asked for through the
  // same function as those of a type.
  VexaClass* param_class = vexa_class_create_generic_parameter(&container->type_params[0]);
  VexaError error;
  // One call at a time, so that each error is read before the next call.
  auto take = [&](const char* owner, VexaCustomAttrInfo* list, const char* expected) {
    // The lookup runs while the arguments of take are evaluated, so by this point the shared error
    // already describes that lookup.
    EXPECT_EQ(describe(list, &error), expected) << owner;
  };
  take("assembly", vexa_custom_attrs_from_assembly_checked(attr_test::attrs()->assembly, false, &error), "Args(46)");
  take("module", vexa_custom_attrs_from_module_checked(attr_test::attrs(), &error), "Args(39)");
  take("type", vexa_custom_attrs_from_class_checked(gtd, &error), "Args(3) Derived");
  take("generic parameter", vexa_custom_attrs_from_class_checked(param_class, &error), "Args(19)");
  take("method", vexa_custom_attrs_from_method_checked(m, &error), "Args(0)");
  // Index 0 is the return value and the declared parameters start at 1. For M(int, int) the
  // indexes 0, 1 and 2 give 100, nothing and 102, so an index that is off by one shows at once.
  take("return value", vexa_custom_attrs_from_param_checked(m, 0, &error), "Args(100)");
  take("first parameter", vexa_custom_attrs_from_param_checked(m, 1, &error), "none");
  take("second parameter", vexa_custom_attrs_from_param_checked(m, 2, &error), "Args(102)");
  take("field", vexa_custom_attrs_from_field_checked(gtd, vexa_class_get_field_from_name(gtd, "f"), &error),
       "Args(1)");
  take("property", vexa_custom_attrs_from_property_checked(gtd, vexa_class_get_property_from_name_internal(gtd, "P"),
                                                           &error),
       "Args(9)");
  take("event", vexa_custom_attrs_from_event_checked(gtd, event_of(gtd), &error), "Args(10)");
  take("plain class", vexa_custom_attrs_from_class_checked(attr_test::klass("Attrs.Plain"), &error), "none");
  // This class lives in the core library and not in the fixture's image, so an answer taken from
  // the wrong image would show here.
  take("core class", vexa_custom_attrs_from_class_checked(vexa_defaults.object_class, &error), "none");
}

TEST_F(CustomAttrLists, GenericInstancesAndInflatedMethodsReportTheirDefinitions) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  VexaClass* inst = owners_of_int();
  ASSERT_NE(inst, nullptr);
  // The instance must be a different class object from the definition, otherwise the expectations
  // below would only repeat the previous test.
  ASSERT_NE(inst, owners());
  VexaError error;
  EXPECT_EQ(describe(vexa_custom_attrs_from_class_checked(inst, &error), &error), "Args(3) Derived");
  VexaMethod* m = vexa_class_get_method_from_name(inst, "M", 2);
  ASSERT_NE(m, nullptr);
  // Makes sure the method really is an inflated one, so that the next two lookups have to go back
  // to its definition.
  ASSERT_TRUE(vexa_method_has_bit(m, VEXA_METHOD_IS_INFLATED));
  EXPECT_EQ(describe(vexa_custom_attrs_from_method_checked(m, &error), &error), "Args(0)");
  EXPECT_EQ(describe(vexa_custom_attrs_from_param_checked(m, 0, &error), &error), "Args(100)");
  // Field, property and event are looked up on the instance itself, so each lookup has to map the
  // instance's member to the one in the definition that carries the attribute.
  EXPECT_EQ(describe(vexa_custom_attrs_from_field_checked(inst, vexa_class_get_field_from_name(inst, "f"), &error),
                     &error),
            "Args(1)");
  EXPECT_EQ(describe(vexa_custom_attrs_from_property_checked(
                         inst, vexa_class_get_property_from_name_internal(inst, "P"), &error),
                     &error),
            "Args(9)");
  EXPECT_EQ(describe(vexa_custom_attrs_from_event_checked(inst, event_of(inst), &error), &error), "Args(10)");
}

TEST_F(CustomAttrLists, AConstructorThatCannotBeLoadedFailsTheListUnlessTolerated) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  VexaClass* broken = attr_test::klass("Attrs.Broken");
  VexaError error;
  std::string failed = describe(vexa_custom_attrs_from_class_checked(broken, &error), &error);
  // rfind with position 0 is a test for a prefix. Only the fact of the failure is fixed here, and
  // the message is left open.
  EXPECT_EQ(failed.rfind("error: ", 0), 0u) << failed;
  // The index holds the row number above five bits that give the kind of owner. The mask drops the
  // table number from the token: for 0x02000007 the row is 7, and 7 << 5 is 224, to which the kind
  // is added.
  uint32_t idx = ((broken->type_token & 0xFFFFFF) << 5) | VEXA_CUSTOM_ATTR_TYPEDEF;
  EXPECT_EQ(describe(vexa_custom_attrs_from_index_checked(attr_test::attrs(), idx, true, &error), &error),
            "missing Other");
  // describe does not look at the error when it has a list, so this line is what shows that a
  // tolerated constructor leaves no error behind.
  EXPECT_TRUE(is_ok(&error));
}

TEST_F(CustomAttrLists, PresenceMatchesTheClassItsSubclassesAndItsInterfaces) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  VexaError error;
  VexaCustomAttrInfo* type_list = vexa_custom_attrs_from_class_checked(owners(), &error);  // Args, Derived
  ASSERT_NE(type_list, nullptr);
  // The 3 in the low five bits is the owner kind for a type definition. Missing constructors are
  // tolerated so that the presence check meets an entry with a null ctor.
  VexaCustomAttrInfo* derived_only = vexa_custom_attrs_from_index_checked(
      attr_test::attrs(), ((attr_test::klass("Attrs.Broken")->type_token & 0xFFFFFF) << 5) | 3, true, &error);
  ASSERT_NE(derived_only, nullptr);  // a missing constructor, then Other
  VexaClass* attribute = vexa_class_from_name(vexa_defaults.corlib, "System", "Attribute");
  // A class counts as present if an entry is of that class, derives from it or implements it.
  // Attribute is therefore found through its subclasses, and IMarker through Args. The entry with
  // the missing constructor matches none of the classes asked for, and a null list contains
  // nothing.
  struct Case {
    VexaCustomAttrInfo* list;
    VexaClass* klass;
    bool has;
  } cases[] = {
      {type_list, attr_test::klass("Attrs.Args"), true},
      {type_list, attr_test::klass("Attrs.Derived"), true},
      {type_list, attr_test::klass("Attrs.IMarker"), true},
      {type_list, attribute, true},
      {type_list, attr_test::klass("Attrs.Other"), false},
      {type_list, attr_test::klass("Attrs.Plain"), false},
      {derived_only, attr_test::klass("Attrs.Other"), true},
      {derived_only, attr_test::klass("Attrs.Args"), false},
      {derived_only, attr_test::klass("Attrs.IMarker"), false},
      {nullptr, attr_test::klass("Attrs.Args"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.klass->name);
    EXPECT_EQ(vexa_custom_attrs_has_attr(c.list, c.klass), c.has);
  }
  // The presence check only reads the lists, so they serve all the cases and are freed once here.
  vexa_custom_attrs_free(type_list);
  vexa_custom_attrs_free(derived_only);
  // Freeing a null list has to be harmless, because a lookup without attributes returns null.
  vexa_custom_attrs_free(nullptr);
}

// The walk hands over names and not class pointers. They are copied into the caller's vector, so
// they need not outlive the call.
int collect(VexaImage*, uint32_t, const char* nspace, const char* name, uint32_t, uint32_t*, void* user_data) {
  auto* names = static_cast<std::vector<std::string>*>(user_data);
  names->push_back(std::string(nspace) + "." + name);
  // A nonzero result ends the walk. The walks below yield two names at most, so the limit cuts
  // none of them short.
  return names->size() >= 3;  // stops a walk after three
}

TEST_F(CustomAttrLists, WalksNameTheAttributeClassesOfDefinitions) {
  ASSERT_NE(attr_test::attrs(), nullptr);
  std::vector<std::string> names;
  vexa_class_metadata_foreach_custom_attr(owners_of_int(), collect, &names);
  EXPECT_EQ(names, (std::vector<std::string>{"Attrs.Args", "Attrs.Derived"}));
  // collect appends, so the vector has to be emptied between walks.
  names.clear();
  vexa_method_metadata_foreach_custom_attr(vexa_class_get_method_from_name(owners_of_int(), "M", 2), collect, &names);
  EXPECT_EQ(names, (std::vector<std::string>{"Attrs.Args"}));
  names.clear();
  vexa_class_metadata_foreach_custom_attr(attr_test::klass("Attrs.Broken"), collect, &names);
  // The first entry is the one whose constructor cannot be loaded. The list reports it as missing,
  // yet the walk still gives its class name, so naming does not depend on loading the constructor.
  EXPECT_EQ(names, (std::vector<std::string>{"System.Object", "Attrs.Other"}));
}

}  // namespace
