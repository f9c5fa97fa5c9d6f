// Text dumps of interpreter instructions. The final-code dumper walks a
// method's code; the transform's IR dumper shares the operand text, which
// differs only in how branch targets are named ("IR_%04x" slot positions in
// final code, "BB%d" blocks in the IR).
#pragma once

#include <stdint.h>

#include <functional>
#include <string>

namespace vint {

// Names branch target `index` (0 for a plain branch, the case number for a
// switch); `displacement` points at the target's displacement slots.
using TargetName = std::function<std::string(int index, const uint16_t* displacement)>;

// Appends the data text of an instruction of `opcode` whose data slots start
// at `data` (after the destination and source operands), as its layout kind
// says.
void append_data_text(std::string& out, int opcode, const uint16_t* data, void* const* data_items,
                      const TargetName& target);

// Whether the instruction's length holds the data its layout kind shows (four
// opcodes carry fewer slots; their data is not shown, so that a dump never
// reads past the instruction).
bool data_fits(int opcode);

// " [%d <-" / " [nil <-", the sources, then "]," or " nil],".
void append_operands_text(std::string& out, int dreg, const int* sregs, int num_sregs);

// The final-code listing of [start, end): one line per instruction.
std::string dump_code_text(const uint16_t* start, const uint16_t* end, void* const* data_items);

}  // namespace vint

extern "C" {
// Prints the final-code listing through the runtime's print handler.
void dump_interp_code(const uint16_t* start, const uint16_t* end, void* const* data_items);
}
