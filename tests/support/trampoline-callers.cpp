// Hand-built callers and the engine set-up behind them (see the header).
#include "trampoline-callers.h"

#include <stdlib.h>

#include <mutex>

#include "metadata/loader/assembly-load-context.h"
#include "metadata/objects/imt.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/typesystem/attached-thread.h"
#include "mini/amd64/encoder.h"
#include "mini/engine/amd64-backend.h"
#include "mini/engine/engine-fixture.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "mini/engine/seams/startup.h"
#include "mini/engine/seams/trampolines.h"
#include "mini/base/jit-info.h"

namespace callers {
namespace {

using amd64::Asm;
using amd64::mem;
using amd64::Reg;
using amd64::W;

// Writes small machine-code callers and registers them in the JIT-info table under an owner
// method. The emit callback must end with its call instruction: the position right after it is
// taken as the return address, before the epilogue is added. engine_once has to run before callers
// go through the trampolines, and on_managed_thread gives the thread its JIT state.
template <typename Emit>
Caller make_caller(VexaMethod* owner, Emit emit) {
  constexpr size_t kSize = 64;
  auto* code = static_cast<uint8_t*>(vexa_mem_manager_code_reserve(vexa_alc_get_default()->memory_manager, kSize));
  Asm a(code, kSize);
  a.push(Reg::rbp);
  a.mov(W::q, Reg::rbp, Reg::rsp);
  emit(a);
  Caller caller{code, code + a.pos};
  a.pop(Reg::rbp);
  a.ret();
  auto* ji = static_cast<VexaJitInfo*>(calloc(1, vexa_jit_info_size(0, 0, 0)));
  vexa_jit_info_init(ji, owner, code, (int)a.pos, 0, 0, 0);
  vexa_jit_info_table_add(ji);
  return caller;
}

}  // namespace

void engine_once() {
  static std::once_flag once;
  std::call_once(once, [] {
    engine_test::runtime_tables();
    int count = 0;
    const MiniInitStep* steps = mini_init_prepare_steps(&count);
    // The chosen steps run in the order of the table, not of this condition.
    for (int i = 0; i < count; ++i)
      if (steps[i].number == 8 || steps[i].number == 11 || steps[i].number == 12)
        steps[i].run();
    vexa_amd64_install_backend();
    vexa_trampolines_init();
  });
}

void on_managed_thread(const std::function<void()>& body) {
  ts_test::attached([&] {
    int stack_mark;
    setup_jit_tls_data(&stack_mark, nullptr);
    body();
    // Cleanup runs on the attached thread itself, and the join keeps `body`, captured by
    // reference, alive until then.
    mini_thread_cleanup(pthread_self());
  }).join();
}

Caller direct_caller(VexaMethod* owner, void* target) {
  return make_caller(owner, [&](Asm& a) {
    // The displacement starts one byte after the opcode. At position 4, (4 - 5 % 4) % 4 gives 3
    // nops, so the call starts at 7 and its displacement at 8; the outer % 4 turns a padding of 4
    // into 0.
    a.nop_fill((int)((4 - (a.pos + 1) % 4) % 4));
    // The displacement counts from the end of the 5-byte call, so the target must lie within
    // 32-bit signed reach.
    a.call32((intptr_t)target - (intptr_t)(a.buf + a.pos + 5));
  });
}

Caller virtual_caller(VexaMethod* owner, int slot) {
  return make_caller(owner, [&](Asm& a) {
    a.mov(W::q, Reg::rax, mem(Reg::rdi, 0));
    a.call(mem(Reg::rax, (int64_t)(offsetof(VexaVTable, vtable) + 8 * slot)));
  });
}

Caller imt_caller(VexaMethod* owner, VexaMethod* imt_method) {
  int imt_slot = vexa_method_get_imt_slot(imt_method);
  return make_caller(owner, [&](Asm& a) {
    a.mov_imm64(Reg::r10, (uint64_t)(uintptr_t)imt_method);
    a.mov(W::q, Reg::rax, mem(Reg::rdi, 0));
    // IMT slots lie below the vtable pointer: the last is at -8, slot 0 at -8 * VEXA_IMT_SIZE.
    a.call(mem(Reg::rax, -8 * (int64_t)(VEXA_IMT_SIZE - imt_slot)));
  });
}

}  // namespace callers
