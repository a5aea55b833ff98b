/*
 * Builds mailto: and feed dialog addresses as plain strings. Both builders hand name and value
 * pairs to encodedQuery(), which passes every piece through percentEncoded(), so that an & or =
 * inside a text is not read as a separator. Mail texts get uniform line breaks before they are
 * encoded.
 */
#include "platform/addresses.hpp"

namespace sw {

namespace {

std::string encodedQuery(const std::vector<std::pair<std::string, std::string>>& items) {
    std::string out;
    for (const auto& [name, value] : items) {
        if (!out.empty()) out += '&';
        out += percentEncoded(name) + '=' + percentEncoded(value);
    }
    return out;
}

std::string encodedAddress(const std::string& address) {
    // The last @ divides the address, so an earlier one is encoded: a@b@c becomes a%40b@c. Text
    // without an @ is encoded whole.
    const auto at = address.rfind('@');
    if (at == std::string::npos) return percentEncoded(address);
    return percentEncoded(address.substr(0, at)) + "@" + percentEncoded(address.substr(at + 1));
}

}  // namespace

std::string crlfLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            // Skips the LF of a CRLF pair, which would otherwise come out as two breaks.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string percentEncoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // The unsigned type keeps both hex indexes within 0 to 15: byte 0xC5 gives C and 5, hence %C5.
    // A negative char would index outside the table.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string mailtoAddress(const MailMessage& message) {
    std::string recipients;
    for (std::size_t i = 0; i < message.to.size(); ++i) {
        if (i) recipients += ',';
        recipients += encodedAddress(message.to[i]);
    }
    return "mailto:" + recipients + "?" +
           encodedQuery(
               {{"subject", crlfLineBreaks(message.subject)}, {"body", crlfLineBreaks(message.body)}});
}

std::string feedDialogAddress(const std::string& appId,
                              const std::vector<std::pair<std::string, std::string>>& params) {
    std::vector<std::pair<std::string, std::string>> items = {{"app_id", appId}};
    std::string link;
    for (const auto& [key, value] : params) {
        if (key == "app_id" || key == "redirect_uri") continue;
        items.emplace_back(key, value);
        if (key == "link") link = value;
    }
    // The link stays among the parameters and is repeated here; when it is missing or empty, no
    // redirect_uri is added.
    if (!link.empty()) items.emplace_back("redirect_uri", link);
    return "https://www.facebook.com/dialog/feed?" + encodedQuery(items);
}

}  // namespace sw
