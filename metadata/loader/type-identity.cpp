// Hashes, equality and sizes of types, signatures and generic records.
//
// Equality comes in three strengths selected by flags: strict (0),
// signature-only (generic parameters of different owners are equal when their
// numbers match; method-signature equality uses it throughout), and ignoring
// custom modifiers. Hashes are 32-bit values with wrap-around arithmetic and
// agree with the weakest equality that hash tables use (equal types hash
// alike). Sizes follow the x86-64 ABI alignment table.
#include "metadata/loader/type-identity.h"

#include <string.h>

#include <atomic>

#include "eglib/glib.h"
#include "metadata/image/dynamic-stream.h"
#include "metadata/loader/element-types.h"
#include "metadata/image/image.h"
#include "metadata/loader/type-system.h"
#include "utils/metadata-depth.h"
#include "utils/suspend-policy.h"

namespace {

bool gparam_equal_full(VexaGenericParam* p1, VexaGenericParam* p2, bool signature_only);
bool gclass_equal_full(const VexaGenericClass* g1, const VexaGenericClass* g2, bool signature_only);

// Two non-zero ids that match prove equality at once. Two that differ prove inequality only in
// strict mode. With signature_only the arguments are still walked, because instances with
// different ids can hold type parameters that differ only in their owner. If either id is 0, the
// walk decides in both modes.
bool inst_args_equal(const VexaGenericInst* i1, const VexaGenericInst* i2, bool signature_only) {
  if (i1 == i2) return true;
  if (i1->id && i2->id) {
    if (i1->id == i2->id) return true;
    if (!signature_only) return false;
  }
  if (i1->type_argc != i2->type_argc || i1->is_open != i2->is_open) return false;
  for (uint32_t i = 0; i < i1->type_argc; i++)
    if (!do_vexa_metadata_type_equal(i1->type_argv[i], i2->type_argv[i],
                                     signature_only ? VEXA_TYPE_EQ_FLAGS_SIG_ONLY : 0))
      return false;
  return true;
}

// The container class and the arguments are compared at the caller's strength, while is_dynamic
// and is_type_builder_open must match exactly in both modes.
bool gclass_equal_full(const VexaGenericClass* g1, const VexaGenericClass* g2, bool signature_only) {
  if (g1 == g2) return true;
  if (g1->is_dynamic != g2->is_dynamic) return false;
  if (!vexa_metadata_class_equal(g1->container_class, g2->container_class, signature_only)) return false;
  if (!inst_args_equal(g1->context.class_inst, g2->context.class_inst, signature_only)) return false;
  return g1->is_type_builder_open == g2->is_type_builder_open;
}

// Number and shared_constraint must agree in either mode, and the constraints are compared
// strictly even when signature_only is set. Only the owner test is relaxed: parameter 0 of one
// generic method equals parameter 0 of another with signature_only, but not without it. Whether
// the types are VAR or MVAR is not checked here, so callers compare the type codes first.
bool gparam_equal_full(VexaGenericParam* p1, VexaGenericParam* p2, bool signature_only) {
  if (p1 == p2) return true;
  if (p1->num != p2->num) return false;
  if ((p1->shared_constraint == nullptr) != (p2->shared_constraint == nullptr)) return false;
  if (p1->shared_constraint && !do_vexa_metadata_type_equal(p1->shared_constraint, p2->shared_constraint, 0))
    return false;
  if (p1->owner == p2->owner) return true;
  return signature_only;
}

// Modifiers are compared by position, so the same set in another order is unequal. Each pair is
// tried by token first and resolved to types only when that does not settle it.
bool cmods_equal(VexaType* t1, VexaType* t2, bool signature_only) {
  uint8_t n1 = vexa_type_custom_modifier_count(t1), n2 = vexa_type_custom_modifier_count(t2);
  if (n1 != n2) return false;
  VexaCustomModContainer* c1 = vexa_type_get_cmods(t1);
  VexaCustomModContainer* c2 = vexa_type_get_cmods(t2);
  for (uint8_t i = 0; i < n1; i++) {
    // A token has meaning only within its image, so the shortcut needs both containers to come
    // from the same one. Differing tokens prove nothing, since two tokens can name the same type,
    // and such a pair goes on to the full comparison below.
    if (c1 && c2 && c1->image == c2->image) {
      VexaSingleCustomMod a = vexa_custom_mod_cells(c1)[i], b = vexa_custom_mod_cells(c2)[i];
      if (a.required == b.required && a.token == b.token) continue;
    }
    int r1 = 0, r2 = 0;
    VexaError e1, e2;
    VexaType* m1 = vexa_type_get_custom_modifier(t1, i, &r1, &e1);
    VexaType* m2 = vexa_type_get_custom_modifier(t2, i, &r2, &e2);
    // A modifier that fails to resolve comes back null and makes the types unequal. The errors are
    // not passed on to the caller, and both are cleaned up before the early return so that neither
    // leaks.
    bool eq = m1 && m2 && r1 == r2 &&
              do_vexa_metadata_type_equal(m1, m2, signature_only ? VEXA_TYPE_EQ_FLAGS_SIG_ONLY : 0);
    vexa_error_cleanup(&e1);
    vexa_error_cleanup(&e2);
    if (!eq) return false;
  }
  return true;
}

// Groups conventions for comparisons that ignore custom modifiers. Everything other than default
// and vararg falls into category 1, so two different conventions from that group count as the
// same, while default, vararg and the rest stay apart.
int call_convention_category(uint32_t cc) {
  switch (cc) {
    case VEXA_CALL_DEFAULT:
      return 0;
    case VEXA_CALL_VARARG:
      return 2;
    default:
      return 1;
  }
}

// Neither call_convention, explicit_this nor sentinelpos takes part here;
// vexa_metadata_fnptr_equal is the comparison that looks at them. The parameter counts are matched
// before the loop, which lets one index serve both arrays.
bool signature_equal_full(VexaMethodSignature* s1, VexaMethodSignature* s2, int flags, bool compare_ret) {
  if (s1->hasthis != s2->hasthis || s1->param_count != s2->param_count ||
      s1->generic_param_count != s2->generic_param_count)
    return false;
  for (uint32_t i = 0; i < s1->param_count; i++)
    if (!do_vexa_metadata_type_equal(s1->params[i], s2->params[i], flags)) return false;
  if (compare_ret && !do_vexa_metadata_type_equal(s1->ret, s2->ret, flags)) return false;
  return true;
}

bool signature_equal_vararg(VexaMethodSignature* s1, VexaMethodSignature* s2, int flags) {
  if (s1->hasthis != s2->hasthis || s1->sentinelpos != s2->sentinelpos) return false;
  // With a sentinel, only the fixed parameters in front of it are compared. For sentinelpos 2 and
  // parameter counts 3 and 5, n is 2, so parameters 0 and 1 decide and the differing extra
  // arguments do not matter.
  int n = s1->sentinelpos >= 0 ? s1->sentinelpos : s1->param_count;
  // n comes from s1 alone, so it is checked against both counts to keep the loop inside both
  // params arrays.
  if (n > s1->param_count || n > s2->param_count) return false;
  for (int i = 0; i < n; i++)
    if (!do_vexa_metadata_type_equal(s1->params[i], s2->params[i], flags)) return false;
  return do_vexa_metadata_type_equal(s1->ret, s2->ret, flags);
}

// Process-wide switch, off at start, reached through the setter and getter at the end of the file.
// It is atomic so that one thread can set it while another reads it. The comparisons in this file
// do not consult it.
std::atomic<bool> strict_assembly_name_check{false};

int align_of(VexaAlignKind kind) { return vexa_abi_alignment(kind); }

}  // namespace

extern "C" {

// Null and empty strings both hash to 0. Otherwise the first byte is the seed and each further
// byte is added after a multiplication by 31: "ab" gives 97 * 31 + 98 = 3105. Reading through
// unsigned char keeps bytes above 127 from being sign-extended, so the result does not depend on
// the signedness of char.
uint32_t vexa_metadata_str_hash(const char* str) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(str);
  if (!p || !*p) return 0;
  uint32_t h = *p++;
  while (*p) h = h * 31 + *p++;
  return h;
}

// The shift drops the three low bits, which are 0 in an 8-byte aligned address and would only
// cause collisions. As the multiplier is odd, aligned addresses less than 32 GiB apart keep
// distinct hashes after the cut to 32 bits.
uint32_t vexa_aligned_addr_hash(const void* ptr) {
  return (uint32_t)((reinterpret_cast<uintptr_t>(ptr) >> 3) * 0x9E3779B1u);
}

// In these hashes `h * 31 ^ x` means (h * 31) ^ x. Parameter number 3 with no constraint and no
// owner hashes to 3 << 2 = 12. The token is mixed in only when there is an owner that is not
// anonymous.
uint32_t vexa_metadata_generic_param_hash(VexaGenericParam* p) {
  uint32_t h = (uint32_t)p->num << 2;
  if (p->shared_constraint) h = h * 31 ^ vexa_metadata_type_hash(p->shared_constraint);
  if (p->owner && !p->owner->is_anonymous) h = h * 31 ^ p->token;
  return h;
}

// Makes the same tests as gparam_equal_full but never looks at the owner, so parameters with the
// same number and equal constraints match whoever owns them.
int vexa_metadata_generic_param_equal(VexaGenericParam* p1, VexaGenericParam* p2) {
  if (p1 == p2) return 1;
  if (p1->num != p2->num) return 0;
  if ((p1->shared_constraint == nullptr) != (p2->shared_constraint == nullptr)) return 0;
  if (p1->shared_constraint && !do_vexa_metadata_type_equal(p1->shared_constraint, p2->shared_constraint, 0)) return 0;
  return 1;
}

// Multiplying before each addition makes the order of the arguments count. The id is left out on
// purpose: equality falls back to the arguments when one side has id 0, so an instance with an id
// and an equal one without must land on the same hash.
uint32_t vexa_metadata_generic_inst_hash(const void* data) {
  auto* ginst = static_cast<const VexaGenericInst*>(data);
  uint32_t h = 0;
  for (uint32_t i = 0; i < ginst->type_argc; i++) h = h * 13 + vexa_metadata_type_hash(ginst->type_argv[i]);
  return h ^ ((uint32_t)ginst->is_open << 8);
}

int vexa_metadata_generic_inst_equal(const void* ka, const void* kb) {
  auto* a = static_cast<const VexaGenericInst*>(ka);
  auto* b = static_cast<const VexaGenericInst*>(kb);
  if (a == b) return 1;
  // When both ids are set they settle the answer either way. That holds because this comparison is
  // strict; inst_args_equal must look further in its signature-only mode.
  if (a->id && b->id) return a->id == b->id;
  if (a->type_argc != b->type_argc || a->is_open != b->is_open) return 0;
  for (uint32_t i = 0; i < a->type_argc; i++)
    if (!do_vexa_metadata_type_equal(a->type_argv[i], b->type_argv[i], 0)) return 0;
  return 1;
}

// An absent instance is skipped, so the same instance hashes alike as class_inst or as
// method_inst. That is only a collision, which the equality function resolves.
uint32_t vexa_metadata_generic_context_hash(const VexaGenericContext* context) {
  uint32_t h = 0xC01DFEE7u;
  if (context->class_inst) h = h * 31 ^ vexa_metadata_generic_inst_hash(context->class_inst);
  if (context->method_inst) h = h * 31 ^ vexa_metadata_generic_inst_hash(context->method_inst);
  return h;
}

// Compares instance pointers, not arguments. It works only for contexts whose instances are
// shared, one pointer per distinct argument list; two separately allocated instances with the same
// arguments make the contexts unequal here.
int vexa_metadata_generic_context_equal(const VexaGenericContext* g1, const VexaGenericContext* g2) {
  return g1->class_inst == g2->class_inst && g1->method_inst == g2->method_inst;
}

// Only the name of the container class goes in, so classes of the same name in different
// namespaces or images collide when their arguments match, and vexa_generic_class_equal has to
// tell them apart.
uint32_t vexa_generic_class_hash(const VexaGenericClass* gclass) {
  uint32_t h = vexa_metadata_str_hash(m_class_get_name(gclass->container_class));
  return h * 13 + gclass->is_type_builder_open + vexa_metadata_generic_context_hash(&gclass->context);
}

int vexa_generic_class_equal(const VexaGenericClass* g1, const VexaGenericClass* g2) {
  return gclass_equal_full(g1, g2, false);
}

// The base value is the type code with byref in bit 6, so code 0x08 passed by reference starts as
// 0x48. Custom modifiers are not mixed in, which lets types that differ only in modifiers share a
// hash, as a comparison that ignores modifiers requires.
uint32_t vexa_metadata_type_hash(const VexaType* t1) {
  uint32_t h = t1->type | ((uint32_t)t1->byref__ << 6);
  switch (vexa_element_type_info(t1->type).data) {
    case VEXA_ELEMENT_DATA_CLASS: {
      VexaClass* klass = t1->data.klass;
      uint32_t name_hash = vexa_metadata_str_hash(m_class_get_name(klass));
      VexaImage* image = m_class_get_image(klass);
      // For a class in a dynamic image the type code is left out, so the hash depends on the name
      // and byref alone and stays the same if the type code changes.
      if (image && image->is_dynamic) return ((uint32_t)t1->byref__ << 6) | name_hash;
      return h * 31 ^ name_hash;
    }
    case VEXA_ELEMENT_DATA_TYPE:
      return h * 31 ^ vexa_metadata_type_hash(t1->data.type);
    case VEXA_ELEMENT_DATA_ARRAY:
      // The rank is not mixed in, so arrays of one element type but different ranks share a hash
      // and are separated by equality.
      return h * 31 ^ vexa_metadata_type_hash(m_class_get_byval_arg(t1->data.array->eklass));
    case VEXA_ELEMENT_DATA_GENERIC_CLASS:
      return h * 31 ^ vexa_generic_class_hash(t1->data.generic_class);
    case VEXA_ELEMENT_DATA_GENERIC_PARAM:
      return h * 31 ^ vexa_metadata_generic_param_hash(t1->data.generic_param);
    // Function pointers also end up here: their signature adds nothing, and those with the same
    // byref all share one hash.
    default:
      return h;
  }
}

int vexa_metadata_class_equal(VexaClass* c1, VexaClass* c2, int signature_only) {
  if (c1 == c2) return 1;
  uint8_t k1 = m_class_get_class_kind(c1), k2 = m_class_get_class_kind(c2);
  // A generic type definition equals the instantiation over its own parameters, for example
  // List<T> filled with the very T it declares. The two are different class objects, so the
  // pointer test above misses them. The instance's arguments are compared with those in the
  // definition's own container context.
  if ((k1 == VEXA_CLASS_GTD && k2 == VEXA_CLASS_GINST) || (k1 == VEXA_CLASS_GINST && k2 == VEXA_CLASS_GTD)) {
    VexaClass* gtd = k1 == VEXA_CLASS_GTD ? c1 : c2;
    VexaGenericClass* gclass = vexa_class_get_generic_class(k1 == VEXA_CLASS_GTD ? c2 : c1);
    VexaGenericContainer* container = vexa_class_get_generic_container(gtd);
    if (!gclass || !container || gclass->is_type_builder_open) return 0;
    if (!vexa_metadata_class_equal(gclass->container_class, gtd, signature_only)) return 0;
    return container->context.class_inst &&
           inst_args_equal(gclass->context.class_inst, container->context.class_inst, signature_only);
  }
  if (k1 == VEXA_CLASS_GINST && k2 == VEXA_CLASS_GINST)
    return gclass_equal_full(vexa_class_get_generic_class(c1), vexa_class_get_generic_class(c2), signature_only);
  VexaType* t1 = m_class_get_byval_arg(c1);
  VexaType* t2 = m_class_get_byval_arg(c2);
  if (!t1 || !t2 || t1->type != t2->type) return 0;
  if (t1->type == VEXA_TYPE_VAR || t1->type == VEXA_TYPE_MVAR)
    return gparam_equal_full(t1->data.generic_param, t2->data.generic_param, signature_only);
  // In strict mode, distinct class objects that are neither generic instances nor type parameters
  // are different types, arrays and pointers included. Signature-only mode must look inside,
  // because T[] in two generic methods can be two class objects whose elements match only by
  // parameter number.
  if (!signature_only) return 0;
  switch (t1->type) {
    case VEXA_TYPE_SZARRAY:
      return vexa_metadata_class_equal(m_class_get_element_class(c1), m_class_get_element_class(c2), signature_only);
    case VEXA_TYPE_PTR:
      // signature_only is known to be set from here on, so the flag is passed as a constant.
      return do_vexa_metadata_type_equal(t1->data.type, t2->data.type, VEXA_TYPE_EQ_FLAGS_SIG_ONLY);
    case VEXA_TYPE_ARRAY:
      return do_vexa_metadata_type_equal(t1, t2, VEXA_TYPE_EQ_FLAGS_SIG_ONLY);
    case VEXA_TYPE_FNPTR:
      return vexa_metadata_fnptr_equal(t1->data.method, t2->data.method, VEXA_TYPE_EQ_FLAGS_SIG_ONLY);
    default:
      return 0;
  }
}

// Both arguments must be non-null unless they are the same pointer. The parameter attributes in
// attrs are not compared, so two types that differ only there are equal.
int do_vexa_metadata_type_equal(const VexaType* ct1, const VexaType* ct2, int equiv_flags) {
  auto* t1 = const_cast<VexaType*>(ct1);
  auto* t2 = const_cast<VexaType*>(ct2);
  if (t1 == t2) return 1;
  if (t1->type != t2->type || t1->byref__ != t2->byref__) return 0;
  bool signature_only = equiv_flags & VEXA_TYPE_EQ_FLAGS_SIG_ONLY;
  if (!(equiv_flags & VEXA_TYPE_EQ_FLAG_IGNORE_CMODS)) {
    // Comparing mere presence first settles the common cases: no modifiers on either side needs no
    // further work, and modifiers on one side only is already a mismatch.
    bool m1 = vexa_type_custom_modifier_count(t1) > 0, m2 = vexa_type_custom_modifier_count(t2) > 0;
    if (m1 != m2) return 0;
    if (m1 && !cmods_equal(t1, t2, signature_only)) return 0;
  }
  VexaElementTypeInfo info = vexa_element_type_info(t1->type);
  // An unknown code has to stop here. In the switch below it could reach the default case, which
  // would call any two such types equal.
  if (info.kind == VEXA_ELEMENT_NONE) vexaeg_g_error("implement type compare for %0x!", t1->type);
  switch (info.data) {
    case VEXA_ELEMENT_DATA_CLASS:
      return vexa_metadata_class_equal(t1->data.klass, t2->data.klass, signature_only);
    case VEXA_ELEMENT_DATA_TYPE:
      return do_vexa_metadata_type_equal(t1->data.type, t2->data.type, equiv_flags);
    case VEXA_ELEMENT_DATA_ARRAY:
      // Only rank and element class count; sizes and lower bounds are not part of the comparison.
      if (t1->data.array->rank != t2->data.array->rank) return 0;
      return vexa_metadata_class_equal(t1->data.array->eklass, t2->data.array->eklass, signature_only);
    case VEXA_ELEMENT_DATA_GENERIC_CLASS:
      return gclass_equal_full(t1->data.generic_class, t2->data.generic_class, signature_only);
    case VEXA_ELEMENT_DATA_GENERIC_PARAM:
      return gparam_equal_full(t1->data.generic_param, t2->data.generic_param, signature_only);
    case VEXA_ELEMENT_DATA_METHOD:
      return vexa_metadata_fnptr_equal(t1->data.method, t2->data.method, equiv_flags);
    default:
      return 1;  // the element type says it all
  }
}

int vexa_metadata_type_equal(const VexaType* t1, const VexaType* t2) { return do_vexa_metadata_type_equal(t1, t2, 0); }

int vexa_metadata_type_equal_full(const VexaType* t1, const VexaType* t2, int signature_only) {
  return do_vexa_metadata_type_equal(t1, t2, signature_only ? VEXA_TYPE_EQ_FLAGS_SIG_ONLY : 0);
}

// Unlike the method signature comparison, this one checks the calling convention, sentinelpos and
// explicit_this, and it accepts a null ret as long as both sides have one.
int vexa_metadata_fnptr_equal(VexaMethodSignature* s1, VexaMethodSignature* s2, int equiv_flags) {
  if (s1 == s2) return 1;
  if (equiv_flags & VEXA_TYPE_EQ_FLAG_IGNORE_CMODS) {
    if (call_convention_category(s1->call_convention) != call_convention_category(s2->call_convention)) return 0;
  } else if (s1->call_convention != s2->call_convention) {
    return 0;
  }
  if (s1->sentinelpos != s2->sentinelpos || s1->hasthis != s2->hasthis || s1->explicit_this != s2->explicit_this)
    return 0;
  if ((s1->ret == nullptr) != (s2->ret == nullptr)) return 0;
  if (s1->ret && !do_vexa_metadata_type_equal(s1->ret, s2->ret, equiv_flags)) return 0;
  if (s1->param_count != s2->param_count) return 0;
  for (uint32_t i = 0; i < s1->param_count; i++)
    if (!do_vexa_metadata_type_equal(s1->params[i], s2->params[i], equiv_flags)) return 0;
  return 1;
}

int vexa_metadata_signature_equal(VexaMethodSignature* sig1, VexaMethodSignature* sig2) {
  return signature_equal_full(sig1, sig2, VEXA_TYPE_EQ_FLAGS_SIG_ONLY, true);
}

int vexa_metadata_signature_equal_no_ret(VexaMethodSignature* sig1, VexaMethodSignature* sig2) {
  return signature_equal_full(sig1, sig2, VEXA_TYPE_EQ_FLAGS_SIG_ONLY, false);
}

// The ignore flag follows pointers and function pointers down, but array elements and generic
// arguments receive only signature_only, so modifiers nested inside those are still compared.
int vexa_metadata_signature_equal_ignore_custom_modifier(VexaMethodSignature* sig1, VexaMethodSignature* sig2) {
  return signature_equal_full(sig1, sig2, VEXA_TYPE_EQ_FLAGS_SIG_ONLY | VEXA_TYPE_EQ_FLAG_IGNORE_CMODS, true);
}

int vexa_metadata_signature_equal_vararg(VexaMethodSignature* sig1, VexaMethodSignature* sig2) {
  return signature_equal_vararg(sig1, sig2, VEXA_TYPE_EQ_FLAGS_SIG_ONLY);
}

int vexa_metadata_signature_equal_vararg_ignore_custom_modifier(VexaMethodSignature* sig1,
                                                               VexaMethodSignature* sig2) {
  return signature_equal_vararg(sig1, sig2, VEXA_TYPE_EQ_FLAGS_SIG_ONLY | VEXA_TYPE_EQ_FLAG_IGNORE_CMODS);
}

// The return type adds only its type code, or 0 when ret is null. A parameter that is a generic
// instance adds its full hash, while any other does not add the class it names, so signatures
// taking two different plain classes collide and rely on the equality check.
uint32_t vexa_signature_hash(VexaMethodSignature* sig) {
  uint32_t h = sig->ret ? sig->ret->type : 0;
  for (uint32_t i = 0; i < sig->param_count; i++) {
    VexaType* p = sig->params[i];
    if (p->type == VEXA_TYPE_GENERICINST) h = h * 31 + vexa_generic_class_hash(p->data.generic_class);
    else h = h * 31 + (p->type | ((uint32_t)p->byref__ << 8) | ((uint32_t)p->attrs << 9));
  }
  return h;
}

uint32_t vexa_metadata_aggregate_modifiers_hash(const void* p) {
  auto* amods = static_cast<VexaAggregateModContainer*>(const_cast<void*>(p));
  uint32_t h = amods->count;
  for (uint8_t i = 0; i < amods->count; i++) {
    VexaSingleAggregateMod* m = &vexa_aggregate_mod_cells(amods)[i];
    h = h * 31 + vexa_metadata_type_hash(m->type) + m->required;
  }
  return h;
}

// Modifiers must match in count, order and required flag, and their types are compared strictly.
int vexa_metadata_aggregate_modifiers_equal(const void* a, const void* b) {
  auto* x = static_cast<VexaAggregateModContainer*>(const_cast<void*>(a));
  auto* y = static_cast<VexaAggregateModContainer*>(const_cast<void*>(b));
  if (x == y) return 1;
  if (x->count != y->count) return 0;
  for (uint8_t i = 0; i < x->count; i++) {
    VexaSingleAggregateMod* m1 = &vexa_aggregate_mod_cells(x)[i];
    VexaSingleAggregateMod* m2 = &vexa_aggregate_mod_cells(y)[i];
    if (m1->required != m2->required || !do_vexa_metadata_type_equal(m1->type, m2->type, 0)) return 0;
  }
  return 1;
}

// Gives the size of a value as stored in a field or element, with no rounding to stack slots.
// align may be null. Byref is tested first because a reference is one pointer whatever it refers
// to.
int vexa_type_size(VexaType* t, int* align) {
  int dummy;
  if (!align) align = &dummy;
  if (t->byref__) {
    *align = align_of(VEXA_ALIGN_POINTER);
    return 8;
  }
  VexaElementTypeInfo info = vexa_element_type_info(t->type);
  if (info.kind == VEXA_ELEMENT_NONE) vexaeg_g_error("vexa_type_size: type 0x%02x unknown", t->type);
  if (info.kind != VEXA_ELEMENT_COMPOSITE) {
    *align = align_of((VexaAlignKind)info.alignment);
    return info.size;
  }
  switch (t->type) {
    case VEXA_TYPE_VALUETYPE: {
      VexaClass* k = t->data.klass;
      // An enum whose underlying type leads back to it would recurse without
      // end; too deep, the class's own layout answers (and fails the class).
      if (m_class_is_enumtype(k)) {
        // The guard lives until the end of this block and so stays active during the recursive
        // call in the return below. That is how the depth adds up along a chain of enums.
        vexa::MetadataDepthGuard depth;
        VexaType* base = depth.too_deep() ? nullptr : vexa_class_enum_basetype_internal(k);
        if (base) return vexa_type_size(base, align);
      }
      uint32_t a = 1;
      int32_t size = vexa_class_value_size(k, &a);
      *align = (int)a;
      return size;
    }
    case VEXA_TYPE_GENERICINST: {
      VexaClass* gtd = t->data.generic_class->container_class;
      if (m_class_is_valuetype(gtd)) {
        // An enum nested in a generic type is a generic instance too. Its underlying type is read
        // from the definition, so the instantiated class is not needed for the size.
        if (m_class_is_enumtype(gtd)) {
          vexa::MetadataDepthGuard depth;
          VexaType* base = depth.too_deep() ? nullptr : vexa_class_enum_basetype_internal(gtd);
          if (base) return vexa_type_size(base, align);
        }
        uint32_t a = 1;
        // A generic struct's layout depends on its arguments, so the size has to come from the
        // instantiated class and not from the definition.
        int32_t size = vexa_class_value_size(vexa_class_from_vexa_type_internal(t), &a);
        *align = (int)a;
        return size;
      }
      *align = align_of(VEXA_ALIGN_POINTER);
      return 8;
    }
    default: {  // a type variable
      // A shared parameter has the size of what it stands for: a basic
      // type, a reference, or a generic struct whose layout every sharing
      // instantiation has. Only the gsharedvt marker (a plain value type)
      // has no size of its own.
      VexaType* sc = t->data.generic_param->shared_constraint;
      if (sc && sc->type != VEXA_TYPE_VALUETYPE)
        return vexa_type_size(sc, align);
      *align = align_of(VEXA_ALIGN_POINTER);
      return 8;
    }
  }
}

// Gives the space a value takes as a stack argument: 4 bytes for a 32-bit float, whole 8-byte
// slots for other basic types and structs. A 12-byte struct takes (12 + 7) & ~7 = 16 bytes, and
// its alignment is rounded up the same way, from 4 to 8.
int vexa_type_stack_size_internal(VexaType* t, int* align, int allow_open) {
  int dummy;
  if (!align) align = &dummy;
  if (t->byref__) {
    *align = 8;
    return 8;
  }
  VexaElementTypeInfo info = vexa_element_type_info(t->type);
  if (info.kind == VEXA_ELEMENT_NONE || info.kind == VEXA_ELEMENT_VOID) vexaeg_g_error("type 0x%02x unknown", t->type);
  if (info.kind == VEXA_ELEMENT_FLOAT32) {
    *align = 4;
    return 4;
  }
  if (info.kind != VEXA_ELEMENT_COMPOSITE) {
    // Every other value takes whole 8-byte slots.
    *align = 8;
    return (info.size + 7) & ~7;
  }
  switch (t->type) {
    case VEXA_TYPE_VALUETYPE:
    case VEXA_TYPE_GENERICINST: {
      bool is_value = t->type == VEXA_TYPE_VALUETYPE || vexa_type_generic_inst_is_valuetype(t);
      if (!is_value) {
        *align = 8;
        return 8;
      }
      VexaClass* k = t->type == VEXA_TYPE_VALUETYPE ? t->data.klass : t->data.generic_class->container_class;
      if (m_class_is_enumtype(k)) {
        if (VexaType* base = vexa_class_enum_basetype_internal(k)) return vexa_type_stack_size_internal(base, align, allow_open);
      }
      uint32_t a = 1;
      int32_t size = vexa_class_value_size(t->type == VEXA_TYPE_VALUETYPE ? k : vexa_class_from_vexa_type_internal(t), &a);
      *align = (int)((a + 7) & ~7u);
      return (size + 7) & ~7;
    }
    default:  // a type variable
      // Type variables are accepted only when the caller sets allow_open. vexa_type_stack_size
      // passes 0, so it must be given closed types.
      if (!allow_open) vexaeg_g_error("type 0x%02x unknown", t->type);
      {
        int a = 0;
        int size = vexa_type_size(t, &a);
        *align = a;
        return size;
      }
  }
}

int vexa_type_stack_size(VexaType* t, int* align) { return vexa_type_stack_size_internal(t, align, 0); }

int vexa_type_generic_inst_is_valuetype(VexaType* type) {
  vexa_assert(type->type == VEXA_TYPE_GENERICINST);
  return m_class_is_valuetype(type->data.generic_class->container_class);
}

// Enums are excluded because they behave as their underlying integer, and so is a reference to a
// struct, which is a pointer. A typed reference counts as a struct.
int vexa_type_is_struct(VexaType* type) {
  if (type->byref__) return 0;
  if (type->type == VEXA_TYPE_VALUETYPE) return !m_class_is_enumtype(type->data.klass);
  if (type->type == VEXA_TYPE_TYPEDBYREF) return 1;
  if (type->type == VEXA_TYPE_GENERICINST)
    return vexa_type_generic_inst_is_valuetype(type) && !m_class_is_enumtype(type->data.generic_class->container_class);
  return 0;
}

int vexa_type_is_void(VexaType* type) { return type && type->type == VEXA_TYPE_VOID && !type->byref__; }

int vexa_type_is_pointer(VexaType* type) {
  if (!type) return 0;
  if (type->byref__) return 1;
  VexaElementKind kind = vexa_element_kind(type->type);
  return kind == VEXA_ELEMENT_REF || kind == VEXA_ELEMENT_NATIVE;
}

int vexa_type_is_reference(VexaType* type) {
  if (!type) return 0;
  // Generic instances are composite in the element table whether they are classes or structs, so
  // the container class has to be asked before the table is used.
  if (type->type == VEXA_TYPE_GENERICINST) return !vexa_type_generic_inst_is_valuetype(type);
  return vexa_element_kind(type->type) == VEXA_ELEMENT_REF;
}

int vexa_type_is_generic_parameter(VexaType* type) {
  return !type->byref__ && (type->type == VEXA_TYPE_VAR || type->type == VEXA_TYPE_MVAR);
}

int vexa_type_is_byref(VexaType* type) {
  int result;
  VEXA_STACKDATA(stackdata);
  // The type is read only between entering and leaving the GC-unsafe region, and the value is kept
  // in a local so that nothing is touched after the exit.
  void* cookie = vexa_threads_enter_gc_unsafe_region_internal(&stackdata);
  result = type->byref__;
  vexa_threads_exit_gc_unsafe_region_internal(cookie, &stackdata);
  return result;
}

VexaArrayType* vexa_type_get_array_type(VexaType* type) {
  vexa_assert(type->type == VEXA_TYPE_ARRAY);
  return type->data.array;
}

VexaType* vexa_signature_get_return_type(VexaMethodSignature* sig) {
  VEXA_STACKDATA(stackdata);
  void* cookie = vexa_threads_enter_gc_unsafe_region_internal(&stackdata);
  VexaType* r = sig->ret;
  vexa_threads_exit_gc_unsafe_region_internal(cookie, &stackdata);
  return r;
}

// The caller starts with *iter set to null and passes the same signature each time. Afterwards
// *iter points at the slot last returned. At the end it stays on the last slot, so further calls
// keep returning null instead of starting over; with no parameters it stays null.
VexaType* vexa_signature_get_params(VexaMethodSignature* sig, void** iter) {
  VEXA_STACKDATA(stackdata);
  void* cookie = vexa_threads_enter_gc_unsafe_region_internal(&stackdata);
  VexaType* result = nullptr;
  auto** cell = reinterpret_cast<VexaType***>(iter);
  if (!*cell) {
    if (sig->param_count) {
      *cell = &sig->params[0];
      result = sig->params[0];
    }
  } else {
    VexaType** next = *cell + 1;
    if (next < &sig->params[sig->param_count]) {
      *cell = next;
      result = *next;
    }
  }
  vexa_threads_exit_gc_unsafe_region_internal(cookie, &stackdata);
  return result;
}

int vexa_signature_param_is_out(VexaMethodSignature* sig, int param_num) {
  vexa_assert(param_num >= 0 && param_num < sig->param_count);
  return (sig->params[param_num]->attrs & VEXA_PARAM_ATTR_OUT) != 0;
}

// The first three groups are stored little-endian, so their bytes are printed in reverse, and the
// last eight follow in order. Bytes 00 to 0F in sequence give
// 03020100-0504-0706-0809-0A0B0C0D0E0F. The string is newly allocated and belongs to the caller.
char* vexa_guid_to_string(const uint8_t* guid) {
  return vexaeg_g_strdup_printf("%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", guid[3],
                                guid[2], guid[1], guid[0], guid[5], guid[4], guid[7], guid[6], guid[8], guid[9],
                                guid[10], guid[11], guid[12], guid[13], guid[14], guid[15]);
}

// Uses the same byte order as vexa_guid_to_string, but in lower case and without dashes, which
// makes 32 characters. The caller owns the result here too.
char* vexa_guid_to_string_minimal(const uint8_t* guid) {
  return vexaeg_g_strdup_printf("%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x", guid[3],
                                guid[2], guid[1], guid[0], guid[5], guid[4], guid[7], guid[6], guid[8], guid[9],
                                guid[10], guid[11], guid[12], guid[13], guid[14], guid[15]);
}

// Any non-zero value turns the check on, and the getter then reports exactly 1.
void vexa_loader_set_strict_assembly_name_check(int enabled) { strict_assembly_name_check.store(enabled != 0); }
int vexa_loader_get_strict_assembly_name_check(void) { return strict_assembly_name_check.load(); }
}
