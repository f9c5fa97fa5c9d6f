// Calls, fields, string literals and memory opcodes: goldens of each call
// form, the call-cost table, the store paths with their barriers, and the
// chunks of inline copies and fills.
#include "front-fixture.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/method.h"
#include "mini/base/debug-options.h"
#include "mini/front/call-emission.h"
#include "mini/front/front-internal.h"
#include "mini/front/method-to-ir.h"
#include "mini/front/runtime-state.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-tooling.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/objects/string-intern.h"
#include "tests/support/fake-engine-invoke.h"

namespace {

using front_test::count;

jitfront::Result calls(const std::string& method, uint32_t extra_opt = 0) {
  jitfront::Options o;
  o.opt |= extra_opt;
  return front_test::translate("calls", "Front.Calls::" + method, o);
}

void golden(const std::string& method) { front_test::expect_golden("calls", "Front.Calls::" + method, method); }

TEST(FrontCallGoldens, Direct) { golden("CallDirect"); }
TEST(FrontCallGoldens, CheckThisThenDirect) { golden("CallCheckThis"); }
TEST(FrontCallGoldens, ThroughTheVtableSlot) { golden("CallVirtual"); }
TEST(FrontCallGoldens, ThroughTheImtWithTheMethodInR10) { golden("CallInterface"); }
TEST(FrontCallGoldens, GenericVirtualThroughTheImt) { golden("CallGenericVirtual"); }
TEST(FrontCallGoldens, InaccessibleCalleeCallsTheThrowingIcallFirst) { golden("CallPrivate"); }
TEST(FrontCallGoldens, CalliThroughARegister) { golden("CallI"); }
TEST(FrontCallGoldens, ValueTypeResultInALocal) { golden("CallMakeSmall"); }
TEST(FrontCallGoldens, RecursiveFib) { golden("Fib"); }
TEST(FrontCallGoldens, DelegateInvokeThroughItsInvokeField) { golden("CallDelegate"); }

// A field the method may not access fails the compile with the
// FieldAccessException error.
TEST(FrontCalls, InaccessibleFieldFailsTheCompile) {
  jitfront::Result r = calls("ReadSecret");
  EXPECT_EQ(r.rc, -1);
  EXPECT_EQ(r.exception_type, VEXA_EXCEPTION_ERROR_RECORD);
  EXPECT_NE(r.message.find("Field `secret' is inaccessible from method `Front.Calls:ReadSecret"), std::string::npos)
      << r.message;
}

// `tail. calli` leaves through the callee unless the tail-call rules refuse
// it (a by-reference argument): then the call returns and `ret` follows.
TEST(FrontCalls, TailCalliLeavesUnlessRefused) {
  struct Row {
    const char* method;
    int tail_calls, calls;
  };
  for (const Row& row : {Row{"TailCallI", 1, 0}, Row{"TailCallIByRef", 0, 1}}) {
    jitfront::Result r = calls(row.method);
    ASSERT_GE(r.rc, 0) << r.message;
    EXPECT_EQ(count(r.dump, "tailcall_reg"), row.tail_calls) << r.dump;
    EXPECT_EQ(count(r.dump, "<- call_reg"), row.calls) << r.dump;
  }
}

// With "test-tailcall-require" a `tail.` call that stays an ordinary call
// stops the compile's process naming the method; one that became a tail
// call goes through.
TEST(FrontCalls, RequiredTailCallStopsWhenMissed) {
  struct Restore {
    int32_t saved = mini_debug_options.test_tailcall_require;
    ~Restore() { mini_debug_options.test_tailcall_require = saved; }
  } restore;
  mini_debug_options.test_tailcall_require = 1;
  jitfront::Result r = calls("TailCallI");
  ASSERT_GE(r.rc, 0) << r.message;
  const char* expected =
      "tailcall \\|\\| !mini_debug_options.test_tailcall_require.*function:mini_test_tailcall, "
      "tailcalllog fail from TailCallIByRef";
  EXPECT_DEATH(calls("TailCallIByRef"), expected);
}

// A `calli` whose address is the constant of a runtime helper's address is
// a direct call of the helper, never a tail call; the constant is dropped.
TEST(FrontCalls, CalliOfAnIcallAddressIsAnAbsoluteCall) {
  VexaMethod* host = front_test::method("calls", "Front.Calls::CallDirect");
  ASSERT_NE(host, nullptr);
  VexaCompile cfg{};
  cfg.mempool = vexa_mempool_new();
  cfg.vreg_counter = VEXA_FIRST_VREG;
  cfg.method = host;
  cfg.error = &cfg.error_value;
  error_init(cfg.error);
  cfg.ir_annotations = vexaeg_g_hash_table_new(nullptr, nullptr);
  cfg.bb_entry = cfg.cbb = vexa_bblock_new(&cfg);
  static int helper;
  VexaInst* addr = vexa_inst_new(&cfg, OP_I8CONST);
  addr->inst_p0 = &helper;
  addr->inst_c1 = VEXA_PATCH_INFO_ICALL_ADDR;
  addr->type = STACK_PTR;
  addr->dreg = vexa_alloc_preg(&cfg);
  vexa_bblock_add_inst(cfg.cbb, addr);
  VexaInst* arg = vexa_inst_new(&cfg, OP_I8CONST);
  arg->type = STACK_PTR;
  arg->dreg = vexa_alloc_preg(&cfg);
  vexa_bblock_add_inst(cfg.cbb, arg);
  VexaInst* args[1] = {arg};
  VexaMethodSignature* sig = vexa_jit_icall_info[VEXA_JIT_ICALL_vexa_generic_class_init].sig;
  ASSERT_NE(sig, nullptr);
  VexaInst* call = mini_emit_calli_target(&cfg, sig, args, addr, 1);
  char* dump = vexa_ir_dump(&cfg);
  EXPECT_STREQ(dump,
               "BB0: in() out()\n"
               "  nop\n"
               "  R16 <- i8const 0\n"
               "  voidcall [ICALL_ADDR_CALL] arg=H7:R16\n");
  vexaeg_g_free(dump);
  EXPECT_EQ(call->opcode, OP_VOIDCALL);
  EXPECT_EQ(((VexaCallInst*)call)->fptr_is_patch, 1);
  vexaeg_g_hash_table_destroy(cfg.ir_annotations);
  vexaeg_g_hash_table_destroy(cfg.abs_call_patches);
  vexa_mempool_destroy(cfg.mempool);
}

// Successive calls add 10, 30, 50, 70, 90, 110, then 100 each to the
// inline cost: the answers of bodies with 1 to 8 calls differ by that much.
TEST(FrontCalls, CallCostTable) {
  VexaMethod* host = front_test::method("calls", "Front.Calls::Nop");
  ASSERT_NE(host, nullptr);
  const int kCosts[] = {10, 30, 50, 70, 90, 110, 100, 100};
  int previous = -1;
  for (int calls = 0; calls <= 8; calls++) {
    jitfront::RawBody body;
    for (int i = 0; i < calls; i++) {
      body.code.push_back(0x28);  // call Nop
      for (int b = 0; b < 4; b++)
        body.code.push_back((uint8_t)(host->token >> (8 * b)));
    }
    body.code.push_back(0x2A);
    jitfront::Result r = jitfront::translate_raw(host, body);
    ASSERT_GE(r.rc, 0) << r.message;
    if (previous >= 0) {
      EXPECT_EQ(r.rc - previous, kCosts[calls - 1]) << calls << " calls";
    }
    previous = r.rc;
  }
}

struct Count {
  const char* method;
  const char* word;
  int expected;
};

// A callee whose body has no `ret` never returns; a ThrowIf… that returns is
// an ordinary call. Small results are widened; float32 arguments narrowed.
const Count kCallRules[] = {
    {"CallThrowHelper", "not_reached", 1},
    {"CallThrowIfNull", "not_reached", 0},
    {"CallByte", "int_conv_to_u1", 1},
    {"CallTakeSingle", "float_conv_to_r4", 1},
    {"SameLiteral", "i8const", 2},
    {"ThrowLiteral", "vexa_helper_ldstr", 1},
    {"ThrowLiteral", "i8const", 1},
    {"StaticThroughInstance", "loadi4_membase", 1},
    {"StoreSingles", "float_conv_to_r4", 2},
    {"FieldAddress", "check_this", 1},
    {"VolatileStore", "memory_barrier", 1},
    // The current thread through its fallback icall, then its static-data block.
    {"ReadThreadStatic", "vexa_tls_get_thread_extern", 1},
    {"ReadThreadStatic", "load_membase", 2},
    {"ReadThreadStatic", "add_imm", 1},
};

TEST(FrontCalls, CallAndFieldRules) {
  for (const Count& c : kCallRules) {
    jitfront::Result r = calls(c.method);
    ASSERT_GE(r.rc, 0) << c.method << ": " << r.message;
    EXPECT_EQ(r.verify, "") << c.method;
    EXPECT_EQ(count(r.dump, c.word), c.expected) << c.method << " " << c.word << "\n" << r.dump;
  }
}

// The store paths: for each way of storing a reference, whether the release
// barrier (memory_barrier with backend 2) and the card-table write barrier
// come with it. A constant null gets no write barrier; a stack destination
// none; static storage is a root and needs none.
struct StorePath {
  const char* method;
  int release_barriers;
  int write_barriers;
};
const StorePath kStorePaths[] = {
    {"StoreRef", 1, 1},          {"StoreNullRef", 0, 0},       {"StoreStaticRef", 1, 0},
    {"StoreStaticNull", 1, 0},   {"StindRef", 1, 1},           {"StindNull", 1, 0},
    {"StobjRef", 1, 1},          {"StobjNull", 1, 0},          {"CpobjRef", 1, 1},
    {"CopyWithRefToHeap", 0, 1}, {"CopyWithRefToStack", 0, 0}, {"CopyBig", 0, 0},
};

TEST(FrontStorePaths, BarriersByStoreAndValue) {
  for (const StorePath& p : kStorePaths) {
    jitfront::Result r = calls(p.method, VEXA_OPT_INTRINS);
    ASSERT_GE(r.rc, 0) << p.method << ": " << r.message;
    EXPECT_EQ(r.verify, "") << p.method;
    EXPECT_EQ(count(r.dump, "memory_barrier"), p.release_barriers) << p.method << "\n" << r.dump;
    EXPECT_EQ(count(r.dump, "card_table_wbarrier"), p.write_barriers) << p.method << "\n" << r.dump;
  }
  // The 48-byte copy goes through the collector's range copy, rounded to words.
  jitfront::Result big = calls("CopyBig", VEXA_OPT_INTRINS);
  EXPECT_EQ(count(big.dump, "vexa_gc_wbarrier_range_copy"), 1) << big.dump;
  // The 24-byte copy: three word pairs, the barrier after the second store.
  jitfront::Result heap = calls("CopyWithRefToHeap", VEXA_OPT_INTRINS);
  EXPECT_EQ(count(heap.dump, "storei8_membase_reg"), 3) << heap.dump;
  size_t second = heap.dump.find("storei8_membase_reg", heap.dump.find("storei8_membase_reg") + 1);
  EXPECT_LT(second, heap.dump.find("card_table_wbarrier"));
  EXPECT_LT(heap.dump.find("card_table_wbarrier"), heap.dump.rfind("storei8_membase_reg"));
  // Without write barriers in the unit, none is emitted.
  jitfront::Options off;
  off.write_barriers = false;
  EXPECT_EQ(count(front_test::translate("calls", "Front.Calls::StoreRef", off).dump, "card_table_wbarrier"), 0);
}

// Copies and fills by constant size with `intrins`: inline in the widest
// chunks up to 16 chunks of the alignment, else the managed routine. Sizes
// are unsigned: 0xFFFFFFFF is never expanded.
struct Chunks {
  const char* method;
  int i8, i4, i2, i1, routine_calls;
};
const Chunks kChunks[] = {
    {"Cpblk0", 0, 0, 0, 0, 0},   {"Cpblk7", 0, 1, 1, 1, 0},     {"Cpblk128", 16, 0, 0, 0, 0},
    {"Cpblk129", 16, 0, 0, 1, 0}, {"CpblkHuge", 0, 0, 0, 0, 1}, {"VolatileCpblk16", 2, 0, 0, 0, 0},
    {"Initblk7", 0, 1, 1, 1, 0},  {"InitblkHuge", 0, 0, 0, 0, 1}, {"InitblkValue", 0, 0, 0, 0, 1},
    {"InitSmall", 0, 3, 0, 0, 0},
};

TEST(FrontMemory, CopyAndFillChunks) {
  for (const Chunks& c : kChunks) {
    jitfront::Result r = calls(c.method, VEXA_OPT_INTRINS);
    ASSERT_GE(r.rc, 0) << c.method << ": " << r.message;
    EXPECT_EQ(r.verify, "") << c.method;
    EXPECT_EQ(count(r.dump, "storei8_membase_reg"), c.i8) << c.method << "\n" << r.dump;
    EXPECT_EQ(count(r.dump, "storei4_membase_reg"), c.i4) << c.method;
    EXPECT_EQ(count(r.dump, "storei2_membase_reg"), c.i2) << c.method;
    EXPECT_EQ(count(r.dump, "storei1_membase_reg"), c.i1) << c.method;
    EXPECT_EQ(count(r.dump, "voidcall"), c.routine_calls) << c.method;
  }
  // Without `intrins` every block operation calls the routine.
  EXPECT_EQ(count(calls("Cpblk7").dump, "voidcall"), 1);
  // A volatile block copy is bracketed by sequential barriers (backend 3).
  EXPECT_EQ(count(calls("VolatileCpblk16", VEXA_OPT_INTRINS).dump, "backend=3"), 2);
}

TEST(FrontMemory, UnalignedLoadGoesThroughATemporary) {
  jitfront::Result r = calls("UnalignedLoad", VEXA_OPT_INTRINS);
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_EQ(count(r.dump, "ldaddr"), 1) << r.dump;
  EXPECT_EQ(count(r.dump, "loadi1_membase"), 8) << r.dump;
  EXPECT_EQ(count(r.dump, "loadi8_membase"), 0) << r.dump;
}

// Thread-local offsets: -1 means none; below the thread pointer (negative)
// is usable; 0 or a misaligned offset is a broken table.
TEST(FrontRuntimeState, ThreadLocalOffsets) {
  EXPECT_EQ(mini_tls_offset_is_usable(-1), 0);
  EXPECT_EQ(mini_tls_offset_is_usable(-16), 1);
  EXPECT_EQ(mini_tls_offset_is_usable(24), 1);
  EXPECT_DEATH(mini_tls_offset_is_usable(0), "vexa_tls_offsets");
  EXPECT_DEATH(mini_tls_offset_is_usable(-12), "vexa_tls_offsets");
}

}  // namespace

namespace {

// Every opcode that takes a member, type, signature or string token, with
// each row of the fixture's tables as its token and a few stack shapes in
// front of it: the translation succeeds with verified IR or records a
// failure, whatever the token names.
TEST(FrontCalls, TokenOpcodesOverEveryRowTranslateOrFail) {
  VexaMethod* host = front_test::method("calls", "Front.Calls::StoreRef");
  ASSERT_NE(host, nullptr);
  const int kOps[] = {CEE_CALL,  CEE_CALLVIRT, CEE_CALLI,   CEE_LDFLD,  CEE_LDFLDA, CEE_STFLD,   CEE_LDSFLD,
                      CEE_LDSFLDA, CEE_STSFLD, CEE_LDSTR,   CEE_LDOBJ,  CEE_STOBJ,  CEE_CPOBJ,   CEE_INITOBJ};
  const struct {
    uint8_t table;
    uint32_t rows;
  } kTables[] = {{0x06, 90}, {0x04, 20}, {0x0A, 24}, {0x02, 12}, {0x01, 8}, {0x11, 4}, {0x1B, 4}, {0x2B, 4},
                 {0x70, 2}};
  const std::vector<std::vector<uint8_t>> kStacks = {
      {}, {0x02}, {0x02, 0x03}, {0x02, 0x17}, {0x23, 0, 0, 0, 0, 0, 0, 0, 0}, {0x02, 0x03, 0x1E}, {0x14, 0x14}};
  int translated = 0;
  for (int op : kOps)
    for (const auto& t : kTables)
      for (uint32_t row = 1; row <= t.rows; row++)
        for (const auto& stack : kStacks) {
          jitfront::RawBody body;
          body.code = stack;
          if (op >= 0x100)
            body.code.insert(body.code.end(), {0xFE, (uint8_t)op});
          else
            body.code.push_back((uint8_t)op);
          uint32_t token = (uint32_t)t.table << 24 | row;
          for (int b = 0; b < 4; b++)
            body.code.push_back((uint8_t)(token >> (8 * b)));
          body.code.push_back(0x2A);
          jitfront::Result r = jitfront::translate_raw(host, body);
          if (r.rc < 0) {
            EXPECT_NE(r.exception_type, VEXA_EXCEPTION_NONE) << op << " " << std::hex << token;
          } else {
            EXPECT_EQ(r.verify, "") << op << " " << std::hex << token;
            translated++;
          }
        }
  EXPECT_GT(translated, 0);
}

}  // namespace

namespace {

TEST(FrontCalls, EveryFixtureMethodTranslatesToVerifiedIr) {
  VexaImage* image = front_test::fixture("calls");
  ASSERT_NE(image, nullptr);
  for (VexaMethod* m : jitfront::all_methods(image)) {
    std::string name = jitfront::method_name(m);
    if (name == "Front.IShape::Area" || name == "Front.Base::Pick" || name == "Front.Calls::ReadSecret" ||
        name.rfind("Front.Callback::", 0) == 0 || name.rfind("System.Collections.Generic.", 0) == 0)
      continue;  // no body; an open generic method or class; an inaccessible field
    for (uint32_t opt : {jitfront::default_opt(), jitfront::default_opt() | VEXA_OPT_INTRINS})
      for (const char* after : {"method-to-ir", "global-vregs"}) {
        jitfront::Options o;
        o.opt = opt;
        o.after = after;
        jitfront::Result r = jitfront::translate(m, o);
        EXPECT_GE(r.rc, 0) << name << ": " << r.message;
        EXPECT_EQ(r.verify, "") << name << " after " << r.failed_pass;
      }
  }
}

}  // namespace

namespace {

// Static constructors run at compile time compile their own code, which may
// run more constructors: past eight nested runs the compile emits the
// run-time check instead.
TEST(FrontStatics, NestedConstructorRunsStopAtEight) {
  std::vector<std::string> compiled;
  std::vector<bool> checked;
  fake_engine::FakeInvoke invoke([&](VexaMethod* method, void*, void**, VexaObject**) {
    jitfront::Options o;
    o.run_cctors = true;
    jitfront::Result r = jitfront::translate(method, o);
    compiled.push_back(m_class_get_name(method->klass));
    checked.push_back(count(r.dump, "generic_class_init") > 0);
  });
  jitfront::Options o;
  o.run_cctors = true;
  // The constructors run once per image: a fresh one lets the test run again.
  VexaImage* image =
      jitfront::open_assembly_in_new_context(JITFRONT_CORLIB_DIR, std::string(JITFRONT_FIXTURE_DIR) + "/calls.dll");
  ASSERT_NE(image, nullptr);
  VexaMethod* read_chain = jitfront::find_method(image, "Front.Calls::ReadChain");
  ASSERT_NE(read_chain, nullptr);
  jitfront::Result r = jitfront::translate(read_chain, o);
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_EQ(count(r.dump, "generic_class_init"), 0) << r.dump;
  // Chain0 to Chain7 ran (innermost first); Chain7's code checks Chain8 at run time.
  ASSERT_EQ(compiled.size(), 8u);
  EXPECT_EQ(compiled.front(), "Chain7");
  EXPECT_TRUE(checked.front());
  EXPECT_EQ(compiled.back(), "Chain0");
  EXPECT_FALSE(checked.back());
}

// A constructor that fails at compile time does not fail the method: its
// static access checks at run time, where the failure is raised.
TEST(FrontStatics, AConstructorFailingAtCompileTimeBecomesARunTimeCheck) {
  fake_engine::FakeInvoke invoke([&](VexaMethod* method, void*, void**, VexaObject** exc) {
    if (!strcmp(m_class_get_name(method->klass), "Failing") && !strcmp(method->name, ".cctor")) {
      VexaError error;
      error_init(&error);
      *exc = (VexaObject*)vexa_ldstr_checked(m_class_get_image(method->klass), 1, &error);
      vexa_error_cleanup(&error);
    }
  });
  jitfront::Options o;
  o.run_cctors = true;
  jitfront::Result r = front_test::translate("calls", "Front.Calls::ReadFailing", o);
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_EQ(count(r.dump, "generic_class_init"), 1) << r.dump;
}

}  // namespace

namespace {

// A frame that saves an LMF links its record on entry (through the
// LMF-address icall) and unlinks it before the return.
TEST(FrontRuntimeState, LmfPushAndPop) {
  jitfront::Options o;
  o.save_lmf = true;
  front_test::expect_golden("calls", "Front.Calls::Add", "LmfAdd", o);
  jitfront::Result plain = calls("Add");
  EXPECT_EQ(count(plain.dump, "vexa_tls_get_lmf_addr_extern"), 0);
}

}  // namespace

namespace {

VexaMethod* calls_method(const char* name) { return front_test::method("calls", name); }

// A value marked with its exact class takes that class's implementation of a
// virtual method; an unmarked one has none to offer.
TEST(FrontCallResultTyping, TypedReceiverNamesTheExactClassImplementation) {
  VexaMethod* base_get = calls_method("Front.Base::Get");
  VexaMethod* sealed_get = calls_method("Front.Sealed::Get");
  ASSERT_TRUE(base_get && sealed_get);
  VexaInst typed{};
  typed.opcode = OP_TYPED_OBJREF;
  typed.klass = sealed_get->klass;
  EXPECT_EQ(vexa_front::typed_receiver_target(&typed, base_get), sealed_get);
  typed.klass = base_get->klass;
  EXPECT_EQ(vexa_front::typed_receiver_target(&typed, base_get), base_get);
  VexaInst plain = typed;
  plain.opcode = OP_MOVE;
  EXPECT_EQ(vexa_front::typed_receiver_target(&plain, base_get), nullptr);
  EXPECT_EQ(vexa_front::typed_receiver_target(nullptr, base_get), nullptr);
}

// Only the core library's comparer has a known default: a look-alike in
// another assembly, and any other method, give the result no exact class,
// and the call on it stays virtual.
TEST(FrontCallResultTyping, OnlyTheCoreLibraryComparerHasAnExactDefault) {
  jitfront::Result r = front_test::translate("calls", "Front.CallResults::SameByDefault");
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_EQ(count(r.dump, "typed_objref"), 0) << r.dump;
  EXPECT_EQ(count(r.dump, "call_membase"), 1) << r.dump;
  VexaMethod* lookalike = calls_method("System.Collections.Generic.EqualityComparer`1::get_Default");
  ASSERT_NE(lookalike, nullptr);
  EXPECT_EQ(mini_handle_call_res_devirt(lookalike), nullptr);
  EXPECT_EQ(mini_handle_call_res_devirt(calls_method("Front.Base::Get")), nullptr);
}

// The core library's default comparer of a type equatable to itself is
// that type's GenericEqualityComparer: Equals on it is a direct call. For a
// type that is not, the call stays virtual.
TEST(FrontCallResultTyping, CoreLibraryDefaultComparerOfAnEquatableTypeIsCalledDirectly) {
  front_test::expect_golden("calls", "Front.CallResults::SameByCoreDefault", "CallComparerDefault");
  jitfront::Result r = front_test::translate("calls", "Front.CallResults::SameIntByCoreDefault");
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_EQ(count(r.dump, "typed_objref"), 0) << r.dump;
  EXPECT_EQ(count(r.dump, "call_membase"), 1) << r.dump;
}

}  // namespace
