// The bridge's output (see bridge-log.h). Messages are formatted here and
// handed to the Foundation log call one message at a time; nothing is kept
// between calls, so every function may run on any thread.
#include "runtime/bridge/bridge-log.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "eglib/glib.h"
#include "platform/foundation-log.h"
#include "platform/foundation-string.h"

// Bridge initialisation installs the handlers into the runtime's logger as
// they are.
static_assert(std::is_same_v<decltype(&tavrine_log_handler), VexaLogCallback>);
static_assert(std::is_same_v<decltype(&tavrine_print_handler), VexaPrintCallback>);

namespace {

// The longest text tavrine_log writes as one message, in bytes.
constexpr size_t kLogPieceBytes = 4096;

char* format_message(const char* format, va_list args) TAVRINE_PRINTF(1, 0);
char* format_message(const char* format, va_list args) {
  char* text = nullptr;
  if (vasprintf(&text, format, args) < 0)
    return nullptr;
  return text;
}

void log_text(std::string_view text) { vexa_foundation_log(text.data(), text.size()); }

// Writes a long UTF-8 text in pieces of at most kLogPieceBytes bytes. A piece
// ends before the last newline that falls within its reach (or at the end of
// the text), so the newline starts the next piece; without one it is cut at
// full length.
void log_in_pieces(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t reach = std::min(text.size() - start, kLogPieceBytes);
    size_t length = reach;
    for (size_t j = reach; j >= 1; --j) {
      size_t after = start + j;
      if (after == text.size() || text[after] == '\n') {
        length = j;
        break;
      }
    }
    log_text(text.substr(start, length));
    start += length;
  }
}

}  // namespace

extern "C" void tavrine_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char* text = format_message(format, args);
  va_end(args);
  if (text == nullptr)
    return;
  log_text(text);
  free(text);
}

extern "C" void tavrine_assertion_message(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char* text = format_message(format, args);
  va_end(args);
  if (text != nullptr) {
    tavrine_printf("Brellicor.MacCatalyst: %s", text);
    free(text);
  }
  abort();
}

extern "C" void tavrine_log_handler(const char*, const char* log_level, const char* message, int32_t fatal, void*) {
  tavrine_printf("%s: %s", log_level, message);
  if (fatal)
    abort();
}

extern "C" void tavrine_print_handler(const char* text, int32_t) { tavrine_printf("%s", text); }

extern "C" void tavrine_log(const char16_t* text) {
  size_t units = 0;
  while (text[units] != 0)
    ++units;
  std::string utf8 = ns_to_utf8(std::u16string_view(text, units));
  if (units * 2 <= kLogPieceBytes)
    log_text(utf8);
  else
    log_in_pieces(utf8);
}

extern "C" char* tavrine_strdup_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char* text = format_message(format, args);
  va_end(args);
  return text;
}

extern "C" void tavrine_free(void* ptr) {
  if (ptr != nullptr)
    free(ptr);
}

extern "C" void* tavrine_calloc(size_t size) { return calloc(size, 1); }

extern "C" void tavrine_install_nsautoreleasepool_hooks(void) {}
