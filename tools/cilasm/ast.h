// The assembler's model of one module, as written in the source: the parser fills it, the emitter resolves its
// names and lowers it to metadata rows, blobs and method bodies. Names are kept as written (dotted names, scopes)
// because a type may be used before its definition; nothing here holds a metadata token.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/cilasm/lexer.h"
#include "tools/cilasm/preprocess.h"

namespace cilasm {

// A class named in the source: "[Asm]Ns.Outer/Inner", "[.module M]Name" or a local "Ns.Name".
struct ClassName {
  enum Scope : uint8_t { Local, Assembly, Module };
  Scope scope = Local;
  std::string scope_name;
  std::vector<std::string> path;  // full name of the outermost class first, then nested simple names
  Pos pos;
  std::string text() const;  // for messages: "[A]N.T/U"
};

struct MethodSig;

// The rarely used parts of a type, kept out of line so that the common node stays small.
struct TypeExtra {
  std::string name;  // Var/MVar by name
  uint32_t rank = 0;
  std::vector<std::optional<int32_t>> lobounds, sizes;  // per dimension, until the last given one
  std::shared_ptr<MethodSig> fnptr;
};

// A type in a signature.
struct TypeNode {
  enum Kind : uint8_t {
    Prim,      // elem holds the ELEMENT_TYPE (includes string, object, typedref, native int)
    Class,     // cls
    ValueType, // cls
    GenInst,   // cls, value_type, sub = arguments
    Var,       // index or name (type parameter)
    MVar,      // index or name (method parameter)
    SzArray,   // sub[0]
    Array,     // sub[0], rank, sizes, lobounds
    Ptr,       // sub[0]
    ByRef,     // sub[0]
    Pinned,    // sub[0]
    ModReq,    // cls = modifier, sub[0] = modified type
    ModOpt,
    FnPtr,     // fnptr
    Sentinel,  // "..." in a vararg call-site parameter list
  };
  Kind kind = Prim;
  uint8_t elem = 0;
  bool value_type = false;  // GenInst
  uint16_t height = 1;      // levels of the tree from here down (at most kMaxNesting: the parser refuses more)
  int32_t index = -1;       // Var/MVar by number
  Pos pos;
  std::shared_ptr<ClassName> cls;
  std::vector<TypeNode> sub;
  std::shared_ptr<TypeExtra> x;  // Var/MVar names, array shapes, function pointers
};

struct Param {
  uint16_t flags = 0;  // ParamAttributes: In 1, Out 2, Optional 0x10
  TypeNode type;
  std::string name;
  std::vector<uint8_t> marshal;  // encoded native type, empty when none
  bool has_marshal = false;
  Pos pos;
};

// Calling conventions as in the signature's first byte.
struct MethodSig {
  uint8_t conv = 0;  // low nibble kind (0 default, 1 C, 2 stdcall, 3 thiscall, 4 fastcall, 5 vararg, 9 unmanaged)
  bool has_this = false, explicit_this = false;
  uint32_t gen_arity = 0;
  TypeNode ret;
  std::vector<Param> params;  // a Sentinel entry marks the start of vararg arguments
};

// The owner of a member reference: a class name or any type (generic instance, array, type parameter).
struct Owner {
  bool present = false;
  bool is_class = false;  // true: cls; false: type
  std::shared_ptr<ClassName> cls;
  TypeNode type;
};

struct MethodRef {
  MethodSig sig;
  Owner owner;
  std::string name;
  std::vector<TypeNode> inst;  // method instantiation: a MethodSpec
  Pos pos;
};

struct FieldRef {
  TypeNode type;
  Owner owner;
  std::string name;
  Pos pos;
};

// A value of a constant or custom-attribute argument.
struct Constant {
  uint8_t elem = 0;  // ELEMENT_TYPE; 0x12 (class) for nullref
  std::vector<uint8_t> bytes;  // little-endian value, UTF-16 for strings
};

struct CustomAttr {
  MethodRef ctor;
  std::vector<uint8_t> blob;
  bool has_blob = false;
  Pos pos;
};

struct SecurityDecl {
  uint16_t action = 0;
  std::vector<uint8_t> blob;
  Pos pos;
};

// The custom attributes of one row that is named by a type: ".interfaceimpl type T" (the InterfaceImpl of T) or
// ".param constraint P, T" (the constraint T of P). The row is found when the type is resolved.
struct CustomsOfType {
  TypeNode type;
  std::vector<CustomAttr> customs;
  Pos pos;
};

struct GenericParam {
  uint16_t flags = 0;
  std::string name;
  std::vector<TypeNode> constraints;
  std::vector<CustomAttr> customs;
  std::vector<CustomsOfType> constraint_customs;  // .param constraint
  Pos pos;
};

struct Operand;

// Operands that need more than a number, allocated only for the instructions that have them.
struct Operand {
  std::string label;
  std::vector<std::string> labels;  // switch
  std::vector<Pos> label_pos;
  std::unique_ptr<TypeNode> type;
  std::unique_ptr<MethodRef> method;
  std::unique_ptr<FieldRef> field;
  std::unique_ptr<MethodSig> sig;
  std::string str;  // UTF-8, or raw bytes for bytearray
  bool str_bytes = false;
};

// Instr::op of ".emitbyte N": the byte N alone, written into the IL as it is.
constexpr uint16_t kEmitByte = 0xFFFF;

struct Instr {
  uint16_t op = 0;  // opcode number, or kEmitByte
  enum class Arg : uint8_t { None, Int, Float, Label, Labels, Type, Method, Field, String, Sig } arg = Arg::None;
  bool float_bits = false;  // the constant was given as bits (float32(0x...), bytes): ival holds them
  Pos pos;
  int64_t ival = 0;
  double fval = 0;
  std::unique_ptr<Operand> x;  // the labels of a branch or switch
  Pos operand_pos;             // token operands: where they are written, to be read again on emission
  uint32_t operand_offset = 0, operand_length = 0;
};

// A place in a body's IL named by an exception clause: a label, or an IL offset written as a number.
struct CodePoint {
  std::string label;   // empty: `offset`
  uint32_t offset = 0;
  Pos pos;
};

struct EHClause {
  enum Kind : uint8_t { Catch = 0, Filter = 1, Finally = 2, Fault = 4 } kind = Catch;
  CodePoint try_start, try_end, handler_start, handler_end, filter_start;
  TypeNode catch_type;
  Pos pos;
  // offsets, from the labels, when the body is encoded
  uint32_t try_offset = 0, try_length = 0, handler_offset = 0, handler_length = 0, filter_offset = 0;
  bool valid = false;
};

// A 4-byte token operand of encoded IL, resolved when every definition is known. The operand is kept as its
// place in the source (checked once while parsing, read again on emission), so that a large module does not
// hold a parsed reference per instruction.
struct Fixup {
  uint32_t offset;         // in Method::il
  uint32_t source_offset;  // of the operand's first token
  uint32_t source_length;  // of its text, up to the next token
  Pos pos;                 // of that token
  uint8_t kind;            // the opcode's operand kind: one of the token kinds of VexaOpcodeArgument
};

// The text of a token operand with its operand kind: the key under which the parser remembers operands it has
// checked and the emitter the tokens it has resolved.
struct OperandText {
  std::string_view text;
  uint8_t kind;
  bool operator==(const OperandText& o) const { return kind == o.kind && text == o.text; }
};
struct OperandTextHash {
  size_t operator()(const OperandText& t) const { return std::hash<std::string_view>()(t.text) ^ t.kind; }
};

struct SourceLine {  // a .line directive in a body: the source of the instructions from `instr` on
  uint32_t instr = 0, il_offset = 0;
  uint32_t start_line = 0, start_col = 0, end_line = 0, end_col = 0;
  std::string document;
};

struct Local {
  TypeNode type;
  std::string name;
};

struct ParamDecl {  // .param [N] = const / .custom
  uint32_t index = 0;
  std::optional<Constant> value;
  std::vector<CustomAttr> customs;
};

struct Override {
  MethodRef decl;
  Pos pos;
};

// What most methods do not have, kept out of line (a large module holds one Method per method).
struct MethodExtra {
  std::vector<CustomAttr> customs;
  std::vector<SecurityDecl> security;
  std::vector<ParamDecl> param_decls;  // .param [N]; 0 is the return value
  std::vector<uint8_t> ret_marshal;
  bool ret_has_marshal = false;
  bool pinvoke = false;
  std::string pinvoke_module, pinvoke_entry;
  uint16_t pinvoke_flags = 0;
  std::vector<Override> overrides;  // .override in the body: this method implements decl
};

struct Method {
  std::string name;
  uint16_t flags = 0;       // MethodAttributes
  uint16_t impl_flags = 0;  // MethodImplAttributes
  MethodSig sig;
  std::vector<GenericParam> generics;
  std::unique_ptr<MethodExtra> extra;
  MethodExtra& more() {
    if (!extra) extra = std::make_unique<MethodExtra>();
    return *extra;
  }
  const MethodExtra& get() const {
    static const MethodExtra none;
    return extra ? *extra : none;
  }
  // body
  bool entrypoint = false;
  bool has_maxstack = false;
  bool init_locals = false;
  bool has_body = false;
  uint32_t maxstack = 8;
  std::vector<Local> locals;
  std::vector<Instr> code;  // while parsing; encoded into `il` at the end of the body
  std::vector<uint8_t> il;
  std::vector<Fixup> fixups;
  std::vector<SourceLine> lines;
  std::map<std::string, size_t> labels;  // name -> index into code (code.size() for the end)
  std::vector<EHClause> eh;
  Pos pos;
};

struct Field {
  std::string name;
  uint16_t flags = 0;
  TypeNode type;
  std::optional<uint32_t> offset;
  std::optional<Constant> value;
  std::string data_label;
  std::vector<uint8_t> marshal;
  bool has_marshal = false;
  std::vector<CustomAttr> customs;
  Pos pos;
};

struct PropOrEvent {
  bool is_event = false;
  std::string name;
  uint16_t flags = 0;
  MethodSig sig;        // property: has_this + type + params
  TypeNode event_type;  // event
  bool has_event_type = false;
  std::optional<Constant> value;
  std::vector<std::pair<uint16_t, MethodRef>> methods;  // MethodSemantics flags, method
  std::vector<CustomAttr> customs;
  Pos pos;
};

struct TypeDecl;

struct MethodImplDecl {  // .override T::M with SIG::T::M (class-level form)
  MethodRef decl, body;
  Pos pos;
};

struct TypeDecl {
  std::string ns, name;
  uint32_t flags = 0;
  std::optional<TypeNode> extends;
  std::vector<TypeNode> implements;
  std::vector<CustomsOfType> implements_customs;  // .interfaceimpl type
  std::vector<GenericParam> generics;
  TypeDecl* enclosing = nullptr;
  std::vector<TypeDecl*> nested;
  std::vector<Field> fields;
  std::vector<std::unique_ptr<Method>> methods;
  std::vector<PropOrEvent> props, events;
  std::vector<CustomAttr> customs;
  std::vector<SecurityDecl> security;
  std::vector<MethodImplDecl> impls;
  std::optional<uint16_t> pack;
  std::optional<uint32_t> size;
  Pos pos;
  // filled by the emitter
  uint32_t row = 0;
  std::string full_path() const;  // "Ns.Outer/Inner"
};

struct AssemblyRef {
  std::string name, alias;
  uint16_t ver[4] = {0, 0, 0, 0};
  uint32_t flags = 0;
  std::vector<uint8_t> key;  // public key or token
  std::vector<uint8_t> hash;
  std::string culture;
  std::vector<CustomAttr> customs;
  Pos pos;
  uint32_t row = 0;
};

struct AssemblyDecl {
  bool present = false;
  std::string name;
  uint16_t ver[4] = {0, 0, 0, 0};
  uint32_t flags = 0;
  uint32_t hash_alg = 0;
  std::vector<uint8_t> public_key;
  std::string culture;
  std::vector<CustomAttr> customs;
  std::vector<SecurityDecl> security;
  Pos pos;
};

struct FileDecl {
  std::string name;
  uint32_t flags = 0;  // 1: no metadata
  std::vector<uint8_t> hash;
  bool entrypoint = false;
  std::vector<CustomAttr> customs;
  Pos pos;
};

struct ExportedTypeDecl {
  std::string ns, name;  // name is the simple name, the enclosing one is in `enclosing`
  std::string full;      // as written: "N.A/B"
  uint32_t flags = 0;
  enum Impl : uint8_t { None, File, Assembly, Enclosing } impl = None;
  std::string impl_name;
  uint32_t type_def_id = 0;
  std::vector<CustomAttr> customs;
  Pos pos;
};

struct ResourceDecl {
  std::string name;
  uint32_t flags = 0;
  std::vector<uint8_t> data;  // embedded bytes
  bool embedded = false;
  enum Impl : uint8_t { None, File, Assembly } impl = None;
  std::string impl_name;
  uint32_t impl_offset = 0;
  std::vector<CustomAttr> customs;
  Pos pos;
};

// ".custom (owner) ctor ...": an attribute of the owner it names (a type, or after "method" or "field" a member
// reference), wherever it is written.
struct OwnedCustomAttr {
  CustomAttr attr;
  std::unique_ptr<TypeNode> type;
  std::unique_ptr<MethodRef> method;
  std::unique_ptr<FieldRef> field;
  const TypeDecl* scope = nullptr;  // the class it is written in: the context of generic parameters
};

struct DataDecl {
  std::string label;
  bool tls = false;
  std::vector<uint8_t> bytes;
  Pos pos;
};

struct Module {
  std::vector<std::string> sources;  // by file number, macros applied: token operands are read again from here
  Macros macros;                     // defined so far, for the files still to be read
  AssemblyDecl assembly;
  std::string module_name;
  std::vector<CustomAttr> module_customs;
  std::vector<OwnedCustomAttr> owned_customs;
  std::vector<AssemblyRef> asm_refs;
  std::vector<std::string> module_refs;
  std::vector<FileDecl> files;
  std::vector<ExportedTypeDecl> exported;
  std::vector<ResourceDecl> resources;
  std::vector<DataDecl> data;
  std::vector<std::unique_ptr<TypeDecl>> types;  // every type, nested ones included, in declaration order
  TypeDecl* global = nullptr;                    // <Module>
  std::optional<uint32_t> corflags, subsystem;
  std::optional<uint64_t> imagebase;
  std::optional<uint64_t> stackreserve;
  std::optional<uint32_t> file_alignment;
};

}  // namespace cilasm
