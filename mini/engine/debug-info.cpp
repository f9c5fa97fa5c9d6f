// Debug information of compiled methods (see debug-info.h).
//
// The unit's record and its line array exist from the method's opening to
// its closing; code emission frees them when it stops before closing. The
// variable locations read the homes the back end gave the variables: a
// register, a frame slot, a frame slot holding the value's address, or a
// slot of the gsharedvt locals area.
#include "mini/engine/debug-info.h"

#include "metadata/image/attribute-flags.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method.h"
#include "utils/assert-text.h"

namespace {

using namespace debug_var;

// The profiler's call-context requests on enter and leave.
constexpr uint32_t kCallContextFlags = 4 | 16;

// The kind takes the top four bits and the value the low 28: kind 4 with register 5 gives
// 0x40000005. The mask keeps an oversized value from changing the kind.
uint32_t encode_index(uint32_t mode, uint32_t value) { return (mode << kModeShift) | (value & kIndexMask); }

// Only the kinds addressed through a base register set `offset`; for the others it stays as it
// was, so callers pass zeroed records.
void write_variable(VexaInst* inst, VexaDebugVarInfo* var) {
  var->type = inst->inst_vtype;
  // A register variable keeps its register even when marked dead.
  if (inst->opcode == OP_REGVAR) {
    var->index = encode_index(kVarRegister, (uint32_t)inst->dreg);
    return;
  }
  if (inst->flags & VEXA_INST_IS_DEAD) {
    var->index = encode_index(kVarDead, 0);
    return;
  }
  switch (inst->opcode) {
    case OP_REGOFFSET:
      var->index = encode_index(kVarRegOffset, (uint32_t)inst->inst_basereg);
      var->offset = (int32_t)inst->inst_offset;
      break;
    case OP_GSHAREDVT_ARG_REGOFFSET:
      var->index = encode_index(kVarRegOffsetIndirect, (uint32_t)inst->inst_basereg);
      var->offset = (int32_t)inst->inst_offset;
      break;
    case OP_GSHAREDVT_LOCAL:
      var->index = encode_index(kVarGsharedvtLocal, (uint32_t)inst->inst_imm);
      break;
    // Here inst_p0 points to a second instruction describing the frame slot that holds the value's
    // address. That slot's base register and offset are recorded, so a reader has to load the
    // address first.
    case OP_VTARG_ADDR: {
      auto* vtaddr = static_cast<VexaInst*>(inst->inst_p0);
      vexa_assert_text(vtaddr->opcode == OP_REGOFFSET, "vtaddr->opcode == OP_REGOFFSET");
      var->index = encode_index(kVarVtAddr, (uint32_t)vtaddr->inst_basereg);
      var->offset = (int32_t)vtaddr->inst_offset;
      break;
    }
    // Any other opcode means the variable has no home yet, so this must run after the back end has
    // assigned them.
    default:
      vexa_assert_not_reached();
  }
}

VexaDebugVarInfo* new_variable(VexaInst* inst) {
  auto* var = vexaeg_new0(VexaDebugVarInfo, 1);
  write_variable(inst, var);
  return var;
}

// Expects num_locals and the locals array to be set already, as vexa_debug_open_method does; the
// parameter array is created here.
void write_variables(VexaCompile* cfg, VexaDebugMethodJitInfo* jit) {
  VexaMethodSignature* sig = vexa_method_signature(cfg->method);
  const int has_this = sig->hasthis ? 1 : 0;
  jit->num_params = sig->param_count;
  jit->params = vexaeg_new0(VexaDebugVarInfo, jit->num_params ? jit->num_params : 1);
  for (uint32_t i = 0; i < jit->num_locals; ++i)
    write_variable(cfg->locals[i], &jit->locals[i]);
  if (has_this)
    jit->this_var = new_variable(cfg->args[0]);
  // cfg->args starts with `this` when there is one, so an instance method's params[0] comes from
  // args[1], a static method's from args[0].
  for (uint32_t i = 0; i < jit->num_params; ++i)
    write_variable(cfg->args[i + has_this], &jit->params[i]);
  if (cfg->gsharedvt_runtime_info_var) {
    jit->gsharedvt_info_var = new_variable(cfg->gsharedvt_runtime_info_var);
    jit->gsharedvt_locals_var = new_variable(cfg->gsharedvt_area_var);
  }
}

// The line array is null when the method was never opened. Clearing cfg->debug_info turns later
// open, close and free calls for this unit into no-ops.
void free_record(VexaCompile* cfg) {
  MiniDebugMethodInfo* info = cfg->debug_info;
  if (info->line_numbers)
    vexaeg_g_array_free(info->line_numbers, true);
  cfg->debug_info = nullptr;  // the record itself is pool memory
}

// Reads an AOT blob's compact integers: one byte below 0x80; 10xxxxxx and
// one more byte; 110xxxxx and three more; 0xff and four more, most
// significant first. Every read is bounded by the blob's end.
struct BlobReader {
  const uint8_t* p;
  const uint8_t* end;
  // Sticky: once false, nothing sets it back and every later read yields 0. Callers can therefore
  // read several values and test it once.
  bool ok = true;

  // Compares against the bytes left instead of computing p + n, which could point past the buffer.
  bool has(size_t n) {
    if ((size_t)(end - p) < n)
      ok = false;
    return ok;
  }
  // For example, 0x81 0x02 decodes to (1 << 8) | 2 = 258. Lead bytes 0xe0 to 0xfe are rejected. A
  // failure returns 0, which is also a valid value, so only `ok` tells them apart.
  int32_t next() {
    if (!has(1))
      return 0;
    uint32_t b = *p;
    uint32_t value;
    size_t extra;
    if (b < 0x80) {
      value = b;
      extra = 0;
    } else if ((b & 0xc0) == 0x80) {
      value = b & 0x3f;
      extra = 1;
    } else if (b == 0xff) {
      value = 0;
      extra = 4;
    } else if ((b & 0xe0) == 0xc0) {
      value = b & 0x1f;
      extra = 3;
    } else {
      ok = false;
      return 0;
    }
    // The whole encoding is checked before p moves, so a truncated integer leaves p on its lead
    // byte.
    if (!has(1 + extra))
      return 0;
    ++p;
    for (size_t i = 0; i < extra; ++i)
      value = (value << 8) | *p++;
    // Only the five-byte form can give a negative number: 0xff followed by four 0xff bytes is -1.
    return (int32_t)value;
  }
};

// The kinds that read an offset here must be the same ones for which write_variable sets one, or
// every later value in the blob is misread. A failed index read gives 0, which looks like a
// register location; r->ok still records the failure.
void read_variable(BlobReader* r, VexaDebugVarInfo* var) {
  var->index = (uint32_t)r->next();
  switch (var->index >> kModeShift) {
    case kVarRegOffset:
    case kVarRegOffsetIndirect:
    case kVarVtAddr:
      var->offset = r->next();
      break;
    case kVarRegister:
    case kVarDead:
    case kVarGsharedvtLocal:
      break;
    default:
      r->ok = false;  // no such location kind: the blob is damaged
  }
}

// The blob holds the local count, the parameters, `this`, the locals, then a flag and the optional
// gsharedvt pair. The parameter count comes from the signature, not the blob. On failure the
// partly filled arrays stay attached to jit for the caller to free.
bool read_variables(BlobReader* r, VexaMethod* method, VexaDebugMethodJitInfo* jit) {
  VexaMethodSignature* sig = vexa_method_signature(method);
  jit->num_locals = (uint32_t)r->next();
  // Each location takes at least a byte: a count beyond the blob is damage.
  if (!r->ok || jit->num_locals > (size_t)(r->end - r->p))
    return false;
  jit->num_params = sig->param_count;
  jit->params = vexaeg_new0(VexaDebugVarInfo, jit->num_params ? jit->num_params : 1);
  for (uint32_t i = 0; i < jit->num_params && r->ok; ++i)
    read_variable(r, &jit->params[i]);
  if (sig->hasthis) {
    jit->this_var = vexaeg_new0(VexaDebugVarInfo, 1);
    read_variable(r, jit->this_var);
  }
  jit->locals = vexaeg_new0(VexaDebugVarInfo, jit->num_locals ? jit->num_locals : 1);
  for (uint32_t i = 0; i < jit->num_locals && r->ok; ++i)
    read_variable(r, &jit->locals[i]);
  // After an earlier failure this read returns 0, so the pair is skipped.
  if (r->next()) {
    jit->gsharedvt_info_var = vexaeg_new0(VexaDebugVarInfo, 1);
    jit->gsharedvt_locals_var = vexaeg_new0(VexaDebugVarInfo, 1);
    read_variable(r, jit->gsharedvt_info_var);
    read_variable(r, jit->gsharedvt_locals_var);
  }
  return r->ok;
}

// Entries are stored as differences from the previous one: the pairs (0, 4) and (3, 6) become {0,
// 4} and {3, 10}. The count is checked before allocating, so ten remaining bytes allow at most
// five entries.
bool read_line_numbers(BlobReader* r, VexaDebugMethodJitInfo* jit) {
  const uint32_t count = (uint32_t)r->next();
  // Each pair takes at least two bytes.
  if (!r->ok || count > (size_t)(r->end - r->p) / 2)
    return false;
  jit->num_line_numbers = count;
  jit->line_numbers = vexaeg_new0(VexaDebugLineNumberEntry, count ? count : 1);
  int32_t il = 0, native = 0;
  for (uint32_t i = 0; i < count && r->ok; ++i) {
    il += r->next();
    native += r->next();
    jit->line_numbers[i] = {il, native};
  }
  return r->ok;
}

// Internal calls, runtime-implemented methods and P/Invokes have no IL body whose offsets a line
// table could map.
bool has_no_il(VexaMethod* method) {
  return (method->iflags & VEXA_METHOD_IMPL_INTERNAL_CALL) ||
         (method->iflags & VEXA_METHOD_IMPL_CODE_TYPE_MASK) == VEXA_METHOD_IMPL_RUNTIME ||
         (method->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL);
}

}  // namespace

extern "C" {

void vexa_debug_init_method(VexaCompile* cfg, VexaBasicBlock*, int32_t breakpoint_id) {
  if (!vexa_debug_enabled())
    return;
  // Zeroed memory matters: a null jit and null line_numbers mark a record that was never opened.
  auto* info = static_cast<MiniDebugMethodInfo*>(vexa_mempool_alloc0(cfg->mempool, sizeof(MiniDebugMethodInfo)));
  info->breakpoint_id = breakpoint_id;
  cfg->debug_info = info;
}

void vexa_debug_open_method(VexaCompile* cfg) {
  MiniDebugMethodInfo* info = cfg->debug_info;
  if (!info)
    return;
  vexa_class_init_internal(cfg->method->klass);
  VexaMethodHeader* header = cfg->header;
  vexa_assert_text(header, "header");
  auto* jit = vexaeg_new0(VexaDebugMethodJitInfo, 1);
  jit->num_locals = header->num_locals;
  jit->locals = vexaeg_new0(VexaDebugVarInfo, jit->num_locals ? jit->num_locals : 1);
  info->jit = jit;
  info->line_numbers = vexaeg_g_array_new(false, false, sizeof(VexaDebugLineNumberEntry));
}

void vexa_debug_close_method(VexaCompile* cfg) {
  MiniDebugMethodInfo* info = cfg->debug_info;
  if (!info)
    return;
  // A null jit means the method was never opened, so there is nothing to store and only the record
  // is dropped.
  VexaDebugMethodJitInfo* jit = info->jit;
  if (!jit) {
    free_record(cfg);
    return;
  }
  jit->code_start = cfg->native_code;
  jit->code_size = (uint32_t)cfg->code_length;
  jit->epilogue_begin = (uint32_t)cfg->epilog_begin;
  // Either of the two request bits is enough to have the variable locations recorded.
  jit->has_var_info = (cfg->profiler_call_flags & kCallContextFlags) != 0;
  if (cfg->epilog_begin) {
    // Maps the IL offset just past the body to the epilogue: 20 bytes of IL with the epilogue at
    // 96 add {20, 96}. It has to be appended before the length is read below.
    VexaDebugLineNumberEntry entry{(int32_t)cfg->header->code_size, cfg->epilog_begin};
    vexaeg_g_array_append_val(info->line_numbers, entry);
  }
  if (jit->has_var_info)
    write_variables(cfg, jit);
  jit->num_line_numbers = info->line_numbers->len;
  // The entries are copied because free_record releases the growable array separately from the
  // method record.
  jit->line_numbers = vexaeg_new0(VexaDebugLineNumberEntry, jit->num_line_numbers ? jit->num_line_numbers : 1);
  for (uint32_t i = 0; i < jit->num_line_numbers; ++i)
    jit->line_numbers[i] = vexaeg_g_array_index(info->line_numbers, VexaDebugLineNumberEntry, i);
  vexa_debug_add_method(cfg->registered_method, jit, nullptr);
  // The method record is released right after being stored, so nothing below may use it.
  vexa_debug_free_method_jit_info(jit);
  info->jit = nullptr;
  free_record(cfg);
}

// Meant for a compile that stops early; after a normal close cfg->debug_info is null and this
// returns at once.
void vexa_debug_free_method(VexaCompile* cfg) {
  MiniDebugMethodInfo* info = cfg->debug_info;
  if (!info)
    return;
  vexa_debug_free_method_jit_info(info->jit);
  info->jit = nullptr;
  free_record(cfg);
}

void vexa_debug_add_aot_method(VexaMethod* method, uint8_t* code, const uint8_t* debug_info, uint32_t size) {
  if (!vexa_debug_enabled() || has_no_il(method) || vexa_method_wrapper_type(method) != VEXA_WRAPPER_NONE)
    return;
  if (!debug_info || size == 0)
    return;
  BlobReader r{debug_info, debug_info + size};
  auto* jit = vexaeg_new0(VexaDebugMethodJitInfo, 1);
  jit->code_start = code;
  // These four integers must be read in exactly this order, since the blob has no field tags.
  jit->epilogue_begin = (uint32_t)r.next();
  jit->prologue_end = (uint32_t)r.next();
  jit->code_size = (uint32_t)r.next();
  jit->has_var_info = (uint32_t)r.next();
  // The line table starts where the variable section ends, so variables are decoded first, and
  // only when the flag says they are present. The first failing stage stops the rest.
  bool ok = r.ok && (!jit->has_var_info || read_variables(&r, method, jit)) && read_line_numbers(&r, jit);
  if (ok)
    vexa_debug_add_method(method, jit, nullptr);
  // Runs whether or not the record was stored, which also releases partly decoded arrays.
  vexa_debug_free_method_jit_info(jit);
}

int vexa_debugger_method_has_breakpoint(VexaMethod*) { return 0; }

}  // extern "C"
