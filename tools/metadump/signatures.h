// metadump's signature report: every method signature and its locals, every
// field signature and every TypeSpec of an image, decoded from the blobs
// without resolving any type and printed in an ILAsm-like notation.
#pragma once

#include <stdint.h>

#include <string>

#include "metadata/image/image.h"

namespace metadump {

struct SignatureReport {
  std::string text;       // one line per signature (failures say why)
  uint32_t decoded = 0;   // signatures decoded without error
  uint32_t failed = 0;
};

SignatureReport dump_signatures(VexaImage* image);

// `"signatures": N` (N = decoded): a member to add to the dump's JSON object.
std::string signatures_json_member(const SignatureReport& report);

}  // namespace metadump
