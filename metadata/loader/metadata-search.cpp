// Searches of the sorted metadata tables.
//
// ClassLayout, Constant, CustomAttribute, FieldLayout, FieldMarshal, FieldRVA,
// GenericParam, GenericParamConstraint, ImplMap, InterfaceImpl, MethodImpl,
// MethodSemantics and NestedClass are sorted on one key column; EventMap and
// PropertyMap on their parent. A binary search over the raw rows finds some
// row whose key matches; where several rows may share the key the callers
// walk back to the first and forward past the last. The TypeDef table owns
// runs of Field and MethodDef rows through its list columns, searched with
// the typedef comparator. Searches read immutable table data and take no
// lock; results allocated in the image pool go through the image lock.
#include "metadata/loader/metadata-search.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/image/image.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/image/metadata-update.h"
#include "metadata/loader/type-system.h"
#include "utils/small-utils.h"

namespace {

const VexaTableInfo* table_of(VexaImage* image, int table) { return &image->tables[table]; }
uint32_t rows_of(VexaImage* image, int table) { return vexa_table_info_get_rows(table_of(image, table)); }
// Rows here are 0-based, while row numbers stored inside metadata tables are 1-based and use 0 for
// none, so callers convert between the two.
uint32_t cell(VexaImage* image, int table, uint32_t row0, uint32_t col) {
  return vexa_metadata_decode_row_col(table_of(image, table), (int)row0, col);
}

// The comparator gets the locator as its first argument and a pointer into the raw rows as its
// second. The matching row number comes back through loc->result, so a comparator must set that
// before it returns 0. An empty table or a miss gives -1.
int32_t search_with(VexaImage* image, int table, VexaTableLocator* loc, int (*cmp)(const void*, const void*)) {
  const VexaTableInfo* t = table_of(image, table);
  uint32_t rows = vexa_table_info_get_rows(t);
  if (!rows || !t->base) return -1;
  loc->t = t;
  if (!vexa_binary_search(loc, t->base, rows, vexa_table_info_get_row_size(t), cmp)) return -1;
  return (int32_t)loc->result;
}

// The number of the pointer-table row whose value is `row`, for images with
// uncompressed tables; `row` itself when there is none.
uint32_t translate_through_ptr(VexaImage* image, int ptr_table, uint32_t row) {
  // Only uncompressed tables use the pointer tables as an indirection, so otherwise the row number
  // already is the one that lists refer to.
  if (!image->uncompressed_tables) return row;
  uint32_t n = rows_of(image, ptr_table);
  // The pointer table is not ordered by value, hence the linear scan. With values 3, 1, 2, row 1
  // translates to 2.
  for (uint32_t i = 0; i < n; i++)
    if (cell(image, ptr_table, i, 0) == row) return i + 1;
  return row;
}

// [first, end) of the rows whose column equals key around a matching row.
void run_around(VexaImage* image, int table, uint32_t col, uint32_t key, uint32_t found, uint32_t* first,
                uint32_t* end) {
  // Requires that `found` is itself a matching row, so the range is never empty. Keys 2, 5, 5, 5,
  // 9 with found = 2 give first = 1 and end = 4. Testing a > 0 first keeps a - 1 from wrapping.
  uint32_t rows = rows_of(image, table);
  uint32_t a = found, b = found + 1;
  while (a > 0 && cell(image, table, a - 1, col) == key) a--;
  while (b < rows && cell(image, table, b, col) == key) b++;
  *first = a;
  *end = b;
}

// Gives the 1-based TypeDef row whose list contains the member, or 0 for none. The mask lets
// callers pass either a token or a plain row number.
uint32_t owner_from_list(VexaImage* meta, uint32_t index, int ptr_table, int table, int list_col) {
  if (!rows_of(meta, VEXA_TABLE_TYPEDEF)) return 0;
  uint32_t row = translate_through_ptr(meta, ptr_table, index & 0xFFFFFF);
  if (row > rows_of(meta, table)) return 0;  // only a hot-reload delta could own it; none is ever applied
  VexaTableLocator loc{row, (uint32_t)list_col, nullptr, 0};
  int32_t r = search_with(meta, VEXA_TABLE_TYPEDEF, &loc, vexa_typedef_locator);
  return r < 0 ? 0 : (uint32_t)r + 1;
}

// Takes a 0-based TypeDef row and returns a 0-based half-open range into the list table. A type
// without a map row yields start and end both 0, so a caller's loop simply does not run.
uint32_t map_range(VexaImage* meta, int map_table, int list_table, uint32_t index, uint32_t* end_idx) {
  *end_idx = 0;
  int32_t r = vexa_metadata_search_table(meta, map_table, 0, index + 1);
  if (r < 0) return 0;
  uint32_t start = cell(meta, map_table, (uint32_t)r, 1);
  uint32_t list_rows = rows_of(meta, list_table);
  // A run ends where the next map row's run begins. Both are stored 1-based, so starts 4 and 7
  // become start = 3 and end = 6, covering rows 3, 4 and 5. A next start of 0 wraps to a huge
  // value, which the clamp below reduces to the row count.
  uint32_t end = (uint32_t)r + 1 < rows_of(meta, map_table) ? cell(meta, map_table, (uint32_t)r + 1, 1) - 1
                                                              : list_rows;
  if (start == 0) return 0;
  start -= 1;
  if (end > list_rows) end = list_rows;
  // Lists that run backwards or start past the table collapse to an empty range, so end - start
  // cannot underflow.
  if (end < start) end = start;
  *end_idx = end;
  return start;
}

// Finds the accessor rows of one event (tag 0) or property (tag 1), given its 0-based row. The
// result is a 0-based half-open range, empty with both ends 0 on a miss.
uint32_t semantics_range(VexaImage* meta, uint32_t index, int tag, int ptr_table, uint32_t* end_idx) {
  *end_idx = 0;
  uint32_t row = translate_through_ptr(meta, ptr_table, index + 1);
  // The association column keeps the tag in its low bit: the property at index 4 is row 5, so the
  // key is 11.
  uint32_t key = (row << 1) | (uint32_t)tag;
  int32_t r = vexa_metadata_search_table(meta, VEXA_TABLE_METHODSEMANTICS, 2, key);
  if (r < 0) return 0;
  uint32_t first, end;
  run_around(meta, VEXA_TABLE_METHODSEMANTICS, 2, key, (uint32_t)r, &first, &end);
  *end_idx = end;
  return first;
}

// A TypeDefOrRef value as a token; 0 for the malformed tag 3.
uint32_t tdor_token(uint32_t coded) {
  if ((coded & 3) == 3) return 0;
  return vexa_metadata_token_from_dor(coded);
}

}  // namespace

extern "C" {

// The row number is recovered from the byte offset of b because column decoding works by row
// number. The const is cast away from the key because a match is recorded in it.
int vexa_table_locator(const void* a, const void* b) {
  auto* loc = static_cast<VexaTableLocator*>(const_cast<void*>(a));
  auto* t = static_cast<const VexaTableInfo*>(loc->t);
  uint32_t row = (uint32_t)((static_cast<const char*>(b) - t->base) / vexa_table_info_get_row_size(t));
  uint32_t v = vexa_metadata_decode_row_col(t, (int)row, loc->col_idx);
  if (loc->idx == v) {
    loc->result = row;
    return 0;
  }
  // The values are compared rather than subtracted, since an unsigned difference may not fit the
  // sign of an int.
  return loc->idx < v ? -1 : 1;
}

// Matches the row whose run [start, next start) contains the index, rather than one whose column
// equals it.
int vexa_typedef_locator(const void* a, const void* b) {
  auto* loc = static_cast<VexaTableLocator*>(const_cast<void*>(a));
  auto* t = static_cast<const VexaTableInfo*>(loc->t);
  uint32_t row = (uint32_t)((static_cast<const char*>(b) - t->base) / vexa_table_info_get_row_size(t));
  uint32_t start = vexa_metadata_decode_row_col(t, (int)row, loc->col_idx);
  if (loc->idx < start) return -1;
  if (row + 1 < vexa_table_info_get_rows(t)) {
    uint32_t next = vexa_metadata_decode_row_col(t, (int)row + 1, loc->col_idx);
    // A type with an empty run shares its start with the following row, so the search must move
    // right past it. With starts 1, 4, 4, 6 and index 4, the second row is skipped and the third
    // matches.
    if (loc->idx >= next || start == next) return 1;
  }
  // The last row has no successor and so claims everything from its start on; owner_from_list has
  // already rejected indexes beyond the member table.
  loc->result = row;
  return 0;
}

// The key must have the exact form stored in the column: a plain 1-based row, or a shifted and
// tagged value for coded columns. With duplicate keys the row returned need not be the first.
int32_t vexa_metadata_search_table(VexaImage* image, int table, uint32_t col, uint32_t key) {
  VexaTableLocator loc{key, col, nullptr, 0};
  return search_with(image, table, &loc, vexa_table_locator);
}

uint32_t vexa_metadata_typedef_from_field(VexaImage* meta, uint32_t index) {
  return owner_from_list(meta, index, VEXA_TABLE_FIELD_POINTER, VEXA_TABLE_FIELD, VEXA_TYPEDEF_FIELD_LIST);
}

uint32_t vexa_metadata_typedef_from_method(VexaImage* meta, uint32_t index) {
  return owner_from_list(meta, index, VEXA_TABLE_METHOD_POINTER, VEXA_TABLE_METHOD, VEXA_TYPEDEF_METHOD_LIST);
}

// The index must be a plain 1-based TypeDef row, because it is compared without masking off a
// token's table byte. Returns 1 with a count of 0 when the type has no interfaces, and 0 with the
// error set on failure. A heap result belongs to the caller; otherwise the array lives in the
// image pool.
int vexa_metadata_interfaces_from_typedef_full(VexaImage* meta, uint32_t index, VexaClass*** interfaces,
                                               uint32_t* count, int heap_alloc_result, VexaGenericContext* context,
                                               VexaError* error) {
  error_init(error);
  *interfaces = nullptr;
  *count = 0;
  int32_t r = vexa_metadata_search_table(meta, VEXA_TABLE_INTERFACEIMPL, 0, index);
  if (r < 0) return 1;
  uint32_t first, end;
  run_around(meta, VEXA_TABLE_INTERFACEIMPL, 0, index, (uint32_t)r, &first, &end);
  uint32_t n = end - first;
  VexaClass** result = heap_alloc_result ? static_cast<VexaClass**>(vexaeg_malloc0(sizeof(VexaClass*) * n))
                                         : static_cast<VexaClass**>(vexa_image_alloc0(meta, sizeof(VexaClass*) * n));
  for (uint32_t i = 0; i < n; i++) {
    uint32_t token = tdor_token(cell(meta, VEXA_TABLE_INTERFACEIMPL, first + i, 1));
    VexaClass* iface = token ? vexa_class_get_and_inflate_typespec_checked(meta, token, context, error) : nullptr;
    if (!iface) {
      // A malformed coded value never reaches the class loader, so no error has been set for it
      // yet; an error from the loader itself is kept.
      if (is_ok(error)) vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid interface in InterfaceImpl row %u", first + i + 1);
      // Only the heap array can be released singly; a pool array stays with the image. The outputs
      // are still null and 0 here, so no partial list escapes.
      if (heap_alloc_result) vexaeg_g_free(result);
      return 0;
    }
    result[i] = iface;
  }
  *interfaces = result;
  *count = n;
  return 1;
}

uint32_t vexa_metadata_nested_in_typedef(VexaImage* meta, uint32_t index) {
  int32_t r = vexa_metadata_search_table(meta, VEXA_TABLE_NESTEDCLASS, 0, index & 0xFFFFFF);
  if (r < 0) return 0;
  // The column holds the enclosing type's bare row number, which is turned into a TypeDef token.
  return 0x02000000u | cell(meta, VEXA_TABLE_NESTEDCLASS, (uint32_t)r, 1);
}

// The table is sorted on the nested type, not on the enclosing one, so this lookup has to scan.
// The start index is 1-based and inclusive: pass the previous result plus 1 to continue, while 0
// and 1 both start at the first row.
uint32_t vexa_metadata_nesting_typedef(VexaImage* meta, uint32_t index, uint32_t start_index) {
  uint32_t rows = rows_of(meta, VEXA_TABLE_NESTEDCLASS);
  uint32_t row = index & 0xFFFFFF;
  for (uint32_t i = start_index ? start_index - 1 : 0; i < rows; i++)
    if (cell(meta, VEXA_TABLE_NESTEDCLASS, i, 1) == row) return i + 1;
  return 0;
}

// Either output may be null, and both are left untouched when the type has no layout row, so
// callers must initialise them or test the result.
uint32_t vexa_metadata_packing_from_typedef(VexaImage* meta, uint32_t index, uint32_t* packing, uint32_t* size) {
  int32_t r = vexa_metadata_search_table(meta, VEXA_TABLE_CLASSLAYOUT, 2, index & 0xFFFFFF);
  if (r < 0) return 0;
  if (packing) *packing = cell(meta, VEXA_TABLE_CLASSLAYOUT, (uint32_t)r, 0);
  if (size) *size = cell(meta, VEXA_TABLE_CLASSLAYOUT, (uint32_t)r, 1);
  return (uint32_t)r + 1;
}

// The index is the coded parent value as stored, not a token. The result is the first matching
// row, 1-based, from which a caller can walk forward while the parent stays the same.
uint32_t vexa_metadata_custom_attrs_from_index(VexaImage* image, uint32_t index) {
  int32_t r = vexa_metadata_search_table(image, VEXA_TABLE_CUSTOMATTRIBUTE, 0, index);
  if (r < 0) return 0;
  uint32_t first, end;
  run_around(image, VEXA_TABLE_CUSTOMATTRIBUTE, 0, index, (uint32_t)r, &first, &end);
  return first + 1;
}

uint32_t vexa_metadata_events_from_typedef(VexaImage* meta, uint32_t index, uint32_t* end_idx) {
  return map_range(meta, VEXA_TABLE_EVENTMAP, VEXA_TABLE_EVENT, index, end_idx);
}

uint32_t vexa_metadata_properties_from_typedef(VexaImage* meta, uint32_t index, uint32_t* end_idx) {
  return map_range(meta, VEXA_TABLE_PROPERTYMAP, VEXA_TABLE_PROPERTY, index, end_idx);
}

uint32_t vexa_metadata_methods_from_event(VexaImage* meta, uint32_t index, uint32_t* end_idx) {
  return semantics_range(meta, index, 0, VEXA_TABLE_EVENT_POINTER, end_idx);
}

uint32_t vexa_metadata_methods_from_property(VexaImage* meta, uint32_t index, uint32_t* end_idx) {
  return semantics_range(meta, index, 1, VEXA_TABLE_PROPERTY_POINTER, end_idx);
}

uint32_t vexa_metadata_implmap_from_method(VexaImage* meta, uint32_t method_idx) {
  // The method index is 0-based, and the low bit 1 marks a MethodDef in this coded column: index 4
  // gives key 11.
  int32_t r = vexa_metadata_search_table(meta, VEXA_TABLE_IMPLMAP, 1, ((method_idx + 1) << 1) | 1);
  return r < 0 ? 0 : (uint32_t)r + 1;
}

// Fills a heap array of declaration and body pairs that the caller must free. The count is in
// pairs, so the array holds twice as many pointers. A type without overrides leaves null and 0
// with no error.
void vexa_class_get_overrides_full(VexaImage* image, uint32_t type_token, VexaMethod*** overrides,
                                   int32_t* num_overrides, VexaGenericContext* generic_context, VexaError* error) {
  error_init(error);
  *overrides = nullptr;
  *num_overrides = 0;
  uint32_t key = type_token & 0xFFFFFF;
  int32_t r = vexa_metadata_search_table(image, VEXA_TABLE_METHODIMPL, 0, key);
  if (r < 0) return;
  uint32_t first, end;
  run_around(image, VEXA_TABLE_METHODIMPL, 0, key, (uint32_t)r, &first, &end);
  uint32_t n = end - first;
  auto** result = static_cast<VexaMethod**>(vexaeg_malloc0(sizeof(VexaMethod*) * n * 2));
  for (uint32_t i = 0; i < n; i++) {
    // Column 2 is the declaration, column 1 the body.
    for (int k = 0; k < 2; k++) {
      uint32_t coded = cell(image, VEXA_TABLE_METHODIMPL, first + i, k == 0 ? 2 : 1);
      // The low bit selects the table, MemberRef if set and MethodDef if clear: 0x0B becomes
      // 0x0A000005 and 0x0A becomes 0x06000005.
      uint32_t token = ((coded & 1) ? 0x0A000000u : 0x06000000u) | (coded >> 1);
      VexaMethod* m = vexa_get_method_checked(image, token, nullptr, generic_context, error);
      if (!m) {
        if (is_ok(error)) vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Could not load override method 0x%08x", token);
        vexaeg_g_free(result);
        return;
      }
      result[i * 2 + k] = m;
    }
  }
  *overrides = result;
  *num_overrides = (int32_t)n;
}

// Returns the 1-based row of the owner's first generic parameter, or 0 if it is not generic. The
// token must name a TypeDef or a MethodDef, the two kinds that the owner column can encode:
// 0x02000003 becomes 6 and 0x06000003 becomes 7.
uint32_t vexa_metadata_get_generic_param_row(VexaImage* image, uint32_t token, uint32_t* owner) {
  uint32_t table = token >> 24;
  uint32_t value;
  if (table == VEXA_TABLE_TYPEDEF) value = (token & 0xFFFFFF) << 1;
  else if (table == VEXA_TABLE_METHOD) value = ((token & 0xFFFFFF) << 1) | 1;
  else vexaeg_g_error("wrong token %x to get_generic_param_row", token);
  // Written before the search, so the caller gets the coded owner even when there are no
  // parameters.
  if (owner) *owner = value;
  int32_t r = vexa_metadata_search_table(image, VEXA_TABLE_GENERICPARAM, 2, value);
  if (r < 0) return 0;
  uint32_t first, end;
  run_around(image, VEXA_TABLE_GENERICPARAM, 2, value, (uint32_t)r, &first, &end);
  return first + 1;
}

int vexa_metadata_has_generic_params(VexaImage* image, uint32_t token) {
  uint32_t owner;
  return vexa_metadata_get_generic_param_row(image, token, &owner) != 0;
}

// Builds the container in the image pool, so it must not be freed singly, and returns null for a
// non-generic owner. Constraints are left unset; they are loaded separately because resolving them
// needs this container's context.
VexaGenericContainer* vexa_metadata_load_generic_params(VexaImage* image, uint32_t token,
                                                        VexaGenericContainer* parent_container, void* real_owner) {
  uint32_t owner;
  uint32_t first = vexa_metadata_get_generic_param_row(image, token, &owner);
  if (!first) return nullptr;
  uint32_t rows = rows_of(image, VEXA_TABLE_GENERICPARAM);
  uint32_t n = 0;
  while (first - 1 + n < rows && cell(image, VEXA_TABLE_GENERICPARAM, first - 1 + n, 2) == owner) n++;
  if (n > 0xFFFF) n = 0xFFFF;  // parameter numbers are 16 bits wide
  auto* container = static_cast<VexaGenericContainer*>(vexa_image_alloc0(image, sizeof(VexaGenericContainer)));
  if (real_owner) container->owner.any = real_owner;
  else {
    // Without a real owner the field records the image instead, and is_anonymous tells readers
    // which of the two it holds.
    container->owner.image = image;
    container->is_anonymous = 1;
  }
  container->type_argc = n;
  container->is_method = (token >> 24) == VEXA_TABLE_METHOD;
  container->parent = parent_container;
  container->type_params = static_cast<VexaGenericParam*>(vexa_image_alloc0(image, sizeof(VexaGenericParam) * n));
  for (uint32_t i = 0; i < n; i++) {
    uint32_t row0 = first - 1 + i;
    VexaGenericParam* p = &container->type_params[i];
    uint32_t number = cell(image, VEXA_TABLE_GENERICPARAM, row0, 0);
    p->owner = container;
    p->num = (uint16_t)number;
    p->flags = (uint16_t)cell(image, VEXA_TABLE_GENERICPARAM, row0, 1);
    p->name = vexa_metadata_string_heap(image, cell(image, VEXA_TABLE_GENERICPARAM, row0, 3));
    p->token = 0x2A000000u | (row0 + 1);
    // The stored number is kept even when it differs from the array position, so num and the index
    // into type_params agree only for a well-formed table.
    if (number != i)
      vexaeg_g_warning("GenericParam table unsorted or hole in generic param sequence: token %d", (int)(row0 + 1));
  }
  if (container->is_method) {
    // A generic method also sees its type's parameters, so the parent container must have its
    // context filled in before this call.
    container->context.class_inst = parent_container ? parent_container->context.class_inst : nullptr;
    container->context.method_inst = vexa_get_shared_generic_inst(container);
  } else {
    container->context.class_inst = vexa_get_shared_generic_inst(container);
  }
  return container;
}

// The container must be the one loaded for the same token, since its parameter count decides how
// many rows from the first are visited. Returns 1 when there is nothing to load and 0 with the
// error set on failure; parameters handled before the failure keep their constraints.
int vexa_metadata_load_generic_param_constraints_checked(VexaImage* image, uint32_t token,
                                                         VexaGenericContainer* container, VexaError* error) {
  error_init(error);
  uint32_t owner;
  uint32_t first = vexa_metadata_get_generic_param_row(image, token, &owner);
  if (!first) return 1;
  for (uint32_t i = 0; i < container->type_argc; i++) {
    uint32_t param_row = first + i;
    int32_t r = vexa_metadata_search_table(image, VEXA_TABLE_GENERICPARAMCONSTRAINT, 0, param_row);
    if (r < 0) continue;
    uint32_t a, b;
    run_around(image, VEXA_TABLE_GENERICPARAMCONSTRAINT, 0, param_row, (uint32_t)r, &a, &b);
    // The extra zeroed slot ends the list with a null, as no count is stored: two constraints take
    // three slots.
    auto** classes = static_cast<VexaClass**>(vexa_image_alloc0(image, sizeof(VexaClass*) * (b - a + 1)));
    for (uint32_t k = a; k < b; k++) {
      uint32_t ctoken = tdor_token(cell(image, VEXA_TABLE_GENERICPARAMCONSTRAINT, k, 1));
      // Passing the container's own context lets a constraint mention the parameters being
      // declared.
      VexaClass* c = ctoken ? vexa_class_get_and_inflate_typespec_checked(image, ctoken, &container->context, error)
                            : nullptr;
      if (!c) {
        if (is_ok(error)) vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid generic parameter constraint row %u", k + 1);
        return 0;
      }
      classes[k - a] = c;
    }
    container->type_params[i].constraints = classes;
  }
  return 1;
}
}
