// Token allocation for emitted IL: strings, types, methods, fields, array
// methods and stand-alone signatures, the coded indexes behind them, and the
// module builder's internal calls over the registry.
#include "metadata/reflection/builder-tokens.h"

#include <string.h>

#include <atomic>

#include "metadata/image/metadata-tables.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/objects/string-convert.h"
#include "metadata/reflection/builder-objects.h"
#include "metadata/reflection/builder-setup.h"
#include "metadata/reflection/builder-types.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"
#include "utils/digest.h"

namespace {

// The table number fills the top byte and the index the low 24 bits, so table 0x70 with index 5
// gives 0x70000005. An index above 0xFFFFFF would spill into the table number.
constexpr uint32_t token_of(uint32_t table, uint32_t index) { return (table << 24) | index; }

// The MethodDef and FieldDef indexes of members of classes still under
// construction count down from 0xFFFFFF, shared by every dynamic image. They
// never reach 0: an exhausted counter gives an error instead of wrapping
// into the table byte.
std::atomic<uint32_t> method_table_idx{0xFFFFFF};
std::atomic<uint32_t> field_table_idx{0xFFFFFF};

// Returns the value after the decrement, so the first index handed out is 0xFFFFFE and the last is
// 1. At 1 the counter stays put and further calls return 0, which callers turn into an error. A
// failed exchange reloads value, so the limit is tested again before each retry.
uint32_t count_down(std::atomic<uint32_t>& counter) {
  uint32_t value = counter.load(std::memory_order_relaxed);
  do {
    if (value <= 1) return 0;
  } while (!counter.compare_exchange_weak(value, value - 1, std::memory_order_relaxed));
  return value - 1;
}

// Hands out the current index and advances the counter. It leaves the table's row count and row
// data alone, so the index is reserved without a row being written.
uint32_t next_index(VexaDynamicImage* image, uint32_t table) { return image->tables[table].next_idx++; }

VexaClass* class_of(VexaObject* obj) { return vexa_object_get_class(obj); }

bool named(VexaClass* klass, const char* name) { return strcmp(klass->name, name) == 0; }

bool is_generic_instance(VexaClass* klass) { return klass->class_kind == VEXA_CLASS_GINST; }
bool is_generic_definition(VexaClass* klass) { return klass->class_kind == VEXA_CLASS_GTD; }

// Goes through the TypeSpec path whatever the class is. The callers here drop the result: they
// call it so that the parent type has its TypeSpec entry before the member reference takes an
// index.
uint32_t encode_class(VexaDynamicImage* image, VexaClass* klass) {
  return vexa_dynimage_encode_typedef_or_ref_full(image, &klass->byval_arg, true);
}

uint32_t method_token(VexaDynamicImage* image, VexaObjectHandle obj, bool create_open_instance,
                      VexaObjectHandle* registered, uint32_t* mode, VexaError* error) {
  // Three cases follow: inflated methods, methods of non-generic classes in this image, and the
  // rest. Cases that work from the method pointer replace the registered object with the runtime's
  // reflection object for that method, so different handles to one method register the same
  // object.
  VexaMethod* method = reinterpret_cast<VexaReflectionMethod*>(*obj)->method;
  VexaClass* klass = method->klass;
  if (vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)) {
    // This path does not consult or fill handleref, so each request takes a new MemberRef index,
    // and the object passed in stays the registered one.
    if (!create_open_instance) {
      encode_class(image, klass);
      *mode = VEXA_DYN_IMAGE_TOK_SAME_OBJECT;
      return token_of(VEXA_TABLE_MEMBERREF, next_index(image, VEXA_TABLE_MEMBERREF));
    }
    uint32_t token = (uint32_t)(uintptr_t)vexaeg_g_hash_table_lookup(image->handleref, method);
    if (!token) {
      VexaMethod* definition = reinterpret_cast<VexaMethodInflated*>(method)->declaring;
      VexaMethodSignature* def_sig = vexa_method_signature_checked(definition, error);
      if (!def_sig) return 0;
      encode_class(image, klass);
      // A MemberRef index is taken in either case. If the definition has generic parameters of its
      // own, the token returned is a MethodSpec and the MemberRef index stays reserved beside it;
      // otherwise that MemberRef is the token. Only the returned token is cached under the method.
      uint32_t memberref = next_index(image, VEXA_TABLE_MEMBERREF);
      token = def_sig->generic_param_count
                  ? token_of(VEXA_TABLE_METHODSPEC, next_index(image, VEXA_TABLE_METHODSPEC))
                  : token_of(VEXA_TABLE_MEMBERREF, memberref);
      vexaeg_g_hash_table_insert(image->handleref, method, (void*)(uintptr_t)token);
    }
    *registered = vexa_method_get_object_handle(method, nullptr, error);
    *mode = VEXA_DYN_IMAGE_TOK_SAME_OBJECT;
    return is_ok(error) ? token : 0;
  }
  if (klass->image == &image->image && !is_generic_definition(klass) && !is_generic_instance(klass)) {
    // A class carrying this flag has methods whose tokens are already set, so the stored one is
    // reused. Otherwise a provisional index is drawn from the shared countdown, and every request
    // gets a different one.
    if (vexa_class_test_flag(klass, VEXA_CLASS_WASTYPEBUILDER)) {
      *mode = VEXA_DYN_IMAGE_TOK_OVERWRITE;
      return method->token;
    }
    *mode = VEXA_DYN_IMAGE_TOK_NEW;
    uint32_t index = count_down(method_table_idx);
    if (!index) vexa_error_set_execution_engine(error, "%s", "Out of MethodDef tokens for emitted methods");
    return index ? token_of(VEXA_TABLE_METHOD, index) : 0;
  }
  uint32_t token = vexa_image_get_methodref_token(image, method, create_open_instance);
  *registered = vexa_method_get_object_handle(method, nullptr, error);
  *mode = VEXA_DYN_IMAGE_TOK_SAME_OBJECT;
  return is_ok(error) ? token : 0;
}

uint32_t field_token(VexaDynamicImage* image, VexaObjectHandle obj, VexaObjectHandle* registered, uint32_t* mode,
                     VexaError* error) {
  VexaClassField* field = reinterpret_cast<VexaReflectionField*>(*obj)->field;
  VexaClass* parent = vexa_field_parent(field);
  vexa_assert(parent);
  VexaGenericClass* gclass = is_generic_instance(parent) ? vexa_class_try_get_generic_class(parent) : nullptr;
  // Fields of an instance marked dynamic are excluded although the instance may belong to this
  // image: they are named through their parent and need a MemberRef, as do fields of generic
  // definitions and of other images.
  if (parent->image == &image->image && !is_generic_definition(parent) && !(gclass && gclass->is_dynamic)) {
    *mode = VEXA_DYN_IMAGE_TOK_NEW;
    uint32_t index = count_down(field_table_idx);
    if (!index) vexa_error_set_execution_engine(error, "%s", "Out of FieldDef tokens for emitted fields");
    return index ? token_of(VEXA_TABLE_FIELD, index) : 0;
  }
  // handleref is keyed by address and shared by fields, methods and images. A stored token is
  // never 0, so a 0 from the lookup means the key is absent.
  uint32_t token = (uint32_t)(uintptr_t)vexaeg_g_hash_table_lookup(image->handleref, field);
  if (!token) {
    encode_class(image, parent);
    token = token_of(VEXA_TABLE_MEMBERREF, next_index(image, VEXA_TABLE_MEMBERREF));
    vexaeg_g_hash_table_insert(image->handleref, field, (void*)(uintptr_t)token);
  }
  *registered = vexa_field_get_object_handle(parent, field, error);
  *mode = VEXA_DYN_IMAGE_TOK_SAME_OBJECT;
  return is_ok(error) ? token : 0;
}

// Equal array methods (name, parent and signature) share one MemberRef.
uint32_t array_method_token(VexaDynamicImage* image, VexaObjectHandle obj, VexaError* error) {
  auto* am = reinterpret_cast<VexaReflectionArrayMethod*>(*obj);
  uint32_t nparams = am->parameters ? (uint32_t)am->parameters->max_length : 0;
  // Only the low two bits choose the convention: 0x22 gives 2, vararg; 0x21 gives 1, default; 0x23
  // gives 3, which is refused.
  uint32_t convention = (uint32_t)am->call_conv & 3;
  if (convention == 3) {
    vexa_error_set_argument(error, "callingConvention", "Not a calling convention of an array method");
    return 0;
  }
  // param_count is a 16-bit field, so a larger count would be cut short and no longer match the
  // params array allocated below.
  if (nparams > 0xFFFF) {
    vexa_error_set_argument(error, "parameterTypes", "Too many parameters for an array method");
    return 0;
  }
  // The parameter types sit directly behind the signature in one block, which is why the size
  // depends on nparams and a single free releases it all.
  auto* sig = static_cast<VexaMethodSignature*>(
      vexaeg_malloc0(sizeof(VexaMethodSignature) + sizeof(VexaType*) * nparams));
  sig->param_count = (uint16_t)nparams;
  sig->hasthis = 1;
  sig->sentinelpos = -1;
  sig->call_convention = convention == 2 ? VEXA_CALL_VARARG : VEXA_CALL_DEFAULT;
  sig->ret = am->rtype ? vexa_reflection_type_get_handle(am->rtype, error)
                       : vexa_metadata_get_builtin_type(VEXA_TYPE_VOID, 0);
  // The error test in the loop condition stops at the first type that fails to resolve. The parent
  // and name conversions are then skipped as well, and one cleanup block serves all these
  // failures.
  for (uint32_t i = 0; is_ok(error) && i < nparams; i++)
    sig->params[i] = vexa_type_array_get_and_resolve_raw(am->parameters, i, error);
  VexaType* parent = is_ok(error) ? vexa_reflection_type_get_handle(am->parent, error) : nullptr;
  char* name = nullptr;
  if (is_ok(error)) {
    VexaObjectHandle name_handle = vexa_handle_new(reinterpret_cast<VexaObject*>(am->name), nullptr);
    name = vexa_string_handle_to_utf8(name_handle, error);
  }
  if (!is_ok(error)) {
    vexaeg_g_free(sig);
    vexaeg_g_free(name);
    return 0;
  }
  uint32_t token = 0;
  for (GList* l = image->array_methods; l; l = l->next) {
    auto* known = static_cast<VexaArrayMethodRef*>(l->data);
    if (strcmp(known->name, name) == 0 && vexa_metadata_type_equal(known->parent, parent) &&
        vexa_metadata_signature_equal(known->sig, sig)) {
      token = known->token;
      break;
    }
  }
  // On a match the freshly built signature and name were needed only for the comparison and are
  // freed. Otherwise the new list entry takes them over, and they must outlive this call because
  // later lookups compare against them.
  if (token) {
    vexaeg_g_free(sig);
    vexaeg_g_free(name);
  } else {
    auto* ref = static_cast<VexaArrayMethodRef*>(vexaeg_malloc0(sizeof(VexaArrayMethodRef)));
    ref->parent = parent;
    ref->sig = sig;
    ref->name = name;
    vexa_dynimage_encode_typedef_or_ref_full(image, parent, true);
    ref->token = token = token_of(VEXA_TABLE_MEMBERREF, next_index(image, VEXA_TABLE_MEMBERREF));
    image->array_methods = vexaeg_g_list_prepend(image->array_methods, ref);
  }
  // Keeps the index without its table byte, so a token ending in 000007 stores 7. This is done for
  // a reused token too, so equal array methods end up with the same table_idx.
  am->table_idx = (int32_t)(token & 0xFFFFFF);
  return token;
}

// Null until vexa_image_module_basic_init has run for the module. Only vexa_image_insert_string
// tests for that and runs the set-up; the other entry points use the pointer as it is.
VexaDynamicImage* module_image(VexaObjectHandle module) {
  return reinterpret_cast<VexaReflectionModuleBuilder*>(*module)->dynamic_image;
}

}  // namespace

extern "C" {

uint32_t vexa_dynimage_encode_typedef_or_ref_full(VexaDynamicImage* image, VexaType* type, bool try_typespec) {
  if (try_typespec) {
    // The result is a coded index, not a token: the row index is shifted left by two and the low
    // bits name the table, 0 for TypeDef, 1 for TypeRef and 2 for TypeSpec. TypeSpec index 3
    // becomes 3 * 4 + 2 = 14.
    uint32_t cached = (uint32_t)(uintptr_t)vexaeg_g_hash_table_lookup(image->typespec, type);
    if (cached) return cached;
    uint32_t value = (next_index(image, VEXA_TABLE_TYPESPEC) << 2) | 2;
    vexaeg_g_hash_table_insert(image->typespec, type, (void*)(uintptr_t)value);
    return value;
  }
  uint32_t cached = (uint32_t)(uintptr_t)vexaeg_g_hash_table_lookup(image->typeref, type);
  if (cached) return cached;
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  VexaObjectHandle builder = vexa_class_get_ref_info(klass);
  // A type defined in this image is encoded through its builder's own table index with tag 0,
  // which is why the builder must exist. Type variables are left out, since they have no TypeDef
  // row. The value is not put in the typeref cache but computed from the builder each time.
  if (klass->image == &image->image && type->type != VEXA_TYPE_VAR && type->type != VEXA_TYPE_MVAR) {
    vexa_assert(!VEXA_HANDLE_IS_NULL(builder));
    uint32_t value = (uint32_t)reinterpret_cast<VexaReflectionTypeBuilder*>(*builder)->table_idx << 2;
    vexa_dynamic_image_register_token(image, value, builder, VEXA_DYN_IMAGE_TOK_SAME_OBJECT);
    return value;
  }
  // The enclosing type is encoded first, so that its TypeRef gets a lower index than the nested
  // one. The recursion covers deeper nesting from the outside in.
  if (klass->nested_in) vexa_dynimage_encode_typedef_or_ref_full(image, &klass->nested_in->byval_arg, false);
  uint32_t value = (next_index(image, VEXA_TABLE_TYPEREF) << 2) | 1;
  vexaeg_g_hash_table_insert(image->typeref, type, (void*)(uintptr_t)value);
  if (!VEXA_HANDLE_IS_NULL(builder))
    vexa_dynamic_image_register_token(image, value, builder, VEXA_DYN_IMAGE_TOK_SAME_OBJECT);
  return value;
}

uint32_t vexa_image_get_methodref_token(VexaDynamicImage* image, VexaMethod* method, bool create_methodspec) {
  bool spec = create_methodspec && vexa_method_has_bit(method, VEXA_METHOD_IS_GENERIC) &&
              method->klass->image != &image->image;
  // A generic method can need two entries in handleref, one for its MemberRef and one for its
  // MethodSpec. The address one byte past the method's start serves as the second key; it is only
  // compared, never dereferenced.
  void* spec_key = reinterpret_cast<char*>(method) + 1;
  if (spec) {
    uint32_t token = (uint32_t)(uintptr_t)vexaeg_g_hash_table_lookup(image->handleref, spec_key);
    if (token) return token;
  }
  uint32_t token = (uint32_t)(uintptr_t)vexaeg_g_hash_table_lookup(image->handleref, method);
  // With spec set, a MemberRef found here is not the answer but the base for the MethodSpec. If an
  // earlier call made MemberRef 4, a call that wants the spec keeps 4, skips the allocation below
  // and only adds a MethodSpec.
  if (token && !spec) return token;
  // Inflated methods must not get this far uncached; method_token deals with them in its own
  // branch.
  vexa_assert(!vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED));
  if (!token) {
    encode_class(image, method->klass);
    token = token_of(VEXA_TABLE_MEMBERREF, next_index(image, VEXA_TABLE_MEMBERREF));
    vexaeg_g_hash_table_insert(image->handleref, method, (void*)(uintptr_t)token);
  }
  if (!spec) return token;
  vexa_assert((token >> 24) == VEXA_TABLE_MEMBERREF);
  uint32_t spec_token = token_of(VEXA_TABLE_METHODSPEC, next_index(image, VEXA_TABLE_METHODSPEC));
  vexaeg_g_hash_table_insert(image->handleref, spec_key, (void*)(uintptr_t)spec_token);
  return spec_token;
}

uint32_t vexa_reflection_resolution_scope_from_image(VexaDynamicImage* image, VexaImage* ref_image) {
  uint32_t cached = (uint32_t)(uintptr_t)vexaeg_g_hash_table_lookup(image->handleref, ref_image);
  if (cached) return cached;
  uint32_t value;
  // Another module of the same assembly becomes a ModuleRef with tag 1, any other image an
  // AssemblyRef with tag 2. Row 1 is thus encoded as 5 or as 6. The null test keeps two images
  // without an assembly from counting as the same one.
  if (ref_image->assembly && ref_image->assembly == image->image.assembly) {
    VexaDynamicTable* table = &image->tables[VEXA_TABLE_MODULEREF];
    uint32_t row = table->rows + 1;
    vexa_dynimage_alloc_table(table, row);
    table->next_idx++;
    // Rows count from 1 and the data of row r starts at r * columns, so the first columns entries
    // of values belong to no row.
    table->values[row * table->columns] =
        vexa_dynstream_insert_string(&image->sheap, ref_image->module_name ? ref_image->module_name : "");
    value = (row << 2) | 1;
  } else {
    // The columns start at zero, so a dynamic image, or one without an Assembly row, is referenced
    // with version 0.0.0.0. Column 0 of the Assembly table is the hash algorithm, hence the copy
    // from cols[1] onwards.
    uint32_t cols[9] = {};
    if (!ref_image->is_dynamic && vexa_image_get_table_rows(ref_image, VEXA_TABLE_ASSEMBLY) > 0)
      vexa_metadata_decode_row(&ref_image->tables[VEXA_TABLE_ASSEMBLY], 0, cols, 9);
    VexaDynamicTable* table = &image->tables[VEXA_TABLE_ASSEMBLYREF];
    uint32_t row = table->rows + 1;
    vexa_dynimage_alloc_table(table, row);
    table->next_idx++;
    uint32_t* values = table->values + row * table->columns;
    memset(values, 0, sizeof(uint32_t) * table->columns);
    for (int i = 0; i < 4; i++) values[i] = cols[1 + i];  // major, minor, build, revision
    uint32_t key_size = 0;
    const char* key = ref_image->is_dynamic ? nullptr : vexa_image_get_public_key(ref_image, &key_size);
    if (key && key_size) {
      // A metadata blob starts with its length. The first byte is 8 and the 8-byte public key
      // token follows, which makes the 9 bytes added to the heap.
      unsigned char blob[9] = {8};
      vexa_digest_get_public_token(blob + 1, reinterpret_cast<const unsigned char*>(key), key_size);
      values[5] = vexa_dynstream_add_data(&image->blob, blob, sizeof blob);
    }
    values[6] = vexa_dynstream_insert_string(&image->sheap, ref_image->assembly_name ? ref_image->assembly_name : "");
    const char* culture = ref_image->assembly ? ref_image->assembly->aname.culture : nullptr;
    values[7] = culture && *culture ? vexa_dynstream_insert_string(&image->sheap, culture) : 0;
    value = (row << 2) | 2;
  }
  vexaeg_g_hash_table_insert(image->handleref, ref_image, (void*)(uintptr_t)value);
  return value;
}

uint32_t vexa_image_create_token(VexaDynamicImage* image, VexaObjectHandle obj, bool create_open_instance,
                                 bool register_token, VexaError* error) {
  error_init(error);
  VexaClass* klass = class_of(*obj);
  if (vexa_reflection_is_usertype(obj)) {
    vexa_reflection_set_user_type_not_built(error);
    return 0;
  }
  // These defaults hold for types and array methods: the object passed in is registered under its
  // token, in overwrite mode. The method and field helpers replace them where they share tokens or
  // draw new ones.
  VexaObjectHandle registered = obj;
  uint32_t mode = VEXA_DYN_IMAGE_TOK_OVERWRITE;
  uint32_t token = 0;
  if (named(klass, "RuntimeType")) {
    VexaType* type = vexa_reflection_type_handle_vexa_type(obj, error);
    if (!type) return 0;
    VexaClass* tclass = vexa_class_from_vexa_type_internal(type);
    // Only a generic definition requested without create_open_instance takes the TypeDef or
    // TypeRef path; every other type, even a plain class, gets a TypeSpec. The coded index that
    // comes back is then turned into a token, so 14 becomes TypeSpec index 3.
    bool typespec = !(is_generic_definition(tclass) && !create_open_instance);
    token = vexa_metadata_token_from_dor(vexa_dynimage_encode_typedef_or_ref_full(image, type, typespec));
  } else if (vexa_class_is_reflection_method_or_constructor(klass)) {
    token = method_token(image, obj, create_open_instance, &registered, &mode, error);
  } else if (named(klass, "RuntimeFieldInfo")) {
    token = field_token(image, obj, &registered, &mode, error);
  } else if (is_sre_array_method(klass)) {
    token = array_method_token(image, obj, error);
  } else if (is_sre_signature_helper(klass)) {
    VexaDynamicTable* table = &image->tables[VEXA_TABLE_STANDALONESIG];
    // The row count and the next index advance together. Nothing is looked up first, so asking
    // twice for the same helper gives two signatures.
    table->rows++;
    token = token_of(VEXA_TABLE_STANDALONESIG, table->next_idx++);
    mode = VEXA_DYN_IMAGE_TOK_NEW;
  } else {
    vexa_error_set_not_supported(error, "requested token for %s", klass->name);
    return 0;
  }
  // 0 stands for failure in all the helpers, so nothing is registered under it.
  if (!token) return 0;
  if (register_token) vexa_dynamic_image_register_token(image, token, registered, mode);
  return token;
}

uint32_t vexa_image_insert_string(VexaObjectHandle module, VexaObjectHandle str, VexaError* error) {
  error_init(error);
  // A string may be the first thing emitted into a module, so the image is made on demand. If that
  // fails, the error is already set and 0 is returned.
  if (!module_image(module) && !vexa_image_module_basic_init(module, error)) return 0;
  VexaDynamicImage* image = module_image(module);
  // The index counts strings, not bytes of heap data: if it stands at 1, two calls return
  // 0x70000001 and 0x70000002. Equal strings are not merged; each call gets its own token.
  uint32_t token = token_of(0x70, image->us.index);
  image->us.index++;
  vexa_dynamic_image_register_token(image, token, str, VEXA_DYN_IMAGE_TOK_NEW);
  return token;
}

int32_t ves_icall_ModuleBuilder_getToken(VexaObjectHandle module, VexaObjectHandle obj, bool create_open_instance,
                                         VexaError* error) {
  error_init(error);
  if (VEXA_HANDLE_IS_NULL(obj)) {
    vexa_error_set_argument_null(error, "obj", "%s", "");
    return 0;
  }
  return (int32_t)vexa_image_create_token(module_image(module), obj, create_open_instance, true, error);
}

int32_t ves_icall_ModuleBuilder_getMethodToken(VexaObjectHandle module, VexaObjectHandle method,
                                               VexaObjectHandle opt_param_types, VexaError* error) {
  error_init(error);
  if (VEXA_HANDLE_IS_NULL(method)) {
    vexa_error_set_argument_null(error, "method", "%s", "");
    return 0;
  }
  VexaClass* klass = class_of(*method);
  if (!vexa_class_is_reflection_method_or_constructor(klass)) {
    vexa_error_set_not_supported(error, "requested method token for %s", klass->name);
    return 0;
  }
  VexaMethod* target = reinterpret_cast<VexaReflectionMethod*>(*method)->method;
  VexaMethodSignature* old = vexa_method_signature_checked(target, error);
  if (!old) return 0;
  auto* types = reinterpret_cast<VexaArray*>(vexa_handle_get(opt_param_types));
  // Optional types make sense only for a method whose signature has a sentinel; a negative
  // sentinelpos marks one without. A null type array is refused with the same error.
  if (!types || old->sentinelpos < 0) {
    vexa_error_set_argument(error, "optionalParameterTypes", "Optional parameters need a vararg method");
    return 0;
  }
  VexaDynamicImage* image = module_image(module);
  uint32_t nopt = (uint32_t)types->max_length;
  uint32_t nparams = old->param_count + nopt;
  if (nparams > 0xFFFF) {
    vexa_error_set_argument(error, "optionalParameterTypes", "Too many parameters");
    return 0;
  }
  // Unlike the signature of an array method, this one comes from the image's allocator, and the
  // error return in the loop below does not free it.
  auto* sig = static_cast<VexaMethodSignature*>(
      vexa_image_alloc0(&image->image, (uint32_t)(sizeof(VexaMethodSignature) + sizeof(VexaType*) * nparams)));
  sig->hasthis = old->hasthis;
  sig->explicit_this = old->explicit_this;
  sig->call_convention = old->call_convention;
  sig->generic_param_count = old->generic_param_count;
  sig->param_count = (uint16_t)nparams;
  // The sentinel marks where the optional arguments begin. With 2 fixed and 3 optional parameters,
  // param_count is 5, sentinelpos is 2, and the optional types fill slots 2 to 4.
  sig->sentinelpos = (int16_t)old->param_count;
  sig->ret = old->ret;
  for (uint16_t i = 0; i < old->param_count; i++) sig->params[i] = old->params[i];
  for (uint32_t i = 0; i < nopt; i++) {
    sig->params[old->param_count + i] = vexa_type_array_get_and_resolve_raw(types, i, error);
    if (!is_ok(error)) return 0;
  }
  encode_class(image, target->klass);
  // The token is new on every call, because the signature belongs to one list of optional types
  // and not to the method. The side table maps the token to that signature, as the registered
  // method object carries only the fixed parameters.
  uint32_t token = token_of(VEXA_TABLE_MEMBERREF, next_index(image, VEXA_TABLE_MEMBERREF));
  vexaeg_g_hash_table_insert(image->vararg_aux_hash, (void*)(uintptr_t)token, sig);
  vexa_dynamic_image_register_token(image, token, method, VEXA_DYN_IMAGE_TOK_NEW);
  return (int32_t)token;
}

int32_t ves_icall_ModuleBuilder_getUSIndex(VexaObjectHandle module, VexaObjectHandle str, VexaError* error) {
  return (int32_t)vexa_image_insert_string(module, str, error);
}

void ves_icall_ModuleBuilder_RegisterToken(VexaObjectHandle module, VexaObjectHandle obj, int32_t token,
                                           VexaError* error) {
  error_init(error);
  if (VEXA_HANDLE_IS_NULL(obj)) {
    vexa_error_set_argument_null(error, "obj", "%s", "");
    return;
  }
  // The caller chooses the token here, and overwrite mode is passed because that token may already
  // have an object.
  vexa_dynamic_image_register_token(module_image(module), (uint32_t)token, obj, VEXA_DYN_IMAGE_TOK_OVERWRITE);
}

VexaObjectHandle ves_icall_ModuleBuilder_GetRegisteredToken(VexaObjectHandle module, int32_t token,
                                                            VexaError* error) {
  return vexa_dynamic_image_get_registered_token(module_image(module), (uint32_t)token, error);
}

void ves_icall_ModuleBuilder_set_wrappers_type(VexaObjectHandle module, VexaObjectHandle type, VexaError* error) {
  error_init(error);
  VexaType* t = reinterpret_cast<VexaReflectionType*>(*type)->type;
  vexa_assert(t);
  module_image(module)->wrappers_type = vexa_class_from_vexa_type_internal(t);
}

void ves_icall_EnumBuilder_setup_enum_type(VexaObjectHandle enumtype, VexaObjectHandle t, VexaError* error) {
  error_init(error);
  // Copies the pointer only, so the enum builder and the type object refer to the same VexaType
  // afterwards.
  reinterpret_cast<VexaReflectionEnumBuilder*>(*enumtype)->type = reinterpret_cast<VexaReflectionType*>(*t)->type;
}

}  // extern "C"
