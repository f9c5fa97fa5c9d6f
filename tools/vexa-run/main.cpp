// vexa-run: runs an assembly's entry point with the real runtime, the way the
// launcher does, without the Objective-C bridge and without a bundle. It
// hands the runtime the launcher's six properties computed for the
// assembly's folder, turns on the debug option the launcher sets, installs
// an unhandled-exception hook that prints the exception and aborts, starts
// the JIT, opens the assembly and runs its entry point; the process exits
// with Main's result. It installs no signal handler of its own.
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "eglib/glib.h"
#include "metadata/diagnostics/debug-registry.h"
#include "metadata/image/image.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/image-storage.h"
#include "metadata/objects/exceptions.h"
#include "metadata/types/class-internals.h"
#include "metadata/threads/thread-services.h"
#include "mini/base/debug-options.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/engine/host-properties.h"
#include "mini/engine/jit-exec.h"
#include "mini/engine/frames/signals.h"
#include "mini/engine/frames/stack-trace.h"
#include "mini/engine/seams/startup.h"
#include "mini/engine/startup-services.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/call-tracing.h"
#include "mini/base/optimization-flags.h"
#include "mini/interp/interp.h"
#include "runtime/launcher/engine-startup.h"
#include "tools/vexa-run/launch-properties.h"
#include "tools/vexa-run/test-host-icalls.h"

namespace {

constexpr const char* kUsage =
    "usage: vexa-run [--corlib PATH] [--debug] [--timing] [-q] [--optimize=LIST] ASSEMBLY [ARGS...]\n"
    "\n"
    "Runs the entry point of ASSEMBLY with ARGS as its arguments and exits with\n"
    "its result (0 for a Main that returns nothing).\n"
    "\n"
    "  --corlib PATH  the core library (default: the one the build made)\n"
    "  --debug        collect debug information, as the launcher's debug setting\n"
    "                 does: traces show the file and line of each frame from the\n"
    "                 assemblies' portable PDB files\n"
    "  --timing       one JSON line on standard error: start-up and run time in\n"
    "                 milliseconds, peak resident set in KiB, compiled methods and\n"
    "                 JIT time\n"
    "  -q             no closing \"vexa-run: exit code N\" line\n"
    "  --optimize=LIST\n"
    "                 the JIT's optimisations: comma-separated names added to\n"
    "                 the default set, or removed with a leading '-' (\"all\"\n"
    "                 and \"-all\" for every one and none), left to right\n"
    "  --interpreter[=OPTIONS]\n"
    "                 run every method in the interpreter, started with\n"
    "                 OPTIONS (its comma-separated option words)\n"
    "  --trace[=LIST] print a line on standard output at the entry to and exit\n"
    "                 from each compiled method LIST selects (default \"all\"):\n"
    "                 comma-separated operations, the last match deciding, '-'\n"
    "                 excluding: all, program, wrapper, M:[Ns.Class:]Method,\n"
    "                 N:Namespace, T:Ns.Class, E:Ns.Exception or E:all,\n"
    "                 disabled, or an assembly name (not with --interpreter)\n"
    "  -h, --help     this text\n"
    "\n"
    "It starts the runtime as the application's launcher does, with these\n"
    "differences: the assembly's folder stands for the application bundle (no\n"
    "bundle lookup; the trusted assemblies are the core library and the folder's\n"
    "\".dll\" files); no runtime configuration file is read; the platform-invoke\n"
    "resolver binds nothing; messages go to standard error instead of the system\n"
    "log; programs may print through Vexa.TestHost::Write(string).\n";

struct Options {
  std::string corlib;
  bool debug = false;
  bool timing = false;
  bool quiet = false;
  bool interpreter = false;
  std::string interp_options;
  bool trace = false;
  std::string trace_spec;
  const char* optimize = nullptr;  // the optimisation list, or null for the default set
  std::string assembly;
  std::vector<std::string> args;
};

double now_ms() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Options come before the assembly; everything after it is the program's.
// Returns -1 to go on, else the exit code.
int parse_options(int argc, char** argv, Options* opts) {
  int i = 1;
  for (; i < argc; i++) {
    const char* arg = argv[i];
    if (!strcmp(arg, "-h") || !strcmp(arg, "--help")) {
      fputs(kUsage, stdout);
      return 0;
    }
    if (!strcmp(arg, "--timing")) {
      opts->timing = true;
    } else if (!strcmp(arg, "--debug")) {
      opts->debug = true;
    } else if (!strcmp(arg, "-q")) {
      opts->quiet = true;
    } else if (!strcmp(arg, "--interpreter") || !strncmp(arg, "--interpreter=", 14)) {
      opts->interpreter = true;
      if (arg[13] == '=') opts->interp_options = arg + 14;
    } else if (!strcmp(arg, "--trace") || !strncmp(arg, "--trace=", 8)) {
      opts->trace = true;
      opts->trace_spec = arg[7] == '=' ? arg + 8 : "all";
    } else if (!strncmp(arg, "--optimize=", 11)) {
      opts->optimize = arg + 11;
    } else if (!strcmp(arg, "--corlib")) {
      if (++i == argc) {
        fprintf(stderr, "vexa-run: --corlib needs a path\n");
        return 2;
      }
      opts->corlib = argv[i];
    } else if (!strcmp(arg, "--")) {
      i++;
      break;
    } else if (arg[0] == '-' && arg[1] != '\0') {
      fprintf(stderr, "vexa-run: unknown option '%s' (see --help)\n", arg);
      return 2;
    } else {
      break;
    }
  }
  if (i == argc) {
    fputs(kUsage, stderr);
    return 2;
  }
  opts->assembly = argv[i++];
  for (; i < argc; i++) opts->args.emplace_back(argv[i]);
  return -1;
}

std::string absolute_path(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return path;
  return std::string(cwd) + "/" + path;
}

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The core library the build made: its path relative to this executable.
std::string default_corlib() {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return VEXA_RUN_CORLIB_FROM_TOOL;
  self[n] = '\0';
  return folder_of(self) + "/" + VEXA_RUN_CORLIB_FROM_TOOL;
}

// A file the host must read: one line and false when it cannot.
bool readable_file(const std::string& path, const char* what) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) {
    fprintf(stderr, "vexa-run: cannot read %s '%s': %s\n", what, path.c_str(), strerror(errno));
    return false;
  }
  fclose(f);
  return true;
}

const char* open_failure(VexaImageOpenStatus status) {
  switch (status) {
    case VEXA_IMAGE_FILE_ERROR: return "the file cannot be read";
    case VEXA_IMAGE_MISSING_REFERENCE: return "an assembly it references is missing";
    case VEXA_IMAGE_INVALID: return "it is not a CIL image";
    case VEXA_IMAGE_NOT_SUPPORTED: return "its image format is not supported";
    default: return "unknown status";
  }
}

// Whether the runtime's image reader takes the file as a CIL image (opened
// outside any load context before start-up, so that a wrong file is reported
// without starting the runtime); one line when it does not.
bool cil_image(const std::string& path) {
  vexa_images_init();
  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  VexaImage* image = do_vexa_image_open(nullptr, path.c_str(), &status, nullptr);
  if (!image) {
    const char* detail = vexa_image_last_load_error();
    fprintf(stderr, "vexa-run: cannot open the assembly '%s': %s%s%s\n", path.c_str(), open_failure(status),
            detail ? ": " : "", detail ? detail : "");
    return false;
  }
  vexa_image_close(image);
  return true;
}

// The runtime's print functions, which the launcher points at its own
// printer; the host writes to standard error.
void print_to_stderr(const char* text) {
  fputs(text, stderr);
  fflush(stderr);
}

// The launcher's hook: the exception's string form, then abort.
void unhandled_exception_hook(VexaObject* exc, void*) {
  char* text = vexa_exception_string_form(exc);
  fprintf(stderr, "Unhandled managed exception: %s\n", text);
  fflush(stderr);
  vexaeg_g_free(text);
  abort();
}

void print_timing(double startup_ms, double exec_ms) {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  fprintf(stderr,
          "{\"startup_ms\": %.3f, \"exec_ms\": %.3f, \"max_rss_kib\": %ld, \"compiled_methods\": %d, "
          "\"jit_ms\": %.3f}\n",
          startup_ms, exec_ms, usage.ru_maxrss, vexa_jit_stats.methods_compiled, vexa_jit_stats.jit_time / 1e4);
}

// A program that ends the process itself (Environment.Exit) gets the
// closing line too, with the exit code it recorded.
bool closing_line_due = false;
void print_closing_line_at_exit() {
  if (closing_line_due) fprintf(stderr, "vexa-run: exit code %d\n", vexa_environment_exitcode_get());
}

}  // namespace

int main(int argc, char** argv) {
  double host_start = now_ms();
  Options opts;
  int early = parse_options(argc, argv, &opts);
  if (early >= 0) return early;

  std::string assembly = absolute_path(opts.assembly);
  std::string corlib = absolute_path(opts.corlib.empty() ? default_corlib() : opts.corlib);
  if (!readable_file(corlib, "the core library") || !readable_file(assembly, "the assembly") ||
      !cil_image(assembly))
    return 1;

  vexa_run::LaunchProperties props = vexa_run::compute_launch_properties(folder_of(assembly), corlib);
  std::vector<const char*> keys, values;
  for (size_t i = 0; i < props.keys.size(); i++) {
    keys.push_back(props.keys[i].c_str());
    values.push_back(props.values[i].c_str());
  }

  // The launcher's collector choice, replacing any value the user gave.
  setenv("VEXA_GC_PARAMS", "major=marksweep", 1);
  vexa_run::register_test_host_icalls();
  vexaeg_set_print_handler(print_to_stderr);
  vexaeg_set_printerr_handler(print_to_stderr);
  mini_parse_debug_option("no-gdb-backtrace");
  if (opts.interpreter) {
    // Selected before start-up, which then starts the interpreter and sends
    // every method to it.
    vexa_use_interpreter = 1;
    vexa_ee_force_interpreter = 1;
    vexa_interp_opts_string = opts.interp_options.empty() ? nullptr : opts.interp_options.c_str();
  }
  if (opts.trace) {
    char* error = nullptr;
    if (!vexa_trace_set_options(opts.trace_spec.c_str(), &error)) {
      fprintf(stderr, "vexa-run: %s\n", error);
      vexaeg_g_free(error);
      return 2;
    }
  }
  // An unknown name ends the process with the parser's message.
  if (opts.optimize) mini_set_default_opt(vexa_parse_default_optimizations(opts.optimize));
  launcher::install_startup_services(opts.interpreter ? &vexa_ee_interp_init : nullptr);
  // Before the runtime starts, so that every assembly it opens gets its symbols.
  if (opts.debug)
    vexa_debug_init(VEXA_DEBUG_FORMAT_ON);
  if (vexavm_initialize((int)keys.size(), keys.data(), values.data()) != 0) {
    fprintf(stderr, "vexa-run: the runtime refused its start-up properties\n");
    return 1;
  }
  vexa_install_unhandled_exception_hook(unhandled_exception_hook, nullptr);
  // The runtime's handlers pass signals and native crashes on to handlers
  // installed before them (a sanitizer's, a debugger's).
  vexa_set_signal_chaining(1);
  vexa_set_crash_chaining(1);
  VexaDomain* domain = vexa_jit_init_version("Pellaro", "mobile");

  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  VexaAssembly* entry = vexa_assembly_open(assembly.c_str(), &status);
  if (!entry) {
    fprintf(stderr, "vexa-run: cannot open the assembly '%s': %s\n", assembly.c_str(), open_failure(status));
    return 1;
  }

  vexa_callspec_set_assembly(entry);
  // The entry point's command line: the assembly first, then the program's arguments.
  std::vector<char*> exec_argv{assembly.data()};
  for (std::string& arg : opts.args) exec_argv.push_back(arg.data());
  exec_argv.push_back(nullptr);

  double exec_start = now_ms();
  closing_line_due = !opts.quiet;
  atexit(print_closing_line_at_exit);
  int result = vexa_jit_exec(domain, entry, (int)exec_argv.size() - 1, exec_argv.data());
  double exec_end = now_ms();
  fflush(stdout);
  if (opts.timing) print_timing(exec_start - host_start, exec_end - exec_start);
  closing_line_due = false;
  if (!opts.quiet) fprintf(stderr, "vexa-run: exit code %d\n", result);
  return result;
}
