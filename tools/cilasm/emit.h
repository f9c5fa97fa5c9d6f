// Lowering of the parsed module to metadata: name resolution (local types, nested types, assembly and module
// references, the core library), signatures, member references, IL encoding with labels and exception clauses,
// and the image build through the image writer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/cilasm/ast.h"
#include "tools/imagewriter/image-writer.h"

namespace cilasm {

enum class OutputKind : uint8_t { Auto, Dll, Exe };  // Auto: an executable when the module has an entry point

struct EmitOptions {
  OutputKind kind = OutputKind::Auto;
  bool pe32plus = false;
  std::string corlib = "System.Private.CoreLib";
  std::string default_module_name;  // the output file name, used when there is no .module
  imagewriter::PdbKind pdb = imagewriter::PdbKind::None;  // symbols from the `.line` directives
  std::string pdb_path;             // the symbol file the image names
};

// The image, or nothing when errors were reported to `diag`.
std::optional<imagewriter::Image> emit_image(Module& module, Diag& diag, const EmitOptions& options);

}  // namespace cilasm
