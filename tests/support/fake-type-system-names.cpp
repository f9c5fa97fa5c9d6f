// Stand-in for the type system's names and owners (see fake-type-system-names.h).
#include "fake-type-system-names.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

// Each new_* function puts a heap record into one of three maps under the record's own address and
// hands that address out as the opaque engine pointer. The C accessors look a pointer up before
// they read through it, so an address that is not in the map is not dereferenced and gets a
// default answer. One mutex guards the three maps. After reset() the pointers made earlier are
// foreign too.
struct FakeClass {
  std::string name;
  VexaImage* image;
};
struct FakeMethod {
  VexaClass* klass;
  std::string full_name;
};
struct FakeObject {
  VexaClass* klass;
};

// Records by address, so that a foreign address is recognised as such.
struct Registry {
  std::mutex lock;
  std::map<const void*, std::unique_ptr<FakeClass>> classes;
  std::map<const void*, std::unique_ptr<FakeMethod>> methods;
  std::map<const void*, std::unique_ptr<FakeObject>> objects;
};
// Allocated once and never destroyed, so a lookup made during static destruction still finds its
// maps and lock.
Registry& registry() {
  static auto* r = new Registry();
  return *r;
}

template <typename Record>
const Record* find(std::map<const void*, std::unique_ptr<Record>>& records, const void* address) {
  std::lock_guard<std::mutex> g(registry().lock);
  auto it = records.find(address);
  return it == records.end() ? nullptr : it->second.get();
}

template <typename Opaque, typename Record>
Opaque* add(std::map<const void*, std::unique_ptr<Record>>& records, Record record) {
  auto owned = std::make_unique<Record>(std::move(record));
  Opaque* address = reinterpret_cast<Opaque*>(owned.get());
  std::lock_guard<std::mutex> g(registry().lock);
  // Moving the unique_ptr does not move the record, so the address taken above remains its key and
  // its identity.
  records[address] = std::move(owned);
  return address;
}

}  // namespace

namespace fake_type_system_names {

VexaClass* new_class(const char* name, VexaImage* image) {
  return add<VexaClass>(registry().classes, FakeClass{name, image});
}

VexaMethod* new_method(VexaClass* klass, const char* full_name) {
  return add<VexaMethod>(registry().methods, FakeMethod{klass, full_name});
}

VexaObject* new_object(VexaClass* klass) { return add<VexaObject>(registry().objects, FakeObject{klass}); }

void reset() {
  std::lock_guard<std::mutex> g(registry().lock);
  registry().classes.clear();
  registry().methods.clear();
  registry().objects.clear();
}

}  // namespace fake_type_system_names

extern "C" {

VexaImage* vexa_class_get_image(VexaClass* klass) {
  const FakeClass* k = find(registry().classes, klass);
  return k ? k->image : nullptr;
}

const char* vexa_class_get_name(VexaClass* klass) {
  const FakeClass* k = find(registry().classes, klass);
  // The text belongs to the record, so it is valid until reset().
  return k ? k->name.c_str() : "";
}

VexaClass* vexa_method_get_class(VexaMethod* method) {
  const FakeMethod* m = find(registry().methods, method);
  return m ? m->klass : nullptr;
}

char* vexa_method_full_name(VexaMethod* method, bool) {
  const FakeMethod* m = find(registry().methods, method);
  // The result is a malloc'd copy in both cases, so a caller can free it without knowing whether
  // the method was found.
  return strdup(m ? m->full_name.c_str() : "<method>");
}

VexaClass* vexa_object_get_class(VexaObject* obj) {
  const FakeObject* o = find(registry().objects, obj);
  return o ? o->klass : nullptr;
}

}  // extern "C"
