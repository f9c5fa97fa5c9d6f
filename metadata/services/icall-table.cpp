// The static internal-call table of the core library.
//
// metadata/services/icall-table.def is expanded into seven read-only arrays: a pool of
// class names with their 16-bit offsets, the first row of each class, a pool
// of method keys with their offsets, the flag bytes and the functions. The
// lookup finds the class, then its row by bare name and, failing that, by name
// with parameter list, through a hash index over these arrays built while
// compiling. The arrays' order is checked while compiling (a misordered table
// does not build) and once more at start-up, where each misplaced name is
// printed.
#include <stdio.h>
#include <string.h>

#include <array>
#include <string>

#include "eglib/glib.h"
#include "metadata/services/icall-internals.h"
#include "metadata/services/icall.h"
#include "utils/error.h"

// Every function the table names, with one type: the table only stores
// addresses, and a row's caller knows the real signature.
extern "C" {
#define VEXA_ICALL_TYPE(id, name)
#define VEXA_ICALL(type, key, flags, func, sig) void func(void);
#include "metadata/services/icall-table.def"
#undef VEXA_ICALL
#undef VEXA_ICALL_TYPE
}

namespace {

using vexa_icall::compare_names;
using vexa_icall::is_built;
using IcallFunction = void (*)(void);

enum TypeId : uint16_t {
#define VEXA_ICALL_TYPE(id, name) type_##id,
#define VEXA_ICALL(type, key, flags, func, sig)
#include "metadata/services/icall-table.def"
#undef VEXA_ICALL
#undef VEXA_ICALL_TYPE
  type_count
};

struct Row {
  TypeId type;
  const char* key;
  uint8_t flags;
  const char* function;
  const char* signature;
};

constexpr const char* kTypeNames[] = {
#define VEXA_ICALL_TYPE(id, name) name,
#define VEXA_ICALL(type, key, flags, func, sig)
#include "metadata/services/icall-table.def"
#undef VEXA_ICALL
#undef VEXA_ICALL_TYPE
};

constexpr Row kRows[] = {
#define VEXA_ICALL_TYPE(id, name)
#define VEXA_ICALL(type, key, flags, func, sig) {type_##type, key, flags, #func, sig},
#include "metadata/services/icall-table.def"
#undef VEXA_ICALL
#undef VEXA_ICALL_TYPE
};

constexpr int kRowCount = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));

constexpr size_t name_length(const char* s) {
  size_t n = 0;
  while (s[n]) n++;
  return n;
}

// Rows of one class are contiguous and the classes follow in table order.
constexpr bool rows_grouped() {
  for (int i = 1; i < kRowCount; i++)
    if (kRows[i].type < kRows[i - 1].type) return false;
  return true;
}

constexpr bool rows_ascending_within_classes() {
  for (int i = 1; i < kRowCount; i++)
    if (kRows[i].type == kRows[i - 1].type && compare_names(kRows[i - 1].key, kRows[i].key) >= 0) return false;
  return true;
}

constexpr bool flags_known() {
  for (const Row& row : kRows)
    if (row.flags != 0 && row.flags != VEXA_ICALL_HANDLES && row.flags != VEXA_ICALL_SKIP_EXCEPTION_CHECK) return false;
  return true;
}

static_assert(vexa_icall::names_ascending(kTypeNames, type_count),
              "metadata/services/icall-table.def: classes must be in ascending byte-wise order");
static_assert(rows_grouped(), "metadata/services/icall-table.def: the rows of a class must follow its VEXA_ICALL_TYPE line");
static_assert(rows_ascending_within_classes(),
              "metadata/services/icall-table.def: the rows of a class must be in ascending byte-wise order of their keys");
static_assert(flags_known(), "metadata/services/icall-table.def: a row's flags are 0, 4 or 32");

// Offsets of names packed one after another, each followed by its NUL.
template <size_t N>
constexpr std::array<uint16_t, N> pool_offsets(const std::array<const char*, N>& names) {
  std::array<uint16_t, N> offsets{};
  size_t at = 0;
  for (size_t i = 0; i < N; i++) {
    offsets[i] = static_cast<uint16_t>(at);
    at += name_length(names[i]) + 1;
  }
  return offsets;
}

template <size_t N>
constexpr size_t pool_size(const std::array<const char*, N>& names) {
  size_t size = 0;
  for (const char* name : names) size += name_length(name) + 1;
  return size;
}

constexpr std::array<const char*, type_count> kTypeNameList = [] {
  std::array<const char*, type_count> names{};
  for (int i = 0; i < type_count; i++) names[i] = kTypeNames[i];
  return names;
}();

constexpr std::array<const char*, kRowCount> kKeyList = [] {
  std::array<const char*, kRowCount> keys{};
  for (int i = 0; i < kRowCount; i++) keys[i] = kRows[i].key;
  return keys;
}();

static_assert(pool_size(kTypeNameList) < 65536 && pool_size(kKeyList) < 65536,
              "metadata/services/icall-table.def: a name pool outgrows its 16-bit offsets");

// The seven arrays.
constexpr char icall_type_names_str[] =
#define VEXA_ICALL_TYPE(id, name) name "\0"
#define VEXA_ICALL(type, key, flags, func, sig)
#include "metadata/services/icall-table.def"
#undef VEXA_ICALL
#undef VEXA_ICALL_TYPE
    ;

constexpr std::array<uint16_t, type_count> icall_type_names_idx = pool_offsets(kTypeNameList);

constexpr std::array<uint16_t, type_count + 1> icall_type_descs = [] {
  std::array<uint16_t, type_count + 1> descs{};
  int row = 0;
  for (int type = 0; type < type_count; type++) {
    descs[type] = static_cast<uint16_t>(row);
    while (row < kRowCount && kRows[row].type == type) row++;
  }
  descs[type_count] = static_cast<uint16_t>(kRowCount);
  return descs;
}();

constexpr char icall_names_str[] =
#define VEXA_ICALL_TYPE(id, name)
#define VEXA_ICALL(type, key, flags, func, sig) key "\0"
#include "metadata/services/icall-table.def"
#undef VEXA_ICALL
#undef VEXA_ICALL_TYPE
    ;

constexpr std::array<uint16_t, kRowCount> icall_names_idx = pool_offsets(kKeyList);

constexpr std::array<uint8_t, kRowCount> icall_flags = [] {
  std::array<uint8_t, kRowCount> flags{};
  for (int i = 0; i < kRowCount; i++) flags[i] = kRows[i].flags;
  return flags;
}();

static_assert(sizeof(icall_type_names_str) == pool_size(kTypeNameList) + 1, "class pool and offsets disagree");
static_assert(sizeof(icall_names_str) == pool_size(kKeyList) + 1, "method pool and offsets disagree");

// A row's function, or the stub while it is not built; the name of an
// unbuilt function is never odr-used, so it needs no definition.
#define VEXA_ICALL_TYPE(id, name)
#define VEXA_ICALL(type, key, flags, func, sig)                                         \
  []() -> const void* {                                                                 \
    if constexpr (is_built(#func)) return reinterpret_cast<const void*>(&func);         \
    else return reinterpret_cast<const void*>(&vexa_icall_not_implemented);             \
  }(),
const void* const icall_functions[kRowCount + 1] = {
#include "metadata/services/icall-table.def"
    nullptr};
#undef VEXA_ICALL
#undef VEXA_ICALL_TYPE

const VexaIcallTableView kTable = {icall_type_names_str, icall_type_names_idx.data(), type_count,
                                   icall_type_descs.data(), icall_names_str,     icall_names_idx.data()};

// A hash index over the rows, filled while compiling, so that a lookup
// compares one class name and one key instead of a binary search's chain of
// them: an FNV-1a hash of the class name picks the class, one of the key
// seeded with the class picks the row (each hashes the length and a sample of
// the characters, enough to tell these names apart); both use linear probing.
constexpr uint32_t hash_step(uint32_t h, size_t value) { return (h ^ static_cast<uint32_t>(value)) * 16777619u; }
constexpr uint32_t hash_text(const char* s, uint32_t h = 2166136261u) {
  // The length, about eight characters spread over the name and the last one.
  size_t length = std::char_traits<char>::length(s);
  h = hash_step(h, length);
  for (size_t i = 0; i < length; i += length / 8 + 1) h = hash_step(h, static_cast<unsigned char>(s[i]));
  return length ? hash_step(h, static_cast<unsigned char>(s[length - 1])) : h;
}
constexpr uint32_t row_seed(int type) { return 2166136261u ^ (static_cast<uint32_t>(type) * 0x9E3779B9u); }

constexpr uint32_t kClassSlots = 256, kRowSlots = 1024;  // powers of two, at least twice the entries
static_assert(type_count * 2 <= kClassSlots && kRowCount * 2 <= kRowSlots, "the hash index needs more slots");

// A slot: the full hash of its entry, compared before the name, and the
// entry's number, -1 when free.
struct Slot {
  uint32_t hash;
  int16_t index;
};

template <uint32_t Slots, typename Hash>
constexpr std::array<Slot, Slots> hash_index(int count, Hash hash) {
  std::array<Slot, Slots> slots{};
  for (Slot& slot : slots) slot = {0, -1};
  for (int i = 0; i < count; i++) {
    uint32_t h = hash(i), at = h & (Slots - 1);
    while (slots[at].index >= 0) at = (at + 1) & (Slots - 1);
    slots[at] = {h, static_cast<int16_t>(i)};
  }
  return slots;
}

constexpr std::array<Slot, kClassSlots> class_slots =
    hash_index<kClassSlots>(type_count, [](int type) { return hash_text(kTypeNames[type]); });
constexpr std::array<Slot, kRowSlots> row_slots =
    hash_index<kRowSlots>(kRowCount, [](int row) { return hash_text(kRows[row].key, row_seed(kRows[row].type)); });

// The class named `name`, or -1.
int find_class(const char* name) {
  uint32_t h = hash_text(name);
  for (uint32_t at = h & (kClassSlots - 1);; at = (at + 1) & (kClassSlots - 1)) {
    const Slot& slot = class_slots[at];
    if (slot.index < 0) return -1;
    if (slot.hash == h && strcmp(name, icall_type_names_str + icall_type_names_idx[slot.index]) == 0) return slot.index;
  }
}

// The row of `name` among the rows of class `type`, or -1.
int find_row(int type, const char* name) {
  uint32_t h = hash_text(name, row_seed(type));
  for (uint32_t at = h & (kRowSlots - 1);; at = (at + 1) & (kRowSlots - 1)) {
    const Slot& slot = row_slots[at];
    if (slot.index < 0) return -1;
    int row = slot.index;
    if (slot.hash == h && row >= icall_type_descs[type] && row < icall_type_descs[type + 1] &&
        strcmp(name, icall_names_str + icall_names_idx[row]) == 0)
      return row;
  }
}

const void* row_result(int row, uint32_t* flags) {
  if (row < 0 || !icall_functions[row]) return nullptr;
  if (flags) *flags = icall_flags[row];
  return icall_functions[row];
}

const void* icall_table_lookup(VexaMethod*, const char* class_name, char* method_name, char* sigstart,
                               uint32_t* flags) {
  int type = find_class(class_name);
  if (flags) *flags = 0;
  if (type < 0) return nullptr;
  if (const void* function = row_result(find_row(type, method_name), flags)) return function;
  *sigstart = '(';
  return row_result(find_row(type, method_name), flags);
}

const char* vexa_lookup_icall_symbol_internal(VexaMethod*) {
  fputs("icall symbol maps not enabled, pass --enable-icall-symbol-map to configure.\n", stderr);
  vexa_assert_not_reached();
}

const VexaIcallTableCallbacks vexa_icall_table_callbacks = {VEXA_ICALL_TABLE_CALLBACKS_VERSION, icall_table_lookup,
                                                            vexa_lookup_icall_symbol_internal};

}  // namespace

extern "C" {

const VexaIcallManifestEntry vexa_icall_manifest[] = {
#define VEXA_ICALL_TYPE(id, name)
#define VEXA_ICALL(type, key, flags, func, sig) {kTypeNames[type_##type], key, flags, #func, sig},
#include "metadata/services/icall-table.def"
#undef VEXA_ICALL
#undef VEXA_ICALL_TYPE
};
const int vexa_icall_manifest_count = kRowCount;

void vexa_icall_table_check_order(const VexaIcallTableView* table) {
  for (int type = 0; type < table->type_count; type++) {
    const char* name = table->type_names_str + table->type_names_idx[type];
    if (type > 0) {
      const char* previous = table->type_names_str + table->type_names_idx[type - 1];
      if (strcmp(previous, name) >= 0) vexaeg_g_print("class %s should come before class %s\n", name, previous);
    }
    for (int row = table->type_descs[type] + 1; row < table->type_descs[type + 1]; row++) {
      const char* method = table->names_str + table->names_idx[row];
      const char* previous = table->names_str + table->names_idx[row - 1];
      if (strcmp(previous, method) >= 0) vexaeg_g_print("method %s should come before method %s\n", method, previous);
    }
  }
}

const VexaIcallTableView* vexa_icall_table_view(void) { return &kTable; }

void vexa_icall_table_init(void) {
  vexa_icall_table_check_order(&kTable);
  vexa_install_icall_table_callbacks(&vexa_icall_table_callbacks);
}

}  // extern "C"
