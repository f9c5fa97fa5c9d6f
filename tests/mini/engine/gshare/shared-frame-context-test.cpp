// The instantiation a frame of shared code ran for, read back from the
// generic-context value its JIT info says where to find: a receiver (whose
// vtable names the class, walked up from a subclass) or a method rgctx
// (static methods and generic methods), in a register, a frame slot or the
// location list's entry for the IP. Frames over made-up code and registers:
// only the records the walk reads are real.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "gshare-fixture.h"
#include "host-runtime-tests.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/base/jit-info.h"
#include "mini/engine/frames/generic-frame-context.h"
#include "mini/engine/gshare/generic-sharing.h"
#include "mini/engine/gshare/rgctx.h"
#include "mini/ir/compile-records.h"
#include "mini/ir/rgctx-records.h"

namespace {

using gshare_fixture::fixture_class;
using gshare_fixture::fixture_image;
using gshare_fixture::inst_of;
using gshare_fixture::instance;

VexaMethod* method_of(VexaClass* klass, const char* name) {
  VexaMethod* m = vexa_class_get_method_from_name(klass, name, -1);
  EXPECT_NE(m, nullptr) << name;
  return m;
}

VexaMethod* method_instance(VexaMethod* definition, VexaType* arg) {
  VexaGenericContext context{nullptr, inst_of({arg})};
  VexaError error;
  error_init(&error);
  VexaMethod* m = vexa_class_inflate_generic_method_checked(definition, &context, &error);
  EXPECT_TRUE(is_ok(&error));
  return m;
}

VexaMethod* shared_of(VexaMethod* m) {
  VexaError error;
  error_init(&error);
  VexaMethod* shared = mini_get_shared_method_full(m, 0, &error);
  EXPECT_TRUE(is_ok(&error));
  return shared;
}

VexaVTable* vtable_of(VexaClass* klass) {
  VexaError error;
  error_init(&error);
  VexaVTable* vtable = vexa_class_vtable_checked(klass, &error);
  EXPECT_TRUE(is_ok(&error));
  return vtable;
}

VexaType* string_type() { return &vexa_defaults.string_class->byval_arg; }

std::string name_of(VexaMethod* m) {
  char* name = m ? vexa_method_full_name(m, true) : nullptr;
  std::string text = name ? name : "(null)";
  vexaeg_g_free(name);
  return text;
}

// Where the compiled code keeps the value.
enum class Carrier { kRegister, kFrameSlot, kLocationList, kLocationListMissed };

constexpr int kCodeSize = 0x100;
constexpr uint32_t kIp = 0x40;
constexpr int32_t kSlotOffset = -16;

// A shared method's JIT info over made-up code, its value kept in rbx or at
// [rbp - 16], directly or through a location list (whose other entry, rbx,
// holds `stale`).
struct SharedFrame {
  uint8_t code[kCodeSize] = {};
  uint64_t frame[8] = {};
  VexaVarLocation locations[2] = {};
  VexaJitInfo* ji;
  VexaContext ctx;

  SharedFrame(VexaMethod* shared, void* value, Carrier carrier, void* stale) {
    ji = static_cast<VexaJitInfo*>(vexaeg_malloc0(vexa_jit_info_size(JIT_INFO_HAS_GENERIC_JIT_INFO, 0, 0)));
    vexa_jit_info_init(ji, shared, code, kCodeSize, JIT_INFO_HAS_GENERIC_JIT_INFO, 0, 0);
    VexaGenericJitInfo* gi = vexa_jit_info_get_generic_jit_info(ji);
    gi->has_this = 1;
    memset(&ctx, 0, sizeof ctx);
    ctx.gregs[VEXA_CTX_RIP] = reinterpret_cast<uint64_t>(code + kIp);
    uint64_t* rbp = &frame[4];
    ctx.gregs[VEXA_CTX_RBP] = reinterpret_cast<uint64_t>(rbp);
    switch (carrier) {
      case Carrier::kRegister:
        gi->this_in_reg = 1;
        gi->this_reg = VEXA_CTX_RBX;
        ctx.gregs[VEXA_CTX_RBX] = reinterpret_cast<uint64_t>(value);
        break;
      case Carrier::kFrameSlot:
        gi->this_reg = VEXA_CTX_RBP;
        gi->this_offset = kSlotOffset;
        rbp[kSlotOffset / 8] = reinterpret_cast<uint64_t>(value);
        break;
      case Carrier::kLocationList:
      case Carrier::kLocationListMissed:
        // In rbx up to the IP's range, then in the frame slot; the missed
        // form's ranges leave the IP out.
        bool missed = carrier == Carrier::kLocationListMissed;
        locations[0] = {1, VEXA_CTX_RBX, 0, 0, 0x20};
        locations[1] = {0, VEXA_CTX_RBP, kSlotOffset, missed ? 0x80u : 0x20u, 0};
        gi->nlocs = 2;
        gi->locations = locations;
        ctx.gregs[VEXA_CTX_RBX] = reinterpret_cast<uint64_t>(stale);
        rbp[kSlotOffset / 8] = reinterpret_cast<uint64_t>(value);
        break;
    }
  }
  ~SharedFrame() { vexaeg_g_free(ji); }
  SharedFrame(const SharedFrame&) = delete;
  SharedFrame& operator=(const SharedFrame&) = delete;

  VexaMethod* actual() { return get_method_from_stack_frame(ji, vexa_get_generic_info_from_stack_frame(ji, &ctx)); }
};

TEST(SharedFrameContext, NamesTheInstantiationFromWhereTheCodeKeepsIt) {
  host_runtime::ManagedScope managed;
  VexaClass* holder_string = instance(fixture_class("Holder`1"), {string_type()});
  VexaClass* string_array = vexa_class_create_array(vexa_defaults.string_class, 1);
  VexaClass* base_of_sub = instance(fixture_class("LazyBase`1"), {&string_array->byval_arg});
  VexaClass* sub = instance(fixture_class("LazySub`1"), {string_type()});
  VexaMethod* get = method_of(holder_string, "Get");
  VexaMethod* count = method_of(holder_string, "Count");
  VexaMethod* base_ctor = method_of(base_of_sub, ".ctor");
  VexaMethod* id_definition = method_of(fixture_class("Methods"), "Id");
  VexaMethod* id = method_instance(id_definition, string_type());
  // Another instantiation's context, left in a register the code no longer
  // keeps the value in.
  void* stale = mini_method_get_rgctx(method_instance(id_definition, &vexa_defaults.object_class->byval_arg));

  // A receiver is an object: only its first word, the vtable, is read.
  void* holder_receiver[2] = {vtable_of(holder_string), nullptr};
  void* sub_receiver[2] = {vtable_of(sub), nullptr};
  struct Row {
    const char* what;
    VexaMethod* instantiation;
    void* value;
    Carrier carrier;
    bool found;
  } rows[] = {
      {"receiver in a register", get, holder_receiver, Carrier::kRegister, true},
      {"receiver in a frame slot", get, holder_receiver, Carrier::kFrameSlot, true},
      {"receiver of a subclass", base_ctor, sub_receiver, Carrier::kRegister, true},
      {"method rgctx of a static method", count, mini_method_get_rgctx(count), Carrier::kFrameSlot, true},
      {"method rgctx of a generic method", id, mini_method_get_rgctx(id), Carrier::kFrameSlot, true},
      {"location list entry for the IP", id, mini_method_get_rgctx(id), Carrier::kLocationList, true},
      {"location list without the IP", id, mini_method_get_rgctx(id), Carrier::kLocationListMissed, false},
      {"value not set yet", get, nullptr, Carrier::kFrameSlot, false},
  };
  for (const Row& row : rows) {
    VexaMethod* shared = shared_of(row.instantiation);
    ASSERT_NE(shared, row.instantiation) << row.what;
    SharedFrame frame(shared, row.value, row.carrier, stale);
    VexaMethod* expected = row.found ? row.instantiation : shared;
    EXPECT_EQ(name_of(frame.actual()), name_of(expected)) << row.what;
  }
}

TEST(SharedFrameContext, CodeThatIsNotSharedKeepsItsOwnMethod) {
  host_runtime::ManagedScope managed;
  VexaMethod* get = method_of(instance(fixture_class("Holder`1"), {string_type()}), "Get");
  auto* ji = static_cast<VexaJitInfo*>(vexaeg_malloc0(vexa_jit_info_size(0, 0, 0)));
  uint8_t code[16] = {};
  vexa_jit_info_init(ji, get, code, sizeof code, 0, 0, 0);
  VexaContext ctx;
  memset(&ctx, 0, sizeof ctx);
  ctx.gregs[VEXA_CTX_RIP] = reinterpret_cast<uint64_t>(code);
  EXPECT_EQ(vexa_get_generic_info_from_stack_frame(ji, &ctx), nullptr);
  EXPECT_EQ(get_method_from_stack_frame(ji, nullptr), get);
  vexaeg_g_free(ji);
}

}  // namespace
