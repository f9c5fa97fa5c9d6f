// The wrappers of JIT internal calls: their IL against the golden file (a
// plain call followed by the interruption check; the checkpoint's own
// without it), one wrapper per native function, and the signatures they
// accept.
#include "il-golden.h"
#include "marshal-fixture.h"
#include "metadata/marshal/jit-icall-registration.h"

namespace {

using namespace marshal_test;

// The tests only build, render and inspect wrappers, so these fakes are never called; they just
// supply function addresses for the registry records.
void* fake_string_from_utf16(void*) { return nullptr; }
void* fake_checkpoint() { return nullptr; }
void fake_not_pinvoke() {}

// Marks the signature as platform invoke unless told otherwise, because the wrapper getter asserts
// sig->pinvoke; the death test passes false to hit that assertion. The parameter count is given at
// allocation, since the params written below live in the signature itself.
VexaMethodSignature* icall_signature(VexaType* ret, std::initializer_list<VexaType*> params, bool pinvoke = true) {
  VexaMethodSignature* sig = vexa_metadata_signature_alloc(corlib(), (uint32_t)params.size());
  sig->ret = ret;
  sig->param_count = (uint16_t)params.size();
  sig->pinvoke = pinvoke;
  int i = 0;
  for (VexaType* p : params) sig->params[i++] = p;
  return sig;
}

VexaType* object_type() { return m_class_get_byval_arg(object_class()); }
VexaType* ptr_type() {
  // The result is dropped: the call makes sure the core library is loaded before
  // vexa_defaults.int_class is read.
  corlib();
  return m_class_get_byval_arg(vexa_defaults.int_class);
}

// The registry's records the tests use (the same values on every call).
VexaJitICallInfo* record(int id, const char* name, const void* func, VexaMethodSignature* sig) {
  VexaJitICallInfo* info = &vexa_jit_icall_info[id];
  // The table is global to the process, so the first caller for an id fills its slot and later
  // calls get that record back unchanged, leaving the signature they pass unused. A new test
  // therefore needs an id of its own unless it wants the same function and signature.
  if (!info->func) *info = {name, func, nullptr, nullptr, sig, name, nullptr};
  return info;
}

VexaJitICallInfo* string_from_utf16() {
  return record(292, "ves_icall_vexa_string_from_utf16", reinterpret_cast<const void*>(&fake_string_from_utf16),
                icall_signature(object_type(), {ptr_type()}));
}

VexaJitICallInfo* checkpoint() {
  return record(257, "vexa_thread_interruption_checkpoint", reinterpret_cast<const void*>(&fake_checkpoint),
                icall_signature(object_type(), {}));
}

TEST(JitIcallWrappers, MatchTheirGolden) {
  // The golden file holds both wrappers in this order, separated by one line break; an empty
  // comparison result means they match.
  std::string text = il_golden::render(vexa_marshal_get_icall_wrapper(string_from_utf16(), 1)) + "\n" +
                     il_golden::render(vexa_marshal_get_icall_wrapper(checkpoint(), 1));
  EXPECT_EQ(il_golden::compare_with_file(std::string(MARSHAL_GOLDEN_DIR) + "/icall.golden", text), "");
}

TEST(JitIcallWrappers, AreOnePerNativeFunction) {
  VexaJitICallInfo* info = string_from_utf16();
  VexaMethod* w = vexa_marshal_get_icall_wrapper(info, 1);
  EXPECT_EQ(vexa_marshal_get_icall_wrapper(info, 1), w);
  // Another registry entry over the same function shares the wrapper.
  VexaJitICallInfo* twin = record(240, "vexa_string_from_tbstr", info->func, info->sig);
  // The twin has id 240 and another name but the same function pointer, so the lookup goes by
  // function. It is requested second, which is why the name and id checked below are still those
  // of record 292.
  EXPECT_EQ(vexa_marshal_get_icall_wrapper(twin, 1), w);

  EXPECT_STREQ(w->name, "__icall_wrapper_ves_icall_vexa_string_from_utf16");
  EXPECT_EQ(vexa_method_wrapper_type(w), VEXA_WRAPPER_MANAGED_TO_NATIVE);
  EXPECT_TRUE(vexa_method_has_bit(w, VEXA_METHOD_SAVE_LMF));
  // The registered native signature is marked platform invoke, but the wrapper's own is not, as
  // managed code calls the wrapper like an ordinary method.
  EXPECT_FALSE(w->signature.load()->pinvoke);
  VexaWrapperInfo* winfo = vexa_marshal_get_wrapper_info(w);
  EXPECT_EQ(winfo->subtype, WRAPPER_SUBTYPE_ICALL_WRAPPER);
  EXPECT_EQ(winfo->d.icall.jit_icall_id, 292u);
}

TEST(JitIcallWrappers, CheckpointsOwnWrapperHasNoCheck) {
  std::string text = il_golden::render(vexa_marshal_get_icall_wrapper(checkpoint(), 1));
  EXPECT_EQ(text.find("vexa_ldptr_int_req_flag"), std::string::npos) << text;
  EXPECT_NE(text.find("vexa_jit_icall_addr 257"), std::string::npos) << text;
}

class JitIcallWrappersDeathTest : public testing::Test {
 protected:
  // In this style the child process runs the test again from its start instead of going on from a
  // bare fork, which matters once the process may have other threads. The record below is thus set
  // up in the child too.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(JitIcallWrappersDeathTest, RefuseASignatureNotMarkedPlatformInvoke) {
  VexaJitICallInfo* info = record(241, "vexa_string_new_len_wrapper", reinterpret_cast<const void*>(&fake_not_pinvoke),
                                  icall_signature(object_type(), {ptr_type()}, false));
  // The second argument is a pattern looked for in the child's error output, so the assertion's
  // text has to keep naming sig->pinvoke.
  EXPECT_DEATH(vexa_marshal_get_icall_wrapper(info, 1), "sig->pinvoke");
}

}  // namespace
