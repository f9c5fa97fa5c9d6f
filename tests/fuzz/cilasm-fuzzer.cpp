// libFuzzer target: ILAsm text through the assembler's parser and, when it
// parses, its emitter, in memory (no file is written). Diagnostics are
// answers; a crash, hang, leak or sanitizer report is a finding.
#include <stdint.h>

#include <string>

#include "tools/cilasm/emit.h"
#include "tools/cilasm/parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cilasm::Diag diag;
  diag.files = {"fuzz.il"};
  cilasm::Module module;
  cilasm::ParseOptions options;
  cilasm::parse_file(std::string(reinterpret_cast<const char*>(data), size), 0, "fuzz.il", module, diag, options);
  if (diag.syntax_errors()) return 0;
  cilasm::EmitOptions emit;
  emit.kind = cilasm::OutputKind::Dll;
  emit.default_module_name = "fuzz.dll";
  cilasm::emit_image(module, diag, emit);
  return 0;
}
