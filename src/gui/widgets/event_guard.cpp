#include "gui/widgets/event_guard.hpp"

EventGuard::EventGuard(bool& flag) : flag_(flag) { flag_ = true; }

EventGuard::~EventGuard() { flag_ = false; }
