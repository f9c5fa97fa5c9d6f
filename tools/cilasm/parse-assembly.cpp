// Assembly and module directives: .assembly (with its .ver, .publickey, .hash, .culture, .custom and
// .permissionset), .assembly extern, .module and .module extern, .file, .class extern (exported types) and
// .mresource (embedded from bytes or a file, or in another file or assembly).
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "tools/cilasm/parser-internal.h"
#include "utils/string-join.h"

namespace cilasm {

void Parser::version(uint16_t* v) {
  for (int i = 0; i < 4; i++) {
    if (i) expect(":");
    v[i] = (uint16_t)int_in(0, 0xFFFF, "version number");
  }
}

// The items an assembly and an assembly reference share: .ver, .culture (or .locale) and .custom.
bool Parser::identity_item(uint16_t* ver, std::string& culture, std::vector<CustomAttr>& customs) {
  if (accept_directive(".ver")) {
    version(ver);
  } else if (accept_directive(".culture") || accept_directive(".locale")) {
    culture = name_or_string();
  } else if (cur_.is(Tok::Directive, ".custom")) {
    custom_into(customs);
  } else {
    return false;
  }
  return true;
}

// "{ item... }" of a manifest declaration: `item` reads one directive (false when it knows none there); an
// unknown or bad item is reported and skipped to the next directive.
void Parser::directive_block(const char* where, const std::function<bool()>& item) {
  expect("{");
  while (!cur_.punct("}")) {
    Pos p = cur_.pos;
    try {
      if (cur_.kind == Tok::End) fail_here("'}'");
      if (!item()) fail(p, "unknown directive '" + cur_.text + "' in " + where);
    } catch (ParseError&) {
      if (cur_.kind == Tok::End) throw;
      if (cur_.pos.line == p.line && cur_.pos.col == p.col) adv();
      sync(false, p.line);
    }
  }
  adv();
}

// The words that may stand before an assembly's or an assembly reference's name: "retargetable" (the only one
// kept, as its flag), "legacy library" and a processor architecture, which older sources write and which say
// nothing the image records.
// A word counts as one of them only when a name follows it, so an assembly may still be called "x86".
uint32_t Parser::assembly_head_flags() {
  static constexpr std::string_view kIgnored[] = {"cil", "x86", "amd64", "arm", "arm64", "noplatform"};
  uint32_t flags = 0;
  for (;;) {
    if (cur_.kind != Tok::Id || !(peek().kind == Tok::Id || peek().kind == Tok::SqString)) break;
    std::string_view w = cur_.text;
    if (w == "retargetable") {
      flags |= 0x100;
    } else if (w == "legacy" && peek().id("library")) {
      adv();
    } else if (std::find(std::begin(kIgnored), std::end(kIgnored), w) == std::end(kIgnored)) {
      break;
    }
    adv();
  }
  return flags;
}

void Parser::assembly() {
  adv();
  if (accept_id("extern")) return assembly_extern();
  AssemblyDecl& a = m_.assembly;
  if (a.present) d_.error(cur_.pos, "second .assembly declaration");
  a.present = true;
  a.pos = cur_.pos;
  a.flags |= assembly_head_flags();
  a.name = name_or_string();
  directive_block(".assembly", [&] {
    if (accept_directive(".publickey")) {
      expect("=");
      a.public_key = bytes();
      a.flags |= 1;
    } else if (accept_directive(".hash")) {
      expect_id("algorithm");
      a.hash_alg = (uint32_t)int_in(0, UINT32_MAX, "hash algorithm");
    } else if (cur_.is(Tok::Directive, ".permissionset")) {
      a.security.push_back(permissionset());
    } else if (cur_.is(Tok::Directive, ".line") || cur_.is(Tok::Hash, "#line")) {
      line_directive();
    } else {
      return identity_item(a.ver, a.culture, a.customs);
    }
    return true;
  });
}

void Parser::assembly_extern() {
  AssemblyRef r;
  r.pos = cur_.pos;
  r.flags |= assembly_head_flags();
  r.name = name_or_string();
  r.alias = r.name;
  if (accept_id("as")) r.alias = name_or_string();
  directive_block(".assembly extern", [&] {
    if (accept_directive(".publickeytoken")) {
      expect("=");
      r.key = bytes();
    } else if (accept_directive(".publickey")) {
      expect("=");
      r.key = bytes();
      r.flags |= 1;
    } else if (accept_directive(".hash")) {
      expect("=");
      r.hash = bytes();
    } else if (accept_id("auto")) {
      // "auto": bind to whatever version is found; a reference without .ver means the same here.
    } else {
      return identity_item(r.ver, r.culture, r.customs);
    }
    return true;
  });
  for (auto& o : m_.asm_refs)
    if (o.alias == r.alias) {
      d_.error(r.pos, "assembly reference '" + r.alias + "' declared twice");
      return;
    }
  m_.asm_refs.push_back(std::move(r));
}

void Parser::module() {
  adv();
  if (accept_id("extern")) {
    std::string n = name_or_string();
    for (auto& o : m_.module_refs)
      if (o == n) return;
    m_.module_refs.push_back(n);
    return;
  }
  if (is_name() || cur_.kind == Tok::String) m_.module_name = name_or_string();
}

void Parser::file_decl() {
  FileDecl f;
  f.pos = cur_.pos;
  adv();
  if (cur_.id("alignment") && peek().kind == Tok::Int) {  // ".file alignment N": the PE file alignment
    adv();
    m_.file_alignment = (uint32_t)int_in(512, 65536, "file alignment");
    if (*m_.file_alignment & (*m_.file_alignment - 1)) fail(f.pos, "file alignment must be a power of two");
    return;
  }
  if (accept_id("nometadata")) f.flags = 1;
  f.name = name_or_string();
  if (cur_.is(Tok::Directive, ".hash")) {
    adv();
    expect("=");
    f.hash = bytes();
  }
  if (cur_.is(Tok::Directive, ".entrypoint")) {
    adv();
    f.entrypoint = true;
  }
  m_.files.push_back(std::move(f));
}

void Parser::class_extern() {
  ExportedTypeDecl e;
  e.pos = cur_.pos;
  e.flags = type_visibility_and_flags(true);
  std::string full = dotted();
  while (accept("/")) full += string_join("/", dotted());
  e.full = full;
  std::string last = full.substr(full.rfind('/') == std::string::npos ? 0 : full.rfind('/') + 1);
  if (full.find('/') == std::string::npos && last.rfind('.') != std::string::npos) {
    e.ns = last.substr(0, last.rfind('.'));
    e.name = last.substr(last.rfind('.') + 1);
  } else {
    e.name = last;
  }
  expect("{");
  while (!cur_.punct("}")) {
    if (cur_.is(Tok::Directive, ".file")) {
      adv();
      accept_id("nometadata");
      e.impl = ExportedTypeDecl::File;
      e.impl_name = name_or_string();
    } else if (cur_.is(Tok::Directive, ".assembly")) {
      adv();
      expect_id("extern");
      e.impl = ExportedTypeDecl::Assembly;
      e.impl_name = name_or_string();
    } else if (cur_.is(Tok::Directive, ".class")) {
      adv();
      expect_id("extern");
      e.impl = ExportedTypeDecl::Enclosing;
      std::string n = dotted();
      while (accept("/")) n += string_join("/", dotted());
      e.impl_name = n;
    } else if (cur_.is(Tok::Directive, ".custom")) {
      custom_into(e.customs);
    } else {
      fail_here("'.file', '.assembly extern', '.class extern' or '.custom'");
    }
  }
  adv();
  if (e.impl == ExportedTypeDecl::None) fail(e.pos, "exported type '" + full + "' names no implementation");
  m_.exported.push_back(std::move(e));
}

void Parser::mresource() {
  ResourceDecl r;
  r.pos = cur_.pos;
  adv();
  r.flags = 1;
  for (;;) {
    if (accept_id("public")) r.flags = 1;
    else if (accept_id("private")) r.flags = 2;
    else break;
  }
  r.name = name_or_string();
  if (accept("=")) {
    r.data = bytes();
    r.embedded = true;
  }
  expect("{");
  while (!cur_.punct("}")) {
    if (cur_.is(Tok::Directive, ".file")) {
      adv();
      r.impl = ResourceDecl::File;
      r.impl_name = name_or_string();
      expect_id("at");
      r.impl_offset = (uint32_t)int_in(0, UINT32_MAX, "offset");
    } else if (cur_.is(Tok::Directive, ".assembly")) {
      adv();
      expect_id("extern");
      r.impl = ResourceDecl::Assembly;
      r.impl_name = name_or_string();
    } else if (cur_.is(Tok::Directive, ".custom")) {
      custom_into(r.customs);
    } else {
      fail_here("'.file', '.assembly extern' or '.custom'");
    }
  }
  adv();
  if (!r.embedded && r.impl == ResourceDecl::None) {
    // Embedded from the file of that name, beside the source first, then in the -I folders.
    std::string dir = path_.rfind('/') == std::string::npos ? "" : path_.substr(0, path_.rfind('/') + 1);
    std::vector<std::string> candidates{dir + r.name};
    for (auto& inc : opt_.include_dirs) candidates.push_back(inc + "/" + r.name);
    bool found = false;
    for (auto& c : candidates) {
      // Only a regular file: a device or a pipe of that name could be read without end.
      struct stat st;
      if (stat(c.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      std::ifstream in(c, std::ios::binary);
      if (!in) continue;
      r.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      found = true;
      break;
    }
    if (!found) fail(r.pos, "resource file '" + r.name + "' not found");
    r.embedded = true;
  }
  m_.resources.push_back(std::move(r));
}

}  // namespace cilasm
