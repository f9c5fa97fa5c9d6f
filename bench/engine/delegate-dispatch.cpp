// Delegate invoke and interface dispatch in compiled managed code, over the
// whole runtime started as the test host starts it. Each managed loop
// (delegate-bench.il) makes n calls inside one call from C++, so the cost of
// entering managed code vanishes; figures are per managed call.
//
// Delegates: a closed instance delegate and a static delegate, invoked
// after their first invocation has settled the invoke stub, beside the same
// target called directly, and beside C++ peers: a call through a function
// pointer and through std::function.
//
// Interfaces: a call through an IMT slot whose thunk holds 1, 4 or 16
// entries (the 1-entry slot also once without a thunk, as the runtime
// builds it by default), beside a virtual call of an overridden method and a
// C++ virtual call. Each loop first checks that its sum is the expected
// one; the fixture checks that each interface's methods share one slot, that
// every call through it reaches its own method, and that the slot holds a
// thunk where one is measured.
//
// Runtime invoke: a cached static int(int) invoked from C++ through the
// generated wrapper, its result boxed by the collector.
//
// Ratios on a shared machine: compare medians of a run with
// --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host-runtime.h"
#include "metadata/objects/field-access.h"
#include "metadata/objects/imt.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "mini/engine/seams/compile-entry.h"
#include "utils/collector-services.h"

namespace {

using host_runtime::ManagedScope;
using Loop = int32_t (*)(VexaObject* receiver, int32_t n);
using StaticLoop = int32_t (*)(int32_t n);

constexpr int32_t kCalls = 100000;

VexaImage* image() {
  static VexaImage* img = host_runtime::start_and_open(VEXA_CORLIB_DIR, DELEGATE_BENCH_DIR "/DelegateBench.dll");
  return img;
}

VexaClass* bench_class(const char* name) {
  VexaError error;
  return image() ? vexa_class_from_name_checked(image(), "Bench", name, &error) : nullptr;
}

void* compiled(VexaClass* klass, const char* name) {
  VexaMethod* m = klass ? vexa_class_get_method_from_name(klass, name, -1) : nullptr;
  VexaError error;
  return m ? vexa_jit_compile_method(m, &error) : nullptr;
}

void* loop_code(const char* name) { return compiled(bench_class("Loops"), name); }

// An object kept alive and in place (pinned) for the whole process.
VexaObject* pinned(VexaObject* obj) {
  if (obj) vexa_gchandle_new_internal(obj, true);
  return obj;
}

VexaObject* new_object(const char* klass) {
  VexaClass* k = bench_class(klass);
  VexaError error;
  return k ? pinned(vexa_object_new_checked(k, &error)) : nullptr;
}

// The sum a managed loop of kCalls iterations computes when iteration i
// adds i * factor + constant; wrapping 32-bit arithmetic as in the loop.
int32_t loop_sum(uint32_t factor, uint32_t constant) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < (uint32_t)kCalls; i++) sum += i * factor + constant;
  return (int32_t)sum;
}

// Calls f on each method of the class.
template <typename F>
void for_each_method(VexaClass* klass, F f) {
  vexa_class_setup_methods(klass);
  VexaMethod** methods = vexa_class_get_methods(klass);
  const int count = vexa_class_num_methods(klass);
  for (int i = 0; methods && i < count; i++)
    if (methods[i]) f(methods[i]);
}

// The IMT slots of the interface's methods, each once.
std::vector<int> imt_slots(VexaClass* iface) {
  std::vector<int> slots;
  for_each_method(iface, [&](VexaMethod* m) {
    const int s = vexa_method_get_imt_slot(m);
    if (std::find(slots.begin(), slots.end(), s) == slots.end()) slots.push_back(s);
  });
  return slots;
}

// A receiver whose IMT slots are built (by one call through them) and
// checked.
struct Receiver {
  VexaObject* obj = nullptr;
  Loop loop = nullptr;
  int32_t per_call_sum_of_constants = 0;  // sum of the methods' numbers
  int32_t entries = 0;
  bool thunk = false;  // some slot holds a thunk
  const char* error = nullptr;
};

// `one_slot`: whether the interface's methods must share one slot (else
// each has a slot of its own).
Receiver make_receiver(const char* klass, const char* iface, const char* loop, bool one_slot, bool force_thunk) {
  Receiver r;
  r.obj = new_object(klass);
  r.loop = reinterpret_cast<Loop>(loop_code(loop));
  VexaClass* ic = bench_class(iface);
  VexaClass* kc = bench_class(klass);
  if (!r.obj || !r.loop || !ic || !kc) {
    r.error = "fixture did not load";
    return r;
  }
  uint32_t route_expected = 0;  // the fold RouteI... computes, methods in declaration order
  for_each_method(kc, [&](VexaMethod* m) {
    if (m->name[0] != 'M') return;
    r.entries++;
    r.per_call_sum_of_constants += atoi(m->name + 1);
    route_expected = route_expected * 31 + (uint32_t)atoi(m->name + 1);
  });
  const std::vector<int> slots = imt_slots(ic);
  if (slots.size() != (one_slot ? 1u : (size_t)r.entries)) {
    r.error = "the interface's methods do not fill the IMT slots expected (the slot hash changed: choose new names)";
    return r;
  }
  if (force_thunk) {
    vexa_set_always_build_imt_trampolines(1);
    for (int slot : slots) vexa_vtable_build_imt_slot(r.obj->vtable, slot);
    vexa_set_always_build_imt_trampolines(0);
  }
  const std::string route_name = std::string("Route") + iface;
  auto route = reinterpret_cast<int32_t (*)(VexaObject*)>(loop_code(route_name.c_str()));
  {
    ManagedScope scope;
    r.loop(r.obj, 1);  // builds the slots not built yet, and compiles the targets
    if (!route || (uint32_t)route(r.obj) != route_expected) r.error = "a call through the slot reached a wrong target";
  }
  // Without a thunk a slot holds its one target's code.
  for (int slot : slots) {
    void* in_slot = __atomic_load_n(vexa_vtable_imt_slot(r.obj->vtable, slot), __ATOMIC_ACQUIRE);
    bool holds_code = false;
    for_each_method(kc, [&](VexaMethod* m) {
      VexaError error;
      holds_code = holds_code || (m->name[0] == 'M' && vexa_jit_compile_method(m, &error) == in_slot);
    });
    r.thunk = r.thunk || !holds_code;
  }
  return r;
}

struct Receivers {
  Receiver direct_one, direct_four, one, four, sixteen;
};

// By default the first call through a slot with one entry puts that
// entry's target in the slot. The measured thunks are built before the first
// call with thunks forced, so that a lone entry gets one too; the calls that
// follow go through the thunk and leave the slot as it is.
const Receivers& receivers() {
  static Receivers r = [] {
    Receivers made;
    if (!image()) return made;
    made.direct_one = make_receiver("OneDirect", "IOne", "ViaIOne", true, false);
    made.direct_four = make_receiver("FourApart", "IFourApart", "ViaIFourApart", false, false);
    made.one = make_receiver("One", "IOne", "ViaIOne", true, true);
    made.four = make_receiver("Four", "IFour", "ViaIFour", true, true);
    made.sixteen = make_receiver("Sixteen", "ISixteen", "ViaISixteen", true, true);
    return made;
  }();
  return r;
}

// Runs `loop` kCalls times per iteration of the benchmark, after checking
// its sum; items are managed calls.
template <typename Run>
void measure(benchmark::State& state, int32_t calls_per_iteration, int32_t expected, Run run) {
  ManagedScope scope;
  if (const int32_t got = run(); got != expected) {
    fprintf(stderr, "sum %d, expected %d\n", got, expected);
    state.SkipWithError("the loop's sum is wrong");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(run());
  state.SetItemsProcessed(state.iterations() * kCalls * calls_per_iteration);
}

void measure_interface(benchmark::State& state, const Receiver& r) {
  if (r.error || !r.loop) {
    state.SkipWithError(r.error ? r.error : "no receiver");
    return;
  }
  state.counters["entries"] = r.entries;
  state.counters["thunk"] = r.thunk;
  measure(state, r.entries, loop_sum(r.entries, r.per_call_sum_of_constants), [&] { return r.loop(r.obj, kCalls); });
}

// --- Delegates and their direct-call peers ---------------------------------

constexpr int32_t kAdderK = 7;

VexaObject* adder() {
  static VexaObject* a = [] {
    VexaObject* obj = new_object("Adder");
    VexaClass* k = bench_class("Adder");
    VexaClassField* field = k ? vexa_class_get_field_from_name(k, "k") : nullptr;
    if (obj && field) vexa_field_set_value_internal(obj, field, const_cast<int32_t*>(&kAdderK));
    return field ? obj : nullptr;
  }();
  return a;
}

int32_t adder_sum() { return loop_sum(1, kAdderK); }
int32_t twice_sum() { return loop_sum(2, 0); }

// A delegate made by the fixture's factory, pinned, and invoked once so that
// the measured calls come after the first invocation.
VexaObject* delegate(const char* factory, bool closed) {
  void* code = loop_code(factory);
  auto delegate_loop = reinterpret_cast<Loop>(loop_code("Delegate"));
  if (!code || !delegate_loop || (closed && !adder())) return nullptr;
  ManagedScope scope;
  VexaObject* d = closed ? reinterpret_cast<VexaObject* (*)(VexaObject*)>(code)(adder())
                         : reinterpret_cast<VexaObject* (*)()>(code)();
  pinned(d);
  if (d) delegate_loop(d, 1);
  return d;
}

// Runs one of the fixture's loops over one receiver; items are managed calls.
void receiver_loop(benchmark::State& state, const char* loop_name, VexaObject* receiver, int32_t calls_per_iteration,
                   int32_t expected) {
  auto loop = reinterpret_cast<Loop>(loop_code(loop_name));
  if (!loop || !receiver) return state.SkipWithError("the fixture did not load");
  measure(state, calls_per_iteration, expected, [&] { return loop(receiver, kCalls); });
}

void BM_DelegateClosedInstance(benchmark::State& state) {
  static VexaObject* d = delegate("Closed", true);
  receiver_loop(state, "Delegate", d, 1, adder_sum());
}
BENCHMARK(BM_DelegateClosedInstance);

void BM_DirectInstance(benchmark::State& state) { receiver_loop(state, "DirectInstance", adder(), 1, adder_sum()); }
BENCHMARK(BM_DirectInstance);

void BM_DelegateStatic(benchmark::State& state) {
  static VexaObject* d = delegate("Static", false);
  receiver_loop(state, "Delegate", d, 1, twice_sum());
}
BENCHMARK(BM_DelegateStatic);

void BM_DirectStatic(benchmark::State& state) {
  auto loop = reinterpret_cast<StaticLoop>(loop_code("DirectStatic"));
  if (!loop) return state.SkipWithError("no loop");
  measure(state, 1, twice_sum(), [&] { return loop(kCalls); });
}
BENCHMARK(BM_DirectStatic);

// The C++ peers of the same work: a noinline target through a function
// pointer the compiler cannot see through, and through std::function.
__attribute__((noipa)) int32_t cxx_twice(int32_t x) {
  asm volatile("");
  return x * 2;
}

template <typename Fn>
__attribute__((noipa)) int32_t cxx_loop(const Fn& fn, int32_t n) {
  uint32_t sum = 0;
  for (int32_t i = 0; i < n; i++) sum += (uint32_t)fn(i);
  return (int32_t)sum;
}

void BM_CxxFunctionPointer(benchmark::State& state) {
  int32_t (*volatile fn)(int32_t) = cxx_twice;
  int32_t (*target)(int32_t) = fn;
  for (auto _ : state) benchmark::DoNotOptimize(cxx_loop(target, kCalls));
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_CxxFunctionPointer);

void BM_CxxStdFunction(benchmark::State& state) {
  int32_t k = kAdderK;
  benchmark::DoNotOptimize(k);
  std::function<int32_t(int32_t)> fn = [k](int32_t x) { return x + k; };
  for (auto _ : state) benchmark::DoNotOptimize(cxx_loop(fn, kCalls));
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_CxxStdFunction);

// Runtime invoke of a static int(int) whose invoke record is cached, over the
// real runtime: the generated runtime-invoke wrapper and the collector's
// allocation of the boxed result. Its peer is BM_CxxFunctionPointer (one call
// through a function pointer); items are invokes.
void BM_RuntimeInvokeCachedIntInt(benchmark::State& state) {
  VexaClass* adder_class = bench_class("Adder");
  VexaMethod* twice = adder_class ? vexa_class_get_method_from_name(adder_class, "Twice", 1) : nullptr;
  if (!twice) return state.SkipWithError("the fixture did not load");
  int32_t x = 21;
  void* params[] = {&x};
  VexaObject* exc = nullptr;
  VexaObject* first = vexa_runtime_invoke(twice, nullptr, params, &exc);  // builds and caches the record
  if (exc || !first || *static_cast<int32_t*>(vexa_object_unbox(first)) != 42)
    return state.SkipWithError("Twice(21) did not give 42");
  for (auto _ : state) benchmark::DoNotOptimize(vexa_runtime_invoke(twice, nullptr, params, &exc));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RuntimeInvokeCachedIntInt);

// --- Interface dispatch and its virtual-call peers -------------------------

void BM_InterfaceSlotWithoutThunk(benchmark::State& state) { measure_interface(state, receivers().direct_one); }
BENCHMARK(BM_InterfaceSlotWithoutThunk);

// Four calls per iteration, as in the 4-entry thunk's loop, through four
// slots that each hold their target.
void BM_InterfaceFourSlotsWithoutThunk(benchmark::State& state) { measure_interface(state, receivers().direct_four); }
BENCHMARK(BM_InterfaceFourSlotsWithoutThunk);

void BM_InterfaceThunk1(benchmark::State& state) { measure_interface(state, receivers().one); }
BENCHMARK(BM_InterfaceThunk1);

void BM_InterfaceThunk4(benchmark::State& state) { measure_interface(state, receivers().four); }
BENCHMARK(BM_InterfaceThunk4);

void BM_InterfaceThunk16(benchmark::State& state) { measure_interface(state, receivers().sixteen); }
BENCHMARK(BM_InterfaceThunk16);

// One or four virtual calls per iteration, the shapes of the 1- and 4-entry
// interface loops; each override returns x + its number.
void virtual_loop(benchmark::State& state, const char* name, int32_t calls) {
  static VexaObject* square = new_object("Square");
  receiver_loop(state, name, square, calls, loop_sum(calls, calls == 1 ? 0 : 0 + 1 + 2 + 3));
}

void BM_Virtual1(benchmark::State& state) { virtual_loop(state, "Virtual1", 1); }
BENCHMARK(BM_Virtual1);

void BM_Virtual4(benchmark::State& state) { virtual_loop(state, "Virtual4", 4); }
BENCHMARK(BM_Virtual4);

struct CxxShape {
  virtual ~CxxShape() = default;
  virtual int32_t v0(int32_t x) const = 0;
};
struct CxxSquare final : CxxShape {
  __attribute__((noinline)) int32_t v0(int32_t x) const override { return x; }
};

// The compiler sees every subclass here and would otherwise turn the call
// into a direct one.
#if defined(__clang__)
#define KEEP_VIRTUAL_CALLS
#else
#define KEEP_VIRTUAL_CALLS __attribute__((optimize("no-devirtualize", "no-devirtualize-speculatively")))
#endif
__attribute__((noipa)) KEEP_VIRTUAL_CALLS int32_t cxx_virtual_loop(const CxxShape* s, int32_t n) {
  uint32_t sum = 0;
  for (int32_t i = 0; i < n; i++) sum += (uint32_t)s->v0(i);
  return (int32_t)sum;
}

void BM_CxxVirtual(benchmark::State& state) {
  CxxSquare square;
  const CxxShape* volatile shape = &square;
  for (auto _ : state) benchmark::DoNotOptimize(cxx_virtual_loop(shape, kCalls));
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_CxxVirtual);

}  // namespace

BENCHMARK_MAIN();
