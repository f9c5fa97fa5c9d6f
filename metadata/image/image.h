// VexaImage: the in-memory form of one CIL image.
//
// An image is created by the opening code (image-storage.cpp), read by the PE
// loader (image-reader.cpp: PE/COFF and CLI headers, metadata root, stream
// headers, table stream header), checked once by the validation pass
// (image-validate.cpp) and then read through the table and heap accessors of
// metadata-tables.h. Its bytes belong to a shared, reference-counted
// VexaImageStorage; everything derived from it lives in its memory pool, which
// is allocated from under the image's recursive lock.
#pragma once

#include <stdint.h>

#include "eglib/glib.h"
#include "metadata/image/mempool.h"
#include "metadata/image/metadata-tables.h"
#include "utils/image-services.h"
#include "utils/os-mutex.h"
#include "utils/property-store.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaImageStorage VexaImageStorage;
typedef struct VexaAssembly VexaAssembly;
typedef struct VexaAssemblyLoadContext VexaAssemblyLoadContext;
typedef struct VexaImageLoader VexaImageLoader;
typedef struct VexaCLIImageInfo VexaCLIImageInfo;

// PE/COFF headers as read from the file (little-endian, packed as in the file).
typedef struct {
  uint32_t rva;
  uint32_t size;
} VexaPEDatadir;

typedef struct {
  uint16_t coff_machine;
  uint16_t coff_sections;
  uint32_t coff_time;
  uint32_t coff_symptr;
  uint32_t coff_symcount;
  uint16_t coff_opt_header_size;
  uint16_t coff_attributes;
} VexaCOFFHeader;

typedef struct {
  uint16_t pe_magic;
  uint8_t pe_major;
  uint8_t pe_minor;
  uint32_t pe_code_size;
  uint32_t pe_data_size;
  uint32_t pe_uninit_data_size;
  uint32_t pe_rva_entry_point;
  uint32_t pe_rva_code_base;
  uint32_t pe_rva_data_base;
} VexaPEHeader;

// Windows-specific fields, kept as 32-bit values (a PE32+ header keeps the low
// 32 bits of its 64-bit image base and stack and heap sizes).
typedef struct {
  uint32_t pe_image_base;
  uint32_t pe_section_align;
  uint32_t pe_file_alignment;
  uint16_t pe_os_major;
  uint16_t pe_os_minor;
  uint16_t pe_user_major;
  uint16_t pe_user_minor;
  uint16_t pe_subsys_major;
  uint16_t pe_subsys_minor;
  uint32_t pe_reserved_1;
  uint32_t pe_image_size;
  uint32_t pe_header_size;
  uint32_t pe_checksum;
  uint16_t pe_subsys_required;
  uint16_t pe_dll_flags;
  uint32_t pe_stack_reserve;
  uint32_t pe_stack_commit;
  uint32_t pe_heap_reserve;
  uint32_t pe_heap_commit;
  uint32_t pe_loader_flags;
  uint32_t pe_data_dir_count;
} VexaPEHeaderNT;

enum { VEXA_PE_DATADIR_COUNT = 16, VEXA_PE_DATADIR_CLI_HEADER = 14, VEXA_PE_DATADIR_DEBUG = 6 };

typedef struct {
  char pe_signature[4];
  VexaCOFFHeader coff;
  VexaPEHeader pe;
  VexaPEHeaderNT nt;
  VexaPEDatadir datadir[VEXA_PE_DATADIR_COUNT];
} VexaDotNetHeader;

// One 40-byte section header, as it stands in the file.
typedef struct {
  char st_name[8];
  uint32_t st_virtual_size;
  uint32_t st_virtual_address;
  uint32_t st_raw_data_size;
  uint32_t st_raw_data_ptr;
  uint32_t st_reloc_ptr;
  uint32_t st_lineno_ptr;
  uint16_t st_reloc_count;
  uint16_t st_line_count;
  uint32_t st_flags;
} VexaSectionTable;

// The 136 bytes at the CLI header's position: the ECMA-335 CLI header followed
// by eight directory slots that nothing reads.
typedef struct {
  uint32_t ch_size;
  uint16_t ch_runtime_major;
  uint16_t ch_runtime_minor;
  VexaPEDatadir ch_metadata;
  uint32_t ch_flags;
  uint32_t ch_entry_point;
  VexaPEDatadir ch_resources;
  VexaPEDatadir ch_strong_name;
  VexaPEDatadir ch_code_manager_table;
  VexaPEDatadir ch_vtable_fixups;
  VexaPEDatadir ch_export_address_table_jumps;
  VexaPEDatadir ch_eeinfo_table;
  VexaPEDatadir ch_reserved[8];
} VexaCLIHeader;

enum { VEXA_CLI_HEADER_READ_SIZE = 136 };

struct VexaCLIImageInfo {
  VexaDotNetHeader cli_header;
  int32_t cli_section_count;
  VexaSectionTable* cli_section_tables;
  void** cli_sections;
  VexaCLIHeader cli_cli_header;
};

// The four loader operations, in this order.
struct VexaImageLoader {
  int (*match)(VexaImage* image);
  int (*load_pe_data)(VexaImage* image);
  int (*load_cli_data)(VexaImage* image);
  int (*load_tables)(VexaImage* image);
};

// Image flag bits, in field order.
enum {
  VEXA_IMAGE_FLAG_DYNAMIC = 1u << 0,
  VEXA_IMAGE_FLAG_NOT_EXECUTABLE = 1u << 1,
  VEXA_IMAGE_FLAG_UNCOMPRESSED_TABLES = 1u << 2,
  VEXA_IMAGE_FLAG_METADATA_ONLY = 1u << 3,
  VEXA_IMAGE_FLAG_MODULE_CCTOR_CHECKED = 1u << 4,
  VEXA_IMAGE_FLAG_MODULE_CCTOR_PRESENT = 1u << 5,
  VEXA_IMAGE_FLAG_IDX_STRING_WIDE = 1u << 6,
  VEXA_IMAGE_FLAG_IDX_GUID_WIDE = 1u << 7,
  VEXA_IMAGE_FLAG_IDX_BLOB_WIDE = 1u << 8,
  VEXA_IMAGE_FLAG_MINIMAL_DELTA = 1u << 9,
};

struct VexaImage {
  int32_t refs;
  VexaImageStorage* storage;
  const char* raw_data;
  uint32_t raw_data_len;
  // Plain bits (not C++ bit-fields) so that several of them can be read and
  // written without tearing neighbouring flags.
  uint8_t is_dynamic;
  uint8_t not_executable;
  uint8_t uncompressed_tables;
  uint8_t metadata_only;
  uint8_t module_cctor_checked;
  uint8_t module_cctor_present;
  uint8_t idx_string_wide;
  uint8_t idx_guid_wide;
  uint8_t idx_blob_wide;
  uint8_t minimal_delta;

  char* name;
  char* filename;
  const char* assembly_name;
  const char* module_name;
  char* version;
  uint16_t metadata_major;
  uint16_t metadata_minor;
  char* guid;
  VexaCLIImageInfo* image_info;
  VexaMemPool* mempool;
  const char* raw_metadata;

  VexaStreamHeader heap_strings;
  VexaStreamHeader heap_us;
  VexaStreamHeader heap_blob;
  VexaStreamHeader heap_guid;
  VexaStreamHeader heap_tables;
  VexaStreamHeader heap_pdb;

  const char* tables_base;
  uint64_t referenced_tables;
  uint32_t* referenced_table_rows;
  VexaTableInfo tables[VEXA_TABLE_NUM];

  VexaAssembly** references;
  int32_t nreferences;
  VexaImage** modules;
  uint32_t module_count;
  uint8_t* modules_loaded;
  VexaImage** files;
  uint32_t file_count;
  VexaAssembly* assembly;
  VexaAssemblyLoadContext* alc;

  // Caches of later layers, destroyed at close; each Part creates its own.
  void* class_cache;
  void* method_cache;
  void* methodref_cache;
  void* memberref_signatures;
  void* method_signatures;
  VexaPropertyHash* property_hash;
  void* array_cache;
  void* interface_bitset;
  void* reflection_info_unregister_classes;
  void* wrapper_caches;

  VexaImageLoader* loader;
  uint8_t has_updates;
  uint8_t aot_id[16];

  // Recursive mutexes: the pool and per-image caches, and the array-class cache.
  VexaOSMutex lock;
  VexaOSMutex array_cache_lock;
};

// Loader operations of the PE loader and the metadata reader.
extern VexaImageLoader pe_loader;
int pe_image_match(VexaImage* image);
int pe_image_load_pe_data(VexaImage* image);
int pe_image_load_cli_data(VexaImage* image);
int pe_image_load_tables(VexaImage* image);
int vexa_image_load_metadata(VexaImage* image, VexaCLIImageInfo* iinfo);

uint32_t vexa_image_get_entry_point(VexaImage* image);
const char* vexa_image_get_resource(VexaImage* image, uint32_t offset, uint32_t* size);
const char* vexa_image_get_public_key(VexaImage* image, uint32_t* size);
const char* vexa_image_get_filename(VexaImage* image);
VexaAssembly* vexa_image_get_assembly(VexaImage* image);
int vexa_image_is_dynamic(VexaImage* image);
void vexa_image_check_for_module_cctor(VexaImage* image);
char* vexa_image_rva_map(VexaImage* image, uint32_t rva);
uint32_t vexa_cli_rva_image_map(VexaImage* image, uint32_t rva);

// RVA to memory with the number of bytes that remain in the section's raw data
// from there on, so that callers can bound what they read. Null when no
// section (or, for a metadata-only image, the data) holds the RVA.
const char* vexa_image_rva_map_bounded(VexaImage* image, uint32_t rva, uint32_t* available);

void vexa_image_lock(VexaImage* image);
void vexa_image_unlock(VexaImage* image);
void* vexa_image_alloc0(VexaImage* image, uint32_t size);
GList* vexa_g_list_prepend_image(VexaImage* image, GList* list, void* data);
GSList* vexa_g_slist_append_image(VexaImage* image, GSList* list, void* data);
void* vexa_image_property_lookup(VexaImage* image, void* subject, uint32_t property);
void vexa_image_property_insert(VexaImage* image, void* subject, uint32_t property, void* value);
void vexa_image_property_remove(VexaImage* image, void* subject);

// Validation pass run by vexa_image_load_metadata once the table bases are
// known: false (with the reason logged) when any stream, table, index or heap
// offset of the image is inconsistent with the data.
int vexa_image_validate_metadata(VexaImage* image);

// The first reason the validation pass or the reader rejected an image opened
// on this thread (empty when none); kept for diagnostics tools.
const char* vexa_image_last_load_error(void);
void vexa_image_set_load_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

#ifdef __cplusplus
}
#endif
