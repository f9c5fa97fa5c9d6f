// Type names in the four formats the runtime prints and reflection returns:
// IL (C#-like generic brackets, nested classes joined by "."), REFLECTION
// (escaped names, "+" for nesting, "[...]" arguments), FULL_NAME (the same,
// arguments assembly-qualified) and ASSEMBLY_QUALIFIED (with ", assembly").
#include <string.h>

#include <string>

#include "eglib/glib.h"
#include "metadata/loader/assembly-name.h"
#include "metadata/loader/assembly.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/display-names.h"
#include "metadata/image/image.h"

namespace {

// A backslash goes before each character that has a meaning of its own in a reflection name, so a
// type called `A+B` prints as `A\+B` and is not taken for B nested in A.
void append_escaped(std::string& out, const char* text) {
  for (const char* p = text; *p; p++) {
    if (strchr("&*+,[\\];", *p)) out += '\\';
    out += *p;
  }
}

// The display name is a heap string, freed once it is copied into `out`. A null class, or one
// whose image has no assembly, gets the fixed text instead.
void append_assembly(std::string& out, VexaClass* klass) {
  out += ", ";
  VexaImage* image = klass ? klass->image : nullptr;
  if (image && image->assembly) {
    char* display = vexa_stringify_assembly_name(&image->assembly->aname);
    out += display;
    vexaeg_g_free(display);
  } else {
    out += "[Could not resolve assembly name";
  }
}

void vexa_type_get_name_recurse(VexaType* type, std::string& out, bool recursed, VexaTypeNameFormat format);

std::string number_text(const char* prefix, int value) { return prefix + std::to_string(value); }

// With `recursed` set, the type is the outer part of a nested name and gives just its name.
// Arguments, `&` and the assembly are written once, after the innermost name, as in
// `Outer+Inner[...]`.
void append_class_type(VexaType* type, std::string& out, bool recursed, VexaTypeNameFormat format) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  const bool il = format == VEXA_TYPE_NAME_FORMAT_IL;
  // The enclosing type's call has already printed the namespace, so a nested type adds none.
  if (klass->nested_in) {
    vexa_type_get_name_recurse(&klass->nested_in->byval_arg, out, true, format);
    out += il ? "." : "+";
  } else if (*klass->name_space) {
    if (il) out += klass->name_space;
    else append_escaped(out, klass->name_space);
    out += '.';
  }
  if (il) {
    // IL names drop the arity suffix: `List`1` prints as `List`, and the arguments follow in angle
    // brackets.
    const char* tick = strchr(klass->name, '`');
    out.append(klass->name, tick ? (size_t)(tick - klass->name) : strlen(klass->name));
  } else {
    append_escaped(out, klass->name);
  }
  if (recursed) return;
  const char* open = il ? "<" : "[";
  const char* close = il ? ">" : "]";
  if (klass->class_kind == VEXA_CLASS_GINST) {
    VexaGenericInst* inst = vexa_class_get_generic_class(klass)->context.class_inst;
    // In FULL_NAME the arguments switch to ASSEMBLY_QUALIFIED, and arguments nested deeper stay in
    // it because that format is passed on unchanged.
    VexaTypeNameFormat arg_format =
        format == VEXA_TYPE_NAME_FORMAT_FULL_NAME ? VEXA_TYPE_NAME_FORMAT_ASSEMBLY_QUALIFIED : format;
    out += open;
    for (uint32_t i = 0; i < inst->type_argc; i++) {
      if (i) out += ',';
      VexaType* arg = inst->type_argv[i];
      // The extra brackets keep the comma before an assembly name apart from the comma between
      // arguments, as in `[[A, asm1],[B, asm2]]`. Type variables print without an assembly and
      // need none.
      bool bracket = arg_format == VEXA_TYPE_NAME_FORMAT_ASSEMBLY_QUALIFIED && arg->type != VEXA_TYPE_VAR &&
                     arg->type != VEXA_TYPE_MVAR;
      if (bracket) out += '[';
      vexa_type_get_name_recurse(arg, out, false, arg_format);
      if (bracket) out += ']';
    }
    out += close;
  } else if (klass->class_kind == VEXA_CLASS_GTD &&
             (format == VEXA_TYPE_NAME_FORMAT_IL || format == VEXA_TYPE_NAME_FORMAT_REFLECTION)) {
    // A definition lists its parameter names in IL and REFLECTION. The other two formats stop at
    // the plain name, such as `List`1`.
    VexaGenericContainer* container = vexa_class_get_generic_container(klass);
    out += open;
    for (uint32_t i = 0; i < container->type_argc; i++) {
      if (i) out += ',';
      const char* pname = container->type_params[i].name;
      if (pname) out += pname;
    }
    out += close;
  }
  if (type->byref__) out += '&';
  if (format == VEXA_TYPE_NAME_FORMAT_ASSEMBLY_QUALIFIED) append_assembly(out, klass);
}

void vexa_type_get_name_recurse(VexaType* type, std::string& out, bool recursed, VexaTypeNameFormat format) {
  // A signature of a damaged image can leave a part without its type.
  if (!type) {
    out += "<invalid type>";
    return;
  }
  // Element types drop from ASSEMBLY_QUALIFIED to FULL_NAME so that the assembly comes once, after
  // the suffix: `System.Int32[], asm` rather than `System.Int32, asm[]`.
  const VexaTypeNameFormat nested =
      format == VEXA_TYPE_NAME_FORMAT_ASSEMBLY_QUALIFIED ? VEXA_TYPE_NAME_FORMAT_FULL_NAME : format;
  const bool qualified = format == VEXA_TYPE_NAME_FORMAT_ASSEMBLY_QUALIFIED;
  switch (type->type) {
    case VEXA_TYPE_PTR: {
      vexa_type_get_name_recurse(type->data.type, out, false, nested);
      out += '*';
      if (type->byref__) out += '&';
      if (qualified) append_assembly(out, vexa_class_from_vexa_type_internal(type->data.type));
      return;
    }
    case VEXA_TYPE_VAR:
    case VEXA_TYPE_MVAR: {
      VexaGenericParam* param = type->data.generic_param;
      // A parameter without a name prints by position: `!0` for the first one of a type, `!!1` for
      // the second one of a method.
      if (param->name) out += param->name;
      else out += number_text(type->type == VEXA_TYPE_VAR ? "!" : "!!", param->num);
      if (type->byref__) out += '&';
      return;
    }
    case VEXA_TYPE_ARRAY: {
      VexaClass* eklass = type->data.array->eklass;
      vexa_type_get_name_recurse(&eklass->byval_arg, out, false, nested);
      out += '[';
      uint32_t rank = type->data.array->rank;
      // Rank 1 prints as `[*]` to differ from the vector's `[]`. Rank 3 gives two commas, `[,,]`,
      // and a rank above 64 is written as a number, so 70 gives `[70]`.
      if (rank == 1) out += '*';
      else if (rank > 64) out += std::to_string(rank);
      else out.append(rank - 1, ',');
      out += ']';
      if (type->byref__) out += '&';
      if (qualified) append_assembly(out, eklass);
      return;
    }
    case VEXA_TYPE_FNPTR: {
      VexaMethodSignature* sig = type->data.method;
      vexa_type_get_name_recurse(sig->ret, out, false, nested);
      out += '(';
      for (uint16_t i = 0; i < sig->param_count; i++) {
        if (i) out += ", ";
        vexa_type_get_name_recurse(sig->params[i], out, false, nested);
      }
      out += ')';
      return;
    }
    case VEXA_TYPE_SZARRAY: {
      VexaClass* eklass = type->data.klass;
      vexa_type_get_name_recurse(&eklass->byval_arg, out, false, nested);
      out += "[]";
      if (type->byref__) out += '&';
      if (qualified) append_assembly(out, eklass);
      return;
    }
    default:
      append_class_type(type, out, recursed, format);
  }
}

}  // namespace

extern "C" {

// The text is built in a std::string and returned as a heap copy, which the caller releases with
// vexaeg_g_free.
char* vexa_type_get_name_full(VexaType* type, VexaTypeNameFormat format) {
  std::string out;
  vexa_type_get_name_recurse(type, out, false, format);
  return vexaeg_g_strdup(out.c_str());
}

char* vexa_type_get_name(VexaType* type) { return vexa_type_get_name_full(type, VEXA_TYPE_NAME_FORMAT_IL); }

char* vexa_type_get_full_name(VexaClass* klass) {
  return vexa_type_get_name_full(&klass->byval_arg, VEXA_TYPE_NAME_FORMAT_REFLECTION);
}

char* vexa_class_full_name(VexaClass* klass) { return vexa_type_full_name(&klass->byval_arg); }

// Null in gives null out; otherwise the caller owns the returned copy, as with the other name
// functions.
char* vexa_identifier_escape_type_name_chars(const char* identifier) {
  if (!identifier) return nullptr;
  std::string out;
  append_escaped(out, identifier);
  return vexaeg_g_strdup(out.c_str());
}

}  // extern "C"
