// The randomized model test: random allocations (every test type, large,
// pinned, mature), stores through every barrier, roots of every kind (precise,
// conservative with interior pointers, write-barrier roots, GC handles of
// types 0-3), finaliser registrations and collections (with the concurrent
// collector also collections started and finished in two pauses, with the
// program running in between), checked against a
// model of reachability and of the order in which weak handles are cleared
// and finalisable objects are revived and queued.
//
// After every collection, with the world still stopped, the verifier walks
// the heap from the roots: the objects it reaches and their references must
// be the model's, no reached object may keep a tag bit, pinned objects must
// not have moved, a weak handle that is not null must name its own object,
// and the governor's ledger must match the heap's parts. Objects newly queued
// for finalisation must have been registered and unreachable; their short
// weak handles must read null and their tracking ones must not. Finalisers run
// once per object, ordinary ones before critical ones.
//
// Seeds are printed; VEXA_TEST_SEED replays one, VEXA_TEST_SEEDS sets how many
// run (from VEXA_TEST_FIRST_SEED), VEXA_TEST_OPS the operations per seed.
#include <stdarg.h>

#include <deque>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "sgen/sgen-finalization.h"
#include "tests/sgen/collect/collect-test-support.h"

namespace {

using namespace collect_test;

struct ModelObject {
  Type type;
  uint32_t count;
  std::vector<uint32_t> slots;  // target ids, 0 for null, in descriptor order
  bool registered = false;
  char* fixed_address = nullptr;  // allocated pinned
};

struct PinnedRoot {
  uint32_t id;
  size_t offset;
};

struct Handle {
  SgenGCHandle handle;
  int type;
  uint32_t id;
};

struct Model {
  std::unordered_map<uint32_t, ModelObject> objects;
  std::unordered_map<uint32_t, GCObject*> address;
  uint32_t precise[kRootSlots] = {};
  PinnedRoot pinned[kRootSlots] = {};
  uint32_t wbarrier[kRootSlots] = {};
  std::vector<Handle> handles;
  std::set<uint32_t> queued;
  std::unordered_set<uint32_t> finalized;
  uint32_t next_id = 1;
  uint32_t first_id = 1;
  std::string failure;
  bool critical_seen = false;
  long collections = 0;
};

Model* model;

void fail(const char* format, ...) {
  if (!model->failure.empty()) return;
  char buf[512];
  va_list args;
  va_start(args, format);
  vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  model->failure = buf;
}

bool is_test_vtable(GCVTable vt) {
  for (int t = 0; t < kNumTypes; ++t)
    if (vt == (GCVTable)vtable((Type)t)) return true;
  return false;
}

std::vector<GCObject**> slots_of(GCObject* obj) {
  std::vector<GCObject**> out;
  foreach_slot(obj, [&](GCObject** slot) { out.push_back(slot); });
  return out;
}

// Ids reachable in the model from the given ids.
std::unordered_set<uint32_t> closure(const std::vector<uint32_t>& from) {
  std::unordered_set<uint32_t> seen;
  std::vector<uint32_t> stack;
  for (uint32_t id : from)
    if (id && seen.insert(id).second) stack.push_back(id);
  while (!stack.empty()) {
    uint32_t id = stack.back();
    stack.pop_back();
    auto it = model->objects.find(id);
    if (it == model->objects.end()) {
      fail("model: object %u reached but unknown", id);
      continue;
    }
    for (uint32_t t : it->second.slots)
      if (t && seen.insert(t).second) stack.push_back(t);
  }
  return seen;
}

std::vector<uint32_t> strong_roots() {
  std::vector<uint32_t> ids;
  for (int i = 0; i < kRootSlots; ++i) {
    ids.push_back(model->precise[i]);
    ids.push_back(model->pinned[i].id);
    ids.push_back(model->wbarrier[i]);
  }
  for (const Handle& h : model->handles)
    if (h.type >= HANDLE_NORMAL) ids.push_back(h.id);
  return ids;
}

std::unordered_set<uint32_t> model_reachable() {
  std::vector<uint32_t> from = strong_roots();
  from.insert(from.end(), model->queued.begin(), model->queued.end());
  return closure(from);
}

std::vector<GCObject*> queued_objects() {
  std::vector<GCObject*> out;
  for (SgenPointerQueue* q : {&sgen_fin_ready_queue, &sgen_critical_fin_queue})
    for (size_t i = 0; i < q->next_slot.load(); ++i)
      if (q->data[i]) out.push_back((GCObject*)q->data[i]);
  return out;
}

// The walk of the real heap from the real roots: id -> address.
std::unordered_map<uint32_t, GCObject*> walk_heap() {
  std::unordered_map<uint32_t, GCObject*> found;
  std::vector<GCObject*> stack;
  auto reach = [&](GCObject* obj, const char* from) {
    if (!obj) return;
    uintptr_t header = sgen_object_header(obj);
    if (header & SGEN_VTABLE_BITS_MASK) fail("object %p reached from %s keeps tag bits %lx", (void*)obj, from,
                                             (unsigned long)(header & SGEN_VTABLE_BITS_MASK));
    if (!is_test_vtable((GCVTable)(header & ~SGEN_VTABLE_BITS_MASK))) {
      fail("pointer %p reached from %s is not an object", (void*)obj, from);
      return;
    }
    uint32_t id = object_id(obj);
    auto [it, fresh] = found.emplace(id, obj);
    if (!fresh) {
      if (it->second != obj) fail("object %u found at %p and %p", id, (void*)it->second, (void*)obj);
      return;
    }
    stack.push_back(obj);
  };
  Roots& r = roots();
  for (int i = 0; i < kRootSlots; ++i) {
    reach(r.precise[i], "a precise root");
    if (r.pinned[i]) reach((GCObject*)((char*)r.pinned[i] - model->pinned[i].offset), "a pinned root");
    reach(r.wbarrier[i], "a write-barrier root");
  }
  for (const Handle& h : model->handles)
    if (h.type >= HANDLE_NORMAL) reach(sgen_gchandle_get_target(h.handle), "a strong handle");
  for (GCObject* obj : queued_objects()) reach(obj, "a finalisation queue");
  while (!stack.empty() && model->failure.empty()) {
    GCObject* obj = stack.back();
    stack.pop_back();
    uint32_t id = object_id(obj);
    if (id < model->first_id) continue;  // left by an earlier seed, awaiting finalisation
    auto it = model->objects.find(id);
    if (it == model->objects.end()) {
      fail("heap object %u is not in the model", id);
      continue;
    }
    std::vector<GCObject**> slots = slots_of(obj);
    if (slots.size() != it->second.slots.size()) {
      fail("object %u has %zu slots, the model %zu", id, slots.size(), it->second.slots.size());
      continue;
    }
    for (size_t k = 0; k < slots.size(); ++k) {
      GCObject* target = *slots[k];
      if (target) reach(target, "an object");
      uint32_t got = target && is_test_vtable(sgen_object_vtable(target)) ? object_id(target) : 0;
      if (got != it->second.slots[k]) fail("object %u slot %zu refers to %u, the model to %u", id, k, got,
                                           it->second.slots[k]);
    }
  }
  return found;
}

// Short weak handles follow strong reachability: they are cleared before
// finalisation revives anything. Tracking handles follow the revived objects.
void check_weak_handles(const std::unordered_set<uint32_t>& strong, const std::unordered_set<uint32_t>& reachable) {
  for (const Handle& h : model->handles) {
    if (h.type >= HANDLE_NORMAL) continue;
    GCObject* target = sgen_gchandle_get_target(h.handle);
    if (target && (!is_test_vtable(sgen_object_vtable(target)) || object_id(target) != h.id))
      fail("weak handle of %u names a dead or other object", h.id);
    bool live = h.type == HANDLE_WEAK ? strong.count(h.id) > 0 : reachable.count(h.id) > 0;
    if (live && target != model->address[h.id])
      fail("weak handle (type %d) of live object %u reads %p, not %p", h.type, h.id, (void*)target,
           (void*)model->address[h.id]);
    if (!live && reachable.count(h.id) && target)
      fail("short weak handle of %u not cleared before finalisation", h.id);
  }
}

void check_governor() {
  if (!sgen_major_collector.have_swept()) return;
  size_t expected = sgen_nursery_max_size + sgen_major_collector.get_num_major_sections() * 16384 +
                    sgen_los_memory_usage_total;
  if (sgen_memgov_allocated_heap() != expected)
    fail("governor ledger %zu, heap parts %zu", sgen_memgov_allocated_heap(), expected);
}

// Runs with the world stopped, after every collection.
void verify(int) {
  if (!model) return;
  Model& m = *model;
  ++m.collections;
  std::unordered_set<uint32_t> strong = closure(strong_roots());
  std::set<uint32_t> newly_queued;
  for (GCObject* obj : queued_objects()) {
    uint32_t id = object_id(obj);
    if (id < m.first_id || m.queued.count(id)) continue;
    auto it = m.objects.find(id);
    if (it == m.objects.end() || !it->second.registered) fail("object %u queued without registration", id);
    if (strong.count(id)) fail("reachable object %u queued for finalisation", id);
    if (it != m.objects.end()) it->second.registered = false;
    newly_queued.insert(id);
  }
  m.queued.insert(newly_queued.begin(), newly_queued.end());
  std::unordered_set<uint32_t> reachable = model_reachable();
  std::unordered_map<uint32_t, GCObject*> found = walk_heap();
  for (auto& [id, obj] : found)
    if (!reachable.count(id) && id >= m.first_id) fail("object %u reached in the heap but not in the model", id);
  for (uint32_t id : reachable)
    if (!found.count(id)) fail("object %u lost", id);
  for (auto& [id, o] : m.objects)
    if (o.fixed_address && found.count(id) && found[id] != (GCObject*)o.fixed_address)
      fail("pinned-allocated object %u moved", id);
  m.address = found;
  check_weak_handles(strong, reachable);
  check_governor();
  // Forget what nothing can reach any more; registered objects keep what
  // they refer to, since finalisation may revive it.
  std::vector<uint32_t> keep(reachable.begin(), reachable.end());
  for (auto& [id, o] : m.objects)
    if (o.registered) keep.push_back(id);
  std::unordered_set<uint32_t> kept = closure(keep);
  for (auto it = m.objects.begin(); it != m.objects.end();)
    it = kept.count(it->first) ? std::next(it) : m.objects.erase(it);
}

void finalizer(GCObject* obj) {
  if (!model) return;
  Model& m = *model;
  uint32_t id = object_id(obj);
  if (id < m.first_id) return;
  bool critical = sgen_object_vtable(obj) == (GCVTable)vtable(kCritical);
  if (!m.queued.erase(id)) fail("finaliser of %u ran but it was not queued", id);
  if (!m.finalized.insert(id).second) fail("finaliser of %u ran twice", id);
  if (critical) m.critical_seen = true;
  if (!critical && m.critical_seen) fail("ordinary finaliser of %u after a critical one", id);
}

class Runner {
 public:
  explicit Runner(uint32_t seed) : rng_(seed) {}

  void run(int ops) {
    for (int i = 0; i < ops && model->failure.empty(); ++i) {
      step();
      model->critical_seen = false;
      run_finalizers();
    }
  }

 private:
  std::mt19937 rng_;

  uint32_t pick(uint32_t n) { return n ? (uint32_t)(rng_() % n) : 0; }
  bool chance(int percent) { return pick(100) < (uint32_t)percent; }

  // A random object the model says is strongly reachable, or 0. Objects
  // revived for finalisation are left alone.
  uint32_t random_live() {
    std::unordered_set<uint32_t> live = closure(strong_roots());
    if (live.empty()) return 0;
    auto it = live.begin();
    std::advance(it, pick((uint32_t)live.size()));
    return *it;
  }

  GCObject* addr(uint32_t id) { return id ? model->address.at(id) : nullptr; }

  void step() {
    uint32_t op = pick(100);
    if (op < 30) return allocate();
    if (op < 60) return store();
    if (op < 70) return set_precise_root();
    if (op < 75) return set_pinned_root();
    if (op < 80) return set_wbarrier_root();
    if (op < 88) return handle_op();
    if (op < 96) return register_finalizer();
    if (op < 98) return copy_op();
    // Unforced: starts a concurrent collection or finishes the running one,
    // whose worker marked beside this thread's allocations and stores.
    if (sgen_major_collector.is_concurrent && chance(50)) return request_old_generation();
    sgen_gc_collect(pick(2));
  }

  Type random_type(uint32_t* count) {
    static const Type weighted[] = {kLeaf, kLeaf, kPair, kPair, kPair, kPair, kSparse, kGappy, kBigRefs,
                                    kBigNoRefs, kRefVector, kRefVector, kRefVector, kStructVector, kWideStructs,
                                    kBytes, kRank2, kString, kFinalizable, kFinalizable, kCritical};
    Type t = weighted[pick(sizeof weighted / sizeof weighted[0])];
    bool big = chance(5);
    switch (t) {
      case kRefVector: *count = big ? 1100 : pick(65); break;
      case kStructVector: *count = big ? 600 : pick(41); break;
      case kWideStructs: *count = big ? 20 : pick(8); break;
      case kBytes: *count = big ? 9000 : pick(3000); break;
      case kRank2: *count = big ? 1200 : 2 * pick(36); break;
      case kString: *count = pick(200); break;
      default: *count = 0;
    }
    return t;
  }

  void allocate() {
    uint32_t count;
    Type t = random_type(&count);
    int kind = chance(90) ? 0 : chance(50) ? 1 : 2;
    if (object_size(t, count) > SGEN_MAX_SMALL_OBJ_SIZE) kind = 0;
    uint32_t id = model->next_id++;
    GCObject* obj = alloc(t, count, id, kind);
    if (!model->failure.empty() || !obj) return;
    ModelObject o{t, count, std::vector<uint32_t>(slots_of(obj).size(), 0)};
    if (kind == 1) o.fixed_address = (char*)obj;
    model->objects[id] = o;
    model->address[id] = obj;
    uint32_t slot = pick(kRootSlots);
    roots().precise[slot] = obj;
    model->precise[slot] = id;
  }

  // A reachable object with at least one slot, the slot index, and a target.
  bool pick_store(uint32_t* holder, size_t* k, uint32_t* target) {
    for (int tries = 0; tries < 8; ++tries) {
      *holder = random_live();
      if (!*holder) return false;
      size_t n = model->objects[*holder].slots.size();
      if (!n) continue;
      *k = pick((uint32_t)n);
      *target = chance(15) ? 0 : random_live();
      return true;
    }
    return false;
  }

  void store() {
    uint32_t holder, target;
    size_t k;
    if (!pick_store(&holder, &k, &target)) return;
    GCObject* obj = addr(holder);
    GCObject** slot = slots_of(obj)[k];
    GCObject* value = addr(target);
    switch (pick(3)) {
      case 0: sgen_get_remset()->wbarrier_set_field(obj, slot, value); break;
      case 1: generic_store(slot, value); break;
      default: {
        // An arrayref copy of one slot from a precise root slot holding the value.
        roots().precise[kRootSlots - 1] = value;
        model->precise[kRootSlots - 1] = target;
        vexa_gc_wbarrier_arrayref_copy_internal(slot, &roots().precise[kRootSlots - 1], 1);
      }
    }
    model->objects[holder].slots[k] = target;
  }

  // Value copies between struct arrays and object copies between pairs.
  void copy_op() {
    uint32_t a = random_live(), b = random_live();
    if (!a || !b || a == b) return;
    ModelObject& oa = model->objects[a];
    ModelObject& ob = model->objects[b];
    if (oa.type == kStructVector && ob.type == kStructVector && oa.count && ob.count) {
      uint32_t i = pick(oa.count), j = pick(ob.count);
      char* dest = (char*)addr(a) + SGEN_CLIENT_ARRAY_DATA_OFFSET + 16 * i;
      char* src = (char*)addr(b) + SGEN_CLIENT_ARRAY_DATA_OFFSET + 16 * j;
      sgen_get_remset()->wbarrier_value_copy(dest, src, 1, 16);
      oa.slots[i] = ob.slots[j];
    } else if (oa.type == kPair && ob.type == kPair) {
      uint32_t id = object_id(addr(a));
      sgen_get_remset()->wbarrier_object_copy(addr(a), addr(b));
      set_object_id(addr(a), id);
      oa.slots = ob.slots;
    }
  }

  void set_precise_root() {
    uint32_t slot = pick(kRootSlots - 1), id = chance(30) ? 0 : random_live();
    roots().precise[slot] = addr(id);
    model->precise[slot] = id;
  }

  void set_pinned_root() {
    uint32_t slot = pick(kRootSlots), id = chance(30) ? 0 : random_live();
    size_t offset = id && chance(50) ? 8 * pick((uint32_t)(sgen_par_object_get_size(sgen_object_vtable(addr(id)),
                                                                                    addr(id)) / 8))
                                     : 0;
    roots().pinned[slot] = id ? (char*)addr(id) + offset : nullptr;
    model->pinned[slot] = {id, offset};
  }

  void set_wbarrier_root() {
    uint32_t slot = pick(kRootSlots), id = chance(30) ? 0 : random_live();
    generic_store(&roots().wbarrier[slot], addr(id));
    model->wbarrier[slot] = id;
  }

  void handle_op() {
    if (!model->handles.empty() && chance(40)) {
      size_t i = pick((uint32_t)model->handles.size());
      sgen_gchandle_free(model->handles[i].handle);
      model->handles.erase(model->handles.begin() + (long)i);
      return;
    }
    uint32_t id = random_live();
    if (!id) return;
    int type = (int)pick(4);
    SgenGCHandle h = type <= HANDLE_WEAK_TRACK ? sgen_gchandle_new_weakref(addr(id), type == HANDLE_WEAK_TRACK)
                                               : sgen_gchandle_new(addr(id), type == HANDLE_PINNED);
    model->handles.push_back({h, type, id});
  }

  void register_finalizer() {
    uint32_t id = random_live();
    if (!id) return;
    ModelObject& o = model->objects[id];
    if (o.type != kFinalizable && o.type != kCritical) return;
    if (model->queued.count(id) || model->finalized.count(id)) return;
    bool on = !o.registered || !chance(30);
    sgen_object_register_for_finalization(addr(id), on ? (void*)1 : nullptr);
    o.registered = on;
  }
};

uint32_t env_number(const char* name, uint32_t fallback) {
  const char* v = getenv(name);
  return v && *v ? (uint32_t)strtoul(v, nullptr, 10) : fallback;
}

class ModelTest : public testing::Test {
 protected:
  void SetUp() override {
    start_collector();
    fake_sgen::world().restart_hook = verify;
    fake_sgen::world().finalizer = finalizer;
  }
  void TearDown() override {
    fake_sgen::world().restart_hook = nullptr;
    fake_sgen::world().finalizer = nullptr;
  }
};

// One seed: a fresh model over the shared heap. The roots and handles are
// released at the end and a major collection drains what is left.
void run_seed(uint32_t seed, int ops, uint32_t* next_id) {
  Model m;
  m.first_id = m.next_id = *next_id;
  model = &m;
  clear_roots();
  Runner(seed).run(ops);
  if (m.failure.empty()) sgen_gc_collect(1);
  std::string failure = m.failure;
  printf("seed %u: %ld collections checked (%d minor, %d major so far), %zu finalisers run, %zu objects in the model\n",
         seed, m.collections, sgen_gc_collection_count(0), sgen_gc_collection_count(1), m.finalized.size(),
         m.objects.size());
  for (const Handle& h : m.handles) sgen_gchandle_free(h.handle);
  clear_roots();
  *next_id = m.next_id;
  model = nullptr;
  sgen_gc_collect(1);
  run_finalizers();
  EXPECT_EQ(failure, "") << "seed " << seed << " (replay with VEXA_TEST_SEED=" << seed << "), after "
                         << m.collections << " collections";
}

TEST_F(ModelTest, RandomGraphsAgainstTheModel) {
  int ops = (int)env_number("VEXA_TEST_OPS", 1500);
  uint32_t next_id = 1;
  if (const char* replay = getenv("VEXA_TEST_SEED")) {
    run_seed((uint32_t)strtoul(replay, nullptr, 10), ops, &next_id);
    return;
  }
  uint32_t first = env_number("VEXA_TEST_FIRST_SEED", 1);
  uint32_t count = env_number("VEXA_TEST_SEEDS", 3);
  for (uint32_t seed = first; seed < first + count && !HasFailure(); ++seed) {
    run_seed(seed, ops, &next_id);
  }
}

}  // namespace
