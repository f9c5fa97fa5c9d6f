// The portable PDB reader: finds an image's symbol file (its own debug
// tables, an embedded deflated PDB, or the ".pdb" beside it), checks that it
// belongs to the image, and answers from its Document, MethodDebugInformation
// and CustomDebugInformation tables.
//
// The decoders work on (PDB, MethodDef row); the method-facing calls map a
// method to its row. Every offset, index and length read from the image's
// debug directory and from the PDB's blobs is checked: bad data yields no
// symbols, or ends decoding with the points read so far.
#pragma once

#include <stdint.h>

#include "metadata/diagnostics/debug-info.h"

#ifdef __cplusplus
extern "C" {
#endif

struct VexaPPDBFile {
  VexaImage* image;         // the PDB (a reference is held)
  GHashTable* doc_hash;     // Document row -> VexaDebugSourceInfo
  GHashTable* method_hash;  // VexaMethod -> VexaDebugMethodInfo
  uint8_t is_embedded;
};

// Limits on what a symbol file may claim.
enum {
  VEXA_PPDB_MAX_EMBEDDED_SIZE = 64 * 1024 * 1024,  // inflated size of an embedded PDB
  VEXA_PPDB_MAX_DEFLATE_RATIO = 1032,              // deflate's largest expansion
  VEXA_PPDB_MAX_DOCUMENT_NAME = 64 * 1024,
  VEXA_PPDB_MAX_LINE = 0x20000000,
  VEXA_PPDB_MAX_COLUMN = 0x10000,
};

// The PE debug directory. `embedded` receives a pointer to the deflate stream
// (after the 8-byte header). `checksum_algorithms` and `checksums` (both or
// neither) receive each checksum entry's name and a pointer to its bytes.
int vexa_get_pe_debug_info_full(VexaImage* image, uint8_t* out_guid, int32_t* out_age, int32_t* out_timestamp,
                                const uint8_t** out_embedded, int32_t* out_uncompressed_size,
                                int32_t* out_compressed_size, const char** out_pdb_path,
                                GPtrArray* checksum_algorithms, GPtrArray* checksums);

VexaPPDBFile* vexa_ppdb_load_file(VexaImage* image, const uint8_t* raw_contents, int size);
void vexa_ppdb_close(VexaPPDBFile* ppdb);

VexaDebugMethodInfo* vexa_ppdb_lookup_method(VexaDebugHandle* handle, VexaMethod* method);
VexaDebugSourceLocation* vexa_ppdb_lookup_location(VexaDebugMethodInfo* minfo, uint32_t offset);
int vexa_ppdb_get_seq_points(VexaDebugMethodInfo* minfo, char** source_file, GPtrArray** source_file_list,
                             int** source_files, VexaSymSeqPoint** seq_points, int* n_seq_points);
VexaDebugSourceLocation* vexa_ppdb_lookup_location_enc(VexaImage* ppdb_image, int idx, uint32_t offset);
int vexa_ppdb_get_seq_points_enc(VexaDebugMethodInfo* minfo, VexaImage* ppdb_image, int idx, char** source_file,
                                 GPtrArray** source_file_list, int** source_files, VexaSymSeqPoint** seq_points,
                                 int* n_seq_points);
VexaDebugMethodAsyncInfo* vexa_ppdb_lookup_method_async_debug_info(VexaDebugMethodInfo* minfo);

// The decoders by MethodDef row (1-based). `method_name` names the method in
// the warning about a short MethodDebugInformation table. Source file lists
// hold VexaDebugSourceInfo records owned by the reader's cache.
int vexa_ppdb_get_seq_points_by_row(VexaPPDBFile* ppdb, uint32_t method_row, const char* method_name,
                                    char** source_file, GPtrArray** source_file_list, int** source_files,
                                    VexaSymSeqPoint** seq_points, int* n_seq_points);
VexaDebugSourceLocation* vexa_ppdb_lookup_location_by_row(VexaPPDBFile* ppdb, uint32_t method_row,
                                                          const char* method_name, uint32_t offset);
VexaDebugMethodAsyncInfo* vexa_ppdb_lookup_async_by_row(VexaPPDBFile* ppdb, uint32_t method_row);
// The Value blob of the first CustomDebugInformation row with this parent
// (row and HasCustomDebugInformation tag) and kind; null when none.
const char* vexa_ppdb_lookup_custom_debug_information(VexaImage* ppdb_image, uint32_t parent_row, uint32_t tag,
                                                      const uint8_t* kind_guid);
VexaDebugSourceInfo* vexa_ppdb_get_docinfo(VexaPPDBFile* ppdb, VexaImage* image, uint32_t docidx);

#ifdef __cplusplus
}
#endif
