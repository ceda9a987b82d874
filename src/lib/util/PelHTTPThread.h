#pragma once
// A thread that fetches the text behind one http or https URL, directly or through an HTTP proxy,
// and reports it to action listeners: one event per line, or the whole text in one event at the end;
// every fetch ends with exactly one ACTION_EVENT_FINISHED. The proxy applies to this fetch only.
// A fetch is bounded by a time-out and a cap on the body size. The body is decoded by the character
// set the response declares, else as UTF-8. Needs a QCoreApplication (or QApplication) in the process;
// the fetch runs a Qt event loop of its own on its thread.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lib/exceptions/IOException.h"

namespace pelworth::lib::util {

class PelHTTPThread {
public:
    // Event ids.
    static constexpr int ACTION_EVENT_LINE = 0;     // one line (ending in "\n"), or the whole text at once
    static constexpr int ACTION_EVENT_FINISHED = 1; // the fetch has ended, successfully or not; empty text
    static constexpr int ACTION_EVENT_ERROR = 3; // the fetch failed; the text is the failure's one-line form
    // State values for setState.
    static constexpr int RUN = 0;
    static constexpr int SUSPEND = 1;
    static constexpr int STOP = 2;

    // Limits of one fetch unless changed before start.
    static constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{30000};
    static constexpr std::int64_t DEFAULT_MAX_BODY_SIZE = 16 * 1024 * 1024;

    // A URL that is not a valid absolute http or https URL.
    PEL_EXCEPTION_KIND(MalformedURLException, exceptions::IOException);

    // What a listener receives: the fetching thread as source, the event id and the text.
    class ActionEvent {
    public:
        ActionEvent(PelHTTPThread* source, int id, std::string command)
            : source_(source), id_(id), command_(std::move(command)) {}
        PelHTTPThread* getSource() const noexcept { return source_; }
        int getID() const noexcept { return id_; }
        const std::string& getActionCommand() const noexcept { return command_; }

    private:
        PelHTTPThread* source_;
        int id_;
        std::string command_;
    };

    // Receives the events of a fetch, on the fetching thread; a slow listener delays the next line.
    class ActionListener {
    public:
        virtual ~ActionListener() = default;
        virtual void actionPerformed(const ActionEvent& event) = 0;
    };

    // Keeps the four values; fetches nothing until start(). The URL must be http or https. An empty
    // proxy host means a direct connection; an empty proxy port with a host means port 80; an absent
    // host or port fails the fetch with an error event, as does a port that is not 1 to 65535.
    PelHTTPThread(std::string url, bool atOnce, std::optional<std::string> proxyHost,
                  std::optional<std::string> proxyPort);
    // Waits for a running fetch to end (bounded by the time-out).
    ~PelHTTPThread();
    PelHTTPThread(const PelHTTPThread&) = delete;
    PelHTTPThread& operator=(const PelHTTPThread&) = delete;

    // The longest a fetch may take from its start to its last byte; call before start().
    void setTimeout(std::chrono::milliseconds timeout);
    // The most body bytes a fetch accepts; a larger body fails the fetch. Call before start().
    void setMaxBodySize(std::int64_t bytes);

    // Starts the thread, which runs run() once; later calls do nothing.
    void start();
    // Waits until the thread has ended; returns at once if it was never started, or when called on
    // the fetching thread itself (by a listener). Any thread.
    void wait();
    // True once the fetch has ended (after its finished event). Any thread.
    bool isFinished() const noexcept { return finished_.load(); }

    // The thread's body: one fetch, with the events above; called by start() on the new thread, or
    // directly to fetch on the calling thread. A second call does nothing. A listener that fails on
    // the finished event ends the thread; its failure is logged and kept (getFailure).
    void run();

    // Registration, from any thread; a listener is kept at most once, in registration order.
    void addActionListener(const std::shared_ptr<ActionListener>& listener);
    void removeActionListener(const std::shared_ptr<ActionListener>& listener);
    // Hands the event to the listeners registered when delivery starts, in registration order, on the
    // calling thread. A listener's failure stops the delivery and is passed on.
    void fireActionPerformed(const ActionEvent& event);

    // Accepted for every value and without effect: the fetch never waits for a state.
    void setState(int state);

    // The failure of a listener on the finished event, which ended the thread; null otherwise.
    // Read after wait().
    std::exception_ptr getFailure() const noexcept { return failure_; }

private:
    void getURLContent();
    void fetchLines();
    void deliverLine(const std::string& line);

    const std::string url_;
    const bool atOnce_;
    const std::optional<std::string> proxyHost_;
    const std::optional<std::string> proxyPort_;
    std::chrono::milliseconds timeout_ = DEFAULT_TIMEOUT;
    std::int64_t maxBodySize_ = DEFAULT_MAX_BODY_SIZE;
    std::string buffer_; // the collected text in the at-once mode; fetching thread only
    std::atomic<bool> ran_{false};
    std::atomic<bool> finished_{false};
    std::atomic<std::thread::id> fetchingThread_{};
    std::exception_ptr failure_;
    std::mutex threadMutex_;
    std::thread thread_;

    std::mutex listenersMutex_;
    std::vector<std::shared_ptr<ActionListener>> actionListeners_;
};

} // namespace pelworth::lib::util
