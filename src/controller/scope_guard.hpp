#pragma once

#include <functional>

/// Runs an action when its scope is left, however it is left (return, exception),
/// for state that an operation changes for its own duration and must put back.
///
/// The action runs at most once: `runNow` runs it early (its exceptions then reach
/// the caller) and the destructor does nothing more. Run from the destructor, an
/// exception of the action is swallowed: the error that unwound the scope is the one
/// the caller has to see.
class ScopeGuard
{
public:
    explicit ScopeGuard(std::function<void()> newAction);
    ScopeGuard(ScopeGuard&& other) noexcept;
    ~ScopeGuard();
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ScopeGuard& operator=(ScopeGuard&&) = delete;

    void runNow();

private:
    std::function<void()> action;
};
