// Stand-in for the opcode-emulation registry (fake-opcode-emulation.h).
#include "tests/support/fake-opcode-emulation.h"

#include <map>
#include <mutex>

namespace fake_opcode_emulation {
namespace {

// Keeps a map from opcode to icall record under one mutex, filled by tests and read by the
// engine's lookup function. The map stores bare pointers, so a record must outlive its binding.
std::mutex lock;
std::map<int, VexaJitICallInfo*>& table() {
  static std::map<int, VexaJitICallInfo*> t;
  return t;
}

}  // namespace

void set(int opcode, VexaJitICallInfo* info) {
  std::lock_guard<std::mutex> g(lock);
  // Null erases the entry and is not stored, so each entry in the map holds a real record.
  if (info)
    table()[opcode] = info;
  else
    table().erase(opcode);
}

void reset() {
  std::lock_guard<std::mutex> g(lock);
  table().clear();
}

}  // namespace fake_opcode_emulation

extern "C" VexaJitICallInfo* vexa_find_jit_opcode_emulation(int opcode) {
  std::lock_guard<std::mutex> g(fake_opcode_emulation::lock);
  auto it = fake_opcode_emulation::table().find(opcode);
  return it == fake_opcode_emulation::table().end() ? nullptr : it->second;
}
