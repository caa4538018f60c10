#include "gui/instrument_editor/fm/fm_envelope_graph.hpp"

namespace
{
/// Time a phase needs to cover a height, for a rate whose slowest speed is `span` units
/// per 127 of height; the fastest rate (max) takes no time. For RR 15 the time is 0 (a
/// vertical drop), which is why the division is written as a product.
double phaseTime(double height, int rate, int maxRate, double span, double spanDivisor)
{
    return height * ((maxRate - rate) * span / spanDivisor) / 127.0;
}
}  // namespace

FMEnvelopeGraph::FMEnvelopeGraph(const Rates& r)
{
    if (r.ar == 0 || r.tl == 127) return;  // silent: everything collapses to the bottom-left corner

    hP_ = 127 - r.tl;
    xA_ = (r.ar == 31) ? 0.0 : phaseTime(hP_, r.ar, 31, 50, 30);
    auto sustainTime = [&](double h) { return phaseTime(h * 0.5, r.sr, 31, 400, 30); };
    const double slLevel = (1.0 - r.sl / 15.0) * hP_;

    if (r.dr == 0) {
        hS_ = hP_;
        if (r.sl != 0) {
            hE_ = hP_;
            xD_ = xS_ = xA_ + 100;
        } else if (r.sr == 0) {
            hE_ = hP_;
            xD_ = xA_;
            xS_ = xA_ + 100;
        } else {
            hE_ = hP_ / 2;
            xD_ = xA_;
            xS_ = (r.sr == 31) ? xA_ : xA_ + sustainTime(hE_);
        }
    } else if (r.dr == 31) {
        xD_ = xA_;
        if (r.sl == 15) {
            hS_ = hE_ = 0;
            xS_ = xA_;
        } else {
            hS_ = slLevel;
            if (r.sr == 0) {
                hE_ = hS_;
                xS_ = xA_ + 100;
            } else {
                hE_ = hS_ / 2;
                xS_ = (r.sr == 31) ? xA_ : xA_ + sustainTime(hE_);
            }
        }
    } else {
        hS_ = slLevel;
        xD_ = xA_ + phaseTime(hP_ - hS_, r.dr, 31, 150, 30);
        if (r.sr == 0) {
            hE_ = hS_;
            xS_ = (r.sl == 15) ? xD_ : xD_ + 100;
        } else {
            hE_ = hS_ / 2;
            xS_ = (r.sr == 31) ? xD_ : xD_ + sustainTime(hE_);
        }
    }

    if (r.rr == 0) {
        xR_ = 200;
        hR_ = hE_;
    } else {
        hR_ = 0;
        xR_ = xS_ + phaseTime(hE_, r.rr, 15, 50, 14);
    }
}

std::vector<FMEnvelopeGraph::Segment> FMEnvelopeGraph::envelopeSegments(double scale) const
{
    auto y = [scale](double h) { return (127 - h) * scale; };
    const Point start{0, y(0)}, peak{xA_, y(hP_)}, decay{xD_, y(hS_)}, sustain{xS_, y(hE_)};
    return {{start, peak}, {peak, decay}, {decay, sustain}};
}

FMEnvelopeGraph::Segment FMEnvelopeGraph::releaseSegment(double scale) const
{
    auto y = [scale](double h) { return (127 - h) * scale; };
    return {{xS_, y(hE_)}, {xR_, y(hR_)}};
}

std::vector<FMEnvelopeGraph::Segment> FMEnvelopeGraph::ssgegSegments(int type, double t, double b)
{
    // Each shape is a polyline through these corners; types 0 and 4 repeat a saw tooth.
    std::vector<Point> corners;
    switch (type) {
    case 0:
        for (int i = 0; i < 5; ++i) {
            corners.push_back({40.0 * i, b});
            corners.push_back({40.0 * i, t});
        }
        corners.push_back({200, b});
        break;
    case 1:
        corners = {{0, b}, {0, t}, {40, b}, {200, b}};
        break;
    case 2:
        corners = {{0, b}, {0, t}, {40, b}, {80, t}, {120, b}, {160, t}, {200, b}};
        break;
    case 3:
        corners = {{0, b}, {0, t}, {40, b}, {40, t}, {200, t}};
        break;
    case 4:
        corners.push_back({0, b});
        for (int i = 0; i < 5; ++i) {
            corners.push_back({40.0 * i + 40, t});
            corners.push_back({40.0 * i + 40, b});
        }
        break;
    case 5:
        corners = {{0, b}, {40, t}, {200, t}};
        break;
    case 6:
        corners = {{0, b}, {40, t}, {80, b}, {120, t}, {160, b}, {200, t}};
        break;
    case 7:
        corners = {{0, b}, {40, t}, {40, b}, {200, b}};
        break;
    default:
        break;
    }
    std::vector<Segment> segments;
    for (std::size_t i = 1; i < corners.size(); ++i)
        segments.push_back({corners[i - 1], corners[i]});
    return segments;
}
