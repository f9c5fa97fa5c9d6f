// Where each argument lives in a frame: `this` at 0, parameters from 8 on,
// each at the running offset raised to its alignment; the final entry is the
// size of the whole argument area, raised to 8. An InterpMethod computes its
// table once and publishes it with a compare-and-swap (a loser uses the
// winner's table).
#include "eglib/glib.h"
#include "mini/interp/interp-records.h"
#include "mini/interp/interp-types.h"

namespace {

// Lays out `count` parameters after `start`; returns the offset after them.
int place_params(VexaType** params, int count, int start, uint32_t* offsets) {
  int offset = start;
  for (int i = 0; i < count; i++) {
    int align = 0;
    int size = vexa_interp_type_size(params[i], vexa_vint_type(params[i]), &align);
    offset = vint_align_up(offset, align);
    if (offsets) offsets[i] = static_cast<uint32_t>(offset);
    offset += size;
  }
  return offset;
}

uint32_t* compute_offsets(InterpMethod* imethod) {
  int hasthis = imethod->hasthis ? 1 : 0;
  int count = static_cast<int>(imethod->param_count);
  auto* offsets = vexaeg_new0(uint32_t, count + hasthis + 1);
  if (hasthis) offsets[0] = 0;
  int end = place_params(imethod->param_types, count, hasthis * VINT_STACK_SLOT_SIZE, offsets + hasthis);
  offsets[count + hasthis] = static_cast<uint32_t>(vint_align_up(end, VINT_STACK_SLOT_SIZE));
  return offsets;
}

}  // namespace

extern "C" {

int get_arg_offset_fast(InterpMethod* imethod, VexaMethodSignature* sig, int index) {
  (void)sig;
  uint32_t* offsets = __atomic_load_n(&imethod->arg_offsets, __ATOMIC_ACQUIRE);
  if (!offsets) {
    uint32_t* fresh = compute_offsets(imethod);
    uint32_t* expected = nullptr;
    if (__atomic_compare_exchange_n(&imethod->arg_offsets, &expected, fresh, false, __ATOMIC_ACQ_REL,
                                    __ATOMIC_ACQUIRE)) {
      offsets = fresh;
    } else {
      vexaeg_g_free(fresh);
      offsets = expected;
    }
  }
  return static_cast<int>(offsets[index]);
}

int get_arg_offset(InterpMethod* imethod, VexaMethodSignature* sig, int index) {
  if (imethod) return get_arg_offset_fast(imethod, sig, index);
  vexa_assert(!sig->hasthis);
  int offset = place_params(sig->params, index, 0, nullptr);
  if (index < sig->param_count) {
    int align = 0;
    vexa_interp_type_size(sig->params[index], vexa_vint_type(sig->params[index]), &align);
    offset = vint_align_up(offset, align);
  }
  return offset;
}
}
