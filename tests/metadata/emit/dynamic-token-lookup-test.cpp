// Tokens of a dynamic image resolved through its registry: each kind of
// registered object to its runtime item and handle class, and tokens with
// nothing behind them as errors (emitted IL can carry any token).
#include <string>

#include "emit-fixture.h"
#include "metadata/reflection/builder-tokens.h"
#include "metadata/reflection/dynamic-token-lookup.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"

namespace {

using emit_test::EmitTest;

// Each test gets a token for an object, resolves it through lookup(), and compares both the
// returned item and the handle class. lookup() leaves its side results in handle_class_ and
// last_error_, so these describe the latest call only and must be read before the next one.
class TokenLookup : public EmitTest {
 protected:
  // The handle class is reset to null first, so a class left by an earlier lookup cannot satisfy a
  // later expectation. An empty last_error_ means success. Passing valid as true changes the
  // failure text, not the null result.
  void* lookup(uint32_t token, bool valid = false) {
    VexaError error;
    handle_class_ = nullptr;
    void* item = vexa_reflection_lookup_dynamic_token(&image_->image, token, valid, &handle_class_, nullptr, &error);
    last_error_ = is_ok(&error) ? "" : emit_test::error_text(&error);
    return item;
  }
  uint32_t token(VexaObjectHandle obj) {
    VexaError error;
    uint32_t t = (uint32_t)ves_icall_ModuleBuilder_getToken(module_, obj, false, &error);
    EXPECT_TRUE(is_ok(&error));
    return t;
  }
  VexaClass* handle_class_ = nullptr;
  std::string last_error_;
};

TEST_F(TokenLookup, TokensWithNothingBehindThemAreErrors) {
  EXPECT_EQ(lookup(0x0A000005), nullptr);
  EXPECT_EQ(last_error_, "error: Could not find dynamic token 0x0a000005");
  // The same unregistered token with valid set: the message now says "required".
  EXPECT_EQ(lookup(0x0A000005, true), nullptr);
  EXPECT_NE(last_error_.find("Could not find required dynamic token 0x0a000005"), std::string::npos) << last_error_;
  VexaError error;
  // A field builder stands for its field only once its type is created.
  ves_icall_ModuleBuilder_RegisterToken(module_, emit_object("RuntimeFieldBuilder"), 0x04000001, &error);
  // The token is found this time, but its object cannot be turned into a field yet, so the error
  // differs from the one for an unknown token.
  EXPECT_EQ(lookup(0x04000001), nullptr);
  EXPECT_EQ(last_error_, "error: The builder's type has not been created");
  ves_icall_ModuleBuilder_RegisterToken(module_, emit_object("RuntimePropertyBuilder"), 0x17000001, &error);
  EXPECT_EQ(lookup(0x17000001), nullptr);
  EXPECT_EQ(last_error_, "error: Tokens of RuntimePropertyBuilder objects are not resolved");
}

TEST_F(TokenLookup, RegisteredObjectsResolveToTheirItems) {
  VexaError error;
  // Two equal strings give the one interned string.
  uint32_t s1 = (uint32_t)ves_icall_ModuleBuilder_getUSIndex(module_, vexa_handle_new(str("hello"), nullptr), &error);
  uint32_t s2 = (uint32_t)ves_icall_ModuleBuilder_getUSIndex(module_, vexa_handle_new(str("hello"), nullptr), &error);
  // The first item is kept so that the second token can be checked by pointer: another string
  // object with the same text would fail.
  void* first = lookup(s1);
  EXPECT_EQ(obj_test::text(static_cast<VexaObject*>(first)), "hello");
  EXPECT_EQ(lookup(s2), first);
  EXPECT_EQ(handle_class_, vexa_defaults.string_class);

  VexaClass* outer = emit_test::klass("Emit.Outer");
  // The registered object is the reflection object, while the item that comes back is the runtime
  // class itself.
  EXPECT_EQ(lookup(token(type_object(outer))), outer);
  EXPECT_EQ(handle_class_, vexa_defaults.typehandle_class);

  VexaMethod* plain = emit_test::method("Emit.Outer", "Outer:Plain()");
  EXPECT_EQ(lookup(token(vexa_method_get_object_handle(plain, nullptr, &error))), plain);
  EXPECT_EQ(handle_class_, vexa_defaults.methodhandle_class);

  VexaClass* matrix = vexa_class_create_array(vexa_defaults.int32_class, 2);
  VexaObjectHandle am = emit_object("VexaArrayMethod");
  // The record is filled by hand and must be complete before lookup() builds the method from it:
  // parent gives the array class, parameters the signature.
  auto* rec = reinterpret_cast<VexaReflectionArrayMethod*>(*am);
  rec->parent = *type_object(matrix);
  // One int index for each of the two dimensions of the array.
  rec->parameters = types({*type_object(vexa_defaults.int32_class), *type_object(vexa_defaults.int32_class)});
  rec->name = reinterpret_cast<VexaString*>(str("Get"));
  auto* get = static_cast<VexaMethod*>(lookup(token(am)));
  // Fatal on null, because the next checks read through the pointer.
  ASSERT_NE(get, nullptr) << last_error_;
  EXPECT_STREQ(get->name, "Get");
  EXPECT_EQ(get->klass, matrix);
}

TEST_F(TokenLookup, SignatureHelpersBecomeStandAloneSignatures) {
  // The flags in call_conv and the unmanaged value act together. In the last row 0x60 is 0x20
  // (hasthis) plus 0x40 (explicit_this), and the unmanaged value 3 gives both pinvoke and the
  // stdcall convention. In the rows where it is 0, the convention comes from call_conv, as 0x02
  // gives vararg.
  struct Case {
    int32_t call_conv;
    int32_t unmanaged;
    uint32_t convention;
    bool pinvoke, hasthis, explicit_this;
  } cases[] = {
      {0x00, 0, VEXA_CALL_DEFAULT, false, false, false},
      {0x02, 0, VEXA_CALL_VARARG, false, false, false},
      {0x20, 1, VEXA_CALL_DEFAULT, true, true, false},
      {0x60, 3, VEXA_CALL_STDCALL, true, true, true},
  };
  for (const Case& c : cases) {
    VexaObjectHandle helper = emit_object("SignatureHelper");
    auto* rec = reinterpret_cast<VexaReflectionSigHelper*>(*helper);
    rec->arguments = types({*type_object(vexa_defaults.int32_class), *type_object(vexa_defaults.string_class)});
    rec->return_type = *type_object(vexa_defaults.int64_class);
    rec->call_conv = c.call_conv;
    rec->unmanaged_call_conv = c.unmanaged;
    auto* sig = static_cast<VexaMethodSignature*>(lookup(token(helper)));
    ASSERT_NE(sig, nullptr) << last_error_;
    EXPECT_EQ(sig->call_convention, c.convention) << c.call_conv;
    EXPECT_EQ((bool)sig->pinvoke, c.pinvoke) << c.call_conv;
    EXPECT_EQ((bool)sig->hasthis, c.hasthis) << c.call_conv;
    EXPECT_EQ((bool)sig->explicit_this, c.explicit_this) << c.call_conv;
    // The implicit this is not counted: the 0x20 and 0x60 rows also have two parameters.
    ASSERT_EQ(sig->param_count, 2);
    EXPECT_EQ(sig->params[1]->type, VEXA_TYPE_STRING);
    EXPECT_EQ(sig->ret, &vexa_defaults.int64_class->byval_arg);
    // A stand-alone signature has no handle class, so the null set by lookup() stays.
    EXPECT_EQ(handle_class_, nullptr);
  }
}

}  // namespace

namespace {

// The type system's own token calls reach the registry of a dynamic image.
TEST_F(TokenLookup, TypeSystemLookupsOfDynamicImagesUseTheRegistry) {
  VexaClass* outer = emit_test::klass("Emit.Outer");
  uint32_t type_token = token(type_object(outer));
  VexaError error;
  EXPECT_EQ(vexa_class_get_checked(&image_->image, type_token, &error), outer);
  EXPECT_TRUE(is_ok(&error));

  VexaClass* handle_class = nullptr;
  // The result is the type inside the class record, not the class pointer that
  // vexa_class_get_checked gives for the same token.
  EXPECT_EQ(vexa_ldtoken_checked(&image_->image, type_token, &handle_class, nullptr, &error), &outer->byval_arg);
  EXPECT_EQ(handle_class, vexa_defaults.typehandle_class);

  // Nothing is registered under this number, and the text is the one lookup() gives with valid
  // set.
  EXPECT_EQ(vexa_class_get_checked(&image_->image, 0x01000077, &error), nullptr);
  std::string text = emit_test::error_text(&error);
  EXPECT_NE(text.find("Could not find required dynamic token 0x01000077"), std::string::npos) << text;
  // Here the token is registered, but to a string, so the failure comes from the kind of item and
  // not from a missing entry.
  vexa_dynamic_image_register_token(image_, 0x01000078, vexa_handle_new(str("not a type"), nullptr),
                                    VEXA_DYN_IMAGE_TOK_NEW);
  EXPECT_EQ(vexa_class_get_checked(&image_->image, 0x01000078, &error), nullptr);
  EXPECT_EQ(emit_test::error_text(&error), "error: Token 0x01000078 of a dynamic image names no type");
}

}  // namespace
