/*
 * Keeps the process-wide tree of named loggers and passes records up through it. Level and handler
 * changes go through one registry and its mutex, and each level change recomputes the cached
 * effective level of every logger, so the level test before a record is built needs no lock. For a
 * record that passes, the handlers of the logger and its ancestors are copied under the mutex, and
 * publishing starts after it is released.
 */
#include "lib/logging/Logger.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace pelworth::lib::logging {

// Owns every logger of the process; guards the tree, the own levels and the handler lists.
class LoggerRegistry {
public:
    static LoggerRegistry& instance() {
        static LoggerRegistry* registry = new LoggerRegistry(); // never destroyed: loggers outlive statics
        return *registry;
    }

    Logger& get(std::string_view name) {
        std::lock_guard lock(mutex_);
        return getLocked(std::string(name));
    }

    // Recomputes every effective level; called with the mutex held.
    void updateEffectiveLevels() {
        // Climbs from each logger to the nearest own level: with FINE on "a" and none below,
        // "a.b.c" gets FINE. The walk reads own levels, not cached ones, so the map's order does
        // not matter.
        for (auto& [name, logger] : loggers_) {
            const Logger* l = logger.get();
            while (l != nullptr && !l->hasLevel_.load(std::memory_order_relaxed)) {
                l = l->parent_;
            }
            // No own level is found only when the root's was removed too; INFO then applies.
            const int level =
                l != nullptr ? l->level_.load(std::memory_order_relaxed) : static_cast<int>(Level::INFO);
            logger->effective_.store(level, std::memory_order_relaxed);
        }
    }

    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<Logger>> loggers_;
    std::map<const Logger*, std::vector<std::shared_ptr<Handler>>> handlers_;

private:
    // The root must exist before any lookup: it is where the recursion in getLocked ends.
    LoggerRegistry() {
        auto root = std::unique_ptr<Logger>(new Logger("", nullptr));
        root->hasLevel_ = true;
        loggers_.emplace("", std::move(root));
    }

    // Needs the mutex held. It recurses into itself rather than get(), which would lock the
    // non-recursive mutex twice.
    Logger& getLocked(const std::string& name) {
        auto found = loggers_.find(name);
        if (found != loggers_.end()) {
            return *found->second;
        }
        // Intermediate loggers are created too; without a level or handlers they change nothing.
        const auto dot = name.rfind('.');
        // For "a.b.c" this finds or creates "a.b", which in turn does the same for "a" and then
        // stops at the root.
        Logger& parent = dot == std::string::npos ? *loggers_.at("") : getLocked(name.substr(0, dot));
        auto logger = std::unique_ptr<Logger>(new Logger(name, &parent));
        // A new logger has no own level, so the parent's cached level is already right and no full
        // recompute is needed.
        logger->effective_.store(parent.effective_.load(std::memory_order_relaxed),
                                 std::memory_order_relaxed);
        Logger& result = *logger;
        loggers_.emplace(name, std::move(logger));
        return result;
    }
};

Logger::Logger(std::string name, Logger* parent) : name_(std::move(name)), parent_(parent) {}

Logger& Logger::getLogger(std::string_view name) {
    return LoggerRegistry::instance().get(name);
}

Logger& Logger::getRootLogger() {
    return LoggerRegistry::instance().get("");
}

void Logger::resetAll() {
    auto& registry = LoggerRegistry::instance();
    std::vector<std::shared_ptr<Handler>> released;
    {
        std::lock_guard lock(registry.mutex_);
        for (auto& [name, logger] : registry.loggers_) {
            // True for the root alone, the one logger with an empty name.
            logger->hasLevel_.store(name.empty(), std::memory_order_relaxed);
            logger->level_.store(static_cast<int>(Level::INFO), std::memory_order_relaxed);
        }
        for (auto& [logger, list] : registry.handlers_) {
            released.insert(released.end(), list.begin(), list.end());
        }
        registry.handlers_.clear();
        registry.updateEffectiveLevels();
    }
    // Closing waits until the mutex is free, so a handler that logs while closing cannot deadlock
    // on it. A handler that sat on two loggers is listed, and closed, twice.
    for (auto& handler : released) {
        handler->close();
    }
}

void Logger::setLevel(std::optional<Level> level) {
    auto& registry = LoggerRegistry::instance();
    std::lock_guard lock(registry.mutex_);
    hasLevel_.store(level.has_value(), std::memory_order_relaxed);
    if (level) {
        level_.store(static_cast<int>(*level), std::memory_order_relaxed);
    }
    registry.updateEffectiveLevels();
}

std::optional<Level> Logger::getLevel() const {
    auto& registry = LoggerRegistry::instance();
    std::lock_guard lock(registry.mutex_);
    if (!hasLevel_.load(std::memory_order_relaxed)) {
        return std::nullopt;
    }
    return static_cast<Level>(level_.load(std::memory_order_relaxed));
}

void Logger::addHandler(std::shared_ptr<Handler> handler) {
    if (!handler) {
        return;
    }
    auto& registry = LoggerRegistry::instance();
    std::lock_guard lock(registry.mutex_);
    // Duplicates are kept: a handler added twice receives each record twice.
    registry.handlers_[this].push_back(std::move(handler));
}

void Logger::removeHandler(const std::shared_ptr<Handler>& handler) {
    auto& registry = LoggerRegistry::instance();
    std::lock_guard lock(registry.mutex_);
    auto found = registry.handlers_.find(this);
    if (found != registry.handlers_.end()) {
        auto& list = found->second;
        // Drops every entry for this handler, but does not close it.
        list.erase(std::remove(list.begin(), list.end(), handler), list.end());
    }
}

std::vector<std::shared_ptr<Handler>> Logger::getHandlers() const {
    auto& registry = LoggerRegistry::instance();
    std::lock_guard lock(registry.mutex_);
    auto found = registry.handlers_.find(this);
    return found == registry.handlers_.end() ? std::vector<std::shared_ptr<Handler>>{} : found->second;
}

void Logger::log(Level level, std::string_view message, std::exception_ptr thrown) {
    if (!isLoggable(level)) {
        return;
    }
    LogRecord record{level, name_, std::string(message), std::move(thrown), std::chrono::system_clock::now()};
    std::vector<std::shared_ptr<Handler>> targets;
    {
        auto& registry = LoggerRegistry::instance();
        std::lock_guard lock(registry.mutex_);
        // The levels of ancestors are not tested: a FINE record that passed at "a.b" also goes to
        // the root's handlers when the root is at INFO.
        for (const Logger* l = this; l != nullptr; l = l->parent_) {
            auto found = registry.handlers_.find(l);
            if (found != registry.handlers_.end()) {
                targets.insert(targets.end(), found->second.begin(), found->second.end());
            }
        }
    }
    // The copied pointers keep each handler alive here even if another thread removes it
    // meanwhile.
    for (auto& handler : targets) {
        if (handler->isLoggable(level)) {
            handler->publish(record);
        }
    }
}

} // namespace pelworth::lib::logging
