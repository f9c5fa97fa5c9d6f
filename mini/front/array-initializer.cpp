// The array initialiser `newarr T (length c); dup; ldtoken field F; call
// RuntimeHelpers::InitializeArray`: the c elements of a primitive type T are
// copied from F's initial data straight into the new array, and the call is
// consumed. It applies only within one block, for a constant length, when F
// has initial data of at least c elements (the size computed in 64 bits)
// lying inside its image section.
#include <string.h>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/object-layout.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "mini/front/call-emission.h"
#include "mini/front/front-internal.h"
#include "mini/front/memory-access.h"
#include "mini/front/runtime-state.h"
#include "mini/base/optimization-flags.h"
#include "utils/error.h"

namespace vexa_front {

namespace {

constexpr unsigned char kDup = 0x25;
constexpr unsigned char kLdtoken = 0xD0;
constexpr unsigned char kCall = 0x28;
constexpr uint32_t kFieldTable = 0x04;

// The size of one element of T, or 0 when T is not a primitive I1..R8.
int element_size(VexaClass* klass) {
  VexaType* t = underlying(m_class_get_byval_arg(klass));
  switch (t->type) {
    case VEXA_TYPE_I1: case VEXA_TYPE_U1: return 1;
    case VEXA_TYPE_I2: case VEXA_TYPE_U2: return 2;
    case VEXA_TYPE_I4: case VEXA_TYPE_U4: case VEXA_TYPE_R4: return 4;
    case VEXA_TYPE_I8: case VEXA_TYPE_U8: case VEXA_TYPE_R8: return 8;
    default: return 0;
  }
}

uint32_t token_at(const unsigned char* p) {
  uint32_t token;
  memcpy(&token, p, 4);
  return token;
}

bool is_initialize_array(State& s, uint32_t token) {
  VexaMethod* m = method_of_token_quietly(s, token);
  return m && m_class_get_image(m->klass) == vexa_defaults.corlib && !strcmp(m->name, "InitializeArray") &&
         !strcmp(m_class_get_name(m->klass), "RuntimeHelpers");
}

// The initial data of the field for `count` elements of `size` bytes, or null.
const char* field_data(State& s, uint32_t token, int64_t count, int size) {
  VexaError error;
  error_init(&error);
  VexaClass* parent = nullptr;
  VexaClassField* field = vexa_field_from_token_checked(m_class_get_image(s.method->klass), token, &parent,
                                                        vexa_method_get_context(s.method), &error);
  vexa_error_cleanup(&error);
  if (!field)
    return nullptr;
  VexaType* type = vexa_field_get_type_internal(field);
  if (!type || !(type->attrs & VEXA_FIELD_ATTR_HAS_FIELD_RVA))
    return nullptr;
  int align;
  int64_t field_size = vexa_type_size(type, &align);
  if (count * size > field_size)
    return nullptr;
  // The field's data lies within its section for the field's whole size.
  return vexa_field_get_rva(field, 1);
}

}  // namespace

void array_initializer(State& s, VexaClass* klass, VexaInst* length, VexaInst* array) {
  VexaCompile* cfg = s.cfg;
  const unsigned char* dup = s.next_ip;
  const unsigned char* ldtoken = dup + 1;
  const unsigned char* call = ldtoken + 5;
  if (!(cfg->opt & VEXA_OPT_INTRINS) || length->opcode != OP_ICONST || length->inst_c0 < 0 || s.end - dup < 11 ||
      dup[0] != kDup || ldtoken[0] != kLdtoken || call[0] != kCall || (token_at(ldtoken + 1) >> 24) != kFieldTable ||
      !range_in_current_block(s, s.ip, call + 5))
    return;
  int size = element_size(klass);
  int64_t count = length->inst_c0;
  if (!size || !is_initialize_array(s, token_at(call + 1)))
    return;
  const char* data = field_data(s, token_at(ldtoken + 1), count, size);
  if (!data)
    return;
  VexaInst* dest = vexa_inst_new(cfg, OP_LADD_IMM);
  dest->sreg1 = array->dreg;
  dest->inst_imm = VEXA_ARRAY_DATA_OFFSET;
  dest->type = STACK_MP;
  dest->dreg = vexa_alloc_dreg(cfg, STACK_MP);
  append(s, dest);
  VexaInst* src = mini_emit_pointer_constant(cfg, VEXA_PATCH_INFO_RVA, data, data);
  VexaInst* bytes = vexa_inst_new(cfg, OP_ICONST);
  bytes->inst_c0 = (int32_t)(count * size);
  bytes->type = STACK_I4;
  bytes->dreg = vexa_alloc_ireg(cfg);
  append(s, bytes);
  VexaInst* args[3] = {dest, src, bytes};
  vexa_emit_method_call(cfg, mini_get_memcpy_method(), args, nullptr);
  s.next_ip = call + 5;
}

}  // namespace vexa_front
