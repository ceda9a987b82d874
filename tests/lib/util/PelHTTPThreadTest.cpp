// The fetch's checks that end it before any connection is made, and the listener list. The fetch body
// runs on the test thread here (run() called directly); real fetches are in the threads tests.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "lib/util/PelHTTPThread.h"

using pelworth::lib::util::PelHTTPThread;

namespace {

using Event = std::pair<int, std::string>;

// Keeps what was delivered, in order, together with the source of each event. The tests in this
// file read the vectors without the lock, which works because run() delivers on the test thread
// and has returned by then.
class Recorder : public PelHTTPThread::ActionListener {
public:
    void actionPerformed(const PelHTTPThread::ActionEvent& event) override {
        const std::lock_guard lock(mutex);
        events.emplace_back(event.getID(), event.getActionCommand());
        sources.push_back(event.getSource());
    }
    std::mutex mutex;
    std::vector<Event> events;
    std::vector<PelHTTPThread*> sources;
};

constexpr int LINE = PelHTTPThread::ACTION_EVENT_LINE;
constexpr int FINISHED = PelHTTPThread::ACTION_EVENT_FINISHED;
constexpr int ERROR = PelHTTPThread::ACTION_EVENT_ERROR;

} // namespace

TEST(PelHTTPThread, RefusedBeforeConnectingWithAnErrorThenFinished) {
    struct Case {
        std::string url;
        std::optional<std::string> host;
        std::optional<std::string> port;
        std::string error;
    };
    const std::string unsupported =
        "MalformedURLException: Unsupported protocol (only http and https are fetched): ";
    // The first cases fail on the URL and have empty proxy texts, which mean no proxy. The later
    // ones have a good URL and fail on the proxy: an absent host or port differs from an empty
    // one, and a port must be a whole number from 1 to 65535 with nothing after it, so "8080 " is
    // refused.
    const std::vector<Case> cases = {
        {"", "", "", "MalformedURLException: Malformed URL: "},
        {"not a url", "", "", "MalformedURLException: Malformed URL: not a url"},
        {"http://", "", "", "MalformedURLException: Malformed URL: http://"},
        {"http:/page", "", "", "MalformedURLException: Malformed URL: http:/page"},
        {"//127.0.0.1/page", "", "", "MalformedURLException: Malformed URL: //127.0.0.1/page"},
        {"file:///etc/passwd", "", "", unsupported + "file:///etc/passwd"},
        {"ftp://127.0.0.1/x", "", "", unsupported + "ftp://127.0.0.1/x"},
        {"data:text/plain,hello", "", "", unsupported + "data:text/plain,hello"},
        {"qrc://127.0.0.1/x", "", "", unsupported + "qrc://127.0.0.1/x"},
        {"http://127.0.0.1:9/x", std::nullopt, "8080", "NullPointerException: The proxy host is absent"},
        {"http://127.0.0.1:9/x", "127.0.0.1", std::nullopt, "NullPointerException: The proxy port is absent"},
        {"http://127.0.0.1:9/x", "127.0.0.1", "abc", "NumberFormatException: Invalid proxy port: \"abc\""},
        {"http://127.0.0.1:9/x", "127.0.0.1", "0", "NumberFormatException: Invalid proxy port: \"0\""},
        {"http://127.0.0.1:9/x", "127.0.0.1", "65536",
         "NumberFormatException: Invalid proxy port: \"65536\""},
        {"http://127.0.0.1:9/x", "127.0.0.1", "-80", "NumberFormatException: Invalid proxy port: \"-80\""},
        {"http://127.0.0.1:9/x", "127.0.0.1", "8080 ",
         "NumberFormatException: Invalid proxy port: \"8080 \""},
    };
    for (const auto& c : cases) {
        for (const bool atOnce : {false, true}) {
            // Bad arguments do not make the constructor throw. They are checked in run() and reach
            // the listener as an event.
            PelHTTPThread fetch(c.url, atOnce, c.host, c.port);
            auto recorder = std::make_shared<Recorder>();
            fetch.addActionListener(recorder);
            fetch.run();
            // The exact comparison also shows that no line is delivered and that FINISHED comes
            // last, even after an error.
            EXPECT_EQ(recorder->events, (std::vector<Event>{{ERROR, c.error}, {FINISHED, ""}})) << c.url;
            for (auto* source : recorder->sources) {
                EXPECT_EQ(source, &fetch);
            }
            // An error that was reported to the listeners is not kept as a failure as well.
            EXPECT_EQ(fetch.getFailure(), nullptr);
        }
    }
}

TEST(PelHTTPThread, AFetchRunsOnce) {
    PelHTTPThread fetch("gopher://127.0.0.1/", false, "", "");
    auto recorder = std::make_shared<Recorder>();
    fetch.addActionListener(recorder);
    fetch.run();
    fetch.run();
    // The first run delivers the error for the unsupported protocol and FINISHED. The second adds
    // nothing.
    EXPECT_EQ(recorder->events.size(), 2u);
}

TEST(PelHTTPThread, ListenersAreKeptOnceInOrderAndSeeASnapshot) {
    PelHTTPThread fetch("http://127.0.0.1/", false, "", "");
    std::vector<std::string> calls;

    struct Named : PelHTTPThread::ActionListener {
        Named(std::string n, std::vector<std::string>& c) : name(std::move(n)), calls(c) {}
        void actionPerformed(const PelHTTPThread::ActionEvent& e) override {
            // The call is noted before onCall runs, so it is on record even when onCall throws.
            calls.push_back(name + ":" + e.getActionCommand());
            if (onCall) {
                onCall();
            }
        }
        std::string name;
        std::vector<std::string>& calls;
        std::function<void()> onCall;
    };
    auto a = std::make_shared<Named>("a", calls);
    auto b = std::make_shared<Named>("b", calls);
    auto c = std::make_shared<Named>("c", calls);
    fetch.addActionListener(a);
    fetch.addActionListener(b);
    // Adding a again neither calls it twice nor moves it behind b. The null listener and the
    // removal of one that was never added have no effect either, so the first delivery is a, b, c.
    fetch.addActionListener(a);
    fetch.addActionListener(c);
    fetch.addActionListener(nullptr);
    fetch.removeActionListener(std::make_shared<Named>("never added", calls));

    // a removes c during the first delivery: c still gets that event, not the next.
    a->onCall = [&] { fetch.removeActionListener(c); };
    fetch.fireActionPerformed(PelHTTPThread::ActionEvent(&fetch, LINE, "1"));
    // Here a asks for the removal of c a second time, which does nothing as c is already gone.
    fetch.fireActionPerformed(PelHTTPThread::ActionEvent(&fetch, LINE, "2"));
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "c:1", "a:2", "b:2"}));

    // A failing listener stops the delivery and the failure reaches the caller.
    calls.clear();
    a->onCall = [] { throw std::runtime_error("listener broke"); };
    EXPECT_THROW(fetch.fireActionPerformed(PelHTTPThread::ActionEvent(&fetch, LINE, "3")),
                 std::runtime_error);
    // Only a is on record: b comes after it in the list and is not reached once a has thrown.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:3"}));

    // The calls have to return without throwing, for the named states and for a number that is
    // none of them.
    for (const int state : {PelHTTPThread::RUN, PelHTTPThread::SUSPEND, PelHTTPThread::STOP, 42}) {
        fetch.setState(state);
    }
}
