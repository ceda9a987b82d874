#pragma once
// Test support for the protocol loop in-process: a scripted engine kind whose moves the test sets
// per search, a blocking input the test feeds line by line, an output that collects lines, a log
// collector, and the loop itself on a thread of its own (the loop's "main thread").

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lib/logging/Logger.h"
#include "support/LogRecorder.h"
#include "support/ScriptedEngineKind.h"
#include "zandrell/clients/xboard/controller/XBoardSettings.h"
#include "zandrell/clients/xboard/xbif/XBoardInterface.h"
#include "zandrell/engines/EngineSettings.h"

namespace pelworth::tests::xboard {

using namespace std::chrono_literals;

// The engine kind of the protocol loop's tests: a scripted engine (support/ScriptedEngine.h) whose
// searches wait for the move the test scripts for them by number (1 for the first search of the
// test); a search without one waits until it is stopped and then answers with the first legal move,
// as the real engine does.
inline constexpr const char* SCRIPTED_ENGINE = "test.ScriptedEngine";

// An input stream the test feeds; a read waits until text arrives or the input is closed.
class FeedBuffer : public std::streambuf {
public:
    void push(const std::string& text) {
        std::lock_guard lock(mutex_);
        pending_.insert(pending_.end(), text.begin(), text.end());
        changed_.notify_all();
    }
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }

protected:
    int_type underflow() override {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !pending_.empty() || closed_; });
        if (pending_.empty()) {
            return traits_type::eof();
        }
        current_ = pending_.front();
        pending_.pop_front();
        setg(&current_, &current_, &current_ + 1);
        return traits_type::to_int_type(current_);
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<char> pending_;
    bool closed_ = false;
    char current_ = 0;
};

// An output stream that collects whole lines; the test waits for them.
class LineBuffer : public std::streambuf {
public:
    // The next line written, or absent at the limit.
    std::optional<std::string> next(std::chrono::milliseconds limit = 30s) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, limit, [&] { return read_ < lines_.size(); })) {
            return std::nullopt;
        }
        return lines_[read_++];
    }
    // Every complete line written so far.
    std::vector<std::string> all() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // Lines written and not yet taken with next().
    std::vector<std::string> unread() {
        std::lock_guard lock(mutex_);
        return std::vector<std::string>(lines_.begin() + static_cast<long>(read_), lines_.end());
    }
    int flushes() {
        std::lock_guard lock(mutex_);
        return flushes_;
    }

protected:
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) {
            return c;
        }
        std::lock_guard lock(mutex_);
        if (c == '\n') {
            lines_.push_back(partial_);
            partial_.clear();
            changed_.notify_all();
        } else {
            partial_.push_back(static_cast<char>(c));
        }
        return c;
    }
    int sync() override {
        std::lock_guard lock(mutex_);
        ++flushes_;
        return 0;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::string partial_;
    size_t read_ = 0;
    int flushes_ = 0;
};

class LogCollector : public pelworth::tests::LogRecorder {
public:
    // The first record with exactly this message, if any.
    std::optional<lib::logging::LogRecord> find(const std::string& message) {
        for (const auto& r : records()) {
            if (r.message == message) {
                return r;
            }
        }
        return std::nullopt;
    }
    int count(const std::string& message) {
        int n = 0;
        for (const auto& r : records()) {
            n += r.message == message ? 1 : 0;
        }
        return n;
    }
};

// The protocol loop of one test on its own thread, with the scripted engine, all log levels
// collected and the test's engine settings file.
class InterfaceRun {
public:
    // now: the clock the loop measures the engine's thinking with (the steady clock when empty).
    explicit InterfaceRun(
        std::function<void(zandrell::clients::xboard::controller::XBoardSettings&)> adjust = {},
        zandrell::clients::xboard::xbif::XBoardGameClock::Now now = {}) {
        script_ = registerScriptedEngine(SCRIPTED_ENGINE);
        script_->waitForMove = true;
        lib::logging::Logger::resetAll();
        log_ = std::make_shared<LogCollector>();
        auto& app = lib::logging::Logger::getLogger("pelworth");
        app.setLevel(lib::logging::Level::ALL);
        app.addHandler(log_);
        settings_.ENGINE = SCRIPTED_ENGINE;
        settings_.ENGINE_SETTINGS = "interface-engine-settings.xml";
        if (adjust) {
            adjust(settings_);
        }
        interface_ = std::make_unique<zandrell::clients::xboard::xbif::XBoardInterface>(settings_, in_, out_,
                                                                                        std::move(now));
        loop_ = std::thread([this] {
            try {
                interface_->playGame();
            } catch (...) {
                failure_ = std::current_exception();
            }
            done_ = true;
        });
    }
    ~InterfaceRun() {
        feed_.close();
        if (loop_.joinable()) {
            loop_.join();
        }
        interface_.reset();
        lib::logging::Logger::resetAll();
    }

    void send(const std::string& line) { feed_.push(line + "\n"); }
    void sendRaw(const std::string& bytes) { feed_.push(bytes); }
    void closeInput() { feed_.close(); }
    std::optional<std::string> next(std::chrono::milliseconds limit = 30s) { return lines_.next(limit); }
    // Waits for the loop to return; true when it did within the limit and threw nothing.
    bool finish(std::chrono::milliseconds limit = 30s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done_ && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(2ms);
        }
        if (!done_) {
            return false;
        }
        loop_.join();
        return failure_ == nullptr;
    }
    LineBuffer& output() { return lines_; }
    LogCollector& log() { return *log_; }
    EngineScript& script() { return *script_; }

private:
    std::shared_ptr<EngineScript> script_;
    zandrell::clients::xboard::controller::XBoardSettings settings_;
    FeedBuffer feed_;
    std::istream in_{&feed_};
    LineBuffer lines_;
    std::ostream out_{&lines_};
    std::shared_ptr<LogCollector> log_;
    std::unique_ptr<zandrell::clients::xboard::xbif::XBoardInterface> interface_;
    std::thread loop_;
    std::atomic<bool> done_{false};
    std::exception_ptr failure_;
};

} // namespace pelworth::tests::xboard
