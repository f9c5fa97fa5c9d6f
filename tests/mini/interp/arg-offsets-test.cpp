// Argument offsets in a frame: `this` at 0, parameters from 8 at their
// alignment, value types inline, the last entry the whole area raised to 8;
// and the signature-only form used without an InterpMethod.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <vector>

#include "metadata/loader/type-system.h"
#include "mini/interp/interp-records.h"
#include "support/test-types.h"

namespace {

// The static table starts zeroed and holds one entry per element type, so repeated calls return
// the same pointer, which stays valid for the whole process. The element type must be below 0x20,
// the table's length.
VexaType* scalar(int element_type) {
  static VexaType types[0x20];
  types[element_type].type = static_cast<uint32_t>(element_type);
  return &types[element_type];
}

// The record borrows the vector's buffer through param_types, so params must not be resized
// afterwards. The destructor frees the offset table that get_arg_offset_fast stores in the record.
struct Imethod {
  InterpMethod m{};
  std::vector<VexaType*> params;
  Imethod(bool hasthis, std::vector<VexaType*> p) : params(std::move(p)) {
    m.hasthis = hasthis;
    m.param_count = static_cast<uint32_t>(params.size());
    m.param_types = params.data();
  }
  ~Imethod() { free(m.arg_offsets); }
  std::vector<int> offsets() {
    std::vector<int> out;
    // The bound is inclusive: the index after the last argument yields the size of the whole area.
    for (size_t i = 0; i <= params.size() + (m.hasthis ? 1 : 0); i++)
      out.push_back(get_arg_offset_fast(&m, nullptr, static_cast<int>(i)));
    return out;
  }
};

TEST(ArgOffsets, ThisAndParametersInTheirSlots) {
  VexaType* plain_pair = m_class_get_byval_arg(test_types::find("T.PlainPair"));
  VexaType* s0 = m_class_get_byval_arg(test_types::find("T.S0"));
  EXPECT_EQ(Imethod(true, {}).offsets(), (std::vector<int>{0, 8}));
  EXPECT_EQ(Imethod(false, {}).offsets(), (std::vector<int>{0}));
  // The I1 at 8 still takes a full slot, the 16-byte pair spans 16 to 32, and the R8 ends the area
  // at 40.
  EXPECT_EQ(Imethod(true, {scalar(VEXA_TYPE_I1), plain_pair, scalar(VEXA_TYPE_R8)}).offsets(),
            (std::vector<int>{0, 8, 16, 32, 40}));
  // A 4-byte struct last: the area is raised to a whole slot.
  EXPECT_EQ(Imethod(false, {scalar(VEXA_TYPE_I4), s0}).offsets(), (std::vector<int>{0, 8, 16}));
}

TEST(ArgOffsets, TableIsComputedOnce) {
  Imethod m(false, {scalar(VEXA_TYPE_I4)});
  get_arg_offset_fast(&m.m, nullptr, 0);
  uint32_t* table = m.m.arg_offsets;
  ASSERT_NE(table, nullptr);
  // An unchanged pointer shows that the second lookup reused the table.
  get_arg_offset_fast(&m.m, nullptr, 1);
  EXPECT_EQ(m.m.arg_offsets, table);
}

TEST(ArgOffsets, SignatureFormWithoutAnInterpMethod) {
  VexaType* plain_pair = m_class_get_byval_arg(test_types::find("T.PlainPair"));
  // The signature ends in its parameter array, hence the room for three pointers; zeroed memory
  // leaves hasthis clear, so parameters start at 0.
  auto* sig = static_cast<VexaMethodSignature*>(calloc(1, sizeof(VexaMethodSignature) + 3 * sizeof(VexaType*)));
  sig->param_count = 3;
  sig->params[0] = scalar(VEXA_TYPE_U2);
  sig->params[1] = plain_pair;
  sig->params[2] = scalar(VEXA_TYPE_I8);
  EXPECT_EQ(get_arg_offset(nullptr, sig, 0), 0);
  EXPECT_EQ(get_arg_offset(nullptr, sig, 1), 8);
  EXPECT_EQ(get_arg_offset(nullptr, sig, 2), 24);
  EXPECT_EQ(get_arg_offset(nullptr, sig, 3), 32);
  free(sig);
}

}  // namespace
