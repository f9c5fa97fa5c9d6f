// metadump's signature report (see signatures.h). Method signatures are read
// from the MethodDef Signature column with the method's row (so parameter
// attributes and the MethodDef vararg rules apply), locals through the body's
// header, fields from their FIELD blobs and TypeSpecs through the TypeSpec
// cache. Classes come from the type system's class lookup.
#include "tools/metadump/signatures.h"

#include <stdio.h>

#include "metadata/image/metadata-tables.h"
#include "metadata/loader/method-body.h"
#include "metadata/loader/signatures.h"
#include "metadata/loader/type-system.h"
#include "metadata/loader/types.h"
#include "utils/string-join.h"

namespace metadump {

namespace {

std::string hex(uint32_t v) {
  char buf[16];
  snprintf(buf, sizeof buf, "0x%08x", v);
  return buf;
}

std::string sig_text(VexaMethodSignature* sig);

std::string class_name(VexaClass* k) {
  if (!k) return "?";
  std::string ns = m_class_get_name_space(k);
  return ns.empty() ? m_class_get_name(k) : ns + "." + m_class_get_name(k);
}

std::string type_text(VexaType* t) {
  static const char* const kNames[] = {"end",    "void",    "bool",    "char",   "int8",  "uint8",  "int16",
                                       "uint16", "int32",   "uint32",  "int64",  "uint64", "float32", "float64",
                                       "string"};
  std::string out;
  switch (t->type) {
    case VEXA_TYPE_PTR:
      out = type_text(t->data.type) + "*";
      break;
    case VEXA_TYPE_CLASS:
      out = "class " + class_name(t->data.klass);
      break;
    case VEXA_TYPE_VALUETYPE:
      out = "valuetype " + class_name(t->data.klass);
      break;
    case VEXA_TYPE_VAR:
      out = string_join("!", std::to_string(t->data.generic_param->num));
      break;
    case VEXA_TYPE_MVAR:
      out = "!!" + std::to_string(t->data.generic_param->num);
      break;
    case VEXA_TYPE_SZARRAY:
      out = type_text(m_class_get_byval_arg(t->data.klass)) + "[]";
      break;
    case VEXA_TYPE_ARRAY: {
      VexaArrayType* a = t->data.array;
      out = type_text(m_class_get_byval_arg(a->eklass)) + "[";
      for (int i = 0; i < a->rank; i++) {
        if (i) out += ",";
        bool lo = i < a->numlobounds, size = i < a->numsizes;
        if (lo) out += std::to_string(a->lobounds[i]) + "...";
        if (size) out += lo ? std::to_string(a->lobounds[i] + a->sizes[i] - 1) : std::to_string(a->sizes[i]);
      }
      out += "]";
      break;
    }
    case VEXA_TYPE_GENERICINST: {
      VexaGenericClass* g = t->data.generic_class;
      out = class_name(g->container_class) + "<";
      VexaGenericInst* inst = g->context.class_inst;
      for (uint32_t i = 0; i < inst->type_argc; i++) out += (i ? ", " : "") + type_text(inst->type_argv[i]);
      out += ">";
      break;
    }
    case VEXA_TYPE_FNPTR:
      out = "method " + sig_text(t->data.method);
      break;
    case VEXA_TYPE_TYPEDBYREF:
      out = "typedref";
      break;
    case VEXA_TYPE_I:
      out = "native int";
      break;
    case VEXA_TYPE_U:
      out = "native uint";
      break;
    case VEXA_TYPE_OBJECT:
      out = "object";
      break;
    default:
      out = t->type < sizeof(kNames) / sizeof(kNames[0]) ? kNames[t->type] : "?";
      break;
  }
  if (VexaCustomModContainer* c = vexa_type_get_cmods(t)) {
    for (int i = c->count - 1; i >= 0; i--)
      out += std::string(vexa_custom_mod_cells(c)[i].required ? " modreq(" : " modopt(") +
             hex(vexa_custom_mod_cells(c)[i].token) + ")";
  }
  if (t->byref__) out += "&";
  if (t->pinned) out += " pinned";
  return out;
}

std::string sig_text(VexaMethodSignature* sig) {
  static const char* const kConv[] = {"default", "unmanaged cdecl", "unmanaged stdcall", "unmanaged thiscall",
                                      "unmanaged fastcall", "vararg", "field", "locals", "property", "unmanaged",
                                      "instantiation"};
  std::string out;
  if (sig->hasthis) out += "instance ";
  if (sig->explicit_this) out += "explicit ";
  out += sig->call_convention < 11 ? kConv[sig->call_convention] : "?";
  if (sig->generic_param_count) out += " <" + std::to_string(sig->generic_param_count) + ">";
  out += string_join(" ", sig->ret ? type_text(sig->ret) : std::string("-"), " (");
  for (uint32_t i = 0; i < sig->param_count; i++) {
    if (i) out += ", ";
    if ((int)i == sig->sentinelpos && sig->sentinelpos < sig->param_count) out += "..., ";
    out += type_text(sig->params[i]);
  }
  return out + ")";
}

std::string error_text(VexaError* error) {
  std::string s = is_ok(error) ? "unknown error" : vexa_error_get_message(error);
  vexa_error_cleanup(error);
  return s;
}

void add(SignatureReport& r, const std::string& what, bool ok, const std::string& detail) {
  r.text += what + ": " + (ok ? "" : "error: ") + detail + "\n";
  if (ok) r.decoded++;
  else r.failed++;
}

}  // namespace

SignatureReport dump_signatures(VexaImage* image) {
  SignatureReport r;
  uint32_t methods = vexa_image_get_table_rows(image, VEXA_TABLE_METHOD);
  for (uint32_t i = 1; i <= methods; i++) {
    uint32_t cols[VEXA_METHOD_SIZE];
    vexa_metadata_decode_table_row(image, VEXA_TABLE_METHOD, (int)i - 1, cols, VEXA_METHOD_SIZE);
    std::string what = "method " + hex(0x06000000 | i) + " " + vexa_metadata_string_heap(image, cols[VEXA_METHOD_NAME]);
    uint32_t len;
    const char* blob = vexa_metadata_blob_heap_bounded(image, cols[VEXA_METHOD_SIGNATURE], &len);
    VexaError error;
    error_init(&error);
    VexaMethodSignature* sig =
        blob ? vexa_metadata_parse_method_signature_bounded(image, nullptr, (int)i, blob, blob + len, nullptr, &error)
             : nullptr;
    add(r, what, sig != nullptr, sig ? sig_text(sig) : error_text(&error));
    if (!cols[VEXA_METHOD_RVA]) continue;
    uint32_t available = 0;
    const char* body = vexa_image_rva_map_bounded(image, cols[VEXA_METHOD_RVA], &available);
    if (!body) continue;
    VexaMethodHeaderSummary summary;
    if (!vexa_metadata_header_summary_from_ptr(image, body, &summary) || !summary.has_locals) continue;
    error_init(&error);
    VexaMethodHeader* mh = vexa_metadata_parse_mh_bounded(image, nullptr, body, available, &error);
    std::string locals;
    if (mh) {
      for (uint32_t k = 0; k < mh->num_locals; k++) locals += (k ? ", " : "") + type_text(mh->locals[k]);
      vexa_metadata_free_mh(mh);
    }
    add(r, "  locals", mh != nullptr, mh ? locals : error_text(&error));
  }
  uint32_t fields = vexa_image_get_table_rows(image, VEXA_TABLE_FIELD);
  for (uint32_t i = 1; i <= fields; i++) {
    uint32_t cols[3];
    vexa_metadata_decode_table_row(image, VEXA_TABLE_FIELD, (int)i - 1, cols, 3);
    std::string what = "field " + hex(0x04000000 | i) + " " + vexa_metadata_string_heap(image, cols[1]);
    uint32_t len;
    const char* blob = vexa_metadata_blob_heap_bounded(image, cols[2], &len);
    VexaError error;
    error_init(&error);
    VexaType* t = nullptr;
    if (blob && len >= 1 && (uint8_t)blob[0] == 0x06)
      t = vexa_metadata_parse_type_bounded(image, nullptr, 0, 1, blob + 1, blob + len, nullptr, &error);
    else
      vexa_error_set_error(&error, VEXA_ERROR_BAD_IMAGE, "Not a field signature");
    add(r, what, t != nullptr, t ? type_text(t) : error_text(&error));
    vexa_metadata_free_type(t);
  }
  uint32_t specs = vexa_image_get_table_rows(image, VEXA_TABLE_TYPESPEC);
  for (uint32_t i = 1; i <= specs; i++) {
    VexaError error;
    error_init(&error);
    VexaType* t = vexa_type_create_from_typespec_checked(image, 0x1B000000 | i, &error);
    add(r, "typespec " + hex(0x1B000000 | i), t != nullptr, t ? type_text(t) : error_text(&error));
  }
  return r;
}

std::string signatures_json_member(const SignatureReport& report) {
  return "\"signatures\": " + std::to_string(report.decoded);
}

}  // namespace metadump
