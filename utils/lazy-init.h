// Three-state lazy initialiser.
//
// A process-wide word moves from NOT_INITIALIZED to INITIALIZING by a
// compare-and-swap; the winner runs the initialisation and publishes
// INITIALIZED with a release store. Losers yield until they see INITIALIZED,
// so when vexa_lazy_initialize returns the initialisation is complete and
// visible. A statically zero-initialised word is NOT_INITIALIZED.
#pragma once

#include <sched.h>

#include <atomic>
#include <cstdint>

typedef std::atomic<int32_t> vexa_lazy_init_t;

enum {
  VEXA_LAZY_INIT_STATUS_NOT_INITIALIZED = 0,
  VEXA_LAZY_INIT_STATUS_INITIALIZING = 1,
  VEXA_LAZY_INIT_STATUS_INITIALIZED = 2,
};

// Runs initialize once; returns true to the thread that ran it.
inline bool vexa_lazy_initialize(vexa_lazy_init_t* lazy_init, void (*initialize)(void)) {
  int32_t status = lazy_init->load(std::memory_order_acquire);
  if (status == VEXA_LAZY_INIT_STATUS_INITIALIZED) return false;
  int32_t expected = VEXA_LAZY_INIT_STATUS_NOT_INITIALIZED;
  if (status == VEXA_LAZY_INIT_STATUS_NOT_INITIALIZED &&
      lazy_init->compare_exchange_strong(expected, VEXA_LAZY_INIT_STATUS_INITIALIZING,
                                         std::memory_order_acq_rel)) {
    initialize();
    lazy_init->store(VEXA_LAZY_INIT_STATUS_INITIALIZED, std::memory_order_release);
    return true;
  }
  while (lazy_init->load(std::memory_order_acquire) != VEXA_LAZY_INIT_STATUS_INITIALIZED) sched_yield();
  return false;
}

inline bool vexa_lazy_is_initialized(vexa_lazy_init_t* lazy_init) {
  return lazy_init->load(std::memory_order_acquire) == VEXA_LAZY_INIT_STATUS_INITIALIZED;
}
