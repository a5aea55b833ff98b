// The site catalogue, the service settings and the values that globals takes at each start.

#include "frame/globals.hpp"

#include <gtest/gtest.h>

#include <set>

#include "frame/app_object.hpp"
#include "frame/frame_fixture.hpp"
#include "menu/menu_state.hpp"
#include "site/explore_state.hpp"
#include "site/gps.hpp"

namespace {

using stenwald::globals;

TEST(Globals, SiteCatalogueIsTheParkFileOfTheResources) {
    sw::Driver driver(frame_test::settingsHooks());
    driver.start();
    // The expected values come from loading the asset folder separately from the driver's start,
    // so the site checks follow the park file when sites are added or reordered. The panorama list
    // below is spelled out and has to be edited by hand.
    const auto park = stenwald::loadParkFolder(STENWALD_ASSETS_DIR).park;
    std::vector<std::string> keys;
    for (const auto& site : park.sites) {
        keys.push_back(site.name);
        ASSERT_TRUE(globals.params_.count(site.name)) << site.name;
        EXPECT_EQ(globals.params_.at(site.name).baner, site.baner);
    }
    // Comparing vectors also checks the order: siteKeys() must follow the park file, not the
    // ordering of the params_ container.
    EXPECT_EQ(stenwald::siteKeys(), keys);
    // Each key was found above, so equal sizes mean that params_ has no extra entry and that no
    // two sites share a name.
    EXPECT_EQ(globals.params_.size(), keys.size());
    // Stops the test before the pointer is dereferenced in the next lines.
    ASSERT_NE(stenwald::homeSite(), nullptr);
    EXPECT_EQ(stenwald::homeSite()->name, park.homeSite);
    EXPECT_EQ(globals.kolorCentrum, stenwald::homeSite()->bgrdColor);
    EXPECT_EQ(globals.AppName, park.name);
    EXPECT_EQ(globals.listaPanoram,
              "t15.jpg;t16.jpg;t18.jpg;t20.jpg;t24.jpg;t25.jpg;o03.jpg;m04.jpg;m14.jpg");
    EXPECT_TRUE(globals.parkErrors.empty());
}

TEST(Globals, ServiceSettingsComeFromTheConfig) {
    sw::Driver driver(frame_test::settingsHooks());
    // Configured before start(), because the start hook is what copies these settings into
    // globals.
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
        // The expected height is 9 % of the content height: 0.09 * 1280 = 115.2 in portrait and
        // 0.09 * 720 = 64.8 in landscape. If rotation were followed, the two results would swap.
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
    using stenwald::exploreState;
    using stenwald::menuState;
    {
        // The full app hooks are used here, since the explore, menu and GPS state belongs to the
        // app object. The inner scope ends the first run by destroying its driver before the
        // second one is created.
        sw::Driver driver(stenwald::appHooks());
        driver.start();
        // These values are chosen to differ from the state expected after a fresh start, so
        // anything carried over from the first run makes a check below fail.
        exploreState().geoZwiedzajAktObiekt["geoTurmina"] = 3;
        exploreState().czyZwiedzajZGPS = true;
        menuState().jestMenuOpcjeDodatkowe = true;
        menuState().opcjeAktywne = false;
        menuState().imgheadframenum = 1;
        stenwald::gps().activate();
    }
    // Between runs there is no app object to read.
    EXPECT_THROW(stenwald::app(), std::logic_error);
    sw::Driver driver(stenwald::appHooks());
    driver.start();
    EXPECT_TRUE(exploreState().geoZwiedzajAktObiekt.empty());
    EXPECT_FALSE(exploreState().czyZwiedzajZGPS.has_value());
    EXPECT_FALSE(menuState().jestMenuOpcjeDodatkowe);
    EXPECT_TRUE(menuState().opcjeAktywne);
    // The menu draws its header frame at start; it is a new draw, not the one set before.
    EXPECT_TRUE(menuState().imgheadframenum.has_value());
    EXPECT_FALSE(stenwald::gps().isActive());
    EXPECT_FALSE(stenwald::gps().positionKnown());
}

TEST(Globals, AllPicturePathsNameEveryPicture) {
    sw::Driver driver(frame_test::settingsHooks());
    driver.start();
    const auto paths = globals.allPicturePaths();
    // A set makes the lookups below independent of order and tolerates a picture that is listed
    // more than once.
    const std::set<std::string> set(paths.begin(), paths.end());
    for (const auto& p : paths) {
        // rfind with position 0 can match only at the very beginning, so this is a prefix test.
        EXPECT_EQ(p.rfind("obrazki/", 0), 0u) << p;
        EXPECT_TRUE(p.ends_with(".png") || p.ends_with(".jpg")) << p;
    }
    // The first loop shows that the listed paths are well formed; this one and the next check the
    // other direction, that pictures used by the sites and the common controls are present in the
    // list. Pointers avoid copying the strings.
    for (const auto& [key, r] : globals.params_)
        for (const auto* p :
             {&r.baner, &r.wiecej, &r.zwiedzaj, &r.zameldujFB, &r.geoZwiedzMapa, &r.geoZwiedzPusty})
            EXPECT_TRUE(set.count(*p)) << *p;
    for (const auto* p : {&globals.mbtnNaglowek, &globals.mpogoda, &globals.chmura, &globals.strzalkaWDol,
                          &globals.praktKompas, &globals.pin_ob_red, &globals.head[0], &globals.headH[0]})
        EXPECT_TRUE(set.count(*p)) << *p;
}

}  // namespace
