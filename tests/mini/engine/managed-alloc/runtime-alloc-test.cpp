// The managed allocators over the whole runtime and the real collector, as
// the test host starts it. CTest runs this program with heap verification
// before every collection, under the preemptive suspend policy, once with
// the managed allocators and once with "no-managed-allocator", and with the
// managed allocators under the hybrid and cooperative policies; the results
// expected do not depend on which.
//
// Every native allocation entry point that compiled code calls is counted
// (a wrapper of the test's own around the registered one, installed before
// anything is compiled), and so is every time the collector finds a stopped
// thread inside a managed allocator's code (wrappers around the registry's
// critical-region and instruction-pointer hooks).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host-runtime.h"
#include "metadata/gc-client/sgen-client-options.h"
#include "metadata/gc-client/sgen-managed.h"
#include "metadata/gc-client/sgen-runtime.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/threads/thread-attach.h"
#include "metadata/threads/thread-object.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/icall-wrappers.h"
#include "mini/engine/seams/jit-icall.h"
#include "sgen/sgen-public.h"
#include "utils/collector-services.h"
#include "utils/context.h"
#include "utils/suspend-driver.h"
#include "utils/suspend-policy.h"
#include "utils/thread-hooks.h"
#include "utils/thread-info.h"
#include "utils/thread-state.h"

namespace {

using host_runtime::ManagedScope;

// The native entry points: those of the slow paths of objects and vectors
// (one call per object; a string's slow path is its class's internal call)
// and those the managed allocators fall back to (a new allocation buffer,
// a large object).
enum Entry { kObjectNew, kArrayNew, kAllocObj, kAllocVector, kAllocString, kEntries };
constexpr int kEntryIds[kEntries] = {VEXA_JIT_ICALL_ves_icall_object_new_specific,
                                     VEXA_JIT_ICALL_ves_icall_array_new_specific, VEXA_JIT_ICALL_vexa_gc_alloc_obj,
                                     VEXA_JIT_ICALL_vexa_gc_alloc_vector, VEXA_JIT_ICALL_vexa_gc_alloc_string};
const void* original[kEntries];
std::atomic<long> calls[kEntries];

template <Entry E, typename R, typename... A>
R counted(A... args) {
  calls[E].fetch_add(1, std::memory_order_relaxed);
  return reinterpret_cast<R (*)(A...)>(const_cast<void*>(original[E]))(args...);
}
const void* const kCounters[kEntries] = {
    (const void*)&counted<kObjectNew, VexaObject*, VexaVTable*>,
    (const void*)&counted<kArrayNew, VexaObject*, VexaVTable*, intptr_t>,
    (const void*)&counted<kAllocObj, VexaObject*, VexaVTable*, size_t>,
    (const void*)&counted<kAllocVector, VexaObject*, VexaVTable*, size_t, uintptr_t>,
    (const void*)&counted<kAllocString, VexaObject*, VexaVTable*, size_t, int32_t>,
};

// A stopped thread is inside a managed allocator when its allocation
// critical region is open and its instruction pointer lies in the
// allocator's code, or when the registry's hook finds it there otherwise.
bool (*ip_hook)(void*);
bool (*region_hook)(VexaThreadInfo*);
std::atomic<long> stops_in_allocators;
bool counting_ip_hook(void* ip) {
  bool inside = ip_hook(ip);
  if (inside) stops_in_allocators.fetch_add(1, std::memory_order_relaxed);
  return inside;
}
bool counting_region_hook(VexaThreadInfo* info) {
  bool inside = region_hook(info);
  VexaThreadUnwindState* state = inside ? vexa_thread_info_get_suspend_state(info) : nullptr;
  if (state && ip_hook(reinterpret_cast<void*>(state->ctx.gregs[VEXA_CTX_RIP])))
    stops_in_allocators.fetch_add(1, std::memory_order_relaxed);
  return inside;
}

VexaImage* fixture;

struct Runtime : ::testing::Environment {
  void SetUp() override {
    fixture = host_runtime::start_and_open(VEXA_CORLIB_DIR, ALLOC_STRESS_DIR "/AllocStress.dll");
    ASSERT_NE(fixture, nullptr);
    for (int e = 0; e < kEntries; e++) {
      VexaJitICallInfo* info = &vexa_jit_icall_info[kEntryIds[e]];
      original[e] = vexa_icall_get_wrapper_full(info, 1);
      ASSERT_NE(original[e], nullptr) << e;
      __atomic_store_n(&info->wrapper, kCounters[e], __ATOMIC_RELEASE);
    }
    VexaThreadInfoCallbacks* cb = vexa_thread_info_get_callbacks();
    ASSERT_NE(cb->ip_in_critical_region, nullptr);
    ASSERT_NE(cb->thread_in_critical_region, nullptr);
    ip_hook = cb->ip_in_critical_region;
    region_hook = cb->thread_in_critical_region;
    cb->ip_in_critical_region = counting_ip_hook;
    cb->thread_in_critical_region = counting_region_hook;
  }
};
const auto* const runtime = ::testing::AddGlobalTestEnvironment(new Runtime);

// Runtime lookups run in managed state: the loader lock, when another thread
// holds it, is waited for in a GC-safe region, which a thread already in one
// may not enter.
VexaClass* fixture_class(const char* name) {
  ManagedScope scope;
  VexaError error;
  VexaClass* klass = vexa_class_from_name_checked(fixture, "S", name, &error);
  EXPECT_NE(klass, nullptr) << name;
  return klass;
}

void* compiled(const char* name) {
  ManagedScope scope;
  VexaMethod* m = vexa_class_get_method_from_name(fixture_class("Loops"), name, -1);
  VexaError error;
  void* code = m ? vexa_jit_compile_method(m, &error) : nullptr;
  EXPECT_NE(code, nullptr) << name;
  return code;
}

using BuildFn = VexaObject* (*)(int32_t n, int32_t garbage);
using RoundsFn = int64_t (*)(int32_t n, int32_t rounds, int64_t expected);

// What S.Loops::Sum answers for a chain of n nodes.
int64_t expected_sum(int32_t n) {
  int64_t sum = 0;
  for (int64_t i = 0; i < n; i++) {
    int64_t len = i % 8;
    sum += i + i + len + i % 6;
    for (int64_t j = 0; j < len; j++) sum += i + j;
  }
  return sum;
}

long total(std::initializer_list<Entry> entries) {
  long n = 0;
  for (Entry e : entries) n += calls[e].load();
  return n;
}

template <typename T>
T field(VexaObject* obj, VexaClassField* f) {
  return *reinterpret_cast<T*>(reinterpret_cast<char*>(obj) + f->offset);
}

// A chain built in compiled code is the same heap whichever path allocated
// it: every node, box, vector and string, with its class, length and
// contents, checked here after collections with heap verification. With
// the managed allocators no object takes a slow path (the allocators only
// fetch new allocation buffers); without them every object does.
TEST(RuntimeManagedAlloc, ACompiledLoopBuildsTheSameHeapOnEitherPath) {
  constexpr int32_t kNodes = 20000;  // about 5 MB of objects: collections run
  ManagedScope scope;
  auto build = reinterpret_cast<BuildFn>(compiled("Build"));
  ASSERT_NE(build, nullptr);
  VexaClass* node_class = fixture_class("Node");
  VexaClassField* v = vexa_class_get_field_from_name(node_class, "v");
  VexaClassField* next = vexa_class_get_field_from_name(node_class, "next");
  VexaClassField* boxed = vexa_class_get_field_from_name(node_class, "boxed");
  VexaClassField* vec = vexa_class_get_field_from_name(node_class, "vec");
  VexaClassField* str = vexa_class_get_field_from_name(node_class, "str");
  ASSERT_TRUE(v && next && boxed && vec && str);
  bool managed = sgen_get_use_managed_allocator();
  for (auto& c : calls) c.store(0);
  int collections = vexa_gc_collection_count(0);
  VexaObject* head = build(kNodes, 1);
  EXPECT_GT(vexa_gc_collection_count(0), collections);
  long slow = total({kObjectNew, kArrayNew});
  long refills = total({kAllocObj, kAllocVector, kAllocString});
  if (managed) {
    EXPECT_EQ(slow, 0);
    EXPECT_GT(refills, 0);
    EXPECT_LT(refills, kNodes / 10);
  } else {
    EXPECT_EQ(slow, 5L * kNodes);  // all but the strings
    EXPECT_EQ(refills, 0);
  }
  // Head first: node i = kNodes - 1 down to 0.
  int32_t i = kNodes;
  for (VexaObject* node = head; node; node = field<VexaObject*>(node, next)) {
    ASSERT_GT(i, 0) << "more nodes than built";
    --i;
    ASSERT_EQ(node->vtable->klass, node_class) << i;
    ASSERT_EQ(field<int32_t>(node, v), i);
    VexaObject* box = field<VexaObject*>(node, boxed);
    ASSERT_EQ(box->vtable->klass, vexa_defaults.int32_class) << i;
    ASSERT_EQ(*static_cast<int32_t*>(vexa_object_unbox(box)), i);
    auto* array = field<VexaArray*>(node, vec);
    ASSERT_EQ(array->max_length, (uint32_t)(i % 8)) << i;
    for (uint32_t j = 0; j < array->max_length; j++)
      ASSERT_EQ(reinterpret_cast<int32_t*>(array->vector)[j], i + (int32_t)j) << i;
    auto* s = field<VexaString*>(node, str);
    ASSERT_EQ(s->object.vtable->klass, vexa_defaults.string_class) << i;
    ASSERT_EQ(s->length, i % 6) << i;
    for (int32_t j = 0; j < s->length; j++) ASSERT_EQ(s->chars[j], 'a' + i % 26) << i;
  }
  EXPECT_EQ(i, 0) << "nodes missing";
}

// Threads that build and sum chains of n nodes without pause, as threads the
// runtime starts (attached, in a GC-safe region but for the loop), until
// stopped or until a sum differs from the expected one.
class ChainBuilders {
 public:
  static constexpr int kThreads = 4;
  static constexpr int32_t kNodes = 500;

  explicit ChainBuilders(RoundsFn rounds) : expected_(expected_sum(kNodes)) {
    for (int t = 0; t < kThreads; t++) workers_.emplace_back([this, rounds, t] { run(rounds, t); });
    while (running_.load() < kThreads) std::this_thread::yield();
  }
  ~ChainBuilders() { stop(); }

  void stop() {
    done_.store(true);
    for (auto& w : workers_)
      if (w.joinable()) w.join();
  }
  // The collector's record of each thread, valid while the threads run.
  SgenThreadInfo* record(int t) const { return records_[(size_t)t].load(); }
  void expect_every_sum_right() const {
    for (int t = 0; t < kThreads; t++) {
      EXPECT_EQ(results_[(size_t)t], expected_) << "thread " << t << " after " << rounds_run_[(size_t)t] << " rounds";
      EXPECT_GT(rounds_run_[(size_t)t], 0) << t;
    }
  }

 private:
  void run(RoundsFn rounds, int t) {
    VexaInternalThread* thread = vexa_thread_internal_attach_current();
    vexa_domain_set_fast(vexa_get_root_domain());  // as a thread the runtime starts
    records_[(size_t)t].store(sgen_thread_info_current());
    // In native code (GC-safe) but for the loop, as the main thread.
    VexaStackData data{&thread, "stress worker"};
    void* cookie = vexa_threads_enter_gc_safe_region_internal(&data);
    running_.fetch_add(1);
    {
      ManagedScope scope;
      do {
        results_[(size_t)t] = rounds(kNodes, 4, expected_);
        ++rounds_run_[(size_t)t];
      } while (!done_.load() && results_[(size_t)t] == expected_);
    }
    vexa_threads_exit_gc_safe_region_internal(cookie, &data);
    records_[(size_t)t].store(nullptr);
    vexa_thread_detach_internal(thread);
    vexa_thread_info_detach();
  }

  const int64_t expected_;
  std::atomic<bool> done_{false};
  std::atomic<int> running_{0};
  std::vector<int64_t> results_ = std::vector<int64_t>(kThreads, 0);
  std::vector<long> rounds_run_ = std::vector<long>(kThreads, 0);
  std::atomic<SgenThreadInfo*> records_[kThreads] = {};
  std::vector<std::thread> workers_;
};

// Threads that build and check chains without pause while the main thread
// asks for collections again and again: threads are stopped inside the managed
// allocators, pulsed out of them, and no object is lost or damaged (each
// chain's sum is checked in managed code, every heap verified before each
// collection). ALLOC_STRESS_STOPS asks for at least that many stops inside
// the allocators (the long variant); by default a short run.
TEST(RuntimeManagedAlloc, ThreadsStoppedInsideTheAllocatorsLoseNothing) {
  const char* wanted_text = getenv("ALLOC_STRESS_STOPS");
  const long wanted = wanted_text ? atol(wanted_text) : 0;
  auto rounds = reinterpret_cast<RoundsFn>(compiled("Rounds"));
  ASSERT_NE(rounds, nullptr);
  long stops_before = stops_in_allocators.load();
  ChainBuilders builders(rounds);
  auto start = std::chrono::steady_clock::now();
  const auto limit = std::chrono::seconds(wanted ? 500 : 20);
  const int collections_before = vexa_gc_collection_count(0);
  int collections = 0;
  for (int asked = 0;; asked++) {
    // A pause first, so that the workers are caught in their loops rather
    // than still waiting for the last collection to end.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    {
      ManagedScope scope;
      vexa_gc_collect(asked % 4 == 3 ? 1 : 0);
    }
    collections = vexa_gc_collection_count(0) - collections_before;
    long stops = stops_in_allocators.load() - stops_before;
    bool enough = wanted ? stops >= wanted : collections >= 100;
    if (enough || std::chrono::steady_clock::now() - start > limit) break;
  }
  builders.stop();
  long stops = stops_in_allocators.load() - stops_before;
  builders.expect_every_sum_right();
  if (!sgen_get_use_managed_allocator()) {
    EXPECT_EQ(stops, 0);
  } else if (wanted) {
    EXPECT_GE(stops, wanted) << collections << " collections";
  }
  RecordProperty("collections", collections);
  RecordProperty("stops_inside_allocators", (int)stops);
  printf("%d collections, %ld stops inside the managed allocators\n", collections, stops);
}

// The objects of a stopped thread's allocation buffer, from its start to its
// next pointer, each with its vtable and the size its class and length give:
// a thread stopped between claiming bytes and writing the header would leave
// a hole (a null vtable word) that a collection walking the nursery skips.
// Answers a description of the first fault, or "".
std::string half_made_object_in(const SgenThreadInfo* info) {
  for (char* p = info->tlab_start; p && p < info->tlab_next;) {
    auto* vtable = *reinterpret_cast<VexaVTable**>(p);
    if (!vtable) return "a null vtable word at +" + std::to_string(p - info->tlab_start);
    size_t size = SGEN_ALIGN_UP(sgen_client_par_object_get_size(vtable, reinterpret_cast<GCObject*>(p)));
    if (size == 0 || size > (size_t)(info->tlab_next - p))
      return "an object of " + std::to_string(size) + " bytes at +" + std::to_string(p - info->tlab_start);
    p += size;
  }
  return "";
}

// The world stopped again and again while threads build chains: however
// often a stop catches a thread inside a managed allocator (or the native
// allocator's lock-free path), it ends with every thread outside, its
// allocation buffer made of whole objects.
TEST(RuntimeManagedAlloc, AStoppedWorldHoldsNoHalfMadeObject) {
  auto rounds = reinterpret_cast<RoundsFn>(compiled("Rounds"));
  ASSERT_NE(rounds, nullptr);
  long stops_before = stops_in_allocators.load();
  ChainBuilders builders(rounds);
  std::string fault;
  for (int stop = 0; stop < 100 && fault.empty(); stop++) {
    {
      ManagedScope scope;
      vexa_stop_world(VEXA_THREAD_INFO_FLAGS_NO_GC);
      for (int t = 0; t < ChainBuilders::kThreads && fault.empty(); t++)
        if (const SgenThreadInfo* info = builders.record(t)) {
          fault = half_made_object_in(info);
          if (!fault.empty()) fault = "thread " + std::to_string(t) + ", stop " + std::to_string(stop) + ": " + fault;
        }
      vexa_restart_world(VEXA_THREAD_INFO_FLAGS_NO_GC);
    }
    std::this_thread::yield();
  }
  builders.stop();
  EXPECT_EQ(fault, "");
  builders.expect_every_sum_right();
  long stops = stops_in_allocators.load() - stops_before;
  RecordProperty("stops_inside_allocators", (int)stops);
  printf("%ld stops inside the managed allocators\n", stops);
}

// Four words a thread holds only in callee-saved registers when it reaches a
// safepoint, as compiled code holds references across a call.
constexpr uint64_t kHeldWords[] = {0x5a17c0de00000001, 0x5a17c0de00000002, 0x5a17c0de00000003,
                                   0x5a17c0de00000004};

// Polls with kHeldWords in rbx, r12, r13 and r14 (the stack pointer kept in
// r15, the red zone stepped over), until *done.
void poll_holding_words(const std::atomic<bool>* done) {
  while (!done->load()) {
    __asm__ volatile(
        "movq %%rsp, %%r15\n\t"
        "subq $128, %%rsp\n\t"
        "andq $-16, %%rsp\n\t"
        "movabsq $0x5a17c0de00000001, %%rbx\n\t"
        "movabsq $0x5a17c0de00000002, %%r12\n\t"
        "movabsq $0x5a17c0de00000003, %%r13\n\t"
        "movabsq $0x5a17c0de00000004, %%r14\n\t"
        "call vexa_threads_state_poll\n\t"
        "movq %%r15, %%rsp"
        :
        :
        : "rax", "rcx", "rdx", "rsi", "rdi", "r8", "r9", "r10", "r11", "rbx", "r12", "r13", "r14", "r15", "xmm0",
          "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11", "xmm12", "xmm13",
          "xmm14", "xmm15", "memory", "cc");
  }
}

// Whether a stopped thread shows `word` to the collector: in its saved
// registers or in an aligned word of its stack from 128 bytes below its
// saved stack pointer up.
__attribute__((no_sanitize("address"))) bool shows_word(VexaThreadInfo* entry, uint64_t word) {
  VexaThreadUnwindState* state = vexa_thread_info_get_suspend_state(entry);
  for (uint64_t r : state->ctx.gregs)
    if (r == word) return true;
  auto* sp = reinterpret_cast<const uint64_t*>((state->ctx.gregs[VEXA_CTX_RSP] - 128) & ~(uint64_t)7);
  for (auto* p = sp; p < static_cast<const uint64_t*>(entry->stack_end); ++p)
    if (*p == word) return true;
  return false;
}

// A thread that stops itself at a safepoint (under the hybrid and cooperative
// policies) shows the collector every word it holds in a callee-saved
// register: the code that saves its state and waits must not lose them.
TEST(RuntimeManagedAlloc, AThreadStoppedAtASafepointShowsWhatItsRegistersHold) {
  if (!vexa_threads_are_safepoints_enabled()) GTEST_SKIP() << "threads stop themselves only at safepoints";
  std::atomic<bool> done{false};
  std::atomic<VexaThreadInfo*> entry{nullptr};
  std::thread poller([&] {
    VexaInternalThread* thread = vexa_thread_internal_attach_current();
    vexa_domain_set_fast(vexa_get_root_domain());
    VexaStackData data{&thread, "polling thread"};
    void* cookie = vexa_threads_enter_gc_safe_region_internal(&data);
    {
      ManagedScope scope;
      entry.store(vexa_thread_info_current());
      poll_holding_words(&done);
    }
    vexa_threads_exit_gc_safe_region_internal(cookie, &data);
    vexa_thread_detach_internal(thread);
    vexa_thread_info_detach();
  });
  while (!entry.load()) std::this_thread::yield();
  std::string hidden;
  for (int stop = 0; stop < 20 && hidden.empty(); stop++) {
    ManagedScope scope;
    vexa_stop_world(VEXA_THREAD_INFO_FLAGS_NO_GC);
    EXPECT_EQ(vexa_thread_info_current_state(entry.load()), STATE_SELF_SUSPENDED);
    for (size_t r = 0; r < std::size(kHeldWords); r++)
      if (!shows_word(entry.load(), kHeldWords[r])) hidden += " " + std::to_string(r);
    vexa_restart_world(VEXA_THREAD_INFO_FLAGS_NO_GC);
  }
  done.store(true);
  poller.join();
  EXPECT_EQ(hidden, "") << "words hidden (0: rbx, 1: r12, 2: r13, 3: r14)";
}
}  // namespace
