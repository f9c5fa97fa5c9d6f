// Shared by the custom-attribute tests: the fixture assembly, its classes and
// constructors by description, blobs written as hex text, and a readable
// rendering of natively decoded values.
#pragma once

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "metadata/image/metadata-tables.h"
#include "metadata/reflection/custom-attr-decode.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/display-names.h"
#include "metadata/typesystem/object-fixture.h"

namespace attr_test {

inline VexaImage* attrs() { return ts_test::fixture("ReflectionAttrs.dll"); }

inline VexaClass* klass(const char* full) { return ts_test::find(attrs(), full); }

// A method of a fixture class by description, e.g. "Args:.ctor(int[])".
inline VexaMethod* method(const char* klass_name, const char* desc) {
  VexaMethodDesc* d = vexa_method_desc_new(desc, 0);
  VexaMethod* m = vexa_method_desc_search_in_class(d, klass(klass_name));
  vexa_method_desc_free(d);
  return m;
}

// "01 00 2A" -> bytes.
inline std::string hex(const char* text) {
  std::string out;
  for (const char* p = text; *p;) {
    if (*p == ' ') {
      p++;
      continue;
    }
    unsigned v = 0;
    sscanf(p, "%2x", &v);
    out.push_back((char)v);
    p += 2;
  }
  return out;
}

inline std::string bytes_hex(const void* data, size_t n) {
  std::string out;
  char buf[4];
  for (size_t i = 0; i < n; i++) {
    snprintf(buf, sizeof buf, "%02x", ((const uint8_t*)data)[i]);
    out += buf;
  }
  return out;
}

// "error: " and the message, after the exception's name for errors that
// name their exception.
inline std::string error_text(VexaError* error) {
  std::string out = "error: ";
  if (vexa_error_get_error_code(error) == VEXA_ERROR_GENERIC)
    out += std::string(vexa_error_get_exception_name_space(error)) + "." + vexa_error_get_exception_name(error) + ": ";
  out += vexa_error_get_plain_message(error);
  vexa_error_cleanup(error);
  return out;
}

inline std::string type_name(VexaType* t) {
  return t ? ts_test::text(vexa_type_get_name_full(t, VEXA_TYPE_NAME_FORMAT_FULL_NAME)) : "null";
}

// The SerString whose length prefix is at `p`.
inline std::string ser_string(const char* p) {
  const char* text;
  uint32_t len = vexa_metadata_decode_value(p, &text);
  return "\"" + std::string(text, len) + "\"";
}

inline int raw_bytes(uint8_t code) {
  switch (code) {
    case 0x02: case 0x04: case 0x05: return 1;
    case 0x03: case 0x06: case 0x07: return 2;
    case 0x08: case 0x09: case 0x0C: return 4;
    default: return 8;
  }
}

std::string render(const VexaCustomAttrValue* v);

inline std::string render_array(const VexaCustomAttrValueArray* arr) {
  if (!arr) return "null";
  std::string out = "[";
  for (int32_t i = 0; i < arr->len; i++) {
    if (i) out += ", ";
    out += arr->values[i].value || arr->values[i].type == 0x1C ? render(&arr->values[i]) : "null";
  }
  return out + "]";
}

// code:hex for raw values ("08:2a000000"), "text", type(Name), [..] for
// arrays, obj<tag>(..) for OBJECT values. The fixture's one enumeration
// (code 11) is 2 bytes wide.
inline std::string render(const VexaCustomAttrValue* v) {
  if (!v) return "null";
  char code[8];
  snprintf(code, sizeof code, "%02x", v->type);
  switch (v->type) {
    case 0x0E: return ser_string(static_cast<const char*>(v->value));
    case 0x12: return "type(" + type_name(static_cast<VexaType*>(v->value)) + ")";
    case 0x1D: return render_array(static_cast<const VexaCustomAttrValueArray*>(v->value));
    case 0x1C: {
      char tag[16];
      snprintf(tag, sizeof tag, "obj%02x(", v->tag);
      std::string inner;
      if (!v->value) inner = "null";
      else if (v->tag == 0x0E) inner = ser_string(static_cast<const char*>(v->value));
      else if (v->tag == 0x50) inner = type_name(static_cast<VexaType*>(v->value));
      else if (v->tag == 0x1D) inner = render_array(static_cast<const VexaCustomAttrValueArray*>(v->value));
      else inner = render(static_cast<const VexaCustomAttrValue*>(v->value));
      return tag + inner + ")";
    }
    default: {
      int n = v->type == 0x11 ? 2 : raw_bytes(v->type);
      return std::string(code) + ":" + bytes_hex(v->value, (size_t)n);
    }
  }
}

}  // namespace attr_test
