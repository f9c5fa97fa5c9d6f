// The JIT internal-call registry: the ids other code embeds, registration,
// and the shared signatures, decoded twice without harm.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "mini/engine/seams/jit-icall.h"

namespace {

// These tests check three linked layers: the fixed table from id to name and entry, the writable
// record found by id and filled by registration, and the signature objects whose type codes a
// lookup table turns into type pointers. The first two tests only read. The registry test writes
// to a record the whole process shares, so it saves and restores it. The decoding test changes the
// shared signatures themselves, which go on pointing at its type records afterwards.
TEST(JitIcallIds, QuotedIdsNameTheirCalls) {
  struct {
    int id;
    const char* name;
  } cases[] = {
      {1, "generic_trampoline_jit"},
      {10, "vexa_tls_get_lmf_addr_extern"},
      {110, "vexa_amd64_throw_exception"},
      {113, "vexa_arch_throw_exception"},
      {142, "vexa_debugger_agent_user_break"},
      {164, "vexa_generic_class_init"},
      {174, "vexa_helper_ldstr_vandilet"},
      {0xb2, "vexa_interp_entry_from_trampoline"},
      {0xb3, "vexa_interp_to_native_trampoline"},
      {201, "vexa_marshal_isinst_with_cache"},
      {223, "vexa_profiler_raise_exception_clause"},
      {257, "vexa_thread_interruption_checkpoint"},
      {262, "vexa_threads_exit_gc_safe_region_unbalanced"},
      {264, "vexa_threads_state_poll"},
      {274, "vexa_trace_tail_method"},
      {294, "ves_icall_object_new"},
      {301, "vexa_gsharedvt_constrained_call_fast"},
      {0, nullptr},
      {303, nullptr},
  };
  // EXPECT_STREQ takes two null pointers as equal and null against a string as a failure, so the
  // rows for 0 and 303 demand that there is no name at all.
  for (const auto& c : cases) EXPECT_STREQ(vexa_jit_icall_id_name(c.id), c.name) << c.id;
  // Ties the enumerator to its number; the table above only goes from number to name.
  EXPECT_EQ(VEXA_JIT_ICALL_vexa_monitor_enter_v4_internal, 217);
}

TEST(JitIcallIds, EntriesCarrySignatureWrapperFlagAndSymbol) {
  struct {
    int id;
    VexaMethodSignature* sig;
    int no_wrapper;
    bool symbol;
  } cases[] = {
      {225, vexa_icall_sig_void_ptr_ptr, 1, true},
      {266, vexa_icall_sig_void_ptr_ptr, 0, true},
      {113, vexa_icall_sig_void_object, 1, false},
      {142, vexa_icall_sig_void, 0, false},
      {215, vexa_icall_sig_int32_obj, 0, true},
      {214, vexa_icall_sig_int_obj, 1, true},
      {212, vexa_icall_sig_ptr_obj, 0, true},
      {1, nullptr, 0, true},
  };
  for (const auto& c : cases) {
    VexaJitICallIdEntry e;
    // Stops on failure, because e has no initial value and is read below.
    ASSERT_TRUE(vexa_jit_icall_id_entry(c.id, &e)) << c.id;
    // Compared by address: the entry must point at the shared signature object, not at an equal
    // copy. Id 1 has an entry but a null signature.
    EXPECT_EQ(e.sig, c.sig) << c.id;
    EXPECT_EQ(e.no_wrapper, c.no_wrapper) << c.id;
    // The row only says whether there is a symbol; when there is one, its text must equal the
    // name.
    EXPECT_EQ(e.c_symbol != nullptr, c.symbol) << c.id;
    if (e.c_symbol) {
      EXPECT_STREQ(e.c_symbol, e.name);
    }
  }
  VexaJitICallIdEntry e;
  EXPECT_FALSE(vexa_jit_icall_id_entry(302, &e));
}

TEST(JitIcallRegistry, RegistrationFillsFourWordsAndTheWrapperWhenDirect) {
  VexaJitICallInfo* info = vexa_find_jit_icall_info(VEXA_JIT_ICALL_vexa_dummy_jit_icall);
  // A copy of the whole record, put back at the end so that later tests in the process see it as
  // it was. The checks in between are EXPECTs, which do not return early.
  VexaJitICallInfo saved = *info;
  EXPECT_EQ(vexa_jit_icall_info_id(info), 147);
  // Only the addresses matter: two distinct pointers stand in for functions and are never called.
  static int f1, f2;
  const void* tramp = &f2;
  info->trampoline = tramp;
  info->wrapper = nullptr;
  vexa_register_jit_icall_info(info, &f1, "one", vexa_icall_sig_void, 0, "one");
  EXPECT_EQ(info->wrapper, nullptr);
  // Registering the same record again replaces what the first call stored: the null symbol clears
  // "one", and the flag of 1 makes the function its own wrapper.
  vexa_register_jit_icall_info(info, &f2, "two", vexa_icall_sig_ptr, 1, nullptr);
  EXPECT_STREQ(info->name, "two");
  EXPECT_EQ(info->func, &f2);
  EXPECT_EQ(info->wrapper, &f2);
  EXPECT_EQ(info->sig, vexa_icall_sig_ptr);
  EXPECT_EQ(info->c_symbol, nullptr);
  // Set before both registrations, and neither may touch it.
  EXPECT_EQ(info->trampoline, tramp);
  *info = saved;
}

TEST(JitIcallRegistryDeathTest, IdsBeyondTheRegistryStop) {
  // The count is one past the last valid index, so it is the smallest value that must abort.
  EXPECT_DEATH(vexa_find_jit_icall_info(VEXA_JIT_ICALL_count), "index < VEXA_JIT_ICALL_count");
}

TEST(JitIcallSignatures, DecodeFromCodesAndAgainHarmlessly) {
  // Static because the decoded signatures keep these addresses after the test returns. The records
  // stay zeroed, since only their addresses are compared.
  static VexaType types[VEXA_ICALL_TYPE_COUNT];
  VexaType* lookup[VEXA_ICALL_TYPE_COUNT];
  for (int i = 0; i < VEXA_ICALL_TYPE_COUNT; i++) lookup[i] = &types[i];
  auto t = [&](VexaIcallTypeCode c) { return lookup[c]; };
  struct {
    VexaMethodSignature* sig;
    std::vector<VexaType*> types;  // return type first
  } cases[] = {
      {vexa_icall_sig_void_ptr_ptr, {t(VEXA_ICALL_TYPE_VOID), t(VEXA_ICALL_TYPE_PTR), t(VEXA_ICALL_TYPE_PTR)}},
      {vexa_icall_sig_object, {t(VEXA_ICALL_TYPE_OBJECT)}},
      {vexa_icall_sig_int_obj, {t(VEXA_ICALL_TYPE_INT32), t(VEXA_ICALL_TYPE_OBJECT)}},
      {vexa_icall_sig_int32_obj, {t(VEXA_ICALL_TYPE_INT32), t(VEXA_ICALL_TYPE_OBJECT)}},
      {vexa_icall_sig_ulong_float, {t(VEXA_ICALL_TYPE_UINT64), t(VEXA_ICALL_TYPE_SINGLE)}},
      {vexa_icall_sig_object_ptr_sizet_int32,
       {t(VEXA_ICALL_TYPE_OBJECT), t(VEXA_ICALL_TYPE_PTR), t(VEXA_ICALL_TYPE_SIZET), t(VEXA_ICALL_TYPE_INT32)}},
      {vexa_icall_sig_object_ptr_ptr_ptr_ptr_ptr_ptr,
       {t(VEXA_ICALL_TYPE_OBJECT), t(VEXA_ICALL_TYPE_PTR), t(VEXA_ICALL_TYPE_PTR), t(VEXA_ICALL_TYPE_PTR),
        t(VEXA_ICALL_TYPE_PTR), t(VEXA_ICALL_TYPE_PTR), t(VEXA_ICALL_TYPE_PTR)}},
  };
  // The second round decodes signatures that already hold type pointers, and the same expectations
  // must still pass.
  for (int round = 0; round < 2; round++) {
    vexa_decode_icall_signatures(lookup);
    for (const auto& c : cases) {
      VexaMethodSignature* sig = c.sig;
      // The list starts with the return type, so {UINT64, SINGLE} means one parameter. A wrong
      // count stops here, before params is indexed.
      ASSERT_EQ(sig->param_count, c.types.size() - 1) << round;
      EXPECT_EQ(sig->ret, c.types[0]);
      for (size_t i = 1; i < c.types.size(); i++) EXPECT_EQ(sig->params[i - 1], c.types[i]) << round << " " << i;
      EXPECT_EQ(sig->sentinelpos, -1);
      EXPECT_EQ(sig->pinvoke, 1u);
      EXPECT_EQ(sig->hasthis, 0u);
      EXPECT_EQ(sig->call_convention, 0u);
    }
  }
  // Both decode to INT32 and OBJECT, yet they must stay separate objects, or the address checks
  // for ids 214 and 215 could not tell them apart.
  EXPECT_NE(vexa_icall_sig_int_obj, vexa_icall_sig_int32_obj);
}

}  // namespace
