#include "platform/qt/qt_mail.hpp"

#include <QDesktopServices>
#include <QUrl>
#include <QUrlQuery>

#include "platform/addresses.hpp"

namespace sw {

std::string percentEncode(const std::string& text) {
    return QUrl::toPercentEncoding(QByteArray::fromStdString(text)).toStdString();
}

std::string encodedQuery(const std::vector<std::pair<std::string, std::string>>& items) {
    // QUrlQuery leaves '+' alone (it reads as a space to some clients) and takes values as
    // typed text would have them: each name and value is encoded whole first, so that every
    // delimiter in them stays encoded and a typed "%41" stays "%41".
    QUrlQuery query;
    for (const auto& [name, value] : items)
        query.addQueryItem(QString::fromLatin1(percentEncode(name)),
                           QString::fromLatin1(percentEncode(value)));
    return query.query(QUrl::FullyEncoded).toStdString();
}

namespace {

std::string encodeAddress(const std::string& address) {
    const auto at = address.rfind('@');
    if (at == std::string::npos) return percentEncode(address);
    return percentEncode(address.substr(0, at)) + "@" + percentEncode(address.substr(at + 1));
}

}  // namespace

std::string buildMailtoUrl(const MailMessage& message) {
    std::string recipients;
    for (std::size_t i = 0; i < message.to.size(); ++i) {
        if (i) recipients += ',';
        recipients += encodeAddress(message.to[i]);
    }
    QUrl url;
    url.setScheme("mailto");
    url.setPath(QString::fromLatin1(recipients), QUrl::StrictMode);
    url.setQuery(QString::fromLatin1(encodedQuery(
                     {{"subject", crlfLineBreaks(message.subject)}, {"body", crlfLineBreaks(message.body)}})),
                 QUrl::StrictMode);
    return url.toEncoded(QUrl::FullyEncoded).toStdString();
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
