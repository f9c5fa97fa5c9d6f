// Stand-in for the type system that the metadata layer calls
// (metadata/loader/type-system.h: class lookup by token, class records and their
// accessors, generic inflation, the member loader, lookups by name and runtime
// invoke), until the type system exists. The tools run with it (metadump names
// the classes of the signatures it prints) and the tests use it as their fake.
//
// Classes are small records. A TypeDef or TypeRef token of an image is bound
// to a class with define_class; a row nobody bound gets a class named from the
// row; primitive, array, pointer, generic-parameter and generic-instance
// classes are made on demand. Lookups by name and runtime invoke answer only
// what a test defined: classes and methods are then opaque addresses chosen by
// the test, and invocations go to the handler it installs.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>

#include "metadata/loader/types.h"
#include "utils/error.h"

namespace type_system_stand_in {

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
  bool simd = false;           // the compiler treats it as a SIMD vector
  bool has_references = false;  // instances hold managed references
};

// Binds (image, token) to a new class and returns it.
VexaClass* define_class(VexaImage* image, uint32_t token, const ClassSpec& spec);
// Makes `image` the core library's image (the slot vexa_get_corlib reads).
void set_corlib(VexaImage* image);
// Makes vexa_method_get_flags answer `flags` for `method` (an opaque address).
void set_method_flags(VexaMethod* method, uint32_t flags);
// The token that vexa_get_method_checked was asked for when it made `method`.
uint32_t method_token(VexaMethod* method);
// Number of vexa_class_get_checked calls so far.
int class_lookups();
// Forgets every binding and the core library's image (records stay
// allocated: interned data may point at them).
void reset();

// Lookups by name: makes (namespace, name) answer `klass` in any image, and
// (klass, name, param_count) answer `method`.
void define_named_class(const std::string& name_space, const std::string& name, VexaClass* klass);
void define_method(VexaClass* klass, const std::string& name, int param_count, VexaMethod* method);
using InvokeHandler = std::function<VexaObject*(VexaMethod* method, void* obj, void** params, VexaError* error)>;
void set_invoke_handler(InvokeHandler handler);
// Number of class lookups by name so far (found or not).
int name_lookups();
// Forgets every name, method and the handler, and resets the count.
void reset_names();

}  // namespace type_system_stand_in
