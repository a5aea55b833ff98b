/*
 * Builds the fixed table of English and Polish texts once at start-up and answers lookups in the
 * language that globals.language names at the moment of the call. tr and trPair go through
 * entryOf, which prefers the park's texts to the table, while menuRow and keys read the table
 * alone. There is no fallback to another language or to the key itself: an unknown key or language
 * ends in std::out_of_range.
 */
#include "frame/translations.hpp"

#include <stdexcept>

#include "frame/globals.hpp"

namespace stenwald {

namespace {

// English wording for the two entries that have only a Polish original.
const char* const EN_BladWczesniejszejDaty = "The selected date cannot be earlier than today.";
const char* const EN_brakOdczytuLokalizacji = "No location reading";

TranslationEntry text(const std::string& en, const std::string& pl) {
    TranslationEntry e;
    e.byLanguage["en"] = Localized{{en}};
    e.byLanguage["pl"] = Localized{{pl}};
    return e;
}

// The parts are stored as given and no space is added between them. A first part such as
// "Botanical " carries its own trailing space, so that joining it to "Garden" gives "Botanical
// Garden"; "PULL, TO DRAW" has none.
TranslationEntry pair(const std::string& en1, const std::string& en2, const std::string& pl1,
                      const std::string& pl2) {
    TranslationEntry e;
    e.byLanguage["en"] = Localized{{en1, en2}};
    e.byLanguage["pl"] = Localized{{pl1, pl2}};
    return e;
}

// Position i must mean the same in both lists: index 2 is "March" in one and "Marzec" in the
// other. The lists come by value so that they can be moved into the entry.
TranslationEntry list(std::vector<std::string> en, std::vector<std::string> pl) {
    TranslationEntry e;
    e.byLanguage["en"] = Localized{std::move(en)};
    e.byLanguage["pl"] = Localized{std::move(pl)};
    return e;
}

// Rows of {"en", "pl"} records: the list comes first, then the language.
TranslationEntry rowsEntry(const std::vector<std::pair<std::string, std::string>>& rows) {
    // Only rows is filled and byLanguage stays empty, so tr or trPair on this entry throws
    // std::out_of_range; menuRow is the way to read it.
    TranslationEntry e;
    for (const auto& [en, pl] : rows) e.rows.push_back({{"en", en}, {"pl", pl}});
    return e;
}

// Keys must be unique: of two equal keys std::map keeps just one, with no error. Leading and
// trailing spaces belong to the texts, as in "  ...reading". Placeholders such as {stored} and
// {total} come back from tr unfilled, so the caller puts the numbers in. In the pair "TAK/NIE" the
// first part is the no and the second the yes, the reverse of the key's order.
std::map<std::string, TranslationEntry> buildTable() {
    return {
        {"OrdawicePelna", text("THE ORDAWICE RESERVE", "Rezerwat ORDAWICE")},
        {"TurminaPelna", text("THE TURMINA RESERVE", "Rezerwat TURMINA")},
        {"MorwiniaPelna", text("THE MORWINIA RESERVE", "Rezerwat MORWINIA")},
        {"CentrumPelna", text("NORTELIA CENTRE", "Centrum NORTELII")},
        {"Odleglosci", text("Distance", "Odległości")},
        {"BladGPS", text("GPS Location Error", "Błąd lokalizacji GPS")},
        {"MojaLokalizacja", text("My GPS location: ", "Moja lokalizacja GPS: ")},
        {"BladSieci", text("No network connection", "Brak połączenia z internetem")},
        {"menuOpcjeDodatkowe", rowsEntry({{"", ""},
                                          {"Stenwald", "Stenwald"},
                                          {"Botanical Garden", "Ogród Botaniczny"},
                                          {"Reservation", "Rezerwacja"},
                                          {"Settings", "Ustawienia"},
                                          {"About", "O aplikacji"},
                                          {"Help", "Pomoc"}})},
        {"Pomoc", text("Help", "Pomoc")},
        {"OAplikacji", text("About application", "O aplikacji")},
        {"Blad", text("Error!", "Błąd!")},
        {"GodzOtwarciaPon", text("    Monday ----------- CLOSED", "    Poniedziałek ----------- NIECZYNNE")},
        {"GodzOtwarciaWtPt",
         text("    Tuesday - Friday --------- 10.00 - 17.00", "    Wtorek - Piątek --------- 10.00 - 17.00")},
        {"GodzOtwarciaSob",
         text("    Saturday - Sunday ----- 12.00 - 18.00", "    Sobota - Niedziela ----- 12.00 - 18.00")},
        {"GodzOtwarciaInfo",
         text(" Last entry for the Gallery of Varnu takes place one hour before closing.",
              " Ostatnie wejście na Galerię Varnu odbywa się na godzinę przed zamknięciem.")},
        {"Miesiace", list({"January", "February", "March", "April", "May", "June", "July", "August",
                           "September", "October", "November", "December"},
                          {"Styczeń", "Luty", "Marzec", "Kwiecień", "Maj", "Czerwiec", "Lipiec", "Sierpień",
                           "Wrzesień", "Październik", "Listopad", "Grudzień"})},
        {"JestesWPoblizu", text("You're near", "Jesteś w pobliżu")},
        {"JestesWPoblizuT", text("THE TURMINA NATURE RESERVE", "REZERWATU TURMINA")},
        {"JestesWPoblizuM", text("THE MORWINIA RESERVE", "REZERWATU MORWINIA")},
        {"JestesWPoblizuO", text("THE ORDAWICE RESERVE", "REZERWATU ORDAWICE")},
        {"BladBleDostepna",
         text("Device not supported Bluetooth v 4.0!", "Urządzenie nie obsługuje Bluetooth v 4.0!")},
        {"BladBleNieWlaczony", text("Turn on Bluetooth!", "Włącz Bluetooth!")},
        {"geoCentrumMText", pair("The Center of ", "NORTELIA", "Centrum ", "NORTELII")},
        {"geoTurminaMText", text("TURMINA", "TURMINA")},
        {"geoMorwiniaMText", text("MORWINIA", "MORWINIA")},
        {"geoOrdawiceMText", text("ORDAWICE", "ORDAWICE")},
        {"geoPraktyczneMText", pair("PRACTICAL ", "Information", "Informacje ", "PRAKTYCZNE")},
        {"WybierzObiekt", text("Choose the object", "Wybierz obiekt")},
        {"zwiedzajObiekt", pair("Explore ", "THE OBJECT", "Zwiedzaj ", "OBIEKT")},
        {"zameldujFB", pair("Check in on ", "FACEBOOK", "Zamelduj się na ", "FACEBOOKU")},
        {"galeriaFoto", pair("Photo ", "GALLERY", "Galeria ", "FOTOGRAFII")},
        {"dowiedzSie", pair("Learn ", "MORE", "Dowiedz się ", "WIĘCEJ")},
        {"zwiedzajZBLE", text("Explore with Bluethooth", "Zwiedzaj z Bluethooth")},
        {"wyslijRezerwacje", pair("Send this ", "RESERVATION", "Wyślij tę ", "REZERWACJĘ")},
        {"zarezerwujTermin", pair("Book a ", "VISIT", "Zarezerwuj ", "TERMIN")},
        {"Godzina", text("Hour", "Godzina")},
        {"Telefon", text("Phone", "Telefon")},
        {"Uwagi", text("Comment", "Uwagi")},
        {"Odczyt", text("  ...reading", "  ...odczyt")},
        {"OgrodBotaniczny", pair("Botanical ", "Garden", "Ogród ", "Botaniczny")},
        {"Ustawienia", text("Settings", "Ustawienia")},
        {"WybierzJezyk", text("Select a language", "Wybierz język")},
        {"Polski", text("polish", "polski")},
        {"Angielski", text("english", "angielski")},
        {"Zapisz", text("Save", "Zapisz")},
        {"WybierzAnimacje", text("Select an animation", "Wybierz rodzaj animacji")},
        {"AnimacjeBrak", text("Animation off", "Animacje wyłączone")},
        {"Animacje1", text("Animation - zoom In/Out", "Animacje - Powiększ/Zmiejsz")},
        {"Animacje2", text("Animation - FLIP", "Animacja - Obracanie")},
        // The offline store's row of the settings ({stored} and {total}: megabytes).
        {"OfflineNaglowek", text("Use without a network", "Korzystanie bez internetu")},
        {"PobierzPark", text("Download the whole park for offline use ({total}\u00a0MB)",
                             "Pobierz cały park do użytku offline ({total}\u00a0MB)")},
        {"OfflineZapisano", text("Stored on this device: {stored} of {total}\u00a0MB",
                                 "Zapisano na tym urządzeniu: {stored} z {total}\u00a0MB")},
        {"OfflineCaly", text("The whole park is stored on this device.", "Cały park jest zapisany na tym urządzeniu.")},
        {"OfflineSprawdzanie", text("Checking what is stored…", "Sprawdzanie, co jest zapisane…")},
        {"OfflinePrzerwane", text("The download stopped. Tap the row to go on where it stopped.",
                                  "Pobieranie przerwane. Dotknij wiersza, aby je wznowić.")},
        {"Anuluj", text("Cancel", "Anuluj")},
        {"CzyWiesz", text("Did you know that...", "Czy wiesz, że...")},
        {"WiecejCiekawostek", pair("More ", "CURIOSITIES", "Więcej ", "CIEKAWOSTEK")},
        {"CiekawostkiGeologiczne", pair("GEOLOGICAL ", "Curiosities", "Ciekawostki ", "GEOLOGICZNE")},
        {"Pociagnij",
         pair("PULL, TO DRAW", "ANOTHER CURIOSITY", "POCIĄGNIJ, ABY WYLOSOWAĆ", "KOLEJNĄ CIEKAWOSTKĘ")},
        {"CoZwiedzic", pair("What to visit in ", "DRAVNO", "Co zwiedzić w ", "DRAVNIE")},
        {"GeologiaDravna", pair("Geology of ", "DRAVNO", "Geologia ", "DRAVNA")},
        {"zwiedzajZGPS", text("Explore with GPS", "Zwiedzaj z GPS")},
        {"BladWczesniejszejDaty",
         text(EN_BladWczesniejszejDaty, "Wybrana data nie może być wcześniejsza od dziś.")},
        {"brakOdczytuLokalizacji", text(EN_brakOdczytuLokalizacji, "Brak odczytu lokalizacji")},
        {"BrakUrzadzen", text("No devices found", "Nie znaleziono urzadzeń")},
        {"Wyjscie", text("Exit", "Wyjście z aplikacji")},
        {"WyjsciePotwierdzenie", text("Are you sure?", "Czy na pewno chcesz wyjść z aplikacji?")},
        {"TAK/NIE", pair("NO", "YES", "NIE", "TAK")},
        {"OStenwaldu", text("About stenwaldu", "O stenwaldu")},
    };
}

}  // namespace

// The initialiser of a global in another source file must not read this table, because the order
// of such initialisers between files is not defined. The extern declaration in the header gives
// this const object its external linkage.
const TranslationTable translations{buildTable()};

// Walks a std::map, so the keys come in byte order and not as written in buildTable: capitals sort
// before small letters, which puts "Zapisz" ahead of "dowiedzSie". The park's own texts are not
// included.
std::vector<std::string> TranslationTable::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& [key, entry] : entries_) out.push_back(key);
    return out;
}

namespace {

// The entry of a key: the park's own texts first (its sites' titles and names), then the table.
const TranslationEntry& entryOf(const std::string& key) {
    // A park entry replaces the table's entry as a whole. If it holds just "pl", a lookup in "en"
    // throws and does not go on to the table's English text. A key found in neither place throws
    // too.
    auto it = globals.parkTexts.find(key);
    return it != globals.parkTexts.end() ? it->second : translations[key];
}

}  // namespace

const std::string& tr(const std::string& key) { return entryOf(key)[globals.language].first(); }

std::pair<std::string, std::string> trPair(const std::string& key) {
    const Localized& l = entryOf(key)[globals.language];
    // Copies the parts, so the result does not depend on the entry's lifetime. The size test keeps
    // second() from throwing on a one-part text: in English "Ustawienia" gives "Settings" and "".
    // A list gives its first two parts.
    return {l.first(), l.size() > 1 ? l.second() : std::string()};
}

std::string menuRow(int row) {
    const auto& rows = translations["menuOpcjeDodatkowe"].rows;
    // Row 0 would pass the second test, and row - 1 would then wrap to a huge index, hence the
    // test for row < 1. In English row 1 is the empty first record, row 2 gives "Stenwald", row 7
    // gives "Help", and row 8 throws.
    if (row < 1 || static_cast<std::size_t>(row) > rows.size())
        throw std::out_of_range("menuOpcjeDodatkowe has no row " + std::to_string(row));
    return rows[static_cast<std::size_t>(row - 1)].at(globals.language);
}

}  // namespace stenwald
