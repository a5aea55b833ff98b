// The translation table: exact texts (leading spaces included), the shapes of the entries,
// and the shorthands that follow the current language.

#include "frame/translations.hpp"

#include <gtest/gtest.h>

#include "frame/globals.hpp"

namespace {

using stenwald::globals;
using stenwald::translations;

// Restores the language after a test that changes it.
struct LanguageGuard {
    // Copies the language when the guard is constructed, so a test must declare the guard before
    // its first assignment to globals.language. The destructor also runs when a failed ASSERT
    // returns early, which keeps a changed language from leaking into later tests.
    std::string saved = globals.language;
    ~LanguageGuard() { globals.language = saved; }
};

TEST(Translations, ExactTextsWithTheirSpaces) {
    struct Case {
        const char* key;
        const char* en;
        const char* pl;
    } cases[] = {
        {"GodzOtwarciaPon", "    Monday ----------- CLOSED", "    Poniedziałek ----------- NIECZYNNE"},
        {"GodzOtwarciaWtPt", "    Tuesday - Friday --------- 10.00 - 17.00",
         "    Wtorek - Piątek --------- 10.00 - 17.00"},
        {"GodzOtwarciaSob", "    Saturday - Sunday ----- 12.00 - 18.00",
         "    Sobota - Niedziela ----- 12.00 - 18.00"},
        {"GodzOtwarciaInfo", " Last entry for the Gallery of Varnu takes place one hour before closing.",
         " Ostatnie wejście na Galerię Varnu odbywa się na godzinę przed zamknięciem."},
        {"Odczyt", "  ...reading", "  ...odczyt"},
        {"MojaLokalizacja", "My GPS location: ", "Moja lokalizacja GPS: "},
        {"BladSieci", "No network connection", "Brak połączenia z internetem"},
        {"BrakUrzadzen", "No devices found", "Nie znaleziono urzadzeń"},
        {"OStenwaldu", "About stenwaldu", "O stenwaldu"},
        {"BladWczesniejszejDaty", "The selected date cannot be earlier than today.",
         "Wybrana data nie może być wcześniejsza od dziś."},
        {"brakOdczytuLokalizacji", "No location reading", "Brak odczytu lokalizacji"},
    };
    for (const auto& c : cases) {
        // Stops at a missing key, because operator[] would throw std::out_of_range on it and the
        // failure would not name the key.
        ASSERT_TRUE(translations.contains(c.key)) << c.key;
        EXPECT_EQ(translations[c.key]["en"].size(), 1u) << c.key;
        EXPECT_EQ(translations[c.key]["en"].text(), c.en) << c.key;
        EXPECT_EQ(translations[c.key]["pl"].text(), c.pl) << c.key;
    }
}

TEST(Translations, TwoPartTexts) {
    struct Case {
        const char* key;
        const char* en1;
        const char* en2;
        const char* pl1;
        const char* pl2;
    } cases[] = {
        {"geoCentrumMText", "The Center of ", "NORTELIA", "Centrum ", "NORTELII"},
        {"geoPraktyczneMText", "PRACTICAL ", "Information", "Informacje ", "PRAKTYCZNE"},
        {"zameldujFB", "Check in on ", "FACEBOOK", "Zamelduj się na ", "FACEBOOKU"},
        {"Pociagnij", "PULL, TO DRAW", "ANOTHER CURIOSITY", "POCIĄGNIJ, ABY WYLOSOWAĆ",
         "KOLEJNĄ CIEKAWOSTKĘ"},
        {"TAK/NIE", "NO", "YES", "NIE", "TAK"},  // the negative answer first
    };
    for (const auto& c : cases) {
        const auto& e = translations[c.key];
        // Both sizes are asserted before any part is read, so a text that lost a part ends the
        // test with its key rather than with a confusing mismatch.
        ASSERT_EQ(e["en"].size(), 2u) << c.key;
        ASSERT_EQ(e["pl"].size(), 2u) << c.key;
        EXPECT_EQ(e["en"].first(), c.en1);
        EXPECT_EQ(e["en"].second(), c.en2);
        EXPECT_EQ(e["pl"].first(), c.pl1);
        EXPECT_EQ(e["pl"].second(), c.pl2);
    }
    // Titles drawn thin + bold side by side: the first part ends with a space.
    for (const char* key :
         {"zwiedzajObiekt", "galeriaFoto", "dowiedzSie", "wyslijRezerwacje", "zarezerwujTermin",
          "OgrodBotaniczny", "WiecejCiekawostek", "CiekawostkiGeologiczne", "CoZwiedzic", "GeologiaDravna"})
        for (const char* lang : {"en", "pl"}) {
            const auto& l = translations[key][lang];
            ASSERT_EQ(l.size(), 2u) << key;
            EXPECT_EQ(l.first().back(), ' ') << key << " " << lang;
        }
}

TEST(Translations, MonthsAndMenuRows) {
    const auto& en = translations["Miesiace"]["en"];
    const auto& pl = translations["Miesiace"]["pl"];
    // The months are indexed from 0, so October is 9 and December 11; asserting twelve entries
    // first keeps those reads in range.
    ASSERT_EQ(en.size(), 12u);
    ASSERT_EQ(pl.size(), 12u);
    EXPECT_EQ(en[0], "January");
    EXPECT_EQ(pl[0], "Styczeń");
    EXPECT_EQ(en[9], "October");
    EXPECT_EQ(pl[9], "Październik");
    EXPECT_EQ(pl[11], "Grudzień");

    // This entry keeps its texts the other way round: a list of rows, each mapping a language to
    // one text, instead of a list of parts per language.
    const auto& rows = translations["menuOpcjeDodatkowe"].rows;
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].at("en"), "");
    EXPECT_EQ(rows[0].at("pl"), "");
    EXPECT_EQ(rows[2].at("pl"), "Ogród Botaniczny");
    EXPECT_EQ(rows[6].at("en"), "Help");

    LanguageGuard guard;
    globals.language = "pl";
    // menuRow counts from 1 while rows counts from 0: menuRow(1) is rows[0], the blank one. With
    // seven rows, 0 and 8 are the nearest numbers outside the range, and both must throw.
    EXPECT_EQ(stenwald::menuRow(1), "");
    EXPECT_EQ(stenwald::menuRow(6), "O aplikacji");
    globals.language = "en";
    EXPECT_EQ(stenwald::menuRow(4), "Reservation");
    EXPECT_THROW(stenwald::menuRow(0), std::out_of_range);
    EXPECT_THROW(stenwald::menuRow(8), std::out_of_range);
}

TEST(Translations, KeysBuiltAtRunTimeExistInBothLanguages) {
    std::vector<std::string> keys;
    for (const auto& site : stenwald::siteKeys()) keys.push_back(site + "MText");
    // For example, "JestesWPoblizu" and "T" give "JestesWPoblizuT". The std::string is needed
    // because two C strings cannot be joined with +.
    for (const char* letter : {"T", "M", "O"}) keys.push_back(std::string("JestesWPoblizu") + letter);
    for (const char* page : {"OStenwaldu", "OAplikacji", "Pomoc", "Ustawienia", "OgrodBotaniczny"})
        keys.push_back(page);
    for (const auto& key : keys) {
        ASSERT_TRUE(translations.contains(key)) << key;
        EXPECT_FALSE(translations[key]["en"].first().empty()) << key;
        EXPECT_FALSE(translations[key]["pl"].first().empty()) << key;
    }
    // An unknown key is answered in three ways: contains gives false, find gives a null pointer
    // and operator[] throws, so unlike std::map it adds no entry.
    EXPECT_FALSE(translations.contains("geoNieznanyMText"));
    EXPECT_EQ(translations.find("geoNieznanyMText"), nullptr);
    EXPECT_THROW(translations["geoNieznanyMText"], std::out_of_range);
    // Here the key exists and the language does not, so it is the second lookup that throws.
    EXPECT_THROW(translations["Blad"]["de"], std::out_of_range);
}

TEST(Translations, EveryEntryHoldsBothLanguagesAlike) {
    const auto keys = translations.keys();
    // Adding or removing an entry means changing this count as well.
    EXPECT_EQ(keys.size(), 71u);
    for (const auto& key : keys) {
        const auto& e = translations[key];
        // Its texts are in rows, the first of them blank on purpose, so the checks on parts below
        // do not fit it.
        if (key == "menuOpcjeDodatkowe") continue;
        ASSERT_EQ(e.byLanguage.size(), 2u) << key;
        // Compares the number of parts, such as 2 and 2 for "TAK/NIE" or 12 and 12 for "Miesiace".
        // An empty string would still count as a part, hence the look at each Polish one.
        EXPECT_EQ(e["en"].size(), e["pl"].size()) << key;
        for (const auto& part : e["pl"].parts) EXPECT_FALSE(part.empty()) << key;
    }
}

TEST(Translations, ShorthandsFollowTheLanguage) {
    LanguageGuard guard;
    globals.language = "pl";
    EXPECT_EQ(stenwald::tr("Blad"), "Błąd!");
    // Of a two-part text, tr gives just the first part with its trailing space; "NORTELII" is left
    // out.
    EXPECT_EQ(stenwald::tr("geoCentrumMText"), "Centrum ");
    EXPECT_EQ(stenwald::trPair("galeriaFoto"),
              (std::pair<std::string, std::string>{"Galeria ", "FOTOGRAFII"}));
    // A one-part text still makes a pair, with an empty second half.
    EXPECT_EQ(stenwald::trPair("Blad"), (std::pair<std::string, std::string>{"Błąd!", ""}));
    globals.language = "en";
    // The same key now gives the English text, so the language is looked up at each call and not
    // remembered from the first.
    EXPECT_EQ(stenwald::tr("Blad"), "Error!");
    EXPECT_EQ(stenwald::trPair("TAK/NIE").second, "YES");
}

}  // namespace
