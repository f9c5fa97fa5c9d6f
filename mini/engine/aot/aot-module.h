// One loaded AOT image (VexaAotModule) and the file-info record it was built
// from. The record is read field by field from its 584 little-endian bytes;
// every table pointer of the image is kept with the end of the memory it may
// be read up to, so that each decoder checks what it reads.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <atomic>

#include "eglib/glib.h"
#include "metadata/loader/types.h"
#include "utils/dl.h"
#include "utils/error.h"
#include "utils/os-mutex.h"

typedef struct VexaAssembly VexaAssembly;

extern "C" {

enum {
  VEXA_AOT_FILE_VERSION = 185,
  VEXA_AOT_FILE_INFO_SIZE = 584,
  VEXA_AOT_TRAMP_NUM = 6,
  VEXA_AOT_TABLE_NUM = 12,
  VEXA_AOT_GENERIC_TRAMP_NUM = 7,  // the generic trampoline kinds an image is compiled for
};

enum {
  VEXA_AOT_FILE_FLAG_WITH_LLVM = 0x1,
  VEXA_AOT_FILE_FLAG_FULL_AOT = 0x2,
  VEXA_AOT_FILE_FLAG_DEBUG = 0x4,
  VEXA_AOT_FILE_FLAG_CODE_ADDRESS_BIT0 = 0x8,
  VEXA_AOT_FILE_FLAG_LLVM_ONLY = 0x10,
  VEXA_AOT_FILE_FLAG_SAFEPOINTS = 0x20,
  VEXA_AOT_FILE_FLAG_SEPARATE_DATA = 0x40,
  VEXA_AOT_FILE_FLAG_INTERP = 0x100,
  VEXA_AOT_FILE_FLAG_CODE_EXEC_ONLY = 0x200,
};

typedef enum {
  VEXA_AOT_TABLE_BLOB = 0,
  VEXA_AOT_TABLE_CLASS_NAME = 1,
  VEXA_AOT_TABLE_CLASS_INFO_OFFSETS = 2,
  VEXA_AOT_TABLE_METHOD_INFO_OFFSETS = 3,
  VEXA_AOT_TABLE_EX_INFO_OFFSETS = 4,
  VEXA_AOT_TABLE_EXTRA_METHOD_INFO_OFFSETS = 5,
  VEXA_AOT_TABLE_EXTRA_METHOD_TABLE = 6,
  VEXA_AOT_TABLE_GOT_INFO_OFFSETS = 7,
  VEXA_AOT_TABLE_LLVM_GOT_INFO_OFFSETS = 8,
  VEXA_AOT_TABLE_IMAGE_TABLE = 9,
  VEXA_AOT_TABLE_RESERVED = 10,
  VEXA_AOT_TABLE_METHOD_FLAGS = 11,
} VexaAotFileTable;

// Byte offsets of the file-info record's fields.
enum {
  VEXA_AOT_INFO_VERSION = 0,
  VEXA_AOT_INFO_JIT_GOT = 8,
  VEXA_AOT_INFO_EH_FRAME = 16,
  VEXA_AOT_INFO_LLVM_GET_METHOD = 24,
  VEXA_AOT_INFO_LLVM_GET_UNBOX_TRAMP = 32,
  VEXA_AOT_INFO_LLVM_INIT_AOTCONST = 40,
  VEXA_AOT_INFO_JIT_CODE_START = 48,
  VEXA_AOT_INFO_JIT_CODE_END = 56,
  VEXA_AOT_INFO_METHOD_ADDRESSES = 64,
  VEXA_AOT_INFO_LLVM_UNBOX_TRAMP_INDEXES = 72,
  VEXA_AOT_INFO_LLVM_UNBOX_TRAMPOLINES = 80,
  VEXA_AOT_INFO_TABLES = 88,
  VEXA_AOT_INFO_MEM_END = 184,
  VEXA_AOT_INFO_ASSEMBLY_GUID = 192,
  VEXA_AOT_INFO_RUNTIME_VERSION = 200,
  VEXA_AOT_INFO_TRAMPOLINES = 208,
  VEXA_AOT_INFO_GLOBALS = 256,
  VEXA_AOT_INFO_PLT = 272,
  VEXA_AOT_INFO_PLT_END = 280,
  VEXA_AOT_INFO_UNWIND_INFO = 288,
  VEXA_AOT_INFO_UNBOX_TRAMPOLINES = 296,
  VEXA_AOT_INFO_UNBOX_TRAMPOLINES_END = 304,
  VEXA_AOT_INFO_UNBOX_TRAMPOLINE_ADDRESSES = 312,
  VEXA_AOT_INFO_PLT_GOT_OFFSET_BASE = 320,
  VEXA_AOT_INFO_LLVM_GOT_SIZE = 332,
  VEXA_AOT_INFO_PLT_SIZE = 336,
  VEXA_AOT_INFO_NMETHODS = 340,
  VEXA_AOT_INFO_NEXTRA_METHODS = 344,
  VEXA_AOT_INFO_FLAGS = 348,
  VEXA_AOT_INFO_CPU_OPTS = 352,
  VEXA_AOT_INFO_GC_NAME_INDEX = 360,
  VEXA_AOT_INFO_DOUBLE_ALIGN = 368,
  VEXA_AOT_INFO_LONG_ALIGN = 372,
  VEXA_AOT_INFO_GENERIC_TRAMP_NUM = 376,
  VEXA_AOT_INFO_CARD_TABLE_SHIFT_BITS = 380,
  VEXA_AOT_INFO_CARD_TABLE_MASK = 384,
  VEXA_AOT_INFO_NSHARED_GOT_ENTRIES = 396,
  VEXA_AOT_INFO_DATASIZE = 400,
  VEXA_AOT_INFO_LLVM_UNBOX_TRAMP_NUM = 404,
  VEXA_AOT_INFO_LLVM_UNBOX_TRAMP_ELEMSIZE = 408,
  VEXA_AOT_INFO_N_INIT_METHODS = 412,
  VEXA_AOT_INFO_INIT_METHODS_OFFSET = 416,
  VEXA_AOT_INFO_TABLE_OFFSETS = 420,
  VEXA_AOT_INFO_NUM_TRAMPOLINES = 468,
  VEXA_AOT_INFO_TRAMPOLINE_GOT_OFFSET_BASE = 492,
  VEXA_AOT_INFO_TRAMPOLINE_SIZE = 516,
  VEXA_AOT_INFO_AOTID = 564,
};

// The fields of the file-info record the loader uses, read out of its bytes.
typedef struct VexaAotFileInfo {
  uint32_t version;
  uint8_t* jit_got;
  const uint8_t* vexa_eh_frame;
  void* llvm_get_method;
  void* llvm_get_unbox_tramp;
  void* llvm_init_aotconst;
  uint8_t* jit_code_start;
  uint8_t* jit_code_end;
  const uint8_t* method_addresses;
  const uint8_t* llvm_unbox_tramp_indexes;
  const uint8_t* llvm_unbox_trampolines;
  const uint8_t* tables[VEXA_AOT_TABLE_NUM];
  uint8_t* mem_end;
  const char* assembly_guid;
  const char* runtime_version;
  uint8_t* trampolines[VEXA_AOT_TRAMP_NUM];
  const uint8_t* globals;
  uint8_t* plt;
  uint8_t* plt_end;
  const uint8_t* unwind_info;
  const uint8_t* unbox_trampolines;
  const uint8_t* unbox_trampolines_end;
  const uint8_t* unbox_trampoline_addresses;
  uint32_t plt_got_offset_base;
  uint32_t llvm_got_size;
  uint32_t plt_size;
  uint32_t nmethods;
  uint32_t nextra_methods;
  uint32_t flags;
  uint32_t cpu_opts;
  int32_t gc_name_index;
  uint32_t double_align;
  uint32_t long_align;
  uint32_t generic_tramp_num;
  uint32_t card_table_shift_bits;
  uint32_t card_table_mask;
  uint32_t nshared_got_entries;
  uint32_t datasize;
  uint32_t llvm_unbox_tramp_num;
  uint32_t llvm_unbox_tramp_elemsize;
  uint32_t n_init_methods;
  uint32_t init_methods_offset;
  uint32_t table_offsets[VEXA_AOT_TABLE_NUM];
  uint32_t num_trampolines[VEXA_AOT_TRAMP_NUM];
  uint32_t trampoline_got_offset_base[VEXA_AOT_TRAMP_NUM];
  uint32_t trampoline_size[VEXA_AOT_TRAMP_NUM];
  uint8_t aotid[16];
} VexaAotFileInfo;

// Reads the record's fields out of its bytes.
void vexa_aot_file_info_read(const uint8_t* bytes, VexaAotFileInfo* info);

// A byte range of the image that may be read: [start, end).
typedef struct {
  const uint8_t* start;
  const uint8_t* end;
} VexaAotRegion;

typedef struct VexaAotModule {
  char* aot_name;
  VexaAssembly* assembly;
  uint8_t* jit_got;
  uint64_t got_slots;  // slots of the JIT GOT that lie inside the image
  void** llvm_got;
  void** shared_got;
  GHashTable* name_cache;
  GHashTable* extra_methods;
  GHashTable* method_to_code;
  GHashTable* unbox_cache;  // method -> its unbox trampoline; under `mutex`
  GHashTable* extra_method_decode_cache;
  char** image_names;
  char** image_guids;
  VexaImage** image_table;
  uint32_t image_table_len;
  uint8_t out_of_date;
  std::atomic<uint8_t> plt_inited;
  std::atomic<int> got_initialized;
  uint8_t* mem_begin;
  uint8_t* mem_end;
  uint8_t* jit_code_start;
  uint8_t* jit_code_end;
  uint8_t* llvm_code_start;
  uint8_t* llvm_code_end;
  uint8_t* plt;
  uint8_t* plt_end;
  const uint8_t* blob;
  // Each table with the end of the memory it may be read up to; the blob is table 0.
  VexaAotRegion tables[VEXA_AOT_TABLE_NUM];
  intptr_t* methods;  // code address per method index; -1 = none
  std::atomic<intptr_t*> sorted_methods;
  std::atomic<int32_t*> sorted_method_indexes;
  int sorted_methods_len;
  std::atomic<uint32_t*> methods_loaded;
  const uint8_t* unbox_trampolines;
  const uint8_t* unbox_trampolines_end;
  const uint8_t* unbox_trampoline_addresses;
  const uint8_t* unwind_info;
  VexaAotRegion unwind_region;
  const uint8_t* vexa_eh_frame;
  uint8_t* trampolines[VEXA_AOT_TRAMP_NUM];
  uint32_t trampoline_index[VEXA_AOT_TRAMP_NUM];
  // The generic trampolines the image's specific trampolines jump to, by
  // trampoline type, loaded by name on first use.
  std::atomic<void*> generic_trampolines[VEXA_AOT_GENERIC_TRAMP_NUM];
  uint8_t use_page_trampolines;
  VexaAotFileInfo info;
  const uint8_t* globals;
  VexaDl* sofile;
  VexaOSMutex mutex;  // recursive
} VexaAotModule;

// The dependent image `index` of the module (loaded on first use), or null
// with the error set.
VexaImage* vexa_aot_load_image(VexaAotModule* amodule, int index, VexaError* error);

// The module of an image, or null.
VexaAotModule* vexa_aot_module_of_image(VexaImage* image);
}
