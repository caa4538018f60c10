#include "controller/scope_guard.hpp"

#include <utility>

ScopeGuard::ScopeGuard(std::function<void()> newAction) : action(std::move(newAction)) {}

ScopeGuard::ScopeGuard(ScopeGuard&& other) noexcept : action(std::move(other.action)) { other.action = nullptr; }

ScopeGuard::~ScopeGuard()
{
    try {
        runNow();
    } catch (...) {}
}

void ScopeGuard::runNow()
{
    // Emptied first, so an action that throws is not tried a second time.
    std::function<void()> pending = std::move(action);
    action = nullptr;
    if (pending) pending();
}
