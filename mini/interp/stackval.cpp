// Managed values into and out of 8-byte stack slots, by element type. Small
// integers are widened to 32 bits in the slot (the slot's upper half is
// cleared), value types are copied inline (the native size for platform-
// invoke frames), references are stored back with the collector's barrier.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/objects/object.h"
#include "mini/interp/interp-records.h"

namespace {

template <typename T>
T load(const void* data) {
  T value;
  memcpy(&value, data, sizeof(T));
  return value;
}

template <typename T>
void store(void* data, T value) {
  memcpy(data, &value, sizeof(T));
}

// The whole slot is cleared before the low half is written; the other order would wipe the value.
// An int8 of -1 leaves 0xFFFFFFFF in the low half and zero above it, so it is not a sign-extended
// 64-bit value.
void widen_to_slot(stackval* slot, int32_t value) {
  slot->l = 0;
  slot->i = value;
}

// The native size can differ from the managed one, so `pinvoke` must match the layout the bytes
// are really in. The alignment is required by the calls but not used here.
int32_t value_size(VexaClass* klass, bool pinvoke) {
  uint32_t align = 0;
  return pinvoke ? vexa_class_native_size(klass, &align) : vexa_class_value_size(klass, &align);
}

// Rounds up to whole slots: 12 becomes (12 + 7) & ~7 = 16, while 16 and 0 stay as they are.
int round_to_slots(int32_t size) { return (size + VINT_STACK_SLOT_SIZE - 1) & ~(VINT_STACK_SLOT_SIZE - 1); }

// The class whose bytes a value-type slot holds, or null when the type is
// converted as another type (an enum as its underlying type, a generic
// reference type as a reference).
VexaClass* inline_value_class(VexaType* type) {
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  if (type->type == VEXA_TYPE_GENERICINST && !m_class_is_valuetype(type->data.generic_class->container_class))
    return nullptr;
  return klass;
}

// Groups element types by how their bytes move, so both directions of conversion share one
// classification. Signed and unsigned small integers are kept apart because widening differs;
// Word4 and Word8 move raw bits, floats included.
enum class SlotKind { Void, U8, I8, U16, I16, Word4, Word8, Ref, Value, Bad };

SlotKind slot_kind(int element_type) {
  switch (element_type) {
    case VEXA_TYPE_VOID: return SlotKind::Void;
    case VEXA_TYPE_BOOLEAN:
    case VEXA_TYPE_U1: return SlotKind::U8;
    case VEXA_TYPE_I1: return SlotKind::I8;
    case VEXA_TYPE_CHAR:
    case VEXA_TYPE_U2: return SlotKind::U16;
    case VEXA_TYPE_I2: return SlotKind::I16;
    case VEXA_TYPE_I4:
    case VEXA_TYPE_U4:
    case VEXA_TYPE_R4: return SlotKind::Word4;
    case VEXA_TYPE_I8:
    case VEXA_TYPE_U8:
    case VEXA_TYPE_R8:
    case VEXA_TYPE_PTR:
    case VEXA_TYPE_I:
    case VEXA_TYPE_U:
    case VEXA_TYPE_FNPTR: return SlotKind::Word8;
    case VEXA_TYPE_STRING:
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_ARRAY:
    case VEXA_TYPE_OBJECT:
    case VEXA_TYPE_SZARRAY: return SlotKind::Ref;
    case VEXA_TYPE_VALUETYPE:
    case VEXA_TYPE_GENERICINST:
    // A typed reference is a plain three-word value type.
    case VEXA_TYPE_TYPEDBYREF: return SlotKind::Value;
    default: return SlotKind::Bad;
  }
}

}  // namespace

extern "C" {

// Fills the slot at `result` from the value at `data`. A value type may be larger than one slot,
// so the caller must provide room for its full size. References are written without a barrier,
// which suits a stack slot but not a field of a heap object.
void stackval_from_data(VexaType* type, stackval* result, const void* data, bool pinvoke) {
  if (vexa_type_is_byref_internal(type)) {
    result->p = load<void*>(data);
    return;
  }
  switch (slot_kind(type->type)) {
    // A void result leaves the slot untouched.
    case SlotKind::Void: return;
    case SlotKind::U8: widen_to_slot(result, load<uint8_t>(data)); return;
    case SlotKind::I8: widen_to_slot(result, load<int8_t>(data)); return;
    case SlotKind::U16: widen_to_slot(result, load<uint16_t>(data)); return;
    case SlotKind::I16: widen_to_slot(result, load<int16_t>(data)); return;
    // Only the low four bytes are written; unlike the small integers, the slot's upper half keeps
    // its old content.
    case SlotKind::Word4: memcpy(result, data, 4); return;
    case SlotKind::Word8:
    case SlotKind::Ref: memcpy(result, data, 8); return;
    case SlotKind::Value: {
      VexaClass* klass = inline_value_class(type);
      // A generic reference type, whose data is a single pointer.
      if (!klass) {
        memcpy(result, data, 8);
        return;
      }
      if (m_class_is_enumtype(klass)) {
        // The underlying type's own case does the widening: a byte enum of 200 fills the slot as
        // 200, where copying its one byte would leave stale bytes beside it.
        stackval_from_data(vexa_class_enum_basetype_internal(klass), result, data, pinvoke);
        return;
      }
      memcpy(result, data, static_cast<size_t>(value_size(klass, pinvoke)));
      return;
    }
    case SlotKind::Bad: break;
  }
  vexaeg_g_error("got type 0x%02x", type->type);
}

// The reverse of stackval_from_data. It returns the stack space the value took, not the bytes
// written to `data`: a bool writes one byte and returns 8, so a caller can step to the next
// argument.
int stackval_to_data(VexaType* type, const stackval* val, void* data, bool pinvoke) {
  if (vexa_type_is_byref_internal(type)) {
    store<void*>(data, val->p);
    return 8;
  }
  switch (slot_kind(type->type)) {
    case SlotKind::U8:
    // Truncation gives the same byte for either sign, -1 being stored as 0xFF, so the signed and
    // unsigned kinds share a store.
    case SlotKind::I8: store<uint8_t>(data, static_cast<uint8_t>(val->i)); return 8;
    case SlotKind::U16:
    case SlotKind::I16: store<uint16_t>(data, static_cast<uint16_t>(val->i)); return 8;
    case SlotKind::Word4: memcpy(data, val, 4); return 8;
    case SlotKind::Word8: memcpy(data, val, 8); return 8;
    case SlotKind::Ref: vexa_gc_wbarrier_generic_store_internal(data, static_cast<VexaObject*>(val->p)); return 8;
    case SlotKind::Value: {
      VexaClass* klass = inline_value_class(type);
      if (!klass) {
        vexa_gc_wbarrier_generic_store_internal(data, static_cast<VexaObject*>(val->p));
        return 8;
      }
      // Narrows to the underlying type's width, so a byte enum writes one byte and leaves its
      // neighbours in `data` alone.
      if (m_class_is_enumtype(klass))
        return stackval_to_data(vexa_class_enum_basetype_internal(klass), val, data, pinvoke);
      int32_t size = value_size(klass, pinvoke);
      // The native layout is copied as plain bytes; the managed one goes through the runtime's
      // value copy, because its fields may hold references the collector has to learn about.
      if (pinvoke)
        memcpy(data, val, static_cast<size_t>(size));
      else
        vexa_value_copy_internal(data, val, klass);
      return round_to_slots(size);
    }
    // Void is fatal here, though stackval_from_data accepts it: callers must skip the store for a
    // method that returns nothing.
    case SlotKind::Void:
    case SlotKind::Bad: break;
  }
  vexaeg_g_error("got type %x", type->type);
}
}
