// Signatures and value types for the back end's tests: a layout provider
// whose classes carry the managed and native sizes and fields a test gives
// them, and signatures built from a return type and parameter types.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "metadata/loader/type-system.h"
#include "mini/amd64/calling-convention.h"
#include "tests/mini/ir/ir-unit.h"
#include "test-types.h"

namespace plan_test {

struct Layout {
  uint32_t managed_size;
  uint32_t native_size;
  std::vector<FlatField> fields;
};
inline std::map<VexaClass*, Layout>& layouts() {
  static auto* table = new std::map<VexaClass*, Layout>();
  return *table;
}

inline uint32_t test_size(VexaClass* klass, int native) {
  const Layout& l = layouts().at(klass);
  return native ? l.native_size : l.managed_size;
}
inline int32_t test_fields(VexaClass* klass, int, FlatField* out, int32_t capacity) {
  const Layout& l = layouts().at(klass);
  for (size_t i = 0; i < l.fields.size() && (int32_t)i < capacity; i++)
    out[i] = l.fields[i];
  return (int32_t)l.fields.size();
}
inline constexpr VexaValueLayoutProvider kTestLayout = {test_size, test_fields};

inline VexaType* prim(int et) { return ir_test::builtin(et); }

// A value type of `size` bytes (the same natively unless given) with fields:
// the next class of TestTypes.dll's pool (T.S0 … T.S63, in turn), whose sizes
// and fields the layout provider answers.
inline VexaType* vt(uint32_t size, std::vector<FlatField> fields = {}, uint32_t native_size = 0) {
  static int next = 0;
  VexaClass* klass = test_types::find("T.S" + std::to_string(next++ % 64));
  vexa_assert(klass);
  layouts()[klass] = {size, native_size ? native_size : size, std::move(fields)};
  return m_class_get_byval_arg(klass);
}
inline FlatField f(int et, uint32_t offset) {
  uint32_t size = et == VEXA_TYPE_R8 || et == VEXA_TYPE_I8 ? 8 : et == VEXA_TYPE_I2 ? 2 : 4;
  return {prim(et), size, offset};
}

struct Sig {
  std::unique_ptr<char[]> mem;
  VexaMethodSignature* sig;
  Sig(VexaType* ret, std::vector<VexaType*> params, bool hasthis = false, bool pinvoke = false) {
    mem.reset(new char[sizeof(VexaMethodSignature) + sizeof(VexaType*) * params.size()]());
    sig = (VexaMethodSignature*)mem.get();
    sig->ret = ret;
    sig->param_count = (uint16_t)params.size();
    sig->hasthis = hasthis;
    sig->pinvoke = pinvoke;
    sig->sentinelpos = -1;
    for (size_t i = 0; i < params.size(); i++)
      sig->params[i] = params[i];
  }
};

}  // namespace plan_test
