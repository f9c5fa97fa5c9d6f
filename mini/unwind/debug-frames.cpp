// A frame description libgcc accepts: one CIE (augmentation "zR", absolute
// FDE pointers, code alignment 1, data alignment -8, return address in
// DWARF register 16, the two ops every x86-64 frame starts with) and one FDE
// holding the method's program encoded without extensions, then the zero
// terminator `__register_frame` expects.
#include <string.h>

#include <vector>

#include "eglib/glib.h"
#include "mini/unwind/debug-frames.h"
#include "mini/unwind/unwind-leb.h"

extern "C" void __register_frame(void* begin);
extern "C" void __deregister_frame(void* begin);

struct VexaDebugFrame {
  std::vector<uint8_t> bytes;
};

namespace {

struct EhFrameWriter {
  std::vector<uint8_t>& out;
  void put(uint64_t v, int n) {
    for (int i = 0; i < n; i++)
      out.push_back((uint8_t)(v >> (8 * i)));
  }
  void patch_length(size_t at) {
    // Pad with DW_CFA_nop so the record ends 8-byte aligned.
    while ((out.size() - at) % 8 != 0)
      out.push_back(DW_CFA_nop);
    uint32_t len = (uint32_t)(out.size() - at - 4);
    memcpy(&out[at], &len, 4);
  }
};

// Whether the program holds an op only this runtime's unwinder knows.
bool has_private_ops(const uint8_t* p, uint32_t len) {
  vexa_unwind::Reader in{p, p + len};
  while (in.p < in.end && in.ok) {
    uint8_t op = in.byte();
    if ((op & 0xc0) == DW_CFA_advance_loc)
      continue;
    if ((op & 0xc0) == DW_CFA_offset) {
      in.uleb();
      continue;
    }
    switch (op) {
      case DW_CFA_advance_loc1: in.le(1); break;
      case DW_CFA_advance_loc2: in.le(2); break;
      case DW_CFA_advance_loc4: in.le(4); break;
      case DW_CFA_same_value:
      case DW_CFA_def_cfa_register:
      case DW_CFA_def_cfa_offset: in.uleb(); break;
      case DW_CFA_def_cfa:
      case DW_CFA_offset_extended:
        in.uleb();
        in.uleb();
        break;
      case DW_CFA_offset_extended_sf:
        in.uleb();
        in.sleb();
        break;
      case DW_CFA_remember_state:
      case DW_CFA_restore_state:
      case DW_CFA_nop: break;
      default: return true;
    }
  }
  return !in.ok;
}

}  // namespace

extern "C" {

VexaDebugFrame* vexa_unwind_register_debug_frame(const uint8_t* code, uint32_t code_size, GSList* ops) {
  uint32_t len = 0;
  uint8_t* program = vexa_unwind_ops_encode_full(ops, &len, false);
  vexa_assertf(!has_private_ops(program, len), "a program for libgcc holds only standard call-frame ops");

  auto* frame = new VexaDebugFrame();
  EhFrameWriter w{frame->bytes};
  size_t cie = 0;
  w.put(0, 4);  // length
  w.put(0, 4);  // CIE id
  const uint8_t header[] = {1, 'z', 'R', 0, 1, 0x78 /* SLEB -8 */, 16, 1, 0x00 /* DW_EH_PE_absptr */};
  frame->bytes.insert(frame->bytes.end(), header, header + sizeof header);
  GSList* cie_program = vexa_unwind_get_cie_program();
  uint32_t cie_len = 0;
  uint8_t* cie_bytes = vexa_unwind_ops_encode_full(cie_program, &cie_len, false);
  frame->bytes.insert(frame->bytes.end(), cie_bytes, cie_bytes + cie_len);
  vexaeg_g_free(cie_bytes);
  vexa_unwind_ops_free(cie_program);
  w.patch_length(cie);

  size_t fde = frame->bytes.size();
  w.put(0, 4);
  w.put(fde + 4 - cie, 4);  // back to the CIE
  w.put((uint64_t)(uintptr_t)code, 8);
  w.put(code_size, 8);
  frame->bytes.push_back(0);  // augmentation data length
  frame->bytes.insert(frame->bytes.end(), program, program + len);
  vexaeg_g_free(program);
  w.patch_length(fde);
  w.put(0, 4);  // terminator

  __register_frame(frame->bytes.data());
  return frame;
}

void vexa_unwind_deregister_debug_frame(VexaDebugFrame* frame) {
  if (!frame)
    return;
  __deregister_frame(frame->bytes.data());
  delete frame;
}

const uint8_t* vexa_unwind_debug_frame_bytes(const VexaDebugFrame* frame, uint32_t* out_len) {
  *out_len = (uint32_t)frame->bytes.size();
  return frame->bytes.data();
}

}  // extern "C"
