// The portable PDB reader's method-facing calls: a method maps to its
// MethodDef row (the row of MethodDebugInformation that describes it) and to
// its per-PDB method info, kept in the reader's method cache under the
// debugger lock.
#include <string.h>

#include "metadata/diagnostics/debug-method-services.h"
#include "metadata/diagnostics/debug-registry.h"
#include "metadata/diagnostics/portable-pdb.h"
#include "utils/type-system-names.h"

namespace {

constexpr uint32_t kMethodDefTable = 0x06;

// The MethodDef row of the method; 0 when it has no MethodDef token.
uint32_t method_row(VexaMethod* method) {
  const uint32_t token = vexa_debug_method_token(method);
  return token >> 24 == kMethodDefTable ? token & 0xFFFFFF : 0;
}

struct MethodName {
  char* text;
  explicit MethodName(VexaMethod* method) : text(vexa_method_full_name(method, true)) {}
  ~MethodName() { vexaeg_g_free(text); }
  MethodName(const MethodName&) = delete;
  MethodName& operator=(const MethodName&) = delete;
};

}  // namespace

extern "C" VexaDebugMethodInfo* vexa_ppdb_lookup_method(VexaDebugHandle* handle, VexaMethod* method) {
  if (vexa_debug_method_image(method) != handle->image) return nullptr;
  VexaPPDBFile* ppdb = handle->ppdb;
  vexa_debugger_lock();
  auto* minfo = static_cast<VexaDebugMethodInfo*>(vexaeg_g_hash_table_lookup(ppdb->method_hash, method));
  if (!minfo) {
    minfo = vexaeg_new0(VexaDebugMethodInfo, 1);
    minfo->method = method;
    minfo->handle = handle;
    minfo->index = 0;
    vexaeg_g_hash_table_insert(ppdb->method_hash, method, minfo);
  }
  vexa_debugger_unlock();
  return minfo;
}

extern "C" VexaDebugSourceLocation* vexa_ppdb_lookup_location(VexaDebugMethodInfo* minfo, uint32_t offset) {
  const uint32_t row = method_row(minfo->method);
  if (!row) return nullptr;
  MethodName name(minfo->method);
  return vexa_ppdb_lookup_location_by_row(minfo->handle->ppdb, row, name.text, offset);
}

extern "C" int vexa_ppdb_get_seq_points(VexaDebugMethodInfo* minfo, char** source_file, GPtrArray** source_file_list,
                                        int** source_files, VexaSymSeqPoint** seq_points, int* n_seq_points) {
  MethodName name(minfo->method);
  return vexa_ppdb_get_seq_points_by_row(minfo->handle->ppdb, method_row(minfo->method), name.text, source_file,
                                         source_file_list, source_files, seq_points, n_seq_points);
}

extern "C" VexaDebugMethodAsyncInfo* vexa_ppdb_lookup_method_async_debug_info(VexaDebugMethodInfo* minfo) {
  const uint32_t row = method_row(minfo->method);
  return row ? vexa_ppdb_lookup_async_by_row(minfo->handle->ppdb, row) : nullptr;
}
