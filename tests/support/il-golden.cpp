// Renders a wrapper for the golden files. Data tokens are resolved by the
// operand kind of the instruction that uses them: classes and methods by
// their full names, signatures by their description, strings quoted, raw
// pointers as "<ptr>"; the disassembler's tokener hook prints them. The
// runtime opcodes' raw operands (internal-call ids) print as numbers.
#include "il-golden.h"

#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <map>
#include <sstream>

#include "eglib/glib.h"
#include "metadata/image/opcodes.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/display-names.h"

namespace il_golden {
namespace {

// A wrapper becomes text in two passes over its code. The first pass finds the instructions that
// carry a data token and stores a description under each token; the second is the disassembler,
// which asks tokener for that text whenever it prints a token. The map passes between them through
// the disassembler's user_data. The finished text is then either compared with the golden file or
// written over it.
std::string take(char* s) {
  std::string r = s ? s : "";
  vexaeg_g_free(s);
  return r;
}

std::string type_name(VexaType* t) { return take(vexa_type_full_name(t)); }

// The operand kind decides first. The runtime's own opcodes that it does not settle are told apart
// by opcode, and what remains prints as "<ptr>", which keeps addresses that change from run to run
// out of the text.
std::string describe(int op, int arg, void* item) {
  if (!item) return "null";
  switch (arg) {
    case VexaInlineType: return "class " + type_name(m_class_get_byval_arg(static_cast<VexaClass*>(item)));
    case VexaInlineMethod: return "method " + take(vexa_method_get_full_name(static_cast<VexaMethod*>(item)));
    case VexaInlineSig: return "sig (" + take(vexa_signature_get_desc(static_cast<VexaMethodSignature*>(item), 1)) + ")";
    case VexaInlineString: return "\"" + std::string(static_cast<const char*>(item)) + "\"";
    default: break;
  }
  switch (op) {
    case CEE_VEXA_CLASSCONST: return "class " + type_name(m_class_get_byval_arg(static_cast<VexaClass*>(item)));
    case CEE_VEXA_ICALL_ADDR: case CEE_VEXA_METHODCONST: case CEE_VEXA_PINVOKE_ADDR_CACHE:
      return "method " + take(vexa_method_get_full_name(static_cast<VexaMethod*>(item)));
    default: return "<ptr>";
  }
}

// token -> text, from a walk over the code.
std::map<uint32_t, std::string> token_names(VexaMethod* m, VexaMethodHeader* h) {
  std::map<uint32_t, std::string> names;
  const uint8_t* ip = h->code;
  const uint8_t* end = h->code + h->code_size;
  while (ip < end) {
    const uint8_t* p = ip;
    int op = vexa_opcode_value(&p, end);
    int size = vexa_opcode_size(ip, end);
    // Stops at code that cannot be decoded, since a size of zero or less would keep ip from
    // advancing. The names found so far are kept.
    if (op < 0 || size <= 0) break;
    int arg = vexa_opcodes[op].argument;
    bool token = arg == VexaInlineType || arg == VexaInlineField || arg == VexaInlineMethod || arg == VexaInlineTok ||
                 arg == VexaInlineString || arg == VexaInlineSig || vexa_opcode_operand_is_wrapper_token(op);
    if (token) {
      uint32_t t;
      // p is left on the opcode's last byte, so p + 1 is the operand for one-byte and two-byte
      // opcodes alike. The copy avoids an unaligned read.
      memcpy(&t, p + 1, 4);
      names[t] = describe(op, arg, vexa_method_get_wrapper_data(m, t));
    }
    ip += size;
  }
  return names;
}

char* tokener(VexaDisHelper* dh, VexaMethod*, uint32_t token) {
  auto* names = static_cast<std::map<uint32_t, std::string>*>(dh->user_data);
  auto it = names->find(token);
  // A token that the walk did not record still prints, as "<token?>".
  return vexaeg_g_strdup(it == names->end() ? "<token?>" : it->second.c_str());
}

}  // namespace

std::string render(VexaMethod* m) {
  auto* w = reinterpret_cast<VexaMethodWrapper*>(m);
  VexaMethodHeader* h = w->header;
  std::ostringstream out;
  int kind = vexa_method_wrapper_type(m);
  VexaWrapperInfo* info = vexa_marshal_get_wrapper_info(m);
  // A wrapper without info prints subtype -1.
  out << ".wrapper " << vexa_wrapper_type_names[kind] << " subtype " << (info ? info->subtype : -1) << "\n";
  out << ".name " << m->name << "\n";
  out << ".signature (" << take(vexa_signature_get_desc(m->signature.load(), 1)) << ")"
      << " returns " << type_name(m->signature.load()->ret) << (m->signature.load()->hasthis ? " instance" : " static")
      << "\n";
  out << ".maxstack " << h->max_stack << "\n";
  for (uint16_t i = 0; i < h->num_locals; i++) out << ".local " << i << " " << type_name(h->locals[i]) << "\n";
  for (uint32_t i = 0; i < h->num_clauses; i++) {
    const VexaExceptionClause& c = h->clauses[i];
    out << ".clause " << c.flags << " try " << c.try_offset << "+" << c.try_len << " handler " << c.handler_offset << "+"
        << c.handler_len << "\n";
  }
  std::map<uint32_t, std::string> names = token_names(m, h);
  // The helper only points at names, so the map has to outlive the disassembly call below.
  VexaDisHelper dh = {"\n", "IL_%04x: ", "IL_%04x", nullptr, tokener, &names};
  out << take(vexa_disasm_code(&dh, m, h->code, h->code + h->code_size));
  return out.str();
}

std::string compare_with_file(const std::string& path, const std::string& text) {
  // Being set is enough, even to an empty value. The empty result makes the comparison count as
  // passed.
  if (getenv("VEXA_UPDATE_GOLDENS")) {
    std::ofstream(path) << text;
    return {};
  }
  // A missing file reads as empty text, so it is reported as a difference unless the rendered text
  // is empty too.
  std::ifstream in(path);
  std::stringstream golden;
  golden << in.rdbuf();
  if (golden.str() == text) return {};
  return "golden " + path + " differs; got:\n" + text;
}

}  // namespace il_golden
