// The JIT internal-call registry and its signatures.
//
// The registry is a static array of 303 records addressed by id. The shared
// signatures are a constant table of type codes (return type first) and, apart
// from it, one signature record per name whose address exists from the start:
// decoding fills those records from the codes and never writes the codes, so
// a second decoding gives the same signatures.
#include "mini/engine/seams/jit-icall.h"

#include <array>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "utils/assert-text.h"

// Holds one static record for each internal call id and turns ids into records, names and
// registration data, and record pointers back into ids. The two .def lists are expanded repeatedly
// under different macro definitions, which keeps names, signature storage, exported pointers and
// id entries in step. The exported signature pointers are valid addresses from the start, but what
// they point at stays zeroed until vexa_create_icall_signatures runs, and that needs vexa_defaults
// filled first. Records are filled separately, one at a time, by vexa_register_jit_icall_info.
extern "C" VexaJitICallInfo vexa_jit_icall_info[VEXA_JIT_ICALL_count];
VexaJitICallInfo vexa_jit_icall_info[VEXA_JIT_ICALL_count];

namespace {

// These values index the type table built in vexa_create_icall_signatures, so the order here and
// the order there must change together.
enum : uint8_t {
  BOOLEAN, DOUBLE, SINGLE, INT32, INT16, SBYTE, INT64, OBJECT, PTR, PTRREF, STRING, UINT16, UINT32, BYTE, UINT64,
  VOID, SIZET
};

// Room for a signature with `params` parameters.
template <int Params>
struct alignas(VexaMethodSignature) SignatureStorage {
  // The parameter pointers sit directly behind the fixed part of the signature, so two parameters
  // add two pointer sizes to it.
  unsigned char bytes[sizeof(VexaMethodSignature) + Params * sizeof(VexaType*)];
};

// A code takes one byte, so sizeof counts codes; one is subtracted because the first is the return
// type.
#define VEXA_ICALL_SIG(name, ...)                                      \
  constexpr uint8_t codes_##name[] = {__VA_ARGS__};                    \
  SignatureStorage<sizeof(codes_##name) - 1> storage_##name;
#include "metadata/services/jit-icall-sigs.def"
#undef VEXA_ICALL_SIG

struct SignatureCodes {
  VexaMethodSignature* sig;
  const uint8_t* codes;  // return type, then the parameters
  int count;
};

const SignatureCodes vexa_icall_signatures[] = {
#define VEXA_ICALL_SIG(name, ...) \
  {reinterpret_cast<VexaMethodSignature*>(storage_##name.bytes), codes_##name, (int)sizeof(codes_##name)},
#include "metadata/services/jit-icall-sigs.def"
#undef VEXA_ICALL_SIG
};

constexpr std::array<const char*, VEXA_JIT_ICALL_count> kNames = [] {
  // Value-initialised, so an id that the list skips keeps a null name.
  std::array<const char*, VEXA_JIT_ICALL_count> names{};
#define VEXA_JIT_ICALL(id, name, func, sig, no_wrapper, symbol, registrar) names[id] = #name;
#include "metadata/services/jit-icall-ids.def"
#undef VEXA_JIT_ICALL
  return names;
}();

// Every id once, below 303.
constexpr bool ids_are_unique() {
  bool seen[VEXA_JIT_ICALL_count] = {};
// Id 0 is refused as well, so no listed call can use record 0.
#define VEXA_JIT_ICALL(id, name, func, sig, no_wrapper, symbol, registrar) \
  if (id <= 0 || id >= VEXA_JIT_ICALL_count || seen[id]) return false; \
  seen[id] = true;
#include "metadata/services/jit-icall-ids.def"
#undef VEXA_JIT_ICALL
  return true;
}
static_assert(ids_are_unique(), "metadata/services/jit-icall-ids.def repeats an id or leaves the registry");

}  // namespace

extern "C" {

#define VEXA_ICALL_SIG(name, ...) \
  VexaMethodSignature* const vexa_icall_sig_##name = reinterpret_cast<VexaMethodSignature*>(storage_##name.bytes);
#include "metadata/services/jit-icall-sigs.def"
#undef VEXA_ICALL_SIG

VexaJitICallInfo* vexa_find_jit_icall_info(int id) {
  vexa_assert_text(id >= 0 && id < VEXA_JIT_ICALL_count, "index < VEXA_JIT_ICALL_count");
  return &vexa_jit_icall_info[id];
}

// Meaningful only for a pointer into vexa_jit_icall_info, since it is plain pointer subtraction.
int vexa_jit_icall_info_id(const VexaJitICallInfo* info) { return (int)(info - vexa_jit_icall_info); }

const char* vexa_jit_icall_id_name(int id) { return id >= 0 && id < VEXA_JIT_ICALL_count ? kNames[id] : nullptr; }

// The registration data of the id list (functions excepted: their owners
// register them). Each signature names one of the shared constants.
int vexa_jit_icall_id_entry(int id, VexaJitICallIdEntry* entry) {
  switch (id) {
#define VEXA_JIT_ICALL(id, name, func, sig, no_wrapper, symbol, registrar)                                  \
  case id:                                                                                     \
    *entry = {#name, sig, no_wrapper, VEXA_ICALL_SYMBOL_##symbol(#name)};                      \
    return 1;
#define VEXA_ICALL_SYMBOL_NAME(name) name
#define VEXA_ICALL_SYMBOL_NULL(name) nullptr
#include "metadata/services/jit-icall-ids.def"
#undef VEXA_JIT_ICALL
    default:
      return 0;
  }
}

void vexa_register_jit_icall_info(VexaJitICallInfo* info, const void* func, const char* name,
                                  VexaMethodSignature* sig, int no_wrapper, const char* c_symbol) {
  info->name = name;
  info->func = func;
  info->sig = sig;
  info->c_symbol = c_symbol;
  // The function itself becomes the wrapper, so vexa_icall_get_wrapper_full finds it at once and
  // builds no managed wrapper.
  if (no_wrapper)
    info->wrapper = func;
}

void vexa_decode_icall_signatures(VexaType* const types[VEXA_ICALL_TYPE_COUNT]) {
  for (const SignatureCodes& s : vexa_icall_signatures) {
    VexaMethodSignature* sig = s.sig;
    *sig = VexaMethodSignature{};
    // The codes {VOID, PTR, INT32} give a count of 2, a void return, params[0] from PTR and
    // params[1] from INT32.
    sig->param_count = (uint16_t)(s.count - 1);
    sig->sentinelpos = -1;
    sig->pinvoke = 1;
    for (int i = 0; i < s.count; i++) {
      // Checked before the lookup, because a code past the table would read beyond the caller's
      // array.
      vexa_assert_text(s.codes[i] < VEXA_ICALL_TYPE_COUNT, "index < G_N_ELEMENTS (lookup)");
      VexaType* type = types[s.codes[i]];
      if (i == 0)
        sig->ret = type;
      else
        sig->params[i - 1] = type;
    }
  }
}

void vexa_create_icall_signatures(void) {
  // Listed in the order of the type code enum. PTR and SIZET both give int_class by value, while
  // PTRREF gives its this_arg, the by-reference form.
  VexaType* types[VEXA_ICALL_TYPE_COUNT] = {
      m_class_get_byval_arg(vexa_defaults.boolean_class), m_class_get_byval_arg(vexa_defaults.double_class),
      m_class_get_byval_arg(vexa_defaults.single_class),  m_class_get_byval_arg(vexa_defaults.int32_class),
      m_class_get_byval_arg(vexa_defaults.int16_class),   m_class_get_byval_arg(vexa_defaults.sbyte_class),
      m_class_get_byval_arg(vexa_defaults.int64_class),   m_class_get_byval_arg(vexa_defaults.object_class),
      m_class_get_byval_arg(vexa_defaults.int_class),     m_class_get_this_arg(vexa_defaults.int_class),
      m_class_get_byval_arg(vexa_defaults.string_class),  m_class_get_byval_arg(vexa_defaults.uint16_class),
      m_class_get_byval_arg(vexa_defaults.uint32_class),  m_class_get_byval_arg(vexa_defaults.byte_class),
      m_class_get_byval_arg(vexa_defaults.uint64_class),  m_class_get_byval_arg(vexa_defaults.void_class),
      m_class_get_byval_arg(vexa_defaults.int_class),
  };
  vexa_decode_icall_signatures(types);
}
}
