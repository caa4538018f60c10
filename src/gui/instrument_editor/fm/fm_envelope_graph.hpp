#pragma once

#include <vector>

/// The shape of an FM operator's envelope in a space 200 units across and 127 down
/// (heights count up from 0 = silence to 127 = full level). A plain computation so that
/// the drawing widget only scales and paints it.
class FMEnvelopeGraph
{
public:
    struct Rates
    {
        int ar = 0, dr = 0, sr = 0, rr = 0, sl = 0, tl = 0;
    };
    struct Point
    {
        double x = 0, y = 0;
        bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    };
    struct Segment
    {
        Point from, to;
    };

    explicit FMEnvelopeGraph(const Rates& rates);

    /// Phase ends: attack, decay, sustain and release.
    double attackEnd() const { return xA; }
    double decayEnd() const { return xD; }
    double sustainEnd() const { return xS; }
    double releaseEnd() const { return xR; }
    /// Heights: peak, sustain level, end of the sustain phase, end of the release.
    double peakHeight() const { return hP; }
    double sustainHeight() const { return hS; }
    double sustainEndHeight() const { return hE; }
    double releaseEndHeight() const { return hR; }

    /// The envelope from key-on to the end of the sustain phase (three segments) and the
    /// release (one segment), with heights scaled into y = (127 - h) * scale, so that the
    /// graph fits above an SSG-EG band when scale < 1.
    std::vector<Segment> envelopeSegments(double scale) const;
    Segment releaseSegment(double scale) const;

    /// The SSG-EG shape of a type 0 to 7 between the top line and the bottom line.
    static std::vector<Segment> ssgegSegments(int type, double top, double bottom);

private:
    double xA = 0, xD = 0, xS = 0, xR = 0;
    double hP = 0, hS = 0, hE = 0, hR = 0;
};
