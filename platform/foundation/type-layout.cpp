// Type layouts from encodings (see type-layout.h). Nesting is bounded so that
// a hostile encoding cannot exhaust the stack.
#include "platform/foundation/type-layout.h"

#include <string.h>

namespace {

// Reads one type from the front of an encoding by recursive descent, hands back its size and
// alignment through pointers and returns where it stopped. Pointers, arrays, structures and unions
// call the parser again for what they contain, and a null from an inner level is passed up. The
// outputs may have been written even when the result is null, so a caller must look at the result
// first. Levels count from 0, and a type nested more than 64 levels down is refused.
constexpr int kMaxDepth = 64;

// align must not be 0. For example, 9 rounded up to 8 gives 16.
size_t round_up(size_t value, size_t align) { return (value + align - 1) / align * align; }

const char* layout(const char* p, size_t* size, size_t* align, int depth) {
  if (!p || depth > kMaxDepth)
    return nullptr;
  // strchr also finds the terminator, so the test of *p is what stops the loop at the end of the
  // text.
  while (*p && strchr("rnNoORVA", *p))
    ++p;
  // void gets alignment 1 instead of 0 because round_up divides by it.
  auto scalar = [&](size_t bytes) {
    *size = bytes;
    *align = bytes == 0 ? 1 : bytes;
    return p + 1;
  };
  switch (*p) {
    case 'c': case 'C': case 'B': return scalar(1);
    case 's': case 'S': return scalar(2);
    case 'i': case 'I': case 'l': case 'L': case 'f': return scalar(4);
    case 'q': case 'Q': case 'd': case '*': case '#': case ':': return scalar(8);
    case 'D': return scalar(16);
    case 'v': return scalar(0);
    case '?': return scalar(8);  // an unknown type behind a pointer: a function
    case '@': {
      const char* end = scalar(8);
      if (*end == '?')
        return end + 1;  // a block
      // Among named members the quoted text may be the next member's name instead of a class name.
      // Names are skipped either way, so the layout comes out the same.
      if (*end == '"') {
        const char* close = strchr(end + 1, '"');
        return close ? close + 1 : nullptr;
      }
      return end;
    }
    case '^': {
      size_t ignored_size, ignored_align;
      const char* end = layout(p + 1, &ignored_size, &ignored_align, depth + 1);
      *size = *align = 8;
      return end;
    }
    case 'b': {  // a bit field: its bits in whole bytes
      const char* q = p + 1;
      size_t bits = 0;
      // The bound keeps bits from overflowing: "b99999" stops at 9999, which the range test then
      // rejects.
      while (*q >= '0' && *q <= '9' && bits < 1024)
        bits = bits * 10 + static_cast<size_t>(*q++ - '0');
      if (q == p + 1 || bits == 0 || bits > 64)
        return nullptr;
      *size = *align = bits <= 8 ? 1 : bits <= 16 ? 2 : bits <= 32 ? 4 : 8;
      return q;
    }
    case '[': {
      const char* q = p + 1;
      size_t count = 0;
      while (*q >= '0' && *q <= '9') {
        count = count * 10 + static_cast<size_t>(*q++ - '0');
        if (count > (size_t{1} << 32))
          return nullptr;
      }
      size_t element_size, element_align;
      q = layout(q, &element_size, &element_align, depth + 1);
      // The limit is tested by division, before the multiplication could overflow. "[12i]" gives
      // 48 bytes with alignment 4.
      if (!q || *q != ']' || (element_size != 0 && count > (size_t{1} << 40) / element_size))
        return nullptr;
      *size = count * element_size;
      *align = element_align;
      return q + 1;
    }
    case '{':
    case '(': {
      const bool is_union = *p == '(';
      const char close = is_union ? ')' : '}';
      const char* q = p + 1;
      while (*q && *q != '=' && *q != close && *q != '{' && *q != '(')
        ++q;
      if (*q != '=')
        return nullptr;  // a structure without its members has no layout
      ++q;
      size_t total = 0, max_align = 1;
      while (*q && *q != close) {
        if (*q == '"') {  // a member name
          const char* name_end = strchr(q + 1, '"');
          if (!name_end)
            return nullptr;
          q = name_end + 1;
          continue;
        }
        size_t member_size, member_align;
        q = layout(q, &member_size, &member_align, depth + 1);
        if (!q)
          return nullptr;
        max_align = member_align > max_align ? member_align : max_align;
        // In "{S=cq}" the c ends at 1, the q is moved up to 8 and the total is 16. A union keeps
        // its largest member instead.
        total = is_union ? (member_size > total ? member_size : total) : round_up(total, member_align) + member_size;
      }
      if (*q != close)
        return nullptr;
      *size = round_up(total, max_align);
      *align = max_align;
      return q + 1;
    }
    default:
      return nullptr;
  }
}

}  // namespace

// Text after the type is not an error here; value_with_bytes checks for it itself.
const char* vexa_ns_type_layout(const char* type, size_t* size, size_t* align) {
  return layout(type, size, align, 0);
}
