// Frames of generated code registered with libgcc: three nested frames of a
// small hand-assembled function (frame pointer, RBX and R12 saved and
// clobbered), a C++ callback under them that walks the stack with
// _Unwind_Backtrace, and a C++ exception thrown through them. The runtime's
// own unwinder must agree with libgcc at every generated frame.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unwind.h>

#include <algorithm>
#include <vector>

#include "eglib/glib.h"

#include "mini/unwind/debug-frames.h"
#include "tests/mini/unwind/generated-frames.h"

namespace {

using unwind_test::Generated;

constexpr uint16_t RBX = 3, RSP = 4, R12 = 12, RA = VEXA_UNWIND_IP_REG;

// What libgcc reports of one frame: its IP, its stack pointer (libgcc's
// "CFA" of a frame handed to a backtrace callback is the CFA of the frame it
// called, that is the frame's RSP at the call) and its callee-saved registers.
struct FrameRegs {
  uintptr_t ip, cfa;
  uint64_t gr[16];  // by hardware number; RBX, RBP, R12-R15 filled
};
// Our unwinder's answer for one frame: its caller's registers and its CFA.
struct Unwound {
  bool ok;
  uint64_t regs[17];
  uintptr_t cfa;
};

struct Walk {
  const Generated* g;
  std::vector<FrameRegs> frames;
  std::vector<Unwound> unwound;  // per entry of frames
};
Walk* walk;

constexpr int kSaved[] = {3, 5, 12, 13, 14, 15};  // RBX, RBP, R12-R15

_Unwind_Reason_Code record_frame(_Unwind_Context* ctx, void*) {
  FrameRegs f{};
  f.ip = _Unwind_GetIP(ctx);
  f.cfa = _Unwind_GetCFA(ctx);
  for (int hw : kSaved)
    f.gr[hw] = _Unwind_GetGR(ctx, vexa_hw_reg_to_dwarf_reg(hw));
  walk->frames.push_back(f);
  return _URC_NO_REASON;
}

// Runs our unwinder on every generated frame while the stack is still there.
void unwind_generated_frames() {
  const Generated& g = *walk->g;
  uint32_t len = 0;
  uint8_t* program = vexa_unwind_ops_encode(g.ops, &len);
  uint8_t* epilog_start = g.code + g.epilog;
  for (const FrameRegs& here : walk->frames) {
    Unwound u{};
    if (g.contains(here.ip)) {
      for (int hw : kSaved)
        u.regs[hw] = here.gr[hw];
      u.regs[RSP] = here.cfa;
      u.regs[RA] = here.ip;
      uint8_t* cfa = nullptr;
      u.ok = vexa_unwind_frame(program, len, g.code, g.code + g.size, (uint8_t*)here.ip, &epilog_start, u.regs, 17,
                               nullptr, 0, &cfa);
      u.cfa = (uintptr_t)cfa;
    }
    walk->unwound.push_back(u);
  }
  vexaeg_g_free(program);
}

extern "C" void __attribute__((noinline)) walk_and_throw(void**) {
  _Unwind_Backtrace(record_frame, nullptr);
  unwind_generated_frames();
  throw 37;
}

TEST(DebugFrames, BacktraceAndExceptionsCrossGeneratedFrames) {
  Generated g;
  VexaDebugFrame* frame = vexa_unwind_register_debug_frame(g.code, (uint32_t)g.size, g.ops);
  Walk w{&g, {}, {}};
  walk = &w;
  std::vector<FrameRegs>& frames = w.frames;
  void* chain[] = {g.code, (void*)0xb1, (void*)0xc1, g.code, (void*)0xb2, (void*)0xc2,
                   (void*)&walk_and_throw, (void*)0xb3, (void*)0xc3};
  int caught = 0;
  try {
    ((void (*)(void**))(void*)g.code)(chain);
  } catch (int v) {
    caught = v;
  }
  EXPECT_EQ(caught, 37);

  // The generated frames, innermost first, each with the RBX and R12 it set.
  std::vector<size_t> jit;
  for (size_t i = 0; i < frames.size(); i++)
    if (g.contains(frames[i].ip))
      jit.push_back(i);
  ASSERT_EQ(jit.size(), 3u);
  for (size_t k = 0; k < 3; k++) {
    EXPECT_EQ(jit[k], jit[0] + k);
    EXPECT_EQ(frames[jit[k]].gr[RBX], 0xb3 - 1 * k);
    EXPECT_EQ(frames[jit[k]].gr[R12], 0xc3 - 1 * k);
  }

  // Our unwinder, from each generated frame's registers, found libgcc's next
  // frame (libgcc's "CFA" of the caller is the RSP it returns to).
  for (size_t i : jit) {
    const Unwound& u = w.unwound[i];
    const FrameRegs& caller = frames[i + 1];
    ASSERT_TRUE(u.ok) << "frame " << i;
    EXPECT_EQ(u.cfa, caller.cfa) << "frame " << i;
    EXPECT_EQ(u.regs[RA], caller.ip) << "frame " << i;
    for (int hw : kSaved)
      EXPECT_EQ(u.regs[hw], caller.gr[hw]) << "frame " << i << " register " << hw;
  }
  vexa_unwind_deregister_debug_frame(frame);
}

TEST(DebugFrames, RegisteredProgramHasNoPrivateOps) {
  Generated g;
  VexaDebugFrame* frame = vexa_unwind_register_debug_frame(g.code, (uint32_t)g.size, g.ops);
  uint32_t len = 0;
  const uint8_t* bytes = vexa_unwind_debug_frame_bytes(frame, &len);
  uint32_t program_len = 0;
  uint8_t* plain = vexa_unwind_ops_encode_full(g.ops, &program_len, false);
  uint32_t marked_len = 0;
  uint8_t* marked = vexa_unwind_ops_encode_full(g.ops, &marked_len, true);
  // The FDE holds the program without extensions, not the marked one.
  std::vector<uint8_t> all(bytes, bytes + len);
  auto holds = [&](const uint8_t* p, uint32_t n) {
    return std::search(all.begin(), all.end(), p, p + n) != all.end();
  };
  EXPECT_TRUE(holds(plain, program_len));
  EXPECT_FALSE(holds(marked, marked_len));
  EXPECT_EQ(std::count(marked, marked + marked_len, (uint8_t)DW_CFA_vexa_mark_location), 1);
  vexaeg_g_free(plain);
  vexaeg_g_free(marked);
  vexa_unwind_deregister_debug_frame(frame);
}

}  // namespace
