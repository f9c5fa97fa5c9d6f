// Properties of the element types, generated from metadata/loader/element-types.def:
// the size and alignment of a stored value, the kind of value (integer,
// float, native word, reference, value type, or one that depends on a class)
// and what the type's data word holds.
// Size, equality, the evaluation-stack type and the JIT's load, store and
// move opcodes all read them here instead of listing element types again.
#pragma once

#include <stdint.h>

#include "metadata/image/dynamic-stream.h"
#include "metadata/loader/types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
  VEXA_ELEMENT_NONE = 0,  // not an element type that stands for a value
  VEXA_ELEMENT_VOID,
  VEXA_ELEMENT_INT32,
  VEXA_ELEMENT_INT64,
  VEXA_ELEMENT_FLOAT32,
  VEXA_ELEMENT_FLOAT64,
  VEXA_ELEMENT_NATIVE,
  VEXA_ELEMENT_REF,
  VEXA_ELEMENT_VALUE,
  VEXA_ELEMENT_COMPOSITE,
} VexaElementKind;

// What the data word of a VexaType with this element type holds.
typedef enum {
  VEXA_ELEMENT_DATA_NONE = 0,
  VEXA_ELEMENT_DATA_CLASS,
  VEXA_ELEMENT_DATA_TYPE,
  VEXA_ELEMENT_DATA_ARRAY,
  VEXA_ELEMENT_DATA_GENERIC_CLASS,
  VEXA_ELEMENT_DATA_GENERIC_PARAM,
  VEXA_ELEMENT_DATA_METHOD,
} VexaElementData;

typedef struct {
  uint8_t size;       // bytes; 0 where a class decides
  uint8_t alignment;  // VexaAlignKind
  uint8_t kind;       // VexaElementKind
  uint8_t data;       // VexaElementData
} VexaElementTypeInfo;

static inline VexaElementTypeInfo vexa_element_type_info(uint32_t type) {
  switch (type) {
#define VEXA_ELEMENT_TYPE(id, size, alignment, kind, data, text, core)                                      \
  case VEXA_TYPE_##id: {                                                                                    \
    VexaElementTypeInfo info = {size, VEXA_ALIGN_##alignment, VEXA_ELEMENT_##kind, VEXA_ELEMENT_DATA_##data}; \
    return info;                                                                                            \
  }
#include "metadata/loader/element-types.def"
    default: {
      VexaElementTypeInfo none = {0, VEXA_ALIGN_INT8, VEXA_ELEMENT_NONE, VEXA_ELEMENT_DATA_NONE};
      return none;
    }
  }
}

static inline VexaElementKind vexa_element_kind(uint32_t type) {
  return (VexaElementKind)vexa_element_type_info(type).kind;
}

// A primitive value of fixed size: an integer, a float or a native word.
static inline int vexa_element_is_primitive(uint32_t type) {
  VexaElementKind kind = vexa_element_kind(type);
  return kind >= VEXA_ELEMENT_INT32 && kind <= VEXA_ELEMENT_NATIVE;
}

// How a value of an element type reaches managed code as an object: boxed
// (integers, floats, native words, value types), as the reference itself
// (strings, classes, arrays, object), or decided by the caller (pointers,
// function pointers, generic instances and the rest).
typedef enum {
  VEXA_ELEMENT_AS_BOXED,
  VEXA_ELEMENT_AS_REFERENCE,
  VEXA_ELEMENT_AS_OTHER,
} VexaElementAsObject;

static inline VexaElementAsObject vexa_element_as_object(uint32_t type) {
  switch (type) {
    case VEXA_TYPE_BOOLEAN:
    case VEXA_TYPE_CHAR:
    case VEXA_TYPE_I1:
    case VEXA_TYPE_U1:
    case VEXA_TYPE_I2:
    case VEXA_TYPE_U2:
    case VEXA_TYPE_I4:
    case VEXA_TYPE_U4:
    case VEXA_TYPE_I8:
    case VEXA_TYPE_U8:
    case VEXA_TYPE_R4:
    case VEXA_TYPE_R8:
    case VEXA_TYPE_VALUETYPE:
    case VEXA_TYPE_I:
    case VEXA_TYPE_U:
      return VEXA_ELEMENT_AS_BOXED;
    case VEXA_TYPE_STRING:
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_ARRAY:
    case VEXA_TYPE_OBJECT:
    case VEXA_TYPE_SZARRAY:
      return VEXA_ELEMENT_AS_REFERENCE;
    default:
      return VEXA_ELEMENT_AS_OTHER;
  }
}

#ifdef __cplusplus
}
#endif
