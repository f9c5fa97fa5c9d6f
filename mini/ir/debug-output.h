// Debug output shared by the passes: a printer of basic-block sets and the
// assembler listing of a compiled method's machine code.
#pragma once

#include <stdint.h>

#include "mini/ir/compile.h"
#include "utils/bitset.h"

extern "C" {
// "%s:" with the caption (when given), then " BB%d" per set bit below the
// compile's block count (" [BB%d]" for the current index), then "\n".
void vexa_blockset_print(VexaCompile* cfg, VexaBitSet* set, const char* name, uint32_t idx);
// Writes the code as an assembler listing into a temporary file (and creates
// the temporary object file a listing would be assembled into).
void vexa_disassemble_code(VexaCompile* cfg, uint8_t* code, int size, const char* id);
// The listing itself: a label made of the identifier (every character that is
// not an ASCII letter or digit, and a leading digit, become "_"), then the
// bytes as ".byte" lines of 64 values. Returns the file's name (free with
// vexaeg_g_free).
char* vexa_write_code_listing(const uint8_t* code, int size, const char* id);
}
