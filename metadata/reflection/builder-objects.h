// The emit classes of the core library (namespace System.Reflection.Emit) as
// far as the runtime reads or writes them. Each record mirrors the class's
// sequential layout in the core library's ILAsm; the `reserved` words are
// fields the runtime never touches.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/objects/object-layout.h"

// Overlays a native struct on each managed builder object, so the runtime reads and writes the
// same memory that managed code uses. There are no functions here. Data is reached by following
// pointers: from a type to its module and member arrays, from the module to its assembly, and from
// a method to its IL generator, whose exception clauses lie in arrays of plain records. Field
// order, width and padding form the contract, and the assertions pin it for 8-byte pointers. They
// see only the native side, so a layout change on either side needs the matching change on the
// other.
typedef struct VexaAssembly VexaAssembly;
typedef struct VexaImage VexaImage;
typedef struct VexaType VexaType;
typedef struct VexaDynamicImage VexaDynamicImage;

// A CustomAttributeBuilder: the constructor (RuntimeConstructorInfo or
// RuntimeConstructorBuilder) and the encoded blob.
struct VexaReflectionCattrBuilder {
  VexaObject object;
  // Typed only as an object because two classes can stand here. Find out which one it is before
  // casting to a record.
  VexaObject* ctor;
  VexaArray* data;
};
// The object header takes 16 bytes, so the first pointer lands at 16 and the next at 24. A
// mismatch stops the build, where otherwise a shifted field would be read as its neighbour at run
// time.
static_assert(offsetof(VexaReflectionCattrBuilder, ctor) == 16);
static_assert(offsetof(VexaReflectionCattrBuilder, data) == 24);

struct VexaReflectionAssemblyBuilder {
  VexaObject object;
  VexaAssembly* assembly;
  // Reserved words still hold space. Without this one, dynamic_assembly would slide from 32 to 24.
  void* reserved0;
  void* dynamic_assembly;
  void* reserved1;
  VexaString* name;
  VexaArray* cattrs;
  VexaString* version;
  VexaString* culture;
  VexaArray* public_key_token;
};
static_assert(offsetof(VexaReflectionAssemblyBuilder, assembly) == 16);
static_assert(offsetof(VexaReflectionAssemblyBuilder, dynamic_assembly) == 32);
static_assert(offsetof(VexaReflectionAssemblyBuilder, name) == 48);
static_assert(offsetof(VexaReflectionAssemblyBuilder, cattrs) == 56);
static_assert(offsetof(VexaReflectionAssemblyBuilder, version) == 64);
static_assert(offsetof(VexaReflectionAssemblyBuilder, culture) == 72);
static_assert(offsetof(VexaReflectionAssemblyBuilder, public_key_token) == 80);

struct VexaReflectionModuleBuilder {
  VexaObject object;
  VexaImage* image;
  void* reserved0;
  VexaString* name;
  // Three words cover 40 to 63 and bring dynamic_image to 64. In the same way four words from 72
  // lead to assemblyb at 104, and two from 112 lead to unparented_classes at 128. To name one of
  // these fields, split the array and keep the total number of words.
  void* reserved1[3];
  VexaDynamicImage* dynamic_image;
  void* reserved2[4];
  VexaReflectionAssemblyBuilder* assemblyb;
  void* reserved3[2];
  void* unparented_classes;
  VexaArray* table_indexes;
};
static_assert(offsetof(VexaReflectionModuleBuilder, image) == 16);
static_assert(offsetof(VexaReflectionModuleBuilder, name) == 32);
static_assert(offsetof(VexaReflectionModuleBuilder, dynamic_image) == 64);
static_assert(offsetof(VexaReflectionModuleBuilder, assemblyb) == 104);
static_assert(offsetof(VexaReflectionModuleBuilder, unparented_classes) == 128);
static_assert(offsetof(VexaReflectionModuleBuilder, table_indexes) == 136);

// Every type object starts like a RuntimeType: the VexaType at 16.
struct VexaReflectionTypeBuilder {
  VexaObject object;
  VexaType* type;
  void* reserved0;
  VexaString* name;
  VexaString* nspace;
  // Declared as a plain object since type objects come in several layouts, such as builder, symbol
  // type and generic instance. The class decides which record fits.
  VexaObject* parent;
  VexaObject* nesting_type;
  VexaArray* interfaces;
  // The 4-byte count at 72 is followed by 4 bytes of padding, so methods starts at 80. The count
  // has a field of its own, so do not assume that it equals the array's length. num_fields at 104
  // and fields at 112 follow the same pattern.
  int32_t num_methods;
  VexaArray* methods;
  VexaArray* ctors;
  VexaArray* properties;
  int32_t num_fields;
  VexaArray* fields;
  VexaArray* events;
  VexaArray* cattrs;
  VexaArray* subtypes;
  // Two 4-byte fields share one word, at 144 and 148, so module follows at 152 without padding.
  // class_size and packing_size pair up likewise at 160 and 164, as do the last two fields at 192
  // and 196. Widening one of a pair moves what comes after it.
  uint32_t attrs;
  int32_t table_idx;
  VexaReflectionModuleBuilder* module;
  int32_t class_size;
  int32_t packing_size;
  void* reserved1;
  VexaArray* generic_params;
  void* reserved2;
  int32_t is_byreflike_set;
  int32_t state;
};
static_assert(offsetof(VexaReflectionTypeBuilder, type) == 16);
static_assert(offsetof(VexaReflectionTypeBuilder, name) == 32);
static_assert(offsetof(VexaReflectionTypeBuilder, num_methods) == 72);
static_assert(offsetof(VexaReflectionTypeBuilder, methods) == 80);
static_assert(offsetof(VexaReflectionTypeBuilder, num_fields) == 104);
static_assert(offsetof(VexaReflectionTypeBuilder, fields) == 112);
static_assert(offsetof(VexaReflectionTypeBuilder, subtypes) == 136);
static_assert(offsetof(VexaReflectionTypeBuilder, attrs) == 144);
static_assert(offsetof(VexaReflectionTypeBuilder, table_idx) == 148);
static_assert(offsetof(VexaReflectionTypeBuilder, module) == 152);
static_assert(offsetof(VexaReflectionTypeBuilder, class_size) == 160);
static_assert(offsetof(VexaReflectionTypeBuilder, generic_params) == 176);
static_assert(offsetof(VexaReflectionTypeBuilder, is_byreflike_set) == 192);
static_assert(offsetof(VexaReflectionTypeBuilder, state) == 196);

struct VexaReflectionEnumBuilder {
  VexaObject object;
  VexaType* type;
  void* reserved0;
  // The enum record has no name, attributes or member arrays of its own; they are reached through
  // this wrapped type builder.
  VexaReflectionTypeBuilder* tb;
};
static_assert(offsetof(VexaReflectionEnumBuilder, tb) == 32);

// No kind is 0, so a zeroed record matches none of them.
enum { VEXA_SYMBOL_TYPE_ARRAY = 1, VEXA_SYMBOL_TYPE_POINTER = 2, VEXA_SYMBOL_TYPE_BYREF = 3 };

// An array, pointer or by-ref type over a type object.
struct VexaReflectionSymbolType {
  VexaObject object;
  VexaType* type;
  void* reserved0;
  // Symbol types nest through this field. A pointer to int[] is a record of kind 2 whose element
  // is another record of kind 1, whose element in turn is int.
  VexaObject* element_type;
  int32_t kind;  // read as one byte
  // The CLI treats a vector and a general array as different types, which is why the vector needs
  // a value apart from the real ranks: int[] has kind 1 and rank 0, int[,] has kind 1 and rank 2.
  int32_t rank;  // read as one byte; 0 = vector
};
static_assert(offsetof(VexaReflectionSymbolType, element_type) == 32);
static_assert(offsetof(VexaReflectionSymbolType, kind) == 40);
static_assert(offsetof(VexaReflectionSymbolType, rank) == 44);

// A generic type definition over type objects, some of them builders.
struct VexaReflectionGenericInstance {
  VexaObject object;
  VexaType* type;
  void* reserved0;
  VexaObject* generic_type;
  VexaArray* type_arguments;
};
static_assert(offsetof(VexaReflectionGenericInstance, generic_type) == 32);
static_assert(offsetof(VexaReflectionGenericInstance, type_arguments) == 40);

// The generic parameter record points to a method builder, which is defined only after it, so the
// name must be declared first.
struct VexaReflectionMethodBuilder;

struct VexaReflectionGenericParamBuilder {
  VexaObject object;
  VexaType* type;
  void* reserved0;
  VexaReflectionTypeBuilder* tbuilder;
  VexaReflectionMethodBuilder* mbuilder;
  VexaString* name;
  // The CLI numbers type parameters and method parameters separately, so an index of 0 alone does
  // not identify a parameter; its owner is needed too. The field ends at 60, padding runs to 64,
  // and the three reserved words then bring attrs to 88.
  int32_t index;  // read as 16 bits
  void* reserved1[3];
  int32_t attrs;  // read as 16 bits
};
static_assert(offsetof(VexaReflectionGenericParamBuilder, tbuilder) == 32);
static_assert(offsetof(VexaReflectionGenericParamBuilder, mbuilder) == 40);
static_assert(offsetof(VexaReflectionGenericParamBuilder, name) == 48);
static_assert(offsetof(VexaReflectionGenericParamBuilder, index) == 56);
static_assert(offsetof(VexaReflectionGenericParamBuilder, attrs) == 88);

struct VexaReflectionMethodBuilder {
  VexaObject object;
  void* mhandle;
  VexaObject* rtype;
  VexaArray* parameters;
  int32_t attrs;
  int32_t iattrs;
  VexaString* name;
  int32_t table_idx;
  VexaArray* code;
  VexaObject* ilgen;
  // An object reference, unlike the field of the same name at 16 in the type records above, which
  // is a native VexaType pointer.
  VexaObject* type;
  VexaArray* pinfo;
  VexaArray* cattrs;
  VexaArray* override_methods;
  VexaString* dll;
  VexaString* dllentry;
  int32_t charset;
  int32_t extra_flags;
  int32_t native_cc;
  int32_t call_conv;
  // A single byte, with seven bytes of padding before generic_container at 152. Reading it as a
  // wider integer would take in the padding.
  uint8_t init_locals;
  void* generic_container;
  VexaArray* generic_params;
  // Required and optional modifiers stay in separate arrays because the CLI encodes them
  // differently. Both are part of the signature, so dropping either kind would describe another
  // method.
  VexaArray* return_modreq;
  VexaArray* return_modopt;
  VexaArray* param_modreq;
  VexaArray* param_modopt;
};
static_assert(offsetof(VexaReflectionMethodBuilder, rtype) == 24);
static_assert(offsetof(VexaReflectionMethodBuilder, name) == 48);
static_assert(offsetof(VexaReflectionMethodBuilder, table_idx) == 56);
static_assert(offsetof(VexaReflectionMethodBuilder, code) == 64);
static_assert(offsetof(VexaReflectionMethodBuilder, dll) == 112);
static_assert(offsetof(VexaReflectionMethodBuilder, call_conv) == 140);
static_assert(offsetof(VexaReflectionMethodBuilder, init_locals) == 144);
static_assert(offsetof(VexaReflectionMethodBuilder, generic_container) == 152);
static_assert(offsetof(VexaReflectionMethodBuilder, generic_params) == 160);
static_assert(offsetof(VexaReflectionMethodBuilder, return_modreq) == 168);
static_assert(offsetof(VexaReflectionMethodBuilder, param_modopt) == 192);

// Not interchangeable with the method builder: only mhandle sits at the same place before the two
// diverge. Offset 24 is ilgen here but rtype there, and table_idx is at 48 instead of 56. There is
// no name or return type field.
struct VexaReflectionCtorBuilder {
  VexaObject object;
  void* mhandle;
  VexaObject* ilgen;
  VexaArray* parameters;
  int32_t attrs;
  int32_t iattrs;
  int32_t table_idx;
  int32_t call_conv;
  VexaObject* type;
  VexaArray* pinfo;
  VexaArray* cattrs;
  uint8_t init_locals;
  VexaArray* param_modreq;
  VexaArray* param_modopt;
};
static_assert(offsetof(VexaReflectionCtorBuilder, parameters) == 32);
static_assert(offsetof(VexaReflectionCtorBuilder, attrs) == 40);
static_assert(offsetof(VexaReflectionCtorBuilder, table_idx) == 48);
static_assert(offsetof(VexaReflectionCtorBuilder, type) == 56);
static_assert(offsetof(VexaReflectionCtorBuilder, init_locals) == 80);
static_assert(offsetof(VexaReflectionCtorBuilder, param_modreq) == 88);
static_assert(offsetof(VexaReflectionCtorBuilder, param_modopt) == 96);

struct VexaReflectionFieldBuilder {
  VexaObject object;
  // Four bytes of padding follow, so type starts at 24 and name at 32. The property builder opens
  // the same way but has these two reversed, so code for one must not be reused on the other
  // through a cast.
  uint32_t attrs;
  VexaObject* type;
  VexaString* name;
  VexaObject* def_value;
  int32_t offset;
  void* reserved0;
  VexaArray* rva_data;
  VexaArray* cattrs;
  void* reserved1;
  void* handle;
};
static_assert(offsetof(VexaReflectionFieldBuilder, type) == 24);
static_assert(offsetof(VexaReflectionFieldBuilder, name) == 32);
static_assert(offsetof(VexaReflectionFieldBuilder, def_value) == 40);
static_assert(offsetof(VexaReflectionFieldBuilder, offset) == 48);
static_assert(offsetof(VexaReflectionFieldBuilder, rva_data) == 64);
static_assert(offsetof(VexaReflectionFieldBuilder, handle) == 88);

// An event of a type builder; its methods are method builders whose runtime
// methods exist by the time the type is created.
struct VexaReflectionEventBuilder {
  VexaObject object;
  VexaString* name;
  VexaObject* type;
  void* reserved0;
  VexaArray* cattrs;
  // Since the accessors are declared as method builders, their mhandle can be read directly. The
  // methods in other_methods come out of an untyped array and need a cast.
  VexaReflectionMethodBuilder* add_method;
  VexaReflectionMethodBuilder* remove_method;
  VexaReflectionMethodBuilder* raise_method;
  VexaArray* other_methods;
  // Last in this record, at 80, whereas the field and property builders keep attrs first, at 16.
  uint32_t attrs;
};
static_assert(offsetof(VexaReflectionEventBuilder, name) == 16);
static_assert(offsetof(VexaReflectionEventBuilder, cattrs) == 40);
static_assert(offsetof(VexaReflectionEventBuilder, add_method) == 48);
static_assert(offsetof(VexaReflectionEventBuilder, remove_method) == 56);
static_assert(offsetof(VexaReflectionEventBuilder, raise_method) == 64);
static_assert(offsetof(VexaReflectionEventBuilder, other_methods) == 72);
static_assert(offsetof(VexaReflectionEventBuilder, attrs) == 80);

struct VexaReflectionPropertyBuilder {
  VexaObject object;
  uint32_t attrs;
  VexaString* name;
  VexaObject* type;
  void* reserved0;
  VexaArray* cattrs;
  VexaObject* def_value;
  // The setter precedes the getter, at 64 and 72.
  VexaReflectionMethodBuilder* set_method;
  VexaReflectionMethodBuilder* get_method;
};
static_assert(offsetof(VexaReflectionPropertyBuilder, name) == 24);
static_assert(offsetof(VexaReflectionPropertyBuilder, type) == 32);
static_assert(offsetof(VexaReflectionPropertyBuilder, cattrs) == 48);
static_assert(offsetof(VexaReflectionPropertyBuilder, get_method) == 72);

// A method of an array type ("VexaArrayMethod").
struct VexaReflectionArrayMethod {
  VexaObject object;
  void* reserved0;
  // Array methods such as Get and Set have no definition of their own in metadata. They are
  // identified by the array type together with name and signature, so the record carries all of
  // these.
  VexaObject* parent;
  VexaObject* rtype;
  VexaArray* parameters;
  VexaString* name;
  int32_t table_idx;
  int32_t call_conv;
};
static_assert(offsetof(VexaReflectionArrayMethod, parent) == 24);
static_assert(offsetof(VexaReflectionArrayMethod, parameters) == 40);
static_assert(offsetof(VexaReflectionArrayMethod, name) == 48);
static_assert(offsetof(VexaReflectionArrayMethod, table_idx) == 56);
static_assert(offsetof(VexaReflectionArrayMethod, call_conv) == 60);

struct VexaReflectionSigHelper {
  VexaObject object;
  VexaReflectionModuleBuilder* module;
  VexaArray* arguments;
  void* reserved0;
  VexaObject* return_type;
  // The two conventions are separate 4-byte fields that fill one word, at 48 and 52.
  int32_t call_conv;
  int32_t unmanaged_call_conv;
};
static_assert(offsetof(VexaReflectionSigHelper, module) == 16);
static_assert(offsetof(VexaReflectionSigHelper, arguments) == 24);
static_assert(offsetof(VexaReflectionSigHelper, return_type) == 40);
static_assert(offsetof(VexaReflectionSigHelper, call_conv) == 48);
static_assert(offsetof(VexaReflectionSigHelper, unmanaged_call_conv) == 52);

struct VexaReflectionDynamicMethod {
  VexaObject object;
  // The first three fields match the method builder, but the likeness ends at 40, where this
  // record has the module pointer and the other has attrs.
  void* mhandle;
  VexaObject* rtype;
  VexaArray* parameters;
  VexaObject* module;
  // Three one-byte flags lie at 48, 49 and 50, and five bytes of padding lead to ilgen at 56.
  uint8_t skip_visibility;
  uint8_t restricted_skip_visibility;
  uint8_t init_locals;
  VexaObject* ilgen;
  int32_t nrefs;
  VexaArray* refs;
  // The nodes hold GC handles because the collector does not trace a native list, so a bare object
  // pointer there would not keep its target alive.
  void* referenced_by;  // GSList of DynamicMethod GC handles waiting for this method
  VexaObject* owner;
};
static_assert(offsetof(VexaReflectionDynamicMethod, rtype) == 24);
static_assert(offsetof(VexaReflectionDynamicMethod, module) == 40);
static_assert(offsetof(VexaReflectionDynamicMethod, skip_visibility) == 48);
static_assert(offsetof(VexaReflectionDynamicMethod, init_locals) == 50);
static_assert(offsetof(VexaReflectionDynamicMethod, ilgen) == 56);
static_assert(offsetof(VexaReflectionDynamicMethod, nrefs) == 64);
static_assert(offsetof(VexaReflectionDynamicMethod, refs) == 72);
static_assert(offsetof(VexaReflectionDynamicMethod, referenced_by) == 80);
static_assert(offsetof(VexaReflectionDynamicMethod, owner) == 88);

struct VexaReflectionILGen {
  VexaObject object;
  VexaArray* code;
  // Kept apart from the array, so the length of code need not be the length of the body.
  int32_t code_len;
  int32_t max_stack;
  // Only four bytes wide, unlike the pointer-sized reserved words elsewhere; padding then brings
  // locals to 40.
  int32_t reserved0;
  VexaArray* locals;
  VexaArray* ex_handlers;
};
static_assert(offsetof(VexaReflectionILGen, code_len) == 24);
static_assert(offsetof(VexaReflectionILGen, max_stack) == 28);
static_assert(offsetof(VexaReflectionILGen, locals) == 40);
static_assert(offsetof(VexaReflectionILGen, ex_handlers) == 48);

struct VexaReflectionLocalBuilder {
  VexaObject object;
  // The 16-byte header alone places this field at 16.
  VexaObject* type;
};

// Elements of the two value-type arrays behind the IL generator's clauses.
struct VexaReflectionILExceptionInfo {
  // Elements of a value-type array carry no object header, so this field is at offset 0 and
  // element 2 begins at byte 48.
  VexaArray* handlers;
  int32_t start;
  int32_t len;
  // The fields add up to 20 bytes and alignment rounds that to 24. Without this field the size
  // would be 16, and every element after the first would be read from the wrong place.
  int32_t reserved0;
};
static_assert(sizeof(VexaReflectionILExceptionInfo) == 24);

struct VexaReflectionILExceptionBlock {
  // One pointer and four 4-byte fields fill 24 bytes exactly, with no padding. The size equals
  // that of the record above, so the size assertions cannot reveal a mix-up of the two element
  // types.
  VexaObject* extype;
  int32_t type;
  int32_t start;
  int32_t len;
  int32_t filter_offset;
};
static_assert(sizeof(VexaReflectionILExceptionBlock) == 24);
