// Method headers (ECMA-335 II.25.4), field data and Constant rows.
//
// A body starts with a tiny header (one byte: format 2 and the code size) or
// a fat one (12 bytes: flags and header size, max stack, code size, locals
// token) followed by the code and, with the more-sections flag, data
// sections aligned to 4 bytes, each holding exception clauses in the small
// (12-byte) or fat (24-byte) layout. The reader checks that the code, every
// section and every clause lie within the bytes the image maps at the body's
// address, that clause and local counts fit their fields, and that a section
// never has a size that would stall the walk; anything else is a bad-image
// error. The result is one heap block holding the header, the local types and
// the clauses, freed with vexa_metadata_free_mh.
#include "metadata/loader/method-body.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/image/image.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/signatures.h"
#include "metadata/loader/type-system.h"
#include "utils/little-endian.h"

namespace {

// Counts the bytes from ptr to the end of the mapped image. The result is 0 for a null image, an
// image with no mapped data or a pointer outside the mapping, and the parsers below turn that 0
// into their failure result, so no caller has to check ptr first.
uint32_t available_from(VexaImage* m, const char* ptr) {
  if (m && m->raw_data && ptr >= m->raw_data && ptr < m->raw_data + m->raw_data_len)
    return (uint32_t)(m->raw_data + m->raw_data_len - ptr);
  return 0;
}

// Accepts a token whose top byte names the StandAloneSig table and whose low 24 bits are an
// existing row. Rows count from 1, so 0x11000003 needs at least three rows and 0x11000000 is
// refused.
bool valid_standalone_sig(VexaImage* m, uint32_t token) {
  uint32_t row = token & 0xFFFFFF;
  return (token >> 24) == VEXA_TABLE_STANDALONESIG && row >= 1 &&
         row <= vexa_image_get_table_rows(m, VEXA_TABLE_STANDALONESIG);
}

// Frees the first n types but not the array that holds them. The count lets a parse that stopped
// half-way release just the entries it had filled.
void free_locals(VexaType** locals, uint32_t n) {
  for (uint32_t i = 0; i < n; i++) vexa_metadata_free_type(locals[i]);
}

// With `resolve` false, catch classes are not looked up and local types not
// parsed (see vexa_metadata_parse_mh_unresolved).
VexaMethodHeader* parse_mh(VexaImage* m, VexaGenericContainer* container, const char* ptr, uint32_t available,
                           bool resolve, VexaError* error) {
  error_init(error);
  const auto* start = reinterpret_cast<const unsigned char*>(ptr);
  if (!ptr || available < 1) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Method body lies outside the image");
    return nullptr;
  }
  // The low two bits of the first byte select the layout: 2 is tiny, 3 is fat. A first byte of
  // 0x2A is tiny with a code size of 0x2A >> 2 = 10, so 11 bytes must be available.
  unsigned format = start[0] & 3;
  if (format == 2) {
    uint32_t size = start[0] >> 2;
    // The sum is done in 64 bits, as is the one for the fat header, because a 32-bit code size
    // near the maximum would otherwise wrap and pass the check.
    if (1 + (uint64_t)size > available) {
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Method body lies outside the image");
      return nullptr;
    }
    auto* mh = static_cast<VexaMethodHeader*>(vexaeg_malloc0(sizeof(VexaMethodHeader)));
    mh->code = start + 1;
    mh->code_size = size;
    // A tiny header has no room for a stack depth, and the standard fixes it at 8. Locals, clauses
    // and the init flag stay zero from the zeroed allocation.
    mh->max_stack = 8;
    mh->is_transient = 1;
    return mh;
  }
  if (format != 3) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid method header format %d", format);
    return nullptr;
  }
  // All 12 header bytes must be present before any of the fields below is read.
  if (available < 12) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Method body lies outside the image");
    return nullptr;
  }
  uint16_t flags = vexa_read16(start);
  uint16_t max_stack = vexa_read16(start + 2);
  uint32_t code_size = vexa_read32(start + 4);
  uint32_t local_token = vexa_read32(start + 8);
  const unsigned char* code = start + 12;
  if (12 + (uint64_t)code_size > available) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Method body lies outside the image");
    return nullptr;
  }
  if (max_stack > 0x7FFF) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid method header max stack %d", max_stack);
    return nullptr;
  }
  // Token 0 means the method has no locals. Checking any other token here, before a clause array
  // exists, lets this path return without cleanup.
  if (local_token && !valid_standalone_sig(m, local_token)) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid method header local vars signature token 0x%08x",
                         local_token);
    return nullptr;
  }

  // Exception sections: the last one read wins.
  VexaExceptionClause* clauses = nullptr;
  uint32_t num_clauses = 0;
  // Captures clauses by reference, so it frees whichever array is current when a later step fails,
  // including a failure while the locals are read. The error must already be set when it is
  // called.
  auto fail = [&]() -> VexaMethodHeader* {
    vexaeg_g_free(clauses);
    return nullptr;
  };
  if (flags & 0x8) {
    // Rounds the end of the code up to a multiple of 4, counted from the start of the header. With
    // 5 code bytes, 12 + 5 = 17 becomes 20.
    uint64_t off = (12 + (uint64_t)code_size + 3) & ~(uint64_t)3;
    for (;;) {
      if (off + 4 > available) {
        vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Method data section lies outside the image");
        return fail();
      }
      const unsigned char* sect = start + off;
      uint8_t kind = sect[0];
      bool fat = kind & 0x40;
      // A fat section keeps its size in the upper three bytes of its first word, hence the shift
      // past the kind byte. A small one has a single size byte, which limits it to 255.
      uint32_t size = fat ? vexa_read32(sect) >> 8 : sect[1];
      // The size includes the 4-byte section header. Requiring at least 4 makes off grow on each
      // turn, so the loop ends even when every section claims a successor.
      if (size < 4 || off + size > available) {
        vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid method data section size %u", size);
        return fail();
      }
      if (kind & 1) {
        uint32_t clause_size = fat ? 24 : 12;
        uint32_t n = size / clause_size;
        // The division ignores the 4 header bytes, so the second test makes sure they fit as well.
        // A small section of 16 bytes gives one clause, since 4 + 12 = 16, while one of 12 bytes
        // also gives n = 1 but needs 16 and is refused.
        if (n > VEXA_MAX_EXCEPTION_CLAUSES || 4 + (uint64_t)n * clause_size > size) {
          vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Too many exception clauses (%u)", n);
          return fail();
        }
        // Drops the array of an earlier section before replacing it. A later section with no
        // clauses therefore leaves the method with none.
        vexaeg_g_free(clauses);
        clauses = n ? static_cast<VexaExceptionClause*>(vexaeg_malloc0(sizeof(VexaExceptionClause) * n)) : nullptr;
        num_clauses = n;
        const unsigned char* c = sect + 4;
        for (uint32_t i = 0; i < n; i++, c += clause_size) {
          VexaExceptionClause* ec = &clauses[i];
          uint32_t last;
          if (fat) {
            ec->flags = vexa_read32(c);
            ec->try_offset = vexa_read32(c + 4);
            ec->try_len = vexa_read32(c + 8);
            ec->handler_offset = vexa_read32(c + 12);
            ec->handler_len = vexa_read32(c + 16);
            last = vexa_read32(c + 20);
          } else {
            // The small layout packs its fields as 2, 2, 1, 2, 1 and 4 bytes, so the handler
            // offset sits at the odd position 5 and has to be read bytewise.
            ec->flags = vexa_read16(c);
            ec->try_offset = vexa_read16(c + 2);
            ec->try_len = c[4];
            ec->handler_offset = vexa_read16(c + 5);
            ec->handler_len = c[7];
            last = vexa_read32(c + 8);
          }
          // The last word depends on the clause kind: an offset for a filter, a class token for a
          // catch. For other kinds, and for a catch with token 0, it is not stored and the data
          // stays zero.
          if (ec->flags == VEXA_EXCEPTION_CLAUSE_FILTER) {
            ec->data.filter_offset = last;
          } else if (ec->flags == VEXA_EXCEPTION_CLAUSE_NONE && last) {
            uint32_t table = last >> 24;
            if (table != VEXA_TABLE_TYPEDEF && table != VEXA_TABLE_TYPEREF && table != VEXA_TABLE_TYPESPEC) {
              vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid catch class token 0x%08x", last);
              return fail();
            }
            if (!resolve) {
              // Without a class lookup nothing else would notice a bad row, so the row number is
              // checked against its table here.
              if ((last & 0xFFFFFF) == 0 || (last & 0xFFFFFF) > vexa_image_get_table_rows(m, (int)table)) {
                vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid catch class token 0x%08x", last);
                return fail();
              }
              continue;
            }
            ec->data.catch_class = vexa_class_get_checked(m, last, error);
            if (!ec->data.catch_class) {
              // Sets a general error if the lookup failed without one, so that a null result comes
              // with an error.
              if (is_ok(error))
                vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Could not load catch class 0x%08x", last);
              return fail();
            }
          }
        }
      }
      // Bit 0x80 announces another section. Sections of a kind other than exception clauses are
      // stepped over by their size.
      if (!(kind & 0x80)) break;
      off += size;
    }
  }

  // Locals.
  uint32_t num_locals = 0;
  VexaType** locals = nullptr;
  if (local_token) {
    // Token rows count from 1 but the table reader counts from 0, hence the subtraction. The token
    // was validated above, so the row exists.
    uint32_t blob = vexa_metadata_decode_table_row_col(m, VEXA_TABLE_STANDALONESIG, (int)(local_token & 0xFFFFFF) - 1,
                                                       VEXA_STANDALONESIG_SIGNATURE);
    uint32_t len;
    const char* p = vexa_metadata_blob_heap_bounded(m, blob, &len);
    const char* end = p ? p + len : nullptr;
    if (!p || len < 1) {
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid method header local vars signature token 0x%08x",
                           local_token);
      return fail();
    }
    // A first byte other than 0x07, the local-signature marker, is reported but does not stop the
    // parse.
    if (*p != 0x07) vexaeg_g_warning("wrong signature for locals blob");
    p++;
    // Each local takes at least one byte, so a count above the bytes left cannot be genuine.
    // Refusing it here keeps a short blob from causing a large allocation.
    if (!vexa_metadata_decode_value_bounded(p, end, &num_locals, &p) || num_locals > VEXA_MAX_LOCALS ||
        num_locals > (uint32_t)(end - p)) {
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid local variable count in signature 0x%08x",
                           local_token);
      return fail();
    }
    // Cleared after the count has been checked, so an unresolved parse still rejects a bad count
    // but allocates and parses no types.
    if (!resolve) num_locals = 0;
    if (num_locals) locals = static_cast<VexaType**>(vexaeg_malloc0(sizeof(VexaType*) * num_locals));
    for (uint32_t i = 0; i < num_locals; i++) {
      // Parses each type as transient, which puts it on the heap where vexa_metadata_free_mh can
      // free it. The shared position moves on to the next local after each success.
      locals[i] = vexa_metadata_parse_type_bounded(m, container, 0, 1, p, end, &p, error);
      if (!locals[i]) {
        // Entry i failed and is null, so just the i types before it are released, then the array,
        // and finally the clauses through fail.
        free_locals(locals, i);
        vexaeg_g_free(locals);
        return fail();
      }
    }
  }

  size_t locals_bytes = sizeof(VexaType*) * num_locals;
  // The block is laid out as header, local pointers, clauses. With 8-byte pointers and three
  // locals, the clauses begin 24 bytes after the header.
  size_t total = sizeof(VexaMethodHeader) + locals_bytes + sizeof(VexaExceptionClause) * num_clauses;
  auto* mh = static_cast<VexaMethodHeader*>(vexaeg_malloc0(total));
  char* tail = reinterpret_cast<char*>(mh + 1);
  mh->locals = reinterpret_cast<VexaType**>(tail);
  if (num_locals) memcpy(mh->locals, locals, locals_bytes);
  mh->clauses = reinterpret_cast<VexaExceptionClause*>(tail + locals_bytes);
  if (num_clauses) memcpy(mh->clauses, clauses, sizeof(VexaExceptionClause) * num_clauses);
  else mh->clauses = nullptr;
  // Frees the temporary pointer array alone. The types it pointed to now belong to the header.
  vexaeg_g_free(locals);
  vexaeg_g_free(clauses);
  // The code is not copied: this points into the caller's bytes, so the header must not be used
  // after the image is unmapped.
  mh->code = code;
  mh->code_size = code_size;
  mh->max_stack = max_stack;
  mh->is_transient = 1;
  mh->num_clauses = num_clauses;
  mh->init_locals = (flags & 0x10) ? 1 : 0;
  mh->num_locals = (uint16_t)num_locals;
  return mh;
}

}  // namespace

extern "C" {

VexaMethodHeader* vexa_metadata_parse_mh_bounded(VexaImage* m, VexaGenericContainer* container, const char* ptr,
                                                 uint32_t available, VexaError* error) {
  return parse_mh(m, container, ptr, available, true, error);
}

VexaMethodHeader* vexa_metadata_parse_mh_unresolved(VexaImage* m, const char* ptr, uint32_t available,
                                                    VexaError* error) {
  return parse_mh(m, nullptr, ptr, available, false, error);
}

VexaMethodHeader* vexa_metadata_parse_mh_full(VexaImage* m, VexaGenericContainer* container, const char* ptr,
                                              VexaError* error) {
  return vexa_metadata_parse_mh_bounded(m, container, ptr, available_from(m, ptr), error);
}

// Releases the local types and then the block, which takes the pointer array and clauses with it.
// Null and headers not marked transient are ignored. Catch classes are left alone, as the header
// does not own them.
void vexa_metadata_free_mh(VexaMethodHeader* mh) {
  if (!mh || !mh->is_transient) return;
  free_locals(mh->locals, mh->num_locals);
  vexaeg_g_free(mh);
}

const unsigned char* vexa_method_header_get_code(VexaMethodHeader* header, uint32_t* code_size, uint32_t* max_stack) {
  if (code_size) *code_size = header->code_size;
  if (max_stack) *max_stack = header->max_stack;
  return header->code;
}

// Reads just the header and allocates nothing. It returns 1 on success. On 0 no error is set, and
// the summary is untouched if ptr has no bytes in the image but zeroed if the format is unknown or
// a fat header is cut short.
int vexa_metadata_header_summary_from_ptr(VexaImage* m, const char* ptr, VexaMethodHeaderSummary* summary) {
  uint32_t available = available_from(m, ptr);
  if (available < 1) return 0;
  const auto* start = reinterpret_cast<const unsigned char*>(ptr);
  memset(summary, 0, sizeof(*summary));
  if ((start[0] & 3) == 2) {
    summary->code = start + 1;
    summary->code_size = start[0] >> 2;
    summary->max_stack = 8;
    return 1;
  }
  if ((start[0] & 3) != 3 || available < 12) return 0;
  uint16_t flags = vexa_read16(start);
  summary->code = start + 12;
  summary->code_size = vexa_read32(start + 4);
  summary->max_stack = vexa_read16(start + 2);
  summary->has_locals = vexa_read32(start + 8) != 0;
  summary->has_clauses = (flags & 0x8) != 0;
  return 1;
}

static void field_info_common(VexaImage* meta, uint32_t table_index, uint32_t* offset, uint32_t* rva,
                              VexaMarshalSpec** marshal_spec, bool alloc_from_image) {
  // The caller's index counts from 0, while the tables searched below refer to fields by rows
  // counted from 1.
  uint32_t key = table_index + 1;
  if (meta->uncompressed_tables) {
    uint32_t n = vexa_image_get_table_rows(meta, VEXA_TABLE_FIELD_POINTER);
    for (uint32_t i = 0; i < n; i++) {
      // With uncompressed tables, a field is known by the position of the pointer row that names
      // it. For table_index 4 the key is 5, and if the second pointer row holds 5 the key becomes
      // 2. With no match the key is kept.
      if (vexa_metadata_decode_table_row_col(meta, VEXA_TABLE_FIELD_POINTER, (int)i, 0) == key) {
        key = i + 1;
        break;
      }
    }
  }
  // Each output is optional, and its table is searched only if requested. A field without a layout
  // row gets the offset 0xFFFFFFFF, because 0 is a valid offset, while a missing RVA is reported
  // as 0.
  if (offset) {
    int32_t r = vexa_metadata_search_table(meta, VEXA_TABLE_FIELDLAYOUT, 1, key);
    *offset = r < 0 ? (uint32_t)-1 : vexa_metadata_decode_table_row_col(meta, VEXA_TABLE_FIELDLAYOUT, r, 0);
  }
  if (rva) {
    int32_t r = vexa_metadata_search_table(meta, VEXA_TABLE_FIELDRVA, 1, key);
    *rva = r < 0 ? 0 : vexa_metadata_decode_table_row_col(meta, VEXA_TABLE_FIELDRVA, r, 0);
  }
  if (marshal_spec) {
    const char* p = vexa_metadata_get_marshal_info(meta, table_index, 1);
    *marshal_spec = p ? vexa_metadata_parse_marshal_spec_full(alloc_from_image ? meta : nullptr, meta, p) : nullptr;
  }
}

void vexa_metadata_field_info(VexaImage* meta, uint32_t table_index, uint32_t* offset, uint32_t* rva,
                              VexaMarshalSpec** marshal_spec) {
  field_info_common(meta, table_index, offset, rva, marshal_spec, false);
}

void vexa_metadata_field_info_with_mempool(VexaImage* meta, uint32_t table_index, uint32_t* offset, uint32_t* rva,
                                           VexaMarshalSpec** marshal_spec) {
  field_info_common(meta, table_index, offset, rva, marshal_spec, true);
}

// Returns the Constant row of a field, parameter or property, counted from 1, or 0 if it has none
// or the token is of another kind. A correct hint, also counted from 1, saves the search.
uint32_t vexa_metadata_get_constant_index(VexaImage* meta, uint32_t token, uint32_t hint) {
  uint32_t tag;
  switch (token >> 24) {
    case VEXA_TABLE_FIELD:
      tag = 0;
      break;
    case VEXA_TABLE_PARAM:
      tag = 1;
      break;
    case VEXA_TABLE_PROPERTY:
      tag = 2;
      break;
    default:
      vexaeg_g_warning("Not a valid token for the constant table: 0x%08x", token);
      return 0;
  }
  // Builds the coded parent as it is stored in the table: the row shifted by two bits, with the
  // tag below it. Parameter token 0x08000002 gives (2 << 2) | 1 = 9.
  uint32_t value = ((token & 0xFFFFFF) << 2) | tag;
  uint32_t rows = vexa_image_get_table_rows(meta, VEXA_TABLE_CONSTANT);
  // The hint is used only after its row proves to have the wanted parent, so a stale hint costs
  // one read and cannot give a wrong answer.
  if (hint && hint < rows && vexa_metadata_decode_table_row_col(meta, VEXA_TABLE_CONSTANT, (int)hint - 1, 2) == value)
    return hint;
  int32_t r = vexa_metadata_search_table(meta, VEXA_TABLE_CONSTANT, 2, value);
  return r < 0 ? 0 : (uint32_t)r + 1;
}
}
