/*
 * Checks great-circle distances between points given as latitude and longitude in radians, with
 * results in nautical miles. One test compares known distances in both directions, and the other
 * sweeps over latitudes where rounding could push a cosine outside the range of acos.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "lib/util/PelGeoTools.h"

using pelworth::lib::util::PelGeoTools;

namespace {
constexpr double pi = std::numbers::pi;
constexpr double deg = pi / 180.0;
} // namespace

TEST(PelGeoTools, DistancesInNauticalMiles) {
    // A degree of arc counts as 60 miles, so a quarter turn is 90 * 60 = 5400 and half a circle
    // 10800. From 179 to -179 degrees the short way is 2 degrees, hence 120.
    struct Case {
        const char* name;
        double lat1, lon1, lat2, lon2;
        double miles;
        double tolerance;
    };
    const std::vector<Case> cases = {
        {"a quarter turn on the equator", 0, 0, 0, pi / 2, 5400.0, 1e-9},
        {"one degree of longitude on the equator", 0, 0, 0, 1 * deg, 60.0, 1e-9},
        {"one degree of latitude on a meridian", 10 * deg, 20 * deg, 11 * deg, 20 * deg, 60.0, 1e-7},
        {"pole to equator", pi / 2, 0, 0, 1.0, 5400.0, 1e-9},
        {"half a great circle", 0, 0, 0, pi, 10800.0, 1e-9},
        {"across the date line", 0, 179 * deg, 0, -179 * deg, 120.0, 1e-7},
        // Frankfurt to New York (JFK) on the sphere, about 3340 nautical miles (haversine: 3339.78).
        {"a long flight", 50.0333 * deg, 8.5706 * deg, 40.6398 * deg, -73.7789 * deg, 3339.78, 0.01},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(PelGeoTools::distanceTo(c.lat1, c.lon1, c.lat2, c.lon2), c.miles, c.tolerance) << c.name;
        EXPECT_NEAR(PelGeoTools::distanceTo(c.lat2, c.lon2, c.lat1, c.lon1), c.miles, c.tolerance) << c.name;
        // Only the difference of the longitudes matters on a sphere, and flipping its sign changes
        // nothing, so the two results must be exactly equal.
        EXPECT_EQ(PelGeoTools::distanceTo(c.lat1, c.lon2, c.lat2, c.lon1),
                  PelGeoTools::distanceTo(c.lat1, c.lon1, c.lat2, c.lon2))
            << c.name << ": swapping the longitudes";
    }
    EXPECT_DOUBLE_EQ(PelGeoTools::DEG2RAD, pi / 180.0);
}

TEST(PelGeoTools, EqualPointsGiveZeroNeverNaN) {
    EXPECT_EQ(PelGeoTools::distanceTo(0.3, -1.2, 0.3, -1.2), 0.0);
    EXPECT_EQ(PelGeoTools::distanceTo(0, 0, 0, 0), 0.0);

    // The same point written with longitudes a full turn apart: the cosine of the central angle
    // rounds to just above 1 for many latitudes, and just below -1 for the antipodes.
    int pastOne = 0;
    // The steps of a thousandth of a radian run from just above one pole to just below the other,
    // as pi / 2 is about 1.5708.
    for (int i = -1570; i <= 1570; ++i) {
        const double lat = i / 1000.0;
        // This is the cosine of the central angle by the spherical law of cosines. Its true value
        // is 1, and acos of anything greater is NaN, so the sweep counts how often rounding goes
        // past it.
        const double c = std::sin(lat) * std::sin(lat) + std::cos(lat) * std::cos(lat) * std::cos(2 * pi);
        pastOne += c > 1.0;
        const double same = PelGeoTools::distanceTo(lat, 0, lat, 2 * pi);
        ASSERT_FALSE(std::isnan(same)) << lat;
        // Near 1 acos magnifies rounding: an error of about 1e-16 in the cosine becomes about
        // 1.5e-8 radians, or 5e-5 miles, so exact zero cannot be asked for here.
        EXPECT_LT(same, 1e-3) << lat;
        const double antipode = PelGeoTools::distanceTo(lat, 0, -lat, pi);
        ASSERT_FALSE(std::isnan(antipode)) << lat;
        EXPECT_NEAR(antipode, 10800.0, 1e-3) << lat;
    }
    EXPECT_GT(pastOne, 0) << "the sweep no longer reaches the rounding it guards against";
}
