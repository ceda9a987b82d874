#include "lib/util/PelGeoTools.h"

#include <algorithm>
#include <cmath>

namespace pelworth::lib::util {

double PelGeoTools::distanceTo(double lat1, double lon1, double lat2, double lon2) {
    if (lat1 == lat2 && lon2 == lon1) {
        return 0.0;
    }
    // Spherical law of cosines; the clamp keeps acos in its domain for nearly equal or antipodal points.
    double c = std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(lon2 - lon1);
    c = std::clamp(c, -1.0, 1.0);
    return std::acos(c) / DEG2RAD * 60.0;
}

} // namespace pelworth::lib::util
