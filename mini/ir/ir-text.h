// Names shared by the IR dump and its parser: type tokens and class names.
#pragma once

#include <string>

#include "mini/ir/ir-tooling.h"

namespace vexa_ir_text {

// "Ns.Name", or "Name" without a namespace.
std::string class_full_name(VexaClass* klass);
// The token of a type: an element-type name ("i4", "obj" ...), "vt:<class>"
// or "class:<class>", with "&" for a by-reference type.
std::string type_name(VexaType* type);
// The type of a token, or null.
VexaType* parse_type(const std::string& token, VexaIrClassResolver resolver);

}  // namespace vexa_ir_text
