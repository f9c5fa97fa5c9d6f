// Unreachable code: it is not translated (nothing runs it), but its use of
// the evaluation stack is checked as the JIT's front end checks it when it
// decodes the same bytes, so that both engines refuse the same bodies. An
// unreachable run of code starts with an empty stack, a block inside it
// with what a branch from earlier unreachable code left or, when nothing
// falls into it, empty; instructions of variable stack use (calls) make the
// depth unknown until the next block.
#include "mini/interp/transform-cil-internal.h"

namespace vexa_interp_cil {

namespace {

struct StackUse {
  int8_t pops;
  int8_t pushes;
};

constexpr StackUse kStackUse[] = {
#define VEXA_OPCODE(id, name, number, arg, flow, pops, pushes, ...) {pops, pushes},
#include "metadata/image/cil-opcodes.def"
};
static_assert(sizeof kStackUse / sizeof kStackUse[0] == CEE_LAST, "one entry per opcode");

}  // namespace

void Translator::check_unreachable(int op, int il_offset, const uint8_t* operand, int next_offset) {
  if (!dead_run_) {
    dead_depth_ = 0;
  } else if (td_->offset_to_bb[il_offset]) {
    auto recorded = dead_entry_.find(il_offset);
    if (!dead_falls_) dead_depth_ = recorded != dead_entry_.end() ? recorded->second : 0;
  }
  dead_run_ = true;
  StackUse use = kStackUse[op];
  if (op == CEE_RET) {
    bool is_void = !vexa_type_is_byref_internal(sig_->ret) && sig_->ret->type == VEXA_TYPE_VOID;
    use = {static_cast<int8_t>(is_void ? 0 : 1), 0};
  }
  if (use.pops < 0 || use.pushes < 0) {
    dead_depth_ = -1;
  } else if (dead_depth_ >= 0) {
    if (dead_depth_ < use.pops) invalid();
    dead_depth_ += use.pushes - use.pops;
  }
  int argument = vexa_opcodes[op].argument;
  if (dead_depth_ >= 0 && (argument == VexaShortInlineBrTarget || argument == VexaInlineBrTarget)) {
    int32_t delta = 0;
    if (argument == VexaShortInlineBrTarget)
      delta = static_cast<int8_t>(*operand);
    else
      memcpy(&delta, operand, 4);
    int64_t target = static_cast<int64_t>(next_offset) + delta;
    if (target > il_offset && target < td_->code_size) dead_entry_.emplace(static_cast<int>(target), dead_depth_);
  }
  int flow = vexa_opcodes[op].flow_type;
  dead_falls_ = !(flow == VEXA_FLOW_BRANCH || flow == VEXA_FLOW_RETURN || flow == VEXA_FLOW_ERROR);
}

}  // namespace vexa_interp_cil
