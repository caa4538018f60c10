#pragma once

// A real pattern editor frame over a real controller on our emulation core, shown on
// the offscreen platform and driven as a person would. Every colour of the palette is
// distinct so that probes tell what was painted where.

#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QUndoStack>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include "controller/controller_test_support.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"
#include "gui/pattern_editor/pattern_editor_panel.hpp"
#include "gui/support/gui_test_support.hpp"
#include "settings/color_palette.hpp"
#include "settings/configuration.hpp"

namespace pattern_editor_test
{
/// Opaque, well apart colours; the mask and the focus shade stay translucent.
inline std::shared_ptr<ColorPalette> testPalette()
{
    auto palette = std::make_shared<ColorPalette>();
    ColorPalette::PatternEditorColors& c = palette->patternEditor;
    c.defaultStepText = QColor(200, 200, 200);
    c.defaultStepBackground = QColor(0, 0, 64);
    c.highlightedStep1Background = QColor(0, 64, 0);
    c.highlightedStep2Background = QColor(64, 0, 0);
    c.currentStepText = QColor(255, 255, 255);
    c.currentStepBackground = QColor(96, 0, 96);
    c.currentEditingStepBackground = QColor(160, 32, 0);
    c.currentCellBackground = QColor(0, 160, 160);
    c.currentPlayingStepBackground = QColor(0, 96, 192);
    c.selectionBackground = QColor(192, 192, 0);
    c.hoveredCellBackground = QColor(128, 128, 128);
    c.defaultStepNumber = QColor(255, 128, 0);
    c.highlightedStep1Number = QColor(255, 0, 128);
    c.highlightedStep2Number = QColor(128, 0, 255);
    c.noteText = QColor(0, 255, 0);
    c.instrumentText = QColor(0, 128, 255);
    c.volumeText = QColor(255, 255, 0);
    c.effectText = QColor(0, 255, 255);
    c.errorText = QColor(255, 0, 0);
    c.headerText = QColor(250, 250, 250);
    c.headerBackground = QColor(48, 48, 48);
    c.mask = QColor(0, 0, 0, 128);
    c.border = QColor(20, 20, 20);
    c.headerBorder = QColor(10, 10, 10);
    c.mute = QColor(255, 0, 255);
    c.unmute = QColor(0, 200, 0);
    c.background = QColor(8, 8, 8);
    c.marker = QColor(255, 255, 255);
    c.unfocusedShadow = QColor(255, 255, 255, 64);
    return palette;
}

/// `over` drawn on an opaque `under`, as the painter composes it.
inline QColor blend(const QColor& under, const QColor& over)
{
    const double a = over.alphaF();
    const auto mix = [a](int u, int o) { return static_cast<int>(o * a + u * (1 - a) + 0.5); };
    return QColor(mix(under.red(), over.red()), mix(under.green(), over.green()), mix(under.blue(), over.blue()));
}

inline bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

/// Pixels of the image inside the widget rectangle (scaled by the ratio) near a colour.
inline int countColour(const QImage& image, const QRect& rect, const QColor& colour, qreal ratio = 1,
                       int tolerance = 12)
{
    int count = 0;
    const QRect device(qRound(rect.x() * ratio), qRound(rect.y() * ratio), qRound(rect.width() * ratio),
                       qRound(rect.height() * ratio));
    for (int y = device.top(); y <= device.bottom(); ++y)
        for (int x = device.left(); x <= device.right(); ++x)
            if (image.rect().contains(x, y) && near(image.pixelColor(x, y), colour, tolerance)) ++count;
    return count;
}

/// Pixels of the rectangle (widget units, scaled by the ratio) drawn in the pen over
/// its ground, anti-aliased or not: the ground is the rectangle's most common colour, and
/// a pixel counts when it is the pen laid over that ground at half cover or more. Unlike
/// an exact match it finds the strokes of any font and hinting, thin ones too, and still
/// tells two pens apart.
inline int countPen(const QImage& image, const QRect& rect, const QColor& pen, qreal ratio = 1)
{
    const QRect device = QRect(qRound(rect.x() * ratio), qRound(rect.y() * ratio), qRound(rect.width() * ratio),
                               qRound(rect.height() * ratio)) &
                         image.rect();
    std::map<QRgb, int> histogram;
    for (int y = device.top(); y <= device.bottom(); ++y)
        for (int x = device.left(); x <= device.right(); ++x)
            ++histogram[image.pixel(x, y)];
    if (histogram.empty()) return 0;
    const QColor ground(std::max_element(histogram.begin(), histogram.end(), [](auto& a, auto& b) {
                            return a.second < b.second;
                        })->first);
    const int towardsPen[3] = {pen.red() - ground.red(), pen.green() - ground.green(), pen.blue() - ground.blue()};
    const double span = towardsPen[0] * towardsPen[0] + towardsPen[1] * towardsPen[1] + towardsPen[2] * towardsPen[2];
    if (span == 0) return 0;  // a pen of the ground's colour leaves no trace
    int count = 0;
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int offGround[3] = {c.red() - ground.red(), c.green() - ground.green(), c.blue() - ground.blue()};
            // The cover that best explains the pixel, then whether the pen at that cover does.
            const double cover =
                (offGround[0] * towardsPen[0] + offGround[1] * towardsPen[1] + offGround[2] * towardsPen[2]) / span;
            if (cover < 0.5) continue;
            bool fits = true;
            for (int k = 0; k < 3; ++k)
                fits = fits && std::abs(offGround[k] - cover * towardsPen[k]) <= 4;
            if (fits) ++count;
        }
    }
    return count;
}

class PatternEditorFixture : public ::testing::Test
{
protected:
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    std::shared_ptr<HalvorQuintet> core;
    std::shared_ptr<ColorPalette> palette = testPalette();
    std::shared_ptr<QUndoStack> undoStack = std::make_shared<QUndoStack>();
    std::unique_ptr<PatternEditor> editor;
    PatternEditorPanel* panel = nullptr;
    const ColorPalette::PatternEditorColors& colors = palette->patternEditor;

    void SetUp() override { core = controller_test::makeQuietController(config); }

    void TearDown() override
    {
        if (core && core->isPlaySong()) core->stopPlayback();
        editor.reset();
    }

    Module& module() { return HalvorQuintetTestAccess::module(*core); }
    Song& song() { return module().getSong(core->getCurrentSongNumber()); }
    Step& step(int track, int order, int index)
    {
        return song().getTrack(track).getPatternFromOrder(order).getStep(index);
    }
    /// Orders 0 .. count-1, each with patterns of the default size.
    void makeOrders(int count)
    {
        while (static_cast<int>(core->getOrderSize(0)) < count)
            core->insertNewOrder(0, static_cast<int>(core->getOrderSize(0)) - 1);
    }
    /// A pattern-break effect on the last step shortens that order's pattern.
    void shortenOrder(int order, int size, int track = 0)
    {
        step(track, order, size - 1).setEffectId(0, "0D");
        step(track, order, size - 1).setEffectValue(0, 0);
    }

    /// Appends an FM3ch expanded song and makes it current.
    void selectExpandedSong()
    {
        core->addSong(SongType::FM3CH_EXPANDED, "expanded");
        core->setCurrentSongNumber(static_cast<int>(core->getSongCount()) - 1);
    }

    /// Builds the frame at the size, shows it with the focus on the panel and loads the song.
    void show(QSize size = {900, 420})
    {
        editor = std::make_unique<PatternEditor>();
        editor->setContext({core, config, palette});
        editor->setCommandStack(undoStack);
        editor->setHorizontalScrollMode(config->getMoveCursorByHScroll(), false);
        editor->resize(size);
        panel = editor->getPanel();
        editor->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        load();
        panel->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }

    /// Loads the current song with every track shown, as the window does.
    void load()
    {
        editor->onSongLoaded();
        std::vector<int> tracks;
        for (const TrackDescriptor& track : core->getSongLayout(core->getCurrentSongNumber()).tracks)
            tracks.push_back(track.number);
        editor->setVisibleTracks(tracks);
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(panel, static_cast<Qt::Key>(key), modifiers);
    }

    PatternCell cursor() const { return panel->getCursorCell(); }
    /// The cursor as the controller keeps it: track number, order, step.
    std::tuple<int, int, int> controllerCursor() const
    {
        return {core->getCurrentTrackDescriptor().number, core->getCurrentOrderNumber(), core->getCurrentStepNumber()};
    }
    void placeCursor(int order, int step)
    {
        core->setCurrentOrderNumber(order);
        core->setCurrentStepNumber(step);
        editor->jumpToCurrentPosition(false);
    }

    QImage grab(const QString& name)
    {
        return QImage(gui_test::saveGrab(*panel, name)).convertToFormat(QImage::Format_RGB32);
    }
    QImage grabNow() { return panel->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage onScreen() const { return gui_test::onScreen(*panel); }
    qreal ratio() const { return panel->devicePixelRatioF(); }
    QColor pixel(const QImage& image, QPoint point) const
    {
        return image.pixelColor(qRound(point.x() * ratio()), qRound(point.y() * ratio()));
    }
    /// A point inside a cell off its text: one pixel in from the top-left corner.
    QPoint cellCorner(int visIdx, int column, int rowsFromCursor) const
    {
        return panel->cellRect(visIdx, column, rowsFromCursor).topLeft() + QPoint(1, 0);
    }
};
}  // namespace pattern_editor_test
