#include "platform/qt/qt_mail.hpp"

#include <QDesktopServices>
#include <QUrl>

namespace sw {

std::string percentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

namespace {

// Line breaks of any kind (LF, CR, CRLF) become CRLF.
std::string crlf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string encodeAddress(const std::string& address) {
    std::string out;
    const auto at = address.rfind('@');
    if (at == std::string::npos) return percentEncode(address);
    return percentEncode(address.substr(0, at)) + "@" + percentEncode(address.substr(at + 1));
}

}  // namespace

std::string buildMailtoUrl(const MailMessage& message) {
    std::string url = "mailto:";
    for (std::size_t i = 0; i < message.to.size(); ++i) {
        if (i) url += ',';
        url += encodeAddress(message.to[i]);
    }
    url += "?subject=" + percentEncode(crlf(message.subject));
    url += "&body=" + percentEncode(crlf(message.body));
    return url;
}

bool openWithDesktop(const std::string& encodedUrl) {
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(encodedUrl), QUrl::StrictMode);
    if (!url.isValid()) return false;
    return QDesktopServices::openUrl(url);
}

QtMailComposer::QtMailComposer(std::function<bool(const std::string& url)> open)
    : open_(open ? std::move(open) : std::function<bool(const std::string&)>(openWithDesktop)) {}

bool QtMailComposer::compose(const MailMessage& message) { return open_(buildMailtoUrl(message)); }

}  // namespace sw
