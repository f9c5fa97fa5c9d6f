// Shared set-up of the IR tests: a compile unit over its own pool that reads
// and writes the IR text, and small helpers.
#pragma once

#include <string>

#include "eglib/glib.h"
#include "metadata/loader/type-system.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-tooling.h"

namespace ir_test {

// A compile unit over its own pool; its variable tables and annotations go with it.
struct Unit {
  VexaCompile cfg{};
  Unit() {
    cfg.mempool = vexa_mempool_new();
    cfg.vreg_counter = VEXA_FIRST_VREG;
    cfg.float32_stack_type = STACK_R4;
    cfg.r4_float32 = 1;
    cfg.opt = VEXA_OPT_SIMD;
    cfg.ir_annotations = vexaeg_g_hash_table_new(vexaeg_g_direct_hash, nullptr);
  }
  ~Unit() {
    vexaeg_g_free(cfg.var_table);
    vexaeg_g_free(cfg.vars);
    vexaeg_g_free(cfg.exception_message);
    vexaeg_g_hash_table_destroy(cfg.ir_annotations);
    vexa_mempool_destroy(cfg.mempool);
  }
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  // Null-safe message to string; frees the message.
  static std::string take(char* message) {
    std::string s = message ? message : "";
    vexaeg_g_free(message);
    return s;
  }
  // The parse error, empty on success.
  std::string parse(const std::string& text) { return take(vexa_ir_parse(&cfg, text.c_str(), nullptr)); }
  std::string dump() { return take(vexa_ir_dump(&cfg)); }
  // The dump from the first block header on (without the variables).
  std::string blocks() {
    std::string s = dump();
    size_t at = s.find("BB");
    return at == std::string::npos ? s : s.substr(at);
  }
  std::string verify(int flags = 0) { return take(vexa_ir_verify(&cfg, flags)); }
  VexaBasicBlock* block(int number) {
    for (VexaBasicBlock* bb = cfg.bb_entry; bb; bb = bb->next_bb)
      if (bb->block_number == number)
        return bb;
    return nullptr;
  }
};

inline VexaType* builtin(int et, int byref = 0) { return vexa_metadata_get_builtin_type(et, byref); }

}  // namespace ir_test
