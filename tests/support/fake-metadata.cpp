// Stand-in for the metadata and type-system services the error record calls.
// Pool allocations are kept per image and released by reset(), as an image's
// memory pool releases them all at once.

#include "fake-metadata.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds images, classes, methods and objects as plain structs and hands out their addresses cast
// to the runtime's opaque types; the C functions cast back and read the fields. One registry owns
// the records through unique_ptr, so an address stays valid while the vectors grow, until reset
// drops everything. Blocks from an image's pool are raw pointers listed in that image. There is no
// locking here.
struct FakeImage {
  std::string assembly_name;
  // Kept beside the string so that an image created with a null name can be told from one with an
  // empty name.
  bool has_name;
  // The number of string copies that may still succeed: negative means no limit, and 0 makes each
  // further copy fail.
  int strdup_successes_left = -1;
  std::vector<void*> pool;
};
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

struct Registry {
  std::vector<std::unique_ptr<FakeImage>> images;
  std::vector<std::unique_ptr<FakeClass>> classes;
  std::vector<std::unique_ptr<FakeMethod>> methods;
  std::vector<std::unique_ptr<FakeObject>> objects;
};
Registry& registry() {
  static Registry r;
  return r;
}

FakeImage* image_of(VexaImage* image) { return reinterpret_cast<FakeImage*>(image); }
FakeClass* class_of(VexaClass* klass) { return reinterpret_cast<FakeClass*>(klass); }

}  // namespace

namespace fake_metadata {

VexaImage* new_image(const char* assembly_name) {
  auto image = std::make_unique<FakeImage>();
  image->has_name = assembly_name != nullptr;
  if (assembly_name != nullptr) image->assembly_name = assembly_name;
  registry().images.push_back(std::move(image));
  return reinterpret_cast<VexaImage*>(registry().images.back().get());
}

VexaClass* new_class(const char* name, VexaImage* image) {
  registry().classes.push_back(std::make_unique<FakeClass>(FakeClass{name, image}));
  return reinterpret_cast<VexaClass*>(registry().classes.back().get());
}

VexaMethod* new_method(VexaClass* klass, const char* full_name) {
  registry().methods.push_back(std::make_unique<FakeMethod>(FakeMethod{klass, full_name}));
  return reinterpret_cast<VexaMethod*>(registry().methods.back().get());
}

VexaObject* new_object(VexaClass* klass) {
  registry().objects.push_back(std::make_unique<FakeObject>(FakeObject{klass}));
  return reinterpret_cast<VexaObject*>(registry().objects.back().get());
}

// With successes = 2, two copies succeed and bring the counter to 0; the third and later ones
// return null until the counter is set again.
void fail_pool_strdup_after(VexaImage* image, int successes) { image_of(image)->strdup_successes_left = successes; }

void reset() {
  // The pool blocks must go first: FakeImage does not free them itself, and replacing the registry
  // would lose the only list of them.
  for (auto& image : registry().images)
    for (void* block : image->pool) free(block);
  // Destroys the records, so pointers obtained from the new_ functions or from the pools must not
  // be used afterwards.
  registry() = Registry();
}

}  // namespace fake_metadata

extern "C" {

void* vexa_image_alloc(VexaImage* image, uint32_t size) {
  // The block is zeroed, and the limit on string copies does not apply to it.
  void* block = calloc(1, size);
  image_of(image)->pool.push_back(block);
  return block;
}

char* vexa_image_strdup(VexaImage* image, const char* text) {
  FakeImage* fake = image_of(image);
  // Checked before the decrement so that an exhausted counter stays at 0 and does not slip to -1,
  // which would mean unlimited.
  if (fake->strdup_successes_left == 0) return nullptr;
  if (fake->strdup_successes_left > 0) fake->strdup_successes_left--;
  char* copy = strdup(text);
  fake->pool.push_back(copy);
  return copy;
}

// The returned text belongs to the image record, so callers must not free it.
const char* vexa_image_get_name(VexaImage* image) {
  FakeImage* fake = image_of(image);
  return fake->has_name ? fake->assembly_name.c_str() : nullptr;
}

VexaImage* vexa_class_get_image(VexaClass* klass) { return class_of(klass)->image; }

const char* vexa_class_get_name(VexaClass* klass) { return class_of(klass)->name.c_str(); }

VexaClass* vexa_method_get_class(VexaMethod* method) { return reinterpret_cast<FakeMethod*>(method)->klass; }

// Returns a heap copy that the caller must free, unlike the name getters; the bool has no effect.
char* vexa_method_full_name(VexaMethod* method, bool) {
  return strdup(reinterpret_cast<FakeMethod*>(method)->full_name.c_str());
}

VexaClass* vexa_object_get_class(VexaObject* obj) { return reinterpret_cast<FakeObject*>(obj)->klass; }

}  // extern "C"
