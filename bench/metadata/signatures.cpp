// Signature parsing and generic-instance interning rates.
//
// BM_ParseMethodSignatures parses a mix of method signature blobs (primitive,
// array, pointer, function-pointer, generic-parameter and generic-instance
// types) into an image pool and reports signatures per second and pool bytes
// per signature. BM_InternGenericInst interns argument lists drawn from a
// fixed set (so most calls find an existing record), single-threaded and with
// eight threads contending for the loader lock.
#include <benchmark/benchmark.h>

#include <vector>

#include "metadata/loader/generic-instances.h"
#include "metadata/image/image.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/signatures.h"
#include "metadata/corlib-fixture.h"
#include "metadata/image-fixture.h"
#include "utils/hazard-pointer.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace {

using namespace imagewriter;

// The benchmarks here share one Setup per process: a generated image with a two-parameter generic
// type, the class made from it, and signature blobs that embed that type's token. setup() builds
// it on the first call and it is never freed, so repeated runs work on the same image and on
// whatever earlier runs left in its pool. Each benchmark calls setup() before its loop, which also
// registers the calling thread and keeps construction out of the timing.
struct Setup {
  VexaImage* image;
  VexaClass* gtd;
  std::vector<Bytes> blobs;
};

// Lock-free tables publish hazard pointers in the calling thread's slot: give
// every benchmark thread a small id, as registered runtime threads have.
void thread_setup() {
  // The benchmark library may call a function several times on one thread while it settles the
  // iteration count, so the flag limits registration to once per thread.
  static thread_local bool done = false;
  if (!done) {
    vexa_thread_smr_init();
    vexa_thread_info_register_small_id();
    done = true;
  }
}

Setup& setup() {
  // This stays outside the static initialiser because that runs once per process, while each
  // calling thread needs its own id. It also comes first so that the thread building the Setup
  // already has one.
  thread_setup();
  // C++ lets one thread run this initialiser while others arriving at the same time wait, so eight
  // benchmark threads can enter together.
  static Setup* s = [] {
    vexa_threads_suspend_policy_init();
    vexa_metadata_init();
    auto* st = new Setup();
    ModuleBuilder mb = metadata_test::small_assembly("Bench");
    uint32_t object = mb.intern_type_ref({0x23000001, "Object", "System"});
    uint32_t dict = mb.add_type_def({0x100001, "Dict`2", "Bench", object});
    mb.add_generic_param({0, 0, dict, "K"});
    mb.add_generic_param({1, 0, dict, "V"});
    st->image = metadata_test::open_assembly(mb.build({}).bytes, "Bench");
    VexaError error;
    st->gtd = vexa_class_get_checked(st->image, dict, &error);
    // method() takes the parameter count without the return type, which comes first: the second
    // blob declares 3 and lists four types, I4 being the return. The last blob embeds the dict
    // token, so it has meaning only against this image.
    st->blobs = {
        SigBuilder().method(CC_DEFAULT, 0).type(ET_VOID).take(),
        SigBuilder().method(CC_HASTHIS, 3).type(ET_I4).type(ET_STRING).type(ET_I8).byref().type(ET_R8).take(),
        SigBuilder().method(CC_DEFAULT, 2).szarray().type(ET_U1).ptr().type(ET_VOID).array().type(ET_I4)
            .array_shape(2, {4}, {-1, 0}).take(),
        SigBuilder().method(CC_DEFAULT, 2, 1).mvar(0).mvar(0).szarray().mvar(0).take(),
        SigBuilder().method(CC_DEFAULT, 1).type(ET_VOID).fnptr().method(CC_C, 2).type(ET_I4).type(ET_I).type(ET_U)
            .take(),
        SigBuilder().method(CC_HASTHIS, 1).generic_inst(false, dict, 2).type(ET_STRING).type(ET_I4)
            .generic_inst(false, dict, 2).type(ET_I8).type(ET_OBJECT).take(),
    };
    return st;
  }();
  return *s;
}

void BM_ParseMethodSignatures(benchmark::State& state) {
  Setup& s = setup();
  // The pool belongs to the shared image and is not empty here; subtracting this baseline leaves
  // the growth of this run.
  uint32_t pool_before = vexa_mempool_get_allocated(s.image->mempool);
  int64_t parsed = 0;
  for (auto _ : state) {
    for (const Bytes& b : s.blobs) {
      VexaError error;
      error_init(&error);
      const char* p = reinterpret_cast<const char*>(b.data());
      VexaMethodSignature* sig =
          vexa_metadata_parse_method_signature_bounded(s.image, nullptr, 0, p, p + b.size(), nullptr, &error);
      benchmark::DoNotOptimize(sig);
      // Counts signatures, not iterations: with six blobs, 1,000 iterations give 6,000 items.
      parsed++;
    }
  }
  state.SetItemsProcessed(parsed);
  state.counters["signatures/s"] = benchmark::Counter((double)parsed, benchmark::Counter::kIsRate);
  state.counters["pool bytes/signature"] =
      (double)(vexa_mempool_get_allocated(s.image->mempool) - pool_before) / (double)(parsed ? parsed : 1);
}
BENCHMARK(BM_ParseMethodSignatures);

void BM_InternGenericInst(benchmark::State& state) {
  Setup& s = setup();
  const int kinds[] = {VEXA_TYPE_I4, VEXA_TYPE_STRING, VEXA_TYPE_I8, VEXA_TYPE_OBJECT,
                       VEXA_TYPE_R8, VEXA_TYPE_U1,     VEXA_TYPE_CHAR, VEXA_TYPE_BOOLEAN};
  // Threads start 7 steps apart, so they ask for different pairs at any one step yet walk the same
  // set.
  uint32_t i = (uint32_t)state.thread_index() * 7;
  for (auto _ : state) {
    // The low digit of i in base 8 picks the first argument and the next digit the second, giving
    // 64 pairs. For i = 10 that is kinds[2] and kinds[1], I8 and STRING; i = 74 gives the same
    // pair again.
    VexaType* args[2] = {vexa_metadata_get_builtin_type(kinds[i % 8], 0),
                         vexa_metadata_get_builtin_type(kinds[(i / 8) % 8], 0)};
    benchmark::DoNotOptimize(vexa_metadata_get_generic_inst(2, args));
    i++;
  }
  state.SetItemsProcessed(state.iterations());
  (void)s;
}
// Wall-clock time includes the time threads spend blocked on a lock, which CPU time would leave
// out.
BENCHMARK(BM_InternGenericInst)->Threads(1)->Threads(8)->UseRealTime();

void BM_LookupGenericClass(benchmark::State& state) {
  Setup& s = setup();
  VexaType* args[2] = {vexa_metadata_get_builtin_type(VEXA_TYPE_STRING, 0),
                       vexa_metadata_get_builtin_type(VEXA_TYPE_I4, 0)};
  // Interned before the loop, so the timing covers the generic-class lookup alone, with the same
  // key in each thread.
  VexaGenericInst* inst = vexa_metadata_get_generic_inst(2, args);
  for (auto _ : state) benchmark::DoNotOptimize(vexa_metadata_lookup_generic_class(s.gtd, inst, 0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupGenericClass)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
