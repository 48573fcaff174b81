// DateTime: the twelve octets of a COSEM date-time and their conversions.
#include "cosem/axdr.h"

#include <cstring>

namespace cosem {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // The year is taken to start on 1 March, so a leap day is the last day of its year and month
  // lengths need no leap case. January and February therefore belong to the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // The -3 wraps in unsigned arithmetic and comes out as m - 3. For 1970-01-01 this gives 306, doe
  // is 135080, and with era 4 the sum minus 719468 is 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  // Subtracting 146096 first makes the division round down for negative days, which keeps doe in
  // 0..146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

// The month must be 1..12, as it indexes the table unchecked.
unsigned DaysInMonth(int64_t y, unsigned m) {
  static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return days[m - 1];
}

}  // namespace

// Starts with every field unspecified. The deviation marks this with 0x8000, not with 0xFF octets.
DateTime::DateTime() {
  b_.fill(0xFF);
  b_[9] = 0x80;
  b_[10] = 0x00;
}

DateTime DateTime::FromUnixUtc(int64_t t, uint16_t skip) {
  int64_t days = t / 86400;
  int64_t secs = t % 86400;
  // C++ division truncates toward zero, so times before 1970 need a borrow: t = -1 becomes day -1,
  // second 86399, which is 1969-12-31 23:59:59.
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  int64_t y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  DateTime r;
  auto& b = r.b_;
  // A year that does not fit, or equals the 0xFFFF marker, stays unspecified while the other
  // fields are still written.
  if (!(skip & DLMS_DATE_TIME_SKIP_YEAR) && y >= 0 && y < 0xFFFF) {
    b[0] = uint8_t(y >> 8);
    b[1] = uint8_t(y);
  }
  if (!(skip & DLMS_DATE_TIME_SKIP_MONTH)) b[2] = uint8_t(m);
  if (!(skip & DLMS_DATE_TIME_SKIP_DAY)) b[3] = uint8_t(d);
  // 1970-01-01 was a Thursday; COSEM counts Monday as 1.
  if (!(skip & DLMS_DATE_TIME_SKIP_DAY_OF_WEEK)) b[4] = uint8_t(((days % 7 + 7 + 3) % 7) + 1);
  if (!(skip & DLMS_DATE_TIME_SKIP_HOUR)) b[5] = uint8_t(secs / 3600);
  if (!(skip & DLMS_DATE_TIME_SKIP_MINUTE)) b[6] = uint8_t(secs / 60 % 60);
  if (!(skip & DLMS_DATE_TIME_SKIP_SECOND)) b[7] = uint8_t(secs % 60);
  if (!(skip & DLMS_DATE_TIME_SKIP_HUNDREDTHS)) b[8] = 0;
  if (!(skip & DLMS_DATE_TIME_SKIP_DEVIATION)) b[9] = b[10] = 0;
  b[11] = (skip & DLMS_DATE_TIME_SKIP_STATUS) ? 0xFF : 0x00;
  return r;
}

// Checks only the length; field values are copied as they are, and out is untouched on failure.
bool DateTime::FromBytes(const uint8_t* p, size_t n, DateTime& out) {
  if (n != kSize) return false;
  std::memcpy(out.b_.data(), p, kSize);
  return true;
}

uint16_t DateTime::Skip() const {
  uint16_t s = 0;
  if (Year() == 0xFFFF) s |= DLMS_DATE_TIME_SKIP_YEAR;
  // Month and day have two special markers besides 0xFF. Other out-of-range values, such as month
  // 13, set no bit.
  switch (Month()) {
    case 0xFF: s |= DLMS_DATE_TIME_SKIP_MONTH; break;
    case 0xFD: s |= DLMS_DATE_TIME_MONTH_DST_END; break;
    case 0xFE: s |= DLMS_DATE_TIME_MONTH_DST_BEGIN; break;
    default: break;
  }
  switch (Day()) {
    case 0xFF: s |= DLMS_DATE_TIME_SKIP_DAY; break;
    case 0xFD: s |= DLMS_DATE_TIME_DAY_SECOND_LAST; break;
    case 0xFE: s |= DLMS_DATE_TIME_DAY_LAST; break;
    default: break;
  }
  if (DayOfWeek() == 0xFF) s |= DLMS_DATE_TIME_SKIP_DAY_OF_WEEK;
  if (Hour() == 0xFF) s |= DLMS_DATE_TIME_SKIP_HOUR;
  if (Minute() == 0xFF) s |= DLMS_DATE_TIME_SKIP_MINUTE;
  if (Second() == 0xFF) s |= DLMS_DATE_TIME_SKIP_SECOND;
  if (Hundredths() == 0xFF) s |= DLMS_DATE_TIME_SKIP_HUNDREDTHS;
  if (Deviation() == kDeviationNotSpecified) s |= DLMS_DATE_TIME_SKIP_DEVIATION;
  if (Status() == 0xFF) s |= DLMS_DATE_TIME_SKIP_STATUS;
  return s;
}

bool DateTime::IsCalendarComplete() const {
  const uint16_t y = Year();
  const unsigned m = Month(), d = Day();
  // The order matters: the month is checked before DaysInMonth uses it. The 0xFD and 0xFE markers
  // fail these range checks too.
  if (y == 0xFFFF || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
  return Hour() < 24 && Minute() < 60 && Second() < 60;
}

bool DateTime::ToUnixUtc(int64_t& out) const {
  if (!IsCalendarComplete()) return false;
  out = DaysFromCivil(Year(), Month(), Day()) * 86400 + Hour() * 3600 + Minute() * 60 + Second();
  return true;
}

std::string DateTime::ToString() const {
  char buf[40];
  auto field = [](char* p, unsigned v, int width, bool unset) {
    if (unset) {
      std::memset(p, '*', size_t(width));
    } else {
      for (int i = width - 1; i >= 0; --i, v /= 10) p[i] = char('0' + v % 10);
    }
  };
  // Copies the separators and the terminating NUL; the fields then overwrite only the digits. An
  // unspecified month gives "2024-**-01 00:00:00".
  std::memcpy(buf, "0000-00-00 00:00:00", 20);
  field(buf, Year(), 4, Year() == 0xFFFF);
  field(buf + 5, Month(), 2, Month() > 12);
  field(buf + 8, Day(), 2, Day() > 31);
  field(buf + 11, Hour(), 2, Hour() > 23);
  field(buf + 14, Minute(), 2, Minute() > 59);
  field(buf + 17, Second(), 2, Second() > 59);
  return std::string(buf, 19);
}

}  // namespace cosem
