// The site catalogue, the service settings and the values that globals takes at each start.

#include "frame/globals.hpp"

#include <gtest/gtest.h>

#include <set>

#include "frame/app_object.hpp"
#include "frame/frame_fixture.hpp"
#include "site/gps.hpp"

namespace {

using stenwald::globals;

TEST(Globals, SiteCatalogueHoldsTheFourSites) {
    sw::Driver driver(frame_test::settingsHooks());
    driver.start();
    ASSERT_EQ(globals.params_.size(), 4u);
    for (const auto& key : stenwald::siteKeys()) {
        ASSERT_TRUE(globals.params_.count(key)) << key;
        const auto& r = globals.params_.at(key);
        EXPECT_EQ(r.name, key);
        EXPECT_EQ(r.graniceGPS.has_value(), key != "geoCentrum") << key;
        if (r.graniceGPS) {
            const auto& b = *r.graniceGPS;
            EXPECT_GT(b.lefttop_lat, b.rightbottom_lat) << key;
            EXPECT_LT(b.lefttop_lon, b.rightbottom_lon) << key;
            // The site's own position lies on its map.
            EXPECT_TRUE(r.locGPS.latitude < b.lefttop_lat && r.locGPS.latitude > b.rightbottom_lat) << key;
            EXPECT_TRUE(r.locGPS.longitude > b.lefttop_lon && r.locGPS.longitude < b.rightbottom_lon) << key;
        }
    }
    const auto& turmina = globals.params_.at("geoTurmina");
    EXPECT_EQ(turmina.bgrdColor, (sw::Color{0.682, 0.004, 0.153}));
    EXPECT_EQ(turmina.baner, "obrazki/banTurm.png");
    EXPECT_EQ(turmina.zameldujFB, "obrazki/zameldujFBTurm.png");
    EXPECT_EQ(turmina.punktyOpisy, "zwiedzanie/turminaPunkty.json");
    const auto& centrum = globals.params_.at("geoCentrum");
    EXPECT_EQ(centrum.bgrdColor, globals.kolorCentrum);
    EXPECT_EQ(centrum.geoZwiedzMapa, "obrazki/cenMap.jpg");
    EXPECT_EQ(centrum.geoZwiedzPusty, "obrazki/cenZwiedzPusty.png");
    EXPECT_EQ(globals.params_.at("geoOrdawice").bgrdColor, (sw::Color{0, 0.251, 0.196}));
    EXPECT_EQ(globals.params_.at("geoMorwinia").wiecej, "obrazki/wiecejMorw.png");
}

TEST(Globals, ServiceSettingsComeFromTheConfig) {
    sw::Driver driver(frame_test::settingsHooks());
    driver.config("reservations.email", "rezerwacje@example.org");
    driver.config("facebook.appId", "123456789");
    driver.config("park.webSite", "https://stenwald.example.org");
    driver.setSimulator(true);
    driver.start();
    EXPECT_EQ(globals.rezerwacjeEmail, "rezerwacje@example.org");
    EXPECT_EQ(globals.FBAppID, "123456789");
    EXPECT_EQ(globals.parkWebSite, "https://stenwald.example.org");
    EXPECT_TRUE(globals.isSimulator);
    EXPECT_EQ(globals.AppName, "Stenwald");
}

TEST(Globals, HeaderHeightIsFixedAtStartUp) {
    struct Case {
        double w, h, wysNagl;
    } cases[] = {{720, 1280, 115.2}, {1280, 720, 64.8}};
    for (const auto& c : cases) {
        sw::Driver driver(frame_test::settingsHooks());
        driver.size(c.w, c.h);
        driver.start();
        EXPECT_DOUBLE_EQ(globals.wysNagl, c.wysNagl);
        driver.rotate();  // later orientation changes do not follow
        driver.wait(10);
        EXPECT_DOUBLE_EQ(globals.wysNagl, c.wysNagl);
    }
}

TEST(Globals, RunTimeStateStartsAfreshAtEveryStart) {
    using stenwald::app;
    {
        sw::Driver driver(stenwald::appHooks());
        driver.start();
        app().geoZwiedzajAktObiekt["geoTurmina"] = 3;
        app().czyZwiedzajZGPS = true;
        app().jestMenuOpcjeDodatkowe = true;
        app().opcjeAktywne = false;
        app().imgheadframenum = 1;
        stenwald::gps().activate();
    }
    sw::Driver driver(stenwald::appHooks());
    driver.start();
    EXPECT_TRUE(app().geoZwiedzajAktObiekt.empty());
    EXPECT_FALSE(app().czyZwiedzajZGPS.has_value());
    EXPECT_FALSE(app().jestMenuOpcjeDodatkowe);
    EXPECT_TRUE(app().opcjeAktywne);
    // The menu draws its header frame at start; it is a new draw, not the one set before.
    EXPECT_TRUE(app().imgheadframenum.has_value());
    EXPECT_FALSE(stenwald::gps().isActive());
    EXPECT_FALSE(stenwald::gps().positionKnown());
}

TEST(Globals, AllPicturePathsNameEveryPicture) {
    sw::Driver driver(frame_test::settingsHooks());
    driver.start();
    const auto paths = globals.allPicturePaths();
    const std::set<std::string> set(paths.begin(), paths.end());
    for (const auto& p : paths) {
        EXPECT_EQ(p.rfind("obrazki/", 0), 0u) << p;
        EXPECT_TRUE(p.ends_with(".png") || p.ends_with(".jpg")) << p;
    }
    for (const auto& [key, r] : globals.params_)
        for (const auto* p :
             {&r.baner, &r.wiecej, &r.zwiedzaj, &r.zameldujFB, &r.geoZwiedzMapa, &r.geoZwiedzPusty})
            EXPECT_TRUE(set.count(*p)) << *p;
    for (const auto* p : {&globals.mbtnNaglowek, &globals.mpogoda, &globals.chmura, &globals.strzalkaWDol,
                          &globals.praktKompas, &globals.pin_ob_red, &globals.head[0], &globals.headH[0]})
        EXPECT_TRUE(set.count(*p)) << *p;
}

}  // namespace
