// Images built through the API, read back field by field with the
// independent mini reader.
#include <gtest/gtest.h>

#include "tests/tools/imagewriter/mini-reader.h"
#include "tools/imagewriter/image-writer.h"

namespace iw = imagewriter;
using iw::Bytes;
using minireader::rd;

namespace {

// Builds modules with ModuleBuilder, writes them with build() and parses the bytes with
// minireader, so that writer and reader check each other. The tokens the add and intern calls
// return are provisional: build() sorts tables and groups members by owner, rewrites the
// references, and offers final_token() to translate a token. Several tests also compare the
// returned layout map with what the reader found. Rows count from 1, and TypeDef row 1 is
// <Module>, so a test's first own type is row 2.
Bytes void_method_sig(uint8_t cc = iw::CC_DEFAULT) {
  return iw::SigBuilder().method(cc, 0).type(iw::ET_VOID).take();
}
// Gives the two bytes 06 08, the field marker and int32.
Bytes int_field_sig() { return iw::SigBuilder().field().type(iw::ET_I4).take(); }

iw::AssemblyRefRow asm_ref(const char* name, uint16_t major = 0) {
  iw::AssemblyRefRow r;
  r.name = name;
  r.major = major;
  return r;
}
iw::WriteOptions options(iw::ImageKind kind, bool pe32plus = false, bool metadata_only = false) {
  iw::WriteOptions o;
  o.kind = kind;
  o.pe32plus = pe32plus;
  o.metadata_only = metadata_only;
  return o;
}
// The offset counts from the start of the data collected for that section, which is what add_data
// returns.
iw::FieldRVARow field_rva(uint32_t field, iw::DataSection section, uint32_t offset) {
  iw::FieldRVARow r;
  r.field = field;
  r.section = section;
  r.offset = offset;
  return r;
}

// A small assembly: one reference, one class with a field and a method whose
// body returns. Used by several tests.
struct Small {
  // Declared first, so it is constructed before the constructor body uses it to fill in the tokens
  // below.
  iw::ModuleBuilder mb{"Small.dll"};
  uint32_t corlib, object, type, field, method;
  // The order follows the references: the assembly reference is needed for Object, Object for the
  // class, and the class for its members.
  Small() {
    mb.set_assembly({.major = 1, .name = "Small"});
    corlib = mb.add_assembly_ref(asm_ref("System.Private.CoreLib", 4));
    object = mb.intern_type_ref({corlib, "Object", "System"});
    type = mb.add_type_def({0x00100001, "C", "Ns", object});
    field = mb.add_field(type, {0x0001, "f", int_field_sig()});
    iw::ILBuilder il;
    il.op(0x2A);
    // The last value is the index of a body already stored in the builder; tests that need no code
    // pass -1 instead.
    method = mb.add_method(type, {0, 0x0096, "Main", void_method_sig(), mb.add_method_body(il.body)});
    mb.set_entry_point(method);
  }
};

TEST(Image, Pe32HeadersCliHeaderAndStreams) {
  Small s;
  iw::Image img = s.mb.build({.kind = iw::ImageKind::Exe});
  minireader::Image r(img.bytes);
  EXPECT_EQ(r.pe, 0x80u);
  // 0x14C is the i386 machine type and 0x10B marks a PE32 optional header.
  EXPECT_EQ(r.machine, 0x14C);
  EXPECT_EQ(r.magic, 0x10B);
  EXPECT_EQ(r.opt_size, 224);
  EXPECT_EQ(r.characteristics & 0x2000, 0);  // exe, not dll
  // The time stamp lies 4 bytes into the COFF header, which follows the 4-byte PE signature. A
  // clock value here would make two builds of one module differ.
  EXPECT_EQ(rd(img.bytes, r.pe + 8, 4), 0u);  // time stamp
  ASSERT_EQ(r.sections.size(), 1u);
  EXPECT_EQ(r.sections[0].name, ".text");
  // In PE32 the data directories start 96 bytes into the optional header with 8 bytes each; number
  // 14 is the CLI header, and its size is the second half of the entry.
  EXPECT_EQ(rd(img.bytes, r.opt + 96 + 14 * 8 + 4, 4), 72u);
  // CLI header: size, runtime 2.5, ILONLY, entry point; 136 bytes readable after it.
  EXPECT_EQ(rd(img.bytes, r.cli, 4), 72u);
  EXPECT_EQ(rd(img.bytes, r.cli + 4, 2), 2u);
  EXPECT_EQ(rd(img.bytes, r.cli + 6, 2), 5u);
  EXPECT_EQ(rd(img.bytes, r.cli + 16, 4), 1u);
  EXPECT_EQ(rd(img.bytes, r.cli + 20, 4), 0x06000001u);
  EXPECT_GE(img.bytes.size(), r.cli + 136u);
  EXPECT_EQ(r.version, "v4.0.30319");
  std::vector<std::string> names;
  for (const auto& st : r.streams) names.push_back(st.first);
  EXPECT_EQ(names, (std::vector<std::string>{"#~", "#Strings", "#US", "#GUID", "#Blob"}));
  for (const auto& st : r.streams) EXPECT_EQ(st.second.offset % 4, 0u) << st.first;
  // A zero here means that each heap is small enough for two-byte indexes.
  EXPECT_EQ(r.heap_sizes, 0);

  // Rows.
  EXPECT_EQ(r.rows[iw::kModule], 1u);
  EXPECT_EQ(r.rows[iw::kTypeDef], 2u);
  EXPECT_EQ(r.rows[iw::kAssembly], 1u);
  EXPECT_EQ(r.cell_str(iw::kModule, 1, 1), "Small.dll");
  EXPECT_EQ(r.cell(iw::kModule, 1, 2), 1u);  // MVID is GUID 1
  EXPECT_EQ(r.cell_str(iw::kTypeDef, 1, 1), "<Module>");
  EXPECT_EQ(r.cell_str(iw::kTypeDef, 2, 1), "C");
  EXPECT_EQ(r.cell_str(iw::kTypeDef, 2, 2), "Ns");
  EXPECT_EQ(r.cell(iw::kTypeDef, 2, 3), (1u << 2) | 1);  // extends TypeRef 1
  // A list runs up to the start of the next row's list. Both types start at 1, so <Module> owns
  // nothing and C owns the members from row 1 on.
  EXPECT_EQ(r.cell(iw::kTypeDef, 1, 4), 1u);  // <Module>: empty field and method lists
  EXPECT_EQ(r.cell(iw::kTypeDef, 1, 5), 1u);
  EXPECT_EQ(r.cell(iw::kTypeDef, 2, 4), 1u);
  EXPECT_EQ(r.cell(iw::kTypeRef, 1, 0), (1u << 2) | 2);  // AssemblyRef 1
  EXPECT_EQ(r.cell_str(iw::kAssemblyRef, 1, 6), "System.Private.CoreLib");
  EXPECT_EQ(r.blob(r.cell(iw::kField, 1, 2)), int_field_sig());

  // The method body: tiny, at a 4-aligned RVA, and where the layout says.
  const uint32_t body = r.rva(r.cell(iw::kMethodDef, 1, 0));
  EXPECT_EQ(body % 4, 0u);
  // 0x06 is a tiny header for one byte of code, the ret that follows.
  EXPECT_EQ(img.bytes[body], 0x06);
  EXPECT_EQ(img.bytes[body + 1], 0x2A);
  // The layout holds file offsets, so the method's RVA was converted by the reader before the two
  // are compared.
  EXPECT_EQ(img.layout.method_bodies.at(0).offset, body);

  // Layout map agrees with the reader.
  EXPECT_EQ(img.layout.cli_header.offset, r.cli);
  EXPECT_EQ(img.layout.metadata_root, r.md);
  EXPECT_EQ(img.layout.tables[iw::kTypeDef].offset, r.table_off[iw::kTypeDef]);
  EXPECT_EQ(img.layout.tables[iw::kTypeDef].row_size, r.row_size[iw::kTypeDef]);
  EXPECT_EQ(img.layout.stream("#Blob")->data.offset, r.stream("#Blob")->offset);
  EXPECT_EQ(img.layout.rva_to_offset(r.cell(iw::kMethodDef, 1, 0)), body);
}

TEST(Image, Pe32PlusAndMetadataOnly) {
  Small s;
  // The builder is built again below with other options; build() leaves the model usable.
  minireader::Image r(s.mb.build(options(iw::ImageKind::Dll, true)).bytes);
  EXPECT_EQ(r.machine, 0x8664);
  EXPECT_EQ(r.magic, 0x20B);
  // The PE32+ optional header is 16 bytes longer than the 224 of PE32.
  EXPECT_EQ(r.opt_size, 240);
  EXPECT_NE(r.characteristics & 0x2000, 0);
  EXPECT_EQ(r.cell_str(iw::kTypeDef, 2, 1), "C");

  iw::Image md = s.mb.build(options(iw::ImageKind::Dll, false, true));
  // The signature of the metadata root stands at offset 0, because no PE headers come before it.
  // The reader is therefore told, by its second argument, that it gets bare metadata.
  EXPECT_EQ(rd(md.bytes, 0, 4), 0x424A5342u);
  EXPECT_GE(md.bytes.size(), 136u);
  minireader::Image m(md.bytes, true);
  EXPECT_EQ(m.cell_str(iw::kTypeDef, 2, 1), "C");
  // Bare metadata carries no method bodies, so Main's RVA is written as 0 although the model has a
  // body for it.
  EXPECT_EQ(m.cell(iw::kMethodDef, 1, 0), 0u);
}

TEST(Image, DeterministicWithContentMvid) {
  // Two separate builders with equal content must give equal bytes, so nothing in the output may
  // depend on time or on the builder instance.
  Small a, b;
  iw::Image ia = a.mb.build(), ib = b.mb.build();
  EXPECT_EQ(ia.bytes, ib.bytes);
  EXPECT_NE(ia.mvid, iw::Guid{});
  EXPECT_EQ(Bytes(ia.bytes.begin() + ia.layout.mvid_offset, ia.bytes.begin() + ia.layout.mvid_offset + 16),
            Bytes(ia.mvid.begin(), ia.mvid.end()));
  // One more type changes the content, and with it the computed MVID.
  b.mb.add_type_def({0, "Other", "", b.object});
  EXPECT_NE(b.mb.build().mvid, ia.mvid);
  iw::Guid fixed{1, 2, 3};
  // An MVID set in the model replaces the computed one.
  a.mb.tables().module.mvid = fixed;
  EXPECT_EQ(a.mb.build().mvid, fixed);
}

// Members added out of owner order come out contiguous per owner; the tokens
// in IL and in other tables follow their rows.
TEST(Image, OwnerContiguousMembersAndTokenRemap) {
  iw::ModuleBuilder mb("M.dll");
  const uint32_t a = mb.add_type_def({0, "A", "", 0});
  const uint32_t b = mb.add_type_def({0, "B", "", 0});
  // The fields are added as a1, b1, a2, so a2 has to move ahead of b1 to make A's fields
  // contiguous.
  const uint32_t fa1 = mb.add_field(a, {0, "a1", int_field_sig()});
  const uint32_t fb1 = mb.add_field(b, {0, "b1", int_field_sig()});
  const uint32_t fa2 = mb.add_field(a, {0, "a2", int_field_sig()});
  // Added before A's method because the IL below needs its token; in the output it comes second,
  // since A precedes B.
  const uint32_t mb1 = mb.add_method(b, {0, 0, "mb", void_method_sig(), -1});
  iw::ILBuilder il;
  il.op(0x7E).token(fa2).op(0x26).op(0x28).token(mb1).op(0x2A);  // ldsfld a2; pop; call mb; ret
  const uint32_t ma1 = mb.add_method(a, {0, 0, "ma", void_method_sig(), mb.add_method_body(il.body)});
  const uint32_t pb = mb.add_param(mb1, {0, 1, "pb"});
  // Sequence 2 is added before sequence 1, so the parameters of one method have to be ordered by
  // number too.
  const uint32_t pa2 = mb.add_param(ma1, {0, 2, "y"});
  const uint32_t pa1 = mb.add_param(ma1, {0, 1, "x"});
  const uint32_t pa = mb.add_property(b, {0, "PB", iw::SigBuilder().property(true, 0).type(iw::ET_I4).take()});
  const uint32_t pp = mb.add_property(a, {0, "PA", iw::SigBuilder().property(true, 0).type(iw::ET_I4).take()});
  // 0x0002 marks ma as the getter of PA. Both tokens change in build(), as PA was added after PB.
  mb.add_method_semantics({0x0002, ma1, pp});
  mb.add_constant({iw::ET_I4, fa2, {5, 0, 0, 0}});
  mb.set_entry_point(ma1);

  iw::Image img = mb.build();
  minireader::Image r(img.bytes);
  auto names = [&](unsigned table, unsigned col) {
    std::vector<std::string> v;
    for (uint32_t i = 1; i <= r.rows[table]; ++i) v.push_back(r.cell_str(table, i, col));
    return v;
  };
  EXPECT_EQ(names(iw::kField, 1), (std::vector<std::string>{"a1", "a2", "b1"}));
  EXPECT_EQ(names(iw::kMethodDef, 3), (std::vector<std::string>{"ma", "mb"}));
  EXPECT_EQ(names(iw::kParam, 2), (std::vector<std::string>{"x", "y", "pb"}));
  EXPECT_EQ(names(iw::kProperty, 1), (std::vector<std::string>{"PA", "PB"}));
  // Field/method lists: <Module> 1/1, A 1/1, B 3/2; params ma 1, mb 3.
  EXPECT_EQ(r.cell(iw::kTypeDef, 3, 4), 3u);
  EXPECT_EQ(r.cell(iw::kTypeDef, 3, 5), 2u);
  EXPECT_EQ(r.cell(iw::kMethodDef, 2, 5), 3u);
  // PropertyMap: A -> 1, B -> 2.
  ASSERT_EQ(r.rows[iw::kPropertyMap], 2u);
  // Here the parent is TypeDef row 2, which is A, and its properties come first.
  EXPECT_EQ(r.cell(iw::kPropertyMap, 1, 0), 2u);
  EXPECT_EQ(r.cell(iw::kPropertyMap, 2, 1), 2u);

  EXPECT_EQ(img.final_token(fa1), 0x04000001u);
  EXPECT_EQ(img.final_token(fa2), 0x04000002u);
  EXPECT_EQ(img.final_token(fb1), 0x04000003u);
  EXPECT_EQ(img.final_token(ma1), 0x06000001u);
  EXPECT_EQ(img.final_token(pa1), 0x08000001u);
  EXPECT_EQ(img.final_token(pa2), 0x08000002u);
  EXPECT_EQ(img.final_token(pb), 0x08000003u);
  EXPECT_EQ(img.final_token(pa), 0x17000002u);
  // IL tokens, entry point, semantics and constant parent all follow.
  const uint32_t body = img.layout.method_bodies.at(0).offset;
  // The body is a one-byte header, 7E and a token, 26, then 28 and a token, which puts the two
  // tokens at offsets 2 and 8.
  EXPECT_EQ(rd(img.bytes, body + 2, 4), 0x04000002u);
  EXPECT_EQ(rd(img.bytes, body + 8, 4), 0x06000002u);
  EXPECT_EQ(rd(img.bytes, img.layout.cli_header.offset + 20, 4), 0x06000001u);
  EXPECT_EQ(r.cell(iw::kMethodSemantics, 1, 1), 1u);
  // HasSemantics has a one-bit tag, 0 for an event and 1 for a property, so property 1 is 3.
  EXPECT_EQ(r.cell(iw::kMethodSemantics, 1, 2), (1u << 1) | 1);  // Property 1
  EXPECT_EQ(r.cell(iw::kConstant, 1, 2), (2u << 2) | 0);         // Field 2
}

TEST(Image, SortedTablesAndSortedMask) {
  iw::ModuleBuilder mb("S.dll");
  const uint32_t ar = mb.add_assembly_ref(asm_ref("R"));
  const uint32_t iface = mb.intern_type_ref({ar, "I", ""});
  const uint32_t attr = mb.add_member_ref({mb.intern_type_ref({ar, "Attr", ""}), ".ctor",
                                           void_method_sig(iw::CC_HASTHIS)});
  const uint32_t t1 = mb.add_type_def({0, "T1", "", 0});
  const uint32_t t2 = mb.add_type_def({0, "T2", "", 0});
  const uint32_t n2 = mb.add_type_def({0, "N2", "", 0});
  const uint32_t n1 = mb.add_type_def({0, "N1", "", 0});
  const uint32_t m = mb.add_method(t1, {0, 0, "G", void_method_sig(), -1});
  // The rows are T1 2, T2 3, N2 4 and N1 5, so these two entries arrive with the larger key first.
  mb.add_nested_class({n1, t1});
  mb.add_nested_class({n2, t2});
  mb.add_interface_impl({t2, iface});
  mb.add_interface_impl({t1, iface});
  const uint32_t gp_m = mb.add_generic_param({0, 0, m, "M"});
  // U, number 1, is added before T, number 0, so the parameters of one owner must also be sorted
  // by number.
  const uint32_t gp_t1 = mb.add_generic_param({1, 0, t2, "U"});
  const uint32_t gp_t0 = mb.add_generic_param({0, 0, t2, "T"});
  mb.add_generic_param_constraint({gp_m, iface});
  mb.add_generic_param_constraint({gp_t0, iface});
  // The final keys are 115 for U (3 * 32 + 19), 32 for the method, 99 for T2 and 39 for the
  // module, so the rows added here are out of order. U's key is known only after GenericParam
  // itself has been sorted.
  mb.add_custom_attribute({gp_t1, attr, {1, 0, 0, 0}});
  mb.add_custom_attribute({m, attr, {1, 0, 0, 0}});
  mb.add_custom_attribute({t2, attr, {1, 0, 0, 0}});
  mb.add_custom_attribute({iw::make_token(iw::kModule, 1), attr, {1, 0, 0, 0}});

  iw::Image img = mb.build();
  minireader::Image r(img.bytes);
  // Equal neighbours are accepted. A table with fewer than two rows returns false, since it could
  // not show any order.
  auto ascending = [&](unsigned table, unsigned col) {
    for (uint32_t i = 2; i <= r.rows[table]; ++i)
      if (r.cell(table, i - 1, col) > r.cell(table, i, col)) return false;
    return r.rows[table] > 1;
  };
  for (auto [table, col] : std::vector<std::pair<unsigned, unsigned>>{
           {iw::kNestedClass, 0}, {iw::kInterfaceImpl, 0}, {iw::kGenericParam, 2},
           {iw::kGenericParamConstraint, 0}, {iw::kCustomAttribute, 0}})
    EXPECT_TRUE(ascending(table, col)) << "table " << table;
  // GenericParam: method 1 (coded 3) sorts before T2 (TypeDef 3, coded 6).
  EXPECT_EQ(r.cell_str(iw::kGenericParam, 1, 3), "M");
  EXPECT_EQ(r.cell_str(iw::kGenericParam, 2, 3), "T");
  EXPECT_EQ(r.cell_str(iw::kGenericParam, 3, 3), "U");
  // Constraint owners were remapped: gp_m -> 1, gp_t0 -> 2.
  EXPECT_EQ(r.cell(iw::kGenericParamConstraint, 1, 0), 1u);
  EXPECT_EQ(r.cell(iw::kGenericParamConstraint, 2, 0), 2u);
  // The attribute on U names GenericParam 3.
  bool found = false;
  for (uint32_t i = 1; i <= r.rows[iw::kCustomAttribute]; ++i)
    found |= r.cell(iw::kCustomAttribute, i, 0) == ((3u << 5) | 19);
  EXPECT_TRUE(found);
  // One bit per table number. The mask also names tables that have no rows in this module, such as
  // 0x1C.
  const uint64_t expected_sorted = (1ull << 0x09) | (1ull << 0x0B) | (1ull << 0x0C) | (1ull << 0x0D) |
                                   (1ull << 0x0E) | (1ull << 0x0F) | (1ull << 0x10) | (1ull << 0x18) |
                                   (1ull << 0x19) | (1ull << 0x1C) | (1ull << 0x1D) | (1ull << 0x29) |
                                   (1ull << 0x2A) | (1ull << 0x2C);
  EXPECT_EQ(r.sorted, expected_sorted);
}

// Rows of every sorted table, added with their keys descending, come out
// ascending on the key column (after the keys' own tokens were remapped).
TEST(Image, EverySortedTableIsSortedOnItsKey) {
  iw::ModuleBuilder mb("K.dll");
  const uint32_t ar = mb.add_assembly_ref(asm_ref("R"));
  const uint32_t tr = mb.intern_type_ref({ar, "I", ""});
  const uint32_t ctor = mb.add_member_ref({tr, ".ctor", void_method_sig(iw::CC_HASTHIS)});
  const uint32_t dll = mb.intern_module_ref("native");
  uint32_t types[2], fields[2], methods[2], props[2], events[2];
  for (int i = 0; i < 2; ++i) types[i] = mb.add_type_def({0, "T" + std::to_string(i), "", 0});
  // Members added in reverse owner order, so their provisional rows are reversed too.
  for (int i = 1; i >= 0; --i) {
    // Filled from index 1 down, while the index still says which type owns the member, so that
    // names and owners stay easy to match below.
    fields[i] = mb.add_field(types[i], {0, "f", int_field_sig()});
    methods[i] = mb.add_method(types[i], {0, 0, "m", void_method_sig(), -1});
    props[i] = mb.add_property(types[i], {0, "p", iw::SigBuilder().property(false, 0).type(iw::ET_I4).take()});
    events[i] = mb.add_event(types[i], {0, "e", tr});
  }
  for (int i = 1; i >= 0; --i) {
    mb.add_interface_impl({types[i], tr});
    mb.add_constant({iw::ET_I4, fields[i], {0, 0, 0, 0}});
    mb.add_custom_attribute({methods[i], ctor, {1, 0}});
    mb.add_field_marshal({fields[i], {iw::NATIVE_I4}});
    mb.add_decl_security({2, methods[i], {0x2E, 0}});
    mb.add_class_layout({4, 8, types[i]});
    mb.add_field_layout({0, fields[i]});
    // An event and a property with the same row differ in the tag bit: event 1 is 2, property 1 is
    // 3, event 2 is 4 and property 2 is 5. The four keys are distinct, as the strict comparison
    // below requires.
    mb.add_method_semantics({0x8, methods[i], events[i]});
    mb.add_method_semantics({0x1, methods[i], props[i]});
    mb.add_method_impl({types[i], methods[i], ctor});
    mb.add_impl_map({0, methods[i], "f", dll});
    // Offset 0 is used before any data exists; the bytes are added after this loop and are needed
    // only by build().
    mb.add_field_rva(field_rva(fields[i], iw::DataSection::Text, 0));
    mb.add_generic_param({0, 0, methods[i], "M"});
    mb.add_generic_param({0, 0, types[i], "T"});
  }
  mb.add_data(iw::DataSection::Text, {0, 0, 0, 0});
  // A single row, so NestedClass is not among the keys checked below.
  mb.add_nested_class({types[1], types[0]});
  mb.add_generic_param_constraint({0x2A000004, tr});
  mb.add_generic_param_constraint({0x2A000001, tr});
  minireader::Image r(mb.build().bytes);
  const struct { unsigned table, col; } keys[] = {
      {iw::kInterfaceImpl, 0}, {iw::kConstant, 2}, {iw::kCustomAttribute, 0}, {iw::kFieldMarshal, 0},
      {iw::kDeclSecurity, 1}, {iw::kClassLayout, 2}, {iw::kFieldLayout, 1}, {iw::kMethodSemantics, 2},
      {iw::kMethodImpl, 0}, {iw::kImplMap, 1}, {iw::kFieldRVA, 1}, {iw::kGenericParam, 2},
      {iw::kGenericParamConstraint, 0}};
  for (const auto& k : keys) {
    // With fewer than two rows the loop below would compare nothing and pass.
    ASSERT_GE(r.rows[k.table], 2u) << k.table;
    for (uint32_t i = 2; i <= r.rows[k.table]; ++i)
      EXPECT_LT(r.cell(k.table, i - 1, k.col), r.cell(k.table, i, k.col)) << "table " << k.table << " row " << i;
  }
  // Keys name the final rows: field 1 belongs to T0, and so does constant row 1.
  EXPECT_EQ(r.cell(iw::kConstant, 1, 2), (1u << 2) | 0);
  EXPECT_EQ(r.cell(iw::kFieldRVA, 1, 1), 1u);
  // T0 is TypeDef row 2, so its field list starts at row 1.
  EXPECT_EQ(r.cell(iw::kTypeDef, 2, 4), 1u);
  EXPECT_EQ(r.rows[iw::kEventMap], 2u);
  // The second EventMap row starts its list at event 2, so each type owns one event.
  EXPECT_EQ(r.cell(iw::kEventMap, 2, 1), 2u);
}

TEST(Image, ModelErrorsAreReported) {
  iw::ModuleBuilder mb("E.dll");
  const uint32_t inner = mb.add_type_def({0, "Inner", "", 0});
  const uint32_t outer = mb.add_type_def({0, "Outer", "", 0});
  // Inner is the nested type and Outer its encloser, but Inner has the lower row. An enclosing
  // type must come first, and the mistake is reported by build(), not by this call.
  mb.add_nested_class({inner, outer});
  EXPECT_THROW(mb.build(), iw::Error);

  iw::ModuleBuilder mb2("E.dll");
  mb2.add_type_def({0, "T", "", 0x06000001});  // extends a method
  EXPECT_THROW(mb2.build(), iw::Error);
  iw::ModuleBuilder mb3("E.dll");
  mb3.add_type_def({0, "T", "", 0x01000005});  // no such TypeRef
  EXPECT_THROW(mb3.build(), iw::Error);
  // The owner is checked at once here, so a TypeDef row that does not exist throws from add_field
  // itself.
  EXPECT_THROW(mb3.add_field(0x02000009, {}), iw::Error);
}

TEST(Image, HeapsAreDeduplicatedAndLocalsShared) {
  iw::ModuleBuilder mb("D.dll");
  const uint32_t t = mb.add_type_def({0, "T", "", 0});
  mb.add_field(t, {0, "same", int_field_sig()});
  mb.add_field(t, {0, "same", int_field_sig()});
  const Bytes locals = iw::SigBuilder().locals(1).type(iw::ET_I4).take();
  for (int i = 0; i < 2; ++i) {
    iw::MethodBody body;
    body.il = {0x2A};
    // Each body brings its own copy of the signature; the writer folds them into one StandAloneSig
    // row.
    body.locals_signature = locals;
    mb.add_method(t, {0, 0, "m", void_method_sig(), mb.add_method_body(body)});
  }
  EXPECT_EQ(mb.user_string_utf8("hi"), mb.user_string_utf8("hi"));
  // The low bytes of a string token are its offset in #US. The heap opens with a zero byte, so the
  // first string is at 1.
  EXPECT_EQ(mb.user_string_utf8("hi"), 0x70000001u);
  iw::Image img = mb.build();
  minireader::Image r(img.bytes);
  // Equal cells mean that both rows point at the same heap offset.
  EXPECT_EQ(r.cell(iw::kField, 1, 1), r.cell(iw::kField, 2, 1));
  EXPECT_EQ(r.cell(iw::kField, 1, 2), r.cell(iw::kField, 2, 2));
  EXPECT_EQ(r.cell(iw::kMethodDef, 1, 3), r.cell(iw::kMethodDef, 2, 3));
  EXPECT_EQ(r.rows[iw::kStandAloneSig], 1u);
  EXPECT_EQ(r.blob(r.cell(iw::kStandAloneSig, 1, 0)), locals);
  const uint32_t body = r.rva(r.cell(iw::kMethodDef, 2, 0));
  EXPECT_EQ(rd(img.bytes, body + 8, 4), 0x11000001u);  // fat header with the shared locals token
  const auto* us = r.stream("#US");
  // After the opening zero comes the length 5, which is four bytes of text and the final byte.
  EXPECT_EQ(Bytes(img.bytes.begin() + us->offset, img.bytes.begin() + us->offset + 7), (Bytes{0, 5, 'h', 0, 'i', 0, 0}));
}

// Index widths switch exactly at the ECMA-335 thresholds.
TEST(Image, IndexWidthThresholds) {
  // A coded index stays two bytes wide while the rows of its largest table are fewer than 2 to the
  // power of 16 minus the tag bits. Five tag bits give 2048, three give 8192 and two give 16384.
  const struct { uint32_t typerefs; unsigned table, col, width; const char* what; } cases[] = {
      {2047, iw::kCustomAttribute, 0, 2, "HasCustomAttribute below 2^11"},
      {2048, iw::kCustomAttribute, 0, 4, "HasCustomAttribute at 2^11"},
      {8191, iw::kMemberRef, 0, 2, "MemberRefParent below 2^13"},
      {8192, iw::kMemberRef, 0, 4, "MemberRefParent at 2^13"},
      {16383, iw::kTypeDef, 3, 2, "TypeDefOrRef below 2^14"},
      {16384, iw::kTypeDef, 3, 4, "TypeDefOrRef at 2^14"},
  };
  for (const auto& c : cases) {
    iw::ModuleBuilder mb("W.dll");
    // add_type_ref makes a new row for each of these equal entries, which is how the table reaches
    // its size. The scope 0x00000001 is the module's own row.
    for (uint32_t i = 0; i < c.typerefs; ++i) mb.add_type_ref({0x00000001, "T", ""});
    const uint32_t ctor = mb.add_member_ref({0x01000001, ".ctor", void_method_sig(iw::CC_HASTHIS)});
    mb.add_custom_attribute({0x01000001, ctor, {}});
    iw::Image img = mb.build();
    minireader::Image r(img.bytes);
    EXPECT_EQ(r.widths[c.table][c.col], c.width) << c.what;
    EXPECT_EQ(img.layout.tables[c.table].column_widths[c.col], c.width) << c.what;
    // The cells must still read back correctly at either width: MemberRef 1 with tag 3 is 11, and
    // below TypeRef 1 with tag 1 is 9.
    EXPECT_EQ(r.cell(iw::kCustomAttribute, 1, 1), (1u << 3) | 3) << c.what;
    EXPECT_EQ(r.cell(iw::kMemberRef, 1, 0), (1u << 3) | 1) << c.what;
  }
}

TEST(Image, MoreThan65535MethodsAndLargeStringHeap) {
  iw::ModuleBuilder mb("Big.dll");
  const uint32_t t = mb.add_type_def({0, "T", "", 0});
  const uint32_t t2 = mb.add_type_def({0, "U", "", 0});
  const Bytes sig = void_method_sig();
  // These take rows 1 to 65536, so the list of the second type starts at 65537, which two bytes
  // cannot hold.
  for (uint32_t i = 0; i < 65536; ++i) mb.add_method(t, {0, 0, "m", sig, -1});
  // A name of 70000 characters pushes #Strings past 65536 bytes, and the field signature below
  // does the same for #Blob.
  const uint32_t last = mb.add_method(t2, {0, 0, std::string(70000, 'x'), sig, -1});
  mb.add_field(t2, {0, "big", Bytes(70000, 0x06)});
  iw::Image img = mb.build(options(iw::ImageKind::Dll, false, true));
  minireader::Image r(img.bytes, true);
  // Bit 0 stands for #Strings, bit 1 for #GUID and bit 2 for #Blob, so 1 + 4 = 5.
  EXPECT_EQ(r.heap_sizes, 0x05);  // #Strings and #Blob wide, #GUID not
  EXPECT_EQ(r.blob(r.cell(iw::kField, 1, 2)).size(), 70000u);
  EXPECT_EQ(r.rows[iw::kMethodDef], 65537u);
  EXPECT_EQ(r.widths[iw::kTypeDef][5], 4u);  // MethodList
  EXPECT_EQ(r.widths[iw::kMethodDef][3], 4u);
  EXPECT_EQ(r.cell(iw::kTypeDef, 3, 5), 65537u);
  EXPECT_EQ(r.cell_str(iw::kMethodDef, iw::token_row(img.final_token(last)), 3).size(), 70000u);
  EXPECT_EQ(r.cell_str(iw::kTypeDef, 3, 1), "U");
}

TEST(Image, FieldDataResourcesAndStrongNameSlot) {
  Small s;
  // Data of this kind gets a section of its own, while the later Text data stays in .text, so the
  // image has two sections.
  const uint32_t d = s.mb.add_data(iw::DataSection::Data, {1, 2, 3, 4}, 8);
  const uint32_t rvaf = s.mb.add_field(s.type, {0x0013, "blob", int_field_sig()});
  s.mb.add_field_rva(field_rva(rvaf, iw::DataSection::Data, d));
  const uint32_t tf = s.mb.add_field(s.type, {0x0013, "tblob", int_field_sig()});
  s.mb.add_field_rva(field_rva(tf, iw::DataSection::Text, s.mb.add_data(iw::DataSection::Text, {9, 8, 7, 6}, 4)));
  s.mb.add_resource("r1", 1, {'a', 'b', 'c'});
  s.mb.add_resource("r2", 1, {'z'});
  s.mb.tables().assembly->public_key = Bytes(16, 0);
  iw::Image img = s.mb.build();
  minireader::Image r(img.bytes);
  ASSERT_EQ(r.sections.size(), 2u);
  EXPECT_EQ(r.sections[1].name, ".sdata");
  ASSERT_EQ(r.rows[iw::kFieldRVA], 2u);
  for (uint32_t i = 1; i <= 2; ++i) {
    const uint32_t off = r.rva(r.cell(iw::kFieldRVA, i, 0));
    const uint32_t fld = r.cell(iw::kFieldRVA, i, 1);
    // The row order is not assumed: the field's name decides which bytes to expect. Read as
    // little-endian, 1 2 3 4 is 0x04030201.
    EXPECT_EQ(rd(img.bytes, off, 4), r.cell_str(iw::kField, fld, 1) == "blob" ? 0x04030201u : 0x06070809u);
  }
  // Resources: the CLI directory, then per row a u32 length and the bytes.
  const uint32_t res = r.rva(rd(img.bytes, r.cli + 24, 4));
  ASSERT_EQ(r.rows[iw::kManifestResource], 2u);
  // Column 0 is an offset from the start of the resource data, not an RVA.
  const uint32_t r2 = res + r.cell(iw::kManifestResource, 2, 0);
  EXPECT_EQ(rd(img.bytes, r2, 4), 1u);
  EXPECT_EQ(img.bytes[r2 + 4], 'z');
  EXPECT_EQ(rd(img.bytes, res, 4), 3u);
  // Strong-name slot: 128 bytes for the 16-byte standard key.
  EXPECT_EQ(rd(img.bytes, r.cli + 36, 4), 128u);
  EXPECT_EQ(img.layout.strong_name_signature.size, 128u);
}

TEST(Image, RawOverridesForHostileImages) {
  Small s;
  iw::RawOverrides raw;
  // A cell is named by table, row and column, so this replaces the name of TypeDef 2, which the
  // model calls C.
  raw.set_cells.push_back({iw::kTypeDef, 2, 1, iw::RawValue::str("Renamed")});
  raw.set_cells.push_back({iw::kConstant, 1, 0, 0x80u});
  // Appended cells are given as final values: the parent is already the coded index of Field 1,
  // and the blob is placed in the heap by the writer.
  raw.append_rows.push_back({iw::kConstant, {0x80u, 0u, (1u << 2) | 0, iw::RawValue::blob({1})}});
  raw.append_rows.push_back({iw::kDocument, {iw::RawValue::blob({0x2F}), iw::RawValue::guid({7}), 0u, 0u}});
  raw.wide_blobs = true;
  raw.extra_valid_bits = 1ull << 0x38;
  // Table 0x39 announces five rows, whereas the bit set above leaves 0x38 marked present with a
  // count of zero.
  raw.extra_row_counts[0x39] = 5;
  raw.extra_streams.push_back({"#Strings", {0, 'x', 0, 0}});
  // The third value is the position in the stream list, so #Foo becomes stream 1; the extra
  // #Strings has none and goes to the end.
  raw.extra_streams.push_back({"#Foo", {1, 2, 3, 4}, 1});
  raw.strings_trailing_nuls = 4;
  s.mb.add_constant({iw::ET_I4, s.field, {1, 0, 0, 0}});
  iw::Image img = s.mb.build({}, raw);
  minireader::Image r(img.bytes);
  EXPECT_EQ(r.heap_sizes, 0x04);
  EXPECT_EQ(r.widths[iw::kField][2], 4u);
  EXPECT_EQ(r.cell_str(iw::kTypeDef, 2, 1), "Renamed");
  EXPECT_EQ(r.rows[iw::kConstant], 2u);
  EXPECT_EQ(r.cell(iw::kConstant, 1, 0), 0x80u);
  EXPECT_EQ(r.cell(iw::kConstant, 2, 0), 0x80u);
  EXPECT_EQ(r.rows[iw::kDocument], 1u);
  // The shift binds tighter than the mask, so this tests bits 0x38 and 0x39 together.
  EXPECT_EQ(r.valid >> 0x38 & 3, 3u);
  EXPECT_EQ(r.rows[0x38], 0u);
  EXPECT_EQ(r.rows[0x39], 5u);
  ASSERT_EQ(r.streams.size(), 7u);
  EXPECT_EQ(r.streams[1].first, "#Foo");
  EXPECT_EQ(r.streams[2].first, "#Strings");
  EXPECT_EQ(r.streams[6].first, "#Strings");
  EXPECT_EQ(r.cell_str(iw::kTypeDef, 2, 2), "Ns");  // the first #Strings is the real one
  // The layout map aims a mutation exactly: patch the TypeDef name cell.
  const auto& tl = img.layout.tables[iw::kTypeDef];
  // Row 2 begins one row size into the table, and the name follows the four bytes of Flags.
  EXPECT_EQ(tl.cell_offset(2, 1), r.table_off[iw::kTypeDef] + r.row_size[iw::kTypeDef] + 4);
  // The byte follows four reserved bytes and the two version bytes of the table stream.
  EXPECT_EQ(img.layout.heap_sizes_offset, r.stream("#~")->offset + 6);

  iw::RawOverrides uncompressed;
  uncompressed.table_stream_name = "#-";
  uncompressed.omit_streams.push_back("#US");
  uncompressed.replace_streams.push_back({"#GUID", Bytes(16, 0xAB)});
  iw::Image u = s.mb.build({}, uncompressed);
  minireader::Image ru(u.bytes);
  EXPECT_EQ(ru.streams.at(0).first, "#-");
  EXPECT_EQ(ru.stream("#US"), nullptr);
  EXPECT_EQ(ru.b[ru.stream("#GUID")->offset], 0xAB);
  // Overrides belong to a single build() call, so the rename from the first one is gone and the
  // model's C is back.
  EXPECT_EQ(ru.cell_str(iw::kTypeDef, 2, 1), "C");
}

TEST(Image, ExceptionBodiesInsideAnImage) {
  Small s;
  iw::MethodBody body;
  body.il = Bytes(10, 0x00);
  body.il.back() = 0x2A;
  body.clauses.push_back({iw::CLAUSE_CATCH, 0, 4, 4, 4, s.object});
  body.max_stack = 2;
  const uint32_t m = s.mb.add_method(s.type, {0, 0, "Try", void_method_sig(), s.mb.add_method_body(body)});
  iw::Image img = s.mb.build();
  // Main is method 1 and Try is method 2, so the zero-based entry here is 1.
  const iw::Range range = img.layout.method_bodies.at(iw::token_row(img.final_token(m)) - 1);
  EXPECT_EQ(range.offset % 4, 0u);
  // Header and code end at 22, two bytes of padding bring that to 24, and the section has 4 bytes
  // of header and one 12-byte clause.
  EXPECT_EQ(range.size, 12u + 10 + 2 + 16);
  // The top digit 3 is the header size in 4-byte units; the low byte 0B is the fat format, 3, plus
  // 8 for the section that follows.
  EXPECT_EQ(rd(img.bytes, range.offset, 2), 0x300Bu);
  EXPECT_EQ(img.bytes[range.offset + 24], 0x01);  // small EH section
  // The class token is the last 4 bytes of the clause, 8 bytes into it and behind the 4-byte
  // section header.
  EXPECT_EQ(rd(img.bytes, range.offset + 24 + 4 + 8, 4), s.object);
}

}  // namespace
