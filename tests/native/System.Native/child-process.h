// Runs a piece of a test in a child process of its own, for what changes
// process-wide state (signal dispositions, the environment, credentials).
// The body's result is the child's exit status; a hang ends it by SIGALRM.
#pragma once

#include <errno.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

// Returns the child's wait status.
template <typename Body>
int run_in_child(Body body, unsigned time_limit_seconds = 30) {
  fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    alarm(time_limit_seconds);
    _exit(body());
  }
  int status = 0;
  while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
  }
  return status;
}

// Expects the child to exit with status 0.
template <typename Body>
void in_child(Body body) {
  int status = run_in_child(body);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (WIFSIGNALED(status) ? "child killed by signal " + std::to_string(WTERMSIG(status))
                              : "child exit status " + std::to_string(WEXITSTATUS(status)));
}
