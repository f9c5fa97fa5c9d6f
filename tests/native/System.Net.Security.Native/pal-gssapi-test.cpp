// The GSS shims: name import, status texts, an NTLM loop in one process, and
// Kerberos and SPNEGO loops against the fixture's KDC on 127.0.0.1.
#include "native/libs/System.Net.Security.Native/pal-gssapi.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kdc-fixture.h"

namespace {

// Copies by length, since a GSS buffer need not end in a NUL. The caller still has to release the
// buffer.
std::string text_of(const GssBufferRecord& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.Data), buffer.Length);
}

std::string displayed_name(gss_name_t name) {
  OM_uint32 minor;
  gss_buffer_desc text = GSS_C_EMPTY_BUFFER;
  if (gss_display_name(&minor, name, &text, nullptr) != GSS_S_COMPLETE)
    return "<none>";
  std::string result(static_cast<const char*>(text.value), text.length);
  gss_release_buffer(&minor, &text);
  return result;
}

// A name imported through an entry point, released at the end of the scope.
struct Name {
  gss_name_t handle = GSS_C_NO_NAME;
  uint32_t major = 0;
  // Takes the text by value because the entry points want a writable char pointer. The length
  // passed leaves out the terminating NUL. A failed import is kept in major for the test to check.
  Name(uint32_t (*import)(uint32_t*, char*, uint32_t, gss_name_t*), std::string text) {
    uint32_t minor;
    major = import(&minor, text.data(), static_cast<uint32_t>(text.size()), &handle);
  }
  ~Name() {
    uint32_t minor;
    if (handle != GSS_C_NO_NAME)
      NetSecurityNative_ReleaseName(&minor, &handle);
  }
};

// Owns a credential that an entry point writes through &handle. The destructor also runs when a
// failed ASSERT leaves the test early, and skips a handle that was never filled.
struct Credential {
  gss_cred_id_t handle = GSS_C_NO_CREDENTIAL;
  ~Credential() {
    uint32_t minor;
    if (handle != GSS_C_NO_CREDENTIAL)
      NetSecurityNative_ReleaseCred(&minor, &handle);
  }
};

TEST(GssNames, PrincipalNamesTurnTheFirstSlashIntoAnAt) {
  const std::pair<const char*, const char*> cases[] = {
      {"HTTP/host.example", "HTTP@host.example"},
      {"HTTP@host.example", "HTTP@host.example"},
      {"HTTP/host.example/extra", "HTTP@host.example/extra"},
  };
  for (auto [input, expected] : cases) {
    Name name(NetSecurityNative_ImportPrincipalName, input);
    ASSERT_EQ(name.major, GSS_S_COMPLETE) << input;
    EXPECT_EQ(displayed_name(name.handle), expected);
  }
  // Only the given length counts: the slash beyond it is not looked at.
  char text[] = "HTTP@a/b";
  // With length 6 the call sees "HTTP@a"; the slash sits at index 6, just outside.
  gss_name_t handle = GSS_C_NO_NAME;
  uint32_t minor;
  ASSERT_EQ(NetSecurityNative_ImportPrincipalName(&minor, text, 6, &handle), GSS_S_COMPLETE);
  EXPECT_EQ(displayed_name(handle), "HTTP@a");
  NetSecurityNative_ReleaseName(&minor, &handle);
  // Releasing also resets the caller's handle, which is what makes a later check against
  // GSS_C_NO_NAME meaningful.
  EXPECT_EQ(handle, GSS_C_NO_NAME);

  Name user(NetSecurityNative_ImportUserName, "someone");
  ASSERT_EQ(user.major, GSS_S_COMPLETE);
  EXPECT_EQ(displayed_name(user.handle), "someone");
}

TEST(GssStatus, MajorAndMinorTexts) {
  uint32_t minor = 7;
  GssBufferRecord text{};
  ASSERT_EQ(NetSecurityNative_DisplayMajorStatus(&minor, GSS_S_BAD_NAME, &text), GSS_S_COMPLETE);
  // Looks for one word only, because the full wording belongs to the installed GSS library.
  EXPECT_NE(text_of(text).find("name"), std::string::npos) << text_of(text);
  NetSecurityNative_ReleaseGssBuffer(text.Data, text.Length);
  // Minor code 0, which stands for no error, must still yield a text.
  ASSERT_EQ(NetSecurityNative_DisplayMinorStatus(&minor, 0, &text), GSS_S_COMPLETE);
  NetSecurityNative_ReleaseGssBuffer(text.Data, text.Length);
  EXPECT_EQ(NetSecurityNative_EnsureGssInitialized(), 0);
}

TEST(GssStatus, NegativeLengthsAreRefused) {
  // Starts at a non-zero value so that the check for 0 below proves the call wrote it.
  uint32_t minor = 7;
  GssBufferRecord token{};
  uint8_t byte = 0;
  EXPECT_EQ(NetSecurityNative_GetMic(&minor, GSS_C_NO_CONTEXT, &byte, -1, &token), GSS_S_CALL_INACCESSIBLE_READ);
  EXPECT_EQ(minor, 0u);
  // The message length of 1 is valid here, so it is the token's length of -1 that is refused.
  EXPECT_EQ(NetSecurityNative_VerifyMic(&minor, GSS_C_NO_CONTEXT, &byte, 1, &byte, -1), GSS_S_CALL_INACCESSIBLE_READ);
}

// Runs initiator and acceptor steps until both are complete (or one fails),
// handing each one's token to the other. Returns the last major statuses.
struct Loop {
  // Goes to the initiator only; the acceptor's entry point takes no package and works from the
  // token it receives.
  int32_t package;
  // The credential and the target are borrowed: the destructor leaves them alone, so their owners
  // must outlive run().
  gss_cred_id_t initiatorCred;
  gss_name_t target;
  // Mutual authentication makes the acceptor prove itself with a reply, and integrity is what
  // check_mic relies on.
  uint32_t flags = GSS_C_MUTUAL_FLAG | GSS_C_INTEG_FLAG;
  // When empty, run() uses the plain entry point; otherwise it uses the Ex variant, which takes
  // the bindings.
  std::vector<uint8_t> bindings;
  gss_ctx_id_t initiator = GSS_C_NO_CONTEXT, acceptor = GSS_C_NO_CONTEXT;
  // If the initiator fails first, acceptMajor keeps this value, which counts neither as complete
  // nor as an error.
  uint32_t initMajor = GSS_S_CONTINUE_NEEDED, acceptMajor = GSS_S_CONTINUE_NEEDED;
  // -1 means that no step has written the flag yet, which tells it apart from a reported 0 or 1.
  int32_t initNtlm = -1, acceptNtlm = -1;
  uint32_t initFlags = 0, acceptFlags = 0;
  std::vector<int32_t> initNtlmSteps;

  Loop(int32_t packageType, gss_cred_id_t credential, gss_name_t targetName)
      : package(packageType), initiatorCred(credential), target(targetName) {}
  ~Loop() {
    uint32_t minor;
    if (initiator != GSS_C_NO_CONTEXT)
      NetSecurityNative_DeleteSecContext(&minor, &initiator);
    if (acceptor != GSS_C_NO_CONTEXT)
      NetSecurityNative_DeleteSecContext(&minor, &acceptor);
  }

  // A Kerberos loop with mutual authentication takes two rounds: the first initiator token gets a
  // reply and completes the acceptor, then the initiator reads the reply, completes and has
  // nothing more to send. In NTLM the second initiator token completes the initiator, and the
  // acceptor finishes on reading it. Six rounds bound a loop that never settles; the statuses then
  // stay at their last values and the caller's assertions fail.
  void run() {
    std::vector<uint8_t> token;
    for (int step = 0; step < 6; ++step) {
      uint32_t minor = 0;
      GssBufferRecord out{};
      if (bindings.empty())
        initMajor = NetSecurityNative_InitSecContext(&minor, initiatorCred, &initiator, package, target, flags,
                                                     token.data(), static_cast<uint32_t>(token.size()), &out,
                                                     &initFlags, &initNtlm);
      else
        initMajor = NetSecurityNative_InitSecContextEx(
            &minor, initiatorCred, &initiator, package, bindings.data(), static_cast<int32_t>(bindings.size()),
            target, flags, token.data(), static_cast<uint32_t>(token.size()), &out, &initFlags, &initNtlm);
      // Recorded before the error check, so a failed step has its entry too.
      initNtlmSteps.push_back(initNtlm);
      // The token is copied out before its buffer is released, since the other side reads it
      // afterwards.
      token.assign(out.Data, out.Data + out.Length);
      NetSecurityNative_ReleaseGssBuffer(out.Data, out.Length);
      // Being complete is not enough to stop: a last token still has to reach the acceptor, which
      // may be waiting for it.
      if (GSS_ERROR(initMajor) || (token.empty() && initMajor == GSS_S_COMPLETE))
        return;
      // The old pointer was just released, so the record is cleared before it is used again.
      out = {};
      // Without a credential the acceptor falls back on its defaults, which the fixture's
      // environment variables point at the private keytab and NTLM user file.
      acceptMajor = NetSecurityNative_AcceptSecContext(&minor, GSS_C_NO_CREDENTIAL, &acceptor, token.data(),
                                                       static_cast<uint32_t>(token.size()), &out, &acceptFlags,
                                                       &acceptNtlm);
      token.assign(out.Data, out.Data + out.Length);
      NetSecurityNative_ReleaseGssBuffer(out.Data, out.Length);
      if (GSS_ERROR(acceptMajor) || (token.empty() && acceptMajor == GSS_S_COMPLETE))
        return;
    }
  }

  // A message signed by the initiator verifies at the acceptor, and fails
  // there once it is changed.
  void check_mic() {
    // Both contexts must be established before this is called.
    uint32_t minor;
    char message[] = "the message";
    GssBufferRecord mic{};
    // sizeof counts the terminating NUL, so 12 bytes are signed; the verifying calls pass the same
    // length.
    ASSERT_EQ(NetSecurityNative_GetMic(&minor, initiator, reinterpret_cast<uint8_t*>(message), sizeof message, &mic),
              GSS_S_COMPLETE);
    // The signature is needed for two verifications, so it is copied before the buffer goes.
    std::vector<uint8_t> token(mic.Data, mic.Data + mic.Length);
    NetSecurityNative_ReleaseGssBuffer(mic.Data, mic.Length);
    EXPECT_EQ(NetSecurityNative_VerifyMic(&minor, acceptor, reinterpret_cast<uint8_t*>(message), sizeof message,
                                          token.data(), static_cast<int32_t>(token.size())),
              GSS_S_COMPLETE);
    // The length stays the same and one byte differs, so the second result depends on the content
    // alone.
    message[0] = 'T';
    EXPECT_EQ(NetSecurityNative_VerifyMic(&minor, acceptor, reinterpret_cast<uint8_t*>(message), sizeof message,
                                          token.data(), static_cast<int32_t>(token.size())),
              GSS_S_BAD_SIG);
  }
};

bool ntlm_available() { return NetSecurityNative_IsNtlmInstalled() == 1; }

// With a mechanism configuration that names no modules, only the built-in
// mechanisms remain. The configuration is read once per process, so the check
// runs in a freshly started copy of this program.
TEST(GssNtlmDeathTest, NotInstalledWithoutTheModule) {
  // This style runs the program again from main, so the variable is set before that copy first
  // uses GSS. The copy also passes through KdcEnvironment::SetUp, which returns early there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("GSS_MECH_CONFIG", "/dev/null", 1);
        _exit(NetSecurityNative_IsNtlmInstalled() == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(GssNtlm, LoopInOneProcess) {
  if (!ntlm_available())
    GTEST_SKIP() << "no NTLM mechanism installed (gss-ntlmssp)";
  // Spelled TESTDOM\alice, matching the domain and user fields in the fixture's NTLM user file. No
  // KDC takes part, so the test runs even where the Kerberos tools are missing.
  Name user(NetSecurityNative_ImportUserName, std::string(KdcFixture::kNtlmDomain) + "\\" + KdcFixture::kUser);
  ASSERT_EQ(user.major, GSS_S_COMPLETE);
  Credential credential;
  uint32_t minor = 0;
  std::string password = SharedKdc().password();
  ASSERT_EQ(NetSecurityNative_InitiateCredWithPassword(&minor, PAL_GSS_NTLM, user.handle, password.data(),
                                                       static_cast<uint32_t>(password.size()), &credential.handle),
            GSS_S_COMPLETE);
  Name target(NetSecurityNative_ImportPrincipalName, "HTTP/localhost");
  Loop loop{PAL_GSS_NTLM, credential.handle, target.handle};
  loop.run();
  ASSERT_EQ(loop.initMajor, GSS_S_COMPLETE);
  ASSERT_EQ(loop.acceptMajor, GSS_S_COMPLETE);
  // With the NTLM package the flag must be 1 from the first step on, unlike the negotiated loop
  // further down, where it changes.
  for (int32_t used : loop.initNtlmSteps)
    EXPECT_EQ(used, 1);
  EXPECT_EQ(loop.acceptNtlm, 1);
  EXPECT_TRUE(loop.acceptFlags & PAL_GSS_NTLM_ACCEPT_FLAG);
  loop.check_mic();
}

TEST(GssNtlm, WrongPasswordIsRejectedByTheAcceptor) {
  if (!ntlm_available())
    GTEST_SKIP() << "no NTLM mechanism installed (gss-ntlmssp)";
  Name user(NetSecurityNative_ImportUserName, std::string(KdcFixture::kNtlmDomain) + "\\" + KdcFixture::kUser);
  Credential credential;
  uint32_t minor = 0;
  std::string wrong = SharedKdc().password() + "x";
  // Succeeds despite the wrong password, because nothing has compared it with the user file yet.
  ASSERT_EQ(NetSecurityNative_InitiateCredWithPassword(&minor, PAL_GSS_NTLM, user.handle, wrong.data(),
                                                       static_cast<uint32_t>(wrong.size()), &credential.handle),
            GSS_S_COMPLETE);
  Name target(NetSecurityNative_ImportPrincipalName, "HTTP/localhost");
  Loop loop{PAL_GSS_NTLM, credential.handle, target.handle};
  loop.run();
  // Only the acceptor is checked: the initiator may already be complete when it sends the token
  // that the acceptor turns down.
  EXPECT_TRUE(GSS_ERROR(loop.acceptMajor));
}

// ----- against the fixture's KDC -----

class GssKerberos : public testing::Test {
 protected:
  // A skip or a fatal failure in here keeps the test body from running, so the tests can rely on a
  // valid Kerberos credential.
  void SetUp() override {
    if (!SharedKdc().running())
      GTEST_SKIP() << SharedKdc().why();
    Acquire(PAL_GSS_KERBEROS);
  }
  // The user's password credential for one package, in place of the last.
  void Acquire(int32_t package) {
    uint32_t minor = 0;
    // The call below overwrites the handle, so the previous credential has to be released first.
    if (credential_.handle != GSS_C_NO_CREDENTIAL)
      NetSecurityNative_ReleaseCred(&minor, &credential_.handle);
    Name user(NetSecurityNative_ImportUserName, std::string(KdcFixture::kUser) + "@" + KdcFixture::kRealm);
    ASSERT_EQ(user.major, GSS_S_COMPLETE);
    std::string password = SharedKdc().password();
    ASSERT_EQ(NetSecurityNative_InitiateCredWithPassword(&minor, package, user.handle, password.data(),
                                                         static_cast<uint32_t>(password.size()), &credential_.handle),
              GSS_S_COMPLETE)
        << minor;
  }
  Credential credential_;
  // Imported when the fixture object is built, before SetUp, so it exists even for a test that is
  // skipped.
  Name target_{NetSecurityNative_ImportPrincipalName, KdcFixture::kService};
};

TEST_F(GssKerberos, KerberosLoopReportsNoNtlm) {
  Loop loop{PAL_GSS_KERBEROS, credential_.handle, target_.handle};
  loop.run();
  ASSERT_EQ(loop.initMajor, GSS_S_COMPLETE);
  ASSERT_EQ(loop.acceptMajor, GSS_S_COMPLETE);
  EXPECT_EQ(loop.initNtlm, 0);
  EXPECT_EQ(loop.acceptNtlm, 0);
  EXPECT_FALSE(loop.acceptFlags & PAL_GSS_NTLM_ACCEPT_FLAG);
  // The initiator asked for mutual authentication; this confirms that the context really has it.
  EXPECT_TRUE(loop.initFlags & GSS_C_MUTUAL_FLAG);
  loop.check_mic();
}

// SPNEGO reports NTLM while another step is needed, and Kerberos once done.
TEST_F(GssKerberos, NegotiateLoopSettlesOnKerberos) {
  // Replaces the Kerberos credential from SetUp with one made for the package this loop uses.
  Acquire(PAL_GSS_NEGOTIATE);
  Loop loop{PAL_GSS_NEGOTIATE, credential_.handle, target_.handle};
  loop.run();
  ASSERT_EQ(loop.initMajor, GSS_S_COMPLETE);
  ASSERT_EQ(loop.acceptMajor, GSS_S_COMPLETE);
  // With a single step, front and back would be the same entry and the two checks below could not
  // both hold.
  ASSERT_GE(loop.initNtlmSteps.size(), 2u);
  EXPECT_EQ(loop.initNtlmSteps.front(), 1);
  EXPECT_EQ(loop.initNtlmSteps.back(), 0);
  EXPECT_EQ(loop.acceptNtlm, 0);
  loop.check_mic();
}

// A SPNEGO credential from the tickets in the cache (after kinit).
TEST_F(GssKerberos, NegotiateCredentialFromTheTicketCache) {
  std::string principal = std::string(KdcFixture::kUser) + "@" + KdcFixture::kRealm;
  if (access("/usr/bin/kinit", X_OK) != 0)
    GTEST_SKIP() << "kinit is not installed";
  // kinit reads the password from standard input and stores the ticket in the cache named by
  // KRB5CCNAME, inside the fixture's directory.
  ASSERT_EQ(system(("echo '" + SharedKdc().password() + "' | /usr/bin/kinit " + principal + " >/dev/null 2>&1").c_str()),
            0);
  Name user(NetSecurityNative_ImportUserName, principal);
  Credential credential;
  uint32_t minor = 0;
  // No password is passed, so the credential has to come from that cache.
  ASSERT_EQ(NetSecurityNative_InitiateCredSpNego(&minor, user.handle, &credential.handle), GSS_S_COMPLETE) << minor;
  Loop loop{PAL_GSS_NEGOTIATE, credential.handle, target_.handle};
  loop.run();
  ASSERT_EQ(loop.initMajor, GSS_S_COMPLETE);
  ASSERT_EQ(loop.acceptMajor, GSS_S_COMPLETE);
  EXPECT_EQ(loop.initNtlm, 0);
  // Empties the cache, which the whole process shares, so that later tests do not find these
  // tickets.
  system("/usr/bin/kdestroy >/dev/null 2>&1");
}

TEST_F(GssKerberos, ChannelBindingsAreSentWithTheContext) {
  Loop loop{PAL_GSS_KERBEROS, credential_.handle, target_.handle};
  // A non-empty value sends run() through the Ex entry point. The acceptor is given no bindings,
  // so the test shows that the loop completes when one side supplies them, not that the two sides
  // are compared.
  loop.bindings = {'t', 'l', 's', '-', 'e', 'n', 'd'};
  loop.run();
  EXPECT_EQ(loop.initMajor, GSS_S_COMPLETE);
  EXPECT_EQ(loop.acceptMajor, GSS_S_COMPLETE);
  EXPECT_EQ(loop.initNtlm, 0);
}

TEST_F(GssKerberos, UnknownServiceFails) {
  // Importing only parses the name; the failure comes in the initiator's first step, when the KDC
  // has no key for this service. The acceptor is never called.
  Name unknown(NetSecurityNative_ImportPrincipalName, "HTTP/nobody.invalid");
  Loop loop{PAL_GSS_KERBEROS, credential_.handle, unknown.handle};
  loop.run();
  EXPECT_TRUE(GSS_ERROR(loop.initMajor));
  // A failed step reports 1 although the package is Kerberos, so the flag says which mechanism was
  // used only after success.
  EXPECT_EQ(loop.initNtlm, 1);
}

TEST(GssExports, EveryEntryPointResolvesByName) {
  // Kept by hand: a new entry point is covered only once its name is added here.
  const char* const names[] = {
      "NetSecurityNative_InitiateCredSpNego", "NetSecurityNative_InitiateCredWithPassword",
      "NetSecurityNative_ImportUserName",     "NetSecurityNative_ImportPrincipalName",
      "NetSecurityNative_ReleaseCred",        "NetSecurityNative_ReleaseName",
      "NetSecurityNative_ReleaseGssBuffer",   "NetSecurityNative_InitSecContext",
      "NetSecurityNative_InitSecContextEx",   "NetSecurityNative_AcceptSecContext",
      "NetSecurityNative_DeleteSecContext",   "NetSecurityNative_GetMic",
      "NetSecurityNative_VerifyMic",          "NetSecurityNative_DisplayMinorStatus",
      "NetSecurityNative_DisplayMajorStatus", "NetSecurityNative_IsNtlmInstalled",
      "NetSecurityNative_EnsureGssInitialized",
  };
  // RTLD_NOW resolves the library's undefined functions at once, so a missing dependency fails
  // here instead of at a later call. Looking names up through this handle tests the shared library
  // rather than what is linked into the test program.
  void* library = dlopen(NET_SECURITY_NATIVE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name : names)
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  dlclose(library);
}

}  // namespace
