#pragma once

#include <QImage>
#include <QPoint>
#include <cstdlib>

/// Whether the picture holds the image at its own size somewhere: every opaque pixel of
/// the image, give or take a little rounding. Shows that an icon was really drawn (and
/// not, say, the placeholder of an image that did not load), whatever stands around it.
inline bool showsImage(const QImage& picture, const QImage& image)
{
    const QImage seen = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage wanted = image.convertToFormat(QImage::Format_ARGB32);
    auto close = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 4 && std::abs(qGreen(a) - qGreen(b)) <= 4 &&
               std::abs(qBlue(a) - qBlue(b)) <= 4;
    };
    const QPoint middle(wanted.width() / 2, wanted.height() / 2);
    for (int top = 0; top + wanted.height() <= seen.height(); ++top)
        for (int left = 0; left + wanted.width() <= seen.width(); ++left) {
            if (!close(seen.pixel(left + middle.x(), top + middle.y()), wanted.pixel(middle))) continue;
            bool all = true;
            for (int y = 0; y < wanted.height() && all; ++y)
                for (int x = 0; x < wanted.width() && all; ++x)
                    if (qAlpha(wanted.pixel(x, y)) == 255)
                        all = close(seen.pixel(left + x, top + y), wanted.pixel(x, y));
            if (all) return true;
        }
    return false;
}
