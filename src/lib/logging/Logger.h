#pragma once
// Named loggers in a dot-separated hierarchy ("pelworth", "pelworth.zandrell.game.GameController").
// A logger without a level of its own takes the level of its nearest ancestor that has one (the
// root's default is INFO); a published record goes to the handlers of the logger and of every
// ancestor. Loggers live for the whole process: getLogger returns a reference that stays valid.
//
// A call below the effective level costs one relaxed atomic load and builds no text: pass a
// callable that returns the message, or test isLoggable() first.
//
//   static auto& log = Logger::getLogger("pelworth.zandrell.game.Game");
//   log.fine([&] { return "board:\n" + dump(board); });

#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "lib/logging/Handler.h"
#include "lib/logging/Level.h"

namespace pelworth::lib::logging {

class Logger {
public:
    // The logger of that name, created on first use. The empty name is the root logger.
    // Thread-safe.
    static Logger& getLogger(std::string_view name);
    // The root of the hierarchy (the empty name).
    static Logger& getRootLogger();
    // Back to the start: every logger loses its level and handlers, the root gets level INFO and
    // no handlers. Handlers removed this way are closed (a file handler closes its file) and
    // released.
    static void resetAll();

    const std::string& getName() const noexcept { return name_; }

    // This logger's own level (absent: inherited from the nearest ancestor that has one).
    void setLevel(std::optional<Level> level);
    std::optional<Level> getLevel() const;
    // The level in effect after inheritance.
    Level getEffectiveLevel() const noexcept {
        return static_cast<Level>(effective_.load(std::memory_order_relaxed));
    }

    // True when a record of this level would be published by this logger.
    bool isLoggable(Level level) const noexcept {
        const int effective = effective_.load(std::memory_order_relaxed);
        return effective != static_cast<int>(Level::OFF) && static_cast<int>(level) >= effective;
    }

    // Shared ownership: a handler may sit on several loggers.
    void addHandler(std::shared_ptr<Handler> handler);
    void removeHandler(const std::shared_ptr<Handler>& handler);
    std::vector<std::shared_ptr<Handler>> getHandlers() const;

    // Publishes a record to this logger's handlers and those of its ancestors, if the level passes.
    void log(Level level, std::string_view message, std::exception_ptr thrown = nullptr);

    // The same with a message built only when the level passes.
    template <typename MakeText, typename = std::enable_if_t<std::is_invocable_v<MakeText>>>
    void log(Level level, MakeText&& makeText, std::exception_ptr thrown = nullptr) {
        if (isLoggable(level)) {
            log(level, std::string_view(std::string(makeText())), thrown);
        }
    }

    // One per level; the level test comes first and inline, so a disabled call costs one load.
    template <typename T> void severe(T&& m, std::exception_ptr e = nullptr) {
        at(Level::SEVERE, std::forward<T>(m), e);
    }
    template <typename T> void warning(T&& m, std::exception_ptr e = nullptr) {
        at(Level::WARNING, std::forward<T>(m), e);
    }
    template <typename T> void info(T&& m, std::exception_ptr e = nullptr) {
        at(Level::INFO, std::forward<T>(m), e);
    }
    template <typename T> void config(T&& m, std::exception_ptr e = nullptr) {
        at(Level::CONFIG, std::forward<T>(m), e);
    }
    template <typename T> void fine(T&& m, std::exception_ptr e = nullptr) {
        at(Level::FINE, std::forward<T>(m), e);
    }
    template <typename T> void finer(T&& m, std::exception_ptr e = nullptr) {
        at(Level::FINER, std::forward<T>(m), e);
    }
    template <typename T> void finest(T&& m, std::exception_ptr e = nullptr) {
        at(Level::FINEST, std::forward<T>(m), e);
    }

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

private:
    friend class LoggerRegistry;
    template <typename T> void at(Level level, T&& m, std::exception_ptr& e) {
        if (isLoggable(level)) {
            log(level, std::forward<T>(m), std::move(e));
        }
    }
    explicit Logger(std::string name, Logger* parent);

    std::string name_;
    Logger* parent_;
    // hasLevel_ tells whether level_ holds an own level; effective_ caches the inherited one.
    std::atomic<bool> hasLevel_{false};
    std::atomic<int> level_{static_cast<int>(Level::INFO)};
    std::atomic<int> effective_{static_cast<int>(Level::INFO)};
};

} // namespace pelworth::lib::logging
