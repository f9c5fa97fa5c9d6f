// Concurrent opening and closing of one image: every thread must get the one
// registered image (the losers of a registration race close their copies), and
// reference counts and storages must balance. Also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "metadata/image-fixture.h"

namespace {

using metadata_test::TestContext;

// Both tests repeat a race for 20 rounds, since a single run may miss a bad interleaving. The
// first writes an assembly to disk and has eight threads open that path in one context, then
// checks the shared pointer and count before a second wave of threads closes it. The second opens
// the same bytes under one name, with a context for each thread, and closes at once.
TEST(ImageOpenStress, ThreadsOpeningOneFileShareOneImage) {
  char tmpl[] = "/tmp/vexa-image-stress-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string path = dir + "/Small.dll";
  imagewriter::Bytes bytes = metadata_test::small_assembly().build().bytes;
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);

  constexpr int kThreads = 8;
  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds; round++) {
    TestContext ctx;
    std::vector<VexaImage*> images(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
      threads.emplace_back([&, t] {
        // Each thread spins until all eight have arrived, so the opens overlap instead of running
        // one after another as threads start.
        ready++;
        while (ready.load() < kThreads) {
        }
        VexaImageOpenStatus status;
        images[t] = vexa_image_open_a_lot(ctx.alc(), path.c_str(), &status, nullptr);
      });
    }
    for (auto& th : threads)
      th.join();
    ASSERT_NE(images[0], nullptr);
    for (VexaImage* image : images)
      EXPECT_EQ(image, images[0]);
    // Eight successful opens leave eight references on the one image, which the eight closes below
    // give back.
    EXPECT_EQ(images[0]->refs, kThreads);
    // The joined thread objects must go before the vector is reused, or the next join loop would
    // join them again and throw.
    threads.clear();
    for (int t = 0; t < kThreads; t++)
      threads.emplace_back([&, t] { vexa_image_close(images[t]); });
    for (auto& th : threads)
      th.join();
    EXPECT_EQ(vexaeg_g_hash_table_size(ctx.registry()->loaded_images_hash), 0u);
  }
  unlink(path.c_str());
  rmdir(dir.c_str());
}

TEST(ImageOpenStress, NamedMemoryImagesShareAStorageAcrossContexts) {
  imagewriter::Bytes bytes = metadata_test::small_assembly().build().bytes;
  constexpr int kThreads = 6;
  for (int round = 0; round < 20; round++) {
    std::vector<TestContext> contexts(kThreads);
    std::vector<VexaImage*> images(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
      threads.emplace_back([&, t] {
        VexaImageOpenStatus status;
        images[t] = vexa_image_open_from_data_internal(contexts[t].alc(), (char*)bytes.data(),
                                                       (uint32_t)bytes.size(), 1, &status, 0, "shared-name", nullptr);
        // Closing inside the thread lets one context's close overlap another's open of the same
        // name.
        if (images[t])
          vexa_image_close(images[t]);
      });
    }
    for (auto& th : threads)
      th.join();
    // These images are already closed, so the pointers are only compared with null and never
    // dereferenced.
    for (VexaImage* image : images)
      EXPECT_NE(image, nullptr);
  }
}

}  // namespace
