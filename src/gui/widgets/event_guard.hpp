#pragma once

/// Raises a widget's "updating" flag for one scope, so that its own change handlers do
/// not feed an update from another widget back. Lowers it on leaving (to false, not to
/// an earlier value).
class EventGuard
{
public:
    explicit EventGuard(bool& newFlag);
    ~EventGuard();
    EventGuard(const EventGuard&) = delete;
    EventGuard& operator=(const EventGuard&) = delete;

private:
    bool& flag;
};
