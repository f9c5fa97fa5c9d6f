// Decoders of the references and patches an AOT image stores in its blob.
// Decoding is sequential: each decoder reads from a position and hands back
// the position after what it read. Every read is checked against the end of
// the region it reads from; a read past it fails with a bad-image error.
#pragma once

#include <stdint.h>

#include "metadata/image/mempool.h"
#include "metadata/loader/types.h"
#include "mini/engine/aot/aot-module.h"
#include "mini/ir/patch-kinds.h"
#include "utils/error.h"

typedef struct VexaClassField VexaClassField;

extern "C" {

// The compressed integer at `p`: one, two, four or five bytes. False when it
// would end past `end`.
bool vexa_aot_decode_value(const uint8_t* p, const uint8_t* end, int32_t* value, const uint8_t** endbuf);

// Entry `index` of an offset table read from `table`: a blob offset. False
// when the table's header, index or deltas lie outside the region.
bool vexa_aot_offset_table_lookup(const VexaAotRegion* table, uint32_t index, uint32_t* offset);

// A method reference: the method, or an image and a token.
typedef struct {
  VexaImage* image;
  uint32_t token;
  VexaMethod* method;
  uint8_t no_aot_trampoline;
} VexaAotMethodRef;

VexaClass* decode_klass_ref(VexaAotModule* amodule, const uint8_t* buf, const uint8_t** endbuf, VexaError* error);
VexaType* decode_type(VexaAotModule* amodule, const uint8_t* buf, const uint8_t** endbuf, VexaError* error);
VexaGenericInst* decode_generic_inst(VexaAotModule* amodule, const uint8_t* buf, const uint8_t** endbuf,
                                     VexaError* error);
bool decode_generic_context(VexaAotModule* amodule, VexaGenericContext* ctx, const uint8_t* buf, const uint8_t** endbuf,
                            VexaError* error);
VexaMethodSignature* decode_signature_with_target(VexaAotModule* amodule, VexaMethodSignature* target,
                                                  const uint8_t* buf, const uint8_t** endbuf, VexaError* error);
bool decode_method_ref_with_target(VexaAotModule* amodule, VexaAotMethodRef* ref, VexaMethod* target,
                                   const uint8_t* buf, const uint8_t** endbuf, VexaError* error);
// A method reference resolved to its method (loaded from image and token when needed).
VexaMethod* decode_resolve_method_ref(VexaAotModule* amodule, const uint8_t* buf, const uint8_t** endbuf,
                                      VexaError* error);
VexaClassField* decode_field_info(VexaAotModule* amodule, const uint8_t* buf, const uint8_t** endbuf, VexaError* error);
// The payload of a patch whose kind is set in `ji`.
bool decode_patch(VexaAotModule* amodule, VexaMemPool* mp, VexaJumpInfo* ji, const uint8_t* buf, const uint8_t** endbuf,
                  VexaError* error);
}
