// Method headers, field data and Constant rows.
#pragma once

#include <stdint.h>

#include "metadata/loader/marshal-descriptor.h"
#include "metadata/image/method-header.h"
#include "metadata/loader/types.h"
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

// Most clauses and locals a header may carry (the widths of their counts).
enum { VEXA_MAX_EXCEPTION_CLAUSES = 0x7FFF, VEXA_MAX_LOCALS = 0xFFFF };

VexaMethodHeader* vexa_metadata_parse_mh_full(VexaImage* m, VexaGenericContainer* container, const char* ptr,
                                              VexaError* error);
// The same with the number of readable bytes from ptr on.
VexaMethodHeader* vexa_metadata_parse_mh_bounded(VexaImage* m, VexaGenericContainer* container, const char* ptr,
                                                 uint32_t available, VexaError* error);
// The same checks with nothing resolved, for readers that work without the
// image's references: catch classes are not looked up (their tokens must name
// a row), local types are not parsed (num_locals is 0).
VexaMethodHeader* vexa_metadata_parse_mh_unresolved(VexaImage* m, const char* ptr, uint32_t available,
                                                    VexaError* error);
void vexa_metadata_free_mh(VexaMethodHeader* mh);
const unsigned char* vexa_method_header_get_code(VexaMethodHeader* header, uint32_t* code_size, uint32_t* max_stack);
// Header summary of the body at ptr (see vexa_method_get_header_summary).
int vexa_metadata_header_summary_from_ptr(VexaImage* m, const char* ptr, VexaMethodHeaderSummary* summary);

void vexa_metadata_field_info(VexaImage* meta, uint32_t table_index, uint32_t* offset, uint32_t* rva,
                              VexaMarshalSpec** marshal_spec);
void vexa_metadata_field_info_with_mempool(VexaImage* meta, uint32_t table_index, uint32_t* offset, uint32_t* rva,
                                           VexaMarshalSpec** marshal_spec);
uint32_t vexa_metadata_get_constant_index(VexaImage* meta, uint32_t token, uint32_t hint);

#ifdef __cplusplus
}
#endif
