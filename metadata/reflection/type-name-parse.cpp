// The type-name parser (see type-name-parse.h). The text is read once, left
// to right, and every read stops at its terminator: a malformed name fails
// without reading past the end.
#include "metadata/reflection/type-name-parse.h"

#include <string.h>

namespace {

// White space as the POSIX locale knows it.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

char* skip_space(char* p) {
  while (is_space(*p)) p++;
  return p;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

char to_lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

void append_modifier(VexaTypeNameParse* info, int value) {
  info->modifiers = vexaeg_g_list_append(info->modifiers, reinterpret_cast<void*>((intptr_t)value));
}

// The outer name runs from `start`; the last point before the first '+' (or
// the end of the simple name) splits off the namespace.
void set_outer_name(VexaTypeNameParse* info, char* start, char* last_point) {
  if (last_point) {
    *last_point = 0;
    info->name_space = start;
    info->name = last_point + 1;
  } else {
    info->name_space = const_cast<char*>("");
    info->name = start;
  }
}

void reset_assembly_name(VexaAssemblyName* assembly) {
  memset(assembly, 0, sizeof(*assembly));
  assembly->culture = "";
  assembly->without_version = true;
  assembly->without_culture = true;
  assembly->without_public_key_token = true;
}

// The end of an attribute value: the next ',' or the end of the text.
char* value_end(char* p) {
  while (*p && *p != ',') p++;
  return p;
}

// The value of the attribute whose key ends at `p`: after the first '='
// before the next ',', and the white space after it; empty without one.
char* attribute_value(char* p) {
  char* end = value_end(p);
  char* eq = static_cast<char*>(memchr(p, '=', (size_t)(end - p)));
  return eq ? skip_space(eq + 1) : end;
}

// Reads one decimal number (saturating); null when none starts at `p`.
char* read_number(char* p, int32_t* out) {
  if (!is_digit(*p)) return nullptr;
  int64_t value = 0;
  for (; is_digit(*p); p++) value = value < INT32_MAX ? value * 10 + (*p - '0') : value;
  *out = value > INT32_MAX ? INT32_MAX : (int32_t)value;
  return p;
}

// Version: up to four numbers separated by '.'. False when the version ends
// early, which ends the whole assembly name (successfully).
bool read_version(VexaAssemblyName* assembly, char** pp) {
  int32_t* parts[] = {&assembly->major, &assembly->minor, &assembly->build, &assembly->revision};
  char* p = *pp;
  for (int i = 0; i < 4; i++) {
    p = read_number(p, parts[i]);
    if (!p) return false;
    if (i < 3) {
      if (*p != '.') return false;
      p++;
    }
  }
  *pp = p;
  return true;
}

char* read_culture(VexaAssemblyName* assembly, char* value) {
  if (vexaeg_g_ascii_strncasecmp(value, "neutral", 7) == 0 &&
      (value[7] == 0 || value[7] == ',' || value[7] == ' ')) {
    assembly->culture = "";
    return value + 7;
  }
  char* end = value_end(value);
  assembly->culture = value;
  if (char* space = static_cast<char*>(memchr(value, ' ', (size_t)(end - value)))) *space = 0;
  return end;
}

char* read_public_key_token(VexaAssemblyName* assembly, char* value) {
  if (strncmp(value, "null", 4) == 0) {
    assembly->public_key_token[0] = 0;
    return value + 4;
  }
  char* end = value_end(value);
  size_t len = (size_t)(end - value);
  if (len > VEXA_PUBLIC_KEY_TOKEN_LENGTH - 1) len = VEXA_PUBLIC_KEY_TOKEN_LENGTH - 1;
  for (size_t i = 0; i < len; i++) assembly->public_key_token[i] = to_lower(value[i]);
  assembly->public_key_token[len] = 0;
  return end;
}

// The array specifier after '[' (at `p`): commas add ranks, a star makes it
// bounded. Null when malformed.
char* parse_array_spec(char* p, VexaTypeNameParse* info) {
  int rank = 1;
  bool bounded = false;
  for (; *p != ']'; p++) {
    if (*p == ',')
      rank++;
    else if (*p == '*')
      bounded = true;
    else
      return nullptr;  // includes the end of the text
  }
  if (bounded && rank > 1) return nullptr;
  if (bounded) append_modifier(info, VEXA_TYPE_NAME_BOUNDED_ARRAY);
  append_modifier(info, rank);
  return p + 1;
}

// One generic argument (at `p`, spaces skipped); null when malformed.
char* parse_type_argument(char* p, VexaTypeNameParse* arg) {
  const bool qualified = *p == '[';
  if (qualified) p++;
  if (!_vexa_reflection_parse_type(p, &p, true, arg)) return nullptr;
  if (!qualified) return p;
  if (*p == ']') {
    *p++ = 0;
    return p;
  }
  if (*p != ',') return nullptr;
  *p++ = 0;
  char* aname = p;
  while (*p && *p != ']') p++;
  if (!*p) return nullptr;
  *p++ = 0;
  aname = skip_space(aname);
  if (!*aname || !assembly_name_to_aname(&arg->assembly, aname)) return nullptr;
  return p;
}

// The generic argument list after '[' (at `p`); null when malformed.
char* parse_type_arguments(char* p, VexaTypeNameParse* info) {
  if (info->type_arguments) {  // a second list replaces the first
    VexaTypeNameParse outer = *info;
    outer.modifiers = nullptr;
    outer.nested = nullptr;
    vexa_reflection_free_type_info(&outer);
  }
  info->type_arguments = vexaeg_g_ptr_array_new();
  while (*p) {
    auto* arg = vexaeg_new0(VexaTypeNameParse, 1);
    vexaeg_g_ptr_array_add(info->type_arguments, arg);
    p = parse_type_argument(skip_space(p), arg);
    if (!p || !*p) return nullptr;
    if (*p == ']') {
      *p++ = 0;
      return p;
    }
    *p++ = 0;  // the separator
  }
  return p;
}

}  // namespace

extern "C" {

int _vexa_reflection_parse_type(char* name, char** end, bool recursed, VexaTypeNameParse* info) {
  memset(info, 0, sizeof(*info));
  char* p = name;
  while (*p == ' ') p++;
  char* start = p;
  char* last_point = nullptr;

  // The simple name with its nested names.
  for (bool done = false; *p && !done;) {
    switch (*p) {
      case '\\':
        if (!*++p) done = true;  // a final backslash ends the name
        else p++;
        continue;
      case '.':
        last_point = p;
        break;
      case '+':
        *p = 0;
        if (!info->name) set_outer_name(info, start, last_point);
        info->nested = vexaeg_g_list_append(info->nested, p + 1);
        break;
      case '&':
      case '*':
      case '[':
      case ',':
      case ']':
        done = true;
        continue;
      default:
        break;
    }
    p++;
  }
  if (!info->name) set_outer_name(info, start, last_point);
  // Where the name ends unterminated (a recursed parse stopping at ',' or
  // ']'), an empty name starts right there.
  const bool named = *info->name && info->name != p;

  bool byref = false, pointer = false, array = false;
  for (bool assembly_done = false; *p && !assembly_done;) {
    switch (*p) {
      case '&':
        if (byref) return 0;
        append_modifier(info, VEXA_TYPE_NAME_BYREF);
        *p++ = 0;
        byref = true;
        pointer = false;
        break;
      case '*':
        if (byref) return 0;
        append_modifier(info, VEXA_TYPE_NAME_POINTER);
        *p++ = 0;
        pointer = true;
        break;
      case '[':
        if (byref) return 0;
        *p++ = 0;
        if (!*p) return 0;
        if (*p == ',' || *p == '*' || *p == ']') {
          p = parse_array_spec(p, info);
          if (!p) return 0;
          pointer = false;
          array = true;
        } else {
          if (array || pointer) return 0;
          p = parse_type_arguments(p, info);
          if (!p) return 0;
          array = false;
          pointer = false;
        }
        break;
      case ']':
        if (!recursed) return 0;
        goto finished;
      case ',':
        if (recursed) goto finished;
        *p++ = 0;
        p = skip_space(p);
        if (!*p || !assembly_name_to_aname(&info->assembly, p)) return 0;
        assembly_done = true;
        break;
      default:
        return 0;
    }
  }
finished:
  if (end) *end = p;
  return named ? 1 : 0;
}

bool vexa_reflection_parse_type_checked(char* name, VexaTypeNameParse* info, VexaError* error) {
  char* original = vexaeg_g_strdup(name);
  const bool ok = _vexa_reflection_parse_type(name, nullptr, false, info) != 0;
  if (ok)
    vexa_identifier_unescape_info(info);
  else
    vexa_error_set_argument_format(error, "typeName@0", "failed parse: %s", original);
  vexaeg_g_free(original);
  return ok;
}

}  // extern "C"

namespace {

// Drops every backslash, keeping the character after it.
void unescape(char* text) {
  if (!text) return;
  char* w = text;
  bool dropped = false;
  for (char* r = text; *r; r++) {
    if (*r == '\\') {
      dropped = true;
      if (!*++r) break;
    }
    *w++ = *r;
  }
  if (dropped) *w = 0;
}

}  // namespace

extern "C" {

void vexa_identifier_unescape_info(VexaTypeNameParse* info) {
  if (!info) return;
  unescape(info->name_space);
  unescape(info->name);
  for (GList* cell = info->nested; cell; cell = cell->next) unescape(static_cast<char*>(cell->data));
  if (info->type_arguments)
    for (uint32_t i = 0; i < info->type_arguments->len; i++)
      vexa_identifier_unescape_info(static_cast<VexaTypeNameParse*>(info->type_arguments->pdata[i]));
}

void vexa_reflection_free_type_info(VexaTypeNameParse* info) {
  vexaeg_g_list_free(info->modifiers);
  vexaeg_g_list_free(info->nested);
  info->modifiers = nullptr;
  info->nested = nullptr;
  if (GPtrArray* args = info->type_arguments) {
    for (uint32_t i = 0; i < args->len; i++) {
      auto* arg = static_cast<VexaTypeNameParse*>(args->pdata[i]);
      vexa_reflection_free_type_info(arg);
      vexaeg_g_free(arg);
    }
    vexaeg_g_ptr_array_free(args, true);
    info->type_arguments = nullptr;
  }
}

int assembly_name_to_aname(VexaAssemblyName* assembly, char* p) {
  reset_assembly_name(assembly);
  char* start;
  char* name_end;
  if (*p == '"') {
    start = ++p;
    while (*p && *p != '"' && *p != ',') p++;
    if (*p != '"') {  // unclosed: the whole rest is the name
      if (!vexaeg_g_utf8_validate(start, -1, nullptr)) return 0;
      assembly->name = start;
      return 1;
    }
    name_end = p;
    *p++ = 0;
  } else {
    start = p;
    while (*p && *p != ',') p++;
    name_end = p;
  }
  if (!vexaeg_g_utf8_validate(start, name_end - start, nullptr)) return 0;
  assembly->name = start;
  while (name_end > start && is_space(name_end[-1])) *--name_end = 0;
  p = skip_space(p);
  if (*p != ',') return 1;
  *p++ = 0;
  p = skip_space(p);

  for (;;) {
    if (vexaeg_g_ascii_strncasecmp(p, "Version", 7) == 0) {
      assembly->without_version = false;
      p = attribute_value(p + 7);
      if (!read_version(assembly, &p)) return 1;
    } else if (vexaeg_g_ascii_strncasecmp(p, "Culture", 7) == 0) {
      assembly->without_culture = false;
      p = read_culture(assembly, attribute_value(p + 7));
    } else if (vexaeg_g_ascii_strncasecmp(p, "PublicKeyToken", 14) == 0) {
      assembly->without_public_key_token = false;
      p = read_public_key_token(assembly, attribute_value(p + 14));
    } else {
      p = value_end(p);
    }
    char* before = p;
    while (*p == ',' || is_space(*p)) *p++ = 0;
    if (p == before) return 1;
    if (!*p) return 0;
  }
}

}  // extern "C"
