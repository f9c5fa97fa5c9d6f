// The JIT-info record of a method's interpreter code: the code range, and
// each exception clause with its try range, handler and filter as addresses
// in the code and the frame offset of its exception variable. The runtime's
// dispatch and stack walks read interpreter frames through it.
#include "mini/interp/interp-exceptions.h"

#include "metadata/image/method-header.h"

extern "C" {

size_t interp_jit_info_size(int num_clauses) { return vexa_jit_info_size(0, num_clauses, 0); }

void interp_fill_jit_info(VexaJitInfo* ji, InterpMethod* imethod, int code_units) {
  vexa_jit_info_init(ji, imethod->method, imethod->code, code_units * static_cast<int>(sizeof(uint16_t)), 0,
                     imethod->num_clauses, 0);
  ji->is_interp = 1;
  auto* clauses = static_cast<const VexaExceptionClause*>(imethod->clauses);
  uint16_t* code = imethod->code;
  for (int i = 0; i < imethod->num_clauses; i++) {
    const VexaExceptionClause& c = clauses[i];
    VexaJitExceptionInfo& ei = ji->clauses[i];
    ei.flags = c.flags;
    ei.exvar_offset = static_cast<int32_t>(imethod->clause_data_offsets[i]);
    ei.try_start = code + c.try_offset;
    ei.try_end = code + c.try_offset + c.try_len;
    ei.handler_start = code + c.handler_offset;
    ei.clause_index = static_cast<uint32_t>(i);
    if (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER)
      ei.data.filter = code + c.data.filter_offset;
    else if (c.flags == VEXA_EXCEPTION_CLAUSE_FINALLY || c.flags == VEXA_EXCEPTION_CLAUSE_FAULT)
      ei.data.handler_end = code + c.handler_offset + c.handler_len;
    else
      ei.data.catch_class = c.data.catch_class;
  }
}

}
