// Span<T> and ReadOnlySpan<T> written in line: the indexer is the span's
// reference plus the scaled index after a bounds check against `_length`,
// and Length is one 32-bit load of `_length`. The receiver is the address of
// the span value, so both read its fields at their offsets inside the value.
#include <string.h>

#include "metadata/loader/types.h"
#include "metadata/objects/object-layout.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/front/intrinsics-internal.h"
#include "mini/ir/engine-services.h"
#include "utils/assert-text.h"

namespace vexa_front {
namespace {

constexpr const char* kIndexOutOfRange = "IndexOutOfRangeException";

// The offset of a field inside the span value (the field's offset counts
// an object header that an unboxed value does not have).
int32_t value_offset(VexaClassField* field) { return field->offset - (int32_t)sizeof(VexaObject); }

// The span's T, or null for the open definition.
VexaType* element_type(VexaClass* span) {
  VexaGenericClass* gclass = vexa_class_try_get_generic_class(span);
  if (!gclass || !gclass->context.class_inst || gclass->context.class_inst->type_argc < 1)
    return nullptr;
  return gclass->context.class_inst->type_argv[0];
}

// span[i]: `_reference` + i * sizeof(T), after the index is checked against
// `_length`. A T whose size is known only at run time keeps the call.
VexaInst* emit_get_item(State& s, VexaClass* span, VexaClassField* reference, VexaClassField* length,
                        VexaInst* address, VexaInst* index) {
  VexaType* t = element_type(span);
  if (!t || mini_is_gsharedvt_variable_type(t))
    return nullptr;
  VexaClass* element = vexa_class_from_vexa_type_internal(t);
  VexaInst* first = emit_op(s, OP_LOAD_MEMBASE, STACK_MP, address->dreg);
  first->inst_offset = value_offset(reference);
  first->flags = VEXA_INST_FAULTING_LOAD;
  int32_t size = vexa_class_array_element_size(element);
  int x = mini_emit_sext_index_reg(s, index);
  mini_emit_bounds_check_offset(s, address->dreg, value_offset(length), index, kIndexOutOfRange);
  int shift = size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : size == 8 ? 3 : -1;
  VexaInst* item;
  if (shift >= 0) {
    // One scaled-index address instead of a multiply and an add.
    item = emit_op(s, OP_X86_LEA, STACK_MP, first->dreg, x);
    item->inst_imm = 0;
    item->backend = shift;
  } else {
    VexaInst* scaled = emit_op(s, OP_MUL_IMM, STACK_PTR, x);
    scaled->inst_imm = size;
    item = emit_op(s, OP_LADD, STACK_MP, first->dreg, scaled->dreg);
  }
  item->klass = element;
  return item;
}

// The span's length is a plain load rather than `ldlen`: the bounds-check
// remover takes an `ldlen` to be fixed for the life of its base register,
// which holds for an array but not for a span that is assigned anew
// through the same address.
VexaInst* emit_get_length(State& s, VexaClassField* length, VexaInst* address) {
  VexaInst* len = emit_op(s, OP_LOADI4_MEMBASE, STACK_I4, address->dreg);
  len->inst_offset = value_offset(length);
  len->flags = VEXA_INST_FAULTING_LOAD;
  return len;
}

}  // namespace

VexaInst* emit_span_intrinsic(IntrinsicCall& c) {
  VexaClass* span = c.cmethod->klass;
  VexaClassField* reference = vexa_class_get_field_from_name_full(span, "_reference", nullptr);
  if (!reference)
    return nullptr;
  VexaClassField* length = vexa_class_get_field_from_name_full(span, "_length", nullptr);
  vexa_assert_text(length != nullptr, "length_field");
  const char* name = c.cmethod->name;
  if (!strcmp(name, "get_Item") && c.fsig->hasthis && c.fsig->param_count == 1)
    return emit_get_item(c.s, span, reference, length, c.args[0], c.args[1]);
  if (!strcmp(name, "get_Length") && c.fsig->hasthis && c.fsig->param_count == 0)
    return emit_get_length(c.s, length, c.args[0]);
  return nullptr;
}

}  // namespace vexa_front
