// The settings file (ustawienia.json in the documents folder): read at start-up, and the record
// that Save writes from it, dumped as Save does.
#include "frame/globals.hpp"
#include "fuzz_support.hpp"
#include "menu/geoUstawienia.hpp"

// The app starts before the first input, so that its start-up is not taken for the input's work.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::app();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sw::Driver& d = fuzz::app();
    d.put("ustawienia.json", fuzz::text(data, size));
    stenwald::wczytajUstawienia();
    (void)stenwald::settingsRecordToSave(stenwald::pobierzUstawienia(), "en", std::make_pair(sw::Millis(400), std::string("zoomInOutFade")))
        .dump();
    (void)stenwald::settingsRecordToSave(stenwald::pobierzUstawienia(), "pl", std::nullopt).dump();
    // A transition with what was read: the clamped time must neither freeze nor overflow.
    stenwald::gotoScreen("geoUstawienia");
    d.wait(6000);
    stenwald::gotoScreen("menu");
    d.wait(6000);
    return 0;
}
