// The PAL error codes: both translation directions over the whole range, the
// holes of the numbering, and the error texts with their size rules.
#include <errno.h>
#include <netdb.h>
#include <string.h>

#include <gtest/gtest.h>

#include "native/libs/Common/pal-error.h"

namespace {

TEST(PalErrno, EveryCodedErrnoRoundTrips) {
  int coded = 0;
  for (int32_t e = 0; e < 4096; e++) {
    int32_t pal = SystemNative_ConvertErrorPlatformToPal(e);
    if (pal == PAL_ENONSTANDARD)
      continue;
    coded++;
    int32_t back = SystemNative_ConvertErrorPalToPlatform(pal);
    EXPECT_EQ(back, e == EOPNOTSUPP ? ENOTSUP : e) << "errno " << e;
  }
  // 80 codes plus success; ENOTSUP and EOPNOTSUPP are one value on this host.
  EXPECT_EQ(coded, ENOTSUP == EOPNOTSUPP ? 81 : 82);
}

TEST(PalErrno, EveryCodeGoesBackToItsErrnoAndHolesAreRejected) {
  for (int32_t pal = 0x10000; pal <= 0x1FFFF; pal++) {
    int32_t host = SystemNative_ConvertErrorPalToPlatform(pal);
    if (host == -1)
      continue;
    EXPECT_EQ(SystemNative_ConvertErrorPlatformToPal(host), pal) << std::hex << pal;
  }
  for (int32_t hole : {0x10000, 0x1002B, 0x10035, 0x10036, 0x1004C, 0x10050, 0x1006F, 0x10072, 0x1FFFF, 0x20000,
                       0x20003, -1})
    EXPECT_EQ(SystemNative_ConvertErrorPalToPlatform(hole), -1) << std::hex << hole;
}

TEST(PalErrno, NamedCasesAndTheEdgesOfTheRange) {
  EXPECT_EQ(SystemNative_ConvertErrorPlatformToPal(0), 0);
  EXPECT_EQ(SystemNative_ConvertErrorPlatformToPal(EACCES), PAL_EACCES);
  EXPECT_EQ(SystemNative_ConvertErrorPlatformToPal(ENODATA), PAL_ENODATA);
  EXPECT_EQ(SystemNative_ConvertErrorPlatformToPal(ENOTSUP), PAL_ENOTSUP);
  EXPECT_EQ(SystemNative_ConvertErrorPlatformToPal(EOPNOTSUPP), PAL_ENOTSUP);
  EXPECT_EQ(SystemNative_ConvertErrorPalToPlatform(PAL_ENOTSUP), ENOTSUP);
  EXPECT_EQ(SystemNative_ConvertErrorPalToPlatform(0), 0);
  for (int32_t e : {-1, INT32_MIN, EHWPOISON, ENOSTR, 1000, INT32_MAX})
    EXPECT_EQ(SystemNative_ConvertErrorPlatformToPal(e), PAL_ENONSTANDARD) << e;
  EXPECT_EQ(SystemNative_ConvertErrorPalToPlatform(PAL_EHOSTNOTFOUND), -0x20001);
  EXPECT_EQ(SystemNative_ConvertErrorPalToPlatform(PAL_ESOCKETERROR), -0x20002);
}

TEST(PalErrno, StrErrorRTextsAndSizes) {
  char buffer[256];
  EXPECT_EQ(SystemNative_StrErrorR(ENOENT, buffer, sizeof buffer), buffer);
  EXPECT_STREQ(buffer, strerror(ENOENT));

  // The resolver's texts are cut to the buffer, never rejected.
  char small[8];
  EXPECT_EQ(SystemNative_StrErrorR(-0x20002, small, sizeof small), small);
  EXPECT_STREQ(small, "Unknown");
  EXPECT_EQ(SystemNative_StrErrorR(-0x20001, buffer, sizeof buffer), buffer);
  EXPECT_STREQ(buffer, gai_strerror(EAI_NONAME));

  // A system text that does not fit, even by its terminator, is null.
  size_t length = strlen(strerror(ENOENT));
  EXPECT_EQ(SystemNative_StrErrorR(ENOENT, buffer, 4), nullptr);
  EXPECT_EQ(SystemNative_StrErrorR(ENOENT, buffer, static_cast<int32_t>(length)), nullptr);
  EXPECT_EQ(SystemNative_StrErrorR(ENOENT, buffer, static_cast<int32_t>(length + 1)), buffer);
  EXPECT_EQ(SystemNative_StrErrorR(ENOENT, buffer, 0), nullptr);
  EXPECT_EQ(SystemNative_StrErrorR(ENOENT, buffer, -1), nullptr);
  EXPECT_EQ(SystemNative_StrErrorR(-0x20002, buffer, -1), nullptr);

  // An unknown errno gives the system's generic text.
  EXPECT_EQ(SystemNative_StrErrorR(12345, buffer, sizeof buffer), buffer);
  EXPECT_NE(strstr(buffer, "12345"), nullptr) << buffer;
}

TEST(PalErrno, ErrnoIsTheCallingThreads) {
  SystemNative_SetErrNo(EMFILE);
  EXPECT_EQ(errno, EMFILE);
  errno = EXDEV;
  EXPECT_EQ(SystemNative_GetErrNo(), EXDEV);
}

}  // namespace
