// The launcher's executable end to end: the build's application bundle, and
// copies of it with one thing changed, each run as a process whose exit
// code, signal and standard error are checked.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Outcome {
  int exit_code = -1;  // -1 when a signal ended the process
  int signal = 0;
  std::string err;
};

// The runtime is never shut down, so what it holds at exit is not a leak;
// its own signal handling stays in place under the sanitizers.
constexpr const char* kAsanOptions = "handle_segv=0:handle_abort=0:allow_user_segv_handler=1:detect_leaks=0";

Outcome run(const std::string& executable, const std::vector<std::string>& args = {}) {
  int err_pipe[2];
  if (pipe(err_pipe) != 0) abort();
  pid_t child = fork();
  if (child == 0) {
    dup2(err_pipe[1], 2);
    close(err_pipe[0]);
    close(err_pipe[1]);
    setenv("ASAN_OPTIONS", kAsanOptions, 1);
    std::vector<char*> argv{const_cast<char*>(executable.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(executable.c_str(), argv.data());
    _exit(127);
  }
  close(err_pipe[1]);
  Outcome outcome;
  char buffer[4096];
  ssize_t n;
  while ((n = read(err_pipe[0], buffer, sizeof buffer)) > 0) outcome.err.append(buffer, (size_t)n);
  close(err_pipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_file(const std::string& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

// A copy of the build's bundle in a folder of its own (beside the build, so
// that the executable can be hard-linked rather than copied), removed at the
// end of the test.
class BundleCopy {
 public:
  BundleCopy() {
    std::string pattern = std::string(LAUNCHER_TEST_WORK_DIR) + "/bundle-XXXXXX";
    if (!mkdtemp(pattern.data())) abort();
    root_ = pattern;
    app_ = root_ + "/App.app";
    for (const std::string& dir : {app_, app_ + "/Contents", app_ + "/Contents/MacOS", assemblies()})
      mkdir(dir.c_str(), 0755);
    const std::string source = std::string(LAUNCHER_TEST_APP) + "/Contents/";
    if (link((source + "MacOS/Yarrowfin").c_str(), executable().c_str()) != 0) {
      write_file(executable(), read_file(source + "MacOS/Yarrowfin"));
      chmod(executable().c_str(), 0755);
    }
    for (const char* name :
         {"Yarrowfin.dll", "System.Private.CoreLib.dll", "Brellicor.MacCatalyst.dll", "runtimeconfig.bin"})
      write_file(assemblies() + "/" + name, read_file(source + "VexaBundle/" + name));
  }
  ~BundleCopy() { std::system(("rm -rf '" + root_ + "'").c_str()); }
  BundleCopy(const BundleCopy&) = delete;
  BundleCopy& operator=(const BundleCopy&) = delete;

  std::string executable() const { return app_ + "/Contents/MacOS/Yarrowfin"; }
  std::string assemblies() const { return app_ + "/Contents/VexaBundle"; }
  void remove(const char* name) const { unlink((assemblies() + "/" + name).c_str()); }
  void put(const char* name, const std::string& contents) const { write_file(assemblies() + "/" + name, contents); }

 private:
  std::string root_;
  std::string app_;
};

// Replaces the bundle's platform binding assembly by a variant of it.
void put_binding(const BundleCopy& bundle, const char* variant) {
  bundle.put("Brellicor.MacCatalyst.dll",
             read_file(std::string(LAUNCHER_TEST_BINDINGS) + "/" + variant + "/Brellicor.MacCatalyst.dll"));
}

TEST(LauncherProcess, TheBuildsBundleExitsWithTheSamplesResult) {
  Outcome outcome = run(std::string(LAUNCHER_TEST_APP) + "/Contents/MacOS/Yarrowfin");
  EXPECT_EQ(outcome.exit_code, 42) << outcome.err;
  EXPECT_EQ(outcome.err, "");
}

TEST(LauncherProcess, EntryPointResultsAndArguments) {
  BundleCopy bundle;
  bundle.put("Yarrowfin.dll", read_file(LAUNCHER_TEST_ARGS_ENTRY));
  Outcome outcome = run(bundle.executable(), {"one", "two", "three"});
  EXPECT_EQ(outcome.exit_code, 13) << outcome.err;
  bundle.put("Yarrowfin.dll", read_file(LAUNCHER_TEST_VOID_ENTRY));
  outcome = run(bundle.executable());
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
}

// Start-up registers the platform binding assembly and the entry assembly
// with the binding's registrar, and the entry assembly as the entry one,
// before Main runs.
TEST(LauncherProcess, StartUpRegistersTheBindingAndTheEntryAssembly) {
  BundleCopy bundle;
  bundle.put("Yarrowfin.dll", read_file(LAUNCHER_TEST_REGISTRATIONS_ENTRY));
  Outcome outcome = run(bundle.executable());
  EXPECT_EQ(outcome.exit_code, 21) << outcome.err;
  EXPECT_EQ(outcome.err, "");
}

TEST(LauncherProcess, ABundleWithoutTheRuntimeConfigurationStarts) {
  BundleCopy bundle;
  bundle.remove("runtimeconfig.bin");
  Outcome outcome = run(bundle.executable());
  EXPECT_EQ(outcome.exit_code, 42) << outcome.err;
  EXPECT_EQ(outcome.err, "");
}

// A referenced assembly stored under its per-architecture name is outside the
// trusted list and the runtime's own probing: only the launcher's preload hook
// finds it.
TEST(LauncherProcess, ThePreloadHookFindsReferencedAssembliesInTheBundle) {
  BundleCopy bundle;
  bundle.put("Yarrowfin.dll", read_file(LAUNCHER_TEST_USES_HELPER_ENTRY));
  bundle.put("Helper.dll.x86_64", read_file(LAUNCHER_TEST_HELPER));
  Outcome outcome = run(bundle.executable());
  EXPECT_EQ(outcome.exit_code, 42) << outcome.err;
}

// Each row changes the bundle; the launcher prints the text and aborts.
TEST(LauncherProcess, FatalStartUpFailures) {
  struct Row {
    const char* what;
    void (*change)(const BundleCopy&);
    std::string expected_err;
  };
  const std::string advice =
      " This is usually fixed by cleaning and rebuilding your project; if that doesn't work, please file a bug "
      "report:";
  const std::vector<Row> rows = {
      {"no entry assembly", [](const BundleCopy& b) { b.remove("Yarrowfin.dll"); },
       "Brellicor.MacCatalyst: Could not find the assembly 'Yarrowfin.dll' in the app." + advice},
      {"an exception escaping Main",
       [](const BundleCopy& b) { b.put("Yarrowfin.dll", read_file(LAUNCHER_TEST_UNHANDLED_ENTRY)); },
       "Unhandled managed exception: System.InvalidOperationException: launcher test"},
      {"no platform binding assembly", [](const BundleCopy& b) { b.remove("Brellicor.MacCatalyst.dll"); },
       "Brellicor.MacCatalyst: Could not find the assembly 'Brellicor.MacCatalyst.dll' in the app." + advice},
      {"a binding without Foundation.NSObject", [](const BundleCopy& b) { put_binding(b, "no-nsobject"); },
       "Brellicor.MacCatalyst: Fatal error: failed to load the class 'Foundation.NSObject'\n."},
      {"a throwing managed initialiser", [](const BundleCopy& b) { put_binding(b, "throwing"); },
       "Brellicor.MacCatalyst: An exception occurred while calling Runtime.Initialize\n"
       "System.InvalidOperationException: the binding refused to start"},
      {"an empty registration slot", [](const BundleCopy& b) { put_binding(b, "linked-away"); },
       "Brellicor.MacCatalyst: An exception occurred while registering the product assembly\n"
       "ObjCRuntime.RuntimeException: The runtime function register_assembly has been linked away."},
  };
  for (const Row& row : rows) {
    BundleCopy bundle;
    row.change(bundle);
    Outcome outcome = run(bundle.executable());
    EXPECT_EQ(outcome.signal, SIGABRT) << row.what << "\n" << outcome.err;
    EXPECT_NE(outcome.err.find(row.expected_err), std::string::npos) << row.what << "\n" << outcome.err;
  }
}

TEST(LauncherProcess, AnUnopenableEntryAssemblyIsNamedWithItsPath) {
  BundleCopy bundle;
  bundle.put("Yarrowfin.dll", "not an image");
  Outcome outcome = run(bundle.executable());
  const std::string expected = "Failed to open the assembly '" + bundle.assemblies() + "/Yarrowfin.dll' from the app: ";
  EXPECT_NE(outcome.err.find(expected), std::string::npos) << outcome.err;
}

}  // namespace
