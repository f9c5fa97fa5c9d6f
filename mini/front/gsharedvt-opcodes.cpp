// The opcodes a gsharedvt compile translates. Values whose size varies with
// the instantiation live in the gsharedvt locals area or arrive by address,
// and only the opcodes below know how to move them (copies and zeroing by the
// size the instantiation gives). Any other opcode abandons the gsharedvt
// compile: the driver then compiles the instantiation on its own, so a method
// runs the same whichever way it was compiled.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/front/front-internal.h"
#include "mini/front/generic-context.h"
#include "mini/ir/ir-services.h"

namespace {

bool in(int op, int first, int last) { return op >= first && op <= last; }

// Conversions apply to values of fixed size only (a value of variable size
// is no operand of theirs, which the translator refuses as invalid IL).
bool conversion(int op) {
  return in(op, CEE_CONV_I1, CEE_CONV_U8) || op == CEE_CONV_R_UN || in(op, CEE_CONV_OVF_I1_UN, CEE_CONV_OVF_U_UN) ||
         in(op, CEE_CONV_OVF_I1, CEE_CONV_OVF_U8) || in(op, CEE_CONV_U2, CEE_CONV_OVF_U) || op == CEE_CONV_U;
}

// ldind and stind move values of the fixed type the opcode names, whatever
// the address points into (a local or argument of T's size included).
bool indirect(int op) {
  return in(op, CEE_LDIND_I1, CEE_LDIND_REF) || in(op, CEE_STIND_REF, CEE_STIND_R8) || op == CEE_STIND_I;
}

// Loads and stores of arguments and locals, constants, stack shuffles,
// returns, branches, arithmetic and conversions on values of fixed size,
// `initobj`, calls, `calli` and `newobj` of reference classes (a callee
// that takes or returns such values through a stub of the instantiation
// that converts between the conventions), and
// `newobj` of value types over the instantiation (built in the locals area). Fields
// (offsets in a class over the instantiation from its information), array
// elements (the element size likewise), object loads, stores and copies and
// `sizeof` move values of variable size by the instantiation's size. `box`,
// `unbox` and `unbox.any` branch on the instantiation's box kind. A
// `constrained.` call on T goes through the instantiation's constrained-call
// record; `ldftn` takes the method (or, after `constrained.`, the static
// member's implementation) from the context. `castclass` and `isinst` of a
// class over the instantiation test against its class and a cast cache of
// its own, both from the context. String literals and the
// exception opcodes (`throw`, `rethrow`, `leave`, `endfinally`, `endfilter`)
// do not depend on the instantiation.
bool exception_flow(int op) {
  return op == CEE_THROW || op == CEE_RETHROW || op == CEE_LEAVE || op == CEE_LEAVE_S || op == CEE_ENDFINALLY ||
         op == CEE_ENDFILTER;
}

bool translated(int op) {
  return in(op, CEE_NOP, CEE_STLOC_3) || in(op, CEE_LDARG_S, CEE_STLOC_S) || in(op, CEE_LDNULL, CEE_LDC_R8) ||
         op == CEE_DUP || op == CEE_POP || op == CEE_RET || in(op, CEE_BR_S, CEE_BLT_UN) ||
         in(op, CEE_ADD, CEE_NOT) || in(op, CEE_CEQ, CEE_CLT_UN) || in(op, CEE_LDARG, CEE_STLOC) ||
         op == CEE_INITOBJ || op == CEE_CALL || op == CEE_CALLVIRT || op == CEE_CALLI || op == CEE_NEWOBJ ||
         conversion(op) || in(op, CEE_LDFLD, CEE_STOBJ) ||
         op == CEE_LDOBJ || op == CEE_CPOBJ || in(op, CEE_NEWARR, CEE_STELEM_REF) || op == CEE_LDELEM ||
         op == CEE_STELEM || op == CEE_SIZEOF || op == CEE_BOX || op == CEE_UNBOX || op == CEE_UNBOX_ANY ||
         op == CEE_CONSTRAINED || op == CEE_LDFTN || op == CEE_CASTCLASS || op == CEE_ISINST || indirect(op) ||
         op == CEE_LDSTR || exception_flow(op);
}

const char* name_part(VexaMethod* m, int part) {
  const char* text = part == 0 ? m->klass->name_space : part == 1 ? m->klass->name : m->name;
  return text ? text : "";
}

}  // namespace

extern "C" void gsharedvt_failure(VexaCompile* cfg, int opcode, const char* file, int line) {
  VexaMethod* m = cfg->current_method ? cfg->current_method : cfg->method;
  const char* base = strrchr(file, '/');
  file = base ? base + 1 : file;
  VexaMethodSignature* sig = vexa_method_signature(m);
  char* text = vexaeg_g_strdup_printf("gsharedvt failed for method %s.%s.%s/%d opcode %s %s:%d", name_part(m, 0),
                                      name_part(m, 1), name_part(m, 2), sig ? sig->param_count : 0,
                                      vexa_opcode_name(opcode), file, line);
  vexaeg_g_free(cfg->exception_message);
  cfg->exception_message = text;
  if (cfg->verbosity >= 2)
    vexaeg_g_print("%s\n", text);
  cfg->exception_type = VEXA_EXCEPTION_GENERIC_SHARING_FAILED;
}

namespace vexa_front {

bool gsharedvt_opcode_gate(State& s) {
  if (!s.cfg->gsharedvt || translated(s.cil_op))
    return true;
  gsharedvt_failure(s.cfg, s.cil_op, __FILE__, __LINE__);
  s.failed = true;
  return false;
}

}  // namespace vexa_front
