// A module with no code of Id<int32> and, once written, a container image
// beside it that has the instance as its extra method 8 (returning its
// argument); shared by the container's tests and its threaded test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "metadata/loader/generic-instances.h"
#include "mini/engine/aot/aot-dedup.h"
#include "mini/engine/aot/aot-helpers.h"
#include "mini/engine/aot/aot-methods.h"
#include "sgen/sgen-public.h"
#include "tests/mini/engine/aot/aot-image-writer.h"
#include "tests/mini/engine/aot/aot-probe.h"

namespace aot_test {

inline VexaMethod* inflate(VexaMethod* m, VexaType* arg) {
  VexaGenericContext context = {nullptr, vexa_metadata_get_generic_inst(1, &arg)};
  VexaError error;
  error_init(&error);
  VexaMethod* res = vexa_class_inflate_generic_method_checked(m, &context, &error);
  vexa_error_cleanup(&error);
  return res;
}

struct ContainerFixture {
  Probe served{nullptr, nullptr};
  std::string container = served.dir / "Container.dll";
  VexaMethod* id_int = nullptr;
  uint32_t hash = 0;

  ContainerFixture() {
    id_int = inflate(served.method("Id"), &vexa_defaults.int32_class->byval_arg);
    hash = vexa_aot_method_hash(id_int);
  }
  ~ContainerFixture() { vexa_aot_set_container_name(nullptr); }

  // Writes the container image, edited by `edit`, and names it.
  void write(const std::function<void(ImageSpec&)>& edit) {
    VexaMethod* id = served.method("Id");
    const uint8_t calc_row = (uint8_t)(id->klass->type_token & 0xffffff);
    ImageSpec spec;
    spec.guid = "container";
    spec.dependency_guid = served.assembly->image->guid;
    int shift = 0;
    uintptr_t mask = 0;
    vexa_gc_get_card_table(&shift, &mask);
    spec.card_shift = (uint32_t)shift;
    spec.card_mask = (uint32_t)mask;
    spec.methods.resize(9);
    spec.methods[8] = {0x89, 0xf8, 0xc3};  // mov eax, edi; ret
    spec.nextra_methods = 1;
    spec.blob_extra = {1, 8, 0x08};  // one type argument: class of the encoded type I4
    // Calc::Id of image 0 with the method instance stored at blob offset 1.
    spec.extra_methods = {{8,
                           aot_test::cat({aot_test::encode_value(253 << 24), {1, calc_row}, {0},
                                          aot_test::encode_value((int32_t)(id->token & 0xffffff)), {2, 1}}),
                           hash}};
    if (edit) edit(spec);
    aot_test::Segment seg;
    aot_test::Layout layout;
    aot_test::build_image(spec, seg, layout);
    aot_test::write_file(container + ".dylib", aot_test::link_shared_object(seg));
    vexa_aot_set_container_name(container.c_str());
  }

  void* lookup(std::vector<std::string>* log = nullptr) {
    VexaError error;
    error_init(&error);
    void* code = nullptr;
    auto lines = aot_test::capture_log([&] { code = vexa_aot_get_method(id_int, &error); });
    if (log) *log = lines;
    vexa_error_cleanup(&error);
    return code;
  }
};

}  // namespace aot_test
