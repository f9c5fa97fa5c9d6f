// metadump's type names read from the metadata rows alone, with nothing
// resolved: "Ns.Name" for a TypeDef or TypeRef, "Ns.Outer/Inner" along
// NestedClass rows or TypeRef resolution scopes. The walks are bounded, so a
// damaged image whose enclosing classes or scopes form a cycle, or name a row
// that does not exist, still gets a name.
#pragma once

#include <stdint.h>

#include <string>

#include "metadata/image/image.h"

namespace metadump {

// The TypeDef at `row` (1-based, within the table).
std::string typedef_name(VexaImage* image, uint32_t row);
// A TypeDef, TypeRef or TypeSpec token; "typespec 0x1b000002" for a TypeSpec,
// "token 0x..." for a token no table row answers.
std::string type_token_name(VexaImage* image, uint32_t token);

}  // namespace metadump
