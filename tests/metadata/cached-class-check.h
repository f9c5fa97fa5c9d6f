// The check of the runtime's caches of core-library classes, over the
// recording wrappers of the type system's lookups by name.
#pragma once

#include <gtest/gtest.h>

#include "corlib-fixture.h"
#include "recording-type-system.h"

namespace metadata_test {

// Checks a cache of one of the core library's classes: `get` answers the
// class `name_space`.`name` of the core library, looked up by name at most
// once in the life of the process (a repeated run finds the cache filled).
inline void expect_cached_class(VexaClass* (*get)(), const char* name_space, const char* name) {
  VexaImage* core = corlib();
  ASSERT_NE(core, nullptr);
  int before = recording_type_system::class_lookups(name_space, name);
  VexaClass* klass = get();
  ASSERT_NE(klass, nullptr);
  EXPECT_STREQ(m_class_get_name(klass), name);
  EXPECT_EQ(m_class_get_image(klass), core);
  int lookups = recording_type_system::class_lookups(name_space, name);
  EXPECT_LE(lookups - before, 1);
  EXPECT_EQ(get(), klass);
  EXPECT_EQ(recording_type_system::class_lookups(name_space, name), lookups);
}

}  // namespace metadata_test
