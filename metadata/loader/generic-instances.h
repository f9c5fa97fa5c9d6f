// Interning of generic instantiations, generic classes, combined modifier
// sets and inflated signatures, and the anonymous generic parameters.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

VexaGenericInst* vexa_metadata_get_generic_inst(int type_argc, VexaType** type_argv);
VexaGenericInst* vexa_metadata_get_canonical_generic_inst(VexaGenericInst* candidate);
VexaGenericInst* vexa_metadata_parse_generic_inst(VexaImage* image, VexaGenericContainer* container, int count,
                                                  const char* ptr, const char** rptr, VexaError* error);
VexaGenericInst* vexa_metadata_parse_generic_inst_bounded(VexaImage* image, VexaGenericContainer* container,
                                                          int count, const char* ptr, const char* end,
                                                          const char** rptr, VexaError* error);
VexaGenericInst* vexa_metadata_inflate_generic_inst(VexaGenericInst* ginst, VexaGenericContext* context,
                                                    VexaError* error);
VexaGenericInst* vexa_get_shared_generic_inst(VexaGenericContainer* container);
VexaGenericClass* vexa_metadata_lookup_generic_class(VexaClass* container_class, VexaGenericInst* inst,
                                                     int is_dynamic);
VexaAggregateModContainer* vexa_metadata_get_canonical_aggregate_modifiers(VexaAggregateModContainer* candidate);
size_t vexa_sizeof_aggregate_modifiers(uint8_t num_mods);
VexaMethodSignature* vexa_metadata_get_inflated_signature(VexaMethodSignature* sig, VexaGenericContext* context);
// The same table with the inflated signature registered under the uninflated
// one's address: the first registered for (sig, context) is returned.
VexaMethodSignature* vexa_metadata_intern_inflated_signature(VexaMethodSignature* sig, VexaGenericContext* context,
                                                             VexaMethodSignature* inflated);

VexaMemoryManager* vexa_metadata_get_mem_manager_for_type(VexaType* type);
VexaMemoryManager* vexa_metadata_get_mem_manager_for_class(VexaClass* klass);

VexaGenericContainer* vexa_get_anonymous_container_for_image(VexaImage* image, int is_mvar);
VexaGenericParam* vexa_metadata_create_anon_gparam(VexaImage* image, int32_t param_num, int is_mvar);

// Per-image data of the signature layer (TypeSpec cache, anonymous
// parameters); created on first use, dropped when the image is closed.
typedef struct VexaImageSignatureData VexaImageSignatureData;
VexaImageSignatureData* vexa_image_signature_data(VexaImage* image);
struct VexaConcurrentHashTable* vexa_image_typespec_cache(VexaImage* image);

#ifdef __cplusplus
}
#endif
