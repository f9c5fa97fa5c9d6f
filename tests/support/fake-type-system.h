// Stand-in for the type system that the metadata layer calls (class lookup
// by token, class records and their accessors, generic inflation, the member
// loader and the core library's image), until the type system exists.
//
// Classes are small records made by the test: a TypeDef or TypeRef token of
// an image is bound to a class with define_class; primitive, array, pointer,
// generic-parameter and generic-instance classes are made on demand.
#pragma once

#include <stdint.h>

#include <string>

#include "metadata/types.h"

namespace fake_type_system {

struct ClassSpec {
  std::string name_space;
  std::string name;
  bool valuetype = false;
  bool enumtype = false;
  int enum_base = 0;           // element type of an enum's underlying type
  int generic_params = 0;      // > 0: a generic type definition with that many parameters
  int32_t value_size = 0;      // for value types
  uint32_t align = 1;
  VexaClass* parent = nullptr;
  int byval_type = 0;          // the kind the class knows itself as (0: CLASS or VALUETYPE)
};

// Binds (image, token) to a new class and returns it.
VexaClass* define_class(VexaImage* image, uint32_t token, const ClassSpec& spec);
// The core library's image, answered by vexa_get_corlib (null by default).
void set_corlib(VexaImage* image);
// The token that vexa_get_method_checked was asked for when it made `method`.
uint32_t method_token(VexaMethod* method);
// Number of vexa_class_get_checked calls so far.
int class_lookups();
// Forgets every binding (records stay allocated: interned data may point at them).
void reset();

}  // namespace fake_type_system
