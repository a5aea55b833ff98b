#pragma once
// The Bluetooth LE bridge of the desktop. report() answers at once with a cached JSON text:
//   0  no Bluetooth LE adapter        1  the adapter is switched off
//   2  no beacon in range             [{"nazwaPunktu": id, "rssi": n}, ...] nearest first
// The scan runs on its own (Qt Bluetooth LE discovery without a time-out, every RSSI change
// updates the report); it starts at the first report() so that screens which never ask
// cost nothing. FileBluetoothBridge answers with a file's text instead (for walks through
// the centre without beacons), re-read when the file changes.

#include <QByteArray>
#include <QString>
#include <filesystem>

#include "platform/services.hpp"

namespace sw {

struct BeaconSighting {
    std::string id;
    int rssi = 0;
};

// The identifier of a beacon: for an iBeacon frame (Apple manufacturer data 0x02 0x15, a
// 16-byte UUID, major, minor, measured power) "UUID-major-minor" with the UUID in upper case
// with dashes and major and minor in decimal; otherwise its advertised name. Empty when it
// has neither.
std::string beaconIdentifier(const QString& advertisedName, const QByteArray& appleManufacturerData);

// The report text of a set of sightings: "2" when empty, else the records ordered by signal
// strength, strongest (nearest) first.
std::string bridgeReport(std::vector<BeaconSighting> sightings);

class QtBluetoothBridge : public BluetoothBridge {
public:
    QtBluetoothBridge();
    ~QtBluetoothBridge() override;
    QtBluetoothBridge(const QtBluetoothBridge&) = delete;
    QtBluetoothBridge& operator=(const QtBluetoothBridge&) = delete;

    std::optional<std::string> report() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class FileBluetoothBridge : public BluetoothBridge {
public:
    explicit FileBluetoothBridge(std::string path);
    // The file's text, re-read when its modification time or size changed; nothing while the
    // file cannot be read.
    std::optional<std::string> report() override;

private:
    std::string path_;
    std::optional<std::string> text_;
    std::filesystem::file_time_type mtime_{};
    std::uintmax_t size_ = 0;
    bool read_ = false;
};

}  // namespace sw
