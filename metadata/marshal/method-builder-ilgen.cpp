// The IL-generating method builder: the builder's storage, its emitters and
// the step that turns a finished builder into a wrapper method.
//
// Emitters append at `pos` in the shortest encoding; multi-byte operands are
// little-endian. The buffer starts at 40 bytes and grows by half when the next
// write would not fit (one step always suffices from 40 on). A dynamic
// builder's method lives entirely on the process heap so that it can be freed;
// any other method is copied into its memory manager or its class's image.
#include <string.h>

#include "metadata/image/image.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/method-builder.h"
#include "metadata/objects/exceptions.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "utils/assert-text.h"
#include "utils/error.h"

namespace {

// Assembles the CIL of a wrapper in a growable byte buffer and turns it into a method. A builder
// starts in new_base_ilgen, takes code through the emitters, becomes a method in
// create_method_ilgen and is released by free_ilgen; the three lifecycle functions are reached
// through a callback table. Pointers such as methods, signatures and strings do not go into the
// code: they are put in the builder's data array, and the instruction carries their token. Forward
// branches are written with an empty displacement and patched once the target is reached. Creation
// moves the locals out of the builder, so it can run only once per builder.
enum : uint8_t {
  OP_LDARG_0 = 0x02, OP_LDARG_S = 0x0E, OP_LDARGA_S = 0x0F, OP_LDLOC_0 = 0x06, OP_LDLOC_S = 0x11,
  OP_LDLOCA_S = 0x12, OP_STLOC_0 = 0x0A, OP_STLOC_S = 0x13, OP_LDC_I4_M1 = 0x15, OP_LDC_I4_S = 0x1F,
  OP_LDC_I4 = 0x20, OP_LDC_I8 = 0x21, OP_DUP = 0x25, OP_CALL = 0x28, OP_CALLI = 0x29, OP_ADD = 0x58,
  OP_LDSTR = 0x72, OP_NEWOBJ = 0x73, OP_THROW = 0x7A, OP_STIND_REF = 0x51, OP_PREFIX1 = 0xFE,
  OP2_LDARG = 0x09, OP2_LDARGA = 0x0A, OP2_LDLOC = 0x0C, OP2_LDLOCA = 0x0D, OP2_STLOC = 0x0E, OP2_NO = 0x19,
};

// The growth rule relies on this size: the first step adds 20 bytes, and the largest single write
// is 8, so a full buffer of 40 becomes 60 and holds the 48 needed.
enum { INITIAL_CODE_SIZE = 40 };

// Makes room for `n` more bytes (a 1-byte write needs pos < code_size, an
// n-byte one pos + n < code_size).
void reserve(VexaMethodBuilder* mb, uint32_t n) {
  // A multi-byte write that would end exactly at the capacity also grows the buffer: 4 bytes at
  // position 36 of 40 give 40 < 40, which is false.
  bool fits = n == 1 ? mb->pos < mb->code_size : mb->pos + n < mb->code_size;
  if (fits) return;
  mb->code_size += mb->code_size / 2;
  // The buffer can move here, so places in the code are kept as offsets from its start and not as
  // pointers.
  mb->code = static_cast<unsigned char*>(vexaeg_realloc(mb->code, mb->code_size));
}

// Room must be made before the target address is computed, because reserve may replace mb->code.
// Operands are copied in host byte order, which gives the little-endian encoding on a
// little-endian host.
void put(VexaMethodBuilder* mb, const void* bytes, uint32_t n) {
  reserve(mb, n);
  memcpy(mb->code + mb->pos, bytes, n);
  mb->pos += n;
}

// Two-byte forms for an index above 255 (0xFE op, 16-bit index).
void emit_wide(VexaMethodBuilder* mb, uint8_t op2, uint32_t index) {
  vexa_mb_emit_byte(mb, OP_PREFIX1);
  vexa_mb_emit_byte(mb, op2);
  // The cast keeps the low 16 bits, which the reader takes as unsigned: 40000 is stored as 0x9C40.
  // An index above 65535 does not fit.
  vexa_mb_emit_i2(mb, (int16_t)index);
}

// Emits the one-byte form base+n for n <= 3, the short form for n <= 255, else the wide form.
void emit_indexed(VexaMethodBuilder* mb, uint8_t base, uint8_t short_op, uint8_t wide_op2, uint32_t n) {
  // A base of 0 marks an instruction without one-byte forms, such as the address loads. For ldarg,
  // index 2 gives 04, index 4 gives 0E 04, and index 300 gives FE 09 2C 01.
  if (n <= 3 && base) {
    vexa_mb_emit_byte(mb, (uint8_t)(base + n));
  } else if (n <= 255) {
    vexa_mb_emit_byte(mb, short_op);
    vexa_mb_emit_byte(mb, (uint8_t)n);
  } else {
    emit_wide(mb, wide_op2, n);
  }
}

VexaMethodBuilder* new_base_ilgen(VexaClass* klass, int wrapper_type, int dynamic) {
  vexa_assert_text(klass != nullptr, "klass != NULL");
  auto* mb = static_cast<VexaMethodBuilder*>(vexaeg_malloc0(sizeof(VexaMethodBuilder)));
  // A dynamic builder's record later becomes the method itself and needs the full dynamic size.
  // Otherwise the record is a template that method_record copies.
  size_t record = dynamic ? sizeof(VexaDynamicMethod) : sizeof(VexaMethodWrapper);
  auto* m = static_cast<VexaMethod*>(vexaeg_malloc0(record));
  m->klass = klass;
  // No vtable slot.
  m->slot = -1;
  // Stores the wrapper kind in its bit field; the mask stops a large value from spilling into the
  // other flags.
  m->bits = (uint16_t)(((unsigned)wrapper_type << VEXA_METHOD_WRAPPER_SHIFT) & VEXA_METHOD_WRAPPER_MASK);
  m->bits |= VEXA_METHOD_INLINE_INFO;
  mb->method = m;
  mb->code_size = INITIAL_CODE_SIZE;
  mb->code = static_cast<unsigned char*>(vexaeg_malloc(INITIAL_CODE_SIZE));
  mb->init_locals = 1;
  mb->dynamic = dynamic;
  mb->data = vexaeg_g_ptr_array_new();
  // Tokens therefore count from 1, and the first pointer an emitter adds gets token 2.
  vexa_mb_add_data(mb, nullptr);  // token 1: the wrapper info, attached later
  return mb;
}

void free_ilgen(VexaMethodBuilder* mb) {
  // The list is empty once a method was created, since build_header took the types over; they are
  // freed here only for an abandoned builder.
  for (GList* l = mb->locals_list; l; l = l->next) vexa_metadata_free_type(static_cast<VexaType*>(l->data));
  vexaeg_g_list_free(mb->locals_list);
  // A dynamic builder's record becomes the method; one never created (the
  // getter found the wrapper cached first) is the builder's to free.
  if (!mb->dynamic || !mb->method_created) vexaeg_g_free(mb->method);
  // With no_dup_name set, the method uses this very pointer as its name, so it must outlive the
  // builder.
  if (!mb->no_dup_name) vexaeg_g_free(mb->name);
  vexaeg_g_free(mb->code);
  vexaeg_g_ptr_array_free(mb->data, true);
  vexaeg_g_free(mb);
}

// Where a finished method's memory comes from.
struct MethodMemory {
  VexaMethodBuilder* mb;
  VexaImage* image;
  void* alloc0(size_t size) const {
    // Tested first, so a dynamic method stays on the heap even when a memory manager is set.
    if (mb->dynamic) return vexaeg_malloc0(size);
    if (mb->mem_manager) return vexa_mem_manager_alloc0(mb->mem_manager, (uint32_t)size);
    return vexa_image_alloc0(image, (uint32_t)size);
  }
  char* strdup(const char* s) const {
    if (!s) return nullptr;
    // The terminator is counted: "abc" takes 4 bytes.
    size_t len = strlen(s) + 1;
    return static_cast<char*>(memcpy(alloc0(len), s, len));
  }
};

VexaMethodWrapper* method_record(VexaMethodBuilder* mb, const MethodMemory& mem) {
  if (mb->dynamic) {
    // Tells free_ilgen that the record now belongs to the method and must not be freed.
    mb->method_created = 1;
    return reinterpret_cast<VexaMethodWrapper*>(mb->method);
  }
  auto* copy = static_cast<VexaMethodWrapper*>(mem.alloc0(sizeof(VexaMethodWrapper)));
  const VexaMethod* src = mb->method;
  // Only the fields listed here reach the finished method. A further field set on the builder's
  // record must be added here, or it is lost for every method that is not dynamic.
  copy->method.flags = src->flags;
  copy->method.iflags = src->iflags;
  copy->method.token = src->token;
  copy->method.klass = src->klass;
  copy->method.name = src->name;
  copy->method.bits = src->bits;
  copy->method.slot = src->slot;
  return copy;
}

VexaMethodHeader* build_header(VexaMethodBuilder* mb, const MethodMemory& mem) {
  // The array of local types lies directly behind the header in one allocation: three locals add
  // three pointers.
  size_t size = sizeof(VexaMethodHeader) + sizeof(VexaType*) * (size_t)mb->locals;
  auto* header = static_cast<VexaMethodHeader*>(mem.alloc0(size));
  // An empty body still gets one byte, so that no zero-sized block is requested.
  auto* code = static_cast<unsigned char*>(mem.alloc0(mb->pos ? mb->pos : 1));
  memcpy(code, mb->code, mb->pos);
  header->code = code;
  header->code_size = mb->pos;
  header->locals = reinterpret_cast<VexaType**>(header + 1);
  int i = 0;
  // The array was sized from mb->locals, so the list must have exactly that many entries;
  // vexa_mb_add_local keeps the two in step.
  for (GList* l = mb->locals_list; l; l = l->next, i++) {
    auto* type = static_cast<VexaType*>(l->data);
    // With a memory manager, each type is copied into it and the heap duplicate is freed, so the
    // types share the method's lifetime. In the other cases the header keeps the heap duplicate
    // itself.
    if (mb->mem_manager && !mb->dynamic) {
      size_t tsize = vexa_sizeof_type(type);
      header->locals[i] = static_cast<VexaType*>(memcpy(mem.alloc0(tsize), type, tsize));
      vexaeg_g_free(type);
    } else {
      header->locals[i] = type;
    }
  }
  vexaeg_g_list_free(mb->locals_list);
  // Without this reset, free_ilgen would free types that the header still uses, or ones already
  // freed above.
  mb->locals_list = nullptr;
  return header;
}

// Builds the method in steps that depend on each other: the record first, then name and flags,
// then the header with code and locals, and last the data table and parameter names. The signature
// is stored as a pointer, not copied, so it must live as long as the method.
VexaMethod* create_method_ilgen(VexaMethodBuilder* mb, VexaMethodSignature* signature, int max_stack) {
  vexa_assert_text(mb != nullptr, "mb != NULL");
  MethodMemory mem{mb, mb->method->klass->image};
  VexaMethodWrapper* w = method_record(mb, mem);
  VexaMethod* m = &w->method;
  w->mem_manager = mb->mem_manager;
  m->name = mb->no_dup_name ? mb->name : mem.strdup(mb->name);
  // Sets or clears the dynamic bit from the builder, whatever the record held before.
  m->bits = (uint16_t)((m->bits & ~VEXA_METHOD_DYNAMIC) | (mb->dynamic ? VEXA_METHOD_DYNAMIC : 0));

  VexaMethodHeader* header = build_header(mb, mem);
  m->signature.store(signature, std::memory_order_relaxed);
  // A method without a receiver is static; the other attribute flags are kept.
  if (signature && !signature->hasthis) m->flags |= VEXA_METHOD_ATTR_STATIC;
  // The field has 15 bits and a floor of 8: a request of 3 becomes 8, and 20 stays 20.
  header->max_stack = (uint32_t)(max_stack <= 8 ? 8 : max_stack) & 0x7FFF;
  header->num_locals = (uint16_t)mb->locals;
  header->init_locals = mb->init_locals ? 1 : 0;
  header->volatile_args = static_cast<VexaBitSet*>(mb->volatile_args);
  header->volatile_locals = static_cast<VexaBitSet*>(mb->volatile_locals);
  // The header now holds both sets, so the builder drops its references.
  mb->volatile_args = nullptr;
  mb->volatile_locals = nullptr;
  header->num_clauses = (uint32_t)mb->num_clauses & 0x7FFF;
  // The clause array is not copied and must live as long as the method.
  header->clauses = mb->clauses;
  w->header = header;
  if (mb->skip_visibility) m->bits |= VEXA_METHOD_SKIP_VISIBILITY;

  if (mb->data->len) {
    auto** data = static_cast<void**>(mem.alloc0(sizeof(void*) * (mb->data->len + 1)));
    // Slot 0 holds the count, which shifts the entries so that a token indexes the table directly.
    // With three entries the table is 3, wrapper info, first pointer, second pointer, and token 2
    // finds the first pointer at index 2.
    data[0] = reinterpret_cast<void*>((uintptr_t)mb->data->len);
    for (uint32_t i = 0; i < mb->data->len; i++) data[i + 1] = mb->data->pdata[i];
    w->method_data = data;
  }

  if (mb->param_names && signature) {
    // The extra element keeps the allocation nonzero for a method without parameters.
    auto** names = static_cast<const char**>(mem.alloc0(sizeof(char*) * (signature->param_count + 1)));
    for (uint16_t i = 0; i < signature->param_count; i++) names[i] = mem.strdup(mb->param_names[i]);
    vexa_marshal_set_param_names(mem.image, m, names);
  }
  return m;
}

}  // namespace

extern "C" {

const VexaMethodBuilderCallbacks* vexa_method_builder_ilgen_callbacks(void) {
  static const VexaMethodBuilderCallbacks cb = {VEXA_METHOD_BUILDER_CALLBACKS_VERSION, new_base_ilgen, free_ilgen,
                                                create_method_ilgen};
  return &cb;
}

void vexa_method_builder_ilgen_init(void) {
  VexaMethodBuilderCallbacks cb = *vexa_method_builder_ilgen_callbacks();
  vexa_install_method_builder_callbacks(&cb);
}

// Returns the new local's index, counting from 0. The type is duplicated, so the caller's copy may
// go away; asking twice for the same type gives two locals.
int vexa_mb_add_local(VexaMethodBuilder* mb, VexaType* type) {
  vexa_assert_text(mb != nullptr, "mb != NULL");
  vexa_assert_text(type != nullptr, "type != NULL");
  mb->locals_list = vexaeg_g_list_append(mb->locals_list, vexa_metadata_type_dup(nullptr, type));
  return mb->locals++;
}

uint32_t vexa_mb_get_label(VexaMethodBuilder* mb) { return mb->pos; }
uint32_t vexa_mb_get_pos(VexaMethodBuilder* mb) { return mb->pos; }

// Keeps the pointer only. Offsets inside the clauses are the caller's to fill in, usually from
// vexa_mb_get_label.
void vexa_mb_set_clauses(VexaMethodBuilder* mb, int num_clauses, VexaExceptionClause* clauses) {
  mb->num_clauses = num_clauses;
  mb->clauses = clauses;
}

// The names are read when the method is created, so the array must last until then; the method
// gets its own copies.
void vexa_mb_set_param_names(VexaMethodBuilder* mb, const char** param_names) { mb->param_names = param_names; }

char* vexa_mb_strdup(VexaMethodBuilder* mb, const char* s) {
  if (mb->dynamic) return s ? static_cast<char*>(vexaeg_g_memdup(s, strlen(s) + 1)) : nullptr;
  return MethodMemory{mb, mb->method->klass->image}.strdup(s);
}

// Overwrites four bytes already emitted, so pos must lie at least 4 below the current end. The
// copy by memcpy allows an unaligned position.
void vexa_mb_patch_addr(VexaMethodBuilder* mb, uint32_t pos, int32_t value) { memcpy(mb->code + pos, &value, 4); }

void vexa_mb_emit_byte(VexaMethodBuilder* mb, uint8_t op) { put(mb, &op, 1); }
void vexa_mb_emit_i2(VexaMethodBuilder* mb, int16_t data) { put(mb, &data, 2); }
void vexa_mb_emit_i4(VexaMethodBuilder* mb, int32_t data) { put(mb, &data, 4); }
void vexa_mb_emit_i8(VexaMethodBuilder* mb, int64_t data) { put(mb, &data, 8); }

// Writes five bytes: the opcode and a 32-bit token that stands for data.
void vexa_mb_emit_op(VexaMethodBuilder* mb, uint8_t op, void* data) {
  vexa_mb_emit_byte(mb, op);
  vexa_mb_emit_i4(mb, (int32_t)vexa_mb_add_data(mb, data));
}

// Opcodes without an operand take none; the others take a data token.
void vexa_mb_emit_custom_op(VexaMethodBuilder* mb, int opcode, void* data) {
  vexa_mb_emit_byte(mb, VEXA_CUSTOM_PREFIX);
  // For an opcode without an operand, data is ignored and no token is used up.
  if (vexa_opcodes[opcode].argument == VexaInlineNone) {
    vexa_mb_emit_byte(mb, vexa_custom_opcode_byte(opcode));
    return;
  }
  vexa_mb_emit_op(mb, vexa_custom_opcode_byte(opcode), data);
}

void vexa_mb_emit_ldstr(VexaMethodBuilder* mb, char* str) { vexa_mb_emit_op(mb, OP_LDSTR, str); }
void vexa_mb_emit_managed_call(VexaMethodBuilder* mb, VexaMethod* method) { vexa_mb_emit_op(mb, OP_CALL, method); }
void vexa_mb_emit_calli(VexaMethodBuilder* mb, VexaMethodSignature* sig) { vexa_mb_emit_op(mb, OP_CALLI, sig); }

void vexa_mb_emit_native_call(VexaMethodBuilder* mb, VexaMethodSignature* sig, void* func) {
  // The function pointer goes on the stack last, because calli takes its target from the top; the
  // arguments must have been pushed before this call.
  vexa_mb_emit_custom_op(mb, CEE_VEXA_LDPTR, func);
  vexa_mb_emit_calli(mb, sig);
}

void vexa_mb_emit_icall_id(VexaMethodBuilder* mb, int32_t jit_icall_id) {
  vexa_mb_emit_byte(mb, VEXA_CUSTOM_PREFIX);
  vexa_mb_emit_byte(mb, vexa_custom_opcode_byte(CEE_VEXA_ICALL));
  // The operand is the id itself and not a data token, which is why vexa_mb_emit_custom_op cannot
  // be used here.
  vexa_mb_emit_i4(mb, jit_icall_id);
}

// 8 takes the signed-byte form on purpose: the one-byte forms stop at 7.
void vexa_mb_emit_icon(VexaMethodBuilder* mb, int32_t value) {
  if (value >= -1 && value <= 7) {
    // The one-byte opcodes are consecutive from -1 upwards: 5 gives 0x15 + 5 + 1 = 0x1B. Beyond
    // them, 8 gives 1F 08, -2 gives 1F FE, and 128 needs the five-byte form 20 80 00 00 00.
    vexa_mb_emit_byte(mb, (uint8_t)(OP_LDC_I4_M1 + value + 1));
  } else if (value >= -128 && value <= 127) {
    vexa_mb_emit_byte(mb, OP_LDC_I4_S);
    vexa_mb_emit_byte(mb, (uint8_t)(int8_t)value);
  } else {
    vexa_mb_emit_byte(mb, OP_LDC_I4);
    vexa_mb_emit_i4(mb, value);
  }
}

void vexa_mb_emit_icon8(VexaMethodBuilder* mb, int64_t value) {
  vexa_mb_emit_byte(mb, OP_LDC_I8);
  vexa_mb_emit_i8(mb, value);
}

void vexa_mb_emit_ldarg(VexaMethodBuilder* mb, uint32_t n) { emit_indexed(mb, OP_LDARG_0, OP_LDARG_S, OP2_LDARG, n); }
void vexa_mb_emit_ldarg_addr(VexaMethodBuilder* mb, uint32_t n) { emit_indexed(mb, 0, OP_LDARGA_S, OP2_LDARGA, n); }
void vexa_mb_emit_ldloc(VexaMethodBuilder* mb, uint32_t n) { emit_indexed(mb, OP_LDLOC_0, OP_LDLOC_S, OP2_LDLOC, n); }
void vexa_mb_emit_ldloc_addr(VexaMethodBuilder* mb, uint32_t n) { emit_indexed(mb, 0, OP_LDLOCA_S, OP2_LDLOCA, n); }
void vexa_mb_emit_stloc(VexaMethodBuilder* mb, uint32_t n) { emit_indexed(mb, OP_STLOC_0, OP_STLOC_S, OP2_STLOC, n); }

// Replaces the object reference on top of the stack by the address offset bytes into the object.
// The offset counts from the object's start, header included; for 24 the code after the conversion
// is 1F 18 58.
void vexa_mb_emit_ldflda(VexaMethodBuilder* mb, int32_t offset) {
  vexa_mb_emit_byte(mb, VEXA_CUSTOM_PREFIX);
  vexa_mb_emit_byte(mb, vexa_custom_opcode_byte(CEE_VEXA_OBJADDR));
  if (!offset) return;
  vexa_mb_emit_icon(mb, offset);
  vexa_mb_emit_byte(mb, OP_ADD);
}

void vexa_mb_emit_add_to_local(VexaMethodBuilder* mb, uint16_t local, int32_t incr) {
  vexa_mb_emit_ldloc(mb, local);
  vexa_mb_emit_icon(mb, incr);
  vexa_mb_emit_byte(mb, OP_ADD);
  vexa_mb_emit_stloc(mb, local);
}

// A prefix that drops the null check of the next instruction, so it must be emitted immediately
// before that instruction.
void vexa_mb_emit_no_nullcheck(VexaMethodBuilder* mb) {
  vexa_mb_emit_byte(mb, OP_PREFIX1);
  vexa_mb_emit_byte(mb, OP2_NO);
  vexa_mb_emit_byte(mb, 0x04);
}

uint32_t vexa_mb_emit_branch(VexaMethodBuilder* mb, uint8_t op) {
  vexa_mb_emit_byte(mb, op);
  // The result is the place of the displacement, not of the opcode, and is meant for
  // vexa_mb_patch_branch. The opcode must be a long form with a 4-byte operand.
  uint32_t res = mb->pos;
  vexa_mb_emit_i4(mb, 0);
  return res;
}

uint32_t vexa_mb_emit_short_branch(VexaMethodBuilder* mb, uint8_t op) {
  vexa_mb_emit_byte(mb, op);
  // Goes with vexa_mb_patch_short_branch; the long patch would overwrite three bytes of the code
  // that follows.
  uint32_t res = mb->pos;
  vexa_mb_emit_byte(mb, 0);
  return res;
}

void vexa_mb_emit_branch_label(VexaMethodBuilder* mb, uint8_t op, uint32_t label) {
  vexa_mb_emit_byte(mb, op);
  // Displacements count from the end of the instruction. With the opcode at 20 the operand starts
  // at 21 and ends at 25, so a label at 10 gives -15; the unsigned difference wraps and the cast
  // makes it negative.
  vexa_mb_emit_i4(mb, (int32_t)(label - (mb->pos + 4)));
}

void vexa_mb_patch_branch(VexaMethodBuilder* mb, uint32_t pos) {
  // Makes the branch land on the next byte to be emitted. An operand at 11 with the end now at 30
  // gives 30 - 15 = 15.
  vexa_mb_patch_addr(mb, pos, (int32_t)(mb->pos - (pos + 4)));
}

void vexa_mb_patch_short_branch(VexaMethodBuilder* mb, uint32_t pos) {
  // One signed byte holds the distance, so the target may lie at most 127 bytes past the operand.
  mb->code[pos] = (uint8_t)(int8_t)(mb->pos - (pos + 1));
}

// Looks up the class and its parameterless constructor while the wrapper is being built, and stops
// the process if either step fails; only the construction and the throw happen when the wrapper
// runs.
void vexa_mb_emit_exception_full(VexaMethodBuilder* mb, const char* exc_nspace, const char* exc_name, const char* msg) {
  VexaError error;
  error_init(&error);
  VexaClass* klass = vexa_class_load_from_name(vexa_defaults.corlib, exc_nspace, exc_name);
  vexa_class_init_checked(klass, &error);
  VexaMethod* ctor = vexa_class_get_method_from_name_checked(klass, ".ctor", 0, 0, &error);
  vexa_assert_text(is_ok(&error), "is_ok (error)");
  vexa_assert_text(ctor != nullptr, "ctor");
  vexa_mb_emit_op(mb, OP_NEWOBJ, ctor);
  if (msg) {
    // The store uses up one reference, so a second is kept for the throw.
    vexa_mb_emit_byte(mb, OP_DUP);
    vexa_mb_emit_ldflda(mb, vexa_exception_message_offset());
    // The text is recorded by pointer, so it must live as long as the wrapper. The two callers
    // below that build their text copy it with vexa_mb_strdup first.
    vexa_mb_emit_ldstr(mb, const_cast<char*>(msg));
    vexa_mb_emit_byte(mb, OP_STIND_REF);
  }
  vexa_mb_emit_byte(mb, OP_THROW);
}

void vexa_mb_emit_exception(VexaMethodBuilder* mb, const char* exc_name, const char* msg) {
  vexa_mb_emit_exception_full(mb, "System", exc_name, msg);
}

void vexa_mb_emit_exception_for_error(VexaMethodBuilder* mb, const VexaError* error) {
  auto* e = const_cast<VexaError*>(error);
  vexa_assert_text(vexa_error_get_error_code(e) == VEXA_ERROR_GENERIC,
                   "vexa_error_get_error_code (error) == VEXA_ERROR_GENERIC && \"Unsupported error code.\"");
  // The text belongs to the error record, which may be cleaned up long before the wrapper runs,
  // hence the copy.
  char* message = vexa_mb_strdup(mb, vexa_error_get_message(e));
  vexa_mb_emit_exception_full(mb, vexa_error_get_exception_name_space(e), vexa_error_get_exception_name(e), message);
}

// The wrapper is still created; calling it throws when this code is reached.
void vexa_mb_emit_not_built(VexaMethodBuilder* mb, const char* feature) {
  char* text = vexa_not_built_message("%s", feature);
  char* message = vexa_mb_strdup(mb, text);  // kept with the wrapper's strings
  vexaeg_g_free(text);
  vexa_mb_emit_exception(mb, "NotImplementedException", message);
}

}  // extern "C"
