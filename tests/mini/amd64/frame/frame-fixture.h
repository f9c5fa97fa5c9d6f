// A compile of one method for the frame tests: its signature, argument
// variables (`this` first), the return variable and locals, the back-end
// record, and helpers that lay out the frame and emit prolog and epilog.
#pragma once

#include <string>
#include <vector>

#include "mini/amd64/frame-layout.h"
#include "mini/amd64/prolog-epilog.h"
#include "mini/unwind/unwind.h"
#include "tests/mini/amd64/plan-fixture.h"

namespace frame_test {

using plan_test::prim;
using plan_test::Sig;

struct Method : ir_test::Unit {
  Sig sig;
  VexaMethodHeader header{};

  Method(VexaType* ret, std::vector<VexaType*> params, bool hasthis = false, int locals = 0, bool lmf = false,
         bool pinvoke = false)
      : sig(ret, params, hasthis, pinvoke) {
    vexa_arch_set_value_layout_provider(&plan_test::kTestLayout);
    vexa_arch_compile_init(&cfg, sig.sig, lmf);
    int n = (int)params.size() + hasthis;
    cfg.args = (VexaInst**)vexa_mempool_alloc0(cfg.mempool, (uint32_t)(sizeof(VexaInst*) * (size_t)(n + 1)));
    for (int i = 0; i < n; i++) {
      VexaType* t = hasthis && i == 0 ? prim(VEXA_TYPE_OBJECT) : params[(size_t)(i - hasthis)];
      cfg.args[i] = vexa_compile_create_var(&cfg, t, OP_ARG);
    }
    if (ret->type != VEXA_TYPE_VOID)
      cfg.ret = vexa_compile_create_var(&cfg, ret, OP_LOCAL);
    cfg.first_local_index = cfg.var_count;
    for (int i = 0; i < locals; i++)
      vexa_compile_create_var(&cfg, prim(VEXA_TYPE_I8), OP_LOCAL);
    cfg.header = &header;
  }
  ~Method() {
    vexaeg_g_free(cfg.native_code);
    vexaeg_g_slist_free(cfg.unwind_ops);  // the ops are pool memory
    vexa_arch_set_value_layout_provider(nullptr);
  }
  VexaCompileArch* arch() { return vexa_compile_arch(&cfg); }
  // The LMF record's variable, as the front end makes it for a method that keeps one.
  void add_lmf_var() {
    cfg.lmf_var = vexa_compile_create_var(&cfg, prim(VEXA_TYPE_I), OP_LOCAL);
    cfg.lmf_var->flags |= VEXA_INST_VOLATILE | VEXA_INST_LMF;
  }
  void layout() {
    vexa_arch_create_vars(&cfg);
    vexa_arch_allocate_vars(&cfg);
  }
  // The bytes from..to of the code.
  std::vector<uint8_t> code(int32_t from, int32_t to) const {
    return std::vector<uint8_t>(cfg.native_code + from, cfg.native_code + to);
  }
  std::vector<uint8_t> prolog() {
    vexa_arch_emit_prolog(&cfg);
    return code(0, cfg.code_length);
  }
  std::vector<uint8_t> epilog() {
    vexa_arch_emit_epilog(&cfg);
    return code(cfg.epilog_begin, cfg.code_length);
  }
};

inline std::string hex(const std::vector<uint8_t>& bytes) {
  std::string s;
  char buf[4];
  for (uint8_t b : bytes) {
    snprintf(buf, sizeof buf, "%02X ", b);
    s += buf;
  }
  if (!s.empty())
    s.pop_back();
  return s;
}

}  // namespace frame_test
