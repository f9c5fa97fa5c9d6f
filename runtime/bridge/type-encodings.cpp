// Objective-C type encodings (see type-encodings.h).
//
// Every walker here takes a Failure record instead of stopping at once, so
// that the frame length can measure an arbitrary method's encoding and fall
// back when it meets a character the bridge does not know; the exported
// sizing and stepping functions turn a failure into the bridge's assertion
// message. A failure keeps the first message and the encoding from the
// offending character on.
#include "runtime/bridge/type-encodings.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "runtime/bridge/bridge-log.h"

namespace {

constexpr const char* kUnhandled = "Unhandled type encoding: %s";
constexpr const char* kUnsupported = "Unsupported type encoding: %s";
constexpr const char* kUnsupportedStruct = "Unsupported struct type: %s";
constexpr const char* kUnsupportedUnion = "Unsupported union type: %s";

struct Failure {
  const char* format = nullptr;
  const char* at = nullptr;

  bool failed() const { return format != nullptr; }
  void set(const char* message, const char* position) {
    if (format == nullptr) {
      format = message;
      at = position;
    }
  }
};

// Runs a walker; its failure stops the process with the walker's message.
template <typename Walk>
auto or_stop(Walk walk) {
  Failure failure;
  auto result = walk(failure);
  if (failure.failed())
    tavrine_assertion_message(failure.format, failure.at);
  return result;
}

bool is_qualifier(char c) { return c != 0 && strchr("rnNoORV", c) != nullptr; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Saturates instead of wrapping, so that an absurd size stays absurd.
size_t round_up_8(size_t n) { return n > SIZE_MAX - 7 ? SIZE_MAX & ~size_t{7} : (n + 7) & ~size_t{7}; }

// Reads decimal digits; a count too large for size_t saturates, which the
// size arithmetic then refuses.
const char* read_count(const char* p, size_t* count) {
  size_t value = 0;
  for (; is_digit(*p); ++p) {
    if (value > (SIZE_MAX - 9) / 10)
      value = SIZE_MAX;
    else
      value = value * 10 + static_cast<size_t>(*p - '0');
  }
  *count = value;
  return p;
}

const char* skip_digits(const char* p) {
  while (is_digit(*p))
    ++p;
  return p;
}

// The end of an aggregate's name: its '=', its closing character, or the end
// of the string.
const char* skip_aggregate_name(const char* p, char close) {
  while (*p != 0 && *p != '=' && *p != close)
    ++p;
  return p;
}

bool is_one_character_type(char c) { return c != 0 && strchr("#*:?BCILQScdfilqsv", c) != nullptr; }

const char* skip_type(const char* p, Failure& failure);

// Steps over the members of an aggregate from just after its '=' up to and
// past `close`.
const char* skip_members(const char* open, const char* p, char close, Failure& failure) {
  while (*p != 0 && *p != close) {
    p = skip_type(p, failure);
    if (failure.failed())
      return p;
  }
  if (*p != close) {
    failure.set(close == '}' ? kUnsupportedStruct : kUnsupportedUnion, open);
    return p;
  }
  return p + 1;
}

// An object type: '@', a quoted class name, or a block ('@?') with its
// optional signature in angle brackets.
const char* skip_object(const char* p, Failure& failure) {
  ++p;
  if (*p == '"') {
    const char* close = strchr(p + 1, '"');
    return close != nullptr ? close + 1 : p + strlen(p);
  }
  if (*p == '?') {
    ++p;
    if (*p == '<') {
      ++p;
      while (*p != 0 && *p != '>') {
        p = skip_type(p, failure);
        if (failure.failed())
          return p;
      }
      if (*p == '>')
        ++p;
    }
  }
  return p;
}

const char* skip_type(const char* p, Failure& failure) {
  switch (*p) {
  case '^':
    ++p;
    return *p == 0 ? p : skip_type(p, failure);
  case '{':
  case '(': {
    char close = *p == '{' ? '}' : ')';
    const char* name_end = skip_aggregate_name(p + 1, close);
    return skip_members(p, *name_end == '=' ? name_end + 1 : name_end, close, failure);
  }
  case '[': {
    const char* q = skip_type(skip_digits(p + 1), failure);
    if (failure.failed())
      return q;
    if (*q != ']') {
      failure.set(kUnsupported, q);
      return q;
    }
    return q + 1;
  }
  case 'b':
    return skip_digits(p + 1);
  case '@':
    return skip_object(p, failure);
  case '!':
  case '%':
  case ')':
  case ']':
  case 'r':
  case '}':
    failure.set(kUnhandled, p);
    return p;
  default:
    if (is_one_character_type(*p))
      return p + 1;
    failure.set(kUnsupported, p);
    return p;
  }
}

size_t type_size(const char* p, Failure& failure);

// Sum (structures) or largest (unions) of the members' sizes, each raised to
// a multiple of 8.
size_t aggregate_size(const char* p, Failure& failure) {
  char close = *p == '{' ? '}' : ')';
  const char* message = close == '}' ? kUnsupportedStruct : kUnsupportedUnion;
  const char* q = skip_aggregate_name(p + 1, close);
  if (*q != '=') {
    failure.set(message, p);
    return 0;
  }
  ++q;
  size_t total = 0;
  while (*q != 0 && *q != close) {
    size_t member = round_up_8(type_size(q, failure));
    if (failure.failed())
      return 0;
    if (close == '}') {
      if (__builtin_add_overflow(total, member, &total)) {
        failure.set(message, p);
        return 0;
      }
    } else {
      total = std::max(total, member);
    }
    q = skip_type(q, failure);
    if (failure.failed())
      return 0;
  }
  if (*q != close) {
    failure.set(message, p);
    return 0;
  }
  return total;
}

size_t type_size(const char* p, Failure& failure) {
  while (is_qualifier(*p))
    ++p;
  if (int primitive = tavrine_get_primitive_size(*p); primitive != 0)
    return static_cast<size_t>(primitive);
  switch (*p) {
  case 'v':
    return 0;
  case '[': {
    size_t count = 0;
    const char* element = read_count(p + 1, &count);
    size_t element_size = round_up_8(type_size(element, failure));
    size_t total = 0;
    if (!failure.failed() && __builtin_mul_overflow(count, element_size, &total))
      failure.set(kUnsupported, p);
    return failure.failed() ? 0 : total;
  }
  case 'b': {
    size_t bits = 0;
    read_count(p + 1, &bits);
    return bits / 8 + (bits % 8 != 0 ? 1 : 0);
  }
  case '{':
  case '(':
    return aggregate_size(p, failure);
  case '?':
  case '!':
  case '%':
    failure.set(kUnhandled, p);
    return 0;
  default:
    failure.set(kUnsupported, p);
    return 0;
  }
}

// Characters through the closing character that balances the opening one
// (only the same kind of bracket nests). Unbalanced: a message on standard
// error, and the length runs to the end of the string.
int32_t bracketed_length(const char* p) {
  char open = *p;
  char close = open == '{' ? '}' : open == '(' ? ')' : ']';
  int depth = 0;
  const char* q = p;
  for (; *q != 0; ++q) {
    if (*q == open) {
      ++depth;
    } else if (*q == close && --depth == 0) {
      return static_cast<int32_t>(q + 1 - p);
    }
  }
  fprintf(stderr, "Brellicor.MacCatalyst: Unexpected type encoding, did not find end character '%c' in '%s'.", close,
          p);
  return static_cast<int32_t>(q - p);
}

int32_t object_description_length(const char* p) {
  if (p[1] == '"') {
    const char* close = strchr(p + 2, '"');
    return static_cast<int32_t>(close != nullptr ? close + 1 - p : static_cast<ptrdiff_t>(strlen(p)));
  }
  if (p[1] != '?')
    return 1;
  if (p[2] != '<')
    return 2;
  int depth = 0;
  for (const char* q = p + 2; *q != 0; ++q) {
    if (*q == '<')
      ++depth;
    else if (*q == '>' && --depth == 0)
      return static_cast<int32_t>(q + 1 - p);
  }
  return static_cast<int32_t>(strlen(p));
}

int32_t description_length(const char* p, Failure& failure) {
  if (is_qualifier(*p))
    return 1 + description_length(p + 1, failure);
  int32_t length;
  switch (*p) {
  case '(':
  case '[':
  case '{':
    length = bracketed_length(p);
    break;
  case '@':
    length = object_description_length(p);
    break;
  case '^':
    if (p[1] == 0 || is_digit(p[1]))
      length = 1;
    else
      return 1 + description_length(p + 1, failure);
    break;
  case 'b':
    length = 1;
    break;
  case '!':
  case '%':
    failure.set(kUnhandled, p);
    return 0;
  default:
    if (!is_one_character_type(*p)) {
      failure.set(kUnsupported, p);
      return 0;
    }
    length = 1;
    break;
  }
  return static_cast<int32_t>(skip_digits(p + length) - p);
}

// The frame size a return type description declares: its trailing digits.
uint64_t declared_frame_size(const char* description, int32_t length) {
  const char* end = description + length;
  const char* digits = end;
  while (digits > description && is_digit(digits[-1]))
    --digits;
  uint64_t value = 0;
  for (const char* p = digits; p < end && value <= UINT32_MAX; ++p)
    value = value * 10 + static_cast<uint64_t>(*p - '0');
  return value;
}

size_t saturating_multiply(size_t a, size_t b) {
  size_t product;
  return __builtin_mul_overflow(a, b, &product) ? SIZE_MAX : product;
}

size_t round_up(size_t n, size_t align) {
  if (n > SIZE_MAX - (align - 1))
    return SIZE_MAX;
  return (n + align - 1) / align * align;
}

// Notes which of the first two eightbytes a member at `offset` touches.
void mark_eightbytes(TavrineNaturalLayout* layout, size_t offset, size_t size, bool is_float) {
  if (layout == nullptr || size == 0 || offset >= 16)
    return;
  size_t last = std::min<size_t>((offset + size - 1) / 8, 1);
  for (size_t eightbyte = offset / 8; eightbyte <= last; ++eightbyte)
    (is_float ? layout->float_eightbytes : layout->integer_eightbytes) |= static_cast<uint8_t>(1u << eightbyte);
}

// Steps over a pointee or an object's decoration; what the bridge cannot
// step over runs to the end of the encoding, which is then all pointee.
const char* skip_leniently(const char* p, const char* (*skip)(const char*, Failure&)) {
  Failure failure;
  const char* end = skip(p, failure);
  return failure.failed() ? p + strlen(p) : end;
}

// Walks the type at `p`, placed at `base` within the outermost type, and
// gives its size and alignment; with `marks` set, also marks the eightbytes
// its members touch. An aggregate learns each member's alignment by a walk
// without marks before it marks the member at its offset, so every member is
// walked at most twice per level.
const char* walk_natural(const char* p, size_t base, TavrineNaturalLayout* marks, size_t& size, size_t& align) {
  while (is_qualifier(*p))
    ++p;
  auto scalar = [&](size_t width, bool is_float) {
    mark_eightbytes(marks, base, width, is_float);
    size = align = width;
    return p + 1;
  };
  size = 0;
  align = 1;
  switch (*p) {
  case 'c':
  case 'C':
  case 'B':
    return scalar(1, false);
  case 's':
  case 'S':
    return scalar(2, false);
  case 'i':
  case 'I':
    return scalar(4, false);
  case 'f':
    return scalar(4, true);
  case 'l':
  case 'L':
  case 'q':
  case 'Q':
  case '#':
  case ':':
  case '*':
    return scalar(8, false);
  case 'd':
    return scalar(8, true);
  case '@':
    scalar(8, false);
    return skip_leniently(p, skip_object);
  case '^':
    scalar(8, false);
    return p[1] == 0 ? p + 1 : skip_leniently(p + 1, skip_type);
  case 'b': {
    size_t bits = 0;
    const char* end = read_count(p + 1, &bits);
    size = bits / 8 + (bits % 8 != 0 ? 1 : 0);
    mark_eightbytes(marks, base, size, false);
    return end;
  }
  case '[': {
    size_t count = 0;
    const char* element = read_count(p + 1, &count);
    size_t element_size = 0;
    const char* end = walk_natural(element, 0, nullptr, element_size, align);
    for (size_t i = 0; marks != nullptr && i < count && element_size != 0 && base + i * element_size < 16; ++i) {
      size_t ignored_size, ignored_align;
      walk_natural(element, base + i * element_size, marks, ignored_size, ignored_align);
    }
    size = saturating_multiply(count, element_size);
    return *end == ']' ? end + 1 : end;
  }
  case '{':
  case '(': {
    bool is_struct = *p == '{';
    char close = is_struct ? '}' : ')';
    const char* q = skip_aggregate_name(p + 1, close);
    if (*q == '=')
      ++q;
    size_t end_offset = 0;
    while (*q != 0 && *q != close) {
      size_t member_size = 0, member_align = 1;
      const char* next = walk_natural(q, 0, nullptr, member_size, member_align);
      size_t offset = is_struct ? round_up(end_offset, member_align) : 0;
      if (marks != nullptr)
        walk_natural(q, base + offset, marks, member_size, member_align);
      end_offset = is_struct ? offset + member_size : std::max(end_offset, member_size);
      align = std::max(align, member_align);
      q = next;
    }
    size = round_up(end_offset, align);
    return *q == close ? q + 1 : q;
  }
  default:
    return *p == 0 ? p : p + 1;
  }
}

}  // namespace

TavrineNaturalLayout tavrine_natural_layout(const char* type) {
  TavrineNaturalLayout layout{};
  walk_natural(type, 0, &layout, layout.size, layout.align);
  return layout;
}

extern "C" int tavrine_get_primitive_size(char type) {
  switch (type) {
  case 'c':
  case 'C':
  case 'B':
    return 1;
  case 's':
  case 'S':
    return 2;
  case 'i':
  case 'I':
  case 'f':
    return 4;
  case 'l':
  case 'L':
  case 'q':
  case 'Q':
  case 'd':
  case '@':
  case '#':
  case ':':
  case '*':
  case '^':
    return 8;
  default:
    return 0;
  }
}

extern "C" size_t tavrine_objc_type_size(const char* type) {
  return or_stop([type](Failure& failure) { return type_size(type, failure); });
}

extern "C" const char* objc_skip_type(const char* type) {
  return or_stop([type](Failure& failure) { return skip_type(type, failure); });
}

extern "C" const char* tavrine_skip_encoding_flags(const char* type) {
  while (is_qualifier(*type))
    ++type;
  return type;
}

extern "C" const char* tavrine_skip_type_name(const char* type) {
  const char* equals = strchr(type, '=');
  return equals != nullptr ? equals + 1 : type;
}

extern "C" int32_t get_type_description_length(const char* type) {
  return or_stop([type](Failure& failure) { return description_length(type, failure); });
}

extern "C" bool tavrine_frame_length_from_encoding(const char* types, uint32_t* length) {
  Failure failure;
  int32_t return_length = description_length(types, failure);
  if (failure.failed())
    return false;
  uint64_t declared = declared_frame_size(types, return_length);
  uint64_t arguments = 0;
  for (const char* p = types + return_length; *p != 0;) {
    size_t size = type_size(p, failure);
    int32_t description = failure.failed() ? 0 : description_length(p, failure);
    if (failure.failed())
      return false;
    if (__builtin_add_overflow(arguments, round_up_8(size), &arguments))
      return false;
    p += description;
  }
  uint64_t frame = std::max(declared, arguments) + 128;
  if (frame > UINT32_MAX)
    return false;
  *length = static_cast<uint32_t>(frame);
  return true;
}
