// Dynamic libraries over the host's dynamic linker.
//
// Opening a library by name that the linker cannot find falls back to a
// libtool description file: "<name>.la" (or the name itself when it already
// ends in ".la") names the real library through its dlname, libdir and
// installed keys. Failures are reported in the caller's VexaError with the
// linker's error text (a path to a file that exists but does not load is a
// bad image, anything else not found); that text can be absent (dlerror returns null), in
// which case "(null)" stands in so that no null reaches a format.

#include "utils/dl.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// A path the linker refused although a file is there (not a library, another
// architecture, a dependency missing) names a library that cannot be loaded,
// not one that is absent. Bare names are searched by the linker: not found.
bool is_existing_file(const char* name) {
  struct stat st;
  return strchr(name, '/') != nullptr && stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

// The host C library that the bare name "libc" stands for.
constexpr const char kHostLibc[] = "libc.so.6";

const char* text_or_null(const char* text) { return text != nullptr ? text : "(null)"; }

// Reads the value after a key: white space, an optional "=", white space,
// then a quoted text up to its matching quote (no closing quote: no value) or
// a bare word up to the next white space.
char* read_value(const char* p) {
  while (isspace((unsigned char)*p)) p++;
  if (*p == '=') p++;
  while (isspace((unsigned char)*p)) p++;
  if (*p == '"' || *p == '\'') {
    char quote = *p++;
    const char* close = strchr(p, quote);
    if (close == nullptr) return nullptr;
    return vexaeg_g_strndup(p, (size_t)(close - p));
  }
  const char* start = p;
  while (*p != '\0' && !isspace((unsigned char)*p)) p++;
  return vexaeg_g_strndup(start, (size_t)(p - start));
}

// Stores a key's value, a later line of the same key replacing the earlier one.
void replace_value(char** slot, char* value) {
  vexaeg_g_free(*slot);
  *slot = value;
}

// The library path a libtool description file names, or null.
char* read_la_file(const char* la_name) {
  FILE* file = fopen(la_name, "r");
  if (file == nullptr) return nullptr;
  char* dlname = nullptr;
  char* libdir = nullptr;
  char* installed = nullptr;
  char line[512];
  while (fgets(line, sizeof line, file) != nullptr) {
    const char* p = line;
    while (isspace((unsigned char)*p)) p++;
    if (*p == '\0' || *p == '#') continue;
    if (strncmp(p, "dlname", 6) == 0)
      replace_value(&dlname, read_value(p + 6));
    else if (strncmp(p, "libdir", 6) == 0)
      replace_value(&libdir, read_value(p + 6));
    else if (strncmp(p, "installed", 9) == 0)
      replace_value(&installed, read_value(p + 9));
  }
  fclose(file);

  char* path = nullptr;
  if (installed == nullptr || strcmp(installed, "no") != 0) {
    if (libdir != nullptr && dlname != nullptr) path = vexaeg_g_strconcat(libdir, "/", dlname, nullptr);
  } else if (dlname != nullptr) {
    char* dir = vexaeg_g_path_get_dirname(la_name);
    path = vexaeg_g_strconcat(dir, "/.libs/", dlname, nullptr);
    vexaeg_g_free(dir);
  }
  vexaeg_g_free(dlname);
  vexaeg_g_free(libdir);
  vexaeg_g_free(installed);
  return path;
}

// The name of the description file for a library name.
char* la_file_name(const char* name) {
  const char* dot = strrchr(name, '.');
  if (dot != nullptr && strcmp(dot, ".la") == 0) return vexaeg_g_strdup(name);
  return vexaeg_g_strconcat(name, ".la", nullptr);
}

}  // namespace

extern "C" {

int vexa_dl_convert_flags(int flags, int native_flags) {
  int lflags = (flags & VEXA_DL_LAZY) ? RTLD_LAZY : RTLD_NOW;
  if (flags & VEXA_DL_LOCAL)
    lflags |= RTLD_LOCAL;
  else if (flags & VEXA_DL_GLOBAL)
    lflags |= RTLD_GLOBAL;
  else
    lflags |= RTLD_LOCAL;
  return lflags | native_flags;
}

void* vexa_dl_open_file(const char* file, int flags) { return dlopen(file, flags); }

void* vexa_dl_lookup_symbol(VexaDl* module, const char* name) { return dlsym(module->handle, name); }

void vexa_dl_close_handle(VexaDl* module) { dlclose(module->handle); }

char* vexa_dl_current_error_string(void) {
  const char* text = dlerror();
  return text != nullptr ? vexaeg_g_strdup(text) : nullptr;
}

VexaDl* vexa_dl_open_full(const char* name, int flags, int native_flags, VexaError* error) {
  int lflags = vexa_dl_convert_flags(flags, native_flags);
  VexaDl* module = vexaeg_new0(VexaDl, 1);
  module->main_module = name == nullptr;

  const char* open_name = name;
  if (name != nullptr && strcmp(name, "libc") == 0) open_name = kHostLibc;

  void* handle = vexa_dl_open_file(open_name, lflags);
  char* found_name = nullptr;
  if (handle == nullptr) {
    if (name == nullptr) {
      char* text = vexa_dl_current_error_string();
      vexaeg_g_free(module);
      vexa_error_set_not_supported(error, "%s", text_or_null(text));
      vexaeg_g_free(text);
      return nullptr;
    }
    char* la_name = la_file_name(name);
    char* path = read_la_file(la_name);
    vexaeg_g_free(la_name);
    if (path != nullptr) handle = vexa_dl_open_file(path, lflags);
    if (handle == nullptr) {
      vexaeg_g_free(path);
      char* text = vexa_dl_current_error_string();
      vexaeg_g_free(module);
      vexa_error_set_error(error, is_existing_file(open_name) ? VEXA_ERROR_BAD_IMAGE : VEXA_ERROR_FILE_NOT_FOUND, "%s",
                           text_or_null(text));
      vexaeg_g_free(text);
      return nullptr;
    }
    found_name = path;
  } else if (name != nullptr) {
    found_name = vexaeg_g_strdup(name);
  }
  module->ref_count = 1;
  module->handle = handle;
  module->full_name = found_name;
  return module;
}

VexaDl* vexa_dl_open(const char* name, int flags, VexaError* error) { return vexa_dl_open_full(name, flags, 0, error); }

VexaDl* vexa_dl_open_self(VexaError* error) { return vexa_dl_open_full(nullptr, VEXA_DL_LAZY, 0, error); }

void* vexa_dl_symbol(VexaDl* module, const char* name, VexaError* error) {
  void* sym = vexa_dl_lookup_symbol(module, name);
  if (sym != nullptr) {
    vexa_assertf(is_ok (error), "%s", text_or_null(vexa_error_get_message(error)));
    return sym;
  }
  char* text = vexa_dl_current_error_string();
  vexa_error_set_generic_error(error, "System", "EntryPointNotFoundException", "%s", text_or_null(text));
  vexaeg_g_free(text);
  return nullptr;
}

void vexa_dl_close(VexaDl* module) {
  if (module == nullptr) return;
  vexa_dl_close_handle(module);
  vexaeg_g_free(module->full_name);
  vexaeg_g_free(module);
}

const char* vexa_dl_get_so_prefix(void) { return "lib"; }

const char** vexa_dl_get_so_suffixes(void) {
  static const char* suffixes[] = {".dylib", ".so", ".bundle", ""};
  return suffixes;
}

char* vexa_dl_host_library_name(const char* candidate) {
#ifdef __APPLE__
  (void)candidate;
  return nullptr;
#else
  if (candidate == nullptr) return nullptr;
  const char* slash = strrchr(candidate, '/');
  const char* base = slash != nullptr ? slash + 1 : candidate;
  if (slash != nullptr && *base != '\0') {
    // The framework directory is the nearest ".framework" component before the binary.
    std::string_view path(candidate, (size_t)(slash - candidate) + 1);
    std::string marker = std::string("/") + base + ".framework/";
    std::string lead = std::string(base) + ".framework/";
    if (path.find(marker) != std::string_view::npos || path.substr(0, lead.size()) == lead)
      return vexaeg_g_strconcat("lib", base, ".so", nullptr);
  }
  size_t length = strlen(candidate);
  constexpr size_t kDylib = sizeof(".dylib") - 1;
  if (length > kDylib && strcmp(candidate + length - kDylib, ".dylib") == 0 && *base != '.') {
    char* stem = vexaeg_g_strndup(candidate, length - kDylib);
    char* result = vexaeg_g_strconcat(stem, ".so", nullptr);
    vexaeg_g_free(stem);
    return result;
  }
  return nullptr;
#endif
}

char* vexa_dl_build_path(const char* directory, const char* name, int* iter) {
  // Candidates in order: (prefix?, suffix) per iterator value.
  struct Candidate {
    bool prefix;
    const char* suffix;
  };
  static constexpr Candidate kCandidates[] = {
      {false, ""}, {false, ".dylib"}, {true, ".dylib"}, {true, ".so"}, {true, ".bundle"}};
  if (iter == nullptr || *iter < 0 || *iter >= (int)G_N_ELEMENTS(kCandidates)) return nullptr;
  const Candidate& c = kCandidates[*iter];

  const char* prefix = c.prefix && strncmp(name, "lib", 3) != 0 ? "lib" : "";
  const char* suffix = c.suffix;
  if (suffix[0] != '\0') {
    // Left out when the name already ends with it (its first occurrence is at the end).
    const char* found = strstr(name, suffix);
    if (found != nullptr && found[strlen(suffix)] == '\0') suffix = "";
  }
  char* result;
  if (directory != nullptr && directory[0] != '\0')
    result = vexaeg_g_strconcat(directory, "/", prefix, name, suffix, nullptr);
  else
    result = vexaeg_g_strconcat(prefix, name, suffix, nullptr);
  ++*iter;
  return result;
}

}  // extern "C"
