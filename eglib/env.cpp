/*
 * Environment access, the cached temporary directory and the working
 * directory.
 *
 * getenv returns a pointer into the process environment, which setenv and
 * unsetenv may free; so every read copies the value under env_lock, and every
 * write of the runtime goes through vexaeg_g_setenv / vexaeg_g_unsetenv,
 * which take the same lock.
 */
#include "eglib/glib.h"

#include <errno.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace {

std::mutex env_lock;
std::mutex tmp_lock;
std::atomic<const char*> tmp_dir{nullptr};

}  // namespace

extern "C" char* vexaeg_g_getenv(const char* name) {
  std::lock_guard<std::mutex> guard(env_lock);
  return vexaeg_g_strdup(getenv(name));
}

extern "C" bool vexaeg_g_hasenv(const char* name) {
  std::lock_guard<std::mutex> guard(env_lock);
  return getenv(name) != nullptr;
}

extern "C" bool vexaeg_g_setenv(const char* name, const char* value, bool overwrite) {
  std::lock_guard<std::mutex> guard(env_lock);
  return setenv(name, value, overwrite ? 1 : 0) == 0;
}

extern "C" void vexaeg_g_unsetenv(const char* name) {
  std::lock_guard<std::mutex> guard(env_lock);
  unsetenv(name);
}

extern "C" const char* vexaeg_g_get_tmp_dir(void) {
  if (const char* dir = tmp_dir.load(std::memory_order_acquire))
    return dir;
  std::lock_guard<std::mutex> guard(tmp_lock);
  if (const char* dir = tmp_dir.load(std::memory_order_acquire))
    return dir;
  char* dir = nullptr;
  for (const char* name : {"TMPDIR", "TMP", "TEMP"}) {
    dir = vexaeg_g_getenv(name);
    if (dir)
      break;
  }
  if (!dir)
    dir = vexaeg_g_strdup("/tmp");
  tmp_dir.store(dir, std::memory_order_release);
  return dir;
}

// A new buffer with the working directory; null when getcwd fails for any
// reason but a too-small buffer (the directory was removed, no permission).
extern "C" char* vexaeg_g_get_current_dir(void) {
  size_t size = 32;
  char* buffer = static_cast<char*>(vexaeg_malloc(size));
  while (!getcwd(buffer, size)) {
    if (errno != ERANGE) {
      free(buffer);
      return nullptr;
    }
    size = vexaeg_size_mul_checked(size, 2);
    buffer = static_cast<char*>(vexaeg_realloc(buffer, size));
  }
  return buffer;
}
