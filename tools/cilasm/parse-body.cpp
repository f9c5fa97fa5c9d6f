// Method bodies: labels, .maxstack, .locals, .try blocks with their handlers, .param and .override inside a
// body, and instructions with their operands. Operand kinds come from the opcode table; token operands are
// checked here and read again on emission (see Fixup). A body is encoded into IL when it ends (il.cpp).
#include "tools/cilasm/il.h"
#include "tools/cilasm/parser-internal.h"
#include "utils/string-join.h"

namespace cilasm {

// The \x01 byte is not an identifier character, so an unquoted label in the source cannot clash
// with a made one; the counter keeps made labels apart.
std::string Parser::new_label() { return string_join("\x01", std::to_string(label_seq_++)); }

// A label stands for the index of the next instruction to be added, so several may share one
// index, and one at the end of the body equals the instruction count. On a duplicate, emplace
// keeps the first definition and parsing goes on.
void Parser::define_label(Method& m, const std::string& name, Pos p) {
  if (!m.labels.emplace(name, m.code.size()).second) d_.error(p, "duplicate label '" + name + "'");
}

// Statements up to the closing '}' of a body or scope block (consumed).
void Parser::body_items(Method& m, int depth) {
  Nesting level(*this, cur_.pos);
  for (;;) {
    // Tested outside the try, so a missing '}' leaves this function instead of being retried at
    // the end of input.
    if (cur_.kind == Tok::End) fail_here("'}'");
    if (accept("}")) return;
    Pos p = cur_.pos;
    try {
      body_item(m, depth);
    } catch (ParseError&) {
      // At the end of input there is nothing to resume from, so the error passes to the enclosing
      // block.
      if (cur_.kind == Tok::End) throw;
      // If the failed item consumed nothing, one token is dropped; otherwise the loop could meet
      // the same token and fail on it again.
      if (cur_.pos.line == p.line && cur_.pos.col == p.col) adv();
      sync(true, p.line);
    }
  }
}

// A "{ ... }" block of a body, with labels made for its start and end.
void Parser::scoped_block(Method& m, int depth, CodePoint& start, CodePoint& end) {
  Pos p = cur_.pos;
  expect("{");
  // Both ends become ordinary labels, so a block and a written "START to END" reach the encoder in
  // the same form. The end is exclusive: a block holding instructions 3 to 5 gets start 3 and end
  // 6, and an empty block gets the same index twice.
  start.label = new_label();
  define_label(m, start.label, p);
  body_items(m, depth + 1);
  end.label = new_label();
  define_label(m, end.label, p);
}

// A label, or an IL offset written as a number.
CodePoint Parser::code_point() {
  CodePoint c;
  c.pos = cur_.pos;
  // A number sets only the offset and a name only the label. The name is not looked up here, so it
  // may be defined further down.
  if (cur_.kind == Tok::Int) c.offset = (uint32_t)int_in(0, UINT32_MAX, "IL offset");
  else c.label = dotted();
  return c;
}

// "START to END", each a label or an offset.
void Parser::code_range(CodePoint& start, CodePoint& end) {
  start = code_point();
  expect_id("to");
  end = code_point();
}

void Parser::handler_range(Method& m, int depth, EHClause& c) {
  if (accept_id("handler")) code_range(c.handler_start, c.handler_end);
  else scoped_block(m, depth, c.handler_start, c.handler_end);
}

// ".try { ... }" or ".try START to END", then one or more handlers: "catch T", "finally", "fault" or
// "filter" (a block or a place), each with its block or "handler START to END".
void Parser::try_block(Method& m, int depth) {
  Pos p = cur_.pos;
  adv();
  // Read once and copied into each clause, so ".try { } catch A { } catch B { }" yields two
  // clauses over the same range.
  CodePoint ts, te;
  if (cur_.punct("{")) scoped_block(m, depth, ts, te);
  else code_range(ts, te);
  bool any = false;
  for (;;) {
    EHClause c;
    c.pos = cur_.pos;
    c.try_start = ts;
    c.try_end = te;
    if (accept_id("catch")) {
      c.kind = EHClause::Catch;
      c.catch_type = type_spec();
    } else if (accept_id("finally")) {
      c.kind = EHClause::Finally;
    } else if (accept_id("fault")) {
      c.kind = EHClause::Fault;
    } else if (accept_id("filter")) {
      c.kind = EHClause::Filter;
      if (cur_.punct("{")) {
        // The filter's end is not stored in the clause: in the CIL format a filter runs up to the
        // start of its handler, so the handler should follow directly.
        CodePoint filter_end;
        scoped_block(m, depth, c.filter_start, filter_end);
      } else {
        c.filter_start = code_point();
      }
    } else {
      break;
    }
    handler_range(m, depth, c);
    // Added only after the handler is read. Clauses of a .try nested in these blocks are therefore
    // already in m.eh, which gives the inner-before-outer order that CIL requires of the clause
    // table.
    m.eh.push_back(std::move(c));
    any = true;
  }
  if (!any) fail(p, ".try without a handler");
}

void Parser::body_item(Method& m, int depth) {
  Pos p = cur_.pos;
  if (cur_.punct("{")) {
    adv();
    // The '{' is consumed first because body_items starts inside the block and consumes only the
    // closing '}'.
    return body_items(m, depth + 1);
  }
  if (cur_.kind == Tok::Hash) {
    if (cur_.text == "#line") return line_directive(&m);
    fail(p, "unknown directive '" + cur_.text + "'");
  }
  if (cur_.kind == Tok::Directive) {
    const std::string dn = cur_.text;
    // After ".param", the .custom lines that follow belong to that parameter until another
    // directive comes. Clearing the pointer also matters because a further .param may grow
    // param_decls and move the element it points into.
    if (dn != ".custom") custom_target_ = nullptr;
    if (dn == ".maxstack") {
      adv();
      m.maxstack = (uint32_t)int_in(0, 0xFFFF, ".maxstack");
      // Separate flag, so that a written ".maxstack 0" differs from no .maxstack at all.
      m.has_maxstack = true;
      return;
    }
    if (dn == ".entrypoint") return adv(), void(m.entrypoint = true);
    if (dn == ".locals") {
      adv();
      if (accept_id("init")) m.init_locals = true;
      expect("(");
      if (!accept(")")) {
        do {
          if (accept("[")) {
            integer();
            expect("]");
          }
          Local l;
          l.type = type();
          if (is_name()) l.name = dotted();
          // A local's index is its place in m.locals, and a second .locals directive goes on
          // counting from the first. var_index relies on this order.
          m.locals.push_back(std::move(l));
        } while (accept(","));
        expect(")");
      }
      return;
    }
    if (dn == ".zeroinit") return adv(), void(m.init_locals = true);
    if (dn == ".custom") return custom_into(custom_target_ ? *custom_target_ : m.more().customs);
    if (dn == ".emitbyte") {
      adv();
      Instr in;
      // A raw byte goes into m.code as an instruction of its own, so it keeps its place in the
      // sequence and labels count it like any other.
      in.op = kEmitByte;
      in.pos = p;
      in.arg = Instr::Arg::Int;
      in.ival = int_in(0, 255, "byte");
      m.code.push_back(std::move(in));
      return;
    }
    if (dn == ".param") {
      adv();
      if (param_of_generic(m.generics, p)) return;
      expect("[");
      int64_t n = int_in(0, 0xFFFF, "parameter number");
      expect("]");
      // Number 0 is the return value and parameters count from 1, without `this`, so n may equal
      // params.size(). With two parameters, 0, 1 and 2 pass and 3 fails.
      if ((size_t)n > m.sig.params.size()) fail(p, "parameter number out of range");
      ParamDecl* pd = nullptr;
      for (auto& q : m.more().param_decls)
        if (q.index == (uint32_t)n) pd = &q;
      // A repeated .param for the same number finds its earlier entry, so values and attributes
      // gather in one ParamDecl per number.
      if (!pd) {
        m.more().param_decls.push_back(ParamDecl{});
        pd = &m.more().param_decls.back();
        pd->index = (uint32_t)n;
      }
      if (accept("=")) pd->value = constant_init();
      custom_target_ = &pd->customs;
      return;
    }
    if (dn == ".override") {
      adv();
      Override o;
      o.pos = p;
      // With "method" the reference brings its own signature and must name an owner. The short
      // form gives only owner and name, so the overridden method is taken to have this method's
      // signature.
      if (accept_id("method")) {
        o.decl = method_ref(true);
        if (!o.decl.owner.present) fail(p, ".override needs an owner type");
      } else {
        o.decl = owner_and_method_name(p);
        o.decl.sig = m.sig;
      }
      m.more().overrides.push_back(std::move(o));
      return;
    }
    if (dn == ".try") return try_block(m, depth);
    if (dn == ".line") return line_directive(&m);
    if (dn == ".permissionset") return m.more().security.push_back(permissionset());
    if (dn == ".data" || dn == ".tls") return data_decl();
    fail(p, "unknown directive '" + dn + "' in method body");
  }
  // Tried before the opcode lookup, so a name followed by ':' is a label first. "::" is a token of
  // its own and does not match. Only the label is consumed: in "L1: ret" the instruction is the
  // next item.
  if (is_name() && peek().punct(":")) {
    std::string l = name();
    adv();
    define_label(m, l, p);
    return;
  }
  if (cur_.kind != Tok::Id) fail(p, "expected an instruction, found '" + cur_.text + "'");
  int op = opcode_by_name(cur_.text);
  if (op < 0) fail(p, "unknown instruction '" + cur_.text + "'");
  adv();
  Instr in;
  in.op = (uint16_t)op;
  in.pos = p;
  operand(m, in);
  // Added only once the operand has parsed. If operand() throws, no half-built instruction stays
  // behind, and a label defined next gets the index of the next good one.
  m.code.push_back(std::move(in));
}

uint16_t Parser::var_index(Method& m, bool is_arg, Pos p) {
  if (cur_.kind == Tok::Int) return (uint16_t)int_in(0, 0xFFFF, "variable number");
  std::string n = name();
  if (is_arg) {
    // Argument 0 of an instance method is `this`, so named parameters shift by one: the second
    // parameter (i = 1) is argument 2 there and argument 1 in a static method.
    for (size_t i = 0; i < m.sig.params.size(); i++)
      if (m.sig.params[i].name == n) return (uint16_t)(i + (m.sig.has_this ? 1 : 0));
    fail(p, "unknown parameter '" + n + "'");
  }
  // Searches the locals declared so far, so a name must be declared before the instruction that
  // uses it; the first match wins.
  for (size_t i = 0; i < m.locals.size(); i++)
    if (m.locals[i].name == n) return (uint16_t)i;
  fail(p, "unknown local variable '" + n + "'");
}

void Parser::branch_target(Instr& in) {
  // The lexer gives a minus sign as separate punctuation, so a negative displacement starts with
  // "-" and not with an integer token.
  if (cur_.kind == Tok::Int || cur_.punct("-")) {
    in.arg = Instr::Arg::Int;  // a displacement written as a number
    in.ival = int_in(INT32_MIN, INT32_MAX, "branch displacement");
    return;
  }
  in.arg = Instr::Arg::Label;
  in.x = std::make_unique<Operand>();
  // The position is kept with the name because the target may lie further on and is resolved only
  // when the whole body is encoded; an error then can still point at the operand.
  in.x->label_pos.push_back(cur_.pos);
  in.x->label = dotted();
}

// A token operand is checked here and only its place is recorded: it is read again on emission. An operand
// that fills the rest of its line with a text checked before (as the same kind) is not read again: the parser
// moves past it.
void Parser::operand(Method& m, Instr& in) {
  VexaOpcodeArgument kind = opcode_arg_kind(in.op);
  if (!is_token_kind(kind)) return operand_other(m, in, kind);
  in.operand_pos = cur_.pos;
  in.operand_offset = cur_.offset;
  std::string_view line = lex_.rest_of_line(cur_.offset);
  // The kind is part of the key because the same text can be valid for one kind of operand and not
  // for another.
  auto seen = checked_operands_.find({line, (uint8_t)kind});
  if (seen != checked_operands_.end()) {
    in.arg = seen->second;
    in.operand_length = (uint32_t)line.size();
    // The lexer has already gone past the operand's first token, so it is set anew from that
    // token's start: offset and column both grow by the length, as the text holds no line break.
    // Dropping the lookahead makes adv() read from the new place.
    lex_.seek(cur_.offset + in.operand_length, Pos{cur_.pos.file, cur_.pos.line, cur_.pos.col + in.operand_length});
    has_peek_ = false;
    adv();
    return;
  }
  Operand checked;
  token_operand(checked, in.arg, kind);
  // Measured to the start of the following token, so blanks, line breaks and comments in between
  // are included.
  in.operand_length = cur_.offset - in.operand_offset;
  // The text is the whole line's rest when the next token is on a later line and no comment shares the line.
  if (cur_.pos.line > in.operand_pos.line && line.find("//") == std::string_view::npos &&
      line.find("/*") == std::string_view::npos)
    checked_operands_.emplace(OperandText{line, (uint8_t)kind}, in.arg);
}

// A token operand of argument kind `kind` into `x`; `arg` tells what it holds.
void Parser::token_operand(Operand& x, Instr::Arg& arg, int kind) {
  switch (kind) {
    case VexaInlineType:
      arg = Instr::Arg::Type;
      x.type = std::make_unique<TypeNode>(type_spec());
      return;
    case VexaInlineField:
      arg = Instr::Arg::Field;
      x.field = std::make_unique<FieldRef>(field_ref());
      return;
    case VexaInlineMethod:
      arg = Instr::Arg::Method;
      x.method = std::make_unique<MethodRef>(method_ref(true));
      return;
    case VexaInlineTok:  // ldtoken
      if (accept_id("method")) {
        arg = Instr::Arg::Method;
        x.method = std::make_unique<MethodRef>(method_ref(true));
      } else if (accept_id("field")) {
        arg = Instr::Arg::Field;
        x.field = std::make_unique<FieldRef>(field_ref());
      } else {
        arg = Instr::Arg::Type;
        x.type = std::make_unique<TypeNode>(type_spec());
      }
      return;
    case VexaInlineString:
      arg = Instr::Arg::String;
      if (accept_id("bytearray")) {
        auto b = bytes();
        x.str.assign(b.begin(), b.end());
        // Tells raw bytes from the decoded text of a quoted string, since both are held in str.
        x.str_bytes = true;
      } else {
        x.str = qstring();
      }
      return;
    case VexaInlineSig:
      arg = Instr::Arg::Sig;
      x.sig = std::make_unique<MethodSig>();
      call_conv(*x.sig);
      x.sig->ret = type();
      params(*x.sig, true);
      return;
    default: return;
  }
}

void Parser::operand_other(Method& m, Instr& in, int kind) {
  Pos p = cur_.pos;
  if (kind == VexaInlineSwitch) in.x = std::make_unique<Operand>();
  switch (kind) {
    case VexaInlineNone: return;
    case VexaInlineVar:
    case VexaShortInlineVar: {
      // Argument and local instructions share the same operand kinds, so only the opcode tells
      // which list a name is looked up in.
      bool is_arg = in.op == CEE_LDARG || in.op == CEE_LDARGA || in.op == CEE_STARG || in.op == CEE_LDARG_S ||
                    in.op == CEE_LDARGA_S || in.op == CEE_STARG_S;
      in.arg = Instr::Arg::Int;
      in.ival = var_index(m, is_arg, p);
      // The short forms encode the index in one byte: 255 is accepted, 256 is an error and is not
      // widened to the long form.
      if (kind == VexaShortInlineVar && in.ival > 255)
        fail(p, "variable number " + std::to_string(in.ival) + " does not fit a short form");
      return;
    }
    case VexaInlineBrTarget:
    case VexaShortInlineBrTarget: return branch_target(in);
    case VexaInlineSwitch:
      in.arg = Instr::Arg::Labels;
      expect("(");
      if (!cur_.punct(")")) {
        do {
          // labels and label_pos grow together, so entry i of one belongs to entry i of the other.
          // An empty "()" leaves both empty.
          in.x->label_pos.push_back(cur_.pos);
          in.x->labels.push_back(dotted());
        } while (accept(","));
      }
      expect(")");
      return;
    case VexaInlineR:
    case VexaShortInlineR: {
      in.arg = Instr::Arg::Float;
      const char* bitsname = kind == VexaInlineR ? "float64" : "float32";
      if (accept_id(bitsname)) {
        expect("(");
        // Marks ival as the constant's bit pattern; without it the value is in fval. Bits can
        // express what a decimal number cannot, such as a particular NaN.
        in.float_bits = true;
        in.ival = integer();
        expect(")");
      } else if (cur_.punct("(")) {
        auto b = bytes();
        if (b.size() != (kind == VexaInlineR ? 8u : 4u)) fail(p, "wrong number of bytes for a floating-point constant");
        uint64_t v = 0;
        // The bytes are little-endian: (00 00 80 3F) for a float32 gives 0x3F800000, which is 1.0.
        for (size_t i = 0; i < b.size(); i++) v |= (uint64_t)b[i] << (8 * i);
        in.float_bits = true;
        in.ival = (int64_t)v;
      } else {
        in.fval = floating();
      }
      return;
    }
    case VexaInlineI:
      in.arg = Instr::Arg::Int;
      // The range spans the signed and unsigned readings, so -1 and 0xFFFFFFFF are both accepted
      // and have the same low 32 bits.
      in.ival = int_in(INT32_MIN, UINT32_MAX, "int32 constant");
      return;
    case VexaShortInlineI:
      in.arg = Instr::Arg::Int;
      // Likewise for one byte: -1 and 255 both stand for FF.
      in.ival = int_in(-128, 255, "int8 constant");
      return;
    case VexaInlineI8:
      in.arg = Instr::Arg::Int;
      in.ival = integer();
      return;
    default: fail(p, "bad operand kind");
  }
}

}  // namespace cilasm
