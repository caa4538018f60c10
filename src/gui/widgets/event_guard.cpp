/*
 * Holds the flag by reference, so the flag must outlive the guard.
 */
#include "gui/widgets/event_guard.hpp"

EventGuard::EventGuard(bool& newFlag) : flag(newFlag) { flag = true; }

EventGuard::~EventGuard() { flag = false; }
