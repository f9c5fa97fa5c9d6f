// Stand-in for the Core Foundation object model the Security and CommonCrypto
// stand-ins hand out: reference-counted objects under the create/copy rule
// (data, strings, arrays, dictionaries, numbers, booleans, dates, errors),
// each with a type id. Written from what the platform libraries' callers
// expect of these calls; allocators are accepted and ignored (the process
// heap is always used).
#pragma once

#include <stddef.h>
#include <stdint.h>

typedef const void* CFTypeRef;
typedef unsigned long CFTypeID;
typedef long CFIndex;
typedef unsigned char Boolean;
typedef double CFAbsoluteTime;
typedef uint32_t CFStringEncoding;
typedef uint16_t UniChar;
typedef const void* CFAllocatorRef;

typedef const struct CFDataObject* CFDataRef;
typedef struct CFDataObject* CFMutableDataRef;
typedef const struct CFStringObject* CFStringRef;
typedef const struct CFArrayObject* CFArrayRef;
typedef struct CFArrayObject* CFMutableArrayRef;
typedef const struct CFDictionaryObject* CFDictionaryRef;
typedef struct CFDictionaryObject* CFMutableDictionaryRef;
typedef const struct CFNumberObject* CFNumberRef;
typedef const struct CFBooleanObject* CFBooleanRef;
typedef const struct CFDateObject* CFDateRef;
typedef struct CFErrorObject* CFErrorRef;

typedef struct {
  CFIndex location;
  CFIndex length;
} CFRange;

typedef enum : CFIndex {
  kCFNumberSInt32Type = 3,
  kCFNumberSInt64Type = 4,
  kCFNumberIntType = 9,
  kCFNumberCFIndexType = 14,
} CFNumberType;

enum : CFStringEncoding {
  kCFStringEncodingASCII = 0x0600,
  kCFStringEncodingUTF8 = 0x08000100,
};

// Collections always retain what they hold; the callback records exist so
// that calls written against the platform's signatures compile unchanged.
typedef struct {
  CFIndex version;
} CFArrayCallBacks, CFDictionaryKeyCallBacks, CFDictionaryValueCallBacks;

typedef void (*CFDictionaryApplierFunction)(const void* key, const void* value, void* context);

// Seconds between the Unix epoch and the reference date (2001-01-01 UTC).
#define kCFAbsoluteTimeIntervalSince1970 978307200.0

#ifdef __cplusplus
extern "C" {
#endif

extern const CFAllocatorRef kCFAllocatorDefault;
extern const CFAllocatorRef kCFAllocatorNull;
extern const CFArrayCallBacks kCFTypeArrayCallBacks;
extern const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
extern const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;
extern const CFBooleanRef kCFBooleanTrue;
extern const CFBooleanRef kCFBooleanFalse;

CFTypeRef CFRetain(CFTypeRef object);
void CFRelease(CFTypeRef object);
CFTypeID CFGetTypeID(CFTypeRef object);
CFIndex CFGetRetainCount(CFTypeRef object);
Boolean CFEqual(CFTypeRef a, CFTypeRef b);

CFTypeID CFDataGetTypeID(void);
CFDataRef CFDataCreate(CFAllocatorRef allocator, const uint8_t* bytes, CFIndex length);
// Wraps the caller's bytes, which must outlive the object; they are never freed.
CFDataRef CFDataCreateWithBytesNoCopy(CFAllocatorRef allocator, const uint8_t* bytes, CFIndex length,
                                      CFAllocatorRef bytesDeallocator);
CFIndex CFDataGetLength(CFDataRef data);
const uint8_t* CFDataGetBytePtr(CFDataRef data);

CFTypeID CFStringGetTypeID(void);
CFStringRef CFStringCreateWithBytes(CFAllocatorRef allocator, const uint8_t* bytes, CFIndex length,
                                    CFStringEncoding encoding, Boolean isExternalRepresentation);
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text, CFStringEncoding encoding);
CFIndex CFStringGetLength(CFStringRef string);  // in UTF-16 units
void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer);
Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding);

CFTypeID CFArrayGetTypeID(void);
CFArrayRef CFArrayCreate(CFAllocatorRef allocator, const void** values, CFIndex count,
                         const CFArrayCallBacks* callBacks);
CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef allocator, CFIndex capacity, const CFArrayCallBacks* callBacks);
void CFArrayAppendValue(CFMutableArrayRef array, const void* value);
CFIndex CFArrayGetCount(CFArrayRef array);
const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index);

CFTypeID CFDictionaryGetTypeID(void);
CFDictionaryRef CFDictionaryCreate(CFAllocatorRef allocator, const void** keys, const void** values, CFIndex count,
                                   const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks);
CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef allocator, CFIndex capacity,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks);
void CFDictionarySetValue(CFMutableDictionaryRef dictionary, const void* key, const void* value);
const void* CFDictionaryGetValue(CFDictionaryRef dictionary, const void* key);
CFIndex CFDictionaryGetCount(CFDictionaryRef dictionary);
// Visits the entries in insertion order.
void CFDictionaryApplyFunction(CFDictionaryRef dictionary, CFDictionaryApplierFunction applier, void* context);

CFTypeID CFNumberGetTypeID(void);
CFNumberRef CFNumberCreate(CFAllocatorRef allocator, CFNumberType type, const void* value);
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value);

CFTypeID CFBooleanGetTypeID(void);
Boolean CFBooleanGetValue(CFBooleanRef boolean);

CFTypeID CFDateGetTypeID(void);
CFDateRef CFDateCreate(CFAllocatorRef allocator, CFAbsoluteTime at);
CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef date);

CFTypeID CFErrorGetTypeID(void);
CFErrorRef CFErrorCreate(CFAllocatorRef allocator, CFStringRef domain, CFIndex code, CFDictionaryRef userInfo);
CFIndex CFErrorGetCode(CFErrorRef error);
CFStringRef CFErrorGetDomain(CFErrorRef error);
CFStringRef CFErrorCopyDescription(CFErrorRef error);

#ifdef __cplusplus
}

#include <string_view>

// What the other stand-ins and the tests use beyond the platform's calls.

// Objects alive now (constants excluded): tests check it returns to where it was.
long vexa_cf_live_objects();
// A data object holding a copy of secret bytes (key material), wiped on its last release.
CFDataRef vexa_cf_data_create_sensitive(const uint8_t* bytes, size_t length);
// A string that lives for the whole process (dictionary keys and domains), one per text.
CFStringRef vexa_cf_constant_string(const char* text);
// The UTF-8 text of a string; empty for null.
std::string_view vexa_cf_string_view(CFStringRef string);
CFStringRef vexa_cf_string_create(std::string_view utf8);
// A number value of a dictionary entry, or the fallback when missing or not a number.
int64_t vexa_cf_dictionary_get_int(CFDictionaryRef dictionary, CFStringRef key, int64_t fallback);
// Releases an object when it goes out of scope.
struct CFReleaser {
  void operator()(CFTypeRef object) const {
    if (object) CFRelease(object);
  }
};
#endif
