// The machine description's build-time checks, its run-time consistency check
// and the view of it the IR printer reads (see machine-description.h).
#include "mini/amd64/machine-description.h"

#include "eglib/glib.h"
#include "mini/ir/ir-services.h"

namespace vexa_md {
namespace {

// Starting one below OP_FIRST lets the first row be OP_FIRST itself. The `<=` rejects duplicates
// as well as disorder; a duplicate would overwrite the first row's number in make_idx, and an
// opcode outside the range would index past its table.
constexpr bool rows_ascend() {
  int last = OP_FIRST - 1;
  for (const VexaMdRow& r : vexa_amd64_md_rows) {
    if (r.op <= last || r.op >= OP_LAST) return false;
    last = r.op;
  }
  return true;
}
static_assert(rows_ascend(), "machine description rows must be IR opcodes in ascending order");

// Every operand the description names exists in the opcode's generic signature.
constexpr bool consistent_with_kinds() {
  for (const VexaMdRow& r : vexa_amd64_md_rows) {
    // Positions 0, 1 and 2 stand for dest, src1 and src2, and a space means the opcode has no such
    // operand. The check goes one way: a row may leave out an operand that the opcode has.
    const char* kinds = vexa_ir::row(r.op).kinds;
    if ((r.dest && kinds[0] == ' ') || (r.src1 && kinds[1] == ' ') || (r.src2 && kinds[2] == ' ')) return false;
  }
  return true;
}
static_assert(consistent_with_kinds(), "a machine description row names an operand its opcode does not have");

constexpr bool only_cas_has_src3() {
  // The two tests must agree, so a compare-and-swap row without src3 fails just like another row
  // with one. The code has to be 'a' because `cmpxchg` takes its comparand in RAX.
  for (const VexaMdRow& r : vexa_amd64_md_rows)
    if ((r.src3 != 0) != (r.op == OP_ATOMIC_CAS_I4 || r.op == OP_ATOMIC_CAS_I8) || (r.src3 && r.src3 != 'a'))
      return false;
  return true;
}
static_assert(only_cas_has_src3());

// The decoders accept unknown codes silently: operand treats one as an unrestricted integer
// register and clobber as no clobber. A mistyped row would therefore lose its constraint unless it
// is stopped here.
constexpr bool codes_known() {
  for (const VexaMdRow& r : vexa_amd64_md_rows) {
    for (char c : {r.dest, r.src1, r.src2, r.src3}) {
      bool known = false;
      for (char k : {'\0', 'i', 'b', 'c', 'y', 'f', 'x', 'a', 'd', 's', 'A'}) known |= c == k;
      if (!known) return false;
    }
    bool clob_known = false;
    for (char k : {'\0', '1', 'c', 'a', 'd', 'x', 'm'}) clob_known |= r.clob == k;
    if (!clob_known) return false;
  }
  return true;
}
static_assert(codes_known());
// Checks the extremes: 255, the largest length a `uint8_t` column holds, must come back unchanged,
// and an opcode without a row must read length 0 from entry 0.
static_assert(max_len(OP_TAILCALL) == 255 && !described(OP_BIGMUL) && spec(OP_BIGMUL)[VEXA_INST_LEN] == 0);

// Five printable characters per entry for the IR printer.
struct PrintCodes {
  // There is no terminating zero, so readers must take exactly five characters.
  char codes[kVexaAmd64DescEntries][5];
};
constexpr PrintCodes make_print_codes() {
  PrintCodes p{};
  for (int e = 0; e < kVexaAmd64DescEntries; e++) {
    const uint8_t* d = &vexa_amd64_desc[e * VEXA_INST_MAX];
    // The length column is left out, so the clobber code moves from position 5 in the entry to
    // position 4 here.
    const int columns[5] = {VEXA_INST_DEST, VEXA_INST_SRC1, VEXA_INST_SRC2, VEXA_INST_SRC3, VEXA_INST_CLOB};
    for (int k = 0; k < 5; k++) p.codes[e][k] = d[columns[k]] ? (char)d[columns[k]] : ' ';
  }
  return p;
}
constexpr PrintCodes kPrintCodes = make_print_codes();

// The register allocator's view of every IR opcode.
constexpr std::array<vexa_env::Constraints, kVexaIrOpcodes> make_constraints() {
  std::array<vexa_env::Constraints, kVexaIrOpcodes> c{};
  // The last value decodes the clobber code as if it were an operand code, to get its register:
  // 'a' gives 0 and 'd' gives 2, while '1', 'c', 'x' and 'm' give -1.
  for (int op = OP_FIRST; op < OP_LAST; op++)
    c[op - OP_FIRST] = {described(op), dest(op), {src1(op), src2(op), src3(op)}, clob(op),
                        operand((char)spec(op)[VEXA_INST_CLOB]).fixed_reg};
  return c;
}
constexpr std::array<vexa_env::Constraints, kVexaIrOpcodes> kConstraints = make_constraints();
static_assert(kConstraints[OP_ATOMIC_CAS_I8 - OP_FIRST].src[2].fixed_reg == 0);

}  // namespace

// Takes the tables as parameters and returns the opcode, not its index. `ins_info` has four
// characters per opcode, so opcode 331 starts at (331 - 329) * 4 = 8; the fourth is not examined.
// Opcodes without a description pass because entry 0 is all zeros.
int first_inconsistent(const uint8_t* desc, const uint16_t* idx, const char* ins_info) {
  for (int op = OP_FIRST; op < OP_LAST; op++) {
    const uint8_t* entry = &desc[idx[op - OP_FIRST] * VEXA_INST_MAX];
    const char* kinds = &ins_info[(op - OP_FIRST) * 4];
    for (int k = VEXA_INST_DEST; k <= VEXA_INST_SRC2; k++)
      if (entry[k] && kinds[k] == ' ') return op;
  }
  return -1;
}

}  // namespace vexa_md

static_assert(vexa_amd64_desc_idx.size() == OP_LAST - OP_FIRST, "the description's index covers exactly the IR opcodes");

// R11, the scratch register, is destroyed by calls too.
const vexa_env::MachineEnvironment vexa_machine_environment = {
    vexa_md::kConstraints.data(), vexa_md::kCallerSavedInt | (1u << 11), vexa_amd64_check_machine_description};

extern "C" void vexa_amd64_check_machine_description(void) {
  // The static assertions test the rows; this tests the finished tables against `mini_ins_info`,
  // the data used at run time.
  int op = vexa_md::first_inconsistent(vexa_amd64_desc.data(), vexa_amd64_desc_idx.data(), mini_ins_info);
  if (op >= 0) vexaeg_g_error("Instruction metadata for %s inconsistent.\n", vexa_inst_name(op));
}

extern "C" const char* vexa_ir_md_spec(int opcode) {
  if (opcode < OP_FIRST || opcode >= OP_LAST) return nullptr;
  uint16_t entry = vexa_amd64_desc_idx[opcode - OP_FIRST];
  // Entry 0 would print as five spaces, so null is returned instead to tell a missing description
  // from an empty one.
  return entry ? vexa_md::kPrintCodes.codes[entry] : nullptr;
}
