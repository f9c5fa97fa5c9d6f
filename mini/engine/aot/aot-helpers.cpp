// Method and type hashes of AOT images, the array helper behind an
// array-interface wrapper, and the AOT-compilation-only queries.
#include "mini/engine/aot/aot-helpers.h"

#include <string.h>

#include <string>
#include <vector>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/loader/type-identity.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "utils/assert-text.h"
#include "utils/error.h"
#include "utils/lookup3-hash.h"

namespace {

// Wrapper-info subtypes the method hash distinguishes.
constexpr int kSubtypePtrToStructure = 7;
constexpr int kSubtypeStructureToPtr = 8;
constexpr int kSubtypeIcallWrapper = 15;
constexpr int kSubtypeGsharedvtInSig = 27;
constexpr int kSubtypeGsharedvtOutSig = 28;

// A wrapper's information record is its data item 1.
VexaWrapperInfo* wrapper_info(VexaMethod* method) {
  // Only a wrapper has data item 1 read as an information record; an ordinary method gets null
  // here, and callers such as wrapper_subtype must allow for that.
  if (vexa_method_wrapper_type(method) == VEXA_WRAPPER_NONE) return nullptr;
  return static_cast<VexaWrapperInfo*>(vexa_method_get_wrapper_data(method, 1));
}

int wrapper_subtype(VexaMethod* method) {
  VexaWrapperInfo* info = wrapper_info(method);
  return info ? info->subtype : 0;
}

}  // namespace

extern "C" {

// The kind seeds the hash, 0x40 is added for a by-reference type, and that sum is multiplied by 31
// before the detail is mixed in with xor. A kind of 2 passed by reference therefore starts at
// 0x42. The image's index depends on these exact steps, so changing one makes lookups miss.
uint32_t vexa_aot_type_hash(VexaType* t) {
  uint32_t hash = t->type;
  if (vexa_type_is_byref_internal(t)) hash += 0x40;
  switch (t->type) {
    case VEXA_TYPE_PTR:
      return hash * 31 ^ vexa_metadata_type_hash(t->data.type);
    case VEXA_TYPE_VALUETYPE:
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_SZARRAY:
      return hash * 31 ^ vexa_metadata_str_hash(t->data.klass->name);
    case VEXA_TYPE_ARRAY:
      return hash * 31 ^ vexa_metadata_type_hash(&t->data.array->eklass->byval_arg);
    // An instance contributes only its kind, so instances over different arguments hash alike, and
    // the hash alone cannot tell them apart.
    case VEXA_TYPE_GENERICINST:
      return hash * 31;
    default:
      return hash;
  }
}

// Builds a list of 32-bit words in a fixed order (class, name, wrapper kind, return type,
// parameters, class arguments, method arguments) and hashes the list. Order and count both affect
// the result.
uint32_t vexa_aot_method_hash(VexaMethod* method) {
  const int wrapper = vexa_method_wrapper_type(method);
  VexaMethodSignature* sig = vexa_method_signature(method);
  if (wrapper == VEXA_WRAPPER_OTHER) {
    int subtype = wrapper_subtype(method);
    // For these two wrapper subtypes the signature stored in the wrapper's record is hashed in
    // place of the method's own, which changes the parameter count used below as well.
    if (subtype == kSubtypeGsharedvtInSig || subtype == kSubtypeGsharedvtOutSig)
      sig = static_cast<VexaMethodSignature*>(wrapper_info(method)->d.words[0]);
  }
  VexaGenericInst* class_inst = nullptr;
  if (VexaGenericClass* gclass = vexa_class_try_get_generic_class(method->klass))
    class_inst = gclass->context.class_inst;
  VexaGenericInst* method_inst = nullptr;
  if (vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)) {
    if (VexaGenericContext* context = vexa_method_get_context(method)) method_inst = context->method_inst;
  }
  // The 5 covers two class words, the name, the wrapper kind and the return type. A method with
  // two parameters in a class with one type argument needs 5 + 2 + 1 = 8 words.
  const uint32_t hashes_count =
      5 + sig->param_count + (class_inst ? class_inst->type_argc : 0) + (method_inst ? method_inst->type_argc : 0);
  std::vector<uint32_t> hashes(hashes_count);
  uint32_t hindex = 0;

  if (wrapper == VEXA_WRAPPER_NONE) {
    VexaClass* klass = method->klass;
    // The generic definition's name is hashed, since the type arguments get words of their own
    // further down.
    if (class_inst) klass = vexa_class_get_generic_type_definition(klass);
    char* full_name = vexa_type_full_name(&klass->byval_arg);
    hashes[hindex++] = vexa_metadata_str_hash(full_name);
    vexaeg_g_free(full_name);
    // The zero fills the place a wrapper uses for its namespace, so both branches add two words.
    hashes[hindex++] = 0;
  } else {
    // Wrappers are hashed under the object class whatever class holds them, except the two
    // structure-marshalling subtypes, which keep their own class so that those of different
    // structures differ.
    VexaClass* klass = vexa_defaults.object_class;
    if (wrapper == VEXA_WRAPPER_OTHER) {
      int subtype = wrapper_subtype(method);
      if (subtype == kSubtypePtrToStructure || subtype == kSubtypeStructureToPtr) klass = method->klass;
    }
    hashes[hindex++] = vexa_metadata_str_hash(klass->name);
    hashes[hindex++] = vexa_metadata_str_hash(klass->name_space);
  }
  if (wrapper == VEXA_WRAPPER_MANAGED_TO_NATIVE && wrapper_subtype(method) == kSubtypeIcallWrapper)
    hashes[hindex++] = wrapper_info(method)->d.icall.jit_icall_id;
  else
    hashes[hindex++] = vexa_metadata_str_hash(method->name);
  hashes[hindex++] = (uint32_t)wrapper;
  hashes[hindex++] = vexa_aot_type_hash(sig->ret);
  for (uint32_t i = 0; i < sig->param_count; ++i) hashes[hindex++] = vexa_aot_type_hash(sig->params[i]);
  for (uint32_t i = 0; class_inst && i < class_inst->type_argc; ++i)
    hashes[hindex++] = vexa_aot_type_hash(class_inst->type_argv[i]);
  for (uint32_t i = 0; method_inst && i < method_inst->type_argc; ++i)
    hashes[hindex++] = vexa_aot_type_hash(method_inst->type_argv[i]);
  vexa_assert(hindex <= hashes_count);
  return vexa_lookup3_hashword(hashes.data(), hindex, 0);
}

// The text between the prefix and the "`1." mark is the interface, and the text after the mark is
// the method. "System.Collections.Generic.ICollection`1.get_Count" gives "ICollection" and
// "get_Count", hence "InternalArray__ICollection_get_Count". The caller frees the result.
char* vexa_aot_array_helper_name(const char* wrapper_name) {
  constexpr size_t kPrefix = sizeof("System.Collections.Generic.") - 1;
  if (!wrapper_name || strlen(wrapper_name) < kPrefix) return nullptr;
  const char* rest = wrapper_name + kPrefix;
  const char* mark = strstr(rest, "`1.");
  if (!mark) return nullptr;
  std::string iname(rest, mark - rest);
  const char* mname = mark + 3;
  // IList helpers carry no interface part: "IList`1.get_Item" becomes "InternalArray__get_Item".
  if (iname == "IList") return vexaeg_g_strdup_printf("InternalArray__%s", mname);
  return vexaeg_g_strdup_printf("InternalArray__%s_%s", iname.c_str(), mname);
}

// Looks the helper up on the array class by derived name and parameter count; a name of another
// form or an absent helper stops with an assertion.
VexaMethod* vexa_aot_get_array_helper_from_wrapper(VexaMethod* method) {
  char* name = vexa_aot_array_helper_name(method->name);
  vexa_assert_text(name, "s2");
  VexaMethodSignature* sig = vexa_method_signature(method);
  VexaClass* array_class = vexa_defaults.array_class;
  VexaMethod* helper = vexa_class_get_method_from_name(array_class, name, sig->param_count);
  if (!helper)
    vexaeg_assertion_message("Unable to find method %s. Expected to find method %s in klass %s\n", name, name,
                             array_class->name);
  vexaeg_g_free(name);
  if (vexa_method_has_bit(helper, VEXA_METHOD_IS_GENERIC)) {
    // A generic helper is instantiated over the element class of the array the wrapper belongs to,
    // so a wrapper on an int array yields the helper for int.
    VexaType* args[1] = {&method->klass->element_class->byval_arg};
    VexaGenericContext context = {nullptr, vexa_metadata_get_generic_inst(1, args)};
    VexaError error;
    error_init(&error);
    helper = vexa_class_inflate_generic_method_checked(helper, &context, &error);
    vexa_assert_text(is_ok(&error), "is_ok (error)");
  }
  return helper;
}

// No AOT compilation runs, so no read-only field override list exists.
void* vexa_aot_readonly_field_override(VexaClassField*) { return nullptr; }

int vexa_aot_direct_icalls_enabled_for_method(VexaCompile*, VexaMethod*) { return 0; }

// This query and the two after it assert when called instead of returning an answer.
const char* lookup_external_icall_symbol_name_aot(VexaMethod*) {
  vexa_assertion_message(__FILE__, __LINE__, "method_to_external_icall_symbol_name");
}

int vexa_aot_can_enter_interp(VexaMethod*) { vexa_assertion_message(__FILE__, __LINE__, "acfg"); }

uint32_t vexa_aot_get_method_index(VexaMethod*) { vexa_assertion_message(__FILE__, __LINE__, "llvm_acfg"); }
}
