// jitfront: the front end's test harness. It loads the core library and a
// fixture assembly through the real type system, makes a compile unit as the
// compile driver does (the unit, the return variable, the optimisation set),
// translates one method with vexa_method_to_ir over the FakeBackend, runs the
// IR verifier after the translation and after every later pass it is asked
// to run, and hands back the canonical IR dump or the recorded failure.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "mini/ir/compile.h"

namespace jitfront {

struct Options {
  // The pass after which the dump is taken: "method-to-ir", "typechecks"
  // (the cast expansion) or "global-vregs" (after the cast expansion).
  std::string after = "method-to-ir";
  uint32_t opt = VEXA_OPT_FLOAT32;  // VEXA_OPT_* bits; default_opt() is the driver's starting set
  bool seq_points = true;    // il_seq_point instructions
  int verbosity = 0;
  bool verify = true;  // run the IR verifier (quadratic in a block's edges)
  bool dump = true;    // make the canonical dump
  bool write_barriers = true;         // the unit generates write barriers, as JIT compiles do
  bool explicit_null_checks = false;  // null checks as compare and cond_exc
  bool run_cctors = false;            // static constructors may run at compile time
  bool save_lmf = false;              // the frame links an LMF record, handled in IR
};

// The optimisation set the driver starts from: float32 arithmetic on.
uint32_t default_opt();
// Applies "+NAME" or "-NAME" (float32, unsafe, simd, inline, intrins,
// tailcall) to `opt`; false for an unknown name.
bool apply_opt(uint32_t& opt, const std::string& arg);

struct Result {
  int rc = 0;              // vexa_method_to_ir's answer
  int exception_type = 0;  // the unit's failure kind
  std::string message;     // the error record's message, when it holds one
  std::string verify;      // the verifier's complaint, empty when the IR is sound
  std::string dump;        // the canonical IR dump of a successful translation
  std::string failed_pass; // the pass after which the verifier complained
};

// Loads the core library (once) from `corlib_dir` and opens the assembly at `path`.
VexaImage* open_assembly(const std::string& corlib_dir, const std::string& path);
// Opens the assembly again in a load context of its own: a separate image
// whose classes start uninitialised.
VexaImage* open_assembly_in_new_context(const std::string& corlib_dir, const std::string& path);
// The method "Ns.Class::Name" of the image, or null.
VexaMethod* find_method(VexaImage* image, const std::string& name);
// Every method defined in the image.
std::vector<VexaMethod*> all_methods(VexaImage* image);
// The full name of a method ("Ns.Class::Name").
std::string method_name(VexaMethod* method);

// Translates `method` and runs the passes up to `options.after`.
Result translate(VexaMethod* method, const Options& options = Options{});

// The timing options: the driver's optimisation set, no verifier, no dump.
Options timing_options();
// The methods of a set the front end translates today, with their IL size
// (the others fail at their first unbuilt opcode and are left out).
struct MethodSet {
  std::vector<VexaMethod*> methods;
  int64_t il_bytes = 0;
  void add(const MethodSet& other);
};
MethodSet translatable(VexaImage* image);

// Translates a body given as bytes (header fields, locals by element type,
// code and clauses) as the body of `host`, a method of the right signature:
// the fuzz targets' entry.
struct RawBody {
  uint16_t max_stack = 8;
  bool init_locals = true;
  std::vector<VexaType*> locals;
  std::vector<uint8_t> code;
  std::vector<VexaExceptionClause> clauses;
};
Result translate_raw(VexaMethod* host, const RawBody& body, const Options& options = Options{});

}  // namespace jitfront
