// The desktop Bluetooth bridge: beacon identifiers, the report's order, and the file mode
// that follows a changing file.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "platform/qt/qt_bluetooth.hpp"

namespace {

QByteArray iBeacon(const QByteArray& uuid16, int major, int minor) {
    QByteArray d;
    d += char(0x02);
    d += char(0x15);
    d += uuid16;
    d += char(major >> 8);
    d += char(major & 0xff);
    d += char(minor >> 8);
    d += char(minor & 0xff);
    d += char(-59);  // measured power at 1 m
    return d;
}

TEST(BeaconIdentifier, IBeaconFrameOrName) {
    const QByteArray uuid = QByteArray::fromHex("f7826da64fa24e988024bc5b71e0893e");
    EXPECT_EQ(sw::beaconIdentifier("Kontakt", iBeacon(uuid, 1, 65535)),
              "F7826DA6-4FA2-4E98-8024-BC5B71E0893E-1-65535");
    EXPECT_EQ(sw::beaconIdentifier("CN-12", QByteArray()), "CN-12");
    // Not an iBeacon frame (other type, or too short): the name.
    QByteArray other = iBeacon(uuid, 1, 2);
    other[1] = 0x16;
    EXPECT_EQ(sw::beaconIdentifier("CN-3", other), "CN-3");
    EXPECT_EQ(sw::beaconIdentifier("CN-4", QByteArray::fromHex("0215aa")), "CN-4");
    EXPECT_EQ(sw::beaconIdentifier("", QByteArray()), "");
}

TEST(BridgeReport, NearestFirstOrNothingInRange) {
    EXPECT_EQ(sw::bridgeReport({}), "2");
    const auto report = sw::Json::parse(sw::bridgeReport({{"far", -90}, {"near", -40}, {"mid", -70}}));
    ASSERT_TRUE(report.is_array());
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[0]["nazwaPunktu"], "near");
    EXPECT_EQ(report[1]["nazwaPunktu"], "mid");
    EXPECT_EQ(report[2]["nazwaPunktu"], "far");
    EXPECT_EQ(report[0]["rssi"], -40);
}

TEST(FileBridge, AnswersTheFileAndFollowsItsChanges) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/beacons.json";
    sw::FileBluetoothBridge bridge(path);
    EXPECT_FALSE(bridge.report().has_value()) << "no file: no text";

    auto put = [&](const std::string& text, int secondsAhead) {
        std::ofstream(path, std::ios::trunc) << text;
        // A later modification time even when both writes fall in one clock tick.
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(secondsAhead));
    };
    put(R"([{"nazwaPunktu":"CN-1"}])", 1);
    EXPECT_EQ(bridge.report(), R"([{"nazwaPunktu":"CN-1"}])");
    EXPECT_EQ(bridge.report(), R"([{"nazwaPunktu":"CN-1"}])");
    put(R"([{"nazwaPunktu":"CN-2"}])", 2);  // same size, new time
    EXPECT_EQ(bridge.report(), R"([{"nazwaPunktu":"CN-2"}])");
    put("1", 3);
    EXPECT_EQ(bridge.report(), "1");
    std::filesystem::remove(path);
    EXPECT_FALSE(bridge.report().has_value());
}

}  // namespace

namespace {

// On this machine's adapter (or its absence) the scanning bridge answers at once with one of
// the report forms, never nothing.
TEST(ScanningBridge, AnswersAReportAtOnce) {
    sw::QtBluetoothBridge bridge;
    for (int i = 0; i < 3; ++i) {
        const auto report = bridge.report();
        ASSERT_TRUE(report.has_value());
        const auto value = sw::Json::parse(*report, nullptr, false);
        ASSERT_FALSE(value.is_discarded()) << *report;
        EXPECT_TRUE(value == 0 || value == 1 || value == 2 || value.is_array()) << *report;
    }
}

}  // namespace
