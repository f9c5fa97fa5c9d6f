// See fake-jit-type-queries.h.
#include "tests/support/fake-jit-type-queries.h"

#include <map>
#include <mutex>
#include <set>

#include "metadata/type-system.h"

namespace {
// Answers class and method queries from three sets and one map that tests fill beforehand.
// Membership in a set is the whole answer, so a class that was never mentioned yields 0. One mutex
// covers all four containers, for setters and queries alike, and their contents last until reset
// is called.
std::mutex lock;
// The containers are allocated once and never freed, so no destructor at program exit can pull
// them from under a running thread.
auto& simd = *new std::set<VexaClass*>();
auto& failed = *new std::set<VexaClass*>();
auto& with_references = *new std::set<VexaClass*>();
auto& method_flags = *new std::map<VexaMethod*, uint32_t>();
}  // namespace

namespace fake_jit_type_queries {

void set_simd(VexaClass* klass, bool on) {
  std::lock_guard<std::mutex> g(lock);
  // Both arms are cast to void because insert and erase return unrelated types, which the
  // conditional operator could not combine.
  on ? (void)simd.insert(klass) : (void)simd.erase(klass);
}
void set_failure(VexaClass* klass, bool on) {
  std::lock_guard<std::mutex> g(lock);
  on ? (void)failed.insert(klass) : (void)failed.erase(klass);
}
void set_has_references(VexaClass* klass, bool on) {
  std::lock_guard<std::mutex> g(lock);
  on ? (void)with_references.insert(klass) : (void)with_references.erase(klass);
}
void set_method_flags(VexaMethod* method, uint32_t flags) {
  std::lock_guard<std::mutex> g(lock);
  method_flags[method] = flags;
}
void reset() {
  std::lock_guard<std::mutex> g(lock);
  simd.clear();
  failed.clear();
  with_references.clear();
  method_flags.clear();
}

}  // namespace fake_jit_type_queries

extern "C" {

int m_class_is_simd_type(VexaClass* klass) {
  std::lock_guard<std::mutex> g(lock);
  return simd.count(klass) != 0;
}
int m_class_has_references(VexaClass* klass) {
  std::lock_guard<std::mutex> g(lock);
  return with_references.count(klass) != 0;
}
int vexa_class_has_failure(VexaClass* klass) {
  std::lock_guard<std::mutex> g(lock);
  return failed.count(klass) != 0;
}
uint32_t vexa_method_get_flags(VexaMethod* method, uint32_t* iflags) {
  std::lock_guard<std::mutex> g(lock);
  // Written even for unknown methods, so a caller that passes iflags reads 0 and not an
  // uninitialised value.
  if (iflags)
    *iflags = 0;
  // Looked up with find, since operator[] would add an entry for each method merely asked about.
  auto it = method_flags.find(method);
  return it == method_flags.end() ? 0 : it->second;
}

}  // extern "C"
