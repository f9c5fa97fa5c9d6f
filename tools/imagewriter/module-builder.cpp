// ModuleBuilder: appending rows to the logical tables and the find-or-add
// helpers. Layout and serialization live in image-build.cpp.
#include "tools/imagewriter/image-writer.h"

namespace imagewriter {

namespace {

template <typename Vec, typename Row>
uint32_t append(Vec& v, Row&& r, uint8_t table) {
  v.push_back(std::forward<Row>(r));
  if (v.size() > 0xFFFFFF) throw Error("table too large");
  return make_token(table, static_cast<uint32_t>(v.size()));
}

void check_owner(uint32_t token, uint8_t table, size_t count, const char* what) {
  if (token_table(token) != table || token_row(token) == 0 || token_row(token) > count)
    throw Error(std::string("invalid owner token for ") + what);
}

}  // namespace

ModuleBuilder::ModuleBuilder(std::string module_name) {
  tables_.module.name = std::move(module_name);
  tables_.type_defs.push_back(TypeDefRow{0, "<Module>", "", 0});
}

uint32_t ModuleBuilder::add_type_ref(TypeRefRow r) { return append(tables_.type_refs, std::move(r), kTypeRef); }
uint32_t ModuleBuilder::add_type_def(TypeDefRow r) { return append(tables_.type_defs, std::move(r), kTypeDef); }

uint32_t ModuleBuilder::add_field(uint32_t owner, FieldRow r) {
  check_owner(owner, kTypeDef, tables_.type_defs.size(), "field");
  tables_.field_owner.push_back(owner);
  return append(tables_.fields, std::move(r), kField);
}
uint32_t ModuleBuilder::add_method(uint32_t owner, MethodDefRow r) {
  check_owner(owner, kTypeDef, tables_.type_defs.size(), "method");
  tables_.method_owner.push_back(owner);
  return append(tables_.methods, std::move(r), kMethodDef);
}
uint32_t ModuleBuilder::add_param(uint32_t owner, ParamRow r) {
  check_owner(owner, kMethodDef, tables_.methods.size(), "param");
  tables_.param_owner.push_back(owner);
  return append(tables_.params, std::move(r), kParam);
}
uint32_t ModuleBuilder::add_event(uint32_t owner, EventRow r) {
  check_owner(owner, kTypeDef, tables_.type_defs.size(), "event");
  tables_.event_owner.push_back(owner);
  return append(tables_.events, std::move(r), kEvent);
}
uint32_t ModuleBuilder::add_property(uint32_t owner, PropertyRow r) {
  check_owner(owner, kTypeDef, tables_.type_defs.size(), "property");
  tables_.property_owner.push_back(owner);
  return append(tables_.properties, std::move(r), kProperty);
}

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
  tables_.manifest_resource_data.push_back(-1);
  return append(tables_.manifest_resources, std::move(r), kManifestResource);
}
uint32_t ModuleBuilder::add_nested_class(NestedClassRow r) { return append(tables_.nested_classes, std::move(r), kNestedClass); }
uint32_t ModuleBuilder::add_generic_param(GenericParamRow r) { return append(tables_.generic_params, std::move(r), kGenericParam); }
uint32_t ModuleBuilder::add_method_spec(MethodSpecRow r) { return append(tables_.method_specs, std::move(r), kMethodSpec); }
uint32_t ModuleBuilder::add_generic_param_constraint(GenericParamConstraintRow r) { return append(tables_.generic_param_constraints, std::move(r), kGenericParamConstraint); }

// ---------------------------------------------------------------------------

uint32_t ModuleBuilder::intern_type_ref(const TypeRefRow& r) {
  auto key = std::make_tuple(r.resolution_scope, r.ns, r.name);
  auto it = type_ref_index_.find(key);
  if (it != type_ref_index_.end()) return it->second;
  uint32_t tok = add_type_ref(r);
  type_ref_index_.emplace(std::move(key), tok);
  return tok;
}
uint32_t ModuleBuilder::intern_member_ref(const MemberRefRow& r) {
  auto key = std::make_tuple(r.parent, r.name, r.signature);
  auto it = member_ref_index_.find(key);
  if (it != member_ref_index_.end()) return it->second;
  uint32_t tok = add_member_ref(r);
  member_ref_index_.emplace(std::move(key), tok);
  return tok;
}
uint32_t ModuleBuilder::intern_type_spec(const Bytes& sig) {
  auto it = type_spec_index_.find(sig);
  if (it != type_spec_index_.end()) return it->second;
  uint32_t tok = add_type_spec({sig});
  type_spec_index_.emplace(sig, tok);
  return tok;
}
uint32_t ModuleBuilder::intern_method_spec(const MethodSpecRow& r) {
  auto key = std::make_pair(r.method, r.instantiation);
  auto it = method_spec_index_.find(key);
  if (it != method_spec_index_.end()) return it->second;
  uint32_t tok = add_method_spec(r);
  method_spec_index_.emplace(std::move(key), tok);
  return tok;
}
uint32_t ModuleBuilder::intern_standalone_sig(const Bytes& sig) {
  auto it = standalone_sig_index_.find(sig);
  if (it != standalone_sig_index_.end()) return it->second;
  uint32_t tok = add_standalone_sig({sig});
  standalone_sig_index_.emplace(sig, tok);
  return tok;
}
uint32_t ModuleBuilder::intern_module_ref(const std::string& name) {
  auto it = module_ref_index_.find(name);
  if (it != module_ref_index_.end()) return it->second;
  uint32_t tok = add_module_ref({name});
  module_ref_index_.emplace(name, tok);
  return tok;
}

uint32_t ModuleBuilder::user_string(const std::u16string& s) {
  auto it = us_index_.find(s);
  if (it != us_index_.end()) return make_token(kUserStringTable, it->second);
  const uint32_t offset = static_cast<uint32_t>(us_heap_.size());
  if (offset > 0xFFFFFF) throw Error("#US heap over 16 MiB");
  put_us_entry(us_heap_, s);
  us_index_.emplace(s, offset);
  return make_token(kUserStringTable, offset);
}

int32_t ModuleBuilder::add_method_body(MethodBody body) {
  bodies_.push_back(std::move(body));
  return static_cast<int32_t>(bodies_.size() - 1);
}

uint32_t ModuleBuilder::add_resource(std::string name, uint32_t flags, Bytes data) {
  resources_.push_back(std::move(data));
  tables_.manifest_resource_data.push_back(static_cast<int32_t>(resources_.size() - 1));
  return append(tables_.manifest_resources, ManifestResourceRow{0, flags, std::move(name), 0},
                kManifestResource);
}

uint32_t ModuleBuilder::add_data(DataSection section, const Bytes& bytes, uint32_t alignment) {
  Bytes& d = data_[static_cast<size_t>(section)];
  if (alignment == 0) alignment = 1;
  while (d.size() % alignment) d.push_back(0);
  const uint32_t offset = static_cast<uint32_t>(d.size());
  d.insert(d.end(), bytes.begin(), bytes.end());
  return offset;
}

uint32_t ModuleBuilder::data_size(DataSection section) const {
  return static_cast<uint32_t>(data_[static_cast<size_t>(section)].size());
}

}  // namespace imagewriter
