// Generic inflation of types and methods, generic instances and generic
// parameters, and the type predicates generic code relies on.
#include "metadata/loader/generic-instances.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "typesystem-fixture.h"

namespace {

using namespace ts_test;

// These tests check how open types and methods become closed ones. The helpers come first: they
// find classes in the Types.dll fixture or in corlib, build argument lists and contexts, and make
// instances and parameter types from them. Each test then inflates something through a context and
// compares the result by display name, by pointer or by error message. Pointer comparison matters
// here, because equal instantiations are expected to share one class or method record. Those
// records outlive a single test, so a test that needs a class not yet set up has to pick an
// instantiation no other test uses.
VexaImage* types() { return test_fixture("Types.dll"); }
// Names starting with "Fixtures" are looked up in the fixture image and all others in corlib, so
// "System.Int32" comes from corlib. The result points into the class record and is not the
// caller's to free or modify.
VexaType* t(const char* name) { return &find(std::string(name).rfind("Fixtures", 0) == 0 ? types() : corlib(), name)->byval_arg; }

VexaGenericInst* inst(std::initializer_list<VexaType*> args) {
  std::vector<VexaType*> argv(args);
  return vexa_metadata_get_generic_inst((int)argv.size(), argv.data());
}

// The definition is looked up in the fixture image only; instances of corlib generics have to be
// built by hand, as the Nullable and List tests do.
VexaClass* instance(const char* gtd, std::initializer_list<VexaType*> args) {
  return vexa_class_create_generic_inst(vexa_metadata_lookup_generic_class(find(types(), gtd), inst(args), 0));
}

// The VAR or MVAR type of parameter n of a class definition.
VexaType* var(const char* gtd, int n) {
  // n counts from 0 and indexes type_params unchecked, so it must be below the definition's
  // parameter count: for Pair`2, 0 gives K and 1 gives V.
  VexaGenericContainer* c = vexa_class_get_generic_container(find(types(), gtd));
  return &vexa_class_create_generic_parameter(&c->type_params[n])->byval_arg;
}

std::string name_of(VexaType* type) { return text(vexa_type_get_name_full(type, VEXA_TYPE_NAME_FORMAT_REFLECTION)); }

TEST(Inflation, TypeTable) {
  VexaType* T = var("Fixtures.Generic`1", 0);
  // The first member of a context holds the arguments for type parameters (VAR), the second those
  // for method parameters (MVAR). Only T of a class is replaced here, so the second stays null.
  VexaGenericContext strings{inst({t("System.String")}), nullptr};
  VexaGenericContext ints{inst({t("System.Int32")}), nullptr};
  VexaType* t_array = &vexa_class_create_array(vexa_class_from_vexa_type_internal(T), 1)->byval_arg;
  // The by-reference bit goes on a private copy, since T points into the class record that other
  // tests use too.
  VexaType* t_byref = vexa_metadata_type_dup(nullptr, T);
  t_byref->byref__ = 1;
  // Each row names the type to inflate, its context and the expected name. A generic definition
  // inflates to its instance, so Generic`1 with Int32 becomes Generic`1[System.Int32]. In the last
  // row the parent of GenDerived`1 is Generic`1 over an array of its own T, so Int32 arrives one
  // level down as Int32[].
  struct Case {
    VexaType* type;
    VexaGenericContext* ctx;
    const char* expect;
  } cases[] = {
      {t("System.Int32"), &strings, "System.Int32"},
      {T, &strings, "System.String"},
      {t_array, &strings, "System.String[]"},
      {t_byref, &ints, "System.Int32&"},
      {t("Fixtures.Generic`1"), &ints, "Fixtures.Generic`1[System.Int32]"},
      {&find(types(), "Fixtures.GenDerived`1")->parent->byval_arg, &ints, "Fixtures.Generic`1[System.Int32[]]"},
  };
  for (const Case& c : cases) {
    VexaError error;
    VexaType* r = vexa_class_inflate_generic_type_checked(c.type, c.ctx, &error);
    ASSERT_NE(r, nullptr) << vexa_error_get_message(&error);
    EXPECT_EQ(name_of(r), c.expect);
    // Each result is released here, after its name has been read.
    vexa_metadata_free_type(r);
  }
  // Nothing depends on the context: the shared record.
  VexaError error;
  VexaType* shared = vexa_class_inflate_generic_type_checked(t("System.Int32"), &strings, &error);
  EXPECT_TRUE(vexa_metadata_type_is_builtin(shared) || shared == t("System.Int32") || shared->type == VEXA_TYPE_I4);
  vexa_metadata_free_type(shared);
  vexa_metadata_free_type(t_byref);
}

TEST(Inflation, VarAndMvarByRefRulesAndErrors) {
  VexaType* K = var("Fixtures.Pair`2", 0);
  VexaType* V = var("Fixtures.Pair`2", 1);
  VexaType* byref_int = vexa_metadata_type_dup(nullptr, t("System.Int32"));
  byref_int->byref__ = 1;
  // The argument list follows the parameter order of Pair`2: K takes the by-reference Int32, V
  // takes String.
  VexaGenericContext byref_arg{inst({byref_int, t("System.String")}), nullptr};
  VexaError error;
  VexaType* r = vexa_class_inflate_generic_type_checked(K, &byref_arg, &error);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->byref__);  // a VAR takes the argument's by-reference bit
  vexa_metadata_free_type(r);

  // One argument for a definition with two parameters: V has index 1, but the list holds only
  // index 0, so inflation fails, and the message gives both the index and the count.
  VexaGenericContext one{inst({t("System.Int32")}), nullptr};
  EXPECT_EQ(vexa_class_inflate_generic_type_checked(V, &one, &error), nullptr);
  EXPECT_STREQ(vexa_error_get_message(&error), "VAR 1 (V) cannot be expanded in this context with 1 instantiations");
  // The same error record serves the next call, so its message is released first.
  vexa_error_cleanup(&error);

  VexaGenericContext with_void{inst({t("System.Void"), t("System.Int32")}), nullptr};
  EXPECT_EQ(vexa_class_inflate_generic_type_checked(K, &with_void, &error), nullptr);
  EXPECT_STREQ(vexa_error_get_message(&error), "VAR 0 (K) cannot be expanded with type 0x1");
  vexa_error_cleanup(&error);
  vexa_metadata_free_type(byref_int);
}

TEST(Inflation, GenericInstancesTakeTheirDefinitionsFacts) {
  VexaClass* gi = instance("Fixtures.Generic`1", {t("System.String")});
  // The argument list is built anew for each call, yet both calls must end at the same class
  // record; comparing classes by pointer depends on this.
  EXPECT_EQ(gi, instance("Fixtures.Generic`1", {t("System.String")}));
  EXPECT_EQ(gi->class_kind, VEXA_CLASS_GINST);
  EXPECT_EQ(gi->parent, vexa_defaults.object_class);
  EXPECT_STREQ(gi->name, "Generic`1");
  EXPECT_EQ(gi->type_token, find(types(), "Fixtures.Generic`1")->type_token);

  // The parent is inflated with the same arguments as the instance: T[] with T = String gives
  // String[].
  VexaClass* derived = instance("Fixtures.GenDerived`1", {t("System.String")});
  EXPECT_EQ(name_of(&derived->parent->byval_arg), "Fixtures.Generic`1[System.String[]]");
  // The parent takes the instance itself as its argument, so the class being created is already
  // needed while its parent is worked out.
  VexaClass* selfref = instance("Fixtures.SelfRef`1", {t("System.Int32")});
  EXPECT_EQ(name_of(&selfref->parent->byval_arg), "Fixtures.Generic`1[Fixtures.SelfRef`1[System.Int32]]");

  VexaClass* nullable = vexa_class_create_generic_inst(
      vexa_metadata_lookup_generic_class(find(corlib(), "System.Nullable`1"), inst({t("System.Int32")}), 0));
  // For a Nullable instance both the element class and the cast class are the type argument, not
  // the Nullable itself.
  EXPECT_EQ(nullable->element_class, find(corlib(), "System.Int32"));
  EXPECT_EQ(nullable->cast_class, find(corlib(), "System.Int32"));
  EXPECT_TRUE(vexa_class_test_flag(nullable, VEXA_CLASS_VALUETYPE));

  VexaClass* genum = instance("Fixtures.GenEnum`1", {t("System.Int32")});
  EXPECT_TRUE(vexa_class_test_flag(genum, VEXA_CLASS_ENUMTYPE));
  // An enum's element class is its underlying type, which comes from the definition: Int16,
  // although the type argument is Int32.
  EXPECT_EQ(genum->element_class, find(corlib(), "System.Int16"));

  // A forbidden argument does not make creation return null. The class record comes back with the
  // failure stored on it, so callers have to look for the failure.
  VexaClass* bad = instance("Fixtures.Generic`1", {t("System.Void")});
  EXPECT_EQ(failure(bad), "Could not instantiate Fixtures.Generic`1[T] due to generic type cannot be instantiated with type 'System.Void'");
  VexaClass* covariant = instance("Fixtures.ICovariant`1", {t("System.String")});
  EXPECT_EQ(covariant->parent, nullptr);
}

TEST(Inflation, GenericParametersTakeTheirConstraints) {
  VexaClass* ishape = find(types(), "Fixtures.IShape");
  VexaClass* plain = find(types(), "Fixtures.Plain");
  // Fixtures.Plain is the parent in ClassFirst`1 but is listed among the interfaces in
  // Constrained`1, where IShape stands before it and the parent stays object. The interfaces are
  // compared in order.
  struct Case {
    const char* gtd;
    VexaClass* parent;
    std::vector<VexaClass*> interfaces;
  } cases[] = {
      {"Fixtures.Constrained`1", vexa_defaults.object_class, {ishape, plain}},
      {"Fixtures.ClassFirst`1", plain, {ishape}},
      {"Fixtures.StructConstrained`1", find(corlib(), "System.ValueType"), {}},
      {"Fixtures.Generic`1", vexa_defaults.object_class, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gtd);
    VexaClass* p = vexa_class_from_vexa_type_internal(var(c.gtd, 0));
    EXPECT_EQ(p->class_kind, VEXA_CLASS_GPARAM);
    EXPECT_STREQ(p->name, "T");
    EXPECT_STREQ(p->name_space, "Fixtures");
    EXPECT_EQ(p->parent, c.parent);
    // This has to stop the test on a mismatch, because the loop below indexes p->interfaces up to
    // the expected count.
    ASSERT_EQ(p->interface_count, c.interfaces.size());
    for (size_t i = 0; i < c.interfaces.size(); i++) EXPECT_EQ(p->interfaces[i], c.interfaces[i]);
    EXPECT_NE(p->sizes.generic_param_token, 0u);
    EXPECT_EQ(vexa_class_get_flags(p), 1u);
    EXPECT_EQ(vexa_class_get_method_count(p), 0u);
  }
  // Cyclic constraints create without recursion.
  VexaClass* t0 = vexa_class_from_vexa_type_internal(var("Fixtures.CyclicConstraints`2", 0));
  // The constraint recorded on the first parameter must be this very record, not a second class
  // made while following the cycle.
  VexaClass* u = vexa_class_from_vexa_type_internal(var("Fixtures.CyclicConstraints`2", 1));
  EXPECT_EQ(t0->interface_count, 1);
  EXPECT_EQ(t0->interfaces[0], u);
}

VexaMethod* generic_method() {
  VexaClass* methods = find(types(), "Fixtures.Methods");
  VexaError error;
  // A method token is the table number 0x06 in the top byte plus a row counted from 1, while the
  // class gives a zero-based index; index 4 would become 0x06000005. This takes the first method
  // of the class, which the caller confirms by its name, "Generic".
  return vexa_get_method_checked(types(), 0x06000000u | (vexa_class_get_first_method_idx(methods) + 1), methods, nullptr,
                                 &error);
}

TEST(Inflation, MethodsInflateOncePerContext) {
  VexaMethod* m = generic_method();
  ASSERT_NE(m, nullptr);
  ASSERT_STREQ(m->name, "Generic");
  // Only the method arguments are set, because the method's own parameter is replaced while its
  // class is not generic.
  VexaGenericContext ctx{nullptr, inst({t("System.String")})};
  VexaError error;
  VexaMethod* a = vexa_class_inflate_generic_method_checked(m, &ctx, &error);
  VexaMethod* b = vexa_class_inflate_generic_method_checked(m, &ctx, &error);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_TRUE(vexa_method_has_bit(a, VEXA_METHOD_IS_INFLATED));
  // The cast is valid only for a method that carries the inflated bit, checked just above.
  EXPECT_EQ(reinterpret_cast<VexaMethodInflated*>(a)->declaring, m);
  // Re-inflating with a context that changes nothing gives the method itself.
  EXPECT_EQ(vexa_class_inflate_generic_method_checked(a, &ctx, &error), a);
  VexaMethodSignature* sig = vexa_method_signature_checked(a, &error);
  ASSERT_NE(sig, nullptr);
  EXPECT_EQ(sig->params[0]->type, VEXA_TYPE_STRING);
  // The signature is inflated once and kept, so a second request gives the same pointer.
  EXPECT_EQ(vexa_method_signature_checked(a, &error), sig);

  // Facts of the definition read through its inflated method; contexts by kind.
  EXPECT_FALSE(vexa_method_get_is_covariant_override_impl(a));
  // The bit is set on the definition and read through the inflated method. The definition is
  // shared and keeps the bit, so the check for false has to come before this line.
  vexa_method_set_is_covariant_override_impl(m);
  EXPECT_TRUE(vexa_method_get_is_covariant_override_impl(a));
  EXPECT_FALSE(vexa_method_get_is_reabstracted(a));
  EXPECT_EQ(vexa_method_get_context_general(a, 0), vexa_method_get_context(a));
  // With 0 a definition has no context; with 1 it answers with its container's own context, in
  // which the parameters stand for themselves.
  EXPECT_EQ(vexa_method_get_context_general(m, 0), nullptr);
  EXPECT_EQ(vexa_method_get_context_general(m, 1), &vexa_method_get_generic_container(m)->context);

  VexaGenericContext bad{nullptr, inst({t("System.Void")})};
  EXPECT_EQ(vexa_class_inflate_generic_method_checked(m, &bad, &error), nullptr);
  EXPECT_STREQ(vexa_error_get_message(&error), "MVAR 0 cannot be expanded with type 0x1");
  vexa_error_cleanup(&error);
  // A non-generic method of a non-generic class needs no inflation.
  VexaMethod* sum = vexa_get_method_checked(types(), m->token + 1, nullptr, nullptr, &error);
  // The token after that of Generic names the next method row. The context does carry a method
  // argument, but nothing in this method can use it, so the same pointer comes back.
  EXPECT_EQ(vexa_class_inflate_generic_method_checked(sum, &ctx, &error), sum);
}

TEST(Inflation, MethodByIndexInflatesOneMethodUntilTheInstanceIsSetUp) {
  VexaClass* gtd = find(corlib(), "System.Collections.Generic.List`1");
  // The definition's methods are set up first because the test reads its method array and compares
  // the inflated method with the entry at the same index.
  vexa_class_setup_methods(gtd);
  const uint32_t count = vexa_class_get_method_count(gtd);
  ASSERT_GT(count, 0u);
  const int last = (int)count - 1;
  // An instantiation no other test makes, so its methods are not set up yet.
  VexaClass* gi =
      vexa_class_create_generic_inst(vexa_metadata_lookup_generic_class(gtd, inst({t("Fixtures.Circle")}), 0));
  // The rest of the test means something only if this instance starts without a method array;
  // another test setting up List`1 over Fixtures.Circle would break it.
  ASSERT_EQ(vexa_class_get_methods(gi), nullptr);

  VexaMethod* early = vexa_class_get_method_by_index(gi, last);
  ASSERT_NE(early, nullptr);
  EXPECT_EQ(early->klass, gi);
  EXPECT_EQ(reinterpret_cast<VexaMethodInflated*>(early)->declaring, vexa_class_get_methods(gtd)[last]);
  EXPECT_EQ(vexa_class_get_methods(gi), nullptr) << "asking for one method sets up none";

  vexa_class_setup_methods(gi);
  ASSERT_NE(vexa_class_get_methods(gi), nullptr);
  // Setting up the whole instance must put the method handed out earlier into the array instead of
  // a new copy, so pointers taken before set-up stay usable.
  EXPECT_EQ(vexa_class_get_method_by_index(gi, last), vexa_class_get_methods(gi)[last]);
  EXPECT_EQ(vexa_class_get_method_by_index(gi, last), early) << "one inflated method per context";

  VexaClass* plain = find(types(), "Fixtures.Plain");
  vexa_class_setup_methods(plain);
  ASSERT_EQ(vexa_class_get_method_count(plain), 1u);
  EXPECT_STREQ(vexa_class_get_method_by_index(plain, 0)->name, ".ctor");
}

TEST(Inflation, Predicates) {
  VexaType* T = var("Fixtures.Generic`1", 0);
  EXPECT_TRUE(vexa_class_is_open_constructed_type(T));
  EXPECT_TRUE(vexa_class_is_open_constructed_type(&vexa_class_create_array(vexa_class_from_vexa_type_internal(T), 1)->byval_arg));
  // A generic definition counts as open by itself, since its own parameters are unbound; the
  // instance over Int32 in the next check is closed.
  EXPECT_TRUE(vexa_class_is_open_constructed_type(t("Fixtures.Generic`1")));
  EXPECT_FALSE(vexa_class_is_open_constructed_type(&instance("Fixtures.Generic`1", {t("System.Int32")})->byval_arg));
  EXPECT_FALSE(vexa_class_is_open_constructed_type(t("System.String")));
  EXPECT_TRUE(vexa_type_is_primitive(t("System.IntPtr")));
  EXPECT_FALSE(vexa_type_is_primitive(t("System.String")));
  EXPECT_FALSE(vexa_type_is_valid_generic_argument(t("System.Void")));
  EXPECT_FALSE(vexa_type_is_valid_generic_argument(t("System.TypedReference")));
  EXPECT_FALSE(vexa_type_is_valid_generic_argument(t("Fixtures.RefLike")));
  EXPECT_TRUE(vexa_type_is_valid_generic_argument(t("Fixtures.Point")));
  EXPECT_EQ(vexa_type_get_underlying_type(t("Fixtures.Color"))->type, VEXA_TYPE_U1);
  // A type that is not an enum is its own underlying type and comes back as the same pointer,
  // whereas vexa_class_enum_basetype gives null for it.
  EXPECT_EQ(vexa_type_get_underlying_type(t("Fixtures.Point")), t("Fixtures.Point"));
  EXPECT_EQ(vexa_class_enum_basetype(find(types(), "Fixtures.Big"))->type, VEXA_TYPE_I8);
  EXPECT_EQ(vexa_class_enum_basetype(find(types(), "Fixtures.Point")), nullptr);
}

}  // namespace
