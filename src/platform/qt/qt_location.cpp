/*
 * Parses a typed latitude and longitude, and feeds a listener with LocationEvents from a fixed
 * point or a Qt position source. start() sets up a run and either emits the fixed point on a loop
 * timer or has makeSource() build the Qt source, which later runs reuse. Positions and failures
 * alike pass through deliver(), which posts them, so the listener is not called from inside
 * start(). A generation number, raised by start() and stop(), ties each posted event to its run.
 */
#include "platform/qt/qt_location.hpp"

#include <QFile>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>
#include <QTimer>
#include <charconv>
#include <cmath>
#include <sstream>

namespace sw {

// The text is split at the first comma and each half must be a number to its last character:
// "54.5,18.25" gives x = 54.5 and y = 18.25, while "54.5, 18.25" fails on the space and "1,2,3" on
// the second half "2,3".
std::optional<Point> parseLatLon(const std::string& text) {
    // from_chars reads a decimal point whatever the process's locale (QApplication sets the
    // user's, and a Polish one writes a comma), and reads each number wholly or not at all.
    auto number = [](std::string_view part) -> std::optional<double> {
        double value = 0;
        const char* end = part.data() + part.size();
        auto [ptr, ec] = std::from_chars(part.data(), end, value);
        // from_chars also accepts "inf" and "nan". A NaN must be stopped here, because the range
        // test below compares false for it and would let it through.
        if (part.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
        return value;
    };
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto lat = number(std::string_view(text).substr(0, comma));
    const auto lon = number(std::string_view(text).substr(comma + 1));
    if (!lat || !lon || std::abs(*lat) > 90 || std::abs(*lon) > 180) return std::nullopt;
    return Point{*lat, *lon};
}

namespace {

LocationEvent toEvent(const QGeoPositionInfo& info) {
    LocationEvent e;
    const QGeoCoordinate c = info.coordinate();
    e.latitude = c.latitude();
    e.longitude = c.longitude();
    // A two-dimensional fix has no altitude, so the event keeps its default. The optional
    // attributes below are left alone in the same way.
    if (c.type() == QGeoCoordinate::Coordinate3D) e.altitude = c.altitude();
    if (info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy))
        e.accuracy = info.attribute(QGeoPositionInfo::HorizontalAccuracy);
    if (info.hasAttribute(QGeoPositionInfo::GroundSpeed))
        e.speed = info.attribute(QGeoPositionInfo::GroundSpeed);
    if (info.hasAttribute(QGeoPositionInfo::Direction))
        e.direction = info.attribute(QGeoPositionInfo::Direction);
    // Milliseconds become seconds with the fraction kept: 1500 ms gives 1.5.
    if (info.timestamp().isValid()) e.time = info.timestamp().toMSecsSinceEpoch() / 1000.0;
    return e;
}

std::string errorText(QGeoPositionInfoSource::Error error) {
    switch (error) {
        case QGeoPositionInfoSource::AccessError:
            return "Access to the position source was refused";
        case QGeoPositionInfoSource::ClosedError:
            return "The position source was closed";
        case QGeoPositionInfoSource::UpdateTimeoutError:
            return "No position arrived in time";
        case QGeoPositionInfoSource::UnknownSourceError:
            return "The position source failed";
        case QGeoPositionInfoSource::NoError:
            break;
    }
    // Reached for NoError, and for a value outside the enumeration, which the switch lets through.
    return "The position source failed";
}

}  // namespace

struct QtLocation::Impl {
    EventLoop& loop;
    LocationOptions options;
    QIODevice* device = nullptr;  // external NMEA device
    // Declared before source, so it is destroyed after it: the source reads from this file.
    std::unique_ptr<QFile> file;
    std::unique_ptr<QGeoPositionInfoSource> source;
    // Set at the first attempt, even one that fails, so a failed source is not tried again.
    bool sourceMade = false;
    QTimer firstFix;
    bool gotFix = false;
    TimerPtr fixedTimer;
    std::function<void(const LocationEvent&)> listener;
    bool active = false;
    std::uint64_t generation = 0;  // bumped by stop(): posted updates of an older run are dropped
    std::string sourceError;       // why there is no source (repeated at every start)
    std::shared_ptr<int> alive = std::make_shared<int>(0);  // posted tasks check it

    Impl(EventLoop& l, LocationOptions o) : loop(l), options(std::move(o)) {
        firstFix.setSingleShot(true);
        QObject::connect(&firstFix, &QTimer::timeout, [this] {
            // The timer is started after startUpdates(), so a fix reported during that call cannot
            // stop it; this flag keeps the error away then. The source is not stopped here, and a
            // late position is still delivered.
            if (!gotFix)
                error(static_cast<int>(QGeoPositionInfoSource::UpdateTimeoutError),
                      "No position within " + std::to_string(options.firstFixTimeoutMs / 1000) + " s");
        });
    }

    // The event carries the generation current when it is posted. If start() makes it 1, and
    // stop() and a new start() make it 3 before the task runs, the event is dropped although
    // active is true again.
    void deliver(LocationEvent event) {
        if (!active) return;
        const auto gen = generation;
        std::weak_ptr<int> token = alive;
        loop.post([this, token, gen, event = std::move(event)] {
            // Must come first: the line below reads members through this, which is gone once the
            // token has expired.
            if (token.expired()) return;
            if (gen == generation && active && listener) listener(event);
        });
    }

    void error(int code, const std::string& message) {
        LocationEvent e;
        e.errorCode = code;
        e.errorMessage = message;
        deliver(std::move(e));
    }

    // The Qt source for the NMEA and default modes, made once; false (with an error update)
    // when there is none.
    bool makeSource() {
        if (sourceMade) {
            if (!source) error(static_cast<int>(QGeoPositionInfoSource::UnknownSourceError), sourceError);
            return source != nullptr;
        }
        sourceMade = true;
        if (device || !options.nmeaFile.empty()) {
            QIODevice* input = device;
            if (!input) {
                file = std::make_unique<QFile>(QString::fromStdString(options.nmeaFile));
                if (!file->open(QIODevice::ReadOnly)) {
                    sourceError = "Cannot open the NMEA log " + options.nmeaFile;
                    error(static_cast<int>(QGeoPositionInfoSource::UnknownSourceError), sourceError);
                    return false;
                }
                input = file.get();
            }
            auto nmea = std::make_unique<QNmeaPositionInfoSource>(QNmeaPositionInfoSource::SimulationMode);
            nmea->setDevice(input);
            source = std::move(nmea);
        } else {
            // Made without a parent, so the unique_ptr is the only owner.
            source.reset(QGeoPositionInfoSource::createDefaultSource(nullptr));
            if (!source) {
                sourceError = "No position source available";
                error(static_cast<int>(QGeoPositionInfoSource::UnknownSourceError), sourceError);
                return false;
            }
        }
        // Connected once, here, because the source is kept between runs; connecting at each start
        // would deliver every position several times.
        QObject::connect(source.get(), &QGeoPositionInfoSource::positionUpdated,
                         [this](const QGeoPositionInfo& info) {
                             // An invalid position does not count as a fix, so the first-fix
                             // time-out keeps running.
                             if (!info.isValid() || !info.coordinate().isValid()) return;
                             gotFix = true;
                             firstFix.stop();
                             deliver(toEvent(info));
                         });
        QObject::connect(source.get(), &QGeoPositionInfoSource::errorOccurred,
                         [this](QGeoPositionInfoSource::Error e) {
                             if (e == QGeoPositionInfoSource::NoError) return;
                             // A reported failure ends the wait, so that no time-out error follows
                             // it.
                             firstFix.stop();
                             error(static_cast<int>(e), errorText(e));
                         });
        return true;
    }
};

QtLocation::QtLocation(EventLoop& loop, LocationOptions options)
    : impl_(std::make_unique<Impl>(loop, std::move(options))) {}

QtLocation::QtLocation(EventLoop& loop, QIODevice* nmeaDevice)
    : impl_(std::make_unique<Impl>(loop, LocationOptions{})) {
    // Set in time, since the device is first read in start().
    impl_->device = nmeaDevice;
}

QtLocation::~QtLocation() {
    stop();
    // The connected lambdas hold a plain Impl pointer, so they are cut off before its members are
    // destroyed.
    if (impl_->source) impl_->source->disconnect();
}

void QtLocation::start(std::function<void(const LocationEvent&)> listener) {
    Impl& d = *impl_;
    // Starting while active is a restart: the old run's timers end and its queued events go stale.
    if (d.active) stop();
    d.listener = std::move(listener);
    // Needed before anything is emitted, as deliver() drops events while inactive. It stays true
    // when makeSource() fails, or the posted error would not reach the listener.
    d.active = true;
    ++d.generation;
    if (d.options.fixed) {
        auto emitFixed = [this] {
            LocationEvent e;
            e.latitude = impl_->options.fixed->x;
            e.longitude = impl_->options.fixed->y;
            e.accuracy = 5;
            e.time = static_cast<double>(QDateTime::currentSecsSinceEpoch());
            impl_->deliver(std::move(e));
        };
        emitFixed();
        // An interval of zero or less is raised to 1 ms.
        d.fixedTimer = d.loop.addTimer(std::max<Millis>(d.options.fixedIntervalMs, 1), 0,
                                       [emitFixed](Timer&) { emitFixed(); });
        return;
    }
    if (!d.makeSource()) return;
    // Cleared before startUpdates(), so that a fix reported during that call is not forgotten.
    d.gotFix = false;
    d.source->startUpdates();
    // Zero or less turns the time-out off.
    if (!d.device && d.options.nmeaFile.empty() && d.options.firstFixTimeoutMs > 0)
        d.firstFix.start(static_cast<int>(d.options.firstFixTimeoutMs));
}

void QtLocation::stop() {
    Impl& d = *impl_;
    if (!d.active) return;
    d.active = false;
    ++d.generation;
    d.listener = nullptr;
    if (d.fixedTimer) d.fixedTimer->cancel();
    d.fixedTimer.reset();
    d.firstFix.stop();
    // The source is only paused and stays connected for the next start().
    if (d.source) d.source->stopUpdates();
}

bool QtLocation::isActive() const { return impl_->active; }

}  // namespace sw
