// A fake front end of scripted CFGs: a test registers, per method, the IR
// text of its blocks, the IL offset each block starts at, the IL clauses and
// the clauses each block leaves; translating the method builds exactly that
// unit. It also records the dump hook's pass names per method, the order the
// pipeline ran its passes in.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "mini/ir/compile.h"

namespace fake_front_end {

struct Script {
  std::string ir;                           // the blocks, in the IR dump's text form
  // Builds the blocks directly instead (benchmarks: parsing text costs more than the driver).
  void (*build_blocks)(VexaCompile* cfg) = nullptr;
  std::map<int, uint32_t> il_start;         // block number -> IL offset it starts at
  uint32_t il_size = 0;                     // IL bytes (0: keep the method's own header)
  std::vector<VexaExceptionClause> clauses;
  int exit_block = -1;                      // bb_exit by number; default: the last block
  std::map<int, std::vector<int>> leaves;   // block -> clauses it leaves, outermost first
  int extra_vars = 0;                       // further int32 locals to create (volatile)
  uint32_t unit_flags = 0;                  // VEXA_CFG_FLAG_* the translation sets
  std::vector<int> loop_heads;              // blocks that start a loop body
  bool has_calls = false;
  int result = 0;                           // the translation's result (< 0: failure)
  int exception_type = 0;                   // recorded with a failing result
  bool fail_only_shared = false;            // fail (sharing failed) only when compiled shared
};

// Builds the scripted unit into `cfg` (which has a pool); empty on success, else the parse error.
std::string build(VexaCompile* cfg, const Script& script);

// While a Scripts lives, translating a method runs its script.
class Scripts {
 public:
  Scripts();
  ~Scripts();
  Scripts(const Scripts&) = delete;
  Scripts& operator=(const Scripts&) = delete;
  void set(VexaMethod* method, Script script);
  const Script* find(VexaMethod* method) const;
  // Dump-hook names recorded for a method, in order; and how often it was translated.
  std::vector<std::string> passes(VexaMethod* method) const;
  int translations(VexaMethod* method) const;
  void record_pass(VexaMethod* method, const char* phase);
  // Off: the dump hook records nothing.
  void set_recording(bool on) { recording_ = on; }
  bool recording() const { return recording_; }
  void record_translation(VexaMethod* method);
  static Scripts* current();

 private:
  std::map<VexaMethod*, Script> scripts_;
  std::map<VexaMethod*, std::vector<std::string>> passes_;
  std::map<VexaMethod*, int> translations_;
  bool recording_ = true;
};

}  // namespace fake_front_end
