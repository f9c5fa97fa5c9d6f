// The transform's IR: instructions, blocks and their links, variables and
// the evaluation-stack model, the data-item table, the frame offsets of
// arguments, IL locals and clause variables, and the IR's text dumps.
#include <string.h>

#include "metadata/loader/domain.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/method-body.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method.h"
#include "mini/interp/interp-dump.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/transform.h"

namespace {

// Builds and owns the form a method has while it is being transformed. Values are variables named
// by index: a stack push creates a new one, and instructions refer to them in their destination
// and source registers. Instructions, blocks and link arrays come from the context's pool and die
// together, while variables, stack entries and data items sit in tables that move when they grow,
// so a pointer into one must not be kept across a call that may add to it. Initialisation has to
// come first, and frame offsets are assigned to arguments, then IL locals, then clause variables.
VexaClass* class_of_stack_type(int stack_type, VexaClass* klass) {
  switch (stack_type) {
    case STACK_TYPE_I4: return vexa_defaults.int32_class;
    case STACK_TYPE_I8: return vexa_defaults.int64_class;
    case STACK_TYPE_R4: return vexa_defaults.single_class;
    case STACK_TYPE_R8: return vexa_defaults.double_class;
    case STACK_TYPE_O: return klass ? klass : vexa_defaults.object_class;
    // No default exists for a value type, so the caller must supply the class; the other stack
    // types get by without one.
    case STACK_TYPE_VT: return klass;
    case STACK_TYPE_MP: return vexa_defaults.int_class;
    default: vexa_assert_not_reached();
  }
}

// Rounds the running offset up to the type's alignment, places the variable there and moves the
// offset past it: from offset 12, a type of size and alignment 8 lands at 16 and leaves 24. The
// offset is fixed from here on, unlike that of a variable made by a stack push.
int add_method_wide_var(TransformContext* td, VexaType* type, int* offset) {
  int vint_type = vexa_vint_type(type);
  int align = 0;
  int size = vexa_interp_type_size(type, vint_type, &align);
  int var = create_interp_local_explicit(td, type, size);
  *offset = vint_align_up(*offset, align);
  td->vars[var].offset = *offset;
  td->vars[var].flags |= INTERP_LOCAL_FLAG_METHOD_WIDE;
  *offset += size;
  return var;
}

}  // namespace

extern "C" {

void interp_transform_context_init(TransformContext* td, VexaMethod* method, VexaMethodHeader* header,
                                   InterpMethod* rtm) {
  memset(td, 0, sizeof *td);
  td->method = method;
  td->header = header;
  td->rtm = rtm;
  td->mempool = vexa_mempool_new();
  // The context was just zeroed, but 0 is a valid variable index, so absent variables need -1.
  td->scratch_var = -1;
  td->delegate_var = -1;
  td->arglist_var = -1;
  td->current_il_offset = -1;
  // Null hash and equality functions make the table compare keys by pointer, so two items are the
  // same only if their addresses are.
  td->data_hash = vexaeg_g_hash_table_new(nullptr, nullptr);
  // The driver turns inlining on for the optimised copies it makes.
  td->flags = TD_FLAG_INLINING_DISABLED;
  // Without a header the code pointer and sizes stay zero from the memset.
  if (header) {
    td->il_code = header->code;
    td->code_size = static_cast<int>(header->code_size);
    td->top_il_size = td->code_size;
  }
}

void interp_transform_context_free(TransformContext* td) {
  vexaeg_g_free(td->stack);
  vexaeg_g_free(td->vars);
  vexaeg_g_free(td->data_items);
  vexaeg_g_hash_table_destroy(td->data_hash);
  vexaeg_g_slist_free(td->imethod_items);
  vexaeg_g_list_free(td->relocs);
  // The headers are released before the list cells that lead to them.
  for (GSList* l = td->inlined_headers; l; l = l->next) vexa_metadata_free_mh(static_cast<VexaMethodHeader*>(l->data));
  vexaeg_g_slist_free(td->inlined_headers);
  td->inlined_headers = nullptr;
  // Ends the life of the instructions, blocks and link arrays at once, so nothing that outlives
  // the context may point to them. Memory from interp_alloc_method_data is not touched.
  vexa_mempool_destroy(td->mempool);
  td->mempool = nullptr;
}

// For data that must outlive the transform, such as the offset tables of the InterpMethod. It
// belongs to the memory manager when there is one; otherwise it is a separate heap block. Both
// come zeroed.
void* interp_alloc_method_data(TransformContext* td, size_t size) {
  if (td->mem_manager) return vexa_mem_manager_alloc0(td->mem_manager, static_cast<uint32_t>(size));
  return vexaeg_malloc0(size);
}

// Zeroed memory that cannot be freed singly and lasts until the context is freed.
void* interp_alloc0(TransformContext* td, size_t size) {
  return vexa_mempool_alloc0(td->mempool, static_cast<uint32_t>(size));
}

// The length includes the opcode's own word, so a length of 4 reserves 3 data words behind the
// struct, and 0 or 1 reserves none. The instruction is not yet in a block.
InterpIrInst* interp_new_ins(TransformContext* td, int opcode, int len) {
  size_t words = len > 1 ? static_cast<size_t>(len - 1) : 0;
  auto* ins = static_cast<InterpIrInst*>(interp_alloc0(td, sizeof(InterpIrInst) + words * sizeof(uint16_t)));
  ins->opcode = static_cast<uint16_t>(opcode);
  ins->il_offset = td->current_il_offset;
  ins->seq_point_after = -1;
  // Registers start at -1 because 0 names a real variable; an unset register would otherwise read
  // as the method's first one.
  ins->dreg = -1;
  ins->sregs[0] = ins->sregs[1] = ins->sregs[2] = -1;
  return ins;
}

// Appends to the current block, which must be set. The block's tail and the context's last
// instruction are updated together, since the intrinsic code looks back from the block's tail.
InterpIrInst* interp_add_ins_explicit(TransformContext* td, int opcode, int len) {
  InterpIrInst* ins = interp_new_ins(td, opcode, len);
  ins->prev = td->cbb->last_ins;
  if (ins->prev)
    ins->prev->next = ins;
  else
    td->cbb->first_ins = ins;
  td->cbb->last_ins = ins;
  td->last_ins = ins;
  return ins;
}

// Takes the length from the opcode table; an instruction that needs another length has to go
// through the explicit form.
InterpIrInst* interp_add_ins(TransformContext* td, int opcode) {
  return interp_add_ins_explicit(td, opcode, vexa_interp_oplen[opcode]);
}

// Gives the block the next index, so bb_count is one more than the highest index in use. The -1
// fields mark offsets and stack height as not known yet. The block is not chained to the others
// here.
InterpIrBlock* interp_alloc_bb(TransformContext* td) {
  auto* bb = static_cast<InterpIrBlock*>(interp_alloc0(td, sizeof(InterpIrBlock)));
  bb->il_offset = -1;
  bb->native_offset = -1;
  bb->stack_height = -1;
  bb->index = td->bb_count++;
  return bb;
}

namespace {
bool contains(InterpIrBlock** blocks, int count, InterpIrBlock* bb) {
  for (int i = 0; i < count; i++)
    if (blocks[i] == bb) return true;
  return false;
}

// Copies into a new array with one more place, as pool memory cannot be resized; the old array
// stays in the pool until the context is freed. An empty list has a null array, hence the test
// before the copy.
InterpIrBlock** append_block(TransformContext* td, InterpIrBlock** blocks, int count, InterpIrBlock* bb) {
  auto* grown = static_cast<InterpIrBlock**>(interp_alloc0(td, sizeof(InterpIrBlock*) * static_cast<size_t>(count + 1)));
  if (count) memcpy(grown, blocks, sizeof(InterpIrBlock*) * static_cast<size_t>(count));
  grown[count] = bb;
  return grown;
}
}  // namespace

// Records the edge at both ends, and checks each end on its own, so linking the same pair twice
// adds nothing and the lists hold no duplicates.
void interp_link_bblocks(TransformContext* td, InterpIrBlock* from, InterpIrBlock* to) {
  if (!contains(from->out_bb, from->out_count, to)) {
    from->out_bb = append_block(td, from->out_bb, from->out_count, to);
    from->out_count++;
  }
  if (!contains(to->in_bb, to->in_count, from)) {
    to->in_bb = append_block(td, to->in_bb, to->in_count, from);
    to->in_count++;
  }
}

int create_interp_local_explicit(TransformContext* td, VexaType* type, int size) {
  // Capacity goes 2, 4, 8 and so on. Growth may move the table, so a variable must be looked up
  // again by index after this call.
  if (td->vars_size == td->vars_capacity) {
    td->vars_capacity = td->vars_capacity ? td->vars_capacity * 2 : 2;
    td->vars = vexaeg_renew(InterpIrVar, td->vars, td->vars_capacity);
  }
  int var = td->vars_size++;
  InterpIrVar* v = &td->vars[var];
  // Reallocated memory is not zeroed, so the new entry is cleared before its fields are set.
  memset(v, 0, sizeof *v);
  v->type = type;
  v->vint_type = vexa_vint_type(type);
  if (v->vint_type == VINT_TYPE_VT && m_class_is_simd_type(vexa_class_from_vexa_type_internal(type)))
    v->flags = INTERP_LOCAL_FLAG_VECTOR;
  v->offset = -1;
  v->stack_offset = -1;
  v->bb_index = -1;
  v->size = size;
  return var;
}

int create_interp_local(TransformContext* td, VexaType* type) {
  int align = 0;
  int size = vexa_interp_type_size(type, vexa_vint_type(type), &align);
  return create_interp_local_explicit(td, type, size);
}

void push_type_explicit(TransformContext* td, int stack_type, VexaClass* klass, int size) {
  // The height is taken before the table can move, since it is needed to place the stack pointer
  // in the new one.
  int height = static_cast<int>(td->sp - td->stack);
  if (height == td->stack_capacity) {
    td->stack_capacity = td->stack_capacity ? td->stack_capacity * 2 : 8;
    td->stack = vexaeg_renew(InterpStackEntry, td->stack, td->stack_capacity);
    td->sp = td->stack + height;
  }
  if (height + 1 > td->max_stack_height) td->max_stack_height = height + 1;
  InterpStackEntry* entry = td->sp++;
  entry->klass = klass;
  entry->type = static_cast<uint8_t>(stack_type);
  entry->flags = 0;
  // The entry's size is rounded up to whole stack slots, while the variable keeps the exact size.
  entry->size = vint_align_up(size, VINT_STACK_SLOT_SIZE);
  entry->var = create_interp_local_explicit(td, m_class_get_byval_arg(class_of_stack_type(stack_type, klass)), size);
  InterpIrVar* v = &td->vars[entry->var];
  v->flags |= INTERP_LOCAL_FLAG_EXECUTION_STACK;
  entry->offset = -1;
  // Optimised methods leave the offsets at -1 here. In unoptimised ones a value sits directly
  // above the entry below it, or at the stack base if it is the first, with extra alignment for
  // vectors.
  if (!(td->flags & TD_FLAG_OPTIMIZED)) {
    int offset = height ? entry[-1].offset + entry[-1].size : td->stack_base_offset;
    if (v->flags & INTERP_LOCAL_FLAG_VECTOR) offset = vint_align_up(offset, VINT_STACK_ALIGNMENT);
    entry->offset = offset;
    v->stack_offset = offset;
    // Rounds the end plus 8 up to a multiple of 16, which leaves at least 8 spare bytes: an end of
    // 40 gives 48, and an end of 48 gives 64.
    int needed = (offset + entry->size + 23) & ~15;
    if (td->max_stack_size < needed) td->max_stack_size = needed;
  }
}

// A value type takes its size from its class, which must not be null; other stack types take one
// slot.
void push_type(TransformContext* td, int stack_type, VexaClass* klass) {
  int size = VINT_STACK_SLOT_SIZE;
  if (stack_type == STACK_TYPE_VT) {
    uint32_t align = 0;
    size = vexa_class_value_size(klass, &align);
  }
  push_type_explicit(td, stack_type, klass, size);
}

void push_simple_type(TransformContext* td, int stack_type) { push_type(td, stack_type, nullptr); }

int get_data_item_index(TransformContext* td, void* item) {
  // The table stores the index plus one, because a lookup answers null for a missing key: index 0
  // is kept as 1 and so remains distinguishable.
  if (void* found = vexaeg_g_hash_table_lookup(td->data_hash, item))
    return static_cast<int>(reinterpret_cast<intptr_t>(found)) - 1;
  // Indexes are 16-bit: a method that needs more items is invalid.
  if (td->n_data_items == 0x10000) {
    td->flags |= TD_FLAG_HAS_INVALID_CODE;
    return 0;
  }
  if (td->n_data_items == td->max_data_items) {
    td->max_data_items = td->max_data_items ? td->max_data_items * 2 : 16;
    td->data_items = vexaeg_renew(void*, td->data_items, td->max_data_items);
  }
  int index = td->n_data_items++;
  td->data_items[index] = item;
  vexaeg_g_hash_table_insert(td->data_hash, item, reinterpret_cast<void*>(static_cast<intptr_t>(index) + 1));
  return index;
}

// Takes a new slot even for an item already in the table, and leaves the hash alone, so the slot
// is not shared with later lookups of the same pointer.
int get_data_item_new(TransformContext* td, void* item) {
  if (td->n_data_items == 0x10000) {
    td->flags |= TD_FLAG_HAS_INVALID_CODE;
    return 0;
  }
  if (td->n_data_items == td->max_data_items) {
    td->max_data_items = td->max_data_items ? td->max_data_items * 2 : 16;
    td->data_items = vexaeg_renew(void*, td->data_items, td->max_data_items);
  }
  td->data_items[td->n_data_items] = item;
  return td->n_data_items++;
}

int get_data_item_index_imethod(TransformContext* td, InterpMethod* imethod) {
  // Must be asked before the next line, which enters the method into the hash.
  bool is_new = !vexaeg_g_hash_table_lookup(td->data_hash, imethod);
  int index = get_data_item_index(td, imethod);
  // Remembers the index of a callee that is not optimised yet, once per callee. The list holds the
  // index itself in its data pointer, so there is nothing to free but the cells.
  if (is_new && !imethod->optimized)
    td->imethod_items = vexaeg_g_slist_prepend(td->imethod_items, reinterpret_cast<void*>(static_cast<intptr_t>(index)));
  return index;
}

// Creates the variables in frame order, so an argument's variable index equals its position,
// counting `this` as 0 if there is one, and the IL locals follow. On false the error is set and
// the totals at the end have not been written.
bool interp_method_compute_offsets(TransformContext* td, InterpMethod* imethod, VexaMethodSignature* sig,
                                   VexaMethodHeader* header, VexaError* error) {
  int offset = 0;
  if (sig->hasthis) {
    VexaClass* klass = td->method->klass;
    // A value type's methods get `this` as a managed pointer.
    VexaType* this_type = m_class_is_valuetype(klass) ? m_class_get_this_arg(klass) : m_class_get_byval_arg(klass);
    add_method_wide_var(td, this_type, &offset);
  }
  for (int i = 0; i < sig->param_count; i++) add_method_wide_var(td, sig->params[i], &offset);
  // Taken before the rounding, so it excludes the padding in front of the locals: with an
  // alignment of 16, arguments ending at 24 give a size of 24 and locals starting at 32.
  td->args_size = offset;
  offset = vint_align_up(offset, VINT_STACK_ALIGNMENT);
  td->il_locals_offset = offset;

  int num_locals = header ? header->num_locals : 0;
  if (num_locals)
    imethod->local_offsets = static_cast<uint32_t*>(interp_alloc_method_data(td, sizeof(uint32_t) * static_cast<size_t>(num_locals)));
  for (int i = 0; i < num_locals; i++) {
    VexaType* type = header->locals[i];
    if (vexa_vint_type(type) == VINT_TYPE_VT) {
      VexaClass* klass = vexa_class_from_vexa_type_internal(type);
      // Checked before the variable is made, because that step needs the type's size, which a
      // class that failed to load cannot reliably give.
      if (vexa_class_has_failure(klass)) {
        vexa_error_set_for_class_failure(error, klass);
        return false;
      }
    }
    int var = add_method_wide_var(td, type, &offset);
    imethod->local_offsets[i] = static_cast<uint32_t>(td->vars[var].offset);
  }
  offset = vint_align_up(offset, VINT_STACK_ALIGNMENT);
  // Includes the padding after the last local, unlike the size of the arguments.
  td->il_locals_size = offset - td->il_locals_offset;

  int num_clauses = header ? static_cast<int>(header->num_clauses) : 0;
  if (num_clauses) {
    imethod->clause_data_offsets =
        static_cast<uint32_t*>(interp_alloc_method_data(td, sizeof(uint32_t) * static_cast<size_t>(num_clauses)));
    // This index list serves the transform alone and lives in the pool, while the offsets above
    // are part of the InterpMethod.
    td->clause_vars = static_cast<int*>(interp_alloc0(td, sizeof(int) * static_cast<size_t>(num_clauses)));
  }
  for (int i = 0; i < num_clauses; i++) {
    // One object reference per clause, with a place of its own in the frame.
    int var = add_method_wide_var(td, m_class_get_byval_arg(vexa_defaults.object_class), &offset);
    imethod->clause_data_offsets[i] = static_cast<uint32_t>(td->vars[var].offset);
    td->clause_vars[i] = var;
  }
  if (imethod->vararg) td->arglist_var = add_method_wide_var(td, m_class_get_byval_arg(vexa_defaults.int_class), &offset);
  td->total_locals_size = offset;
  return true;
}
}

namespace vint {

namespace {

// Appends a prefix and a number (appended piecewise: the optimiser's string
// checks misread concatenated temporaries).
void append_number(std::string& out, const char* prefix, int number) {
  out += prefix;
  out += std::to_string(number);
}

}  // namespace

std::string dump_interp_inst(TransformContext* td, InterpIrInst* ins) {
  (void)td;
  std::string out;
  char head[64];
  // An instruction made before the first IL offset is set carries -1 and prints as IL_ffffffff.
  snprintf(head, sizeof head, "IL_%04x: %-14s", ins->il_offset, vexa_interp_opname(ins->opcode));
  out += head;
  int num_sregs = vexa_interp_op_sregs[ins->opcode];
  bool listed = false;
  // A call marks its argument list with a special source value; the variables themselves are then
  // in the call info and are printed from there.
  for (int i = 0; i < num_sregs && i < 3; i++) listed |= ins->sregs[i] == VINT_CALL_ARGS_SREG;
  if (listed) {
    if (vexa_interp_op_dregs[ins->opcode] && ins->dreg >= 0) {
      append_number(out, " [", ins->dreg);
      out += " <-";
    } else {
      out += " [nil <-";
    }
    // Sources besides the argument list (an indirect call's function pointer).
    for (int i = 0; i < num_sregs && i < 3; i++)
      if (ins->sregs[i] >= 0) append_number(out, " ", ins->sregs[i]);
    out += " c:";
    // The list ends with -1, and a missing call info or list prints as empty.
    for (int* arg = ins->info.call_info ? ins->info.call_info->call_args : nullptr; arg && *arg != -1; arg++)
      append_number(out, " ", *arg);
    out += "],";
  } else {
    append_operands_text(out, vexa_interp_op_dregs[ins->opcode] ? ins->dreg : -1, ins->sregs, num_sregs);
  }
  if (ins->opcode == VINT_LDLOCA_S) {
    // In the IR the local is the instruction's variable, not a data slot.
    append_number(out, " ", ins->sregs[0]);
  } else if (data_fits(ins->opcode)) {
    append_data_text(out, ins->opcode, ins->data, td ? td->data_items : nullptr,
                     [&](int index, const uint16_t*) {
                       // A switch has a table of target blocks, addressed by the operand's index;
                       // other branches have one target. Blocks are shown by number, and a missing
                       // one appears as BB-1.
                       InterpIrBlock* bb = vexa_interp_opargtype[ins->opcode] == InterpOpArgSwitch
                                               ? ins->info.target_bb_table[index]
                                               : ins->info.target_bb;
                       return "BB" + std::to_string(bb ? bb->index : -1);
                     });
  }
  out += '\n';
  return out;
}

// Gives, for example, "IN (0 2), OUT (nil)" for a block with two predecessors and no successor.
// The first index is written apart from the rest so that the spaces fall between numbers.
std::string get_interp_bb_links(InterpIrBlock* bb) {
  std::string out;
  if (bb->in_count) {
    append_number(out, "IN (", bb->in_bb[0]->index);
    for (int i = 1; i < bb->in_count; i++) append_number(out, " ", bb->in_bb[i]->index);
    out += "), ";
  } else {
    out += "IN (nil), ";
  }
  if (bb->out_count) {
    append_number(out, "OUT (", bb->out_bb[0]->index);
    for (int i = 1; i < bb->out_count; i++) append_number(out, " ", bb->out_bb[i]->index);
    out += ")";
  } else {
    out += "OUT (nil)";
  }
  return out;
}

// Follows the chain from the entry block, so a block that is not chained is left out, even if
// others link to it. Without an entry block the text is empty.
std::string dump_interp_bblocks(TransformContext* td) {
  std::string out;
  for (InterpIrBlock* bb = td->entry_bb; bb; bb = bb->next_bb) {
    out += "BB" + std::to_string(bb->index) + ": " + get_interp_bb_links(bb) + "\n";
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next) out += dump_interp_inst(td, ins);
  }
  return out;
}

}  // namespace vint
