// The program the start-up benchmark runs as a child process: starts the
// runtime over the project's core library (vexa_init, then
// vexa_runtime_init_checked), initialises every class the library defines
// (generic definitions excepted) and creates its runtime vtable, then exits 0.
// Services above the type system are the tests' fakes; the engine answers
// every invoke with nothing.
#include <stdio.h>

#include "fake-engine.h"
#include "fake-sgen-client.h"
#include "metadata/loader/assembly.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/startup/runtime-init.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/loader/type-system.h"

int main(int, char** argv) {
  fake_engine::FakeEngine engine;
  engine.invoke = [](VexaMethod*, void*, void**, VexaObject**, VexaError*) -> VexaObject* { return nullptr; };
  fake_sgen::attach_thread();
  vexa_set_assemblies_path(VEXA_CORLIB_DIR);
  VexaDomain* domain = vexa_init(argv[0]);
  VexaError error;
  vexa_runtime_init_checked(domain, nullptr, nullptr, &error);
  if (!is_ok(&error)) return 2;
  VexaImage* corlib = vexa_defaults.corlib;
  uint32_t classes = 0;
  for (uint32_t row = 1; row <= vexa_image_get_table_rows(corlib, 0x02); row++) {
    VexaClass* klass = vexa_class_get_checked(corlib, 0x02000000u | row, &error);
    if (!klass) return 3;
    if (klass->class_kind == VEXA_CLASS_GTD) continue;
    if (!vexa_class_init_internal(klass) || !vexa_class_vtable_checked(klass, &error)) return 4;
    classes++;
  }
  return classes ? 0 : 5;
}
