// The compiled-method record (VexaJitInfo) of an installed body. IL clauses
// become native ranges through the native offsets the blocks received: a
// try range runs from its first block to the block after it (moved back over
// a `leave` hole at its very end), a finally handler ends where the block
// after it starts, or at the epilog when it runs to the end of the IL.
#include <string.h>

#include <vector>

#include "eglib/glib.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "mini/engine/code-emission.h"
#include "mini/engine/codegen-backend.h"
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/ir/ir-services.h"
#include "mini/unwind/unwind.h"
#include "utils/assert-text.h"

namespace {

// Hardware numbers of the x86-64 frame and stack pointers. fill_generic_info accepts no other base
// register for a carrier that lives on the stack.
constexpr int kRegRbp = 5;
constexpr int kRegRsp = 4;

// A hole that will go into the record's table. The length is worked out while the blocks are at
// hand, and the number of these entries is part of the record's size, so they are gathered before
// the record is allocated.
struct StoredHole {
  VexaTryBlockHole* hole;
  int clause_index;
  uint32_t length;
};

// Null has three sources: no map at all, an offset at or past the map's end, or an offset at which
// no block is entered. Callers must assert or fall back, since an IL offset inside a block is not
// rounded to that block.
VexaBasicBlock* block_at(VexaCompile* cfg, uint32_t offset) {
  if (!cfg->block_at_il_offset || offset >= (uint32_t)cfg->block_at_il_offset_len)
    return nullptr;
  return cfg->block_at_il_offset[offset];
}

int clause_index_of(VexaMethodHeader* header, VexaExceptionClause* clause) {
  // Pointer subtraction, so the clause must be an element of header->clauses and not a copy of
  // one.
  return (int)(clause - header->clauses);
}

// The block that ends the clause's try range, or null.
VexaBasicBlock* clause_last_block(VexaCompile* cfg, VexaExceptionClause* clause) {
  // Try ranges are half-open: a try at IL 0x10 with length 0x20 is ended by the block at 0x30.
  return block_at(cfg, clause->try_offset + clause->try_len);
}

// Holes that end exactly where their clause's try range ends are not stored:
// the range is shortened instead.
std::vector<StoredHole> stored_holes(VexaCompile* cfg) {
  std::vector<StoredHole> holes;
  for (GSList* l = cfg->try_block_holes; l; l = l->next) {
    auto* hole = static_cast<VexaTryBlockHole*>(l->data);
    VexaBasicBlock* last = clause_last_block(cfg, hole->clause);
    vexa_assert_text(last, "clause_last_bb");
    VexaBasicBlock* bb = hole->basic_block;
    // Nothing of the try range follows such a hole. With a block at native 0x40 of length 0x10 and
    // the next block at 0x50, the hole is skipped here and fill_clause cuts the range instead. The
    // two tests must agree, or a hole would be both cut and stored, or neither.
    if (bb->native_offset + bb->native_length == last->native_offset)
      continue;
    // The hole reaches from its start to the end of its block: a block at 0x40 of length 0x20 with
    // a hole starting at 0x58 gives 0x60 - 0x58 = 8 bytes.
    holes.push_back({hole, clause_index_of(cfg->header, hole->clause),
                     (uint32_t)(bb->native_offset + bb->native_length - hole->start_offset)});
  }
  return holes;
}

// Records where a frame of shared generic code keeps the value that tells its type arguments:
// either `this` or the runtime generic context variable. It may run only when the record was sized
// with JIT_INFO_HAS_GENERIC_JIT_INFO, which create_jit_info sets under the same cfg->gshared test.
void fill_generic_info(VexaCompile* cfg, VexaJitInfo* ji, VexaMethod* method) {
  VexaGenericJitInfo* gi = vexa_jit_info_get_generic_jit_info(ji);
  bool dynamic = method->bits & VEXA_METHOD_DYNAMIC;
  auto* sharing = static_cast<VexaGenericSharingContext*>(cfg->sharing_context);
  gi->generic_sharing_context = sharing ? sharing : vexa_generic_sharing_context_of_kind(false);
  // `this` serves only when it is an object whose class gives the type arguments. A static method
  // has no `this`, a value type's `this` points at bare data, and an object does not know the type
  // arguments of a generic method called on it.
  bool uses_rgctx = (method->flags & VEXA_METHOD_ATTR_STATIC) || (method->bits & VEXA_METHOD_IS_INFLATED) ||
                    vexa_class_is_valuetype(method->klass);
  VexaInst* carrier;
  GSList* locations;
  if (uses_rgctx) {
    vexa_assert_text(cfg->rgctx_var, "cfg->rgctx_var");
    carrier = cfg->rgctx_var;
    locations = cfg->rgctx_locations;
  } else {
    carrier = cfg->args[0];
    locations = cfg->this_locations;
  }
  // Set for both carriers, so it says that a carrier was recorded, not that the carrier is an
  // object.
  gi->has_this = 1;
  gi->nlocs = (int32_t)vexaeg_g_slist_length(locations);
  if (gi->nlocs) {
    size_t bytes = sizeof(VexaVarLocation) * (size_t)gi->nlocs;
    // Dynamic methods take this array from the heap and others from the memory manager, the same
    // split that create_jit_info uses for the record itself. Keep the two choices in step.
    gi->locations = static_cast<VexaVarLocation*>(dynamic ? vexaeg_malloc0(bytes)
                                                          : vexa_mem_manager_alloc0(cfg->mem_manager, (uint32_t)bytes));
    int i = 0;
    for (GSList* l = locations; l; l = l->next)
      gi->locations[i++] = *static_cast<VexaVarLocation*>(l->data);
  }
  // The carrier is either in a register for the whole body or in a frame slot. For a slot,
  // this_reg holds the base register and this_offset the distance from it, so this_in_reg must be
  // read first.
  if (carrier->opcode == OP_REGVAR) {
    gi->this_in_reg = 1;
    gi->this_reg = (uint8_t)carrier->dreg;
  } else {
    vexa_assert_text(carrier->opcode == OP_REGOFFSET, "inst->opcode == OP_REGOFFSET");
    vexa_assert_text(carrier->inst_basereg == kRegRbp || carrier->inst_basereg == kRegRsp,
                     "inst->inst_basereg == X86_EBP || inst->inst_basereg == X86_ESP");
    // The record keeps 32 bits of the offset; the check makes the cast below lossless.
    vexa_assert_text(carrier->inst_offset >= INT32_MIN && carrier->inst_offset <= INT32_MAX,
                     "inst->inst_offset >= G_MININT32 && inst->inst_offset <= G_MAXINT32");
    gi->this_in_reg = 0;
    gi->this_reg = (uint8_t)carrier->inst_basereg;
    gi->this_offset = (int32_t)carrier->inst_offset;
  }
}

// The native end of a try range: the block after it, or the exit block when
// the range runs to the end of the IL; a block that got no code yet gives way
// to the nearest earlier block that did.
uint8_t* try_end_of(VexaCompile* cfg, VexaExceptionClause* clause) {
  uint32_t end = clause->try_offset + clause->try_len;
  // No IL offset follows a range that runs to the end of the code, so the exit block stands in for
  // the block after it.
  VexaBasicBlock* tblock = end < cfg->header->code_size ? block_at(cfg, end) : cfg->bb_exit;
  if (cfg->verbosity >= 4)
    vexaeg_g_print("looking for end of try [%d, %d] -> %p (code size %d)\n", clause->try_offset, end, tblock,
                   cfg->header->code_size);
  vexa_assert_text(tblock, "tblock");
  // A native offset of zero is read as "no code". The search goes down from the end and stops at
  // the first block with code, no lower than the start of the try.
  if (!tblock->native_offset) {
    for (uint32_t j = end; j >= clause->try_offset; --j) {
      VexaBasicBlock* bb = block_at(cfg, j);
      if (bb && bb->native_offset) {
        tblock = bb;
        break;
      }
      // j is unsigned, so with a try at IL offset 0 the loop condition would stay true and --j
      // would wrap round.
      if (j == 0)
        break;
    }
  }
  vexa_assert_text(tblock->native_offset, "tblock->native_offset");
  return cfg->native_code + tblock->native_offset;
}

// The native end of a finally handler.
uint8_t* handler_end_of(VexaCompile* cfg, VexaExceptionClause* clause) {
  uint32_t end = clause->handler_offset + clause->handler_len;
  if (end >= cfg->header->code_size)
    return cfg->native_code + cfg->epilog_begin;
  VexaBasicBlock* tblock = block_at(cfg, end);
  vexa_assert_text(tblock, "tblock");
  if (tblock->native_offset)
    return cfg->native_code + tblock->native_offset;
  // Unlike try_end_of, this returns the end of the block it finds, because that block is the last
  // emitted part of the handler and must stay inside it. The exit test sits at the bottom so that
  // j cannot wrap below a handler at offset 0.
  for (uint32_t j = end;; --j) {
    VexaBasicBlock* bb = block_at(cfg, j);
    if (bb && bb->native_offset)
      return cfg->native_code + bb->native_offset + bb->native_length;
    if (j == clause->handler_offset)
      break;
  }
  return cfg->native_code + tblock->native_offset;
}

// Translates one IL clause into native addresses. It needs the final native offsets and lengths of
// the blocks, and it works on the clause's own record slot, which create_jit_info picks.
void fill_clause(VexaCompile* cfg, VexaExceptionClause* ec, VexaJitExceptionInfo* ei) {
  uint8_t* code = cfg->native_code;
  if (cfg->verbosity >= 4)
    vexaeg_g_print("IL clause: try 0x%x-0x%x handler 0x%x-0x%x filter 0x%x\n", ec->try_offset,
                   ec->try_offset + ec->try_len, ec->handler_offset, ec->handler_offset + ec->handler_len,
                   ec->flags == VEXA_EXCEPTION_CLAUSE_FILTER ? ec->data.filter_offset : 0);
  ei->flags = ec->flags;
  VexaInst* exvar = vexa_find_exvar_for_offset(cfg, (int)ec->handler_offset);
  ei->exvar_offset = exvar ? (int32_t)exvar->inst_offset : 0;
  // The clause kind decides which member of data is meaningful. Finally clauses take the else
  // branch too; their handler_end is written last, at the end of the function.
  if (ei->flags == VEXA_EXCEPTION_CLAUSE_FILTER) {
    VexaBasicBlock* filter = block_at(cfg, ec->data.filter_offset);
    vexa_assert_text(filter, "tblock");
    ei->data.filter = code + filter->native_offset;
  } else {
    ei->data.catch_class = ec->data.catch_class;
  }
  VexaBasicBlock* start = block_at(cfg, ec->try_offset);
  vexa_assert_text(start, "tblock");
  // Unlike the end of the range, its start has no fallback block: a try whose first block got no
  // code stops here.
  vexa_assert_text(start->native_offset, "tblock->native_offset");
  ei->try_start = code + start->native_offset;

  ei->try_end = try_end_of(cfg, ec);
  for (GSList* l = cfg->try_block_holes; l; l = l->next) {
    auto* hole = static_cast<VexaTryBlockHole*>(l->data);
    VexaBasicBlock* bb = hole->basic_block;
    // For a try end at 0x50 and a hole from 0x48 to the end of its block at 0x50, the range now
    // ends at 0x48, so an exception raised in the hole is not taken as raised inside the try.
    if (hole->clause == ec && code + bb->native_offset + bb->native_length == ei->try_end) {
      if (cfg->verbosity >= 4)
        vexaeg_g_print("\tShortening try block %d from %x to %x\n", clause_index_of(cfg->header, ec),
                       (int)((uint8_t*)ei->try_end - code), hole->start_offset);
      ei->try_end = code + hole->start_offset;
      // try_end has moved, so a further pass would compare the remaining holes with the wrong end.
      break;
    }
  }

  VexaBasicBlock* handler = block_at(cfg, ec->handler_offset);
  vexa_assert_text(handler, "tblock");
  ei->handler_start = code + handler->native_offset;
  if (ec->flags == VEXA_EXCEPTION_CLAUSE_FINALLY)
    ei->data.handler_end = handler_end_of(cfg, ec);
}

// Picks one of three sources, in order: ops that are already encoded, a list of ops encoded here,
// or the mask of used integer registers. Encoded ops are consumed, so the function is meant to run
// once per compile.
void fill_unwind_info(VexaCompile* cfg, VexaJitInfo* ji) {
  if (cfg->encoded_unwind_ops) {
    ji->unwind_info = vexa_cache_unwind_info(cfg->encoded_unwind_ops, (uint32_t)cfg->encoded_unwind_ops_len);
    vexaeg_g_free(cfg->encoded_unwind_ops);
    cfg->encoded_unwind_ops = nullptr;
  } else if (cfg->unwind_ops) {
    uint32_t len = 0;
    uint8_t* encoded = vexa_unwind_ops_encode(cfg->unwind_ops, &len);
    ji->unwind_info = vexa_cache_unwind_info(encoded, len);
    vexaeg_g_free(encoded);
    // The EH part exists here because create_jit_info sets JIT_INFO_HAS_ARCH_EH_INFO under the
    // same condition.
    if (cfg->has_unwind_info_for_epilog) {
      VexaArchEHJitInfo* info = vexa_jit_info_get_arch_eh_info(ji);
      vexa_assert_text(info, "info");
      // The unwinder finds the epilog start from the end of the code, so the
      // size runs to the code end, thunks and constants included.
      info->epilog_size = (uint32_t)(cfg->code_length - cfg->epilog_begin);
    }
  } else {
    // Here unwind_info holds a register mask and not a value from the unwind cache, so readers
    // must know which form the record has.
    ji->unwind_info = (uint32_t)cfg->used_int_regs;
  }
}

}  // namespace

// Works in two phases, because the record has a variable size: flags, holes and live clauses are
// settled first, then the record is allocated, initialised and filled. Code emission must be over,
// as block offsets, code length, epilog and thunk positions are all read here.
extern "C" VexaJitInfo* create_jit_info(VexaCompile* cfg, VexaMethod* method_to_compile) {
  vexa_assert_text(method_to_compile == cfg->method, "method_to_compile == cfg->method");
  VexaMethodHeader* header = cfg->header;
  VexaMethod* method = cfg->method;
  bool dynamic = method->bits & VEXA_METHOD_DYNAMIC;

  int flags = 0;
  uint32_t stack_size = 0;
  if (cfg->gshared)
    flags |= JIT_INFO_HAS_GENERIC_JIT_INFO;
  if (cfg->arch_eh_jit_info) {
    VexaMethodSignature* sig = vexa_method_signature_internal_slow(cfg->registered_method);
    stack_size = vexa_codegen_backend()->arg_stack_size(sig);
    // A method that passes no arguments on the stack needs no EH part for this reason, though an
    // epilog with unwind info can still ask for one below.
    if (stack_size)
      flags |= JIT_INFO_HAS_ARCH_EH_INFO;
  }
  if (cfg->has_unwind_info_for_epilog)
    flags |= JIT_INFO_HAS_ARCH_EH_INFO;
  if (cfg->thunk_area_size)
    flags |= JIT_INFO_HAS_THUNK_INFO;

  std::vector<StoredHole> holes = stored_holes(cfg);
  if (!holes.empty()) {
    flags |= JIT_INFO_HAS_TRY_BLOCK_HOLES;
    if (cfg->verbosity >= 4)
      vexaeg_g_print("Number of try block holes %d\n", (int)holes.size());
  }

  int num_clauses = header ? (int)header->num_clauses : 0;
  // Dead clauses get no slot: three clauses with one dead leave num_clauses at 2.
  for (int i = 0; cfg->dead_clauses && i < (int)header->num_clauses; ++i)
    num_clauses -= cfg->dead_clauses[i] ? 1 : 0;

  // The size and the vexa_jit_info_init call must be given the same flags and counts, or the
  // optional parts would not fit the memory reserved for them. A new optional part has to set its
  // flag above this line.
  size_t size = vexa_jit_info_size(flags, num_clauses, (int)holes.size());
  // Atomic because several threads can be compiling at once.
  __atomic_fetch_add(&vexa_jit_stats.try_holes_memory, (int32_t)holes.size() * 8, __ATOMIC_RELAXED);
  auto* ji = static_cast<VexaJitInfo*>(dynamic ? vexaeg_malloc0(size)
                                               : mini_alloc_jinfo(jit_mm_for(cfg->mem_manager), (int)size));
  vexa_jit_info_init(ji, cfg->registered_method, cfg->native_code, cfg->code_length, flags, num_clauses,
                     (int)holes.size());

  if (cfg->gshared)
    fill_generic_info(cfg, ji, method_to_compile);

  if (!holes.empty()) {
    VexaTryBlockHoleTableJitInfo* table = vexa_jit_info_get_try_block_hole_table_info(ji);
    uint32_t i = 0;
    for (const StoredHole& h : holes) {
      VexaTryBlockHoleJitInfo* out = &table->holes[i++];
      out->offset = (uint32_t)h.hole->start_offset;
      out->clause = (uint16_t)h.clause_index;
      out->length = (uint16_t)h.length;
      if (cfg->verbosity >= 4)
        vexaeg_g_print("\tTry block hole at eh clause %d offset %x length %x\n", h.clause_index, out->offset,
                       out->length);
    }
    vexa_assert_text(i == holes.size(), "i == num_holes");
  }
  if (flags & JIT_INFO_HAS_ARCH_EH_INFO)
    vexa_jit_info_get_arch_eh_info(ji)->stack_size = stack_size;
  if (flags & JIT_INFO_HAS_THUNK_INFO) {
    VexaThunkJitInfo* info = vexa_jit_info_get_thunk_info(ji);
    info->thunks_offset = (uint32_t)cfg->thunks_offset;
    info->thunks_size = (uint32_t)cfg->thunk_area_size;
  }

  // i walks the IL clauses and slot the record's. With clause 1 of three dead, clauses 0 and 2
  // fill slots 0 and 1, which keeps their order. The skip test must match the count above, or the
  // writes would run past the clauses reserved.
  int slot = 0;
  for (uint32_t i = 0; header && i < header->num_clauses; ++i) {
    if (cfg->dead_clauses && cfg->dead_clauses[i])
      continue;
    fill_clause(cfg, &header->clauses[i], &ji->clauses[slot++]);
  }
  if (cfg->verbosity >= 4) {
    for (int i = 0; i < num_clauses; ++i) {
      VexaJitExceptionInfo* ei = &ji->clauses[i];
      uint8_t* code = cfg->native_code;
      vexaeg_g_print("JitInfo EH clause %d flags %x try %tx-%tx handler %tx-%tx\n", i, ei->flags,
                     (uint8_t*)ei->try_start - code, (uint8_t*)ei->try_end - code, (uint8_t*)ei->handler_start - code,
                     (uint8_t*)ei->data.handler_end - code);
    }
  }
  fill_unwind_info(cfg, ji);
  return ji;
}
