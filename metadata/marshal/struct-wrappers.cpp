// The StructureToPtr and PtrToStructure wrappers of a class with layout:
// static methods that copy one object between its managed form and native
// memory. StructureToPtr is (object structure, native int ptr, bool
// delete_old); PtrToStructure is (native int src, object dst). A blittable
// class is one block copy of its value; any other goes field by field
// through the structure conversion. Each class keeps its two wrappers in its
// native layout record; a thread that loses the race to store one uses the
// winner's.
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/marshal/struct-conv.h"
#include "metadata/marshal/wrapper-emitters.h"
#include "metadata/objects/object-layout.h"
#include "metadata/types/class-record.h"
#include "utils/assert-text.h"

namespace {

VexaType* native_int_type() { return m_class_get_byval_arg(vexa_defaults.int_class); }

VexaMethodSignature* signature(VexaType* p0, VexaType* p1, VexaType* p2) {
  const int count = p2 ? 3 : 2;
  VexaMethodSignature* sig = vexa_metadata_signature_alloc(vexa_defaults.corlib, (uint32_t)count);
  sig->param_count = (uint16_t)count;
  sig->hasthis = 0;
  sig->ret = m_class_get_byval_arg(vexa_defaults.void_class);
  sig->params[0] = p0;
  sig->params[1] = p1;
  if (p2) sig->params[2] = p2;
  return sig;
}

VexaMethod* get_wrapper(VexaClass* klass, bool to_ptr) {
  vexa_assert_text(klass != nullptr, "klass != NULL");
  VexaMarshalType* info = vexa_marshal_load_type_info(klass);
  vexa_marshal_lock();
  VexaMethod* cached = to_ptr ? info->str_to_ptr : info->ptr_to_str;
  vexa_marshal_unlock();
  if (cached) return cached;

  VexaType* object = m_class_get_byval_arg(vexa_defaults.object_class);
  VexaMethodBuilder* mb = vexa_mb_new(klass, to_ptr ? "StructureToPtr" : "PtrToStructure", VEXA_WRAPPER_OTHER);
  VexaMethodSignature* sig;
  if (to_ptr) {
    get_marshal_cb()->emit_struct_to_ptr(mb, klass);
    sig = signature(object, native_int_type(), m_class_get_byval_arg(vexa_defaults.boolean_class));
  } else {
    get_marshal_cb()->emit_ptr_to_struct(mb, klass);
    sig = signature(native_int_type(), object, nullptr);
  }
  VexaWrapperInfo* winfo =
      vexa_wrapper_info_create(mb, to_ptr ? WRAPPER_SUBTYPE_STRUCTURE_TO_PTR : WRAPPER_SUBTYPE_PTR_TO_STRUCTURE);
  VexaMethod* res = vexa_mb_create(mb, sig, 8, winfo);
  vexa_mb_free(mb);

  vexa_marshal_lock();
  VexaMethod*& slot = to_ptr ? info->str_to_ptr : info->ptr_to_str;
  if (!slot) slot = res;
  VexaMethod* winner = slot;
  vexa_marshal_unlock();
  return winner;
}

}  // namespace

void emit_struct_to_ptr_ilgen(VexaMethodBuilder* mb, const void* raw) {
  auto* klass = static_cast<VexaClass*>(const_cast<void*>(raw));
  if (vexa_class_test_flag(klass, VEXA_CLASS_BLITTABLE)) {
    vexa_mb_emit_ldarg(mb, 1);
    vexa_mb_emit_ldarg(mb, 0);
    vexa_mb_emit_ldflda(mb, VEXA_OBJECT_HEADER_SIZE);
    vexa_mb_emit_icon(mb, vexa_class_value_size(klass, nullptr));
    vexa_marshal_emit_cpblk(mb);
    vexa_mb_emit_byte(mb, CEE_RET);
    return;
  }
  vexa_mb_add_local(mb, native_int_type());                                // 0: source
  vexa_mb_add_local(mb, native_int_type());                                // 1: destination
  vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_defaults.boolean_class));  // 2: delete old
  vexa_mb_emit_ldarg(mb, 2);
  vexa_mb_emit_stloc(mb, 2);
  vexa_mb_emit_ldarg(mb, 0);
  vexa_mb_emit_ldflda(mb, VEXA_OBJECT_HEADER_SIZE);
  vexa_mb_emit_stloc(mb, 0);
  vexa_mb_emit_ldarg(mb, 1);
  vexa_mb_emit_stloc(mb, 1);
  vexa_marshal_shared_emit_struct_conv(mb, klass, 0);
  vexa_mb_emit_byte(mb, CEE_RET);
}

void emit_ptr_to_struct_ilgen(VexaMethodBuilder* mb, const void* raw) {
  auto* klass = static_cast<VexaClass*>(const_cast<void*>(raw));
  if (vexa_class_test_flag(klass, VEXA_CLASS_BLITTABLE)) {
    vexa_mb_emit_ldarg(mb, 1);
    vexa_mb_emit_ldflda(mb, VEXA_OBJECT_HEADER_SIZE);
    vexa_mb_emit_ldarg(mb, 0);
    vexa_mb_emit_icon(mb, vexa_class_value_size(klass, nullptr));
    vexa_marshal_emit_cpblk(mb);
    vexa_mb_emit_byte(mb, CEE_RET);
    return;
  }
  vexa_mb_add_local(mb, native_int_type());  // 0: source
  vexa_mb_add_local(mb, &klass->this_arg);   // 1: destination, a managed pointer into the object
  vexa_mb_emit_ldarg(mb, 0);
  vexa_mb_emit_stloc(mb, 0);
  vexa_mb_emit_ldarg(mb, 1);
  vexa_mb_emit_ldflda(mb, VEXA_OBJECT_HEADER_SIZE);
  vexa_mb_emit_stloc(mb, 1);
  vexa_marshal_shared_emit_struct_conv(mb, klass, 1);
  vexa_mb_emit_byte(mb, CEE_RET);
}

extern "C" {

VexaMethod* vexa_marshal_get_struct_to_ptr(VexaClass* klass) { return get_wrapper(klass, true); }
VexaMethod* vexa_marshal_get_ptr_to_struct(VexaClass* klass) { return get_wrapper(klass, false); }

}  // extern "C"
