// Stand-in for Foundation's autorelease pools (see autorelease-pool.h): a
// thread-local stack of pools, each a list of objects with their release
// functions.
#include "platform/autorelease-pool.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

// Collects objects in per-thread pools and runs their release functions when a pool is drained.
// Pushing returns a raw pointer that only serves as a handle for the later drain; the stack keeps
// ownership of the pool.
struct VexaAutoreleasePool {
  std::vector<std::pair<void*, void (*)(void*)>> objects;
};

namespace {

struct PoolStack {
  std::vector<std::unique_ptr<VexaAutoreleasePool>> pools;

  // Pops and releases pools down to and including `index`, innermost first.
  void drain_from(size_t index) {
    while (pools.size() > index) {
      // The pool leaves the stack before its release functions run, so an object autoreleased by
      // one of them goes to another pool, or is released at once, and never grows the list being
      // walked.
      std::unique_ptr<VexaAutoreleasePool> pool = std::move(pools.back());
      pools.pop_back();
      for (auto& [object, release] : pool->objects)
        release(object);
    }
  }
  ~PoolStack() { drain_from(0); }
};

thread_local PoolStack stack;
std::atomic<bool> multithreaded{false};

}  // namespace

extern "C" VexaAutoreleasePool* vexa_autorelease_pool_push(void) {
  stack.pools.push_back(std::make_unique<VexaAutoreleasePool>());
  return stack.pools.back().get();
}

extern "C" void vexa_autorelease_pool_drain(VexaAutoreleasePool* pool) {
  auto found = std::find_if(stack.pools.begin(), stack.pools.end(),
                            [pool](const std::unique_ptr<VexaAutoreleasePool>& p) { return p.get() == pool; });
  // With pools A, B and C pushed in that order, draining B gives index 1: C goes first, then B,
  // and A stays.
  if (found != stack.pools.end())
    stack.drain_from(static_cast<size_t>(found - stack.pools.begin()));
}

extern "C" void vexa_autorelease(void* object, void (*release)(void*)) {
  if (stack.pools.empty()) {
    release(object);
    return;
  }
  stack.pools.back()->objects.emplace_back(object, release);
}

extern "C" int vexa_autorelease_pool_depth(void) { return static_cast<int>(stack.pools.size()); }

extern "C" int vexa_foundation_is_multithreaded(void) { return multithreaded.load(std::memory_order_acquire); }

// Release here pairs with the acquire load, so a thread that reads true also sees what was written
// before the switch.
extern "C" void vexa_foundation_become_multithreaded(void) { multithreaded.store(true, std::memory_order_release); }
