// Stand-in for the load-context and assembly layers the image layer calls:
// a bare default context holding only its loaded-images registry, and
// assembly records that are never created here (so the closing calls are
// never reached with a real assembly).
#include "metadata/assembly-load-context.h"
#include "metadata/image-storage.h"

extern "C" {

VexaAssemblyLoadContext* vexa_alc_get_default(void) {
  static VexaAssemblyLoadContext* default_alc = [] {
    auto* alc = vexaeg_new0(VexaAssemblyLoadContext, 1);
    alc->loaded_images = vexaeg_new0(VexaLoadedImages, 1);
    vexa_loaded_images_init(alc->loaded_images, alc);
    alc->name = vexaeg_g_strdup("<default>");
    return alc;
  }();
  return default_alc;
}

int vexa_assembly_close_except_image_pools(VexaAssembly*) { return 1; }
void vexa_assembly_close_finish(VexaAssembly*) {}
VexaImage* vexa_assembly_get_image_internal(VexaAssembly*) { return nullptr; }
}
