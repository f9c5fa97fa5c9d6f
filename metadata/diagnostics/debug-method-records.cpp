// Method address records: what the JIT reports about a compiled method
// (code range, prologue and epilogue, IL-to-native line table, variable
// locations), encoded compactly with LEB128 and kept per memory manager.
//
// Each memory manager gets a debug-data record on first use (a memory pool
// and a table from method to record), created outside the debugger lock and
// published under it, first writer wins. Records of `dynamic` methods live on
// the heap so that they can be freed with the method; all others live in the
// pool. The encoder bounds a record before writing it; reaching the bound is
// a fault of the bound's arithmetic and stops the process.
#include <stddef.h>
#include <string.h>

#include <memory>

#include "metadata/diagnostics/debug-method-records.h"
#include "metadata/diagnostics/debug-method-services.h"
#include "metadata/image/mempool.h"
#include "utils/assert-text.h"

namespace {

// Stores what the JIT reports about each compiled method and answers later queries from it. Adding
// a method finds or creates its table, encodes the report into a scratch buffer and copies the
// bytes into a record of exact size; a query decodes that record into a separate heap structure
// which the caller frees. The bytes carry no field names, so the encoder and decoder must handle
// the same fields in the same order. The debugger lock guards the tables and the records reached
// through them.
struct DebugDataTable {
  VexaMemPool* mp;
  GHashTable* method_hash;  // VexaMethod -> VexaDebugMethodAddress
};

GHashTable* data_tables;  // VexaMemoryManager -> DebugDataTable, under the debugger lock

// Holds the debugger lock for a scope, so early returns release it too. lookup_data_table takes
// the lock itself, and its callers here call it before taking their own.
struct Locked {
  Locked() { vexa_debugger_lock(); }
  ~Locked() { vexa_debugger_unlock(); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

// Returns null for a missing table unless create is set. Entries stay in data_tables once
// inserted, so the result is used after the lock is dropped.
DebugDataTable* lookup_data_table(VexaMethod* method, bool create) {
  VexaMemoryManager* mm = vexa_debug_method_mem_manager(method);
  {
    Locked lock;
    if (data_tables)
      if (auto* t = static_cast<DebugDataTable*>(vexaeg_g_hash_table_lookup(data_tables, mm))) return t;
  }
  if (!create) return nullptr;
  auto* table = vexaeg_new0(DebugDataTable, 1);
  table->mp = vexa_mempool_new();
  table->method_hash = vexaeg_g_hash_table_new(nullptr, nullptr);
  Locked lock;
  if (!data_tables) data_tables = vexaeg_g_hash_table_new(nullptr, nullptr);
  // The lock was released while the new table was being built, so another thread may have inserted
  // one meanwhile. The loser discards its own table and uses the existing one.
  if (auto* existing = static_cast<DebugDataTable*>(vexaeg_g_hash_table_lookup(data_tables, mm))) {
    vexaeg_g_hash_table_destroy(table->method_hash);
    vexa_mempool_destroy(table->mp);
    vexaeg_g_free(table);
    return existing;
  }
  vexaeg_g_hash_table_insert(data_tables, mm, table);
  return table;
}

// ---------------------------------------------------------------------------
// Encoding

void put_uleb(uint8_t*& p, uint32_t v) {
  // Writes seven bits per byte, lowest first, with the top bit set while more follow. 300 becomes
  // AC 02, zero still takes one byte, and 32 bits take at most five.
  do {
    uint8_t b = v & 0x7F;
    v >>= 7;
    if (v) b |= 0x80;
    *p++ = b;
  } while (v);
}

void put_sleb(uint8_t*& p, int32_t value) {
  int64_t v = value;
  for (;;) {
    const uint8_t b = v & 0x7F;
    v >>= 7;
    // Stops once the remaining bits only repeat the sign and bit 6 of this byte already shows it.
    // -1 fits in 7F, but 64 needs C0 00 because a lone 40 would read back as -64.
    if ((v == 0 && !(b & 0x40)) || (v == -1 && (b & 0x40))) {
      *p++ = b;
      return;
    }
    *p++ = b | 0x80;
  }
}

// LEB128 of a 32-bit value; a signed one is sign-extended from the last
// byte's bit 6 when fewer than 32 bits were read.
uint32_t get_leb(const uint8_t*& p, bool is_signed) {
  uint32_t v = 0;
  int shift = 0;
  uint8_t b;
  do {
    b = *p++;
    // Shifting a 32-bit value by 32 or more is undefined, so bits beyond that are dropped.
    if (shift < 32) v |= (uint32_t)(b & 0x7F) << shift;
    shift += 7;
  } while (b & 0x80);
  // For the single byte 7F, shift is 7 and filling the upper bits gives -1. After five bytes shift
  // is 35 and the sign bit is already in place.
  if (is_signed && shift < 32 && (b & 0x40)) v |= ~0u << shift;
  return v;
}
uint32_t get_uleb(const uint8_t*& p) { return get_leb(p, false); }
int32_t get_sleb(const uint8_t*& p) { return (int32_t)get_leb(p, true); }

// Takes at most 33 bytes: five numbers of up to five bytes plus eight raw bytes. get_var must read
// the same order.
void put_var(uint8_t*& p, const VexaDebugVarInfo& var) {
  put_uleb(p, var.index);
  put_sleb(p, var.offset);
  put_uleb(p, var.size);
  put_uleb(p, var.begin_scope);
  put_uleb(p, var.end_scope);
  // The raw bytes can land on an unaligned address, so they are copied instead of stored through a
  // typed pointer.
  memcpy(p, &var.type, 8);
  p += 8;
}

void get_var(const uint8_t*& p, VexaDebugVarInfo* var) {
  var->index = get_uleb(p);
  var->offset = get_sleb(p);
  var->size = get_uleb(p);
  var->begin_scope = get_uleb(p);
  var->end_scope = get_uleb(p);
  memcpy(&var->type, p, 8);
  p += 8;
}

// Adds up worst cases: 10 bytes per line entry, 33 per variable, 10 for the two counts, and 67 for
// a flag with two variables. The remaining constants cover the header with some slack, which keeps
// a full record strictly below the bound. Two line entries without variables give 46.
uint32_t record_bound(const VexaDebugMethodJitInfo* jit) {
  if (!jit->has_var_info) return 10 * jit->num_line_numbers + 26;
  return 10 * jit->num_line_numbers + (jit->this_var ? 60 : 27) + 33 * (jit->num_params + jit->num_locals) +
         (jit->gsharedvt_info_var ? 67 : 1) + 10;
}

// Writes without checking space, so buf must hold record_bound(jit) bytes.
uint32_t encode(const VexaDebugMethodJitInfo* jit, uint8_t* buf) {
  uint8_t* p = buf;
  put_uleb(p, jit->prologue_end);
  put_uleb(p, jit->epilogue_begin);
  put_uleb(p, jit->num_line_numbers);
  for (uint32_t i = 0; i < jit->num_line_numbers; ++i) {
    // The signed form lets negative offsets survive the round trip.
    put_sleb(p, jit->line_numbers[i].il_offset);
    put_sleb(p, jit->line_numbers[i].native_offset);
  }
  put_uleb(p, jit->has_var_info);
  if (jit->has_var_info) {
    *p++ = jit->this_var ? 1 : 0;
    if (jit->this_var) put_var(p, *jit->this_var);
    put_uleb(p, jit->num_params);
    for (uint32_t i = 0; i < jit->num_params; ++i) put_var(p, jit->params[i]);
    put_uleb(p, jit->num_locals);
    for (uint32_t i = 0; i < jit->num_locals; ++i) put_var(p, jit->locals[i]);
    *p++ = jit->gsharedvt_info_var ? 1 : 0;
    // One flag byte covers both variables, so gsharedvt_locals_var must be set whenever
    // gsharedvt_info_var is.
    if (jit->gsharedvt_info_var) {
      put_var(p, *jit->gsharedvt_info_var);
      put_var(p, *jit->gsharedvt_locals_var);
    }
  }
  return (uint32_t)(p - buf);
}

// Expects a zero-filled jit: parts absent from the record are skipped and keep their null pointers
// and zero counts. Each array is a separate heap block.
void decode(const VexaDebugMethodAddress* address, VexaDebugMethodJitInfo* jit) {
  const uint8_t* p = address->data;
  jit->code_start = address->code_start;
  jit->code_size = address->code_size;
  jit->prologue_end = get_uleb(p);
  jit->epilogue_begin = get_uleb(p);
  jit->num_line_numbers = get_uleb(p);
  jit->line_numbers = vexaeg_new0(VexaDebugLineNumberEntry, jit->num_line_numbers);
  for (uint32_t i = 0; i < jit->num_line_numbers; ++i) {
    jit->line_numbers[i].il_offset = get_sleb(p);
    jit->line_numbers[i].native_offset = get_sleb(p);
  }
  jit->has_var_info = get_uleb(p);
  if (!jit->has_var_info) return;
  if (*p++) {
    jit->this_var = vexaeg_new0(VexaDebugVarInfo, 1);
    get_var(p, jit->this_var);
  }
  jit->num_params = get_uleb(p);
  jit->params = vexaeg_new0(VexaDebugVarInfo, jit->num_params);
  for (uint32_t i = 0; i < jit->num_params; ++i) get_var(p, &jit->params[i]);
  jit->num_locals = get_uleb(p);
  jit->locals = vexaeg_new0(VexaDebugVarInfo, jit->num_locals);
  for (uint32_t i = 0; i < jit->num_locals; ++i) get_var(p, &jit->locals[i]);
  if (*p++) {
    jit->gsharedvt_info_var = vexaeg_new0(VexaDebugVarInfo, 1);
    jit->gsharedvt_locals_var = vexaeg_new0(VexaDebugVarInfo, 1);
    get_var(p, jit->gsharedvt_info_var);
    get_var(p, jit->gsharedvt_locals_var);
  }
}

// The decoded record of `method`, or null when it has none.
VexaDebugMethodJitInfo* find_method(VexaMethod* method) {
  DebugDataTable* table = lookup_data_table(method, false);
  if (!table) return nullptr;
  // Held through the decoding, so that vexa_debug_remove_method cannot free the record while it is
  // being read.
  Locked lock;
  auto* address = static_cast<VexaDebugMethodAddress*>(vexaeg_g_hash_table_lookup(table->method_hash, method));
  if (!address) return nullptr;
  auto* jit = vexaeg_new0(VexaDebugMethodJitInfo, 1);
  decode(address, jit);
  return jit;
}

}  // namespace

extern "C" VexaDebugMethodAddress* vexa_debug_add_method(VexaMethod* method, VexaDebugMethodJitInfo* jit,
                                                         VexaDomain*) {
  DebugDataTable* table = lookup_data_table(method, true);
  const uint32_t max_size = record_bound(jit);
  uint8_t stack_buf[1024];
  std::unique_ptr<uint8_t[]> heap_buf;
  uint8_t* buf = stack_buf;
  // Small records avoid a heap allocation. Without variables, 99 line entries give a bound of 1016
  // and fit the stack buffer; 100 give 1026 and do not.
  if (max_size > sizeof stack_buf) {
    heap_buf.reset(new uint8_t[max_size]);
    buf = heap_buf.get();
  }
  // Encoding runs before the lock is taken, which keeps the locked section down to allocating,
  // copying and inserting.
  const uint32_t size = encode(jit, buf);
  vexa_assert_text(size < max_size, "size < max_size");
  const bool dynamic = vexa_debug_method_is_dynamic(method);
  const size_t total = offsetof(VexaDebugMethodAddress, data) + size;
  Locked lock;
  auto* address = static_cast<VexaDebugMethodAddress*>(dynamic ? vexaeg_malloc0(total)
                                                                : vexa_mempool_alloc0(table->mp, (uint32_t)total));
  address->code_start = jit->code_start;
  address->code_size = jit->code_size;
  memcpy(address->data, buf, size);
  // Fetched before the insert replaces it. Only a dynamic method's old record is freed, since a
  // pool record is not a heap block of its own.
  auto* old = static_cast<VexaDebugMethodAddress*>(vexaeg_g_hash_table_lookup(table->method_hash, method));
  vexaeg_g_hash_table_insert(table->method_hash, method, address);
  if (old && dynamic) vexaeg_g_free(old);
  return address;
}

extern "C" void vexa_debug_remove_method(VexaMethod* method, VexaDomain*) {
  if (!vexa_debug_enabled()) return;
  // The record is passed to the heap's free function below, which would be wrong for one that
  // lives in the pool.
  vexa_assert_text(vexa_debug_method_is_dynamic(method), "method_is_dynamic (method)");
  DebugDataTable* table = lookup_data_table(method, false);
  if (!table) return;
  Locked lock;
  auto* address = static_cast<VexaDebugMethodAddress*>(vexaeg_g_hash_table_lookup(table->method_hash, method));
  if (!address) return;
  // Unlinked and freed under the same lock, so a lookup cannot return a freed record.
  vexaeg_g_hash_table_remove(table->method_hash, method);
  vexaeg_g_free(address);
}

// Returns null only when debugging is off. A method without a record yields a zero-filled
// structure, and either kind is released with vexa_debug_free_method_jit_info.
extern "C" VexaDebugMethodJitInfo* vexa_debug_find_method(VexaMethod* method, VexaDomain*) {
  if (!vexa_debug_enabled()) return nullptr;
  VexaDebugMethodJitInfo* jit = find_method(method);
  return jit ? jit : vexaeg_new0(VexaDebugMethodJitInfo, 1);
}

extern "C" void vexa_debug_free_method_jit_info(VexaDebugMethodJitInfo* jit) {
  if (!jit) return;
  vexaeg_g_free(jit->line_numbers);
  vexaeg_g_free(jit->this_var);
  vexaeg_g_free(jit->params);
  vexaeg_g_free(jit->locals);
  vexaeg_g_free(jit->gsharedvt_info_var);
  vexaeg_g_free(jit->gsharedvt_locals_var);
  vexaeg_g_free(jit);
}

// Returns the IL offset of the last line entry that starts at or before native_offset, which
// relies on entries being in ascending native order. With native starts 0, 12 and 30, offset 20
// selects the entry at 12. Without a record or a matching entry the result is -1.
extern "C" int32_t vexa_debug_il_offset_from_address(VexaMethod* method, VexaDomain*, uint32_t native_offset) {
  VexaDebugMethodJitInfo* jit = find_method(method);
  int32_t il = -1;
  if (jit) {
    // Testing before decrementing lets the unsigned index count down to 0 and handles an empty
    // table.
    for (uint32_t i = jit->num_line_numbers; i-- > 0;) {
      if (jit->line_numbers[i].native_offset <= (int32_t)native_offset) {
        il = jit->line_numbers[i].il_offset;
        break;
      }
    }
  }
  vexa_debug_free_method_jit_info(jit);
  return il;
}
