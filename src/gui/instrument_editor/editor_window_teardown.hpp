#pragma once

class QWidget;

/// Called first in an editor window's destructor. Destroying the widgets hides them, and
/// a number box still being typed in then commits its number; by that time the window's
/// own members are gone and the form manager and the main window may be going away too.
/// So the window stops announcing anything, and its children's signals no longer reach
/// it (the children themselves still store what they commit).
void detachForTeardown(QWidget& window);
