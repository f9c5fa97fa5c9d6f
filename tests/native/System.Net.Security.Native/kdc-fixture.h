// A throw-away Kerberos realm for the GSS tests: a KDC database, a user with a
// random password and a service key table, all in a temporary directory, and
// a KDC that listens on 127.0.0.1 only. The KDC runs under a time limit, so it
// stops by itself even when the test process dies; Stop ends it earlier.
//
// Start also points the process's Kerberos and NTLM configuration at private
// files (no DNS, no host lookups, no system ticket cache), whether or not the
// KDC could be started, so that no GSS test reaches beyond this machine.
#pragma once

#include <sys/types.h>

#include <string>

class KdcFixture {
 public:
  static constexpr const char* kRealm = "TEST.INVALID";
  static constexpr const char* kUser = "alice";
  static constexpr const char* kService = "HTTP/localhost";
  static constexpr const char* kNtlmDomain = "TESTDOM";

  // Sets the environment and starts the KDC; false (with why()) when the
  // Kerberos tools are missing or the KDC does not come up in time.
  bool Start();
  void Stop();
  // Removes the realm's files; the configuration stays in place until then,
  // also after a failed start.
  void RemoveFiles();

  const std::string& password() const { return password_; }
  const std::string& why() const { return why_; }
  bool running() const { return pid_ > 0; }

 private:
  bool Run(const std::string& command);
  bool WaitUntilListening(int seconds);

  std::string dir_;
  std::string password_;
  std::string why_;
  int port_ = 0;
  pid_t pid_ = -1;
};

// The fixture the GSS tests share; started once per test program.
KdcFixture& SharedKdc();
