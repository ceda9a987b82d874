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
    std::this_thread::sleep_for(std::chrono::milliseconds(getSleepMilliseconds()));
    engine_->setRunning(false);
}

void EngineTimer::start() {
    // The thread owns a copy of this timer (and so a reference to the engine); it outlives the
    // timer object and ends by itself after its one wake-up.
    std::thread([timer = *this]() mutable { timer.run(); }).detach();
}

} // namespace pelworth::zandrell::engines
