// The textual form of a trace selection, as `vexa-run --trace=LIST`
// takes it: operations separated by commas, evaluated in order, the last
// matching one deciding. A leading '-' excludes what the operation matches.
//
//   all                 every method
//   program             the methods of the program's assembly
//   wrapper             the native-to-managed and managed-to-native wrappers
//   M:[Ns.Class:]Name   methods by description ("*" as a name and "(args)"
//                       allowed; a class without namespace matches in any)
//   N:Namespace         the classes of a namespace
//   T:[Ns.]Class        one class
//   E:[Ns.]Class        an exception class; "E:all" every exception
//   disabled            start with tracing switched off
//   anything else       the methods of the assembly of that name
//
// A malformed operation (empty, an empty argument, an unknown "X:" prefix,
// a method description that does not parse) is refused with a message;
// nothing of the malformed selection is kept then.
#include <string.h>

#include <string>
#include <vector>

#include "eglib/glib.h"
#include "metadata/types/display-names.h"
#include "mini/engine/call-tracing.h"

namespace {

char* fail(const std::string& text) { return vexaeg_g_strdup(text.c_str()); }

// Splits "Ns.Class" at its last dot; a name without one has namespace "".
void split_class(const std::string& text, VexaTraceOperation* op) {
  const size_t dot = text.rfind('.');
  const std::string ns = dot == std::string::npos ? "" : text.substr(0, dot);
  const std::string name = dot == std::string::npos ? text : text.substr(dot + 1);
  op->data = vexaeg_g_strdup(ns.c_str());
  op->data2 = vexaeg_g_strdup(name.c_str());
}

// Fills `op` from one token; returns the error text, or null.
char* parse_operation(std::string token, VexaTraceOperation* op, bool* disabled) {
  *op = VexaTraceOperation{};
  if (!token.empty() && token[0] == '-') {
    op->exclude = 1;
    token.erase(0, 1);
  }
  if (token.empty()) return fail("empty operation");
  if (token == "all") { op->op = VEXA_TRACEOP_ALL; return nullptr; }
  if (token == "program") { op->op = VEXA_TRACEOP_PROGRAM; return nullptr; }
  if (token == "wrapper") { op->op = VEXA_TRACEOP_WRAPPER; return nullptr; }
  if (token == "disabled") {
    if (op->exclude) return fail("'disabled' cannot be excluded");
    *disabled = true;
    op->op = -1;
    return nullptr;
  }
  if (token.size() >= 2 && token[1] == ':') {
    const char kind = token[0];
    const std::string arg = token.substr(2);
    if (arg.empty()) return fail("'" + token + "' names nothing");
    switch (kind) {
      case 'M': {
        // A bare method name matches that name in any class.
        const std::string text = arg.find(':') == std::string::npos ? ":" + arg : arg;
        VexaMethodDesc* desc = vexa_method_desc_new(text.c_str(), 1);
        if (!desc || !desc->name || !*desc->name) {
          vexa_method_desc_free(desc);
          return fail("'" + arg + "' is not a method description");
        }
        desc->include_namespace = desc->klass && *desc->klass;
        op->op = VEXA_TRACEOP_METHOD;
        op->data = desc;
        return nullptr;
      }
      case 'N':
        op->op = VEXA_TRACEOP_NAMESPACE;
        op->data = vexaeg_g_strdup(arg.c_str());
        return nullptr;
      case 'T':
        op->op = VEXA_TRACEOP_CLASS;
        split_class(arg, op);
        return nullptr;
      case 'E':
        op->op = VEXA_TRACEOP_EXCEPTION;
        split_class(arg, op);
        return nullptr;
      default: return fail("unknown operation '" + token.substr(0, 2) + "'");
    }
  }
  op->op = VEXA_TRACEOP_ASSEMBLY;
  op->data = vexaeg_g_strdup(token.c_str());
  return nullptr;
}

void free_operation(VexaTraceOperation* op) {
  if (op->op == VEXA_TRACEOP_METHOD) vexa_method_desc_free(static_cast<VexaMethodDesc*>(op->data));
  else vexaeg_g_free(op->data);
  vexaeg_g_free(op->data2);
}

}  // namespace

extern "C" {

bool vexa_callspec_parse(const char* text, VexaCallSpec* spec, char** error) {
  *spec = VexaCallSpec{};
  *error = nullptr;
  if (!text) text = "";
  std::vector<VexaTraceOperation> ops;
  bool disabled = false;
  const char* start = text;
  for (;;) {
    const char* end = strchr(start, ',');
    std::string token = end ? std::string(start, (size_t)(end - start)) : std::string(start);
    VexaTraceOperation op;
    if (char* message = parse_operation(token, &op, &disabled)) {
      for (VexaTraceOperation& made : ops) free_operation(&made);
      *error = vexaeg_g_strdup_printf("invalid trace specification '%s': %s", text, message);
      vexaeg_g_free(message);
      return false;
    }
    if (op.op >= 0) ops.push_back(op);
    if (!end) break;
    start = end + 1;
  }
  spec->len = (int32_t)ops.size();
  spec->enabled = disabled ? 0 : 1;
  spec->ops = static_cast<VexaTraceOperation*>(vexaeg_malloc0(sizeof(VexaTraceOperation) * (ops.size() + 1)));
  for (size_t i = 0; i < ops.size(); i++) spec->ops[i] = ops[i];
  return true;
}

void vexa_callspec_cleanup(VexaCallSpec* spec) {
  for (int32_t i = 0; i < spec->len; i++) free_operation(&spec->ops[i]);
  vexaeg_g_free(spec->ops);
  *spec = VexaCallSpec{};
}

}  // extern "C"
