// The PE loader: PE/COFF and CLI headers, the metadata root, stream headers and
// the table stream header of a CIL image, plus RVA mapping and the small
// questions answered from the headers (entry point, resources, public key,
// module type initialiser).
//
// Every offset and length read from the file is checked against the data with
// 64-bit arithmetic before it is used: a damaged or hostile image makes a
// loader operation return false (the image is then refused as invalid) with
// the reason kept by vexa_image_set_load_error. Once vexa_image_load_metadata
// has computed the table bases it runs the validation pass, so the table and
// heap accessors that follow never leave the data.
#include <stdarg.h>
#include <string.h>

#include "eglib/glib.h"
#include "metadata/image/image.h"
#include "utils/little-endian.h"

// Turns the raw bytes of an image into header copies, section tables, heap ranges and table row
// counts, then answers queries from them. The stages depend on each other: the PE stage fills the
// section tables, the CLI stage maps its header through them, and that stage ends by calling the
// metadata stage, which finds streams, validates and formats the GUID. A failing stage records a
// message for the thread and returns 0. Later queries read the loaded fields directly, while pool
// allocations and object properties go through the image lock.
static_assert(sizeof(VexaDotNetHeader) == 248, "PE32 header as laid out in the file");
// The section headers are copied from the file as one array, so the struct size must equal the
// file's stride of 40 bytes.
static_assert(sizeof(VexaSectionTable) == 40, "section header as laid out in the file");
// The CLI header is filled by a memcpy of VEXA_CLI_HEADER_READ_SIZE bytes; a smaller struct would
// be overrun.
static_assert(sizeof(VexaCLIHeader) == VEXA_CLI_HEADER_READ_SIZE, "CLI header plus eight spare directories");

// One buffer per thread, so loads running on different threads do not overwrite each other's
// reason.
static thread_local char last_load_error[256];

// The pointer refers to the calling thread's own buffer, and its text changes with the next
// vexa_image_set_load_error on that thread.
const char* vexa_image_last_load_error(void) {
  return last_load_error;
}

// A null format clears the message and traces nothing. Longer messages are cut to 255 characters
// plus the NUL.
void vexa_image_set_load_error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (format)
    vsnprintf(last_load_error, sizeof(last_load_error), format, args);
  else
    last_load_error[0] = '\0';
  va_end(args);
  if (format)
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "Image rejected: %s", last_load_error);
}


// True when [offset, offset + length) lies inside [0, limit).
static inline bool in_range(uint64_t offset, uint64_t length, uint64_t limit) {
  // The subtraction is evaluated only once offset <= limit holds, so it cannot wrap. With offset
  // 90, length 20 and limit 100, the test 20 <= 10 fails, and no sum is formed that could
  // overflow.
  return offset <= limit && length <= limit - offset;
}

// Leaves the enclosing function with 0, so it fits only functions where 0 means failure. The
// do/while form makes it a single statement, which lets it stand as the body of an if without
// braces.
#define REJECT(...)                          \
  do {                                       \
    vexa_image_set_load_error(__VA_ARGS__);  \
    return 0;                                \
  } while (0)

// Looks at the first two bytes only, to choose a loader; the real header checks are left to
// pe_image_load_pe_data.
int pe_image_match(VexaImage* image) {
  return image->raw_data_len >= 2 && image->raw_data[0] == 'M' && image->raw_data[1] == 'Z';
}

int pe_image_load_pe_data(VexaImage* image) {
  VexaCLIImageInfo* iinfo = image->image_info;
  VexaDotNetHeader* header = &iinfo->cli_header;
  const char* data = image->raw_data;
  uint64_t len = image->raw_data_len;

  // This minimum also covers the read of the PE header offset at byte 60 below.
  if (len < 128)
    REJECT("file of %u bytes is too short for the MS-DOS header", (unsigned)len);
  if (data[0] != 'M' || data[1] != 'Z')
    REJECT("missing MS-DOS signature");
  uint64_t offset = vexa_read32(data + 60);
  // 248 bytes from the PE signature on must be present, which covers the signature, magic and size
  // reads below for either format.
  if (!in_range(offset, sizeof(VexaDotNetHeader), len))
    REJECT("PE header at 0x%llx lies outside the file", (unsigned long long)offset);
  const char* pe = data + offset;
  if (pe[0] != 'P' || pe[1] != 'E' || pe[2] != 0 || pe[3] != 0)
    REJECT("missing PE signature");

  // The optional header starts after the 4-byte signature and the 20-byte COFF header, hence 24;
  // its size is the COFF field at offset 16.
  uint16_t magic = vexa_read16(pe + 24);
  uint16_t opt_size = vexa_read16(pe + 4 + 16);
  uint64_t header_size;
  if (magic == 0x10B && opt_size == 224) {
    memcpy(header, pe, sizeof(VexaDotNetHeader));
    // The section headers start this far after the signature: 4 + 20 + 224 = 248 for PE32, and 4 +
    // 20 + 240 = 264 for PE32+.
    header_size = 248;
  } else if (magic == 0x20B && opt_size == 240) {
    header_size = 264;
    // The earlier range check covered only 248 bytes, so the remaining 16 of the longer header
    // need their own check.
    if (!in_range(offset, header_size, len))
      REJECT("PE32+ header lies outside the file");
    // The COFF header and the standard fields up to the entry point and code
    // base are laid out as in PE32; PE32+ has no data base and 64-bit image
    // base and stack and heap sizes, of which the low halves are kept.
    memcpy(header, pe, 4 + 20 + 24);
    header->pe.pe_rva_data_base = 0;
    const char* nt = pe + 4 + 20 + 24;
    VexaPEHeaderNT* h = &header->nt;
    h->pe_image_base = (uint32_t)vexa_read64(nt + 0);
    h->pe_section_align = vexa_read32(nt + 8);
    h->pe_file_alignment = vexa_read32(nt + 12);
    h->pe_os_major = vexa_read16(nt + 16);
    h->pe_os_minor = vexa_read16(nt + 18);
    h->pe_user_major = vexa_read16(nt + 20);
    h->pe_user_minor = vexa_read16(nt + 22);
    h->pe_subsys_major = vexa_read16(nt + 24);
    h->pe_subsys_minor = vexa_read16(nt + 26);
    h->pe_reserved_1 = vexa_read32(nt + 28);
    h->pe_image_size = vexa_read32(nt + 32);
    h->pe_header_size = vexa_read32(nt + 36);
    h->pe_checksum = vexa_read32(nt + 40);
    h->pe_subsys_required = vexa_read16(nt + 44);
    h->pe_dll_flags = vexa_read16(nt + 46);
    h->pe_stack_reserve = (uint32_t)vexa_read64(nt + 48);
    h->pe_stack_commit = (uint32_t)vexa_read64(nt + 56);
    h->pe_heap_reserve = (uint32_t)vexa_read64(nt + 64);
    h->pe_heap_commit = (uint32_t)vexa_read64(nt + 72);
    h->pe_loader_flags = vexa_read32(nt + 80);
    h->pe_data_dir_count = vexa_read32(nt + 84);
    // The data directories have the same layout in both formats but start later in PE32+, so they
    // are copied separately into the PE32-shaped struct.
    memcpy(header->datadir, nt + 88, sizeof(header->datadir));
  } else {
    REJECT("optional header magic 0x%x with size %u is neither PE32 nor PE32+", magic, opt_size);
  }

  int count = header->coff.coff_sections;
  uint64_t sections = offset + header_size;
  if (!in_range(sections, (uint64_t)count * sizeof(VexaSectionTable), len))
    REJECT("%d section headers run past the end of the file", count);
  iinfo->cli_section_count = count;
  // At least one element is allocated even for zero sections, so the arrays are not null after a
  // successful load; vexa_image_rva_map_bounded takes a null table to mean that no headers were
  // loaded.
  iinfo->cli_section_tables = vexaeg_new0(VexaSectionTable, count ? count : 1);
  // Cache of section base addresses, filled on first use by vexa_image_rva_map_bounded; null means
  // not yet resolved.
  iinfo->cli_sections = vexaeg_new0(void*, count ? count : 1);
  memcpy(iinfo->cli_section_tables, data + sections, (size_t)count * sizeof(VexaSectionTable));
  return 1;
}

// Index of the first section whose raw data range holds the RVA, or -1.
static int section_for_rva(VexaCLIImageInfo* iinfo, uint32_t rva) {
  for (int i = 0; i < iinfo->cli_section_count; i++) {
    const VexaSectionTable* s = &iinfo->cli_section_tables[i];
    // The raw size decides, not the virtual size, so an RVA in a part of the section without file
    // bytes has no match. For a section at 0x2000 with 0x200 raw bytes, 0x21FF matches and 0x2200
    // does not.
    if (rva >= s->st_virtual_address && (uint64_t)rva < (uint64_t)s->st_virtual_address + s->st_raw_data_size)
      return i;
  }
  return -1;
}

// Returns a file offset, or 0xFFFFFFFF when no section holds the address. Only the first byte is
// known to lie in the file, and for metadata-only images the address comes back unchecked, so
// callers must test the length they read with in_range.
uint32_t vexa_cli_rva_image_map(VexaImage* image, uint32_t addr) {
  if (image->metadata_only)
    return addr;
  VexaCLIImageInfo* iinfo = image->image_info;
  int i = section_for_rva(iinfo, addr);
  if (i < 0)
    return 0xFFFFFFFF;
  const VexaSectionTable* s = &iinfo->cli_section_tables[i];
  // For example, RVA 0x2050 in a section at 0x2000 whose raw data starts at 0x200 gives 0x250. The
  // sum is 64-bit because the section fields come from the file and could wrap 32 bits.
  uint64_t offset = (uint64_t)addr - s->st_virtual_address + s->st_raw_data_ptr;
  // An offset that does not lie in the data maps nowhere.
  if (offset >= image->raw_data_len)
    return 0xFFFFFFFF;
  return (uint32_t)offset;
}

// Returns a pointer into the image data and, when asked, the number of bytes that may be read from
// it. Null means that the address maps nowhere, and available is then left untouched.
const char* vexa_image_rva_map_bounded(VexaImage* image, uint32_t addr, uint32_t* available) {
  if (image->metadata_only) {
    if (addr >= image->raw_data_len)
      return nullptr;
    if (available)
      *available = image->raw_data_len - addr;
    return image->raw_data + addr;
  }
  VexaCLIImageInfo* iinfo = image->image_info;
  if (!iinfo || !iinfo->cli_section_tables)
    return nullptr;
  int i = section_for_rva(iinfo, addr);
  if (i < 0)
    return nullptr;
  const VexaSectionTable* s = &iinfo->cli_section_tables[i];
  // The acquire load pairs with the release store below, so threads can share the cache without
  // taking the image lock.
  char* base = (char*)__atomic_load_n(&iinfo->cli_sections[i], __ATOMIC_ACQUIRE);
  if (!base) {
    // The section's whole raw range must lie in the file, because available is computed from
    // st_raw_data_size rather than from the file length.
    if (!in_range(s->st_raw_data_ptr, s->st_raw_data_size, image->raw_data_len))
      return nullptr;
    base = (char*)image->raw_data + s->st_raw_data_ptr;
    // Every writer stores the same value.
    __atomic_store_n(&iinfo->cli_sections[i], (void*)base, __ATOMIC_RELEASE);
  }
  uint32_t delta = addr - s->st_virtual_address;
  // With 0x200 raw bytes and a delta of 0x50, 0x1B0 bytes remain. section_for_rva guarantees that
  // delta is below the raw size, so this cannot wrap.
  if (available)
    *available = s->st_raw_data_size - delta;
  return base + delta;
}

// Same mapping without the remaining length; callers that read a variable amount need
// vexa_image_rva_map_bounded.
char* vexa_image_rva_map(VexaImage* image, uint32_t addr) {
  return (char*)vexa_image_rva_map_bounded(image, addr, nullptr);
}

int pe_image_load_cli_data(VexaImage* image) {
  VexaCLIImageInfo* iinfo = image->image_info;
  if (image->metadata_only) {
    // A bare metadata blob: no PE headers, the data starts with the root.
    if (image->raw_data_len < VEXA_CLI_HEADER_READ_SIZE)
      REJECT("metadata blob of %u bytes is too short", image->raw_data_len);
    // The cleared fields make later queries answer as absent: the entry point is 0 and the
    // resource directory has no RVA. RVA 0 then maps to offset 0, since metadata-only addresses
    // are file offsets.
    memset(&iinfo->cli_cli_header, 0, sizeof(iinfo->cli_cli_header));
    iinfo->cli_cli_header.ch_metadata.rva = 0;
    iinfo->cli_cli_header.ch_metadata.size = image->raw_data_len;
  } else {
    // Needs the section tables, so pe_image_load_pe_data must have succeeded before this runs.
    uint32_t offset = vexa_cli_rva_image_map(image, iinfo->cli_header.datadir[VEXA_PE_DATADIR_CLI_HEADER].rva);
    if (offset == 0xFFFFFFFF)
      REJECT("no section holds the CLI header");
    if (!in_range(offset, VEXA_CLI_HEADER_READ_SIZE, image->raw_data_len))
      REJECT("CLI header at 0x%x runs past the end of the file", offset);
    memcpy(&iinfo->cli_cli_header, image->raw_data + offset, VEXA_CLI_HEADER_READ_SIZE);
  }
  return vexa_image_load_metadata(image, iinfo);
}

// Has no work of its own; vexa_image_load_metadata calls it through the loader once the tables
// have passed validation.
int pe_image_load_tables(VexaImage* image) {
  (void)image;
  return 1;
}

// The initialisers are positional and must keep the order of the VexaImageLoader fields.
VexaImageLoader pe_loader = {
    pe_image_match,
    pe_image_load_pe_data,
    pe_image_load_cli_data,
    pe_image_load_tables,
};

// Rounds up to a multiple of 4: 13 becomes 16, and 16 stays 16.
static uint32_t align4(uint32_t v) {
  return (v + 3u) & ~3u;
}

// Fills the index widths, the row counts and tables_base. The caller must already have checked
// that the stream holds the 24-byte header and one count per set mask bit, as nothing is checked
// here.
static void load_table_stream_header(VexaImage* image, const char* heap_tables) {
  uint8_t heap_sizes = (uint8_t)heap_tables[6];
  image->idx_string_wide = (heap_sizes & 0x01) != 0;
  image->idx_guid_wide = (heap_sizes & 0x02) != 0;
  image->idx_blob_wide = (heap_sizes & 0x04) != 0;
  uint64_t valid_mask = vexa_read64(heap_tables + 8);
  const char* rows = heap_tables + 24;
  // Counts are stored only for tables whose mask bit is set, in table order. A mask of 0x5 puts
  // the counts of tables 0 and 2 at offsets 24 and 28, and tables_base at 32.
  for (int table = 0; table < 64; table++) {
    if ((valid_mask & (1ULL << table)) == 0) {
      if (table < VEXA_TABLE_NUM)
        image->tables[table].size_bitfield = 0;
      continue;
    }
    if (table >= VEXA_TABLE_NUM) {
      vexaeg_g_warning("bits in valid must be zero above 0x37 (II - 23.1.6)");
    } else {
      // Only the low 24 bits hold the row count; the upper byte of size_bitfield starts as 0.
      image->tables[table].size_bitfield = vexa_read32(rows) & 0xFFFFFF;
    }
    // Also steps over the counts of unknown tables, since otherwise tables_base would point at a
    // count instead of the first row.
    rows += 4;
  }
  image->tables_base = rows;
}

// Fills the image's heaps, tables, version and GUID from the metadata root, and returns 0 on the
// first check that fails. Fields set before a failure keep their values, so the result must be
// tested before the image is used.
int vexa_image_load_metadata(VexaImage* image, VexaCLIImageInfo* iinfo) {
  uint32_t offset = vexa_cli_rva_image_map(image, iinfo->cli_cli_header.ch_metadata.rva);
  if (offset == 0xFFFFFFFF)
    REJECT("no section holds the metadata");
  uint32_t size = iinfo->cli_cli_header.ch_metadata.size;
  if (!in_range(offset, size, image->raw_data_len))
    REJECT("metadata block of %u bytes at 0x%x runs past the end of the file", size, offset);
  const char* root = image->raw_data + offset;
  image->raw_metadata = root;
  // 20 bytes cover the fixed fields of the root, including the version length at offset 12.
  if (size < 20)
    REJECT("metadata block of %u bytes is too short", size);
  if (strncmp(root, "BSJB", 4) != 0)
    REJECT("metadata root lacks its BSJB signature");

  image->metadata_major = vexa_read16(root + 4);
  image->metadata_minor = vexa_read16(root + 6);
  uint32_t version_len = vexa_read32(root + 12);
  // Version string, flags and stream count must fit in the block.
  if (!in_range(16, (uint64_t)align4(version_len > 0xFFFF ? 0xFFFF : version_len) + 4, size) || version_len > 255)
    REJECT("metadata version string of %u bytes does not fit", version_len);
  // The stored length may include padding, so the copy stops at the first NUL inside it.
  image->version = vexaeg_g_strndup(root + 16, vexaeg_g_strnlen(root + 16, version_len));
  // With a version length of 12, the flags are at 28, the stream count at 30 and the first stream
  // header at 32.
  uint32_t pos = align4(16 + version_len);
  uint16_t streams = vexa_read16(root + pos + 2);
  pos += 4;

  bool have_tables = false;
  // Each pass checks the header, its name and its data range before storing anything. When a heap
  // name occurs twice, the later header replaces the earlier one.
  for (uint16_t i = 0; i < streams; i++) {
    if (!in_range(pos, 8, size))
      REJECT("stream header %u lies outside the metadata block", i);
    uint32_t stream_offset = vexa_read32(root + pos);
    uint32_t stream_size = vexa_read32(root + pos + 4);
    const char* name = root + pos + 8;
    size_t room = size - (pos + 8);
    size_t name_len = vexaeg_g_strnlen(name, room < 32 ? room : 32);
    // Reaching either bound means that no NUL was found in time. Past this check the strcmp calls
    // and the %s messages stay inside the block.
    if (name_len >= room || name_len >= 32)
      REJECT("stream header %u has no terminated name inside the block", i);
    if (!in_range(stream_offset, stream_size, size))
      REJECT("stream %s (%u bytes at 0x%x) runs past the metadata block", name, stream_size, stream_offset);
    VexaStreamHeader stream = {root + stream_offset, stream_size};
    if (strcmp(name, "#~") == 0) {
      image->heap_tables = stream;
      have_tables = true;
    } else if (strcmp(name, "#Strings") == 0) {
      image->heap_strings = stream;
    } else if (strcmp(name, "#US") == 0) {
      image->heap_us = stream;
    } else if (strcmp(name, "#Blob") == 0) {
      image->heap_blob = stream;
    } else if (strcmp(name, "#GUID") == 0) {
      image->heap_guid = stream;
    } else if (strcmp(name, "#-") == 0) {
      image->heap_tables = stream;
      image->uncompressed_tables = 1;
      have_tables = true;
      vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY,
                 "Assembly '%s' has the non-standard metadata heap #-.\nRecompile it correctly (without the "
                 "/incremental switch or in Release mode).",
                 image->name);
    } else if (strcmp(name, "#Pdb") == 0) {
      image->heap_pdb = stream;
    } else if (strcmp(name, "#JTD") == 0) {
      image->minimal_delta = 1;
      vexa_trace(G_LOG_LEVEL_INFO, VEXA_TRACE_METADATA_UPDATE, "Image '%s' has a minimal delta marker", image->name);
    } else {
      vexaeg_g_message("Unknown heap type: %s\n", name);
    }
    // Headers are padded to 4 bytes: a header at 32 named "#~" ends at 32 + 8 + 2 + 1 = 43, so the
    // next starts at 44.
    pos = align4(pos + 8 + (uint32_t)name_len + 1);
  }

  // Trim the string heap to end with exactly one NUL.
  while (image->heap_strings.size >= 2 && image->heap_strings.data[image->heap_strings.size - 1] == 0 &&
         image->heap_strings.data[image->heap_strings.size - 2] == 0)
    image->heap_strings.size--;

  if (!have_tables)
    REJECT("the metadata has no table stream");
  const char* heap_tables = image->heap_tables.data;
  if (image->heap_tables.size < 24)
    REJECT("table stream of %u bytes is too short for its header", image->heap_tables.size);
  uint64_t valid = vexa_read64(heap_tables + 8);
  // One 4-byte count follows per set bit, so three tables need 24 + 12 = 36 bytes. Bits above the
  // known tables count too, because their entries also take up space.
  uint64_t header_len = 24 + 4ull * (uint64_t)__builtin_popcountll(valid);
  if (header_len > image->heap_tables.size)
    REJECT("table stream of %u bytes cannot hold %d row counts", image->heap_tables.size,
           __builtin_popcountll(valid));
  load_table_stream_header(image, heap_tables);
  // Must follow load_table_stream_header, which sets the three width flags.
  if (image->minimal_delta && !(image->idx_string_wide && image->idx_guid_wide && image->idx_blob_wide))
    REJECT("minimal delta image without wide heap indexes");

  if (image->heap_pdb.size) {
    if (image->heap_pdb.size < 32)
      REJECT("#Pdb stream of %u bytes is too short", image->heap_pdb.size);
    image->referenced_tables = vexa_read64(image->heap_pdb.data + 24);
    uint64_t need = 32 + 4ull * (uint64_t)__builtin_popcountll(image->referenced_tables);
    if (need > image->heap_pdb.size)
      REJECT("#Pdb stream of %u bytes cannot hold its referenced row counts", image->heap_pdb.size);
    // Indexed by table number with 0 for tables not listed. It must be filled before validation,
    // which takes row limits for referenced tables from here.
    image->referenced_table_rows = vexaeg_new0(uint32_t, 64);
    const char* p = image->heap_pdb.data + 32;
    for (int t = 0; t < 64; t++) {
      if (image->referenced_tables & (1ULL << t)) {
        image->referenced_table_rows[t] = vexa_read32(p);
        p += 4;
      }
    }
  }

  // Bases come before validation, which walks the rows through them; the row decoding below relies
  // on validation having passed.
  vexa_metadata_compute_table_bases(image);
  if (!vexa_image_validate_metadata(image))
    return 0;

  // An image without a loader counts as successful. A failing load_tables is reported only at the
  // end, after the GUID string has been set.
  int ok = image->loader ? image->loader->load_tables(image) : 1;

  // The module GUID.
  const char* guid = nullptr;
  static const char zero_guid[16] = {0};
  if (image->metadata_only) {
    if (vexa_image_get_table_rows(image, VEXA_TABLE_MODULE) > 0) {
      uint32_t mvid = vexa_metadata_decode_row_col(&image->tables[VEXA_TABLE_MODULE], 0, VEXA_MODULE_MVID);
      // GUID indexes count from 1, so an index of 2 names bytes 16 to 31 and needs a heap of at
      // least 32 bytes; 0 means none.
      if (mvid != 0 && (uint64_t)mvid * 16 <= image->heap_guid.size)
        guid = image->heap_guid.data + (size_t)(mvid - 1) * 16;
    }
  } else if (image->heap_guid.size >= 16) {
    guid = image->heap_guid.data;
  }
  if (!guid)
    guid = zero_guid;
  const uint8_t* g = (const uint8_t*)guid;
  // The first three GUID groups are little-endian numbers, so their bytes are printed in reverse:
  // 00 11 22 33 becomes 33221100. The last eight bytes keep their order.
  image->guid = vexaeg_g_strdup_printf(
      "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", g[3], g[2], g[1], g[0], g[5], g[4],
      g[7], g[6], g[8], g[9], g[10], g[11], g[12], g[13], g[14], g[15]);
  return ok;
}

// ---------------------------------------------------------------------------
// Small questions

uint32_t vexa_image_get_entry_point(VexaImage* image) {
  return image->image_info ? image->image_info->cli_cli_header.ch_entry_point : 0;
}

// offset counts from the start of the resource directory. Returns the bytes after the length word,
// or null with size untouched when the entry does not fit.
const char* vexa_image_get_resource(VexaImage* image, uint32_t offset, uint32_t* size) {
  if (!image->image_info)
    return nullptr;
  const VexaCLIHeader* ch = &image->image_info->cli_cli_header;
  // The 64-bit sum keeps an offset near the 32-bit maximum from wrapping to a small number.
  if (!ch->ch_resources.rva || (uint64_t)ch->ch_resources.size < (uint64_t)offset + 4)
    return nullptr;
  uint32_t available = 0;
  const char* data = vexa_image_rva_map_bounded(image, ch->ch_resources.rva, &available);
  if (!data)
    return nullptr;
  // The length word and the bytes must lie inside both the directory and the
  // section's raw data.
  uint64_t limit = available < ch->ch_resources.size ? available : ch->ch_resources.size;
  if (!in_range(offset, 4, limit))
    return nullptr;
  uint32_t length = vexa_read32(data + offset);
  // An entry at offset 8 with length 100 needs a limit of at least 112, and its data starts at 12.
  if (!in_range((uint64_t)offset + 4, length, limit))
    return nullptr;
  if (size)
    *size = length;
  return data + offset + 4;
}

const char* vexa_image_get_public_key(VexaImage* image, uint32_t* size) {
  // Emitted images keep their key in the emitted data, which this layer does
  // not hold; they answer no key here.
  if (image->is_dynamic)
    return nullptr;
  // A module without an assembly row has no key to give.
  if (vexa_image_get_table_rows(image, VEXA_TABLE_ASSEMBLY) != 1)
    return nullptr;
  uint32_t tok = vexa_metadata_decode_row_col(&image->tables[VEXA_TABLE_ASSEMBLY], 0, VEXA_ASSEMBLY_PUBLIC_KEY);
  // Blob index 0 stands for an assembly without a public key.
  if (!tok)
    return nullptr;
  uint32_t len = 0;
  const char* pubkey = vexa_metadata_blob_heap_bounded(image, tok, &len);
  if (!pubkey)
    return nullptr;
  if (size)
    *size = len;
  return pubkey;
}

// Returns assembly_name, which is a separate field from the name that vexa_image_get_filename
// returns. The string stays owned by the image.
const char* vexa_image_get_name(VexaImage* image) {
  return image->assembly_name;
}

const char* vexa_image_get_filename(VexaImage* image) {
  return image->name;
}

VexaAssembly* vexa_image_get_assembly(VexaImage* image) {
  return image->assembly;
}

int vexa_image_is_dynamic(VexaImage* image) {
  return image->is_dynamic;
}

// Records whether the first type is <Module> and has a .cctor method. A dynamic image is only
// marked as checked, leaving module_cctor_present as it was.
void vexa_image_check_for_module_cctor(VexaImage* image) {
  if (image->is_dynamic) {
    image->module_cctor_checked = 1;
    return;
  }
  const VexaTableInfo* t = &image->tables[VEXA_TABLE_TYPEDEF];
  uint32_t types = vexa_table_info_get_rows(t);
  uint32_t methods = vexa_image_get_table_rows(image, VEXA_TABLE_METHOD);
  if (types >= 1) {
    uint32_t nameidx = vexa_metadata_decode_row_col(t, 0, VEXA_TYPEDEF_NAME);
    if (strcmp("<Module>", vexa_metadata_string_heap(image, nameidx)) == 0) {
      uint32_t first = vexa_metadata_decode_row_col(t, 0, VEXA_TYPEDEF_METHOD_LIST);
      // A type's methods end where the next type's list starts. Starts of 1 and 4 give methods 1
      // to 3; with a single type the end is one past the last method.
      uint32_t last = types > 1 ? vexa_metadata_decode_row_col(t, 1, VEXA_TYPEDEF_METHOD_LIST) : methods + 1;
      // The validation pass keeps list columns within rows + 1 and ordered.
      for (uint32_t i = first; i >= 1 && i < last && i <= methods; i++) {
        uint32_t name = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_METHOD, (int)i - 1, VEXA_METHOD_NAME);
        if (strcmp(".cctor", vexa_metadata_string_heap(image, name)) == 0) {
          image->module_cctor_present = 1;
          image->module_cctor_checked = 1;
          return;
        }
      }
    }
  }
  image->module_cctor_present = 0;
  image->module_cctor_checked = 1;
}

// ---------------------------------------------------------------------------
// The image lock and pool allocation under it

void vexa_image_lock(VexaImage* image) {
  vexa_os_mutex_lock(&image->lock);
}

void vexa_image_unlock(VexaImage* image) {
  vexa_os_mutex_unlock(&image->lock);
}

// Takes the image lock itself around the pool call. The memory belongs to the image's pool and
// must not be freed on its own.
void* vexa_image_alloc(VexaImage* image, uint32_t size) {
  vexa_image_lock(image);
  void* res = vexa_mempool_alloc(image->mempool, size);
  vexa_image_unlock(image);
  return res;
}

void* vexa_image_alloc0(VexaImage* image, uint32_t size) {
  vexa_image_lock(image);
  void* res = vexa_mempool_alloc0(image->mempool, size);
  vexa_image_unlock(image);
  return res;
}

char* vexa_image_strdup(VexaImage* image, const char* s) {
  vexa_image_lock(image);
  char* res = vexa_mempool_strdup(image->mempool, s);
  vexa_image_unlock(image);
  return res;
}

// Returns the new node, which the caller must keep as the list head. Nodes come from the image
// pool, so the usual list free functions must not be used on them.
GList* vexa_g_list_prepend_image(VexaImage* image, GList* list, void* data) {
  auto* node = static_cast<GList*>(vexa_image_alloc(image, sizeof(GList)));
  node->data = data;
  // When list is a node inside a longer list, the new node is linked between it and its
  // predecessor. Only the allocation is locked, so callers must guard the links themselves.
  node->prev = list ? list->prev : nullptr;
  node->next = list;
  if (node->prev)
    node->prev->next = node;
  if (list)
    list->prev = node;
  return node;
}

// Walks to the end on each call, so building a list this way takes quadratic time. The head
// changes only when the list was empty.
GSList* vexa_g_slist_append_image(VexaImage* image, GSList* list, void* data) {
  auto* node = static_cast<GSList*>(vexa_image_alloc(image, sizeof(GSList)));
  node->data = data;
  node->next = nullptr;
  if (!list)
    return node;
  GSList* last = list;
  while (last->next)
    last = last->next;
  last->next = node;
  return list;
}

// Per-object properties, under the image lock.
void* vexa_image_property_lookup(VexaImage* image, void* subject, uint32_t property) {
  // The lock covers the lookup only; what the returned value points to is not protected once it is
  // released.
  vexa_image_lock(image);
  void* res = vexa_property_hash_lookup(image->property_hash, subject, property);
  vexa_image_unlock(image);
  return res;
}

void vexa_image_property_insert(VexaImage* image, void* subject, uint32_t property, void* value) {
  vexa_image_lock(image);
  vexa_property_hash_insert(image->property_hash, subject, property, value);
  vexa_image_unlock(image);
}

// Takes no property number: the removal is by subject, not by a single property.
void vexa_image_property_remove(VexaImage* image, void* subject) {
  vexa_image_lock(image);
  vexa_property_hash_remove_object(image->property_hash, subject);
  vexa_image_unlock(image);
}
