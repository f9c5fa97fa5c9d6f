// fuzz_method_to_ir_ops: method bodies made of real opcodes with operands of
// the right size and branch targets at instruction starts
// (method-body-codec.h), so that mutations reach the translation of each
// opcode rather than stop at the decoder.
#include "method-body-codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  front_fuzz::Reader r{data, data + size};
  jitfront::RawBody body;
  int host = front_fuzz::read_header(r, body);
  front_fuzz::read_instructions(r, body.code);
  jitfront::Options o;
  o.opt = jitfront::default_opt();
  o.after = "global-vregs";
  front_fuzz::check(jitfront::translate_raw(front_fuzz::host(host), body, o));
  return 0;
}
