// Tokens handed out for emitted IL (types, strings, methods, fields, array
// methods, signatures, vararg call sites), the rows and coded indexes behind
// them, custom modifiers as tokens, builder type resolution, and the emit
// classes' layouts in the core library.
#include <string>

#include "emit-fixture.h"
#include "metadata/reflection/builder-setup.h"
#include "metadata/reflection/builder-tokens.h"
#include "metadata/reflection/builder-types.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"

namespace {

using emit_test::EmitTest;

// The tokens expected below are absolute numbers with the table in the top byte and the row in the
// low 24 bits. They depend on the order of requests within a test, so a request inserted early
// shifts the later rows of that table.
class BuilderTokens : public EmitTest {
 protected:
  // getToken with the error as text (empty when none).
  uint32_t token(VexaObjectHandle obj, bool open = false) {
    // The text is replaced on each call and emptied by a success, so last_error_ must be read
    // before the next call of token().
    VexaError error;
    uint32_t t = (uint32_t)ves_icall_ModuleBuilder_getToken(module_, obj, open, &error);
    last_error_ = is_ok(&error) ? "" : emit_test::error_text(&error);
    return t;
  }
  VexaObject* registered(uint32_t t) { return vexa_dynamic_image_lookup_token_raw(image_, t); }
  VexaObjectHandle method_object(const char* klass_name, const char* desc) {
    VexaError error;
    return vexa_method_get_object_handle(emit_test::method(klass_name, desc), nullptr, &error);
  }
  // Fills the record behind the managed object directly. Parent, name and parameter types are set
  // here; the other fields stay as emit_object left them. Calls with equal arguments thus give
  // separate objects that describe the same array method.
  VexaObjectHandle array_method(VexaClass* array_class, const char* name, std::initializer_list<VexaObject*> params) {
    VexaObjectHandle am = emit_object("VexaArrayMethod");
    auto* rec = reinterpret_cast<VexaReflectionArrayMethod*>(*am);
    rec->parent = *type_object(array_class);
    rec->parameters = types(params);
    rec->name = reinterpret_cast<VexaString*>(str(name));
    return am;
  }
  std::string last_error_;
};

TEST_F(BuilderTokens, RuntimeTypesGetOneTypeSpecEachAndDefinitionsATypeRef) {
  VexaObjectHandle outer = type_object(emit_test::klass("Emit.Outer"));
  // 0x1B is the TypeSpec table, so this is its row 1. Emit.Outer is not generic, yet a runtime
  // type gets a TypeSpec rather than a TypeRef.
  EXPECT_EQ(token(outer), 0x1B000001u);
  EXPECT_EQ(token(type_object(emit_test::klass("Emit.Outer"))), 0x1B000001u);
  EXPECT_EQ(registered(0x1B000001), *outer);
  // Row 2, not 3, shows that the repeated request for Emit.Outer used up no row.
  EXPECT_EQ(token(type_object(vexa_defaults.int32_class)), 0x1B000002u);
  VexaObjectHandle box_def = type_object(emit_test::klass("Emit.Box`1"));
  // A generic type definition asked for as such goes to table 0x01, TypeRef, which has its own row
  // count.
  EXPECT_EQ(token(box_def), 0x01000001u);
  // With `open` set the same object means the type instantiated over its own parameters, which
  // needs a TypeSpec. It takes row 3 after the two types above.
  EXPECT_EQ(token(box_def, true), 0x1B000003u);
  // The TypeRef still leads to the definition after the open request, so the two tokens are
  // registered side by side.
  EXPECT_EQ(registered(0x01000001), *box_def);
}

TEST_F(BuilderTokens, UserStringsCountFromOneAndAreRegistered) {
  VexaError error;
  VexaObjectHandle a = vexa_handle_new(str("a"), nullptr), b = vexa_handle_new(str("b"), nullptr);
  // The low 24 bits rise by one per string whatever its length, unlike in a #US heap written to
  // disk, where they are byte offsets.
  EXPECT_EQ((uint32_t)ves_icall_ModuleBuilder_getUSIndex(module_, a, &error), 0x70000001u);
  EXPECT_EQ((uint32_t)ves_icall_ModuleBuilder_getUSIndex(module_, b, &error), 0x70000002u);
  EXPECT_EQ(*ves_icall_ModuleBuilder_GetRegisteredToken(module_, 0x70000001, &error), *a);
  EXPECT_EQ(*ves_icall_ModuleBuilder_GetRegisteredToken(module_, 0x70000002, &error), *b);
  // The index of a fresh image is 1, past the leading zero byte, and each of the two strings moves
  // it by one: 1, 2, 3.
  EXPECT_EQ(image_->us.index, 3u);  // the index only: no bytes are written
}

TEST_F(BuilderTokens, EqualArrayMethodsShareOneMemberRef) {
  VexaClass* ints = vexa_class_create_array(vexa_defaults.int32_class, 2);
  VexaObject* i4_type = *type_object(vexa_defaults.int32_class);
  // get1 and get2 are different objects with equal content. `set` differs from them in its name,
  // get_one in its parameter count, so each of those two must get a row of its own.
  VexaObjectHandle get1 = array_method(ints, "Get", {i4_type, i4_type});
  VexaObjectHandle get2 = array_method(ints, "Get", {i4_type, i4_type});
  VexaObjectHandle set = array_method(ints, "Set", {i4_type, i4_type});
  VexaObjectHandle get_one = array_method(ints, "Get", {i4_type});
  EXPECT_EQ(token(get1), 0x0A000001u);
  EXPECT_EQ(token(get2), 0x0A000001u);
  EXPECT_EQ(token(set), 0x0A000002u);
  EXPECT_EQ(token(get_one), 0x0A000003u);
  // The row is written back into both records, also into get2, for which an existing row was
  // found.
  EXPECT_EQ(reinterpret_cast<VexaReflectionArrayMethod*>(*get1)->table_idx, 1);
  EXPECT_EQ(reinterpret_cast<VexaReflectionArrayMethod*>(*get2)->table_idx, 1);
  // The second request registers its own object under the shared token, so a lookup answers the
  // latest equal object, not the one that created the row.
  EXPECT_EQ(registered(0x0A000001), *get2);
  // get_one already has row 3, yet the request fails once its calling convention is out of range.
  // An earlier token therefore does not bypass the check.
  reinterpret_cast<VexaReflectionArrayMethod*>(*get_one)->call_conv = 3;
  EXPECT_EQ(token(get_one), 0u);
  EXPECT_EQ(last_error_, "error: Not a calling convention of an array method");
}

TEST_F(BuilderTokens, MethodsAndFieldsOfOtherImagesGetMemberRefsOnce) {
  VexaObjectHandle plain = method_object("Emit.Outer", "Outer:Plain()");
  // The method lives in the fixture's image, not in the dynamic one, so it needs a MemberRef
  // (table 0x0A).
  EXPECT_EQ(token(plain), 0x0A000001u);
  EXPECT_EQ(token(method_object("Emit.Outer", "Outer:Plain()")), 0x0A000001u);
  EXPECT_EQ(registered(0x0A000001), *plain);

  // A generic method definition asked for as an open instance: a MemberRef
  // for the definition, then a MethodSpec; the same token the second time.
  VexaObjectHandle make = method_object("Emit.Box`1", "Box`1:Make");
  EXPECT_EQ(token(make, true), 0x2B000001u);
  EXPECT_EQ(token(make, true), 0x2B000001u);
  // Plain took row 1 and the definition of Make row 2, so the next free row is 3. The second open
  // request added nothing to the table.
  EXPECT_EQ(image_->tables[0x0A].next_idx, 3u);
  // Asked for as a plain definition, Make answers the MemberRef that the open request had already
  // created as the parent of its MethodSpec.
  EXPECT_EQ(token(make, false), 0x0A000002u);

  VexaError error;
  VexaClass* outer = emit_test::klass("Emit.Outer");
  VexaObjectHandle counter =
      vexa_field_get_object_handle(outer, vexa_class_get_field_from_name_full(outer, "counter", nullptr), &error);
  // Fields and methods share the MemberRef table, so the first field follows the two methods as
  // row 3.
  EXPECT_EQ(token(counter), 0x0A000003u);
  EXPECT_EQ(token(counter), 0x0A000003u);
}

TEST_F(BuilderTokens, SignaturesAndVarargCallSites) {
  // Each signature helper gets its own StandAloneSig row (table 0x11). Two freshly made helpers
  // are not merged by content, as equal array methods are.
  EXPECT_EQ(token(emit_object("SignatureHelper")), 0x11000001u);
  EXPECT_EQ(token(emit_object("SignatureHelper")), 0x11000002u);
  EXPECT_EQ(image_->tables[0x11].rows, 2u);

  VexaError error;
  VexaObjectHandle log = method_object("Emit.Outer", "Outer:Log");
  // These are the types passed beyond the method's declared parameters at one call site, here int
  // and object.
  VexaArray* optional = types({*type_object(vexa_defaults.int32_class), *type_object(vexa_defaults.object_class)});
  uint32_t t = (uint32_t)ves_icall_ModuleBuilder_getMethodToken(module_, log, vexa_handle_new(&optional->obj, nullptr),
                                                                &error);
  ASSERT_TRUE(is_ok(&error)) << emit_test::error_text(&error);
  EXPECT_EQ(t, 0x0A000001u);
  // The signature of the call site is kept beside the tables, in a hash keyed by the full token
  // and not by the row alone.
  auto* sig = static_cast<VexaMethodSignature*>(vexaeg_g_hash_table_lookup(image_->vararg_aux_hash, (void*)(uintptr_t)t));
  ASSERT_NE(sig, nullptr);
  // One declared string parameter plus two optional ones give 3. The sentinel position is the
  // index of the first optional parameter, so it is 1 here and the declared types come before it.
  ASSERT_EQ(sig->param_count, 3);
  EXPECT_EQ(sig->sentinelpos, 1);
  EXPECT_EQ(sig->params[0]->type, VEXA_TYPE_STRING);
  EXPECT_EQ(sig->params[1]->type, VEXA_TYPE_I4);
  EXPECT_EQ(sig->params[2]->type, VEXA_TYPE_OBJECT);
  EXPECT_EQ(registered(t), *log);
  // The type system's signature of the call site is the stored one; a
  // MemberRef without call-site signature gives the method's own.
  VexaMethod* log_method = reinterpret_cast<VexaReflectionMethod*>(*log)->method;
  // The pointers are compared: the lookup must hand out the stored signature itself, not an equal
  // copy.
  EXPECT_EQ(vexa_method_get_signature_checked(log_method, &image_->image, t, nullptr, &error), sig);
  // Row 9 was not handed out in this test, so the hash has no entry for it. The missing entry is
  // no error.
  EXPECT_EQ(vexa_method_get_signature_checked(log_method, &image_->image, 0x0A000009, nullptr, &error),
            vexa_method_signature(log_method));

  // Plain is not a vararg method, so its signature has no place for a sentinel. The returned value
  // is ignored, as the error is what counts here.
  ves_icall_ModuleBuilder_getMethodToken(module_, method_object("Emit.Outer", "Outer:Plain()"),
                                         vexa_handle_new(&optional->obj, nullptr), &error);
  EXPECT_EQ(emit_test::error_text(&error), "error: Optional parameters need a vararg method");
}

TEST_F(BuilderTokens, ObjectsWithoutTokensAreErrors) {
  VexaError error;
  // This object derives from System.Type in managed code and is not a runtime type, so there is no
  // VexaType behind it to build a row from.
  VexaObject* user = vexa_object_new_checked(emit_test::klass("Emit.UserType"), &error);
  struct Case {
    VexaObjectHandle obj;
    const char* expected;
  } cases[] = {
      {vexa_handle_new(user, nullptr), "error: A user-defined subclass of System.Type is not built yet"},
      {emit_object("RuntimeFieldBuilder"), "error: requested token for RuntimeFieldBuilder"},
      {vexa_handle_new(str("s"), nullptr), "error: requested token for String"},
  };
  for (const Case& c : cases) {
    // Zero can serve as the failure value because rows count from one, so no token handed out
    // equals it.
    EXPECT_EQ(token(c.obj), 0u);
    EXPECT_EQ(last_error_, c.expected);
  }
  // Called directly instead of through token(), which would keep the text and lose the error code
  // that is checked here.
  EXPECT_EQ(ves_icall_ModuleBuilder_getToken(module_, vexa_new_null(), false, &error), 0);
  EXPECT_EQ(vexa_error_get_error_code(&error), VEXA_ERROR_ARGUMENT_NULL);
  vexa_error_cleanup(&error);
}

TEST_F(BuilderTokens, ReferencedAssembliesGetOneAssemblyRefRowEach) {
  uint32_t core = vexa_reflection_resolution_scope_from_image(image_, vexa_defaults.corlib);
  // A resolution scope is a coded index: the row shifted left by two, with the table in the low
  // two bits. Tag 2 is AssemblyRef, so row 1 gives 6 and row 2 below gives 10.
  EXPECT_EQ(core, (1u << 2) | 2);
  EXPECT_EQ(vexa_reflection_resolution_scope_from_image(image_, vexa_defaults.corlib), core);
  EXPECT_EQ(vexa_reflection_resolution_scope_from_image(image_, emit_test::fixture()), (2u << 2) | 2);
  VexaDynamicTable* refs = &image_->tables[0x23];
  EXPECT_EQ(refs->rows, 2u);
  // The values form one flat array of nine columns per row, and row 0 is left unused. Row 1
  // therefore starts at 9 and its name, column 6, is at 15; for row 2 it is at 24. The value is an
  // offset into the string heap.
  EXPECT_STREQ(image_->sheap.data + refs->values[1 * 9 + 6], "System.Private.CoreLib");
  EXPECT_STREQ(image_->sheap.data + refs->values[2 * 9 + 6], "EmitFixture");
  EXPECT_EQ(refs->values[1 * 9 + 4], 0u);  // flags
}

TEST_F(BuilderTokens, CustomModifiersBecomeTokensRequiredOnesInTheTopSlots) {
  VexaObject* outer = *type_object(emit_test::klass("Emit.Outer"));
  VexaObject* point = *type_object(emit_test::klass("Emit.Point"));
  VexaObject* color = *type_object(emit_test::klass("Emit.Color"));
  VexaError error;
  // The first list holds the required modifiers, the second the optional ones.
  VexaType* modified = add_custom_modifiers_to_type(&vexa_defaults.int32_class->byval_arg, types({outer, point}),
                                                    types({color}), &image_->image, &error);
  ASSERT_TRUE(is_ok(&error));
  ASSERT_TRUE(modified->has_cmods);
  EXPECT_EQ(modified->type, VEXA_TYPE_I4);
  VexaCustomModContainer* cmods = vexa_type_get_cmods(modified);
  ASSERT_EQ(cmods->count, 3);
  // The tokens mean something only together with the image whose tables they index, so the
  // container must carry that image.
  EXPECT_EQ(cmods->image, &image_->image);
  VexaSingleCustomMod* cells = vexa_custom_mod_cells(cmods);
  // Tokens are handed out for the required modifiers first, and slots are filled from the top
  // down. Outer gets row 1 and slot 2, Point row 2 and slot 1, Color row 3 and slot 0.
  struct Slot {
    uint32_t required;
    uint32_t token;
  } expected[] = {{0, 0x1B000003}, {1, 0x1B000002}, {1, 0x1B000001}};
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(cells[i].required, expected[i].required) << i;
    EXPECT_EQ(cells[i].token, expected[i].token) << i;
  }
  // A null list and an empty list both count as no modifiers. The type passed in comes back as the
  // same pointer, without a container.
  EXPECT_EQ(add_custom_modifiers_to_type(&vexa_defaults.int32_class->byval_arg, nullptr, types({}), &image_->image,
                                         &error),
            &vexa_defaults.int32_class->byval_arg);

  // Only optional modifiers, and no parameters at all.
  VexaArray* params = types({*type_object(vexa_defaults.int32_class)});
  // The modifier argument has one entry per parameter, and each entry is itself an array of types.
  // This one gives Color to the single parameter.
  VexaArray* opt = array_of(vexa_defaults.object_class, {&types({color})->obj});
  VexaMethodSignature* sig = parameters_to_signature(&image_->image, params, nullptr, opt, &error);
  ASSERT_NE(sig, nullptr);
  ASSERT_EQ(sig->param_count, 1);
  ASSERT_EQ(vexa_type_get_cmods(sig->params[0])->count, 1);
  EXPECT_EQ(vexa_custom_mod_cells(vexa_type_get_cmods(sig->params[0]))[0].required, 0u);
  // Without parameters there is nothing to make tokens for, so the image may be null.
  VexaMethodSignature* empty = parameters_to_signature(nullptr, types({}), nullptr, nullptr, &error);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->param_count, 0);
  // -1 stands for no sentinel; 0 would mean that optional parameters start at the first position.
  EXPECT_EQ(empty->sentinelpos, -1);
  // A signature made without an image belongs to the caller and is freed here. The one above was
  // made for the test's image and is not.
  vexaeg_g_free(empty);
}

// Builds the managed builder objects by writing their records and resolves them to VexaType
// pointers. Many checks compare these pointers for identity, because the rest of the type system
// must see one and the same type.
class BuilderTypes : public EmitTest {
 protected:
  // As the tests below show, kind 1 is an array, 2 a pointer and 3 a by-reference type. For an
  // array, rank 0 means a vector and a higher rank a general array. The element may itself be a
  // symbol type.
  VexaObjectHandle symbol(VexaObject* element, int kind, int rank) {
    VexaObjectHandle st = emit_object("SymbolType");
    auto* rec = reinterpret_cast<VexaReflectionSymbolType*>(*st);
    rec->element_type = element;
    rec->kind = kind;
    rec->rank = rank;
    return st;
  }
  // A failed resolve returns null and leaves its reason in last_error_, which the next call
  // overwrites.
  VexaType* resolve(VexaObjectHandle h) {
    VexaError error;
    VexaType* t = vexa_reflection_type_handle_vexa_type(h, &error);
    last_error_ = is_ok(&error) ? "" : emit_test::error_text(&error);
    return t;
  }
  std::string last_error_;
};

TEST_F(BuilderTypes, SymbolTypesResolveToArraysPointersAndByRefs) {
  VexaObject* int_type = *type_object(vexa_defaults.int32_class);
  VexaObjectHandle vector = symbol(int_type, 1, 0);
  VexaType* v = resolve(vector);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->type, VEXA_TYPE_SZARRAY);
  EXPECT_EQ(v->data.klass, vexa_defaults.int32_class);
  // Resolving the same object again must give the same pointer, not just an equal type.
  EXPECT_EQ(resolve(vector), v);

  // Rank 2 selects the general array form, which describes its shape in a separate record. Sizes
  // and lower bounds stay empty, as a symbol type made here gives none.
  VexaType* m = resolve(symbol(int_type, 1, 2));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->type, VEXA_TYPE_ARRAY);
  EXPECT_EQ(m->data.array->rank, 2);
  EXPECT_EQ(m->data.array->numsizes, 0);
  EXPECT_EQ(m->data.array->numlobounds, 0);

  VexaType* byref = resolve(symbol(int_type, 3, 0));
  // The by-reference type is the class's own shared one, so it can be compared by address.
  EXPECT_EQ(byref, vexa_class_get_byref_type(vexa_defaults.int32_class));
  VexaType* ptr = resolve(symbol(int_type, 2, 0));
  ASSERT_NE(ptr, nullptr);
  EXPECT_EQ(ptr->type, VEXA_TYPE_PTR);
  // Over another symbol type: int[][].
  VexaType* jagged = resolve(symbol(*vector, 1, 0));
  ASSERT_NE(jagged, nullptr);
  // The outer vector's element is the class of int[], and the element of that class is int.
  EXPECT_EQ(jagged->data.klass->element_class, vexa_defaults.int32_class);
  // 7 is none of the three kinds, and an unknown kind gives null rather than the plain element
  // type.
  EXPECT_EQ(resolve(symbol(int_type, 7, 0)), nullptr);
}

TEST_F(BuilderTypes, GenericInstancesOverSymbolTypes) {
  VexaObjectHandle inst = emit_object("TypeBuilderInstantiation");
  auto* rec = reinterpret_cast<VexaReflectionGenericInstance*>(*inst);
  rec->generic_type = *type_object(emit_test::klass("Emit.Box`1"));
  // The type argument is a symbol type, not a runtime type, so it has to be resolved in its turn
  // before Box<int[]> can be formed.
  rec->type_arguments = types({*symbol(*type_object(vexa_defaults.int32_class), 1, 0)});
  VexaType* t = resolve(inst);
  ASSERT_NE(t, nullptr) << last_error_;
  ASSERT_EQ(t->type, VEXA_TYPE_GENERICINST);
  VexaGenericInst* args = t->data.generic_class->context.class_inst;
  ASSERT_EQ(args->type_argc, 1u);
  EXPECT_EQ(args->type_argv[0]->type, VEXA_TYPE_SZARRAY);
  // The result is also stored in the record of the instance.
  EXPECT_EQ(rec->type, t);
}

TEST_F(BuilderTypes, MethodParametersShareOneAnonymousContainerOfTheImage) {
  VexaObjectHandle tb = emit_object("RuntimeTypeBuilder");
  // The parameters reach their image through the type builder's module. The owner of the container
  // checked below is that module's image.
  reinterpret_cast<VexaReflectionTypeBuilder*>(*tb)->module = reinterpret_cast<VexaReflectionModuleBuilder*>(*module_);
  VexaObjectHandle mb = emit_object("RuntimeMethodBuilder");
  VexaType* params[2];
  const char* names[] = {"T", "U"};
  for (int i = 0; i < 2; i++) {
    VexaObjectHandle gp = emit_object("RuntimeGenericTypeParameterBuilder");
    auto* rec = reinterpret_cast<VexaReflectionGenericParamBuilder*>(*gp);
    rec->tbuilder = reinterpret_cast<VexaReflectionTypeBuilder*>(*tb);
    // Having a method builder makes this a parameter of a method and not of the type, which is why
    // is_method is true below.
    rec->mbuilder = reinterpret_cast<VexaReflectionMethodBuilder*>(*mb);
    rec->name = reinterpret_cast<VexaString*>(str(names[i]));
    rec->index = i;
    // The record must be complete before this call. The first parameter makes the container and
    // leaves it in the method builder; the second has to find it there instead of making another.
    params[i] = resolve(gp);
    ASSERT_NE(params[i], nullptr) << last_error_;
    // The class made for the parameter leads back to the builder object it came from.
    EXPECT_EQ(vexa_class_get_ref_info_raw(vexa_class_from_vexa_type_internal(params[i])), *gp);
  }
  auto* container = static_cast<VexaGenericContainer*>(reinterpret_cast<VexaReflectionMethodBuilder*>(*mb)->generic_container);
  ASSERT_NE(container, nullptr);
  EXPECT_TRUE(container->is_method);
  // The method itself does not exist yet, so the container names an image as its owner. Code that
  // reads the owner has to look at this flag first.
  EXPECT_TRUE(container->is_anonymous);
  EXPECT_EQ(container->owner.image, &image_->image);
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(params[i]->data.generic_param->owner, container);
    // The position comes from the builder's index field, and the name is converted from the
    // managed string.
    EXPECT_EQ(params[i]->data.generic_param->num, i);
    EXPECT_STREQ(params[i]->data.generic_param->name, names[i]);
  }
}

TEST_F(BuilderTypes, BuildersWithoutARuntimeTypeYetAreErrors) {
  VexaError error;
  VexaObjectHandle tb = emit_object("RuntimeTypeBuilder");
  VexaObjectHandle eb = emit_object("RuntimeEnumBuilder");
  // The enum builder has no type of its own here and passes the question on to the type builder it
  // wraps.
  reinterpret_cast<VexaReflectionEnumBuilder*>(*eb)->tb = reinterpret_cast<VexaReflectionTypeBuilder*>(*tb);
  // The type builder is set up for its type, which it cannot be without a module.
  EXPECT_EQ(resolve(eb), nullptr);
  EXPECT_EQ(last_error_, "error: The type builder has no module");
  // Once the type builder has its type, the enum builder answers it.
  reinterpret_cast<VexaReflectionTypeBuilder*>(*tb)->type = &vexa_defaults.int32_class->byval_arg;
  EXPECT_EQ(resolve(eb), &vexa_defaults.int32_class->byval_arg);
  EXPECT_EQ(resolve(vexa_handle_new(vexa_object_new_checked(emit_test::klass("Emit.UserType"), &error), nullptr)),
            nullptr);
  EXPECT_EQ(last_error_, "error: A user-defined subclass of System.Type is not built yet");
  // setup_enum_type copies the type into the enum builder.
  ves_icall_EnumBuilder_setup_enum_type(eb, type_object(vexa_defaults.int16_class), &error);
  // The argument is int16 while the wrapped type builder holds int32, so the check shows that the
  // type comes from the argument.
  EXPECT_EQ(reinterpret_cast<VexaReflectionEnumBuilder*>(*eb)->type, &vexa_defaults.int16_class->byval_arg);
}

TEST_F(BuilderTypes, ClassTestsRecogniseTheEmitClassesOnly) {
  struct Case {
    // Each test is paired with a class it must accept. The last one appears twice, as it accepts
    // both methods and constructors.
    bool (*test)(VexaClass*);
    const char* name_space;
    const char* name;
  } cases[] = {
      {vexa_is_sre_method_builder, "System.Reflection.Emit", "RuntimeMethodBuilder"},
      {vexa_is_sre_ctor_builder, "System.Reflection.Emit", "RuntimeConstructorBuilder"},
      {vexa_is_sre_field_builder, "System.Reflection.Emit", "RuntimeFieldBuilder"},
      {vexa_is_sre_property_builder, "System.Reflection.Emit", "RuntimePropertyBuilder"},
      {vexa_is_sre_assembly_builder, "System.Reflection.Emit", "RuntimeAssemblyBuilder"},
      {vexa_is_sre_module_builder, "System.Reflection.Emit", "RuntimeModuleBuilder"},
      {vexa_is_sre_type_builder, "System.Reflection.Emit", "RuntimeTypeBuilder"},
      {vexa_is_sre_generic_instance, "System.Reflection.Emit", "TypeBuilderInstantiation"},
      {is_sre_symboltype, "System.Reflection.Emit", "SymbolType"},
      {is_sre_gparam_builder, "System.Reflection.Emit", "RuntimeGenericTypeParameterBuilder"},
      {is_sre_enum_builder, "System.Reflection.Emit", "RuntimeEnumBuilder"},
      {vexa_is_sr_vexa_property, "System.Reflection", "RuntimePropertyInfo"},
      {vexa_class_is_reflection_method_or_constructor, "System.Reflection", "RuntimeMethodInfo"},
      {vexa_class_is_reflection_method_or_constructor, "System.Reflection", "RuntimeConstructorInfo"},
  };
  // SignatureHelper is from the same image and namespace as the emit classes, so a test that
  // compared less than the full name would accept it by mistake.
  VexaClass* others[] = {vexa_defaults.object_class, emit_test::klass("Emit.UserType"),
                         vexa_class_load_from_name(vexa_defaults.corlib, "System.Reflection.Emit", "SignatureHelper")};
  for (const Case& c : cases) {
    VexaClass* k = vexa_class_load_from_name(vexa_defaults.corlib, c.name_space, c.name);
    ASSERT_NE(k, nullptr) << c.name;
    EXPECT_TRUE(c.test(k)) << c.name;
    EXPECT_TRUE(c.test(k)) << c.name;  // from the cache
    // These come after the positive calls on purpose: a remembered match must not answer for other
    // classes.
    for (VexaClass* other : others) EXPECT_FALSE(c.test(other)) << c.name << " " << other->name;
  }
}

// The runtime reads and writes managed emit objects by casting them to these native records, so a
// field that moves on one side alone makes it access the wrong memory. Managed fields are found by
// name and their offsets compared with the native ones.
TEST_F(EmitTest, EmitRecordsMatchTheCoreLibraryLayouts) {
  struct Row {
    const char* klass;
    // This is the managed name, which can differ from the native one: tname stands against name,
    // pmodule against module, m_cRank against rank.
    const char* field;
    size_t offset;
  } rows[] = {
      {"CustomAttributeBuilder", "ctor", offsetof(VexaReflectionCattrBuilder, ctor)},
      {"CustomAttributeBuilder", "data", offsetof(VexaReflectionCattrBuilder, data)},
      {"RuntimeAssemblyBuilder", "dynamic_assembly", offsetof(VexaReflectionAssemblyBuilder, dynamic_assembly)},
      {"RuntimeAssemblyBuilder", "public_key_token", offsetof(VexaReflectionAssemblyBuilder, public_key_token)},
      {"RuntimeModuleBuilder", "dynamic_image", offsetof(VexaReflectionModuleBuilder, dynamic_image)},
      {"RuntimeModuleBuilder", "assemblyb", offsetof(VexaReflectionModuleBuilder, assemblyb)},
      {"RuntimeModuleBuilder", "table_indexes", offsetof(VexaReflectionModuleBuilder, table_indexes)},
      {"RuntimeTypeBuilder", "tname", offsetof(VexaReflectionTypeBuilder, name)},
      {"RuntimeTypeBuilder", "table_idx", offsetof(VexaReflectionTypeBuilder, table_idx)},
      {"RuntimeTypeBuilder", "pmodule", offsetof(VexaReflectionTypeBuilder, module)},
      {"RuntimeTypeBuilder", "generic_params", offsetof(VexaReflectionTypeBuilder, generic_params)},
      {"RuntimeTypeBuilder", "state", offsetof(VexaReflectionTypeBuilder, state)},
      {"RuntimeEnumBuilder", "tb", offsetof(VexaReflectionEnumBuilder, tb)},
      {"SymbolType", "m_baseType", offsetof(VexaReflectionSymbolType, element_type)},
      {"SymbolType", "m_cRank", offsetof(VexaReflectionSymbolType, rank)},
      {"TypeBuilderInstantiation", "type_arguments", offsetof(VexaReflectionGenericInstance, type_arguments)},
      {"RuntimeGenericTypeParameterBuilder", "index", offsetof(VexaReflectionGenericParamBuilder, index)},
      {"RuntimeGenericTypeParameterBuilder", "attrs", offsetof(VexaReflectionGenericParamBuilder, attrs)},
      {"RuntimeMethodBuilder", "call_conv", offsetof(VexaReflectionMethodBuilder, call_conv)},
      {"RuntimeMethodBuilder", "generic_container", offsetof(VexaReflectionMethodBuilder, generic_container)},
      {"RuntimeMethodBuilder", "param_modopt", offsetof(VexaReflectionMethodBuilder, param_modopt)},
      {"RuntimeConstructorBuilder", "init_locals", offsetof(VexaReflectionCtorBuilder, init_locals)},
      {"RuntimeConstructorBuilder", "paramModOpt", offsetof(VexaReflectionCtorBuilder, param_modopt)},
      {"RuntimeFieldBuilder", "offset", offsetof(VexaReflectionFieldBuilder, offset)},
      {"RuntimeFieldBuilder", "handle", offsetof(VexaReflectionFieldBuilder, handle)},
      {"RuntimePropertyBuilder", "type", offsetof(VexaReflectionPropertyBuilder, type)},
      {"RuntimePropertyBuilder", "get_method", offsetof(VexaReflectionPropertyBuilder, get_method)},
      {"VexaArrayMethod", "table_idx", offsetof(VexaReflectionArrayMethod, table_idx)},
      {"VexaArrayMethod", "call_conv", offsetof(VexaReflectionArrayMethod, call_conv)},
      {"SignatureHelper", "returnType", offsetof(VexaReflectionSigHelper, return_type)},
      {"SignatureHelper", "unmanagedCallConv", offsetof(VexaReflectionSigHelper, unmanaged_call_conv)},
  };
  // The rows are a selection. A field late in a record also guards those before it, since adding
  // or resizing one of them on one side would shift it.
  for (const Row& row : rows) {
    VexaClass* k = vexa_class_load_from_name(vexa_defaults.corlib, "System.Reflection.Emit", row.klass);
    ASSERT_NE(k, nullptr) << row.klass;
    VexaClassField* field = vexa_class_get_field_from_name_full(k, row.field, nullptr);
    ASSERT_NE(field, nullptr) << row.klass << "." << row.field;
    // Both offsets count from the start of the object, header included, so they are compared
    // without adjustment.
    EXPECT_EQ((size_t)field->offset, row.offset) << row.klass << "." << row.field;
  }
}

}  // namespace

namespace {

class BuilderSetup : public EmitTest {
 protected:
  // A new assembly builder with a name no other run used.
  VexaObjectHandle assembly_builder(const char* version, std::initializer_list<uint8_t> token) {
    // The counter is static because the fixture object is made anew for each test; a member would
    // start again and repeat the names.
    static int serial = 0;
    std::string name = "EmitAsm" + std::to_string(++serial);
    VexaObjectHandle ab = emit_object("RuntimeAssemblyBuilder");
    auto* rec = reinterpret_cast<VexaReflectionAssemblyBuilder*>(*ab);
    rec->name = reinterpret_cast<VexaString*>(str(name.c_str()));
    // A null version is kept as null, so that a builder without one can be tested.
    rec->version = version ? reinterpret_cast<VexaString*>(str(version)) : nullptr;
    VexaError error;
    // An empty token gives an array of length zero, not a null array.
    rec->public_key_token = vexa_array_new_checked(vexa_defaults.byte_class, token.size(), &error);
    size_t i = 0;
    for (uint8_t b : token) rec->public_key_token->vector[i++] = b;
    return ab;
  }
  // Only links the module to its assembly and names it. The dynamic image comes later, from
  // vexa_image_module_basic_init or the first operation that needs one.
  VexaObjectHandle module_builder(VexaObjectHandle ab, const char* name) {
    VexaObjectHandle mb = emit_object("RuntimeModuleBuilder");
    auto* rec = reinterpret_cast<VexaReflectionModuleBuilder*>(*mb);
    rec->assemblyb = reinterpret_cast<VexaReflectionAssemblyBuilder*>(*ab);
    rec->name = reinterpret_cast<VexaString*>(str(name));
    return mb;
  }
};

TEST_F(BuilderSetup, AssemblyBuildersGetTheirAssemblyOnce) {
  // Missing version parts become zero, as "1.2" gives 1.2.0.0. The token is stored as lower-case
  // hex digits and cut after eight bytes, so the ninth byte of the second case does not show up.
  struct Case {
    const char* version;
    std::initializer_list<uint8_t> token;
    int32_t major, minor, build, revision;
    const char* token_text;
  } cases[] = {
      {"1.2", {0x01, 0x02, 0xAB, 0xFF}, 1, 2, 0, 0, "0102abff"},
      {"4.3.2.1", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 4, 3, 2, 1, "0102030405060708"},
      {nullptr, {}, 0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    VexaError error;
    VexaObjectHandle ab = assembly_builder(c.version, c.token);
    ves_icall_AssemblyBuilder_basic_init(ab, &error);
    ASSERT_TRUE(is_ok(&error)) << emit_test::error_text(&error);
    auto* rec = reinterpret_cast<VexaReflectionAssemblyBuilder*>(*ab);
    VexaAssembly* assembly = rec->assembly;
    ASSERT_NE(assembly, nullptr);
    EXPECT_EQ(rec->dynamic_assembly, assembly);
    EXPECT_TRUE(assembly->dynamic);
    EXPECT_EQ(assembly->aname.major, c.major);
    EXPECT_EQ(assembly->aname.minor, c.minor);
    EXPECT_EQ(assembly->aname.build, c.build);
    EXPECT_EQ(assembly->aname.revision, c.revision);
    EXPECT_STREQ(assembly->aname.culture, "");
    // Eight bytes make 16 digits, and the bound keeps the read from going beyond them.
    EXPECT_EQ(std::string(assembly->aname.public_key_token, strnlen(assembly->aname.public_key_token, 16)),
              c.token_text);
    auto* image = reinterpret_cast<VexaDynamicImage*>(assembly->image);
    // An assembly builder gets a placeholder image at once, before any module is defined.
    EXPECT_TRUE(image->initial_image);
    EXPECT_STREQ(image->image.module_name, "RefEmit_YouForgotToDefineAModule");
    // The pointers are equal: assembly and image share one string, so freeing it through both
    // would free it twice.
    EXPECT_EQ(assembly->aname.name, image->image.name);
    // Asking for the assembly's reflection object must give the builder itself, not a second
    // object for the same assembly.
    EXPECT_EQ(*vexa_assembly_get_object_handle(assembly, &error), *ab);
    ves_icall_AssemblyBuilder_basic_init(ab, &error);
    EXPECT_EQ(rec->assembly, assembly);
  }
}

TEST_F(BuilderSetup, ModulesJoinTheirAssemblyAndReferenceEachOtherByModuleRef) {
  VexaError error;
  VexaObjectHandle ab = assembly_builder("1.0", {});
  // The assembly has to be set up before its modules are, since they are attached to it.
  ves_icall_AssemblyBuilder_basic_init(ab, &error);
  VexaAssembly* assembly = reinterpret_cast<VexaReflectionAssemblyBuilder*>(*ab)->assembly;
  VexaObjectHandle first = module_builder(ab, "First.dll"), second = module_builder(ab, "Second.dll");
  ASSERT_TRUE(vexa_image_module_basic_init(first, &error));
  ASSERT_TRUE(vexa_image_module_basic_init(second, &error));
  VexaDynamicImage* one = reinterpret_cast<VexaReflectionModuleBuilder*>(*first)->dynamic_image;
  VexaDynamicImage* two = reinterpret_cast<VexaReflectionModuleBuilder*>(*second)->dynamic_image;
  // Setting up a module again must neither replace its image nor add it to the assembly a second
  // time; the count of 2 below covers the latter.
  ASSERT_TRUE(vexa_image_module_basic_init(first, &error));
  EXPECT_EQ(reinterpret_cast<VexaReflectionModuleBuilder*>(*first)->dynamic_image, one);
  EXPECT_EQ(one->image.assembly, assembly);
  EXPECT_STREQ(one->image.module_name, "First.dll");
  EXPECT_EQ(*vexa_module_get_object_handle(&one->image, &error), *first);
  ASSERT_EQ(assembly->image->module_count, 2u);
  // Modules are listed in the order they were set up, and the placeholder image is not among them.
  EXPECT_EQ(assembly->image->modules[0], &one->image);
  EXPECT_EQ(assembly->image->modules[1], &two->image);

  uint32_t scope = vexa_reflection_resolution_scope_from_image(one, &two->image);
  // A module of the same assembly is reached by ModuleRef, tag 1, so row 1 gives 5. A second
  // request reuses the row.
  EXPECT_EQ(scope, (1u << 2) | 1);
  EXPECT_EQ(vexa_reflection_resolution_scope_from_image(one, &two->image), scope);
  // ModuleRef has a single column, so with row 0 unused the name of row 1 is simply values[1].
  EXPECT_STREQ(one->sheap.data + one->tables[0x1A].values[1], "Second.dll");
  // A dynamic assembly other than this one: an AssemblyRef of nine zero
  // columns but its name.
  VexaObjectHandle other = assembly_builder("5.5", {});
  ves_icall_AssemblyBuilder_basic_init(other, &error);
  VexaImage* other_image = reinterpret_cast<VexaReflectionAssemblyBuilder*>(*other)->assembly->image;
  EXPECT_EQ(vexa_reflection_resolution_scope_from_image(one, other_image), (1u << 2) | 2);
  // Column 0 is the major version. It stays 0 although the other assembly was built with version
  // 5.5.
  EXPECT_EQ(one->tables[0x23].values[9 + 0], 0u);

  // A user string on a module without an image sets the module up first.
  VexaObjectHandle third = module_builder(ab, "Third.dll");
  EXPECT_EQ((uint32_t)ves_icall_ModuleBuilder_getUSIndex(third, vexa_handle_new(str("s"), nullptr), &error),
            0x70000001u);
  EXPECT_NE(reinterpret_cast<VexaReflectionModuleBuilder*>(*third)->dynamic_image, nullptr);
}

}  // namespace
