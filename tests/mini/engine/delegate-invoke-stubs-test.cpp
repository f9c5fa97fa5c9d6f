// Delegate invoke stubs: which shapes get one (by parameter count, parameter
// size and return type), their exact bytes, one stub per shape for the
// process, and calls run through them on a hand-laid delegate object (the
// target becomes `this`; a static target's arguments move down a register;
// a virtual target is reached through its object's vtable).
#include <stdlib.h>

#include <gtest/gtest.h>

#include <string>
#include <memory>
#include <vector>

#include "engine-fixture.h"
#include "metadata/loader/domain.h"
#include "mini/engine/delegate-invoke-stubs.h"

namespace {

VexaType* type_of(VexaClass* k) { return m_class_get_byval_arg(k); }

// A signature of the given return and parameter types.
struct Sig {
  // The signature ends in a params array of varying length, so it is built in a raw block with
  // room for one pointer per parameter. The block starts zeroed, which leaves the fields not set
  // below at zero. It is declared before sig because sig's initializer reads it.
  std::unique_ptr<uint8_t[]> storage;
  // Points into storage and is valid only while that block lives.
  VexaMethodSignature* sig;
  Sig(VexaType* ret, const std::vector<VexaType*>& params)
      : storage(new uint8_t[sizeof(VexaMethodSignature) + sizeof(VexaType*) * params.size()]()),
        sig(reinterpret_cast<VexaMethodSignature*>(storage.get())) {
    sig->ret = ret;
    sig->param_count = (uint16_t)params.size();
    for (size_t i = 0; i < params.size(); i++) sig->params[i] = params[i];
  }
  // The parentheses in the vector's construction matter: they make count copies of one type, where
  // braces would mean a list of elements.
  Sig(VexaType* ret, int count, VexaType* each) : Sig(ret, std::vector<VexaType*>(count, each)) {}
};

std::vector<uint8_t> bytes(const void* code, size_t n) {
  auto* p = static_cast<const uint8_t*>(code);
  return std::vector<uint8_t>(p, p + n);
}

// A delegate object's words as the stubs read them.
struct FakeDelegate {
  // Word index times 8 gives the byte offset in the object: code at 16, target at 32, method at
  // 40. The words not set by the constructor stay null.
  void* words[6] = {};
  FakeDelegate(void* code, void* target, void* method = nullptr) {
    words[2] = code;
    words[4] = target;
    words[5] = method;
  }
};

// Each argument lands in its own decimal digit, so the result shows at once which value arrived in
// which position.
int64_t sum_this(int64_t self, int64_t a, int64_t b) { return self * 100 + a * 10 + b; }
int64_t sum_static(int64_t a, int64_t b, int64_t c, int64_t d) { return a * 1000 + b * 100 + c * 10 + d; }
int64_t no_args() { return 42; }

TEST(DelegateInvokeStubs, ShapesWithAndWithoutAStub) {
  engine_test::runtime_tables();
  VexaType* i4 = type_of(vexa_defaults.int32_class);
  VexaType* obj = type_of(vexa_defaults.object_class);
  VexaType* r8 = type_of(vexa_defaults.double_class);
  VexaType* triple = type_of(engine_test::fixture_class("E.Triple"));
  VexaType* color = type_of(engine_test::fixture_class("E.Color"));
  // The rows sit on both sides of each limit: 10 and 11 parameters with a target, 4 and 5 without.
  // The row with a double has only two parameters, so the type and not the count rules it out.
  struct Case {
    Sig sig;
    bool has_target;
    bool stub;
  } cases[] = {
      {Sig(i4, 10, i4), true, true},
      {Sig(i4, 11, i4), true, false},
      {Sig(triple, {}), true, false},       // a value-type return
      {Sig(triple, {i4}), false, false},
      {Sig(color, {i4}), true, true},       // an enum returns its underlying integer
      {Sig(i4, 4, obj), false, true},
      {Sig(i4, 5, i4), false, false},
      {Sig(i4, {i4, r8}), false, false},    // a parameter that is not register-sized
      {Sig(obj, {}), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sig.sig->param_count) + (c.has_target ? " with target" : " static"));
    EXPECT_EQ(vexa_arch_get_delegate_invoke_impl(c.sig.sig, c.has_target) != nullptr, c.stub);
  }
}

TEST(DelegateInvokeStubs, BytesAndOneStubPerShape) {
  engine_test::runtime_tables();
  VexaType* i4 = type_of(vexa_defaults.int32_class);
  Sig two(i4, 2, i4), four(i4, 4, i4), none(i4, {});
  void* with_target = vexa_arch_get_delegate_invoke_impl(two.sig, true);
  EXPECT_EQ(bytes(with_target, 10), (std::vector<uint8_t>{0x48, 0x8B, 0xC7, 0x48, 0x8B, 0x78, 0x20, 0xFF, 0x60, 0x10}));
  // With a target the arguments after the delegate keep their places, so the stub does not depend
  // on their number and both signatures get the same one.
  EXPECT_EQ(vexa_arch_get_delegate_invoke_impl(four.sig, true), with_target);
  void* static4 = vexa_arch_get_delegate_invoke_impl(four.sig, false);
  EXPECT_EQ(bytes(static4, 18), (std::vector<uint8_t>{0x48, 0x8B, 0xC7, 0x48, 0x8B, 0xFE, 0x48, 0x8B, 0xF2, 0x48, 0x8B,
                                                      0xD1, 0x49, 0x8B, 0xC8, 0xFF, 0x60, 0x10}));
  // Asking again for the same shape returns the existing stub, so the address can be compared.
  EXPECT_EQ(vexa_arch_get_delegate_invoke_impl(four.sig, false), static4);
  // With no arguments there is nothing to move down, which leaves only the jump.
  EXPECT_EQ(bytes(vexa_arch_get_delegate_invoke_impl(none.sig, false), 3), (std::vector<uint8_t>{0xFF, 0x67, 0x10}));
  // Without a target the number of moves depends on the parameter count, so two and four
  // parameters need separate stubs.
  EXPECT_NE(vexa_arch_get_delegate_invoke_impl(two.sig, false), static4);
}

TEST(DelegateInvokeStubs, CallsReachTheTarget) {
  engine_test::runtime_tables();
  VexaType* i8 = type_of(vexa_defaults.int64_class);
  Sig two(i8, 2, i8), four(i8, 4, i8), none(i8, {});
  // A plain number stands in for the target pointer. That works because sum_this only calculates
  // with it and never follows it.
  int64_t receiver = 7;
  FakeDelegate bound(reinterpret_cast<void*>(sum_this), reinterpret_cast<void*>(receiver));
  auto invoke2 = reinterpret_cast<int64_t (*)(FakeDelegate*, int64_t, int64_t)>(
      vexa_arch_get_delegate_invoke_impl(two.sig, true));
  EXPECT_EQ(invoke2(&bound, 3, 4), 734);
  FakeDelegate unbound(reinterpret_cast<void*>(sum_static), nullptr);
  auto invoke4 = reinterpret_cast<int64_t (*)(FakeDelegate*, int64_t, int64_t, int64_t, int64_t)>(
      vexa_arch_get_delegate_invoke_impl(four.sig, false));
  // The delegate comes in as the first argument, so each value must move down one place. Then 1,
  // 2, 3 and 4 give 1000 + 200 + 30 + 4 = 1234.
  EXPECT_EQ(invoke4(&unbound, 1, 2, 3, 4), 1234);
  FakeDelegate empty(reinterpret_cast<void*>(no_args), nullptr);
  auto invoke0 = reinterpret_cast<int64_t (*)(FakeDelegate*)>(vexa_arch_get_delegate_invoke_impl(none.sig, false));
  EXPECT_EQ(invoke0(&empty), 42);
}

// self[0] is the object's vtable pointer and self[1] its data word.
int64_t virtual_target(void** self, int64_t a) { return (int64_t)(intptr_t)self[1] + a; }

TEST(DelegateVirtualInvokeStubs, BytesNamesAndCalls) {
  engine_test::runtime_tables();
  VexaTrampInfo* info = nullptr;
  void* imt = get_delegate_virtual_invoke_impl(&info, true, -8);
  ASSERT_NE(imt, nullptr);
  EXPECT_EQ(info->code_size, 17u);
  EXPECT_EQ(bytes(imt, 17), (std::vector<uint8_t>{0x48, 0x8B, 0xC7, 0x48, 0x8B, 0x78, 0x20, 0x4C, 0x8B, 0x50, 0x28,
                                                  0x48, 0x8B, 0x07, 0xFF, 0x60, 0xF8}));
  // The name holds the slot number, the offset divided by 8, and m_ takes the place of a minus
  // sign: -8 gives m_1. It is read before the info that owns it is freed.
  EXPECT_STREQ(info->name, "delegate_virtual_invoke_imt_m_1");
  vexa_tramp_info_free(info);
  // Offset 264 is slot 33, one past the last ordinary slot that gets a stub; slot 32, at 256, is
  // still served below.
  EXPECT_EQ(get_delegate_virtual_invoke_impl(&info, false, 264), nullptr);
  struct Named {
    bool imt;
    int offset;
    const char* name;
  } names[] = {{false, 0, "delegate_virtual_invoke_0"}, {false, 256, "delegate_virtual_invoke_32"},
               {true, -152, "delegate_virtual_invoke_imt_m_19"}};
  for (const Named& n : names) {
    // The caller owns the returned string and frees it after the comparison.
    char* name = vexa_get_delegate_virtual_invoke_impl_name(n.imt, n.offset);
    EXPECT_STREQ(name, n.name);
    vexaeg_g_free(name);
  }

  // An object whose vtable's slot at byte 256 is the target; its second word
  // is data the target reads.
  void* vtable[40] = {};
  // Byte offset 256 divided by 8 is index 32.
  vtable[32] = reinterpret_cast<void*>(virtual_target);
  void* object[2] = {vtable, reinterpret_cast<void*>(intptr_t{1000})};
  // The code word is null on purpose: the call has to find its address through the target's
  // vtable.
  FakeDelegate d(nullptr, object);
  auto stub = reinterpret_cast<int64_t (*)(FakeDelegate*, int64_t)>(
      vexa_arch_get_delegate_virtual_invoke_impl(nullptr, nullptr, 256, false));
  ASSERT_NE(reinterpret_cast<void*>(stub), nullptr);
  // 1000 from the object plus 5. Had the delegate itself been passed as self, its second word is
  // null and the result would be 5.
  EXPECT_EQ(stub(&d, 5), 1005);
}

}  // namespace
