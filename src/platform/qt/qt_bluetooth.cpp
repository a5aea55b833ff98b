#include "platform/qt/qt_bluetooth.hpp"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QDateTime>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace sw {

std::string beaconIdentifier(const QString& advertisedName, const QByteArray& apple) {
    if (apple.size() >= 23 && static_cast<unsigned char>(apple[0]) == 0x02 &&
        static_cast<unsigned char>(apple[1]) == 0x15) {
        const QUuid uuid = QUuid::fromRfc4122(apple.mid(2, 16));
        auto u16 = [&](int i) {
            return (static_cast<unsigned>(static_cast<unsigned char>(apple[i])) << 8) |
                   static_cast<unsigned char>(apple[i + 1]);
        };
        return uuid.toString(QUuid::WithoutBraces).toUpper().toStdString() + "-" + std::to_string(u16(18)) +
               "-" + std::to_string(u16(20));
    }
    return advertisedName.trimmed().toStdString();
}

std::string bridgeReport(std::vector<BeaconSighting> sightings) {
    if (sightings.empty()) return "2";
    std::stable_sort(sightings.begin(), sightings.end(),
                     [](const BeaconSighting& a, const BeaconSighting& b) { return a.rssi > b.rssi; });
    Json list = Json::array();
    for (const auto& s : sightings) list.push_back({{"nazwaPunktu", s.id}, {"rssi", s.rssi}});
    return list.dump();
}

struct QtBluetoothBridge::Impl {
    std::string report = "2";
    bool started = false;
    std::unique_ptr<QBluetoothLocalDevice> adapter;
    std::unique_ptr<QBluetoothDeviceDiscoveryAgent> agent;
    QTimer expiry;
    struct Seen {
        std::string id;
        int rssi = 0;
        qint64 at = 0;
    };
    std::map<QString, Seen> devices;  // by device address (or UUID where addresses are hidden)
    static constexpr qint64 kForgetAfterMs = 10000;

    void rebuild() {
        std::vector<BeaconSighting> list;
        for (const auto& [key, seen] : devices) list.push_back({seen.id, seen.rssi});
        report = bridgeReport(std::move(list));
    }

    void seen(const QBluetoothDeviceInfo& info) {
        if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration)) return;
        if (info.rssi() == 0) return;  // cached entries without a fresh reading
        const std::string id = beaconIdentifier(info.name(), info.manufacturerData(0x004C));
        if (id.empty()) return;
        const QString key =
            info.address().isNull() ? info.deviceUuid().toString() : info.address().toString();
        devices[key] = Seen{id, info.rssi(), QDateTime::currentMSecsSinceEpoch()};
        rebuild();
    }

    void forgetOld() {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        bool changed = false;
        for (auto it = devices.begin(); it != devices.end();) {
            if (now - it->second.at > kForgetAfterMs) {
                it = devices.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
        if (changed) rebuild();
    }

    void start() {
        started = true;
        adapter = std::make_unique<QBluetoothLocalDevice>();
        if (!adapter->isValid()) {
            report = "0";
            return;
        }
        QObject::connect(adapter.get(), &QBluetoothLocalDevice::hostModeStateChanged,
                         [this](QBluetoothLocalDevice::HostMode mode) {
                             if (mode == QBluetoothLocalDevice::HostPoweredOff) {
                                 if (agent) agent->stop();
                                 devices.clear();
                                 report = "1";
                             } else if (agent && !agent->isActive()) {
                                 report = "2";
                                 agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
                             }
                         });
        if (adapter->hostMode() == QBluetoothLocalDevice::HostPoweredOff) report = "1";
        agent = std::make_unique<QBluetoothDeviceDiscoveryAgent>();
        agent->setLowEnergyDiscoveryTimeout(0);  // scan until stopped; RSSI changes arrive as updates
        QObject::connect(agent.get(), &QBluetoothDeviceDiscoveryAgent::deviceDiscovered,
                         [this](const QBluetoothDeviceInfo& info) { seen(info); });
        QObject::connect(
            agent.get(), &QBluetoothDeviceDiscoveryAgent::deviceUpdated,
            [this](const QBluetoothDeviceInfo& info, QBluetoothDeviceInfo::Fields) { seen(info); });
        // Connected before start(): without an adapter the error comes from inside start().
        QObject::connect(agent.get(), &QBluetoothDeviceDiscoveryAgent::errorOccurred,
                         [this](QBluetoothDeviceDiscoveryAgent::Error e) {
                             devices.clear();
                             if (e == QBluetoothDeviceDiscoveryAgent::PoweredOffError)
                                 report = "1";
                             else if (e == QBluetoothDeviceDiscoveryAgent::InputOutputError ||
                                      e == QBluetoothDeviceDiscoveryAgent::UnsupportedDiscoveryMethod ||
                                      e == QBluetoothDeviceDiscoveryAgent::InvalidBluetoothAdapterError)
                                 report = "0";
                         });
        QObject::connect(&expiry, &QTimer::timeout, [this] { forgetOld(); });
        expiry.start(1000);
        if (report != "1") agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    }
};

QtBluetoothBridge::QtBluetoothBridge() : impl_(std::make_unique<Impl>()) {}

QtBluetoothBridge::~QtBluetoothBridge() {
    if (impl_->agent) {
        impl_->agent->disconnect();
        impl_->agent->stop();
    }
    if (impl_->adapter) impl_->adapter->disconnect();
}

std::optional<std::string> QtBluetoothBridge::report() {
    if (!impl_->started) impl_->start();
    return impl_->report;
}

FileBluetoothBridge::FileBluetoothBridge(std::string path) : path_(std::move(path)) {}

std::optional<std::string> FileBluetoothBridge::report() {
    std::error_code ec;
    const auto mtime = std::filesystem::last_write_time(path_, ec);
    if (ec) {
        read_ = false;
        text_.reset();
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path_, ec);
    if (ec) return text_;
    if (read_ && mtime == mtime_ && size == size_) return text_;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return text_;
    std::ostringstream text;
    text << in.rdbuf();
    text_ = text.str();
    mtime_ = mtime;
    size_ = size;
    read_ = true;
    return text_;
}

}  // namespace sw
