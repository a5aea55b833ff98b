#pragma once
// The reservation e-mail and the checks on the picked date, apart from the form's display
// objects so that each rule can be tried on its own.

#include <string>

#include "frame/sites.hpp"
#include "platform/platform.hpp"

namespace stenwald {

// The site whose visits these screens book: the park's home site (an empty record in a park
// whose file could not be read, so that the screens still build).
const SiteRecord& bookedSite();

// A date as picked on the wheels: day 1-31, month 1-12, a year.
struct PickedDate {
    int day = 1, month = 1, year = 1970;
};

// Days of a month by the Gregorian rule: 30 in April, June, September and November; February
// 29 in a year divisible by 400, or by 4 and not by 100, else 28; 31 in the other months.
// 0 for a month outside 1-12.
int daysInMonth(int month, int year);

// Whether the month has the day (31 April and 30 February do not).
bool dayExists(const PickedDate& date);

// Whether the picked calendar day lies before today's (the time of day does not count).
bool isBeforeToday(const PickedDate& date, const sw::LocalDateTime& today);

// "5/Maj/2027": the day without a leading zero, the month's name as the wheel shows it, the
// year.
std::string reservationDateText(int day, const std::string& monthName, int year);

// The e-mail's four lines, Polish labels in every language, each ending in a line feed:
//   "Data: DATE, \n" "Godzina: HOUR, \n" "Telefon: PHONE, \n" "Uwagi: COMMENT; \n"
// The typed texts go in as they are: the mail composer hands them over as the body's text.
std::string reservationBody(const std::string& dateText, const std::string& hour, const std::string& phone,
                            const std::string& comment);

// The subject: "Rezerwacja - " and the app's name.
std::string reservationSubject();

}  // namespace stenwald
