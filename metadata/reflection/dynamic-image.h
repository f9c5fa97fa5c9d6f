// Dynamic images: the in-memory images behind the assemblies and modules that
// managed code builds with the emit classes of the core library.
//
// A dynamic image is never a file. Its record begins with a whole VexaImage
// (dynamic flag set), so every image operation takes it, and goes on with
// what emit needs: string, user-string and blob heaps, a code stream that only
// keeps the shape of a PE file, 56 metadata tables used as row counters, the
// caches behind token allocation, and the token registry: metadata token ->
// the managed object (builder or reflection object) that stands behind it.
// Tokens of a dynamic image are resolved through the registry, not through
// metadata rows.
#pragma once

#include <stdint.h>

#include "eglib/hash-table.h"
#include "metadata/image/dynamic-stream.h"
#include "metadata/image/image.h"
#include "metadata/loader/gc-hash-table.h"
#include "metadata/loader/types.h"
#include "metadata/objects/handles.h"

extern "C" {

enum { VEXA_DYN_TABLE_COUNT = 56 };

// One metadata table as a row counter. Row r of `values` starts at word
// r * columns (row 0 holds nothing); `next_idx` is the index the next token of
// the table gets and starts at 1.
typedef struct VexaDynamicTable {
  uint32_t alloc_rows;
  uint32_t rows;
  uint8_t row_size;
  uint8_t columns;
  uint32_t next_idx;
  uint32_t* values;
} VexaDynamicTable;

// A method of an array type that has no VexaMethod behind it.
typedef struct VexaArrayMethodRef {
  VexaType* parent;
  VexaMethodSignature* sig;  // owned
  char* name;                // owned, UTF-8
  uint32_t token;            // MemberRef
} VexaArrayMethodRef;

typedef struct VexaDynamicImage {
  VexaImage image;
  uint32_t cli_header_offset;
  uint32_t iat_offset;
  uint32_t idt_offset;
  uint32_t ilt_offset;
  uint32_t imp_names_offset;
  GHashTable* typespec;  // VexaType -> TypeDefOrRef-coded TypeSpec, structural
  GHashTable* typeref;   // VexaType -> TypeDefOrRef-coded TypeRef, structural
  GHashTable* handleref;  // image, method, field (odd key: method spec) -> token
  VexaGHashTable* tokens;  // token -> managed object
  GHashTable* blob_cache;  // owned key (length prefix + payload) -> blob-heap offset
  GList* array_methods;    // VexaArrayMethodRef, newest first
  GHashTable* method_aux_hash;   // VexaMethod -> its emit-time auxiliary record
  GHashTable* vararg_aux_hash;   // MemberRef token -> call-site VexaMethodSignature
  VexaGHashTable* generic_def_objects;  // inflated method -> reflection object of its definition
  uint32_t initial_image;
  uint32_t pe_kind;
  uint32_t machine;
  VexaDynamicStream sheap;
  VexaDynamicStream code;
  VexaDynamicStream us;
  VexaDynamicStream blob;
  VexaDynamicTable tables[VEXA_DYN_TABLE_COUNT];
  VexaClass* wrappers_type;
} VexaDynamicImage;

// Collision modes of registration: what may already stand under the token.
enum {
  VEXA_DYN_IMAGE_TOK_NEW = 0,          // nothing (else: warning, then overwrite)
  VEXA_DYN_IMAGE_TOK_SAME_OBJECT = 1,  // only the same object (else: warning, then overwrite)
  VEXA_DYN_IMAGE_TOK_OVERWRITE = 2,    // anything, replaced silently
};

// Columns per table number (0x00-0x37).
extern const uint8_t vexa_dynamic_table_sizes[VEXA_DYN_TABLE_COUNT];

void vexa_dynamic_images_init(void);
void vexa_reflection_emit_init(void);

// A new dynamic image for `assembly`. Takes ownership of both names; the
// image's name and assembly name are the same string.
VexaDynamicImage* vexa_dynamic_image_create(VexaAssembly* assembly, char* assembly_name, char* module_name);

void vexa_dynamic_image_register_token(VexaDynamicImage* image, uint32_t token, VexaObjectHandle obj, uint32_t mode);
// The object registered for the token, or a null handle.
VexaObjectHandle vexa_dynamic_image_get_registered_token(VexaDynamicImage* image, uint32_t token, VexaError* error);
// The object registered for the token as a raw reference (null when none).
VexaObject* vexa_dynamic_image_lookup_token_raw(VexaDynamicImage* image, uint32_t token);

// The blob heap offset of bytes1 followed by bytes2 (which together start
// with a compressed length), appended unless the same bytes are there.
uint32_t vexa_dynamic_image_add_to_blob_cached(VexaDynamicImage* image, const void* b1, uint32_t s1, const void* b2,
                                               uint32_t s2);
uint32_t vexa_blob_entry_hash(const void* key);
bool vexa_blob_entry_equal(const void* a, const void* b);

// Sets the table's row count and grows its values to hold them.
void vexa_dynimage_alloc_table(VexaDynamicTable* table, uint32_t rows);

// Row `idx` (0-based) of an emitted table into `res`, which holds exactly the
// table's columns; false with a bad-image error for a row past the table or
// a wrong count.
bool vexa_metadata_decode_row_dynamic_checked(const VexaDynamicImage* image, const VexaDynamicTable* table, int idx,
                                              uint32_t* res, int res_size, VexaError* error);

// Zeroed memory from the image's pool, or from the heap without an image.
void* vexa_image_g_malloc0(VexaImage* image, uint32_t size);

// Releases what the image owns except the record; vexa_dynamic_image_free_image
// frees the record.
void vexa_dynamic_image_free(VexaDynamicImage* image);
void vexa_dynamic_image_free_image(VexaDynamicImage* image);
void vexa_sre_array_method_free(VexaArrayMethodRef* am);

// Whether `image` is a live dynamic image (looked up in the process-wide list).
bool vexa_dynamic_image_is_live(VexaImage* image);

}  // extern "C"
