// The root domain record and the calling thread's current-domain slot, and
// the one-time lookup of the lazily cached exception class.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "metadata/loader/domain.h"
#include "utils/collector-services.h"
#include "metadata/cached-class-check.h"
#include "support/fake-collector-services.h"
#include "utils/os-mutex.h"
#include "utils/suspend-policy.h"

namespace {

void init_tls_keys_once() {
  static bool done = [] {
    vexa_tls_init_runtime_keys();
    return true;
  }();
  (void)done;
}

TEST(RootDomain, CreatedAsAFixedRootAndPublished) {
  VexaDomain* before = vexa_get_root_domain();  // null unless an earlier test published one
  VexaDomain* domain = vexa_domain_create();
  ASSERT_NE(domain, nullptr);
  fake_collector_services::FixedAlloc alloc = fake_collector_services::last_fixed_alloc();
  EXPECT_EQ(alloc.block, domain);
  EXPECT_EQ(alloc.size, sizeof(VexaDomain));
  EXPECT_EQ(alloc.source, 9);
  EXPECT_EQ(alloc.msg, "Domain Structure");
  // Exactly the eight reference words are marked.
  uintptr_t eight_words = 0xFF;
  EXPECT_EQ(alloc.descr, vexa_gc_make_descr_from_bitmap(&eight_words, 8));
  const char* bytes = reinterpret_cast<const char*>(domain);
  for (size_t i = 0; i < sizeof(VexaDomain); i++) ASSERT_EQ(bytes[i], 0) << i;
  vexa_domain_set_root(domain);
  EXPECT_EQ(vexa_get_root_domain(), domain);
  vexa_domain_set_root(before);
  // A domain is never freed: each run's stays reachable to process exit.
  static auto& created = *new std::vector<VexaDomain*>();
  created.push_back(domain);
}

TEST(CurrentDomain, PerThreadKeyWithoutARegistryEntry) {
  init_tls_keys_once();
  VexaDomain a{}, b{};
  std::thread t([&] {
    EXPECT_EQ(vexa_domain_get(), nullptr);  // never set on this thread
    vexa_domain_set_internal_with_options(&a, false);
    EXPECT_EQ(vexa_domain_get(), &a);
    vexa_domain_set_internal_with_options(&a, true);  // already current
    EXPECT_EQ(vexa_domain_get(), &a);
    vexa_domain_set_fast(&b);
    EXPECT_EQ(vexa_domain_get(), &b);
    vexa_domain_unset();
    EXPECT_EQ(vexa_domain_get(), nullptr);
  });
  t.join();
  // Another thread's setting is not seen here.
  std::thread u([&] { EXPECT_EQ(vexa_domain_get(), nullptr); });
  u.join();
}

TEST(WellKnownClasses, TableFillsSlotsInDeclarationOrder) {
  // Every entry names a distinct slot, in the order the cache declares them.
  size_t last = 0;
  for (size_t i = 0; i < vexa_defaults_class_table_size; i++) {
    const VexaDefaultsClassEntry& e = vexa_defaults_class_table[i];
    EXPECT_GT(e.slot_offset, last) << e.name;
    EXPECT_LT(e.slot_offset, sizeof(VexaDefaults));
    EXPECT_EQ(e.slot_offset % sizeof(void*), 0u);
    last = e.slot_offset;
  }
  EXPECT_EQ(vexa_defaults_slot(&vexa_defaults_class_table[0]), &vexa_defaults.object_class);
  EXPECT_EQ(vexa_defaults_slot(&vexa_defaults_class_table[vexa_defaults_class_table_size - 1]),
            &vexa_defaults.appcontext_class);
}

TEST(WellKnownClasses, AccessorsReadTheCache) {
  VexaDefaults saved = vexa_defaults;
  char c[6];
  vexa_defaults.object_class = reinterpret_cast<VexaClass*>(&c[0]);
  vexa_defaults.int_class = reinterpret_cast<VexaClass*>(&c[1]);
  vexa_defaults.uint_class = reinterpret_cast<VexaClass*>(&c[2]);
  vexa_defaults.char_class = reinterpret_cast<VexaClass*>(&c[3]);
  vexa_defaults.string_class = reinterpret_cast<VexaClass*>(&c[4]);
  vexa_defaults.array_class = reinterpret_cast<VexaClass*>(&c[5]);
  EXPECT_EQ(vexa_get_object_class(), vexa_defaults.object_class);
  EXPECT_EQ(vexa_get_intptr_class(), vexa_defaults.int_class);
  EXPECT_EQ(vexa_get_uintptr_class(), vexa_defaults.uint_class);
  EXPECT_EQ(vexa_get_char_class(), vexa_defaults.char_class);
  EXPECT_EQ(vexa_get_string_class(), vexa_defaults.string_class);
  EXPECT_EQ(vexa_get_array_class(), vexa_defaults.array_class);
  vexa_defaults = saved;
}

TEST(WellKnownClasses, AppDomainUnloadedExceptionIsLookedUpOnce) {
  metadata_test::expect_cached_class(vexa_class_try_get_appdomain_unloaded_exception_class, "System",
                                     "AppDomainUnloadedException");
}

// The runtime's mutexes ask for priority inheritance; a host that refuses the
// protocol answers with its own ENOTSUP (95 here, not Darwin's 45), which the
// mutex set-up accepts. On this host the protocol is supported, so both
// kinds of mutex come up and behave as their type says.
TEST(RuntimeMutexes, PriorityInheritanceMutexesComeUp) {
  static_assert(ENOTSUP != 45, "the host's ENOTSUP is not Darwin's number");
  VexaOSMutex recursive, plain;
  vexa_os_mutex_init_recursive(&recursive);
  vexa_os_mutex_init(&plain);
  vexa_os_mutex_lock(&recursive);
  EXPECT_EQ(pthread_mutex_trylock(&recursive), 0);  // recursive: the owner may lock again
  vexa_os_mutex_unlock(&recursive);
  vexa_os_mutex_unlock(&recursive);
  vexa_os_mutex_lock(&plain);
  EXPECT_NE(pthread_mutex_trylock(&plain), 0);
  vexa_os_mutex_unlock(&plain);
  vexa_os_mutex_destroy(&recursive);
  vexa_os_mutex_destroy(&plain);
}

}  // namespace
