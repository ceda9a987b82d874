#include "zandrell/engines/EngineTimer.h"

#include <chrono>
#include <thread>

#include "zandrell/engines/Engine.h"

namespace pelworth::zandrell::engines {

EngineTimer::EngineTimer(std::shared_ptr<Engine> engine, double seconds)
    : engine_(std::move(engine)), seconds_(seconds) {}

int64_t EngineTimer::getSleepMilliseconds() const {
    const double ms = seconds_ * 1000.0;
    return ms > 0 ? static_cast<int64_t>(ms) : 0;
}

void EngineTimer::run() {
    if (!engine_->waitForSearchEnd(std::chrono::milliseconds(getSleepMilliseconds()))) {
        engine_->setRunning(false);
    }
}

std::thread EngineTimer::start() {
    // the thread owns a copy of this timer, and so a reference to the engine
    return std::thread([timer = *this]() mutable { timer.run(); });
}

} // namespace pelworth::zandrell::engines
