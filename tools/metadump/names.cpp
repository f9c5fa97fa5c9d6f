// metadump's type names from the metadata rows (see names.h).
#include "tools/metadump/names.h"

#include <stdio.h>

#include <algorithm>
#include <vector>

#include "metadata/loader/metadata-search.h"
#include "metadata/image/metadata-tables.h"

namespace metadump {
namespace {

// Enclosing classes or scopes followed before a name is cut short; far beyond
// any real nesting, and a cycle ends here.
constexpr size_t kMaxEnclosing = 64;

std::string token_text(const char* what, uint32_t token) {
  char buf[40];
  snprintf(buf, sizeof buf, "%s 0x%08x", what, token);
  return buf;
}

bool has_row(VexaImage* image, int table, uint32_t row) {
  return row >= 1 && row <= vexa_image_get_table_rows(image, table);
}

std::string qualified(const char* ns, const char* name) { return *ns ? std::string(ns) + "." + name : name; }

// The name of a TypeDef or TypeRef row, with its namespace when asked.
std::string row_name(VexaImage* image, int table, uint32_t row, bool with_namespace) {
  const bool def = table == VEXA_TABLE_TYPEDEF;
  const unsigned name_col = def ? (unsigned)VEXA_TYPEDEF_NAME : (unsigned)VEXA_TYPEREF_NAME;
  const unsigned ns_col = def ? (unsigned)VEXA_TYPEDEF_NAMESPACE : (unsigned)VEXA_TYPEREF_NAMESPACE;
  const char* name =
      vexa_metadata_string_heap(image, vexa_metadata_decode_table_row_col(image, table, (int)row - 1, name_col));
  if (!with_namespace) return name;
  return qualified(
      vexa_metadata_string_heap(image, vexa_metadata_decode_table_row_col(image, table, (int)row - 1, ns_col)), name);
}

// The row that encloses a TypeDef (its NestedClass row) or a TypeRef (a
// ResolutionScope of tag 3, a TypeRef), or 0.
uint32_t enclosing_row(VexaImage* image, int table, uint32_t row) {
  uint32_t outer = 0;
  if (table == VEXA_TABLE_TYPEDEF) {
    outer = vexa_metadata_nested_in_typedef(image, row) & 0xFFFFFF;
  } else {
    uint32_t scope = vexa_metadata_decode_table_row_col(image, table, (int)row - 1, VEXA_TYPEREF_SCOPE);
    outer = (scope & 3) == 3 ? scope >> 2 : 0;
  }
  return has_row(image, table, outer) ? outer : 0;
}

// The names of `row` and its enclosing rows, outermost (with its namespace)
// first, joined by "/". A cycle or a chain too long to follow is marked at
// the front.
std::string nested_name(VexaImage* image, int table, uint32_t row) {
  std::vector<uint32_t> chain = {row};
  std::string out;
  for (uint32_t next = enclosing_row(image, table, row); next; next = enclosing_row(image, table, next)) {
    if (std::find(chain.begin(), chain.end(), next) != chain.end()) {
      out = "<cycle>/";
      break;
    }
    if (chain.size() == kMaxEnclosing) {
      out = ".../";
      break;
    }
    chain.push_back(next);
  }
  for (size_t i = chain.size(); i-- > 0;)
    out += row_name(image, table, chain[i], i == chain.size() - 1) + (i ? "/" : "");
  return out;
}

}  // namespace

std::string typedef_name(VexaImage* image, uint32_t row) {
  if (!has_row(image, VEXA_TABLE_TYPEDEF, row)) return token_text("token", 0x02000000u | row);
  return nested_name(image, VEXA_TABLE_TYPEDEF, row);
}

std::string type_token_name(VexaImage* image, uint32_t token) {
  uint32_t row = token & 0xFFFFFF;
  switch (token >> 24) {
    case VEXA_TABLE_TYPEDEF:
      if (has_row(image, VEXA_TABLE_TYPEDEF, row)) return nested_name(image, VEXA_TABLE_TYPEDEF, row);
      break;
    case VEXA_TABLE_TYPEREF:
      if (has_row(image, VEXA_TABLE_TYPEREF, row)) return nested_name(image, VEXA_TABLE_TYPEREF, row);
      break;
    case VEXA_TABLE_TYPESPEC:
      if (has_row(image, VEXA_TABLE_TYPESPEC, row)) return token_text("typespec", token);
      break;
    default:
      break;
  }
  return token_text("token", token);
}

}  // namespace metadump
