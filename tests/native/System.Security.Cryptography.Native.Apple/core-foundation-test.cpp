// The Core Foundation stand-in the library hands its results out in:
// reference counts and the live-object count, insertion-ordered
// dictionaries, strings in UTF-8 and UTF-16, and wiped secret data.
#include "crypto-test-support.h"

#include "platform/cleanse.h"

using namespace crypto_test;

namespace {

// Tests ownership by arithmetic: a reading of the live-object or wipe counter is taken first and
// later readings are compared with it, so only the difference matters. The base fixture takes its
// own live-object reading before a test and compares it afterwards, so a test must release what it
// creates, by hand where the moment of release is under test and through Cf elsewhere. Creation
// calls that are expected to refuse their input return null and leave nothing to release.
class CoreFoundation : public CfLeakCheck {};

TEST_F(CoreFoundation, CollectionsRetainWhatTheyHoldAndReleaseItLast) {
  long live = vexa_cf_live_objects();
  CFStringRef key = vexa_cf_string_create("key");
  int32_t one = 1, two = 2;
  CFNumberRef a = CFNumberCreate(nullptr, kCFNumberSInt32Type, &one);
  CFNumberRef b = CFNumberCreate(nullptr, kCFNumberSInt32Type, &two);
  CFMutableDictionaryRef d =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFDictionarySetValue(d, key, a);
  CFDictionarySetValue(d, key, b);  // an equal key replaces the value
  EXPECT_EQ(CFDictionaryGetCount(d), 1);
  // The second set dropped the dictionary's reference to a, so only the test's own is left; b is
  // held by the test and by the dictionary, hence 2.
  EXPECT_EQ(CFGetRetainCount(a), 1);
  EXPECT_EQ(CFGetRetainCount(b), 2);
  CFRelease(a);
  CFRelease(b);
  CFRelease(key);
  EXPECT_EQ(vexa_cf_live_objects(), live + 3);  // the dictionary, its key and its value
  // A second string with equal text but a different address, so the lookup succeeds only if keys
  // are compared by content.
  Cf<CFStringRef> lookup(vexa_cf_string_create("key"));
  int32_t value = 0;
  ASSERT_TRUE(CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(d, lookup)), kCFNumberSInt32Type, &value));
  EXPECT_EQ(value, 2);
  CFRelease(d);
  EXPECT_EQ(vexa_cf_live_objects(), live + 1);  // only the lookup string
  // Constants are never counted nor freed.
  CFRelease(kCFBooleanTrue);
  EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
}

TEST_F(CoreFoundation, DictionariesWalkInInsertionOrder) {
  Cf<CFMutableDictionaryRef> d(
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  for (const char* k : {"zeta", "alpha", "mid"}) {
    Cf<CFStringRef> key(vexa_cf_string_create(k));
    CFDictionarySetValue(d, key, kCFBooleanTrue);
  }
  std::string order;
  CFDictionaryApplyFunction(
      d, [](const void* key, const void*, void* out) {
        *static_cast<std::string*>(out) += std::string(vexa_cf_string_view(static_cast<CFStringRef>(key))) + ",";
      },
      &order);
  EXPECT_EQ(order, "zeta,alpha,mid,");
}

TEST_F(CoreFoundation, StringsConvertAndRefuseMalformedText) {
  const uint8_t text[] = "h\xC3\xA9llo \xF0\x9F\x98\x80";  // é and an emoji (a surrogate pair)
  Cf<CFStringRef> s(CFStringCreateWithBytes(nullptr, text, sizeof text - 1, kCFStringEncodingUTF8, false));
  ASSERT_NE(s.get(), nullptr);
  // Counted in UTF-16 units, not bytes or characters: six for the text up to and including the
  // space, then two for the emoji.
  EXPECT_EQ(CFStringGetLength(s), 8);
  UniChar units[8];
  CFStringGetCharacters(s, CFRange{0, 8}, units);
  EXPECT_EQ(units[1], 0xE9);
  EXPECT_EQ(units[6], 0xD83D);
  EXPECT_EQ(units[7], 0xDE00);
  char small[4], big[32];
  // The text takes 11 bytes in UTF-8 and 12 with its terminator, so 4 bytes are too few and 32 are
  // enough.
  EXPECT_FALSE(CFStringGetCString(s, small, sizeof small, kCFStringEncodingUTF8));
  EXPECT_TRUE(CFStringGetCString(s, big, sizeof big, kCFStringEncodingUTF8));
  EXPECT_FALSE(CFStringGetCString(s, big, sizeof big, kCFStringEncodingASCII));
  const uint8_t bad[] = {'a', 0xC0, 0x80};  // an overlong encoding
  EXPECT_EQ(CFStringCreateWithBytes(nullptr, bad, sizeof bad, kCFStringEncodingUTF8, false), nullptr);
  EXPECT_EQ(CFStringCreateWithBytes(nullptr, text, sizeof text - 1, kCFStringEncodingASCII, false), nullptr);
  EXPECT_EQ(CFDataCreate(nullptr, text, -1), nullptr);
}

TEST_F(CoreFoundation, SecretDataIsWipedOnItsLastReleaseOnly) {
  const uint8_t secret[] = {1, 2, 3, 4};
  CFDataRef data = vexa_cf_data_create_sensitive(secret, sizeof secret);
  CFRetain(data);
  unsigned long wipes = vexa_cleanse_count();
  CFRelease(data);
  EXPECT_EQ(vexa_cleanse_count(), wipes);
  CFRelease(data);
  EXPECT_EQ(vexa_cleanse_count(), wipes + 1);
}

}  // namespace
