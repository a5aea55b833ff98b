// The desktop location service: an NMEA log replayed in real time, a fixed position on the
// loop's clock, and errors as error updates.
#include <gtest/gtest.h>

#include <charconv>

#include <QBuffer>
#include <cstdio>

#include "platform/qt/qt_location.hpp"
#include "qt_test_helpers.hpp"

namespace {

// One $GPRMC sentence with its checksum; lat/lon in decimal degrees (north, east).
std::string rmc(const std::string& hhmmss, double lat, double lon) {
    // Writes the ddmm.mmmm form of NMEA: whole degrees padded to width, then the minutes with no
    // separator. 50.8101 with width 2 gives "50" and 0.8101 * 60 = 48.6060, so "5048.6060";
    // 16.2901 with width 3 gives "01617.4060". Degrees must not be negative, since the sentence
    // below fixes the hemispheres to N and E.
    auto dm = [](double deg, int width) {
        const int d = static_cast<int>(deg);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%0*d", width, d);
        // Minutes as MM.MMMM with a decimal point whatever the locale (NMEA's own).
        char minutes[16];
        const auto end =
            std::to_chars(minutes, minutes + sizeof minutes, (deg - d) * 60.0, std::chars_format::fixed, 4).ptr;
        // to_chars writes no terminating zero, so the string is built from the range it filled.
        std::string mm(minutes, end);
        // to_chars does not pad either: 6 minutes come as "6.0000", and without the leading zero
        // the reader would split degrees and minutes at the wrong digit.
        if (mm.size() < 7) mm.insert(0, 7 - mm.size(), '0');
        return std::string(buf) + mm;
    };
    const std::string body =
        "GPRMC," + hhmmss + ".00,A," + dm(lat, 2) + ",N," + dm(lon, 3) + ",E,0.5,90.0,230527,,,A";
    unsigned sum = 0;
    // The checksum is the XOR of the characters between "$" and "*", which is why body is built
    // without either of them.
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char cs[8];
    std::snprintf(cs, sizeof cs, "*%02X", sum);
    return "$" + body + cs + "\r\n";
}

TEST(Location, NmeaLogIsReplayedInOrder) {
    const std::vector<std::pair<double, double>> walk = {
        {50.8101, 16.2901}, {50.8105, 16.2907}, {50.8111, 16.2915}};
    QByteArray log;
    log += QByteArray::fromStdString(rmc("101500", walk[0].first, walk[0].second));
    log += QByteArray::fromStdString(rmc("101501", walk[1].first, walk[1].second));
    log += QByteArray::fromStdString(rmc("101502", walk[2].first, walk[2].second));
    // The buffer reads log in place, so log must be complete before this line and outlive the
    // device.
    QBuffer device(&log);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));

    sw::EventLoop loop;
    sw::QtLocation location(loop, &device);
    std::vector<sw::LocationEvent> got;
    location.start([&](const sw::LocationEvent& e) { got.push_back(e); });
    EXPECT_TRUE(location.isActive());
    // The stamps are one second apart and the replay keeps that pace, so the limit must stay well
    // above two seconds.
    ASSERT_TRUE(swtest::pumpUntil(
        loop, [&] { return got.size() >= walk.size(); }, 6000))
        << got.size();
    for (std::size_t i = 0; i < walk.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(got[i].errorMessage.has_value());
        // Four decimals of a minute round by at most 0.00005 / 60, about 8.3e-7 degrees, which
        // just fits the tolerance of 1e-6.
        EXPECT_NEAR(*got[i].latitude, walk[i].first, 1e-6);
        EXPECT_NEAR(*got[i].longitude, walk[i].second, 1e-6);
        ASSERT_TRUE(got[i].time.has_value());
    }
    // The difference comes from the stamps 10:15:00 and 10:15:01 in the sentences; arrival times
    // would hardly differ by exactly one second.
    EXPECT_DOUBLE_EQ(*got[1].time - *got[0].time, 1.0);
    location.stop();
    EXPECT_FALSE(location.isActive());
}

TEST(Location, FixedPositionEverySecondUntilStopped) {
    sw::EventLoop loop;
    sw::LocationOptions options;
    options.fixed = sw::Point{50.81, 16.29};
    sw::QtLocation location(loop, options);
    std::vector<sw::LocationEvent> got;
    location.start([&](const sw::LocationEvent& e) { got.push_back(e); });
    // Even the first position is posted to the loop, so the listener is not called from inside
    // start().
    EXPECT_TRUE(got.empty());
    loop.advanceBy(2500);
    ASSERT_EQ(got.size(), 3u);  // at start, after 1 s and after 2 s
    EXPECT_DOUBLE_EQ(*got[2].latitude, 50.81);
    EXPECT_DOUBLE_EQ(*got[2].longitude, 16.29);
    location.stop();
    // Had the timer survived stop(), this step would bring the updates due at 3000, 4000 and 5000
    // ms.
    loop.advanceBy(3000);
    EXPECT_EQ(got.size(), 3u);
}

TEST(Location, UpdatesPostedBeforeStopAreDropped) {
    sw::EventLoop loop;
    sw::LocationOptions options;
    options.fixed = sw::Point{1, 2};
    sw::QtLocation location(loop, options);
    int count = 0;
    location.start([&](const sw::LocationEvent&) { ++count; });
    location.stop();  // the first update was posted but not yet run
    loop.runDue();
    EXPECT_EQ(count, 0);
}

TEST(Location, MissingNmeaLogGivesAnErrorUpdateAtEveryStart) {
    sw::EventLoop loop;
    sw::LocationOptions options;
    options.nmeaFile = "/nonexistent/walk.nmea";
    sw::QtLocation location(loop, options);
    std::vector<sw::LocationEvent> got;
    // The second round shows that a failed start is not remembered as already reported: each start
    // must give its own error.
    for (int run = 0; run < 2; ++run) {
        location.start([&](const sw::LocationEvent& e) { got.push_back(e); });
        loop.runDue();
        location.stop();
    }
    ASSERT_EQ(got.size(), 2u);
    for (const auto& e : got) {
        ASSERT_TRUE(e.errorMessage.has_value());
        EXPECT_FALSE(e.latitude.has_value());
    }
}

TEST(Location, LatLonOption) {
    // Refused are a missing part, text that is no number, a latitude beyond 90, characters left
    // over after a number, and empty input.
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"50.81,16.29", true}, {"-33.5,151.2", true}, {"50.81", false}, {"a,b", false},
                 {"91,0", false},       {"50.8x,16", false},   {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sw::parseLatLon(c.text).has_value(), c.ok);
    }
    // The point holds the latitude in x and the longitude in y.
    EXPECT_DOUBLE_EQ(sw::parseLatLon("-33.5,151.2")->y, 151.2);
}

}  // namespace

namespace {

// The platform's default source may be missing or refuse (no geoclue, no D-Bus): within the
// service's own time-out the listener hears something, a position or an error update.
TEST(Location, DefaultSourceAnswersWithinItsTimeOut) {
    sw::EventLoop loop;
    sw::LocationOptions options;
    // The service's limit lies well below the 5000 ms of pumpUntil, so the answer must come from
    // the service before the test gives up.
    options.firstFixTimeoutMs = 1500;
    sw::QtLocation location(loop, options);
    std::vector<sw::LocationEvent> got;
    location.start([&](const sw::LocationEvent& e) { got.push_back(e); });
    ASSERT_TRUE(swtest::pumpUntil(
        loop, [&] { return !got.empty(); }, 5000));
    const auto& e = got.front();
    EXPECT_TRUE(e.errorMessage.has_value() || (e.latitude.has_value() && e.longitude.has_value()));
    location.stop();
}

}  // namespace
