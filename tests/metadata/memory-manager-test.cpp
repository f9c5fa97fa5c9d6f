// Memory managers: one per context, the choice of a manager for several
// contexts, the lock-free allocator's alignment and chunks, the reflection
// caches registered as roots, and the empty resource bundle.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/memory-manager.h"
#include "support/fake-collector-services.h"
#include "utils/valloc.h"

namespace {

// Every field except alc is zero, so the tests that pass these records to
// vexa_mem_manager_get_generic vary nothing but the context. The record is returned by value and
// owns nothing, so it needs no close call.
VexaImage fake_image(VexaAssemblyLoadContext* alc) {
  VexaImage image;
  memset(&image, 0, sizeof(image));
  image.alc = alc;
  return image;
}

TEST(MemoryManager, EachContextOwnsAManagerAndSeveralContextsShareTheDefault) {
  VexaAssemblyLoadContext* def = vexa_alc_get_default();
  VexaAssemblyLoadContext* c1 = vexa_alc_create();
  VexaAssemblyLoadContext* c2 = vexa_alc_create();
  ASSERT_NE(c1->memory_manager, nullptr);
  EXPECT_NE(c1->memory_manager, def->memory_manager);
  EXPECT_EQ(c1->memory_manager->n_alcs, 1);
  EXPECT_EQ(c1->memory_manager->alcs[0], c1);
  // A new context's list of managers for generics starts with its own manager as the single entry.
  ASSERT_EQ(c1->generic_memory_managers->len, 1u);
  EXPECT_EQ(c1->generic_memory_managers->pdata[0], c1->memory_manager);

  // i1 and i1b are different images of one context, i2 belongs to another, and none has a null
  // context.
  VexaImage i1 = fake_image(c1), i1b = fake_image(c1), i2 = fake_image(c2), none = fake_image(nullptr);
  // A repeated image and a second image of the same context still count as one context, so the
  // answer is c1's own manager.
  VexaImage* same[] = {&i1, &i1b, &i1};
  EXPECT_EQ(vexa_mem_manager_get_generic(same, 3), c1->memory_manager);
  // The null context between them is tolerated. c1 and c2 together make two contexts, which sends
  // the choice to the default manager.
  VexaImage* mixed[] = {&i1, &none, &i2};
  EXPECT_EQ(vexa_mem_manager_get_generic(mixed, 3), def->memory_manager);
  // With a count of 0 the array may be null, and the default manager is the answer, as it is for a
  // list that holds only null contexts.
  EXPECT_EQ(vexa_mem_manager_get_generic(nullptr, 0), def->memory_manager);
  VexaImage* only_none[] = {&none};
  EXPECT_EQ(vexa_mem_manager_get_generic(only_none, 1), def->memory_manager);
  EXPECT_EQ(vexa_mem_manager_merge(c1->memory_manager, c1->memory_manager), c1->memory_manager);
  EXPECT_EQ(vexa_mem_manager_merge(c1->memory_manager, c2->memory_manager), def->memory_manager);
  EXPECT_EQ(vexa_mem_manager_get_loader_alloc(c1->memory_manager), nullptr);
}

// The lookup goes by address: a registered values array is found, while the keys array of the same
// table must not be.
TEST(MemoryManager, ReflectionCachesAreValueRootsOfTheDomainSource) {
  VexaAssemblyLoadContext* c = vexa_alc_create();
  VexaMemoryManager* mm = c->memory_manager;
  const fake_collector_services::Root* r = fake_collector_services::find_root(mm->type_hash->values);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->source, 9);
  EXPECT_STREQ(r->msg, "Domain Reflection Type Table");
  EXPECT_EQ(fake_collector_services::find_root(mm->type_hash->keys), nullptr);
  EXPECT_STREQ(mm->refobject_hash->msg, "Domain Reflection Object Table");
  EXPECT_STREQ(mm->type_init_exception_hash->msg, "Domain Type Initialization Exception Table");
}

TEST(MemoryManager, PoolAllocationsAreZeroedAndCopied) {
  VexaMemoryManager* mm = vexa_alc_create()->memory_manager;
  auto* p = static_cast<uint8_t*>(vexa_mem_manager_alloc0(mm, 64));
  for (int i = 0; i < 64; i++)
    EXPECT_EQ(p[i], 0);
  char* s = vexa_mem_manager_strdup(mm, "text");
  EXPECT_STREQ(s, "text");
}

// The distances hold only if a, b and c are the first consecutive requests of one chunk, hence the
// fresh context. Sizes round up to 8: 1 takes 8 bytes and 9 takes 16.
TEST(MemoryManager, LockFreeAllocationsAreEightByteAlignedAndChunksGrowForLargeRequests) {
  VexaMemoryManager* mm = vexa_alc_create()->memory_manager;
  auto* a = static_cast<uint8_t*>(vexa_mem_manager_alloc0_lock_free(mm, 1));
  auto* b = static_cast<uint8_t*>(vexa_mem_manager_alloc0_lock_free(mm, 9));
  auto* c = static_cast<uint8_t*>(vexa_mem_manager_alloc0_lock_free(mm, 1));
  EXPECT_EQ(b - a, 8);
  EXPECT_EQ(c - b, 16);
  // The first address is 16-byte aligned, which puts b, 8 bytes later, at 8 modulo 16. A request
  // can therefore count on 8-byte alignment only.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
  // With 4096-byte pages this is 12293 bytes, which is more than a page and not a multiple of 8.
  size_t big = (size_t)vexa_pagesize() * 3 + 5;
  auto* d = static_cast<uint8_t*>(vexa_mem_manager_alloc0_lock_free(mm, (uint32_t)big));
  ASSERT_NE(d, nullptr);
  memset(d, 0xAB, big);  // the whole request is writable
  // An allocation that exactly fills a fresh chunk's data still fits.
  size_t exact = (size_t)vexa_pagesize() - 24;
  // With 4096-byte pages the request is 4072 bytes, already a multiple of 8, so rounding does not
  // push it over the limit.
  auto* e = static_cast<uint8_t*>(vexa_mem_manager_alloc0_lock_free(mm, (uint32_t)exact));
  memset(e, 0xCD, exact);
}

// The threads share only the manager. Each one appends to its own inner vector, and the outer
// vector has its four elements beforehand, so the test itself needs no lock.
TEST(MemoryManager, ConcurrentLockFreeAllocationsNeverOverlap) {
  VexaMemoryManager* mm = vexa_alc_create()->memory_manager;
  std::vector<std::vector<uint8_t*>> got(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++)
    threads.emplace_back([&, t] {
      // In total 4 * 2000 * 24 = 192000 bytes are requested, far more than one 4096-byte page, so
      // threads also meet while chunks are being replaced.
      for (int i = 0; i < 2000; i++)
        got[t].push_back(static_cast<uint8_t*>(vexa_mem_manager_alloc0_lock_free(mm, 24)));
    });
  // The vectors may be read only after the joins, since until then their threads still write them.
  for (auto& th : threads)
    th.join();
  // insert reports false for an address that is already in the set, so the test passes only with
  // 8000 distinct start addresses.
  std::set<uint8_t*> all;
  for (auto& v : got)
    for (uint8_t* p : v)
      EXPECT_TRUE(all.insert(p).second);
}

// No bundle is registered here, so both lookups return false for a plain name and for one with a
// culture directory, and both queries for bundled content say there is none.
TEST(ResourceBundle, EveryLookupMisses) {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  EXPECT_FALSE(vexa_bundled_resources_get_assembly_resource_values("A.dll", &data, &size));
  EXPECT_FALSE(vexa_bundled_resources_get_satellite_assembly_resource_values("fr/A.dll", &data, &size));
  EXPECT_FALSE(vexa_bundled_resources_contains_assemblies());
  EXPECT_FALSE(vexa_bundled_resources_contains_satellite_assemblies());
}

}  // namespace
