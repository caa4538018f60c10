/*
 * Helpers for the sample editor tests that read the status label, fire an action by its object
 * name and turn a sample index and value into a widget position.
 */
#include "sample_editor_fixture.hpp"
#include <QAction>
#include <QLabel>
#include <cmath>

namespace sample_editor_test
{
QString SampleEditorTest::status() const { return child<QLabel>("detailLabel")->text(); }

void SampleEditorTest::trigger(const char* action) const
{
    auto* found = editor->findChild<QAction*>(action);
    ASSERT_NE(found, nullptr) << action;
    found->trigger();
}

QPoint SampleEditorTest::pointAt(int index, int count, int value) const
{
    const QSize size = view()->size();
    const double step = static_cast<double>(size.width()) / (count - 1);
    const int h2 = size.height() / 2;
    // The last index lands on the width itself and needs the clamp: 5 samples on 400 columns put
    // index 4 at 400, which becomes 399.
    const int x = std::min(static_cast<int>(std::lround(index * step)), size.width() - 1);
    const int y = h2 - static_cast<int>(std::lround(static_cast<double>(value) * h2 / 32767.0));
    // QTest takes the point (0, 0) for "the centre of the widget".
    return x == 0 && y == 0 ? QPoint(0, 1) : QPoint(x, y);
}
}  // namespace sample_editor_test
