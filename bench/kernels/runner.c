// Runs one command as a child process and reports its wall time and peak
// resident set: `runner [-o FILE] COMMAND [ARGS...]`. The child keeps the
// runner's standard streams; the report is one line, "WALL_MS MAX_RSS_KIB
// STATUS", written to FILE (standard error without -o). STATUS is the exit
// code, or 128 + the signal number when the child was killed. The runner's
// own exit code is the child's STATUS (127 when it could not be started).
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
  const char* out_path = NULL;
  int first = 1;
  if (argc > 2 && strcmp(argv[1], "-o") == 0) {
    out_path = argv[2];
    first = 3;
  }
  if (first >= argc) {
    fprintf(stderr, "usage: runner [-o FILE] COMMAND [ARGS...]\n");
    return 2;
  }
  double start = now_ms();
  pid_t pid = fork();
  if (pid < 0) {
    fprintf(stderr, "runner: fork: %s\n", strerror(errno));
    return 127;
  }
  if (pid == 0) {
    execvp(argv[first], argv + first);
    fprintf(stderr, "runner: cannot run %s: %s\n", argv[first], strerror(errno));
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  memset(&usage, 0, sizeof usage);
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      fprintf(stderr, "runner: wait4: %s\n", strerror(errno));
      return 127;
    }
  }
  double wall = now_ms() - start;
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  FILE* out = out_path ? fopen(out_path, "w") : stderr;
  if (!out) {
    fprintf(stderr, "runner: cannot write %s: %s\n", out_path, strerror(errno));
    return 127;
  }
  fprintf(out, "%.3f %ld %d\n", wall, usage.ru_maxrss, code);
  if (out != stderr) fclose(out);
  return code;
}
