// A compile-time table of strings stored back to back, each NUL-terminated,
// with the 16-bit offset of each: one array of characters and one of offsets
// instead of a pointer (and a relocation) per string. Opcode and metadata
// table names are kept this way.
//
//   constexpr auto names = vexa_packed_strings<kCount, kBytes>([](int i) { return kNames[i]; });
//   names.get(i)
//
// where kBytes = vexa_packed_strings_size(kCount, name_of).
#pragma once

#include <stdint.h>

template <typename NameOf>
constexpr int vexa_packed_strings_size(int count, NameOf name_of) {
  int total = 0;
  for (int i = 0; i < count; i++) {
    for (const char* n = name_of(i); *n; n++)
      total++;
    total++;
  }
  return total;
}

template <int Count, int Bytes>
struct VexaPackedStrings {
  static_assert(Bytes < 65536, "offsets fit in 16 bits");
  char text[Bytes];
  uint16_t offset[Count];
  constexpr const char* get(int i) const { return text + offset[i]; }
};

template <int Count, int Bytes, typename NameOf>
constexpr VexaPackedStrings<Count, Bytes> vexa_packed_strings(NameOf name_of) {
  VexaPackedStrings<Count, Bytes> t{};
  int pos = 0;
  for (int i = 0; i < Count; i++) {
    t.offset[i] = (uint16_t)pos;
    for (const char* n = name_of(i); *n; n++)
      t.text[pos++] = *n;
    t.text[pos++] = '\0';
  }
  return t;
}
