// The load-by-name predicate: a candidate assembly matches a wanted name when
// simple name and culture agree and the candidate's version is at least the
// wanted one. Kept apart from assembly-name.cpp because it reads the candidate
// through the assembly record's accessor, which the assembly-loading code
// defines; only programs that probe for assemblies link it.

#include "eglib/glib.h"
#include "metadata/loader/assembly-name.h"
#include "utils/assert-text.h"

extern "C" bool vexa_assembly_candidate_predicate_sn_same_name(VexaAssembly* candidate, void* ud) {
  VexaAssemblyName* wanted_name = static_cast<VexaAssemblyName*>(ud);
  vexa_assert_text(wanted_name != nullptr, "wanted_name != NULL");
  VexaAssemblyName* candidate_name = vexa_assembly_get_name_internal(candidate);
  if (vexa_trace_is_traced(G_LOG_LEVEL_INFO, VEXA_TRACE_ASSEMBLY)) {
    char* s = vexa_stringify_assembly_name(wanted_name);
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "Predicate: wanted = %s", s);
    vexaeg_g_free(s);
    s = vexa_stringify_assembly_name(candidate_name);
    vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "Predicate: candidate = %s", s);
    vexaeg_g_free(s);
  }
  return vexa_assembly_check_name_match(wanted_name, candidate_name);
}
