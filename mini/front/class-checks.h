// Exact class checks on a class held in a register: the object's class
// against the class an instruction names, raising InvalidCastException on a
// mismatch. Typed references (`refanyval`) check their class so.
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Throws unless `klass_reg` holds exactly `klass`; `klass_inst` holds the
// class to compare with (null: a class constant is made). Answers the
// exception check.
VexaInst* mini_emit_class_check_inst(VexaCompile* cfg, int klass_reg, VexaClass* klass, VexaInst* klass_inst);
void mini_emit_class_check(VexaCompile* cfg, int klass_reg, VexaClass* klass);

#ifdef __cplusplus
}
#endif
