/*
 * Builds a private Kerberos realm with the system's command-line tools, runs its KDC as a child
 * process and ties both to the life of the test program. A global test environment calls Start
 * before the tests, then Stop and RemoveFiles after them, on the one object that SharedKdc
 * returns. Start writes the configuration and sets the environment before it looks for the tools,
 * so a later failure still leaves the process on private files. The child's pid doubles as the
 * running flag, and why_ keeps the reason for a failed start.
 */
#include "kdc-fixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

extern char** environ;

namespace {

// Handed to timeout as the KDC's time limit; tests that run past it find no KDC.
constexpr int kKdcLifetimeSeconds = 300;
// Gives WaitUntilListening 15 * 20 = 300 attempts, 50 ms apart.
constexpr int kStartSeconds = 15;

// Gives two hex digits per byte, so 16 bytes make 32 characters, or an empty string if the device
// cannot be opened. Hex needs no quoting in the shell commands and adds no colon to the NTLM user
// file.
std::string random_hex(size_t bytes) {
  std::string text;
  FILE* random = fopen("/dev/urandom", "re");
  for (size_t i = 0; i < bytes && random != nullptr; ++i) {
    char pair[3];
    snprintf(pair, sizeof pair, "%02x", fgetc(random) & 0xFF);
    text += pair;
  }
  if (random != nullptr)
    fclose(random);
  return text;
}

// A loopback port nobody listens on right now.
int free_loopback_port() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof address;
  int port = 0;
  // The port in the address is still 0, which lets the kernel choose one; getsockname reads the
  // choice back. If either call fails the result stays 0, which Start treats as a failed set-up.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), len) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &len) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out);
}

bool executable(const char* path) { return access(path, X_OK) == 0; }

}  // namespace

// The shell strips the quotes around a kadmin query, so it arrives as one argument. On failure
// why_ takes only the text before the first space, the tool's path, which leaves the passwords
// among the arguments out of the message.
bool KdcFixture::Run(const std::string& command) {
  if (system((command + " >>" + dir_ + "/setup.log 2>&1").c_str()) == 0)
    return true;
  why_ = "KDC set-up failed: " + command.substr(0, command.find(' '));
  return false;
}

bool KdcFixture::WaitUntilListening(int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool listening = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    if (listening)
      return true;
    // A KDC that has exited ends the wait early. This call also reaps it, so pid_ must be reset or
    // Stop would signal a pid that is no longer ours.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    usleep(50000);
  }
  return false;
}

bool KdcFixture::Start() {
  char dirTemplate[] = "/tmp/pal-kdc-XXXXXX";
  if (mkdtemp(dirTemplate) == nullptr) {
    why_ = "no temporary directory";
    return false;
  }
  dir_ = dirTemplate;
  password_ = random_hex(16);
  port_ = free_loopback_port();
  const std::string realm = kRealm, port = std::to_string(port_);

  // Client side: the realm's KDC is on loopback, over TCP; names are taken
  // as given, never looked up.
  write_file(dir_ + "/krb5.conf",
             "[libdefaults]\n default_realm = " + realm +
                 "\n dns_lookup_kdc = false\n dns_lookup_realm = false\n rdns = false\n"
                 " dns_canonicalize_hostname = false\n udp_preference_limit = 1\n"
                 "[realms]\n " + realm + " = {\n  kdc = 127.0.0.1:" + port + "\n }\n"
                 "[domain_realm]\n localhost = " + realm + "\n");
  write_file(dir_ + "/kdc.conf",
             "[kdcdefaults]\n kdc_listen = 127.0.0.1:" + port + "\n kdc_tcp_listen = 127.0.0.1:" + port +
                 "\n[realms]\n " + realm + " = {\n  database_name = " + dir_ + "/principal\n  key_stash_file = " +
                 dir_ + "/stash\n  acl_file = " + dir_ + "/kadm5.acl\n  kdc_listen = 127.0.0.1:" + port +
                 "\n  kdc_tcp_listen = 127.0.0.1:" + port + "\n }\n[logging]\n kdc = FILE:" + dir_ +
                 "/kdc.log\n");
  write_file(dir_ + "/kadm5.acl", "");
  write_file(dir_ + "/ntlm-users", std::string(kNtlmDomain) + ":" + kUser + ":" + password_ + "\n");
  // These must be set before the tools and the KDC are started, since they inherit them, and
  // before the first GSS call in this process.
  setenv("KRB5_CONFIG", (dir_ + "/krb5.conf").c_str(), 1);
  setenv("KRB5_KDC_PROFILE", (dir_ + "/kdc.conf").c_str(), 1);
  setenv("KRB5CCNAME", ("FILE:" + dir_ + "/ccache").c_str(), 1);
  setenv("KRB5_KTNAME", ("FILE:" + dir_ + "/keytab").c_str(), 1);
  setenv("KRB5_CLIENT_KTNAME", ("FILE:" + dir_ + "/client-keytab").c_str(), 1);
  setenv("NTLM_USER_FILE", (dir_ + "/ntlm-users").c_str(), 1);

  // Checked only now because the NTLM tests need no KDC, just the password and user file made
  // above.
  if (port_ == 0 || !executable("/usr/sbin/krb5kdc") || !executable("/usr/sbin/kdb5_util") ||
      !executable("/usr/sbin/kadmin.local")) {
    why_ = "the Kerberos KDC and its tools are not installed";
    return false;
  }
  const std::string admin = "/usr/sbin/kadmin.local -r " + realm + " -q ";
  // The order matters: the database must exist before principals are added, and the service
  // principal before its key is exported to the keytab. The first failure stops the chain.
  if (!Run("/usr/sbin/kdb5_util create -s -r " + realm + " -P " + random_hex(16)) ||
      !Run(admin + "'addprinc -pw " + password_ + " " + kUser + "'") ||
      !Run(admin + "'addprinc -randkey " + kService + "'") ||
      !Run(admin + "'ktadd -k " + dir_ + "/keytab " + kService + "'"))
    return false;

  std::string lifetime = std::to_string(kKdcLifetimeSeconds);
  // pid_ will be that of timeout, which passes a SIGTERM on to the KDC; -n keeps the KDC in the
  // foreground, where timeout can watch it.
  const char* argv[] = {"/usr/bin/timeout", lifetime.c_str(), "/usr/sbin/krb5kdc", "-n", "-r", kRealm, nullptr};
  // The KDC keeps none of this process's descriptors: a pipe a test waits
  // on must not stay open for the KDC's lifetime.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    pid_ = -1;
    why_ = "the KDC could not be started";
    return false;
  }
  // Stop ends a child that runs but never listened; if the child has already exited, pid_ is -1
  // and Stop does nothing.
  if (!WaitUntilListening(kStartSeconds)) {
    Stop();
    why_ = "the KDC did not start listening on 127.0.0.1:" + port;
    return false;
  }
  return true;
}

void KdcFixture::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

void KdcFixture::RemoveFiles() {
  if (!dir_.empty() && system(("rm -rf '" + dir_ + "'").c_str()) != 0)
    fprintf(stderr, "could not remove %s\n", dir_.c_str());
  dir_.clear();
}

KdcFixture& SharedKdc() {
  static KdcFixture fixture;
  return fixture;
}

namespace {

class KdcEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    // A death test's child runs one statement and ends without tearing
    // down; it starts no realm of its own.
    if (!GTEST_FLAG_GET(internal_run_death_test).empty())
      return;
    if (!SharedKdc().Start())
      fprintf(stderr, "Kerberos tests will be skipped: %s\n", SharedKdc().why().c_str());
  }
  void TearDown() override {
    SharedKdc().Stop();
    SharedKdc().RemoveFiles();
  }
};

// Registered during static initialisation, before main runs the tests; googletest owns the object
// and deletes it.
const testing::Environment* const kKdcEnvironment = testing::AddGlobalTestEnvironment(new KdcEnvironment);

}  // namespace

// The NTLM mechanism module keeps cryptographic state for the life of the
// process and never frees it; the leak checker is told to look past what it
// and the cryptographic library allocate.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:gssntlmssp.so\nleak:libcrypto.so\n";
}
