#pragma once
// Helpers of the Qt service tests: running Qt's event loop together with ours, and a small
// HTTP server of our own on 127.0.0.1 whose replies a test scripts (including the bad ones:
// stalls, oversized bodies).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/event_loop.hpp"

namespace swtest {

// Runs Qt's events and the app loop's due work until done() or the time limit; true when
// done() held. The app loop's clock follows real time from its current value.
inline bool pumpUntil(sw::EventLoop& loop, const std::function<bool()>& done, int limitMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    const sw::Millis base = loop.now();
    while (true) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        loop.advanceTo(base + timer.elapsed());
        if (done()) return true;
        if (timer.elapsed() > limitMs) return false;
        QThread::msleep(1);
    }
}

// Runs both loops for a while (to see that nothing more happens).
inline void pumpFor(sw::EventLoop& loop, int ms) {
    pumpUntil(
        loop, [] { return false; }, ms);
}

struct RecordedRequest {
    std::string method, target, body;
    std::map<std::string, std::string> headers;  // names in lower case
};

struct ScriptedReply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool chunked = false;      // Transfer-Encoding: chunked, no Content-Length
    bool stallAfter = false;   // after the body (or the part below), send nothing more, keep open
    bool stallBefore = false;  // accept the request and never answer
    std::size_t sendOnly = std::string::npos;  // with stallAfter: send this many body bytes
    std::string announcedLength;               // a Content-Length other than the body's
};

inline ScriptedReply replyOf(int status, std::string body) {
    ScriptedReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

class LoopbackHttpServer {
public:
    using Handler = std::function<ScriptedReply(const RecordedRequest&)>;

    explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) accept(s);
        });
    }
    ~LoopbackHttpServer() {
        for (auto& s : sockets_)
            if (s) s->abort();
    }

    int port() const { return server_.serverPort(); }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port()) + path;
    }
    const std::vector<RecordedRequest>& requests() const { return requests_; }

private:
    void accept(QTcpSocket* socket) {
        sockets_.push_back(socket);
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            RecordedRequest req;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            req.method = first.value(0).toStdString();
            req.target = first.value(1).toStdString();
            for (int i = 1; i < lines.size(); ++i) {
                const int colon = lines[i].indexOf(':');
                if (colon < 0) continue;
                req.headers[lines[i].left(colon).trimmed().toLower().toStdString()] =
                    lines[i].mid(colon + 1).trimmed().toStdString();
            }
            const std::size_t length =
                req.headers.count("content-length") ? std::stoul(req.headers["content-length"]) : 0;
            if (static_cast<std::size_t>(buffer->size() - end - 4) < length) return;
            req.body = buffer->mid(end + 4, static_cast<int>(length)).toStdString();
            buffer->clear();
            requests_.push_back(req);
            respond(socket, handler_(req));
        });
    }

    static void respond(QTcpSocket* socket, const ScriptedReply& reply) {
        if (reply.stallBefore) return;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Status\r\n";
        for (const auto& [k, v] : reply.headers) out += QByteArray::fromStdString(k + ": " + v + "\r\n");
        const std::string body = reply.body.substr(0, std::min(reply.sendOnly, reply.body.size()));
        if (reply.chunked) {
            out += "Transfer-Encoding: chunked\r\n";
        } else {
            const std::string length =
                reply.announcedLength.empty() ? std::to_string(reply.body.size()) : reply.announcedLength;
            out += QByteArray::fromStdString("Content-Length: " + length + "\r\n");
        }
        if (!reply.stallAfter) out += "Connection: close\r\n";
        out += "\r\n";
        if (reply.chunked) {
            for (std::size_t at = 0; at < body.size(); at += 16384) {
                const std::string part = body.substr(at, 16384);
                out += QByteArray::number(static_cast<qulonglong>(part.size()), 16) + "\r\n" +
                       QByteArray::fromStdString(part) + "\r\n";
            }
            if (!reply.stallAfter) out += "0\r\n\r\n";
        } else {
            out += QByteArray::fromStdString(body);
        }
        socket->write(out);
        if (!reply.stallAfter) socket->disconnectFromHost();
    }

    QTcpServer server_;
    Handler handler_;
    std::vector<RecordedRequest> requests_;
    std::vector<QPointer<QTcpSocket>> sockets_;
};

// A TCP port on 127.0.0.1 on which nothing listens (bound once, then released).
inline int closedLoopbackPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace swtest
