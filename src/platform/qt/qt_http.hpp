#pragma once
// HTTP on Qt Network: asynchronous requests whose replies are posted to the event loop.
//
// - Every request has a transfer (inactivity) time-out: HttpRequest::timeoutMs.
// - A reply body larger than Http::kMaxBodyBytes fails the request; the transfer is aborted
//   as soon as the limit is passed (or at once when Content-Length announces more).
// - saveToDocument: the body is written to that documents-folder file while it arrives,
//   through a temporary file that replaces the target only when the whole body was received
//   with a 2xx status; on any failure the target is left as it was (no partial file).
// - The HTTP status is not judged: a reply that arrives is a reply (isError false, status
//   set); isError means no reply (refused, not resolved, time-out, too large, cancelled).
// - POST with an empty body sends Content-Length: 0.

#include "platform/event_loop.hpp"
#include "platform/services.hpp"

namespace sw {

class QtHttp : public Http {
public:
    // documents resolves saveToDocument paths; both must outlive the object.
    QtHttp(EventLoop& loop, const Files& documents);
    ~QtHttp() override;
    QtHttp(const QtHttp&) = delete;
    QtHttp& operator=(const QtHttp&) = delete;

    int request(const HttpRequest& request, std::function<void(const HttpResponse&)> onReply) override;
    void cancel(int id) override;  // no reply is delivered for a cancelled request

    std::size_t pendingCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sw
