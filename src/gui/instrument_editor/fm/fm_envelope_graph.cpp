/*
 * Works out the corners of an envelope curve from the operator's rates and turns them into line
 * segments. The constructor does the whole computation once, each phase starting at the x where
 * the one before ended. The segment functions then only flip and scale the heights. The SSG-EG
 * shapes are fixed corner lists and use none of that state.
 */
#include "gui/instrument_editor/fm/fm_envelope_graph.hpp"

namespace
{
/// Time a phase needs to cover a height, for a rate whose slowest speed is `span` units
/// per 127 of height; the fastest rate (max) takes no time. For RR 15 the time is 0 (a
/// vertical drop), which is why the division is written as a product.
double phaseTime(double height, int rate, int maxRate, double span, double spanDivisor)
{
    // With height 127, rate 1 of 31, span 50 and divisor 30, this is 127 * (30 * 50 / 30) / 127 =
    // 50 units.
    return height * ((maxRate - rate) * span / spanDivisor) / 127.0;
}
}  // namespace

FMEnvelopeGraph::FMEnvelopeGraph(const Rates& rates)
{
    if (rates.ar == 0 || rates.tl == 127) return;  // silent: everything collapses to the bottom-left corner

    // TL lowers the peak: TL 27 gives a peak height of 100.
    hP = 127 - rates.tl;
    xA = (rates.ar == 31) ? 0.0 : phaseTime(hP, rates.ar, 31, 50, 30);
    // Takes the height at the end of the sustain phase. At full level with SR 1 that is 63.5, and
    // 31.75 * 400 / 127 gives 100 units, the same width as a held level.
    auto sustainTime = [&](double h) { return phaseTime(h * 0.5, rates.sr, 31, 400, 30); };
    // SL 0 stays at the peak and SL 15 reaches 0; with a peak of 120, SL 5 gives 80.
    const double slLevel = (1.0 - rates.sl / 15.0) * hP;

    if (rates.dr == 0) {
        hS = hP;
        // Without decay the level never gets down to SL, so the peak is held for 100 units and the
        // sustain phase has no length.
        if (rates.sl != 0) {
            hE = hP;
            xD = xS = xA + 100;
        } else if (rates.sr == 0) {
            hE = hP;
            xD = xA;
            xS = xA + 100;
        } else {
            // With SL 0 the sustain level is the peak itself, so sustain begins at once and is
            // drawn down to half the height.
            hE = hP / 2;
            xD = xA;
            xS = (rates.sr == 31) ? xA : xA + sustainTime(hE);
        }
    } else if (rates.dr == 31) {
        // The fastest decay is a vertical drop at the end of the attack.
        xD = xA;
        if (rates.sl == 15) {
            hS = hE = 0;
            xS = xA;
        } else {
            hS = slLevel;
            if (rates.sr == 0) {
                hE = hS;
                xS = xA + 100;
            } else {
                hE = hS / 2;
                xS = (rates.sr == 31) ? xA : xA + sustainTime(hE);
            }
        }
    } else {
        hS = slLevel;
        xD = xA + phaseTime(hP - hS, rates.dr, 31, 150, 30);
        if (rates.sr == 0) {
            hE = hS;
            // At SL 15 the level is already 0, so no held line is added.
            xS = (rates.sl == 15) ? xD : xD + 100;
        } else {
            hE = hS / 2;
            xS = (rates.sr == 31) ? xD : xD + sustainTime(hE);
        }
    }

    if (rates.rr == 0) {
        // With RR 0 the level never falls, and the line runs level to the right edge at 200.
        xR = 200;
        hR = hE;
    } else {
        hR = 0;
        xR = xS + phaseTime(hE, rates.rr, 15, 50, 14);
    }
}

std::vector<FMEnvelopeGraph::Segment> FMEnvelopeGraph::envelopeSegments(double scale) const
{
    // Height 127 lands on y = 0 and height 0 on 127 * scale, as y grows downwards.
    auto y = [scale](double h) { return (127 - h) * scale; };
    const Point start{0, y(0)}, peak{xA, y(hP)}, decay{xD, y(hS)}, sustain{xS, y(hE)};
    return {{start, peak}, {peak, decay}, {decay, sustain}};
}

FMEnvelopeGraph::Segment FMEnvelopeGraph::releaseSegment(double scale) const
{
    auto y = [scale](double h) { return (127 - h) * scale; };
    return {{xS, y(hE)}, {xR, y(hR)}};
}

std::vector<FMEnvelopeGraph::Segment> FMEnvelopeGraph::ssgegSegments(int type, double top, double bottom)
{
    // Each shape is a polyline through these corners; types 0 and 4 repeat a saw tooth.
    std::vector<Point> corners;
    switch (type) {
    case 0:
        // Each pass adds a vertical rise at 40 * i; the slope down comes from joining it to the
        // next corner. Five teeth of 40 fill the width of 200.
        for (int i = 0; i < 5; ++i) {
            corners.push_back({40.0 * i, bottom});
            corners.push_back({40.0 * i, top});
        }
        corners.push_back({200, bottom});
        break;
    case 1:
        corners = {{0, bottom}, {0, top}, {40, bottom}, {200, bottom}};
        break;
    case 2:
        corners = {{0, bottom}, {0, top}, {40, bottom}, {80, top}, {120, bottom}, {160, top}, {200, bottom}};
        break;
    case 3:
        corners = {{0, bottom}, {0, top}, {40, bottom}, {40, top}, {200, top}};
        break;
    case 4:
        corners.push_back({0, bottom});
        // The mirror of type 0: a slope up to the end of each tooth, then a vertical drop.
        for (int i = 0; i < 5; ++i) {
            corners.push_back({40.0 * i + 40, top});
            corners.push_back({40.0 * i + 40, bottom});
        }
        break;
    case 5:
        corners = {{0, bottom}, {40, top}, {200, top}};
        break;
    case 6:
        corners = {{0, bottom}, {40, top}, {80, bottom}, {120, top}, {160, bottom}, {200, top}};
        break;
    case 7:
        corners = {{0, bottom}, {40, top}, {40, bottom}, {200, bottom}};
        break;
    default:
        break;
    }
    std::vector<Segment> segments;
    // Starting at 1 also covers an unknown type, whose empty corner list gives no segments.
    for (std::size_t i = 1; i < corners.size(); ++i)
        segments.push_back({corners[i - 1], corners[i]});
    return segments;
}
