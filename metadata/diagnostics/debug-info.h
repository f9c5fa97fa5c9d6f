// Records shared by the portable PDB reader and the debug-information
// registry: source documents and locations, symbol-file sequence points, a
// method's async stepping data, per-method and per-image debug handles.
#pragma once

#include <stdint.h>

#include "eglib/glib.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaImage VexaImage;
typedef struct VexaMethod VexaMethod;
typedef struct VexaPPDBFile VexaPPDBFile;
typedef struct VexaDebugHandle VexaDebugHandle;

// A Document row, decoded once: the joined name ("" when it has no parts)
// and the document's Hash blob in the PDB's blob heap (its length prefix
// first; null when the row has none).
typedef struct {
  char* source_file;
  const char* hash;
} VexaDebugSourceInfo;

typedef struct {
  int32_t il_offset;
  int32_t line;
  int32_t column;
  int32_t end_line;
  int32_t end_column;
} VexaSymSeqPoint;

typedef struct {
  char* source_file;  // heap text or null
  uint32_t row;
  uint32_t column;
  uint32_t il_offset;
} VexaDebugSourceLocation;

typedef struct {
  int32_t catch_handler_offset;
  int32_t num_awaits;
  int32_t* yield_offsets;
  int32_t* resume_offsets;
  int32_t* move_next_method_token;  // MethodDef rows of the resume methods
} VexaDebugMethodAsyncInfo;

// One per method and symbol file (made by the PDB reader); named, so that
// the JIT's compile unit can declare it.
typedef struct VexaDebugMethodInfo {
  VexaMethod* method;
  VexaDebugHandle* handle;
  uint32_t index;
} VexaDebugMethodInfo;

// One per image opened by the registry.
struct VexaDebugHandle {
  VexaImage* image;   // the handle holds a reference
  void* symfile;      // the retired vdb symbol file: always null
  VexaPPDBFile* ppdb;
};

#ifdef __cplusplus
}
#endif
