// A bounded reader of method bodies for metadump and the tests: the tiny or
// fat header, the code and the exception-handling sections, every length
// checked against the bytes the image's section holds.
#pragma once

#include <string>
#include <vector>

#include "metadata/image.h"
#include "metadata/method-header.h"

namespace metadump {

struct MethodBody {
  VexaMethodHeader header{};  // `clauses` points into `clauses` below
  std::vector<VexaExceptionClause> clauses;
  uint32_t local_var_sig_token = 0;
};

// Reads the body at the RVA; false with the reason in `error`.
bool read_method_body(VexaImage* image, uint32_t rva, MethodBody* body, std::string* error);

}  // namespace metadump
