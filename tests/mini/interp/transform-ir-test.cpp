// The transform's IR: frame offsets of arguments, IL locals and clause
// variables; the unoptimised evaluation-stack layout; the data-item table;
// block links; and the IR dump of instructions of every operand shape.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <vector>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/method.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/transform.h"
#include "support/test-types.h"

namespace {

// One static VexaType for each element type, so repeated calls return the same pointer and nothing
// has to be freed. The element type indexes the array and must be below 0x20.
VexaType* scalar(int element_type) {
  static VexaType types[0x20];
  types[element_type].type = static_cast<uint32_t>(element_type);
  return &types[element_type];
}

VexaType* type_of(const char* klass) { return m_class_get_byval_arg(test_types::find(klass)); }

// A transform context with no header, for building IR by hand. td is handed the addresses of
// method and imethod, so all three live and die together. The owner class decides how the offsets
// step types `this`.
struct Context {
  TransformContext td;
  VexaMethod method{};
  InterpMethod imethod{};
  explicit Context(VexaClass* owner = nullptr) {
    test_types::corlib();  // the well-known classes stack slots are typed with
    method.klass = owner;
    interp_transform_context_init(&td, &method, nullptr, &imethod);
  }
  ~Context() {
    interp_transform_context_free(&td);
    free(imethod.local_offsets);
    free(imethod.clause_data_offsets);
  }
};

// The parameter pointers sit in the same block, directly behind the signature, hence the added
// size. calloc leaves the fields not set here at zero, and the caller frees the result.
VexaMethodSignature* signature(bool hasthis, std::vector<VexaType*> params) {
  auto* sig = static_cast<VexaMethodSignature*>(calloc(1, sizeof(VexaMethodSignature) + params.size() * sizeof(VexaType*)));
  sig->hasthis = hasthis;
  sig->param_count = static_cast<uint16_t>(params.size());
  for (size_t i = 0; i < params.size(); i++) sig->params[i] = params[i];
  return sig;
}

// Small values still take a full 8 bytes, and each group starts on a multiple of 16. The reference
// `this` is at 0, the I1 at 8 and the 16-byte PlainPair at 16, ending at 32. The locals take 32,
// 40 and 48 and end at 56, rounded to 64, where the two clause variables begin.
TEST(TransformIr, ArgumentsLocalsAndClauseVariablesGetMethodWideOffsets) {
  Context c(test_types::find("T.Reference"));
  VexaMethodSignature* sig = signature(true, {scalar(VEXA_TYPE_I1), type_of("T.PlainPair")});
  VexaType* locals[] = {scalar(VEXA_TYPE_I4), type_of("T.S0"), scalar(VEXA_TYPE_R8)};
  VexaExceptionClause clauses[2] = {};
  VexaMethodHeader header{};
  header.num_locals = 3;
  header.locals = locals;
  header.num_clauses = 2;
  header.clauses = clauses;
  VexaError error;
  error_init(&error);
  ASSERT_TRUE(interp_method_compute_offsets(&c.td, &c.imethod, sig, &header, &error));
  std::vector<int> offsets;
  for (int v = 0; v < c.td.vars_size; v++) {
    offsets.push_back(c.td.vars[v].offset);
    EXPECT_TRUE(c.td.vars[v].flags & INTERP_LOCAL_FLAG_METHOD_WIDE);
  }
  // this, i1, PlainPair | int, S0, double | two clause variables
  EXPECT_EQ(offsets, (std::vector<int>{0, 8, 16, 32, 40, 48, 64, 72}));
  EXPECT_EQ(c.td.vars[0].vint_type, VINT_TYPE_O);
  EXPECT_EQ(c.td.il_locals_offset, 32);
  // The size includes the padding: the locals end at 56 but the area runs from 32 to 64.
  EXPECT_EQ(c.td.il_locals_size, 32);
  EXPECT_EQ(c.td.total_locals_size, 80);
  EXPECT_EQ(c.imethod.local_offsets[1], 40u);
  EXPECT_EQ(c.imethod.clause_data_offsets[1], 72u);
  // Variables are numbered in frame order: three arguments are 0 to 2, three locals 3 to 5, so the
  // second clause variable is 7.
  EXPECT_EQ(c.td.clause_vars[1], 7);
  free(sig);
}

// Only the address of the struct is passed, so the slot is 8 bytes although PlainPair itself has
// 16, and the total is rounded from 8 up to 16. The null header stands for a method without locals
// or clauses.
TEST(TransformIr, ValueTypeThisIsAManagedPointer) {
  Context c(test_types::find("T.PlainPair"));
  VexaMethodSignature* sig = signature(true, {});
  VexaError error;
  error_init(&error);
  ASSERT_TRUE(interp_method_compute_offsets(&c.td, &c.imethod, sig, nullptr, &error));
  EXPECT_EQ(c.td.vars[0].vint_type, VINT_TYPE_I8);
  EXPECT_EQ(c.td.vars[0].size, 8);
  EXPECT_EQ(c.td.total_locals_size, 16);
  free(sig);
}

// Each push starts where the one before it ended: the int takes 8 bytes, PlainPair 16, so the
// third value is at 24.
TEST(TransformIr, UnoptimisedStackSlotsFollowEachOther) {
  Context c;
  push_simple_type(&c.td, STACK_TYPE_I4);
  push_type(&c.td, STACK_TYPE_VT, test_types::find("T.PlainPair"));
  push_simple_type(&c.td, STACK_TYPE_I8);
  ASSERT_EQ(c.td.sp - c.td.stack, 3);
  EXPECT_EQ(c.td.stack[0].offset, 0);
  EXPECT_EQ(c.td.stack[1].offset, 8);
  EXPECT_EQ(c.td.stack[2].offset, 24);
  // The top ends at 32; 8 spare bytes are added and the sum 40 is rounded up to 48.
  EXPECT_EQ(c.td.max_stack_size, (24 + 8 + 23) & ~15);
  EXPECT_EQ(c.td.max_stack_height, 3);
  InterpIrVar& pair = c.td.vars[c.td.stack[1].var];
  EXPECT_EQ(pair.stack_offset, 8);
  EXPECT_EQ(pair.vint_type, VINT_TYPE_VT);
  EXPECT_TRUE(pair.flags & INTERP_LOCAL_FLAG_EXECUTION_STACK);
  EXPECT_EQ(c.td.vars[c.td.stack[0].var].type, m_class_get_byval_arg(vexa_defaults.int32_class));

  // With the optimised flag a push assigns no offset, so -1 marks the slot as not placed yet and
  // the stack size does not grow.
  Context optimised;
  optimised.td.flags |= TD_FLAG_OPTIMIZED;
  push_simple_type(&optimised.td, STACK_TYPE_R8);
  EXPECT_EQ(optimised.td.stack[0].offset, -1);
  EXPECT_EQ(optimised.td.max_stack_size, 0);
}

// The index is the item's position in order of first use. Asking again for a known pointer returns
// the old index and adds nothing.
TEST(TransformIr, DataItemsAreStoredOnce) {
  Context c;
  int items[40];
  for (int i = 0; i < 40; i++) EXPECT_EQ(get_data_item_index(&c.td, &items[i]), i);
  EXPECT_EQ(get_data_item_index(&c.td, &items[17]), 17);
  EXPECT_EQ(c.td.n_data_items, 40);

  // The index of an unoptimised method's record is also noted in imethod_items, once however often
  // it is asked for. The optimised record is not noted. The list holds indexes cast to pointers,
  // not the records.
  InterpMethod unoptimised{}, optimised{};
  optimised.optimized = 1;
  int a = get_data_item_index_imethod(&c.td, &unoptimised);
  get_data_item_index_imethod(&c.td, &unoptimised);
  get_data_item_index_imethod(&c.td, &optimised);
  ASSERT_EQ(vexaeg_g_slist_length(c.td.imethod_items), 1u);
  EXPECT_EQ(static_cast<int>(reinterpret_cast<intptr_t>(c.td.imethod_items->data)), a);
}

// b0 is linked to b1 twice, yet the text shows the link once. A link is entered on both sides, as
// OUT of the source and IN of the target.
TEST(TransformIr, BlockLinksAndTheirText) {
  Context c;
  InterpIrBlock* b0 = interp_alloc_bb(&c.td);
  InterpIrBlock* b1 = interp_alloc_bb(&c.td);
  InterpIrBlock* b2 = interp_alloc_bb(&c.td);
  interp_link_bblocks(&c.td, b0, b1);
  interp_link_bblocks(&c.td, b0, b2);
  interp_link_bblocks(&c.td, b0, b1);
  interp_link_bblocks(&c.td, b1, b2);
  EXPECT_EQ(vint::get_interp_bb_links(b0), "IN (nil), OUT (1 2)");
  EXPECT_EQ(vint::get_interp_bb_links(b2), "IN (0 1), OUT (nil)");
  EXPECT_EQ(vint::get_interp_bb_links(b1), "IN (0), OUT (2)");
}

// Setting target_bb does not link blocks, so BB0 shows no links although it branches to BB1. BB1
// is not listed, as it is never chained to the entry block through next_bb.
TEST(TransformIr, InstructionDump) {
  Context c;
  c.td.cbb = c.td.entry_bb = interp_alloc_bb(&c.td);
  InterpIrBlock* target = interp_alloc_bb(&c.td);
  c.td.current_il_offset = 0x12;

  InterpIrInst* add = interp_add_ins(&c.td, VINT_ADD_I4);
  add->dreg = 5;
  add->sregs[0] = 3;
  add->sregs[1] = 4;
  InterpIrInst* branch = interp_add_ins(&c.td, VINT_BLT_I4);
  branch->sregs[0] = 5;
  branch->sregs[1] = 2;
  branch->info.target_bb = target;
  InterpIrInst* address = interp_add_ins(&c.td, VINT_LDLOCA_S);
  address->dreg = 6;
  // The source here is the variable whose address is taken, not a value read, so the dump shows
  // nil as the source and prints 1 as an operand.
  address->sregs[0] = 1;
  // A switch varies in length: opcode, source, two units for the case count and two for each of
  // the two targets make 8.
  InterpIrInst* sw = interp_add_ins_explicit(&c.td, VINT_SWITCH, 4 + 2 * 2);
  sw->sregs[0] = 5;
  vint_write32(sw->data, 2);
  auto** table = static_cast<InterpIrBlock**>(interp_alloc0(&c.td, 2 * sizeof(InterpIrBlock*)));
  table[0] = target;
  table[1] = c.td.entry_bb;
  sw->info.target_bb_table = table;
  InterpIrInst* call = interp_add_ins(&c.td, VINT_CALLI);
  call->dreg = 9;
  call->sregs[0] = VINT_CALL_ARGS_SREG;
  auto* info = static_cast<InterpCallInfo*>(interp_alloc0(&c.td, sizeof(InterpCallInfo)));
  // The dump follows this list up to the -1, which ends it and is not printed.
  int args[] = {7, 8, -1};
  info->call_args = args;
  call->info.call_info = info;
  // An instruction takes its IL offset from the context when it is added, so only the one below
  // gets -1, printed as ffffffff.
  c.td.current_il_offset = -1;
  InterpIrInst* constant = interp_add_ins(&c.td, VINT_LDC_I4_S);
  constant->dreg = 2;
  // The data unit is unsigned, so -7 is stored as 0xFFF9; the dump has to read it back as signed.
  constant->data[0] = static_cast<uint16_t>(-7);

  EXPECT_EQ(vint::dump_interp_bblocks(&c.td),
            "BB0: IN (nil), OUT (nil)\n"
            "IL_0012: add.i4         [5 <- 3 4],\n"
            "IL_0012: blt.i4         [nil <- 5 2], BB1\n"
            "IL_0012: ldloca.s       [6 <- nil], 1\n"
            "IL_0012: switch         [nil <- 5],(BB1, BB0)\n"
            "IL_0012: calli          [9 <- c: 7 8],\n"
            "IL_ffffffff: ldc.i4.s       [2 <- nil], -7\n");
}

}  // namespace
