// Signature parsing: blobs of every element type to their in-memory form,
// modifier order and limits, array shapes, generic parameters, function
// pointers, method signatures with their calling conventions and vararg
// rules, stand-alone signatures, the TypeSpec cache, and a replay of
// deterministic mutations of valid blobs that must never crash.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "metadata/loader/generic-instances.h"
#include "metadata/image/image.h"
#include "metadata/loader/type-identity.h"
#include "signature-fixture.h"

namespace {

using namespace sig_test;
using namespace imagewriter;

// Holds the error a parse writes into and cleans it up at scope end, so a test that expects a
// failure can leave early through an ASSERT without losing the message memory. Use a fresh one for
// each expected failure, so that the text read back can only come from that parse.
struct Owned {
  VexaError error;
  // Initialised up front because both the destructor and message() read the error, even when no
  // call has written to it.
  Owned() { error_init(&error); }
  ~Owned() { vexa_error_cleanup(&error); }
  // Returns an empty string for a success, so it can be streamed into an assertion whatever the
  // outcome. The text is copied into the std::string and outlives the cleanup.
  std::string message() { return is_ok(&error) ? "" : vexa_error_get_message(&error); }
};

// Compares by pointer: a plain primitive must come back as the one shared record, not as an equal
// copy. That is why nothing is freed here.
TEST(SignatureTypes, PrimitivesShareTheBuiltInRecords) {
  const int kinds[] = {VEXA_TYPE_VOID, VEXA_TYPE_BOOLEAN, VEXA_TYPE_CHAR, VEXA_TYPE_I1, VEXA_TYPE_U1,
                       VEXA_TYPE_I2,   VEXA_TYPE_U2,      VEXA_TYPE_I4,   VEXA_TYPE_U4, VEXA_TYPE_I8,
                       VEXA_TYPE_U8,   VEXA_TYPE_R4,      VEXA_TYPE_R8,   VEXA_TYPE_STRING, VEXA_TYPE_TYPEDBYREF,
                       VEXA_TYPE_I,    VEXA_TYPE_U,       VEXA_TYPE_OBJECT};
  for (int et : kinds) {
    Owned o;
    // The VEXA_TYPE constant is itself the blob byte, so this test also relies on the runtime's
    // kind numbers matching the signature encoding.
    VexaType* t = parse_type({(uint8_t)et}, &o.error);
    ASSERT_NE(t, nullptr) << et << " " << o.message();
    EXPECT_EQ(t, vexa_metadata_get_builtin_type(et, 0)) << et;
    EXPECT_EQ(t->type, et);
    // 0x10 is the BYREF prefix. VOID and TYPEDBYREF are left out of the by-reference half; the
    // other kinds must give the shared record whose by-reference argument is 1.
    if (et != VEXA_TYPE_VOID && et != VEXA_TYPE_TYPEDBYREF) {
      VexaType* r = parse_type({0x10, (uint8_t)et}, &o.error);
      EXPECT_EQ(r, vexa_metadata_get_builtin_type(et, 1)) << et;
    }
  }
  // With parameter attributes (an out parameter) the parse makes a new record.
  Owned o;
  // The same two bytes without attributes give the shared int32& record, as the loop has just
  // checked. The attribute is stored in the type record itself, so setting it on the shared one
  // would show it to every other user of int32&.
  VexaType* out = parse_type({0x10, 0x08}, &o.error, false, VEXA_PARAM_ATTR_OUT);
  ASSERT_NE(out, nullptr);
  EXPECT_FALSE(vexa_metadata_type_is_builtin(out));
  EXPECT_EQ(out->attrs, VEXA_PARAM_ATTR_OUT);
  EXPECT_TRUE(out->byref__);
  // Pinned locals are not built-in either.
  VexaType* pinned = parse_type({0x45, 0x08}, &o.error);
  ASSERT_NE(pinned, nullptr);
  // 0x45 is the PINNED prefix. Like the attributes, the flag sits in the record, so the shared
  // int32 cannot carry it.
  EXPECT_TRUE(pinned->pinned);
  EXPECT_FALSE(vexa_metadata_type_is_builtin(pinned));
}

// Covers the kinds whose record refers to something else: a class's own embedded types, a nested
// type, an element class or an array shape.
TEST(SignatureTypes, ClassesValueTypesPointersAndArrays) {
  Env& e = env();
  Owned o;
  SigBuilder c;
  c.class_(kFooClass);
  // A class token resolves to the type record held by the class, so pointer equality is the right
  // check and there is nothing to free.
  EXPECT_EQ(parse_type(c.bytes, &o.error), m_class_get_byval_arg(e.foo));
  SigBuilder v;
  v.byref().value_type(kBarStruct);
  // The by-reference form has its own record in the class, separate from the by-value one. A BYREF
  // prefix before a class or value type selects it.
  EXPECT_EQ(parse_type(v.bytes, &o.error), m_class_get_this_arg(e.bar));

  VexaType* p = parse_type({0x0F, 0x0F, 0x08}, &o.error);  // int32**
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->type, VEXA_TYPE_PTR);
  EXPECT_EQ(p->data.type->type, VEXA_TYPE_PTR);
  // Each 0x0F adds one pointer record linked through data.type, and the chain ends at the shared
  // int32 record.
  EXPECT_EQ(p->data.type->data.type, vexa_metadata_get_builtin_type(VEXA_TYPE_I4, 0));

  VexaType* sz = parse_type({0x1D, 0x0E}, &o.error);  // string[]
  ASSERT_NE(sz, nullptr);
  EXPECT_EQ(sz->type, VEXA_TYPE_SZARRAY);
  // An SZARRAY keeps its element as a class, not as a type, so the element kind has to be read
  // through the class's by-value type.
  EXPECT_EQ(m_class_get_byval_arg(sz->data.klass)->type, VEXA_TYPE_STRING);

  // int32[-3...2, 5] : rank 2, sizes {6}, lower bounds {-3, 0}.
  SigBuilder a;
  // Six elements from lower bound -3 end at index -3 + 6 - 1 = 2. The second dimension has a lower
  // bound but no size, so numsizes (1) is smaller than the rank (2): a reader of the shape must
  // not index sizes by rank.
  a.array().type(ET_I4).array_shape(2, {6}, {-3, 0});
  size_t used = 0;
  // Parsed as transient, so the record belongs to the test and is freed below. The consumed count
  // must equal the blob size: a parser that stopped early would misread whatever follows the array
  // in a larger signature.
  VexaType* arr = parse_type(a.bytes, &o.error, true, 0, nullptr, &used);
  ASSERT_NE(arr, nullptr) << o.message();
  EXPECT_EQ(used, a.bytes.size());
  ASSERT_EQ(arr->type, VEXA_TYPE_ARRAY);
  VexaArrayType* shape = arr->data.array;
  EXPECT_EQ(shape->rank, 2);
  ASSERT_EQ(shape->numsizes, 1);
  EXPECT_EQ(shape->sizes[0], 6);
  ASSERT_EQ(shape->numlobounds, 2);
  EXPECT_EQ(shape->lobounds[0], -3);
  EXPECT_EQ(shape->lobounds[1], 0);
  EXPECT_EQ(m_class_get_byval_arg(shape->eklass)->type, VEXA_TYPE_I4);
  vexa_metadata_free_type(arr);

  // Kind checks against what the class knows of itself (a value-type
  // signature accepts primitive and CLASS kinds, a class one STRING and OBJECT).
  SigBuilder accepted;
  accepted.value_type(kFooClass);
  EXPECT_NE(parse_type(accepted.bytes, &o.error), nullptr);
  SigBuilder accepted2;
  accepted2.class_(kStringRef);
  EXPECT_NE(parse_type(accepted2.bytes, &o.error), nullptr);
  SigBuilder wrong;
  wrong.value_type(kStringRef);
  EXPECT_EQ(parse_type(wrong.bytes, &o.error), nullptr);
  // The kind is printed in decimal: 14 is 0x0E, the STRING byte used for string[] above. In the
  // next case 17 is 0x11, the value type kind.
  EXPECT_EQ(o.message(), "Expected value type but got type kind 14");
  Owned o2;
  SigBuilder wrong2;
  wrong2.class_(kBarStruct);
  EXPECT_EQ(parse_type(wrong2.bytes, &o2.error), nullptr);
  EXPECT_EQ(o2.message(), "Expected reference type but got type kind 17");
}

// Fixes the cell order that the calling convention lookup depends on, the accepted places of
// BYREF, and the exact limit on the count.
TEST(SignatureTypes, CustomModifiersKeepTheirOrderAndLimit) {
  Owned o;
  // modopt(A) modreq(B) int32: cell 0 is the modifier nearest the element type.
  SigBuilder s;
  // Blob order is A then B, while the cells run the other way: cell 0 holds B (required), cell 1
  // holds A (optional).
  s.modopt(kModA).modreq(kModB).type(ET_I4);
  VexaType* t = parse_type(s.bytes, &o.error, true);
  ASSERT_NE(t, nullptr) << o.message();
  VexaCustomModContainer* c = vexa_type_get_cmods(t);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->count, 2);
  // The cells hold bare tokens, which mean something only together with the image they came from,
  // so the container must name it.
  EXPECT_EQ(c->image, env().image);
  EXPECT_EQ(vexa_custom_mod_cells(c)[0].required, 1u);
  EXPECT_EQ(vexa_custom_mod_cells(c)[0].token, kModB);
  EXPECT_EQ(vexa_custom_mod_cells(c)[1].required, 0u);
  EXPECT_EQ(vexa_custom_mod_cells(c)[1].token, kModA);
  // Starts at -1 so that an output left unwritten cannot pass for the expected 0.
  int required = -1;
  VexaType* mod = vexa_type_get_custom_modifier(t, 1, &required, &o.error);
  ASSERT_NE(mod, nullptr);
  EXPECT_EQ(required, 0);
  EXPECT_STREQ(m_class_get_name(mod->data.klass), "IsConst");

  // BYREF before or after the modifiers gives the same type.
  SigBuilder before, after;
  before.byref().modopt(kModA).type(ET_I4);
  after.modopt(kModA).byref().type(ET_I4);
  VexaType* t1 = parse_type(before.bytes, &o.error, true);
  VexaType* t2 = parse_type(after.bytes, &o.error, true);
  ASSERT_TRUE(t1 && t2);
  EXPECT_TRUE(t1->byref__ && t2->byref__);
  // Both were parsed as transient records, so this has to be a structural comparison; a pointer
  // check would not do.
  EXPECT_TRUE(vexa_metadata_type_equal(t1, t2));
  vexa_metadata_free_type(t);
  vexa_metadata_free_type(t1);
  vexa_metadata_free_type(t2);

  // Tests both sides of the limit: 64 modifiers parse and are all kept, 65 fail as a whole instead
  // of being cut to 64.
  for (int n : {64, 65}) {
    Owned on;
    SigBuilder m;
    for (int i = 0; i < n; i++) m.modopt(kModA);
    m.type(ET_I4);
    VexaType* r = parse_type(m.bytes, &on.error, true);
    if (n == 64) {
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(vexa_type_get_cmods(r)->count, 64);
      vexa_metadata_free_type(r);
    } else {
      EXPECT_EQ(r, nullptr);
      EXPECT_EQ(on.message(), "Invalid type with more than 64 modifiers");
    }
  }
  // A TypeDefOrRef with tag 3 is rejected.
  Owned o3;
  // The token byte 0x07 is row 1 shifted left by two, plus tag 3. Only tags 0 to 2 name a table,
  // as coded() in the fixture shows.
  EXPECT_EQ(parse_type({0x20, 0x07, 0x08}, &o3.error), nullptr);
  EXPECT_EQ(vexa_error_get_error_code(&o3.error), VEXA_ERROR_BAD_IMAGE);
}

// Checks which container a parameter index is looked up in: the class's own, a method's, a
// method's parent, or none at all.
TEST(SignatureTypes, GenericParametersWithAndWithoutContainers) {
  Env& e = env();
  VexaGenericContainer* dict = vexa_class_get_generic_container(e.dict);
  Owned o;
  // 0x13 is VAR and the next byte its index, so index 1 of Dict`2 is V. The type points at the
  // container's own parameter, not at a copy.
  VexaType* v1 = parse_type({0x13, 0x01}, &o.error, false, 0, dict);
  ASSERT_NE(v1, nullptr);
  EXPECT_EQ(v1->data.generic_param, &dict->type_params[1]);
  Owned o2;
  // Dict`2 has the parameters 0 and 1, so index 2 is the first one out of range.
  EXPECT_EQ(parse_type({0x13, 0x02}, &o2.error, false, 0, dict), nullptr);
  EXPECT_EQ(o2.message(), "Invalid generic type parameter index 2, max index is 2");
  Owned o3;
  // 0x1E is MVAR. Dict's container belongs to a class, so it has no method parameters to offer,
  // whatever the index.
  EXPECT_EQ(parse_type({0x1E, 0x00}, &o3.error, false, 0, dict), nullptr);
  EXPECT_EQ(o3.message(), "MVAR parsed in a context without a method container");

  // A method container without a parent has no class parameters.
  VexaGenericContainer method{};
  // A hand-made method container with one parameter. Its parent is still null, so a VAR has
  // nowhere to look until the parent is set below.
  VexaGenericParam mparams[1]{};
  method.is_method = 1;
  method.type_argc = 1;
  method.type_params = mparams;
  Owned o4;
  EXPECT_EQ(parse_type({0x13, 0x00}, &o4.error, false, 0, &method), nullptr);
  EXPECT_EQ(o4.message(), "VAR parsed in a context without a class container");
  // With the parent set, one container serves both kinds: VAR goes up to the class and finds K,
  // MVAR stays with the method's own array.
  method.parent = dict;
  Owned o5;
  VexaType* var_in_method = parse_type({0x13, 0x00}, &o5.error, false, 0, &method);
  ASSERT_NE(var_in_method, nullptr);
  EXPECT_EQ(var_in_method->data.generic_param, &dict->type_params[0]);
  VexaType* mvar = parse_type({0x1E, 0x00}, &o5.error, false, 0, &method);
  ASSERT_NE(mvar, nullptr);
  EXPECT_EQ(mvar->data.generic_param, &mparams[0]);

  // Without a container: the image's anonymous parameters.
  VexaType* anon = parse_type({0x1E, 0x03}, &o.error);
  ASSERT_NE(anon, nullptr);
  // Asking again for index 3 gives the same pointer, so anonymous parameters too can be compared
  // by identity within an image.
  EXPECT_EQ(anon->data.generic_param, vexa_metadata_create_anon_gparam(e.image, 3, 1));
  EXPECT_TRUE(anon->data.generic_param->owner->is_anonymous);
}

// Equal instantiations must share one generic class even when they come from separate blobs and
// one parse is transient, because other code may compare them by pointer.
TEST(SignatureTypes, GenericInstancesAreCanonical) {
  Env& e = env();
  Owned o;
  SigBuilder a, b;
  a.generic_inst(false, kDictGtd, 2).type(ET_STRING).szarray().type(ET_I4);
  b.generic_inst(false, kDictGtd, 2).type(ET_STRING).szarray().type(ET_I4);
  VexaType* t1 = parse_type(a.bytes, &o.error);
  VexaType* t2 = parse_type(b.bytes, &o.error, true);
  ASSERT_TRUE(t1 && t2) << o.message();
  ASSERT_EQ(t1->type, VEXA_TYPE_GENERICINST);
  EXPECT_EQ(t1->data.generic_class, t2->data.generic_class);
  EXPECT_EQ(t1->data.generic_class->container_class, e.dict);
  EXPECT_EQ(t1->data.generic_class->context.class_inst->type_argc, 2u);
  // Neither string nor int32[] contains a type parameter, so the instance is closed.
  EXPECT_FALSE(t1->data.generic_class->context.class_inst->is_open);
  // Only t2 was parsed as transient. Freeing its record must leave alone the generic class that t1
  // still refers to.
  vexa_metadata_free_type(t2);

  Owned o2;
  SigBuilder bad;
  bad.generic_inst(false, kFooClass, 1).type(ET_I4);
  EXPECT_EQ(parse_type(bad.bytes, &o2.error), nullptr);
  EXPECT_EQ(o2.message(), "Generic instance with non-generic definition");
  Owned o3;
  SigBuilder wrong_count;
  // Dict`2 takes two arguments. The definition is generic, so this reaches the check of the
  // argument count and not the one before it.
  wrong_count.generic_inst(false, kDictGtd, 1).type(ET_I4);
  EXPECT_EQ(parse_type(wrong_count.bytes, &o3.error), nullptr);
}

TEST(SignatureMethods, CallingConventionsAndShapes) {
  Owned o;
  SigBuilder s;
  // Two parameters and one generic parameter: void (!!0, int64&), with an explicit this.
  s.method(CC_HASTHIS | CC_EXPLICITTHIS, 2, 1).type(ET_VOID).mvar(0).byref().type(ET_I8);
  VexaMethodSignature* sig = parse_sig(s.bytes, &o.error);
  ASSERT_NE(sig, nullptr) << o.message();
  EXPECT_EQ(sig->param_count, 2);
  EXPECT_EQ(sig->generic_param_count, 1u);
  EXPECT_TRUE(sig->hasthis);
  EXPECT_TRUE(sig->explicit_this);
  // HASTHIS and EXPLICITTHIS share the first byte with the convention. They must be split off into
  // their own fields, which leaves 0 here.
  EXPECT_EQ(sig->call_convention, 0u);
  // -1 marks a signature that is not vararg; 0 would be a real position, before the first
  // parameter.
  EXPECT_EQ(sig->sentinelpos, -1);
  EXPECT_TRUE(sig->has_type_parameters);
  EXPECT_EQ(sig->params[1], vexa_metadata_get_builtin_type(VEXA_TYPE_I8, 1));

  // pinvoke is derived from the convention: default and vararg count as managed, the others as
  // native.
  struct {
    uint8_t cc;
    bool pinvoke;
  } conventions[] = {{CC_DEFAULT, false}, {CC_C, true},        {CC_STDCALL, true}, {CC_THISCALL, true},
                     {CC_FASTCALL, true}, {CC_VARARG, false},  {CC_UNMANAGED, true}};
  for (auto c : conventions) {
    SigBuilder b;
    b.method(c.cc, 0).type(ET_I4);
    VexaMethodSignature* r = parse_sig(b.bytes, &o.error);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->call_convention, c.cc);
    EXPECT_EQ(r->pinvoke, c.pinvoke) << (int)c.cc;
  }

  // Function pointer: its own signature inside the type.
  SigBuilder f;
  // The nested signature follows the FNPTR byte directly, with its own convention and count, so
  // the type parser has to call the method signature parser.
  f.fnptr().method(CC_C, 1).type(ET_I4).type(ET_R8);
  VexaType* fp = parse_type(f.bytes, &o.error);
  ASSERT_NE(fp, nullptr);
  ASSERT_EQ(fp->type, VEXA_TYPE_FNPTR);
  EXPECT_EQ(fp->data.method->call_convention, VEXA_CALL_C);
  EXPECT_EQ(fp->data.method->params[0]->type, VEXA_TYPE_R8);

  // A MethodSpec instantiation has no return type: read as a method
  // signature, on its own or as a function pointer's, it is a bad image.
  SigBuilder ms;
  ms.method_spec(2).type(ET_I4).type(ET_STRING);
  Owned spec;
  EXPECT_EQ(parse_sig(ms.bytes, &spec.error), nullptr);
  EXPECT_EQ(vexa_error_get_error_code(&spec.error), VEXA_ERROR_BAD_IMAGE);
  // Searched for and not compared whole, because only this part of the message is fixed by the
  // test.
  EXPECT_NE(spec.message().find("calling convention of a generic instantiation"), std::string::npos) << spec.message();
  SigBuilder fms;
  fms.fnptr().method_spec(1).type(ET_I4);
  Owned spec_ptr;
  EXPECT_EQ(parse_type(fms.bytes, &spec_ptr.error), nullptr);
  EXPECT_EQ(vexa_error_get_error_code(&spec_ptr.error), VEXA_ERROR_BAD_IMAGE);
}

// sentinelpos is the index of the first variable argument, which is also the number of fixed ones.
TEST(SignatureMethods, VarargSentinels) {
  Owned o;
  SigBuilder s;
  s.method(CC_VARARG, 4).type(ET_VOID).type(ET_I4).type(ET_I4).sentinel().type(ET_R8).type(ET_STRING);
  VexaMethodSignature* sig = parse_sig(s.bytes, &o.error);
  ASSERT_NE(sig, nullptr) << o.message();
  // Two int32 parameters come before the sentinel, so the variable part starts at index 2. The
  // sentinel itself is not counted among the four parameters.
  EXPECT_EQ(sig->sentinelpos, 2);

  SigBuilder none;
  none.method(CC_VARARG, 2).type(ET_VOID).type(ET_I4).type(ET_I4);
  VexaMethodSignature* n = parse_sig(none.bytes, &o.error);
  ASSERT_NE(n, nullptr);
  // Without a sentinel the position equals param_count: all parameters are fixed and the variable
  // part is empty.
  EXPECT_EQ(n->sentinelpos, 2);

  struct {
    Bytes blob;
    // Non-zero marks the blob as a MethodDef's signature. The first case has the shape of a valid
    // call site and is refused only because of this flag.
    int def;
    const char* message;
  } bad[] = {
      {SigBuilder().method(CC_VARARG, 2).type(ET_VOID).type(ET_I4).sentinel().type(ET_I4).take(), 1,
       "Found sentinel for methoddef or no vararg"},
      {SigBuilder().method(CC_DEFAULT, 2).type(ET_VOID).type(ET_I4).sentinel().type(ET_I4).take(), 0,
       "Found sentinel for methoddef or no vararg"},
      {SigBuilder().method(CC_VARARG, 3).type(ET_VOID).sentinel().type(ET_I4).sentinel().type(ET_I4).type(ET_I4).take(),
       0, "Found sentinel twice in the same signature."},
  };
  for (auto& b : bad) {
    Owned ob;
    EXPECT_EQ(parse_sig(b.blob, &ob.error, b.def), nullptr);
    EXPECT_EQ(ob.message(), b.message);
  }
  // A vararg MethodDef signature always gets sentinelpos = param_count.
  Owned od;
  VexaMethodSignature* def = parse_sig(SigBuilder().method(CC_VARARG, 1).type(ET_VOID).type(ET_I4).take(), &od.error, 1);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->sentinelpos, 1);
}

// For the unmanaged convention the real one is named by modifiers on the return type, so the
// parser has to resolve their classes before it can fill in call_convention.
TEST(SignatureMethods, UnmanagedCallConvModifiers) {
  struct {
    std::vector<uint32_t> mods;  // modopts in blob order (outermost first)
    // For {Stdcall, Cdecl} cell 0 is Cdecl and is visited first, then Stdcall replaces it.
    // Suppressing the GC transition is a separate flag and leaves the convention alone; IsConst
    // names no convention, so UNMANAGED stays.
    uint32_t expected_cc;
    bool suppress;
  } cases[] = {
      {{kCallConvStdcall}, VEXA_CALL_STDCALL, false},
      {{kCallConvSuppress, kCallConvCdecl}, VEXA_CALL_C, true},
      // Cells are visited from the one nearest the return type outwards; the last wins.
      {{kCallConvStdcall, kCallConvCdecl}, VEXA_CALL_STDCALL, false},
      {{kModA}, VEXA_CALL_UNMANAGED, false},
  };
  for (auto& c : cases) {
    SigBuilder s;
    s.method(CC_UNMANAGED, 0);
    for (uint32_t m : c.mods) s.modopt(m);
    s.type(ET_VOID);
    Owned o;
    VexaMethodSignature* sig = parse_sig(s.bytes, &o.error);
    ASSERT_NE(sig, nullptr) << o.message();
    EXPECT_EQ(sig->call_convention, c.expected_cc);
    EXPECT_EQ(sig->suppress_gc_transition, c.suppress ? 1u : 0u);
  }
  // A modifier that cannot be resolved fails the parse.
  SigBuilder s;
  // Row 0x99 lies far beyond 0x26, the last type reference add_classes adds. The failure must not
  // be passed over as a modifier that names no convention.
  s.method(CC_UNMANAGED, 0).modopt(0x01000099).type(ET_VOID);
  Owned o;
  EXPECT_EQ(parse_sig(s.bytes, &o.error), nullptr);
  EXPECT_FALSE(is_ok(&o.error));
}

TEST(SignatureMethods, ParameterAttributesComeFromParamRows) {
  // Method row 1 of the fixture image has no Param rows.
  EXPECT_EQ(vexa_metadata_get_param_attrs(env().image, 1, 3), nullptr);
  // Absence shows in three ways: a null attribute array, false here, and 0 as the first Param row,
  // which cannot be a real row because metadata rows count from 1.
  EXPECT_FALSE(vexa_metadata_method_has_param_attrs(env().image, 1));
  uint32_t end = 7;
  EXPECT_EQ(vexa_metadata_get_method_params(env().image, 1, &end), 0u);
}

TEST(SignatureBlobs, StandAloneSignaturesAndTypeSpecs) {
  Env& e = env();
  Owned o;
  // The second signature env() adds: vararg with one int32 and no sentinel, hence position 1
  // below.
  VexaMethodSignature* vararg = vexa_metadata_parse_signature_checked(e.image, 0x11000002, &o.error);
  ASSERT_NE(vararg, nullptr) << o.message();
  EXPECT_EQ(vararg->call_convention, VEXA_CALL_VARARG);
  EXPECT_EQ(vararg->sentinelpos, 1);
  Owned o2;
  // env() adds only three stand-alone signatures, so row 9 is past the end of the table.
  EXPECT_EQ(vexa_metadata_parse_signature_checked(e.image, 0x11000009, &o2.error), nullptr);
  EXPECT_EQ(vexa_error_get_error_code(&o2.error), VEXA_ERROR_BAD_IMAGE);

  VexaType* t1 = vexa_type_create_from_typespec_checked(e.image, 0x1B000001, &o.error);
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(t1->type, VEXA_TYPE_SZARRAY);
  // The second request must return the very same record, which shows that it came from the cache
  // and not from a second parse.
  EXPECT_EQ(vexa_type_create_from_typespec_checked(e.image, 0x1B000001, &o.error), t1);
  Owned o3;
  EXPECT_EQ(vexa_type_create_from_typespec_checked(e.image, 0x1B000003, &o3.error), nullptr);
  EXPECT_FALSE(is_ok(&o3.error));
  Owned o4;
  EXPECT_EQ(vexa_type_create_from_typespec_checked(e.image, 0x1B000003, &o4.error), nullptr);  // not cached

  // Two threads asking for the same TypeSpec get one record.
  VexaType* seen[2] = {};
  std::thread a([&] {
    // The registration is kept per thread, and env() did it only for the thread that called it.
    // These threads use the captured reference and never call env(), so they must register before
    // touching the lock-free tables.
    register_thread();
    VexaError err;
    seen[0] = vexa_type_create_from_typespec_checked(e.image, 0x1B000002, &err);
  });
  std::thread b([&] {
    register_thread();
    VexaError err;
    seen[1] = vexa_type_create_from_typespec_checked(e.image, 0x1B000002, &err);
  });
  // Both joins come before the first read of seen, which is what makes the unsynchronised writes
  // visible here. No other test in this file asks for this TypeSpec, so the threads can meet on an
  // entry not yet cached.
  a.join();
  b.join();
  ASSERT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[0]->type, VEXA_TYPE_PTR);
}

TEST(SignatureBlobs, HostileCountsAndNestingFailCleanly) {
  // A few bytes can claim a huge count: 0xDF 0xFF 0xFF 0xFF is the compressed form of 0x1FFFFFFF,
  // or 536,870,911. Such input has to end as a bad image, not as an allocation of that size.
  std::vector<Bytes> blobs = {
      {},                                             // empty
      {0x1D},                                         // SZARRAY without element
      {0x14, 0x08, 0x00},                             // rank 0
      {0x14, 0x08, 0x80, 0x01},                       // rank 256 does not fit 8 bits
      {0x14, 0x08, 0x02, 0xC0, 0x00, 0xFF, 0xFF},     // 16M sizes in 3 bytes
      {0x14, 0x08, 0x02, 0x00, 0x9F, 0xFF},           // numlobounds beyond the bytes
      {0x15, 0x12, 0x48, 0xDF, 0xFF, 0xFF, 0xFF},     // 500M generic arguments
      {0x17},                                         // unassigned element type
      {0x10},                                         // BYREF alone
      {0x00},                                         // END
      {0x21},                                         // INTERNAL
  };
  for (size_t i = 0; i < blobs.size(); i++) {
    Owned o;
    EXPECT_EQ(parse_type(blobs[i], &o.error, true), nullptr) << i;
    EXPECT_EQ(vexa_error_get_error_code(&o.error), VEXA_ERROR_BAD_IMAGE) << i;
  }
  Owned ot;
  EXPECT_EQ(parse_type({0x17}, &ot.error), nullptr);
  // rfind with position 0 tests for a prefix; the name of the image follows and is left out of the
  // check.
  EXPECT_EQ(ot.message().rfind("type 0x17 not handled in do_vexa_metadata_parse_type on image ", 0), 0u) << ot.message();

  // Deep nesting: 200 pointers.
  Bytes deep(200, 0x0F);
  // The final int32 makes the blob complete, so only its depth can be the reason for the refusal.
  // The 100 levels below must still parse, which puts the limit somewhere from 100 to 199
  // pointers.
  deep.push_back(0x08);
  Owned od;
  EXPECT_EQ(parse_type(deep, &od.error, true), nullptr);
  EXPECT_EQ(vexa_error_get_error_code(&od.error), VEXA_ERROR_BAD_IMAGE);
  Bytes ok(100, 0x0F);
  ok.push_back(0x08);
  Owned ok_error;
  VexaType* t = parse_type(ok, &ok_error.error, true);
  ASSERT_NE(t, nullptr);
  vexa_metadata_free_type(t);

  // Method signatures with counts larger than the bytes that follow.
  std::vector<Bytes> sigs = {
      {0x00, 0xDF, 0xFF, 0xFF, 0xFF, 0x01},  // huge parameter count
      {0x10, 0xC1, 0x00, 0x00, 0x00, 0x01},  // generic count above 16 bits
      {0x05, 0xC0, 0x00, 0x80, 0x00, 0x01},  // vararg count above 0x7FFF
      {0x00, 0x02, 0x01, 0x08},              // two parameters, one present
  };
  // In the third blob 0xC0 0x00 0x80 0x00 decodes to 0x8000, or 32,768, one more than 0x7FFF. The
  // last one ends after a void return type and a single int32. Only a failure is asked for here,
  // not a particular error code.
  for (size_t i = 0; i < sigs.size(); i++) {
    Owned o;
    EXPECT_EQ(parse_sig(sigs[i], &o.error), nullptr) << i;
    EXPECT_FALSE(is_ok(&o.error)) << i;
  }
}

// Deterministic mutations of valid blobs: every single-byte change to a few
// interesting values, every truncation, and pseudo-random multi-byte edits.
TEST(SignatureFuzz, MutatedBlobsNeverCrash) {
  Env& e = env();
  VexaGenericContainer* dict = vexa_class_get_generic_container(e.dict);
  // The seeds are chosen to reach different parser paths between them: sentinels, nested function
  // pointers, array shapes, modifiers and nested generic instances.
  std::vector<Bytes> seeds = {
      SigBuilder().method(CC_HASTHIS, 3).type(ET_VOID).class_(kFooClass).byref().value_type(kBarStruct).szarray().type(ET_STRING).take(),
      SigBuilder().method(CC_VARARG, 3).type(ET_I4).type(ET_I4).sentinel().ptr().type(ET_VOID).type(ET_R8).take(),
      SigBuilder().method(CC_UNMANAGED, 1).modopt(kCallConvStdcall).type(ET_VOID).fnptr().method(CC_C, 1).type(ET_I4).type(ET_U8).take(),
      SigBuilder().method(CC_DEFAULT, 2, 2).generic_inst(false, kDictGtd, 2).mvar(0).var(1).type(ET_VOID).array().type(ET_I4).array_shape(3, {2, 3}, {-1, 0, 7}).take(),
      SigBuilder().method(CC_DEFAULT, 1).modreq(kModA).modopt(kModB).byref().pinned().type(ET_I4).generic_inst(true, kPairGtd, 2).type(ET_I4).generic_inst(false, kListGtd, 1).type(ET_STRING).take(),
  };
  // Each position of each seed takes these 17 values in turn, so a seed of n bytes adds 17n blobs.
  const uint8_t interesting[] = {0x00, 0x01, 0x0F, 0x10, 0x14, 0x15, 0x1B, 0x1D, 0x1F, 0x20, 0x41, 0x45, 0x7F, 0x80, 0xBF, 0xC0, 0xFF};
  // Two method parameters and Dict`2 as parent, so the seeds' mvar(0) and var(1) resolve when this
  // container is used.
  VexaGenericContainer method{};
  VexaGenericParam mparams[2]{};
  method.is_method = 1;
  method.type_argc = 2;
  method.type_params = mparams;
  method.parent = dict;
  int parsed = 0, rejected = 0;
  auto run = [&](const Bytes& b) {
    // Each blob runs twice, without a container (anonymous parameters) and with one (index
    // checks). The cast gives both list elements the same pointer type, which the braced list
    // needs.
    for (VexaGenericContainer* c : {(VexaGenericContainer*)nullptr, &method}) {
      Owned o;
      VexaMethodSignature* s = parse_sig(b, &o.error, 0, c);
      if (s) parsed++;
      else {
        rejected++;
        // A mutation may happen to be valid, so neither outcome is wrong in itself. What must hold
        // is that a null result comes with an error set.
        EXPECT_FALSE(is_ok(&o.error));
      }
      Owned ot;
      // Drops the convention byte so the type parser starts at different bytes than the signature
      // parser did. The check for empty is needed because begin() + 1 would lie past the end.
      VexaType* t = parse_type(b.empty() ? b : Bytes(b.begin() + 1, b.end()), &ot.error, true, 0, c);
      if (t) vexa_metadata_free_type(t);
      else EXPECT_FALSE(is_ok(&ot.error));
    }
  };
  // A fixed start value makes a failure repeatable. The state carries over from seed to seed, so
  // adding or reordering seeds changes the random edits of those that follow.
  uint32_t rng = 12345;
  for (const Bytes& seed : seeds) {
    run(seed);
    // Lengths run from 0 to one less than the full size, so the empty blob is included.
    for (size_t len = 0; len < seed.size(); len++) run(Bytes(seed.begin(), seed.begin() + len));
    for (size_t i = 0; i < seed.size(); i++)
      for (uint8_t v : interesting) {
        // A fresh copy for each value keeps the change to a single byte.
        Bytes m = seed;
        m[i] = v;
        run(m);
      }
    for (int k = 0; k < 300; k++) {
      Bytes m = seed;
      for (int edits = 0; edits < 3; edits++) {
        rng = rng * 1103515245 + 12345;
        // Takes the position from bit 8 upwards and the value from bits 20 to 27, because the
        // lowest bits of such a generator repeat after short periods. Edits may hit the same byte,
        // so a blob differs from its seed in at most three places.
        m[(rng >> 8) % m.size()] = (uint8_t)(rng >> 20);
      }
      run(m);
    }
  }
  // Guards against an empty run: if all blobs were refused, or none, the mutations would no longer
  // be exercising both paths.
  EXPECT_GT(parsed, 0);
  EXPECT_GT(rejected, 0);
}

}  // namespace
