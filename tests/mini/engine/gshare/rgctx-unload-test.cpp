// Runtime generic-context templates across an image unload: a second image
// whose classes derive from instances of the parent fixture's generic class
// (and one with a parent of its own) registers its templates, is closed, and the
// subclass chains must then name only classes of live images. Walking a
// chain reads every chained class and its template, so under the address
// sanitizer a chain that still named a class of the closed image fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host-runtime-tests.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/image-storage.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-internals.h"
#include "mini/engine/gshare/rgctx.h"

namespace {

VexaImage* parent_image;
::testing::Environment* const runtime =
    host_runtime::open_before_tests(VEXA_CORLIB_DIR, UNLOAD_PARENT_FIXTURE, &parent_image);

VexaClass* class_in(VexaImage* image, const char* name) {
  VexaClass* klass = vexa_class_from_name(image, "", name);
  EXPECT_NE(klass, nullptr) << name;
  return klass;
}

// The chain of registered subclasses of a parent definition, walked through
// the templates as the registry links them.
std::vector<VexaClass*> subclasses_of(VexaClass* parent_definition) {
  std::vector<VexaClass*> chain;
  for (VexaClass* klass = vexa_class_first_generic_subclass(parent_definition); klass;
       klass = vexa_class_get_runtime_generic_context_template(klass)->next_subclass)
    chain.push_back(klass);
  return chain;
}

bool names(const std::vector<VexaClass*>& chain, const VexaClass* klass) {
  return std::find(chain.begin(), chain.end(), klass) != chain.end();
}

// Gives the definition's class list a slot 0 once, so that subclasses copy
// real (inflated) data into their own templates.
void give_first_slot(VexaClass* definition) {
  VexaRgctxTemplate* t = vexa_class_get_runtime_generic_context_template(definition);
  if (t->infos && t->infos->data)
    return;
  VexaType* own_param = vexa_class_try_get_generic_container(definition)->context.class_inst->type_argv[0];
  rgctx_template_set_slot(definition->image, t, 0, 0, own_param, VEXA_RGCTX_INFO_KLASS);
}

TEST(RgctxUnload, ClosedImageLeavesTheSubclassChains) {
  VexaClass* base = class_in(parent_image, "Base`1");
  VexaClass* kept = class_in(parent_image, "Kept`1");
  VexaClass* also_kept = class_in(parent_image, "AlsoKept`1");
  ASSERT_TRUE(base && kept && also_kept);
  give_first_slot(base);
  vexa_class_get_runtime_generic_context_template(kept);

  VexaImageOpenStatus status = VEXA_IMAGE_OK;
  VexaImageOpenOptions options{0, 0};
  VexaImage* child = vexa_image_open_a_lot(vexa_alc_get_default(), UNLOAD_CHILD_FIXTURE, &status, &options);
  ASSERT_NE(child, nullptr) << status;
  VexaClass* leaving = class_in(child, "Leaving");
  VexaClass* also_leaving = class_in(child, "AlsoLeaving");
  VexaClass* own = class_in(child, "Own");
  VexaClass* own_sub = class_in(child, "OwnSub");
  ASSERT_TRUE(leaving && also_leaving && own && own_sub);
  // On the first run the parent image's AlsoKept is registered after the
  // child's classes, so the closed image's classes sit inside the chain.
  for (VexaClass* klass : {leaving, also_leaving, also_kept, own_sub})
    vexa_class_get_runtime_generic_context_template(klass);
  std::vector<VexaClass*> before = subclasses_of(base);
  for (VexaClass* klass : {kept, also_kept, leaving, also_leaving})
    ASSERT_TRUE(names(before, klass)) << klass->name;
  ASSERT_EQ(subclasses_of(own), std::vector<VexaClass*>{own_sub});
  ASSERT_TRUE(names(subclasses_of(vexa_defaults.object_class), own));

  vexa_image_close(child);

  // Walked first: these read every chained class and its template.
  std::vector<VexaClass*> after = subclasses_of(base);
  std::vector<VexaClass*> object_subclasses = subclasses_of(vexa_defaults.object_class);
  EXPECT_TRUE(names(after, kept));
  EXPECT_TRUE(names(after, also_kept));
  EXPECT_EQ(after.size(), before.size() - 2);
  EXPECT_FALSE(names(after, leaving));
  EXPECT_FALSE(names(after, also_leaving));
  EXPECT_FALSE(names(object_subclasses, own));
  EXPECT_TRUE(names(object_subclasses, base));
  // A parent definition of the closed image takes its whole chain along.
  EXPECT_EQ(vexa_class_first_generic_subclass(own), nullptr);
}

}  // namespace
