// Metadata table schema, row decoding, heaps and compressed integers.
//
// The schema is one byte list per table (column codes, 0-terminated). Widths
// of index columns depend on row counts and heap-size bits and are computed
// once per image by vexa_metadata_compute_table_bases, which lays the tables
// out one after another from `tables_base`. Row reads use the packed widths.
#include "metadata/metadata-tables.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/image.h"
#include "metadata/metadata-update.h"
#include "utils/error.h"

// ---------------------------------------------------------------------------
// Schema

#define T(...) __VA_ARGS__, VEXA_MT_END
// One flat byte array holds the column lists of the tables back to back, each list ended by
// VEXA_MT_END, which T appends. Each SCHEMA_ offset is the previous one plus that table's column
// count plus one for the terminator: Module has 5 columns, so TypeRef starts at 6, and its 3
// columns put TypeDef at 10. vexa_metadata_compute_size walks a list to get the column widths,
// which the row readers then use in packed form, so a list's order must be the order of the cells
// in a row.
static const uint8_t TableSchemas[] = {
#define SCHEMA_MODULE 0
    T(VEXA_MT_UINT16, VEXA_MT_STRING_IDX, VEXA_MT_GUID_IDX, VEXA_MT_GUID_IDX, VEXA_MT_GUID_IDX),
#define SCHEMA_TYPEREF (SCHEMA_MODULE + 6)
    T(VEXA_MT_RS_IDX, VEXA_MT_STRING_IDX, VEXA_MT_STRING_IDX),
#define SCHEMA_TYPEDEF (SCHEMA_TYPEREF + 4)
    T(VEXA_MT_UINT32, VEXA_MT_STRING_IDX, VEXA_MT_STRING_IDX, VEXA_MT_TDOR_IDX, VEXA_MT_TABLE_IDX, VEXA_MT_TABLE_IDX),
#define SCHEMA_FIELDPTR (SCHEMA_TYPEDEF + 7)
    T(VEXA_MT_TABLE_IDX),
#define SCHEMA_FIELD (SCHEMA_FIELDPTR + 2)
    T(VEXA_MT_UINT16, VEXA_MT_STRING_IDX, VEXA_MT_BLOB_IDX),
#define SCHEMA_METHODPTR (SCHEMA_FIELD + 4)
    T(VEXA_MT_TABLE_IDX),
#define SCHEMA_METHOD (SCHEMA_METHODPTR + 2)
    T(VEXA_MT_UINT32, VEXA_MT_UINT16, VEXA_MT_UINT16, VEXA_MT_STRING_IDX, VEXA_MT_BLOB_IDX, VEXA_MT_TABLE_IDX),
#define SCHEMA_PARAMPTR (SCHEMA_METHOD + 7)
    T(VEXA_MT_TABLE_IDX),
#define SCHEMA_PARAM (SCHEMA_PARAMPTR + 2)
    T(VEXA_MT_UINT16, VEXA_MT_UINT16, VEXA_MT_STRING_IDX),
#define SCHEMA_IFACEMAP (SCHEMA_PARAM + 4)
    T(VEXA_MT_TABLE_IDX, VEXA_MT_TDOR_IDX),
#define SCHEMA_MEMBERREF (SCHEMA_IFACEMAP + 3)
    T(VEXA_MT_MRP_IDX, VEXA_MT_STRING_IDX, VEXA_MT_BLOB_IDX),
#define SCHEMA_CONSTANT (SCHEMA_MEMBERREF + 4)
    T(VEXA_MT_UINT8, VEXA_MT_UINT8, VEXA_MT_CONST_IDX, VEXA_MT_BLOB_IDX),
#define SCHEMA_CATTR (SCHEMA_CONSTANT + 5)
    T(VEXA_MT_HASCAT_IDX, VEXA_MT_CAT_IDX, VEXA_MT_BLOB_IDX),
#define SCHEMA_FIELDMARSHAL (SCHEMA_CATTR + 4)
    T(VEXA_MT_HFM_IDX, VEXA_MT_BLOB_IDX),
#define SCHEMA_DECLSEC (SCHEMA_FIELDMARSHAL + 3)
    T(VEXA_MT_UINT16, VEXA_MT_HASDEC_IDX, VEXA_MT_BLOB_IDX),
#define SCHEMA_CLASSLAYOUT (SCHEMA_DECLSEC + 4)
    T(VEXA_MT_UINT16, VEXA_MT_UINT32, VEXA_MT_TABLE_IDX),
#define SCHEMA_FIELDLAYOUT (SCHEMA_CLASSLAYOUT + 4)
    T(VEXA_MT_UINT32, VEXA_MT_TABLE_IDX),
#define SCHEMA_STDALONESIG (SCHEMA_FIELDLAYOUT + 3)
    T(VEXA_MT_BLOB_IDX),
#define SCHEMA_EVENTMAP (SCHEMA_STDALONESIG + 2)
    T(VEXA_MT_TABLE_IDX, VEXA_MT_TABLE_IDX),
#define SCHEMA_EVENTPTR (SCHEMA_EVENTMAP + 3)
    T(VEXA_MT_TABLE_IDX),
#define SCHEMA_EVENT (SCHEMA_EVENTPTR + 2)
    T(VEXA_MT_UINT16, VEXA_MT_STRING_IDX, VEXA_MT_TDOR_IDX),
#define SCHEMA_PROPERTYMAP (SCHEMA_EVENT + 4)
    T(VEXA_MT_TABLE_IDX, VEXA_MT_TABLE_IDX),
#define SCHEMA_PROPERTYPTR (SCHEMA_PROPERTYMAP + 3)
    T(VEXA_MT_TABLE_IDX),
#define SCHEMA_PROPERTY (SCHEMA_PROPERTYPTR + 2)
    T(VEXA_MT_UINT16, VEXA_MT_STRING_IDX, VEXA_MT_BLOB_IDX),
#define SCHEMA_METHODSEM (SCHEMA_PROPERTY + 4)
    T(VEXA_MT_UINT16, VEXA_MT_TABLE_IDX, VEXA_MT_HS_IDX),
#define SCHEMA_METHODIMPL (SCHEMA_METHODSEM + 4)
    T(VEXA_MT_TABLE_IDX, VEXA_MT_MDOR_IDX, VEXA_MT_MDOR_IDX),
#define SCHEMA_MODULEREF (SCHEMA_METHODIMPL + 4)
    T(VEXA_MT_STRING_IDX),
#define SCHEMA_TYPESPEC (SCHEMA_MODULEREF + 2)
    T(VEXA_MT_BLOB_IDX),
#define SCHEMA_IMPLMAP (SCHEMA_TYPESPEC + 2)
    T(VEXA_MT_UINT16, VEXA_MT_MF_IDX, VEXA_MT_STRING_IDX, VEXA_MT_TABLE_IDX),
#define SCHEMA_FIELDRVA (SCHEMA_IMPLMAP + 5)
    T(VEXA_MT_UINT32, VEXA_MT_TABLE_IDX),
#define SCHEMA_ENCLOG (SCHEMA_FIELDRVA + 3)
    T(VEXA_MT_UINT32, VEXA_MT_UINT32),
#define SCHEMA_ENCMAP (SCHEMA_ENCLOG + 3)
    T(VEXA_MT_UINT32),
#define SCHEMA_ASSEMBLY (SCHEMA_ENCMAP + 2)
    T(VEXA_MT_UINT32, VEXA_MT_UINT16, VEXA_MT_UINT16, VEXA_MT_UINT16, VEXA_MT_UINT16, VEXA_MT_UINT32,
      VEXA_MT_BLOB_IDX, VEXA_MT_STRING_IDX, VEXA_MT_STRING_IDX),
#define SCHEMA_ASSEMBLYPROC (SCHEMA_ASSEMBLY + 10)
    T(VEXA_MT_UINT32),
#define SCHEMA_ASSEMBLYOS (SCHEMA_ASSEMBLYPROC + 2)
    T(VEXA_MT_UINT32, VEXA_MT_UINT32, VEXA_MT_UINT32),
#define SCHEMA_ASSEMBLYREF (SCHEMA_ASSEMBLYOS + 4)
    T(VEXA_MT_UINT16, VEXA_MT_UINT16, VEXA_MT_UINT16, VEXA_MT_UINT16, VEXA_MT_UINT32, VEXA_MT_BLOB_IDX,
      VEXA_MT_STRING_IDX, VEXA_MT_STRING_IDX, VEXA_MT_BLOB_IDX),
#define SCHEMA_ASSEMBLYREFPROC (SCHEMA_ASSEMBLYREF + 10)
    T(VEXA_MT_UINT32, VEXA_MT_TABLE_IDX),
#define SCHEMA_ASSEMBLYREFOS (SCHEMA_ASSEMBLYREFPROC + 3)
    T(VEXA_MT_UINT32, VEXA_MT_UINT32, VEXA_MT_UINT32, VEXA_MT_TABLE_IDX),
#define SCHEMA_FILE (SCHEMA_ASSEMBLYREFOS + 5)
    T(VEXA_MT_UINT32, VEXA_MT_STRING_IDX, VEXA_MT_BLOB_IDX),
#define SCHEMA_EXPORTEDTYPE (SCHEMA_FILE + 4)
    T(VEXA_MT_UINT32, VEXA_MT_TABLE_IDX, VEXA_MT_STRING_IDX, VEXA_MT_STRING_IDX, VEXA_MT_IMPL_IDX),
#define SCHEMA_MANIFESTRES (SCHEMA_EXPORTEDTYPE + 6)
    T(VEXA_MT_UINT32, VEXA_MT_UINT32, VEXA_MT_STRING_IDX, VEXA_MT_IMPL_IDX),
#define SCHEMA_NESTEDCLASS (SCHEMA_MANIFESTRES + 5)
    T(VEXA_MT_TABLE_IDX, VEXA_MT_TABLE_IDX),
#define SCHEMA_GENERICPARAM (SCHEMA_NESTEDCLASS + 3)
    T(VEXA_MT_UINT16, VEXA_MT_UINT16, VEXA_MT_TABLE_IDX, VEXA_MT_STRING_IDX),
#define SCHEMA_METHODSPEC (SCHEMA_GENERICPARAM + 5)
    T(VEXA_MT_MDOR_IDX, VEXA_MT_BLOB_IDX),
#define SCHEMA_GENPARCONSTRAINT (SCHEMA_METHODSPEC + 3)
    T(VEXA_MT_TABLE_IDX, VEXA_MT_TDOR_IDX),
#define SCHEMA_NULL (SCHEMA_GENPARCONSTRAINT + 3)
    VEXA_MT_END,
#define SCHEMA_DOCUMENT (SCHEMA_NULL + 1)
    T(VEXA_MT_BLOB_IDX, VEXA_MT_GUID_IDX, VEXA_MT_BLOB_IDX, VEXA_MT_GUID_IDX),
#define SCHEMA_METHODBODY (SCHEMA_DOCUMENT + 5)
    T(VEXA_MT_TABLE_IDX, VEXA_MT_BLOB_IDX),
#define SCHEMA_LOCALSCOPE (SCHEMA_METHODBODY + 3)
    T(VEXA_MT_TABLE_IDX, VEXA_MT_TABLE_IDX, VEXA_MT_TABLE_IDX, VEXA_MT_TABLE_IDX, VEXA_MT_UINT32, VEXA_MT_UINT32),
#define SCHEMA_LOCALVARIABLE (SCHEMA_LOCALSCOPE + 7)
    T(VEXA_MT_UINT16, VEXA_MT_UINT16, VEXA_MT_STRING_IDX),
#define SCHEMA_LOCALCONSTANT (SCHEMA_LOCALVARIABLE + 4)
    T(VEXA_MT_STRING_IDX, VEXA_MT_BLOB_IDX),
#define SCHEMA_IMPORTSCOPE (SCHEMA_LOCALCONSTANT + 3)
    T(VEXA_MT_TABLE_IDX, VEXA_MT_BLOB_IDX),
#define SCHEMA_ASYNCMETHOD (SCHEMA_IMPORTSCOPE + 3)
    T(VEXA_MT_TABLE_IDX, VEXA_MT_TABLE_IDX),
#define SCHEMA_CUSTOMDEBUGINFORMATION (SCHEMA_ASYNCMETHOD + 3)
    T(VEXA_MT_HASCUSTDEBUG_IDX, VEXA_MT_GUID_IDX, VEXA_MT_BLOB_IDX),
#define SCHEMA_END (SCHEMA_CUSTOMDEBUGINFORMATION + 4)
};
#undef T
// Adding or dropping a column without adjusting the offset after it makes the array length differ
// from SCHEMA_END and stops the build. It compares the total, so the individual offsets still need
// care when two lists change at once.
static_assert(sizeof(TableSchemas) == SCHEMA_END, "schema offsets match the column lists");

// First code of each table's list in TableSchemas.
static const uint16_t table_description[VEXA_TABLE_NUM] = {
    SCHEMA_MODULE, SCHEMA_TYPEREF, SCHEMA_TYPEDEF, SCHEMA_FIELDPTR, SCHEMA_FIELD, SCHEMA_METHODPTR,
    SCHEMA_METHOD, SCHEMA_PARAMPTR, SCHEMA_PARAM, SCHEMA_IFACEMAP, SCHEMA_MEMBERREF, SCHEMA_CONSTANT,
    SCHEMA_CATTR, SCHEMA_FIELDMARSHAL, SCHEMA_DECLSEC, SCHEMA_CLASSLAYOUT, SCHEMA_FIELDLAYOUT,
    SCHEMA_STDALONESIG, SCHEMA_EVENTMAP, SCHEMA_EVENTPTR, SCHEMA_EVENT, SCHEMA_PROPERTYMAP,
    SCHEMA_PROPERTYPTR, SCHEMA_PROPERTY, SCHEMA_METHODSEM, SCHEMA_METHODIMPL, SCHEMA_MODULEREF,
    SCHEMA_TYPESPEC, SCHEMA_IMPLMAP, SCHEMA_FIELDRVA, SCHEMA_ENCLOG, SCHEMA_ENCMAP, SCHEMA_ASSEMBLY,
    SCHEMA_ASSEMBLYPROC, SCHEMA_ASSEMBLYOS, SCHEMA_ASSEMBLYREF, SCHEMA_ASSEMBLYREFPROC,
    SCHEMA_ASSEMBLYREFOS, SCHEMA_FILE, SCHEMA_EXPORTEDTYPE, SCHEMA_MANIFESTRES, SCHEMA_NESTEDCLASS,
    SCHEMA_GENERICPARAM, SCHEMA_METHODSPEC, SCHEMA_GENPARCONSTRAINT, SCHEMA_NULL, SCHEMA_NULL,
    SCHEMA_NULL, SCHEMA_DOCUMENT, SCHEMA_METHODBODY, SCHEMA_LOCALSCOPE, SCHEMA_LOCALVARIABLE,
    SCHEMA_LOCALCONSTANT, SCHEMA_IMPORTSCOPE, SCHEMA_ASYNCMETHOD, SCHEMA_CUSTOMDEBUGINFORMATION,
};

// The runtime's own table names, indexed through tableidx.
static constexpr char tablestr[] =
    "Module\0TypeRef\0TypeDef\0FieldPtr\0Field\0MethodPtr\0Method\0ParamPtr\0Param\0InterfaceImpl\0"
    "MemberRef\0Constant\0CustomAttribute\0FieldMarshal\0DeclSecurity\0ClassLayout\0FieldLayoutt\0"
    "StandaloneSig\0EventMap\0EventPtr\0Event\0PropertyMap\0PropertyPtr\0Property\0MethodSemantics\0"
    "MethodImpl\0Moduleref\0TypeSpec\0ImplMap\0FieldRVA\0ENCLog\0ENCMap\0Assembly\0AssemblyProcessor\0"
    "AssemblyOS\0AssemblyRef\0AssemblyRefProcessor\0AssemblyRefOS\0File\0ExportedType\0ManifestResource\0"
    "NestedClass\0GenericParam\0MethodSpec\0GenericParamConstraint\0Unused8\0Unused9\0Unused10\0Document\0"
    "Methodbody\0LocalScope\0LocalVariable\0LocalConstant\0ImportScope\0StateMachineMethod\0"
    "CustomDebugInformation";

// Start offset of each name in tablestr, computed at compile time so that the names need neither a
// pointer array nor a hand-kept list of offsets.
struct TableNameIndex {
  uint16_t offsets[VEXA_TABLE_NUM];
  // Walks tablestr once, one name per table number, so the names must stand in table order.
  // "Module" and its terminator take 7 bytes, which puts TypeRef at 7 and, 8 bytes on, TypeDef at
  // 15.
  constexpr TableNameIndex() : offsets{} {
    uint16_t pos = 0;
    for (int t = 0; t < VEXA_TABLE_NUM; t++) {
      offsets[t] = pos;
      while (tablestr[pos] != '\0')
        pos++;
      // Steps over the terminator to the first letter of the next name.
      pos++;
    }
  }
};
static constexpr TableNameIndex tableidx{};
// The last table's name must end exactly where the string ends. With a name too many, the last
// offset falls on an earlier name and the sum comes out short of the string's size; with one too
// few, the constructor would index past the array, which a constant expression may not do.
static_assert(tableidx.offsets[VEXA_TABLE_LAST] + sizeof("CustomDebugInformation") == sizeof(tablestr),
              "56 table names");

// The result points into static storage and must not be freed. A number outside the table range
// gives an empty string rather than null.
const char* vexa_meta_table_name(int table) {
  if (table < 0 || table >= VEXA_TABLE_NUM)
    return "";
  return tablestr + tableidx.offsets[table];
}

// An unknown table number gets the list that holds just the terminator, as do the three unused
// table numbers, so a caller can loop up to VEXA_MT_END without a null check.
const uint8_t* vexa_metadata_table_schema(int table) {
  if (table < 0 || table >= VEXA_TABLE_NUM)
    return TableSchemas + SCHEMA_NULL;
  return TableSchemas + table_description[table];
}

// Coded-index kinds: tag bits and the table of each tag (ECMA-335 II.24.2.6
// and the portable PDB format), -1 for an unused tag.
static const int8_t coded_tdor[] = {VEXA_TABLE_TYPEDEF, VEXA_TABLE_TYPEREF, VEXA_TABLE_TYPESPEC};
// In these arrays the position is the tag value: here tag 0 selects Field, 1 Param and 2 Property.
// Reordering an array would change which table a stored index refers to.
static const int8_t coded_const[] = {VEXA_TABLE_FIELD, VEXA_TABLE_PARAM, VEXA_TABLE_PROPERTY};
// Shared by the two attribute-like kinds below so that their tags 0 to 21 name the same tables.
#define HAS_CATTR_TABLES                                                                                        \
  VEXA_TABLE_METHOD, VEXA_TABLE_FIELD, VEXA_TABLE_TYPEREF, VEXA_TABLE_TYPEDEF, VEXA_TABLE_PARAM,                \
      VEXA_TABLE_INTERFACEIMPL, VEXA_TABLE_MEMBERREF, VEXA_TABLE_MODULE, VEXA_TABLE_DECLSECURITY,               \
      VEXA_TABLE_PROPERTY, VEXA_TABLE_EVENT, VEXA_TABLE_STANDALONESIG, VEXA_TABLE_MODULEREF, VEXA_TABLE_TYPESPEC, \
      VEXA_TABLE_ASSEMBLY, VEXA_TABLE_ASSEMBLYREF, VEXA_TABLE_FILE, VEXA_TABLE_EXPORTEDTYPE,                    \
      VEXA_TABLE_MANIFESTRESOURCE, VEXA_TABLE_GENERICPARAM, VEXA_TABLE_GENERICPARAMCONSTRAINT, VEXA_TABLE_METHODSPEC
static const int8_t coded_hascat[] = {HAS_CATTR_TABLES};
// Tags 0, 1 and 4 have no table but keep their places, so that Method stays at tag 2 and MemberRef
// at tag 3. Code that goes through the array has to skip the negative entries.
static const int8_t coded_cat[] = {-1, -1, VEXA_TABLE_METHOD, VEXA_TABLE_MEMBERREF, -1};
static const int8_t coded_hasdec[] = {VEXA_TABLE_TYPEDEF, VEXA_TABLE_METHOD, VEXA_TABLE_ASSEMBLY};
static const int8_t coded_impl[] = {VEXA_TABLE_FILE, VEXA_TABLE_ASSEMBLYREF, VEXA_TABLE_EXPORTEDTYPE};
static const int8_t coded_hfm[] = {VEXA_TABLE_FIELD, VEXA_TABLE_PARAM};
static const int8_t coded_mf[] = {VEXA_TABLE_FIELD, VEXA_TABLE_METHOD};
static const int8_t coded_mrp[] = {VEXA_TABLE_TYPEDEF, VEXA_TABLE_TYPEREF, VEXA_TABLE_MODULEREF, VEXA_TABLE_METHOD,
                                   VEXA_TABLE_TYPESPEC};
static const int8_t coded_mdor[] = {VEXA_TABLE_METHOD, VEXA_TABLE_MEMBERREF};
static const int8_t coded_hs[] = {VEXA_TABLE_EVENT, VEXA_TABLE_PROPERTY};
static const int8_t coded_rs[] = {VEXA_TABLE_MODULE, VEXA_TABLE_MODULEREF, VEXA_TABLE_ASSEMBLYREF,
                                  VEXA_TABLE_TYPEREF};
// Continues after the 22 shared entries with tags 22 to 26. The 27 tags still fit in 5 tag bits,
// which allow 32.
static const int8_t coded_hascustdebug[] = {HAS_CATTR_TABLES,
                                            VEXA_TABLE_DOCUMENT,
                                            VEXA_TABLE_LOCALSCOPE,
                                            VEXA_TABLE_LOCALVARIABLE,
                                            VEXA_TABLE_LOCALCONSTANT,
                                            VEXA_TABLE_IMPORTSCOPE};
static const int8_t coded_tomd[] = {VEXA_TABLE_TYPEDEF, VEXA_TABLE_METHOD};
#undef HAS_CATTR_TABLES

// One coded-index kind. The low `tag_bits` bits of a stored index pick an entry of `tables`, and
// the bits above them are the row number. `count` includes unused tags.
struct CodedKind {
  int8_t tag_bits;
  int8_t count;
  const int8_t* tables;
};
// Takes the count from the array itself, so it can't drift from the list; the tag width is given
// by hand and must be large enough for that count.
#define KIND(bits, arr) {bits, (int8_t)(sizeof(arr) / sizeof(arr[0])), arr}
// Found by position: entry 0 belongs to VEXA_CODED_HAS_CONSTANT and the others follow in the order
// of the column codes, as the numbers on the left show. A new kind in the middle would shift the
// ones after it.
static const CodedKind coded_kinds[] = {
    /* 8  */ KIND(2, coded_const),
    /* 9  */ KIND(5, coded_hascat),
    /* 10 */ KIND(3, coded_cat),
    /* 11 */ KIND(2, coded_hasdec),
    /* 12 */ KIND(2, coded_impl),
    /* 13 */ KIND(1, coded_hfm),
    /* 14 */ KIND(1, coded_mf),
    /* 15 */ KIND(2, coded_tdor),
    /* 16 */ KIND(3, coded_mrp),
    /* 17 */ KIND(1, coded_mdor),
    /* 18 */ KIND(1, coded_hs),
    /* 19 */ KIND(2, coded_rs),
    /* 20 */ KIND(5, coded_hascustdebug),
    /* 21 */ KIND(1, coded_tomd),
};
#undef KIND
// The elements are one byte each, so the array size in bytes is also the number of tags: 22, and
// 22 + 5 = 27.
static_assert(sizeof(coded_hascat) == 22 && sizeof(coded_hascustdebug) == 27, "coded-index table sets");

// Returns the number of tags, or 0 for a code that is not a coded index, in which case the two
// outputs are left unwritten. The array handed back is the static one and may hold -1 entries.
int vexa_metadata_coded_index_info(int kind, int* tag_bits, const int8_t** tables) {
  if (kind < VEXA_CODED_HAS_CONSTANT || kind > VEXA_CODED_TYPE_OR_METHOD_DEF)
    return 0;
  const CodedKind& k = coded_kinds[kind - VEXA_CODED_HAS_CONSTANT];
  *tag_bits = k.tag_bits;
  *tables = k.tables;
  return k.count;
}

// Table that a code-7 column points into; -1 for the ExportedType TypeDef id
// (a hint into another module, always 4 bytes) and -2 for the GenericParam
// owner (a TypeOrMethodDef coded index). Any other column is not an index.
int vexa_metadata_table_idx_target(int table, int column) {
  // Columns count from 0 in the order of the table's list in TableSchemas, so the cases here must
  // move along with any change to a list. The five pointer tables have a single column and
  // therefore ignore `column`.
  switch (table) {
  case VEXA_TABLE_TYPEDEF:
    if (column == 4) return VEXA_TABLE_FIELD;
    if (column == 5) return VEXA_TABLE_METHOD;
    break;
  case VEXA_TABLE_FIELD_POINTER: return VEXA_TABLE_FIELD;
  case VEXA_TABLE_METHOD_POINTER: return VEXA_TABLE_METHOD;
  case VEXA_TABLE_PARAM_POINTER: return VEXA_TABLE_PARAM;
  case VEXA_TABLE_EVENT_POINTER: return VEXA_TABLE_EVENT;
  case VEXA_TABLE_PROPERTY_POINTER: return VEXA_TABLE_PROPERTY;
  case VEXA_TABLE_METHOD:
    if (column == 5) return VEXA_TABLE_PARAM;
    break;
  case VEXA_TABLE_INTERFACEIMPL:
    if (column == 0) return VEXA_TABLE_TYPEDEF;
    break;
  case VEXA_TABLE_CLASSLAYOUT:
    if (column == 2) return VEXA_TABLE_TYPEDEF;
    break;
  // Both tables hold a 4-byte value in column 0 and the field it belongs to in column 1, so they
  // share a case.
  case VEXA_TABLE_FIELDLAYOUT:
  case VEXA_TABLE_FIELDRVA:
    if (column == 1) return VEXA_TABLE_FIELD;
    break;
  case VEXA_TABLE_EVENTMAP:
    if (column == 0) return VEXA_TABLE_TYPEDEF;
    if (column == 1) return VEXA_TABLE_EVENT;
    break;
  case VEXA_TABLE_PROPERTYMAP:
    if (column == 0) return VEXA_TABLE_TYPEDEF;
    if (column == 1) return VEXA_TABLE_PROPERTY;
    break;
  case VEXA_TABLE_METHODSEMANTICS:
    if (column == 1) return VEXA_TABLE_METHOD;
    break;
  case VEXA_TABLE_METHODIMPL:
    if (column == 0) return VEXA_TABLE_TYPEDEF;
    break;
  case VEXA_TABLE_IMPLMAP:
    if (column == 3) return VEXA_TABLE_MODULEREF;
    break;
  case VEXA_TABLE_ASSEMBLYREFPROCESSOR:
    if (column == 1) return VEXA_TABLE_ASSEMBLYREF;
    break;
  case VEXA_TABLE_ASSEMBLYREFOS:
    if (column == 3) return VEXA_TABLE_ASSEMBLYREF;
    break;
  case VEXA_TABLE_EXPORTEDTYPE:
    if (column == 1) return -1;
    break;
  case VEXA_TABLE_NESTEDCLASS:
    if (column == 0 || column == 1) return VEXA_TABLE_TYPEDEF;
    break;
  case VEXA_TABLE_GENERICPARAM:
    if (column == 2) return -2;
    break;
  case VEXA_TABLE_GENERICPARAMCONSTRAINT:
    if (column == 0) return VEXA_TABLE_GENERICPARAM;
    break;
  case VEXA_TABLE_METHODBODY:
    if (column == 0) return VEXA_TABLE_DOCUMENT;
    break;
  case VEXA_TABLE_LOCALSCOPE:
    if (column == 0) return VEXA_TABLE_METHOD;
    if (column == 1) return VEXA_TABLE_IMPORTSCOPE;
    if (column == 2) return VEXA_TABLE_LOCALVARIABLE;
    if (column == 3) return VEXA_TABLE_LOCALCONSTANT;
    break;
  case VEXA_TABLE_IMPORTSCOPE:
    if (column == 0) return VEXA_TABLE_IMPORTSCOPE;
    break;
  case VEXA_TABLE_STATEMACHINEMETHOD:
    if (column == 0 || column == 1) return VEXA_TABLE_METHOD;
    break;
  default:
    break;
  }
  // Reached for a table and column pair that is not a plain table index according to the cases
  // above. The -3 is distinct from every table number and from the two special results -1 and -2.
  vexaeg_g_error("Can't handle VEXA_MT_TABLE_IDX for table %d element %d", table, column);
  return -3;
}

// ---------------------------------------------------------------------------
// Row sizes and table bases

// Row count of table `t` as index widths see it: a portable PDB takes the
// tables it marks as referenced from the type-system image's counts.
static uint32_t rows_for_width(const VexaImage* image, int t) {
  // The bit test picks out the tables whose rows live in the other image; the rest use this
  // image's own counts. `t < 64` keeps the shift within the 64-bit mask, since a larger shift is
  // undefined. The count array is indexed by table number, not by position among the set bits.
  if (image->heap_pdb.size && image->referenced_table_rows && t < 64 &&
      (image->referenced_tables & (1ULL << t)))
    return image->referenced_table_rows[t];
  return vexa_table_info_get_rows(&image->tables[t]);
}

// Bytes taken by a coded index of this kind. The width depends on the largest table the kind can
// refer to, because one column must be able to hold a row number of any of them together with the
// tag.
static uint32_t coded_width(const VexaImage* image, int kind) {
  // In a minimal delta, index columns have a fixed width of 4 whatever the row counts are; the
  // plain table indexes in vexa_metadata_compute_size follow the same rule.
  if (image->minimal_delta)
    return 4;
  const CodedKind& k = coded_kinds[kind - VEXA_CODED_HAS_CONSTANT];
  uint32_t max_rows = 0;
  for (int i = 0; i < k.count; i++) {
    // An unused tag has no table, and -1 must not be used to index the row counts.
    if (k.tables[i] < 0)
      continue;
    uint32_t rows = rows_for_width(image, k.tables[i]);
    if (rows > max_rows)
      max_rows = rows;
  }
  // The tag takes its bits out of the 16, and the rest must hold the highest row number. With 2
  // tag bits 14 remain: 16383 rows still give 2 bytes and 16384 give 4. With 5 tag bits the change
  // comes at 2048 rows.
  return max_rows < (1u << (16 - k.tag_bits)) ? 2 : 4;
}

// Returns the row size in bytes and packs the column widths into one word: two bits per column
// holding width - 1, lowest column first, and the column count in the top byte. A Module row with
// narrow heaps has five 2-byte columns, which gives size 10 and 0x05000155. The 24 bits under the
// count have room for 12 columns; the longest lists here have 9. `tableindex` must be a valid
// table number, as it is not checked.
uint32_t vexa_metadata_compute_size(VexaImage* image, int tableindex, uint32_t* result_bitfield) {
  const uint8_t* description = TableSchemas + table_description[tableindex];
  uint32_t bitfield = 0;
  uint32_t size = 0;
  int i = 0;
  for (; description[i] != VEXA_MT_END; i++) {
    uint32_t field_size = 0;
    switch (description[i]) {
    case VEXA_MT_UINT32: field_size = 4; break;
    case VEXA_MT_UINT16: field_size = 2; break;
    case VEXA_MT_UINT8: field_size = 1; break;
    case VEXA_MT_BLOB_IDX: field_size = image->idx_blob_wide ? 4 : 2; break;
    case VEXA_MT_STRING_IDX: field_size = image->idx_string_wide ? 4 : 2; break;
    case VEXA_MT_GUID_IDX: field_size = image->idx_guid_wide ? 4 : 2; break;
    // The column code alone does not say which table is meant, so the target comes from the table
    // and column numbers. The special results -1 and -2 have to be handled before the row count is
    // looked up, since they are not table numbers. Row numbers start at 1, so a table of 65535
    // rows still fits in 2 bytes and one of 65536 does not.
    case VEXA_MT_TABLE_IDX: {
      int target = vexa_metadata_table_idx_target(tableindex, i);
      if (target == -1)
        field_size = 4;
      else if (target == -2)
        field_size = coded_width(image, VEXA_CODED_TYPE_OR_METHOD_DEF);
      else if (image->minimal_delta)
        field_size = 4;
      else
        field_size = rows_for_width(image, target) < 65536 ? 2 : 4;
      break;
    }
    // The codes left over are coded-index kinds, and the code itself is the number that
    // coded_width looks up.
    default:
      field_size = coded_width(image, description[i]);
      break;
    }
    // Widths 1, 2 and 4 become 0, 1 and 3, so two bits are enough.
    bitfield |= (field_size - 1) << (i * 2);
    size += field_size;
  }
  *result_bitfield = ((uint32_t)i << 24) | bitfield;
  return size;
}

// Row counts of all tables, the heap width flags and `tables_base` must be set before this runs:
// the width of a column in one table depends on the counts of others, including tables that come
// later. A width that is wrong in one table also moves the base of every non-empty table after it.
void vexa_metadata_compute_table_bases(VexaImage* image) {
  const char* base = image->tables_base;
  for (int i = 0; i < VEXA_TABLE_NUM; i++) {
    VexaTableInfo* table = &image->tables[i];
    uint32_t rows = vexa_table_info_get_rows(table);
    // An empty table takes no space in the data, so the running base stays where it is and the
    // table's entry is left as it was.
    if (rows == 0)
      continue;
    uint32_t row_size = vexa_metadata_compute_size(image, i, &table->column_sizes);
    // Puts the row size in the top byte and keeps the row count in the 24 bits below it.
    table->size_bitfield = (row_size << 24) | rows;
    table->base = base;
    // The cast makes the product size_t, so on a 64-bit build a large table does not wrap at 32
    // bits.
    base += (size_t)rows * row_size;
  }
}

// ---------------------------------------------------------------------------
// Rows and cells

static inline uint32_t read_cell(const uint8_t* p, uint32_t width) {
  // Assembles little-endian values byte by byte, because cells are packed without alignment and
  // the host's byte order must not matter. Bytes 0x34 0x12 read with width 2 give 0x1234.
  switch (width) {
  case 1: return p[0];
  case 2: return (uint32_t)p[0] | ((uint32_t)p[1] << 8);
  default: return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
  }
}

// Fills `res` with one 32-bit value per column, whatever the width of the stored cell. `idx`
// counts from 0, and `res_size` must equal the table's column count exactly. On a mismatch nothing
// is written to `res`.
void vexa_metadata_decode_row(const VexaTableInfo* t, int idx, uint32_t* res, int res_size) {
  // When updates are in use, this may point `t` at another table that holds the row. It has to
  // come before the column widths, row count and base are read, as these all belong to the table
  // finally used.
  if (G_UNLIKELY(vexa_metadata_update_data_private))
    vexa_image_effective_table_slow(&t, idx);
  uint32_t bitfield = t->column_sizes;
  int count = (int)vexa_metadata_table_count(bitfield);
  // The cast turns a negative index into a very large one, -1 into 4294967295, so a single
  // comparison rejects both ends.
  if ((uint32_t)idx >= vexa_table_info_get_rows(t) || count != res_size) {
    vexaeg_g_error("row %d out of range or wrong column count %d", idx, res_size);
    return;
  }
  const uint8_t* data = (const uint8_t*)t->base + (size_t)idx * vexa_table_info_get_row_size(t);
  for (int i = 0; i < count; i++) {
    uint32_t n = vexa_metadata_table_size(bitfield, i);
    res[i] = read_cell(data, n);
    data += n;
  }
}

// Unlike vexa_metadata_decode_row, this reports a bad index or column count through `error` and
// returns 0, and it reads from `t` exactly as given, with no switch to an updated table. `image`
// serves just for the message and may be null.
int vexa_metadata_decode_row_checked(const VexaImage* image, const VexaTableInfo* t, int idx, uint32_t* res,
                                     int res_size, VexaError* error) {
  const char* image_name = image && image->name ? image->name : "unknown image";
  uint32_t bitfield = t->column_sizes;
  int count = (int)vexa_metadata_table_count(bitfield);
  uint32_t rows = vexa_table_info_get_rows(t);
  if (idx < 0 || (uint32_t)idx >= rows) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "row index %d out of bounds: %d rows: %s", idx, (int)rows,
                                     image_name);
    return 0;
  }
  if (count != res_size) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "res_size %d != count %d: %s", res_size, count,
                                     image_name);
    return 0;
  }
  const uint8_t* data = (const uint8_t*)t->base + (size_t)idx * vexa_table_info_get_row_size(t);
  for (int i = 0; i < count; i++) {
    uint32_t n = vexa_metadata_table_size(bitfield, i);
    // Two bits per column can also express a width of 3, which no column code produces, and
    // read_cell would take 4 bytes for it. Columns before the offending one have already been
    // written to `res` by then, so `res` is meaningful only when the result is 1.
    if (n == 3) {
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "unexpected table [%d] size %d: %s", i, (int)n,
                                       image_name);
      return 0;
    }
    res[i] = read_cell(data, n);
    data += n;
  }
  return 1;
}

// Reads one cell without decoding the whole row. `idx` and `col` both count from 0.
uint32_t vexa_metadata_decode_row_col(const VexaTableInfo* t, int idx, unsigned col) {
  if (G_UNLIKELY(vexa_metadata_update_data_private))
    vexa_image_effective_table_slow(&t, idx);
  uint32_t bitfield = t->column_sizes;
  if ((uint32_t)idx >= vexa_table_info_get_rows(t) || col >= vexa_metadata_table_count(bitfield)) {
    vexaeg_g_error("cell (%d, %u) out of range", idx, col);
    return 0;
  }
  const uint8_t* data = (const uint8_t*)t->base + (size_t)idx * vexa_table_info_get_row_size(t);
  // The offset of a cell is the sum of the widths before it: for column 3 of Method that is 4 + 2
  // + 2 = 8 bytes.
  for (unsigned i = 0; i < col; i++)
    data += vexa_metadata_table_size(bitfield, (int)i);
  return read_cell(data, vexa_metadata_table_size(bitfield, (int)col));
}

// Tables whose rows can be reached through a separate pointer table; -1 means that the table has
// none.
static int pointer_table_of(int table) {
  switch (table) {
  case VEXA_TABLE_FIELD: return VEXA_TABLE_FIELD_POINTER;
  case VEXA_TABLE_METHOD: return VEXA_TABLE_METHOD_POINTER;
  case VEXA_TABLE_PARAM: return VEXA_TABLE_PARAM_POINTER;
  case VEXA_TABLE_EVENT: return VEXA_TABLE_EVENT_POINTER;
  case VEXA_TABLE_PROPERTY: return VEXA_TABLE_PROPERTY_POINTER;
  default: return -1;
  }
}

// Maps a row number through the pointer table to the real row. Both the argument and the result
// count from 1, as in tokens.
uint32_t vexa_metadata_translate_token_index(VexaImage* image, int table, uint32_t idx) {
  if (!image->uncompressed_tables)
    return idx;
  int ptr = pointer_table_of(table);
  if (ptr < 0)
    return idx;
  const VexaTableInfo* t = &image->tables[ptr];
  uint32_t rows = vexa_table_info_get_rows(t);
  // With no pointer table rows the numbering is already direct. A row number of 0 or beyond the
  // pointer table is handed back unchanged, which leaves the range check to whoever uses the
  // result.
  if (rows == 0 || idx == 0 || idx > rows)
    return idx;
  // The pointer table is read by 0-based row, and its only column holds the target: row number 5
  // is looked up in row 4.
  return vexa_metadata_decode_row_col(t, (int)idx - 1, 0);
}

void vexa_metadata_decode_table_row(VexaImage* image, int table, int idx, uint32_t* res, int res_size) {
  // `idx` counts from 0 here while the translation counts from 1, hence the +1 and -1. If the
  // pointer table's fifth row holds 9, `idx` 4 becomes 5, then 9, then 8.
  if (image->uncompressed_tables)
    idx = (int)vexa_metadata_translate_token_index(image, table, (uint32_t)idx + 1) - 1;
  vexa_metadata_decode_row(&image->tables[table], idx, res, res_size);
}

uint32_t vexa_metadata_decode_table_row_col(VexaImage* image, int table, int idx, unsigned col) {
  if (image->uncompressed_tables)
    idx = (int)vexa_metadata_translate_token_index(image, table, (uint32_t)idx + 1) - 1;
  return vexa_metadata_decode_row_col(&image->tables[table], idx, col);
}

// Non-zero means out of bounds, the reverse of the checked decoders, where 0 is failure.
// `token_index` counts from 1, so 0 is not accepted by the first test and the last valid value
// equals the row count.
int vexa_metadata_table_bounds_check_slow(VexaImage* image, int table_index, int token_index) {
  if (token_index >= 1 && (uint32_t)token_index <= vexa_table_info_get_rows(&image->tables[table_index]))
    return 0;
  // A row beyond the image's own table may have been added by an update, so the update code
  // decides in that case.
  if (image->has_updates)
    return vexa_metadata_update_table_bounds_check(image, table_index, token_index);
  return 1;
}

uint32_t vexa_image_get_table_rows(const VexaImage* image, int table_id) {
  if (table_id < 0 || table_id >= VEXA_TABLE_NUM)
    return 0;
  return vexa_table_info_get_rows(&image->tables[table_id]);
}

const VexaTableInfo* vexa_image_get_table_info(const VexaImage* image, int table_id) {
  if (table_id < 0 || table_id >= VEXA_TABLE_NUM)
    return nullptr;
  return &image->tables[table_id];
}

// ---------------------------------------------------------------------------
// Heaps

namespace {

// Indexed by VexaHeapKind, so the order here must follow that enum. Pointers to members let
// heap_lookup apply the same choice to the image and to a delta image.
constexpr VexaStreamHeader VexaImage::*kHeapOf[] = {&VexaImage::heap_strings, &VexaImage::heap_us,
                                                   &VexaImage::heap_blob, &VexaImage::heap_guid};

// The address of `index` in one of the image's heaps or, for an image with
// hot-reload updates, in the delta image that holds it; null when none does.
const char* heap_lookup(VexaImage* meta, VexaHeapKind kind, uint32_t index) {
  const VexaStreamHeader& heap = meta->*kHeapOf[kind];
  if (index < heap.size)
    return heap.data + index;
  // Reached when the index lies past the image's own heap. The lookup yields both the delta image
  // and the index within that image's heap, so `dindex`, and not `index`, is added to the delta's
  // data.
  if (meta->has_updates) {
    VexaImage* dmeta = nullptr;
    uint32_t dindex = 0;
    if (vexa_metadata_update_delta_heap_lookup(meta, kind, index, &dmeta, &dindex))
      return (dmeta->*kHeapOf[kind]).data + dindex;
  }
  return nullptr;
}

}  // namespace

const char* vexa_metadata_string_heap(VexaImage* meta, uint32_t index) {
  if (const char* entry = heap_lookup(meta, VEXA_HEAP_STRINGS, index))
    return entry;
  vexaeg_g_error("string heap index %u out of bounds %u: %s", index, meta->heap_strings.size, meta->name);
  return nullptr;
}

// Leaves `error` set when the result is null; the message says whether delta images were searched
// too.
const char* vexa_metadata_string_heap_checked(VexaImage* meta, uint32_t index, VexaError* error) {
  if (const char* entry = heap_lookup(meta, VEXA_HEAP_STRINGS, index))
    return entry;
  if (meta->has_updates)
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "string heap index %ud out bounds %u: %s, also checked delta images",
                         index, meta->heap_strings.size, meta->name);
  else
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "string heap index %ud out bounds %u: %s", index,
                         meta->heap_strings.size, meta->name);
  return nullptr;
}

// The result points at the entry's compressed length prefix, not at its characters.
// vexa_metadata_user_string_bounded instead returns the data after the prefix.
const char* vexa_metadata_user_string(VexaImage* meta, uint32_t index) {
  if (const char* entry = heap_lookup(meta, VEXA_HEAP_US, index))
    return entry;
  vexaeg_g_error("user string heap index %u out of bounds %u: %s", index, meta->heap_us.size, meta->name);
  return nullptr;
}

const char* vexa_metadata_blob_heap(VexaImage* meta, uint32_t index) {
  if (const char* entry = heap_lookup(meta, VEXA_HEAP_BLOB, index))
    return entry;
  vexaeg_g_error("blob heap index %u out of bounds %u: %s", index, meta->heap_blob.size, meta->name);
  return nullptr;
}

// Index 0 in an image without a blob heap means "no blob" and gives null quietly. In a non-empty
// heap index 0 is an ordinary entry, and other failures are reported by vexa_metadata_blob_heap.
const char* vexa_metadata_blob_heap_null_ok(VexaImage* meta, uint32_t index) {
  if (index == 0 && meta->heap_blob.size == 0)
    return nullptr;
  return vexa_metadata_blob_heap(meta, index);
}

const char* vexa_metadata_blob_heap_checked(VexaImage* meta, uint32_t index, VexaError* error) {
  // This null comes without an error being set, so a caller must look at `error` and not at the
  // pointer to tell an absent blob from a bad index.
  if (index == 0 && meta->heap_blob.size == 0)
    return nullptr;
  if (const char* entry = heap_lookup(meta, VEXA_HEAP_BLOB, index))
    return entry;
  if (meta->has_updates)
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE,
                         "Could not find token=0x%08x in blob heap of assembly=%s and its delta images", index,
                         meta->name);
  else
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "blob heap index %u out of bounds %u: %s", index,
                         meta->heap_blob.size, meta->name);
  return nullptr;
}

// Finds an entry, decodes its length prefix and returns the data behind it, or null if the prefix
// or the data would run past the heap. It looks in the given heap alone, without delta images.
// `length` may be null and is written on success only.
static const char* heap_entry_bounded(const VexaStreamHeader* heap, uint32_t index, uint32_t* length) {
  if (!heap->data || index >= heap->size)
    return nullptr;
  const char* end = heap->data + heap->size;
  uint32_t len = 0;
  const char* data = nullptr;
  if (!vexa_metadata_decode_value_bounded(heap->data + index, end, &len, &data))
    return nullptr;
  // Compares the length with the bytes left instead of computing `data + len`, which could go
  // beyond the heap for a large length. With 10 bytes left, a length of 10 is accepted and 11 is
  // not.
  if ((uint64_t)(end - data) < len)
    return nullptr;
  if (length)
    *length = len;
  return data;
}

const char* vexa_metadata_blob_heap_bounded(VexaImage* meta, uint32_t index, uint32_t* length) {
  return heap_entry_bounded(&meta->heap_blob, index, length);
}

const char* vexa_metadata_user_string_bounded(VexaImage* meta, uint32_t index, uint32_t* length) {
  return heap_entry_bounded(&meta->heap_us, index, length);
}

static const char zero_guid[16] = {0};

const char* vexa_metadata_guid_heap(VexaImage* meta, uint32_t index) {
  // Entry i occupies bytes 16(i-1) .. 16i-1, so the whole entry must fit:
  // 16·i ≤ size (a partial last GUID is not an entry).
  if (index == 0 || (uint64_t)index * 16 > meta->heap_guid.size) {
    vexaeg_g_critical("%s:%d: assertion '%s' failed\n", __FILE__, __LINE__, "index < meta->heap_guid.size");
    // Callers get 16 readable bytes even for a bad index, so the result is never null on this
    // path.
    return zero_guid;
  }
  // Entries count from 1: index 3 starts at byte 32 and needs a heap of at least 48 bytes.
  return meta->heap_guid.data + (size_t)(index - 1) * 16;
}

// ---------------------------------------------------------------------------
// Compressed integers (ECMA-335 II.23.2)

uint32_t vexa_metadata_decode_value(const char* _ptr, const char** rptr) {
  // Plain char may be signed, which would spoil the shifts and widenings below for bytes from 0x80
  // up.
  const uint8_t* ptr = (const uint8_t*)_ptr;
  uint8_t b = ptr[0];
  uint32_t len;
  // The top bits of the first byte give the form: 0 for one byte with 7 bits of value, 10 for two
  // bytes with 14 bits, and otherwise four bytes with 29 bits. Nothing checks that the later bytes
  // exist, so the caller must know that they do or use vexa_metadata_decode_value_bounded.
  if ((b & 0x80) == 0) {
    len = b;
    ++ptr;
  } else if ((b & 0x40) == 0) {
    // Bytes after the first come most significant first, unlike table cells: 0x81 0x2C is (1 << 8)
    // | 0x2C = 300.
    len = ((uint32_t)(b & 0x3f) << 8) | ptr[1];
    ptr += 2;
  } else {
    // 0xC0 0x00 0x40 0x00 gives 0x4000 = 16384, the smallest value that needs this form.
    len = ((uint32_t)(b & 0x1f) << 24) | ((uint32_t)ptr[1] << 16) | ((uint32_t)ptr[2] << 8) | ptr[3];
    ptr += 4;
  }
  if (rptr)
    *rptr = (const char*)ptr;
  return len;
}

uint32_t vexa_metadata_decode_blob_size(const char* xptr, const char** rptr) {
  return vexa_metadata_decode_value(xptr, rptr);
}

// Signed values are rotated left by one with the sign in bit 0 and stored in
// the smallest form; the sign extension goes by the number of bytes read
// (7, 14 or 29 significant bits), so 0x80 0x01 is -8192 as in ECMA-335's own
// examples.
static int32_t rotate_signed(uint32_t u, int nbytes) {
  // Bit 0 clear means a non-negative value, so undoing the rotation is a plain shift: 0x06 is 3.
  if ((u & 1) == 0)
    return (int32_t)(u >> 1);
  // Subtracting half of the form's range restores the sign. The single byte 0x7B is 123, which
  // gives 61 - 64 = -3. The length matters because the same `u` of 1 means -64 when read from one
  // byte and -8192 when read from two.
  switch (nbytes) {
  case 1: return (int32_t)(u >> 1) - 0x40;
  case 2: return (int32_t)(u >> 1) - 0x2000;
  default: return (int32_t)(u >> 1) - 0x10000000;
  }
}

// Number of bytes a compressed integer occupies, judged from its first byte. It must test the same
// bits as vexa_metadata_decode_value, since the bounded decoders rely on it to know how far that
// function will read.
static int compressed_length(uint8_t b) {
  if ((b & 0x80) == 0)
    return 1;
  if ((b & 0x40) == 0)
    return 2;
  return 4;
}

int32_t vexa_metadata_decode_signed_value(const char* ptr, const char** rptr) {
  // The length has to come from the first byte, as the decoded value no longer shows which form it
  // was stored in.
  int nbytes = compressed_length((uint8_t)ptr[0]);
  uint32_t u = vexa_metadata_decode_value(ptr, rptr);
  return rotate_signed(u, nbytes);
}

// Returns 1 on success. On failure it returns 0 and writes neither `value` nor `rptr`, so a
// caller's position does not move.
int vexa_metadata_decode_value_bounded(const char* ptr, const char* end, uint32_t* value, const char** rptr) {
  if (!ptr || ptr >= end)
    return 0;
  int n = compressed_length((uint8_t)ptr[0]);
  // The first byte is known to be readable at this point, and this makes sure of the rest before
  // the unchecked decoder runs: 0x81 as the last byte before `end` is refused.
  if (end - ptr < n)
    return 0;
  *value = vexa_metadata_decode_value(ptr, rptr);
  return 1;
}

int vexa_metadata_decode_signed_value_bounded(const char* ptr, const char* end, int32_t* value, const char** rptr) {
  uint32_t u = 0;
  // Decodes into a local first, so `value` keeps its old content when the input is cut short.
  if (!vexa_metadata_decode_value_bounded(ptr, end, &u, rptr))
    return 0;
  *value = rotate_signed(u, compressed_length((uint8_t)ptr[0]));
  return 1;
}

// Writes the shortest form that vexa_metadata_decode_value reads back: 127 takes one byte, 128 two
// and 16384 four. `buf` must have room for up to 4 bytes, no terminator is added, and `endbuf`,
// when given, receives the position after the last byte written.
void vexa_metadata_encode_value(uint32_t value, char* buf, char** endbuf) {
  char* p = buf;
  if (value < 0x80) {
    *p++ = (char)value;
  } else if (value < 0x4000) {
    // The value is below 0x4000, so its high part fits in the 6 bits under the 10 marker: 300
    // becomes 0x81 0x2C.
    p[0] = (char)(0x80 | (value >> 8));
    p[1] = (char)(value & 0xff);
    p += 2;
  } else {
    // Five bits remain beside the marker, 29 in all. Values must therefore be below 0x20000000;
    // the mask drops anything above that.
    p[0] = (char)(((value >> 24) & 0x1f) | 0xc0);
    p[1] = (char)((value >> 16) & 0xff);
    p[2] = (char)((value >> 8) & 0xff);
    p[3] = (char)(value & 0xff);
    p += 4;
  }
  if (endbuf)
    *endbuf = p;
}

// Turns a TypeDefOrRef coded index into a token: the low 2 bits select the table, in the order of
// coded_tdor, and the rest is the row number. 0x09 has tag 1 and row 2, which gives 0x01000002, a
// TypeRef.
uint32_t vexa_metadata_token_from_dor(uint32_t dor_index) {
  uint32_t table = dor_index & 0x03;
  uint32_t idx = dor_index >> 2;
  switch (table) {
  case 0: return 0x02000000 | idx;
  case 1: return 0x01000000 | idx;
  case 2: return 0x1B000000 | idx;
  // Tag 3 has no table. A zero row with a valid tag does not end up here: input 0 gives
  // 0x02000000, so a caller looking for a null reference has to test the row part.
  default: return 0;
  }
}
