#pragma once
// The connectivity probe on Qt: an asynchronous TCP connect (never blocking the event
// thread) with a time-out; the answer is posted to the event loop.

#include "platform/event_loop.hpp"
#include "platform/services.hpp"

namespace sw {

class QtConnectivity : public Connectivity {
public:
    explicit QtConnectivity(EventLoop& loop);
    ~QtConnectivity() override;
    QtConnectivity(const QtConnectivity&) = delete;
    QtConnectivity& operator=(const QtConnectivity&) = delete;

    void probe(const std::string& host, int port, Millis timeoutMs,
               std::function<void(bool connected)> onResult) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sw
