// Header tag helpers: forwarding, pinning, cementing, fillers.
#include "sgen/sgen-object.h"
#include "tests/sgen/sgen-test-support.h"

namespace {

TEST(SgenObjectHeader, TagsAndTheVtableBehindThem) {
  const fake_sgen::Class klass{"Tests", "Leaf", 16, 0, 0};
  fake_sgen::VTable* vt = fake_sgen::make_vtable(&klass, 16 | 3);
  // Eight-byte alignment leaves the low address bits zero, which is where the tags go.
  alignas(8) char from[16], to[16];
  GCObject* obj = fake_sgen::lay_object(from, vt);
  GCObject* copy = fake_sgen::lay_object(to, vt);

  sgen_pin_object_tag(obj);
  sgen_cement_object_tag(obj);
  EXPECT_TRUE(sgen_object_is_pinned(obj));
  EXPECT_TRUE(sgen_object_is_cemented(obj));
  EXPECT_EQ(sgen_object_is_forwarded(obj), nullptr);
  // The vtable is read with the pin and cement bits both set, so the lookup must mask them out.
  EXPECT_EQ(sgen_object_vtable(obj), (GCVTable)vt);
  sgen_unpin_object_tag(obj);
  EXPECT_FALSE(sgen_object_is_pinned(obj));

  // Forwarding puts the copy's address in the header, so the copy must already carry the vtable.
  sgen_forward_object(obj, copy);
  EXPECT_EQ(sgen_object_is_forwarded(obj), copy);
  sgen_pin_object_tag(copy);
  EXPECT_EQ(sgen_object_vtable(obj), (GCVTable)vt);  // read through the copy

  sgen_object_set_header(obj, SGEN_FORWARDED_BIT);  // a zero address is not forwarded
  EXPECT_EQ(sgen_object_is_forwarded(obj), nullptr);

  // A filler is told by its second word being all ones; the same object passes the test once that
  // word is set.
  EXPECT_FALSE(sgen_object_is_filler(copy));
  ((uintptr_t*)to)[1] = ~(uintptr_t)0;
  EXPECT_TRUE(sgen_object_is_filler(copy));
  fake_sgen::free_vtable(vt);
}

}  // namespace
