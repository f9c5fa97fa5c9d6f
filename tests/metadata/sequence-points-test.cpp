// Sequence-point tables: encoding bytes, debug data, lookups, wrapping by
// copy or by reference, the serialized form and the 28-bit limit.
#include <gtest/gtest.h>

#include <vector>

#include "metadata/diagnostics/sequence-points.h"

namespace {

// Encoding works on differences, so last has to hold the point accepted just before the one being
// added. The destructor frees the byte array, which means an info made by wrap with copy set to
// false must not be used after its Table is gone.
struct Table {
  GByteArray* array = vexaeg_g_byte_array_new();
  VexaSeqPoint last{};
  ~Table() { vexaeg_g_byte_array_free(array, true); }
  bool add(int32_t il, int32_t native, bool debug, GSList* next = nullptr) {
    VexaSeqPoint sp{il, native, 0, 0, 0};
    const bool added = vexa_seq_point_info_add_seq_point(array, &sp, &last, next, debug);
    // A refused point leaves last alone, so the next delta is still measured from the last point
    // really in the array.
    if (added) last = sp;
    return added;
  }
  std::vector<uint8_t> bytes() const { return {array->data, array->data + array->len}; }
  VexaSeqPointInfo* wrap(bool copy, bool debug) const {
    return vexa_seq_point_info_new((int)array->len, copy, (const uint8_t*)array->data, debug, nullptr);
  }
};

std::vector<VexaSeqPoint> points(const VexaSeqPointInfo* info) {
  std::vector<VexaSeqPoint> out;
  VexaSeqPointIterator it;
  vexa_seq_point_iterator_init(&it, info);
  while (vexa_seq_point_iterator_next(&it)) out.push_back(it.seq_point);
  return out;
}

TEST(SequencePoints, DeltasAreZigzagVarints) {
  Table t;
  ASSERT_TRUE(t.add(0, 0, false));
  ASSERT_TRUE(t.add(3, 10, false));
  ASSERT_TRUE(t.add(1, 16, false));
  // IL deltas 0, 3, -2 -> 0x00, 0x06, 0x03; native deltas 0, 10, 6 -> 0x00, 0x14, 0x0C.
  EXPECT_EQ(t.bytes(), (std::vector<uint8_t>{0x00, 0x00, 0x06, 0x14, 0x03, 0x0C}));
  Table wide;
  wide.add(0, 64, false);  // zigzag 128: two bytes
  // 128 needs eight bits: the low seven, all zero, go out with the continuation bit as 0x80, and
  // the remaining 1 follows as 0x01.
  EXPECT_EQ(wide.bytes(), (std::vector<uint8_t>{0x00, 0x80, 0x01}));
}

TEST(SequencePoints, EntryAndExitPointsNeedDebugData) {
  Table t;
  EXPECT_FALSE(t.add(VEXA_SEQ_POINT_METHOD_ENTRY_IL, 0, false));
  EXPECT_FALSE(t.add(VEXA_SEQ_POINT_METHOD_EXIT_IL, 4, false));
  EXPECT_EQ(t.array->len, 0u);
}

TEST(SequencePoints, ExitPointWithDebugDataKeepsTheNextPointRight) {
  Table t;
  // The successors are plain integers carried in the list's pointers. The list is freed before the
  // table is read, so the 1 and 2 checked below can only come from the encoded bytes.
  GSList* next = vexaeg_g_slist_append(vexaeg_g_slist_append(nullptr, (void*)1), (void*)2);
  ASSERT_TRUE(t.add(5, 2, true, next));
  ASSERT_TRUE(t.add(VEXA_SEQ_POINT_METHOD_EXIT_IL, 8, true));
  // A point after the exit marker shows whether encoder and decoder agree on the IL offset the
  // next delta starts from; if they differed, 9 would not come back.
  ASSERT_TRUE(t.add(9, 12, true));
  vexaeg_g_slist_free(next);
  VexaSeqPointInfo* info = t.wrap(true, true);
  auto p = points(info);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].il_offset, 5);
  EXPECT_EQ(p[0].next_len, 2);
  EXPECT_EQ(p[1].il_offset, VEXA_SEQ_POINT_METHOD_EXIT_IL);
  EXPECT_EQ(p[1].flags & VEXA_SEQ_POINT_FLAG_EXIT_IL, VEXA_SEQ_POINT_FLAG_EXIT_IL);
  EXPECT_EQ(p[2].il_offset, 9);
  EXPECT_EQ(p[2].native_offset, 12);
  // The successor list of the first point: its offset is relative to the data.
  VexaSeqPointIterator it;
  vexa_seq_point_iterator_init(&it, info);
  ASSERT_TRUE(vexa_seq_point_iterator_next(&it));
  EXPECT_EQ(it.begin[it.seq_point.next_offset], 1);
  EXPECT_EQ(it.begin[it.seq_point.next_offset + 1], 2);
  vexa_seq_point_info_free(info);
}

TEST(SequencePoints, LookupsByNativeAndIlOffset) {
  Table t;
  t.add(0, 0, false);
  t.add(3, 10, false);
  t.add(1, 16, false);
  VexaSeqPointInfo* info = t.wrap(true, false);
  struct Case {
    int32_t native;
    bool found;
    int32_t il;
  };
  // The points sit at native offsets 0, 10 and 16. 12 falls back to the point at 10, an exact 10
  // counts as a match, and 100 lies past the end and gets the last point, IL 1.
  for (const Case& c : {Case{12, true, 3}, Case{5, true, 0}, Case{10, true, 3}, Case{100, true, 1}}) {
    VexaSeqPoint sp{};
    EXPECT_EQ(vexa_seq_point_find_prev_by_native_offset(info, c.native, &sp), c.found) << c.native;
    EXPECT_EQ(sp.il_offset, c.il) << c.native;
  }
  VexaSeqPoint sp{};
  // The IL lookup wants an exact match: 2 lies between the recorded offsets 1 and 3 and is not
  // found.
  EXPECT_TRUE(vexa_seq_point_find_by_il_offset(info, 1, &sp));
  EXPECT_EQ(sp.native_offset, 16);
  EXPECT_FALSE(vexa_seq_point_find_by_il_offset(info, 2, &sp));
  vexa_seq_point_info_free(info);

  Table late;
  late.add(0, 4, false);
  VexaSeqPointInfo* late_info = late.wrap(true, false);
  // The only point starts at native 4, so nothing precedes offset 2.
  EXPECT_FALSE(vexa_seq_point_find_prev_by_native_offset(late_info, 2, &sp));
  vexa_seq_point_info_free(late_info);
  VexaSeqPointInfo* empty = vexa_seq_point_info_new(0, true, nullptr, false, nullptr);
  EXPECT_FALSE(vexa_seq_point_find_prev_by_native_offset(empty, 0, &sp));
  vexa_seq_point_info_free(empty);
}

TEST(SequencePoints, ByReferenceTablesReadTheCallersData) {
  Table t;
  t.add(2, 4, false);
  std::vector<uint8_t> data = t.bytes();
  int size = 0;
  // by_ref keeps pointing into data, so the vector must stay alive and must not reallocate until
  // the last read through it.
  VexaSeqPointInfo* by_ref = vexa_seq_point_info_new((int)data.size(), false, data.data(), false, &size);
  EXPECT_EQ(size, 1 + 8);  // header, pointer
  VexaSeqPointInfo* copied = vexa_seq_point_info_new((int)data.size(), true, data.data(), false, &size);
  EXPECT_EQ(size, 1 + 2);  // header, data
  data[0] = 0x08;          // IL delta 4
  EXPECT_EQ(points(by_ref).at(0).il_offset, 4);
  EXPECT_EQ(points(copied).at(0).il_offset, 2);
  vexa_seq_point_info_free(by_ref);
  vexa_seq_point_info_free(copied);
}

TEST(SequencePoints, SerializedFormIsReadBack) {
  // The four zero bytes decode to one point. The expected result of 6 is one header byte, one
  // length byte and four data bytes, so the 0xFF behind them is not consumed.
  const uint8_t serialized[] = {1, 4, 0x00, 0x00, 0x00, 0x00, 0xFF};  // debug data, 4 bytes: one point
  VexaSeqPointInfo* info = nullptr;
  EXPECT_EQ(vexa_seq_point_info_read(&info, serialized, true), 6);
  auto p = points(info);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].next_len, 0);
  vexa_seq_point_info_free(info);
}

TEST(SequencePointsDeathTest, ValuesOf28BitsOrMoreStopTheProcess) {
  EXPECT_DEATH(
      {
        Table t;
        t.add(1 << 27, 0, false);  // zigzag 2^28
      },
      "value has more than 28 bits");
  // Four continuation bytes add only zero bits, 7 each, so the final 1 lands on bit 28: the value
  // is 2^28, one more than 28 bits can hold.
  const uint8_t five_bytes[] = {0x80, 0x80, 0x80, 0x80, 0x01, 0x00};
  VexaSeqPointInfo* info = nullptr;
  // The death test runs the read in a child process, so info stays null here and there is nothing
  // to free.
  EXPECT_DEATH(vexa_seq_point_info_read(&info, five_bytes, true), "value has more than 28 bits");
}

}  // namespace
