// The symbol fuzzers' common path: bytes opened as an image (or a bare
// metadata blob), its symbol file loaded by the PDB reader, and everything
// the reader decodes read: every document, every MethodDebugInformation
// row's points and locations, custom debug information and async data.
#pragma once

#include <stdint.h>

#include <vector>

#include "fuzz-context.h"
#include "metadata/image/image.h"
#include "metadata/diagnostics/portable-pdb.h"

namespace fuzz {

inline void walk_pdb(VexaPPDBFile* ppdb) {
  VexaImage* image = ppdb->image;
  const uint32_t documents = vexa_image_get_table_rows(image, VEXA_TABLE_DOCUMENT);
  for (uint32_t d = 0; d <= documents + 1; d++) vexa_ppdb_get_docinfo(ppdb, image, d);
  const uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_METHODBODY);
  const uint8_t kind[16] = {0xC5, 0x2A, 0xFD, 0x54, 0x25, 0xE9, 0x1A, 0x40,
                            0x9C, 0x2A, 0xF9, 0x4F, 0x17, 0x10, 0x72, 0xF8};
  for (uint32_t row = 0; row <= rows + 1; row++) {
    char* file = nullptr;
    GPtrArray* files = nullptr;
    int* index = nullptr;
    VexaSymSeqPoint* points = nullptr;
    int n = 0;
    vexa_ppdb_get_seq_points_by_row(ppdb, row, "M", &file, &files, &index, &points, &n);
    for (int i = 0; i < n; i++) (void)static_cast<VexaDebugSourceInfo*>(files->pdata[index[i]])->source_file[0];
    vexaeg_g_free(file);
    if (files) vexaeg_g_ptr_array_free(files, true);
    vexaeg_g_free(index);
    vexaeg_g_free(points);
    for (uint32_t offset : {0u, 1u, 7u, 0x40u, 0xFFFFFFFFu})
      vexa_debug_free_source_location(vexa_ppdb_lookup_location_by_row(ppdb, row, "M", offset));
    vexa_debug_free_method_async_debug_info(vexa_ppdb_lookup_async_by_row(ppdb, row));
    for (uint32_t tag = 0; tag < 32; tag += 31) vexa_ppdb_lookup_custom_debug_information(image, row, tag, kind);
  }
}

// Opens the bytes, reads the debug directory (`directory`), loads the symbol
// file and walks it.
inline void open_and_walk(const uint8_t* data, size_t size, bool metadata_only, bool directory) {
  static Context ctx(true);
  if (size == 0 || size > (1u << 24)) return;
  std::vector<char> copy(data, data + size);
  VexaImageOpenStatus status;
  VexaImage* image = vexa_image_open_from_data_internal(&ctx.alc, copy.data(), (uint32_t)size, 1, &status,
                                                        metadata_only, nullptr, nullptr);
  if (!image) return;
  if (directory) {
    uint8_t guid[16];
    int32_t age = 0, stamp = 0, usize = 0, csize = 0;
    const uint8_t* embedded = nullptr;
    const char* path = nullptr;
    GPtrArray* names = vexaeg_g_ptr_array_new();
    GPtrArray* sums = vexaeg_g_ptr_array_new();
    if (vexa_get_pe_debug_info_full(image, guid, &age, &stamp, &embedded, &usize, &csize, &path, names, sums))
      (void)path[0];
    for (uint32_t i = 0; i < names->len; i++) (void)static_cast<const char*>(names->pdata[i])[0];
    vexaeg_g_ptr_array_free(names, true);
    vexaeg_g_ptr_array_free(sums, true);
  }
  if (VexaPPDBFile* ppdb = vexa_ppdb_load_file(image, nullptr, 0)) {
    walk_pdb(ppdb);
    vexa_ppdb_close(ppdb);
  }
  vexa_image_close(image);
}

}  // namespace fuzz
