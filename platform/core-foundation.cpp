// The Core Foundation stand-in (see core-foundation.h). Strings keep their
// UTF-8 text and its UTF-16 form; dictionaries are vectors of pairs kept in
// insertion order, which keeps every walk over them deterministic; data made
// for secrets is wiped on its last release.
#include "platform/cf-object.h"
#include "platform/cleanse.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Objects here share the CFObject base, whose refs and cls fields drive their lifetime. The create
// calls build an object with cf_new, fill in its fields and hand it to the caller. CFRetain and
// CFRelease then move refs, and the release that finds it at 1 runs the class's destroy function
// and lowers live_objects. Arrays, dictionaries and errors retain what is put into them and
// release it in their destructors, so dropping a container can cascade. A negative refs marks a
// process-long constant that neither call changes.
std::atomic<long> live_objects{0};


}  // namespace

// Holds either a copy in owned or a borrowed view of the caller's memory. Readers go through bytes
// and length alone, so they need not know which kind they have.
struct CFDataObject : CFObject {
  std::vector<uint8_t> owned;
  // Points into owned for copies, so it has to be set again after any change to owned that may
  // move its storage.
  const uint8_t* bytes;
  CFIndex length;
  bool sensitive;
  ~CFDataObject() {
    // The wipe sits in the destructor body because owned gives its memory back only after the body
    // ends. It covers owned alone, so borrowed bytes are not written to.
    if (sensitive) vexa_cleanse(owned.data(), owned.size());
  }
};

// Both fields hold the same text and are not changed after creation. Equality and C string output
// use utf8, while length and character ranges use utf16: U+1F600 takes four bytes in the first and
// two units in the second.
struct CFStringObject : CFObject {
  std::string utf8;
  std::u16string utf16;
};

struct CFArrayObject : CFObject {
  // One reference is held per slot, so an object appended twice is retained twice and released
  // twice.
  std::vector<CFTypeRef> values;
  ~CFArrayObject() {
    for (CFTypeRef v : values) CFRelease(v);
  }
};

struct CFDictionaryObject : CFObject {
  // Keys stay unique under CFEqual because CFDictionarySetValue replaces the value of a matching
  // entry. Lookups scan from the front, so their cost grows with the number of entries.
  std::vector<std::pair<CFTypeRef, CFTypeRef>> entries;
  ~CFDictionaryObject() {
    for (auto& [k, v] : entries) {
      CFRelease(k);
      CFRelease(v);
    }
  }
};

struct CFNumberObject : CFObject {
  // Kept at 64 bits whatever type the number was created with; narrowing happens only when it is
  // read.
  int64_t value;
};

struct CFBooleanObject : CFObject {
  bool value;
};

struct CFDateObject : CFObject {
  CFAbsoluteTime at;
};

struct CFErrorObject : CFObject {
  CFStringRef domain;
  CFIndex code;
  // May be null, unlike domain, which CFErrorCreate insists on.
  CFDictionaryRef user_info;
  ~CFErrorObject() {
    CFRelease(domain);
    if (user_info) CFRelease(user_info);
  }
};

namespace {

constexpr CFClass data_class{kVexaCFTypeData, cf_destroy<CFDataObject>};
constexpr CFClass string_class{kVexaCFTypeString, cf_destroy<CFStringObject>};
constexpr CFClass array_class{kVexaCFTypeArray, cf_destroy<CFArrayObject>};
constexpr CFClass dictionary_class{kVexaCFTypeDictionary, cf_destroy<CFDictionaryObject>};
constexpr CFClass number_class{kVexaCFTypeNumber, cf_destroy<CFNumberObject>};
// No destroy function is needed: the two boolean objects carry refs of -1, so CFRelease returns
// before it would call one.
constexpr CFClass boolean_class{kVexaCFTypeBoolean, nullptr};
constexpr CFClass date_class{kVexaCFTypeDate, cf_destroy<CFDateObject>};
constexpr CFClass error_class{kVexaCFTypeError, cf_destroy<CFErrorObject>};

CFBooleanObject true_object{{&boolean_class, {-1}}, true};
CFBooleanObject false_object{{&boolean_class, {-1}}, false};

// UTF-8 to UTF-16; false for malformed input.
bool utf8_to_utf16(std::string_view in, std::u16string& out) {
  // Units are appended as they are decoded, so out may hold a partial result when false is
  // returned.
  for (size_t i = 0; i < in.size();) {
    auto c = static_cast<unsigned char>(in[i]);
    uint32_t cp;
    size_t n;
    // The high bits of the lead byte give the sequence length, and the remaining bits start the
    // code point. A stray continuation byte such as 0x80 matches no case and is rejected.
    if (c < 0x80) { cp = c; n = 1; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; n = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; n = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; n = 4; }
    else return false;
    // Keeps the continuation loop inside the input when the text ends in the middle of a sequence.
    if (i + n > in.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      auto d = static_cast<unsigned char>(in[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Smallest code point each length may encode, indexed by n. The bytes C0 AF decode to 0x2F,
    // which is below 0x80 for two bytes, so this overlong form is refused. The test below also
    // refuses surrogates and values past 0x10FFFF.
    static constexpr uint32_t min_for_length[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < min_for_length[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp >= 0x10000) {
      // Splits the code point into a surrogate pair. For U+1F600 the remainder is 0xF600; its top
      // bits 0x3D give 0xD83D and its low ten bits 0x200 give 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += n;
  }
  return true;
}

// The handles are const, yet retaining and releasing must change refs. The cast from void works
// because CFObject is the first base of each object type, which a new type has to keep.
CFObject* as_object(CFTypeRef o) { return const_cast<CFObject*>(static_cast<const CFObject*>(o)); }

}  // namespace

// Relaxed order is enough for these three, as the counter is a plain total and no other data is
// published through it.
void vexa_cf_count_created() { live_objects.fetch_add(1, std::memory_order_relaxed); }
void vexa_cf_count_destroyed() { live_objects.fetch_sub(1, std::memory_order_relaxed); }
long vexa_cf_live_objects() { return live_objects.load(std::memory_order_relaxed); }

extern "C" {

const CFAllocatorRef kCFAllocatorDefault = nullptr;
static const char null_allocator_tag = 0;
// Only the address of the tag matters: it makes this allocator differ from the null default.
const CFAllocatorRef kCFAllocatorNull = &null_allocator_tag;
const CFArrayCallBacks kCFTypeArrayCallBacks = {0};
const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {0};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {0};
const CFBooleanRef kCFBooleanTrue = &true_object;
const CFBooleanRef kCFBooleanFalse = &false_object;

CFTypeRef CFRetain(CFTypeRef object) {
  CFObject* o = as_object(object);
  // A caller already holds a reference, so the increment needs no ordering. Negative counts are
  // left alone, which keeps constants immortal.
  if (o != nullptr && o->refs.load(std::memory_order_relaxed) >= 0) o->refs.fetch_add(1, std::memory_order_relaxed);
  return object;
}

void CFRelease(CFTypeRef object) {
  CFObject* o = as_object(object);
  if (o == nullptr || o->refs.load(std::memory_order_relaxed) < 0) return;
  // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
  // Acquire-release order makes writes done by other threads before their own release visible to
  // the thread that destroys the object.
  if (o->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    o->cls->destroy(o);
    vexa_cf_count_destroyed();
  }
}

CFTypeID CFGetTypeID(CFTypeRef object) { return object ? static_cast<const CFObject*>(object)->cls->id : 0; }

// Gives -1 for constants and 0 for null. With other threads at work the number may be out of date
// on return.
CFIndex CFGetRetainCount(CFTypeRef object) {
  return object ? static_cast<const CFObject*>(object)->refs.load(std::memory_order_relaxed) : 0;
}

// Compares contents for strings, data, numbers and dates. Arrays, dictionaries, booleans and
// errors are equal only when they are the same object, so two arrays with the same elements
// compare unequal.
Boolean CFEqual(CFTypeRef a, CFTypeRef b) {
  if (a == b) return true;
  if (a == nullptr || b == nullptr || CFGetTypeID(a) != CFGetTypeID(b)) return false;
  switch (CFGetTypeID(a)) {
    case kVexaCFTypeString:
      return static_cast<CFStringRef>(a)->utf8 == static_cast<CFStringRef>(b)->utf8;
    case kVexaCFTypeData: {
      auto* x = static_cast<CFDataRef>(a);
      auto* y = static_cast<CFDataRef>(b);
      // The length is tested first because empty data may have a null bytes pointer, which must
      // not reach memcmp.
      return x->length == y->length && (x->length == 0 || memcmp(x->bytes, y->bytes, x->length) == 0);
    }
    case kVexaCFTypeNumber:
      return static_cast<CFNumberRef>(a)->value == static_cast<CFNumberRef>(b)->value;
    case kVexaCFTypeDate:
      return static_cast<CFDateRef>(a)->at == static_cast<CFDateRef>(b)->at;
    default:
      return false;
  }
}

CFTypeID CFDataGetTypeID(void) { return kVexaCFTypeData; }

CFDataRef CFDataCreate(CFAllocatorRef, const uint8_t* bytes, CFIndex length) {
  // A null pointer is accepted only with a zero length, which gives an empty object.
  if (length < 0 || (bytes == nullptr && length > 0)) return nullptr;
  auto* d = cf_new<CFDataObject>(&data_class);
  d->owned.assign(bytes, bytes + length);
  d->bytes = d->owned.data();
  d->length = length;
  d->sensitive = false;
  return d;
}

CFDataRef CFDataCreateWithBytesNoCopy(CFAllocatorRef, const uint8_t* bytes, CFIndex length, CFAllocatorRef) {
  if (length < 0 || (bytes == nullptr && length > 0)) return nullptr;
  auto* d = cf_new<CFDataObject>(&data_class);
  d->bytes = bytes;
  d->length = length;
  d->sensitive = false;
  return d;
}

CFIndex CFDataGetLength(CFDataRef data) { return data ? data->length : 0; }
const uint8_t* CFDataGetBytePtr(CFDataRef data) { return data ? data->bytes : nullptr; }

CFTypeID CFStringGetTypeID(void) { return kVexaCFTypeString; }

// Accepts ASCII and UTF-8 only and returns null for other encodings. ASCII input is checked byte
// by byte and then takes the UTF-8 path, since it is a subset; malformed UTF-8 also ends in null.
CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const uint8_t* bytes, CFIndex length, CFStringEncoding encoding,
                                    Boolean) {
  if (length < 0 || (bytes == nullptr && length > 0)) return nullptr;
  std::string_view text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
  if (encoding == kCFStringEncodingASCII) {
    for (char c : text)
      if (static_cast<unsigned char>(c) >= 0x80) return nullptr;
  } else if (encoding != kCFStringEncodingUTF8) {
    return nullptr;
  }
  return vexa_cf_string_create(text);
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text, CFStringEncoding encoding) {
  if (text == nullptr) return nullptr;
  return CFStringCreateWithBytes(allocator, reinterpret_cast<const uint8_t*>(text),
                                 static_cast<CFIndex>(strlen(text)), encoding, false);
}

CFIndex CFStringGetLength(CFStringRef string) { return string ? static_cast<CFIndex>(string->utf16.size()) : 0; }

void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer) {
  // Negative values are ruled out before the casts to size_t, where they would turn into huge
  // numbers. In a string of five units, location 2 with length 3 passes, while location 3 with
  // length 3 reaches 6 and leaves the buffer untouched.
  if (string == nullptr || buffer == nullptr || range.location < 0 || range.length < 0 ||
      static_cast<size_t>(range.location) + static_cast<size_t>(range.length) > string->utf16.size())
    return;
  memcpy(buffer, string->utf16.data() + range.location, static_cast<size_t>(range.length) * sizeof(UniChar));
}

Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding) {
  if (string == nullptr || buffer == nullptr || bufferSize <= 0) return false;
  // Equality fails too, because the terminator needs a byte: text of five bytes needs a buffer of
  // at least six. Nothing is truncated; the call fails without writing.
  if (static_cast<size_t>(bufferSize) <= string->utf8.size()) return false;
  if (encoding == kCFStringEncodingASCII) {
    for (char c : string->utf8)
      if (static_cast<unsigned char>(c) >= 0x80) return false;
  } else if (encoding != kCFStringEncodingUTF8) {
    return false;
  }
  memcpy(buffer, string->utf8.c_str(), string->utf8.size() + 1);
  return true;
}

CFTypeID CFArrayGetTypeID(void) { return kVexaCFTypeArray; }

CFArrayRef CFArrayCreate(CFAllocatorRef allocator, const void** values, CFIndex count, const CFArrayCallBacks* cb) {
  if (count < 0 || (values == nullptr && count > 0)) return nullptr;
  CFMutableArrayRef a = CFArrayCreateMutable(allocator, count, cb);
  for (CFIndex i = 0; i < count; ++i) CFArrayAppendValue(a, values[i]);
  return a;
}

CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex capacity, const CFArrayCallBacks*) {
  auto* a = cf_new<CFArrayObject>(&array_class);
  // The capacity only reserves room; the array can grow past it.
  if (capacity > 0) a->values.reserve(static_cast<size_t>(capacity));
  return a;
}

void CFArrayAppendValue(CFMutableArrayRef array, const void* value) {
  if (array == nullptr) return;
  array->values.push_back(CFRetain(value));
}

CFIndex CFArrayGetCount(CFArrayRef array) { return array ? static_cast<CFIndex>(array->values.size()) : 0; }

// The result is borrowed: the array keeps its reference, and a caller that needs the value for
// longer must retain it.
const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index) {
  if (array == nullptr || index < 0 || static_cast<size_t>(index) >= array->values.size()) return nullptr;
  return array->values[static_cast<size_t>(index)];
}

CFTypeID CFDictionaryGetTypeID(void) { return kVexaCFTypeDictionary; }

CFDictionaryRef CFDictionaryCreate(CFAllocatorRef allocator, const void** keys, const void** values, CFIndex count,
                                   const CFDictionaryKeyCallBacks* kcb, const CFDictionaryValueCallBacks* vcb) {
  if (count < 0 || ((keys == nullptr || values == nullptr) && count > 0)) return nullptr;
  CFMutableDictionaryRef d = CFDictionaryCreateMutable(allocator, count, kcb, vcb);
  // Repeated keys collapse, with the last value winning in the first one's position: keys a, b, a
  // with values 1, 2, 3 give a=3, b=2 and a count of 2.
  for (CFIndex i = 0; i < count; ++i) CFDictionarySetValue(d, keys[i], values[i]);
  return d;
}

CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex capacity, const CFDictionaryKeyCallBacks*,
                                                 const CFDictionaryValueCallBacks*) {
  auto* d = cf_new<CFDictionaryObject>(&dictionary_class);
  if (capacity > 0) d->entries.reserve(static_cast<size_t>(capacity));
  return d;
}

void CFDictionarySetValue(CFMutableDictionaryRef dictionary, const void* key, const void* value) {
  if (dictionary == nullptr) return;
  for (auto& entry : dictionary->entries) {
    if (CFEqual(entry.first, key)) {
      // The new value is retained before the old one is released. If both are the same object and
      // the dictionary holds its only reference, the other order would destroy it before it is
      // stored again. The existing key object stays in place.
      CFRetain(value);
      CFRelease(entry.second);
      entry.second = value;
      return;
    }
  }
  dictionary->entries.emplace_back(CFRetain(key), CFRetain(value));
}

// Returns a borrowed value. Null stands for a missing key and also for a null value stored under
// the key.
const void* CFDictionaryGetValue(CFDictionaryRef dictionary, const void* key) {
  if (dictionary == nullptr) return nullptr;
  for (auto& entry : dictionary->entries)
    if (CFEqual(entry.first, key)) return entry.second;
  return nullptr;
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dictionary) {
  return dictionary ? static_cast<CFIndex>(dictionary->entries.size()) : 0;
}

void CFDictionaryApplyFunction(CFDictionaryRef dictionary, CFDictionaryApplierFunction applier, void* context) {
  if (dictionary == nullptr || applier == nullptr) return;
  // The applier must not add entries to this dictionary, since growing the vector would invalidate
  // the loop's iterators.
  for (auto& entry : dictionary->entries) applier(entry.first, entry.second, context);
}

CFTypeID CFNumberGetTypeID(void) { return kVexaCFTypeNumber; }

CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* value) {
  if (value == nullptr) return nullptr;
  int64_t v;
  // The type tells how many bytes to read through value, so it must match the caller's variable.
  // 32-bit values are widened with their sign.
  switch (type) {
    case kCFNumberSInt32Type:
    case kCFNumberIntType: v = *static_cast<const int32_t*>(value); break;
    case kCFNumberSInt64Type:
    case kCFNumberCFIndexType: v = *static_cast<const int64_t*>(value); break;
    default: return nullptr;
  }
  auto* n = cf_new<CFNumberObject>(&number_class);
  n->value = v;
  return n;
}

Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value) {
  if (number == nullptr || value == nullptr) return false;
  switch (type) {
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
      *static_cast<int32_t*>(value) = static_cast<int32_t>(number->value);
      // False reports a value that did not fit, though the truncated bits have been written by
      // then: reading 5000000000 as 32 bits stores 705032704 and returns false.
      return number->value == static_cast<int32_t>(number->value);
    case kCFNumberSInt64Type:
    case kCFNumberCFIndexType:
      *static_cast<int64_t*>(value) = number->value;
      return true;
    default:
      return false;
  }
}

CFTypeID CFBooleanGetTypeID(void) { return kVexaCFTypeBoolean; }
Boolean CFBooleanGetValue(CFBooleanRef boolean) { return boolean != nullptr && boolean->value; }

CFTypeID CFDateGetTypeID(void) { return kVexaCFTypeDate; }

CFDateRef CFDateCreate(CFAllocatorRef, CFAbsoluteTime at) {
  auto* d = cf_new<CFDateObject>(&date_class);
  d->at = at;
  return d;
}

CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef date) { return date ? date->at : 0; }

CFTypeID CFErrorGetTypeID(void) { return kVexaCFTypeError; }

CFErrorRef CFErrorCreate(CFAllocatorRef, CFStringRef domain, CFIndex code, CFDictionaryRef userInfo) {
  // CFErrorCopyDescription reads the domain without a null check, so no error may exist without
  // one.
  if (domain == nullptr) return nullptr;
  auto* e = cf_new<CFErrorObject>(&error_class);
  e->domain = static_cast<CFStringRef>(CFRetain(domain));
  e->code = code;
  e->user_info = static_cast<CFDictionaryRef>(userInfo ? CFRetain(userInfo) : nullptr);
  return e;
}

CFIndex CFErrorGetCode(CFErrorRef error) { return error ? error->code : 0; }
CFStringRef CFErrorGetDomain(CFErrorRef error) { return error ? error->domain : nullptr; }

// Builds the text from the domain and code only and does not consult user_info. The result is a
// new string that the caller releases.
CFStringRef CFErrorCopyDescription(CFErrorRef error) {
  if (error == nullptr) return nullptr;
  std::string text = "The operation couldn't be completed. (" + error->domain->utf8 + " error " +
                     std::to_string(error->code) + ".)";
  return vexa_cf_string_create(text);
}

}  // extern "C"

CFDataRef vexa_cf_data_create_sensitive(const uint8_t* bytes, size_t length) {
  // A length of zero passes CFDataCreate's checks whatever the pointer is and gives an empty
  // object to fill below.
  auto* d = static_cast<CFDataObject*>(const_cast<CFDataObject*>(CFDataCreate(nullptr, bytes, 0)));
  d->owned.assign(bytes, bytes + length);
  // Filling owned may have allocated new storage, so the pointer taken by CFDataCreate no longer
  // holds.
  d->bytes = d->owned.data();
  d->length = static_cast<CFIndex>(length);
  d->sensitive = true;
  return d;
}

CFStringRef vexa_cf_string_create(std::string_view utf8) {
  std::u16string utf16;
  // Decoding comes before allocation, so malformed text returns null without creating an object.
  if (!utf8_to_utf16(utf8, utf16)) return nullptr;
  auto* s = cf_new<CFStringObject>(&string_class);
  s->utf8.assign(utf8);
  s->utf16 = std::move(utf16);
  return s;
}

CFStringRef vexa_cf_constant_string(const char* text) {
  static std::mutex lock;
  // The table and its strings are never freed, so the handles stay usable even while static
  // objects are being destroyed at exit.
  static auto* table = new std::unordered_map<std::string, CFStringObject*>();
  std::lock_guard guard(lock);
  // Keyed by the text's contents, not its address, so equal literals from different places share
  // one object. The lock covers both lookup and filling, so no other thread can see the null
  // placeholder.
  auto [it, inserted] = table->try_emplace(text, nullptr);
  if (inserted) {
    // The count of -1 makes CFRetain and CFRelease leave the string alone.
    auto* s = new CFStringObject{{&string_class, {-1}}, text, {}};
    utf8_to_utf16(s->utf8, s->utf16);
    it->second = s;
  }
  return it->second;
}

// The view points into the string object, so it must not be used after the string's last release.
std::string_view vexa_cf_string_view(CFStringRef string) {
  return string ? std::string_view(string->utf8) : std::string_view();
}

int64_t vexa_cf_dictionary_get_int(CFDictionaryRef dictionary, CFStringRef key, int64_t fallback) {
  auto* n = cf_cast<CFNumberObject>(CFDictionaryGetValue(dictionary, key), kVexaCFTypeNumber);
  return n ? n->value : fallback;
}
