// The IL disassembler: one instruction at a time, decoded through the opcode
// table (metadata/image/cil-opcodes.def), its operand printed by argument kind.
// Operands are read only within the method body; a truncated instruction
// ends the walk.
#include <string.h>

#include "eglib/encoding.h"
#include "eglib/glib.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/image/image.h"
#include "metadata/loader/method-body.h"
#include "metadata/types/method.h"
#include "metadata/image/opcodes.h"

namespace {

// Turns IL bytes into text, driven by a helper whose formats and callbacks decide how labels,
// tokens and line ends look. Both entry points fetch the method's code range, then hand the
// decoder a position and a limit. It appends to a shared string and returns the next position,
// which carries the walk forward. This default helper, used when the caller passes none, has no
// callbacks, so tokens print as raw hex.
VexaDisHelper default_helper = {"\n", "IL_%04x: ", "IL_%04x", nullptr, nullptr, nullptr};

// Operands follow the opcode with no alignment, so the bytes are copied out rather than read
// through a cast pointer. Nothing is bounds-checked here; the caller must have done that.
template <typename T>
T read(const unsigned char* p) {
  T v;
  memcpy(&v, p, sizeof(T));
  return v;
}

// The displacement counts from the end of the instruction, which is what base holds. With base
// 0x10 and displacement -6 the default format gives IL_000a. Without a target format the bare
// displacement is printed.
void append_target(GString* s, VexaDisHelper* dh, int32_t base, int32_t displacement) {
  // A damaged branch operand may point anywhere: the target wraps as the offset arithmetic of the IL does.
  if (dh->label_target)
    vexaeg_g_string_append_printf(s, dh->label_target, (int32_t)((uint32_t)base + (uint32_t)displacement));
  else vexaeg_g_string_append_printf(s, "%d", displacement);
}

void append_user_string(GString* s, VexaMethod* method, uint32_t token) {
  VexaImage* image = method->klass->image;
  if (image->is_dynamic || vexa_method_has_bit(method, VEXA_METHOD_DYNAMIC)) return;
  uint32_t len = 0;
  // The mask removes the token's top byte and leaves the heap offset.
  const char* data = vexa_metadata_user_string_bounded(image, token & 0xFFFFFF, &len);
  if (!data) return;
  // Halving drops an odd trailing byte: a length of 7 gives 3 units, so 6 bytes are copied into a
  // zeroed buffer of 8, whose last unit stays as terminator.
  long units = (long)(len / 2);
  auto* copy = static_cast<uint16_t*>(vexaeg_malloc0(sizeof(uint16_t) * (size_t)(units + 1)));
  memcpy(copy, data, (size_t)units * 2);
  char* utf8 = vexaeg_g_utf16_to_utf8(copy, units, nullptr, nullptr, nullptr);
  // A failed conversion yields null and prints as an empty pair of quotes.
  vexaeg_g_string_append_printf(s, "\"%s\"", utf8 ? utf8 : "");
  vexaeg_g_free(utf8);
  vexaeg_g_free(copy);
}

// The callback's string is freed here, so it must return one it gives up. Callers check that a
// tokener exists first.
void append_token(GString* s, VexaDisHelper* dh, VexaMethod* method, uint32_t token) {
  char* text = dh->tokener(dh, method, token);
  vexaeg_g_string_append(s, text);
  vexaeg_g_free(text);
}

// Appends one instruction; returns the pointer after it (`end` when the
// instruction does not fit).
const unsigned char* dis_one(GString* s, VexaDisHelper* dh, VexaMethod* method, const unsigned char* code,
                             const unsigned char* ip, const unsigned char* end) {
  uint32_t offset = (uint32_t)(ip - code);
  if (dh->indenter) {
    char* indent = dh->indenter(dh, method, offset);
    vexaeg_g_string_append(s, indent);
    vexaeg_g_free(indent);
  }
  if (dh->label_format) vexaeg_g_string_append_printf(s, dh->label_format, offset);
  const uint8_t* p = ip;
  // The call moves p to the last opcode byte, so the operand starts at p + 1 for one-byte and
  // two-byte opcodes alike.
  int op = vexa_opcode_value(&p, end);
  int size = vexa_opcode_size(ip, end);
  // The operand reads below rely on this test, because size covers the whole instruction.
  // Returning end is what stops the caller's loop.
  if (op < 0 || size <= 0 || ip + size > end) {
    vexaeg_g_string_append(s, "<truncated instruction>");
    if (dh->newline) vexaeg_g_string_append(s, dh->newline);
    return end;
  }
  const unsigned char* operand = p + 1;
  const unsigned char* next = ip + size;
  const char* name = vexa_opcode_name(op);
  vexaeg_g_string_append_printf(s, "%-10s", name);
  // A name that fills the column is kept apart from its operand.
  if (strlen(name) >= 10 && vexa_opcodes[op].argument != VexaInlineNone) vexaeg_g_string_append_c(s, ' ');
  // A two-byte branch at offset 0 has base 2, so an operand of 5 leads to offset 7.
  const int32_t base = (int32_t)(next - code);
  switch (vexa_opcodes[op].argument) {
    case VexaInlineNone:
    case VexaInlineI8: break;
    case VexaInlineType: case VexaInlineField: case VexaInlineMethod: case VexaInlineTok: case VexaInlineSig: {
      uint32_t token = read<uint32_t>(operand);
      if (dh->tokener) {
        append_token(s, dh, method, token);
      } else {
        vexaeg_g_string_append_printf(s, "0x%08x", token);
      }
      break;
    }
    case VexaInlineString:
      // A wrapper's string is one of its data items, not a user string.
      if (dh->tokener && vexa_method_wrapper_type(method) != VEXA_WRAPPER_NONE) {
        append_token(s, dh, method, read<uint32_t>(operand));
      } else {
        append_user_string(s, method, read<uint32_t>(operand));
      }
      break;
    case VexaInlineVar: vexaeg_g_string_append_printf(s, "%d", read<uint16_t>(operand)); break;
    // Short variable indexes are unsigned, so 0xFF prints as 255, while the short integer and
    // branch operands below are sign-extended and read it as -1.
    case VexaShortInlineVar: vexaeg_g_string_append_printf(s, "%d", operand[0]); break;
    case VexaInlineBrTarget: append_target(s, dh, base, read<int32_t>(operand)); break;
    case VexaShortInlineBrTarget: append_target(s, dh, base, (int8_t)operand[0]); break;
    case VexaInlineSwitch: {
      uint32_t n = read<uint32_t>(operand);
      vexaeg_g_string_append_c(s, '(');
      for (uint32_t i = 0; i < n; i++) {
        if (i) vexaeg_g_string_append(s, ", ");
        // The targets follow the four-byte count, and all are relative to the end of the whole
        // table, not to their own slot.
        append_target(s, dh, base, read<int32_t>(operand + 4 + 4 * i));
      }
      vexaeg_g_string_append_c(s, ')');
      break;
    }
    case VexaInlineR: vexaeg_g_string_append_printf(s, "%g", read<double>(operand)); break;
    case VexaShortInlineR: vexaeg_g_string_append_printf(s, "%g", (double)read<float>(operand)); break;
    case VexaInlineI:
      if (dh->tokener && vexa_opcode_operand_is_wrapper_token(op)) {
        append_token(s, dh, method, read<uint32_t>(operand));
      } else {
        vexaeg_g_string_append_printf(s, "%d", read<int32_t>(operand));
      }
      break;
    case VexaShortInlineI: vexaeg_g_string_append_printf(s, "%d", (int8_t)operand[0]); break;
    default: vexaeg_g_error("unknown opcode argument kind %d", vexa_opcodes[op].argument);
  }
  if (dh->newline) vexaeg_g_string_append(s, dh->newline);
  return next;
}

// The method's code range, or an error text appended to s.
bool code_range(GString* s, VexaMethod* method, const unsigned char** code, const unsigned char** code_end) {
  VexaError error;
  VexaMethodHeader* header = vexa_method_get_header_checked(method, &error);
  if (!header) {
    // The message goes into the output string, so a caller receives it in place of the listing.
    vexaeg_g_string_append_printf(s, "could not disassemble, bad header due to %s", vexa_error_get_message(&error));
    vexa_error_cleanup(&error);
    return false;
  }
  *code = header->code;
  *code_end = header->code + header->code_size;
  vexa_metadata_free_mh(header);
  return true;
}

}  // namespace

extern "C" {

// The returned text belongs to the caller. When the header cannot be loaded or ip lies outside the
// code, endp receives ip unchanged, so a caller stepping through a method must stop when the
// position does not move.
char* vexa_disasm_code_one(VexaDisHelper* dh, VexaMethod* method, const unsigned char* ip, const unsigned char** endp) {
  GString* s = vexaeg_g_string_new("");
  const unsigned char *code, *code_end;
  const unsigned char* next = ip;
  if (code_range(s, method, &code, &code_end) && ip >= code && ip < code_end)
    next = dis_one(s, dh ? dh : &default_helper, method, code, ip, code_end);
  if (endp) *endp = next;
  return vexaeg_g_string_free(s, false);
}

char* vexa_disasm_code(VexaDisHelper* dh, VexaMethod* method, const unsigned char* ip, const unsigned char* end) {
  GString* s = vexaeg_g_string_new("");
  const unsigned char *code, *code_end;
  if (code_range(s, method, &code, &code_end)) {
    // A limit beyond the body is pulled back to its end. An instruction that crosses the limit is
    // reported as truncated, even if the body holds the rest of it.
    if (end > code_end) end = code_end;
    while (ip >= code && ip < end) ip = dis_one(s, dh ? dh : &default_helper, method, code, ip, end);
  }
  return vexaeg_g_string_free(s, false);
}

}  // extern "C"
