// Native-library resolution for platform invoke over the PInvoke.dll fixture
// and a native library the build places beside it and in a search directory:
// the chain's outcomes per method, the embedder's override, the managed
// resolvers and their caching, and NativeLibrary's reference counts.
#include <gtest/gtest.h>

#include <string>

#include "metadata/loader/custom-attr-foreach.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "metadata/services/native-library.h"
#include "native/libs/System.Globalization.Native/globalization-native.h"
#include "typesystem-fixture.h"

namespace {

using Answer = int (*)(void);

// Follows managed import declarations to native addresses and checks what is found, what is
// reported on failure and what is remembered. Each case goes from import(), which returns the
// method record or null, to resolve(), which turns the lookup into an address or an exception name
// and message. Overrides, managed resolvers and search directories are settings for the whole
// process, so tests install them and take them away again. An address kept in a method record also
// outlives its test, so a method resolved that way doesn't go through the chain afresh.
VexaMethod* import(const char* name) {
  VexaImage* image = ts_test::test_fixture("PInvoke.dll");
  if (!image) return nullptr;
  VexaClass* klass = ts_test::find(image, "Imports");
  return klass ? vexa_class_get_method_from_name(klass, name, -1) : nullptr;
}

std::string native_dir() { return std::string(TYPESYSTEM_FIXTURE_DIR) + "/native"; }

// Sets the search directories for one test and clears them afterwards.
struct SearchDirectories {
  // The array and its string are heap copies because the setting outlasts the constructor, while
  // the argument may be a temporary, as in the call with native_dir().
  explicit SearchDirectories(const std::string& directory) {
    char** dirs = vexaeg_new0(char*, 1);
    dirs[0] = vexaeg_g_strdup(directory.c_str());
    vexa_set_pinvoke_search_directories(1, dirs);
  }
  // Clearing in the destructor also covers a test that leaves early through a failed ASSERT.
  ~SearchDirectories() { vexa_set_pinvoke_search_directories(0, nullptr); }
};

struct Outcome {
  void* addr;
  std::string exception;  // "" when found
  std::string message;
};

// Copies the exception name and message into strings before the error is cleaned up, as the
// originals can't be used after that. An error without a name becomes "?", so that it can't be
// taken for the empty string that means success.
Outcome resolve(VexaMethod* method) {
  VexaError error;
  error_init(&error);
  Outcome out{vexa_lookup_pinvoke_call_internal(method, &error), "", ""};
  if (!is_ok(&error)) {
    const char* name = vexa_error_get_exception_name(&error);
    out.exception = name ? name : "?";
    out.message = vexa_error_get_message(&error) ? vexa_error_get_message(&error) : "";
    vexa_error_cleanup(&error);
  }
  return out;
}

TEST(NativeLibraryResolution, ChainOutcomesPerMethod) {
  ASSERT_NE(import("QCall"), nullptr);
  SearchDirectories dirs(native_dir());
  struct {
    const char* method;
    const char* exception;  // "" when the entry is found
    const char* message;
    // Set for entries known to return 42. Calling them proves that the address belongs to the
    // intended function, where a non-null check alone would accept any symbol.
    bool calls_answer;
  } cases[] = {
      {"InternalFound", "", "", false},
      {"InternalMissing", "DllNotFoundException", "__Internal", false},
      {"QCall", "EntryPointNotFoundException", "QCallEntry", false},
      {"AssemblyDirectory", "", "", true},
      {"EntryMissing", "EntryPointNotFoundException", "pinvoke_fixture_missing", false},
      {"SearchDirectory", "", "", true},
      {"DylibName", "", "", true},
      {"Escaping", "DllNotFoundException", "../native/libpinvokesearch.so", false},
      {"LibraryMissing", "DllNotFoundException", "pinvoke-missing", false},
      {"NoAssemblyDirectory", "DllNotFoundException", "pinvokedirnoflags", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    VexaMethod* method = import(c.method);
    ASSERT_NE(method, nullptr);
    Outcome out = resolve(method);
    EXPECT_EQ(out.exception, c.exception);
    if (*c.exception) {
      EXPECT_EQ(out.addr, nullptr);
      // Searching backwards from position 0 can match only at the start, so a result of 0 means
      // that the message begins with the expected name.
      EXPECT_EQ(out.message.rfind(c.message, 0), 0u) << out.message;  // the message starts with the name
      continue;
    }
    ASSERT_NE(out.addr, nullptr);
    // The address is stored in the method record itself, and the repeated lookup at the end of the
    // loop must agree with it.
    EXPECT_EQ(reinterpret_cast<VexaMethodPInvoke*>(method)->addr, out.addr) << "a found entry is kept";
    if (c.calls_answer) {
      EXPECT_EQ(reinterpret_cast<Answer>(out.addr)(), 42);
    }
    EXPECT_EQ(resolve(method).addr, out.addr);
  }
}

// Does two jobs: it counts the calls, and its own address serves as the fake entry point. That
// address is only compared, never called.
int override_calls;
void* fake_override(const char* library, const char* entry) {
  if (std::string(library) != "pinvoke-overridden" || std::string(entry) != "anything") return nullptr;
  override_calls++;
  return reinterpret_cast<void*>(&override_calls);
}

TEST(NativeLibraryResolution, OverrideAnswersEveryTimeAndIsNotCached) {
  VexaMethod* method = import("Overridden");
  ASSERT_NE(method, nullptr);
  vexa_loader_install_pinvoke_override(fake_override);
  override_calls = 0;
  for (int i = 0; i < 2; i++) EXPECT_EQ(resolve(method).addr, &override_calls);
  // Two lookups must reach the override twice. A count of 1 would mean that the first answer had
  // been cached.
  EXPECT_EQ(override_calls, 2);
  EXPECT_EQ(reinterpret_cast<VexaMethodPInvoke*>(method)->addr, nullptr);
  vexa_loader_install_pinvoke_override(nullptr);
  // With the override gone, the same method has to fail. That works only because no address was
  // kept in its record.
  EXPECT_EQ(resolve(method).exception, "DllNotFoundException");
}

TEST(NativeLibraryResolution, GlobalizationEntriesComeFromTheLibrarysTableAndAreNotCached) {
  VexaMethod* method = import("Globalization");
  ASSERT_NE(method, nullptr);
  void* expected = GlobalizationResolveDllImport("GlobalizationNative_GetICUVersion");
  // Without this, a missing table entry would let the next comparison pass on two null pointers.
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(resolve(method).addr, expected);
  EXPECT_EQ(reinterpret_cast<VexaMethodPInvoke*>(method)->addr, nullptr);
}

// Managed resolvers that hand out the search-directory library, opened
// through NativeLibrary so that its handle is known.
struct ResolverLog {
  int resolver_calls = 0, event_calls = 0;
  bool last_has_flags = true;
  // Starts at 0, so the later comparison with the assembly-directory flag can pass only if the
  // resolver was really given it.
  uint32_t last_flags = 0;
} resolver_log;

// Each call is one more load of the same library. A load error is dropped and shows up as a null
// handle, which the resolver then passes on as not found.
void* open_search_library() {
  VexaError error;
  error_init(&error);
  std::string path = native_dir() + "/libpinvokesearch.so";
  void* handle = vexa_native_library_load_from_path(path.c_str(), true, &error);
  vexa_error_cleanup(&error);
  return handle;
}

void* fake_resolver(const char* name, VexaAssembly*, bool has_flags, uint32_t flags, VexaError*) {
  // Matches by prefix and counts only after matching, so names meant for the event don't raise the
  // resolver's count.
  if (std::string(name).rfind("by-resolver", 0) != 0) return nullptr;
  resolver_log.resolver_calls++;
  resolver_log.last_has_flags = has_flags;
  resolver_log.last_flags = flags;
  return open_search_library();
}

void* fake_event(const char* name, VexaAssembly*, intptr_t, VexaError*) {
  if (std::string(name) != "by-event") return nullptr;
  resolver_log.event_calls++;
  return open_search_library();
}

TEST(NativeLibraryResolution, ManagedResolversAndTheirCaching) {
  ASSERT_NE(import("ByResolver1"), nullptr);
  // Static because the runtime is handed a pointer to this table, which must stay valid for as
  // long as it is installed.
  static const VexaNativeLibraryManagedCalls calls = {fake_resolver, nullptr, fake_event};
  vexa_install_native_library_managed_calls(&calls);
  resolver_log = ResolverLog();
  struct {
    const char* method;
    // Running totals after each step, so the order of the rows matters. The resolver's result is
    // cached, and its count stays at 1 for the second method; the event's is not, and its count
    // goes from 1 to 2.
    int resolver_calls, event_calls;
  } steps[] = {
      {"ByResolver1", 1, 0},
      {"ByResolver2", 1, 0},  // from the context's cache
      {"ByEvent1", 1, 1},
      {"ByEvent2", 1, 2},  // the event runs again
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.method);
    Outcome out = resolve(import(s.method));
    ASSERT_EQ(out.exception, "");
    EXPECT_EQ(reinterpret_cast<Answer>(out.addr)(), 42);
    EXPECT_EQ(resolver_log.resolver_calls, s.resolver_calls);
    EXPECT_EQ(resolver_log.event_calls, s.event_calls);
  }
  EXPECT_TRUE(resolver_log.last_has_flags);
  // The flags are still those of ByResolver1, the only step in the table that reached the counting
  // part of the resolver.
  EXPECT_EQ(resolver_log.last_flags, (uint32_t)VEXA_DLLIMPORTSEARCHPATH_ASSEMBLY_DIRECTORY);
  ASSERT_EQ(resolve(import("ByResolverNoFlags")).exception, "");
  EXPECT_FALSE(resolver_log.last_has_flags);
  EXPECT_EQ(resolver_log.last_flags, 0u);
  // The calls are global, so they are removed before other tests resolve libraries.
  vexa_install_native_library_managed_calls(nullptr);
}

TEST(NativeLibraryResolution, SearchPathFlagsOfTheAttribute) {
  VexaImage* image = ts_test::test_fixture("PInvoke.dll");
  ASSERT_NE(image, nullptr);
  struct {
    const char* method;
    // Zero and -2 must be kept apart: 0 is a proper flags value with nothing set, while a negative
    // result is no set of flags at all.
    int flags;
  } cases[] = {{"NoAssemblyDirectory", 0}, {"AssemblyDirectory", -2}};
  for (const auto& c : cases) {
    VexaMethod* method = import(c.method);
    ASSERT_NE(method, nullptr);
    // A custom attribute's parent is a coded index whose low 5 bits name the table, with 0
    // standing for methods. Shifting the row by 5 gives that form, so row 3 becomes 96.
    EXPECT_EQ(get_dllimportsearchpath_flags(image, vexa_method_get_index(method) << 5), c.flags) << c.method;
  }
  EXPECT_EQ(get_dllimportsearchpath_flags(image, VEXA_CUSTOM_ATTR_ASSEMBLY_INDEX), -2);
}

TEST(NativeLibraryResolution, NativeLibraryCountsLoadsOfOneHandle) {
  ts_test::corlib();
  std::string path = std::string(TYPESYSTEM_FIXTURE_DIR) + "/libpinvokedir.so";
  VexaError error;
  error_init(&error);
  void* first = vexa_native_library_load_from_path(path.c_str(), true, &error);
  void* second = vexa_native_library_load_from_path(path.c_str(), true, &error);
  ASSERT_TRUE(is_ok(&error));
  ASSERT_NE(first, nullptr);
  // Loading the same path again gives the same handle but adds to its count, so each load needs a
  // matching free.
  EXPECT_EQ(first, second);
  EXPECT_NE(vexa_native_library_get_symbol(first, "pinvoke_fixture_answer", true, &error), nullptr);
  EXPECT_EQ(vexa_native_library_get_symbol(first, "pinvoke_fixture_missing", false, &error), nullptr);
  EXPECT_TRUE(is_ok(&error)) << "no error without the throw flag";
  vexa_native_library_free_lib(first, &error);
  // After one of two frees the handle must still be known; only the second removes it. The lookup
  // reads the runtime's own table, so it can be asked even after the last free.
  EXPECT_NE(native_handle_lookup_wrapper(first), nullptr) << "one load is left";
  vexa_native_library_free_lib(first, &error);
  EXPECT_EQ(native_handle_lookup_wrapper(first), nullptr);

  struct {
    std::string path;
    const char* exception;
  } failures[] = {{TYPESYSTEM_FIXTURE_DIR "/no-such-library.so", "DllNotFoundException"},
                  // A file that is there but is no library: not loadable rather than missing.
                  {TYPESYSTEM_FIXTURE_DIR "/PInvoke.dll", "BadImageFormatException"}};
  for (const auto& f : failures) {
    EXPECT_EQ(vexa_native_library_load_from_path(f.path.c_str(), true, &error), nullptr);
    ASSERT_FALSE(is_ok(&error));
    EXPECT_STREQ(vexa_error_get_exception_name(&error), f.exception);
    vexa_error_cleanup(&error);
    // The error was used up by the cleanup and is prepared again for the next case, and for the
    // call after the loop.
    error_init(&error);
  }
  EXPECT_EQ(vexa_native_library_load_by_name("../PInvoke.dll", nullptr, false, 0, false, &error), nullptr);
  EXPECT_TRUE(is_ok(&error));
}

}  // namespace
