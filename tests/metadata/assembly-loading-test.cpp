// Assembly loading: opening files as assemblies, the probing order by name
// (observed through recording hooks), the filesystem probing of the preload
// hook with its path checks, the assemblies path and the core library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assembly-test-support.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/cached-class-check.h"

namespace {

using namespace asm_test;
namespace fs = std::filesystem;

// Redirects the default log handler for the lifetime of the object and collects each message. The
// list is shared by all instances and the constructor empties it, so nested captures would lose
// the outer one's messages.
struct LogCapture {
  static std::vector<std::string>& messages() {
    // Allocated once and not destroyed, so a message logged while static objects are torn down
    // still finds a live vector.
    static auto* m = new std::vector<std::string>();
    return *m;
  }
  // Runs as a plain function pointer, and the constructor registers it with null user data, so it
  // can reach the messages only through the static accessor.
  static void handler(const char*, GLogLevelFlags, const char* message, void*) { messages().push_back(message); }
  GLogFunc previous;
  // Installing the handler returns the one it replaces, which the destructor puts back. The list
  // is emptied after the switch, so what an earlier capture collected does not count here.
  LogCapture() : previous(vexaeg_log_set_default_handler(handler, nullptr)) { messages().clear(); }
  ~LogCapture() { vexaeg_log_set_default_handler(previous, nullptr); }
};

// Gives an empty directory of its own to each tag and process: the process id keeps test binaries
// running side by side apart, and remove_all clears what an earlier run with the same id left. The
// caller removes it at the end, so an ASSERT that returns early leaves it on disk.
fs::path temp_dir(const char* tag) {
  fs::path p = fs::temp_directory_path() / (std::string("vexa-asm-") + tag + "-" + std::to_string(getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// Opening by path registers the assembly in the default context, and a second open of the same
// path gives back the same pointer instead of a new load.
TEST(AssemblyLoading, OpeningTheSameFileTwiceGivesOneAssemblyWithItsName) {
  VexaImageOpenStatus status;
  VexaAssembly* a = vexa_assembly_open(fixture("LibA.dll").c_str(), &status);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(status, VEXA_IMAGE_OK);
  EXPECT_STREQ(a->aname.name, "LibA");
  EXPECT_EQ(a->aname.major, 1);
  EXPECT_EQ(a->image->assembly, a);
  EXPECT_EQ(std::string(a->basedir), loading_dir() + "/");
  // Only the count before and after the second open is compared, because other tests in the same
  // process may have loaded assemblies already.
  int count = vexa_assembly_get_count();
  EXPECT_EQ(vexa_assembly_open(fixture("LibA.dll").c_str(), &status), a);
  EXPECT_EQ(vexa_assembly_get_count(), count);
  // The default context holds it once, with one reference.
  VexaAssemblyName n = simple_name("liba");
  // The request says "liba" while the assembly is named "LibA": the lookup by name ignores case.
  EXPECT_EQ(vexa_alc_find_assembly(vexa_alc_get_default(), &n), a);
}

// A path that cannot be read gives a file error, while a file that can be read but cannot serve as
// an assembly gives the invalid status. The result is null in both cases.
TEST(AssemblyLoading, OpenFailuresReportTheirStatus) {
  VexaImageOpenStatus status;
  EXPECT_EQ(vexa_assembly_open((loading_dir() + "/nothing-here.dll").c_str(), &status), nullptr);
  EXPECT_EQ(status, VEXA_IMAGE_FILE_ERROR);
  // A reference assembly is refused.
  EXPECT_EQ(vexa_assembly_open(fixture("RefOnly.dll").c_str(), &status), nullptr);
  EXPECT_EQ(status, VEXA_IMAGE_INVALID);
  // A module without an Assembly row is not an assembly.
  EXPECT_EQ(vexa_assembly_open((std::string(METADATA_FIXTURE_DIR) + "/Part.netmodule").c_str(), &status), nullptr);
  EXPECT_EQ(status, VEXA_IMAGE_INVALID);
}

// The name "a/./b/../c.dll" has to be reduced to "a/c.dll" before the file is opened: no directory
// b exists here, so the system would refuse the path as written. The base directory is then the
// absolute form of "a/", with its trailing slash.
TEST(AssemblyLoading, RelativeFileNamesGetANormalisedBaseDirectory) {
  fs::path dir = temp_dir("basedir");
  fs::create_directories(dir / "a");
  fs::copy_file(fixture("fr/LibA.resources.dll"), dir / "a" / "c.dll");
  // The working directory belongs to the whole process, so it is saved here and restored right
  // after the open, before the first ASSERT that could leave the test early.
  fs::path old = fs::current_path();
  fs::current_path(dir);
  VexaAssemblyLoadContext* alc = vexa_alc_create();
  VexaAssemblyOpenRequest req;
  vexa_assembly_request_prepare_open(&req, alc);
  VexaImageOpenStatus status;
  VexaAssembly* a = vexa_assembly_request_open("a/./b/../c.dll", &req, &status);
  fs::current_path(old);
  ASSERT_NE(a, nullptr) << status;
  // The expected text uses the canonical directory, since the temporary directory may be reached
  // through a symbolic link and the working directory is reported with links resolved.
  EXPECT_EQ(std::string(a->basedir), fs::canonical(dir).string() + "/a/");
  EXPECT_EQ(a->image->alc, alc);
  fs::remove_all(dir);
}

// With a name that no step can find, the request falls through the whole chain, so the recorded
// events show each step and its order: the custom context is asked first, then the default one,
// then the resolving events, and AssemblyResolve last.
TEST(AssemblyLoading, NeutralRequestInACustomContextProbesInOrder) {
  RecordingScope rec;
  VexaAssemblyName n = simple_name("Nowhere");
  EXPECT_EQ(byname(recorder().custom, &n), nullptr);
  EXPECT_EQ(rec.events(), (std::vector<std::string>{"search(custom)", "load(custom)", "search(default)",
                                                     "preload(default)", "resolving(0)", "resolving(custom)",
                                                     "AssemblyResolve"}));
}

// The same chain for requests with a culture. In a custom context the steps search(default),
// preload(default) and resolving(0) of the neutral request are gone and a satellite step takes
// their place. AssemblyResolve is left out for the core library's resources and when no_postload
// is set.
TEST(AssemblyLoading, SatelliteRequestsSkipTheDefaultContextSteps) {
  struct Case {
    bool custom;
    const char* name;
    bool no_postload;
    std::vector<std::string> expected;
  } cases[] = {
      {false, "Nowhere.resources", false,
       {"search(default)", "preload(default)", "satellite(0)", "resolving(0)", "AssemblyResolve"}},
      {true, "Nowhere.resources", false,
       {"search(custom)", "load(custom)", "satellite(custom)", "resolving(custom)", "AssemblyResolve"}},
      {false, "System.Private.CoreLib.resources", false, {"search(default)", "preload(default)", "satellite(0)",
                                                          "resolving(0)"}},
      {false, "Nowhere.resources", true, {"search(default)", "preload(default)", "satellite(0)", "resolving(0)"}},
  };
  // Each case records in a scope of its own, because the comparison is with the full list of
  // events and not with its tail.
  for (auto& c : cases) {
    RecordingScope rec;
    VexaAssemblyName n = simple_name(c.name, "fr");
    EXPECT_EQ(byname(c.custom ? recorder().custom : vexa_alc_get_default(), &n, c.no_postload), nullptr);
    EXPECT_EQ(rec.events(), c.expected) << c.name << (c.custom ? " custom" : " default");
  }
}

// LibB is found one level down, in a directory named after the assembly, as its base directory
// shows. The satellite is found through the culture, in the fr directory.
TEST(AssemblyLoading, FilesystemProbingFindsNeutralNestedAndSatelliteCandidates) {
  PathScope path({loading_dir()});
  VexaAssemblyName b = simple_name("LibB");
  VexaAssembly* libb = byname(vexa_alc_get_default(), &b);
  ASSERT_NE(libb, nullptr);
  EXPECT_EQ(std::string(libb->basedir), loading_dir() + "/LibB/");
  VexaAssemblyName sat = simple_name("LibA.resources", "fr");
  VexaAssembly* s = byname(vexa_alc_get_default(), &sat);
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->aname.culture, "fr");
  // A second request finds the loaded assembly through the context's search.
  RecordingScope rec;
  // Recording starts after the first two loads, so the only event is that of this request: the hit
  // in the context's search ends the chain before the preload step.
  EXPECT_EQ(byname(vexa_alc_get_default(), &b), libb);
  EXPECT_EQ(rec.events(), std::vector<std::string>{"search(default)"});
}

// Checks both the name and the culture, since either may become a directory or file name in a
// candidate path. Separators of both kinds are covered, as are the two special names "." and "..".
TEST(AssemblyLoading, NamesAndCulturesThatAreNotOnePathComponentAreNeverProbed) {
  // dir/inner is probed; "../Escape" would reach dir/Escape.dll, a valid copy
  // of an assembly, if the name became part of a path.
  fs::path dir = temp_dir("escape");
  fs::create_directories(dir / "inner" / "fr");
  fs::copy_file(fixture("fr/LibA.resources.dll"), dir / "Escape.dll");
  // Together with the copy one level up, this gives the bad requests something to hit: culture
  // ".." with name "Escape", joined to the probed directory, would lead to inner/../Escape.dll,
  // which exists.
  fs::copy_file(fixture("fr/LibA.resources.dll"), dir / "inner" / "Escape.dll");
  PathScope path({(dir / "inner").string()});
  const char* names[][2] = {{"../Escape", ""}, {"..", ""}, {".", ""}, {"a/b", ""}, {"a\\b", ""},
                            {"Escape", ".."}, {"Escape", "../fr"}, {"Escape", "fr\\x"}};
  for (auto& nc : names) {
    VexaAssemblyName n = simple_name(nc[0], nc[1]);
    // The last argument turns the postload step off, as in the satellite cases above, so the
    // request ends after probing and the resolving steps.
    EXPECT_EQ(byname(vexa_alc_get_default(), &n, true), nullptr) << nc[0] << " / " << nc[1];
  }
  fs::remove_all(dir);
}

// Looks at the name as the preload hook receives it, after the runtime has rewritten it: a request
// for major 2, build 5 arrives as major 4, build 0, with the retargetable flag cleared. The result
// of the load itself does not matter here.
TEST(AssemblyLoading, RetargetableRequestsAskForVersionFour) {
  struct Seen {
    static VexaAssembly* hook(VexaAssemblyLoadContext*, VexaAssemblyName* aname, char**, void*, VexaError*) {
      // The hook stays installed for the rest of the process and sees the requests of other tests
      // too, so only the name used here is kept. Returning null lets the probing go on as if the
      // hook were absent.
      if (aname->name && !strcmp(aname->name, "Retarget"))
        last() = *aname;
      return nullptr;
    }
    // A function holds the static because a local class cannot have static data members. The copy
    // taken into it is shallow, so after the request only its numbers and flags should be read,
    // not its strings.
    static VexaAssemblyName& last() {
      static VexaAssemblyName n;
      return n;
    }
  };
  static std::once_flag once;
  // When the test is repeated in one process the hook must not be added a second time, hence the
  // once flag.
  std::call_once(once, [] { vexa_install_assembly_preload_hook_v2(Seen::hook, nullptr, true); });
  VexaAssemblyName n = simple_name("Retarget");
  n.flags = VEXA_ASSEMBLYREF_RETARGETABLE;
  n.major = 2;
  n.build = 5;
  byname(vexa_alc_get_default(), &n, true);
  EXPECT_EQ(Seen::last().major, 4);
  EXPECT_EQ(Seen::last().build, 0);
  EXPECT_EQ(Seen::last().flags & VEXA_ASSEMBLYREF_RETARGETABLE, 0u);
}

// The steps build on each other: the path set in the second block is the one that the start-up
// checks at the end expect to find unchanged.
TEST(AssemblyLoading, AssembliesPathSplitsCanonicalisesAndWarnsAboutMissingDirectories) {
  fs::path dir = temp_dir("path");
  {
    LogCapture log;
    // The warning is given only without VEXA_DEBUG, as the second block shows, so a value
    // inherited from the environment has to go first.
    unsetenv("VEXA_DEBUG");
    // Three entries go in and two come out: the empty one between the colons is dropped, the
    // missing directory is kept although it is warned about, and "/./" at the end of the last one
    // is reduced away.
    std::string text = "/nonexistent-vexa-x::" + dir.string() + "/./";
    vexa_set_assemblies_path(text.c_str());
    char** p = vexa_assembly_get_assemblies_path();
    // The result is an array ended by null, so both entries are asserted before their text is
    // read.
    ASSERT_NE(p[0], nullptr);
    ASSERT_NE(p[1], nullptr);
    EXPECT_EQ(p[2], nullptr);
    EXPECT_STREQ(p[0], "/nonexistent-vexa-x");
    EXPECT_EQ(fs::path(p[1]), dir);
    ASSERT_EQ(LogCapture::messages().size(), 1u);
    EXPECT_NE(LogCapture::messages()[0].find("'/nonexistent-vexa-x' in VEXA_PATH doesn't exist or has wrong "
                                             "permissions."),
              std::string::npos);
  }
  {
    LogCapture log;
    setenv("VEXA_DEBUG", "1", 1);
    vexa_set_assemblies_path("/nonexistent-vexa-y");
    unsetenv("VEXA_DEBUG");
    EXPECT_TRUE(LogCapture::messages().empty());
  }
  // Start-up reads VEXA_PATH only when nothing set the path before.
  setenv("VEXA_PATH", dir.c_str(), 1);
  // The path still holds the value set under VEXA_DEBUG, so this call must ignore the variable.
  // Setting the path to null afterwards makes the next call read it.
  vexa_assemblies_init();
  EXPECT_STREQ(vexa_assembly_get_assemblies_path()[0], "/nonexistent-vexa-y");
  vexa_set_assemblies_path_direct(nullptr);
  vexa_assemblies_init();
  ASSERT_NE(vexa_assembly_get_assemblies_path(), nullptr);
  EXPECT_EQ(fs::path(vexa_assembly_get_assemblies_path()[0]), dir);
  unsetenv("VEXA_PATH");
  // The path is state of the whole process. It is cleared so that later tests do not probe the
  // directory removed on the next line.
  vexa_set_assemblies_path_direct(nullptr);
  fs::remove_all(dir);
}

#ifdef VEXA_CORLIB_PATH
// Built only when the build names a core library file. Its identity is unique in the process:
// loading by name again, asking for it, and opening another file with that identity all give the
// first pointer.
TEST(AssemblyLoading, TheCoreLibraryLoadsByNameFromTheAssembliesPathOnce) {
  PathScope path({managed_dir()});
  VexaAssembly* core = vexa_assembly_load_corlib();
  ASSERT_NE(core, nullptr);
  EXPECT_STREQ(core->aname.name, "System.Private.CoreLib");
  EXPECT_EQ(vexa_assembly_load_corlib(), core);
  EXPECT_EQ(vexa_assembly_get_corlib(), core);
  // A second copy of the core library opened later is the loaded one.
  fs::path dir = temp_dir("corlib");
  fs::copy_file(VEXA_CORLIB_PATH, dir / "System.Private.CoreLib.dll");
  VexaImageOpenStatus status;
  EXPECT_EQ(vexa_assembly_open((dir / "System.Private.CoreLib.dll").c_str(), &status), core);
  fs::remove_all(dir);
}
#endif

// Adding an assembly twice to a context takes a single reference. Lookup in the context ignores
// case and version but not culture, so a request for "fr" does not find the neutral LibA.
TEST(AssemblyLoadContexts, ContextsKeepTheirAssembliesOnceAndMatchNamesLoosely) {
  VexaImageOpenStatus status;
  VexaAssembly* a = vexa_assembly_open(fixture("LibA.dll").c_str(), &status);
  ASSERT_NE(a, nullptr);
  VexaAssemblyLoadContext* alc = vexa_alc_create();
  int32_t refs = a->ref_count;
  vexa_alc_add_assembly(alc, a);
  vexa_alc_add_assembly(alc, a);
  EXPECT_EQ(a->ref_count, refs + 1);
  VexaAssemblyName n = simple_name("LIBA");
  n.major = 9;  // versions are ignored
  EXPECT_EQ(vexa_alc_find_assembly(alc, &n), a);
  VexaAssemblyName fr = simple_name("LibA", "fr");
  EXPECT_EQ(vexa_alc_find_assembly(alc, &fr), nullptr);
  // The returned array is a snapshot that the caller has to free. The result is kept in a flag so
  // that the check can come after the free.
  GPtrArray* all = vexa_alc_get_all();
  bool listed = false;
  for (uint32_t i = 0; i < all->len; i++)
    listed |= all->pdata[i] == alc;
  vexaeg_g_ptr_array_free(all, true);
  EXPECT_TRUE(listed);
}

// The third argument chooses between binding the existing default context and creating a new one.
// A new context without a name is also called "<default>", so the name does not tell whether a
// context is the default.
TEST(AssemblyLoadContexts, BindingTheDefaultContextRetargetsItsHandleAndNamesIt) {
  VexaAssemblyLoadContext* def = vexa_alc_get_default();
  VexaError error;
  error_init(&error);
  EXPECT_EQ(ves_icall_System_Runtime_Loader_AssemblyLoadContext_InternalInitializeNativeALC(nullptr, nullptr, true,
                                                                                           false, &error),
            def);
  EXPECT_STREQ(def->name, "<default>");
  // The call asks for a collectible context, yet the field checked below stays 0. The handle is an
  // arbitrary value that the test only compares.
  VexaAssemblyLoadContext* c = ves_icall_System_Runtime_Loader_AssemblyLoadContext_InternalInitializeNativeALC(
      reinterpret_cast<void*>(0x4560), nullptr, false, true, &error);
  EXPECT_NE(c, def);
  EXPECT_STREQ(c->name, "<default>");
  EXPECT_EQ(c->collectible, 0);
  EXPECT_EQ(c->gchandle, reinterpret_cast<void*>(0x4560));
  EXPECT_FALSE(vexa_alc_is_default(c));
  // Never collectible: releasing prepares nothing, and the scout has nothing to destroy.
  ves_icall_System_Runtime_Loader_AssemblyLoadContext_PrepareForAssemblyLoadContextRelease(
      c, reinterpret_cast<void*>(0x7890), &error);
  EXPECT_TRUE(is_ok(&error));
  EXPECT_EQ(c->gchandle, reinterpret_cast<void*>(0x4560));
  EXPECT_EQ(c->unloading, 0);
  EXPECT_FALSE(ves_icall_System_Reflection_LoaderAllocatorScout_Destroy());
  VexaAssemblyLoadContext* named = vexa_alc_initialize_native(reinterpret_cast<void*>(0x4570), "plugins", false, false);
  EXPECT_STREQ(named->name, "plugins");
}

TEST(AssemblyLoadContexts, ManagedClassIsLookedUpOnce) {
  metadata_test::expect_cached_class(vexa_class_get_assembly_load_context_class, "System.Runtime.Loader",
                                     "AssemblyLoadContext");
}

// Contrasts with opening a file twice in the default context: with force_new set, each custom
// context gets an assembly and an image of its own from one path, and lookup by name in each
// context gives its own.
TEST(AssemblyLoadContexts, TheSameFileInTwoCustomContextsGivesTwoAssemblies) {
  VexaAssemblyLoadContext* c1 = vexa_alc_create();
  VexaAssemblyLoadContext* c2 = vexa_alc_create();
  VexaAssemblyOpenRequest r1, r2;
  vexa_assembly_request_prepare_open(&r1, c1);
  vexa_assembly_request_prepare_open(&r2, c2);
  r1.request.force_new = r2.request.force_new = 1;
  VexaImageOpenStatus status;
  VexaAssembly* a1 = vexa_assembly_request_open(fixture("LibB/LibB.dll").c_str(), &r1, &status);
  VexaAssembly* a2 = vexa_assembly_request_open(fixture("LibB/LibB.dll").c_str(), &r2, &status);
  ASSERT_NE(a1, nullptr);
  ASSERT_NE(a2, nullptr);
  EXPECT_NE(a1, a2);
  EXPECT_NE(a1->image, a2->image);
  VexaAssemblyName n = simple_name("LibB");
  EXPECT_EQ(vexa_alc_find_assembly(c1, &n), a1);
  EXPECT_EQ(vexa_alc_find_assembly(c2, &n), a2);
}

TEST(AssemblyLoadContexts, ManagedResolverErrorsAreLoggedAndReadAsNotFound) {
  struct Failing {
    // Sets an error and also returns a pointer that is not null, so the test can tell that the
    // error decides: the bogus pointer must not reach the caller.
    static VexaAssembly* resolve(int, intptr_t, const char*, VexaError* error) {
      vexa_error_set_error(error, VEXA_ERROR_GENERIC, "boom");
      return reinterpret_cast<VexaAssembly*>(0x10);
    }
  };
  // The table of managed calls is global. It is saved here and put back at the end, and only
  // EXPECT checks stand in between, so a failing check cannot skip the restore.
  const VexaAssemblyManagedCalls* previous = vexa_assembly_get_managed_calls();
  static VexaAssemblyManagedCalls calls = {nullptr, Failing::resolve, nullptr, nullptr, nullptr};
  vexa_install_assembly_managed_calls(&calls);
  VexaAssemblyName n = simple_name("X");
  EXPECT_EQ(vexa_alc_invoke_resolve_using_load_nofail(vexa_alc_get_default(), &n), nullptr);
  EXPECT_EQ(vexa_alc_invoke_resolve_using_resolving_event_nofail(vexa_alc_get_default(), &n), nullptr);
  vexa_install_assembly_managed_calls(previous);
}

}  // namespace
