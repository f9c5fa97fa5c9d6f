// The runtime-private opcodes (0xF0 prefix): refused in ordinary and dynamic
// methods; in a wrapper, each handler pops and pushes what the decode table's
// columns say.
#include <string.h>

#include <memory>
#include <vector>

#include "front-fixture.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/services/icall.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method.h"
#include "mini/amd64/calling-convention.h"

namespace {

struct Effect {
  int pops, pushes;
};

Effect table_effect(int op) {
  static const Effect effects[] = {
#define VEXA_OPCODE(id, name, number, arg, flow, pops, pushes, constant) {pops, pushes},
#include "metadata/image/cil-opcodes.def"
  };
  return effects[op];
}

// A wrapper of kind `kind` with the host's signature and a small data array
// (1: a class, 2: a method, 3: an exception name).
struct FakeWrapper {
  VexaMethodWrapper record{};
  std::vector<void*> data;
  FakeWrapper(VexaMethod* host, int kind) {
    record.method.klass = host->klass;
    record.method.name = "fake_wrapper";
    record.method.flags = host->flags;
    record.method.slot = -1;
    record.method.bits = (uint16_t)(kind << VEXA_METHOD_WRAPPER_SHIFT);
    record.method.signature.store(vexa_method_signature(host));
    data = {(void*)(uintptr_t)3, host->klass, host, (void*)"ArgumentException"};
    record.method_data = data.data();
  }
  VexaMethod* method() { return &record.method; }
};

// The wrapper's datum 2, the host, registered as an internal call with this
// function, for vexa_icall_addr.
extern "C" void front_test_icall() {}
void register_host_icall() {
  static const bool registered = [] {
    vexa_add_internal_call("Obj.Flow::ThrowDeep", (const void*)&front_test_icall);
    return true;
  }();
  (void)registered;
}

constexpr int kWrapperOther = 14;
constexpr int kDynamicMethod = 9;

VexaMethod* host() { return front_test::method("objects", "Obj.Flow::ThrowDeep"); }

std::vector<uint8_t> private_op(int op, std::vector<uint8_t> operand) {
  std::vector<uint8_t> code = {0xF0, (uint8_t)(op - CEE_VEXA_ICALL)};
  code.insert(code.end(), operand.begin(), operand.end());
  return code;
}

jitfront::Result run(VexaMethod* m, std::vector<uint8_t> code, std::vector<VexaType*> locals = {}) {
  jitfront::RawBody body;
  body.code = std::move(code);
  body.locals = std::move(locals);
  return jitfront::translate_raw(m, body);
}

// Every private opcode in a method that is not the runtime's own wrapper.
TEST(FrontPrivateOpcodes, InvalidOutsideTheRuntimesWrappers) {
  VexaMethod* ordinary = host();
  ASSERT_NE(ordinary, nullptr);
  FakeWrapper dynamic(ordinary, kDynamicMethod);
  for (int op = CEE_VEXA_ICALL; op < CEE_LAST; op++) {
    for (VexaMethod* m : {ordinary, dynamic.method()}) {
      std::vector<uint8_t> code = private_op(op, {0, 0, 0, 0});
      code.push_back(0x2A);
      jitfront::Result r = run(m, code);
      EXPECT_EQ(r.rc, -1) << op;
      EXPECT_NE(r.message.find("Invalid IL code"), std::string::npos) << op << ": " << r.message;
    }
  }
}

struct Row {
  int op;
  std::vector<uint8_t> operand;
  std::vector<uint8_t> prelude;  // pushes the values the opcode pops
  Effect effect;
};

constexpr uint8_t kLdnull = 0x14, kLdcI4_0 = 0x16, kConvI = 0xD3, kLdloc0 = 0x06;

const std::vector<Row>& rows() {
  static const std::vector<Row> r = {
      {CEE_VEXA_OBJADDR, {}, {kLdnull}, {1, 1}},
      {CEE_VEXA_LDPTR, {1, 0, 0, 0}, {}, {0, 1}},
      {CEE_VEXA_VTADDR, {}, {kLdloc0}, {1, 1}},
      {CEE_VEXA_NEWOBJ, {1, 0, 0, 0}, {}, {0, 1}},
      {CEE_VEXA_SAVE_LMF, {}, {}, {0, 0}},
      {CEE_VEXA_RESTORE_LMF, {}, {}, {0, 0}},
      {CEE_VEXA_CLASSCONST, {1, 0, 0, 0}, {}, {0, 1}},
      {CEE_VEXA_NOT_TAKEN, {}, {}, {0, 0}},
      {CEE_VEXA_DYN_CALL, {}, {kLdcI4_0, kConvI, kLdcI4_0, kConvI}, {2, 0}},
      {CEE_VEXA_MEMORY_BARRIER, {2, 0, 0, 0}, {}, {0, 0}},
      {CEE_VEXA_JIT_ICALL_ADDR, {1, 0, 0, 0}, {}, {0, 1}},
      {CEE_VEXA_LDDOMAIN, {}, {}, {0, 1}},
      {CEE_VEXA_LDPTR_INT_REQ_FLAG, {}, {}, {0, 1}},
      {CEE_VEXA_LDPTR_CARD_TABLE, {}, {}, {0, 1}},
      {CEE_VEXA_LDPTR_NURSERY_START, {}, {}, {0, 1}},
      {CEE_VEXA_LDPTR_NURSERY_BITS, {}, {}, {0, 1}},
      {CEE_VEXA_LDPTR_PROFILER_ALLOCATION_COUNT, {}, {}, {0, 1}},
      {CEE_VEXA_RETHROW, {}, {kLdnull}, {1, 0}},
      {CEE_VEXA_ATOMIC_STORE_I4, {0, 0, 0, 0}, {kLdcI4_0, kConvI, kLdcI4_0}, {2, 0}},
      {CEE_VEXA_SAVE_LAST_ERROR, {}, {}, {0, 0}},
      {CEE_VEXA_GET_RGCTX_ARG, {}, {}, {0, 1}},
      {CEE_VEXA_LD_DELEGATE_METHOD_PTR, {}, {kLdnull}, {1, 1}},
      {CEE_VEXA_GET_SP, {}, {}, {0, 1}},
      {CEE_VEXA_METHODCONST, {2, 0, 0, 0}, {}, {0, 1}},
      {CEE_VEXA_REMAP_OVF_EXC, {3, 0, 0, 0}, {}, {0, 0}},
      {CEE_VEXA_TLS, {3, 0, 0, 0}, {}, {0, 1}},
      {CEE_VEXA_ICALL_ADDR, {2, 0, 0, 0}, {}, {0, 1}},
  };
  return r;
}

// Each handler's real effect: the prelude pushes the pops, the body pops the
// pushes; a handler that took or left a different count fails the translation.
TEST(FrontPrivateOpcodes, HandlersMatchTheDecodeColumns) {
  register_host_icall();
  FakeWrapper wrapper(host(), kWrapperOther);
  VexaClass* vec = vexa_class_from_name(front_test::fixture("objects"), "Obj", "Vec");
  ASSERT_NE(vec, nullptr);
  for (const Row& row : rows()) {
    Effect table = table_effect(row.op);
    EXPECT_EQ(table.pops, row.effect.pops) << vexa_opcode_name(row.op);
    EXPECT_EQ(table.pushes, row.effect.pushes) << vexa_opcode_name(row.op);
    std::vector<uint8_t> code = row.prelude;
    std::vector<uint8_t> op = private_op(row.op, row.operand);
    code.insert(code.end(), op.begin(), op.end());
    for (int i = 0; i < row.effect.pushes; i++)
      code.push_back(0x26);  // pop
    code.push_back(0x2A);
    jitfront::Result r = run(wrapper.method(), code, {m_class_get_byval_arg(vec)});
    EXPECT_GE(r.rc, 0) << vexa_opcode_name(row.op) << ": " << r.message;
    EXPECT_EQ(r.verify, "") << vexa_opcode_name(row.op);
  }
}

// vexa_icall_addr pushes the internal call's registered function as a
// constant (the dump names the call; without a registration the lookup
// would assert).
TEST(FrontPrivateOpcodes, InternalCallAddressIsTheRegisteredFunction) {
  register_host_icall();
  FakeWrapper wrapper(host(), kWrapperOther);
  std::vector<uint8_t> code = private_op(CEE_VEXA_ICALL_ADDR, {2, 0, 0, 0});
  code.insert(code.end(), {0x26, 0x2A});
  jitfront::Result r = run(wrapper.method(), code);
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_NE(r.dump.find("i8const [internal call Obj.Flow:ThrowDeep ()]"), std::string::npos) << r.dump;
}

// A native-to-managed wrapper's locals are initialised after its thread-attach
// call, not at the method's start; the detach call is an ordinary icall.
TEST(FrontPrivateOpcodes, LocalsAreInitialisedAfterTheThreadAttach) {
  FakeWrapper wrapper(host(), kWrapperOther);
  VexaClass* vec = vexa_class_from_name(front_test::fixture("objects"), "Obj", "Vec");
  ASSERT_NE(vec, nullptr);
  const std::vector<uint8_t> two_pointers = {kLdcI4_0, kConvI, kLdcI4_0, kConvI};
  std::vector<uint8_t> code = two_pointers;
  for (uint8_t b : private_op(CEE_VEXA_ICALL, {0x02, 0x01, 0, 0}))  // vexa_threads_attach_coop
    code.push_back(b);
  code.push_back(0x26);  // pop the cookie
  code.insert(code.end(), two_pointers.begin(), two_pointers.end());
  for (uint8_t b : private_op(CEE_VEXA_ICALL, {0x03, 0x01, 0, 0}))  // vexa_threads_detach_coop
    code.push_back(b);
  code.insert(code.end(), {kLdloc0, 0x26, 0x2A});
  jitfront::Result r = run(wrapper.method(), code, {m_class_get_byval_arg(vec)});
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_EQ(r.verify, "");
  size_t attach = r.dump.find("vexa_threads_attach_coop");
  size_t zero = r.dump.find("vzero");
  ASSERT_NE(attach, std::string::npos) << r.dump;
  ASSERT_NE(zero, std::string::npos) << r.dump;
  EXPECT_LT(attach, zero) << r.dump;
  EXPECT_NE(r.dump.find("vexa_threads_detach_coop"), std::string::npos) << r.dump;
}

// A data index past the wrapper's array is invalid IL, not a read past it.
TEST(FrontPrivateOpcodes, DataIndexIsChecked) {
  FakeWrapper wrapper(host(), kWrapperOther);
  for (uint8_t index : {0, 4, 200}) {
    std::vector<uint8_t> code = private_op(CEE_VEXA_CLASSCONST, {index, 0, 0, 0});
    code.insert(code.end(), {0x26, 0x2A});
    jitfront::Result r = run(wrapper.method(), code);
    EXPECT_EQ(r.rc, -1) << (int)index;
    EXPECT_NE(r.message.find("Invalid IL code"), std::string::npos) << r.message;
  }
}

// A thread-local key the runtime does not have is invalid IL, not a read of another key.
TEST(FrontPrivateOpcodes, ThreadLocalKeyIsChecked) {
  FakeWrapper wrapper(host(), kWrapperOther);
  for (uint8_t key : {5, 200}) {
    std::vector<uint8_t> code = private_op(CEE_VEXA_TLS, {key, 0, 0, 0});
    code.insert(code.end(), {0x26, 0x2A});
    jitfront::Result r = run(wrapper.method(), code);
    EXPECT_EQ(r.rc, -1) << (int)key;
    EXPECT_NE(r.message.find("Invalid IL code"), std::string::npos) << r.message;
  }
  std::vector<uint8_t> negative = private_op(CEE_VEXA_TLS, {0xff, 0xff, 0xff, 0xff});
  negative.insert(negative.end(), {0x26, 0x2A});
  EXPECT_EQ(run(wrapper.method(), negative).rc, -1);
}

// The exception name of vexa_remap_ovf_exc goes to the next checked operation only.
TEST(FrontPrivateOpcodes, RemappedOverflowExceptionAppliesOnce) {
  FakeWrapper wrapper(host(), kWrapperOther);
  std::vector<uint8_t> code = private_op(CEE_VEXA_REMAP_OVF_EXC, {3, 0, 0, 0});
  // ldc.i4.1 ldc.i4.2 add.ovf ldc.i4.3 add.ovf pop ret
  code.insert(code.end(), {0x17, 0x18, 0xD6, 0x19, 0xD6, 0x26, 0x2A});
  jitfront::Options o;
  jitfront::RawBody body;
  body.code = code;
  jitfront::Result r = jitfront::translate_raw(wrapper.method(), body, o);
  ASSERT_GE(r.rc, 0) << r.message;
  // Each checked add carries its exception name's address: the first the
  // remapped one, the second the default.
  std::vector<std::string> names;
  for (size_t at = r.dump.find("c0="); at != std::string::npos; at = r.dump.find("c0=", at + 1))
    names.push_back(r.dump.substr(at + 3, r.dump.find_first_of(" \n", at) - at - 3));
  ASSERT_EQ(names.size(), 2u) << r.dump;
  EXPECT_EQ(std::stoull(names[0]), (uintptr_t)wrapper.data[3]);
  EXPECT_NE(names[0], names[1]);
}

}  // namespace

namespace {

// The delegate's method pointer is a native int: carried across a block
// boundary it lives in a native-int variable, not an int32 one.
TEST(FrontPrivateOpcodes, DelegateMethodPointerIsNativeInt) {
  FakeWrapper wrapper(host(), kWrapperOther);
  std::vector<uint8_t> code = {kLdnull};
  std::vector<uint8_t> op = private_op(CEE_VEXA_LD_DELEGATE_METHOD_PTR, {});
  code.insert(code.end(), op.begin(), op.end());
  code.insert(code.end(), {0x2B, 0x00, 0x26, 0x2A});  // br.s +0; pop; ret
  jitfront::Result r = run(wrapper.method(), code);
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_NE(r.dump.find(" i local"), std::string::npos) << r.dump;
  EXPECT_EQ(r.dump.find(" i4 local"), std::string::npos) << r.dump;
}

}  // namespace

namespace {

constexpr int kDelegateInvoke = 1;

// In a delegate-invoke wrapper, `vexa_calli_extra_arg` calls through the
// address with the signature's arguments only: the extra one is dropped.
// Anywhere else it is invalid IL.
TEST(FrontPrivateOpcodes, CalliExtraArgPassesTheSignaturesArgumentsOnly) {
  VexaMethod* add = front_test::method("calls", "Front.Calls::Add");
  ASSERT_NE(add, nullptr);
  FakeWrapper invoke(host(), kDelegateInvoke);
  invoke.data.push_back(vexa_method_signature(add));
  invoke.data[0] = (void*)(uintptr_t)4;
  invoke.record.method_data = invoke.data.data();
  std::vector<uint8_t> code = {0x17, 0x18, 0x19, kLdcI4_0, kConvI};  // 1, 2, the extra 3, the address
  std::vector<uint8_t> op = private_op(CEE_VEXA_CALLI_EXTRA_ARG, {4, 0, 0, 0});
  code.insert(code.end(), op.begin(), op.end());
  code.insert(code.end(), {0x26, 0x2A});  // pop, ret
  jitfront::Result r = run(invoke.method(), code);
  ASSERT_GE(r.rc, 0) << r.message;
  EXPECT_EQ(r.verify, "");
  EXPECT_EQ(front_test::count(r.dump, "arg"), 2) << r.dump;
  EXPECT_NE(r.dump.find("call_reg"), std::string::npos) << r.dump;
  FakeWrapper other(host(), kWrapperOther);
  other.data.push_back(vexa_method_signature(add));
  other.data[0] = (void*)(uintptr_t)4;
  other.record.method_data = other.data.data();
  jitfront::Result bad = run(other.method(), code);
  EXPECT_EQ(bad.rc, -1);
  EXPECT_NE(bad.message.find("Invalid IL code"), std::string::npos) << bad.message;
}

}  // namespace

namespace {

// vexa_retobj ends a native-to-managed wrapper whose signature returns a
// structure: the structure at the popped address becomes the result. It
// takes exactly one address; anything left under it, or a value that is no
// address, is invalid IL.
TEST(FrontPrivateOpcodes, RetobjReturnsTheStructureAtTheAddress) {
  // Where the result goes depends on how the back end returns the structure.
  struct LayoutInstalled {
    LayoutInstalled() { vexa_arch_set_value_layout_provider(&vexa_managed_value_layout); }
    ~LayoutInstalled() { vexa_arch_set_value_layout_provider(nullptr); }
  } layout;
  VexaClass* vec = vexa_class_from_name(front_test::fixture("objects"), "Obj", "Vec");
  ASSERT_NE(vec, nullptr);
  FakeWrapper wrapper(host(), kWrapperOther);
  VexaMethodSignature* sig = vexa_metadata_signature_dup(vexa_method_signature(host()));
  sig->ret = m_class_get_byval_arg(vec);
  sig->pinvoke = 1;
  wrapper.record.method.signature.store(sig);
  wrapper.data[1] = vec;
  const std::vector<uint8_t> retobj = private_op(CEE_VEXA_RETOBJ, {1, 0, 0, 0});
  constexpr uint8_t kLdlocaS = 0x12;
  struct Case {
    std::vector<uint8_t> prelude;
    bool valid;
  } cases[] = {
      {{kLdlocaS, 0}, true},
      {{kLdcI4_0, kConvI}, true},  // a native address
      {{kLdcI4_0, kLdlocaS, 0}, false},
      {{kLdcI4_0}, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> code = c.prelude;
    code.insert(code.end(), retobj.begin(), retobj.end());
    jitfront::Result r = run(wrapper.method(), code, {m_class_get_byval_arg(vec)});
    if (c.valid) {
      EXPECT_GE(r.rc, 0) << r.message;
      EXPECT_EQ(r.verify, "");
    } else {
      EXPECT_EQ(r.rc, -1) << r.dump;
      EXPECT_NE(r.message.find("Invalid IL code"), std::string::npos) << r.message;
    }
  }
  vexaeg_g_free(sig);
}

}  // namespace
