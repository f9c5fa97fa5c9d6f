// The metadata table schema as compile-time data, generated from the one
// definition in metadata-tables.def.
//
// `vexa::schema::kTables` describes each table 0x00-0x37 (ECMA-335 name, the
// runtime's name, the kind and target of every column); `kCodedKinds` gives
// each coded-index kind's tag bits and its tables in tag order. The reader's
// column codes, the validator's checks, the image writer's layout and the
// tools' table names are all derived from these two arrays, so no second copy
// of the schema exists anywhere. Header only: the image writer and the tools
// use it without linking the runtime.
#pragma once

#include <stdint.h>

#include <initializer_list>

#include "metadata/image/metadata-tables.h"

namespace vexa::schema {

enum ColumnKind : uint8_t {
  U32, U16, U8,          // constants
  STRING, BLOB, GUID,    // heap indexes
  INDEX,                 // a row of the target table
  LIST,                  // the first row of a run in the target table
  POINTER,               // a row of the target table, through a Ptr table
  CODED,                 // a coded index of the target kind
  TYPEDEF_ID,            // ExportedType's TypeDef id in another module: 4 bytes
};

struct Column {
  ColumnKind kind;
  int8_t target;  // table (INDEX, LIST, POINTER), coded kind (CODED), else -1
  const char* name;
};

constexpr int kMaxColumns = 9;

struct Table {
  uint8_t number;
  const char* ecma_name;
  const char* runtime_name;
  uint8_t column_count;
  Column columns[kMaxColumns];
};

constexpr int kMaxCodedTables = 27;

struct CodedKind {
  int8_t number;  // VexaCodedIndexKind
  const char* name;
  uint8_t tag_bits;
  uint8_t count;
  int8_t tables[kMaxCodedTables];  // by tag; -1 for an unused tag
};

// The names metadata-tables.def uses, as values.
namespace def {
constexpr int8_t NONE = -1;
#define VEXA_TABLE(number, id, ecma_name, runtime_name, columns) constexpr int8_t id = number;
#include "metadata/image/metadata-tables.def"
#define VEXA_CODED_INDEX(id, name, number, tag_bits, tables) constexpr int8_t id = number;
#include "metadata/image/metadata-tables.def"

#define VEXA_SCHEMA_UNPAREN(...) __VA_ARGS__
#define VEXA_COLUMN(table, column, kind, target) {kind, target, #column},
#define VEXA_TABLE(number, id, ecma_name, runtime_name, columns) \
  {number, #ecma_name, runtime_name, VEXA_##id##_SIZE, {VEXA_SCHEMA_UNPAREN columns}},
constexpr Table tables[] = {
#include "metadata/image/metadata-tables.def"
};

constexpr uint8_t count_of(std::initializer_list<int8_t> tables) { return (uint8_t)tables.size(); }
#define VEXA_CODED_INDEX(id, name, number, tag_bits, tables) \
  {number, #name, tag_bits, count_of({VEXA_SCHEMA_UNPAREN tables}), {VEXA_SCHEMA_UNPAREN tables}},
constexpr CodedKind coded_kinds[] = {
#include "metadata/image/metadata-tables.def"
};
#undef VEXA_SCHEMA_UNPAREN
}  // namespace def

inline constexpr const Table (&kTables)[VEXA_TABLE_NUM] = def::tables;
inline constexpr const CodedKind (&kCodedKinds)[VEXA_CODED_TYPE_OR_METHOD_DEF - VEXA_CODED_HAS_CONSTANT + 1] =
    def::coded_kinds;

// The kind entry of a coded kind number (VEXA_CODED_HAS_CONSTANT..VEXA_CODED_TYPE_OR_METHOD_DEF).
constexpr const CodedKind& coded_kind(int kind) { return kCodedKinds[kind - VEXA_CODED_HAS_CONSTANT]; }

// The column code the reader's schema stores for a column (VEXA_MT_* or a
// coded kind; TypeOrMethodDef is stored with the index code).
constexpr uint8_t column_code(const Column& c) {
  switch (c.kind) {
    case U32: return VEXA_MT_UINT32;
    case U16: return VEXA_MT_UINT16;
    case U8: return VEXA_MT_UINT8;
    case STRING: return VEXA_MT_STRING_IDX;
    case BLOB: return VEXA_MT_BLOB_IDX;
    case GUID: return VEXA_MT_GUID_IDX;
    case CODED: return c.target == VEXA_CODED_TYPE_OR_METHOD_DEF ? (uint8_t)VEXA_MT_TABLE_IDX : (uint8_t)c.target;
    default: return VEXA_MT_TABLE_IDX;
  }
}

// For each table, the Ptr table that reorders it in "#-" metadata, or -1.
struct PointerTables {
  int8_t of[VEXA_TABLE_NUM];
  constexpr PointerTables() : of{} {
    for (int8_t& p : of)
      p = -1;
    for (const Table& t : kTables)
      if (t.column_count == 1 && t.columns[0].kind == POINTER)
        of[t.columns[0].target] = (int8_t)t.number;
  }
};
inline constexpr PointerTables kPointerTables{};

constexpr int pointer_table_of(int table) {
  return table >= 0 && table < VEXA_TABLE_NUM ? kPointerTables.of[table] : -1;
}

namespace check {
constexpr bool tables_in_order() {
  for (int i = 0; i < VEXA_TABLE_NUM; i++)
    if (kTables[i].number != i || kTables[i].column_count > kMaxColumns)
      return false;
  return true;
}
constexpr bool coded_kinds_fit() {
  for (int i = 0; i < (int)(sizeof kCodedKinds / sizeof kCodedKinds[0]); i++) {
    const CodedKind& k = kCodedKinds[i];
    if (k.number != VEXA_CODED_HAS_CONSTANT + i || k.count > (1u << k.tag_bits) || k.count > kMaxCodedTables ||
        (1u << k.tag_bits) / 2 >= k.count)
      return false;
  }
  return true;
}
static_assert(tables_in_order(), "metadata-tables.def lists tables 0x00-0x37 in order");
static_assert(coded_kinds_fit(), "each coded kind uses the fewest tag bits that hold its tables");
static_assert(coded_kind(VEXA_CODED_HAS_CUSTOM_ATTRIBUTE).count == 22 &&
                  coded_kind(VEXA_CODED_HAS_CUSTOM_DEBUG_INFORMATION).count == 27,
              "HasCustomAttribute and HasCustomDebugInformation table sets");
}  // namespace check

}  // namespace vexa::schema
