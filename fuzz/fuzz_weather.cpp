// The weather box: with FUZZ_CACHE the input is the cache file (pogoda_pl.txt) read at a
// refresh; otherwise it is the body of the weather service's reply (status 200), which is
// written to the cache and read. The icon request that may follow fails.
#include "frame/globals.hpp"
#include "fuzz_support.hpp"
#include "menu/weather.hpp"
#include "platform/headless/headless_platform.hpp"

// The app starts before the first input, so that its start-up is not taken for the input's work.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::app();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sw::Driver& d = fuzz::app();
    auto& h = d.headless();
    const std::string input = fuzz::text(data, size);
    if (h.files().exists(sw::Folder::Documents, "pogoda_pl.txt")) h.files().remove("pogoda_pl.txt");
#ifdef FUZZ_CACHE
    d.put("pogoda_pl.txt", input);
    d.http(h.config().get("weather.apiBase"), 200, "{}");
#else
    d.http(h.config().get("weather.apiBase"), 200, input);
#endif
    stenwald::globals.language = "pl";
    auto group = sw::Group::create();
    auto tile = sw::Image::create("obrazki/chmura.png");
    auto description = sw::Text::create({.text = "", .fontSize = 20});
    auto temperature = sw::Text::create({.text = "", .fontSize = 20});
    group->insert(tile);
    group->insert(description);
    group->insert(temperature);
    auto weather = std::make_shared<stenwald::Weather>();
    weather->attach(tile, description, temperature);
    weather->refresh();
    d.wait(100);
    weather->refresh();  // now from the cache the reply was written to
    d.wait(100);
    weather.reset();
    h.console().lines.clear();
    return 0;
}
