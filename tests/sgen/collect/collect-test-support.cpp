// The collection tests' types, start-up, roots, stack scrubbing and
// finaliser drain.
#include "tests/sgen/collect/collect-test-support.h"

#include <thread>

#include "sgen/sgen-finalization.h"
#include "utils/collector-services.h"
#include "utils/suspend-policy.h"

// Calls fn(arg) with the unmasked value in r12-r15 (callee-saved, so they
// still hold it wherever fn's callees saved them) and returns r12 afterwards.
asm(R"(
  .text
  .globl collect_test_park_in_registers
  .type collect_test_park_in_registers, @function
collect_test_park_in_registers:
  pushq %r12
  pushq %r13
  pushq %r14
  pushq %r15
  subq $8, %rsp
  xorq %rsi, %rdi
  xorq %rsi, %rsi
  movq %rdi, %r12
  movq %rdi, %r13
  movq %rdi, %r14
  movq %rdi, %r15
  xorq %rdi, %rdi
  movq %rcx, %rdi
  call *%rdx
  movq %r12, %rax
  addq $8, %rsp
  popq %r15
  popq %r14
  popq %r13
  popq %r12
  ret
  .size collect_test_park_in_registers, .-collect_test_park_in_registers
  .section .note.GNU-stack,"",@progbits
  .text
)");


namespace collect_test {
namespace {

std::vector<uintptr_t> bits(std::initializer_list<int> set, int nbits) {
  std::vector<uintptr_t> b((size_t)nbits / 64 + 1);
  for (int i : set) b[(size_t)i / 64] |= (uintptr_t)1 << (i % 64);
  return b;
}

uintptr_t object_descr(std::initializer_list<int> refs, int nbits, size_t size) {
  auto b = bits(refs, nbits);
  return (uintptr_t)vexa_gc_make_descr_for_object(b.data(), nbits, size);
}

uintptr_t array_descr(bool vector, std::initializer_list<int> refs, int nbits, size_t elem_size) {
  auto b = bits(refs, nbits);
  return (uintptr_t)vexa_gc_make_descr_for_array(vector ? 1 : 0, b.data(), nbits, elem_size);
}

TypeInfo* make_types() {
  static TypeInfo types[kNumTypes] = {
      {{"Test", "Leaf", 24, 0, 0}, nullptr, false},
      {{"Test", "Pair", 40, 0, 0}, nullptr, false},
      {{"Test", "Sparse", 800, 0, 0}, nullptr, false},
      {{"Test", "Gappy", 576, 0, 0}, nullptr, false},
      {{"Test", "BigRefs", 9000, 0, 0}, nullptr, false},
      {{"Test", "BigNoRefs", 20000, 0, 0}, nullptr, false},
      {{"Test", "Object[]", 0, 8, 1}, nullptr, true},
      {{"Test", "Entry[]", 0, 16, 1}, nullptr, true},
      {{"Test", "Wide[]", 0, 480, 1}, nullptr, true},
      {{"System", "Byte[]", 0, 1, 1}, nullptr, true},
      {{"Test", "Object[,]", 0, 8, 2}, nullptr, true},
      {{"System", "String", 0, 2, 0}, nullptr, true},
      {{"Test", "Finalizable", 40, 0, 0}, nullptr, false},
      {{"Test", "CriticalFinalizable", 40, 0, 0}, nullptr, false},
  };
  uintptr_t descs[kNumTypes] = {
      object_descr({}, 0, 24),
      object_descr({3, 4}, 5, 40),
      object_descr({80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99}, 100, 800),
      object_descr({3, 70}, 71, 576),
      object_descr({3, 4, 1120}, 1121, 9000),
      object_descr({}, 0, 20000),
      array_descr(true, {0}, 1, 8),
      array_descr(true, {1}, 2, 16),
      array_descr(true, {0, 55}, 56, 480),
      array_descr(true, {}, 0, 1),
      array_descr(false, {0}, 1, 8),
      (uintptr_t)vexa_gc_make_descr_for_string(nullptr, 0),
      object_descr({3, 4}, 5, 40),
      object_descr({3, 4}, 5, 40),
  };
  types[kStructVector].klass.element_descriptor = object_descr({3}, 4, 32);
  types[kStructVector].klass.element_is_valuetype = true;
  types[kWideStructs].klass.element_descriptor = object_descr({2, 57}, 58, 496);
  types[kWideStructs].klass.element_is_valuetype = true;
  types[kCritical].klass.critical_finalizer = true;
  for (int t = 0; t < kNumTypes; ++t) types[t].vtable = fake_sgen::make_vtable(&types[t].klass, descs[t]);
  return types;
}

TypeInfo* types() {
  static TypeInfo* all = make_types();
  return all;
}

Roots* the_roots;

}  // namespace

TypeInfo& type_info(Type t) { return types()[t]; }
fake_sgen::VTable* vtable(Type t) { return types()[t].vtable; }

size_t object_size(Type t, uint32_t count) {
  const fake_sgen::Class& k = types()[t].klass;
  if (t == kString) return sgen_client_string_size(count);
  if (!k.rank) return k.instance_size;
  return sgen_client_array_size((size_t)k.element_size, count, k.rank, t == kRank2);
}

void start_collector(const char* params, const char* debug) {
  static std::once_flag once;
  std::call_once(once, [&] {
    setenv("VEXA_GC_PARAMS", params, 0);
    if (debug) setenv("VEXA_GC_DEBUG", debug, 0);
    fake_sgen::attach_thread();
    sgen_gc_init();
    types();
    the_roots = new Roots{};
    sgen_register_root((char*)the_roots->precise, sizeof the_roots->precise,
                       (SgenDescriptor)vexa_gc_make_root_descr_all_refs(kRootSlots), ROOT_TYPE_NORMAL, 0, nullptr,
                       "test precise roots");
    sgen_register_root((char*)the_roots->pinned, sizeof the_roots->pinned, 0, ROOT_TYPE_PINNED, 0, nullptr,
                       "test pinned roots");
    sgen_register_root((char*)the_roots->wbarrier, sizeof the_roots->wbarrier,
                       (SgenDescriptor)vexa_gc_make_vector_descr(), ROOT_TYPE_WBARRIER, 0, nullptr,
                       "test write-barrier roots");
  });
  fake_sgen::attach_thread();
}

namespace {
// Nursery arrays and strings get their length (and bounds pointer) inside the
// allocation, through the runtime's entry points. Laid after it, a thread
// stopped in between shows a collection a header-sized object: pinned there,
// its other bytes go back to the free nursery, and the objects allocated into
// them later lie inside the array once its length is stored, hidden from the
// collector's search for pinned objects.
GCObject* alloc_nursery(Type t, size_t size, uint32_t count) {
  auto* vt = (VexaVTable*)vtable(t);
  if (t == kString) return (GCObject*)vexa_gc_alloc_string(vt, size, (int32_t)count);
  if (t == kRank2) return (GCObject*)vexa_gc_alloc_array(vt, size, count, 2 * SGEN_CLIENT_ARRAY_BOUND_SIZE);
  if (types()[t].is_array) return (GCObject*)vexa_gc_alloc_vector(vt, size, count);
  return sgen_alloc_obj(vt, size);
}
}  // namespace

GCObject* alloc(Type t, uint32_t count, uint32_t id, int kind) {
  size_t size = object_size(t, count);
  GCObject* obj = kind == 1   ? sgen_alloc_obj_pinned(vtable(t), size)
                  : kind == 2 ? sgen_alloc_obj_mature(vtable(t), size)
                              : alloc_nursery(t, size, count);
  if (!obj) return nullptr;
  // Pinned and mature objects get their lengths here (they are never handed
  // out again piecemeal), the others the same values again.
  if (t == kString) {
    *(uint32_t*)((char*)obj + SGEN_CLIENT_STRING_LENGTH_OFFSET) = count;
  } else if (types()[t].is_array) {
    *(uint64_t*)((char*)obj + SGEN_CLIENT_ARRAY_LENGTH_OFFSET) = count;
    if (t == kRank2) {
      size_t bounds = (SGEN_CLIENT_ARRAY_DATA_OFFSET + 8 * (size_t)count + 3) & ~(size_t)3;
      *(char**)((char*)obj + SGEN_CLIENT_ARRAY_BOUNDS_OFFSET) = (char*)obj + bounds;
      auto* b = (uint32_t*)((char*)obj + bounds);
      b[0] = 2;
      b[1] = 0;
      b[2] = count / 2;
      b[3] = 0;
    }
  }
  set_object_id(obj, id);
  return obj;
}

Roots& roots() { return *the_roots; }

void clear_roots() { memset(the_roots, 0, sizeof *the_roots); }

__attribute__((noinline)) void scrub_stack() {
  volatile char buffer[16384];
  memset((char*)buffer, 0, sizeof buffer);
  asm volatile("xor %%rbx, %%rbx\n\txor %%r12, %%r12\n\txor %%r13, %%r13\n\txor %%r14, %%r14\n\txor %%r15, %%r15"
               :
               :
               : "rbx", "r12", "r13", "r14", "r15", "memory");
}

namespace {
// Its frame lies in the scrubbed area, so its uninitialised slots hold zeros.
__attribute__((noinline)) void run_helper(const std::function<void()>* fn) {
  std::thread helper([fn] {
    fake_sgen::attach_thread();
    (*fn)();
    // Thread stacks are reused: leave nothing for the next helper to pin.
    scrub_stack();
    fake_sgen::detach_thread();
  });
  VEXA_ENTER_GC_SAFE;
  helper.join();
  VEXA_EXIT_GC_SAFE;
}
}  // namespace

void run_on_helper(const std::function<void()>& fn) {
  scrub_stack();
  run_helper(&fn);
}

// The collecting helper is a no-GC thread: the collector's own frames on its
// stack are not scanned.
void collect_elsewhere(int generation) {
  run_on_helper([generation] {
    vexa_thread_info_set_flags(VEXA_THREAD_INFO_FLAGS_NO_GC);
    sgen_gc_collect(generation);
  });
}

int run_finalizers() { return sgen_gc_invoke_finalizers(); }

void request_old_generation() {
  sgen_gc_lock();
  sgen_perform_collection(0, GENERATION_OLD, "user request", false, true);
  sgen_gc_unlock();
}

}  // namespace collect_test
