// Steps shared by the creators: the parent and what it implies (value type,
// enum, delegate), the by-value and `this` types with the core library's
// primitive codes, cast classes, the supertype table, counters and start-up.
//
// The supertype table is filled iteratively from the root down, so a deep
// chain of parents costs no native recursion; a depth that does not fit the
// 16-bit `idepth` fails the class instead of wrapping.
#include <string.h>

#include <atomic>
#include <vector>

#include "eglib/glib.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/loader/domain.h"
#include "metadata/image/image.h"
#include "metadata/loader/loader-lock.h"

namespace {

// Slots 0 to 5 count created records by kind, 6 totals their bytes, 7 the bytes of generic
// instances alone and 8 the bytes reported for inflated methods. The slots are atomic because
// creators may add to them at the same time.
std::atomic<int64_t> counters[9];

// The null test on the image comes first: before the core library is loaded both sides could be
// null and would compare equal.
bool in_corlib_system(VexaClass* klass) {
  return klass->image && klass->image == vexa_get_corlib() && !strcmp(klass->name_space, "System");
}

struct Primitive {
  uint8_t type;
  const char* name;  // null: no core-library class stands for the type
  bool blittable;
};

// The core library's classes that stand for element types, by name (only the
// value types among them are looked up).
constexpr Primitive primitives[] = {
#define VEXA_CORE(name, slot, blittable) #name, blittable
#define VEXA_NOT_CORE nullptr, false
#define VEXA_ELEMENT_TYPE(id, size, alignment, kind, data, text, core) {VEXA_TYPE_##id, core},
#include "metadata/loader/element-types.def"
#undef VEXA_CORE
#undef VEXA_NOT_CORE
};

// Falls back to a lookup by name while the default slot is still empty. The result is null only if
// there is no core library or the lookup finds nothing.
VexaClass* object_class() {
  if (vexa_defaults.object_class) return vexa_defaults.object_class;
  VexaImage* corlib = vexa_get_corlib();
  return corlib ? vexa_class_load_from_name(corlib, "System", "Object") : nullptr;
}

}  // namespace

// The kind byte minus one selects the slot. A kind outside the range is not counted by kind, but
// its bytes still enter the total.
void vexa_class_count_created(VexaClass* klass, size_t size) {
  int kind = klass->class_kind >= VEXA_CLASS_DEF && klass->class_kind <= VEXA_CLASS_POINTER ? klass->class_kind - 1 : -1;
  if (kind >= 0) counters[kind]++;
  counters[6] += (int64_t)size;
  if (klass->class_kind == VEXA_CLASS_GINST) counters[7] += (int64_t)size;
}

// Reads the element code in `byval_arg`, so it has to run after vexa_class_setup_vexa_type. An
// unsigned or signed twin gets the class of its partner, so U4 casts as int32 does. A default
// class not yet recorded leaves `cast_class` as it was.
void vexa_class_apply_corlib_cast_class(VexaClass* klass) {
  if (klass->image != vexa_get_corlib()) return;
  VexaClass* target = nullptr;
  switch (klass->byval_arg.type) {
    case VEXA_TYPE_I1: target = vexa_defaults.byte_class; break;
    case VEXA_TYPE_U2: target = vexa_defaults.int16_class; break;
    case VEXA_TYPE_U4: target = vexa_defaults.int32_class; break;
    case VEXA_TYPE_U8: target = vexa_defaults.int64_class; break;
    default: break;
  }
  if (target) klass->cast_class = target;
}

// Reduces an element class to the class that stands for all elements it may be cast with. An enum
// is first replaced by its underlying type, so an enum over uint32 ends at int32. Boolean is
// merged with byte for pointers only.
VexaClass* vexa_class_cast_class_for_element(VexaClass* element, int for_pointer) {
  if (vexa_class_test_flag(element, VEXA_CLASS_ENUMTYPE) && element->element_class) element = element->element_class;
  VexaClass* mapped = nullptr;
  if (element == vexa_defaults.sbyte_class) mapped = vexa_defaults.byte_class;
  else if (element == vexa_defaults.uint16_class) mapped = vexa_defaults.int16_class;
  else if (element == vexa_defaults.uint32_class) mapped = vexa_defaults.int32_class;
  else if (element == vexa_defaults.uint64_class || element == vexa_defaults.int_class ||
           element == vexa_defaults.uint_class)
    mapped = vexa_defaults.int64_class;
  else if (for_pointer && element == vexa_defaults.boolean_class) mapped = vexa_defaults.byte_class;
  // With no mapping, the element, or the underlying type of an enum, stands for itself.
  return mapped && element ? mapped : element;
}

extern "C" {

void vexa_classes_init(void) { vexa_loader_init(); }

void vexa_class_get_counters(VexaClassCounters* out) {
  // The nine slots are written as one run starting at `def`, so the order of the fields in
  // VexaClassCounters must match the slot order. Each slot is loaded separately, so the result is
  // no single snapshot while classes are being created.
  int64_t* f = &out->def;
  for (int i = 0; i < 9; i++) f[i] = counters[i].load();
}

void vexa_class_count_inflated_method(int64_t bytes);
void vexa_class_count_inflated_method(int64_t bytes) { counters[8] += bytes; }

// Must run before vexa_class_setup_vexa_type, which relies on the value type and enum flags set
// here.
void vexa_class_setup_parent(VexaClass* klass, VexaClass* parent) {
  if (in_corlib_system(klass) && !strcmp(klass->name, "Object")) {
    klass->parent = nullptr;
    klass->instance_size = 16;
    return;
  }
  if (!strcmp(klass->name, "<Module>")) {
    klass->parent = nullptr;
    klass->instance_size = 0;
    return;
  }
  // Generic parameters and interfaces drop whatever parent the caller passed.
  if (klass->class_kind == VEXA_CLASS_GPARAM || vexa_class_is_interface(klass)) {
    klass->parent = nullptr;
    return;
  }
  if (!parent) {
    // Only a class without a core library to take System.Object from keeps no parent.
    parent = object_class();
    vexa_class_set_type_load_failure(klass, "%s", "");
    if (!parent) return;
  }
  klass->parent = parent;
  // A generic instance without a name is not filled in yet. The tests below read the parent's name
  // and flags, so the class keeps the link but derives nothing from it.
  if (parent->class_kind == VEXA_CLASS_GINST && !parent->name) return;
  if (vexa_class_test_flag2(parent, VEXA_CLASS_DELEGATE)) vexa_class_put_flag2(klass, VEXA_CLASS_DELEGATE, true);
  if (vexa_class_get_flags(klass) & 0x1000) vexa_class_set_is_com_object(klass);
  if (in_corlib_system(klass) && !strcmp(klass->name, "Delegate")) vexa_class_put_flag2(klass, VEXA_CLASS_DELEGATE, true);
  bool parent_is_valuetype = in_corlib_system(parent) && !strcmp(parent->name, "ValueType");
  bool parent_is_enum = in_corlib_system(parent) && !strcmp(parent->name, "Enum");
  // This also marks System.Enum itself, whose parent is ValueType; vexa_class_setup_vexa_type
  // takes the flag away again.
  if (vexa_class_test_flag(parent, VEXA_CLASS_ENUMTYPE) || parent_is_valuetype || parent_is_enum)
    vexa_class_put_flag(klass, VEXA_CLASS_VALUETYPE, true);
  if (parent_is_enum) vexa_class_put_flag(klass, VEXA_CLASS_ENUMTYPE, true);
}

void vexa_class_setup_vexa_type(VexaClass* klass) {
  uint8_t type = VEXA_TYPE_CLASS;
  if (in_corlib_system(klass)) {
    if (!strcmp(klass->name, "Object")) type = VEXA_TYPE_OBJECT;
    else if (!strcmp(klass->name, "String")) type = VEXA_TYPE_STRING;
    else if (!strcmp(klass->name, "ValueType")) vexa_class_put_flag(klass, VEXA_CLASS_BLITTABLE, true);
    else if (!strcmp(klass->name, "Enum")) {
      // Enum derives from ValueType but is itself a reference type, so the flags inherited from
      // the parent are cleared before the value type tests below.
      vexa_class_put_flag(klass, VEXA_CLASS_VALUETYPE, false);
      vexa_class_put_flag(klass, VEXA_CLASS_ENUMTYPE, false);
    }
    if (!strcmp(klass->name, "TypedReference")) type = VEXA_TYPE_TYPEDBYREF;
    // Only value types are compared with the primitive names, so a reference class in System that
    // shares such a name keeps its code.
    if (vexa_class_test_flag(klass, VEXA_CLASS_VALUETYPE)) {
      for (const Primitive& p : primitives) {
        if (!p.name || strcmp(klass->name, p.name) != 0) continue;
        type = p.type;
        if (p.blittable) vexa_class_put_flag(klass, VEXA_CLASS_BLITTABLE, true);
      }
    }
  }
  // Only a type still at the general class code is turned into a general value type; a primitive
  // keeps its own code.
  if (type == VEXA_TYPE_CLASS && vexa_class_test_flag(klass, VEXA_CLASS_VALUETYPE)) type = VEXA_TYPE_VALUETYPE;
  klass->byval_arg.type = type;
  klass->byval_arg.data.klass = klass;
  // The copy has to follow the two assignments above, since `this_arg` differs from `byval_arg`
  // only in being by reference.
  klass->this_arg = klass->byval_arg;
  klass->this_arg.byref__ = 1;
  if (vexa_class_is_interface(klass)) vexa_class_setup_interface_id_nolock(klass);
}

// Gives the class and each ancestor lacking one a table of the chain from the root, with the class
// itself at index `idepth` - 1. For Object, A, B the depth of B is 3 and its table reads Object,
// A, B.
void vexa_class_setup_supertypes(VexaClass* klass) {
  if (klass->supertypes.load(std::memory_order_acquire)) return;
  // The chain of classes without a table, from the class up.
  std::vector<VexaClass*> chain;
  for (VexaClass* k = klass; k && !k->supertypes.load(std::memory_order_acquire); k = k->parent) chain.push_back(k);
  // Going from the root down guarantees that the parent's table and depth are in place when a
  // child copies them.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    VexaClass* k = *it;
    VexaClass* parent = k->parent;
    uint32_t parent_depth = parent ? parent->idepth : 0;
    if (parent_depth >= UINT16_MAX) {
      vexa_class_set_type_load_failure(k, "Type hierarchy of %s.%s is too deep", k->name_space, k->name);
      // Lowering the parent's depth to 65534 makes this class 65535 deep, the largest value
      // `idepth` holds, so a failed class still gets a usable table.
      parent_depth = UINT16_MAX - 1;
    }
    uint32_t depth = parent_depth + 1;
    // At least six slots are allocated and the unused ones stay null. A class at depth 3 has three
    // null slots, so a reader can look at a fixed low index without first comparing depths.
    uint32_t room = depth < 6 ? 6 : depth;
    auto** table = static_cast<VexaClass**>(vexa_class_alloc0(k, room * (uint32_t)sizeof(VexaClass*)));
    if (parent) memcpy(table, parent->supertypes.load(std::memory_order_acquire), sizeof(VexaClass*) * parent_depth);
    table[depth - 1] = k;
    vexa_loader_lock();
    // The table was built outside the lock, so another thread may have published one meanwhile.
    // The first stays and this one is dropped, because readers may already hold the first.
    if (!k->supertypes.load(std::memory_order_acquire)) {
      // The depth is stored before the table, so a reader that acquires a non-null table also sees
      // the matching depth.
      k->idepth = (uint16_t)depth;
      std::atomic_thread_fence(std::memory_order_seq_cst);
      k->supertypes.store(table, std::memory_order_release);
    }
    vexa_loader_unlock();
  }
}

void vexa_class_set_runtime_vtable(VexaClass* klass, VexaVTable* vtable) {
  // The release store makes the contents of the vtable visible to readers that acquire the
  // pointer, so the caller must finish filling it before this call.
  klass->runtime_vtable.store(vtable, std::memory_order_release);
}

}  // extern "C"
