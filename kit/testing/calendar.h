// Test seam of the local date: a fixed date in place of the system's.
#pragma once

namespace kit::testing {

/// From now on kit::LocalDate returns this date.
void SetLocalDate(int year, int month, int day);
/// Back to the system's local date.
void UseRealLocalDate();

}  // namespace kit::testing
