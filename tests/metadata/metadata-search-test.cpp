// Metadata searches against linear scans over generated sorted tables: owners
// of fields and methods (empty types included), InterfaceImpl, CustomAttribute,
// GenericParam, ClassLayout, NestedClass, ImplMap, MethodImpl, MethodSemantics,
// Constant and the event and property maps; then the loaded generic
// containers and their constraints.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "metadata/image/image.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/loader/method-body.h"
#include "metadata/types/method.h"
#include "signature-fixture.h"
#include "utils/string-join.h"

namespace {

using namespace imagewriter;

struct Generated {
  VexaImage* image;
};

// A linear congruential generator whose state the caller owns. Unsigned overflow wraps by
// definition, so a fixed seed gives the same tables on each run. The shift drops the low 8 bits,
// which repeat with short periods and would make a poor modulo source.
uint32_t next(uint32_t& s) {
  s = s * 1103515245u + 12345u;
  return s >> 8;
}

// A module with 40 types, some without fields or methods, and rows in every
// sorted table the searches read (several rows per key in the multi-row ones).
// The type system loads the classes the searches name: a few non-generic
// types are interfaces, the others classes that implement them.
Generated& generated() {
  // The image is built on first use and then shared by the tests for the life of the process. A
  // test must not close or change it.
  static Generated* g = [] {
    sig_test::env();  // suspend policy and metadata set up
    ModuleBuilder mb("Search.dll");
    AssemblyRow a;
    a.name = "Search";
    mb.set_assembly(a);
    AssemblyRefRow corlib;
    corlib.name = "System.Private.CoreLib";
    uint32_t object = mb.intern_type_ref({mb.add_assembly_ref(corlib), "Object", "System"});
    // This picks 1, 2, 4, 5 and 7. Multiples of 3 are left out because the generic parameters
    // below go to exactly those types, and the interfaces have to stay non-generic.
    auto is_interface = [](int t) { return t < 8 && t % 3 != 0; };
    uint32_t s = 7;
    std::vector<uint32_t> types, fields, methods;
    for (int t = 0; t < 40; t++) {
      // An interface has no base type, so its last argument is 0, while the classes extend Object.
      uint32_t tok = is_interface(t) ? mb.add_type_def({0xA0, string_join("T", std::to_string(t)), "Gen", 0})
                                     : mb.add_type_def({0x100000, string_join("T", std::to_string(t)), "Gen", object});
      types.push_back(tok);
      // Types 1, 6, 11 and so on never have fields, and the others get 0 to 3. An empty type has
      // the same FieldList as the type after it, which is the hard case for the owner search.
      int nf = (t % 5 == 1) ? 0 : (int)(next(s) % 4);
      for (int f = 0; f < nf; f++)
        fields.push_back(mb.add_field(tok, {0x0006, string_join("f", std::to_string(f)), Bytes{0x06, 0x08}}));
      // Methods follow a different modulus, so types that lack fields and types that lack methods
      // are mostly not the same ones.
      int nm = (t % 7 == 3) ? 0 : (int)(next(s) % 3);
      for (int m = 0; m < nm; m++)
        methods.push_back(
            mb.add_method(tok, {0, 0x0006, string_join("m", std::to_string(m)), Bytes{0x00, 0x00, 0x01}, -1, 0}));
    }
    uint32_t modref = mb.intern_module_ref("libc");
    for (int i = 0; i < 60; i++) {
      // Implementing classes are drawn from index 8 upwards, so no interface ends up implementing
      // another or itself.
      uint32_t cls = types[8 + next(s) % (types.size() - 8)];
      uint32_t iface = 0;
      // Draws repeat until the index names an interface. The same class and interface may be
      // paired more than once, and each pair stays a row of its own.
      while (!iface) {
        uint32_t t = next(s) % 8;
        if (is_interface((int)t)) iface = types[t];
      }
      mb.add_interface_impl({cls, iface});
    }
    for (int i = 0; i < 80; i++) {
      // Odd rows hang on types and even rows on methods, so the coded parent column mixes two tags
      // and a search that ignored the tag would find wrong rows.
      uint32_t parent = (i % 2) ? types[next(s) % types.size()] : methods[next(s) % methods.size()];
      mb.add_custom_attribute({parent, methods[0], Bytes{1, 0, 0, 0}});
    }
    // Each chosen type gets one to three parameters, numbered from 0, so a search has to return
    // the first row of a group and not just a matching one.
    for (size_t t = 0; t < types.size(); t += 3) {
      int n = 1 + (int)(next(s) % 3);
      for (int k = 0; k < n; k++) mb.add_generic_param({(uint16_t)k, 0, types[t], string_join("P", std::to_string(k))});
    }
    // Method owners share the table with type owners and differ from them only in the low tag bit.
    for (size_t m = 0; m < methods.size(); m += 4) mb.add_generic_param({0, 0, methods[m], "M"});
    // The index t is odd here, so the packing is 2 or 8: t = 5 gives 2 with size 40, and t = 7
    // gives 8 with size 56.
    for (size_t t = 1; t < types.size(); t += 2) mb.add_class_layout({(uint16_t)((t % 4) ? 1u << (t % 4) : 0), (uint32_t)t * 8, types[t]});
    // Twenty types are nested in the first five, four in each, so the rows of one encloser are not
    // adjacent.
    for (size_t t = 10; t < 30; t++) mb.add_nested_class({types[t], types[t % 5]});
    for (size_t m = 0; m < methods.size(); m += 3)
      mb.add_impl_map({0x0100, methods[m], string_join("ext", std::to_string(m)), modref});
    // Class, body and declaration are drawn independently. Classes may repeat or be missing, and
    // the methods need not belong to the class.
    for (int i = 0; i < 30; i++) {
      uint32_t cls = types[next(s) % types.size()];
      mb.add_method_impl({cls, methods[next(s) % methods.size()], methods[next(s) % methods.size()]});
    }
    // Constants go to every second field and layouts to every third, so fields occur with both,
    // with either one and with neither.
    for (size_t f = 0; f < fields.size(); f += 2) mb.add_constant({0x08, fields[f], Bytes{1, 0, 0, 0}});
    for (size_t f = 0; f < fields.size(); f += 3) mb.add_field_layout({(uint32_t)f * 4, fields[f]});
    // Events and properties with accessors.
    for (size_t t = 0; t < types.size(); t += 4) {
      // Ten types get one event and one property each. With two accessors for each of them the
      // semantics table has 40 rows.
      uint32_t ev = mb.add_event(types[t], {0, "E", types[0]});
      uint32_t pr = mb.add_property(types[t], {0, "P", Bytes{0x28, 0x00, 0x08}});
      // The first pass adds the event's add method and the property's getter, the second the
      // remove method and the setter. Events and properties alternate, so the two tags of the
      // association column mix.
      for (int k = 0; k < 2; k++) {
        mb.add_method_semantics({(uint16_t)(k ? 0x10 : 0x08), methods[next(s) % methods.size()], ev});
        mb.add_method_semantics({(uint16_t)(k ? 0x01 : 0x02), methods[next(s) % methods.size()], pr});
      }
    }
    Image img = mb.build({});
    auto* gen = new Generated();
    gen->image = metadata_test::open_assembly(img.bytes, "Search");
    return gen;
  }();
  return *g;
}

// row0 counts from 0, while tokens and the row numbers that scan returns count from 1. That is why
// callers subtract 1 from a scan result before they pass it here.
uint32_t col(VexaImage* im, int table, uint32_t row0, uint32_t c) {
  return vexa_metadata_decode_row_col(&im->tables[table], (int)row0, c);
}
uint32_t rows(VexaImage* im, int table) { return vexa_image_get_table_rows(im, table); }

// First 1-based row whose column equals key, or 0; and the count of such rows.
std::pair<uint32_t, uint32_t> scan(VexaImage* im, int table, uint32_t c, uint32_t key) {
  // The loop visits the whole table and assumes no order, so its answer stays valid as a reference
  // for searches that depend on sorting. A missing key gives {0, 0}.
  uint32_t first = 0, count = 0;
  for (uint32_t r = 0; r < rows(im, table); r++)
    if (col(im, table, r, c) == key) {
      if (!first) first = r + 1;
      count++;
    }
  return {first, count};
}

TEST(MetadataSearch, OwnersOfFieldsAndMethods) {
  VexaImage* im = generated().image;
  uint32_t ntypes = rows(im, VEXA_TABLE_TYPEDEF);
  for (int table : {VEXA_TABLE_FIELD, VEXA_TABLE_METHOD}) {
    int list = table == VEXA_TABLE_FIELD ? VEXA_TYPEDEF_FIELD_LIST : VEXA_TYPEDEF_METHOD_LIST;
    for (uint32_t r = 1; r <= rows(im, table); r++) {
      uint32_t expected = 0;
      for (uint32_t t = 0; t < ntypes; t++) {
        uint32_t start = col(im, VEXA_TABLE_TYPEDEF, t, list);
        // A type's rows end where the next type's list starts, and the last type's end one past
        // the table. For an empty type start equals end, so the test below never holds and the row
        // goes to the type that really has it.
        uint32_t end = t + 1 < ntypes ? col(im, VEXA_TABLE_TYPEDEF, t + 1, list) : rows(im, table) + 1;
        if (r >= start && r < end) expected = t + 1;
      }
      // The field search is given a full token with its table byte, the method search a bare row
      // number.
      uint32_t got = table == VEXA_TABLE_FIELD ? vexa_metadata_typedef_from_field(im, r | 0x04000000)
                                               : vexa_metadata_typedef_from_method(im, r);
      EXPECT_EQ(got, expected) << "table " << table << " row " << r;
    }
  }
}

TEST(MetadataSearch, OwnerSearchWithTheEmptyTypeEdgeCase) {
  // <Module>, A (fields 1-2), B (none), C (fields 3-5): FieldList 1, 1, 3, 3.
  ModuleBuilder mb("Edge.dll");
  uint32_t a = mb.add_type_def({0, "A", "", 0});
  uint32_t b = mb.add_type_def({0, "B", "", 0});
  uint32_t c = mb.add_type_def({0, "C", "", 0});
  (void)b;
  for (int i = 0; i < 2; i++) mb.add_field(a, {0, "a", Bytes{0x06, 0x08}});
  for (int i = 0; i < 3; i++) mb.add_field(c, {0, "c", Bytes{0x06, 0x08}});
  metadata_test::TestContext ctx;
  VexaImageOpenStatus status;
  VexaImage* im = metadata_test::open_bytes(ctx, mb.build({}).bytes, &status);
  ASSERT_NE(im, nullptr);
  // Row 3 is the start of both B and C. B is empty, so the owner is C, which is type 4 because
  // <Module> counts as type 1.
  EXPECT_EQ(vexa_metadata_typedef_from_field(im, 3), 4u);
  EXPECT_EQ(vexa_metadata_typedef_from_field(im, 2), 2u);
  EXPECT_EQ(vexa_metadata_typedef_from_field(im, 5), 4u);
  // There are five fields, so row 6 has no owner and the result is 0.
  EXPECT_EQ(vexa_metadata_typedef_from_field(im, 6), 0u);
  vexa_image_close(im);
}

TEST(MetadataSearch, SortedTablesAgreeWithLinearScans) {
  VexaImage* im = generated().image;
  uint32_t ntypes = rows(im, VEXA_TABLE_TYPEDEF);
  // The row counts are checked first, so that the comparisons below cannot pass merely because a
  // table came out empty.
  ASSERT_EQ(rows(im, VEXA_TABLE_INTERFACEIMPL), 60u);
  ASSERT_EQ(rows(im, VEXA_TABLE_CUSTOMATTRIBUTE), 80u);
  ASSERT_EQ(rows(im, VEXA_TABLE_METHODIMPL), 30u);
  ASSERT_GT(rows(im, VEXA_TABLE_METHODSEMANTICS), 20u);
  // Row 1 is <Module>, so the first generated type is row 2. The loop covers types with no rows in
  // a table as well as types with several.
  for (uint32_t t = 1; t <= ntypes; t++) {
    // InterfaceImpl: all rows of the class, in table order.
    auto [first, count] = scan(im, VEXA_TABLE_INTERFACEIMPL, 0, t);
    VexaClass** ifaces = nullptr;
    // The count starts at 99 so that a call which leaves it unset fails for types without
    // interfaces, where 0 is expected.
    uint32_t n = 99;
    VexaError error;
    error_init(&error);
    ASSERT_TRUE(vexa_metadata_interfaces_from_typedef_full(im, t, &ifaces, &n, 1, nullptr, &error));
    ASSERT_EQ(n, count) << t;
    for (uint32_t i = 0; i < n; i++) {
      // Rows of one class are adjacent in the sorted table, so row i of the group is first - 1 +
      // i. The column holds a coded index, which has to become a token before the class can be
      // loaded for the pointer comparison.
      uint32_t coded = col(im, VEXA_TABLE_INTERFACEIMPL, first - 1 + i, 1);
      VexaError e2;
      EXPECT_EQ(ifaces[i], vexa_class_get_checked(im, vexa_metadata_token_from_dor(coded), &e2));
    }
    // The caller owns the array and frees it, but not the classes it points to.
    vexaeg_g_free(ifaces);

    // CustomAttribute on a TypeDef (HasCustomAttribute tag 3).
    uint32_t hca = (t << 5) | 3;
    EXPECT_EQ(vexa_metadata_custom_attrs_from_index(im, hca), scan(im, VEXA_TABLE_CUSTOMATTRIBUTE, 0, hca).first);

    // GenericParam.
    uint32_t owner = 0;
    // Types have tag 0 in the owner column, so type 2 is stored as 4. The coded owner is written
    // even when the type has no parameters, as the check below shows for every type.
    EXPECT_EQ(vexa_metadata_get_generic_param_row(im, 0x02000000 | t, &owner),
              scan(im, VEXA_TABLE_GENERICPARAM, 2, t << 1).first);
    EXPECT_EQ(owner, t << 1);

    // ClassLayout: the row, and untouched outputs when there is none.
    uint32_t packing = 0xAAAA, size = 0xBBBB;
    uint32_t layout = vexa_metadata_packing_from_typedef(im, 0x02000000 | t, &packing, &size);
    uint32_t expected_layout = scan(im, VEXA_TABLE_CLASSLAYOUT, 2, t).first;
    EXPECT_EQ(layout, expected_layout);
    if (layout) {
      EXPECT_EQ(packing, col(im, VEXA_TABLE_CLASSLAYOUT, layout - 1, 0));
      EXPECT_EQ(size, col(im, VEXA_TABLE_CLASSLAYOUT, layout - 1, 1));
    } else {
      EXPECT_EQ(packing, 0xAAAAu);
      EXPECT_EQ(size, 0xBBBBu);
    }

    // NestedClass: the encloser, and the enumeration of nested types by restart.
    uint32_t nested = scan(im, VEXA_TABLE_NESTEDCLASS, 0, t).first;
    // The encloser comes back as a full TypeDef token, or 0 for a type that is not nested.
    EXPECT_EQ(vexa_metadata_nested_in_typedef(im, 0x02000000 | t),
              nested ? 0x02000000 | col(im, VEXA_TABLE_NESTEDCLASS, nested - 1, 1) : 0u);
    uint32_t found = 0;
    // The table is sorted by the nested type, not by the encloser, so matches are scattered and
    // each call resumes one row after the last hit. For type 2 the hits are rows 1, 6, 11 and 16,
    // and then 0 ends the loop.
    for (uint32_t r = vexa_metadata_nesting_typedef(im, 0x02000000 | t, 1); r;
         r = vexa_metadata_nesting_typedef(im, 0x02000000 | t, r + 1))
      found++;
    EXPECT_EQ(found, scan(im, VEXA_TABLE_NESTEDCLASS, 1, t).second);

    // MethodImpl pairs: declaration then body.
    VexaMethod** pairs = nullptr;
    int32_t npairs = -1;
    vexa_class_get_overrides_full(im, 0x02000000 | t, &pairs, &npairs, nullptr, &error);
    auto [mi_first, mi_count] = scan(im, VEXA_TABLE_METHODIMPL, 0, t);
    ASSERT_EQ((uint32_t)npairs, mi_count);
    for (int32_t i = 0; i < npairs; i++) {
      // Column 2 holds the declaration and column 1 the body, yet the result stores the
      // declaration first: pair i takes the slots 2 * i and 2 * i + 1. The low bit is the tag, 0
      // for a MethodDef, so shifting by 1 leaves the row.
      uint32_t decl = col(im, VEXA_TABLE_METHODIMPL, mi_first - 1 + i, 2);
      uint32_t body = col(im, VEXA_TABLE_METHODIMPL, mi_first - 1 + i, 1);
      EXPECT_EQ(pairs[2 * i]->token, 0x06000000u | (decl >> 1));
      EXPECT_EQ(pairs[2 * i + 1]->token, 0x06000000u | (body >> 1));
    }
    vexaeg_g_free(pairs);

    // Events and properties of the type.
    uint32_t end = 0;
    // Both the type index passed in and the range returned count from 0, and end is exclusive. A
    // type without events gives 0 and 0, so only end tells it apart from a type whose events start
    // at index 0.
    uint32_t ev = vexa_metadata_events_from_typedef(im, t - 1, &end);
    uint32_t map_row = scan(im, VEXA_TABLE_EVENTMAP, 0, t).first;
    if (map_row) {
      EXPECT_EQ(ev, col(im, VEXA_TABLE_EVENTMAP, map_row - 1, 1) - 1);
      EXPECT_GT(end, ev);
    } else {
      EXPECT_EQ(ev, 0u);
      EXPECT_EQ(end, 0u);
    }
  }
  for (uint32_t e = 0; e < rows(im, VEXA_TABLE_EVENT); e++) {
    uint32_t end = 0;
    uint32_t first = vexa_metadata_methods_from_event(im, e, &end);
    // Events have tag 0 and properties tag 1 in this column: event 0 is stored as 2 and property 0
    // as 3. Each of them was given two accessors, so f is never 0 and f - 1 cannot wrap.
    auto [f, c] = scan(im, VEXA_TABLE_METHODSEMANTICS, 2, (e + 1) << 1);
    EXPECT_EQ(first, f - 1);
    EXPECT_EQ(end - first, c);
  }
  for (uint32_t p = 0; p < rows(im, VEXA_TABLE_PROPERTY); p++) {
    uint32_t end = 0;
    uint32_t first = vexa_metadata_methods_from_property(im, p, &end);
    auto [f, c] = scan(im, VEXA_TABLE_METHODSEMANTICS, 2, ((p + 1) << 1) | 1);
    EXPECT_EQ(first, f - 1);
    EXPECT_EQ(end - first, c);
  }
  for (uint32_t m = 0; m < rows(im, VEXA_TABLE_METHOD); m++) {
    // The method index passed in counts from 0, but the row returned counts from 1, with 0 for a
    // method that is not imported. Methods have tag 1 in both key columns of this loop.
    EXPECT_EQ(vexa_metadata_implmap_from_method(im, m), scan(im, VEXA_TABLE_IMPLMAP, 1, ((m + 1) << 1) | 1).first);
    uint32_t owner = 0;
    EXPECT_EQ(vexa_metadata_get_generic_param_row(im, 0x06000000 | (m + 1), &owner),
              scan(im, VEXA_TABLE_GENERICPARAM, 2, ((m + 1) << 1) | 1).first);
  }
  for (uint32_t f = 1; f <= rows(im, VEXA_TABLE_FIELD); f++) {
    // The parent column has a two-bit tag, which is 0 for fields. The last argument below is a row
    // hint: 0 gives none, and a correct hint must lead to the same row as the search.
    uint32_t value = f << 2;
    uint32_t expected = scan(im, VEXA_TABLE_CONSTANT, 2, value).first;
    EXPECT_EQ(vexa_metadata_get_constant_index(im, 0x04000000 | f, 0), expected);
    if (expected) {
      EXPECT_EQ(vexa_metadata_get_constant_index(im, 0x04000000 | f, expected), expected);
    }
    // rva starts at 1 so that the final 0 proves it was written. A field without a layout row
    // reports the offset 0xFFFFFFFF, since 0 is a valid offset.
    uint32_t offset = 0, rva = 1;
    vexa_metadata_field_info(im, f - 1, &offset, &rva, nullptr);
    uint32_t fl = scan(im, VEXA_TABLE_FIELDLAYOUT, 1, f).first;
    EXPECT_EQ(offset, fl ? col(im, VEXA_TABLE_FIELDLAYOUT, fl - 1, 0) : 0xFFFFFFFFu);
    EXPECT_EQ(rva, 0u);
  }
}

TEST(MetadataSearch, ConstantHintsAndBadTokens) {
  VexaImage* im = generated().image;
  uint32_t nconst = rows(im, VEXA_TABLE_CONSTANT);
  // With a single row the hint 1 would be the right answer, and the wrong-hint case below would
  // test nothing.
  ASSERT_GT(nconst, 1u);
  // A hint equal to the row count is not trusted: the search still runs.
  uint32_t last_parent = col(im, VEXA_TABLE_CONSTANT, nconst - 1, 2);
  // Only fields were given constants, so the tag is 0 and the shift yields the field's row.
  uint32_t field = last_parent >> 2;
  EXPECT_EQ(vexa_metadata_get_constant_index(im, 0x04000000 | field, nconst), nconst);
  // A wrong hint is ignored.
  EXPECT_EQ(vexa_metadata_get_constant_index(im, 0x04000000 | field, 1), nconst);
  // A method cannot be the parent of a constant, so its token gives 0.
  EXPECT_EQ(vexa_metadata_get_constant_index(im, 0x06000001, 0), 0u);
}

TEST(MetadataSearch, GenericContainersAndConstraints) {
  VexaImage* im = generated().image;
  uint32_t owner = 0;
  // This is the first generated type, which has one to three parameters. The call also fills owner
  // with the coded key that the scan below needs.
  uint32_t first = vexa_metadata_get_generic_param_row(im, 0x02000002, &owner);
  ASSERT_NE(first, 0u);
  uint32_t count = scan(im, VEXA_TABLE_GENERICPARAM, 2, owner).second;
  VexaError lookup;
  error_init(&lookup);
  VexaClass* klass = vexa_class_get_checked(im, 0x02000002, &lookup);
  VexaGenericContainer* c = vexa_metadata_load_generic_params(im, 0x02000002, nullptr, klass);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->type_argc, count);
  EXPECT_FALSE(c->is_method);
  EXPECT_FALSE(c->is_anonymous);
  EXPECT_EQ(c->owner.klass, klass);
  // The token joins the GenericParam table number 0x2A with the parameter's row, so the first one
  // carries the row found above.
  EXPECT_EQ(c->type_params[0].token, 0x2A000000u | first);
  EXPECT_STREQ(c->type_params[0].name, "P0");
  ASSERT_NE(c->context.class_inst, nullptr);
  EXPECT_EQ(c->context.class_inst->type_argc, count);
  EXPECT_TRUE(c->context.class_inst->is_open);
  // The container's own context uses its parameters as arguments, and these types point into
  // type_params. The array must therefore stay where it is once the container has been built.
  EXPECT_EQ(c->context.class_inst->type_argv[0]->data.generic_param, &c->type_params[0]);
  VexaError error;
  error_init(&error);
  // The image has no constraint rows, which counts as success and leaves the list null.
  EXPECT_TRUE(vexa_metadata_load_generic_param_constraints_checked(im, 0x02000002, c, &error));
  EXPECT_EQ(c->type_params[0].constraints, nullptr);
  // The second generated type is a non-generic interface, so there is no container to return.
  EXPECT_EQ(vexa_metadata_load_generic_params(im, 0x02000003, nullptr, nullptr), nullptr);
}

}  // namespace
