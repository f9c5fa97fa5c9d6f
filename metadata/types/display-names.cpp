// Display texts of types, signatures and methods (the runtime's own short
// forms: "int", "string", "Outer/Inner", "List`1<int>"), used in messages and
// as the text that method descriptors compare signatures against.
#include <string.h>

#include "eglib/glib.h"
#include "utils/assert-text.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method.h"

// Indexed by a method's wrapper type, so the texts must stay in the order of the wrapper kinds.
// The bound is VEXA_WRAPPER_NUM: a kind added without a text here would leave a null entry for
// vexa_method_get_name_full to print.
const char* const vexa_wrapper_type_names[VEXA_WRAPPER_NUM] = {
    "none", "delegate-invoke", "delegate-begin-invoke", "delegate-end-invoke", "runtime-invoke",
    "native-to-managed", "managed-to-native", "managed-to-managed", "synchronized", "dynamic-method",
    "castclass", "stelemref", "unbox", "write-barrier", "other", "cominterop-invoke", "cominterop", "alloc",
};

namespace {

// Null tells vexa_type_get_desc that the type has no fixed text and must be composed from its
// parts.
const char* primitive_text(int type) {
  switch (type) {
#define VEXA_ELEMENT_TYPE(id, size, alignment, kind, data, text, core) \
  case VEXA_TYPE_##id:                                                 \
    return text;
#include "metadata/loader/element-types.def"
    default: return nullptr;
  }
}

// Recurses outward first, so the outermost class comes first: Inner nested in Outer of namespace
// Ns gives "Ns.Outer/Inner" when namespaces are wanted.
void append_class_desc(GString* res, VexaClass* klass, int include_namespace) {
  if (!klass) {
    vexaeg_g_string_append(res, "Unknown");
    return;
  }
  if (klass->nested_in) {
    append_class_desc(res, klass->nested_in, include_namespace);
    vexaeg_g_string_append_c(res, '/');
  }
  // An empty namespace adds no leading dot. The test reads its first character, so name_space must
  // not be null.
  if (include_namespace && *klass->name_space) vexaeg_g_string_append_printf(res, "%s.", klass->name_space);
  vexaeg_g_string_append(res, klass->name);
}

void append_inst(GString* res, VexaGenericInst* inst, int include_namespace) {
  for (uint32_t i = 0; i < inst->type_argc; i++) {
    if (i) vexaeg_g_string_append(res, ", ");
    vexa_type_get_desc(res, inst->type_argv[i], include_namespace);
  }
}

// Frees only the GString header; the character buffer passes to the caller.
char* take(GString* s) { return vexaeg_g_string_free(s, false); }

}  // namespace

extern "C" {

// Appends to `res` rather than returning text, so the recursion through element types and type
// arguments builds one buffer. The order is fixed: the type itself, then its custom modifiers,
// then the by-ref mark.
void vexa_type_get_desc(GString* res, VexaType* type, int include_namespace) {
  // A signature of a damaged image can leave a part without its type.
  if (!type) {
    vexaeg_g_string_append(res, "<invalid type>");
    return;
  }
  if (const char* text = primitive_text(type->type)) {
    vexaeg_g_string_append(res, text);
  } else {
    switch (type->type) {
      case VEXA_TYPE_PTR:
        vexa_type_get_desc(res, type->data.type, include_namespace);
        vexaeg_g_string_append_c(res, '*');
        break;
      case VEXA_TYPE_CLASS:
      case VEXA_TYPE_VALUETYPE:
        append_class_desc(res, type->data.klass, include_namespace);
        break;
      case VEXA_TYPE_VAR:
      case VEXA_TYPE_MVAR:
        // An unnamed parameter is shown by its number: "!0" for the first one of a class, "!!0"
        // for the first one of a method.
        if (!type->data.generic_param) vexaeg_g_string_append(res, "<unknown>");
        else if (type->data.generic_param->name) vexaeg_g_string_append(res, type->data.generic_param->name);
        else
          vexaeg_g_string_append_printf(res, "%s%hu", type->type == VEXA_TYPE_VAR ? "!" : "!!",
                                        type->data.generic_param->num);
        break;
      case VEXA_TYPE_SZARRAY:
        // For a vector, `data.klass` is the element class, so an array of int arrays recurses to
        // "int[][]".
        vexa_type_get_desc(res, &type->data.klass->byval_arg, include_namespace);
        vexaeg_g_string_append(res, "[]");
        break;
      case VEXA_TYPE_ARRAY:
        vexa_type_get_desc(res, &type->data.array->eklass->byval_arg, include_namespace);
        vexaeg_g_string_append_c(res, '[');
        // One comma fewer than the rank: rank 3 gives "[,,]". Rank 1 gives "[]", the same text as
        // a vector.
        for (int i = 1; i < type->data.array->rank; i++) vexaeg_g_string_append_c(res, ',');
        vexaeg_g_string_append_c(res, ']');
        break;
      case VEXA_TYPE_GENERICINST: {
        VexaGenericClass* gclass = type->data.generic_class;
        VexaGenericContext* ctx = &gclass->context;
        vexa_type_get_desc(res, &gclass->container_class->byval_arg, include_namespace);
        vexaeg_g_string_append_c(res, '<');
        if (ctx->class_inst) append_inst(res, ctx->class_inst, include_namespace);
        // Class and method arguments are separated by "; " so the two lists stay distinguishable:
        // one of each gives "<int; string>".
        if (ctx->method_inst) {
          if (ctx->class_inst) vexaeg_g_string_append(res, "; ");
          append_inst(res, ctx->method_inst, include_namespace);
        }
        vexaeg_g_string_append_c(res, '>');
        break;
      }
      // An unlisted kind adds no text of its own, but its modifiers and by-ref mark still follow.
      default:
        break;
    }
  }
  uint8_t mods = vexa_type_custom_modifier_count(type);
  for (uint8_t i = 0; i < mods; i++) {
    int required = 0;
    VexaError error;
    VexaType* mod = vexa_type_get_custom_modifier(type, i, &required, &error);
    vexaeg_g_string_append(res, required ? " modreq(" : " modopt(");
    // A modifier naming a type that does not resolve is shown, not fatal.
    if (mod) vexa_type_get_desc(res, mod, include_namespace);
    else vexaeg_g_string_append(res, "<unresolved>");
    // Each modifier has its own error, released here whether or not the type resolved, because the
    // failure is already shown in the text.
    vexa_error_cleanup(&error);
    vexaeg_g_string_append_c(res, ')');
  }
  // By-ref is a flag on the type, not a kind of its own, so the mark goes last: "int[]&".
  if (type->byref__) vexaeg_g_string_append_c(res, '&');
}

char* vexa_type_full_name(VexaType* type) {
  GString* s = vexaeg_g_string_new("");
  vexa_type_get_desc(s, type, 1);
  return take(s);
}

// Lists the parameter types only, without the return type, joined by a bare comma: "int,string".
// Type arguments inside one parameter are still joined by ", ". No parameters give an empty
// string.
char* vexa_signature_get_desc(VexaMethodSignature* sig, int include_namespace) {
  if (!sig) return vexaeg_g_strdup("<invalid signature>");
  GString* s = vexaeg_g_string_new("");
  for (uint16_t i = 0; i < sig->param_count; i++) {
    if (i) vexaeg_g_string_append_c(s, ',');
    vexa_type_get_desc(s, sig->params[i], include_namespace);
  }
  return take(s);
}

char* vexa_method_get_name_full(VexaMethod* method, int signature, int ret, int format) {
  char* klass_desc = format == 0 ? vexa_type_full_name(&method->klass->byval_arg)
                                 : vexa_type_get_name_full(&method->klass->byval_arg, (VexaTypeNameFormat)format);
  const char* separator = format == 1 ? "." : ":";
  const char* gap = format == 1 ? "" : " ";
  GString* generic = vexaeg_g_string_new("");
  VexaGenericInst* inst = nullptr;
  // A method with a context shows its actual type arguments; a generic definition shows its own
  // parameters. A context without method arguments, as when only the class is generic, adds no
  // list.
  if (VexaGenericContext* ctx = vexa_method_get_context(method)) inst = ctx->method_inst;
  else if (VexaGenericContainer* c = vexa_method_get_generic_container(method)) inst = c->context.method_inst;
  if (inst) {
    vexaeg_g_string_append(generic, format == 0 ? "<" : "[");
    for (uint32_t i = 0; i < inst->type_argc; i++) {
      if (i) vexaeg_g_string_append(generic, ", ");
      vexa_type_get_desc(generic, inst->type_argv[i], 1);
    }
    vexaeg_g_string_append(generic, format == 0 ? ">" : "]");
  }
  int wrapper = vexa_method_wrapper_type(method);
  // Guards the index into vexa_wrapper_type_names below.
  vexa_assert_text(wrapper < VEXA_WRAPPER_NUM, "wrapper_type < VEXA_WRAPPER_NUM");
  // Kind 0 is an ordinary method and gets no prefix. The empty text is still allocated, so the
  // free at the end holds for both cases.
  char* prefix = wrapper ? vexaeg_g_strdup_printf("(wrapper %s) ", vexa_wrapper_type_names[wrapper]) : vexaeg_g_strdup("");
  char* result;
  if (signature) {
    VexaError error;
    VexaMethodSignature* sig = vexa_method_signature_checked(method, &error);
    // A signature that fails to load becomes a placeholder and the error is dropped, so a name can
    // still be printed in a message. The return type is then left out too.
    char* params = sig ? vexa_signature_get_desc(sig, 1) : vexaeg_g_strdup("<unable to load signature>");
    vexa_error_cleanup(&error);
    if (ret && sig) {
      char* ret_text = vexa_type_full_name(sig->ret);
      result = vexaeg_g_strdup_printf("%s%s %s%s%s%s%s(%s)", prefix, ret_text, klass_desc, separator, method->name,
                                      generic->str, gap, params);
      vexaeg_g_free(ret_text);
    } else {
      result = vexaeg_g_strdup_printf("%s%s%s%s%s%s(%s)", prefix, klass_desc, separator, method->name, generic->str, gap,
                                      params);
    }
    vexaeg_g_free(params);
  } else {
    result = vexaeg_g_strdup_printf("%s%s%s%s%s", prefix, klass_desc, separator, method->name, generic->str);
  }
  vexaeg_g_free(prefix);
  vexaeg_g_free(klass_desc);
  vexaeg_g_string_free(generic, true);
  return result;
}

char* vexa_method_full_name(VexaMethod* method, bool signature) {
  return vexa_method_get_name_full(method, signature, 0, 0);
}

// Includes the return type, unlike vexa_method_full_name.
char* vexa_method_get_full_name(VexaMethod* method) { return vexa_method_get_name_full(method, 1, 1, 0); }

char* vexa_method_get_reflection_name(VexaMethod* method) { return vexa_method_get_name_full(method, 1, 0, 1); }

}  // extern "C"
