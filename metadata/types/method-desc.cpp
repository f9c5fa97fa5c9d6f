// Method descriptors: "Ns.Class:Method(args)" patterns by which the runtime
// finds well-known methods and trace options select methods. The class part
// may name nested classes ("Outer/Inner"); only the exact text "*" is a
// wildcard; the argument text is compared with the method's signature text.
#include <string.h>

#include <string>

#include "eglib/glib.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method.h"

namespace {

// Counts commas outside angle brackets and adds one, so "int,Dictionary<int,string>" gives 2. Null
// or empty text gives 0, which is what the empty parentheses of "Run()" need.
int count_args(const char* args) {
  if (!args || !*args) return 0;
  int n = 1, depth = 0;
  for (const char* p = args; *p; p++) {
    if (*p == '<') depth++;
    else if (*p == '>') depth--;
    else if (*p == ',' && depth == 0) n++;
  }
  return n;
}

bool method_part_matches(VexaMethodDesc* desc, VexaMethod* method) {
  if (!(desc->name_glob && !strcmp(desc->name, "*")) && strcmp(desc->name, method->name) != 0) return false;
  // Null args mean the pattern had no parentheses, so every overload of the name matches. "Run()"
  // has empty args instead and goes on to require zero parameters.
  if (!desc->args) return true;
  VexaError error;
  VexaMethodSignature* sig = vexa_method_signature_checked(method, &error);
  if (!sig) {
    // A signature that cannot be loaded counts as no match. The error is released here because
    // callers get only a yes or no.
    vexa_error_cleanup(&error);
    return false;
  }
  // Comparing the counts first avoids building the signature text for overloads that cannot match.
  if (sig->param_count != desc->num_args) return false;
  char* text = vexa_signature_get_desc(sig, desc->include_namespace);
  bool equal = !strcmp(text, desc->args);
  vexaeg_g_free(text);
  return equal;
}

}  // namespace

extern "C" {

// Cuts up a private copy in place: "Ns.Outer/Inner:Run (int)" gives name_space "Ns", klass
// "Outer/Inner", name "Run" and args "int". Returns null when the colon or the closing parenthesis
// is missing; otherwise the caller frees the result with vexa_method_desc_free.
VexaMethodDesc* vexa_method_desc_new(const char* name, int include_namespace) {
  char* text = vexaeg_g_strdup(name);
  char* args = nullptr;
  if (char* open = strchr(text, '(')) {
    char* close = strchr(open, ')');
    if (!close) {
      vexaeg_g_free(text);
      return nullptr;
    }
    *close = 0;
    args = open + 1;
    if (open > text && open[-1] == ' ') open[-1] = 0;
    *open = 0;
  }
  // The arguments are already cut off, so a colon inside them cannot be taken for the separator.
  char* colon = strrchr(text, ':');
  if (!colon) {
    vexaeg_g_free(text);
    return nullptr;
  }
  char* class_end = colon;
  // Accepts "Class::Method" too: the last colon starts the name and the one before it ends the
  // class.
  if (colon > text && colon[-1] == ':') class_end = colon - 1;
  *class_end = 0;
  *colon = 0;
  auto* desc = static_cast<VexaMethodDesc*>(vexaeg_malloc0(sizeof(VexaMethodDesc)));
  desc->include_namespace = include_namespace;
  desc->name = vexaeg_g_strdup(colon + 1);
  // The text now ends before the colon, so the dot in "Ns.C:.ctor" cannot be mistaken for the
  // namespace separator. Without a dot name_space stays null, and the full match then accepts any
  // namespace.
  if (char* dot = strrchr(text, '.')) {
    *dot = 0;
    desc->name_space = vexaeg_g_strdup(text);
    desc->klass = vexaeg_g_strdup(dot + 1);
  } else {
    desc->klass = vexaeg_g_strdup(text);
  }
  desc->args = args ? vexaeg_g_strdup(args) : nullptr;
  desc->num_args = count_args(desc->args);
  desc->name_glob = strchr(desc->name, '*') != nullptr;
  desc->klass_glob = strchr(desc->klass, '*') != nullptr;
  vexaeg_g_free(text);
  return desc;
}

void vexa_method_desc_free(VexaMethodDesc* desc) {
  if (!desc) return;
  vexaeg_g_free(desc->name_space);
  vexaeg_g_free(desc->klass);
  vexaeg_g_free(desc->name);
  vexaeg_g_free(desc->args);
  vexaeg_g_free(desc);
}

int vexa_method_desc_match(VexaMethodDesc* desc, VexaMethod* method) { return method_part_matches(desc, method); }

int vexa_method_desc_is_full(VexaMethodDesc* desc) { return desc->klass && *desc->klass; }

// Compares the class path from its last segment outwards, following nested_in, before testing the
// name and arguments.
int vexa_method_desc_full_match(VexaMethodDesc* desc, VexaMethod* method) {
  if (!desc || !desc->klass || !*desc->klass) return 0;
  if (!(desc->klass_glob && !strcmp(desc->klass, "*"))) {
    std::string path = desc->klass;
    VexaClass* k = method->klass;
    size_t end = path.size();
    VexaClass* outermost = nullptr;
    for (;;) {
      // Searching from end - 1 skips the slash already used. For "Outer/Inner" end is 11 and the
      // slash is at 5, giving "Inner"; then end is 5, no slash is found, and "Outer" remains.
      size_t slash = path.rfind('/', end == 0 ? 0 : end - 1);
      size_t begin = slash == std::string::npos ? 0 : slash + 1;
      if (!k || path.compare(begin, end - begin, k->name) != 0) return 0;
      outermost = k;
      if (slash == std::string::npos) break;
      end = slash;
      k = k->nested_in;
    }
    // The path must reach a top-level class, so "Inner" alone does not match a nested Inner. The
    // namespace is compared on that outermost class.
    if (outermost->nested_in) return 0;
    if (desc->name_space && strcmp(desc->name_space, outermost->name_space) != 0) return 0;
  }
  return method_part_matches(desc, method);
}

// Returns the first match in row order, always looked up on the generic definition even when an
// instance is passed. The pattern's class part is not consulted.
VexaMethod* vexa_method_desc_search_in_class(VexaMethodDesc* desc, VexaClass* klass) {
  VexaClass* definition = vexa_class_get_generic_type_definition(klass);
  if (definition->class_kind != VEXA_CLASS_DEF && definition->class_kind != VEXA_CLASS_GTD) return nullptr;
  uint32_t first = vexa_class_get_first_method_idx(definition);
  uint32_t count = vexa_class_get_method_count(definition);
  for (uint32_t i = 0; i < count; i++) {
    VexaError error;
    // Rows count from one, hence the + 1: with first 4 and i 0 the token is 0x06000005. A method
    // that fails to load is skipped and the search goes on.
    VexaMethod* m = vexa_get_method_checked(definition->image, 0x06000000u | (first + i + 1), definition, nullptr, &error);
    vexa_error_cleanup(&error);
    if (m && vexa_method_desc_match(desc, m)) return m;
  }
  return nullptr;
}

}  // extern "C"
