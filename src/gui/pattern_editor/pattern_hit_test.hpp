#pragma once

#include <QPoint>
#include <vector>
#include "gui/pattern_editor/pattern_editor_metrics.hpp"
#include "gui/pattern_editor/pattern_size_cache.hpp"
#include "gui/widgets/pattern_cell.hpp"

/// Which cell of the pattern editor lies under a point of the widget, with the rows as
/// they are painted: the cursor row's top on screen and the row height fix every row.
class PatternHitTest
{
public:
    struct View
    {
        const PatternEditorMetrics* metrics = nullptr;
        const std::vector<int>* extraEffectColumns = nullptr;
        int leftShownIndex = 0;
        int cursorRowScreenTop = 0;
        PatternRow cursor;
    };

    PatternHitTest(const View& newView, const PatternSizeCache& newSizes) : view(newView), sizes(newSizes) {}

    PatternCell cellAt(QPoint point) const;
    /// The order and step of the row under y (-2/-2 on the header, -1/-1 outside the song).
    PatternRow rowAt(int y) const;
    /// Track and column under x (-2/-2 on the row numbers, -1/-1 right of the last track).
    void columnAt(int x, int& track, int& column) const;

private:
    View view;
    const PatternSizeCache& sizes;
};
