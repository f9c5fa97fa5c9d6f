// The static internal-call table of the core library.
//
// metadata/icall-table.def is expanded into seven read-only arrays: a pool of
// class names with their 16-bit offsets, the first row of each class, a pool
// of method keys with their offsets, the flag bytes and the functions. The
// lookup binary-searches the class, then its rows by bare name and, failing
// that, by name with parameter list. The order the searches rely on is checked
// while compiling (a misordered table does not build) and once more at start-up,
// where each misplaced name is printed.
#include <stdio.h>
#include <string.h>

#include <array>

#include "eglib/glib.h"
#include "metadata/icall-internals.h"
#include "metadata/icall.h"
#include "utils/error.h"
#include "utils/small-utils.h"

// Every function the table names, with one type: the table only stores
// addresses, and a row's caller knows the real signature.
extern "C" {
// The table file is expanded again for each array, with both macros defined each time; the one
// that is not wanted expands to nothing. A function named by several rows is merely declared
// again, which C++ allows.
#define VEXA_ICALL_TYPE(id, name)
#define VEXA_ICALL(type, key, flags, func, sig) void func(void);
#include "metadata/icall-table.def"
#undef VEXA_ICALL
#undef VEXA_ICALL_TYPE
}

namespace {

using vexa_icall::compare_names;
using IcallFunction = void (*)(void);

// Numbers the classes from 0 in table order, so a TypeId also indexes kTypeNames,
// icall_type_names_idx and icall_type_descs. type_count comes last and therefore equals the number
// of classes.
enum TypeId : uint16_t {
#define VEXA_ICALL_TYPE(id, name) type_##id,
#define VEXA_ICALL(type, key, flags, func, sig)
#include "metadata/icall-table.def"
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
#include "metadata/icall-table.def"
#undef VEXA_ICALL
#undef VEXA_ICALL_TYPE
};

constexpr Row kRows[] = {
#define VEXA_ICALL_TYPE(id, name)
#define VEXA_ICALL(type, key, flags, func, sig) {type_##type, key, flags, #func, sig},
#include "metadata/icall-table.def"
#undef VEXA_ICALL
#undef VEXA_ICALL_TYPE
};

constexpr int kRowCount = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));

// Decides between a real function and the stub in icall_functions. A name listed here has its
// address taken, so it must have a definition at link time.
constexpr const char* kBuilt[] = {
    "",  // keeps the array non-empty
#define VEXA_ICALL_BUILT(func) #func,
#include "metadata/icall-built.def"
#undef VEXA_ICALL_BUILT
};

// Runs while compiling, once per row, which is why it uses compare_names and not strcmp.
constexpr bool is_built(const char* function) {
  for (const char* built : kBuilt)
    if (compare_names(built, function) == 0) return true;
  return false;
}

constexpr size_t name_length(const char* s) {
  size_t n = 0;
  while (s[n]) n++;
  return n;
}

// Rows of one class are contiguous and the classes follow in table order.
constexpr bool rows_grouped() {
  // The single pass that fills icall_type_descs depends on this. With row classes 0, 0, 2, 1 it
  // would find no rows for class 1 and count the last row as one of class 2.
  for (int i = 1; i < kRowCount; i++)
    if (kRows[i].type < kRows[i - 1].type) return false;
  return true;
}

constexpr bool rows_ascending_within_classes() {
  // Equal keys are refused too, since a binary search could land on either. A bare name sorts
  // before the same name with a parameter list, being its prefix.
  for (int i = 1; i < kRowCount; i++)
    if (kRows[i].type == kRows[i - 1].type && compare_names(kRows[i - 1].key, kRows[i].key) >= 0) return false;
  return true;
}

constexpr bool flags_known() {
  // The flags are compared as whole values, so a row that combines the two is refused.
  for (const Row& row : kRows)
    if (row.flags != 0 && row.flags != VEXA_ICALL_HANDLES && row.flags != VEXA_ICALL_SKIP_EXCEPTION_CHECK) return false;
  return true;
}

static_assert(vexa_icall::names_ascending(kTypeNames, type_count),
              "metadata/icall-table.def: classes must be in ascending byte-wise order");
static_assert(rows_grouped(), "metadata/icall-table.def: the rows of a class must follow its VEXA_ICALL_TYPE line");
static_assert(rows_ascending_within_classes(),
              "metadata/icall-table.def: the rows of a class must be in ascending byte-wise order of their keys");
static_assert(flags_known(), "metadata/icall-table.def: a row's flags are 0, 4 or 32");

// Offsets of names packed one after another, each followed by its NUL.
template <size_t N>
constexpr std::array<uint16_t, N> pool_offsets(const std::array<const char*, N>& names) {
  // For the names "Ab" and "C" the offsets are 0 and 3, and pool_size gives 5. The cast would
  // silently wrap past 65535; the assertion on the pool sizes rules that out.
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

// A std::array, unlike a plain array, can be returned from the lambda and lets pool_offsets and
// pool_size deduce the count.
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
              "metadata/icall-table.def: a name pool outgrows its 16-bit offsets");

// The seven arrays.
constexpr char icall_type_names_str[] =
#define VEXA_ICALL_TYPE(id, name) name "\0"
#define VEXA_ICALL(type, key, flags, func, sig)
#include "metadata/icall-table.def"
#undef VEXA_ICALL
#undef VEXA_ICALL_TYPE
    ;

constexpr std::array<uint16_t, type_count> icall_type_names_idx = pool_offsets(kTypeNameList);

// The rows of class t run from descs[t] up to, but not including, descs[t + 1]; the extra last
// entry closes the last class. Row classes 0, 0, 2 with three classes give 0, 2, 2, 3, so class 1
// is empty. Row numbers fit 16 bits because every key takes at least one byte of a pool smaller
// than 65536.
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

// The NUL is a literal of its own, so a key that starts with a digit cannot be absorbed into the
// escape.
constexpr char icall_names_str[] =
#define VEXA_ICALL_TYPE(id, name)
#define VEXA_ICALL(type, key, flags, func, sig) key "\0"
#include "metadata/icall-table.def"
#undef VEXA_ICALL
#undef VEXA_ICALL_TYPE
    ;

constexpr std::array<uint16_t, kRowCount> icall_names_idx = pool_offsets(kKeyList);

constexpr std::array<uint8_t, kRowCount> icall_flags = [] {
  std::array<uint8_t, kRowCount> flags{};
  for (int i = 0; i < kRowCount; i++) flags[i] = kRows[i].flags;
  return flags;
}();

// The extra byte is the NUL that ends the whole literal. A name with a NUL inside would also fail
// here, because name_length stops at it.
static_assert(sizeof(icall_type_names_str) == pool_size(kTypeNameList) + 1, "class pool and offsets disagree");
static_assert(sizeof(icall_names_str) == pool_size(kKeyList) + 1, "method pool and offsets disagree");

// A row's function, or the stub while it is not built; the name of an
// unbuilt function is never odr-used, so it needs no definition.
#define VEXA_ICALL_TYPE(id, name)
// The lambda is called on the spot and gives `if constexpr` a function body to live in. Entries
// land in table order, so one row number serves icall_names_idx, icall_flags and icall_functions.
#define VEXA_ICALL(type, key, flags, func, sig)                                         \
  []() -> const void* {                                                                 \
    if constexpr (is_built(#func)) return reinterpret_cast<const void*>(&func);         \
    else return reinterpret_cast<const void*>(&vexa_icall_not_implemented);             \
  }(),
const void* const icall_functions[kRowCount + 1] = {
#include "metadata/icall-table.def"
    nullptr};
#undef VEXA_ICALL
#undef VEXA_ICALL_TYPE

const VexaIcallTableView kTable = {icall_type_names_str, icall_type_names_idx.data(), type_count,
                                   icall_type_descs.data(), icall_names_str,     icall_names_idx.data()};

// The two arguments differ in kind: the key is the name's text, the element a 16-bit offset into
// the pool.
int compare_class_imap(const void* key, const void* element) {
  return strcmp(static_cast<const char*>(key), icall_type_names_str + *static_cast<const uint16_t*>(element));
}

int compare_method_imap(const void* key, const void* element) {
  return strcmp(static_cast<const char*>(key), icall_names_str + *static_cast<const uint16_t*>(element));
}

// The row of `name` among the rows of class `type`, or -1.
int find_row(int type, const char* name) {
  const uint16_t* first = icall_names_idx.data() + icall_type_descs[type];
  size_t count = icall_type_descs[type + 1] - icall_type_descs[type];
  auto* hit = static_cast<const uint16_t*>(vexa_binary_search(name, first, count, sizeof(uint16_t), compare_method_imap));
  // The hit is measured from the start of the whole array, not of the class: the third row of a
  // class that begins at row 10 is row 12.
  return hit ? static_cast<int>(hit - icall_names_idx.data()) : -1;
}

// Accepts the -1 of find_row. Flags are written only on success, so a miss leaves the caller's
// value alone.
const void* row_result(int row, uint32_t* flags) {
  if (row < 0 || !icall_functions[row]) return nullptr;
  if (flags) *flags = icall_flags[row];
  return icall_functions[row];
}

// `sigstart` must point into the writable `method_name` buffer, where a NUL cuts off the parameter
// list. With "Foo", NUL, "int)" the first search sees "Foo"; writing '(' over the NUL makes the
// second see "Foo(int)". A bare-name row thus wins over one with parameters, and the buffer stays
// joined after the second search.
const void* icall_table_lookup(VexaMethod*, const char* class_name, char* method_name, char* sigstart,
                               uint32_t* flags) {
  auto* type_hit = static_cast<const uint16_t*>(
      vexa_binary_search(class_name, icall_type_names_idx.data(), type_count, sizeof(uint16_t), compare_class_imap));
  // Cleared before the first return, so a miss reports 0.
  if (flags) *flags = 0;
  if (!type_hit) return nullptr;
  int type = static_cast<int>(type_hit - icall_type_names_idx.data());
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

// Lists the function name of every row, including those that icall_functions sends to the stub.
const VexaIcallManifestEntry vexa_icall_manifest[] = {
#define VEXA_ICALL_TYPE(id, name)
#define VEXA_ICALL(type, key, flags, func, sig) {kTypeNames[type_##type], key, flags, #func, sig},
#include "metadata/icall-table.def"
#undef VEXA_ICALL
#undef VEXA_ICALL_TYPE
};
const int vexa_icall_manifest_count = kRowCount;

// Stands in for functions of many signatures. It logs a warning and returns 0; the error object
// only carries the message and is cleaned up after printing.
intptr_t vexa_icall_not_implemented(void) {
  VexaError error;
  error_init(&error);
  vexa_error_set_not_implemented(&error, "This internal call is not implemented yet.");
  vexaeg_g_warning("%s", vexa_error_get_message(&error));
  vexa_error_cleanup(&error);
  return 0;
}

// Compares with strcmp, as the searches do, whereas the compile-time checks use compare_names. It
// reports and carries on, so one run prints each misplaced neighbour.
void vexa_icall_table_check_order(const VexaIcallTableView* table) {
  for (int type = 0; type < table->type_count; type++) {
    const char* name = table->type_names_str + table->type_names_idx[type];
    if (type > 0) {
      const char* previous = table->type_names_str + table->type_names_idx[type - 1];
      if (strcmp(previous, name) >= 0) vexaeg_g_print("class %s should come before class %s\n", name, previous);
    }
    // Starts at the second row of the class, as order matters only within a class; a class with no
    // rows or one skips the loop.
    for (int row = table->type_descs[type] + 1; row < table->type_descs[type + 1]; row++) {
      const char* method = table->names_str + table->names_idx[row];
      const char* previous = table->names_str + table->names_idx[row - 1];
      if (strcmp(previous, method) >= 0) vexaeg_g_print("method %s should come before method %s\n", method, previous);
    }
  }
}

const VexaIcallTableView* vexa_icall_table_view(void) { return &kTable; }

// The callbacks are installed whatever the check prints.
void vexa_icall_table_init(void) {
  vexa_icall_table_check_order(&kTable);
  vexa_install_icall_table_callbacks(&vexa_icall_table_callbacks);
}

}  // extern "C"
