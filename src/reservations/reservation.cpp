/*
 * Picks the site that is booked, checks a picked date and builds the e-mail's texts. The form asks
 * dayExists before isBeforeToday, since the comparison alone would let 31 April of a later year
 * pass.
 */
#include "reservations/reservation.hpp"

#include <tuple>

#include "frame/globals.hpp"

namespace stenwald {

const SiteRecord& bookedSite() {
    // Static, so that the reference handed out when there is no home site stays valid after the
    // return.
    static const SiteRecord none;
    const SiteRecord* home = homeSite();
    return home ? *home : none;
}

int daysInMonth(int month, int year) {
    switch (month) {
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2: {
            const bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
            return leap ? 29 : 28;
        }
        default:
            // The 0 makes dayExists refuse every day of a month outside 1-12.
            return month >= 1 && month <= 12 ? 31 : 0;
    }
}

bool dayExists(const PickedDate& date) { return date.day >= 1 && date.day <= daysInMonth(date.month, date.year); }

bool isBeforeToday(const PickedDate& date, const sw::LocalDateTime& today) {
    // The year decides first, then the month, then the day; today itself is not before today.
    return std::tie(date.year, date.month, date.day) < std::tie(today.year, today.month, today.day);
}

std::string reservationDateText(int day, const std::string& monthName, int year) {
    return std::to_string(day) + "/" + monthName + "/" + std::to_string(year);
}

std::string reservationBody(const std::string& dateText, const std::string& hour, const std::string& phone,
                            const std::string& comment) {
    return "Data: " + dateText + ", \n" + "Godzina: " + hour + ", \n" + "Telefon: " + phone + ", \n" +
           "Uwagi: " + comment + "; \n";
}

std::string reservationSubject() { return "Rezerwacja - " + globals.AppName; }

}  // namespace stenwald
