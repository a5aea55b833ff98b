#pragma once
// The mail composer on the desktop: the system mail client, reached through a mailto:
// address (RFC 6068) opened with the desktop's URL handler.

#include "platform/services.hpp"

namespace sw {

// Percent-encodes every byte of text except the unreserved characters A-Z a-z 0-9 - . _ ~
// (so '+', '&', '=', '?', '#', '%' and line breaks are all encoded), with QUrl's encoder.
std::string percentEncode(const std::string& text);
// name=value&... with every name and value percent-encoded whole (QUrlQuery).
std::string encodedQuery(const std::vector<std::pair<std::string, std::string>>& items);

// mailto:TO1,TO2?subject=...&body=... with every character of the recipients, subject and
// body percent-encoded as needed and line breaks of the body written as CRLF (%0D%0A), so
// that no typed text can add a header or a recipient. Recipients keep '@' literal.
std::string buildMailtoUrl(const MailMessage& message);

class QtMailComposer : public MailComposer {
public:
    // open hands a URL to the desktop (QDesktopServices::openUrl when empty).
    explicit QtMailComposer(std::function<bool(const std::string& url)> open = {});
    bool compose(const MailMessage& message) override;

private:
    std::function<bool(const std::string&)> open_;
};

// Opens a URL with the desktop's handler (the system browser, the mail client); false when
// it could not be handed over.
bool openWithDesktop(const std::string& encodedUrl);

}  // namespace sw
