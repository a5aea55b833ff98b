// The screen tour run as a visitor's machine without a display runs it: every scene of the
// table reaches its screen in both languages and orientations, and the contact sheet shows
// every picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/start.hpp"
#include "platform/headless/driver.hpp"
#include "platform/screen_manager.hpp"

namespace {

// The built program runs once as a child process and writes into a temporary folder. The checks
// then read its log, its index.html and its pictures, and the log decides which scenes may lack
// pictures.
TEST(ScreenTour, RendersEverySceneAndTheContactSheet) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // Declared after the folder, so it is destroyed first: when an assertion returns early, the
    // child is killed before its output folder is removed.
    QProcess tour;
    // The child gets exactly the environment set here, so it starts from a copy of the test's own;
    // an empty one would drop PATH and the rest.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    tour.setProcessEnvironment(env);
    tour.start(STENWALD_BINARY, {"--tour", out.path()});
    // Four minutes for the whole tour, as the default wait is only 30 seconds. QProcess buffers
    // the output meanwhile, so the log read afterwards is complete.
    ASSERT_TRUE(tour.waitForFinished(240000)) << "the tour did not finish";
    const std::string log = tour.readAllStandardOutput().toStdString();
    EXPECT_EQ(tour.exitCode(), 0) << log;

    std::ifstream in((out.path() + "/index.html").toStdString());
    std::stringstream html;
    html << in.rdbuf();
    const std::string sheet = html.str();
    // A missing index.html raises no error above, it just leaves the string empty, so this catches
    // both an absent and an empty sheet.
    ASSERT_FALSE(sheet.empty());

    // Each scene of this wave, in 2 languages x 2 orientations, unless its screen is not
    // registered (then the log says it was skipped).
    const std::vector<std::string> scenes = {"menu",
                                             "menu-panel",
                                             "menu-exit",
                                             "www-stenwald",
                                             "www-app",
                                             "www-help",
                                             "settings",
                                             "site-centrum",
                                             "site-morwinia",
                                             "site-turmina",
                                             "site-ordawice",
                                             "explore-centrum",
                                             "explore-morwinia",
                                             "explore-turmina",
                                             "explore-ordawice",
                                             "explore-centrum-mode",
                                             "explore-turmina-mode",
                                             "map-centrum",
                                             "map-centrum-noposition",
                                             "map-centrum-panel",
                                             "map-morwinia",
                                             "map-morwinia-noposition",
                                             "map-morwinia-panel",
                                             "map-turmina",
                                             "map-turmina-noposition",
                                             "map-turmina-panel",
                                             "map-ordawice",
                                             "map-ordawice-noposition",
                                             "map-ordawice-panel"};
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene);
        // The colon ends the name: "skipped menu:" does not match a line about "menu-panel".
        if (log.find("skipped " + scene + ":") != std::string::npos) continue;
        for (const char* variant : {"_pl_portrait", "_pl_landscape", "_en_portrait", "_en_landscape"}) {
            const std::string file = scene + variant + ".png";
            const QImage picture(out.filePath(QString::fromStdString(file)));
            // Null means missing or undecodable. This ends the whole test, so later scenes go
            // unreported, while the two checks below let the loop go on.
            ASSERT_FALSE(picture.isNull()) << file;
            const bool landscape = std::string(variant).find("landscape") != std::string::npos;
            // Compares two truth values, so a square picture counts as portrait.
            EXPECT_EQ(picture.width() > picture.height(), landscape) << file;
            EXPECT_NE(sheet.find("src=\"" + file + "\""), std::string::npos) << file;
        }
    }
    // Every registered screen is on the sheet: in a scene's heading, or listed as one that
    // no scene shows yet.
    {
        // A second instance of the app, inside the test's process, supplies the registered names,
        // so the sheet is not checked against the tour's own account.
        sw::Driver driver(stenwald::appHooks());
        driver.start();
        ASSERT_NE(driver.platform().screens, nullptr);
        const auto names = driver.platform().screens->registeredNames();
        EXPECT_FALSE(names.empty());
        const auto listAt = sheet.find("Registered screens that no scene shows");
        for (const auto& name : names) {
            const bool inHeading = sheet.find("<small>(" + name + ")</small>") != std::string::npos;
            // Searching from the heading onwards keeps a list item earlier in the sheet from
            // counting; without the heading no name counts as listed.
            const bool listed = listAt != std::string::npos &&
                                sheet.find("<li>" + name + "</li>", listAt) != std::string::npos;
            EXPECT_TRUE(inHeading || listed) << name << " is not on the sheet";
        }
    }
    // The exit question is drawn over the menu.
    const QImage menu(out.filePath("menu_pl_portrait.png")), exit(out.filePath("menu-exit_pl_portrait.png"));
    // Either picture is null when its scene was skipped, and then there is nothing to compare.
    if (!menu.isNull() && !exit.isNull()) {
        // Equal sizes make the centre computed from one picture the same, valid point in the
        // other.
        ASSERT_EQ(menu.size(), exit.size());
        const QPoint centre(menu.width() / 2, menu.height() / 2);
        EXPECT_NE(menu.pixel(centre), exit.pixel(centre));
    }
}

}  // namespace
