// The hand-written frames of tests/mini/engine/frames/eh/frames.S, the records that make
// them (or made-up code ranges) managed code for the walker, and scripted
// stacks: rbp-linked frames laid out in a buffer over code that never runs.
#pragma once

#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <memory>
#include <thread>
#include <mutex>
#include <vector>

#include "eglib/glib.h"
#include "fake-engine.h"
#include "fake-sgen-client.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exceptions.h"
#include "metadata/typesystem/typesystem-fixture.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/frames/exception-dispatch.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "mini/engine/frames/stack-walk.h"
#include "mini/base/jit-info.h"
#include "mini/unwind/unwind.h"
#include "utils/suspend-policy.h"

extern "C" {
void frames_call3(void);
extern uint8_t frames_call3_end[], frames_call3_try_start[], frames_call3_try_end[], frames_call3_handler[];
extern VexaObject* frames_caught;
void frames_load_0x10(void);
extern uint8_t frames_load_0x10_end[], frames_load_0x10_fault[];
void frames_load_far(void);
extern uint8_t frames_load_far_end[];
void frames_divide(void);
extern uint8_t frames_divide_end[];
void frames_lmf_call(void);
extern uint8_t frames_lmf_call_end[];
void frames_nest(void);
extern uint8_t frames_nest_end[], frames_nest_try_start[], frames_nest_try_end[];
void frames_nest_finally(void);
extern uint8_t frames_nest_finally_end[], frames_nest_finally_try_start[], frames_nest_finally_try_end[];
void frames_counting_block(void);
extern uint64_t frames_finally_runs;
void frames_recurse(void);
extern uint8_t frames_recurse_end[];
}

namespace eh_test {

inline void runtime_tables() {
  static std::once_flag once;
  std::call_once(once, [] {
    mini_code_memory_init();
    ts_test::corlib();
    vexa_tls_init_runtime_keys();
    vexa_jit_info_tables_init();
    vexa_unwind_init();
    vexa_exceptions_install_arch_services();
  });
}

// The root domain with its preallocated stack-overflow exception (made on a
// thread with a registry entry).
inline void root_domain() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (vexa_get_root_domain())
      return;
    VexaDomain* domain = vexa_domain_create();
    domain->stack_overflow_ex = vexa_exception_from_name(vexa_get_corlib(), "System", "StackOverflowException");
    vexa_domain_set_root(domain);
  });
}

// Runs body on a fresh thread with a registry entry and JIT state whose end
// of stack is the thread's own entry frame.
template <typename Body>
void on_runtime_thread(Body body) {
  runtime_tables();
  std::thread([&] {
    fake_sgen::attach_thread();
    int mark;
    VexaJitTlsData* jit_tls = setup_jit_tls_data(&mark, vexa_thread_abort);
    // Exception constructors run through the fake engine's runtime invoke.
    fake_engine::FakeEngine engine;
    root_domain();
    body(jit_tls);
    mini_thread_cleanup(pthread_self());
    fake_sgen::detach_thread();
  }).join();
}

inline VexaImage* fixture() {
  runtime_tables();
  return ts_test::fixture("EhFixture.dll");
}

inline VexaMethod* fixture_method(const char* name) {
  VexaClass* frames = ts_test::find(fixture(), "EH.Frames");
  return vexa_class_get_method_from_name(frames, name, -1);
}

// A copy of a method record that reports a wrapper kind.
inline VexaMethod* as_wrapper(VexaMethod* method, int kind) {
  // A byte copy: the record is trivially destructible and never freed.
  auto* copy = static_cast<VexaMethod*>(vexaeg_malloc0(sizeof(VexaMethod)));
  memcpy(static_cast<void*>(copy), method, sizeof(VexaMethod));
  static std::vector<VexaMethod*>& kept = *new std::vector<VexaMethod*>();
  kept.push_back(copy);
  copy->bits = (uint16_t)((copy->bits & ~VEXA_METHOD_WRAPPER_MASK) | (kind << VEXA_METHOD_WRAPPER_SHIFT));
  return copy;
}

// The unwind program of push rbp; mov rbp, rsp [; push rbx].
inline uint32_t rbp_frame_unwind(bool saves_rbx) {
  GSList* ops = vexa_unwind_get_cie_program();
  vexa_unwind_ops_append(&ops, vexa_unwind_op_new(DW_CFA_def_cfa_offset, 0, 16, 1));
  vexa_unwind_ops_append(&ops, vexa_unwind_op_new(DW_CFA_offset, VEXA_CTX_RBP, -16, 1));
  vexa_unwind_ops_append(&ops, vexa_unwind_op_new(DW_CFA_def_cfa_register, VEXA_CTX_RBP, 0, 4));
  if (saves_rbx)
    vexa_unwind_ops_append(&ops, vexa_unwind_op_new(DW_CFA_offset, VEXA_CTX_RBX, -24, 5));
  uint32_t len = 0;
  uint8_t* bytes = vexa_unwind_ops_encode(ops, &len);
  uint32_t index = vexa_cache_unwind_info(bytes, len);
  vexaeg_g_free(bytes);
  vexa_unwind_ops_free(ops);
  return index;
}

// One clause of a made-up record, by code offsets.
struct Clause {
  uint32_t flags;  // 0 catch, 1 filter, 2 finally, 4 fault
  uint32_t try_start, try_end, handler;
  VexaClass* catch_class;  // catch: the class; filter: none (the filter address is handler + 0x100)
  int32_t exvar_offset;
};

// A record in the process-wide table for its lifetime.
struct Registered {
  VexaJitInfo* ji;
  Registered(VexaMethod* method, void* start, void* end, const std::vector<Clause>& clauses = {},
             bool saves_rbx = false) {
    size_t size = vexa_jit_info_size(0, (int)clauses.size(), 0);
    ji = static_cast<VexaJitInfo*>(vexaeg_malloc0(size));
    auto* code = static_cast<uint8_t*>(start);
    vexa_jit_info_init(ji, method, start, (int)(static_cast<uint8_t*>(end) - code), 0, (int)clauses.size(), 0);
    ji->unwind_info = rbp_frame_unwind(saves_rbx);
    for (size_t i = 0; i < clauses.size(); ++i) {
      VexaJitExceptionInfo& ei = ji->clauses[i];
      ei.flags = clauses[i].flags;
      ei.try_start = code + clauses[i].try_start;
      ei.try_end = code + clauses[i].try_end;
      ei.handler_start = code + clauses[i].handler;
      ei.exvar_offset = clauses[i].exvar_offset;
      if (ei.flags == 0)
        ei.data.catch_class = clauses[i].catch_class;
      else if (ei.flags == 1)
        ei.data.filter = code + clauses[i].handler + 0x100;
      else
        ei.data.handler_end = code + clauses[i].handler + 0x10;
    }
    vexa_jit_info_table_add(ji);
  }
  ~Registered() { vexa_jit_info_table_remove(ji); }
  Registered(const Registered&) = delete;
  Registered& operator=(const Registered&) = delete;
};

// A scripted stack: frame i's code is a 0x400-byte range of `code` (never
// run); its frame is two words of `stack` (saved rbp, return address into
// frame i+1's range at offset `call_offset[i+1]`). The outermost frame
// returns to address 0, where the walk ends.
struct ScriptedStack {
  static constexpr int kCodeSize = 0x400;
  std::vector<uint8_t> code;
  std::vector<uint64_t> stack;
  std::vector<std::unique_ptr<Registered>> records;
  std::vector<uint32_t> ips;  // the offset of each frame's IP in its range

  // methods and clauses innermost first; ips[i] is the offset frame i is at.
  // With `buffer`, the frames lie there (on a thread's stack) instead.
  uint64_t* words;
  size_t nwords;
  ScriptedStack(const std::vector<VexaMethod*>& methods, const std::vector<std::vector<Clause>>& clauses,
                const std::vector<uint32_t>& at, uint64_t* buffer = nullptr, size_t buffer_words = 0)
      : code(methods.size() * kCodeSize), stack(buffer ? 0 : methods.size() * 4 + 64), ips(at),
        words(buffer ? buffer : stack.data()), nwords(buffer ? buffer_words : stack.size()) {
    for (size_t i = 0; i < methods.size(); ++i)
      records.push_back(std::make_unique<Registered>(methods[i], code_at(i, 0), code_at(i, kCodeSize),
                                                     i < clauses.size() ? clauses[i] : std::vector<Clause>{}));
    // Frame i's rbp points at stack[32 + 4 * i]: [rbp] = next rbp, [rbp + 8] = return address.
    for (size_t i = 0; i < methods.size(); ++i) {
      uint64_t* rbp = &words[32 + 4 * i];
      bool last = i + 1 == methods.size();
      rbp[0] = last ? 0 : reinterpret_cast<uint64_t>(&words[32 + 4 * (i + 1)]);
      rbp[1] = last ? 0 : reinterpret_cast<uint64_t>(code_at(i + 1, ips[i + 1])) + 1;
    }
  }
  uint8_t* code_at(size_t frame, uint32_t offset) { return code.data() + frame * kCodeSize + offset; }
  VexaJitInfo* ji(size_t frame) { return records[frame]->ji; }
  // The context of the innermost frame.
  VexaContext context() {
    VexaContext ctx;
    memset(&ctx, 0, sizeof ctx);
    ctx.gregs[VEXA_CTX_RIP] = reinterpret_cast<uint64_t>(code_at(0, ips[0]));
    ctx.gregs[VEXA_CTX_RBP] = reinterpret_cast<uint64_t>(&words[32]);
    ctx.gregs[VEXA_CTX_RSP] = reinterpret_cast<uint64_t>(&words[16]);
    return ctx;
  }
  uint64_t* frame_rbp(size_t frame) { return &words[32 + 4 * frame]; }
  void* end_of_stack() { return words + nwords; }
};

}  // namespace eh_test
