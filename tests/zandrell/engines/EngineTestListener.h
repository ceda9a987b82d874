#pragma once
// A listener for the engine tests: keeps every result it is given, with the thread it came on.

#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "zandrell/engines/EngineListener.h"
#include "zandrell/engines/EngineResult.h"

namespace pelworth::tests::engines {

class RecordingListener : public zandrell::engines::EngineListener {
public:
    void engineFinished(std::shared_ptr<const zandrell::engines::EngineResult> result) override {
        std::lock_guard lock(mutex_);
        finals_.push_back(result);
        finishedThread_ = std::this_thread::get_id();
    }
    void depthFinished(std::shared_ptr<const zandrell::engines::EngineResult> result) override {
        std::lock_guard lock(mutex_);
        depths_.push_back(result);
    }
    std::vector<std::shared_ptr<const zandrell::engines::EngineResult>> depths() const {
        std::lock_guard lock(mutex_);
        return depths_;
    }
    std::vector<std::shared_ptr<const zandrell::engines::EngineResult>> finals() const {
        std::lock_guard lock(mutex_);
        return finals_;
    }
    std::thread::id finishedThread() const {
        std::lock_guard lock(mutex_);
        return finishedThread_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<const zandrell::engines::EngineResult>> depths_;
    std::vector<std::shared_ptr<const zandrell::engines::EngineResult>> finals_;
    std::thread::id finishedThread_;
};

// A number from the statistics text: the one after "label: ".
inline long long statNumber(const std::string& stats, const std::string& label) {
    std::smatch match;
    const std::regex pattern(label + ": (-?[0-9]+)");
    if (!std::regex_search(stats, match, pattern)) {
        return -1;
    }
    return std::stoll(match[1]);
}

// "e2e4", and the promotion piece code after it.
inline std::string moveName(const zandrell::game::move::MoveInput& m) {
    return m.getFrom() + m.getTo() + (m.getPromotion() != 0 ? std::to_string(m.getPromotion()) : "");
}

} // namespace pelworth::tests::engines
