// Test and trace tooling over the IR: annotations that name constants, a
// canonical text dump, its parser, and the IR verifier.
//
// Dump format, one block per header line, blocks in chain order:
//   var V<i> R<vreg> <type> <home> [H<base>+<offset> | H<reg>] [flags=0x..]
//   BB<n>: in(BB.. ..) out(BB.. ..) [flags=0x..] [region=0x..]
//     [<dest> <- ]<opcode> <sources> [data]
// Vregs print as R<n>, renumbered by first appearance from 16; machine
// registers (0..15) as H<n>. A memory operand prints as [<base>+<offset>]
// (the base of a store is its destination). Data: branch targets BB<n>,
// jump tables [BB<n> ...], constants (or their annotation in brackets),
// imm=<n>, V<i> for a variable, the exception name of a conditional throw,
// arg=H<r>:R<v> / farg=H<r>:R<v> for a call's argument registers.
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Names instruction `ins` by `text` in dumps (kept only while the unit keeps
// annotations: cfg->ir_annotations is not null).
void vexa_ir_annotate(VexaCompile* cfg, VexaInst* ins, const char* text);
void vexa_ir_annotate_patch(VexaCompile* cfg, VexaInst* ins, int patch_type, const void* target);

// The canonical text of the unit; the caller frees it with vexaeg_g_free.
char* vexa_ir_dump(VexaCompile* cfg);

// Resolves the class name of a `vt:`/`class:` type token in parsed text.
typedef VexaClass* (*VexaIrClassResolver)(const char* name);

// Builds blocks, variables and instructions from dump text into a unit that
// has a pool and nothing else. Returns null on success, else a newly
// allocated message naming the line.
char* vexa_ir_parse(VexaCompile* cfg, const char* text, VexaIrClassResolver resolver);

enum { VEXA_IR_VERIFY_BEFORE_SPILL = 1 };
// Null when the IR keeps its invariants, else a newly allocated message.
char* vexa_ir_verify(VexaCompile* cfg, int flags);

#ifdef __cplusplus
}
#endif
