// The local date from the C library's local time, or a date fixed by a test.
#include "kit/calendar.h"

#include <ctime>
#include <mutex>
#include <optional>

#include "kit/testing/calendar.h"

namespace {

std::mutex dateMutex;
std::optional<kit::CalendarDate> fixedDate;

}  // namespace

namespace kit {

CalendarDate LocalDate() {
  {
    std::lock_guard<std::mutex> lock(dateMutex);
    if (fixedDate) return *fixedDate;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace kit

namespace kit::testing {

void SetLocalDate(int year, int month, int day) {
  std::lock_guard<std::mutex> lock(dateMutex);
  fixedDate = kit::CalendarDate{year, month, day};
}

void UseRealLocalDate() {
  std::lock_guard<std::mutex> lock(dateMutex);
  fixedDate.reset();
}

}  // namespace kit::testing
