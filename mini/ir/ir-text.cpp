// Type tokens of the IR text: element types by short name, classes by full
// name through the caller's resolver.
#include "mini/ir/ir-text.h"

#include <string.h>

#include "metadata/loader/type-system.h"

namespace vexa_ir_text {

namespace {

// Turns types into the short tokens of the IR text and back. Both directions try one table of
// element types first and fall back to a class: printing takes the class from the type and
// prefixes its full name, parsing hands the name after the prefix to the caller's resolver.
// By-reference is kept out of the table and travels as a trailing "&".
struct ElementName {
  int type;
  const char* name;
};
constexpr ElementName kElements[] = {
    {VEXA_TYPE_VOID, "void"}, {VEXA_TYPE_BOOLEAN, "bool"}, {VEXA_TYPE_CHAR, "char"}, {VEXA_TYPE_I1, "i1"},
    {VEXA_TYPE_U1, "u1"},     {VEXA_TYPE_I2, "i2"},        {VEXA_TYPE_U2, "u2"},     {VEXA_TYPE_I4, "i4"},
    {VEXA_TYPE_U4, "u4"},     {VEXA_TYPE_I8, "i8"},        {VEXA_TYPE_U8, "u8"},     {VEXA_TYPE_R4, "r4"},
    {VEXA_TYPE_R8, "r8"},     {VEXA_TYPE_STRING, "string"}, {VEXA_TYPE_I, "i"},      {VEXA_TYPE_U, "u"},
    {VEXA_TYPE_OBJECT, "obj"}, {VEXA_TYPE_TYPEDBYREF, "typedref"},
};

}  // namespace

std::string class_full_name(VexaClass* klass) {
  const char* ns = m_class_get_name_space(klass);
  std::string name = ns && *ns ? std::string(ns) + "." : std::string();
  return name + m_class_get_name(klass);
}

std::string type_name(VexaType* type) {
  std::string suffix = vexa_type_is_byref_internal(type) ? "&" : "";
  // The suffix joins either form, so a by-reference VEXA_TYPE_I4 prints as "i4&".
  for (const auto& e : kElements)
    if (e.type == type->type)
      return e.name + suffix;
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  bool vt = type->type == VEXA_TYPE_VALUETYPE || (klass && m_class_is_valuetype(klass));
  return (vt ? "vt:" : "class:") + (klass ? class_full_name(klass) : std::string("?")) + suffix;
}

// An empty token matches no element name and holds no colon, so it gives null.
VexaType* parse_type(const std::string& token, VexaIrClassResolver resolver) {
  std::string t = token;
  bool byref = !t.empty() && t.back() == '&';
  if (byref)
    t.pop_back();
  for (const auto& e : kElements)
    if (t == e.name)
      return vexa_metadata_get_builtin_type(e.type, byref);
  size_t colon = t.find(':');
  if (colon == std::string::npos || !resolver)
    return nullptr;
  // For "vt:N.S&" the resolver gets "N.S", and the mark stripped earlier selects the by-reference
  // type.
  VexaClass* klass = resolver(t.substr(colon + 1).c_str());
  if (!klass)
    return nullptr;
  return byref ? m_class_get_this_arg(klass) : m_class_get_byval_arg(klass);
}

}  // namespace vexa_ir_text
