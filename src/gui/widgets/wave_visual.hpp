#pragma once

#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class ColorPalette;

/// The oscilloscope: the louder channel of the last output buffer, one column per
/// stretch of samples, joined into a line.
class WaveVisual : public QWidget
{
    Q_OBJECT

public:
    explicit WaveVisual(QWidget* parent = nullptr);
    ~WaveVisual() override;

    /// Kept for painting; no repaint.
    void setColorPalette(std::shared_ptr<ColorPalette> newPalette);
    /// `frames` interleaved stereo frames; keeps the channel with the larger total
    /// amplitude (the left one on a tie) and repaints at once.
    void setStereoSamples(const int16_t* buffer, size_t frames);
    const std::vector<int16_t>& shownSamples() const { return samples; }

    /// The points of the trace for a widget of that size: (x, y) in paint order.
    static std::vector<std::pair<int, int>> tracePoints(const std::vector<int16_t>& samples, int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<ColorPalette> palette;
    std::vector<int16_t> samples;
};
