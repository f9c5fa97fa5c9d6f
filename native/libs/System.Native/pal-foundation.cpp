// The calls that go through Foundation: the log, autorelease pools and the
// iOS-support version, over the stand-ins in platform/.
//
// A log text of up to 4096 bytes of UTF-16 is logged as one message. A longer
// one is logged as UTF-8 in pieces of at most 4096 bytes, each cut just
// before the last line feed that keeps it within the limit (the line feed
// starts the next piece), or at 4096 bytes when there is none; the log
// system cuts longer messages itself, and pieces cut at line feeds keep
// lines whole.

#include <string>

#include "native/libs/System.Native/pal-services.h"
#include "platform/autorelease-pool.h"
#include "platform/foundation-log.h"

namespace {

constexpr size_t kLogPiece = 4096;
constexpr char32_t kReplacement = 0xFFFD;

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 (little-endian, as the host stores it) to UTF-8. A lone surrogate
// becomes U+FFFD when `replace` is set, else the conversion fails.
bool utf16_to_utf8(const uint16_t* text, size_t units, bool replace, std::string& out) {
  for (size_t i = 0; i < units; i++) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      i++;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      if (!replace)
        return false;
      c = kReplacement;
    }
    append_utf8(out, c);
  }
  return true;
}

// The length of the next piece of `remaining` bytes starting at `text`.
size_t next_piece(const char* text, size_t remaining) {
  if (remaining < kLogPiece)
    return remaining;
  for (size_t i = kLogPiece < remaining ? kLogPiece : remaining - 1; i >= 1; i--)
    if (text[i] == '\n')
      return i;
  return kLogPiece;
}

}  // namespace

PALEXPORT void SystemNative_Log(const uint16_t* message, int32_t byteLength) {
  if (message == nullptr || byteLength < 0)
    return;
  size_t units = static_cast<size_t>(byteLength) / sizeof(uint16_t);
  std::string text;
  if (static_cast<size_t>(byteLength) <= kLogPiece) {
    utf16_to_utf8(message, units, true, text);
    vexa_foundation_log(text.data(), text.size());
    return;
  }
  if (!utf16_to_utf8(message, units, false, text))
    return;
  for (size_t at = 0; at < text.size();) {
    size_t piece = next_piece(text.data() + at, text.size() - at);
    vexa_foundation_log(text.data() + at, piece);
    at += piece;
  }
}

// The pool belongs to the calling thread and is drained there.
PALEXPORT void* SystemNative_CreateAutoreleasePool(void) {
  if (!vexa_foundation_is_multithreaded())
    vexa_foundation_become_multithreaded();
  return vexa_autorelease_pool_push();
}

PALEXPORT void SystemNative_DrainAutoreleasePool(void* pool) {
  vexa_autorelease_pool_drain(static_cast<VexaAutoreleasePool*>(pool));
}

// This host has no iOS-support layer and no system version file to name one.
PALEXPORT char* SystemNative_iOSSupportVersion(void) { return nullptr; }
