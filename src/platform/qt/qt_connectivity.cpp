/*
 * Tells whether a host and port accept a direct TCP connection within a time limit. Each probe is
 * filed in a table under a fresh number with its own socket and timer. Whichever of them reports
 * first leads to end, which takes the entry out and posts the answer to the event loop. Destroying
 * the object drops the pending probes without an answer.
 */
#include "platform/qt/qt_connectivity.hpp"

#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>
#include <map>

namespace sw {

struct QtConnectivity::Impl {
    EventLoop& loop;
    struct Probe {
        QTcpSocket* socket = nullptr;
        QTimer* timer = nullptr;
        std::function<void(bool)> onResult;
    };
    std::map<int, Probe> probes;
    int nextId = 1;

    explicit Impl(EventLoop& l) : loop(l) {}

    // Erasing the entry first makes a later signal for the same id a no-op, so a probe answers at
    // most once.
    void end(int id, bool connected) {
        auto it = probes.find(id);
        if (it == probes.end()) return;
        Probe p = std::move(it->second);
        probes.erase(it);
        p.timer->stop();
        p.timer->deleteLater();
        p.socket->disconnect();
        p.socket->abort();
        // end can run inside a signal of this very socket or timer, so both are deleted later, not
        // here.
        p.socket->deleteLater();
        if (p.onResult) loop.post([cb = std::move(p.onResult), connected] { cb(connected); });
    }
};

QtConnectivity::QtConnectivity(EventLoop& loop) : impl_(std::make_unique<Impl>(loop)) {}

QtConnectivity::~QtConnectivity() {
    for (auto& [id, p] : impl_->probes) {
        p.socket->disconnect();
        p.socket->abort();
        delete p.socket;
        delete p.timer;
    }
}

void QtConnectivity::probe(const std::string& host, int port, Millis timeoutMs,
                           std::function<void(bool connected)> onResult) {
    Impl& d = *impl_;
    const int id = d.nextId++;
    if (host.empty() || port <= 0 || port > 65535) {
        if (onResult) d.loop.post([cb = std::move(onResult)] { cb(false); });
        return;
    }
    Impl::Probe p;
    p.socket = new QTcpSocket();
    p.socket->setProxy(QNetworkProxy::NoProxy);  // a proxy would "connect" anywhere
    p.timer = new QTimer();
    p.timer->setSingleShot(true);
    p.onResult = std::move(onResult);
    // Filed before connectToHost, so a failure reported at once still finds its entry.
    d.probes.emplace(id, p);

    QObject::connect(p.socket, &QTcpSocket::connected, p.socket, [this, id] { impl_->end(id, true); });
    QObject::connect(p.socket, &QTcpSocket::errorOccurred, p.socket,
                     [this, id](QAbstractSocket::SocketError) { impl_->end(id, false); });
    QObject::connect(p.timer, &QTimer::timeout, p.timer, [this, id] { impl_->end(id, false); });
    // A negative time-out counts as 0.
    p.timer->start(static_cast<int>(std::max<Millis>(timeoutMs, 0)));
    p.socket->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
}

}  // namespace sw
