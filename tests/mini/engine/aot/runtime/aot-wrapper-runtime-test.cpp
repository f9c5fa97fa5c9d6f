// Wrapper references of an AOT image decoded over the whole runtime: each
// names the wrapper the marshalling layer or the collector builds for its
// payload, and against a target it matches that wrapper and no other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host-runtime.h"
#include "metadata/gc-client/sgen-managed.h"
#include "metadata/loader/assembly.h"
#include "metadata/types/class-internals.h"
#include "metadata/loader/marshal-wrappers.h"
#include "metadata/marshal/managed-wrappers.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "metadata/services/jit-icall-ids.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/gshare/gsharedvt-wrappers.h"
#include "mini/engine/aot/aot-decode.h"
#include "tests/mini/engine/aot/aot-blob-module.h"

namespace {

using Bytes = std::vector<uint8_t>;
using aot_test::cat;
using aot_test::encode_value;

// The first call starts the runtime and opens the image. Later calls return the stored result,
// including a null one.
VexaImage* fixture() {
  static VexaImage* image = host_runtime::start_and_open(VEXA_CORLIB_DIR, TYPESYSTEM_FIXTURE_DIR "/AotFixture.dll");
  return image;
}

// The count of -1 accepts a method with any number of parameters. A failed class lookup is
// reported only as null, so callers have to check the result.
VexaMethod* calc_method(const char* name) {
  VexaError error;
  error_init(&error);
  VexaClass* klass = vexa_class_from_name_checked(fixture(), "AotFixture", "Calc", &error);
  vexa_error_cleanup(&error);
  return klass ? vexa_class_get_method_from_name(klass, name, -1) : nullptr;
}

// Decodes the wrapper reference with `payload` (after the wrapper marker),
// against `target` when one is given.
bool decode(const Bytes& payload, VexaMethod* target, VexaMethod** out, std::string* err) {
  // Both outputs are overwritten on every call, also on failure. A false result with an empty err
  // means that the payload was understood but the target is a different method; a message in err
  // means that decoding itself failed.
  aot_test::DecodedRef d = aot_test::decode_wrapper_ref(fixture(), "wrappers.dylib", payload, target);
  *out = d.ref.method;
  *err = d.error;
  return d.ok;
}

TEST(AotWrapperRuntime, ReferencesNameTheRuntimesWrappers) {
  // This has to come first, since fixture() starts the runtime that everything below relies on.
  ASSERT_NE(fixture(), nullptr);
  host_runtime::ManagedScope scope;
  VexaMethod* answer = calc_method("Answer");
  ASSERT_NE(answer, nullptr);
  // A plain method is referred to by its row alone, the low 24 bits of the token.
  const Bytes plain = encode_value((int32_t)(answer->token & 0xffffff));
  VexaError error;
  error_init(&error);
  VexaClass* point = vexa_class_from_name_checked(fixture(), "AotFixture", "Point", &error);
  // Built ahead of the table because it reports through an error that should be checked before the
  // cases run.
  VexaMethod* native_entry = vexa_marshal_get_managed_wrapper(answer, nullptr, 0, &error);
  ASSERT_TRUE(is_ok(&error)) << vexa_error_get_message(&error);
  ASSERT_NE(point, nullptr);
  VexaMethod* echo = calc_method("Echo");
  ASSERT_NE(echo, nullptr);
  VexaMethodSignature* echo_sig = vexa_method_signature(echo);
  VexaMethodSignature* answer_sig = vexa_method_signature(answer);
  // Echo's signature, encoded: object (Calc, Point, int32[], string).
  const uint8_t calc_row = (uint8_t)(answer->klass->type_token & 0xffffff);
  // The rows are written as single bytes, which works only while the fixture has few types; a row
  // above 255 would be cut off.
  const uint8_t point_row = (uint8_t)(point->type_token & 0xffffff);
  const Bytes echo_bytes = {0x00, 4, 0x1c, 0x12, 1, calc_row, 0x11, 1, point_row, 0x1d, 8, 0x08, 0x0e};
  // Answer has no parameters, so its count is 0 and the return type ends the bytes.
  const Bytes answer_bytes = {0x00, 0, 0x08};
  const VexaEECallbacks* interp = vexa_interp_callbacks_pointer;
  ASSERT_NE(interp, nullptr);
  // Name and target are given together here, whereas the payload carries just the internal-call
  // id. The decoder has to arrive at the same pair from that id to return the same wrapper.
  VexaMethod* lmf_entry =
      mini_get_interp_lmf_wrapper("vexa_interp_entry_from_trampoline", (void*)interp->entry_from_trampoline);
  VexaMethod* lmf_to_native =
      mini_get_interp_lmf_wrapper("vexa_interp_to_native_trampoline", (void*)interp->to_native_trampoline);
  struct Case {
    const char* what;
    Bytes payload;
    VexaMethod* wrapper;
    bool needs_target;  // the payload only describes a wrapper that exists
    // Matching the kind alone is not enough. Echo's interpreter entry is tried against Answer's,
    // which differs in signature, and the gsharedvt-out wrapper against the gsharedvt-in one of
    // the same signature, which differs only in direction.
    VexaMethod* other = nullptr;  // a wrapper of the same kind it must not match
  } cases[] = {
      {"synchronized", cat({{8}, plain}), vexa_marshal_get_synchronized_wrapper(answer), false},
      {"stelemref", {11, 0}, vexa_marshal_get_stelemref(), false},
      {"virtual stelemref of kind 2", {11, 3, 2}, vexa_marshal_get_virtual_stelemref_wrapper(2), false},
      {"write barrier", {13}, vexa_gc_get_write_barrier(), false},
      {"isinst with cache", {10, 10}, vexa_marshal_get_isinst_with_cache(), false},
      {"element address of rank 2, size 4", {7, 1, 2, 4}, vexa_marshal_get_array_address(2, 4), false},
      {"direct runtime invoke", cat({{4, 13}, plain}), vexa_marshal_get_runtime_invoke_full(answer, 0, 1), true},
      {"native-to-managed, no delegate class", cat({{5}, plain, {0}}), native_entry, false},
      {"ptr-to-structure of a class", {14, 7, 1, (uint8_t)(point->type_token & 0xffffff)},
       vexa_marshal_get_ptr_to_struct(point), true},
      {"gsharedvt-in signature wrapper", cat({{14, 27}, echo_bytes}), mini_get_gsharedvt_in_sig_wrapper(echo_sig),
       false, mini_get_gsharedvt_in_sig_wrapper(answer_sig)},
      {"gsharedvt-out signature wrapper", cat({{14, 28}, answer_bytes}), mini_get_gsharedvt_out_sig_wrapper(answer_sig),
       false, mini_get_gsharedvt_in_sig_wrapper(answer_sig)},
      {"interpreter entry", cat({{14, 29}, echo_bytes}), mini_get_interp_in_wrapper(echo_sig), false,
       mini_get_interp_in_wrapper(answer_sig)},
      {"LMF wrapper of the interpreter's entry", cat({{14, 30}, encode_value(VEXA_JIT_ICALL_vexa_interp_entry_from_trampoline)}),
       lmf_entry, false, lmf_to_native},
      {"LMF wrapper of the call out of the interpreter",
       cat({{14, 30}, encode_value(VEXA_JIT_ICALL_vexa_interp_to_native_trampoline)}), lmf_to_native, false, lmf_entry},
  };
  // No case expects this wrapper, so it serves as a mismatch for all of them.
  VexaMethod* unrelated = vexa_marshal_get_castclass_with_cache();
  for (const Case& c : cases) {
    ASSERT_NE(c.wrapper, nullptr) << c.what;
    VexaMethod* got = nullptr;
    std::string err;
    // Without a target the decoder has to produce the wrapper by itself. Payloads marked
    // needs_target cannot do that, so they are only compared with a wrapper that was built
    // beforehand.
    if (!c.needs_target) {
      ASSERT_TRUE(decode(c.payload, nullptr, &got, &err)) << c.what << ": " << err;
      // Pointer equality is intended: decoding must give the very method the builder returned, not
      // an equivalent second one.
      EXPECT_EQ(got, c.wrapper) << c.what;
    }
    EXPECT_TRUE(decode(c.payload, c.wrapper, &got, &err)) << c.what << ": " << err;
    EXPECT_EQ(got, c.wrapper) << c.what;
    EXPECT_FALSE(decode(c.payload, unrelated, &got, &err)) << c.what;
    // A mismatch is an ordinary answer and must leave no message, so that it can be told from a
    // malformed payload.
    EXPECT_EQ(err, "") << c.what;
    // Answer is the method that several of these wrappers wrap, so this also shows that a wrapper
    // reference does not match the method underneath.
    EXPECT_FALSE(decode(c.payload, answer, &got, &err)) << c.what << ": a plain method is no wrapper";
    if (c.other) {
      EXPECT_FALSE(decode(c.payload, c.other, &got, &err)) << c.what << ": another wrapper of its kind";
      EXPECT_EQ(err, "") << c.what;
    }
  }
}

}  // namespace
