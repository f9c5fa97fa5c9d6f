// The marshalling start-up: the internal calls it registers against the
// engine's id list (id, name, direct flag), once only.
#include <map>

#include "fake-jit-icall-registration.h"
#include "marshal-fixture.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/marshal-icalls.h"

namespace {

using namespace marshal_test;

struct IdListEntry {
  std::string name;
  int no_wrapper;
  std::string registrar;
};

// The engine's id list, read from its one source.
const std::map<int, IdListEntry>& id_list() {
  static const auto* list = new std::map<int, IdListEntry>{
#define VEXA_JIT_ICALL(id, name, func, sig, no_wrapper, symbol, registrar) {id, {#name, no_wrapper, #registrar}},
#include "metadata/services/jit-icall-ids.def"
#undef VEXA_JIT_ICALL
  };
  return *list;
}

TEST(MarshalInit, RegistersEachInternalCallOnceUnderItsId) {
  object_class();
  vexa_marshal_init();
  std::vector<fake_jit_icall_registration::Registration> first = fake_jit_icall_registration::registrations();
  vexa_marshal_init();
  EXPECT_EQ(fake_jit_icall_registration::registrations().size(), first.size());
  ASSERT_EQ(first.size(), 58u);  // the table, the two BSTR conversions and the BSTR release
  std::map<int, int> seen;
  int built = 0;
  for (const auto& r : first) {
    EXPECT_EQ(seen[r.id]++, 0) << r.name;
    ASSERT_TRUE(id_list().count(r.id)) << r.id;
    EXPECT_EQ(r.name, id_list().at(r.id).name) << r.id;
    EXPECT_EQ(r.no_wrapper, id_list().at(r.id).no_wrapper) << r.name;
    EXPECT_EQ(id_list().at(r.id).registrar, "MARSHAL") << r.name;
    EXPECT_NE(r.func, nullptr) << r.name;
    if (r.func != vexa_marshal_icall_not_built()) built++;
  }
  // The cast and store helpers the wrappers of this layer call are real.
  std::map<int, const void*> by_id;
  for (const auto& r : first) by_id[r.id] = r.func;
  EXPECT_EQ(by_id[201], reinterpret_cast<const void*>(&vexa_marshal_isinst_with_cache));
  EXPECT_EQ(by_id[220], reinterpret_cast<const void*>(&vexa_object_isinst_icall));
  // Helpers with a handle-convention wrapper are registered as that wrapper;
  // the plain ones as themselves.
  EXPECT_EQ(by_id[73], reinterpret_cast<const void*>(&vexa_string_to_bstr));
  EXPECT_EQ(by_id[154], reinterpret_cast<const void*>(&vexa_free_bstr));
  EXPECT_EQ(by_id[249], reinterpret_cast<const void*>(&vexa_string_to_utf8str));
  EXPECT_EQ(by_id[212], reinterpret_cast<const void*>(&vexa_marshal_string_to_utf16));
  EXPECT_EQ(by_id[210], reinterpret_cast<const void*>(&vexa_marshal_set_last_error));
  EXPECT_GE(built, 40);
}

TEST(MarshalInit, LooksTheStringBuilderClassUpOnce) {
  object_class();
  VexaClass* first = vexa_class_try_get_stringbuilder_class();
  EXPECT_EQ(vexa_class_try_get_stringbuilder_class(), first);
  if (first) {
    EXPECT_STREQ(first->name, "StringBuilder");
  }
  EXPECT_EQ(vexa_get_object_type(), m_class_get_byval_arg(vexa_defaults.object_class));
  EXPECT_EQ(vexa_get_int_type()->type, VEXA_TYPE_I);
}

}  // namespace
