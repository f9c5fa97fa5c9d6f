// The managed allocators and write barriers compiled by the JIT and run.
// The collector's thread record is the test's own (its allocation buffer a
// plain array), reached through the thread-local read's internal call; the
// native entry points the slow paths call record what they are asked and
// allocate from the C heap; an exception constructor's allocation records
// the exception's class and jumps back to the test. The write barriers run
// over the engine fake's card table and nursery, with old slots at addresses
// whose cards fall in that table.
#include <gtest/gtest.h>
#include <setjmp.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "fake-engine-seams.h"
#include "jit-icall-override.h"
#include "metadata/gc-client/sgen-client-options.h"
#include "metadata/gc-client/sgen-managed.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/threads/thread-callbacks.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method-queries.h"
#include "metadata/typesystem/typesystem-fixture.h"
#include "mini/base/jit-info.h"
#include "mini/base/optimization-flags.h"
#include "mini/engine/amd64-backend.h"
#include "mini/engine/seams/compile-entry.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/engine/engine-fixture.h"
#include "metadata/services/jit-icall-ids.h"
#include "mini/base/jit-info.h"
#include "mini/base/optimization-flags.h"
#include "mini/engine/seams/jit-icall.h"
#include "mini/engine/seams/trampoline-creation.h"
#include "mini/engine/seams/trampolines.h"
#include "mini/front/managed-allocators.h"
#include "sgen/sgen-public.h"
#include "single-step-watch.h"
#include "trampoline-callers.h"
#include "utils/suspend-policy.h"

namespace {

constexpr uint32_t kOptionSets[] = {0, VEXA_OPT_DEFAULT};
constexpr const char* kOverflow = "OverflowException";
constexpr const char* kOutOfMemory = "OutOfMemoryException";

// What one call of a native entry point was asked.
struct SlowCall {
  int id;
  VexaVTable* vtable;
  size_t size;
  intptr_t length;
};

thread_local SgenThreadInfo* t_record;
thread_local jmp_buf* t_env;
thread_local std::string t_thrown;
thread_local std::vector<SlowCall>* t_slow_calls;
thread_local bool t_slow_answers_null;
thread_local std::vector<void*>* t_slow_blocks;

void* thread_record() { return t_record; }

VexaObject* slow_block(int id, VexaVTable* vtable, size_t size, intptr_t length, int length_offset) {
  t_slow_calls->push_back({id, vtable, size, length});
  if (t_slow_answers_null) return nullptr;
  // Only the header and the length are read: a large object gets a small block.
  auto* obj = static_cast<char*>(calloc(1, 64));
  t_slow_blocks->push_back(obj);
  *reinterpret_cast<VexaVTable**>(obj) = vtable;
  if (length_offset) *reinterpret_cast<int32_t*>(obj + length_offset) = (int32_t)length;
  return reinterpret_cast<VexaObject*>(obj);
}

VexaObject* slow_obj(VexaVTable* vtable, size_t size) {
  return slow_block(VEXA_JIT_ICALL_vexa_gc_alloc_obj, vtable, size, -1, 0);
}
VexaObject* slow_vector(VexaVTable* vtable, size_t size, uintptr_t length) {
  return slow_block(VEXA_JIT_ICALL_vexa_gc_alloc_vector, vtable, size, (intptr_t)length, VEXA_ARRAY_LENGTH_OFFSET);
}
VexaObject* slow_string(VexaVTable* vtable, size_t size, int32_t length) {
  return slow_block(VEXA_JIT_ICALL_vexa_gc_alloc_string, vtable, size, length, VEXA_STRING_LENGTH_OFFSET);
}
VexaObject* slow_string_alloc(int32_t length) {
  VexaError error;
  VexaVTable* vtable = vexa_class_vtable_checked(vexa_defaults.string_class, &error);
  return slow_block(VEXA_JIT_ICALL_ves_icall_string_alloc, vtable, 2 * (size_t)length + 22, length,
                    VEXA_STRING_LENGTH_OFFSET);
}
VexaObject* slow_array_new(VexaVTable* vtable, intptr_t length) {
  return slow_block(VEXA_JIT_ICALL_ves_icall_array_new_specific, vtable, 0, length, VEXA_ARRAY_LENGTH_OFFSET);
}

VexaObject* slow_object_new(VexaVTable* vtable) {
  return slow_block(VEXA_JIT_ICALL_ves_icall_object_new_specific, vtable, 0, -1, 0);
}

// The allocation of an exception object: the throw the test expects.
VexaObject* exception_new(VexaVTable* vtable) {
  t_thrown = vtable->klass->name;
  longjmp(*t_env, 1);
}

// A core-library exception made by type token in a throwing block: the
// throw the test expects, like exception_new.
[[noreturn]] void corlib_exception_by_token(uint32_t token) {
  VexaError error;
  VexaClass* klass = vexa_class_get_checked(vexa_defaults.corlib, token, &error);
  t_thrown = klass ? klass->name : "an unknown core-library exception";
  longjmp(*t_env, 1);
}
VexaObject* corlib_exception_0(uint32_t token) { corlib_exception_by_token(token); }
VexaObject* corlib_exception_1(uint32_t token, VexaString*) { corlib_exception_by_token(token); }
VexaObject* corlib_exception_2(uint32_t token, VexaString*, VexaString*) { corlib_exception_by_token(token); }

// A throw that should never be reached: the exception's allocation comes first.
void unexpected_throw() {
  t_thrown = "a throw without an exception allocation";
  longjmp(*t_env, 1);
}

struct ManagedAlloc : ::testing::Test {
  static void SetUpTestSuite() {
    static std::once_flag once;
    std::call_once(once, [] {
      callers::engine_once();
      vexa_method_builder_ilgen_init();
      vexa_marshal_lightweight_init();  // vectors' interface methods are built by the marshalling layer
      vexa_marshal_init();
      vexa_create_icall_signatures();
      vexa_gc_init_icalls();
    });
  }
  void SetUp() override {
    record = static_cast<SgenThreadInfo*>(calloc(1, sizeof(SgenThreadInfo)));
    buffer.assign(kBufferWords, 0);
    reset_buffer(sizeof(uint64_t) * kBufferWords);
    t_record = record;
    t_slow_calls = &slow_calls;
    t_slow_blocks = &blocks;
    t_slow_answers_null = false;
  }
  void TearDown() override {
    for (void* b : blocks) free(b);
    t_record = nullptr;
    t_slow_calls = nullptr;
    t_slow_blocks = nullptr;
    free(record);
  }

  // An empty buffer with `room` bytes below its scan limit.
  void reset_buffer(size_t room) {
    record->tlab_start = record->tlab_next = reinterpret_cast<char*>(buffer.data());
    record->tlab_scan_limit = record->tlab_end = record->tlab_start + room;
  }
  char* start() { return reinterpret_cast<char*>(buffer.data()); }
  int32_t critical_region() { return record->client_info.in_critical_region.load(); }

  template <typename F>
  static F compiled(VexaMethod* m, uint32_t opts, size_t* length = nullptr) {
    VexaCompile* cfg = mini_method_compile(m, opts, VEXA_JIT_FLAG_DISCARD_RESULTS, 0, -1);
    if (length) *length = (size_t)cfg->code_length;
    EXPECT_EQ(cfg->exception_type, 0) << m->name << ": " << (cfg->exception_message ? cfg->exception_message : "")
                                      << (cfg->error ? vexa_error_get_message(cfg->error) : "");
    void* native = cfg->exception_type ? nullptr : cfg->native_code;
    vexa_destroy_compile(cfg);
    return reinterpret_cast<F>(native);
  }

  static VexaVTable* vtable_of(VexaClass* klass) {
    VexaError error;
    VexaVTable* vt = vexa_class_vtable_checked(klass, &error);
    EXPECT_NE(vt, nullptr);
    return vt;
  }
  static VexaVTable* vector_vtable(VexaClass* element) { return vtable_of(vexa_class_create_array(element, 1)); }

  // Calls fn(args...): the class of the exception it threw, else "" and *result.
  template <typename R, typename... A>
  static std::string call(R (*fn)(A...), R* result, A... args) {
    jmp_buf env;
    t_env = &env;
    t_thrown.clear();
    if (setjmp(env)) {
      t_env = nullptr;
      return t_thrown;
    }
    *result = fn(args...);
    t_env = nullptr;
    return "";
  }

  static constexpr size_t kBufferWords = 4096;
  SgenThreadInfo* record = nullptr;
  std::vector<uint64_t> buffer;
  std::vector<SlowCall> slow_calls;
  std::vector<void*> blocks;
  HelperWrapper tls{VEXA_JIT_ICALL_vexa_tls_get_sgen_thread_info_extern, (const void*)&thread_record};
  // Methods that call get a safepoint poll, which calls its helper.
  HelperWrapper poll{VEXA_JIT_ICALL_vexa_threads_state_poll, (const void*)&vexa_threads_state_poll};
  HelperWrapper throws{VEXA_JIT_ICALL_vexa_arch_throw_exception, (const void*)&unexpected_throw};
  HelperWrapper corlib_throws{VEXA_JIT_ICALL_vexa_arch_throw_corlib_exception, (const void*)&unexpected_throw};
  HelperWrapper alloc_obj{VEXA_JIT_ICALL_vexa_gc_alloc_obj, (const void*)&slow_obj};
  HelperWrapper alloc_vector{VEXA_JIT_ICALL_vexa_gc_alloc_vector, (const void*)&slow_vector};
  HelperWrapper alloc_string{VEXA_JIT_ICALL_vexa_gc_alloc_string, (const void*)&slow_string};
  HelperWrapper string_alloc{VEXA_JIT_ICALL_ves_icall_string_alloc, (const void*)&slow_string_alloc};
  HelperWrapper array_new{VEXA_JIT_ICALL_ves_icall_array_new_specific, (const void*)&slow_array_new};
  HelperWrapper object_new{VEXA_JIT_ICALL_ves_icall_object_new_specific, (const void*)&exception_new};
  HelperWrapper exception_0{VEXA_JIT_ICALL_vexa_create_corlib_exception_0, (const void*)&corlib_exception_0};
  HelperWrapper exception_1{VEXA_JIT_ICALL_vexa_create_corlib_exception_1, (const void*)&corlib_exception_1};
  HelperWrapper exception_2{VEXA_JIT_ICALL_vexa_create_corlib_exception_2, (const void*)&corlib_exception_2};
};

using SmallFn = VexaObject* (*)(VexaVTable*, intptr_t);
using ObjectFn = VexaObject* (*)(VexaVTable*);
using StringFn = VexaObject* (*)(VexaVTable*, int32_t);

// Objects that fit are laid one after the other in the buffer, with their
// vtable word, and the region is left; the others take the native entry
// point with the aligned size and come back initialised.
TEST_F(ManagedAlloc, SmallAndObjectKindsBumpTheBufferOrTakeTheNativeEntry) {
  VexaVTable* vt = vtable_of(vexa_defaults.object_class);
  for (uint32_t opts : kOptionSets) {
    auto small = compiled<SmallFn>(vexa_gc_get_managed_allocator_by_type(VEXA_ALLOCATOR_SMALL, 0), opts);
    auto object = compiled<ObjectFn>(vexa_gc_get_managed_allocator_by_type(VEXA_ALLOCATOR_OBJECT, 0), opts);
    ASSERT_TRUE(small && object);
    reset_buffer(72);
    slow_calls.clear();
    struct Step {
      intptr_t size;         // -1: the object kind (the class's instance size, 16)
      intptr_t offset;       // where the object lands in the buffer, -1 for the native entry
      size_t native_size;
    } steps[] = {{24, 0, 0}, {-1, 24, 0}, {17, 40, 0}, {8, -1, 8}, {-1, -1, 16}};
    // 24 + 16 + 24 (17 aligned) leave 8 bytes below the scan limit: an
    // object ending exactly at the limit already takes the native entry.
    for (const Step& st : steps) {
      VexaObject* obj = st.size < 0 ? object(vt) : small(vt, st.size);
      ASSERT_NE(obj, nullptr);
      EXPECT_EQ(*reinterpret_cast<VexaVTable**>(obj), vt);
      EXPECT_EQ(critical_region(), 0);
      if (st.offset >= 0) {
        EXPECT_EQ(reinterpret_cast<char*>(obj), start() + st.offset) << "size " << st.size << " opts " << opts;
      } else {
        ASSERT_FALSE(slow_calls.empty());
        EXPECT_EQ(slow_calls.back().id, VEXA_JIT_ICALL_vexa_gc_alloc_obj);
        EXPECT_EQ(slow_calls.back().size, st.native_size);
      }
    }
    EXPECT_EQ(record->tlab_next, start() + 64);
    EXPECT_EQ(slow_calls.size(), 2u);
    // A null answer from the native entry point is OutOfMemoryException.
    t_slow_answers_null = true;
    VexaObject* none = nullptr;
    EXPECT_EQ(call(small, &none, vt, (intptr_t)8), kOutOfMemory);
    EXPECT_EQ(critical_region(), 0);
    t_slow_answers_null = false;
  }
}

// Vector lengths: negative is OverflowException, past 2^31 - 1 is
// OutOfMemoryException; 8000 bytes stay in the buffer, 8008 leave it.
TEST_F(ManagedAlloc, VectorLengthsAndTheLargeObjectLimit) {
  VexaVTable* ints = vector_vtable(vexa_defaults.int32_class);
  VexaVTable* bytes = vector_vtable(vexa_defaults.byte_class);
  for (uint32_t opts : kOptionSets) {
    auto vector = compiled<SmallFn>(vexa_gc_get_managed_allocator_by_type(VEXA_ALLOCATOR_VECTOR, 0), opts);
    ASSERT_NE(vector, nullptr);
    struct Case {
      VexaVTable* vtable;
      intptr_t length;
      const char* thrown;
      size_t buffer_bytes;  // 0: the native entry point
      size_t native_size;
    } cases[] = {
        {ints, -1, kOverflow, 0, 0},
        {ints, INTPTR_MIN, kOverflow, 0, 0},
        {ints, (intptr_t)0x80000000, kOutOfMemory, 0, 0},
        {ints, 0, "", 32, 0},
        {ints, 5, "", 56, 0},
        {bytes, 7968, "", 8000, 0},
        {bytes, 7969, "", 0, 8008},
        {ints, 0x7fffffff, "", 0, (4 * (size_t)0x7fffffff + 32 + 7) & ~(size_t)7},
    };
    for (const Case& c : cases) {
      reset_buffer(16384);
      slow_calls.clear();
      VexaObject* obj = nullptr;
      EXPECT_EQ(call(vector, &obj, c.vtable, c.length), c.thrown) << c.length;
      EXPECT_EQ(critical_region(), 0) << c.length;
      if (*c.thrown) {
        EXPECT_TRUE(slow_calls.empty()) << c.length;
        EXPECT_EQ(record->tlab_next, start()) << c.length;
        continue;
      }
      ASSERT_NE(obj, nullptr);
      EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<char*>(obj) + VEXA_ARRAY_LENGTH_OFFSET), (int32_t)c.length);
      if (c.buffer_bytes) {
        EXPECT_EQ(reinterpret_cast<char*>(obj), start()) << c.length;
        EXPECT_EQ(record->tlab_next, start() + c.buffer_bytes) << c.length;
        EXPECT_TRUE(slow_calls.empty()) << c.length;
      } else {
        ASSERT_EQ(slow_calls.size(), 1u) << c.length;
        EXPECT_EQ(slow_calls[0].id, VEXA_JIT_ICALL_vexa_gc_alloc_vector);
        EXPECT_EQ(slow_calls[0].size, c.native_size) << c.length;
        EXPECT_EQ(slow_calls[0].length, c.length);
      }
    }
  }
}

// The string length table on the allocator's own paths and on its
// slow-path variant: the same exceptions, and never a string of a
// negative length.
TEST_F(ManagedAlloc, StringLengthsGiveTheSameExceptionsOnBothPaths) {
  VexaVTable* strings = vtable_of(vexa_defaults.string_class);
  const size_t largest_size = 2 * (size_t)VEXA_STRING_MAX_LENGTH + 22;
  for (uint32_t opts : kOptionSets) {
    auto regular = compiled<StringFn>(vexa_gc_get_managed_allocator_by_type(VEXA_ALLOCATOR_STRING, 0), opts);
    auto slow = compiled<StringFn>(vexa_gc_get_managed_allocator_by_type(VEXA_ALLOCATOR_STRING, 1), opts);
    ASSERT_TRUE(regular && slow);
    struct Case {
      int32_t length;
      const char* thrown;
      size_t buffer_bytes;  // regular path, 0: the native entry point
    } cases[] = {
        {-1, kOverflow, 0},
        {INT32_MIN, kOverflow, 0},
        {0, "", 24},
        {3, "", 32},
        {VEXA_STRING_MAX_LENGTH, "", 0},
        {VEXA_STRING_MAX_LENGTH + 1, kOutOfMemory, 0},
    };
    for (const Case& c : cases) {
      for (bool slow_variant : {false, true}) {
        reset_buffer(4096);
        slow_calls.clear();
        VexaObject* s = nullptr;
        EXPECT_EQ(call(slow_variant ? slow : regular, &s, strings, c.length), c.thrown)
            << c.length << (slow_variant ? " slow-path variant" : "");
        EXPECT_EQ(critical_region(), 0);
        if (*c.thrown) {
          EXPECT_TRUE(slow_calls.empty()) << c.length;
          continue;
        }
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<char*>(s) + VEXA_STRING_LENGTH_OFFSET), c.length);
        if (slow_variant) {
          ASSERT_EQ(slow_calls.size(), 1u);
          EXPECT_EQ(slow_calls[0].id, VEXA_JIT_ICALL_ves_icall_string_alloc);
        } else if (c.buffer_bytes) {
          EXPECT_EQ(reinterpret_cast<char*>(s), start());
          EXPECT_EQ(record->tlab_next, start() + c.buffer_bytes);
        } else {
          ASSERT_EQ(slow_calls.size(), 1u);
          EXPECT_EQ(slow_calls[0].id, VEXA_JIT_ICALL_vexa_gc_alloc_string);
          EXPECT_EQ(slow_calls[0].size, (largest_size + 7) & ~(size_t)7);
        }
      }
    }
  }
}

// A thread stopped at any instruction of an allocator's fast path: one
// allocation is in progress at the start of an empty buffer, and once its
// bytes are claimed (the buffer's next pointer moved) the object is whole
// only with its vtable and, for vectors and strings, its length written.
// Every step at which it is not whole must lie inside the critical region,
// which a stop honours wherever the code runs.
struct AllocationWatch {
  const uint8_t* code_start;
  const uint8_t* code_end;
  const SgenThreadInfo* record;
  char* object;          // where the object lands
  intptr_t length_offset;  // 0: no length field
  int32_t length;
  int half_made_steps = 0;  // steps with bytes claimed and the object not whole
  int exposed_steps = 0;    // those outside the critical region
};
// Atomic so the stores around the stepped call are not dropped as dead: only
// the signal handler reads them.
std::atomic<AllocationWatch*> allocation_watch{nullptr};

bool object_whole(const AllocationWatch& w) {
  if (w.record->tlab_next == w.object) return true;  // nothing claimed yet
  if (*reinterpret_cast<void* const*>(w.object) == nullptr) return false;
  return !w.length_offset || *reinterpret_cast<const int32_t*>(w.object + w.length_offset) == w.length;
}

void on_allocation_step(int, siginfo_t*, void* context) {
  auto* uc = static_cast<ucontext_t*>(context);
  AllocationWatch* w = allocation_watch.load(std::memory_order_relaxed);
  auto* ip = reinterpret_cast<const uint8_t*>(uc->uc_mcontext.gregs[REG_RIP]);
  if (!w || ip < w->code_start || ip >= w->code_end || object_whole(*w)) return;
  w->half_made_steps++;
  if (w->record->client_info.in_critical_region.load(std::memory_order_relaxed) == 0) w->exposed_steps++;
}

// Calls fn(a0, a1) with every instruction trapping until it returns.
__attribute__((noinline)) void* call_stepping(const void* fn, intptr_t a0, intptr_t a1) {
  void* result;
  STEP_WATCH_SET_TRAP_FLAG();
  __asm__ volatile(
      "call *%[fn]\n\t"
      "pushfq\n\tandq $~0x100, (%%rsp)\n\tpopfq"
      : "=a"(result)
      : [fn] "b"(fn), "D"(a0), "S"(a1)
      : "rcx", "rdx", "r8", "r9", "r10", "r11", "xmm0", "xmm1", "memory", "cc");
  return result;
}

TEST_F(ManagedAlloc, AnObjectIsHalfMadeOnlyInsideTheCriticalRegion) {
  struct Case {
    int kind;
    VexaVTable* vtable;
    intptr_t argument;  // the size (small), the length (vector, string), unused (object)
    intptr_t length_offset;
  } cases[] = {
      {VEXA_ALLOCATOR_SMALL, vtable_of(vexa_defaults.object_class), 24, 0},
      {VEXA_ALLOCATOR_OBJECT, vtable_of(vexa_defaults.object_class), 0, 0},
      {VEXA_ALLOCATOR_VECTOR, vector_vtable(vexa_defaults.int32_class), 5, VEXA_ARRAY_LENGTH_OFFSET},
      {VEXA_ALLOCATOR_STRING, vtable_of(vexa_defaults.string_class), 3, VEXA_STRING_LENGTH_OFFSET},
  };
  struct sigaction step {}, saved {};
  step.sa_sigaction = on_allocation_step;
  step.sa_flags = SA_SIGINFO;
  sigemptyset(&step.sa_mask);
  sigaction(SIGTRAP, &step, &saved);
  for (uint32_t opts : kOptionSets)
    for (const Case& c : cases) {
      size_t length = 0;
      auto* code = compiled<const uint8_t*>(vexa_gc_get_managed_allocator_by_type(c.kind, 0), opts, &length);
      ASSERT_NE(code, nullptr);
      buffer.assign(kBufferWords, 0);
      reset_buffer(sizeof(uint64_t) * kBufferWords);
      AllocationWatch w{code, code + length, record, start(), c.length_offset, (int32_t)c.argument};
      allocation_watch.store(&w, std::memory_order_relaxed);
      std::atomic_signal_fence(std::memory_order_seq_cst);
      void* obj = call_stepping(code, reinterpret_cast<intptr_t>(c.vtable), c.argument);
      std::atomic_signal_fence(std::memory_order_seq_cst);
      allocation_watch.store(nullptr, std::memory_order_relaxed);
      EXPECT_EQ(obj, start()) << "kind " << c.kind << " opts " << opts;
      EXPECT_GT(w.half_made_steps, 0) << "kind " << c.kind << " opts " << opts;
      EXPECT_EQ(w.exposed_steps, 0) << "kind " << c.kind << " opts " << opts
                                    << ": steps with a half-made object outside the critical region";
      EXPECT_EQ(critical_region(), 0);
    }
  sigaction(SIGTRAP, &saved, nullptr);
}

// The sizes one round of A.Loops::Build allocates: a Node (16 + 4), a boxed
// int32 (16 + 4) and an int32 vector of i % 4 elements, each aligned to 8.
size_t round_bytes(int i) { return 24 + 24 + ((32 + 4 * (size_t)(i % 4) + 7) & ~(size_t)7); }

// Runs A.Loops::<name>(rounds), compiled anew through the JIT trampoline,
// on a managed thread with a thread record of its own; answers the buffer
// bytes it used, and the native allocation calls in `calls`.
struct LoopRun {
  std::string thrown;
  int32_t result = -1;
  size_t buffer_bytes = 0;
  std::vector<SlowCall> calls;
};

LoopRun run_loop(const char* name, int32_t rounds) {
  LoopRun run;
  std::vector<void*> made;
  callers::on_managed_thread([&] {
    std::vector<uint64_t> buf(4096, 0);
    auto* rec = static_cast<SgenThreadInfo*>(calloc(1, sizeof(SgenThreadInfo)));
    rec->tlab_start = rec->tlab_next = reinterpret_cast<char*>(buf.data());
    rec->tlab_scan_limit = rec->tlab_end = rec->tlab_start + 8 * buf.size();
    t_record = rec;
    t_slow_calls = &run.calls;
    t_slow_blocks = &made;
    t_slow_answers_null = false;
    HelperWrapper tls{VEXA_JIT_ICALL_vexa_tls_get_sgen_thread_info_extern, (const void*)&thread_record};
    HelperWrapper object_new{VEXA_JIT_ICALL_ves_icall_object_new_specific, (const void*)&slow_object_new};
    VexaImage* image = ts_test::fresh_fixture("AllocLoops.dll");
    VexaMethod* loop = vexa_class_get_method_from_name(ts_test::find(image, "A.Loops"), name, 1);
    VexaError error;
    auto code = loop ? reinterpret_cast<int32_t (*)(int32_t)>(vexa_create_jit_trampoline(loop, &error)) : nullptr;
    if (code) run.thrown = ManagedAlloc::call(code, &run.result, rounds);
    else run.thrown = "no code";
    run.buffer_bytes = (size_t)(rec->tlab_next - rec->tlab_start);
    EXPECT_EQ(rec->client_info.in_critical_region.load(), 0);
    t_record = nullptr;
    free(rec);
  });
  for (void* b : made) free(b);
  return run;
}

// A compiled allocation loop calls the allocators through the front end's
// hooks: every object lands in the thread's buffer and no native entry is
// called; with "no-managed-allocator" a loop compiled anew takes the native
// allocation call for every object.
TEST_F(ManagedAlloc, ACompiledLoopAllocatesThroughTheManagedAllocators) {
  VexaFrontAllocatorHooks hooks = {vexa_gc_get_managed_allocator, vexa_gc_get_managed_array_allocator};
  vexa_front_install_allocator_hooks(&hooks);
  constexpr int kRounds = 50;
  size_t expected = 0;
  int32_t lengths = 0;
  for (int i = 0; i < kRounds; i++) {
    expected += round_bytes(i);
    lengths += i % 4;
  }
  LoopRun managed = run_loop("Build", kRounds);
  EXPECT_EQ(managed.thrown, "");
  EXPECT_EQ(managed.result, lengths);
  EXPECT_EQ(managed.buffer_bytes, expected);
  EXPECT_TRUE(managed.calls.empty()) << managed.calls.size() << " native allocations";
  for (int kind : {VEXA_ALLOCATOR_SMALL, VEXA_ALLOCATOR_VECTOR})
    EXPECT_NE(vexa_jit_find_compiled_method(vexa_gc_get_managed_allocator_by_type(kind, 0)), nullptr) << kind;

  bool saved = sgen_get_use_managed_allocator();
  sgen_set_use_managed_allocator(false);
  LoopRun native = run_loop("BuildObjects", kRounds);
  sgen_set_use_managed_allocator(saved);
  vexa_front_install_allocator_hooks(nullptr);
  EXPECT_EQ(native.thrown, "");
  EXPECT_EQ(native.result, kRounds);
  EXPECT_EQ(native.buffer_bytes, 0u);
  ASSERT_EQ(native.calls.size(), 2u * kRounds);
  for (const SlowCall& c : native.calls) EXPECT_EQ(c.id, VEXA_JIT_ICALL_ves_icall_object_new_specific);
}

// Old slots at 2^32-aligned addresses, whose cards are the first entries
// of the engine fake's 16-byte card table.
struct OldRegion {
  char* base = nullptr;
  OldRegion() {
    for (uintptr_t hint = 0x7e0000000000; hint < 0x7f0000000000 && !base; hint += (uintptr_t)1 << 32) {
      void* p = mmap(reinterpret_cast<void*>(hint), 16 * 512, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
      if (p == reinterpret_cast<void*>(hint)) base = static_cast<char*>(p);
      else if (p != MAP_FAILED) munmap(p, 16 * 512);
    }
  }
  ~OldRegion() {
    if (base) munmap(base, 16 * 512);
  }
};

// Old to young stores mark the slot's card, old to old only without the
// value check (the concurrent barrier), stores into the nursery never.
TEST_F(ManagedAlloc, WriteBarriersMarkTheCardsTheCollectorNeeds) {
  using Barrier = void (*)(intptr_t);
  OldRegion old;
  ASSERT_NE(old.base, nullptr);
  uint8_t* cards = fake_engine_seams::card_table;
  char* young = reinterpret_cast<char*>(fake_engine_seams::nursery);
  for (uint32_t opts : kOptionSets) {
    for (bool concurrent : {false, true}) {
      auto barrier = compiled<Barrier>(vexa_gc_get_specific_write_barrier(concurrent), opts);
      ASSERT_NE(barrier, nullptr);
      struct Case {
        char* slot;
        char* value;
        int card;  // the card marked, -1 for none
      } cases[] = {
          {old.base + 3 * 512, young, 3},
          {old.base + 5 * 512 + 8, old.base + 4096, concurrent ? 5 : -1},
          {young + 8, young, -1},
          {young + 8, old.base, -1},
      };
      for (const Case& c : cases) {
        memset(cards, 0, 16);
        *reinterpret_cast<char**>(c.slot) = c.value;
        barrier(reinterpret_cast<intptr_t>(c.slot));
        for (int i = 0; i < 16; i++)
          EXPECT_EQ(cards[i], i == c.card ? 1 : 0)
              << "card " << i << (concurrent ? " concurrent" : "") << " slot " << (void*)c.slot;
      }
    }
  }
  memset(cards, 0, 16);
}

// Single-stepping the managed barrier, called with no other copy of the
// value in a register: from the moment the value is in reach until its card
// is written, it must stay where the conservative scan of a stopped thread
// finds it.
// Stores base + offset into the slot: afterwards only the slot (and the
// registers the call below clears) hold the value.
__attribute__((noinline, no_sanitize("address"))) void store_value(char** slot, char* base, size_t offset) {
  *slot = base + offset;
}

TEST_F(ManagedAlloc, WriteBarriersKeepTheValueVisibleUntilTheCardIsWritten) {
  OldRegion old;
  ASSERT_NE(old.base, nullptr);
  uint8_t* cards = fake_engine_seams::card_table;
  char* young = reinterpret_cast<char*>(fake_engine_seams::nursery);
  for (uint32_t opts : kOptionSets) {
    for (bool concurrent : {false, true}) {
      size_t length = 0;
      auto barrier = compiled<void (*)(intptr_t)>(vexa_gc_get_specific_write_barrier(concurrent), opts, &length);
      ASSERT_NE(barrier, nullptr);
      memset(cards, 0, 16);
      char** slot = reinterpret_cast<char**>(old.base + 2 * 512);
      store_value(slot, young, 8);
      auto* code = reinterpret_cast<const uint8_t*>(barrier);
      step_watch::ValueWatch w{code, code + length, &cards[2], reinterpret_cast<uintptr_t>(young + 8)};
      step_watch::Stepper stepper(&w);
      // The trap flag set, the scratch registers cleared, the barrier called.
      STEP_WATCH_SET_TRAP_FLAG();
      __asm__ volatile(
          "xorl %%eax, %%eax\n\txorl %%ecx, %%ecx\n\txorl %%edx, %%edx\n\txorl %%esi, %%esi\n\t"
          "xorl %%r8d, %%r8d\n\txorl %%r9d, %%r9d\n\txorl %%r10d, %%r10d\n\txorl %%r11d, %%r11d\n\t"
          "call *%[fn]"
          :
          : [fn] "b"(barrier), "D"(slot)
          : "rax", "rcx", "rdx", "rsi", "r8", "r9", "r10", "r11", "xmm0", "xmm1", "memory", "cc");
      EXPECT_TRUE(w.entered);
      EXPECT_EQ(cards[2], 1) << (concurrent ? "concurrent" : "non-concurrent") << " opts " << opts;
      EXPECT_TRUE(w.seen);
      EXPECT_EQ(w.invisible_steps, 0) << (concurrent ? "concurrent" : "non-concurrent") << " opts " << opts
                                      << ": steps where a stopped thread would not show the value";
    }
  }
  memset(cards, 0, 16);
}

// The registry's instruction-pointer hook: a thread stopped anywhere in the
// published code of a managed allocator is in a critical region; one stopped
// in other compiled code (the write barrier, itself a wrapper, and an
// ordinary method) or outside compiled code is not.
TEST_F(ManagedAlloc, OnlyTheAllocatorsCompiledCodeIsACriticalRegion) {
  struct Code {
    std::string name;
    uint8_t* start = nullptr;
    int32_t size = 0;
  };
  std::vector<Code> allocators, others;
  callers::on_managed_thread([&] {
    auto publish = [](VexaMethod* m, std::vector<Code>* into) {
      ASSERT_NE(m, nullptr);
      VexaError error;
      ASSERT_NE(vexa_jit_compile_method(m, &error), nullptr) << m->name;
      VexaJitInfo* ji = nullptr;
      ASSERT_NE(vexa_jit_find_compiled_method_with_jit_info(m, &ji), nullptr) << m->name;
      ASSERT_NE(ji, nullptr);
      into->push_back({m->name, static_cast<uint8_t*>(ji->code_start), ji->code_size});
    };
    for (int kind : {VEXA_ALLOCATOR_SMALL, VEXA_ALLOCATOR_VECTOR, VEXA_ALLOCATOR_STRING, VEXA_ALLOCATOR_OBJECT})
      publish(vexa_gc_get_managed_allocator_by_type(kind, VEXA_ALLOCATOR_REGULAR), &allocators);
    publish(vexa_gc_get_managed_allocator_by_type(VEXA_ALLOCATOR_STRING, VEXA_ALLOCATOR_SLOW_PATH), &allocators);
    publish(vexa_gc_get_specific_write_barrier(false), &others);
    VexaImage* image = ts_test::fresh_fixture("AllocLoops.dll");
    publish(vexa_class_get_method_from_name(ts_test::find(image, "A.Loops"), "Build", 1), &others);
  });
  ASSERT_EQ(allocators.size(), 5u);
  ASSERT_EQ(others.size(), 2u);
  for (const Code& c : allocators) {
    ASSERT_GT(c.size, 0) << c.name;
    for (int32_t offset : {0, c.size / 2, c.size - 1})
      EXPECT_TRUE(vexa_thread_ip_in_critical_region(c.start + offset)) << c.name << " +" << offset;
  }
  for (const Code& c : others)
    for (int32_t offset : {0, c.size / 2, c.size - 1})
      EXPECT_FALSE(vexa_thread_ip_in_critical_region(c.start + offset)) << c.name << " +" << offset;
  int on_stack = 0;
  for (void* ip : {static_cast<void*>(&on_stack), reinterpret_cast<void*>(&slow_obj), static_cast<void*>(nullptr)})
    EXPECT_FALSE(vexa_thread_ip_in_critical_region(ip)) << ip;
}
}  // namespace
