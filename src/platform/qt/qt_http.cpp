/*
 * Runs HTTP requests over one QNetworkAccessManager and hands each outcome to its callback through
 * the event loop. A started request lives as an entry in a map keyed by id, and the reply's
 * signals look it up there, so erasing the entry ends the transfer for good. Arriving data goes to
 * memory or to a temporary file that replaces the document only after a 2xx status. Size and write
 * limits raise a flag and abort the reply, which leads back into the same finishing step as a
 * normal end.
 */
#include "platform/qt/qt_http.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>
#include <map>

namespace sw {

namespace {

// Errors that come with an HTTP reply from the server (4xx/5xx): the reply arrived.
bool isHttpStatusError(QNetworkReply::NetworkError e) {
    // Qt numbers these errors in blocks: 404 gives ContentNotFoundError (203) and 500 gives
    // InternalServerError (401), both inside the ranges. Connection errors lie below 100 and proxy
    // errors below 200, so they count as no reply.
    const int code = static_cast<int>(e);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
}

}  // namespace

struct QtHttp::Impl {
    // Both are held by reference and must outlive this object.
    EventLoop& loop;
    const Files& files;
    QNetworkAccessManager manager;
    int nextId = 1;

    struct Transfer {
        // Becomes null if Qt destroys the reply first, hence the null checks before use.
        QPointer<QNetworkReply> reply;
        std::function<void(const HttpResponse&)> onReply;
        std::unique_ptr<QSaveFile> file;  // saveToDocument
        QByteArray body;
        qint64 received = 0;
        bool tooLarge = false;
        bool writeFailed = false;
    };
    std::map<int, Transfer> transfers;

    Impl(EventLoop& l, const Files& f) : loop(l), files(f) {}

    // The callback and response are moved into the posted closure, so it needs nothing from the
    // Transfer, which is already out of the map. From then on cancel() no longer finds the id.
    void deliver(std::function<void(const HttpResponse&)> onReply, HttpResponse response) {
        if (!onReply) return;
        loop.post([onReply = std::move(onReply), response = std::move(response)] { onReply(response); });
    }

    // Reads what has arrived; false once the transfer must stop (too large, write error).
    bool take(Transfer& t) {
        QNetworkReply* reply = t.reply;
        if (!reply || !reply->isOpen()) return true;
        const QByteArray chunk = reply->readAll();
        // Counted before storing, so the chunk that crosses the limit is never kept; a body of
        // exactly kMaxBodyBytes still passes.
        t.received += chunk.size();
        if (t.received > static_cast<qint64>(Http::kMaxBodyBytes)) {
            t.tooLarge = true;
            return false;
        }
        if (t.file) {
            if (!chunk.isEmpty() && t.file->write(chunk) != chunk.size()) {
                t.writeFailed = true;
                return false;
            }
        } else {
            t.body += chunk;
        }
        return true;
    }

    void finish(int id) {
        auto it = transfers.find(id);
        if (it == transfers.end()) return;
        // The entry leaves the map before anything else happens, so a later signal or cancel() for
        // this id finds nothing and the callback is posted once.
        Transfer t = std::move(it->second);
        transfers.erase(it);
        QNetworkReply* reply = t.reply;
        if (!reply) return;
        reply->disconnect();
        // This runs inside the reply's own signal, so the reply cannot be deleted directly.
        reply->deleteLater();

        // Picks up data not yet read. The result can be ignored because a failure sets a flag
        // tested below.
        if (!t.tooLarge && !t.writeFailed) take(t);

        HttpResponse response;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const auto error = reply->error();
        // A status alone is not enough: a connection lost in mid-body may have status 200 but also
        // a network error, and counts as failed. A 404 has both a status and an error, and counts
        // as arrived.
        const bool arrived =
            status.isValid() && (error == QNetworkReply::NoError || isHttpStatusError(error));
        // The flags are tested first because our own abort() also ends in OperationCanceledError,
        // which would otherwise be reported as a timeout.
        if (t.tooLarge) {
            response.isError = true;
            response.errorMessage =
                "Reply body larger than " + std::to_string(Http::kMaxBodyBytes) + " bytes";
        } else if (t.writeFailed) {
            response.isError = true;
            response.errorMessage = "Could not write the downloaded file";
        } else if (!arrived) {
            response.isError = true;
            response.errorMessage = reply->errorString().toStdString();
            if (error == QNetworkReply::OperationCanceledError) response.errorMessage = "Transfer timed out";
        } else {
            response.status = status.toInt();
            if (t.file) {
                // With a 404, the error page went to the temporary file and is dropped; an
                // existing document stays as it was.
                const bool ok2xx = response.status >= 200 && response.status < 300;
                if (ok2xx && !t.file->commit()) {
                    response.isError = true;
                    response.status = 0;
                    response.errorMessage = "Could not write the downloaded file";
                }
            } else {
                response.body = t.body.toStdString();
            }
        }
        if (t.file && t.file->isOpen()) t.file->cancelWriting();
        t.file.reset();  // an uncommitted QSaveFile removes its temporary file
        deliver(std::move(t.onReply), std::move(response));
    }

    // abort() runs finish() before it returns, which erases the entry, so callers must not touch
    // their iterator or Transfer afterwards.
    void abortTransfer(int id) {
        auto it = transfers.find(id);
        if (it == transfers.end() || !it->second.reply) return;
        it->second.reply->abort();  // emits finished, handled by finish()
    }
};

QtHttp::QtHttp(EventLoop& loop, const Files& documents) : impl_(std::make_unique<Impl>(loop, documents)) {
    // Replies are judged by us; no redirect to another scheme.
    impl_->manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QtHttp::~QtHttp() {
    // Replies are disconnected before abort(), since finished would otherwise call into an object
    // being destroyed. Pending callbacks are dropped without a call.
    auto transfers = std::move(impl_->transfers);
    impl_->transfers.clear();
    for (auto& [id, t] : transfers) {
        if (!t.reply) continue;
        t.reply->disconnect();
        t.reply->abort();
        t.reply->deleteLater();
        if (t.file) t.file->cancelWriting();
    }
}

int QtHttp::request(const HttpRequest& request, std::function<void(const HttpResponse&)> onReply) {
    Impl& d = *impl_;
    const int id = d.nextId++;

    // Early failures also use up an id and report through the callback. onReply is moved away
    // here, so the caller must return at once.
    auto fail = [&](const std::string& message) {
        HttpResponse response;
        response.isError = true;
        response.errorMessage = message;
        d.deliver(std::move(onReply), std::move(response));
        return id;
    };

    const QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) {
        return fail("Invalid URL: " + urlWithoutQuery(request.url));
    }

    Impl::Transfer t;
    if (!request.saveToDocument.empty()) {
        const std::string path = d.files.absolutePath(Folder::Documents, request.saveToDocument);
        if (path.empty()) return fail("Refused document path: " + request.saveToDocument);
        const QString qpath = QString::fromStdString(path);
        // QSaveFile does not create folders; if this fails, open() below reports it.
        QDir().mkpath(QFileInfo(qpath).absolutePath());
        // QSaveFile writes through a link at its name to the link's target, which may lie
        // outside the folder. The download replaces a link instead (as the documents' own
        // writes do); its temporary file is a new one of a unique name (O_EXCL).
        if (QFileInfo(qpath).isSymLink() && !QFile::remove(qpath))
            return fail("Could not write the downloaded file");
        t.file = std::make_unique<QSaveFile>(qpath);
        if (!t.file->open(QIODevice::WriteOnly)) return fail("Could not write the downloaded file");
    }

    QNetworkRequest req(url);
    for (const auto& [name, value] : request.headers)
        req.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    if (request.timeoutMs > 0) req.setTransferTimeout(static_cast<int>(request.timeoutMs));

    const QByteArray body = QByteArray::fromStdString(request.body);
    QNetworkReply* reply = nullptr;
    // A GET with a body falls through to sendCustomRequest, as get() here would drop the body.
    if (request.method == "GET" && body.isEmpty()) {
        reply = d.manager.get(req);
    } else if (request.method == "POST") {
        if (!req.header(QNetworkRequest::ContentTypeHeader).isValid())
            req.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        reply = d.manager.post(req, body);  // an empty QByteArray sends Content-Length: 0
    } else {
        reply = d.manager.sendCustomRequest(req, QByteArray::fromStdString(request.method), body);
    }
    t.reply = reply;
    t.onReply = std::move(onReply);
    // Stored before the signals are connected, so every handler can find its entry.
    d.transfers.emplace(id, std::move(t));

    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this, id] {
        auto it = impl_->transfers.find(id);
        if (it == impl_->transfers.end() || !it->second.reply) return;
        // Stops an oversized download on its announced length, before the body is read. Without a
        // Content-Length, take() enforces the limit as data arrives.
        const QVariant length = it->second.reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > static_cast<qint64>(Http::kMaxBodyBytes)) {
            it->second.tooLarge = true;
            impl_->abortTransfer(id);
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, id] {
        auto it = impl_->transfers.find(id);
        if (it == impl_->transfers.end()) return;
        if (it->second.tooLarge || it->second.writeFailed) return;
        if (!impl_->take(it->second)) impl_->abortTransfer(id);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, id] { impl_->finish(id); });
    return id;
}

// Drops the transfer without calling its callback; an unknown or finished id does nothing.
// Disconnecting first keeps abort() from reaching finish().
void QtHttp::cancel(int id) {
    auto it = impl_->transfers.find(id);
    if (it == impl_->transfers.end()) return;
    Impl::Transfer t = std::move(it->second);
    impl_->transfers.erase(it);
    if (t.reply) {
        t.reply->disconnect();
        t.reply->abort();
        t.reply->deleteLater();
    }
    if (t.file) t.file->cancelWriting();
}

// Requests that failed before starting were never in the map and are not counted.
std::size_t QtHttp::pendingCount() const { return impl_->transfers.size(); }

}  // namespace sw
