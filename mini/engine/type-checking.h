// The expansion of the `castclass` and `isinst` IR instructions into class,
// interface and array tests.
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Replaces every `castclass` and `isinst` of the unit by explicit IR: a null
// test, the object's vtable and class, then a hierarchy, sealed-class,
// interface-bitmap or array test, or a call of a cached cast wrapper.
void vexa_decompose_typechecks(VexaCompile* cfg);

// Whether casts to `klass` must take variance into account: a covariant or
// contravariant parameter of the generic instance (or, with a non-zero
// `context_used`, of the generic definition) has a reference-type argument.
bool mini_class_has_reference_variant_generic_argument(VexaCompile* cfg, VexaClass* klass, int context_used);

// The inline tests the expansion is made of. Each appends to `cfg->cbb`; a
// conditional branch ends the block and the code goes on in a new
// fall-through block. A missing false or true block makes the failing test
// throw InvalidCastException instead of branching.

// Compares the class in `klass_reg` with `klass` and branches with `branch_op` to `target`.
void mini_emit_class_check_branch(VexaCompile* cfg, int klass_reg, VexaClass* klass, int branch_op,
                                  VexaBasicBlock* target);
// Hierarchy test: branches to `true_target` when the class in `klass_reg`
// derives from `klass` (compared with `klass_inst`'s value when given), to
// `false_target` when it is too shallow; a mismatch falls through.
void mini_emit_isninst_cast_inst(VexaCompile* cfg, int klass_reg, VexaClass* klass, VexaInst* klass_inst,
                                 VexaBasicBlock* false_target, VexaBasicBlock* true_target);
// Class or array cast of the object in `obj_reg` (-1: none, no bounds test)
// whose class is in `klass_reg`; throws on failure. Early decisions of the
// element tests branch to `success`.
void mini_emit_castclass_inst(VexaCompile* cfg, int obj_reg, int klass_reg, VexaClass* klass, VexaInst* klass_inst,
                              VexaBasicBlock* success);
// Interface tests on a vtable and on a class.
void mini_emit_iface_cast(VexaCompile* cfg, int vtable_reg, VexaClass* klass, VexaBasicBlock* false_target,
                          VexaBasicBlock* true_target);
void mini_emit_iface_class_cast(VexaCompile* cfg, int klass_reg, VexaClass* klass, VexaBasicBlock* false_target,
                                VexaBasicBlock* true_target);
// Branches to `false_target` (or throws) when the largest interface id in
// `max_iid_reg` is below `klass`'s id.
void mini_emit_max_iid_check(VexaCompile* cfg, int max_iid_reg, VexaClass* klass, VexaBasicBlock* false_target);
// `intf_bit_reg` = `klass`'s bit of the interface bitmap whose pointer is at
// [`base_reg` + `offset`] (non-zero when implemented).
void mini_emit_interface_bitmap_check(VexaCompile* cfg, int intf_bit_reg, int base_reg, int offset,
                                      VexaClass* klass);

#ifdef __cplusplus
}
#endif
