/*
 * Supplies the practical pages with a header, a random curiosity and the texts about the visitor's
 * position. Curiosities works in steps: load fills the list, wylosujCiekawostke picks a position
 * in it, and text reads the entry at that position. The header takes its look from globals and its
 * words from the translations, while nearestReserve walks the site records and measures each
 * outdoor one from the visitor.
 */
#include "info/practical.hpp"

#include "frame/translations.hpp"
#include "platform/numbers.hpp"

namespace stenwald::info {

const sw::Color& sectionColour() { return globals.kolorPraktyczne; }

double sideFraction(double fraction) { return fraction * (ukladH() ? contentH() : contentW()); }

void makeHeader(HeaderBar& bar, Group& view, const std::string& name, const TitleOptions& title) {
    auto [first, second] = trPair(title.key);
    // Only the styles change places, never the words: with the default styles the first part
    // becomes fsBold and the second fsThin.
    const bool swap = title.boldFirstInEnglish && globals.language == "en";
    HeaderBarOptions o;
    o.picture = globals.nagUniwersal;
    o.name = name;
    o.title = first;
    // Left unset when the translation has one part, so that the bar makes a single title and no
    // empty second text.
    if (!second.empty()) o.title2 = second;
    o.titleStyle = swap ? title.secondStyle : title.firstStyle;
    o.title2Style = swap ? title.firstStyle : title.secondStyle;
    o.titleFactor = title.factor;
    o.titleOfLaidOutHeight = title.ofLaidOutHeight;
    o.titleRoom = title.room;
    bar.create(view, o);
}

bool Curiosities::load() {
    // Emptied before reading, so a failed load leaves no entries of an earlier one. The drawn
    // index is not reset here.
    list_ = sw::Json::array();
    auto file = pobierzPlik("praktyczne/ciekawostki.json");
    failed_ = !file || !file->is_array();
    if (!failed_) list_ = std::move(*file);
    return !failed_;
}

void Curiosities::wylosujCiekawostke() {
    if (list_.empty()) return;
    auto& p = sw::platform();
    p.random->seed(static_cast<std::uint64_t>(p.clock->unixSeconds()));
    drawn_ = p.random->uniform(1, static_cast<int>(list_.size()));
}

std::optional<std::string> Curiosities::text() const {
    // The index counts from 1, so a drawn 3 reads element 2. The upper bound is checked again
    // because load can replace the list after a draw.
    if (!drawn_ || *drawn_ < 1 || static_cast<std::size_t>(*drawn_) > list_.size()) return std::nullopt;
    const sw::Json& element = list_[static_cast<std::size_t>(*drawn_ - 1)];
    if (!element.is_object()) return std::nullopt;
    auto it = element.find("opis");
    if (it == element.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

void Curiosities::showLoadError() {
    sw::platform().alerts->show("Błąd przy wczytywaniu ciekawostek.", "", {"OK"});
}

std::string cutUtf8(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    // The byte at the cut is the first one dropped. Cutting "aż" (3 bytes) to 2 lands on the
    // second byte of "ż"; one step back gives end = 1 and the result "a".
    std::size_t end = bytes;
    // Step back over continuation bytes (10xxxxxx) to the first byte of the letter that the
    // cut falls in; that letter is left out.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string fixed(double value, int decimals) { return sw::formatFixed(value, decimals); }

std::string positionLine(double latitude, double longitude) {
    return tr("MojaLokalizacja") + "\n" + fixed(latitude, 5) + "; " + fixed(longitude, 6);
}

NearestReserve nearestReserve(const Place& visitor) {
    double best = 99999999;
    NearestReserve found;
    for (const auto& key : siteKeys()) {
        // Dereferenced at once, so each key from siteKeys must have a record.
        const SiteRecord& site = *findSite(key);
        if (site.indoor) continue;
        const Place place(site.locGPS);
        const double d = Gps::distance(visitor, place);
        // With distances 5, 3 and 3 the third site wins, because an equal distance replaces the
        // one found before.
        if (d <= best) {
            best = d;
            found = {key, site.nearKey, Gps::distancetx(visitor, place)};
        }
    }
    return found;
}

}  // namespace stenwald::info
