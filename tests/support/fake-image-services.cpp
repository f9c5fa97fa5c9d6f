// Stand-in for the image services (see fake-image-services.h).
#include "fake-image-services.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Images are heap records handed out as opaque VexaImage pointers and cast back by image_of(). The
// list owns them through pointers, so an image's address holds as the list grows. Each record
// tracks the blocks allocated for it; reset() frees those and then the records, which leaves every
// earlier image, name and pool pointer dangling.
struct FakeImage {
  std::string assembly_name;
  bool has_name;
  int strdup_successes_left = -1;
  std::vector<void*> pool;
};

std::vector<std::unique_ptr<FakeImage>>& images() {
  static auto* v = new std::vector<std::unique_ptr<FakeImage>>();
  return *v;
}

FakeImage* image_of(VexaImage* image) { return reinterpret_cast<FakeImage*>(image); }

}  // namespace

namespace fake_image_services {

VexaImage* new_image(const char* assembly_name) {
  auto image = std::make_unique<FakeImage>();
  // Kept apart from the string so that an image without a name answers null, not empty text.
  image->has_name = assembly_name != nullptr;
  if (assembly_name != nullptr) image->assembly_name = assembly_name;
  images().push_back(std::move(image));
  return reinterpret_cast<VexaImage*>(images().back().get());
}

void fail_pool_strdup_after(VexaImage* image, int successes) { image_of(image)->strdup_successes_left = successes; }

void reset() {
  // Destroying a record frees only its vector of pointers, so the blocks must go first.
  for (auto& image : images())
    for (void* block : image->pool) free(block);
  images().clear();
}

}  // namespace fake_image_services

extern "C" {

void* vexa_image_alloc(VexaImage* image, uint32_t size) {
  void* block = calloc(1, size);
  image_of(image)->pool.push_back(block);
  return block;
}

char* vexa_image_strdup(VexaImage* image, const char* text) {
  FakeImage* fake = image_of(image);
  // With 2 successes left, two copies work and the third returns null; a negative count is never
  // lowered, so it never runs out.
  if (fake->strdup_successes_left == 0) return nullptr;
  if (fake->strdup_successes_left > 0) fake->strdup_successes_left--;
  char* copy = strdup(text);
  fake->pool.push_back(copy);
  return copy;
}

const char* vexa_image_get_name(VexaImage* image) {
  FakeImage* fake = image_of(image);
  return fake->has_name ? fake->assembly_name.c_str() : nullptr;
}

}  // extern "C"

// No memory pool exists here.
extern "C" uint64_t vexa_mempool_get_bytes_allocated(void) { return 0; }
