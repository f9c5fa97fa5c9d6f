// The calendar numbers shared with managed code and the ICU calendar
// keyword each stands for.
#pragma once

#include <stdint.h>

enum CalendarId : uint16_t {
  GREGORIAN = 1,
  JAPAN = 3,
  TAIWAN = 4,
  KOREA = 5,
  HIJRI = 6,
  THAI = 7,
  HEBREW = 8,
  PERSIAN = 22,
  UMALQURA = 23,
};

// The ICU keyword of a calendar number ("gregorian" for unknown numbers).
const char* GetCalendarName(uint16_t calendarId);
// The keyword of a calendar for Foundation, where the Korean calendar is Gregorian.
const char* GetFoundationCalendarName(uint16_t calendarId);
