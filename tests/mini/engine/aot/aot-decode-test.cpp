// The decoders of an AOT image's blob, over hand-encoded byte strings: each
// encoding kind decodes to what it names, and damaged encodings (truncated,
// out of range, cyclic) fail with an error instead of reading past the blob.
#include "mini/engine/aot/aot-decode.h"

#include <gtest/gtest.h>
#include <string.h>

#include <cmath>
#include <string>
#include <vector>

#include "metadata/image/mempool.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/marshal-wrappers.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "metadata/services/jit-icall-ids.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/engine-fixture.h"
#include "tests/mini/engine/aot/aot-blob-module.h"
#include "tests/mini/engine/aot/aot-image-writer.h"
#include "tests/mini/engine/aot/fake-transition-wrappers.h"

namespace {

using Bytes = std::vector<uint8_t>;
using aot_test::cat;
using aot_test::encode_value;
using aot_test::error_text;

// A module over `blob` whose dependent image 0 is the fixture assembly.
struct FakeModule : aot_test::BlobModule {
  // The base class takes over the bytes and points the module at its own copy, so positions in a
  // test must be computed from fake.blob and not from the table row that supplied the bytes.
  explicit FakeModule(Bytes bytes) : BlobModule(ts_test::fixture("AotFixture.dll"), std::move(bytes), "fake.dylib") {}
};

VexaClass* calc() { return ts_test::find(ts_test::fixture("AotFixture.dll"), "AotFixture.Calc"); }
// The low 24 bits of a token are its row. The tests place this byte straight into blobs as a
// compressed value, which works only while the row is below 0x80, since larger values need a
// longer form.
uint8_t calc_row() { return (uint8_t)(calc()->type_token & 0xffffff); }

// Returns null when the fixture has no such method, so tests assert the result before reading its
// token. The methods are set up first because the loop walks the class's method array.
VexaMethod* answer() {
  VexaClass* klass = calc();
  vexa_class_setup_methods(klass);
  VexaMethod** methods = vexa_class_get_methods(klass);
  for (uint32_t i = 0; i < vexa_class_get_method_count(klass); ++i)
    if (std::string(methods[i]->name) == "Answer") return methods[i];
  return nullptr;
}

// The leading bits of the first byte choose the length. Below 0x80 the byte is the value; 10 in
// the top bits gives two bytes with 14 value bits, so bf ff is 0x3f << 8 | 0xff = 0x3fff; c0 and
// up gives four bytes with 29 value bits; ff is followed by a full 32-bit value.
TEST(AotDecode, CompressedValues) {
  struct Case {
    Bytes bytes;
    bool ok;
    int32_t value;
    size_t length;
  } cases[] = {
      {{0x7f}, true, 0x7f, 1},
      {{0xbf, 0xff}, true, 0x3fff, 2},
      {{0xdf, 0xff, 0xff, 0xff}, true, 0x1fffffff, 4},
      {{0xff, 0xff, 0xff, 0xff, 0xff}, true, -1, 5},
      {{0xe0, 0x00, 0x00, 0x01}, true, 1, 4},  // bit 0x20 of the 4-byte form is ignored
      {{0x80}, false, 0, 0},                   // each longer form cut short
      {{0xc0, 0x00, 0x00}, false, 0, 0},
      {{0xff, 0x00, 0x00, 0x00}, false, 0, 0},
      {{}, false, 0, 0},
  };
  for (const Case& c : cases) {
    int32_t value = 0;
    const uint8_t* end = nullptr;
    const uint8_t* p = c.bytes.data();
    EXPECT_EQ(vexa_aot_decode_value(p, p + c.bytes.size(), &value, &end), c.ok) << c.bytes.size() << " bytes";
    // A refused value has no length or result to compare, so the zeros in those rows are only
    // fillers.
    if (!c.ok) continue;
    EXPECT_EQ(value, c.value);
    EXPECT_EQ((size_t)(end - p), c.length);
  }
  // The writer's encoding round-trips through the reader.
  for (int32_t v : {0, 0x7f, 0x80, 0x3fff, 0x4000, 0x1fffffff, 0x20000000, -1}) {
    // Apart from 0 and -1, the values come in pairs around the limit of each form: 0x7f and 0x80,
    // 0x3fff and 0x4000, 0x1fffffff and 0x20000000. A wrong limit in either the writer or the
    // reader shows up as a changed value.
    Bytes b = encode_value(v);
    int32_t back = 0;
    ASSERT_TRUE(vexa_aot_decode_value(b.data(), b.data() + b.size(), &back, nullptr));
    EXPECT_EQ(back, v);
  }
}

TEST(AotDecode, OffsetTables) {
  const std::vector<uint32_t> offsets = {10, 15, 40, 41, 100, 300, 301};
  // With groups of four, the seven offsets fill group 0 (entries 0 to 3) and part of group 1
  // (entries 4 to 6). Entry 4 therefore checks the step to a new group, and index 8 would be the
  // first entry of a group 2 that does not exist.
  Bytes table = aot_test::offset_table(offsets, 4);
  VexaAotRegion region = {table.data(), table.data() + table.size()};
  for (uint32_t i = 0; i < offsets.size(); ++i) {
    uint32_t off = 0;
    ASSERT_TRUE(vexa_aot_offset_table_lookup(&region, i, &off)) << i;
    EXPECT_EQ(off, offsets[i]) << i;
  }
  uint32_t off = 0;
  EXPECT_FALSE(vexa_aot_offset_table_lookup(&region, 8, &off));  // past the last group
  // Cut inside the header, the index or the deltas of the last entry: refused.
  for (size_t cut : {8u, 16u, 20u, (unsigned)table.size() - 1}) {
    VexaAotRegion shorter = {table.data(), table.data() + cut};
    // Entry 6 is the last one, so its lookup needs the table right up to its final byte. Taking
    // away a single byte must already be enough to refuse it.
    EXPECT_FALSE(vexa_aot_offset_table_lookup(&shorter, 6, &off)) << cut;
  }
  // A group offset pointing past the table.
  Bytes bad = table;
  uint32_t huge = 0x7fffffff;
  // The group offsets start at byte 16, after the header. Entry 0 belongs to the first group, so
  // looking it up has to go through the overwritten offset.
  memcpy(&bad[16], &huge, 4);
  VexaAotRegion bad_region = {bad.data(), bad.data() + bad.size()};
  EXPECT_FALSE(vexa_aot_offset_table_lookup(&bad_region, 0, &off));
}

TEST(AotDecode, ClassReferences) {
  engine_test::runtime_tables();
  VexaClass* klass = calc();
  ASSERT_NE(klass, nullptr);
  const uint8_t row = calc_row();
  struct Case {
    const char* what;
    Bytes blob;
    // Byte 0 is padding, so references start at 1 and the offsets stored by kind 7 count from the
    // start of the blob. In the row that starts at 5, the bytes 7 3 lead to offset 3, where 7 1
    // leads to offset 1, where 1 row names Calc. In the blob 0 7 1, offset 1 leads back to itself.
    size_t start;
    const char* error;  // null: decodes to Calc (or Calc[] with `array`)
    bool array;
  } cases[] = {
      {"kind 1: a TypeDef row of image 0", {0, 1, row}, 1, nullptr, false},
      {"kind 2: row and image index", {0, 2, row, 0}, 1, nullptr, false},
      {"kind 3: a token of the module's image", cat({{0, 3}, encode_value((int32_t)klass->type_token)}), 1, nullptr,
       false},
      {"kind 7 twice: two blob offsets", {0, 1, row, 7, 1, 7, 3}, 5, nullptr, false},
      {"kind 6: an array", {0, 6, 1, 1, row}, 1, nullptr, true},
      {"kind 0", {0, 0}, 1, "Decoding a null class ref: fake.dylib", false},
      {"an unknown kind", {0, 9}, 1, "Invalid klass reftype 9: fake.dylib", false},
      {"kind 2 naming a missing image", {0, 2, row, 5}, 1, "image index 5 out of range", false},
      {"kind 7 pointing at itself", {0, 7, 1}, 1, "is damaged", false},
      {"kind 7 pointing past the blob", {0, 7, 0x40}, 1, "is damaged", false},
      {"kind 1 cut short", {0, 1}, 1, "is damaged", false},
  };
  for (const Case& c : cases) {
    FakeModule fake(c.blob);
    VexaError error;
    error_init(&error);
    const uint8_t* end = nullptr;
    VexaClass* res = decode_klass_ref(&fake.module, fake.blob.data() + c.start, &end, &error);
    if (!c.error) {
      ASSERT_TRUE(is_ok(&error)) << c.what << ": " << error_text(&error);
      ASSERT_NE(res, nullptr) << c.what;
      // For the array row the bytes are the kind, 6, then the rank, 1, then the element's own
      // class reference, so Calc is expected one level down and the rank is checked separately.
      EXPECT_EQ(c.array ? res->element_class : res, klass) << c.what;
      if (c.array) {
        EXPECT_EQ(res->rank, 1) << c.what;
      }
    } else {
      EXPECT_EQ(res, nullptr) << c.what;
      // Only a part of the message is compared. Where a row includes fake.dylib, it also checks
      // that the message names the module that held the bad bytes.
      EXPECT_NE(error_text(&error).find(c.error), std::string::npos) << c.what << ": " << error_text(&error);
    }
    vexa_error_cleanup(&error);
  }
}

// The bytes are the ECMA-335 element types, with prefixes in front of the type they change: 45 10
// 0e is pinned, by reference, string. A class or array type is followed by a class reference or an
// element type, so these cases also pass through the class decoder.
TEST(AotDecode, Types) {
  engine_test::runtime_tables();
  const uint8_t row = calc_row();
  struct Case {
    Bytes bytes;
    // Zero can mark the failing rows because an encoded type of 0 is itself refused, so no valid
    // row needs it.
    int type;  // 0: an error
    bool byref;
    const char* error;
  } cases[] = {
      {{0x08}, VEXA_TYPE_I4, false, nullptr},
      {{0x10, 0x08}, VEXA_TYPE_I4, true, nullptr},
      {{0x45, 0x10, 0x0e}, VEXA_TYPE_STRING, true, nullptr},
      {{0x12, 1, row}, VEXA_TYPE_CLASS, false, nullptr},
      {{0x1d, 1, row}, VEXA_TYPE_SZARRAY, false, nullptr},
      {{0x0f, 0x08}, VEXA_TYPE_PTR, false, nullptr},
      {{0x1f, 1, 1, 0x08, 0x08}, VEXA_TYPE_I4, false, nullptr},  // a modifier, then I4
      {{0x00}, 0, false, "Invalid encoded type 0: fake.dylib"},
      {{0x17}, 0, false, "Invalid encoded type 23: fake.dylib"},
      {{0x1f, 0x40}, 0, false, "is damaged"},  // 64 modifiers
      {{0x10}, 0, false, "is damaged"},
      {{0x0f, 0x0f, 0x0f}, 0, false, "is damaged"},
  };
  for (const Case& c : cases) {
    FakeModule fake(c.bytes);
    VexaError error;
    error_init(&error);
    VexaType* t = decode_type(&fake.module, fake.blob.data(), nullptr, &error);
    if (c.type) {
      ASSERT_NE(t, nullptr) << error_text(&error);
      EXPECT_EQ(t->type, c.type);
      // By reference is a flag on the type and not a type of its own: 10 08 still has type I4 and
      // differs from a plain 08 only here.
      EXPECT_EQ((bool)t->byref__, c.byref);
    } else {
      EXPECT_EQ(t, nullptr);
      EXPECT_NE(error_text(&error).find(c.error), std::string::npos) << error_text(&error);
    }
    vexa_error_cleanup(&error);
  }
}

TEST(AotDecode, Signatures) {
  engine_test::runtime_tables();
  // int32 (int32, string); then the same with a target of another arity.
  FakeModule fake({0x00, 2, 0x08, 0x08, 0x0e});
  VexaError error;
  error_init(&error);
  const uint8_t* end = nullptr;
  // The bytes are flags, parameter count, return type, then the parameters: 00 2 08 08 0e. A null
  // target means that whatever the bytes describe is accepted.
  VexaMethodSignature* sig = decode_signature_with_target(&fake.module, nullptr, fake.blob.data(), &end, &error);
  ASSERT_NE(sig, nullptr) << error_text(&error);
  EXPECT_EQ(sig->param_count, 2);
  EXPECT_EQ(sig->ret->type, VEXA_TYPE_I4);
  EXPECT_EQ(sig->params[1]->type, VEXA_TYPE_STRING);
  // All five bytes must be used up, since a caller continues reading its own data from this
  // position.
  EXPECT_EQ(end, fake.blob.data() + fake.blob.size());
  VexaMethodSignature* answer_sig = vexa_method_signature(answer());
  // The same bytes decoded above, so the null here comes from the target alone: its parameter
  // count is not two.
  EXPECT_EQ(decode_signature_with_target(&fake.module, answer_sig, fake.blob.data(), nullptr, &error), nullptr);
  // A vararg signature without a sentinel gets it at the parameter count.
  FakeModule vararg({0x05, 1, 0x01, 0x08});
  // The low bits of the flags, 5, select the vararg convention. The one parameter is an I4 and no
  // sentinel byte stands before it, so the position falls back to the count, 1.
  VexaMethodSignature* v = decode_signature_with_target(&vararg.module, nullptr, vararg.blob.data(), nullptr, &error);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->sentinelpos, 1);
  // A parameter count larger than the blob could hold.
  FakeModule huge({0x00, 0xbf, 0xff, 0x08});
  // The count bf ff decodes to 16383, but only one byte follows it. A type takes at least one
  // byte, so the count can be refused from the remaining size alone.
  EXPECT_EQ(decode_signature_with_target(&huge.module, nullptr, huge.blob.data(), nullptr, &error), nullptr);
  EXPECT_FALSE(is_ok(&error));
  vexa_error_cleanup(&error);
}

// The top byte of the first value is an image index or, for the high numbers used here, a marker
// that says how to read what follows; the low 24 bits hold the row. So 3 << 24 | row asks for
// image 3, which a module with one image must refuse.
TEST(AotDecode, MethodReferences) {
  engine_test::runtime_tables();
  VexaMethod* method = answer();
  ASSERT_NE(method, nullptr);
  const uint32_t row = method->token & 0xffffff;
  struct Case {
    const char* what;
    Bytes blob;
    // The indirect row starts at 2 because the method's row number takes one byte at offset 1. The
    // marker 255 then follows with the offset 1, which leads back to that row number. This holds
    // only while the row number is below 0x80.
    size_t start;
    bool ok;
    bool no_aot_trampoline;
  } cases[] = {
      {"plain: image 0 and the row", cat({{0}, encode_value((int32_t)row)}), 1, true, false},
      {"large index: image and row", cat({{0}, encode_value(249 << 24), {0}, encode_value((int32_t)row)}), 1, true,
       false},
      {"token: image and full token", cat({{0}, encode_value(254 << 24), {0}, encode_value((int32_t)method->token)}), 1,
       true, false},
      {"no AOT trampoline, then plain", cat({{0}, encode_value(251 << 24), encode_value((int32_t)row)}), 1, true, true},
      {"indirect through the blob", cat({{0}, encode_value((int32_t)row), encode_value(255 << 24), {1}}), 2, true,
       false},
      {"indirect past the blob", cat({{0}, encode_value(255 << 24), {0x7f}}), 1, false, false},
      {"plain naming image 3", cat({{0}, encode_value((3 << 24) | (int32_t)row)}), 1, false, false},
      {"a runtime-invoke wrapper without a method to match", cat({{0}, encode_value(252 << 24), {4, 11}}), 1, false,
       false},
  };
  for (const Case& c : cases) {
    FakeModule fake(c.blob);
    VexaError error;
    error_init(&error);
    VexaAotMethodRef ref;
    bool ok = decode_method_ref_with_target(&fake.module, &ref, nullptr, fake.blob.data() + c.start, nullptr, &error);
    EXPECT_EQ(ok, c.ok) << c.what << ": " << error_text(&error);
    if (ok) {
      EXPECT_EQ(ref.image, method->klass->image) << c.what;
      // The plain form stores just the row, yet the record must hold the full token with its table
      // byte, the same as the form that stores the token whole.
      EXPECT_EQ(ref.token, method->token) << c.what;
      EXPECT_EQ((bool)ref.no_aot_trampoline, c.no_aot_trampoline) << c.what;
      // Resolving starts again from the same bytes, so this checks that the record and the
      // resolved method agree for each form, including the one with the no-trampoline marker.
      VexaMethod* resolved = decode_resolve_method_ref(&fake.module, fake.blob.data() + c.start, nullptr, &error);
      EXPECT_EQ(resolved, method) << c.what;
    } else {
      // Without a target, a refused reference in this table comes with an error set. That differs
      // from a mismatch against a target, which returns false and leaves the error clear.
      EXPECT_FALSE(is_ok(&error)) << c.what;
    }
    vexa_error_cleanup(&error);
  }
}

// Wrapper references (252, then the wrapper kind and its payload). Without a
// target each names the wrapper the marshalling layer gives for its payload;
// against a target, only that target.
TEST(AotDecode, WrapperReferences) {
  engine_test::runtime_tables();
  VexaMethod* method = answer();
  ASSERT_NE(method, nullptr);
  const Bytes plain = encode_value((int32_t)(method->token & 0xffffff));
  const Bytes wrapper = encode_value((int32_t)(252u << 24));
  // Results are compared by pointer, so the marshalling layer has to hand out the same wrapper
  // object here and again when the decoder asks for it.
  VexaMethod* castclass = vexa_marshal_get_castclass_with_cache();
  VexaMethod* isinst = vexa_marshal_get_isinst_with_cache();
  struct Case {
    const char* what;
    Bytes payload;
    VexaMethod* names;  // null: the core library's token 0
  } cases[] = {
      {"castclass with cache", {10, 9}, castclass},
      {"isinst with cache", {10, 10}, isinst},
      {"synchronized wrapper of a method", cat({{8}, plain}), vexa_marshal_get_synchronized_wrapper(method)},
      {"managed-to-managed subtype without a wrapper", {7, 40}, nullptr},
  };
  for (const Case& c : cases) {
    // The extra 55 is not part of the reference. If the decoder reads one byte too few or too
    // many, end no longer points at it.
    FakeModule fake(cat({wrapper, c.payload, {0x55}}));
    VexaError error;
    error_init(&error);
    VexaAotMethodRef ref;
    const uint8_t* end = nullptr;
    ASSERT_TRUE(decode_method_ref_with_target(&fake.module, &ref, nullptr, fake.blob.data(), &end, &error))
        << c.what << ": " << error_text(&error);
    EXPECT_EQ(*end, 0x55) << c.what << ": the whole payload is read";
    // A null method is still a successful decoding: the record then names token 0 of the core
    // library, and a caller must not take the null for a failure.
    EXPECT_EQ(ref.method, c.names) << c.what;
    if (!c.names) {
      EXPECT_EQ(ref.image, vexa_defaults.corlib) << c.what;
      EXPECT_EQ(ref.token, 0u) << c.what;
    }
  }
  // Against a target: the wrapper it names matches; another wrapper of the
  // same kind, a wrapper of another kind, or a plain method does not, and
  // none of those is an error.
  struct Against {
    VexaMethod* target;
    bool match;
  } against[] = {{castclass, true}, {isinst, false}, {method, false}};
  for (const Against& a : against) {
    FakeModule fake(cat({wrapper, {10, 9}}));
    VexaError error;
    error_init(&error);
    VexaAotMethodRef ref;
    // False has two meanings for a caller: the reference names something else, or it is damaged.
    // Only the error object tells them apart, so it is checked for the mismatches as well.
    EXPECT_EQ(decode_method_ref_with_target(&fake.module, &ref, a.target, fake.blob.data(), nullptr, &error), a.match)
        << a.target->name;
    EXPECT_TRUE(is_ok(&error)) << a.target->name << ": " << error_text(&error);
    if (a.match) {
      EXPECT_EQ(ref.method, castclass);
    }
    vexa_error_cleanup(&error);
  }
}

// References to the transition wrappers of generic sharing and interpreter
// entries: a signature wrapper's builder gets the decoded signature, the LMF
// wrapper's the interpreter transition its call id names.
TEST(AotDecode, TransitionWrapperReferences) {
  engine_test::runtime_tables();
  vexa_interp_stub_init();
  using aot_test::transition_marker;
  const uint8_t row = calc_row();
  struct Case {
    const char* what;
    // The first two bytes are the wrapper kind, 14, and its subtype; a signature follows. In the
    // first row 20 sets hasthis, 2 is the parameter count, 01 the void return, 10 08 an I4 by
    // reference and 0d a float64.
    Bytes payload;
    aot_test::TransitionBuilder builder;
    int hasthis;
    std::vector<std::pair<int, bool>> types;  // return, then parameters: element type, by reference
  } cases[] = {
      {"gsharedvt-in of void (int32&, float64) with this", {14, 27, 0x20, 2, 0x01, 0x10, 0x08, 0x0d},
       aot_test::kGsharedvtIn, 1, {{VEXA_TYPE_VOID, false}, {VEXA_TYPE_I4, true}, {VEXA_TYPE_R8, false}}},
      {"gsharedvt-out of int32 ()", {14, 28, 0x00, 0, 0x08}, aot_test::kGsharedvtOut, 0, {{VEXA_TYPE_I4, false}}},
      {"interpreter entry of object (Calc)", {14, 29, 0x00, 1, 0x1c, 0x12, 1, row}, aot_test::kInterpIn, 0,
       {{VEXA_TYPE_OBJECT, false}, {VEXA_TYPE_CLASS, false}}},
  };
  for (const Case& c : cases) {
    // The recorder is shared by all the rows. Clearing it first keeps a row whose builder was not
    // called from passing on the signature left by the row before.
    aot_test::transition_calls().sig = nullptr;
    aot_test::DecodedRef d =
        aot_test::decode_wrapper_ref(ts_test::fixture("AotFixture.dll"), "fake.dylib", cat({c.payload, {0x55}}));
    ASSERT_TRUE(d.ok) << c.what << ": " << d.error;
    // The count leaves out the wrapper marker, and the added 55 must stay unread, so it equals the
    // payload's size exactly.
    EXPECT_EQ(d.read, c.payload.size()) << c.what << ": the whole payload and no more";
    EXPECT_EQ(d.ref.method, transition_marker(c.builder)) << c.what;
    VexaMethodSignature* sig = aot_test::transition_calls().sig;
    ASSERT_NE(sig, nullptr) << c.what;
    EXPECT_EQ(sig->hasthis, c.hasthis) << c.what;
    // The expected list starts with the return type, so it is one longer than the parameter count,
    // and entry i is compared with parameter i - 1.
    ASSERT_EQ(sig->param_count + 1u, c.types.size()) << c.what;
    for (size_t i = 0; i < c.types.size(); ++i) {
      VexaType* t = i ? sig->params[i - 1] : sig->ret;
      EXPECT_EQ(t->type, c.types[i].first) << c.what << ": type " << i;
      EXPECT_EQ((bool)t->byref__, c.types[i].second) << c.what << ": type " << i;
    }
    // Against a target: its own builder's wrapper matches, another's does not.
    for (int b = 0; b < aot_test::kTransitionBuilders; ++b) {
      VexaMethod* target = transition_marker((aot_test::TransitionBuilder)b);
      d = aot_test::decode_wrapper_ref(ts_test::fixture("AotFixture.dll"), "fake.dylib", c.payload, target);
      // The payload is the same for each target, so only the builder decides the result. The empty
      // error text shows that a mismatch was reported as such and not as damage.
      EXPECT_EQ(d.ok, b == c.builder) << c.what << " against " << target->name;
      EXPECT_EQ(d.error, "") << c.what;
    }
  }
  // The LMF wrappers: the transition of the installed interpreter table, under
  // the call's name, as the interpreter asks for them itself.
  const VexaEECallbacks* interp = vexa_interp_callbacks_pointer;
  ASSERT_NE(interp, nullptr);
  struct Lmf {
    int id;
    void* transition;
    const char* name;
  } lmfs[] = {
      {VEXA_JIT_ICALL_vexa_interp_entry_from_trampoline, (void*)interp->entry_from_trampoline,
       "vexa_interp_entry_from_trampoline"},
      {VEXA_JIT_ICALL_vexa_interp_to_native_trampoline, (void*)interp->to_native_trampoline,
       "vexa_interp_to_native_trampoline"},
  };
  for (const Lmf& l : lmfs) {
    // The id goes through encode_value because an id above 0x7f takes more than one byte, while
    // the fixed kind and subtype each fit in one.
    aot_test::DecodedRef d =
        aot_test::decode_wrapper_ref(ts_test::fixture("AotFixture.dll"), "fake.dylib", cat({{14, 30}, encode_value(l.id)}));
    ASSERT_TRUE(d.ok) << l.id << ": " << d.error;
    EXPECT_EQ(d.ref.method, transition_marker(aot_test::kInterpLmf));
    // The marker method is the same for both calls, so it cannot show which transition was
    // wrapped. The recorded target and name do.
    EXPECT_EQ(aot_test::transition_calls().lmf_target, l.transition) << l.id;
    EXPECT_STREQ(aot_test::transition_calls().lmf_name, l.name);
  }
  // Without an interpreter table there is no transition to wrap.
  vexa_interp_callbacks_pointer = nullptr;
  aot_test::DecodedRef none = aot_test::decode_wrapper_ref(
      ts_test::fixture("AotFixture.dll"), "fake.dylib",
      cat({{14, 30}, encode_value(VEXA_JIT_ICALL_vexa_interp_entry_from_trampoline)}));
  // The table is put back before the result is examined, so the code that runs afterwards finds it
  // in place. The result holds its own copy of the error text and can be read later.
  vexa_interp_callbacks_pointer = interp;
  EXPECT_FALSE(none.ok);
  EXPECT_NE(none.error.find("needs the interpreter"), std::string::npos) << none.error;
}

TEST(AotDecode, DamagedWrapperReferences) {
  engine_test::runtime_tables();
  VexaMethod* method = answer();
  ASSERT_NE(method, nullptr);
  const Bytes plain = encode_value((int32_t)(method->token & 0xffffff));
  struct Case {
    const char* what;
    // The bytes after the wrapper marker, starting with the kind. The missing method shows how a
    // row becomes a token: 7f is image 0, row 127, hence 0x0600007f in the message. The value 400
    // is encoded as the two bytes 81 90, so its rows fail on the range of the id and not on
    // missing bytes.
    Bytes payload;
    const char* error;
  } cases[] = {
      {"no kind", {}, "is damaged"},
      {"a kind no image names (dynamic method)", {9}, "names a kind no image may name"},
      {"a kind past the last", {40}, "names a kind no image may name"},
      {"castclass subtype", {10, 5}, "Invalid CASTCLASS wrapper subtype 5: fake.dylib"},
      {"castclass without its subtype", {10}, "is damaged"},
      {"stelemref subtype", {11, 7}, "Invalid STELEMREF subtype 7: fake.dylib"},
      {"virtual stelemref kind out of range", {11, 3, 99}, "stelemref kind is out of range"},
      {"other subtype", {14, 99}, "Invalid UNKNOWN wrapper subtype 99: fake.dylib"},
      {"an LLVM function wrapper", {14, 32, 1}, "Invalid UNKNOWN wrapper subtype 32: fake.dylib"},
      {"allocator type out of range", {17, 9}, "allocator type is out of range"},
      {"internal-call id out of range", cat({{6, 15}, encode_value(400)}), "internal-call id is out of range"},
      {"gsharedvt-in wrapper without its signature", {14, 27}, "is damaged"},
      {"interpreter entry with its parameters cut short", {14, 29, 0x00, 3, 0x08, 0x08}, "is damaged"},
      {"LMF wrapper without its call", {14, 30}, "is damaged"},
      {"LMF wrapper of an id past the last", cat({{14, 30}, encode_value(400)}), "internal-call id is out of range"},
      {"LMF wrapper of a call that is no interpreter transition", {14, 30, 1}, "no interpreter transition"},
      {"accessor name running past the blob", cat({{14, 33}, plain, {0, 9, 'a'}}), "member name lies outside"},
      {"accessor name without its end", cat({{14, 33}, plain, {0, 1, 'a', 'b'}}), "member name lies outside"},
      {"array helper name past the blob", cat({{7, 24, 1, 1}, plain, {0x7f}}), "is damaged"},
      {"element address of rank 0", {7, 1, 0, 4}, "rank or size is out of range"},
      {"synchronized wrapper of a missing method", {8, 0x7f}, "Bad method token 0x0600007f"},
      {"runtime invoke without a method to match", cat({{4, 13}, plain}), "needs a method to match"},
      {"a builder this program does not link (write barrier)", {13}, "the write barrier is missing"},
  };
  for (const Case& c : cases) {
    FakeModule fake(cat({encode_value((int32_t)(252u << 24)), c.payload}));
    VexaError error;
    error_init(&error);
    VexaAotMethodRef ref;
    EXPECT_FALSE(decode_method_ref_with_target(&fake.module, &ref, nullptr, fake.blob.data(), nullptr, &error))
        << c.what;
    // Comparing the message shows that the reference was refused for the reason under test and not
    // by some earlier check that also fails.
    EXPECT_NE(error_text(&error).find(c.error), std::string::npos) << c.what << ": " << error_text(&error);
    vexa_error_cleanup(&error);
  }
  // A vararg sentinel in a signature of another convention is damage, not an abort.
  FakeModule sentinel({0x00, 0x01, 0x01, 0x41, 0x08});
  VexaError error;
  error_init(&error);
  // The flags 00 select the default convention, then come one parameter and a void return. The
  // sentinel 41 stands where the parameter should start, and only a vararg signature may have one
  // there.
  EXPECT_EQ(decode_signature_with_target(&sentinel.module, nullptr, sentinel.blob.data(), nullptr, &error), nullptr);
  EXPECT_NE(error_text(&error).find("is damaged"), std::string::npos) << error_text(&error);
  vexa_error_cleanup(&error);
}

TEST(AotDecode, Patches) {
  engine_test::runtime_tables();
  const uint8_t row = calc_row();
  VexaMemPool* mp = vexa_mempool_new();
  auto decode = [&](int kind, const Bytes& payload, VexaJumpInfo* ji, std::string* err) {
    // The module lives only for this one call, while the checks below read ji.data.target
    // afterwards. Decoded data must therefore lie in the pool or in something that lives longer,
    // never in the blob.
    FakeModule* fake = new FakeModule(payload);
    VexaError error;
    error_init(&error);
    *ji = VexaJumpInfo{};
    // The payload does not say what kind of patch it is. The caller sets the type first, and
    // decode_patch reads the bytes according to it.
    ji->type = kind;
    bool ok = decode_patch(&fake->module, mp, ji, fake->blob.data(), nullptr, &error);
    *err = error_text(&error);
    vexa_error_cleanup(&error);
    delete fake;
    return ok;
  };
  VexaJumpInfo ji;
  std::string err;
  // R8: low word, then high word.
  ASSERT_TRUE(decode(VEXA_PATCH_INFO_R8, cat({encode_value(0), encode_value(0x3ff00000)}), &ji, &err)) << err;
  double d;
  // The two words join to 0x3ff0000000000000, the bit pattern of 1.0. With the words swapped the
  // result would be a tiny number instead.
  memcpy(&d, ji.data.target, 8);
  EXPECT_EQ(d, 1.0);
  ASSERT_TRUE(decode(VEXA_PATCH_INFO_R4, encode_value(0x40490fdb), &ji, &err)) << err;
  float f;
  memcpy(&f, ji.data.target, 4);
  EXPECT_FLOAT_EQ(f, 3.14159265f);
  ASSERT_TRUE(decode(VEXA_PATCH_INFO_X128, cat({encode_value(1), encode_value(2), encode_value(3), encode_value(4)}),
                     &ji, &err));
  const uint64_t* x = static_cast<const uint64_t*>(ji.data.target);
  // Four 32-bit words fill the 16 bytes in order, so on this little-endian target the first word
  // is the low half: 1 and 2 give 0x0000000200000001.
  EXPECT_EQ(x[0], 0x0000000200000001ull);
  EXPECT_EQ(x[1], 0x0000000400000003ull);
  ASSERT_TRUE(decode(VEXA_PATCH_INFO_JIT_ICALL_ID, encode_value(17), &ji, &err));
  // For this kind the number itself is stored in the union, so data.target must not be followed as
  // a pointer.
  EXPECT_EQ(ji.data.index, 17);
  ASSERT_TRUE(decode(VEXA_PATCH_INFO_LDSTR_LIT, {3, 'a', 'b', 'c', 0}, &ji, &err));
  EXPECT_STREQ(static_cast<const char*>(ji.data.target), "abc");
  ASSERT_TRUE(decode(VEXA_PATCH_INFO_SWITCH, {3, 5, 6, 7}, &ji, &err));
  // The first byte is the count and the rest are the entries, one compressed value each. They are
  // widened to pointer size in the decoded table, so entry 2 reads back as the pointer value 7.
  EXPECT_EQ(static_cast<void* const*>(ji.data.target)[2], (void*)7);
  ASSERT_TRUE(decode(VEXA_PATCH_INFO_CLASS, {1, row}, &ji, &err)) << err;
  EXPECT_EQ(ji.data.target, calc());
  // This kind needs no data, so an empty blob is valid here, unlike for the R8 row below that
  // lacks its second word.
  ASSERT_TRUE(decode(VEXA_PATCH_INFO_AOT_MODULE, {}, &ji, &err));

  struct Bad {
    int kind;
    Bytes payload;
    const char* error;
  } bad[] = {
      {VEXA_PATCH_INFO_EXC, {}, "unhandled type 8"},
      {VEXA_PATCH_INFO_NONE, {}, "unhandled type 48"},
      {70, {}, "unhandled type 70"},
      {VEXA_PATCH_INFO_SWITCH, {0x7f, 1}, "is damaged"},    // 127 entries in a two-byte blob
      {VEXA_PATCH_INFO_LDSTR_LIT, {9, 'a'}, "is damaged"},  // text past the blob
      {VEXA_PATCH_INFO_R8, {0}, "is damaged"},              // no high word
      {VEXA_PATCH_INFO_IMAGE, {4}, "image index 4 out of range"},
  };
  for (const Bad& b : bad) {
    EXPECT_FALSE(decode(b.kind, b.payload, &ji, &err)) << b.kind;
    EXPECT_NE(err.find(b.error), std::string::npos) << b.kind << ": " << err;
  }
  // The pool goes last, because the pointers checked above may refer to memory inside it.
  vexa_mempool_destroy(mp);
}

}  // namespace
