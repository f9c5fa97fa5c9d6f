// Assembly location in the bundle: the probing order of one root, the roots
// of an assembly, the lists handed to the runtime, the preload hook's file
// names and the ".aotdata" mapping, over files the tests put into the
// process's test bundle.
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/launcher/assembly-location.h"
#include "runtime/launcher/launcher-settings.h"
#include "test-bundle.h"

namespace {

using launcher_test::app_dir;
using launcher_test::assembly_dir;
using launcher_test::TestDirectory;
using launcher_test::TestFile;

// An empty string stands for a failed probe, so a test can check a hit and a miss with the same
// EXPECT_EQ. The buffer is read only after success, since nothing here initializes it.
std::string probe_root(const std::string& root, const char* culture, const char* resource) {
  char path[1024];
  if (!tavrine_locate_assembly_resource_for_root(root.c_str(), culture, resource, path, sizeof path)) return "";
  return path;
}

// Unlike probe_root, no root is passed: the locator derives the roots from `name`, while
// `resource` is the file looked for in them.
std::string probe(const char* name, const char* culture, const char* resource) {
  char path[1024];
  if (!tavrine_locate_assembly_resource(name, culture, resource, path, sizeof path)) return "";
  return path;
}

// Takes ownership of a heap string: copies it, then frees it, so callers can compare a list
// without leaking it. Null becomes an empty string, and free accepts null.
std::string take(char* heap_text) {
  std::string text = heap_text ? heap_text : "";
  free(heap_text);
  return text;
}

TEST(LauncherBundlePaths, BundlePathIsTheAssemblyDirectoryOfTheMainBundle) {
  EXPECT_EQ(tavrine_get_app_bundle_path(), app_dir());
  EXPECT_EQ(tavrine_get_bundle_path(), assembly_dir());
}

// Each row puts the candidates from `present` into the root; the probe
// finds `expected`, the earliest candidate of the probing order.
TEST(LauncherProbing, OneRootTriesTheCandidatesInOrder) {
  struct Row {
    const char* culture;
    std::vector<std::string> present;
    std::string expected;
  };
  const std::string r = assembly_dir();
  // With a culture, its subdirectory is searched and wins even over "Foo.dll.x86_64" at the top.
  // An empty culture behaves like null: "de/Foo.dll" is passed over and "Foo.dll" is found.
  const std::vector<Row> rows = {
      {nullptr, {"Foo.dll", "Foo.dll.x86_64"}, "Foo.dll.x86_64"},
      {nullptr, {"Foo.dll", ".pellaro-64/Foo.dll.x86_64", ".pellaro-64/Foo.dll"}, ".pellaro-64/Foo.dll.x86_64"},
      {nullptr, {"Foo.dll", ".pellaro-64/Foo.dll", ".tavrine/maccatalyst-x64/Foo.dll"}, ".pellaro-64/Foo.dll"},
      {nullptr, {"Foo.dll", ".tavrine/maccatalyst-x64/Foo.dll"}, ".tavrine/maccatalyst-x64/Foo.dll"},
      {nullptr, {"Foo.dll"}, "Foo.dll"},
      {"de", {"Foo.dll", "Foo.dll.x86_64", "de/Foo.dll"}, "de/Foo.dll"},
      {"de", {"Foo.dll", "de/.tavrine/maccatalyst-x64/Foo.dll"}, "de/.tavrine/maccatalyst-x64/Foo.dll"},
      {"", {"de/Foo.dll", "Foo.dll"}, "Foo.dll"},
      {nullptr, {}, ""},
  };
  for (const Row& row : rows) {
    // The files must outlive the probe below and be gone before the next row, or a leftover
    // candidate could win there. Declaring the vector inside the loop body gives them that
    // lifetime.
    std::vector<std::unique_ptr<TestFile>> files;
    for (const std::string& file : row.present) files.push_back(std::make_unique<TestFile>(r + "/" + file));
    // An expected miss has to stay empty; prefixing it would give the root plus "/", which no
    // probe returns.
    std::string expected = row.expected.empty() ? "" : r + "/" + row.expected;
    EXPECT_EQ(probe_root(r, row.culture, "Foo.dll"), expected) << "first present: " << row.present.front();
  }
}

// Names and cultures come from assembly references: one that is not a single
// path component must not lead the probe out of the bundle.
TEST(LauncherProbing, NamesAndCulturesThatAreNotOnePathComponentAreNotFound) {
  TestFile outside(app_dir() + "/Contents/Secret.dll");
  // The last probe finds this file with a plain name, which shows that the misses before it come
  // from the rejected component and not from an absent file.
  TestFile inside(assembly_dir() + "/Secret.dll");
  EXPECT_EQ(probe_root(assembly_dir(), nullptr, "../Secret.dll"), "");
  EXPECT_EQ(probe_root(assembly_dir(), "..", "Secret.dll"), "");
  EXPECT_EQ(probe_root(assembly_dir(), "de/..", "Secret.dll"), "");
  // ".." holds no separator, yet it is refused as well, so looking for slashes alone would not be
  // enough.
  EXPECT_EQ(probe_root(assembly_dir(), nullptr, ".."), "");
  // The assembly name is checked too, even when the resource is a plain file name.
  EXPECT_EQ(probe("../Secret", nullptr, "Secret.dll"), "");
  EXPECT_EQ(probe("Secret", nullptr, "Secret.dll"), assembly_dir() + "/Secret.dll");
}

TEST(LauncherProbing, AssemblyRootsAfterTheBundlePath) {
  // The framework directory is named after the assembly without its extension, so both "Foo.dll"
  // and "Foo" lead to Foo.framework.
  const std::string framework = assembly_dir() + "/Frameworks/Foo.framework/VexaBundle";
  {
    TestFile nested(framework + "/Foo.dll");
    // Both files exist here and the one in "simulator" wins. The block's end removes it, so the
    // next block can reach the file directly in VexaBundle.
    TestFile simulator(framework + "/simulator/Foo.dll");
    EXPECT_EQ(probe("Foo.dll", nullptr, "Foo.dll"), framework + "/simulator/Foo.dll");
  }
  {
    TestFile nested(framework + "/Foo.dll");
    EXPECT_EQ(probe("Foo", nullptr, "Foo.dll"), framework + "/Foo.dll");
  }
  // By now the framework files are gone. The two locations never hold a file at the same time, so
  // this test does not fix their order relative to each other.
  TestFile custom(assembly_dir() + "/Contents/VexaBundle/Foo.dll");
  EXPECT_EQ(probe("Foo.dll", nullptr, "Foo.dll"), assembly_dir() + "/Contents/VexaBundle/Foo.dll");
}

TEST(LauncherProbing, ALocationsEntryWithADirectoryIsTheOnlyRoot) {
  // Entries carry names without extension: a request for "Foo.dll" matches "Foo". Static storage
  // keeps the table valid for as long as the locator may hold the pointer.
  static const TavrineAssemblyLocation entries[] = {{"Bar", ""}, {"Foo", "sub"}};
  static const TavrineAssemblyLocations table = {2, entries};
  TestFile top(assembly_dir() + "/Foo.dll");
  TestFile bar(assembly_dir() + "/Bar.dll");
  tavrine_set_assembly_locations(&table);
  // The only root is now "sub", which has no Foo.dll yet. The copy at the top exists but is not
  // used as a fallback.
  EXPECT_EQ(probe("Foo.dll", nullptr, "Foo.dll"), "");
  {
    TestFile sub(assembly_dir() + "/sub/Foo.dll");
    EXPECT_EQ(probe("Foo.dll", nullptr, "Foo.dll"), assembly_dir() + "/sub/Foo.dll");
  }
  // An entry without a directory, and a name the table lacks, probe as usual.
  EXPECT_EQ(probe("Bar.dll", nullptr, "Bar.dll"), assembly_dir() + "/Bar.dll");
  // The table is process-wide state, so it must be cleared before later tests probe for Foo. The
  // next check shows that usual probing is back.
  tavrine_set_assembly_locations(nullptr);
  EXPECT_EQ(probe("Foo.dll", nullptr, "Foo.dll"), assembly_dir() + "/Foo.dll");
}

TEST(LauncherProbing, ANameTooLongForTheLocatorIsNotFound) {
  // 252 characters plus ".dll" make 256, one too many; 251 plus ".dll" make 255, which is still
  // found. With its terminator, the longest accepted name fills 256 bytes.
  std::string name(252, 'n');
  TestFile file(assembly_dir() + "/" + name + ".dll");
  EXPECT_EQ(probe((name + ".dll").c_str(), nullptr, (name + ".dll").c_str()), "");
  std::string shorter(251, 'n');
  TestFile found(assembly_dir() + "/" + shorter + ".dll");
  EXPECT_EQ(probe((shorter + ".dll").c_str(), nullptr, (shorter + ".dll").c_str()), found.path());
}

TEST(LauncherProbing, NameWithoutExtension) {
  // Only a final lower-case ".dll" or ".exe" is cut, and only when something precedes it, so
  // ".dll" stays whole.
  struct Row {
    const char* name;
    const char* expected;
  } rows[] = {{"Foo.dll", "Foo"}, {"Foo.exe", "Foo"}, {"a.dll", "a"}, {".dll", ".dll"},
              {"Foo.DLL", "Foo.DLL"}, {"Foo", "Foo"}, {"Foo.dll.x", "Foo.dll.x"}};
  for (const Row& row : rows) {
    char out[256];
    tavrine_get_assembly_name_without_extension(row.name, out, sizeof out);
    EXPECT_STREQ(out, row.expected) << row.name;
  }
  // Four bytes hold "Foo" and its terminator exactly: the shortened name has to fit, not the
  // seven-character input.
  char small[4];
  tavrine_get_assembly_name_without_extension("Foo.dll", small, sizeof small);
  EXPECT_STREQ(small, "Foo");
}

TEST(LauncherRuntimeLists, TrustedPlatformAssembliesListDllsThenExes) {
  // The extension outranks the directory: the DLLs of both directories come first, then the
  // executables of both, with the assembly directory leading in each group. "Lib.DLL" counts, so
  // case is ignored here, while the text file and the directory named Dir.dll are left out.
  const std::string tavrine = assembly_dir() + "/.tavrine/maccatalyst-x64";
  TestFile exe(assembly_dir() + "/App.exe");
  TestFile upper(assembly_dir() + "/Lib.DLL");
  TestFile lib(assembly_dir() + "/A.dll");
  TestFile other(assembly_dir() + "/notes.txt");
  TestDirectory directory(assembly_dir() + "/Dir.dll");
  TestFile rid(tavrine + "/Rid.dll");
  TestFile rid_exe(tavrine + "/Rid.exe");
  EXPECT_EQ(take(tavrine_compute_trusted_platform_assemblies()),
            assembly_dir() + "/A.dll:" + assembly_dir() + "/Lib.DLL:" + tavrine + "/Rid.dll:" + assembly_dir() +
                "/App.exe:" + tavrine + "/Rid.exe");
}

TEST(LauncherRuntimeLists, NativeSearchDirectoriesKeepThoseThatExist) {
  EXPECT_EQ(take(tavrine_compute_native_dll_search_directories()), "/:" + assembly_dir());
  // The second call picks up the new directory, so the list is computed afresh on each call rather
  // than cached.
  TestDirectory lib(app_dir() + "/Contents/Resources/lib");
  EXPECT_EQ(take(tavrine_compute_native_dll_search_directories()),
            "/:" + assembly_dir() + ":" + app_dir() + "/Contents/Resources/lib");
}

// The preload hook's file names for a requested name, with the executable
// name "Yarrowfin.dll" and without one.
TEST(LauncherPreload, FileNamesForARequestedName) {
  struct Row {
    const char* executable;
    const char* name;
    const char* culture;
    std::vector<std::string> expected;
  };
  const std::string too_long(1024, 'n');
  // A name that the executable name starts with gets ".exe": "Yarro" begins "Yarrowfin.dll" and
  // gives "Yarro.exe", but with culture "de" it gives "Yarro.dll". A lower-case extension is kept
  // as it is, whereas "Foo.DLL" gets another one appended. Without an executable name both are
  // offered, ".dll" first, and an overlong name yields an empty list.
  const std::vector<Row> rows = {
      {"Yarrowfin.dll", "Foo", nullptr, {"Foo.dll"}},
      {"Yarrowfin.dll", "Yarro", nullptr, {"Yarro.exe"}},
      {"Yarrowfin.dll", "Yarro", "de", {"Yarro.dll"}},
      {"Yarrowfin.dll", "Yarrowfin", nullptr, {"Yarrowfin.exe"}},
      {"Yarrowfin.dll", "Foo.dll", nullptr, {"Foo.dll"}},
      {"Yarrowfin.dll", "Foo.exe", "de", {"Foo.exe"}},
      {"Yarrowfin.dll", "Foo.DLL", nullptr, {"Foo.DLL.dll"}},
      {nullptr, "Foo", nullptr, {"Foo.dll", "Foo.exe"}},
      {"Yarrowfin.dll", too_long.c_str(), nullptr, {}},
  };
  // The executable name is a global that the whole process shares. EXPECT_EQ lets the loop go on
  // after a mismatch, so the restore below is still reached.
  const char* saved = tavrine_executable_name;
  for (const Row& row : rows) {
    tavrine_executable_name = row.executable;
    EXPECT_EQ(launcher::preload_file_names(row.name, row.culture), row.expected) << row.name;
  }
  tavrine_executable_name = saved;
}

TEST(LauncherAotData, MapsTheFileFoundBesideTheAssembly) {
  // The file holds ten bytes and eight are requested, so a file longer than the mapping is
  // accepted. "Foo.dll" leads to "Foo.aotdata": the extension is replaced, not extended.
  TestFile data(assembly_dir() + "/Foo.aotdata", "0123456789");
  auto* mapped = static_cast<const char*>(launcher::map_aot_data("Foo.dll", nullptr, 8));
  // ASSERT ends the test here on null, before the string below would read through it.
  ASSERT_NE(mapped, nullptr);
  // The length is explicit because the mapped bytes are not terminated after the eighth.
  EXPECT_EQ(std::string(mapped, 8), "01234567");
  // The mapping belongs to the caller, who releases it with the size that was requested.
  munmap(const_cast<char*>(mapped), 8);
}

// Mapping more than the file holds would fault on the first read past its
// end; such a file counts as missing, as does one that is not there.
TEST(LauncherAotData, AShortOrMissingFileGivesNothing) {
  EXPECT_EQ(launcher::map_aot_data("Foo.dll", nullptr, 8), nullptr);
  // Four bytes are present where eight are wanted, so the file is found but refused for its size.
  TestFile data(assembly_dir() + "/Foo.aotdata", "0123");
  EXPECT_EQ(launcher::map_aot_data("Foo.dll", nullptr, 8), nullptr);
  // A size of zero is refused even though the file exists and is long enough; mmap itself rejects
  // an empty mapping.
  EXPECT_EQ(launcher::map_aot_data("Foo.dll", nullptr, 0), nullptr);
}

}  // namespace
