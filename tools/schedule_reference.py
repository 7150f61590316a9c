#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Two stations and the Moon from a second, independent ephemeris (PyEphem,
Debian's python3-ephem), as a table the schedule tests set the program's
own schedule against.

Two kinds of line, for random pairs of places and random moments from 1990
to 2040:

  M lat1 lon1 lat2 lon2 jd  az1 el1 az2 el2  rate1 rate2  pa1 pa2
    at one moment (a Julian day, UTC): each station's azimuth (from north
    through east) and elevation of the Moon (degrees, no refraction), the
    rate at which its distance grows (m/s) and the Moon's parallactic angle
    there (degrees, positive west of the meridian), from the library's
    topocentric right ascension and declination and its sidereal time (the
    library's own parallactic_angle() takes the geocentric direction, up to
    0.6 degree from what a station sees).

  W lat1 lon1 min1 lat2 lon2 min2 jd hours step n  edge1 ... edge_n
    over `hours` from `jd`, the moments (Julian days) where the mutual
    window (both stations' elevations at or above their minimums, degrees)
    opens or shuts, in order, the first one an opening when the window is
    shut at `jd`. Each station's crossings of its minimum are bracketed by
    samples `step` minutes apart from `jd` and placed by bisection.

Usage: schedule_reference.py [COUNT [SEED]]   (default 120 of each, seed 23)
"""

import math
import random
import sys

import ephem

# The observer of date without refraction and the fitted range rate are the
# Moon reference's own: one way of asking the library for both tables.
from moon_reference import observer, range_rate_m_s

WINDOW_HOURS = 48.0
WINDOW_STEP_MINUTES = 10.0


def moon(lat, lon, jd):
    return ephem.Moon(observer(lat, lon, jd))


def elevation(lat, lon, jd):
    return math.degrees(moon(lat, lon, jd).alt)


def crossings(lat, lon, minimum, jd, hours, step_minutes):
    """The moments the elevation crosses `minimum`, with the state after."""
    step = step_minutes / 1440.0
    n = int(round(hours * 60.0 / step_minutes))
    out = []
    before = elevation(lat, lon, jd) >= minimum
    for i in range(1, n + 1):
        t = jd + i * step
        now = elevation(lat, lon, t) >= minimum
        if now != before:
            a, b = t - step, t
            for _ in range(30):
                m = (a + b) / 2.0
                if (elevation(lat, lon, m) >= minimum) == before:
                    a = m
                else:
                    b = m
            out.append(((a + b) / 2.0, now))
        before = now
    return out


def mutual_edges(a, b, jd, hours, step):
    up = [elevation(a[0], a[1], jd) >= a[2], elevation(b[0], b[1], jd) >= b[2]]
    events = [(t, 0, s) for t, s in crossings(a[0], a[1], a[2], jd, hours, step)]
    events += [(t, 1, s) for t, s in crossings(b[0], b[1], b[2], jd, hours, step)]
    events.sort()
    edges = []
    both = up[0] and up[1]
    for t, who, state in events:
        up[who] = state
        now = up[0] and up[1]
        if now != both:
            edges.append(t)
        both = now
    return edges


def parallactic_angle(lat, lon, jd):
    o = observer(lat, lon, jd)
    m = ephem.Moon(o)
    h = float(o.sidereal_time()) - float(m.ra)
    phi = float(o.lat)
    dec = float(m.dec)
    return math.degrees(math.atan2(math.sin(h), math.tan(phi) * math.cos(dec) - math.sin(dec) * math.cos(h)))


def random_place(rng):
    lat = math.degrees(math.asin(rng.uniform(-0.98, 0.98)))
    return lat, rng.uniform(-180.0, 180.0)


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 120
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 23)
    first = 2447892.5  # 1990-01-01 00:00 UTC
    last = 2466154.5  # 2040-01-01 00:00 UTC
    for _ in range(count):
        (lat1, lon1), (lat2, lon2) = random_place(rng), random_place(rng)
        jd = rng.uniform(first, last)
        m1, m2 = moon(lat1, lon1, jd), moon(lat2, lon2, jd)
        print("M %.6f %.6f %.6f %.6f %.8f %.6f %.6f %.6f %.6f %.5f %.5f %.6f %.6f" % (
            lat1, lon1, lat2, lon2, jd, math.degrees(m1.az), math.degrees(m1.alt), math.degrees(m2.az),
            math.degrees(m2.alt), range_rate_m_s(lat1, lon1, jd), range_rate_m_s(lat2, lon2, jd),
            parallactic_angle(lat1, lon1, jd), parallactic_angle(lat2, lon2, jd)))
    for _ in range(count):
        # Pairs within a few thousand km as often as across the world.
        lat1, lon1 = random_place(rng)
        if rng.random() < 0.5:
            lat2 = max(-85.0, min(85.0, lat1 + rng.uniform(-40.0, 40.0)))
            lon2 = (lon1 + rng.uniform(-60.0, 60.0) + 540.0) % 360.0 - 180.0
        else:
            lat2, lon2 = random_place(rng)
        min1, min2 = rng.choice([0.0, 0.0, 5.0, 10.0]), rng.choice([0.0, 3.0, 15.0])
        # Whole minutes, as --at gives them.
        jd = math.floor(rng.uniform(first, last) * 1440.0) / 1440.0
        edges = mutual_edges((lat1, lon1, min1), (lat2, lon2, min2), jd, WINDOW_HOURS, WINDOW_STEP_MINUTES)
        print("W %.6f %.6f %.1f %.6f %.6f %.1f %.8f %.1f %.1f %d %s" % (
            lat1, lon1, min1, lat2, lon2, min2, jd, WINDOW_HOURS, WINDOW_STEP_MINUTES, len(edges),
            " ".join("%.8f" % e for e in edges)))


if __name__ == "__main__":
    main()
