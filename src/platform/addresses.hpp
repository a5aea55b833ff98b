#pragma once
// Addresses that a backend hands to the system, built without a URL library (the browser
// backend has none): the mailto: address of a message and the Facebook feed dialog's address.
// Both encode as the desktop does with Qt (RFC 3986 percent-encoding of every byte but the
// unreserved ones), so that typed text can never add a header, a recipient or a parameter.

#include <string>
#include <utility>
#include <vector>

#include "platform/services.hpp"

namespace sw {

// Line breaks of any kind (LF, CR, CRLF) as CRLF, as a mail's subject and body carry them.
std::string crlfLineBreaks(const std::string& text);

// Every byte but letters, digits, "-", ".", "_" and "~" as %XX (upper-case hex).
std::string percentEncoded(const std::string& text);

// mailto:TO[,TO...]?subject=...&body=... (RFC 6068): each recipient's local part and domain
// encoded apart, line breaks of the subject and the body as CRLF.
std::string mailtoAddress(const MailMessage& message);

// https://www.facebook.com/dialog/feed?app_id=...&<params>&redirect_uri=<link>: app_id and
// redirect_uri given in params are dropped (the dialog's own), redirect_uri is the "link".
std::string feedDialogAddress(const std::string& appId,
                              const std::vector<std::pair<std::string, std::string>>& params);

}  // namespace sw
