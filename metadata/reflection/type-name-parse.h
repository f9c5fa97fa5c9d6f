// Reflection's textual type names, parsed into a tree of records.
//
// A name is an optional namespace and a simple name, nested type names after
// '+', generic arguments in brackets (each optionally in brackets of its own
// with an assembly name), pointer, array and by-reference suffixes, and an
// optional assembly name with version, culture and public key token. The
// parser works in place: it writes terminators into the text it is given and
// every string of the record points into that text, which must outlive it.
// '\' escapes the next character; the names keep their escapes until
// vexa_identifier_unescape_info drops them.
#pragma once

#include <stdint.h>

#include "eglib/glib.h"
#include "metadata/loader/assembly-name.h"
#include "utils/error.h"

// Values of the modifier list besides array ranks (n >= 1).
enum : int {
  VEXA_TYPE_NAME_BYREF = 0,           // '&'
  VEXA_TYPE_NAME_POINTER = -1,        // '*'
  VEXA_TYPE_NAME_BOUNDED_ARRAY = -2,  // the next rank is a bounded rank-1 array ("[*]")
};

typedef struct VexaTypeNameParse {
  char* name_space;            // "" when the name has no '.'
  char* name;                  // simple name of the outermost type
  VexaAssemblyName assembly;   // name null when the text names no assembly
  GList* modifiers;            // ints (GINT_TO_POINTER), in order
  GPtrArray* type_arguments;   // VexaTypeNameParse*, one per generic argument, or null
  GList* nested;               // char*, nested type names, outermost first
} VexaTypeNameParse;

extern "C" {

// The core parser: 1 when `name` parses (the record filled), 0 otherwise. In
// recursed mode (a generic argument) a ',' or ']' ends the name without
// being consumed; `end`, when given, receives the position reached.
int _vexa_reflection_parse_type(char* name, char** end, bool recursed, VexaTypeNameParse* info);
// Parses at top level and unescapes; on failure an argument error for
// "typeName@0" ("failed parse: %s" with the text).
bool vexa_reflection_parse_type_checked(char* name, VexaTypeNameParse* info, VexaError* error);
// Drops the escapes of every name of the record and its type arguments.
void vexa_identifier_unescape_info(VexaTypeNameParse* info);
// Frees the lists and type-argument records of `info` (not `info` itself,
// nor the text).
void vexa_reflection_free_type_info(VexaTypeNameParse* info);
// Parses an assembly name with its Version, Culture and PublicKeyToken
// attributes, in place; 1 on success.
int assembly_name_to_aname(VexaAssemblyName* assembly, char* p);

}  // extern "C"
