// Patch targets: one row per live kind, the static-field kind with and
// without the run flag, and an internal call no registration knows, inside
// and outside the core library.
#include "metadata/threads/interruption.h"
#include "mini/engine/seams/patch-targets.h"

#include <gtest/gtest.h>

#include <string>

#include "fake-engine-invoke.h"
#include "fake-engine-seams.h"
#include "metadata/types/class-queries.h"
#include "metadata/loader/domain.h"
#include "metadata/types/method-queries.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/typesystem/attached-thread.h"
#include "engine-fixture.h"
#include "mini/ir/ir.h"
#include "mini/engine/seams/jit-icall.h"

namespace {

namespace seams = fake_engine_seams;

using engine_test::fixture;
using engine_test::fixture_class;

// A resolve's outcome. Null is a valid value for some kinds, so success is judged by the error,
// which the caller cleans up when it is set.
struct Resolved {
  void* value;
  VexaError error;
};

// One static buffer, so expectations such as code + 0x20 refer to the same base that resolve()
// passes in. The largest offset used, 0x30, stays within its 64 bytes.
uint8_t* code_start() {
  static uint8_t code[64];
  return code;
}

// Builds a patch whose data is a pointer and resolves it against the shared code buffer. `method`
// is the method being compiled, and `run` says whether type initialisers may run. Kinds that read
// data.index need a hand-built patch instead.
Resolved resolve(int kind, const void* data, VexaMethod* method = nullptr, int run = 1, int ip = 0) {
  uint8_t* code = code_start();
  VexaJumpInfo ji{};
  ji.type = kind;
  ji.data.target = data;
  ji.ip.i = ip;
  Resolved r{};
  r.value = vexa_resolve_patch_target(method, code, &ji, run, &r.error);
  return r;
}

TEST(PatchTargets, EachLiveKindResolvesToItsValue) {
  ASSERT_NE(fixture(), nullptr);
  VexaMethod* hello = vexa_class_get_method_from_name(fixture_class("E.Natives"), "Hello", 0);
  // Serves as a callee different from the method being compiled; Hello plays both parts in the
  // recursive row.
  VexaMethod* other = vexa_class_get_method_from_name(fixture_class("E.Natives"), "Unknown", 0);
  uint8_t* code = code_start();
  VexaBasicBlock bb{};
  bb.native_offset = 0x20;
  VexaInst label{};
  // For a label the native offset is read from this field, so the row expects code + 0x10.
  label.backend = 0x10;
  // Just an address to recognise. Pass-through kinds must return it, while BB_OVF and NONE are
  // given it as well, so their null shows that the target is ignored and not echoed.
  int marker = 0;
  VexaJitICallInfo* info = vexa_find_jit_icall_info(VEXA_JIT_ICALL_generic_trampoline_aot_plt);

  struct Row {
    const char* name;
    int kind;
    const void* data;
    // The method being compiled. When it equals the target, a METHOD patch yields the start of the
    // code; otherwise it yields a trampoline address tagged with the target.
    VexaMethod* method;
    int ip;
    const void* want;
  } rows[] = {
      {"BB", VEXA_PATCH_INFO_BB, &bb, nullptr, 0, code + 0x20},
      {"LABEL", VEXA_PATCH_INFO_LABEL, &label, nullptr, 0, code + 0x10},
      {"IP", VEXA_PATCH_INFO_IP, nullptr, nullptr, 7, code + 7},
      {"ABS", VEXA_PATCH_INFO_ABS, &marker, nullptr, 0, &marker},
      {"CLASS", VEXA_PATCH_INFO_CLASS, &marker, nullptr, 0, &marker},
      {"R8", VEXA_PATCH_INFO_R8, &marker, nullptr, 0, &marker},
      {"BB_OVF", VEXA_PATCH_INFO_BB_OVF, &marker, nullptr, 0, nullptr},
      {"NONE", VEXA_PATCH_INFO_NONE, &marker, nullptr, 0, nullptr},
      {"METHOD recursive", VEXA_PATCH_INFO_METHOD, hello, hello, 0, code},
      {"METHOD other", VEXA_PATCH_INFO_METHOD, other, hello, 0,
       reinterpret_cast<void*>(seams::kJitTrampoline | reinterpret_cast<uintptr_t>(other))},
      {"METHOD_JUMP", VEXA_PATCH_INFO_METHOD_JUMP, other, nullptr, 0,
       reinterpret_cast<void*>(seams::kJumpTrampoline | reinterpret_cast<uintptr_t>(other))},
      {"GC_SAFE_POINT_FLAG", VEXA_PATCH_INFO_GC_SAFE_POINT_FLAG, nullptr, nullptr, 0, &vexa_polling_required},
      {"INTERRUPTION_REQUEST_FLAG", VEXA_PATCH_INFO_INTERRUPTION_REQUEST_FLAG, nullptr, nullptr, 0,
       &vexa_thread_interruption_request_flag},
      {"GC_CARD_TABLE_ADDR", VEXA_PATCH_INFO_GC_CARD_TABLE_ADDR, nullptr, nullptr, 0, seams::card_table},
      {"GC_NURSERY_START", VEXA_PATCH_INFO_GC_NURSERY_START, nullptr, nullptr, 0, seams::nursery},
      {"GC_NURSERY_BITS", VEXA_PATCH_INFO_GC_NURSERY_BITS, nullptr, nullptr, 0,
       reinterpret_cast<void*>((intptr_t)seams::nursery_bits)},
      {"PROFILER_CLAUSE_COUNT", VEXA_PATCH_INFO_PROFILER_CLAUSE_COUNT, nullptr, nullptr, 0, &seams::clause_count},
  };
  // The error is checked along with the value, because the rows expecting null must succeed too.
  for (const Row& row : rows) {
    Resolved r = resolve(row.kind, row.data, row.method, 1, row.ip);
    EXPECT_EQ(r.value, row.want) << row.name;
    EXPECT_TRUE(is_ok(&r.error)) << row.name;
  }

  // A jump table in code memory: one address per target, offset 0 for a dropped one.
  VexaBasicBlock targets[2]{};
  targets[0].native_offset = 0x30;
  // The middle target is null, as for a dropped block. With offsets 0x30, none and 0x20 the table
  // must hold code + 0x30, code and code + 0x20.
  VexaBasicBlock* table_blocks[3] = {&targets[0], nullptr, &bb};
  VexaJumpTable table{table_blocks, 3};
  auto** jump_table = static_cast<uint8_t**>(resolve(VEXA_PATCH_INFO_SWITCH, &table, hello).value);
  ASSERT_NE(jump_table, nullptr);
  EXPECT_EQ(jump_table[0], code + 0x30);
  EXPECT_EQ(jump_table[1], code);
  EXPECT_EQ(jump_table[2], code + 0x20);

  // Filled in by hand because these kinds take a helper id in data.index, not a pointer in
  // data.target.
  VexaJumpInfo ji{};
  ji.type = VEXA_PATCH_INFO_JIT_ICALL_ID;
  // Must be the id of the helper looked up above as `info`, since the checks below compare against
  // that entry.
  ji.data.index = 5;
  VexaError error;
  EXPECT_EQ(seams::payload_of(vexa_resolve_patch_target(nullptr, code, &ji, 1, &error)),
            reinterpret_cast<uintptr_t>(info));
  // A helper's address: its function, or, when nothing registered one, a
  // failed compile naming the helper rather than a call of address 0.
  ji.type = VEXA_PATCH_INFO_JIT_ICALL_ADDR;
  // The helper entry is shared by the whole process, so its function is saved here and put back
  // after the loop.
  const void* saved = info->func;
  static int helper;
  // First round registered, second round not: the result equals `func` both times, but only the
  // null round may set an error.
  for (const void* func : {static_cast<const void*>(&helper), static_cast<const void*>(nullptr)}) {
    info->func = func;
    error_init(&error);
    EXPECT_EQ(vexa_resolve_patch_target(nullptr, code, &ji, 1, &error), func);
    EXPECT_EQ(is_ok(&error), func != nullptr);
    if (!func) {
      // A helper may lack a name as well as a function; the message is then expected to say
      // "(unnamed)".
      const char* name = info->name ? info->name : "(unnamed)";
      EXPECT_NE(std::string(vexa_error_get_message(&error)).find(name), std::string::npos);
    }
    vexa_error_cleanup(&error);
  }
  info->func = saved;
  // An id past the helpers' table (a damaged patch): a failed compile
  // naming the id, for both kinds that name a helper.
  for (int id : {-1, (int)VEXA_JIT_ICALL_count}) {
    // Valid ids run from 0 to count - 1, so -1 and count are the nearest bad values on either
    // side.
    for (auto kind : {VEXA_PATCH_INFO_JIT_ICALL_ID, VEXA_PATCH_INFO_JIT_ICALL_ADDR}) {
      ji.type = kind;
      ji.data.index = id;
      EXPECT_EQ(vexa_resolve_patch_target(nullptr, code, &ji, 1, &error), nullptr) << id;
      // Fatal, because the message is read from the error next.
      ASSERT_FALSE(is_ok(&error)) << id;
      EXPECT_NE(std::string(vexa_error_get_message(&error)).find("JIT helper id " + std::to_string(id)),
                std::string::npos)
          << vexa_error_get_message(&error);
      vexa_error_cleanup(&error);
    }
  }
}

TEST(PatchTargets, ValuesFromTheTypeSystem) {
  // The body runs on an attached thread and is joined before the test ends. A failed ASSERT inside
  // leaves the lambda, not the test function.
  ts_test::attached([] {
    VexaClass* counted = fixture_class("E.Counted");
    Resolved vtable = resolve(VEXA_PATCH_INFO_VTABLE, counted);
    VexaError error;
    // Compared with the class's own vtable, so the patch must give the existing one and not a
    // second copy.
    EXPECT_EQ(vtable.value, vexa_class_vtable_checked(counted, &error));

    VexaJumpInfoToken token{};
    token.image = fixture();
    token.token = 0x70000001;  // the first user string: "hello"
    Resolved str = resolve(VEXA_PATCH_INFO_LDSTR, &token);
    ASSERT_NE(str.value, nullptr);
    EXPECT_EQ(str.value, resolve(VEXA_PATCH_INFO_LDSTR, &token).value) << "interned";

    // A field's initial data, through the field's token.
    VexaClassField* seed = vexa_class_get_field_from_name(fixture_class("E.Data"), "seed");
    ASSERT_NE(seed, nullptr);
    VexaJumpInfoToken field_token{};
    field_token.image = fixture();
    field_token.token = vexa_class_get_field_token(seed);
    Resolved rva = resolve(VEXA_PATCH_INFO_RVA, &field_token);
    ASSERT_NE(rva.value, nullptr);
    // The resolved value is the address of the data itself, read here as a 32-bit integer.
    EXPECT_EQ(*static_cast<int32_t*>(rva.value), 1234);

    // Cache slots are fresh zeroed words; a literal is copied.
    auto* slot = static_cast<void**>(resolve(VEXA_PATCH_INFO_CASTCLASS_CACHE, nullptr).value);
    EXPECT_EQ(*slot, nullptr);
    // Resolving again must give another slot; a shared one would let two cast sites overwrite each
    // other's cached result.
    EXPECT_NE(slot, resolve(VEXA_PATCH_INFO_CASTCLASS_CACHE, nullptr).value);
    EXPECT_STREQ(static_cast<char*>(resolve(VEXA_PATCH_INFO_LDSTR_LIT, "lit").value), "lit");
  }).join();
}

// A before-field-init class has its type initialiser run at patch time only
// with the run flag; a precise one is left to the generated code.
TEST(PatchTargets, StaticFieldAddressAndTheRunFlag) {
  // Type initialisers run on a thread the runtime knows.
  ts_test::attached([] {
    // Declared before the fake that captures it by reference, so it outlives every call the fake
    // receives.
    int cctors = 0;
    // Stands in for managed invocation and counts calls to type initialisers without executing
    // their code.
    fake_engine::FakeInvoke invoke([&](VexaMethod* method, void*, void**, VexaObject**) {
      if (std::string(method->name) == ".cctor")
        cctors++;
    });
    VexaImage* image = ts_test::test_fixture("EngineFixture.dll");
    VexaClass* early = ts_test::find(image, "E.Early");
    VexaClassField* early_value = vexa_class_get_field_from_name(early, "value");
    VexaClass* counted = ts_test::find(image, "E.Counted");
    VexaClassField* counted_value = vexa_class_get_field_from_name(counted, "value");
    VexaError error;

    // Without the flag the address must still resolve; only the initialiser is held back.
    Resolved r = resolve(VEXA_PATCH_INFO_SFLDA, early_value, nullptr, 0);
    EXPECT_EQ(r.value, vexa_static_field_get_addr(vexa_class_vtable_checked(early, &error), early_value));
    EXPECT_EQ(cctors, 0) << "no type initialiser without the run flag";
    // The value is not needed here: the step from 0 to 1 in the counter is the check.
    resolve(VEXA_PATCH_INFO_SFLDA, early_value, nullptr, 1);
    EXPECT_EQ(cctors, 1) << "run at patch time with the flag";

    // The flag is set again, yet the counter must stay at 1, so the class's kind decides and not
    // the flag alone.
    r = resolve(VEXA_PATCH_INFO_SFLDA, counted_value, nullptr, 1);
    EXPECT_EQ(r.value, vexa_static_field_get_addr(vexa_class_vtable_checked(counted, &error), counted_value));
    EXPECT_EQ(cctors, 1) << "the code runs a precise initialiser itself";
  }).join();
}

TEST(PatchTargets, UnregisteredIcallOutsideTheCoreLibraryFailsTheCompile) {
  VexaMethod* unknown = vexa_class_get_method_from_name(fixture_class("E.Natives"), "Unknown", 0);
  ASSERT_NE(unknown, nullptr);
  // Both address kinds are tried with both flag values, four cases in all, since the failure must
  // not depend on either.
  for (int kind : {VEXA_PATCH_INFO_ICALL_ADDR, VEXA_PATCH_INFO_ICALL_ADDR_CALL}) {
    for (int run : {0, 1}) {
      Resolved r = resolve(kind, unknown, nullptr, run);
      EXPECT_EQ(r.value, nullptr);
      EXPECT_EQ(r.error.error_code, VEXA_ERROR_MISSING_METHOD) << "run " << run;
      vexa_error_cleanup(&r.error);
    }
  }
}

TEST(PatchTargetsDeathTest, UnregisteredIcallOfTheCoreLibraryStops) {
  // In this style the child re-executes the test binary instead of continuing from a bare fork,
  // which would carry over just the calling thread of a multithreaded process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  VexaMethod* unknown = vexa_class_get_method_from_name(fixture_class("E.Natives"), "Unknown", 0);
  ASSERT_NE(unknown, nullptr);
  // The statement runs in the child, so the parent's vexa_defaults keeps its value. The expected
  // text is a regular expression matched against the child's stderr, hence the escaped
  // parentheses.
  EXPECT_DEATH(
      {
        // The fixture stands in for the core library in this child process.
        vexa_defaults.corlib = fixture();
        resolve(VEXA_PATCH_INFO_ICALL_ADDR, unknown, nullptr, 1);
      },
      "Unregistered icall 'int E.Natives:Unknown \\(\\)'");
}

}  // namespace
