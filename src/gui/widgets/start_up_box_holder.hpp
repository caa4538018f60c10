#pragma once

#include <functional>

/// A window that keeps boxes back while it starts up: a box raised while the window is
/// built would stand behind it. The file error box asks its parent through this.
class StartUpBoxHolder
{
public:
    virtual ~StartUpBoxHolder() = default;

    /// Keeps `show` for later while the window is starting up; false: show the box now.
    virtual bool holdStartUpBox(const std::function<void()>& show) = 0;

protected:
    StartUpBoxHolder() = default;
    StartUpBoxHolder(const StartUpBoxHolder&) = default;
    StartUpBoxHolder& operator=(const StartUpBoxHolder&) = default;
};
