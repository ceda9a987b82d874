/*
 * Runs the stored factory and reports a missing factory, a throwing one and a null result alike as
 * PlayerException.
 */
#include "zandrell/game/player/EngineKind.h"

#include <exception>
#include <utility>

#include "zandrell/engines/Engine.h"
#include "zandrell/game/player/PlayerException.h"

namespace pelworth::zandrell::game::player {

EngineKind::EngineKind(std::string name, Factory factory)
    : name_(std::move(name)), factory_(std::move(factory)) {}

std::shared_ptr<engines::Engine> EngineKind::newInstance() const {
    // Without this test the empty std::function would throw std::bad_function_call, reported below
    // as InstantiationException.
    if (!factory_) {
        throw PlayerException("No engine registered as: " + name_);
    }
    std::shared_ptr<engines::Engine> engine;
    try {
        engine = factory_();
    } catch (...) {
        throw PlayerException("InstantiationException", std::current_exception());
    }
    // Tested after the try block, because an exception thrown inside it would be caught and
    // wrapped again.
    if (!engine) {
        throw PlayerException("InstantiationException", std::make_exception_ptr(PlayerException(
                                                            "The factory of " + name_ + " made no engine")));
    }
    return engine;
}

} // namespace pelworth::zandrell::game::player
