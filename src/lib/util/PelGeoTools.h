#pragma once
// Great-circle distance between two points on the earth, in nautical miles (one minute of arc of a
// great circle is one nautical mile). Static functions only; safe from any thread.

namespace pelworth::lib::util {

class PelGeoTools {
public:
    // Degrees to radians: pi / 180 in double precision.
    static constexpr double DEG2RAD = 3.14159265358979323846 / 180.0;

    // The distance between (lat1, lon1) and (lat2, lon2), all in radians, in nautical miles.
    // Exactly 0.0 for equal coordinates; never not-a-number for finite arguments (rounding that
    // pushes the cosine of the central angle past 1 or -1 is clamped). Symmetric in the two points.
    static double distanceTo(double lat1, double lon1, double lat2, double lon2);

    PelGeoTools() = delete;
};

} // namespace pelworth::lib::util
