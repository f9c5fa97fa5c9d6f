// The platform-invoke wrappers' IL: one golden per family of conversions
// (scalars called at a known address; bools in their three native forms with
// the last error kept; strings in both encodings, an [out] and an in-out
// reference and a result; as-any, chars and pointers; no GC transition;
// structures, classes, delegates, StringBuilders and arrays), the
// refusals that become throws when the wrapper runs, and the same method
// without runtime marshalling.
#include <tuple>
#include <vector>

#include "il-golden.h"
#include "marshal-fixture.h"
#include "metadata/marshal/marshal-emitters.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/marshal/pinvoke-wrapper.h"
#include "metadata/types/method-queries.h"

namespace {

using namespace marshal_test;

VexaMethod* import(const char* file, const char* klass, const char* name) {
  VexaClass* k = ts_test::find(ts_test::test_fixture(file), klass);
  EXPECT_NE(k, nullptr) << klass;
  VexaMethod* m = k ? vexa_class_get_method_from_name(k, name, -1) : nullptr;
  EXPECT_NE(m, nullptr) << name;
  return m;
}

VexaMethod* wrapper(const char* name) {
  corlib();
  return vexa_marshal_get_native_wrapper(import("PInvokeWrappers.dll", "Imports.Calls", name), 1, 0);
}

std::string il(const char* name) { return il_golden::render(wrapper(name)); }

TEST(PInvokeWrappers, MatchTheirGolden) {
  std::string text = il("Scalars") + "\n" + il("Bools") + "\n" + il("Strings") + "\n" + il("Others") + "\n" +
                     il("Quick");
  EXPECT_EQ(il_golden::compare_with_file(std::string(MARSHAL_GOLDEN_DIR) + "/pinvoke.golden", text), "");
}

// Structures (blittable by value and result, converted by reference, by
// value and as the result),
// formatted classes (by value and replaced by reference), delegates and
// StringBuilders, arrays (in place, of strings, of converted structures).
TEST(PInvokeWrappers, ObjectConversionsMatchTheirGolden) {
  std::string text = il("Structures") + "\n" + il("NamedResult") + "\n" + il("Classes") + "\n" + il("Delegates") +
                     "\n" + il("Arrays");
  EXPECT_EQ(il_golden::compare_with_file(std::string(MARSHAL_GOLDEN_DIR) + "/pinvoke-objects.golden", text), "");
}

TEST(PInvokeWrappers, AreCachedPerMethodAndCarryTheirMethod) {
  VexaMethod* w = wrapper("Scalars");
  EXPECT_EQ(wrapper("Scalars"), w);
  EXPECT_EQ(vexa_method_wrapper_type(w), VEXA_WRAPPER_MANAGED_TO_NATIVE);
  EXPECT_EQ(vexa_marshal_get_wrapper_info(w)->subtype, WRAPPER_SUBTYPE_PINVOKE);
  EXPECT_EQ(vexa_marshal_method_from_wrapper(w), import("PInvokeWrappers.dll", "Imports.Calls", "Scalars"));
  EXPECT_TRUE(vexa_method_has_bit(w, VEXA_METHOD_SAVE_LMF));
  EXPECT_FALSE(w->signature.load()->pinvoke);
}

// What a wrapper does instead of calling, by the text of its throw.
TEST(PInvokeWrappers, RefusalsThrowWhenTheWrapperRuns) {
  struct Case {
    const char* method;
    const char* text;
  } cases[] = {
      {"CustomInt", "\"custom marshalling of type 8 is currently not supported\""},
      {"CustomNoType", "\"Missing ICustomMarshaler type\""},
      {"Both", "\"Method canot be marked with both  DllImportAttribute and UnmanagedCallersOnlyAttribute\""},
      {"ByValRefStr", "\"VBByRefStr marshalling requires a ref parameter.\""},
  };
  for (const Case& c : cases) {
    std::string text = il(c.method);
    EXPECT_NE(text.find(c.text), std::string::npos) << c.method << "\n" << text;
    EXPECT_NE(text.find(": throw"), std::string::npos) << c.method;
  }
  // The custom-marshaler refusals are the whole body: nothing is called.
  EXPECT_EQ(il("CustomInt").find("calli"), std::string::npos);
  // BSTR strings are converted, not refused; so is a structure result larger
  // in native form, read whole.
  EXPECT_EQ(il("BstrText").find(": throw"), std::string::npos);
  EXPECT_EQ(il("Structure").find(": throw"), std::string::npos) << il("Structure");
}

TEST(PInvokeWrappers, EnumsCrossAsTheirIntegers) {
  std::string text = il("Colors");
  EXPECT_EQ(text.find(": throw"), std::string::npos) << text;
  EXPECT_NE(text.find("calli     sig (Imports.Color)"), std::string::npos) << text;
}

TEST(PInvokeWrappers, WithoutRuntimeMarshallingOnlyUnchangedTypesPass) {
  corlib();
  auto get = [](const char* name) {
    return il_golden::render(
        vexa_marshal_get_native_wrapper(import("NoMarshalling.dll", "Exec.Imports", name), 1, 0));
  };
  EXPECT_EQ(get("Pass").find(": throw"), std::string::npos) << get("Pass");
  std::string refused = get("Refused");
  EXPECT_NE(refused.find("\"Error marshalling return value: Cannot marshal managed types when the runtime marshalling "
                         "system is disabled.\""),
            std::string::npos)
      << refused;
  EXPECT_NE(refused.find("\"Error marshalling parameter #1: Cannot marshal managed references when the runtime "
                         "marshalling system is disabled.\""),
            std::string::npos)
      << refused;
  EXPECT_NE(get("LastError").find(
                "\"Setting SetLastError=true is not supported when runtime marshalling is disabled.\""),
            std::string::npos);
}

// What the call planner classifies for a structure passed to native code:
// each scalar at its native offset, in its native width (a bool as 4 bytes,
// a string as a pointer).
TEST(PInvokeWrappers, NativeFlatFieldsFollowTheNativeLayout) {
  corlib();
  struct Expected {
    const char* klass;
    std::vector<std::tuple<int, uint32_t, uint32_t>> fields;  // element type, size, offset
  } cases[] = {
      {"Imports.Named", {{VEXA_TYPE_I, 8, 0}, {VEXA_TYPE_I4, 4, 8}}},
      {"Imports.Flags", {{VEXA_TYPE_I4, 4, 0}, {VEXA_TYPE_I4, 4, 4}, {VEXA_TYPE_I4, 4, 8}}},
      {"Imports.Pair", {{VEXA_TYPE_I4, 4, 0}, {VEXA_TYPE_I4, 4, 4}}},
  };
  for (const Expected& c : cases) {
    VexaClass* klass = ts_test::find(ts_test::test_fixture("PInvokeWrappers.dll"), c.klass);
    ASSERT_NE(klass, nullptr) << c.klass;
    VexaNativeFlatField fields[8];
    int32_t n = vexa_marshal_native_flat_fields(klass, fields, 8);
    std::vector<std::tuple<int, uint32_t, uint32_t>> got;
    for (int32_t i = 0; i < n && i < 8; i++)
      got.emplace_back((int)fields[i].type->type, fields[i].size, fields[i].offset);
    EXPECT_EQ(got, c.fields) << c.klass;
  }
}

int native_a(int x) { return x; }
int native_b(int x) { return x; }

// A foreign function pointer gets one wrapper per (signature, pointer), named
// after the pointer; `calli` through a signature gets one per signature that
// takes the pointer first.
TEST(PInvokeWrappers, NativeFunctionWrappersArePerSignatureAndPointer) {
  corlib();
  VexaMethod* scalars = import("PInvokeWrappers.dll", "Imports.Calls", "Scalars");
  VexaImage* image = scalars->klass->image;
  VexaMethodSignature* sig = vexa_method_signature(scalars);
  void* a = reinterpret_cast<void*>(&native_a);
  void* b = reinterpret_cast<void*>(&native_b);
  VexaMethod* wa = vexa_marshal_get_native_func_wrapper(image, sig, nullptr, nullptr, a);
  EXPECT_EQ(vexa_marshal_get_native_func_wrapper(image, vexa_metadata_signature_dup_full(image, sig), nullptr, nullptr,
                                                 a),
            wa);
  VexaMethod* wb = vexa_marshal_get_native_func_wrapper(image, sig, nullptr, nullptr, b);
  EXPECT_NE(wb, wa);
  char* name = vexaeg_g_strdup_printf("wrapper_native_%p", b);
  EXPECT_STREQ(wb->name, name);
  vexaeg_g_free(name);
  EXPECT_EQ(vexa_marshal_get_wrapper_info(wa)->subtype, WRAPPER_SUBTYPE_NATIVE_FUNC);
  EXPECT_NE(il_golden::render(wa).find("vexa_ldptr <ptr>"), std::string::npos);

  VexaMethod* indirect = vexa_marshal_get_native_func_wrapper_indirect(scalars->klass, sig, 0);
  EXPECT_EQ(vexa_marshal_get_native_func_wrapper_indirect(scalars->klass, sig, 0), indirect);
  EXPECT_EQ(vexa_marshal_get_wrapper_info(indirect)->subtype, WRAPPER_SUBTYPE_NATIVE_FUNC_INDIRECT);
  VexaMethodSignature* wsig = indirect->signature.load();
  ASSERT_EQ(wsig->param_count, sig->param_count + 1);
  EXPECT_EQ(wsig->params[0]->type, VEXA_TYPE_I);
  EXPECT_FALSE(wsig->pinvoke);
  // The pointer is argument 0; the interruption check is left out.
  std::string text = il_golden::render(indirect);
  EXPECT_NE(text.find("ldarg.0   \nIL_"), std::string::npos);
  EXPECT_EQ(text.find("vexa_icall 257"), std::string::npos) << text;
}

// The string choosers: the marshalling descriptor's type decides, else the character set.
TEST(PInvokeWrappers, StringConversionsFollowTheDescriptorThenTheCharacterSet) {
  VexaMethodPInvoke ansi{}, unicode{}, automatic{};
  ansi.piflags = 0x2;
  unicode.piflags = 0x4;
  automatic.piflags = 0x6;
  VexaMarshalSpec lpwstr{}, utf8{}, array_of_lpwstr{}, bad{};
  lpwstr.native = VEXA_NATIVE_LPWSTR;
  utf8.native = VEXA_NATIVE_UTF8STR;
  array_of_lpwstr.native = VEXA_NATIVE_LPARRAY;
  array_of_lpwstr.data.array_data.elem_type = VEXA_NATIVE_LPWSTR;
  bad.native = VEXA_NATIVE_I4;
  struct Case {
    VexaMethodPInvoke* piinfo;
    VexaMarshalSpec* spec;
    VexaMarshalConv to_ptr;
    VexaMarshalConv to_string;
    bool need_free;
  } cases[] = {
      {nullptr, nullptr, VEXA_MARSHAL_CONV_STR_LPSTR, VEXA_MARSHAL_CONV_LPSTR_STR, true},
      {&ansi, nullptr, VEXA_MARSHAL_CONV_STR_LPSTR, VEXA_MARSHAL_CONV_LPSTR_STR, true},
      {&unicode, nullptr, VEXA_MARSHAL_CONV_STR_LPWSTR, VEXA_MARSHAL_CONV_LPWSTR_STR, false},
      {&automatic, nullptr, VEXA_MARSHAL_CONV_STR_LPSTR, VEXA_MARSHAL_CONV_LPSTR_STR, true},
      {&ansi, &lpwstr, VEXA_MARSHAL_CONV_STR_LPWSTR, VEXA_MARSHAL_CONV_LPWSTR_STR, false},
      {&unicode, &utf8, VEXA_MARSHAL_CONV_STR_UTF8STR, VEXA_MARSHAL_CONV_UTF8STR_STR, true},
      {&ansi, &array_of_lpwstr, VEXA_MARSHAL_CONV_STR_LPWSTR, VEXA_MARSHAL_CONV_LPWSTR_STR, false},
      {&ansi, &bad, VEXA_MARSHAL_CONV_INVALID, VEXA_MARSHAL_CONV_INVALID, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "piflags " << (c.piinfo ? c.piinfo->piflags : -1) << " spec "
                                    << (c.spec ? (int)c.spec->native : -1));
    EXPECT_EQ(vexa_marshal_get_string_to_ptr_conv(c.piinfo, c.spec), c.to_ptr);
    bool need_free = false;
    EXPECT_EQ(vexa_marshal_get_ptr_to_string_conv(c.piinfo, c.spec, &need_free), c.to_string);
    EXPECT_EQ(need_free, c.need_free);
  }
  EXPECT_FALSE(vexa_pinvoke_is_unicode(&automatic));
}

// The conventions UnmanagedCallConvAttribute names: the wrapper's signature
// (the one of the native call) takes each CallConvs element in turn, unless
// a modifier of the return type named one already;
// CallConvSuppressGCTransition leaves out the transition calls; a damaged
// value counts as no attribute.
TEST(PInvokeWrappers, UnmanagedCallConvNamesTheConvention) {
  struct Case {
    const char* method;
    uint32_t call_convention;
    bool transition;
  } cases[] = {
      {"ConvPair", VEXA_CALL_STDCALL, true},
      {"ConvQuick", VEXA_CALL_DEFAULT, false},
      {"ConvModopt", VEXA_CALL_C, true},
      {"ConvDamaged", VEXA_CALL_DEFAULT, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    VexaMethod* w = wrapper(c.method);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(vexa_method_signature(w)->call_convention, c.call_convention);
    std::string text = il_golden::render(w);
    EXPECT_EQ(text.find("vexa_get_sp") != std::string::npos, c.transition) << text;
    EXPECT_EQ(text.find(": throw"), std::string::npos) << text;
  }
}

}  // namespace
