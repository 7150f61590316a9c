#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The Moon from a second, independent ephemeris (PyEphem, Debian's
python3-ephem) at random places and times, as a table the Moon tests set
the program's own ephemeris against.

Each line: latitude and longitude (degrees, north and east positive), the
moment as a Julian day (UTC), then as the station sees the Moon there: the
distance to its centre (km), its declination (degrees), its hour angle
(degrees east of the meridian, the Doppler screen's sign), its altitude
(degrees, no refraction), the days since the last apogee and the range rate
(m/s, positive while the Moon recedes); last the geocentric range rate (m/s),
the Moon's own motion towards or away from the Earth's centre.

Usage: moon_reference.py [COUNT [SEED [FIRST_YEAR LAST_YEAR]]]
       (default 160 lines, seed 16, 1990 to 2040)
"""

import math
import random
import sys

import ephem

# ephem counts days from 1899-12-31 12:00, the Julian day 2415020.0.
EPHEM_EPOCH_JD = 2415020.0
KM_PER_AU = ephem.meters_per_au / 1000.0

# The library keeps distances in single precision: 0.0026 AU to 7 digits,
# steps of some 20 m. Rates and extremes are therefore read from curves
# fitted over many samples, never from a difference of two.
RATE_HALF_WINDOW_DAYS = 20.0 / 1440.0
RATE_SAMPLES = 121
APOGEE_HALF_WINDOW_DAYS = 1.0
APOGEE_SAMPLES = 97
SCAN_STEP_DAYS = 0.25
SCAN_DAYS = 35.0


def observer(lat, lon, jd):
    o = ephem.Observer()
    o.lat = math.radians(lat)
    o.lon = math.radians(lon)
    o.elevation = 0.0
    o.pressure = 0.0  # no refraction: the geometric direction
    o.date = ephem.Date(jd - EPHEM_EPOCH_JD)
    o.epoch = o.date  # coordinates of date, as the sidereal time is
    return o


def topocentric_km(lat, lon, jd):
    # For a body computed at an observer the library's earth_distance is the
    # distance from that observer.
    return ephem.Moon(observer(lat, lon, jd)).earth_distance * KM_PER_AU


def geocentric_km(jd):
    return ephem.Moon(ephem.Date(jd - EPHEM_EPOCH_JD)).earth_distance * KM_PER_AU


def solve(matrix, vector):
    """Gaussian elimination with partial pivoting, small dense systems."""
    n = len(vector)
    a = [row[:] + [vector[i]] for i, row in enumerate(matrix)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(a[r][c]))
        a[c], a[p] = a[p], a[c]
        for r in range(c + 1, n):
            f = a[r][c] / a[c][c]
            for k in range(c, n + 1):
                a[r][k] -= f * a[c][k]
    x = [0.0] * n
    for r in range(n - 1, -1, -1):
        x[r] = (a[r][n] - sum(a[r][k] * x[k] for k in range(r + 1, n))) / a[r][r]
    return x


def fit_polynomial(function, centre, half_window, samples, degree):
    """Least-squares coefficients c0..c_degree in (t - centre) / half_window."""
    ts = [-1.0 + 2.0 * i / (samples - 1) for i in range(samples)]
    ys = [function(centre + t * half_window) for t in ts]
    y0 = ys[samples // 2]
    normal = [[sum(t ** (i + j) for t in ts) for j in range(degree + 1)] for i in range(degree + 1)]
    right = [sum((y - y0) * t ** i for t, y in zip(ts, ys)) for i in range(degree + 1)]
    c = solve(normal, right)
    c[0] += y0
    return c


def range_rate_m_s(lat, lon, jd):
    # A cubic: the slope at the centre is then free of the even terms.
    c = fit_polynomial(lambda t: topocentric_km(lat, lon, t), jd, RATE_HALF_WINDOW_DAYS, RATE_SAMPLES, 3)
    return c[1] / RATE_HALF_WINDOW_DAYS * 1000.0 / 86400.0


def geocentric_rate_m_s(jd):
    c = fit_polynomial(geocentric_km, jd, RATE_HALF_WINDOW_DAYS, RATE_SAMPLES, 3)
    return c[1] / RATE_HALF_WINDOW_DAYS * 1000.0 / 86400.0


def last_apogee(jd):
    """The latest maximum of the geocentric distance at or before jd."""
    t = jd + SCAN_STEP_DAYS
    newer = geocentric_km(t)
    t -= SCAN_STEP_DAYS
    current = geocentric_km(t)
    while t > jd - SCAN_DAYS:
        older = geocentric_km(t - SCAN_STEP_DAYS)
        if current > newer and current >= older:
            c = fit_polynomial(geocentric_km, t, APOGEE_HALF_WINDOW_DAYS, APOGEE_SAMPLES, 4)
            # Newton's method on the derivative of the quartic, from the
            # sample in the middle.
            x = 0.0
            for _ in range(20):
                d1 = c[1] + 2 * c[2] * x + 3 * c[3] * x * x + 4 * c[4] * x ** 3
                d2 = 2 * c[2] + 6 * c[3] * x + 12 * c[4] * x * x
                x -= d1 / d2
            apogee = t + x * APOGEE_HALF_WINDOW_DAYS
            if apogee <= jd:
                return apogee
        newer, current = current, older
        t -= SCAN_STEP_DAYS
    raise RuntimeError("no apogee within %g days before %f" % (SCAN_DAYS, jd))


def signed_degrees(radians):
    return math.degrees(math.atan2(math.sin(radians), math.cos(radians)))


def reference_line(lat, lon, jd):
    o = observer(lat, lon, jd)
    moon = ephem.Moon(o)
    west_hour_angle = float(o.sidereal_time()) - float(moon.ra)
    return "%.6f %.6f %.8f %.4f %.6f %.6f %.6f %.6f %.5f %.5f" % (
        lat, lon, jd, moon.earth_distance * KM_PER_AU, math.degrees(moon.dec),
        -signed_degrees(west_hour_angle), math.degrees(moon.alt), jd - last_apogee(jd),
        range_rate_m_s(lat, lon, jd), geocentric_rate_m_s(jd))


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 160
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 16)
    first_year = int(sys.argv[3]) if len(sys.argv) > 3 else 1990
    last_year = int(sys.argv[4]) if len(sys.argv) > 4 else 2040
    first = float(ephem.Date("%d/1/1" % first_year)) + EPHEM_EPOCH_JD
    last = float(ephem.Date("%d/1/1" % last_year)) + EPHEM_EPOCH_JD
    print("# lat lon jd_utc distance_km declination hour_angle_east altitude days_since_apogee range_rate_m_s"
          " geocentric_rate_m_s")
    for _ in range(count):
        # Uniform over the sphere, short of the poles.
        lat = math.degrees(math.asin(rng.uniform(-0.999, 0.999)))
        lon = rng.uniform(-180.0, 180.0)
        jd = rng.uniform(first, last)
        print(reference_line(lat, lon, jd))


if __name__ == "__main__":
    main()
