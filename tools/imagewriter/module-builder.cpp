// ModuleBuilder: appending rows to the logical tables and the find-or-add
// helpers. Layout and serialization live in image-build.cpp.
#include "tools/imagewriter/image-writer.h"

namespace imagewriter {

namespace {

// Collects a module's metadata in memory: table rows, user strings, method bodies, resource bytes
// and data sections. Rows added through the add methods go through append, whose result is a token
// made of the table and the one-based row number, and callers put such tokens into later rows.
// Rows with an owner take the checked path of append_owned, so the owner has to be added first.
// The intern methods look in an index by content and fall back on the matching add method, so
// equal requests share one token.
template <typename Vec, typename Row>
uint32_t append(Vec& v, Row&& r, uint8_t table) {
  // Pushing first makes the new size the one-based row number: the first row of an empty table
  // gets row 1, and row 0 is never handed out.
  v.push_back(std::forward<Row>(r));
  // A token leaves 24 bits for the row beside its table byte, so 0xFFFFFF is the highest row that
  // can be named.
  if (v.size() > 0xFFFFFF) throw Error("table too large");
  return make_token(table, static_cast<uint32_t>(v.size()));
}

// Accepts an owner only if it names the expected table and a row that already exists. With three
// types added, 0x02000003 passes, while 0x02000000 (no row) and 0x02000004 (not yet added) throw.
// `what` serves only the message.
void check_owner(uint32_t token, uint8_t table, size_t count, const char* what) {
  if (token_table(token) != table || token_row(token) == 0 || token_row(token) > count)
    throw Error(std::string("invalid owner token for ") + what);
}

// Appends a row that belongs to an earlier row of `owners_rows` (a field to
// its type, a parameter to its method), recording its owner beside it.
template <typename Vec, typename Row, typename OwnerVec>
uint32_t append_owned(Vec& v, std::vector<uint32_t>& owners, Row&& r, uint8_t table, uint32_t owner,
                      const OwnerVec& owners_rows, uint8_t owner_table, const char* what) {
  // Checked before either vector changes, so a rejected owner leaves rows and owners as they were.
  check_owner(owner, owner_table, owners_rows.size(), what);
  // The owner list runs parallel to the row list: entry i is the owner of row i + 1. Adding to one
  // without the other would shift every later pairing.
  owners.push_back(owner);
  return append(v, std::forward<Row>(r), table);
}

// The token `index` holds for `key`, or the one `add` makes, then indexed.
template <typename Index, typename Key, typename Add>
uint32_t find_or_add(Index& index, Key&& key, Add add) {
  // The lookup uses `key` as it is; it is forwarded only at the emplace below, after which it may
  // be moved from.
  auto it = index.find(key);
  if (it != index.end()) return it->second;
  // The row is made before the key is indexed, so if `add` throws, the index holds no token for a
  // row that was refused.
  uint32_t tok = add();
  index.emplace(std::forward<Key>(key), tok);
  return tok;
}

}  // namespace

ModuleBuilder::ModuleBuilder(std::string module_name) {
  tables_.module.name = std::move(module_name);
  // The <Module> pseudo-type has to be the first TypeDef row. It makes 0x02000001 a valid owner
  // from the start, and the first add_type_def call returns row 2.
  tables_.type_defs.push_back(TypeDefRow{0, "<Module>", "", 0});
}

uint32_t ModuleBuilder::add_type_ref(TypeRefRow r) { return append(tables_.type_refs, std::move(r), kTypeRef); }
uint32_t ModuleBuilder::add_type_def(TypeDefRow r) { return append(tables_.type_defs, std::move(r), kTypeDef); }

uint32_t ModuleBuilder::add_field(uint32_t owner, FieldRow r) {
  return append_owned(tables_.fields, tables_.field_owner, std::move(r), kField, owner, tables_.type_defs, kTypeDef, "field");
}
uint32_t ModuleBuilder::add_method(uint32_t owner, MethodDefRow r) {
  return append_owned(tables_.methods, tables_.method_owner, std::move(r), kMethodDef, owner, tables_.type_defs, kTypeDef, "method");
}
// The owner here is a MethodDef token, unlike the other owned rows, which hang on a TypeDef.
uint32_t ModuleBuilder::add_param(uint32_t owner, ParamRow r) {
  return append_owned(tables_.params, tables_.param_owner, std::move(r), kParam, owner, tables_.methods, kMethodDef, "param");
}
uint32_t ModuleBuilder::add_event(uint32_t owner, EventRow r) {
  return append_owned(tables_.events, tables_.event_owner, std::move(r), kEvent, owner, tables_.type_defs, kTypeDef, "event");
}
uint32_t ModuleBuilder::add_property(uint32_t owner, PropertyRow r) {
  return append_owned(tables_.properties, tables_.property_owner, std::move(r), kProperty, owner, tables_.type_defs, kTypeDef, "property");
}

// Rows without an owner list are appended as given: tokens inside them are not checked here, and
// equal rows are not merged.
uint32_t ModuleBuilder::add_interface_impl(InterfaceImplRow r) { return append(tables_.interface_impls, std::move(r), kInterfaceImpl); }
uint32_t ModuleBuilder::add_member_ref(MemberRefRow r) { return append(tables_.member_refs, std::move(r), kMemberRef); }
uint32_t ModuleBuilder::add_constant(ConstantRow r) { return append(tables_.constants, std::move(r), kConstant); }
uint32_t ModuleBuilder::add_custom_attribute(CustomAttributeRow r) { return append(tables_.custom_attributes, std::move(r), kCustomAttribute); }
uint32_t ModuleBuilder::add_field_marshal(FieldMarshalRow r) { return append(tables_.field_marshals, std::move(r), kFieldMarshal); }
uint32_t ModuleBuilder::add_decl_security(DeclSecurityRow r) { return append(tables_.decl_securities, std::move(r), kDeclSecurity); }
uint32_t ModuleBuilder::add_class_layout(ClassLayoutRow r) { return append(tables_.class_layouts, std::move(r), kClassLayout); }
uint32_t ModuleBuilder::add_field_layout(FieldLayoutRow r) { return append(tables_.field_layouts, std::move(r), kFieldLayout); }
uint32_t ModuleBuilder::add_standalone_sig(StandAloneSigRow r) { return append(tables_.standalone_sigs, std::move(r), kStandAloneSig); }
uint32_t ModuleBuilder::add_method_semantics(MethodSemanticsRow r) { return append(tables_.method_semantics, std::move(r), kMethodSemantics); }
uint32_t ModuleBuilder::add_method_impl(MethodImplRow r) { return append(tables_.method_impls, std::move(r), kMethodImpl); }
uint32_t ModuleBuilder::add_module_ref(ModuleRefRow r) { return append(tables_.module_refs, std::move(r), kModuleRef); }
uint32_t ModuleBuilder::add_type_spec(TypeSpecRow r) { return append(tables_.type_specs, std::move(r), kTypeSpec); }
uint32_t ModuleBuilder::add_impl_map(ImplMapRow r) { return append(tables_.impl_maps, std::move(r), kImplMap); }
uint32_t ModuleBuilder::add_field_rva(FieldRVARow r) { return append(tables_.field_rvas, std::move(r), kFieldRVA); }
uint32_t ModuleBuilder::set_assembly(AssemblyRow r) {
  // There is a single assembly row, so a second call replaces the first and the token is row 1
  // each time.
  tables_.assembly = std::move(r);
  return make_token(kAssembly, 1);
}
uint32_t ModuleBuilder::add_assembly_processor(AssemblyProcessorRow r) { return append(tables_.assembly_processors, std::move(r), kAssemblyProcessor); }
uint32_t ModuleBuilder::add_assembly_os(AssemblyOSRow r) { return append(tables_.assembly_oss, std::move(r), kAssemblyOS); }
uint32_t ModuleBuilder::add_assembly_ref(AssemblyRefRow r) { return append(tables_.assembly_refs, std::move(r), kAssemblyRef); }
uint32_t ModuleBuilder::add_assembly_ref_processor(AssemblyRefProcessorRow r) { return append(tables_.assembly_ref_processors, std::move(r), kAssemblyRefProcessor); }
uint32_t ModuleBuilder::add_assembly_ref_os(AssemblyRefOSRow r) { return append(tables_.assembly_ref_oss, std::move(r), kAssemblyRefOS); }
uint32_t ModuleBuilder::add_file(FileRow r) { return append(tables_.files, std::move(r), kFile); }
uint32_t ModuleBuilder::add_exported_type(ExportedTypeRow r) { return append(tables_.exported_types, std::move(r), kExportedType); }
uint32_t ModuleBuilder::add_manifest_resource(ManifestResourceRow r) {
  // Keeps one entry per ManifestResource row; -1 says that the row has no bytes in resources_,
  // where add_resource stores an index instead.
  tables_.manifest_resource_data.push_back(-1);
  return append(tables_.manifest_resources, std::move(r), kManifestResource);
}
uint32_t ModuleBuilder::add_nested_class(NestedClassRow r) { return append(tables_.nested_classes, std::move(r), kNestedClass); }
uint32_t ModuleBuilder::add_generic_param(GenericParamRow r) { return append(tables_.generic_params, std::move(r), kGenericParam); }
uint32_t ModuleBuilder::add_method_spec(MethodSpecRow r) { return append(tables_.method_specs, std::move(r), kMethodSpec); }
uint32_t ModuleBuilder::add_generic_param_constraint(GenericParamConstraintRow r) { return append(tables_.generic_param_constraints, std::move(r), kGenericParamConstraint); }

// ---------------------------------------------------------------------------

uint32_t ModuleBuilder::intern_type_ref(const TypeRefRow& r) {
  // Scope, namespace and name together decide identity. A row added directly by add_type_ref is
  // not in the index, so interning the same reference later makes a second row; the other intern
  // methods behave alike.
  return find_or_add(type_ref_index_, std::make_tuple(r.resolution_scope, r.ns, r.name), [&] { return add_type_ref(r); });
}
uint32_t ModuleBuilder::intern_member_ref(const MemberRefRow& r) {
  // The signature is part of the key, so overloads of one name on one parent get separate rows.
  return find_or_add(member_ref_index_, std::make_tuple(r.parent, r.name, r.signature), [&] { return add_member_ref(r); });
}
uint32_t ModuleBuilder::intern_type_spec(const Bytes& sig) {
  return find_or_add(type_spec_index_, sig, [&] { return add_type_spec({sig}); });
}
uint32_t ModuleBuilder::intern_method_spec(const MethodSpecRow& r) {
  // The same method with different instantiations gives different rows.
  return find_or_add(method_spec_index_, std::make_pair(r.method, r.instantiation), [&] { return add_method_spec(r); });
}
uint32_t ModuleBuilder::intern_standalone_sig(const Bytes& sig) {
  return find_or_add(standalone_sig_index_, sig, [&] { return add_standalone_sig({sig}); });
}
uint32_t ModuleBuilder::intern_module_ref(const std::string& name) {
  return find_or_add(module_ref_index_, name, [&] { return add_module_ref({name}); });
}

// Returns a token whose low 24 bits are a byte offset into the heap, not a row number. Equal
// strings share one entry.
uint32_t ModuleBuilder::user_string(const std::u16string& s) {
  auto it = us_index_.find(s);
  if (it != us_index_.end()) return make_token(kUserStringTable, it->second);
  // Taken before the entry is written, so it points to the entry's start.
  const uint32_t offset = static_cast<uint32_t>(us_heap_.size());
  // Only the start has to fit in 24 bits, so an entry may begin at 0xFFFFFF at the latest.
  if (offset > 0xFFFFFF) throw Error("#US heap over 16 MiB");
  put_us_entry(us_heap_, s);
  us_index_.emplace(s, offset);
  return make_token(kUserStringTable, offset);
}

// Returns a zero-based index into the bodies, not a token; the first body is 0.
int32_t ModuleBuilder::add_method_body(MethodBody body) {
  bodies_.push_back(std::move(body));
  return static_cast<int32_t>(bodies_.size() - 1);
}

uint32_t ModuleBuilder::add_resource(std::string name, uint32_t flags, Bytes data) {
  resources_.push_back(std::move(data));
  // Links the row appended next to its bytes by zero-based index, in the place where
  // add_manifest_resource puts -1.
  tables_.manifest_resource_data.push_back(static_cast<int32_t>(resources_.size() - 1));
  return append(tables_.manifest_resources, ManifestResourceRow{0, flags, std::move(name), 0},
                kManifestResource);
}

// Appends bytes to one section's buffer and returns their offset from the start of that buffer.
uint32_t ModuleBuilder::add_data(DataSection section, const Bytes& bytes, uint32_t alignment) {
  Bytes& d = data_[static_cast<size_t>(section)];
  // Zero means no alignment; the remainder below would otherwise divide by zero.
  if (alignment == 0) alignment = 1;
  while (d.size() % alignment) d.push_back(0);
  // Read after the padding. With 5 bytes present and an alignment of 4, three zeros are added and
  // the result is 8.
  const uint32_t offset = static_cast<uint32_t>(d.size());
  d.insert(d.end(), bytes.begin(), bytes.end());
  return offset;
}

// Counts padding already inserted, but not what the next add_data call may add to reach its own
// alignment.
uint32_t ModuleBuilder::data_size(DataSection section) const {
  return static_cast<uint32_t>(data_[static_cast<size_t>(section)].size());
}

}  // namespace imagewriter
