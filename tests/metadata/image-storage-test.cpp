// Opening images from files and memory, sharing storages, registration,
// two-phase closing, unload hooks and File-table modules.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "image-fixture.h"
#include "metadata/image/image.h"
#include "support/fake-profiler-events.h"

namespace {

using namespace imagewriter;
using metadata_test::small_assembly;
using metadata_test::TestContext;

// Gives a test a directory of its own and deletes it with everything in it at scope end, so only
// one object may own a directory.
class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the chosen name over the X's, so it needs a writable array and not a string
    // literal.
    char tmpl[] = "/tmp/vexa-image-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() {
    std::string cmd = "rm -rf '" + path_ + "'";
    (void)system(cmd.c_str());
  }
  std::string write(const std::string& name, const Bytes& bytes) {
    std::string p = path_ + "/" + name;
    FILE* f = fopen(p.c_str(), "wb");
    // Opening with "wb" has already made the file, so an empty vector still leaves an empty file
    // behind.
    if (!bytes.empty())
      fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return p;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(ImageOpen, SameFileTwiceAndThroughASymlinkIsOneImage) {
  TestContext ctx;
  TempDir dir;
  std::string path = dir.write("Small.dll", small_assembly().build().bytes);
  std::string link = dir.path() + "/Link.dll";
  ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);

  VexaImageOpenStatus status;
  VexaImage* a = vexa_image_open_a_lot(ctx.alc(), path.c_str(), &status, nullptr);
  ASSERT_NE(a, nullptr) << vexa_image_last_load_error();
  VexaImage* b = vexa_image_open_a_lot(ctx.alc(), path.c_str(), &status, nullptr);
  // The link's path is different text for the same file, so finding the same image takes more than
  // comparing the paths as given.
  VexaImage* c = vexa_image_open_a_lot(ctx.alc(), link.c_str(), &status, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  // Each of the three opens added one reference and is owed one release: the count goes 3, 2, 1,
  // and the third release empties both tables.
  EXPECT_EQ(a->refs, 3);
  EXPECT_EQ(vexaeg_g_hash_table_lookup(ctx.registry()->loaded_images_by_name_hash, "Small"), a);

  EXPECT_FALSE(vexa_image_close_except_pools(a));  // still referenced: only the count drops
  EXPECT_EQ(a->refs, 2);
  vexa_image_close(a);
  EXPECT_EQ(vexaeg_g_hash_table_size(ctx.registry()->loaded_images_hash), 1u);
  vexa_image_close(a);  // the last close unregisters and frees
  EXPECT_EQ(vexaeg_g_hash_table_size(ctx.registry()->loaded_images_hash), 0u);
  EXPECT_EQ(vexaeg_g_hash_table_size(ctx.registry()->loaded_images_by_name_hash), 0u);
}

TEST(ImageOpen, TwoContextsShareOneStorage) {
  TestContext ctx1, ctx2;
  TempDir dir;
  std::string path = dir.write("Small.dll", small_assembly().build().bytes);
  VexaImageOpenStatus status;
  VexaImage* a = vexa_image_open_a_lot(ctx1.alc(), path.c_str(), &status, nullptr);
  VexaImage* b = vexa_image_open_a_lot(ctx2.alc(), path.c_str(), &status, nullptr);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  // Each context's registry has its own image, but the file's bytes sit in one counted storage
  // that both images hold. Closing the first must leave raw_data valid for the second.
  EXPECT_EQ(a->storage, b->storage);
  EXPECT_EQ(a->raw_data, b->raw_data);
  vexa_image_close(a);
  EXPECT_EQ(b->storage->ref.ref.load(), 1u);
  vexa_image_close(b);
}

TEST(ImageOpen, FileErrorsAndStatus) {
  TestContext ctx;
  TempDir dir;
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  EXPECT_EQ(vexa_image_open_a_lot(ctx.alc(), (dir.path() + "/missing.dll").c_str(), &status, nullptr), nullptr);
  EXPECT_EQ(status, VEXA_IMAGE_FILE_ERROR);
  std::string empty = dir.write("empty.dll", Bytes{});
  EXPECT_EQ(vexa_image_open_a_lot(ctx.alc(), empty.c_str(), &status, nullptr), nullptr);
  // An empty file does open, so it is reported as bad content and not as a file error.
  EXPECT_EQ(status, VEXA_IMAGE_INVALID);
  std::string junk = dir.write("junk.dll", Bytes(300, 'x'));
  // The counters are shared by the whole test program, so the test measures the change. Reading
  // them just before the open keeps the failures above out of the difference.
  int failed_before = fake_profiler_events::image_events[fake_profiler_events::kImageFailed];
  EXPECT_EQ(vexa_image_open_a_lot(ctx.alc(), junk.c_str(), &status, nullptr), nullptr);
  EXPECT_EQ(status, VEXA_IMAGE_INVALID);
  EXPECT_EQ(fake_profiler_events::image_events[fake_profiler_events::kImageFailed], failed_before + 1);
}

TEST(ImageOpen, FilesOf4GiBOrMoreAreRefusedNotTruncated) {
  TestContext ctx;
  TempDir dir;
  std::string path = dir.path() + "/huge.dll";
  int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "MZ", 2), 2);
  // A size of 4 GiB + 2 cut down to 32 bits would be 2, exactly the bytes written above, and the
  // file would pass for a tiny one.
  if (ftruncate(fd, 0x100000000ll + 2) != 0) {  // sparse: costs no disk space
    close(fd);
    GTEST_SKIP() << "the file system does not take sparse files";
  }
  close(fd);
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  EXPECT_EQ(vexa_image_open_a_lot(ctx.alc(), path.c_str(), &status, nullptr), nullptr);
  EXPECT_EQ(status, VEXA_IMAGE_INVALID);
  // The status alone would not prove it: a file truncated to 2 bytes would be invalid as well.
  // Only the message tells the two apart.
  EXPECT_NE(strstr(vexa_image_last_load_error(), "4 GiB"), nullptr);
}

TEST(ImageOpen, MetadataOnlyFromAFile) {
  TestContext ctx;
  TempDir dir;
  WriteOptions o;
  o.metadata_only = true;
  std::string path = dir.write("Small.meta", small_assembly().build(o).bytes);
  VexaImageOpenStatus status;
  VexaImage* image = vexa_image_open_metadata_only(ctx.alc(), path.c_str(), &status);
  ASSERT_NE(image, nullptr) << vexa_image_last_load_error();
  EXPECT_TRUE(image->metadata_only);
  EXPECT_STREQ(image->assembly_name, "Small");
  // Not registered: a plain open of the same path is a different image.
  EXPECT_EQ(vexaeg_g_hash_table_size(ctx.registry()->loaded_images_hash), 0u);
  vexa_image_close(image);
}

TEST(ImageOpen, MemoryImagesAndTheirNames) {
  TestContext ctx;
  Bytes bytes = small_assembly().build().bytes;
  VexaImageOpenStatus status;
  // The opens that pass 0 for copying use this memory directly, so bytes must stay alive until the
  // closes at the end.
  char* buffer = reinterpret_cast<char*>(bytes.data());

  // The same buffer opened twice without copying: one image.
  VexaImage* a = vexa_image_open_from_data_internal(ctx.alc(), buffer, (uint32_t)bytes.size(), 0, &status, 0,
                                                    nullptr, nullptr);
  VexaImage* b = vexa_image_open_from_data_internal(ctx.alc(), buffer, (uint32_t)bytes.size(), 0, &status, 0,
                                                    nullptr, nullptr);
  ASSERT_NE(a, nullptr);
  // Without a name the key is made from the data's address, so the same buffer leads to the same
  // image, while the copies below have addresses, and so names, of their own.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->refs, 2);
  EXPECT_EQ(std::string(a->name).rfind("data-", 0), 0u);
  EXPECT_EQ(a->filename, nullptr);

  // Two copies without a name: two images, two storages.
  VexaImage* c = vexa_image_open_from_data_internal(ctx.alc(), buffer, (uint32_t)bytes.size(), 1, &status, 0,
                                                    nullptr, nullptr);
  VexaImage* d = vexa_image_open_from_data_internal(ctx.alc(), buffer, (uint32_t)bytes.size(), 1, &status, 0,
                                                    nullptr, nullptr);
  ASSERT_TRUE(c && d);
  EXPECT_NE(c, d);
  EXPECT_NE(c->storage, d->storage);
  EXPECT_STRNE(c->name, d->name);

  // Two buffers under one name share the first storage.
  Bytes other = small_assembly("Other").build().bytes;
  VexaImage* e = vexa_image_open_from_data_internal(ctx.alc(), buffer, (uint32_t)bytes.size(), 1, &status, 0,
                                                    "named", "file.dll");
  VexaImage* f = vexa_image_open_from_data_internal(ctx.alc(), reinterpret_cast<char*>(other.data()),
                                                    (uint32_t)other.size(), 1, &status, 0, "named", nullptr);
  ASSERT_TRUE(e && f);
  EXPECT_EQ(e, f);
  EXPECT_STREQ(e->filename, "file.dll");
  // Small and not Other: the name was already known, so the second buffer's contents were not
  // used.
  EXPECT_STREQ(e->assembly_name, "Small");

  EXPECT_EQ(vexa_image_open_from_data_internal(ctx.alc(), nullptr, 10, 1, &status, 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(status, VEXA_IMAGE_INVALID);

  // One close per successful open, not per image: a and b are one pointer, and so are e and f, so
  // six closes release four images.
  for (VexaImage* image : {a, b, c, d, e, f})
    vexa_image_close(image);
}

// Hooks are installed for the process, so record_unload also appends when images of later tests
// go; the list has to be cleared before a measurement.
std::vector<std::string> unload_order;
void record_unload(VexaImage*, void* user_data) { unload_order.push_back(static_cast<const char*>(user_data)); }

TEST(ImageClose, UnloadHooksRunNewestFirstAndEventsAreRaised) {
  TestContext ctx;
  // Running the test again in one process, as with --gtest_repeat, must not add the hooks twice,
  // or four entries would follow one close. The strings passed are literals because the hooks
  // outlive the test.
  static bool installed = false;
  if (!installed) {
    vexa_install_image_unload_hook(record_unload, (void*)"first");
    vexa_install_image_unload_hook(record_unload, (void*)"second");
    installed = true;
  }
  Bytes bytes = small_assembly().build().bytes;
  VexaImageOpenStatus status;
  VexaImage* image = vexa_image_open_from_data_internal(ctx.alc(), reinterpret_cast<char*>(bytes.data()),
                                                        (uint32_t)bytes.size(), 1, &status, 0, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  unload_order.clear();
  int unloaded_before = fake_profiler_events::image_events[fake_profiler_events::kImageUnloaded];
  vexa_image_close(image);
  ASSERT_EQ(unload_order.size(), 2u);
  EXPECT_EQ(unload_order[0], "second");
  EXPECT_EQ(unload_order[1], "first");
  EXPECT_EQ(fake_profiler_events::image_events[fake_profiler_events::kImageUnloaded], unloaded_before + 1);
}

TEST(FileModules, ModulesBesideTheManifestAndRefusedNames) {
  TempDir dir;
  ModuleBuilder module("Part.netmodule");
  // Built without set_assembly, so it is a plain module; that is why its assembly_name is null
  // below.
  dir.write("Part.netmodule", module.build().bytes);
  ModuleBuilder mb = small_assembly("Multi");
  mb.add_file({0, "Part.netmodule", Bytes{}});
  // Rows 2 to 5 hold names that are not plain file names beside the manifest: a parent path, the
  // parent itself, a backslash path and a rooted path.
  mb.add_file({0, "../Part.netmodule", Bytes{}});
  mb.add_file({0, "..", Bytes{}});
  mb.add_file({0, "sub\\Part.netmodule", Bytes{}});
  mb.add_file({0, "/etc/passwd", Bytes{}});
  std::string path = dir.write("Multi.dll", mb.build().bytes);

  VexaAssemblyLoadContext* alc = vexa_alc_get_default();
  VexaImageOpenStatus status;
  VexaImage* image = vexa_image_open_a_lot(alc, path.c_str(), &status, nullptr);
  ASSERT_NE(image, nullptr) << vexa_image_last_load_error();
  VexaError error;
  error_init(&error);
  VexaImage* part = vexa_image_load_file_for_image_checked(image, 1, &error);
  ASSERT_NE(part, nullptr);
  EXPECT_TRUE(is_ok(&error));
  EXPECT_STREQ(part->module_name, "Part.netmodule");
  EXPECT_EQ(part->assembly_name, nullptr);
  EXPECT_EQ(vexa_image_load_file_for_image_checked(image, 1, &error), part);  // cached
  for (uint32_t row = 2; row <= 5; row++)
    EXPECT_EQ(vexa_image_load_file_for_image_checked(image, row, &error), nullptr) << row;
  EXPECT_EQ(vexa_image_load_file_for_image_checked(image, 0, &error), nullptr);
  EXPECT_EQ(vexa_image_load_file_for_image_checked(image, 6, &error), nullptr);
  // A refused name and a row outside 1 to 5 both give null and leave the error clear, so callers
  // have to test the pointer as well as the error.
  EXPECT_TRUE(is_ok(&error));
  EXPECT_EQ(vexa_image_load_module_checked(image, 1, &error), nullptr);
  // Copied now because part is released together with the image on the next line.
  std::string part_path = part->name;
  vexa_image_close(image);  // closes the module with it
  // The default context may hold images of other tests, so the check looks up the two paths and
  // does not count entries.
  GHashTable* registry = vexa_alc_get_loaded_images(alc)->loaded_images_hash;
  EXPECT_EQ(vexaeg_g_hash_table_lookup(registry, path.c_str()), nullptr);
  EXPECT_EQ(vexaeg_g_hash_table_lookup(registry, part_path.c_str()), nullptr);
}

TEST(LoadedImages, RemovingAStillReferencedImageKeepsItsEntries) {
  TestContext ctx;
  TempDir dir;
  std::string path = dir.write("Small.dll", small_assembly().build().bytes);
  VexaImageOpenStatus status;
  VexaImage* a = vexa_image_open_a_lot(ctx.alc(), path.c_str(), &status, nullptr);
  ASSERT_NE(a, nullptr);
  // Brings the count to 2, so the removal below finds another holder, returns false and leaves
  // both tables alone; the image must stay findable while it is in use.
  vexa_image_addref(a);
  EXPECT_FALSE(vexa_loaded_images_remove_image(a));
  EXPECT_EQ(vexaeg_g_hash_table_size(ctx.registry()->loaded_images_hash), 1u);
  EXPECT_EQ(vexaeg_g_hash_table_size(ctx.registry()->loaded_images_by_name_hash), 1u);
  vexa_image_close(a);
}

}  // namespace
