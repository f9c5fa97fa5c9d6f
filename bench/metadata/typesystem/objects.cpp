// The object model's hot paths over the calloc-backed collector fake, each
// beside the raw collector call it wraps so the overhead is the difference:
//
//   BM_Object / BM_RawObject           an object of System.Object (goal: at
//                                      most 10 ns above the raw call);
//   BM_Vector16 / BM_RawVector16       an int[16];
//   BM_String32 / BM_RawString32       a string from 32 ASCII bytes (goal: at
//                                      most 60 ns above the raw call);
//   BM_HandlePushPop                   a frame mark, one handle, the pop
//                                      (goal: 2 ns);
//   BM_HandlePushPopCurrentThread      the same with no thread entry passed,
//                                      as most runtime callers do: each call
//                                      finds the calling thread's stack
//                                      (goal: 2 ns);
//   BM_IsinstFast                      a class test by the supertype table
//                                      (goal: 3 ns);
//   BM_IsinstInterface                 an interface test by the interface
//                                      bitmap (goal: 3 ns);
//   BM_IsinstSlow                      string[] against IList<object>, by
//                                      the assignability test (goal: 200 ns);
//   BM_IsinstChecked{Class,Interface}  the same class and interface tests
//                                      through the checked form the compiled
//                                      code's helpers call, which initialises
//                                      the target first (goal: 3 ns);
//   BM_IsinstCheckedMiss               a class test that fails: string
//                                      against an unrelated class.
//
// The fake's objects are freed every 4096 allocations outside the timing.
#include <benchmark/benchmark.h>

#include "bench/metadata/typesystem/generated-assemblies.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "support/fake-collector-services.h"
#include "support/fake-sgen-client.h"
#include "utils/hazard-pointer.h"

namespace {

// The hazard pointers' overflow ids come before the first small id.
void start() {
  vexa_thread_smr_init();
  bench_types::start_core_library();
  fake_sgen::attach_thread();
}

VexaVTable* vtable_of(VexaClass* klass) {
  VexaError error;
  VexaVTable* vt = vexa_class_vtable_checked(klass, &error);
  if (!vt) abort();
  return vt;
}

// Runs `alloc` per iteration, freeing the fake's objects now and then.
template <typename Alloc>
void allocating(benchmark::State& state, Alloc alloc) {
  start();
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(alloc());
    if ((++n & 4095) == 0) {
      state.PauseTiming();
      fake_collector_services::reset_allocations();
      state.ResumeTiming();
    }
  }
  fake_collector_services::reset_allocations();
}

void BM_Object(benchmark::State& state) {
  allocating(state, [] {
    VexaError error;
    return vexa_object_new_checked(vexa_defaults.object_class, &error);
  });
}
void BM_RawObject(benchmark::State& state) {
  start();
  VexaVTable* vt = vtable_of(vexa_defaults.object_class);
  allocating(state, [vt] { return vexa_gc_alloc_obj(vt, 16); });
}

void BM_Vector16(benchmark::State& state) {
  start();
  VexaVTable* vt = vtable_of(vexa_class_create_array(vexa_defaults.int32_class, 1));
  allocating(state, [vt] {
    VexaError error;
    return vexa_array_new_specific_checked(vt, 16, &error);
  });
}
void BM_RawVector16(benchmark::State& state) {
  start();
  VexaVTable* vt = vtable_of(vexa_class_create_array(vexa_defaults.int32_class, 1));
  allocating(state, [vt] { return vexa_gc_alloc_vector(vt, 32 + 64, 16); });
}

const char kAscii32[] = "abcdefghijklmnopqrstuvwxyz012345";
void BM_String32(benchmark::State& state) {
  allocating(state, [] {
    VexaError error;
    return vexa_string_new_len_checked(kAscii32, 32, &error);
  });
}
void BM_RawString32(benchmark::State& state) {
  start();
  VexaVTable* vt = vtable_of(vexa_defaults.string_class);
  allocating(state, [vt] { return vexa_gc_alloc_string(vt, 2 * 32 + 22, 32); });
}

void BM_HandlePushPop(benchmark::State& state) {
  start();
  VexaThreadInfo* info = vexa_thread_info_current();
  VexaObject* obj = reinterpret_cast<VexaObject*>(&state);
  for (auto _ : state) {
    HandleStackMark mark;
    vexa_stack_mark_record(info, &mark);
    benchmark::DoNotOptimize(vexa_handle_new(obj, info));
    vexa_stack_mark_pop(info, &mark);
  }
}

void BM_HandlePushPopCurrentThread(benchmark::State& state) {
  start();
  VexaObject* obj = reinterpret_cast<VexaObject*>(&state);
  for (auto _ : state) {
    HandleStackMark mark;
    vexa_stack_mark_record(nullptr, &mark);
    benchmark::DoNotOptimize(vexa_handle_new(obj, nullptr));
    vexa_stack_mark_pop(nullptr, &mark);
  }
}

void BM_IsinstFast(benchmark::State& state) {
  start();
  VexaVTable* vt = vtable_of(vexa_defaults.string_class);
  for (auto _ : state) benchmark::DoNotOptimize(vexa_object_isinst_vtable_mbyref(vt, vexa_defaults.object_class));
}

// An interface the class implements, found in the vtable's interface bitmap.
void BM_IsinstInterface(benchmark::State& state) {
  start();
  VexaVTable* vt = vtable_of(vexa_class_create_array(vexa_defaults.string_class, 1));
  VexaClass* ienumerable = vexa_class_from_name(vexa_defaults.corlib, "System.Collections", "IEnumerable");
  if (!ienumerable || !vexa_object_isinst_vtable_mbyref(vt, ienumerable)) abort();
  for (auto _ : state) benchmark::DoNotOptimize(vexa_object_isinst_vtable_mbyref(vt, ienumerable));
}

void BM_IsinstSlow(benchmark::State& state) {
  start();
  VexaVTable* vt = vtable_of(vexa_class_create_array(vexa_defaults.string_class, 1));
  VexaType* argv[] = {&vexa_defaults.object_class->byval_arg};
  VexaClass* ilist = vexa_class_create_generic_inst(vexa_metadata_lookup_generic_class(
      vexa_defaults.generic_ilist_class, vexa_metadata_get_generic_inst(1, argv), 0));
  if (!vexa_object_isinst_vtable_mbyref(vt, ilist)) abort();
  for (auto _ : state) benchmark::DoNotOptimize(vexa_object_isinst_vtable_mbyref(vt, ilist));
}

// The checked instance test on an object of `vt`'s class.
void isinst_checked(benchmark::State& state, VexaVTable* vt, VexaClass* target, bool expected) {
  alignas(16) unsigned char storage[sizeof(VexaObject)] = {};
  auto* obj = reinterpret_cast<VexaObject*>(storage);
  obj->vtable = vt;
  VexaError error;
  if ((vexa_object_isinst_checked(obj, target, &error) != nullptr) != expected) abort();
  for (auto _ : state) benchmark::DoNotOptimize(vexa_object_isinst_checked(obj, target, &error));
}

void BM_IsinstCheckedClass(benchmark::State& state) {
  start();
  isinst_checked(state, vtable_of(vexa_defaults.string_class), vexa_defaults.object_class, true);
}

void BM_IsinstCheckedInterface(benchmark::State& state) {
  start();
  VexaClass* ienumerable = vexa_class_from_name(vexa_defaults.corlib, "System.Collections", "IEnumerable");
  if (!ienumerable) abort();
  isinst_checked(state, vtable_of(vexa_class_create_array(vexa_defaults.string_class, 1)), ienumerable, true);
}

void BM_IsinstCheckedMiss(benchmark::State& state) {
  start();
  isinst_checked(state, vtable_of(vexa_defaults.string_class), vexa_defaults.int32_class, false);
}

BENCHMARK(BM_Object);
BENCHMARK(BM_RawObject);
BENCHMARK(BM_Vector16);
BENCHMARK(BM_RawVector16);
BENCHMARK(BM_String32);
BENCHMARK(BM_RawString32);
BENCHMARK(BM_HandlePushPop);
BENCHMARK(BM_HandlePushPopCurrentThread);
BENCHMARK(BM_IsinstFast);
BENCHMARK(BM_IsinstInterface);
BENCHMARK(BM_IsinstSlow);
BENCHMARK(BM_IsinstCheckedClass);
BENCHMARK(BM_IsinstCheckedInterface);
BENCHMARK(BM_IsinstCheckedMiss);

}  // namespace

BENCHMARK_MAIN();
