// Debug output shared by the passes (see debug-output.h). The code listing is
// written for an external assembler and disassembler; this system runs
// neither, so the listing (and the empty object file beside it) stay in the
// temporary directory for whoever wants to read the code.
#include "mini/ir/debug-output.h"

#include <stdio.h>
#include <unistd.h>

#include "eglib/glib.h"

extern "C" void vexa_blockset_print(VexaCompile* cfg, VexaBitSet* set, const char* name, uint32_t idx) {
  if (name) vexaeg_g_print("%s:", name);
  for (int i = vexa_bitset_find_first(set, -1); i >= 0 && i < cfg->num_bblocks; i = vexa_bitset_find_first(set, i))
    vexaeg_g_print((uint32_t)i == idx ? " [BB%d]" : " BB%d", cfg->bblocks[i]->block_number);
  vexaeg_g_print("\n");
}

namespace {

bool is_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

FILE* open_temp(const char* tmpl, char** name) {
  int fd = vexaeg_g_file_open_tmp(tmpl, name, nullptr);
  vexa_assert(fd != -1);
  FILE* ofd = fdopen(fd, "w");
  vexa_assert(ofd);
  return ofd;
}

}  // namespace

extern "C" char* vexa_write_code_listing(const uint8_t* code, int size, const char* id) {
  char* name = nullptr;
  FILE* ofd = open_temp("vexa_asm_XXXXXX", &name);
  for (const char* p = id; *p; p++) fputc(!is_alnum(*p) || (p == id && *p >= '0' && *p <= '9') ? '_' : *p, ofd);
  fputs(":\n", ofd);
  for (int i = 0; i < size; i++) fprintf(ofd, i % 64 == 0 ? "\n.byte %u" : ",%u", (unsigned)code[i]);
  fputs("\n", ofd);
  fclose(ofd);
  return name;
}

extern "C" void vexa_disassemble_code(VexaCompile*, uint8_t* code, int size, const char* id) {
  vexaeg_g_free(vexa_write_code_listing(code, size, id));
  char* object = nullptr;
  int fd = vexaeg_g_file_open_tmp("vexa_obj_XXXXXX", &object, nullptr);
  vexa_assert(fd != -1);
  close(fd);
  vexaeg_g_free(object);
}
