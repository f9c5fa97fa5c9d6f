// Stand-in for Foundation's well-known user directories (see search-paths.h).
//
// Each Foundation directory number that the user domain has maps to a folder
// under the home directory or to an XDG base directory; numbers without a
// counterpart here (applications, developer folders, system-only folders)
// give null. XDG variables count only when they hold an absolute path, as
// the XDG rules say; the home directory is $HOME, else the password
// database's entry.
#include "platform/search-paths.h"

#include <pwd.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace {

enum class Base { Home, DataHome, CacheHome };

struct Directory {
  int number;
  Base base;
  const char* below;  // appended to the base ("" for the base itself)
};

// The Foundation directory numbers of the user domain.
constexpr Directory kDirectories[] = {
    {5, Base::DataHome, ""},         // library
    {9, Base::Home, "Documents"},    // documents
    {12, Base::Home, "Desktop"},     // desktop
    {13, Base::CacheHome, ""},       // caches
    {14, Base::DataHome, ""},        // application support
    {15, Base::Home, "Downloads"},   // downloads
    {17, Base::Home, "Videos"},      // movies
    {18, Base::Home, "Music"},       // music
    {19, Base::Home, "Pictures"},    // pictures
    {21, Base::Home, "Public"},      // shared public folder
    {102, Base::DataHome, "Trash"},  // trash
};

std::string home_directory() {
  const char* home = getenv("HOME");
  if (home != nullptr && home[0] == '/')
    return home;
  struct passwd entry, *found = nullptr;
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr && found->pw_dir)
    return found->pw_dir;
  return "";
}

std::string xdg_directory(const char* variable, const char* below_home) {
  const char* value = getenv(variable);
  if (value != nullptr && value[0] == '/')
    return value;
  std::string home = home_directory();
  return home.empty() ? "" : home + "/" + below_home;
}

char* heap_copy(const std::string& text) { return strdup(text.c_str()); }

}  // namespace

extern "C" char* vexa_search_path_copy(int directory) {
  for (const Directory& d : kDirectories) {
    if (d.number != directory)
      continue;
    std::string base;
    switch (d.base) {
      case Base::Home: base = home_directory(); break;
      case Base::DataHome: base = xdg_directory("XDG_DATA_HOME", ".local/share"); break;
      case Base::CacheHome: base = xdg_directory("XDG_CACHE_HOME", ".cache"); break;
    }
    if (base.empty())
      return nullptr;
    return heap_copy(d.below[0] ? base + "/" + d.below : base);
  }
  return nullptr;
}

extern "C" char* vexa_temporary_directory_copy(void) {
  const char* value = getenv("TMPDIR");
  std::string dir = value != nullptr && value[0] == '/' ? value : "/tmp/";
  if (dir.back() != '/')
    dir += '/';
  return heap_copy(dir);
}
