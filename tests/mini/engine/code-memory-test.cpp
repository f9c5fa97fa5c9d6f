// Code memory: every code manager cuts its chunks from the one reserved
// region (so rel32 always reaches) with methods 16-aligned; stub descriptors
// registered before the root domain wait for start-up and are then findable,
// later ones are entered at once or, when nothing could use them, dropped;
// direct-jump sites are repointed once through the back end's patcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine-fixture.h"
#include "fake-codegen-backend.h"
#include "metadata/loader/domain.h"
#include "metadata/types/method-queries.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/typesystem/attached-thread.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "utils/code-region.h"

namespace {

TEST(CodeMemory, EveryManagerTakesCodeFromTheOneRegion) {
  engine_test::runtime_tables();
  uint8_t *start, *end;
  vexa_code_region_bounds(&start, &end);
  ASSERT_NE(start, nullptr);
  EXPECT_LE((size_t)(end - start), size_t{2} << 30);

  std::vector<uint8_t*> blocks;
  // Two managers for the process (managers of this system are never freed).
  static VexaMemoryManager* managers[] = {vexa_mem_manager_new(nullptr, 0, false),
                                          vexa_mem_manager_new(nullptr, 0, false)};
  for (VexaMemoryManager* mm : managers) {
    for (int size : {1, 37, 100, 200000})
      blocks.push_back(static_cast<uint8_t*>(vexa_mem_manager_code_reserve(mm, size)));
  }
  blocks.push_back(static_cast<uint8_t*>(vexa_global_codeman_reserve(24)));
  for (uint8_t* block : blocks) {
    ASSERT_TRUE(vexa_code_region_contains(block));
    EXPECT_EQ((uintptr_t)block % 16, 0u) << "method starts are 16-aligned";
    for (uint8_t* other : blocks) {
      int64_t distance = other - block;
      EXPECT_TRUE(distance >= INT32_MIN && distance <= INT32_MAX);
    }
  }
  // Executable as reserved: writing a return and calling it works.
  blocks[0][0] = 0xC3;
  reinterpret_cast<void (*)()>(blocks[0])();

  int chunks = 0;
  vexa_global_codeman_foreach([](void*, int, int, void* count) { return ++*static_cast<int*>(count), true; }, &chunks);
  EXPECT_GE(chunks, 1);
}

TEST(CodeMemory, GenericVirtualThunksComeFromTheVtablesManager) {
  engine_test::runtime_tables();
  ts_test::attached([] {
    VexaError error;
    VexaVTable* vtable = vexa_class_vtable_checked(engine_test::fixture_class("E.Counted"), &error);
    ASSERT_NE(vtable, nullptr);
    void* thunk = mini_alloc_generic_virtual_trampoline(vtable, 48);
    EXPECT_TRUE(vexa_code_region_contains(thunk));
  }).join();
}

TEST(CodeMemory, StubsRegisteredBeforeStartUpAreEnteredThen) {
  engine_test::runtime_tables();
  uint8_t* code = static_cast<uint8_t*>(vexa_global_codeman_reserve(32));
  GSList* ops = vexaeg_g_slist_append(nullptr, vexa_create_unwind_op(1, DW_CFA_def_cfa_offset, 0, 16));
  vexa_tramp_info_register(vexa_tramp_info_create("probe_tramp", code, 32, nullptr, ops), nullptr);
  EXPECT_EQ(vexa_jit_info_table_find_internal(code + 5, 0, 1), nullptr) << "no root domain yet: pending";

  mini_register_pending_tramp_infos();
  VexaJitInfo* ji = vexa_jit_info_table_find_internal(code + 5, 0, 1);
  ASSERT_NE(ji, nullptr);
  EXPECT_TRUE(ji->is_trampoline);
  EXPECT_STREQ(ji->d.tramp_info->name, "probe_tramp");
  EXPECT_EQ(ji->code_start, code);
  EXPECT_EQ(vexa_jit_info_table_find_internal(code + 5, 0, 0), nullptr) << "stubs only when asked for";

  char* text = vexa_get_method_from_ip(code + 5);
  char want[64];
  snprintf(want, sizeof want, "<%p - probe_tramp trampoline>", (void*)(code + 5));
  EXPECT_STREQ(text, want);
  vexaeg_g_free(text);
  int not_code;
  EXPECT_EQ(vexa_get_method_from_ip(&not_code), nullptr);
}

// Makes a stand-in root domain current for the scope, as after start-up.
class RootDomainScope {
 public:
  RootDomainScope() : previous_(vexa_get_root_domain()) { vexa_domain_set_root(&domain_); }
  ~RootDomainScope() { vexa_domain_set_root(previous_); }

 private:
  VexaDomain domain_{};
  VexaDomain* previous_;
};

// After start-up a stub that a stack walk can use (unwind information or a
// method) enters the table at once; one with neither is dropped whole, which
// LeakSanitizer checks at exit.
TEST(CodeMemory, StubsRegisteredAfterStartUpAreEnteredAtOnceOrDropped) {
  engine_test::runtime_tables();
  VexaMethod* method = vexa_class_get_method_from_name(engine_test::fixture_class("E.Natives"), "Hello", 0);
  ASSERT_NE(method, nullptr);
  RootDomainScope root;
  struct Case {
    const char* name;
    bool unwind_ops;
    bool with_method;
    bool findable;
  };
  for (const Case& c : {Case{"late_unwind_tramp", true, false, true}, Case{"late_method_tramp", false, true, true},
                        Case{"late_bare_tramp", false, false, false}}) {
    SCOPED_TRACE(c.name);
    uint8_t* code = static_cast<uint8_t*>(vexa_global_codeman_reserve(16));
    GSList* ops =
        c.unwind_ops ? vexaeg_g_slist_append(nullptr, vexa_create_unwind_op(1, DW_CFA_def_cfa_offset, 0, 16)) : nullptr;
    VexaTrampInfo* info = vexa_tramp_info_create(c.name, code, 16, nullptr, ops);
    if (c.with_method)
      info->method = method;
    vexa_tramp_info_register(info, nullptr);
    VexaJitInfo* ji = vexa_jit_info_table_find_internal(code + 1, 0, 1);
    if (!c.findable) {
      EXPECT_EQ(ji, nullptr);
      continue;
    }
    ASSERT_NE(ji, nullptr);
    EXPECT_TRUE(ji->is_trampoline);
    EXPECT_STREQ(ji->d.tramp_info->name, c.name);
    EXPECT_EQ(ji->d.tramp_info->method, c.with_method ? method : nullptr);
  }
}

TEST(CodeMemory, JumpSitesArePatchedOnceToTheNewTarget) {
  engine_test::runtime_tables();
  fake_backend::FakeBackend backend;
  VexaMethod* target = vexa_class_get_method_from_name(engine_test::fixture_class("E.Natives"), "Hello", 0);
  ASSERT_NE(target, nullptr);
  uint8_t sites[2][8];
  mini_register_jump_site(target, sites[0]);
  mini_register_jump_site(target, sites[1]);
  int code = 0;
  mini_patch_jump_sites(target, &code);
  mini_patch_jump_sites(target, &code);
  auto patches = backend.patches();
  ASSERT_EQ(patches.size(), 2u);
  for (const auto& patch : patches) {
    EXPECT_EQ(patch.kind, VEXA_PATCH_INFO_METHOD_JUMP);
    EXPECT_EQ(patch.target, &code);
    EXPECT_TRUE(patch.address == sites[0] || patch.address == sites[1]);
  }
}

}  // namespace
