// Assembly names: the textual parser, the fill from an image's Assembly row,
// the formatter and the comparison rules.
//
// The parser reads "Simple, Key=Value, ..." texts: the simple name, then at
// most five comma-separated pieces whose keys (Version, Culture, PublicKey,
// PublicKeyToken, Retargetable, ProcessorArchitecture) are matched without
// regard to case; unknown keys are ignored. Everything is checked before the
// record is written, and any failure leaves the record cleared with nothing
// allocated. A public key given as text is checked to be an RSA key blob
// (optionally behind the 12-byte strong-name header) and is stored in ECMA-335
// blob form, its token being the SHA-1 public-key token.
//
// Comparison treats a null culture, a 0.0.0.0 version and an empty token as
// wildcards; probing and the load contexts rely on that.
#include "metadata/loader/assembly-name.h"

#include <string.h>

#include <string>
#include <string_view>

#include "eglib/glib.h"
#include "metadata/image/metadata-tables.h"
#include "utils/assert-text.h"
#include "utils/digest.h"

namespace {

// Turns assembly names into records and back, and decides when two records name the same assembly.
// Text goes through a splitter into views of the input, then through unquoting and checks, and is
// copied into a record only at the end; an image's Assembly row takes a second route to the same
// record. Both routes keep a public key with its compressed length in front and derive the token
// from the bytes behind it. The comparison functions work on finished records, whichever route
// made them. Records that own their strings are released by vexa_assembly_name_free_internal.
constexpr const char kEcmaKey[] = "00000000000000000400000000000000";
// The token that belongs to the fixed key above. That key is 16 bytes long and starts with 00, so
// parse_public_key would reject it; the parser compares the text and copies this token instead.
constexpr const char kEcmaToken[] = "b77a5c561934e089";

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

// Removes one pair of matching quotes. A lone quote or a mixed pair such as "x' is returned
// unchanged.
std::string_view unquote(std::string_view s) {
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) return s.substr(1, s.size() - 2);
  return s;
}

// Equal length is required first, so a prefix does not match and the comparison stays inside views
// that have no terminating zero.
bool equals_ci(std::string_view a, std::string_view b) {
  return a.size() == b.size() && vexaeg_g_ascii_strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// A view has no terminating zero, so one is added. An empty view yields an allocated empty string,
// not null.
char* dup(std::string_view s) {
  char* p = static_cast<char*>(vexaeg_malloc(s.size() + 1));
  memcpy(p, s.data(), s.size());
  p[s.size()] = 0;
  return p;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads byte i of a hexadecimal text; -1 when either character is not hex.
int hex_byte(std::string_view s, size_t i) {
  // The index is not checked here: the caller must know that the text holds at least 2 * i + 2
  // characters.
  int hi = hex_value(s[2 * i]), lo = hex_value(s[2 * i + 1]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// Starts with the highest byte, so the text 52534131 gives 0x31415352. The four bytes must already
// be known to be valid hex.
uint32_t hex_le32(std::string_view s, size_t byte) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; i--) v = v << 8 | (uint32_t)hex_byte(s, byte + (size_t)i);
  return v;
}

// Parses "major.minor[.build[.revision]]".
bool parse_version(std::string_view s, VexaAssemblyName* aname) {
  // Parts left out of the text stay -1: "4.0" gives 4, 0, -1, -1, which differs from 4.0.0.0.
  int32_t parts[4] = {0, 0, -1, -1};
  int n = 0;
  size_t i = 0;
  while (true) {
    if (n == 4) return false;  // text after the revision
    // Each part needs a digit, which also rejects an empty text, "1..2" and the trailing dot in
    // "1.0.".
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    uint64_t v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      v = v * 10 + (uint64_t)(s[i] - '0');
      // Leaving as soon as the value passes 32 bits keeps a long run of digits from wrapping the
      // 64-bit sum.
      if (v > 0xFFFFFFFFu) return false;
      i++;
    }
    // Major and minor stop at 65534, build and revision at 65535: "65535.0" fails while
    // "1.0.65535" is accepted.
    uint64_t limit = n < 2 ? 65534 : 65535;
    if (v > limit) return false;
    parts[n++] = (int32_t)v;
    if (i == s.size()) break;
    if (s[i] != '.') return false;
    i++;
  }
  if (n < 2) return false;
  // The record is touched only here, after the whole text has passed.
  aname->major = parts[0];
  aname->minor = parts[1];
  aname->build = parts[2];
  aname->revision = parts[3];
  return true;
}

// Checks a hexadecimal public key text and converts it to a key blob
// (compressed length, then the bytes). Null when the text is not a key.
uint8_t* parse_public_key(std::string_view key, uint32_t* out_len) {
  if (key.size() % 2 != 0) return nullptr;
  for (char c : key)
    if (hex_value(c) < 0) return nullptr;
  std::string_view blob = key;
  // The header is 12 bytes, or 24 characters. A length of at least 26 makes byte 12 readable, and
  // the size test must come first for that reason.
  if (key.size() >= 26 && hex_byte(key, 0) == 0x00 && hex_byte(key, 12) == 0x06) blob = key.substr(24);
  // 32 characters are 16 bytes, just enough for the fields read below, the last being bytes 12 to
  // 15.
  if (blob.size() < 32) return nullptr;
  if (hex_byte(blob, 0) != 0x06 || hex_byte(blob, 1) != 0x02 || hex_byte(blob, 2) != 0 || hex_byte(blob, 3) != 0)
    return nullptr;
  if (hex_le32(blob, 8) != 0x31415352u) return nullptr;  // "RSA1"
  uint64_t bitlen = hex_le32(blob, 12);
  // The blob must be exactly 20 bytes plus the modulus. For 1024 bits that is 128 + 20 = 148
  // bytes.
  if (bitlen / 8 + 20 != blob.size() / 2) return nullptr;

  // The stored length covers the whole key, header included. A 148-byte blob behind a header makes
  // 160 bytes, whose compressed length takes two bytes, so 162 are allocated.
  uint32_t len = (uint32_t)(key.size() / 2);
  char prefix[4];
  char* end = prefix;
  vexa_metadata_encode_value(len, prefix, &end);
  uint32_t plen = (uint32_t)(end - prefix);
  uint8_t* out = static_cast<uint8_t*>(vexaeg_malloc(plen + len));
  memcpy(out, prefix, plen);
  // The loop at the top has already checked every character, so hex_byte cannot give -1 here.
  for (uint32_t i = 0; i < len; i++) out[plen + i] = (uint8_t)hex_byte(key, i);
  *out_len = plen + len;
  return out;
}

// Writes 16 lower-case digits, high half of each byte first, and a terminating zero; out needs
// room for 17 characters.
void token_to_text(const unsigned char token[8], char out[VEXA_PUBLIC_KEY_TOKEN_LENGTH]) {
  static const char digits[] = "0123456789abcdef";
  for (int i = 0; i < 8; i++) {
    out[2 * i] = digits[token[i] >> 4];
    out[2 * i + 1] = digits[token[i] & 0xF];
  }
  out[16] = 0;
}

// Tests the first four characters only, and in lower case only.
bool is_null_key_text(std::string_view v) { return v.size() >= 4 && v.substr(0, 4) == "null"; }

// Raw results of the splitter. The views point into the caller's text, so they must not outlive
// the parse. The has_ flags record that a key was seen, which is how repeats are refused.
struct Pieces {
  std::string_view name, version, culture, token, key;
  bool has_version = false, has_culture = false, has_token = false, has_key = false;
  bool has_retargetable = false, has_arch = false;
  uint32_t flags = 0;
  int32_t arch = 0;
};

// Leaves *arch untouched when the text is unknown.
bool parse_arch(std::string_view v, int32_t* arch) {
  static const struct {
    const char* text;
    int32_t arch;
  } table[] = {{"MSIL", VEXA_PROCESSOR_ARCHITECTURE_MSIL},
               {"X86", VEXA_PROCESSOR_ARCHITECTURE_X86},
               {"IA64", VEXA_PROCESSOR_ARCHITECTURE_IA64},
               {"AMD64", VEXA_PROCESSOR_ARCHITECTURE_AMD64},
               {"ARM", VEXA_PROCESSOR_ARCHITECTURE_ARM}};
  v = unquote(v);
  for (auto& e : table)
    if (equals_ci(v, e.text)) {
      *arch = e.arch;
      return true;
    }
  return false;
}

// Reads one "Key=Value" piece into p; false on a malformed or repeated key.
bool parse_piece(std::string_view piece, Pieces& p) {
  piece = trim(piece);
  size_t eq = piece.find('=');
  if (eq == std::string_view::npos) return false;
  std::string_view key = trim(piece.substr(0, eq));
  if (key.empty()) return true;  // an all-white-space key: skip the piece
  std::string_view value = trim(piece.substr(eq + 1));
  if (equals_ci(key, "Version")) {
    if (p.has_version || value.empty()) return false;
    p.has_version = true;
    p.version = value;
  } else if (equals_ci(key, "Culture")) {
    // Emptiness is tested before quotes are removed, so a bare Culture= fails while Culture="" is
    // accepted and gives the empty, neutral culture.
    if (p.has_culture || value.empty()) return false;
    p.has_culture = true;
    p.culture = value;
  } else if (equals_ci(key, "PublicKey")) {
    // PublicKey and PublicKeyToken exclude each other, because both determine the record's token.
    if (p.has_key || p.has_token || value.empty()) return false;
    p.has_key = true;
    p.key = value;
  } else if (equals_ci(key, "PublicKeyToken")) {
    if (p.has_key || p.has_token || value.empty()) return false;
    p.has_token = true;
    p.token = value;
  } else if (equals_ci(key, "Retargetable")) {
    if (p.has_retargetable) return false;
    p.has_retargetable = true;
    std::string_view v = unquote(value);
    if (equals_ci(v, "yes")) p.flags |= VEXA_ASSEMBLYREF_RETARGETABLE;
    else if (!equals_ci(v, "no")) return false;
  } else if (equals_ci(key, "ProcessorArchitecture")) {
    if (p.has_arch || !parse_arch(value, &p.arch)) return false;
    p.has_arch = true;
    // The architecture is kept twice: in arch and, from bit 4 upwards, in the flags.
    p.flags |= (uint32_t)p.arch << 4;
  }
  return true;
}

}  // namespace

extern "C" {

// Expects the key bytes without their compressed length; including that prefix would change the
// digest and so the token.
void vexa_assembly_public_key_token(const uint8_t* key, uint32_t key_len, char token[VEXA_PUBLIC_KEY_TOKEN_LENGTH]) {
  unsigned char raw[8];
  vexa_digest_get_public_token(raw, key, key_len);
  token_to_text(raw, token);
}

// Every return of false comes before *aname is assigned, so a failed parse leaves the record's
// previous contents in place. Both out flags may be null and are set to false on entry.
bool vexa_assembly_name_parse_full(const char* text, VexaAssemblyName* aname, bool save_public_key,
                                   bool* is_version_defined, bool* is_token_defined) {
  if (is_version_defined) *is_version_defined = false;
  if (is_token_defined) *is_token_defined = false;
  if (!text || !aname) return false;

  // At most six pieces; the sixth keeps any further commas.
  std::string_view rest(text);
  std::string_view pieces[6];
  int count = 0;
  // The split looks at commas only; quotes do not protect a comma inside a value.
  while (count < 5) {
    size_t comma = rest.find(',');
    if (comma == std::string_view::npos) break;
    pieces[count++] = rest.substr(0, comma);
    rest.remove_prefix(comma + 1);
  }
  pieces[count++] = rest;

  Pieces p;
  p.name = trim(pieces[0]);
  // Path separators and the colon are refused in the simple name.
  if (p.name.empty() || p.name.find_first_of("/:\\") != std::string_view::npos) return false;
  for (int i = 1; i < count; i++)
    if (!parse_piece(pieces[i], p)) return false;
  // Retargetable is accepted only beside a version, a culture and a key or token, wherever it
  // stands among the pieces.
  if (p.has_retargetable && (!p.has_version || !p.has_culture || !(p.has_token || p.has_key))) return false;

  p.name = unquote(p.name);
  p.version = unquote(p.version);
  p.culture = unquote(p.culture);
  p.token = unquote(p.token);
  p.key = unquote(p.key);

  VexaAssemblyName result;
  memset(&result, 0, sizeof result);
  if (p.has_version && !parse_version(p.version, &result)) return false;
  // A null token passes and leaves public_key_token empty; other tokens must have exactly the 16
  // characters that are copied below.
  if (p.has_token && !is_null_key_text(p.token) && p.token.size() != 16) return false;

  uint8_t* key_blob = nullptr;
  if (p.has_key) {
    // Unlike PublicKeyToken=null, PublicKey=null is an error.
    if (p.key == "null" || p.key.size() < 2) return false;
    if (p.key == kEcmaKey) {
      memcpy(result.public_key_token, kEcmaToken, sizeof kEcmaToken);
    } else {
      uint32_t blob_len = 0;
      // This is the first allocation and its check is the last one that can fail. A new failure
      // path added below would have to free key_blob.
      key_blob = parse_public_key(p.key, &blob_len);
      if (!key_blob) return false;
      const char* data;
      uint32_t data_len = vexa_metadata_decode_blob_size(reinterpret_cast<const char*>(key_blob), &data);
      vexa_assembly_public_key_token(reinterpret_cast<const uint8_t*>(data), data_len, result.public_key_token);
      // On request the record takes over the blob; otherwise it served only to compute the token.
      if (save_public_key) {
        result.public_key = key_blob;
      } else {
        vexaeg_g_free(key_blob);
      }
    }
  }
  if (p.has_token && !is_null_key_text(p.token)) {
    // Upper-case letters are lowered by adding 32, so "B77A" is stored as "b77a", the form
    // token_to_text writes.
    for (size_t i = 0; i < 16; i++) result.public_key_token[i] = (char)((p.token[i] >= 'A' && p.token[i] <= 'Z') ? p.token[i] + 32 : p.token[i]);
    result.public_key_token[16] = 0;
  }

  result.flags = p.flags;
  result.arch = p.arch;
  result.name = dup(p.name);
  // An absent culture stays null and matches any other, while "neutral" becomes an empty string
  // and matches only an empty or null one.
  if (p.has_culture) result.culture = equals_ci(p.culture, "neutral") ? dup("") : dup(p.culture);
  *aname = result;
  if (is_version_defined) *is_version_defined = p.has_version;
  // Reports the PublicKeyToken key itself: true for a null token, false when the token was derived
  // from PublicKey.
  if (is_token_defined) *is_token_defined = p.has_token;
  return true;
}

bool vexa_assembly_name_parse(const char* name, VexaAssemblyName* aname) {
  return vexa_assembly_name_parse_full(name, aname, false, nullptr, nullptr);
}

// With copy false the strings and key point into the image, so the record must not outlive it or
// be passed to the free function. Failures return before the record is written. Fields such as the
// without_ flags are not set here, so the caller must initialise the record.
bool vexa_assembly_fill_assembly_name_full(VexaImage* image, VexaAssemblyName* aname, bool copy) {
  if (!image || !aname) return false;
  const VexaTableInfo* t = vexa_image_get_table_info(image, VEXA_TABLE_ASSEMBLY);
  if (!t || vexa_table_info_get_rows(t) == 0) return false;
  uint32_t cols[VEXA_ASSEMBLY_SIZE];
  VexaError error;
  error_init(&error);
  if (!vexa_metadata_decode_row_checked(image, t, 0, cols, VEXA_ASSEMBLY_SIZE, &error)) {
    vexa_error_cleanup(&error);
    return false;
  }
  const char* name = vexa_metadata_string_heap_checked(image, cols[VEXA_ASSEMBLY_NAME], &error);
  if (!is_ok(&error) || !name) {
    vexa_error_cleanup(&error);
    return false;
  }
  const char* culture = vexa_metadata_string_heap_checked(image, cols[VEXA_ASSEMBLY_CULTURE], &error);
  if (!is_ok(&error)) {
    vexa_error_cleanup(&error);
    return false;
  }
  const char* key_data = nullptr;
  const char* key_start = nullptr;
  uint32_t key_len = 0;
  // Index 0 means the assembly has no public key; a nonzero index that cannot be read fails the
  // whole fill.
  if (cols[VEXA_ASSEMBLY_PUBLIC_KEY]) {
    key_data = vexa_metadata_blob_heap_bounded(image, cols[VEXA_ASSEMBLY_PUBLIC_KEY], &key_len);
    if (!key_data) return false;
    // key_data lies behind the compressed length and key_start in front of it. The token needs the
    // former, the stored key the latter.
    key_start = image->heap_blob.data + cols[VEXA_ASSEMBLY_PUBLIC_KEY];
  }

  aname->hash_len = 0;
  aname->hash_value = nullptr;
  aname->name = copy ? vexaeg_g_strdup(name) : name;
  aname->culture = copy ? vexaeg_g_strdup(culture) : culture;
  aname->flags = cols[VEXA_ASSEMBLY_FLAGS];
  aname->major = (int32_t)cols[VEXA_ASSEMBLY_MAJOR_VERSION];
  aname->minor = (int32_t)cols[VEXA_ASSEMBLY_MINOR_VERSION];
  aname->build = (int32_t)cols[VEXA_ASSEMBLY_BUILD_NUMBER];
  aname->revision = (int32_t)cols[VEXA_ASSEMBLY_REV_NUMBER];
  aname->hash_alg = cols[VEXA_ASSEMBLY_HASH_ALG];
  if (key_data && key_len > 0) {
    vexa_assembly_public_key_token(reinterpret_cast<const uint8_t*>(key_data), key_len, aname->public_key_token);
    // Prefix plus key: a 160-byte key with a two-byte length gives 162.
    size_t total = (size_t)(key_data - key_start) + key_len;
    if (copy) {
      uint8_t* k = static_cast<uint8_t*>(vexaeg_malloc(total));
      memcpy(k, key_start, total);
      aname->public_key = k;
    } else {
      aname->public_key = reinterpret_cast<const uint8_t*>(key_start);
    }
  } else {
    aname->public_key_token[0] = 0;
    aname->public_key = nullptr;
  }

  if (image->image_info) {
    uint16_t machine = image->image_info->cli_header.coff.coff_machine;
    uint32_t cli_flags = image->image_info->cli_cli_header.ch_flags;
    switch (machine) {
      case 0x14C:
        // For this machine value the CLI flags decide. Either of the two tested bits gives X86;
        // otherwise all three bits of 0x70 together give NONE, and anything else MSIL. Flags of 1
        // thus give MSIL, and 3 gives X86.
        if (cli_flags & (0x2 | 0x20000)) aname->arch = VEXA_PROCESSOR_ARCHITECTURE_X86;
        else if ((cli_flags & 0x70) == 0x70) aname->arch = VEXA_PROCESSOR_ARCHITECTURE_NONE;
        else aname->arch = VEXA_PROCESSOR_ARCHITECTURE_MSIL;
        break;
      case 0x8664: aname->arch = VEXA_PROCESSOR_ARCHITECTURE_AMD64; break;
      case 0x1C4: aname->arch = VEXA_PROCESSOR_ARCHITECTURE_ARM; break;
      case 0x200: aname->arch = VEXA_PROCESSOR_ARCHITECTURE_IA64; break;
      // An unlisted machine value leaves arch as the caller had it.
      default: break;
    }
  }
  return true;
}

bool vexa_assembly_fill_assembly_name(VexaImage* image, VexaAssemblyName* aname) {
  return vexa_assembly_fill_assembly_name_full(image, aname, false);
}

char* vexa_stringify_assembly_name(const VexaAssemblyName* aname) {
  const char* name = aname->name ? aname->name : "";
  bool quote = is_space(name[0]);
  GString* s = vexaeg_g_string_new(nullptr);
  if (quote) vexaeg_g_string_append_c(s, '"');
  vexaeg_g_string_append(s, name);
  if (quote) vexaeg_g_string_append_c(s, '"');
  if (!aname->without_version)
    vexaeg_g_string_append_printf(s, ", Version=%d.%d.%d.%d", aname->major, aname->minor, aname->build,
                                  aname->revision);
  if (!aname->without_culture)
    vexaeg_g_string_append_printf(s, ", Culture=%s",
                                  aname->culture && *aname->culture ? aname->culture : "neutral");
  // Retargetable is written as part of the token's text, so leaving out the token drops it as
  // well.
  if (!aname->without_public_key_token)
    vexaeg_g_string_append_printf(s, ", PublicKeyToken=%s%s",
                                  aname->public_key_token[0] ? aname->public_key_token : "null",
                                  (aname->flags & VEXA_ASSEMBLYREF_RETARGETABLE) ? ", Retargetable=Yes" : "");
  return vexaeg_g_string_free(s, false);
}

// Ignores case and compares at most 16 characters, the full length of a token.
bool vexa_public_tokens_are_equal(const char* pubt1, const char* pubt2) {
  return vexaeg_g_ascii_strncasecmp(pubt1, pubt2, 16) == 0;
}

// Checks the name, culture, version and token in that order. A record without a name equals
// nothing, not even itself.
bool vexa_assembly_names_equal_flags(const VexaAssemblyName* l, const VexaAssemblyName* r, uint32_t flags) {
  vexa_assert_text(l != nullptr, "l != NULL");
  vexa_assert_text(r != nullptr, "r != NULL");
  if (!l->name || !r->name) return false;
  if ((flags & VEXA_ANAME_EQ_IGNORE_CASE) ? vexaeg_ascii_strcasecmp(l->name, r->name) != 0
                                          : strcmp(l->name, r->name) != 0)
    return false;
  if (l->culture && r->culture && strcmp(l->culture, r->culture) != 0) return false;
  bool versions_differ = l->major != r->major || l->minor != r->minor || l->build != r->build ||
                         l->revision != r->revision;
  if (versions_differ && !(flags & VEXA_ANAME_EQ_IGNORE_VERSION)) {
    // All four parts must be 0 to act as a wildcard; a part left at -1 by the parser does not
    // count as 0.
    bool l_zero = !l->major && !l->minor && !l->build && !l->revision;
    bool r_zero = !r->major && !r->minor && !r->build && !r->revision;
    if (!l_zero && !r_zero) return false;
  }
  if (!l->public_key_token[0] || !r->public_key_token[0] || (flags & VEXA_ANAME_EQ_IGNORE_PUBKEY)) return true;
  return vexa_public_tokens_are_equal(l->public_key_token, r->public_key_token);
}

bool vexa_assembly_names_equal(const VexaAssemblyName* l, const VexaAssemblyName* r) {
  return vexa_assembly_names_equal_flags(l, r, VEXA_ANAME_EQ_NONE);
}

// Name and culture are compared first with version and key ignored, then the versions are ordered
// part by part.
bool vexa_assembly_check_name_match(const VexaAssemblyName* wanted_name, const VexaAssemblyName* candidate_name) {
  bool result = vexa_assembly_names_equal_flags(wanted_name, candidate_name,
                                                VEXA_ANAME_EQ_IGNORE_VERSION | VEXA_ANAME_EQ_IGNORE_PUBKEY);
  if (result) {
    const int32_t w[4] = {wanted_name->major, wanted_name->minor, wanted_name->build, wanted_name->revision};
    const int32_t c[4] = {candidate_name->major, candidate_name->minor, candidate_name->build,
                          candidate_name->revision};
    for (int i = 0; i < 4; i++) {
      if (c[i] > w[i]) break;
      if (c[i] < w[i]) {
        result = false;
        break;
      }
    }
  }
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "Predicate: candidate and wanted names %s",
             result ? "match, returning TRUE" : "don't match, returning FALSE");
  return result;
}

// Accepts text that can stand as one file or directory name: not null or empty, without either
// slash, and neither "." nor "..".
bool vexa_assembly_name_is_safe_path_component(const char* text) {
  if (!text || !*text) return false;
  if (strchr(text, '/') || strchr(text, '\\')) return false;
  return strcmp(text, ".") != 0 && strcmp(text, "..") != 0;
}

bool vexa_assembly_name_is_safe_for_probing(const VexaAssemblyName* aname) {
  if (!aname || !vexa_assembly_name_is_safe_path_component(aname->name)) return false;
  // A null or empty culture adds no directory name to check, so it passes; a culture of ".." fails
  // even if the name is fine.
  return !aname->culture || !*aname->culture || vexa_assembly_name_is_safe_path_component(aname->culture);
}

// Returns the record's own pointer, which ends with the record's strings.
const char* vexa_assembly_name_get_name(VexaAssemblyName* aname) { return aname->name; }
const char* vexa_assembly_name_get_culture(VexaAssemblyName* aname) { return aname->culture; }

// Frees what the record points to but not the record. Clearing the pointers makes a second call
// harmless. Use it only on records that own their strings, such as parsed or copied ones.
void vexa_assembly_name_free_internal(VexaAssemblyName* aname) {
  if (!aname) return;
  vexaeg_g_free(const_cast<char*>(aname->name));
  vexaeg_g_free(const_cast<char*>(aname->culture));
  vexaeg_g_free(const_cast<char*>(aname->hash_value));
  vexaeg_g_free(const_cast<uint8_t*>(aname->public_key));
  aname->name = nullptr;
  aname->culture = nullptr;
  aname->hash_value = nullptr;
  aname->public_key = nullptr;
}

// Has the two-argument shape of a list callback. It also frees the record, which must therefore be
// a heap allocation of its own.
void free_assembly_name_item(void* val, void* user_data) {
  (void)user_data;
  vexa_assembly_name_free_internal(static_cast<VexaAssemblyName*>(val));
  vexaeg_g_free(val);
}

}  // extern "C"
