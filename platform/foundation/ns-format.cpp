// The format engine of NSString and NSLog: the C library formats each
// conversion on its own, "%@" inserts an object's description. Every
// argument is fetched with the type its conversion names, so the argument
// list is walked exactly as printf would walk it.
#include "platform/foundation/foundation-internal.h"
#include "platform/foundation-string.h"

#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <string>

namespace {

enum class Length { kNone, kChar, kShort, kLong, kLongLong, kLongDouble, kSize, kPtrdiff, kIntmax };

// Appends what snprintf makes of one conversion `directive` (NUL-terminated) and its value.
template <class T>
void append_one(std::string& out, const char* directive, T value) {
  char small[256];
  int n = snprintf(small, sizeof small, directive, value);
  if (n < 0)
    return;
  if (static_cast<size_t>(n) < sizeof small) {
    out.append(small, static_cast<size_t>(n));
    return;
  }
  std::string large(static_cast<size_t>(n) + 1, '\0');
  snprintf(large.data(), large.size(), directive, value);
  out.append(large.data(), static_cast<size_t>(n));
}

// Pads `text` to the field width (left-justified with '-'), cut to the precision first.
void append_padded(std::string& out, std::string text, bool left, long width, long precision) {
  if (precision >= 0 && text.size() > static_cast<size_t>(precision))
    text.resize(static_cast<size_t>(precision));
  size_t pad = width > 0 && static_cast<size_t>(width) > text.size() ? static_cast<size_t>(width) - text.size() : 0;
  if (!left)
    out.append(pad, ' ');
  out += text;
  if (left)
    out.append(pad, ' ');
}

}  // namespace

std::string vexa_ns_format(const char* format, va_list arguments) {
  std::string out;
  if (!format)
    return out;
  va_list ap;
  va_copy(ap, arguments);
  const char* p = format;
  while (*p) {
    if (*p != '%') {
      const char* next = strchr(p, '%');
      size_t n = next ? static_cast<size_t>(next - p) : strlen(p);
      out.append(p, n);
      p += n;
      continue;
    }
    const char* start = p++;
    // The conversion as the C library gets it: flags, width and precision
    // with '*' replaced by the values taken from the arguments.
    std::string directive = "%";
    bool left = false;
    while (*p && strchr("-+ #0'", *p)) {
      left = left || *p == '-';
      directive += *p++;
    }
    long width = -1, precision = -1;
    if (*p == '*') {
      int value = va_arg(ap, int);
      if (value < 0)
        left = true;
      width = value < 0 ? -static_cast<long>(value) : value;
      directive += std::to_string(value);
      ++p;
    } else {
      const char* digits = p;
      while (*p >= '0' && *p <= '9')
        directive += *p++;
      if (p != digits)
        width = strtol(digits, nullptr, 10);
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        int value = va_arg(ap, int);
        ++p;
        if (value >= 0) {  // a negative precision is as if none was given
          precision = value;
          directive += '.';
          directive += std::to_string(value);
        }
      } else {
        const char* digits = p;
        while (*p >= '0' && *p <= '9')
          ++p;
        precision = p != digits ? strtol(digits, nullptr, 10) : 0;
        directive += '.';
        directive += std::to_string(precision);
      }
    }
    Length length = Length::kNone;
    if (p[0] == 'h' && p[1] == 'h') {
      length = Length::kChar, p += 2, directive += "hh";
    } else if (*p == 'h') {
      length = Length::kShort, ++p, directive += "h";
    } else if (p[0] == 'l' && p[1] == 'l') {
      length = Length::kLongLong, p += 2, directive += "ll";
    } else if (*p == 'l') {
      length = Length::kLong, ++p, directive += "l";
    } else if (*p == 'q') {
      length = Length::kLongLong, ++p, directive += "ll";
    } else if (*p == 'L') {
      length = Length::kLongDouble, ++p, directive += "L";
    } else if (*p == 'z') {
      length = Length::kSize, ++p, directive += "z";
    } else if (*p == 't') {
      length = Length::kPtrdiff, ++p, directive += "t";
    } else if (*p == 'j') {
      length = Length::kIntmax, ++p, directive += "j";
    }
    char conversion = *p;
    if (conversion == '\0') {
      out.append(start);  // an unfinished conversion is written as it stands
      break;
    }
    ++p;
    directive += conversion;
    switch (conversion) {
      case '%':
        out += '%';
        break;
      case '@': {
        id object = va_arg(ap, id);
        append_padded(out, object ? foundation::description_of(object) : "(null)", left, width, precision);
        break;
      }
      case 'd':
      case 'i':
        switch (length) {
          case Length::kLong: append_one(out, directive.c_str(), va_arg(ap, long)); break;
          case Length::kLongLong: append_one(out, directive.c_str(), va_arg(ap, long long)); break;
          case Length::kSize: append_one(out, directive.c_str(), va_arg(ap, ptrdiff_t)); break;
          case Length::kPtrdiff: append_one(out, directive.c_str(), va_arg(ap, ptrdiff_t)); break;
          case Length::kIntmax: append_one(out, directive.c_str(), va_arg(ap, intmax_t)); break;
          default: append_one(out, directive.c_str(), va_arg(ap, int)); break;
        }
        break;
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        switch (length) {
          case Length::kLong: append_one(out, directive.c_str(), va_arg(ap, unsigned long)); break;
          case Length::kLongLong: append_one(out, directive.c_str(), va_arg(ap, unsigned long long)); break;
          case Length::kSize: append_one(out, directive.c_str(), va_arg(ap, size_t)); break;
          case Length::kPtrdiff: append_one(out, directive.c_str(), va_arg(ap, size_t)); break;
          case Length::kIntmax: append_one(out, directive.c_str(), va_arg(ap, uintmax_t)); break;
          default: append_one(out, directive.c_str(), va_arg(ap, unsigned int)); break;
        }
        break;
      case 'c':
        append_one(out, directive.c_str(), va_arg(ap, int));
        break;
      case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        if (length == Length::kLongDouble)
          append_one(out, directive.c_str(), va_arg(ap, long double));
        else
          append_one(out, directive.c_str(), va_arg(ap, double));
        break;
      case 's': {
        if (length == Length::kLong) {  // a wide-character text
          const wchar_t* wide = va_arg(ap, const wchar_t*);
          append_one(out, directive.c_str(), wide ? wide : L"(null)");
          break;
        }
        const char* text = va_arg(ap, const char*);
        append_one(out, directive.c_str(), text ? text : "(null)");
        break;
      }
      case 'p':
        append_one(out, directive.c_str(), va_arg(ap, void*));
        break;
      case 'C': {  // one UTF-16 code unit
        char16_t unit = static_cast<char16_t>(va_arg(ap, int));
        append_padded(out, ns_to_utf8(std::u16string_view(&unit, 1)), left, width, -1);
        break;
      }
      case 'S': {  // a zero-terminated UTF-16 text
        const char16_t* text = va_arg(ap, const char16_t*);
        std::u16string_view view = text ? std::u16string_view(text) : std::u16string_view(u"(null)");
        append_padded(out, ns_to_utf8(view), left, width, -1);
        break;
      }
      case 'n':
        // Writing through an argument is refused: a format must not store into memory.
        (void)va_arg(ap, void*);
        break;
      default:
        out.append(start, static_cast<size_t>(p - start));  // not a conversion: written as it stands
        break;
    }
  }
  va_end(ap);
  return out;
}
