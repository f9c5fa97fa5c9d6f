// fuzz_method_to_ir: a method body from raw bytes (method-body-codec.h)
// through the front end and the global-vreg pass over the FakeBackend. Invalid
// IL must end in a recorded failure; valid IL in IR the verifier accepts.
#include "method-body-codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  front_fuzz::Reader r{data, data + size};
  jitfront::RawBody body;
  int host = front_fuzz::read_header(r, body);
  body.code.assign(r.p, r.end);
  jitfront::Options o;
  o.opt = jitfront::default_opt();
  o.after = "global-vregs";
  front_fuzz::check(jitfront::translate_raw(front_fuzz::host(host), body, o));
  return 0;
}
