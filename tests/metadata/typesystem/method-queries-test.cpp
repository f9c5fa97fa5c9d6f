// Method and token queries over the queries fixture: overloads by name and
// parameter count, type initialisers (also of a generic instance), default
// constructors, vtable entries of vectors, base methods down a chain of
// overrides and through abstract or generic parents, ldtoken of every token
// kind, and the generic-constraint check of instantiations.
#include <string.h>

#include <string>
#include <vector>

#include "metadata/types/class-queries.h"
#include "metadata/types/generic-constraints.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/types/method-queries.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;

// Exercises lookups that start from a class, a method or a token of Queries.dll, and the check of
// generic arguments against their constraints. Small helpers find classes and methods by name and
// build generic instances, and most tests then run a table of cases through one query. Expected
// methods are compared by pointer, which works because equal instantiations lead to the same
// record. Class state is shared between tests: setting up methods or initialising a class lasts,
// so some checks depend on being made before that happens.
VexaImage* queries() { return fixture("Queries.dll"); }

// A params of -1 accepts any parameter count. The error is dropped, so a failed lookup and a
// missing method both come back as null, and callers have to check for it.
VexaMethod* method(VexaClass* k, const char* name, int params = -1) {
  VexaError error;
  VexaMethod* m = vexa_class_get_method_from_name_checked(k, name, params, 0, &error);
  vexa_error_cleanup(&error);
  return m;
}

VexaMethod* method(const char* klass, const char* name, int params = -1) {
  VexaClass* k = find(queries(), klass);
  return k ? method(k, name, params) : nullptr;
}

// A missing method gives -2, which can't be mistaken for a real count or for the -1 that means any
// count in a lookup.
int param_count(VexaMethod* m) { return m ? vexa_method_signature(m)->param_count : -2; }

// Accepts null because BaseMethods prints the owner of a result that may be missing.
std::string owner(VexaMethod* m) { return m ? text(vexa_type_get_name(&m->klass->byval_arg)) : "<null>"; }

// The definition is looked up in Queries.dll and the arguments are given in the order of its type
// parameters. The class is created but not initialised here, which lets the constraint tests query
// it before a failure is recorded on it.
VexaClass* instance(const char* gtd, std::vector<VexaClass*> args) {
  std::vector<VexaType*> types;
  for (VexaClass* a : args) types.push_back(&a->byval_arg);
  VexaGenericInst* inst = vexa_metadata_get_generic_inst((int)types.size(), types.data());
  return vexa_class_create_generic_inst(vexa_metadata_lookup_generic_class(find(queries(), gtd), inst, 0));
}

TEST(MethodQueries, ByNameAndParameterCount) {
  struct Case {
    const char* name;
    int params, flags, expect_params;
  } cases[] = {
      {"M", -1, 0, 0},  // the first overload
      {"M", 1, 0, 1},   // skips the parameterless overload that comes first
      {"M", 2, 0, -2},
      {"S", 1, VEXA_METHOD_ATTR_STATIC, 1},
      {"M", -1, VEXA_METHOD_ATTR_STATIC, -2},
      {"Nope", -1, 0, -2},
  };
  VexaClass* k = find(queries(), "Q.Overloads");
  // Once through the metadata search (methods not set up), once through the set-up methods.
  for (int pass = 0; pass < 2; pass++) {
    // The metadata search has to be tried first: once the methods are set up, later lookups on
    // this class take the other path. Both passes use the same cases, so the two searches must
    // agree on overload order.
    if (pass == 1) vexa_class_setup_methods(k);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.params) + " pass " + std::to_string(pass));
      VexaError error;
      VexaMethod* m = vexa_class_get_method_from_name_checked(k, c.name, c.params, c.flags, &error);
      EXPECT_TRUE(is_ok(&error));
      // Cases with flags have their count compared only after the methods are set up. In the first
      // pass they check just that no error is raised.
      if (pass == 1 || c.flags == 0) {
        EXPECT_EQ(param_count(m), c.expect_params);
      }
    }
  }
  VexaClass* gb = instance("Q.GB`1", {vexa_defaults.int32_class});
  VexaMethod* get = method(gb, "Get");
  ASSERT_NE(get, nullptr);
  // The method must belong to the instance, not to Q.GB`1 itself, and a second lookup must return
  // the same record.
  EXPECT_EQ(get->klass, gb);
  EXPECT_EQ(vexa_class_get_method_from_name(gb, "Get", 0), get);
}

TEST(MethodQueries, SpecialMethods) {
  VexaClass* with = find(queries(), "Q.WithCctor");
  VexaMethod* cctor = vexa_class_get_cctor(with);
  ASSERT_NE(cctor, nullptr);
  EXPECT_STREQ(cctor->name, ".cctor");
  EXPECT_TRUE(vexa_class_needs_cctor_run(with, nullptr));
  // The second argument is the calling method. A type initialiser that touches its own class must
  // not ask for itself to be run again, so passing cctor gives false where null gives true.
  EXPECT_FALSE(vexa_class_needs_cctor_run(with, cctor));
  EXPECT_EQ(vexa_class_get_cctor(find(queries(), "Q.NoCctor")), nullptr);
  // Holds only while nothing earlier has set up this class's methods; a lookup of any of them
  // through another path could fill the array.
  EXPECT_EQ(vexa_class_get_methods(find(queries(), "Q.NoCctor")), nullptr) << "answered without setting up methods";

  VexaClass* gen = instance("Q.GenCctor`1", {vexa_defaults.string_class});
  VexaMethod* gcctor = vexa_class_get_cctor(gen);
  ASSERT_NE(gcctor, nullptr);
  EXPECT_EQ(gcctor->klass, gen);
  // The cast is valid only for an inflated method, whose declaring member leads back to the
  // initialiser on the generic definition.
  EXPECT_EQ(reinterpret_cast<VexaMethodInflated*>(gcctor)->declaring, vexa_class_get_cctor(find(queries(), "Q.GenCctor`1")));

  struct Ctor {
    const char* klass;
    // With public_only set, a private parameterless constructor doesn't count: Q.PrivateDefault
    // gives 0 with the flag and 1 without it.
    int public_only, expected;
  } ctors[] = {{"Q.Overloads", 1, 1}, {"Q.NoDefault", 0, 0}, {"Q.PrivateDefault", 1, 0}, {"Q.PrivateDefault", 0, 1}};
  for (const Ctor& c : ctors)
    EXPECT_EQ(vexa_class_has_default_constructor(find(queries(), c.klass), c.public_only), c.expected) << c.klass;

  EXPECT_FALSE(vexa_class_has_finalizer(with));
  EXPECT_EQ(vexa_class_get_finalizer(with), nullptr);
  EXPECT_TRUE(vexa_is_corlib_image(corlib()));
  EXPECT_FALSE(vexa_is_corlib_image(queries()));
}

TEST(MethodQueries, VtableEntries) {
  VexaClass* a3 = find(queries(), "Q.A3");
  const int size = vexa_class_get_vtable_size(a3);
  VexaMethod* run = method(a3, "Run");
  const int slot = vexa_method_get_vtable_slot(run);
  // The slot is checked against both ends of the table before it is used as an index; a negative
  // slot would mean that the method has no entry.
  ASSERT_GE(slot, 0);
  ASSERT_LT(slot, size);
  EXPECT_EQ(vexa_class_get_vtable_entry(a3, slot), run);
  // A vector answers below System.Array's vtable size from System.Array's vtable.
  VexaClass* vector = vexa_class_create_array(a3, 1);
  VexaClass* array = vexa_defaults.array_class;
  // Guarantees that slot 0 exists, so the comparison below can't pass on an index outside the
  // table.
  ASSERT_GT(vexa_class_get_vtable_size(array), 0);
  EXPECT_EQ(vexa_class_get_vtable_entry(vector, 0), vexa_class_get_vtable_entry(array, 0));
  // A generic instance answers its definition's entry inflated for it.
  VexaClass* gb = instance("Q.GB`1", {vexa_defaults.int32_class});
  VexaMethod* get = method(gb, "Get");
  // The entry reached through the vtable and the method found by name must be one record, not two
  // equal inflations.
  EXPECT_EQ(vexa_class_get_vtable_entry(gb, vexa_method_get_vtable_slot(get)), get);
}

TEST(MethodQueries, BaseMethods) {
  ASSERT_NE(queries(), nullptr);
  // The base of Q.GD's Get is expected on the int instance of Q.GB`1, not on the open definition,
  // so that instance is built here for comparison.
  VexaClass* gb_int = instance("Q.GB`1", {vexa_defaults.int32_class});
  struct Case {
    VexaMethod* method;
    // Zero asks for the nearest overridden method, one for the method that first introduced the
    // slot. From Q.A3's Run, zero gives Q.A2 and one goes on to Q.A1. A method that overrides
    // nothing is its own answer.
    int definition;
    VexaMethod* expected;
  } cases[] = {
      {method("Q.A3", "Run"), 1, method("Q.A1", "Run")},
      {method("Q.A3", "Run"), 0, method("Q.A2", "Run")},
      {method("Q.A2", "Run"), 0, method("Q.A1", "Run")},
      {method("Q.A1", "Run"), 1, method("Q.A1", "Run")},    // new slot: itself
      {method("Q.A3", "Fresh"), 0, method("Q.A3", "Fresh")},
      {method("Q.Overloads", "S"), 0, method("Q.Overloads", "S")},  // not virtual
      // The abstract intermediate class has no entry; the search moves up.
      {method("Q.P2", "Go"), 0, method("Q.P0", "Go")},
      {method("Q.P2", "Go"), 1, method("Q.P0", "Go")},
      {method("Q.GD", "Get"), 0, method(gb_int, "Get")},
  };
  for (const Case& c : cases) {
    // A name that isn't found puts null in the table, and the trace line below reads through the
    // pointer.
    ASSERT_NE(c.method, nullptr);
    SCOPED_TRACE(owner(c.method) + "::" + c.method->name + (c.definition ? " definition" : ""));
    VexaError error;
    VexaMethod* base = vexa_method_get_base_method(c.method, c.definition, &error);
    EXPECT_TRUE(is_ok(&error));
    EXPECT_EQ(base, c.expected) << owner(base);
  }
}

// Finds a token by name so that the tests don't depend on row numbers in the fixture. Rows are
// read from 0 but tokens count from 1, so a match at i = 0 gives 0x0A000001. The first match wins
// whatever its parent, and 0 means that none was found.
uint32_t memberref(const char* name) {
  const uint32_t rows = vexa_image_get_table_rows(queries(), VEXA_TABLE_MEMBERREF);
  for (uint32_t i = 0; i < rows; i++) {
    uint32_t index = vexa_metadata_decode_table_row_col(queries(), VEXA_TABLE_MEMBERREF, (int)i, VEXA_MEMBERREF_NAME);
    if (strcmp(vexa_metadata_string_heap(queries(), index), name) == 0) return 0x0A000000u | (i + 1);
  }
  return 0;
}

TEST(MethodQueries, Ldtoken) {
  VexaClass* a1 = find(queries(), "Q.A1");
  VexaMethod* run = method(a1, "Run");
  VexaClass* gb_int = instance("Q.GB`1", {vexa_defaults.int32_class});
  struct Case {
    uint32_t token;
    VexaClass* handle_class;
    // Being a std::string, this makes the comparisons below go by content even though the names
    // are plain character pointers.
    std::string payload;  // type name, field or method name
    const char* error;
  } cases[] = {
      {a1->type_token, vexa_defaults.typehandle_class, "Q.A1", nullptr},
      {run->token, vexa_defaults.methodhandle_class, "Run", nullptr},
      {memberref("Count"), vexa_defaults.fieldhandle_class, "Count", nullptr},
      {memberref("Get"), vexa_defaults.methodhandle_class, "Get", nullptr},
      {0x23000001u, nullptr, "", "Bad ldtoken 23000001"},  // AssemblyRef
      {0x0A00FFFFu, nullptr, "", "Bad ldtoken a00ffff"},   // MemberRef row past the table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    // The query returns an untyped pointer, and this out parameter is the only sign of what it
    // points to.
    VexaClass* handle_class = nullptr;
    VexaError error;
    void* payload = vexa_ldtoken_checked(queries(), c.token, &handle_class, nullptr, &error);
    if (c.error) {
      EXPECT_EQ(payload, nullptr);
      // The token is printed in hexadecimal without leading zeros, so 0x0A00FFFF appears as
      // a00ffff.
      EXPECT_STREQ(vexa_error_get_message(&error), c.error);
      vexa_error_cleanup(&error);
      continue;
    }
    ASSERT_NE(payload, nullptr) << vexa_error_get_message(&error);
    EXPECT_EQ(handle_class, c.handle_class);
    // The cast has to follow the handle class, because a type, a field and a method are different
    // structures behind the same void pointer.
    if (handle_class == vexa_defaults.typehandle_class)
      EXPECT_EQ(text(vexa_type_get_name(static_cast<VexaType*>(payload))), c.payload);
    else if (handle_class == vexa_defaults.fieldhandle_class)
      EXPECT_EQ(vexa_field_get_name(static_cast<VexaClassField*>(payload)), c.payload);
    else
      EXPECT_EQ(static_cast<VexaMethod*>(payload)->name, c.payload);
  }
  VexaClass* handle_class = nullptr;
  VexaError error;
  auto* get = static_cast<VexaMethod*>(vexa_ldtoken_checked(queries(), memberref("Get"), &handle_class, nullptr, &error));
  // The table compares only names, which would also match Get on the open definition. This settles
  // that the reference leads to the int instance.
  EXPECT_EQ(get->klass, gb_int);
}

TEST(GenericConstraints, Instantiations) {
  VexaClass* a1 = find(queries(), "Q.A1");
  VexaClass* a3 = find(queries(), "Q.A3");
  VexaClass* no_default = find(queries(), "Q.NoDefault");
  // Built by hand because instance() looks definitions up in Queries.dll, while Nullable comes
  // from the core library. The temporary vector lives until the end of the full expression, so its
  // data stays valid during the call.
  VexaClass* nullable_int = vexa_class_create_generic_inst(vexa_metadata_lookup_generic_class(
      vexa_defaults.generic_nullable_class,
      vexa_metadata_get_generic_inst(1, std::vector<VexaType*>{&vexa_defaults.int32_class->byval_arg}.data()), 0));
  VexaClass* self_holder = find(queries(), "Q.SelfHolder");
  struct Case {
    const char* gtd;
    VexaClass* arg;
    bool valid;
  } cases[] = {
      {"Q.NeedStruct`1", vexa_defaults.int32_class, true},
      {"Q.NeedStruct`1", vexa_defaults.string_class, false},
      {"Q.NeedStruct`1", nullable_int, false},
      {"Q.NeedClass`1", vexa_defaults.string_class, true},
      {"Q.NeedClass`1", vexa_defaults.int32_class, false},
      {"Q.NeedNew`1", a1, true},
      {"Q.NeedNew`1", no_default, false},
      {"Q.NeedNew`1", vexa_defaults.int32_class, true},
      {"Q.NeedA1`1", a3, true},
      {"Q.NeedA1`1", vexa_defaults.string_class, false},
      {"Q.NeedSelf`1", self_holder, true},  // the constraint inflated with the argument
      {"Q.NeedSelf`1", a1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gtd) + " of " + c.arg->name);
    VexaClass* k = instance(c.gtd, {c.arg});
    // Asked before initialisation, so the answer comes from the check itself and not from a
    // failure already recorded on the class.
    EXPECT_EQ(vexa_verifier_class_is_valid_generic_instantiation(k) != 0, c.valid);
    // Initialising the instance runs the same check and fails the class.
    EXPECT_EQ(vexa_class_init_internal(k) != 0, c.valid);
    EXPECT_EQ(failure(k), c.valid ? "" : "Invalid generic instantiation");
  }
  // An argument whose own instantiation is invalid (and not initialised, so
  // not yet failed) fails the outer check.
  VexaClass* bad_inner = instance("Q.NeedA1`1", {vexa_defaults.object_class});
  EXPECT_FALSE(vexa_verifier_class_is_valid_generic_instantiation(instance("Q.NeedClass`1", {bad_inner})));
}

// SelfNew`1<T> extends NeedNew`1<SelfNew`1<T>>: the parent's check asks for
// the constructor of an instance of the definition being initialised.
TEST(GenericConstraints, ArgumentStillInitialising) {
  VexaClass* gtd = find(queries(), "Q.SelfNew`1");
  ASSERT_NE(gtd, nullptr);
  // Initialising the definition leads to its parent, whose constraint leads back to the definition
  // while it is still in progress. The check has to answer from what is known by then, without
  // failing or recursing forever.
  EXPECT_TRUE(vexa_class_init_internal(gtd)) << failure(gtd);
  VexaClass* k = instance("Q.SelfNew`1", {vexa_defaults.int32_class});
  EXPECT_TRUE(vexa_class_init_internal(k)) << failure(k);
  // The parent, Q.NeedNew`1 over Q.SelfNew`1 of int, is initialised separately so that a failure
  // held there is reported with its own text.
  EXPECT_TRUE(vexa_class_init_internal(k->parent)) << failure(k->parent);
}

TEST(GenericConstraints, MethodInstantiations) {
  VexaMethod* pick = method("Q.Methods", "Pick");
  ASSERT_NE(pick, nullptr);
  EXPECT_TRUE(vexa_verifier_is_method_valid_generic_instantiation(pick));  // not inflated
  for (auto [arg, valid] : {std::pair{vexa_defaults.string_class, true}, std::pair{vexa_defaults.int32_class, false}}) {
    // Value initialisation leaves the class arguments null; only the method's own type argument is
    // filled in.
    VexaGenericContext context{};
    context.method_inst = vexa_metadata_get_generic_inst(1, std::vector<VexaType*>{&arg->byval_arg}.data());
    VexaError error;
    VexaMethod* inflated = vexa_class_inflate_generic_method_checked(pick, &context, &error);
    // Inflation must succeed even for int, which breaks the constraint. Building the method and
    // checking its arguments are separate steps, so code that inflates can't take a non-null
    // result as proof of validity.
    ASSERT_NE(inflated, nullptr);
    EXPECT_EQ(vexa_verifier_is_method_valid_generic_instantiation(inflated) != 0, valid) << arg->name;
  }
  // A method type parameter as argument is accepted unchecked.
  VexaGenericContainer* container = vexa_method_get_generic_container(pick);
  VexaGenericContext context{};
  context.method_inst = vexa_metadata_get_generic_inst(
      1, std::vector<VexaType*>{&vexa_class_create_generic_parameter(&container->type_params[0])->byval_arg}.data());
  VexaError error;
  EXPECT_TRUE(vexa_verifier_is_method_valid_generic_instantiation(
      vexa_class_inflate_generic_method_checked(pick, &context, &error)));
}

}  // namespace
