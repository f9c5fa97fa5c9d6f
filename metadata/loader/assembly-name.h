// Assembly names: the identity of an assembly (simple name, culture, version,
// public key or its 8-byte token, flags, processor architecture).
//
// Names come from three producers: the text parser (managed load by name,
// friend attributes, type names), the fill from an image's Assembly row, and
// the AssemblyRef rows read by the reference code. They go back to text for
// logs and managed callbacks, and are compared under the rules that probing
// and the load contexts use.
//
// Ownership follows the producer: the parser and the copying fill allocate the
// strings (freed by vexa_assembly_name_free_internal); the non-copying fill
// points into the image's heaps.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "metadata/image/image.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  VEXA_PUBLIC_KEY_TOKEN_LENGTH = 17,  // 16 lower-case hex characters and a zero
};

// Assembly flags (the parser also stores arch << 4 in the flags).
enum {
  VEXA_ASSEMBLYREF_FULL_PUBLIC_KEY = 0x1,
  VEXA_ASSEMBLYREF_RETARGETABLE = 0x100,
};

// Processor architectures.
enum {
  VEXA_PROCESSOR_ARCHITECTURE_NONE = 0,
  VEXA_PROCESSOR_ARCHITECTURE_MSIL = 1,
  VEXA_PROCESSOR_ARCHITECTURE_X86 = 2,
  VEXA_PROCESSOR_ARCHITECTURE_IA64 = 3,
  VEXA_PROCESSOR_ARCHITECTURE_AMD64 = 4,
  VEXA_PROCESSOR_ARCHITECTURE_ARM = 5,
};

// Flags of vexa_assembly_names_equal_flags.
enum {
  VEXA_ANAME_EQ_NONE = 0x0,
  VEXA_ANAME_EQ_IGNORE_PUBKEY = 0x1,
  VEXA_ANAME_EQ_IGNORE_VERSION = 0x2,
  VEXA_ANAME_EQ_IGNORE_CASE = 0x4,
  VEXA_ANAME_EQ_MASK = 0x7,
};

typedef struct VexaAssemblyName {
  const char* name;
  const char* culture;  // "" for the neutral culture; null matches any
  const char* hash_value;
  const uint8_t* public_key;  // blob form: compressed length, then the key bytes
  char public_key_token[VEXA_PUBLIC_KEY_TOKEN_LENGTH];
  uint32_t hash_alg;
  uint32_t hash_len;
  uint32_t flags;
  int32_t major, minor, build, revision;  // build/revision -1 when the text left them out
  int32_t arch;
  bool without_version;
  bool without_culture;
  bool without_public_key_token;
} VexaAssemblyName;

// Parsing.
bool vexa_assembly_name_parse_full(const char* name, VexaAssemblyName* aname, bool save_public_key,
                                   bool* is_version_defined, bool* is_token_defined);
bool vexa_assembly_name_parse(const char* name, VexaAssemblyName* aname);

// Fills a name from Assembly row 1 of the image; false when it has none (or the
// row cannot be read). With copy set the strings and key are heap copies.
bool vexa_assembly_fill_assembly_name_full(VexaImage* image, VexaAssemblyName* aname, bool copy);
bool vexa_assembly_fill_assembly_name(VexaImage* image, VexaAssemblyName* aname);

// Formatting: a new heap text (free with vexaeg_g_free).
char* vexa_stringify_assembly_name(const VexaAssemblyName* aname);

// Comparison.
bool vexa_assembly_names_equal_flags(const VexaAssemblyName* l, const VexaAssemblyName* r, uint32_t flags);
bool vexa_assembly_names_equal(const VexaAssemblyName* l, const VexaAssemblyName* r);
bool vexa_assembly_candidate_predicate_sn_same_name(VexaAssembly* candidate, void* wanted_name);
bool vexa_assembly_check_name_match(const VexaAssemblyName* wanted_name, const VexaAssemblyName* candidate_name);
bool vexa_public_tokens_are_equal(const char* pubt1, const char* pubt2);

// The candidate predicate reads the candidate's name through this accessor; the
// assembly record (assembly loading) defines it.
VexaAssemblyName* vexa_assembly_get_name_internal(VexaAssembly* assembly);

// The 16-character lower-case token (plus terminator) of a public key given as
// bytes (without the blob's length prefix): the last 8 bytes of its SHA-1
// digest in reverse order.
void vexa_assembly_public_key_token(const uint8_t* key, uint32_t key_len, char token[VEXA_PUBLIC_KEY_TOKEN_LENGTH]);

// Probing safety: true when the text may become one component of a file path,
// i.e. it is non-null, non-empty, contains neither "/" nor "\\" and is not
// "." or "..". Names and cultures come from metadata and managed callers, so
// probing checks both before building any path.
bool vexa_assembly_name_is_safe_path_component(const char* text);
// The name's simple name and its culture (when non-null and non-empty) are
// both safe path components.
bool vexa_assembly_name_is_safe_for_probing(const VexaAssemblyName* aname);

// Embedding accessors.
const char* vexa_assembly_name_get_name(VexaAssemblyName* aname);
const char* vexa_assembly_name_get_culture(VexaAssemblyName* aname);

// Frees the owned strings (name, culture, hash value, public key), not the record.
void vexa_assembly_name_free_internal(VexaAssemblyName* aname);
// Frees the owned strings and the (heap) record.
void free_assembly_name_item(void* val, void* user_data);

#ifdef __cplusplus
}
#endif
