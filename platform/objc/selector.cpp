// Selectors: each name is interned once, in 16-byte aligned storage, and the
// selector is the address of that copy. Equal names give the same selector,
// so comparing selectors is comparing pointers, and the alignment lets the
// method caches index by the selector's address.
#include "platform/objc/name-table.h"
#include "platform/objc/objc-internal.h"

#include <cstdlib>
#include <cstring>

namespace {

const char* name_of(const char* interned) { return interned; }

objc::NameTable<char, name_of>& selectors() {
  static objc::NameTable<char, name_of> table;
  return table;
}

char* intern(const char* name) {
  size_t length = std::strlen(name) + 1;
  size_t rounded = (length + 15) & ~size_t{15};
  char* copy = static_cast<char*>(std::aligned_alloc(16, rounded));
  if (!copy)
    std::abort();
  std::memcpy(copy, name, length);
  return copy;
}

}  // namespace

extern "C" SEL sel_registerName(const char* name) {
  if (!name)
    return nullptr;
  char* found = selectors().find(name);
  if (!found)
    found = selectors().find_or_add(name, [name] { return intern(name); });
  return reinterpret_cast<SEL>(found);
}

extern "C" SEL sel_getUid(const char* name) { return sel_registerName(name); }

extern "C" const char* sel_getName(SEL sel) {
  return sel ? reinterpret_cast<const char*>(sel) : "<null selector>";
}

extern "C" BOOL sel_isEqual(SEL a, SEL b) { return a == b ? YES : NO; }

const objc::KnownSelectors& objc::known_selectors() {
  static const KnownSelectors known = {
      sel_registerName("retain"),  sel_registerName("release"),
      sel_registerName("autorelease"), sel_registerName("retainCount"),
      sel_registerName("dealloc"), sel_registerName("copy"),
      sel_registerName("doesNotRecognizeSelector:"), sel_registerName("alloc"),
      sel_registerName("init"),
  };
  return known;
}
