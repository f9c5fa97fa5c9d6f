// Helpers of the heap-space tests: start-up once per process in the
// launcher's configuration, every test thread attached, hand-laid objects of
// any size, and a nursery emptied the way a collection leaves it (TLABs
// ended, fragments rebuilt around an empty pin queue). No collection exists,
// so tests never fill more than one nursery between two emptyings.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <mutex>

#include "sgen/sgen-alloc.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-pinning.h"
#include "sgen/sgen-public.h"
#include "tests/support/fake-sgen-client.h"

namespace heap_test {

inline void start_collector() {
  static std::once_flag once;
  std::call_once(once, [] {
    setenv("VEXA_GC_PARAMS", "major=marksweep", 1);
    unsetenv("VEXA_GC_DEBUG");
    sgen_gc_init();
  });
  fake_sgen::attach_thread();
}

// A pointer-free class whose objects are `size` bytes (a multiple of 8): the
// descriptor carries the size.
inline fake_sgen::VTable* vtable_of_size(size_t size) {
  // Kept for the life of the process (never destroyed, so never leaked).
  static std::mutex& lock = *new std::mutex;
  static auto& cache = *new std::map<size_t, std::pair<fake_sgen::Class, fake_sgen::VTable*>>;
  std::lock_guard<std::mutex> guard(lock);
  auto& entry = cache[size];
  if (!entry.second) {
    entry.first = fake_sgen::Class{"Test", "Sized", (uint32_t)size, 0, 0};
    uintptr_t desc = size <= 0xFFF8 ? (size | 3) : 7;  // small or large pointer-free
    entry.second = fake_sgen::make_vtable(&entry.first, desc);
  }
  return entry.second;
}

inline void empty_nursery() {
  sgen_clear_tlabs();
  sgen_init_pinning();
  sgen_optimize_pin_queue();
  sgen_pinning_setup_section(sgen_nursery_section);
  sgen_build_nursery_fragments(sgen_nursery_section);
  sgen_finish_pinning();
}
}  // namespace heap_test

class HeapTest : public testing::Test {
 protected:
  void SetUp() override {
    heap_test::start_collector();
    heap_test::empty_nursery();
  }
  void TearDown() override { heap_test::empty_nursery(); }
};

class HeapDeathTest : public HeapTest {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    HeapTest::SetUp();
  }
};
