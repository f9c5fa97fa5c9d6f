// The root domain and each thread's current domain. A thread's current domain
// is kept in the thread-local key and mirrored into slot 0 of its
// thread-registry entry when it has one; setting the domain that is already
// current writes neither. Kept apart from the domain record's creation so
// that the thread services, which make the root domain current on every
// thread they attach, need nothing else of the loader.
#include <pthread.h>

#include <atomic>

#include "metadata/loader/domain.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace {

std::atomic<VexaDomain*> root_domain{nullptr};

}  // namespace

extern "C" {

void vexa_domain_set_root(VexaDomain* domain) { root_domain.store(domain, std::memory_order_release); }

VexaDomain* vexa_get_root_domain(void) { return root_domain.load(std::memory_order_acquire); }

VexaDomain* vexa_domain_get(void) { return static_cast<VexaDomain*>(pthread_getspecific(vexa_tls_key_domain)); }

// With a single domain the option (carrying a pending exception across
// domains) has nothing further to do.
void vexa_domain_set_internal_with_options(VexaDomain* domain, bool migrate_exception) {
  (void)migrate_exception;
  if (vexa_domain_get() == domain) return;
  pthread_setspecific(vexa_tls_key_domain, domain);
  if (VexaThreadInfo* info = vexa_thread_info_current_unchecked()) vexa_thread_info_tls_set(info, TLS_KEY_DOMAIN, domain);
}

void vexa_domain_set_fast(VexaDomain* domain) { vexa_domain_set_internal_with_options(domain, true); }

void vexa_domain_unset(void) {
  pthread_setspecific(vexa_tls_key_domain, nullptr);
  if (VexaThreadInfo* info = vexa_thread_info_current_unchecked()) vexa_thread_info_tls_set(info, TLS_KEY_DOMAIN, nullptr);
}
}  // extern "C"
