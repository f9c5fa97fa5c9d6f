// Bounded method-body reader (ECMA-335 II.25.4): every read is checked against
// the bytes the image's section holds from the body's RVA on.
#include "tools/metadump/method-body-reader.h"

#include <string.h>

namespace metadump {

namespace {

// Decodes a method body straight from the image's bytes into a MethodBody. read_method_body maps
// the RVA, takes the tiny or the fat path by the low two bits of the first byte, and for a fat
// body goes on through the data sections behind the code. Each length is compared with the bytes
// available before the data it covers is read. The code pointer leads into the image, so the image
// has to stay open while the body is in use.
uint32_t rd32(const uint8_t* p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
uint16_t rd16(const uint8_t* p) {
  return (uint16_t)(p[0] | (p[1] << 8));
}

}  // namespace

// If the RVA cannot be mapped, `body` is left as it was; on later failures it may be partly
// filled, so it is only meaningful after true.
bool read_method_body(VexaImage* image, uint32_t rva, MethodBody* body, std::string* error) {
  uint32_t available = 0;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(vexa_image_rva_map_bounded(image, rva, &available));
  char buf[160];
  if (!p || available == 0) {
    snprintf(buf, sizeof buf, "RVA 0x%x lies in no section", rva);
    *error = buf;
    return false;
  }
  *body = MethodBody{};
  uint8_t first = p[0];
  // A tiny header is one byte with the code size in its upper six bits: 0x0A is a tiny body of 2
  // bytes, 3 with the header. It has no locals or clauses, and its stack limit is fixed at 8.
  if ((first & 3) == 2) {
    uint32_t size = first >> 2;
    if (1 + (uint64_t)size > available) {
      *error = "tiny body runs past its section";
      return false;
    }
    body->header.code = p + 1;
    body->header.code_size = size;
    body->header.max_stack = 8;
    return true;
  }
  if ((first & 3) != 3) {
    snprintf(buf, sizeof buf, "invalid method header byte 0x%02x", first);
    *error = buf;
    return false;
  }
  if (available < 12) {
    *error = "fat header runs past its section";
    return false;
  }
  uint16_t flags = rd16(p);
  body->header.max_stack = rd16(p + 2) & 0x7FFF;
  uint32_t code_size = rd32(p + 4);
  body->local_var_sig_token = rd32(p + 8);
  body->header.init_locals = (flags & 0x10) != 0;
  // Added in 64 bits, since a code size near 4 GB would wrap past the limit in 32.
  if (12 + (uint64_t)code_size > available) {
    *error = "code runs past its section";
    return false;
  }
  body->header.code = p + 12;
  body->header.code_size = code_size;
  uint32_t tok = body->local_var_sig_token;
  // Token 0 means no locals. Any other has to name an existing StandAloneSig row, counted from 1.
  if (tok && ((tok >> 24) != VEXA_TABLE_STANDALONESIG || (tok & 0xFFFFFF) == 0 ||
              (tok & 0xFFFFFF) > vexa_image_get_table_rows(image, VEXA_TABLE_STANDALONESIG))) {
    snprintf(buf, sizeof buf, "Invalid method header local vars signature token 0x%08x", tok);
    *error = buf;
    return false;
  }
  uint64_t pos = 12 + (uint64_t)code_size;
  bool more = (flags & 0x08) != 0;
  while (more) {
    // Sections start on a multiple of 4 from the start of the body: 5 bytes of code end at 17, so
    // the section starts at 20.
    pos = (pos + 3) & ~3ull;
    if (pos + 4 > available) {
      *error = "data section header runs past its section";
      return false;
    }
    uint8_t kind = p[pos];
    bool fat = (kind & 0x40) != 0;
    uint32_t size = fat ? (uint32_t)p[pos + 1] | ((uint32_t)p[pos + 2] << 8) | ((uint32_t)p[pos + 3] << 16) : p[pos + 1];
    // The size includes the section's own 4-byte header. Requiring at least 4 also makes each
    // round move forward, so the loop ends.
    if (size < 4 || pos + size > available) {
      *error = "data section runs past its section";
      return false;
    }
    if (kind & 0x01) {
      uint32_t clause_size = fat ? 24 : 12;
      // The division ignores the 4 header bytes, and the test below accounts for them. A small
      // section of 16 bytes gives 1 clause, needing 4 + 12; one of 12 also gives 1 but is refused.
      // Sections of other kinds are stepped over.
      uint32_t count = size / clause_size;
      const uint8_t* c = p + pos + 4;
      if (4 + (uint64_t)count * clause_size > size) {
        *error = "exception clauses run past their section";
        return false;
      }
      for (uint32_t i = 0; i < count; i++, c += clause_size) {
        VexaExceptionClause clause{};
        if (fat) {
          clause.flags = rd32(c);
          clause.try_offset = rd32(c + 4);
          clause.try_len = rd32(c + 8);
          clause.handler_offset = rd32(c + 12);
          clause.handler_len = rd32(c + 16);
          clause.data.filter_offset = rd32(c + 20);
        } else {
          clause.flags = rd16(c);
          clause.try_offset = rd16(c + 2);
          clause.try_len = c[4];
          clause.handler_offset = rd16(c + 5);
          clause.handler_len = c[7];
          clause.data.filter_offset = rd32(c + 8);
        }
        if ((uint64_t)clause.try_offset + clause.try_len > code_size ||
            (uint64_t)clause.handler_offset + clause.handler_len > code_size ||
            (clause.flags == VEXA_EXCEPTION_CLAUSE_FILTER && clause.data.filter_offset >= code_size)) {
          snprintf(buf, sizeof buf, "exception clause %u lies outside the code", i);
          *error = buf;
          return false;
        }
        body->clauses.push_back(clause);
      }
    }
    more = (kind & 0x80) != 0;
    pos += size;
  }
  body->header.num_clauses = (uint32_t)body->clauses.size() & 0x7FFF;
  // Set only after the last clause is added, because a growing vector moves its elements.
  body->header.clauses = body->clauses.data();
  return true;
}

}  // namespace metadump
