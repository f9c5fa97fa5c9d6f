// The wrapper getters' fast path: a hit in a wrapper cache, looked up under
// the marshal mutex, from 1 and 8 threads, beside the same keys in a
// std::unordered_map behind a std::mutex (the goal is no slower). And the
// method builder's rate for a 200-instruction wrapper, created and freed.
#include <benchmark/benchmark.h>

#include <pthread.h>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/marshal.h"
#include "metadata/typesystem/typesystem-fixture.h"

namespace {

constexpr int kKeys = 64;

struct Keys {
  std::vector<void*> keys;
  GHashTable* cache;
  std::unordered_map<void*, void*> map;
  std::mutex map_lock;
  Keys() {
    cache = vexaeg_g_hash_table_new(vexaeg_g_direct_hash, vexaeg_g_direct_equal);
    for (int i = 0; i < kKeys; i++) {
      void* key = vexaeg_malloc0(16);
      keys.push_back(key);
      vexaeg_g_hash_table_insert(cache, key, key);
      map[key] = key;
    }
  }
};

Keys& keys() {
  static Keys* k = new Keys();
  return *k;
}

void BM_WrapperCacheHit(benchmark::State& state) {
  Keys& k = keys();
  size_t i = (size_t)state.thread_index();
  for (auto _ : state) {
    vexa_marshal_lock();
    void* m = vexaeg_g_hash_table_lookup(k.cache, k.keys[i++ % kKeys]);
    vexa_marshal_unlock();
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_WrapperCacheHit)->Threads(1)->Threads(8)->UseRealTime();

void BM_StdMutexUnorderedMapHit(benchmark::State& state) {
  Keys& k = keys();
  size_t i = (size_t)state.thread_index();
  for (auto _ : state) {
    void* m;
    {
      std::lock_guard<std::mutex> guard(k.map_lock);
      m = k.map.find(k.keys[i++ % kKeys])->second;
    }
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_StdMutexUnorderedMapHit)->Threads(1)->Threads(8)->UseRealTime();

// The same lookup under a recursive pthread mutex without priority
// inheritance: shows what the marshal mutex's protocol costs under contention.
void BM_RecursiveMutexWithoutInheritanceHit(benchmark::State& state) {
  static pthread_mutex_t* mutex = [] {
    auto* m = new pthread_mutex_t;
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(m, &attr);
    pthread_mutexattr_destroy(&attr);
    return m;
  }();
  Keys& k = keys();
  size_t i = (size_t)state.thread_index();
  for (auto _ : state) {
    pthread_mutex_lock(mutex);
    void* m = vexaeg_g_hash_table_lookup(k.cache, k.keys[i++ % kKeys]);
    pthread_mutex_unlock(mutex);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK(BM_RecursiveMutexWithoutInheritanceHit)->Threads(1)->Threads(8)->UseRealTime();

// 200 instructions: loads, constants, arithmetic, stores and branches.
void BM_Build200InstructionWrapper(benchmark::State& state) {
  static std::once_flag once;
  std::call_once(once, [] { vexa_marshal_lightweight_init(); });
  ts_test::corlib();
  VexaClass* object = vexa_defaults.object_class;
  VexaMethodSignature* sig = vexa_metadata_signature_alloc(vexa_defaults.corlib, 2);
  sig->param_count = 2;
  sig->ret = m_class_get_byval_arg(vexa_defaults.int32_class);
  sig->params[0] = sig->params[1] = sig->ret;
  for (auto _ : state) {
    VexaMethodBuilder* mb = vexa_mb_new_dynamic(object, "bench", VEXA_WRAPPER_OTHER);
    int local = vexa_mb_add_local(mb, sig->ret);
    for (int i = 0; i < 39; i++) {
      vexa_mb_emit_ldarg(mb, (uint32_t)(i & 1));
      vexa_mb_emit_icon(mb, i * 37);
      vexa_mb_emit_byte(mb, 0x58);
      vexa_mb_emit_stloc(mb, (uint32_t)local);
      uint32_t skip = vexa_mb_emit_branch(mb, 0x38);
      vexa_mb_patch_branch(mb, skip);
    }
    vexa_mb_emit_ldloc(mb, (uint32_t)local);
    vexa_mb_emit_icon(mb, 1);
    vexa_mb_emit_byte(mb, 0x58);
    vexa_mb_emit_stloc(mb, (uint32_t)local);
    vexa_mb_emit_ldloc(mb, (uint32_t)local);
    vexa_mb_emit_byte(mb, 0x2A);
    VexaMethod* m = vexa_mb_create_method(mb, sig, 8);
    vexa_mb_free(mb);
    vexa_free_method(m);
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Build200InstructionWrapper);

}  // namespace

BENCHMARK_MAIN();
