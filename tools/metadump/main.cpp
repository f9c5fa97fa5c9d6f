// metadump [--json] [--refs DIR] IMAGE: prints what the runtime's reader reads
// from IMAGE; with --refs, also how its assembly references resolve in DIR.
// metadump --lines [--json] IMAGE: the sequence points of IMAGE's symbols.
#include <stdio.h>
#include <string.h>

#include "tools/metadump/dump.h"
#include "utils/thread-info.h"

int main(int argc, char** argv) {
  bool json = false, lines = false;
  const char* refs_dir = nullptr;
  const char* path = nullptr;
  bool usage_error = false;
  for (int i = 1; i < argc && !usage_error; i++) {
    if (strcmp(argv[i], "--json") == 0)
      json = true;
    else if (strcmp(argv[i], "--lines") == 0)
      lines = true;
    else if (strcmp(argv[i], "--refs") == 0 && i + 1 < argc)
      refs_dir = argv[++i];
    else if (!path && argv[i][0] != '-')
      path = argv[i];
    else
      usage_error = true;
  }
  if (!path || usage_error || (lines && refs_dir)) {
    fprintf(stderr, "usage: metadump [--json] [--refs DIR] IMAGE\n       metadump --lines [--json] IMAGE\n");
    return 2;
  }
  // The reader's lock-free caches use hazard pointers, which need a small id.
  vexa_thread_info_register_small_id();
  int status = 1;
  std::string out = lines ? metadump::dump_lines(path, json, &status) : metadump::dump_image(path, json, refs_dir, &status);
  fputs(out.c_str(), stdout);
  return status;
}
