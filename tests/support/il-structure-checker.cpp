// The IL structural checker: one pass decodes every instruction through the
// opcode table, a worklist then walks the control flow from the entry and
// every handler with the evaluation-stack depth, comparing depths where
// paths meet. Stack effects come from the table below by opcode; calls take
// theirs from the signature behind the data token, the runtime's icalls from
// the ids the wrappers call.
#include "il-structure-checker.h"

#include <string.h>

#include <map>
#include <mutex>
#include <vector>

#include "eglib/glib.h"
#include "metadata/image/opcodes.h"
#include "metadata/marshal/method-builder.h"
#include "metadata/types/method.h"

namespace il_check {
namespace {

// A wrapper's code is first cut into instructions with an index by offset, then each instruction's
// operands and handler placement are checked, and last the control flow is walked with a stack
// depth per instruction. The steps depend on that order: the walk fetches signatures through
// tokens that the operand check has already bounded. Each step returns an empty string or the
// first problem found. check_method runs them on one method, while the installed builder callback
// runs check_method on the methods it creates and collects the problems for the test to read.
struct Insn {
  uint32_t offset;
  uint32_t size;
  int op;
  const uint8_t* operand;
};

// Labels use the same four-digit hex form as the golden text, so a problem can be found in a
// rendered wrapper. The longest label, with eight hex digits, takes 14 bytes with its terminator
// and fits the buffer.
std::string at(uint32_t offset, const std::string& what) {
  char buf[16];
  snprintf(buf, sizeof buf, "IL_%04x: ", offset);
  return buf + what;
}

// Operands sit at arbitrary byte offsets in the code, so they are copied out rather than read
// through a cast pointer.
int32_t read_i32(const uint8_t* p) {
  int32_t v;
  memcpy(&v, p, 4);
  return v;
}

uint16_t read_u16(const uint8_t* p) {
  uint16_t v;
  memcpy(&v, p, 2);
  return v;
}

// Pops and pushes of a call through a signature (with `this` unless newobj).
void call_effect(VexaMethodSignature* sig, bool newobj, bool indirect, int* pop, int* push) {
  *pop = sig->param_count + ((sig->hasthis && !newobj) ? 1 : 0) + (indirect ? 1 : 0);
  *push = newobj || sig->ret->type != VEXA_TYPE_VOID ? 1 : 0;
}

// State for checking one method. check_method fills the first four fields, and decode() fills
// insns and index, which the other steps read.
struct Checker {
  VexaMethod* method;
  VexaMethodHeader* header;
  VexaMethodSignature* sig;
  uint32_t data_count;
  std::vector<Insn> insns;
  std::map<uint32_t, size_t> index;  // offset -> instruction

  std::string decode() {
    const uint8_t* code = header->code;
    const uint8_t* end = code + header->code_size;
    const uint8_t* ip = code;
    while (ip < end) {
      const uint8_t* p = ip;
      int op = vexa_opcode_value(&p, end);
      int size = vexa_opcode_size(ip, end);
      uint32_t offset = (uint32_t)(ip - code);
      // Rejecting an instruction that runs past the end here is what lets the later steps read its
      // operand without a bounds check of their own.
      if (op < 0 || size <= 0 || ip + size > end) return at(offset, "truncated or unknown instruction");
      const char* name = vexa_opcode_name(op);
      // The opcode table has named entries for unassigned encodings, so a successful lookup alone
      // does not prove that the opcode exists.
      if (!strncmp(name, "unused", 6)) return at(offset, std::string("unknown opcode ") + name);
      // Taken before the push, so the size is the position the new instruction is about to get.
      index[offset] = insns.size();
      insns.push_back({offset, (uint32_t)size, op, p + 1});
      ip += size;
    }
    return {};
  }

  // Checks the numbers inside an operand against what the method has: data tokens, locals and
  // arguments. It looks at instructions in decode order, so unreachable code is covered as well.
  std::string check_operands(const Insn& in) {
    int arg = vexa_opcodes[in.op].argument;
    // `this` counts as argument 0. An instance method with two parameters has nargs 3 and accepts
    // arguments 0 to 2.
    uint32_t nargs = sig->param_count + (sig->hasthis ? 1 : 0);
    bool token = arg == VexaInlineType || arg == VexaInlineField || arg == VexaInlineMethod || arg == VexaInlineTok ||
                 arg == VexaInlineString || arg == VexaInlineSig || vexa_opcode_operand_is_wrapper_token(in.op);
    if (token) {
      uint32_t t = (uint32_t)read_i32(in.operand);
      // Tokens start at 1 because slot 0 of the data array holds the count. With data_count 3,
      // tokens 1, 2 and 3 pass while 0 and 4 fail.
      if (t < 1 || t > data_count) return at(in.offset, "data token " + std::to_string(t) + " out of range");
    }
    // Stays 0 for an instruction without a variable operand. That value goes unused unless one of
    // the flags below is set.
    uint32_t var = arg == VexaShortInlineVar ? in.operand[0] : arg == VexaInlineVar ? read_u16(in.operand) : 0;
    int op = in.op;
    bool local = op == CEE_LDLOC_S || op == CEE_LDLOCA_S || op == CEE_STLOC_S || op == CEE_LDLOC || op == CEE_LDLOCA ||
                 op == CEE_STLOC;
    bool argument = op == CEE_LDARG_S || op == CEE_LDARGA_S || op == CEE_STARG_S || op == CEE_LDARG ||
                    op == CEE_LDARGA || op == CEE_STARG;
    // The short forms carry the index in the opcode itself: CEE_LDLOC_2 - CEE_LDLOC_0 gives local
    // 2. This and the two lines below need each group of four opcodes to be numbered
    // consecutively.
    if (op >= CEE_LDLOC_0 && op <= CEE_LDLOC_3) local = true, var = (uint32_t)(op - CEE_LDLOC_0);
    if (op >= CEE_STLOC_0 && op <= CEE_STLOC_3) local = true, var = (uint32_t)(op - CEE_STLOC_0);
    if (op >= CEE_LDARG_0 && op <= CEE_LDARG_3) argument = true, var = (uint32_t)(op - CEE_LDARG_0);
    if (local && var >= header->num_locals) return at(in.offset, "local " + std::to_string(var) + " out of range");
    if (argument && var >= nargs) return at(in.offset, "argument " + std::to_string(var) + " out of range");
    return {};
  }

  // Stack effect of one instruction; false when the checker has no rule.
  bool effect(const Insn& in, int* pop, int* push, std::string* err) {
    int op = in.op;
    *pop = 0;
    *push = 0;
    // Always returns true, so a case can store its effect and report success in one statement.
    auto set = [&](int a, int b) { *pop = a, *push = b; return true; };
    // Reads the operand as a data token, so it may be used only in cases whose operand is one.
    auto data = [&]() { return vexa_method_get_wrapper_data(method, (uint32_t)read_i32(in.operand)); };
    switch (op) {
      case CEE_NOP: case CEE_BREAK: case CEE_BR: case CEE_BR_S: case CEE_LEAVE: case CEE_LEAVE_S:
      case CEE_ENDFINALLY: case CEE_VEXA_NOT_TAKEN: case CEE_NO: case CEE_VOLATILE: case CEE_UNALIGNED:
      // The prefixes count as instructions of their own with no effect. Leave is listed here too,
      // although it empties the stack, because walk() does that itself.
      case CEE_TAIL: case CEE_READONLY: case CEE_CONSTRAINED: return set(0, 0);
      case CEE_LDARG_0: case CEE_LDARG_1: case CEE_LDARG_2: case CEE_LDARG_3: case CEE_LDLOC_0: case CEE_LDLOC_1:
      case CEE_LDLOC_2: case CEE_LDLOC_3: case CEE_LDARG_S: case CEE_LDARGA_S: case CEE_LDLOC_S: case CEE_LDLOCA_S:
      case CEE_LDARG: case CEE_LDARGA: case CEE_LDLOC: case CEE_LDLOCA: case CEE_LDNULL: case CEE_LDC_I4_M1:
      case CEE_LDC_I4_0: case CEE_LDC_I4_1: case CEE_LDC_I4_2: case CEE_LDC_I4_3: case CEE_LDC_I4_4: case CEE_LDC_I4_5:
      case CEE_LDC_I4_6: case CEE_LDC_I4_7: case CEE_LDC_I4_8: case CEE_LDC_I4_S: case CEE_LDC_I4: case CEE_LDC_I8:
      case CEE_LDC_R4: case CEE_LDC_R8: case CEE_LDSTR: case CEE_LDSFLD: case CEE_LDSFLDA: case CEE_LDTOKEN:
      case CEE_LDFTN: case CEE_VEXA_LDPTR: case CEE_VEXA_CLASSCONST: case CEE_VEXA_METHODCONST: case CEE_VEXA_LDDOMAIN:
      case CEE_VEXA_GET_SP: case CEE_VEXA_ICALL_ADDR: case CEE_VEXA_JIT_ICALL_ADDR: case CEE_VEXA_LDPTR_INT_REQ_FLAG:
      case CEE_VEXA_TLS: case CEE_VEXA_LDPTR_NURSERY_START: case CEE_VEXA_LDPTR_NURSERY_BITS:
      case CEE_VEXA_LDPTR_CARD_TABLE: case CEE_VEXA_LDPTR_PROFILER_ALLOCATION_COUNT: case CEE_VEXA_PINVOKE_ADDR_CACHE:
        return set(0, 1);
      case CEE_VEXA_SAVE_LAST_ERROR: return set(0, 0);
      case CEE_VEXA_REMAP_OVF_EXC: return set(0, 0);
      case CEE_VEXA_ATOMIC_STORE_I4: return set(2, 0);
      case CEE_CPBLK: case CEE_INITBLK: return set(3, 0);
      // Unlike CEE_NEWOBJ below, this pops no constructor arguments.
      case CEE_VEXA_NEWOBJ: return set(0, 1);
      case CEE_STLOC_0: case CEE_STLOC_1: case CEE_STLOC_2: case CEE_STLOC_3: case CEE_STLOC_S: case CEE_STLOC:
      case CEE_STARG_S: case CEE_STARG: case CEE_POP: case CEE_STSFLD: case CEE_BRFALSE: case CEE_BRFALSE_S:
      case CEE_BRTRUE: case CEE_BRTRUE_S: case CEE_SWITCH: case CEE_INITOBJ: return set(1, 0);
      case CEE_DUP: return set(1, 2);
      case CEE_BEQ: case CEE_BEQ_S: case CEE_BGE: case CEE_BGE_S: case CEE_BGT: case CEE_BGT_S: case CEE_BLE:
      case CEE_BLE_S: case CEE_BLT: case CEE_BLT_S: case CEE_BNE_UN: case CEE_BNE_UN_S: case CEE_BGE_UN:
      case CEE_BGE_UN_S: case CEE_BGT_UN: case CEE_BGT_UN_S: case CEE_BLE_UN: case CEE_BLE_UN_S: case CEE_BLT_UN:
      case CEE_BLT_UN_S: case CEE_STFLD: case CEE_STOBJ: return set(2, 0);
      case CEE_STIND_REF: case CEE_STIND_I1: case CEE_STIND_I2: case CEE_STIND_I4: case CEE_STIND_I8:
      case CEE_STIND_R4: case CEE_STIND_R8: case CEE_STIND_I: return set(2, 0);
      case CEE_STELEM_I: case CEE_STELEM_I1: case CEE_STELEM_I2: case CEE_STELEM_I4: case CEE_STELEM_I8:
      case CEE_STELEM_R4: case CEE_STELEM_R8: case CEE_STELEM_REF: case CEE_STELEM: return set(3, 0);
      case CEE_ADD: case CEE_SUB: case CEE_MUL: case CEE_DIV: case CEE_DIV_UN: case CEE_REM: case CEE_REM_UN:
      case CEE_AND: case CEE_OR: case CEE_XOR: case CEE_SHL: case CEE_SHR: case CEE_SHR_UN: case CEE_CEQ: case CEE_CGT:
      case CEE_CGT_UN: case CEE_CLT: case CEE_CLT_UN: case CEE_LDELEMA: case CEE_LDELEM_I1: case CEE_LDELEM_U1:
      case CEE_LDELEM_I2: case CEE_LDELEM_U2: case CEE_LDELEM_I4: case CEE_LDELEM_U4: case CEE_LDELEM_I8:
      case CEE_LDELEM_I: case CEE_LDELEM_R4: case CEE_LDELEM_R8: case CEE_LDELEM_REF: case CEE_LDELEM:
      case CEE_ADD_OVF: case CEE_ADD_OVF_UN: case CEE_MUL_OVF: case CEE_MUL_OVF_UN: case CEE_SUB_OVF:
      case CEE_SUB_OVF_UN: return set(2, 1);
      case CEE_NEG: case CEE_NOT: case CEE_CONV_I1: case CEE_CONV_I2: case CEE_CONV_I4: case CEE_CONV_I8:
      case CEE_CONV_R4: case CEE_CONV_R8: case CEE_CONV_U4: case CEE_CONV_U8: case CEE_CONV_U2: case CEE_CONV_U1:
      case CEE_CONV_I: case CEE_CONV_U: case CEE_CONV_R_UN: case CEE_LDIND_I1: case CEE_LDIND_U1: case CEE_LDIND_I2:
      case CEE_LDIND_U2: case CEE_LDIND_I4: case CEE_LDIND_U4: case CEE_LDIND_I8: case CEE_LDIND_I: case CEE_LDIND_R4:
      case CEE_LDIND_R8: case CEE_LDIND_REF: case CEE_LDFLD: case CEE_LDFLDA: case CEE_LDOBJ: case CEE_BOX:
      case CEE_UNBOX: case CEE_UNBOX_ANY: case CEE_CASTCLASS: case CEE_ISINST: case CEE_LDLEN: case CEE_LOCALLOC:
      case CEE_NEWARR: case CEE_LDVIRTFTN: case CEE_VEXA_OBJADDR: case CEE_CKFINITE: case CEE_VEXA_LDNATIVEOBJ:
      case CEE_VEXA_VTADDR:
        return set(1, 1);
      case CEE_THROW: case CEE_ENDFILTER: return set(1, 0);
      case CEE_RETHROW: return set(0, 0);
      case CEE_VEXA_RETHROW: return set(1, 0);
      // Pops just the return value. Anything left below it is caught by walk(), which wants depth
      // 0 after a ret.
      case CEE_RET: return set(sig->ret->type == VEXA_TYPE_VOID ? 0 : 1, 0);
      // The effect depends on the callee. For two parameters, an instance call to a void method
      // pops 3 and pushes 0, while newobj on a constructor pops 2 and pushes 1, because the new
      // object is a result and not an argument.
      case CEE_CALL: case CEE_CALLVIRT: case CEE_NEWOBJ: {
        auto* callee = static_cast<VexaMethod*>(data());
        VexaError error;
        VexaMethodSignature* csig = callee ? vexa_method_signature_checked(callee, &error) : nullptr;
        if (!csig) return *err = at(in.offset, "call without a signature"), false;
        call_effect(csig, op == CEE_NEWOBJ, false, pop, push);
        // A String constructor called directly answers the new string.
        if (op == CEE_CALL && vexa_method_has_bit(callee, VEXA_METHOD_STRING_CTOR)) *push = 1;
        return true;
      }
      // The function pointer lies on the stack as well, so a static signature with two parameters
      // and an int result pops 3 and pushes 1.
      case CEE_CALLI: {
        auto* csig = static_cast<VexaMethodSignature*>(data());
        if (!csig) return *err = at(in.offset, "calli without a signature"), false;
        call_effect(csig, false, true, pop, push);
        return true;
      }
      case CEE_VEXA_CALLI_EXTRA_ARG: {
        // A calli that also pops the extra argument below the function pointer.
        auto* csig = static_cast<VexaMethodSignature*>(data());
        if (!csig) return *err = at(in.offset, "calli without a signature"), false;
        call_effect(csig, false, true, pop, push);
        *pop += 1;
        return true;
      }
      case CEE_VEXA_LD_DELEGATE_METHOD_PTR: return set(1, 1);
      case CEE_VEXA_DYN_CALL: return set(2, 0);  // (argument buffer, target code)
      case CEE_VEXA_ICALL: {
        // The internal calls the wrappers of this system call, by id.
        switch (read_i32(in.operand)) {
          case 158: return set(2, 1);  // vexa_gc_alloc_obj (vtable, size)
          case 159:                    // vexa_gc_alloc_string (vtable, size, length)
          case 160: return set(3, 1);  // vexa_gc_alloc_vector (vtable, size, length)
          case 224: return set(1, 0);  // vexa_profiler_raise_gc_allocation (obj)
          case 288: return set(2, 1);  // ves_icall_array_new_specific (vtable, length)
          case 295:                    // ves_icall_object_new_specific (vtable)
          case 297: return set(1, 1);  // ves_icall_string_alloc (length)
          case 143:                    // vexa_delegate_begin_invoke (delegate, params)
          case 144:                    // vexa_delegate_end_invoke (delegate, params)
          case 165: return set(2, 1);  // vexa_get_addr_compiled_method (receiver, delegate)
          case 201: return set(3, 1);  // vexa_marshal_isinst_with_cache (obj, klass, cache)
          case 220: return set(2, 1);  // vexa_object_isinst_icall (obj, klass)
          case 255:                    // vexa_thread_force_interruption_checkpoint_noraise ()
          case 257: return set(0, 1);  // vexa_thread_interruption_checkpoint ()
          case 260: return set(1, 1);  // vexa_threads_enter_gc_safe_region_unbalanced (sp)
          case 262: return set(2, 0);  // vexa_threads_exit_gc_safe_region_unbalanced (cookie, sp)
          case 258: return set(2, 1);  // vexa_threads_attach_coop (domain, cookie slot)
          case 259: return set(2, 0);  // vexa_threads_detach_coop (unused, cookie slot)
          case 163: return set(1, 1);  // vexa_gchandle_get_target_internal (handle)
          // The structure conversions: one value converted to another, a
          // native block freed, by-value strings and arrays copied in place.
          case 72: case 73: case 145: case 212: case 213: case 234: case 235: case 236: case 240: case 243:
          case 247: case 249: case 292: case 298: return set(1, 1);
          case 87: case 154: case 197: return set(1, 0);  // vexaeg_g_free, vexa_free_bstr, vexa_marshal_free (ptr)
          case 300: return set(1, 1);  // vexa_marshal_lookup_pinvoke (method)
          case 200: return set(1, 1);  // vexa_marshal_get_type_object (klass)
          case 241: return set(2, 1);  // vexa_string_new_len_wrapper (text, length)
          case 125: case 251: case 253: case 289:
            return set(1, 1);  // array to its elements; native text to a new builder; a native block
          case 155: case 250: case 252: case 254: return set(2, 0);  // (array or builder or class, native)
          case 157:                   // vexa_ftnptr_to_delegate (klass, ptr)
          case 238:                   // vexa_string_from_byvalstr (ptr, length)
          case 239: return set(2, 1);  // vexa_string_from_byvalwstr (ptr, length)
          case 124: case 128: case 245: case 246: return set(3, 0);  // (destination, source, length)
          case 194: return set(3, 1);  // vexa_marshal_asany (obj, encoding, attrs)
          case 199: return set(4, 0);  // vexa_marshal_free_asany (obj, native, encoding, attrs)
          // An id without a rule is reported instead of taken as neutral, so a wrapper that calls
          // a new icall needs an entry here first.
          default: return *err = at(in.offset, "no stack rule for icall " + std::to_string(read_i32(in.operand))), false;
        }
      }
      // Opcodes without a case leave the switch and end in the error below, so a gap in the table
      // shows up as a problem and not as a wrong depth.
      default: break;
    }
    *err = at(in.offset, std::string("no stack rule for ") + vexa_opcode_name(op));
    return false;
  }

  // Branch targets of an instruction (none for the others).
  std::vector<int64_t> targets(const Insn& in) {
    int arg = vexa_opcodes[in.op].argument;
    // Displacements count from the end of the instruction. A two-byte br.s at 0x10 with
    // displacement -6 goes to 0x12 - 6 = 0x0c. Signed 64-bit arithmetic keeps a target before the
    // start of the code negative, so that walk() can reject it.
    int64_t next = in.offset + in.size;
    if (arg == VexaInlineBrTarget) return {next + read_i32(in.operand)};
    if (arg == VexaShortInlineBrTarget) return {next + (int8_t)in.operand[0]};
    if (arg == VexaInlineSwitch) {
      std::vector<int64_t> t;
      uint32_t n = (uint32_t)read_i32(in.operand);
      // The operand is a count followed by that many 4-byte displacements, and all of them are
      // relative to the end of the whole table. With n = 2 at offset 0, the instruction takes 1 +
      // 4 + 8 = 13 bytes and both targets count from 13.
      for (uint32_t i = 0; i < n; i++) t.push_back(next + read_i32(in.operand + 4 + 4 * i));
      return t;
    }
    return {};
  }

  // False for instructions that never pass control to the one after them. Code behind them is
  // reached only if a branch or a clause leads there, so it takes no depth from them.
  bool falls_through(const Insn& in) {
    switch (in.op) {
      case CEE_BR: case CEE_BR_S: case CEE_LEAVE: case CEE_LEAVE_S: case CEE_RET: case CEE_THROW: case CEE_RETHROW:
      case CEE_ENDFINALLY: case CEE_ENDFILTER: case CEE_VEXA_RETHROW: case CEE_JMP: return false;
      default: return true;
    }
  }

  // Checks that endfinally and endfilter lie inside a region that they can end. Clauses may nest,
  // so they are all scanned and one match is enough.
  std::string check_handlers(const Insn& in) {
    bool in_finally = false, in_filter = false;
    for (uint32_t i = 0; i < header->num_clauses; i++) {
      const VexaExceptionClause& c = header->clauses[i];
      bool in_handler = in.offset >= c.handler_offset && in.offset < c.handler_offset + c.handler_len;
      if (in_handler && (c.flags == VEXA_EXCEPTION_CLAUSE_FINALLY || c.flags == VEXA_EXCEPTION_CLAUSE_FAULT))
        in_finally = true;
      // A filter clause stores no filter length. The filter's code runs from its own offset up to
      // the start of the handler, which follows it directly.
      if (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER && in.offset >= c.data.filter_offset && in.offset < c.handler_offset)
        in_filter = true;
    }
    if (in.op == CEE_ENDFINALLY && !in_finally) return at(in.offset, "endfinally outside a finally or fault handler");
    if (in.op == CEE_ENDFILTER && !in_filter) return at(in.offset, "endfilter outside a filter");
    return {};
  }

  // Gives each reachable instruction the stack depth it is entered with and fails when two paths
  // disagree. Only depths are tracked, not the types of the values.
  std::string walk() {
    // -1 marks an instruction that has not been reached. One is queued only when it leaves that
    // state, so each is processed at most once and loops in the code end.
    std::vector<int> depth(insns.size(), -1);
    std::vector<size_t> work;
    // Records that control arrives at an offset with depth d. A first arrival sets the depth and
    // queues the instruction, while a later one only has to agree with it.
    auto reach = [&](int64_t offset, int d, uint32_t from) -> std::string {
      // A negative target is mapped to an offset that is no instruction start, so it takes the
      // same error path as a jump into the middle of an instruction.
      auto it = index.find(offset < 0 ? UINT32_MAX : (uint32_t)offset);
      if (it == index.end()) return at(from, "branch target IL_" + std::to_string(offset) + " is not an instruction start");
      if (depth[it->second] < 0) {
        depth[it->second] = d;
        work.push_back(it->second);
      } else if (depth[it->second] != d) {
        return at((uint32_t)offset, "stack depth " + std::to_string(d) + " meets " + std::to_string(depth[it->second]));
      }
      return {};
    };
    // The method's entry starts with an empty stack. Code without instructions fails here, since
    // offset 0 is not in the index.
    std::string e = reach(0, 0, 0);
    for (uint32_t i = 0; e.empty() && i < header->num_clauses; i++) {
      const VexaExceptionClause& c = header->clauses[i];
      // A catch handler and a filter's handler are entered with the exception object on the stack,
      // hence depth 1. Finally and fault handlers start empty.
      bool catchlike = c.flags == VEXA_EXCEPTION_CLAUSE_NONE || c.flags == VEXA_EXCEPTION_CLAUSE_FILTER;
      // A try block must be entered with an empty stack. Seeding its start with 0 turns normal
      // flow that arrives there with values on the stack into a depth mismatch.
      e = reach(c.try_offset, 0, c.try_offset);
      if (e.empty()) e = reach(c.handler_offset, catchlike ? 1 : 0, c.handler_offset);
      if (e.empty() && c.flags == VEXA_EXCEPTION_CLAUSE_FILTER) e = reach(c.data.filter_offset, 1, c.data.filter_offset);
    }
    while (e.empty() && !work.empty()) {
      size_t i = work.back();
      work.pop_back();
      const Insn& in = insns[i];
      int pop, push;
      // effect() has filled e when it returns false, so leaving the loop returns that message.
      if (!effect(in, &pop, &push, &e)) break;
      int d = depth[i];
      if (d < pop) return at(in.offset, "stack underflow");
      d = d - pop + push;
      // The depth after the push is what counts. With max_stack 2, a dup at depth 2 gives 2 - 1 +
      // 2 = 3 and fails.
      if ((uint32_t)d > header->max_stack) return at(in.offset, "stack depth above max stack");
      // Leave discards whatever is on the stack, so its target is entered at 0. This has to come
      // before the targets are visited.
      if (in.op == CEE_LEAVE || in.op == CEE_LEAVE_S) d = 0;
      if (in.op == CEE_RET && d != 0) return at(in.offset, "ret with a non-empty stack");
      // A conditional branch hands the same depth to its target here and to the next instruction
      // below.
      for (int64_t t : targets(in)) {
        e = reach(t, d, in.offset);
        if (!e.empty()) break;
      }
      if (e.empty() && falls_through(in)) {
        // The last instruction must not fall through, because insns[i + 1] would not exist.
        if (i + 1 >= insns.size()) return at(in.offset, "control falls off the end of the code");
        e = reach(insns[i + 1].offset, d, in.offset);
      }
    }
    return e;
  }
};

}  // namespace

// Returns the first problem as text, or an empty string. The method must be a wrapper, since its
// header and data are read through VexaMethodWrapper.
std::string check_method(VexaMethod* wrapper) {
  Checker c;
  c.method = wrapper;
  c.header = reinterpret_cast<VexaMethodWrapper*>(wrapper)->header;
  c.sig = wrapper->signature.load();
  if (!c.header || !c.sig) return "no header or signature";
  void** data = reinterpret_cast<VexaMethodWrapper*>(wrapper)->method_data;
  // Slot 0 of the data array holds the number of entries, stored as a pointer. Without an array
  // the count is 0, so any data token is out of range.
  c.data_count = data ? (uint32_t)(uintptr_t)data[0] : 0;
  std::string e = c.decode();
  for (size_t i = 0; e.empty() && i < c.insns.size(); i++) e = c.check_operands(c.insns[i]);
  for (size_t i = 0; e.empty() && i < c.insns.size(); i++) e = c.check_handlers(c.insns[i]);
  if (e.empty()) e = c.walk();
  return e;
}

namespace {

std::mutex problems_lock;
// Never destroyed, so methods created late in the process can still report. Callers hold
// problems_lock while they use the reference.
std::vector<std::string>& problem_list() {
  static auto* list = new std::vector<std::string>();
  return *list;
}

// The builder's real create function, set by install_checking_builder(). checking_create calls it
// without a null check.
VexaMethod* (*ilgen_create)(VexaMethodBuilder*, VexaMethodSignature*, int);

// Creates the method as usual and returns it even when the check fails. The problem is only
// recorded, so a test has to read problems() to notice it.
VexaMethod* checking_create(VexaMethodBuilder* mb, VexaMethodSignature* sig, int max_stack) {
  VexaMethod* m = ilgen_create(mb, sig, max_stack);
  // A test can build deliberately odd code under this name without having it reported.
  if (m->name && !strcmp(m->name, "unchecked")) return m;
  std::string problem = check_method(m);
  // The check runs outside the lock, which covers only the append, so threads that create methods
  // at once do not wait for each other's checks.
  if (!problem.empty()) {
    std::lock_guard<std::mutex> guard(problems_lock);
    problem_list().push_back(std::string(m->name ? m->name : "?") + ": " + problem);
  }
  return m;
}

}  // namespace

// Copies the ilgen callbacks and replaces only create_method, so the other callbacks behave as
// before. Methods created before this call are not checked.
void install_checking_builder() {
  VexaMethodBuilderCallbacks cb = *vexa_method_builder_ilgen_callbacks();
  // Saved before the callbacks are installed, because checking_create may be called as soon as
  // they are.
  ilgen_create = cb.create_method;
  cb.create_method = checking_create;
  vexa_install_method_builder_callbacks(&cb);
}

// Returns a copy taken under the lock, so the caller can go through it while other threads add
// problems. The list itself is not cleared.
std::vector<std::string> problems() {
  std::lock_guard<std::mutex> guard(problems_lock);
  return problem_list();
}

}  // namespace il_check
