// Member records of a class: fields (one per Field row, in an array the
// class owns; a generic instance has its own array), properties and events,
// the property-bag items that hold the property and event tables, and the
// entries of the default-value tables.
//
// A field's type is resolved lazily and published with a release store
// after the resolver's work is complete; its declaring class shares a word
// with two low flag bits. Generated code reads `offset`, so the record is
// one plain struct with fixed offsets.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <type_traits>

#include "metadata/image/attribute-flags.h"
#include "metadata/types/class-record.h"

enum : uintptr_t { VEXA_FIELD_FROM_UPDATE = 1, VEXA_FIELD_FLAG_MASK = 3 };

struct VexaClassField {
  std::atomic<VexaType*> type;
  const char* name;
  uintptr_t parent_and_flags;
  int32_t offset;
};

struct VexaProperty {
  VexaClass* parent;
  const char* name;
  VexaMethod* get;
  VexaMethod* set;
  uint32_t attrs;
};

struct VexaEvent {
  VexaClass* parent;
  const char* name;
  VexaMethod* add;
  VexaMethod* remove;
  VexaMethod* raise;
  VexaMethod** other;  // null-terminated, null when there are none
  uint32_t attrs;
};

// Property-bag items of the property and event tables.
struct VexaClassPropertyInfo {
  VexaPropertyBagItem head;
  VexaProperty* properties;
  uint32_t first, count;
};
struct VexaClassEventInfo {
  VexaPropertyBagItem head;
  VexaEvent* events;
  uint32_t first, count;
};

// One entry of the default-value tables (bag tags 7, 11, 12, 13).
struct VexaFieldDefaultValue {
  uint32_t def_type;
  std::atomic<const char*> data;
};

static_assert(offsetof(VexaClassField, type) == 0 && offsetof(VexaClassField, offset) == 24);
static_assert(std::is_trivially_destructible_v<VexaClassField> && std::is_standard_layout_v<VexaClassField>);
static_assert(sizeof(VexaFieldDefaultValue) == 16);

inline VexaClass* vexa_field_parent(const VexaClassField* f) {
  return reinterpret_cast<VexaClass*>(f->parent_and_flags & ~VEXA_FIELD_FLAG_MASK);
}
inline bool vexa_field_is_from_update(const VexaClassField* f) {
  return (f->parent_and_flags & VEXA_FIELD_FROM_UPDATE) != 0;
}
