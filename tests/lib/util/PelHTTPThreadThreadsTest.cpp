// Fetches on their own threads from small HTTP servers on 127.0.0.1 that each test starts itself,
// directly and through a proxy on loopback. No other address is ever contacted.

#include <gtest/gtest.h>

#include <QNetworkProxy>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lib/exceptions/IOException.h"
#include "lib/util/PelHTTPThread.h"

using pelworth::lib::exceptions::IOException;
using pelworth::lib::util::PelHTTPThread;

// Qt and GLib are not built with ThreadSanitizer: their threads synchronise in ways it cannot see, so
// the memory and descriptor calls they make are not tracked. Our own code is: the fetch thread is
// started and joined by std::thread, and everything that crosses threads is guarded by our mutexes.
// The clipboard watcher's threads test in this executable defines the same list (both weak).
extern "C" __attribute__((weak)) const char* __tsan_default_suppressions() {
    // The adjacent literals join into one string with one suppression on each line.
    return "called_from_lib:libQt6Core.so\n"
           "called_from_lib:libQt6Network.so\n"
           "called_from_lib:libQt6Gui.so\n"
           "called_from_lib:libQt6Widgets.so\n"
           "called_from_lib:libQt6Test.so\n"
           "called_from_lib:libglib-2.0.so\n";
}

namespace {

using Event = std::pair<int, std::string>;
using Events = std::vector<Event>;
constexpr int LINE = PelHTTPThread::ACTION_EVENT_LINE;
constexpr int FINISHED = PelHTTPThread::ACTION_EVENT_FINISHED;
constexpr int ERROR = PelHTTPThread::ACTION_EVENT_ERROR;

// A raw HTTP/1.1 response that closes the connection; with Content-Length unless told otherwise.
QByteArray response(const QByteArray& status, const QByteArray& headers, const QByteArray& body,
                    bool withLength = true) {
    // The headers argument must hold complete lines, each with its own line end, because it is
    // pasted in as it stands. Without Content-Length only the closing of the connection marks the
    // end of the body.
    QByteArray raw = "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + headers;
    if (withLength) {
        raw += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    }
    return raw + "\r\n" + body;
}

// Answers every request on 127.0.0.1 with one canned response (none at all when it is empty) and
// records the request heads. Lives on the test thread; it serves while the test waits for a fetch.
class LoopbackServer : public QObject {
public:
    explicit LoopbackServer(QByteArray canned) : canned_(std::move(canned)) {
        // Port 0 lets the system choose a free port, so servers in one test do not collide. The
        // chosen number is read back through port().
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // The loop empties the queue, so no connection is left waiting if several have come in
            // by the time the signal is handled.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                serve(socket);
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port()) + path;
    }

    int connections = 0;
    std::vector<std::string> requestHeads;

private:
    void serve(QTcpSocket* socket) {
        ++connections;
        // The QTcpServer owns the sockets it hands out. Moving them under this object ties their
        // life to it instead.
        socket->setParent(this);
        // The buffer has to outlive serve(), so the lambda shares ownership of it. Each connection
        // gets its own.
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
            received->append(socket->readAll());
            // A request head may arrive in pieces, so the blank line that ends it is looked for in
            // everything received so far, not just in the latest bytes.
            const qsizetype end = received->indexOf("\r\n\r\n");
            if (end < 0 || received->isNull()) {
                return;
            }
            // One entry is added for each head that is answered or left waiting, so the tests use
            // the size of this list as the number of requests.
            requestHeads.push_back(received->left(end).toStdString());
            *received = QByteArray(); // answered: later bytes are ignored
            // With an empty response the connection stays open and silent, which is how the
            // timeout case gets a server that never answers.
            if (!canned_.isEmpty()) {
                socket->write(canned_);
                // disconnectFromHost closes only after the pending bytes are written, so the
                // response is not cut off.
                socket->disconnectFromHost();
            }
        });
    }

    QTcpServer server_;
    QByteArray canned_;
};

// Events come in on the fetch thread and are read on the test thread, so both sides take the mutex
// and events() hands out a copy.
class Recorder : public PelHTTPThread::ActionListener {
public:
    void actionPerformed(const PelHTTPThread::ActionEvent& event) override {
        const std::lock_guard lock(mutex_);
        events_.emplace_back(event.getID(), event.getActionCommand());
        // The check comes after the event is stored, so the event that causes the failure is part
        // of the record. The size matches just once, so later events such as ERROR and FINISHED
        // pass normally.
        if (failOn && *failOn == events_.size()) {
            throw IOException("listener broke");
        }
    }
    Events events() {
        const std::lock_guard lock(mutex_);
        return events_;
    }
    // Throws after recording the event with this number (1 = the first event).
    std::optional<std::size_t> failOn;

private:
    std::mutex mutex_;
    Events events_;
};

// Runs the fetch on its thread while the test thread serves, and returns what the listener got.
Events fetch(PelHTTPThread& thread,
             const std::shared_ptr<Recorder>& recorder = std::make_shared<Recorder>()) {
    // The listener is added before the start, so that no event can be missed.
    thread.addActionListener(recorder);
    thread.start();
    // qWaitFor keeps the event loop of the test thread running, and the servers need that loop to
    // accept and answer. Calling wait() first would block the very thread the fetch depends on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return thread.isFinished(); }, 60000)) << "the fetch did not end";
    thread.wait();
    return recorder->events();
}

// An empty host means a direct connection. An absent one (nullopt) is an error, so the defaults
// are empty texts.
Events fetch(const std::string& url, bool atOnce, std::optional<std::string> host = "",
             std::optional<std::string> port = "") {
    PelHTTPThread thread(url, atOnce, std::move(host), std::move(port));
    return fetch(thread);
}

// A port on 127.0.0.1 where nothing listens.
quint16 closedPort() {
    // The system picks a free port and the probe gives it up again, so a connection to that number
    // is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Which character sets the decoder supports depends on how Qt was built, so a case that needs an
// optional one asks here first.
bool decoderKnows(const char* charset) {
    return QStringDecoder(charset).isValid();
}

} // namespace

TEST(PelHTTPThreadThreads, BodiesArriveLineByLineOrAtOnce) {
    struct Case {
        const char* name;
        QByteArray headers;
        QByteArray body;
        std::vector<std::string> lines;
    };
    // All three kinds of line end are delivered as a single \n, and a last line without one gets
    // it too: a\r\nb\rc gives three lines. Text always reaches the listener as UTF-8, so the
    // Latin-1 byte f6 becomes c3 b6. When no character set is declared the same byte is invalid
    // and becomes the replacement character, ef bf bd.
    std::vector<Case> cases = {
        {"two lines", "Content-Type: text/plain\r\n", "first\nsecond\n", {"first\n", "second\n"}},
        {"every line end, none at the end", "", "a\r\nb\rc", {"a\n", "b\n", "c\n"}},
        {"empty lines are lines", "", "\n\r\nx\n", {"\n", "\n", "x\n"}},
        {"empty body", "", "", {}},
        {"UTF-8 when nothing is declared",
         "Content-Type: text/plain\r\n",
         "K\xc3\xb6nig\n",
         {"K\xc3\xb6nig\n"}},
        {"declared Latin-1",
         "Content-Type: text/plain; charset=ISO-8859-1\r\n",
         "K\xf6nig\n",
         {"K\xc3\xb6nig\n"}},
        {"declared in quotes, any case",
         "content-type: text/html;CHARSET=\"iso-8859-1\"\r\n",
         "\xe9t\xe9\n",
         {"\xc3\xa9t\xc3\xa9\n"}},
        {"declared UTF-8",
         "Content-Type: text/plain; charset=utf-8\r\n",
         "\xe2\x82\xac\n",
         {"\xe2\x82\xac\n"}},
        {"Latin-1 bytes undeclared are not UTF-8", "", "K\xf6nig\n", {"K\xef\xbf\xbdnig\n"}},
        {"unknown character set read as UTF-8",
         "Content-Type: text/plain; charset=x-no-such-set\r\n",
         "K\xc3\xb6nig\n",
         {"K\xc3\xb6nig\n"}},
    };
    if (decoderKnows("windows-1252")) {
        // Byte 80 tells this set from Latin-1: here it is the euro sign, e2 82 ac in UTF-8, while
        // in Latin-1 it is a control character.
        cases.push_back({"declared windows-1252",
                         "Content-Type: text/plain; charset=windows-1252\r\n",
                         "\x80 5\n",
                         {"\xe2\x82\xac 5\n"}});
    }
    for (const auto& c : cases) {
        LoopbackServer server(response("200 OK", c.headers, c.body));
        Events lineMode;
        std::string whole;
        for (const auto& line : c.lines) {
            lineMode.emplace_back(LINE, line);
            whole += line;
        }
        lineMode.emplace_back(FINISHED, "");
        EXPECT_EQ(fetch(server.url("/page"), false), lineMode) << c.name;
        // The at-once mode delivers one LINE event even for an empty body, with an empty text,
        // whereas line mode then delivers nothing but FINISHED.
        EXPECT_EQ(fetch(server.url("/page"), true), (Events{{LINE, whole}, {FINISHED, ""}})) << c.name;
    }
}

TEST(PelHTTPThreadThreads, LongBodyIsCutIntoLinesAcrossChunks) {
    QByteArray body;
    std::string whole;
    // The body comes to about 269,000 bytes, too much for one read, so chunk borders can fall
    // inside a line, between \r and \n, or between the two bytes of the ö. None of these may show
    // in the result.
    const int count = 20000;
    for (int i = 0; i < count; ++i) {
        body += "K\xc3\xb6nig " + QByteArray::number(i) + "\r\n";
        whole += "K\xc3\xb6nig " + std::to_string(i) + "\n";
    }
    LoopbackServer server(response("200 OK", "", body, false));
    const Events lines = fetch(server.url("/long"), false);
    // One event for each line and one for FINISHED. The test stops here if the number is wrong,
    // because the loop below indexes by count.
    ASSERT_EQ(lines.size(), count + 1u);
    std::string joined;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(lines[i].first, LINE);
        joined += lines[i].second;
    }
    EXPECT_EQ(joined, whole);
    EXPECT_EQ(lines.back(), (Event{FINISHED, ""}));
    EXPECT_EQ(fetch(server.url("/long"), true), (Events{{LINE, whole}, {FINISHED, ""}}));
}

TEST(PelHTTPThreadThreads, ProxyIsUsedForThisFetchOnly) {
    LoopbackServer origin(response("200 OK", "", "from the origin\n"));
    LoopbackServer proxy(response("200 OK", "", "from the proxy\n"));
    // Taken before the fetches, to be compared with the setting after them.
    const QNetworkProxy processProxy = QNetworkProxy::applicationProxy();
    const std::string url = origin.url("/page?x=1");

    EXPECT_EQ(fetch(url, false, "127.0.0.1", std::to_string(proxy.port())),
              (Events{{LINE, "from the proxy\n"}, {FINISHED, ""}}));
    ASSERT_EQ(proxy.requestHeads.size(), 1u);
    // A proxy is sent the full URL in the request line, since it has to know which host is meant.
    // The direct request further down carries only the path and query.
    EXPECT_EQ(proxy.requestHeads[0].substr(0, proxy.requestHeads[0].find("\r\n")),
              "GET " + url + " HTTP/1.1");
    EXPECT_EQ(origin.connections, 0);

    // No proxy host: a direct connection, whatever the port says.
    for (const std::string port : {"", "8080", "not a port"}) {
        // The port is not even parsed when the host is empty; with a host, "not a port" would end
        // the fetch with an error.
        EXPECT_EQ(fetch(url, false, "", port), (Events{{LINE, "from the origin\n"}, {FINISHED, ""}})) << port;
    }
    // Three direct fetches and no more: the one through the proxy never reached the origin.
    ASSERT_EQ(origin.requestHeads.size(), 3u);
    EXPECT_EQ(origin.requestHeads[0].substr(0, origin.requestHeads[0].find("\r\n")),
              "GET /page?x=1 HTTP/1.1");
    EXPECT_EQ(proxy.connections, 1);
    EXPECT_EQ(QNetworkProxy::applicationProxy(), processProxy) << "nothing process-wide is changed";
}

TEST(PelHTTPThreadThreads, RedirectsAreFollowedOnlyToHttp) {
    LoopbackServer target(response("200 OK", "", "moved here\n"));
    // The target has to exist first, because its port goes into the Location header of this
    // server.
    LoopbackServer toTarget(
        response("302 Found", "Location: " + QByteArray::fromStdString(target.url("/new")) + "\r\n", ""));
    EXPECT_EQ(fetch(toTarget.url("/old"), false), (Events{{LINE, "moved here\n"}, {FINISHED, ""}}));
    EXPECT_EQ(target.requestHeads.size(), 1u);

    for (const QByteArray location : {"file:///etc/hostname", "ftp://127.0.0.1/x"}) {
        LoopbackServer toFile(response("302 Found", "Location: " + location + "\r\n", ""));
        const Events events = fetch(toFile.url("/old"), false);
        ASSERT_EQ(events.size(), 2u) << location.constData();
        EXPECT_EQ(events[0].first, ERROR) << location.constData();
        // rfind with position 0 finds the text only at the very start, so this checks the kind of
        // the error and leaves the rest of the message open.
        EXPECT_EQ(events[0].second.rfind("IOException: ", 0), 0u) << events[0].second;
        EXPECT_EQ(events[1], (Event{FINISHED, ""}));
    }
}

TEST(PelHTTPThreadThreads, FetchesWithDifferentProxiesAtOnceEachUseTheirOwn) {
    LoopbackServer origin(response("200 OK", "", "origin\n"));
    LoopbackServer proxyA(response("200 OK", "", "A\n"));
    LoopbackServer proxyB(response("200 OK", "", "B\n"));
    std::vector<std::unique_ptr<PelHTTPThread>> threads;
    std::vector<std::shared_ptr<Recorder>> recorders;
    std::vector<std::string> expected;
    for (int i = 0; i < 6; ++i) {
        // Fetches 0 and 3 go through proxyA, 1 and 4 through proxyB, and 2 and 5 directly, so each
        // server must see two requests in the end.
        const LoopbackServer* via = i % 3 == 0 ? &proxyA : i % 3 == 1 ? &proxyB : nullptr;
        threads.push_back(std::make_unique<PelHTTPThread>(origin.url("/" + std::to_string(i)), true,
                                                          via ? "127.0.0.1" : "",
                                                          via ? std::to_string(via->port()) : ""));
        recorders.push_back(std::make_shared<Recorder>());
        threads.back()->addActionListener(recorders.back());
        expected.push_back(via == &proxyA ? "A\n" : via == &proxyB ? "B\n" : "origin\n");
    }
    // All are started before any is waited for, so their fetches can overlap. A proxy setting
    // shared between them would show up as a text from the wrong server.
    for (auto& thread : threads) {
        thread->start();
    }
    for (auto& thread : threads) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return thread->isFinished(); }, 60000));
    }
    for (std::size_t i = 0; i < threads.size(); ++i) {
        EXPECT_EQ(recorders[i]->events(), (Events{{LINE, expected[i]}, {FINISHED, ""}})) << i;
    }
    EXPECT_EQ(proxyA.requestHeads.size(), 2u);
    EXPECT_EQ(proxyB.requestHeads.size(), 2u);
    EXPECT_EQ(origin.requestHeads.size(), 2u);
}

TEST(PelHTTPThreadThreads, FailuresEndWithAnErrorThenFinished) {
    QByteArray longBody;
    for (int i = 0; i < 100; ++i) {
        longBody += "0123456789012345678901234567890123456789012345678\n"; // 50 bytes a line
    }
    LoopbackServer missing(response("404 Not Found", "Content-Type: text/plain\r\n", "not here\n"));
    LoopbackServer broken(response("500 Internal Server Error", "", "oops\n"));
    LoopbackServer silent(QByteArray{});
    // The body is 100 * 50 = 5000 bytes against a cap of 1000. One server declares that length in
    // advance and the other does not, so the cap is checked once from the header and once while
    // the body is read.
    LoopbackServer declaredTooLong(response("200 OK", "", longBody));
    LoopbackServer tooLong(response("200 OK", "", longBody, false));
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(closedPort()) + "/x";
    const std::string refusedHttpsUrl = "https://127.0.0.1:" + std::to_string(closedPort()) + "/x";

    struct Case {
        const char* name;
        std::string url;
        std::string error; // the error text, or its start when it ends with "*"
        // Cases that do not set a timeout or a cap get the class defaults from here.
        std::chrono::milliseconds timeout = PelHTTPThread::DEFAULT_TIMEOUT;
        std::int64_t maxBody = PelHTTPThread::DEFAULT_MAX_BODY_SIZE;
    };
    const std::vector<Case> cases = {
        {"not found", missing.url("/gone"),
         "IOException: Server returned HTTP response code: 404 for URL: " + missing.url("/gone")},
        {"server error", broken.url("/"),
         "IOException: Server returned HTTP response code: 500 for URL: " + broken.url("/")},
        {"connection refused", refusedUrl, "IOException: Connection refused"},
        {"https is fetched too", refusedHttpsUrl, "IOException: *"},
        {"no answer", silent.url("/wait"), "IOException: Timed out after 300 ms: " + silent.url("/wait"),
         std::chrono::milliseconds(300)},
        {"declared body over the cap", declaredTooLong.url("/"),
         "IOException: Response body larger than 1000 bytes: " + declaredTooLong.url("/"),
         PelHTTPThread::DEFAULT_TIMEOUT, 1000},
        {"undeclared body over the cap", tooLong.url("/"),
         "IOException: Response body larger than 1000 bytes: " + tooLong.url("/"),
         PelHTTPThread::DEFAULT_TIMEOUT, 1000},
    };
    for (const auto& c : cases) {
        for (const bool atOnce : {false, true}) {
            PelHTTPThread thread(c.url, atOnce, "", "");
            // The limits are set before fetch() starts the thread.
            thread.setTimeout(c.timeout);
            thread.setMaxBodySize(c.maxBody);
            const Events events = fetch(thread);
            // The test stops here on fewer than two events, because the next lines read the last
            // one and the one before it.
            ASSERT_GE(events.size(), 2u) << c.name;
            EXPECT_EQ(events.back(), (Event{FINISHED, ""})) << c.name;
            const Event& error = events[events.size() - 2];
            EXPECT_EQ(error.first, ERROR) << c.name;
            if (c.error.back() == '*') {
                // The star itself is left out of the comparison: "IOException: *" checks the first
                // 13 characters.
                EXPECT_EQ(error.second.substr(0, c.error.size() - 1), c.error.substr(0, c.error.size() - 1))
                    << c.name << ": " << error.second;
            } else {
                EXPECT_EQ(error.second, c.error) << c.name;
            }
            // Lines delivered before a failure stay delivered, but never more than the cap allows,
            // and the at-once mode delivers nothing of a failed fetch.
            std::size_t delivered = 0;
            // The last two events are the error and FINISHED, so the loop covers just what came
            // before them and does not run at all when there are only two.
            for (std::size_t i = 0; i + 2 < events.size(); ++i) {
                EXPECT_EQ(events[i].first, LINE) << c.name;
                delivered += events[i].second.size();
            }
            // With lines of 50 bytes, at most 20 of them fit under the cap of 1000.
            EXPECT_LE(delivered, static_cast<std::size_t>(c.maxBody)) << c.name;
            // c.name is a plain character pointer, so the other side is made a std::string to
            // compare the text and not the addresses. Only the undeclared long body can deliver
            // lines first; a length declared over the cap fails before the first line.
            if (atOnce || c.name != std::string("undeclared body over the cap")) {
                EXPECT_EQ(events.size(), 2u) << c.name << (atOnce ? " at once" : " line by line");
            }
        }
    }
    // One request for each of the two modes: an error status is not tried again.
    EXPECT_EQ(missing.requestHeads.size(), 2u);
}

TEST(PelHTTPThreadThreads, AListenerFailureOnALineEndsTheFetch) {
    LoopbackServer server(response("200 OK", "", "one\ntwo\nthree\n"));
    for (const bool atOnce : {false, true}) {
        PelHTTPThread thread(server.url("/"), atOnce, "", "");
        auto recorder = std::make_shared<Recorder>();
        recorder->failOn = 1;
        // The event that makes the listener throw is still recorded. In line mode the lines "two"
        // and "three" are then never delivered.
        const Event first = atOnce ? Event{LINE, "one\ntwo\nthree\n"} : Event{LINE, "one\n"};
        EXPECT_EQ(fetch(thread, recorder),
                  (Events{first, {ERROR, "IOException: listener broke"}, {FINISHED, ""}}));
        // The exception was passed on as an ERROR event, so it is not kept here too.
        EXPECT_EQ(thread.getFailure(), nullptr);
    }
}

TEST(PelHTTPThreadThreads, AListenerMayWaitForItsOwnFetch) {
    struct Waiter : PelHTTPThread::ActionListener {
        void actionPerformed(const PelHTTPThread::ActionEvent& event) override {
            // This runs on the fetch thread itself, where waiting for the end of that thread would
            // never return. The call has to come back at once for the fetch to go on.
            event.getSource()->wait();
            ++calls;
        }
        // Increased on the fetch thread and read on the test thread, hence atomic.
        std::atomic<int> calls{0};
    };
    LoopbackServer server(response("200 OK", "", "one\n"));
    PelHTTPThread thread(server.url("/"), false, "", "");
    auto waiter = std::make_shared<Waiter>();
    thread.addActionListener(waiter);
    EXPECT_EQ(fetch(thread), (Events{{LINE, "one\n"}, {FINISHED, ""}}));
    // One call for the line and one for FINISHED, both of which came back from wait().
    EXPECT_EQ(waiter->calls.load(), 2);
}

TEST(PelHTTPThreadThreads, AListenerFailureOnFinishedEndsTheThreadAndIsKept) {
    LoopbackServer server(response("200 OK", "", "one\n"));
    PelHTTPThread thread(server.url("/"), false, "", "");
    auto recorder = std::make_shared<Recorder>();
    // The second event is FINISHED, the last one there is. No ERROR can follow it, so the
    // exception has to be found through getFailure() instead.
    recorder->failOn = 2;
    EXPECT_EQ(fetch(thread, recorder), (Events{{LINE, "one\n"}, {FINISHED, ""}}));
    // The test stops here on null, because rethrowing an empty exception pointer is undefined. The
    // rethrow then shows that the type thrown by the listener was kept.
    ASSERT_NE(thread.getFailure(), nullptr);
    EXPECT_THROW(std::rethrow_exception(thread.getFailure()), IOException);
}
