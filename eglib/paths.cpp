/*
 * Path and file helpers: joining, dirname/basename, program search, file
 * tests, temporary files, module lookup, sleeping, and the runtime's path
 * canonicalisation and symbolic-link resolution.
 *
 * Canonicalisation is textual: components are walked from the last to the
 * first so that ".." can drop the component before it, "." and empty
 * components vanish, and the survivors are rejoined with single "/".
 * Symbolic-link resolution rebuilds the path one component at a time and
 * replaces each link by its target (at most 32 links per component, so a
 * cycle ends); link targets of any length are read in full.
 */
#include "eglib/glib.h"

#include <dlfcn.h>
#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// Bounds the loop in resolve_one. Reaching the limit is not reported as an error: the path held at
// that moment is canonicalised and returned like any other.
constexpr int max_link_steps = 32;

// One element of a joined path, with its separators cut: trailing ones
// first, then (except for the first element, which keeps them) leading ones.
struct Element {
  // Both pointers refer into the caller's string. Nothing is copied until build_path_valist
  // appends the range.
  const char* begin;
  const char* end;
  // Only the value from the last element counts: build_path_valist uses it to close the result
  // with one separator.
  bool had_trailing;
};

bool starts_with(const char* p, const char* end, const char* separator, size_t sep_len) {
  return (size_t)(end - p) >= sep_len && memcmp(p, separator, sep_len) == 0;
}

// With "/" as separator, "//a//" gives "//a" as the first element and "a" as a later one, both
// with the trailing flag set. The separator must not be empty: a zero-length match succeeds
// everywhere and these loops would never advance.
Element trim_element(const char* elem, const char* separator, size_t sep_len, bool is_first) {
  const char* begin = elem;
  const char* end = elem + strlen(elem);
  const char* floor = begin;
  if (is_first) {  // the leading run stays, so trailing cuts stop at its end
    while (starts_with(floor, end, separator, sep_len))
      floor += sep_len;
  }
  bool trailing = false;
  // Measuring from `floor` keeps a first element such as "/" whole. A later element "/" is cut to
  // nothing but still sets the trailing flag.
  while ((size_t)(end - floor) >= sep_len && memcmp(end - sep_len, separator, sep_len) == 0) {
    end -= sep_len;
    trailing = true;
  }
  if (!is_first) {
    while (starts_with(begin, end, separator, sep_len))
      begin += sep_len;
  }
  return {begin, end, trailing};
}

bool ends_with_separator(const GString* out, const char* separator, size_t sep_len) {
  return sep_len && out->len >= sep_len && memcmp(out->str + out->len - sep_len, separator, sep_len) == 0;
}

char* build_path_valist(const char* separator, const char* first, va_list args) {
  if (!first)
    return vexaeg_g_strdup("");
  GString* out = vexaeg_g_string_new(nullptr);
  size_t sep_len = strlen(separator);
  bool last_had_trailing = false;
  bool is_first = true;
  // The first null ends the list, so callers must close their arguments with a null pointer.
  for (const char* elem = first; elem; elem = va_arg(args, const char*)) {
    Element e = sep_len ? trim_element(elem, separator, sep_len, is_first)
                        : Element{elem, elem + strlen(elem), false};
    is_first = false;
    // Recorded before empty elements are skipped, so "a" followed by "/" gives "a/", while "a/"
    // followed by "" gives "a".
    last_had_trailing = e.had_trailing;
    if (e.begin == e.end)
      continue;
    // A first element that kept its leading run may already end in the separator: "/" and "usr"
    // join to "/usr", not "//usr".
    if (out->len && !ends_with_separator(out, separator, sep_len))
      vexaeg_g_string_append(out, separator);
    vexaeg_g_string_append_len(out, e.begin, e.end - e.begin);
  }
  if (last_had_trailing && !ends_with_separator(out, separator, sep_len))
    vexaeg_g_string_append(out, separator);
  return vexaeg_g_string_free(out, false);
}

// The whole target of a symbolic link, or null when `path` is not a link.
char* read_link(const char* path) {
  size_t size = 1024;
  for (;;) {
    char* buffer = static_cast<char*>(vexaeg_malloc(size));
    ssize_t n = readlink(path, buffer, size);
    // Every readlink failure ends here, a missing file included, so resolve_one treats a path that
    // does not exist as a non-link.
    if (n < 0) {
      free(buffer);
      return nullptr;
    }
    // readlink adds no terminator and cuts silently. A count equal to the size may therefore be a
    // cut target, and a smaller one leaves room for the final zero: 1023 bytes fit the first
    // buffer, 1024 cause a second read.
    if ((size_t)n < size) {
      buffer[n] = '\0';
      return buffer;
    }
    free(buffer);  // possibly cut: read again with more room
    size = vexaeg_size_mul_checked(size, 2);
  }
}

// Follows the link at `path` (consumed) until a non-link, at most 32 steps.
char* resolve_one(char* path) {
  for (int step = 0; step < max_link_steps; ++step) {
    char* target = read_link(path);
    if (!target)
      break;
    char* next;
    // An absolute target replaces the whole path. A relative one is taken from the directory
    // holding the link: "/a/b" pointing to "../c" becomes "/a/../c", then "/c".
    if (target[0] == '/') {
      next = target;
    } else {
      char* dir = vexaeg_g_path_get_dirname(path);
      next = vexaeg_g_build_path("/", dir, target, nullptr);
      free(dir);
      free(target);
    }
    free(path);
    path = vexa_path_canonicalize(next);
    free(next);
    if (!path)
      return nullptr;
  }
  // Runs for non-links too, so a relative path comes back absolute, based on the working
  // directory.
  char* canonical = vexa_path_canonicalize(path);
  free(path);
  return canonical;
}

}  // namespace

extern "C" bool vexaeg_g_path_is_absolute(const char* path) {
  vexaeg_g_return_val_if_fail(path != NULL, false);
  return path[0] == '/';
}

extern "C" char* vexaeg_g_build_path(const char* separator, const char* first, ...) {
  vexaeg_g_return_val_if_fail(separator != NULL, nullptr);
  va_list args;
  va_start(args, first);
  char* result = build_path_valist(separator, first, args);
  va_end(args);
  return result;
}

// The cut is at the last slash and trailing slashes are not stripped first: "a/b" gives "a", but
// "a/b/" gives "a/b".
extern "C" char* vexaeg_g_path_get_dirname(const char* path) {
  vexaeg_g_return_val_if_fail(path != NULL, nullptr);
  const char* slash = strrchr(path, '/');
  if (!slash)
    return vexaeg_g_strdup(".");
  if (slash == path)
    return vexaeg_g_strdup("/");
  return vexaeg_g_strndup(path, (size_t)(slash - path));
}

extern "C" char* vexaeg_g_path_get_basename(const char* path) {
  vexaeg_g_return_val_if_fail(path != NULL, nullptr);
  if (!*path)
    return vexaeg_g_strdup(".");
  const char* slash = strrchr(path, '/');
  if (!slash)
    return vexaeg_g_strdup(path);
  if (slash[1] != '\0')
    return vexaeg_g_strdup(slash + 1);
  // Ends in "/": the component before that slash.
  const char* start = slash;
  // For "/usr/lib/" the last slash is at index 8 and `start` backs up to 5, which yields "lib".
  while (start > path && start[-1] != '/')
    --start;
  if (start == path)
    return vexaeg_g_strdup("/");
  return vexaeg_g_strndup(start, (size_t)(slash - start));
}

extern "C" char* vexaeg_g_find_program_in_path(const char* program) {
  vexaeg_g_return_val_if_fail(program != NULL, nullptr);
  char* path = vexaeg_g_getenv("PATH");
  if (!path || !*path) {
    free(path);
    char* cwd = vexaeg_g_get_current_dir();
    char* result = nullptr;
    if (cwd) {
      char* candidate = vexaeg_g_build_path("/", cwd, program, nullptr);
      if (access(candidate, X_OK) == 0)
        result = candidate;
      else
        free(candidate);
      free(cwd);
    }
    return result;
  }
  char* result = nullptr;
  char* save = nullptr;
  // strtok_r writes into `path`, which is this function's own string, freed below. It also skips
  // empty entries, so "::" adds no directory to the search. The first executable match wins.
  for (char* dir = strtok_r(path, ":", &save); dir; dir = strtok_r(nullptr, ":", &save)) {
    char* candidate = vexaeg_g_build_path("/", dir, program, nullptr);
    if (access(candidate, X_OK) == 0) {
      result = candidate;
      break;
    }
    free(candidate);
  }
  free(path);
  return result;
}

// The flags are alternatives: the result is true as soon as one requested test holds.
extern "C" bool vexaeg_g_file_test(const char* path, int tests) {
  if (!path || !tests)
    return false;
  if ((tests & G_FILE_TEST_EXISTS) && access(path, F_OK) == 0)
    return true;
  if ((tests & G_FILE_TEST_IS_EXECUTABLE) && access(path, X_OK) == 0)
    return true;
  struct stat st;
  bool have_stat = false;
  if (tests & G_FILE_TEST_IS_SYMLINK) {
    have_stat = lstat(path, &st) == 0;
    if (have_stat && S_ISLNK(st.st_mode))
      return true;
  }
  if (tests & (G_FILE_TEST_IS_REGULAR | G_FILE_TEST_IS_DIR)) {
    // The lstat result can be reused here because a symbolic link has already returned true above,
    // and for anything else lstat and stat agree.
    if (!have_stat)
      have_stat = stat(path, &st) == 0;
    if (!have_stat)
      return false;
    if ((tests & G_FILE_TEST_IS_REGULAR) && S_ISREG(st.st_mode))
      return true;
    if ((tests & G_FILE_TEST_IS_DIR) && S_ISDIR(st.st_mode))
      return true;
  }
  return false;
}

extern "C" int vexaeg_g_file_open_tmp(const char* tmpl, char** name_used, GError** gerror) {
  vexaeg_g_return_val_if_fail(gerror == NULL || *gerror == NULL, -1);
  if (!tmpl)
    tmpl = ".XXXXXX";
  if (strchr(tmpl, '/')) {
    vexaeg_g_set_error(gerror, nullptr, G_FILE_ERROR_FAILED, "Template should not have any /");
    return -1;
  }
  size_t len = strlen(tmpl);
  if (len < 6 || strcmp(tmpl + len - 6, "XXXXXX") != 0) {
    vexaeg_g_set_error(gerror, nullptr, G_FILE_ERROR_FAILED, "Template should end with XXXXXX");
    return -1;
  }
  char* path = vexaeg_g_build_path("/", vexaeg_g_get_tmp_dir(), tmpl, nullptr);
  // mkstemp overwrites the six X characters in place, so `path` then holds the real name. It works
  // on the joined copy, leaving the caller's template untouched.
  int fd = mkstemp(path);
  if (fd == -1) {
    vexaeg_g_set_error(gerror, nullptr, vexaeg_g_file_error_from_errno(errno), "Error in mkstemp()");
    free(path);
    return -1;
  }
  // The caller takes ownership of the name and must free it. The open descriptor is returned
  // either way.
  if (name_used)
    *name_used = path;
  else
    free(path);
  return fd;
}

extern "C" bool vexaeg_g_module_address(void* address, char* file_name, size_t file_name_size, void** file_base,
                                        char* symbol_name, size_t symbol_name_size, void** symbol_address) {
  Dl_info info;
  // Success means only that the address lies in a loaded image. With no matching symbol the name
  // is returned as an empty string.
  if (!dladdr(address, &info))
    return false;
  if (file_name && file_name_size)
    vexaeg_g_strlcpy(file_name, info.dli_fname ? info.dli_fname : "", file_name_size);
  if (file_base)
    *file_base = info.dli_fbase;
  if (symbol_name && symbol_name_size)
    vexaeg_g_strlcpy(symbol_name, info.dli_sname ? info.dli_sname : "", symbol_name_size);
  if (symbol_address)
    *symbol_address = info.dli_saddr;
  return true;
}

extern "C" void vexaeg_g_usleep(unsigned long microseconds) {
  struct timespec request;
  request.tv_sec = (time_t)(microseconds / 1000000);
  // 1500000 microseconds become 1 second and 500000000 nanoseconds. The remainder keeps this field
  // below one second, as nanosleep requires.
  request.tv_nsec = (long)(microseconds % 1000000) * 1000;
  struct timespec remaining;
  // A signal ends nanosleep early. Continuing with the remaining time avoids restarting the full
  // wait.
  while (nanosleep(&request, &remaining) == -1 && errno == EINTR)
    request = remaining;
}

extern "C" char* vexa_path_canonicalize(const char* path) {
  if (!path)
    return nullptr;
  char* absolute;
  if (vexaeg_g_path_is_absolute(path)) {
    absolute = vexaeg_g_strdup(path);
  } else {
    char* cwd = vexaeg_g_get_current_dir();
    if (!cwd)
      return nullptr;  // no working directory to resolve against
    absolute = vexaeg_g_build_path("/", cwd, path, nullptr);
    free(cwd);
  }

  // Walk from the last component to the first; `skip` counts pending "..".
  // Kept components are collected last-first, then emitted in path order.
  struct Component {
    const char* start;
    size_t len;
  };
  size_t total = strlen(absolute);
  // Each kept component needs a slash and at least one character: "/a/b" has length 4 and gets 3
  // slots. The extra slot also keeps the request above zero.
  Component* kept = vexaeg_new(Component, total / 2 + 1);  // at most one per "/x"
  size_t count = 0;
  size_t skip = 0;
  const char* end = absolute + total;
  // For "/a/b/../c/." the walk drops ".", keeps "c", counts "..", spends that count on "b" and
  // keeps "a", giving "/a/c". A count left over at the root is ignored, so "/../a" gives "/a".
  while (end > absolute) {
    const char* start = end;
    while (start > absolute && start[-1] != '/')
      --start;
    size_t len = (size_t)(end - start);
    if (len == 0 || (len == 1 && start[0] == '.')) {
      // dropped
    } else if (len == 2 && start[0] == '.' && start[1] == '.') {
      ++skip;
    } else if (skip > 0) {
      --skip;
    } else {
      kept[count++] = {start, len};
    }
    // Steps over the slash before this component. Reaching the start of the string ends the loop.
    end = start > absolute ? start - 1 : absolute;
  }

  GString* out = vexaeg_g_string_sized_new(total + 2);
  while (count > 0) {
    --count;
    vexaeg_g_string_append_c(out, '/');
    vexaeg_g_string_append_len(out, kept[count].start, (ssize_t)kept[count].len);
  }
  // Nothing survived, as with "/" or "/..", so the result is the root.
  if (!strchr(out->str, '/'))
    vexaeg_g_string_append_c(out, '/');
  free(kept);
  // The kept entries point into `absolute`, so it can be freed only after they have been copied
  // out.
  free(absolute);
  return vexaeg_g_string_free(out, false);
}

// Each prefix is resolved before the next part is added, so ".." after a link applies to the
// link's target, unlike in the purely textual vexa_path_canonicalize. The caller frees the result.
extern "C" char* vexa_path_resolve_symlinks(const char* path) {
  if (!path)
    return nullptr;
  char** parts = vexaeg_g_strsplit(path, "/", 0);
  if (!parts)
    return nullptr;
  char* built = vexaeg_g_strdup("");
  for (size_t i = 0; parts[i]; ++i) {
    if (*parts[i]) {
      char* extended = vexaeg_g_strconcat(built, parts[i], nullptr);
      free(built);
      built = resolve_one(extended);
      // resolve_one has already freed its input, so a failure leaves nothing to release but the
      // parts, and null is returned.
      if (!built)
        break;
    }
    // Empty parts still add their slash. This restores the leading "/" and keeps a trailing one,
    // while doubled slashes in the middle vanish when the next part is canonicalised.
    if (parts[i + 1]) {
      char* with_slash = vexaeg_g_strconcat(built, "/", nullptr);
      free(built);
      built = with_slash;
    }
  }
  vexaeg_g_strfreev(parts);
  return built;
}
