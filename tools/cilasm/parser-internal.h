// The ILAsm parser's shared declarations. One Parser reads one source file (or, on emission, one token operand
// again); its members are defined by declaration kind: parser.cpp (tokens, error recovery, the top level),
// parse-assembly.cpp (assembly, module, file, exported-type and resource directives), parse-class.cpp (classes and
// their members), parse-types.cpp (types, signatures and member references), parse-body.cpp (method bodies and
// instructions) and parse-data.cpp (constants, custom attributes, marshalling, security and data declarations).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/cilasm/parser.h"
#include "tools/imagewriter/blob-encoders.h"

namespace cilasm {

namespace iw = imagewriter;

// The primitive type keywords of ILAsm and their element types.
inline constexpr std::pair<std::string_view, uint8_t> kPrimitiveTypes[] = {
    {"void", iw::ET_VOID},   {"bool", iw::ET_BOOLEAN}, {"char", iw::ET_CHAR},     {"int8", iw::ET_I1},
    {"uint8", iw::ET_U1},    {"int16", iw::ET_I2},     {"uint16", iw::ET_U2},     {"int32", iw::ET_I4},
    {"uint32", iw::ET_U4},   {"int64", iw::ET_I8},     {"uint64", iw::ET_U8},     {"float32", iw::ET_R4},
    {"float64", iw::ET_R8},  {"string", iw::ET_STRING}, {"object", iw::ET_OBJECT}, {"typedref", iw::ET_TYPEDBYREF}};

// The element type of a primitive type keyword, or 0.
inline uint8_t primitive_type(std::string_view word) {
  for (const auto& [name, elem] : kPrimitiveTypes)
    if (word == name) return elem;
  return 0;
}

// Whether an element type is one of the numbers, bool or char (the types of constants).
inline bool is_scalar_type(uint8_t elem) { return elem >= iw::ET_BOOLEAN && elem <= iw::ET_R8; }

// Thrown by Parser::fail after the message is reported; caught where parsing resumes.
struct ParseError {};

// The deepest nesting the assembler reads: classes in classes, namespaces, blocks of a method body, types inside
// types (generic arguments, method-pointer signatures, and every array, pointer, reference or modifier suffix, so
// the emitter's walks over a type are bounded too), marshalling descriptors and boxed attribute values. Deeper
// input gets one diagnostic instead of exhausting the native stack.
inline constexpr int kMaxNesting = 256;

// Thrown after the nesting diagnostic; it ends the file, since recovering inside would report the same fault
// again at every enclosing level.
struct NestingTooDeep {};

// UTF-8 to UTF-16LE bytes; bad sequences become U+FFFD.
std::vector<uint8_t> utf16(const std::string& s);
// A SerString: compressed length and the UTF-8 bytes.
void put_ser_string(std::vector<uint8_t>& b, const std::string& s);

class Parser {
 public:
  Parser(const std::string& src, uint32_t file, const std::string& path, Module& m, Diag& d, const ParseOptions& o)
      : lex_(src, file, d), m_(m), d_(d), path_(path), opt_(o) {
    adv();
  }
  // A parser for one token operand at a known place of the source.
  Parser(const std::string& src, const Fixup& fx, Module& m, Diag& d, const ParseOptions& o)
      : lex_(src, fx.pos.file, d), m_(m), d_(d), opt_(o) {
    lex_.seek(fx.source_offset, fx.pos);
    adv();
  }

  // Reads token operand of argument kind `kind` again; null when it does not parse.
  std::unique_ptr<Operand> operand_again(uint8_t kind);
  // Parses the whole file.
  void run();

 private:
  // One level of a recursive rule, held while it is read; entering one more than kMaxNesting fails.
  class Nesting {
   public:
    Nesting(Parser& p, Pos pos) : p_(p) { p.enter_nesting(pos); }
    ~Nesting() { --p_.nesting_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Parser& p_;
  };
  void enter_nesting(Pos pos);
  [[noreturn]] void too_deep(Pos pos);
  // Sets `t.height` from its parts (arguments, element, signature); fails past kMaxNesting.
  void set_height(TypeNode& t);

  // parser.cpp: tokens, errors and recovery, the top level
  void adv();
  const Token& peek();
  [[noreturn]] void fail(Pos p, const std::string& msg);
  [[noreturn]] void fail_here(const std::string& what);
  bool accept(std::string_view p);
  void expect(std::string_view p);
  bool accept_id(std::string_view w);
  void expect_id(std::string_view w);
  bool accept_directive(std::string_view d);
  bool is_name() const;
  std::string name();
  std::string dotted();
  std::string qstring();
  std::string name_or_string();
  int64_t integer();
  int64_t int_in(int64_t lo, int64_t hi, const char* what);
  double floating();
  std::vector<uint8_t> bytes();
  void sync(bool in_body, uint32_t err_line);
  void top_decl();
  void line_directive(Method* m = nullptr);
  void namespace_decl();

  // parse-assembly.cpp
  void version(uint16_t* v);
  bool identity_item(uint16_t* ver, std::string& culture, std::vector<CustomAttr>& customs);
  void directive_block(const char* where, const std::function<bool()>& item);
  uint32_t assembly_head_flags();
  void assembly();
  void assembly_extern();
  void module();
  void file_decl();
  void class_extern();
  void mresource();

  // parse-class.cpp
  uint32_t type_visibility_and_flags(bool nested_allowed);
  void class_decl(TypeDecl* enclosing);
  std::vector<GenericParam> generic_params();
  void class_member(TypeDecl* td);
  GenericParam* generic_by_ref(std::vector<GenericParam>& gens, Pos p);
  bool param_of_generic(std::vector<GenericParam>& gens, Pos p);
  bool member_access(uint16_t& flags);
  int64_t flags_operand(int64_t max);
  struct FlagWord {
    std::string_view word;
    uint16_t bits;
  };
  template <size_t N>
  bool flag_word(const FlagWord (&words)[N], uint16_t& flags);
  Field field_decl();
  void method_decl(TypeDecl* td);
  void pinvoke(Method& m);
  void prop_or_event(TypeDecl* td, bool is_event);

  // parse-types.cpp
  std::shared_ptr<ClassName> class_name();
  TypeNode class_type(bool value_type);
  TypeNode prim(uint8_t e, Pos p);
  TypeNode type();
  TypeNode type_prefix();
  void type_suffixes(TypeNode& t);
  TypeNode type_spec();
  static bool is_type_keyword(const std::string& w);
  Owner owner_spec();
  void call_conv(MethodSig& s);
  void params(MethodSig& s, bool call_site);
  std::string method_name();
  MethodRef method_ref(bool);
  FieldRef field_ref();
  void member_owner_and_name(Owner& owner, std::string& name, bool method);
  MethodRef owner_and_method_name(Pos p);

  // parse-body.cpp
  std::string new_label();
  void define_label(Method& m, const std::string& name, Pos p);
  void body_items(Method& m, int depth);
  void scoped_block(Method& m, int depth, CodePoint& start, CodePoint& end);
  CodePoint code_point();
  void code_range(CodePoint& start, CodePoint& end);
  void handler_range(Method& m, int depth, EHClause& c);
  void try_block(Method& m, int depth);
  void body_item(Method& m, int depth);
  uint16_t var_index(Method& m, bool is_arg, Pos p);
  void branch_target(Instr& in);
  void operand(Method& m, Instr& in);
  void token_operand(Operand& x, Instr::Arg& arg, int kind);
  void operand_other(Method& m, Instr& in, int kind);

  // parse-data.cpp
  // One element type of a typed custom-attribute value, its FieldOrPropType encoding into `type_bytes`.
  struct CaType {
    uint8_t elem = 0;  // ELEMENT_TYPE, or ET_CA_TYPE, ET_CA_BOXED, ET_CA_ENUM
    bool array = false;
    std::string enum_name;
    uint8_t enum_width = 4;
  };
  std::optional<Constant> constant_init();
  bool constant_value(Constant& c);
  std::vector<uint8_t> marshal();
  void native_type(std::vector<uint8_t>& b);
  SecurityDecl permissionset();
  void data_decl();
  void data_item(std::vector<uint8_t>& out);
  void custom_into(std::vector<CustomAttr>& target);
  CustomAttr custom_attr(Pos p);
  std::string reflection_name(const ClassName& cn);
  void ca_type_bytes(const CaType& t, std::vector<uint8_t>& out);
  bool ca_type(CaType& t);
  void ca_scalar(const CaType& t, std::vector<uint8_t>& out);
  void ca_values(const CaType& t, std::vector<uint8_t>& out);
  void typed_blob(std::vector<uint8_t>& out);

  Lexer lex_;
  Module& m_;
  Diag& d_;
  std::string path_;
  const ParseOptions& opt_;
  Token cur_, peek_;
  bool has_peek_ = false;
  std::string ns_;
  bool value_ = false, enum_ = false;
  Method* method_ = nullptr;
  std::vector<Instr> code_buffer_;  // the instructions of the body being read
  std::unordered_map<OperandText, Instr::Arg, OperandTextHash> checked_operands_;  // whole-line operand texts
  const TypeDecl* class_ = nullptr;  // the class being read
  std::vector<CustomAttr>* custom_target_ = nullptr;
  std::vector<Field>* field_list_ = nullptr;  // the last declaration was a field of this list
  bool eof_reported_ = false;
  int nesting_ = 0;  // levels of recursive rules being read
  uint32_t label_seq_ = 0;
  std::string document_;  // of the last .line that named one
};

}  // namespace cilasm
