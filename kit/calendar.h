// The local calendar date, for the date a save records. Tests can fix it (kit/testing/calendar.h).
#pragma once

namespace kit {

struct CalendarDate {
  int year = 0;   // e.g. 2021
  int month = 0;  // 1..12
  int day = 0;    // 1..31
};

/// Today's date in the local time zone.
CalendarDate LocalDate();

}  // namespace kit
