// The PE debug directory of an image: the CodeView "RSDS" entry that names
// and identifies the portable PDB, the embedded-PDB entry and the PDB
// checksum entries.
//
// The directory is untrusted. It must lie in a section; every entry's data
// (PointerToRawData, a file offset, plus SizeOfData, summed in 64 bits) must
// lie in the file. An RSDS entry needs its 24 fixed bytes and a NUL-terminated
// path inside its data; an embedded entry at least its 8-byte header; a
// checksum entry a NUL-terminated name inside its data. Entries that fail
// these checks are skipped as if they were of another kind.
#include <string.h>

#include "metadata/image/image.h"
#include "metadata/diagnostics/portable-pdb.h"

namespace {

constexpr uint32_t kEntrySize = 28;
constexpr uint32_t kCodeView = 2, kEmbeddedPdb = 17, kPdbChecksum = 19;
constexpr uint32_t kRsds = 0x53445352, kMpdb = 0x4244504D;

struct Entry {
  uint32_t time_date_stamp;
  uint16_t major, minor;
  uint32_t type;
  uint32_t size;
  const uint8_t* data;  // null when the data does not lie in the file
};

Entry read_entry(VexaImage* image, const uint8_t* p) {
  Entry e{vexa_read32(p + 4), vexa_read16(p + 8), vexa_read16(p + 10), vexa_read32(p + 12), vexa_read32(p + 16),
          nullptr};
  const uint32_t pointer = vexa_read32(p + 24);
  if ((uint64_t)pointer + e.size <= image->raw_data_len)
    e.data = reinterpret_cast<const uint8_t*>(image->raw_data) + pointer;
  return e;
}

}  // namespace

extern "C" int vexa_get_pe_debug_info_full(VexaImage* image, uint8_t* out_guid, int32_t* out_age,
                                           int32_t* out_timestamp, const uint8_t** out_embedded,
                                           int32_t* out_uncompressed_size, int32_t* out_compressed_size,
                                           const char** out_pdb_path, GPtrArray* checksum_algorithms,
                                           GPtrArray* checksums) {
  VexaCLIImageInfo* iinfo = image->image_info;
  if (!iinfo || image->metadata_only) return false;
  const VexaPEDatadir dir = iinfo->cli_header.datadir[VEXA_PE_DATADIR_DEBUG];
  if (dir.size < kEntrySize) return false;
  uint32_t available = 0;
  const auto* base = reinterpret_cast<const uint8_t*>(vexa_image_rva_map_bounded(image, dir.rva, &available));
  if (!base) return false;
  const uint32_t count = (dir.size < available ? dir.size : available) / kEntrySize;
  bool found = false;
  for (uint32_t i = 0; i < count; ++i) {
    const Entry e = read_entry(image, base + i * kEntrySize);
    if (!e.data) continue;
    if (e.type == kCodeView && e.major == 0x0100 && e.minor == 0x504D && e.size >= 24 && vexa_read32(e.data) == kRsds) {
      const char* path = reinterpret_cast<const char*>(e.data + 24);
      if (!memchr(path, 0, e.size - 24)) continue;
      found = true;
      memcpy(out_guid, e.data + 4, 16);
      *out_age = (int32_t)vexa_read32(e.data + 20);
      *out_timestamp = (int32_t)e.time_date_stamp;
      if (out_pdb_path) *out_pdb_path = path;
    } else if (e.type == kEmbeddedPdb && e.major >= 0x0100 && e.minor == 0x0100 && e.size >= 8) {
      if (vexa_read32(e.data) != kMpdb) continue;
      *out_embedded = e.data + 8;
      *out_uncompressed_size = (int32_t)vexa_read32(e.data + 4);
      *out_compressed_size = (int32_t)(e.size - 8);
    } else if (e.type == kPdbChecksum && checksum_algorithms && checksums) {
      const void* nul = memchr(e.data, 0, e.size);
      if (!nul) continue;
      vexaeg_g_ptr_array_add(checksum_algorithms, (void*)e.data);
      vexaeg_g_ptr_array_add(checksums, (void*)(static_cast<const uint8_t*>(nul) + 1));
    }
  }
  return found;
}
