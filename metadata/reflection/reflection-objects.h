// The managed reflection objects of modules, methods, constructors, fields,
// properties and events, their parameters and method bodies, and the
// services over them: tokens, generic binding and the runtime type behind a
// type object. The records below are the instance layouts of the core
// library's classes as far as the runtime writes or reads them.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/objects/object-layout.h"
#include "metadata/objects/reflection-cache.h"

typedef struct VexaClass VexaClass;
typedef struct VexaClassField VexaClassField;
typedef struct VexaProperty VexaProperty;
typedef struct VexaEvent VexaEvent;
typedef struct VexaImage VexaImage;
typedef struct VexaType VexaType;

// System.Reflection.RuntimeModule.
struct VexaReflectionModule {
  VexaObject object;
  VexaImage* image;
  VexaObject* assembly;
  VexaString* fqname;
  VexaString* name;
  VexaString* scopename;
  uint8_t is_resource;
  uint32_t token;
};
static_assert(offsetof(VexaReflectionModule, image) == 16);
static_assert(offsetof(VexaReflectionModule, assembly) == 24);
static_assert(offsetof(VexaReflectionModule, fqname) == 32);
static_assert(offsetof(VexaReflectionModule, name) == 40);
static_assert(offsetof(VexaReflectionModule, scopename) == 48);
static_assert(offsetof(VexaReflectionModule, is_resource) == 56);
static_assert(offsetof(VexaReflectionModule, token) == 60);

// System.Reflection.RuntimeMethodInfo and RuntimeConstructorInfo.
struct VexaReflectionMethod {
  VexaObject object;
  VexaMethod* method;
  VexaString* name;
  VexaObject* reftype;
};
static_assert(offsetof(VexaReflectionMethod, method) == 16);
static_assert(offsetof(VexaReflectionMethod, name) == 24);
static_assert(offsetof(VexaReflectionMethod, reftype) == 32);

// System.Reflection.RuntimeFieldInfo.
struct VexaReflectionField {
  VexaObject object;
  VexaClass* klass;
  VexaClassField* field;
  VexaString* name;
  VexaObject* type;
  int32_t attrs;
};
static_assert(offsetof(VexaReflectionField, klass) == 16);
static_assert(offsetof(VexaReflectionField, field) == 24);
static_assert(offsetof(VexaReflectionField, name) == 32);
static_assert(offsetof(VexaReflectionField, type) == 40);
static_assert(offsetof(VexaReflectionField, attrs) == 48);

// System.Reflection.RuntimePropertyInfo and RuntimeEventInfo: the reflected
// class and the member.
struct VexaReflectionProperty {
  VexaObject object;
  VexaClass* klass;
  VexaProperty* property;
};
struct VexaReflectionEvent {
  VexaObject object;
  VexaClass* klass;
  VexaEvent* event;
};
static_assert(offsetof(VexaReflectionProperty, property) == 24 && offsetof(VexaReflectionEvent, event) == 24);

// System.RuntimeType: the type; System.Type declares it, so every type object has it.
struct VexaReflectionType {
  VexaObject object;
  VexaType* type;
};
static_assert(offsetof(VexaReflectionType, type) == 16);

// System.Reflection.RuntimeLocalVariableInfo.
struct VexaReflectionLocal {
  VexaObject object;
  VexaObject* type;
  uint8_t is_pinned;
  uint16_t position;
};
static_assert(offsetof(VexaReflectionLocal, type) == 16);
static_assert(offsetof(VexaReflectionLocal, is_pinned) == 24);
static_assert(offsetof(VexaReflectionLocal, position) == 26);

// System.Reflection.RuntimeExceptionHandlingClause.
struct VexaReflectionClause {
  VexaObject object;
  VexaObject* catch_type;
  int32_t filter_offset;
  int32_t flags;
  int32_t try_offset;
  int32_t try_length;
  int32_t handler_offset;
  int32_t handler_length;
};
static_assert(offsetof(VexaReflectionClause, catch_type) == 16);
static_assert(offsetof(VexaReflectionClause, filter_offset) == 24);
static_assert(offsetof(VexaReflectionClause, flags) == 28);
static_assert(offsetof(VexaReflectionClause, try_offset) == 32);
static_assert(offsetof(VexaReflectionClause, handler_length) == 44);

extern "C" {

// Modules: the image's RuntimeModule (cached), and a module object for row
// `table_index` (0-based) of the image's File table (not cached).
VexaObjectHandle vexa_module_get_object_handle(VexaImage* image, VexaError* error);
VexaObjectHandle vexa_module_file_get_object_handle(VexaImage* image, int table_index, VexaError* error);

// Methods and constructors; a null `refclass` means the method's class.
VexaObjectHandle vexa_method_get_object_handle(VexaMethod* method, VexaClass* refclass, VexaError* error);
VexaObject* vexa_method_get_object_checked(VexaMethod* method, VexaClass* refclass, VexaError* error);
// Public form: null on failure (the domain is ignored).
VexaObject* vexa_method_get_object(VexaDomain* domain, VexaMethod* method, VexaClass* refclass);

// Fields, properties and events, seen through `klass` as given (null allowed).
VexaObjectHandle vexa_field_get_object_handle(VexaClass* klass, VexaClassField* field, VexaError* error);
VexaObject* vexa_field_get_object_checked(VexaClass* klass, VexaClassField* field, VexaError* error);
VexaObjectHandle vexa_property_get_object_handle(VexaClass* klass, VexaProperty* property, VexaError* error);
VexaObject* vexa_property_get_object_checked(VexaClass* klass, VexaProperty* property, VexaError* error);
VexaObjectHandle vexa_event_get_object_handle(VexaClass* klass, VexaEvent* event, VexaError* error);

// The RuntimeParameterInfo array of a method (cached per signature slot and
// reflected class; a method without parameters gets a fresh empty array).
VexaObjectHandle vexa_param_get_objects_internal(VexaMethod* method, VexaClass* refclass, VexaError* error);
// The RuntimeMethodBody of a method, or a null handle when it has no IL body.
VexaObjectHandle vexa_method_body_get_object_handle(VexaMethod* method, VexaError* error);
// A constant blob read as a value of `type`: a boxed value, a string (made in
// `string_handle`), or null for a null reference or when the reader fails.
VexaObjectHandle vexa_get_object_from_blob(VexaType* type, const char* blob, VexaObjectHandle string_handle,
                                           VexaError* error);
// DBNull.Value, and Missing.Value placed in `handle` unless it holds an object.
VexaObjectHandle get_dbnull_object(VexaError* error);
VexaObjectHandle get_reflection_missing(VexaObjectHandle handle);

// The metadata token of a reflection object (0 with the error on failure).
uint32_t vexa_reflection_get_token_checked(VexaObjectHandle obj, VexaError* error);
// The member and position of a parameter object.
void vexa_reflection_get_param_info_member_and_pos(VexaObjectHandle pinfo, VexaObjectHandle member_impl,
                                                   int32_t* out_position);
// True for a type object of user code (not of the core library, or a TypeDelegator).
bool vexa_reflection_is_usertype(VexaObjectHandle type);
// The failure of the emit builders on such a type: NotSupportedException
// saying that emitting one is not built yet.
void vexa_reflection_set_user_type_not_built(VexaError* error);
// The generic instance of the definition a type object stands for over `types`.
VexaType* vexa_reflection_bind_generic_parameters(VexaObjectHandle type, int type_argc, VexaType** types,
                                                  VexaError* error);
VexaClass* vexa_class_bind_generic_parameters(VexaClass* klass, int type_argc, VexaType** types, bool is_dynamic);
// RuntimeMethodInfo.MakeGenericMethod_impl: the method instantiated over the type objects of `types`.
VexaObjectHandle ves_icall_RuntimeMethodInfo_MakeGenericMethod_impl(VexaObjectHandle rmethod, VexaObjectHandle types,
                                                                   VexaError* error);
// The type a type object holds, and the class of a RuntimeType's type.
VexaType* vexa_reflection_type_get_type(VexaObject* reftype);
VexaClass* vexa_class_from_vexa_type_handle(VexaObjectHandle reftype);

}  // extern "C"
