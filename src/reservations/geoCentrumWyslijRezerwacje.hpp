#pragma once
// The screen `geoCentrumWyslijRezerwacje`: the reservation form. A date picker of three
// wheels (day, month, year; built at today's date at every layout), three native text inputs
// (hour, phone with a numeric keyboard, comment) with their labels, and the send button. On
// send, a date before today, or a day that the picked month does not have, is refused with
// an alert and the form stays as it is; otherwise the mail composer gets the e-mail to the
// centre and the app goes back to the reservations screen at once. No screen parameters.
//
// A transparent layer over the whole screen takes the keyboard focus away on any tap and lets
// the tap go on to what lies under it. Turning the device builds the picker anew (today's
// date) and keeps the typed texts; leaving the screen forgets everything. The inputs hold at
// most kHourMaxLength, kPhoneMaxLength and kCommentMaxLength characters (the native part
// cuts what is typed or pasted past that, and the e-mail takes no more).
//
// Object names: wyslij.header, wyslij.banner, wyslij.title.1, wyslij.title.2, wyslij.picker,
// wyslij.panel, wyslij.label.godzina, wyslij.label.telefon, wyslij.label.uwagi, wyslij.send,
// wyslij.sendTitle.1, wyslij.sendTitle.2, wyslij.layer; the text inputs wyslij.godzina,
// wyslij.telefon, wyslij.uwagi.

#include <memory>

#include "kit/app_screen.hpp"

namespace stenwald {

inline constexpr std::size_t kHourMaxLength = 20, kPhoneMaxLength = 40, kCommentMaxLength = 2000;

std::unique_ptr<sw::Screen> makeGeoCentrumWyslijRezerwacje();

}  // namespace stenwald
