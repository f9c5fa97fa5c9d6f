// The translation pass whose instructions callgrind counts: every method of
// the front end's fixtures and of the core library it translates today is
// translated once to load what the translation touches (classes,
// signatures), then once more inside vexa_counted_translation_pass, the only
// function callgrind collects (--toggle-collect). Prints the IL bytes of the counted pass, which
// check-count.cmake divides the count by.
//   translate-count CORLIB_DIR FIXTURE_DIR
#include <stdio.h>

#include <string>

#include "tests/mini/front/jitfront.h"
#include "metadata/loader/domain.h"

extern "C" __attribute__((noinline)) int vexa_counted_translation_pass(VexaMethod* const* methods, size_t count) {
  const jitfront::Options o = jitfront::timing_options();
  int failed = 0;
  for (size_t i = 0; i < count; i++)
    failed += jitfront::translate(methods[i], o).rc < 0;
  return failed;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s CORLIB_DIR FIXTURE_DIR\n", argv[0]);
    return 2;
  }
  jitfront::MethodSet set;
  for (const char* name : {"basics", "odd", "calls"}) {
    VexaImage* image = jitfront::open_assembly(argv[1], std::string(argv[2]) + "/" + name + ".dll");
    if (!image) {
      fprintf(stderr, "cannot open the fixture %s\n", name);
      return 1;
    }
    set.add(jitfront::translatable(image));
  }
  set.add(jitfront::translatable(vexa_defaults.corlib));
  if (set.methods.empty() || vexa_counted_translation_pass(set.methods.data(), set.methods.size()) != 0) {
    fprintf(stderr, "the fixtures no longer translate\n");
    return 1;
  }
  printf("methods %zu\nil_bytes %lld\n", set.methods.size(), (long long)set.il_bytes);
  return 0;
}
