// Reads back a binary protocol file: the header entry, then entries of
// type, worker byte and a payload whose size the type fixes. The sizes are
// this decoder's own table, kept apart from the writers so that a writer
// that packs a wrong width shows up as a decoding error.
#pragma once

#include <stdint.h>
#include <string.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace protocol_test {

struct Entry {
  int type;
  int worker;  // -1 for the header
  std::vector<uint8_t> payload;

  template <typename T>
  T field(size_t offset) const {
    T v{};
    if (offset + sizeof(T) <= payload.size()) memcpy(&v, payload.data() + offset, sizeof(T));
    return v;
  }
};

inline int payload_size(int type) {
  switch (type) {
    case 0: return 16;
    case 1: return 8;
    case 2: return 24;
    case 3: case 4: case 5: return 0;
    case 6: case 7: return 8;
    case 8: return 20;
    case 9: case 10: return 44;
    case 11: return 12;
    case 34: return 16;
    case 35: case 36: case 37: return 8;
    case 38: return 40;
    case 42: return 24;
    case 43: return 0;
    case 59: case 60: return 8;
    case 61: return 20;
    case 62: return 24;
    case 63: return 36;
    case 64: return 24;
    default: return -1;
  }
}

inline std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Decoded {
  std::vector<Entry> entries;
  std::string error;  // empty when every byte decoded
};

inline Decoded decode(const std::vector<uint8_t>& bytes) {
  Decoded out;
  size_t at = 0;
  while (at < bytes.size()) {
    int type = bytes[at];
    int size = payload_size(type);
    if (size < 0) {
      out.error = "unknown type " + std::to_string(type) + " at " + std::to_string(at);
      return out;
    }
    bool header = type == 61;
    size_t start = at + 1 + (header ? 0 : 1);
    if (start + (size_t)size > bytes.size()) {
      out.error = "truncated entry at " + std::to_string(at);
      return out;
    }
    Entry e{type, header ? -1 : bytes[at + 1], {bytes.begin() + (long)start, bytes.begin() + (long)(start + size)}};
    out.entries.push_back(std::move(e));
    at = start + (size_t)size;
  }
  return out;
}

inline Decoded decode_file(const std::string& path) { return decode(read_file(path)); }

}  // namespace protocol_test
