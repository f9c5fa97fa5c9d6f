// Line entries of the unit's debug record (see debug-lines.h).
#include "mini/ir/debug-lines.h"

#include "utils/assert-text.h"

namespace {

void record_position(VexaCompile* cfg, const unsigned char* position, int32_t native_offset) {
  MiniDebugMethodInfo* info = cfg->debug_info;
  // A null position, meaning no IL is attached, must leave before the range arithmetic below.
  if (!info || !info->jit || !position)
    return;
  VexaMethodHeader* header = cfg->header;
  vexa_assert_text(header, "header");
  // With a code_size of 10, offset 10 is still recorded and 11 is dropped.
  if (position < header->code || position > header->code + header->code_size)
    return;  // inlined code, or code the compiler made without IL
  // Tested after the range check, so a rejected position cannot set prologue_end.
  if (!info->has_line_numbers) {
    info->jit->prologue_end = (uint32_t)native_offset;
    info->has_line_numbers = 1;
  }
  // Entries keep call order, with no sorting or merging, so an IL offset can repeat.
  VexaDebugLineNumberEntry entry{(int32_t)(position - header->code), native_offset};
  vexaeg_g_array_append_val(info->line_numbers, entry);
}

}  // namespace

extern "C" void vexa_debug_record_line_number(VexaCompile* cfg, VexaInst* ins, int32_t native_offset) {
  record_position(cfg, ins->cil_code, native_offset);
}

extern "C" void vexa_debug_open_block(VexaCompile* cfg, VexaBasicBlock* bb, int32_t native_offset) {
  record_position(cfg, bb->cil_code, native_offset);
}
