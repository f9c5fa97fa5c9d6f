// metadump [--json] [--refs DIR] [--classes] [--disasm] IMAGE: prints what the
// runtime's reader reads from IMAGE; with --refs, also how its assembly
// references resolve in DIR; with --classes, the class the type system creates
// for every TypeDef; with --disasm, every method body disassembled.
// metadump --lines [--json] IMAGE: the sequence points of IMAGE's symbols.
#include <stdio.h>
#include <string.h>

#include "tools/metadump/classes.h"
#include "tools/metadump/dump.h"
#include "utils/hazard-pointer.h"
#include "utils/thread-info.h"

int main(int argc, char** argv) {
  bool json = false, lines = false;
  bool classes = false;
  bool disasm = false;
  const char* refs_dir = nullptr;
  const char* path = nullptr;
  bool usage_error = false;
  for (int i = 1; i < argc && !usage_error; i++) {
    if (strcmp(argv[i], "--json") == 0)
      json = true;
    else if (strcmp(argv[i], "--lines") == 0)
      lines = true;
    else if (strcmp(argv[i], "--classes") == 0)
      classes = true;
    else if (strcmp(argv[i], "--disasm") == 0)
      disasm = true;
    else if (strcmp(argv[i], "--refs") == 0 && i + 1 < argc)
      refs_dir = argv[++i];
    else if (!path && argv[i][0] != '-')
      path = argv[i];
    else
      usage_error = true;
  }
  if (!path || usage_error || (lines && (refs_dir || classes || disasm))) {
    fprintf(stderr, "usage: metadump [--json] [--refs DIR] [--classes] [--disasm] IMAGE\n"
                    "       metadump --lines [--json] IMAGE\n");
    return 2;
  }
  // The reader's lock-free caches use hazard pointers, which need a small id
  // (after the ids hazard-pointer overflow reserves, as the collector's
  // thread registry expects when the class report starts it).
  vexa_thread_smr_init();
  vexa_thread_info_register_small_id();
  int status = 1;
  if (lines) {
    std::string out = metadump::dump_lines(path, json, &status);
    fputs(out.c_str(), stdout);
    return status;
  }
  // Only the class report and the disassembly need the core library; the
  // dump itself reads the image alone.
  metadump::ClassReport report;
  if (classes || disasm) report = metadump::dump_classes(path, argv[0], disasm);
  else if (refs_dir) metadump::init_loader();
  std::string out = metadump::dump_image(path, json, refs_dir, &status);
  if (status == 0 && (classes || disasm)) {
    if (!report.opened) {
      fprintf(stderr, "metadump: %s\n", report.error.c_str());
      status = 1;
    } else if (json && classes) {
      out = metadump::add_json_members(out, metadump::classes_json_members(report));
    } else if (!json) {
      out += (classes ? report.text : "") + report.disasm;
    }
  }
  fputs(out.c_str(), stdout);
  return status;
}
