// The desktop HTTP service against a loopback server of the test's own.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "platform/qt/qt_files.hpp"
#include "platform/qt/qt_http.hpp"
#include "qt_test_helpers.hpp"

namespace {

using swtest::LoopbackHttpServer;
using swtest::RecordedRequest;
using swtest::ScriptedReply;

// Binary mode keeps every byte as stored. A file that cannot be opened reads as an empty string,
// so comparing with non-empty content also fails when the file is missing.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The member order matters: destruction runs in reverse, so the HTTP service goes before the files
// and the loop it was built with, and the temporary directory goes last.
struct HttpTest : ::testing::Test {
    QTemporaryDir dir;
    sw::EventLoop loop;
    // Resources and documents are sibling folders inside the temporary directory, so a path that
    // climbs out of documents still ends where a test can look for it.
    sw::QtFiles files{dir.path().toStdString() + "/res", dir.path().toStdString() + "/docs"};
    sw::QtHttp http{loop, files};

    // Starts a request and pumps the loop until its callback has run or limitMs has passed. An
    // empty result means that no reply came in time, which differs from a reply with isError set,
    // so the tests assert the optional before reading it.
    std::optional<sw::HttpResponse> send(const sw::HttpRequest& request, int limitMs = 5000) {
        std::optional<sw::HttpResponse> reply;
        http.request(request, [&](const sw::HttpResponse& r) { reply = r; });
        swtest::pumpUntil(
            loop, [&] { return reply.has_value(); }, limitMs);
        return reply;
    }
    std::string docPath(const std::string& name) { return files.absolutePath(sw::Folder::Documents, name); }
};

TEST_F(HttpTest, EmptyPostSendsContentLengthZeroAndGetsTheReply) {
    LoopbackHttpServer server([](const RecordedRequest&) { return swtest::replyOf(200, R"({"dt":1})"); });
    sw::HttpRequest req;
    req.method = "POST";
    req.url = server.url("/data/2.5/weather?lat=1&lon=2&lang=pl");
    req.headers = {{"X-Test", "yes"}};
    auto reply = send(req);
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->isError) << reply->errorMessage;
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, R"({"dt":1})");
    ASSERT_EQ(server.requests().size(), 1u);
    const auto& got = server.requests()[0];
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.target, "/data/2.5/weather?lat=1&lon=2&lang=pl");
    // Checked first because at() throws on a missing key. The recorded headers are looked up in
    // lower case, although the request sent X-Test.
    ASSERT_TRUE(got.headers.count("content-length"));
    EXPECT_EQ(got.headers.at("content-length"), "0");
    EXPECT_EQ(got.headers.at("x-test"), "yes");
    EXPECT_TRUE(got.body.empty());
}

TEST_F(HttpTest, PostBodyAndErrorStatusesArriveAsReplies) {
    // The server puts the received body into its reply, so "no abc" shows both that the body
    // arrived and that the text of a 404 is kept.
    LoopbackHttpServer server([](const RecordedRequest& r) { return swtest::replyOf(404, "no " + r.body); });
    sw::HttpRequest req;
    req.method = "POST";
    req.url = server.url("/x");
    req.body = "abc";
    auto reply = send(req);
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->isError);  // the status is not judged: a reply is a reply
    EXPECT_EQ(reply->status, 404);
    EXPECT_EQ(reply->body, "no abc");
    EXPECT_EQ(server.requests().at(0).headers.at("content-length"), "3");
}

// A malformed address can be rejected without any network traffic, yet the callback must still
// wait for the loop. A caller can therefore finish its own set-up after request() returns.
TEST_F(HttpTest, ReplyIsPostedNeverCalledInsideRequest) {
    bool called = false;
    sw::HttpRequest req;
    req.url = "not a url";
    http.request(req, [&](const sw::HttpResponse& r) {
        called = true;
        EXPECT_TRUE(r.isError);
    });
    EXPECT_FALSE(called);
    // One pass is enough here, as the error is already queued.
    loop.runDue();
    EXPECT_TRUE(called);
}

TEST_F(HttpTest, GetSavedToDocumentWritesTheWholeBody) {
    std::string png(70000, '\0');
    // Multiplying by 7 and cutting to a byte runs through all 256 values before repeating: index 1
    // gives 7, index 37 gives 259 and so 3. Zero bytes and line breaks are among them, so treating
    // the body as text would show.
    for (std::size_t i = 0; i < png.size(); ++i) png[i] = static_cast<char>(i * 7);
    LoopbackHttpServer server([&](const RecordedRequest&) {
        ScriptedReply r = swtest::replyOf(200, png);
        r.chunked = true;  // arrives in several readyRead steps
        return r;
    });
    sw::HttpRequest req;
    req.url = server.url("/img/w/10d.png");
    req.saveToDocument = "10d.png";
    auto reply = send(req);
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->isError) << reply->errorMessage;
    EXPECT_EQ(reply->status, 200);
    // A saved body goes to the document and is not handed over in the reply as well.
    EXPECT_TRUE(reply->body.empty());
    EXPECT_EQ(readFile(docPath("10d.png")), png);
}

// Failures of a saved download leave the earlier file exactly as it was and no other file.
TEST_F(HttpTest, FailedOrRefusedDownloadKeepsTheEarlierFile) {
    struct Case {
        const char* what;
        ScriptedReply reply;
        // False for the 404 row: it is an ordinary reply, but its page must still not replace the
        // icon.
        bool isError;
    };
    ScriptedReply stalled = swtest::replyOf(200, std::string(5000, 'x'));
    stalled.stallAfter = true;
    stalled.sendOnly = 1000;  // Content-Length 5000, 1000 sent, then silence
    // Chunked transfer announces no total length, so the excess can be noticed only by counting
    // the bytes as they arrive.
    ScriptedReply huge = swtest::replyOf(200, std::string(sw::Http::kMaxBodyBytes + 10, 'y'));
    huge.chunked = true;
    const std::vector<Case> cases = {
        {"time-out in the middle of the body", stalled, true},
        {"body over the limit", huge, true},
        {"error status", swtest::replyOf(404, "<html>not found</html>"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, so that every row starts from the same earlier file.
        ASSERT_TRUE(files.write("icon.png", "old icon"));
        LoopbackHttpServer server([&](const RecordedRequest&) { return c.reply; });
        sw::HttpRequest req;
        req.url = server.url("/img/w/icon.png");
        req.saveToDocument = "icon.png";
        // Ends the stalled case well within the 5000 ms that send() waits.
        req.timeoutMs = 400;
        auto reply = send(req);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->isError, c.isError) << reply->errorMessage;
        EXPECT_EQ(readFile(docPath("icon.png")), "old icon");
        // The documents folder should hold icon.png alone; a leftover partial download would make
        // the count 2.
        std::size_t count = 0;
        for (auto& e : std::filesystem::directory_iterator(files.folderPath(sw::Folder::Documents))) {
            (void)e;
            ++count;
        }
        EXPECT_EQ(count, 1u) << "a temporary file was left behind";
    }
}

// Links planted in the documents folder, at the icon's name or at a temporary name beside it,
// are never followed: the download lands in the folder and the file outside is untouched.
TEST_F(HttpTest, DownloadNeverFollowsALinkOutOfTheFolder) {
    namespace fs = std::filesystem;
    // Lies beside the documents folder, not in it, so writing through a link would change this
    // file.
    const fs::path outside = dir.path().toStdString() + "/outside.txt";
    std::ofstream(outside) << "outside";
    const fs::path docs = files.folderPath(sw::Folder::Documents);
    // Two ways out are planted: the final name, and that name with ".part" added. Opening either
    // one for writing in the usual way would follow the link to outside.txt.
    for (const char* planted : {"03d.png", "03d.png.part"}) fs::create_symlink(outside, docs / planted);
    LoopbackHttpServer server([](const RecordedRequest&) { return swtest::replyOf(200, "PNG BYTES"); });
    sw::HttpRequest req;
    req.url = server.url("/img/w/03d.png");
    req.saveToDocument = "03d.png";
    auto reply = send(req);
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->isError) << reply->errorMessage;
    EXPECT_EQ(readFile(outside.string()), "outside");
    // The link itself must have been replaced by a regular file. Reading the content alone would
    // not prove that, since readFile follows links.
    EXPECT_FALSE(fs::is_symlink(docs / "03d.png"));
    EXPECT_EQ(readFile(docPath("03d.png")), "PNG BYTES");
}

TEST_F(HttpTest, UnsafeDocumentPathIsRefused) {
    LoopbackHttpServer server([](const RecordedRequest&) { return swtest::replyOf(200, "x"); });
    sw::HttpRequest req;
    req.url = server.url("/a.png");
    req.saveToDocument = "../outside.png";
    auto reply = send(req);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->isError);
    // The path is refused before anything is sent, so the server sees no request. From the
    // documents folder, "../outside.png" would have landed directly in the temporary directory,
    // which the next check looks at.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path().toStdString() + "/outside.png"));
}

TEST_F(HttpTest, NetworkFailuresAreErrors) {
    struct Case {
        const char* what;
        ScriptedReply reply;
        std::string expected;  // part of the error message
    };
    ScriptedReply silent;
    silent.stallBefore = true;
    ScriptedReply announced = swtest::replyOf(200, "small");
    // Only five bytes of body exist, but the header claims one byte more than the limit. The
    // connection then stalls, so the request has to fail on the announced length and not on
    // received data.
    announced.announcedLength = std::to_string(sw::Http::kMaxBodyBytes + 1);
    announced.stallAfter = true;
    ScriptedReply streamed = swtest::replyOf(200, std::string(sw::Http::kMaxBodyBytes + 1, 'z'));
    streamed.chunked = true;
    streamed.stallAfter = true;  // the body never ends: only the size limit can end it early
    const std::vector<Case> cases = {
        {"stalled server", silent, "timed out"},
        {"Content-Length over the limit", announced, "larger"},
        {"streamed body over the limit", streamed, "larger"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackHttpServer server([&](const RecordedRequest&) { return c.reply; });
        sw::HttpRequest req;
        req.url = server.url("/w");
        // The size cases must end by the limit, long before this time-out.
        req.timeoutMs = c.expected == "timed out" ? 300 : 20000;
        // The 4000 ms wait lies between the two time-outs. The stalled server fails after 300 ms,
        // while a size case that was ended only by its 20000 ms time-out would give no reply here
        // and fail the assertion.
        auto reply = send(req, 4000);
        ASSERT_TRUE(reply) << "no reply in time";
        EXPECT_TRUE(reply->isError);
        EXPECT_NE(reply->errorMessage.find(c.expected), std::string::npos) << reply->errorMessage;
        // What arrived before the failure is dropped, not delivered as a partial body.
        EXPECT_TRUE(reply->body.empty());
    }
}

TEST_F(HttpTest, MalformedAddressIsAnErrorThatKeepsItsQueryToItself) {
    // The first address has a space in its query, the second a scheme other than HTTP. Both carry
    // the word "secret" in the query, which the error message must not repeat.
    for (const std::string url : {"http://127.0.0.1:1/w?APPID=key secret", "ftp://127.0.0.1/w?APPID=secret"}) {
        SCOPED_TRACE(url);
        sw::HttpRequest req;
        req.url = url;
        auto reply = send(req);
        ASSERT_TRUE(reply);
        EXPECT_TRUE(reply->isError);
        EXPECT_NE(reply->errorMessage.find("Invalid URL"), std::string::npos) << reply->errorMessage;
        EXPECT_EQ(reply->errorMessage.find("secret"), std::string::npos) << reply->errorMessage;
    }
}

TEST_F(HttpTest, RefusedPortIsAnError) {
    sw::HttpRequest req;
    req.url = "http://127.0.0.1:" + std::to_string(swtest::closedLoopbackPort()) + "/";
    auto reply = send(req);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->isError);
    // No HTTP response was received, so there is no status to report and it stays 0.
    EXPECT_EQ(reply->status, 0);
    EXPECT_FALSE(reply->errorMessage.empty());
}

TEST_F(HttpTest, CancelledRequestDeliversNothing) {
    ScriptedReply late;
    late.stallBefore = true;
    LoopbackHttpServer server([&](const RecordedRequest&) { return late; });
    bool called = false;
    sw::HttpRequest req;
    req.url = server.url("/slow");
    const int id = http.request(req, [&](const sw::HttpResponse&) { called = true; });
    // Waits until the server has recorded the request, so that cancel() meets one that is really
    // under way and not one still waiting to be sent.
    ASSERT_TRUE(swtest::pumpUntil(loop, [&] { return !server.requests().empty(); }));
    http.cancel(id);
    // The server stays silent, so this mainly catches a callback set off by the cancelling itself.
    swtest::pumpFor(loop, 200);
    EXPECT_FALSE(called);
    // Cancelling must also remove the request from the pending ones, not just silence its
    // callback.
    EXPECT_EQ(http.pendingCount(), 0u);
}

}  // namespace
