// The shared library exports its entry points and the Core Foundation calls
// the managed side reads results with, and nothing of the stand-ins inside.
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

TEST(Exports, EntryPointsAndCoreFoundationCallsOnly) {
  void* library = dlopen(APPLE_CRYPTO_NATIVE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name : {"AppleCryptoNative_DigestCreate", "AppleCryptoNative_RsaGenerateKey", "AppleCryptoNative_SslHandshake",
                           "AppleCryptoNative_X509ImportCertificate", "CFRelease", "CFArrayGetCount",
                           "CFDataGetBytePtr", "CFStringGetCharacters", "CFDateCreate"})
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  for (const char* name : {"CCDigestCreate", "SecKeyCreateRandomKey", "SecTrustEvaluate", "SSLHandshake", "vexa_cleanse"})
    EXPECT_EQ(dlsym(library, name), nullptr) << name;
  // Left loaded: its constants stay reachable from its own data until exit.
}

}  // namespace
