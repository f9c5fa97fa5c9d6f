// Encoders of the emit side: custom-attribute blobs from a constructor, its
// arguments and named members (the exact inverse of attribute decoding),
// constants into a dynamic image's blob heap, and local-variable and field
// signatures for SignatureHelper.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "metadata/objects/handles.h"
#include "metadata/reflection/dynamic-image.h"
#include "utils/error.h"

extern "C" {

// The attribute blob as a managed byte array; null with the error set.
// `ctor` is a RuntimeConstructorInfo or a RuntimeConstructorBuilder; the
// property and field arrays hold builders or runtime members.
VexaArray* vexa_reflection_get_custom_attrs_blob_checked(VexaObject* assembly, VexaObject* ctor, VexaArray* ctor_args,
                                                         VexaArray* properties, VexaArray* prop_values,
                                                         VexaArray* fields, VexaArray* field_values,
                                                         VexaError* error);
VexaObjectHandle ves_icall_CustomAttributeBuilder_GetBlob(VexaObjectHandle assembly, VexaObjectHandle ctor,
                                                          VexaObjectHandle ctor_args, VexaObjectHandle properties,
                                                          VexaObjectHandle prop_values, VexaObjectHandle fields,
                                                          VexaObjectHandle field_values, VexaError* error);

// The blob-heap offset of a constant (length prefix and value); `*type`
// gets its element type (CLASS for null). Equal constants share one blob.
// An unsupported value gives 0 and a not-supported error.
uint32_t vexa_dynimage_encode_constant(VexaDynamicImage* image, VexaObject* value, uint32_t* type, VexaError* error);

// A growable signature buffer.
typedef struct SigBuffer {
  char* buf;
  char* p;
  char* end;
} SigBuffer;

void sigbuffer_init(SigBuffer* buf, uint32_t size);
void sigbuffer_free(SigBuffer* buf);
void sigbuffer_add_value(SigBuffer* buf, uint32_t value);
void sigbuffer_add_byte(SigBuffer* buf, uint8_t value);

// A type into a signature, with the image's TypeDefOrRef coded indexes.
// False with the error for a type no signature can carry.
bool encode_type(VexaDynamicImage* image, VexaType* type, SigBuffer* buf, VexaError* error);
bool encode_generic_class(VexaDynamicImage* image, VexaGenericClass* gclass, SigBuffer* buf, VexaError* error);
bool encode_reflection_types(VexaDynamicImage* image, VexaArray* types, uint32_t i, SigBuffer* buf, VexaError* error);

// SignatureHelper internal calls: a local-variable (0x07) or field (0x06)
// signature as a byte array.
VexaObjectHandle ves_icall_SignatureHelper_get_signature_local(VexaObjectHandle sig, VexaError* error);
VexaObjectHandle ves_icall_SignatureHelper_get_signature_field(VexaObjectHandle sig, VexaError* error);

}  // extern "C"
