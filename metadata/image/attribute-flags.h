// The attribute flags of the metadata tables, as the image format defines
// them: TypeAttributes, MethodAttributes, MethodImplAttributes,
// FieldAttributes, ParamAttributes, GenericParamAttributes, the platform
// invoke flags of ImplMap, PropertyAttributes, EventAttributes and
// MethodSemanticsAttributes. Each name follows the format's own (a mask, then
// the values under it). Every layer reads the flags from here; none re-types
// them.
#pragma once

#include <stdint.h>

// TypeAttributes (TypeDef.Flags).
inline constexpr uint32_t VEXA_TYPE_ATTR_VISIBILITY_MASK = 0x00000007;
// Zero under the visibility mask, so an AND with this constant cannot detect it: mask first, then
// compare. Flags 0x00100101 masked with 0x7 give 1, which is PUBLIC; flags 0x00100100 give 0,
// which is this value.
inline constexpr uint32_t VEXA_TYPE_ATTR_NOT_PUBLIC = 0x00000000;
inline constexpr uint32_t VEXA_TYPE_ATTR_PUBLIC = 0x00000001;
// From here to 7 the visibility values describe nested types, so a masked value of 2 or more means
// the type is nested. They are numbers, not bits: 3 (NESTED_PRIVATE) contains the bit of PUBLIC,
// so a bare AND with PUBLIC would also match it.
inline constexpr uint32_t VEXA_TYPE_ATTR_NESTED_PUBLIC = 0x00000002;
inline constexpr uint32_t VEXA_TYPE_ATTR_NESTED_PRIVATE = 0x00000003;
inline constexpr uint32_t VEXA_TYPE_ATTR_NESTED_FAMILY = 0x00000004;
inline constexpr uint32_t VEXA_TYPE_ATTR_NESTED_ASSEMBLY = 0x00000005;
inline constexpr uint32_t VEXA_TYPE_ATTR_NESTED_FAM_AND_ASSEM = 0x00000006;
inline constexpr uint32_t VEXA_TYPE_ATTR_NESTED_FAM_OR_ASSEM = 0x00000007;
inline constexpr uint32_t VEXA_TYPE_ATTR_LAYOUT_MASK = 0x00000018;
inline constexpr uint32_t VEXA_TYPE_ATTR_AUTO_LAYOUT = 0x00000000;
inline constexpr uint32_t VEXA_TYPE_ATTR_SEQUENTIAL_LAYOUT = 0x00000008;
inline constexpr uint32_t VEXA_TYPE_ATTR_EXPLICIT_LAYOUT = 0x00000010;
inline constexpr uint32_t VEXA_TYPE_ATTR_CLASS_SEMANTICS_MASK = 0x00000020;
inline constexpr uint32_t VEXA_TYPE_ATTR_CLASS = 0x00000000;
inline constexpr uint32_t VEXA_TYPE_ATTR_INTERFACE = 0x00000020;
// A bit of its own outside the masks, as is SEALED. Both may be set together: C# compiles a static
// class to abstract plus sealed, 0x180.
inline constexpr uint32_t VEXA_TYPE_ATTR_ABSTRACT = 0x00000080;
inline constexpr uint32_t VEXA_TYPE_ATTR_SEALED = 0x00000100;
inline constexpr uint32_t VEXA_TYPE_ATTR_SPECIAL_NAME = 0x00000400;
inline constexpr uint32_t VEXA_TYPE_ATTR_RT_SPECIAL_NAME = 0x00000800;
inline constexpr uint32_t VEXA_TYPE_ATTR_IMPORT = 0x00001000;
inline constexpr uint32_t VEXA_TYPE_ATTR_SERIALIZABLE = 0x00002000;
// CUSTOM_FORMAT_CLASS fills this whole mask, so an AND with UNICODE_CLASS or AUTO_CLASS also hits
// custom-format types. Compare the masked value instead.
inline constexpr uint32_t VEXA_TYPE_ATTR_STRING_FORMAT_MASK = 0x00030000;
inline constexpr uint32_t VEXA_TYPE_ATTR_ANSI_CLASS = 0x00000000;
inline constexpr uint32_t VEXA_TYPE_ATTR_UNICODE_CLASS = 0x00010000;
inline constexpr uint32_t VEXA_TYPE_ATTR_AUTO_CLASS = 0x00020000;
inline constexpr uint32_t VEXA_TYPE_ATTR_CUSTOM_FORMAT_CLASS = 0x00030000;
inline constexpr uint32_t VEXA_TYPE_ATTR_CUSTOM_STRING_FORMAT_MASK = 0x00C00000;
inline constexpr uint32_t VEXA_TYPE_ATTR_HAS_SECURITY = 0x00040000;
// Lets the runtime run the type initializer early, at or before the first access to a static
// field. Without it, initialization is tied to precise triggers, so losing this flag changes when
// static constructors run.
inline constexpr uint32_t VEXA_TYPE_ATTR_BEFORE_FIELD_INIT = 0x00100000;
inline constexpr uint32_t VEXA_TYPE_ATTR_IS_TYPE_FORWARDER = 0x00200000;

// MethodAttributes (MethodDef.Flags).
inline constexpr uint16_t VEXA_METHOD_ATTR_ACCESS_MASK = 0x0007;  // MemberAccessMask
inline constexpr uint16_t VEXA_METHOD_ATTR_COMPILER_CONTROLLED = 0x0000;
// Member access uses a different scale from type visibility: PUBLIC is 6 here but 1 for a type, so
// masked values of the two must not be compared.
inline constexpr uint16_t VEXA_METHOD_ATTR_PRIVATE = 0x0001;
inline constexpr uint16_t VEXA_METHOD_ATTR_FAM_AND_ASSEM = 0x0002;
inline constexpr uint16_t VEXA_METHOD_ATTR_ASSEM = 0x0003;
inline constexpr uint16_t VEXA_METHOD_ATTR_FAMILY = 0x0004;
inline constexpr uint16_t VEXA_METHOD_ATTR_FAM_OR_ASSEM = 0x0005;
inline constexpr uint16_t VEXA_METHOD_ATTR_PUBLIC = 0x0006;
inline constexpr uint16_t VEXA_METHOD_ATTR_UNMANAGED_EXPORT = 0x0008;
inline constexpr uint16_t VEXA_METHOD_ATTR_STATIC = 0x0010;
inline constexpr uint16_t VEXA_METHOD_ATTR_FINAL = 0x0020;
inline constexpr uint16_t VEXA_METHOD_ATTR_VIRTUAL = 0x0040;
inline constexpr uint16_t VEXA_METHOD_ATTR_HIDE_BY_SIG = 0x0080;
inline constexpr uint16_t VEXA_METHOD_ATTR_VTABLE_LAYOUT_MASK = 0x0100;
inline constexpr uint16_t VEXA_METHOD_ATTR_REUSE_SLOT = 0x0000;
inline constexpr uint16_t VEXA_METHOD_ATTR_NEW_SLOT = 0x0100;
inline constexpr uint16_t VEXA_METHOD_ATTR_STRICT = 0x0200;
inline constexpr uint16_t VEXA_METHOD_ATTR_ABSTRACT = 0x0400;
// The special-name bit moves between tables: 0x0800 for methods, 0x0400 for types, 0x0200 for
// fields, properties and events. The RT_SPECIAL_NAME bit is the next one up in each case. A
// constant from the wrong group tests something else, such as 0x0400, which is ABSTRACT here.
inline constexpr uint16_t VEXA_METHOD_ATTR_SPECIAL_NAME = 0x0800;
inline constexpr uint16_t VEXA_METHOD_ATTR_RT_SPECIAL_NAME = 0x1000;
inline constexpr uint16_t VEXA_METHOD_ATTR_PINVOKE_IMPL = 0x2000;
inline constexpr uint16_t VEXA_METHOD_ATTR_HAS_SECURITY = 0x4000;
// The top bit of a 16-bit word. Held in a signed 16-bit variable it would turn the value negative
// and sign-extend when widened, so keep these flags unsigned.
inline constexpr uint16_t VEXA_METHOD_ATTR_REQUIRE_SEC_OBJECT = 0x8000;

// MethodImplAttributes (MethodDef.ImplFlags).
inline constexpr uint16_t VEXA_METHOD_IMPL_CODE_TYPE_MASK = 0x0003;
inline constexpr uint16_t VEXA_METHOD_IMPL_IL = 0x0000;
inline constexpr uint16_t VEXA_METHOD_IMPL_NATIVE = 0x0001;
inline constexpr uint16_t VEXA_METHOD_IMPL_OPTIL = 0x0002;
// Both code-type bits are set, so an AND with NATIVE or OPTIL also matches a runtime-provided
// method; compare the masked value.
inline constexpr uint16_t VEXA_METHOD_IMPL_RUNTIME = 0x0003;
inline constexpr uint16_t VEXA_METHOD_IMPL_MANAGED_MASK = 0x0004;
inline constexpr uint16_t VEXA_METHOD_IMPL_UNMANAGED = 0x0004;
inline constexpr uint16_t VEXA_METHOD_IMPL_MANAGED = 0x0000;
// Independent of AGGRESSIVE_INLINING (0x0100), so a row can hold both, 0x0108, and a reader has to
// decide which one wins.
inline constexpr uint16_t VEXA_METHOD_IMPL_NO_INLINING = 0x0008;
inline constexpr uint16_t VEXA_METHOD_IMPL_FORWARD_REF = 0x0010;
inline constexpr uint16_t VEXA_METHOD_IMPL_SYNCHRONIZED = 0x0020;
inline constexpr uint16_t VEXA_METHOD_IMPL_NO_OPTIMIZATION = 0x0040;
inline constexpr uint16_t VEXA_METHOD_IMPL_PRESERVE_SIG = 0x0080;
inline constexpr uint16_t VEXA_METHOD_IMPL_AGGRESSIVE_INLINING = 0x0100;
inline constexpr uint16_t VEXA_METHOD_IMPL_AGGRESSIVE_OPTIMIZATION = 0x0200;
inline constexpr uint16_t VEXA_METHOD_IMPL_INTERNAL_CALL = 0x1000;

// FieldAttributes (Field.Flags).
inline constexpr uint16_t VEXA_FIELD_ATTR_ACCESS_MASK = 0x0007;  // FieldAccessMask
inline constexpr uint16_t VEXA_FIELD_ATTR_COMPILER_CONTROLLED = 0x0000;
inline constexpr uint16_t VEXA_FIELD_ATTR_PRIVATE = 0x0001;
inline constexpr uint16_t VEXA_FIELD_ATTR_FAM_AND_ASSEM = 0x0002;
inline constexpr uint16_t VEXA_FIELD_ATTR_ASSEMBLY = 0x0003;
inline constexpr uint16_t VEXA_FIELD_ATTR_FAMILY = 0x0004;
inline constexpr uint16_t VEXA_FIELD_ATTR_FAM_OR_ASSEM = 0x0005;
inline constexpr uint16_t VEXA_FIELD_ATTR_PUBLIC = 0x0006;
// Shares its value with the method flag, but the next bits differ: 0x0020 is init-only here and
// final on a method, 0x0040 is literal here and virtual there.
inline constexpr uint16_t VEXA_FIELD_ATTR_STATIC = 0x0010;
inline constexpr uint16_t VEXA_FIELD_ATTR_INIT_ONLY = 0x0020;
inline constexpr uint16_t VEXA_FIELD_ATTR_LITERAL = 0x0040;
inline constexpr uint16_t VEXA_FIELD_ATTR_NOT_SERIALIZED = 0x0080;
inline constexpr uint16_t VEXA_FIELD_ATTR_HAS_FIELD_RVA = 0x0100;
inline constexpr uint16_t VEXA_FIELD_ATTR_SPECIAL_NAME = 0x0200;
inline constexpr uint16_t VEXA_FIELD_ATTR_RT_SPECIAL_NAME = 0x0400;
inline constexpr uint16_t VEXA_FIELD_ATTR_HAS_FIELD_MARSHAL = 0x1000;
inline constexpr uint16_t VEXA_FIELD_ATTR_PINVOKE_IMPL = 0x2000;
// The default-value bit is 0x8000 for fields but 0x1000 for parameters and properties; 0x1000 on a
// field means marshalling information.
inline constexpr uint16_t VEXA_FIELD_ATTR_HAS_DEFAULT = 0x8000;

// ParamAttributes (Param.Flags; also the parameter attributes a signature's
// types carry).
inline constexpr uint16_t VEXA_PARAM_ATTR_IN = 0x0001;
inline constexpr uint16_t VEXA_PARAM_ATTR_OUT = 0x0002;
inline constexpr uint16_t VEXA_PARAM_ATTR_OPTIONAL = 0x0010;
inline constexpr uint16_t VEXA_PARAM_ATTR_HAS_DEFAULT = 0x1000;
inline constexpr uint16_t VEXA_PARAM_ATTR_HAS_FIELD_MARSHAL = 0x2000;

// GenericParamAttributes (GenericParam.Flags).
inline constexpr uint16_t VEXA_GENERIC_PARAM_VARIANCE_MASK = 0x0003;
inline constexpr uint16_t VEXA_GENERIC_PARAM_COVARIANT = 0x0001;
inline constexpr uint16_t VEXA_GENERIC_PARAM_CONTRAVARIANT = 0x0002;
// Unlike the variance mask above, this one covers three separate bits that may combine: 0x04 +
// 0x08 + 0x10 = 0x1C. C# writes a struct constraint as 0x18, value type plus default constructor,
// so test the bits singly and do not compare the masked value with one constant.
inline constexpr uint16_t VEXA_GENERIC_PARAM_SPECIAL_CONSTRAINT_MASK = 0x001C;
inline constexpr uint16_t VEXA_GENERIC_PARAM_REFERENCE_TYPE_CONSTRAINT = 0x0004;
inline constexpr uint16_t VEXA_GENERIC_PARAM_NOT_NULLABLE_VALUE_TYPE_CONSTRAINT = 0x0008;
inline constexpr uint16_t VEXA_GENERIC_PARAM_DEFAULT_CONSTRUCTOR_CONSTRAINT = 0x0010;

// PInvokeAttributes (ImplMap.MappingFlags).
inline constexpr uint16_t VEXA_PINVOKE_NO_MANGLE = 0x0001;
inline constexpr uint16_t VEXA_PINVOKE_CHAR_SET_MASK = 0x0006;
inline constexpr uint16_t VEXA_PINVOKE_CHAR_SET_NOT_SPEC = 0x0000;
inline constexpr uint16_t VEXA_PINVOKE_CHAR_SET_ANSI = 0x0002;
inline constexpr uint16_t VEXA_PINVOKE_CHAR_SET_UNICODE = 0x0004;
inline constexpr uint16_t VEXA_PINVOKE_CHAR_SET_AUTO = 0x0006;
// No values are named under this mask; a nonzero result shows that the row states a choice, but
// not which one.
inline constexpr uint16_t VEXA_PINVOKE_BEST_FIT_MASK = 0x0030;
inline constexpr uint16_t VEXA_PINVOKE_SUPPORTS_LAST_ERROR = 0x0040;
// Holds a number in bits 8 to 10: STDCALL (0x0300) has the bits of both PLATFORMAPI and CDECL, so
// mask and compare.
inline constexpr uint16_t VEXA_PINVOKE_CALL_CONV_MASK = 0x0700;
inline constexpr uint16_t VEXA_PINVOKE_CALL_CONV_PLATFORMAPI = 0x0100;
inline constexpr uint16_t VEXA_PINVOKE_CALL_CONV_CDECL = 0x0200;
inline constexpr uint16_t VEXA_PINVOKE_CALL_CONV_STDCALL = 0x0300;
inline constexpr uint16_t VEXA_PINVOKE_CALL_CONV_THISCALL = 0x0400;
inline constexpr uint16_t VEXA_PINVOKE_CALL_CONV_FASTCALL = 0x0500;
inline constexpr uint16_t VEXA_PINVOKE_THROW_ON_UNMAPPABLE_CHAR_MASK = 0x3000;

// PropertyAttributes (Property.Flags).
inline constexpr uint16_t VEXA_PROPERTY_ATTR_SPECIAL_NAME = 0x0200;
inline constexpr uint16_t VEXA_PROPERTY_ATTR_RT_SPECIAL_NAME = 0x0400;
inline constexpr uint16_t VEXA_PROPERTY_ATTR_HAS_DEFAULT = 0x1000;

// EventAttributes (Event.EventFlags).
inline constexpr uint16_t VEXA_EVENT_ATTR_SPECIAL_NAME = 0x0200;
inline constexpr uint16_t VEXA_EVENT_ATTR_RT_SPECIAL_NAME = 0x0400;

// MethodSemanticsAttributes (MethodSemantics.Semantics).
inline constexpr uint16_t VEXA_METHOD_SEMANTICS_SETTER = 0x0001;
inline constexpr uint16_t VEXA_METHOD_SEMANTICS_GETTER = 0x0002;
inline constexpr uint16_t VEXA_METHOD_SEMANTICS_OTHER = 0x0004;
inline constexpr uint16_t VEXA_METHOD_SEMANTICS_ADD_ON = 0x0008;
inline constexpr uint16_t VEXA_METHOD_SEMANTICS_REMOVE_ON = 0x0010;
inline constexpr uint16_t VEXA_METHOD_SEMANTICS_FIRE = 0x0020;
