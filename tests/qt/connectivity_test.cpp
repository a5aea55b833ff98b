// The connectivity probe against loopback ports: one listening, one closed.
#include <gtest/gtest.h>

#include <QTcpServer>

#include "platform/qt/qt_connectivity.hpp"
#include "qt_test_helpers.hpp"

namespace {

TEST(Connectivity, ListeningPortConnectsClosedPortFails) {
    QTcpServer listening;
    // Port 0 lets the system pick a free port, read back with serverPort(). The server must stay
    // in scope, because once it is destroyed the port stops accepting.
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost, 0));
    const struct {
        const char* what;
        std::string host;
        int port;
        bool expected;
    } cases[] = {
        {"listening port", "127.0.0.1", listening.serverPort(), true},
        {"closed port", "127.0.0.1", swtest::closedLoopbackPort(), false},
        {"no host", "", 80, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the probe, so it is destroyed after it.
        sw::EventLoop loop;
        sw::QtConnectivity probe(loop);
        // Empty means no answer yet, which a plain bool could not tell from a failed connection.
        std::optional<bool> result;
        probe.probe(c.host, c.port, 3000, [&](bool ok) { result = ok; });
        EXPECT_FALSE(result.has_value()) << "the answer must come later, not from inside probe()";
        // The answer arrives only while the loop is pumped, so the check above runs before this.
        ASSERT_TRUE(swtest::pumpUntil(loop, [&] { return result.has_value(); }));
        EXPECT_EQ(*result, c.expected);
    }
}

TEST(Connectivity, DestroyedProbeAnswersNothing) {
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost, 0));
    sw::EventLoop loop;
    bool called = false;
    {
        // The probe dies at the closing brace before the loop has been pumped. Its port does
        // accept connections, so an answer would otherwise be due.
        sw::QtConnectivity probe(loop);
        probe.probe("127.0.0.1", listening.serverPort(), 3000, [&](bool) { called = true; });
    }
    // Gives a stray callback 100 ms to show itself.
    swtest::pumpFor(loop, 100);
    EXPECT_FALSE(called);
}

}  // namespace
