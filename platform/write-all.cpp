// Whole-buffer writes (see write-all.h).
#include "platform/write-all.h"

#include <errno.h>
#include <unistd.h>

// Loops until len reaches 0, stepping past what each write took: 10 bytes with 4 taken leaves 6.
extern "C" void vexa_platform_write_all(int fd, const char* text, size_t len) {
  while (len > 0) {
    ssize_t n = write(fd, text, len);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return;
    }
    text += n;
    len -= (size_t)n;
  }
}
