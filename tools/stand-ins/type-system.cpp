// Stand-in for the type system the metadata layer calls (see
// type-system.h). Class records are plain structs owned by this file;
// the derived classes (primitives, arrays, pointers, generic parameters,
// generic instances) are made once per key and kept for the process.
#include "tools/stand-ins/type-system.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/image/image.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/signatures.h"
#include "metadata/loader/type-system.h"

// Serves classes, types and methods to the metadata layer from in-memory records instead of real
// class loading. Tokens go through vexa_class_get_checked, which returns a bound record or makes
// one from the image's row; types go through vexa_class_from_vexa_type_internal, which leads to
// one record per array, pointer, parameter or instance. Records are not deleted, so pointers into
// them outlive a reset. records_lock guards the token and derived registries; names_lock guards
// the separate tables for names, named methods and the invoke handler, which callers fill by hand
// and token lookups do not consult.
struct VexaClass {
  VexaType byval_arg;
  VexaType this_arg;
  std::string name_space;
  std::string name;
  VexaImage* image = nullptr;
  uint8_t kind = VEXA_CLASS_DEF;
  bool valuetype = false;
  bool enumtype = false;
  // Points at the record itself, except for an array (its element's class) and an enum with a
  // given base (the primitive under it), so it is not null once new_class has run.
  VexaClass* element_class = nullptr;
  VexaClass* parent = nullptr;
  VexaGenericContainer* container = nullptr;
  VexaGenericClass* generic_class = nullptr;
  VexaType* canonical_inst = nullptr;
  // Borrowed from the base primitive's record, whose byval_arg it points into; null for anything
  // but an enum defined with a base.
  VexaType* enum_base = nullptr;
  int32_t value_size = 0;
  uint32_t align = 1;
  bool simd = false;
  bool has_references = false;
};

namespace {

// The registries are never destroyed: records made here stay reachable until
// the process ends (interned metadata points at them).
std::recursive_mutex records_lock;
// Defining the same image and token again replaces the entry, while the older record lives on in
// all_classes for whoever still holds it.
auto& bound = *new std::map<std::pair<VexaImage*, uint32_t>, VexaClass*>();
auto& primitives = *new std::map<int, VexaClass*>();
auto& arrays = *new std::map<std::pair<VexaClass*, int>, VexaClass*>();  // rank 0: vector
// One map can hold all these kinds of key because live objects have distinct addresses. Keys
// compare by address, so two equal function-pointer signatures stored in different places get two
// classes.
auto& derived = *new std::map<const void*, VexaClass*>();  // by pointee class, generic param or generic class
auto& methods = *new std::map<uint32_t, VexaMethod*>();
// The reverse of `methods`, filled together with it, so that method_token can tell which token a
// handle came from.
auto& method_tokens = *new std::map<VexaMethod*, uint32_t>();
auto& method_flags = *new std::map<VexaMethod*, uint32_t>();
auto& all_classes = *new std::vector<VexaClass*>();
std::atomic<int> lookups{0};

// The caller must hold records_lock, since the record is appended to all_classes. The types' data
// is left zeroed, and the caller fills it in both byval_arg and this_arg, which differ only in the
// byref flag.
VexaClass* new_class(uint8_t kind, int byval_type, const char* ns, const char* name) {
  auto* k = new VexaClass();
  memset(&k->byval_arg, 0, sizeof(VexaType));
  memset(&k->this_arg, 0, sizeof(VexaType));
  k->kind = kind;
  k->byval_arg.type = (uint8_t)byval_type;
  k->this_arg.type = (uint8_t)byval_type;
  k->this_arg.byref__ = 1;
  k->name_space = ns;
  k->name = name;
  k->element_class = k;
  all_classes.push_back(k);
  return k;
}

const char* primitive_name(int et) {
  switch (et) {
    case VEXA_TYPE_VOID: return "Void";
    case VEXA_TYPE_BOOLEAN: return "Boolean";
    case VEXA_TYPE_CHAR: return "Char";
    case VEXA_TYPE_I1: return "SByte";
    case VEXA_TYPE_U1: return "Byte";
    case VEXA_TYPE_I2: return "Int16";
    case VEXA_TYPE_U2: return "UInt16";
    case VEXA_TYPE_I4: return "Int32";
    case VEXA_TYPE_U4: return "UInt32";
    case VEXA_TYPE_I8: return "Int64";
    case VEXA_TYPE_U8: return "UInt64";
    case VEXA_TYPE_R4: return "Single";
    case VEXA_TYPE_R8: return "Double";
    case VEXA_TYPE_STRING: return "String";
    case VEXA_TYPE_TYPEDBYREF: return "TypedReference";
    case VEXA_TYPE_I: return "IntPtr";
    case VEXA_TYPE_U: return "UIntPtr";
    case VEXA_TYPE_OBJECT: return "Object";
    default: return "?";
  }
}

// May be entered with records_lock already held, as define_class does for an enum's base; the
// recursive mutex allows that.
VexaClass* primitive_class(int et) {
  std::lock_guard<std::recursive_mutex> g(records_lock);
  auto it = primitives.find(et);
  if (it != primitives.end()) return it->second;
  VexaClass* k = new_class(VEXA_CLASS_DEF, et, "System", primitive_name(et));
  k->image = vexa_get_corlib();
  // Everything except String and Object counts as a value type here, Void included. No size is
  // set, so value_size stays 0 for primitives.
  k->valuetype = et != VEXA_TYPE_STRING && et != VEXA_TYPE_OBJECT;
  primitives[et] = k;
  return k;
}

// Rank 0 on Int32 makes the vector "Int32[]"; rank 2 makes "Int32[*]". The name does not show the
// rank, which lives in the map key and the shape, so a rank-1 array and a vector stay different
// classes.
VexaClass* array_class(VexaClass* eklass, int rank) {
  std::lock_guard<std::recursive_mutex> g(records_lock);
  auto key = std::make_pair(eklass, rank);
  auto it = arrays.find(key);
  if (it != arrays.end()) return it->second;
  VexaClass* k = new_class(VEXA_CLASS_ARRAY, rank ? VEXA_TYPE_ARRAY : VEXA_TYPE_SZARRAY, "",
                           (eklass->name + (rank ? "[*]" : "[]")).c_str());
  k->image = eklass->image;
  k->element_class = eklass;
  // The type code decides which data member is valid: ARRAY reads data.array, SZARRAY reads
  // data.klass. Both of the record's types share one shape.
  if (rank) {
    auto* shape = new VexaArrayType();
    memset(shape, 0, sizeof(*shape));
    shape->eklass = eklass;
    shape->rank = (uint8_t)rank;
    k->byval_arg.data.array = shape;
    k->this_arg.data.array = shape;
  } else {
    k->byval_arg.data.klass = eklass;
    k->this_arg.data.klass = eklass;
  }
  arrays[key] = k;
  return k;
}

// `from` is read only when the key is new, and only its data is copied, so it may be a temporary.
// Later calls with the same key return the first record unchanged.
VexaClass* derived_class(const void* key, uint8_t kind, int byval_type, const VexaType* from) {
  std::lock_guard<std::recursive_mutex> g(records_lock);
  auto it = derived.find(key);
  if (it != derived.end()) return it->second;
  VexaClass* k = new_class(kind, byval_type, "", "<derived>");
  k->byval_arg.data = from->data;
  k->this_arg.data = from->data;
  derived[key] = k;
  return k;
}

// A class for a TypeDef or TypeRef row nobody bound: named from the row, a
// value type when a TypeDef extends System.ValueType or System.Enum, and a
// generic definition when its name ends in `N (so that tools can decode every
// signature of an image before the type system exists).
VexaClass* auto_class(VexaImage* image, uint32_t token) {
  // Token 0x02000005 splits into table 2 and row 5. Token rows count from 1 and the row decoder
  // counts from 0, hence each `row - 1` below. Row 0 or a row past the table's end returns null,
  // which vexa_class_get_checked turns into a type-load error.
  uint32_t table = token >> 24, row = token & 0xFFFFFF;
  if ((table != VEXA_TABLE_TYPEDEF && table != VEXA_TABLE_TYPEREF) || row == 0 ||
      row > vexa_image_get_table_rows(image, (int)table))
    return nullptr;
  uint32_t name_col = table == VEXA_TABLE_TYPEDEF ? (uint32_t)VEXA_TYPEDEF_NAME : (uint32_t)VEXA_TYPEREF_NAME;
  uint32_t ns_col = table == VEXA_TABLE_TYPEDEF ? (uint32_t)VEXA_TYPEDEF_NAMESPACE : (uint32_t)VEXA_TYPEREF_NAMESPACE;
  type_system_stand_in::ClassSpec spec;
  spec.name = vexa_metadata_string_heap(image, vexa_metadata_decode_table_row_col(image, (int)table, (int)row - 1, name_col));
  spec.name_space = vexa_metadata_string_heap(image, vexa_metadata_decode_table_row_col(image, (int)table, (int)row - 1, ns_col));
  if (table == VEXA_TABLE_TYPEDEF) {
    uint32_t extends = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEDEF, (int)row - 1, VEXA_TYPEDEF_EXTENDS);
    // The extends column holds a coded index, so it must become a token before its table and row
    // can be split off; 0 means there is no base. The base is matched by name only when it is a
    // TypeRef.
    uint32_t base = extends ? vexa_metadata_token_from_dor(extends) : 0;
    if ((base >> 24) == VEXA_TABLE_TYPEREF && (base & 0xFFFFFF) <= vexa_image_get_table_rows(image, VEXA_TABLE_TYPEREF)) {
      uint32_t b = (base & 0xFFFFFF) - 1;
      std::string bname = vexa_metadata_string_heap(image, vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEREF, (int)b, VEXA_TYPEREF_NAME));
      std::string bns = vexa_metadata_string_heap(image, vexa_metadata_decode_table_row_col(image, VEXA_TABLE_TYPEREF, (int)b, VEXA_TYPEREF_NAMESPACE));
      spec.valuetype = bns == "System" && (bname == "ValueType" || bname == "Enum");
    }
  }
  // For "List`1" the tick is at index 4 and the digits give n = 1, so the class gets one generic
  // parameter and keeps its full name. A tick with nothing after it, text that parses to 0, or a
  // count of 1024 or more leaves the class non-generic.
  size_t tick = spec.name.rfind('`');
  if (tick != std::string::npos && tick + 1 < spec.name.size()) {
    int n = atoi(spec.name.c_str() + tick + 1);
    if (n > 0 && n < 1024) spec.generic_params = n;
  }
  // define_class also binds the token, so the next lookup finds this record and the row is not
  // decoded again.
  return type_system_stand_in::define_class(image, token, spec);
}

}  // namespace

// The field-layout switch the "align-small-structs" debug option sets (the
// type system's field layout owns it).
extern "C" {
int vexa_align_small_structs = 0;
}

namespace type_system_stand_in {

// Binds a new record to the token. Tests can call it directly, and auto_class reaches it with
// records_lock already held, so the lock has to be recursive.
VexaClass* define_class(VexaImage* image, uint32_t token, const ClassSpec& spec) {
  std::lock_guard<std::recursive_mutex> g(records_lock);
  // An explicit byval_type wins; otherwise the valuetype flag chooses between VALUETYPE and CLASS.
  int et = spec.byval_type ? spec.byval_type : spec.valuetype ? VEXA_TYPE_VALUETYPE : VEXA_TYPE_CLASS;
  VexaClass* k = new_class(spec.generic_params ? VEXA_CLASS_GTD : VEXA_CLASS_DEF, et, spec.name_space.c_str(),
                           spec.name.c_str());
  // A CLASS or VALUETYPE type leads back to its class through data.klass, so each record's own
  // types must point at the record itself.
  k->byval_arg.data.klass = k;
  k->this_arg.data.klass = k;
  k->image = image;
  k->valuetype = spec.valuetype;
  k->enumtype = spec.enumtype;
  k->value_size = spec.value_size;
  k->align = spec.align;
  k->parent = spec.parent;
  k->simd = spec.simd;
  k->has_references = spec.has_references;
  // An enum based on I4 gets the Int32 record as element class and that record's byval_arg as base
  // type. An enum without a base keeps itself as element class and a null enum_base.
  if (spec.enumtype && spec.enum_base) {
    k->element_class = primitive_class(spec.enum_base);
    k->enum_base = &k->element_class->byval_arg;
  }
  if (spec.generic_params) {
    auto* c = new VexaGenericContainer();
    memset(c, 0, sizeof(*c));
    c->owner.klass = k;
    c->type_argc = (uint32_t)spec.generic_params;
    c->type_params = new VexaGenericParam[spec.generic_params];
    memset(c->type_params, 0, sizeof(VexaGenericParam) * spec.generic_params);
    for (int i = 0; i < spec.generic_params; i++) {
      c->type_params[i].owner = c;
      c->type_params[i].num = (uint16_t)i;
      // Parameter 0 gets token 0x2A000001: num counts from 0, the token's row from 1.
      c->type_params[i].token = 0x2A000000u | (uint32_t)(i + 1);
    }
    k->container = c;
    // Set after the count and the parameters are filled in, because the instance is made from the
    // container. vexa_class_gtd_get_canonical_inst relies on it later.
    c->context.class_inst = vexa_get_shared_generic_inst(c);
  }
  bound[{image, token}] = k;
  return k;
}

void set_corlib(VexaImage* image) { vexa_defaults.corlib = image; }

// The method pointer is only a map key and is not read through. vexa_method_get_flags returns the
// value set here.
void set_method_flags(VexaMethod* method, uint32_t flags) {
  std::lock_guard<std::recursive_mutex> g(records_lock);
  method_flags[method] = flags;
}

// Returns 0 for a pointer that vexa_get_method_checked did not hand out.
uint32_t method_token(VexaMethod* method) {
  std::lock_guard<std::recursive_mutex> g(records_lock);
  auto it = method_tokens.find(method);
  return it == method_tokens.end() ? 0 : it->second;
}

// Counts calls of vexa_class_get_checked, failed ones included. reset() leaves the count alone, so
// measure a stretch of work by the difference between two readings.
int class_lookups() { return lookups.load(); }

// Drops token bindings, method flags and the corlib setting. Method handles and the primitive,
// array and derived classes stay registered, so their pointers remain the same across a reset.
void reset() {
  std::lock_guard<std::recursive_mutex> g(records_lock);
  bound.clear();
  method_flags.clear();
  vexa_defaults.corlib = nullptr;
}

}  // namespace type_system_stand_in

extern "C" {


VexaClass* vexa_class_get_checked(VexaImage* image, uint32_t type_token, VexaError* error) {
  error_init(error);
  lookups++;
  // A TypeSpec token such as 0x1B000003 names a signature rather than a row with a name, so its
  // type is decoded and then mapped to a class. This runs before records_lock is taken and does
  // not enter the token in `bound`.
  if ((type_token >> 24) == 0x1B) {
    VexaType* t = vexa_type_create_from_typespec_checked(image, type_token, error);
    return t ? vexa_class_from_vexa_type_internal(t) : nullptr;
  }
  std::lock_guard<std::recursive_mutex> g(records_lock);
  auto it = bound.find({image, type_token});
  if (it != bound.end()) return it->second;
  // An unbound TypeDef or TypeRef gets a record on first use. The lock is held from the search to
  // the binding, so two threads cannot both create one.
  if (VexaClass* k = auto_class(image, type_token)) return k;
  vexa_error_set_error(error, VEXA_ERROR_TYPE_LOAD, "Could not resolve type with token %08x", type_token);
  return nullptr;
}

VexaClass* vexa_class_get_and_inflate_typespec_checked(VexaImage* image, uint32_t type_token,
                                                       VexaGenericContext* context, VexaError* error) {
  VexaClass* k = vexa_class_get_checked(image, type_token, error);
  // Only a TypeSpec can mention generic parameters that need a context, so other tokens, failures
  // and calls without a context return the first result.
  if (!k || !context || (type_token >> 24) != 0x1B) return k;
  VexaType* inflated = vexa_class_inflate_generic_type_checked(&k->byval_arg, context, error);
  if (!inflated) return nullptr;
  VexaClass* r = vexa_class_from_vexa_type_internal(inflated);
  // The inflated type is a private copy and is freed here; it must be mapped to its class first.
  vexa_metadata_free_type(inflated);
  return r;
}

VexaClass* vexa_class_from_vexa_type_internal(VexaType* type) {
  switch (type->type) {
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_VALUETYPE:
      return type->data.klass;
    case VEXA_TYPE_SZARRAY:
      return array_class(type->data.klass, 0);
    case VEXA_TYPE_ARRAY:
      return array_class(type->data.array->eklass, type->data.array->rank);
    // The key is the pointee's class, so equal pointer types decoded at different addresses share
    // one class. The temporary points at the pointee record's byval_arg, which outlives this call,
    // rather than at the caller's type.
    case VEXA_TYPE_PTR: {
      VexaClass* pointee = vexa_class_from_vexa_type_internal(type->data.type);
      VexaType t;
      memset(&t, 0, sizeof(t));
      t.data.type = &pointee->byval_arg;
      return derived_class(pointee, VEXA_CLASS_POINTER, VEXA_TYPE_PTR, &t);
    }
    case VEXA_TYPE_FNPTR:
      return derived_class(type->data.method, VEXA_CLASS_POINTER, VEXA_TYPE_FNPTR, type);
    case VEXA_TYPE_VAR:
    case VEXA_TYPE_MVAR:
      return derived_class(type->data.generic_param, VEXA_CLASS_GPARAM, type->type, type);
    case VEXA_TYPE_GENERICINST: {
      VexaGenericClass* gc = type->data.generic_class;
      // A class already cached on the generic instance takes precedence over the derived registry.
      if (gc->cached_class) return gc->cached_class;
      VexaClass* k = derived_class(gc, VEXA_CLASS_GINST, VEXA_TYPE_GENERICINST, type);
      // derived_class gives the record a placeholder name and no image, so these are copied from
      // the generic definition on each call. Size and alignment are the definition's too, whatever
      // the type arguments are.
      k->generic_class = gc;
      k->name = gc->container_class->name;
      k->image = gc->container_class->image;
      k->valuetype = gc->container_class->valuetype;
      k->value_size = gc->container_class->value_size;
      k->align = gc->container_class->align;
      return k;
    }
    default:
      return primitive_class(type->type);
  }
}

// Returns a pointer into the record, not a copy, so repeated calls give the same address and the
// caller must not free it.
VexaType* m_class_get_byval_arg(VexaClass* klass) { return &klass->byval_arg; }
VexaType* m_class_get_this_arg(VexaClass* klass) { return &klass->this_arg; }
const char* m_class_get_name(VexaClass* klass) { return klass->name.c_str(); }
const char* m_class_get_name_space(VexaClass* klass) { return klass->name_space.c_str(); }
VexaImage* m_class_get_image(VexaClass* klass) { return klass->image; }
uint8_t m_class_get_class_kind(VexaClass* klass) { return klass->kind; }
int m_class_is_valuetype(VexaClass* klass) { return klass->valuetype; }
int m_class_is_enumtype(VexaClass* klass) { return klass->enumtype; }
int m_class_is_wastypebuilder(VexaClass*) { return 0; }
VexaClass* m_class_get_element_class(VexaClass* klass) { return klass->element_class; }
VexaClass* m_class_get_parent(VexaClass* klass) { return klass->parent; }
int m_class_is_simd_type(VexaClass* klass) { return klass->simd; }
int m_class_has_references(VexaClass* klass) { return klass->has_references; }
int vexa_class_has_failure(VexaClass*) { return 0; }
VexaGenericContainer* vexa_class_get_generic_container(VexaClass* klass) { return klass->container; }
VexaGenericClass* vexa_class_get_generic_class(VexaClass* klass) { return klass->generic_class; }

// klass must be a generic definition, as its container is read without a check. The type is made
// once and kept, so later calls return the same pointer.
VexaType* vexa_class_gtd_get_canonical_inst(VexaClass* klass) {
  std::lock_guard<std::recursive_mutex> g(records_lock);
  if (!klass->canonical_inst) {
    auto* t = new VexaType();
    memset(t, 0, sizeof(*t));
    t->type = VEXA_TYPE_GENERICINST;
    t->data.generic_class = vexa_metadata_lookup_generic_class(klass, klass->container->context.class_inst, 0);
    klass->canonical_inst = t;
  }
  return klass->canonical_inst;
}

int32_t vexa_class_min_align(VexaClass* klass) { return (int32_t)klass->align; }

VexaClass* vexa_class_from_vexa_type(VexaType* type) { return vexa_class_from_vexa_type_internal(type); }

// align may be null when only the size is wanted. A class defined without sizes reports the values
// from its ClassSpec.
int32_t vexa_class_value_size(VexaClass* klass, uint32_t* align) {
  if (align) *align = klass->align;
  return klass->value_size;
}

VexaType* vexa_class_enum_basetype_internal(VexaClass* klass) { return klass->enum_base; }

// Looks through pointers and arrays to the element, so a vector of T gives 1 and a vector of Int32
// gives 0. A bare generic definition counts as open; an instance is as open as its class
// arguments.
int vexa_class_is_open_constructed_type(VexaType* t) {
  switch (t->type) {
    case VEXA_TYPE_VAR:
    case VEXA_TYPE_MVAR:
      return 1;
    case VEXA_TYPE_PTR:
      return vexa_class_is_open_constructed_type(t->data.type);
    case VEXA_TYPE_SZARRAY:
      return vexa_class_is_open_constructed_type(&t->data.klass->byval_arg);
    case VEXA_TYPE_ARRAY:
      return vexa_class_is_open_constructed_type(&t->data.array->eklass->byval_arg);
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_VALUETYPE:
      return t->data.klass->kind == VEXA_CLASS_GTD;
    case VEXA_TYPE_GENERICINST:
      return t->data.generic_class->context.class_inst->is_open;
    default:
      return 0;
  }
}

// On success the result is a fresh copy that the caller frees with vexa_metadata_free_type, even
// when nothing was replaced. Null means that inflating an instance's arguments failed.
VexaType* vexa_class_inflate_generic_type_checked(VexaType* type, VexaGenericContext* context, VexaError* error) {
  error_init(error);
  // VAR takes its argument from the class instance and MVAR from the method instance. With two
  // arguments, number 1 yields a copy of type_argv[1]; number 2 is out of range and falls through
  // to a copy of the parameter itself.
  if (context && (type->type == VEXA_TYPE_VAR || type->type == VEXA_TYPE_MVAR)) {
    VexaGenericInst* inst = type->type == VEXA_TYPE_VAR ? context->class_inst : context->method_inst;
    uint16_t num = type->data.generic_param->num;
    if (inst && num < inst->type_argc) return vexa_metadata_type_dup(nullptr, inst->type_argv[num]);
  }
  // The arguments are inflated first, then the instance of the same definition with the new
  // arguments is looked up. The copy is changed, not the caller's type.
  if (context && type->type == VEXA_TYPE_GENERICINST) {
    VexaGenericClass* gc = type->data.generic_class;
    VexaGenericInst* inst = vexa_metadata_inflate_generic_inst(gc->context.class_inst, context, error);
    if (!inst) return nullptr;
    VexaType* r = vexa_metadata_type_dup(nullptr, type);
    r->data.generic_class = vexa_metadata_lookup_generic_class(gc->container_class, inst, gc->is_dynamic);
    return r;
  }
  return vexa_metadata_type_dup(nullptr, type);
}

VexaMethod* vexa_get_method_checked(VexaImage*, uint32_t token, VexaClass*, VexaGenericContext*, VexaError* error) {
  error_init(error);
  std::lock_guard<std::recursive_mutex> g(records_lock);
  auto it = methods.find(token);
  if (it != methods.end()) return it->second;
  // The one-byte allocation only supplies a unique address. The result is a handle to compare or
  // pass back to method_token and the flag calls, and its fields must not be read. The same token
  // returns the same handle.
  auto* m = reinterpret_cast<VexaMethod*>(new char[1]);
  methods[token] = m;
  method_tokens[m] = token;
  return m;
}

// iflags may be null and is otherwise set to 0. A method without flags from set_method_flags
// reports 0.
uint32_t vexa_method_get_flags(VexaMethod* method, uint32_t* iflags) {
  std::lock_guard<std::recursive_mutex> g(records_lock);
  if (iflags) *iflags = 0;
  auto it = method_flags.find(method);
  return it == method_flags.end() ? 0 : it->second;
}

}

// ---------------------------------------------------------------------------
// Lookups by name and runtime invoke

namespace {
// Not recursive, unlike records_lock: code holding it must not call another function that takes
// it.
std::mutex names_lock;
auto& named = *new std::map<std::pair<std::string, std::string>, VexaClass*>();
auto& named_methods = *new std::map<std::tuple<VexaClass*, std::string, int>, VexaMethod*>();
auto& invoke_handler = *new type_system_stand_in::InvokeHandler();
int name_lookup_count = 0;

// A null namespace or name is searched as an empty string. Misses are counted as well as hits.
VexaClass* find_named(const char* name_space, const char* name) {
  std::lock_guard<std::mutex> g(names_lock);
  name_lookup_count++;
  auto it = named.find({name_space ? name_space : "", name ? name : ""});
  return it == named.end() ? nullptr : it->second;
}
}  // namespace

namespace type_system_stand_in {

void define_named_class(const std::string& name_space, const std::string& name, VexaClass* klass) {
  std::lock_guard<std::mutex> g(names_lock);
  named[{name_space, name}] = klass;
}

// The parameter count is part of the key, so overloads that differ in count can coexist; defining
// the same triple again replaces the method.
void define_method(VexaClass* klass, const std::string& name, int param_count, VexaMethod* method) {
  std::lock_guard<std::mutex> g(names_lock);
  named_methods[{klass, name, param_count}] = method;
}

void set_invoke_handler(InvokeHandler handler) {
  std::lock_guard<std::mutex> g(names_lock);
  invoke_handler = std::move(handler);
}

int name_lookups() {
  std::lock_guard<std::mutex> g(names_lock);
  return name_lookup_count;
}

// Unlike reset(), this also sets its lookup counter back to 0, and it removes the invoke handler.
void reset_names() {
  std::lock_guard<std::mutex> g(names_lock);
  named.clear();
  named_methods.clear();
  invoke_handler = nullptr;
  name_lookup_count = 0;
}

}  // namespace type_system_stand_in

extern "C" {

// The image plays no part in the search: a name has one class for the whole process. A miss
// returns null.
VexaClass* vexa_class_load_from_name(VexaImage*, const char* name_space, const char* name) {
  return find_named(name_space, name);
}

VexaClass* vexa_class_try_load_from_name(VexaImage*, const char* name_space, const char* name) {
  return find_named(name_space, name);
}

// Matches the class, name and count exactly, without searching parent classes, and leaves the
// error untouched on a miss. A count of -1 finds only a method registered with -1.
VexaMethod* vexa_class_get_method_from_name_checked(VexaClass* klass, const char* name, int param_count, int,
                                                    VexaError*) {
  std::lock_guard<std::mutex> g(names_lock);
  auto it = named_methods.find({klass, name ? name : "", param_count});
  return it == named_methods.end() ? nullptr : it->second;
}

VexaObject* vexa_runtime_invoke_checked(VexaMethod* method, void* obj, void** params, VexaError* error) {
  type_system_stand_in::InvokeHandler handler;
  {
    // The handler is copied under the lock and run after its release, so it can itself look up
    // names or install another handler without deadlocking. With no handler, the result is null
    // and the error is not set.
    std::lock_guard<std::mutex> g(names_lock);
    handler = invoke_handler;
  }
  return handler ? handler(method, obj, params, error) : nullptr;
}

}  // extern "C"
