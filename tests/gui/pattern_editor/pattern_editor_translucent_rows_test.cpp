#include "gui/pattern_editor/pattern_editor_fixture.hpp"

namespace
{
using namespace pattern_editor_test;

class PatternEditorTranslucentRows : public PatternEditorFixture
{};

/// Rows in a translucent colour lie over the grid's background however often they are
/// drawn, in full or scrolled in: drawing them again, or moving away and back, gives
/// the same picture.
TEST_F(PatternEditorTranslucentRows, LieOverTheBackgroundHoweverOftenTheyAreDrawn)
{
    palette->patternEditor.defaultStepBackground = QColor(200, 40, 40, 100);
    show();
    panel->redrawRowLayers();
    const QImage first = onScreen();
    panel->redrawRowLayers();
    EXPECT_EQ(onScreen(), first);
    const int scrolledBefore = panel->getScrolledRowDrawCount();
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Down);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Up);
    EXPECT_EQ(panel->getScrolledRowDrawCount() - scrolledBefore, 6);
    EXPECT_EQ(onScreen(), first);
    EXPECT_EQ(onScreen(), grabNow());
}
}  // namespace
