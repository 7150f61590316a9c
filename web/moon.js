// SPDX-License-Identifier: GPL-2.0-or-later
// The Moon in the page: the place and time the user gives on the key line,
// the "Moon now" button that hands them to the program, and the ephemeris
// the program asks for the Moon as the station sees it. The ephemeris is
// bundled beside this script and loaded at the first request: astronomy-engine (global `Astronomy`) gives
// the Moon's direction, hour angle and apsides, and the ELP/MPP02 lunar
// theory (global `OrbivexElpMoon`) its distance, which astronomy-engine's
// truncated parallax series puts 9 to 15 km short. astronomy-engine is
// another lunar theory than the native build's; ELP/MPP02 is a later fit,
// to a modern numerical ephemeris, of the series the native build sums, in
// other code: the page and the native program agreeing checks both.
// The program parses the place and the time and pulls the values into the
// fields' limits, as it does for its command line; this script only
// computes and shows.
'use strict';
(function () {
  const page = window.orbivexPage || (window.orbivexPage = {});
  const place = document.getElementById('moon-place');
  const time = document.getElementById('moon-time');
  const button = document.getElementById('moon-now');
  const notes = document.getElementById('moon-notes');
  // Where the page keeps the place and the DX place between visits: names
  // the build writes (storage_keys.js), read when they are used.
  // Without storage (or its names) a place is typed afresh each visit.
  function keptText(name) {
    try {
      const key = page.storageKeys && page.storageKeys[name];
      return (key && window.localStorage.getItem(key)) || '';
    } catch (e) {
      return '';
    }
  }
  function keep(name, text) {
    try {
      const key = page.storageKeys && page.storageKeys[name];
      if (key) window.localStorage.setItem(key, text);
    } catch (e) {
      // No storage: nothing kept.
    }
  }
  // Sync scripts have all run by DOMContentLoaded, whatever their order.
  const whenLoaded = (run) => {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', run);
    else run();
  };
  // The longest place or time text handed on; the program checks them.
  const longestText = 200;
  const julianDayOfJ2000 = 2451545.0;
  // Half the span over which the range rate is taken, in days (30 s): the
  // distance changes by at most some 30 km in it, far above the rounding.
  const rateHalfSpanDays = 30 / 86400;
  const secondsPerDay = 86400;
  // One anomalistic month and a little more: a search that starts this long
  // before a moment passes at least one apogee before it.
  const searchBackDays = 30;

  if (!place || !button) return;

  whenLoaded(() => {
    const kept = keptText('moonPlaceKey');
    if (kept && !place.value) place.value = kept.slice(0, longestText);
  });

  // The maximum of the ELP/MPP02 distance near the dynamical time `tt`
  // (days from J2000): parabolas through three samples, each set narrower
  // about the last one's vertex. astronomy-engine's apsis search, from its
  // shorter series, places the apogee a minute or more from it.
  const apogeeRefineHalfWidthsDays = [0.1, 0.02, 0.004];
  function elpMaximum(tt) {
    const range = (x) => OrbivexElpMoon.position(x + julianDayOfJ2000).range;
    for (const h of apogeeRefineHalfWidthsDays) {
      const before = range(tt - h);
      const middle = range(tt);
      const after = range(tt + h);
      const second = before - 2 * middle + after;
      if (!(second < 0)) break;
      tt += Math.max(-h, Math.min(h, (h * (before - after)) / (2 * second)));
    }
    return tt;
  }

  // The apsis's moment of universal time moved to the ELP/MPP02 maximum.
  function refinedApogeeUt(apsis) {
    return apsis.time.ut + (elpMaximum(apsis.time.tt) - apsis.time.tt);
  }

  // An apogee placed this close after the moment is the moment's own, as
  // natively.
  const apogeeToleranceDays = 2 / 86400;

  // The latest apogee at or before `t` (an AstroTime), as a moment of
  // universal time (days from J2000): the library's apsis search, stepping
  // from perigee to apogee until one lies past `t`, each apogee then placed
  // at the maximum of the ELP/MPP02 distance.
  function lastApogeeBefore(t) {
    let apsis = Astronomy.SearchLunarApsis(t.AddDays(-searchBackDays));
    let last = null;
    while (apsis.time.ut <= t.ut + 1) {
      if (apsis.kind === Astronomy.ApsisKind.Apocenter) {
        const ut = refinedApogeeUt(apsis);
        if (ut > t.ut + apogeeToleranceDays) break;
        last = Math.min(ut, t.ut);
      }
      apsis = Astronomy.NextLunarApsis(apsis);
    }
    return last;
  }

  // The Moon seen from `observer` at `t`: astronomy-engine's topocentric
  // position of date, moved along the line from the Earth's centre to where
  // the ELP/MPP02 distance puts the Moon: right ascension in hours,
  // declination in degrees, distance in km.
  function topocentric(t, observer) {
    const sky = Astronomy.Equator(Astronomy.Body.Moon, t, observer, true, true);
    const geo = Astronomy.RotateVector(Astronomy.Rotation_EQJ_EQD(t), Astronomy.GeoMoon(t));
    const geoKm = geo.Length() * Astronomy.KM_PER_AU;
    const stretch = OrbivexElpMoon.position(t.tt + julianDayOfJ2000).range / geoKm - 1;
    const x = sky.vec.x + stretch * geo.x;
    const y = sky.vec.y + stretch * geo.y;
    const z = sky.vec.z + stretch * geo.z;
    return {ra: sky.ra, dec: sky.dec, distanceKm: Math.sqrt(x * x + y * y + z * z) * Astronomy.KM_PER_AU};
  }

  // The Moon from a station at `latitude`, `longitude` (degrees, height 0)
  // at the UTC Julian day `julianDay`: the distance from the station to the
  // Moon's centre (km), the topocentric declination of date, the hour angle
  // with the calculator's sign (east of the meridian positive, -180 to 180),
  // the altitude without refraction, the days since the last apogee and the
  // rate at which the distance grows (km/s).
  function moonAt(latitude, longitude, julianDay) {
    const t = Astronomy.MakeTime(julianDay - julianDayOfJ2000);
    const observer = new Astronomy.Observer(latitude, longitude, 0);
    const sky = topocentric(t, observer);
    // The library counts the hour angle westward in hours, 0 to 24.
    let hourAngle = -Astronomy.HourAngle(Astronomy.Body.Moon, t, observer) * 15;
    if (hourAngle <= -180) hourAngle += 360;
    const horizon = Astronomy.Horizon(t, observer, sky.ra, sky.dec, null);
    const before = topocentric(t.AddDays(-rateHalfSpanDays), observer).distanceKm;
    const after = topocentric(t.AddDays(rateHalfSpanDays), observer).distanceKm;
    const apogee = lastApogeeBefore(t);
    return {
      distanceKm: sky.distanceKm,
      declination: sky.dec,
      hourAngle: hourAngle,
      altitude: horizon.altitude,
      daysSinceApogee: t.ut - apogee,
      rangeRateKmS: (after - before) / (2 * rateHalfSpanDays * secondsPerDay),
    };
  }
  page.moonAt = moonAt;

  // The Moon's track for the EME schedule: `count` nodes `stepDays` apart
  // from the UTC Julian day `first`, four numbers each: the geocentric Moon
  // in km on the true equator and equinox of date (astronomy-engine's
  // direction at the ELP/MPP02 distance) and the apparent sidereal angle of
  // Greenwich in degrees.
  function moonTrack(first, stepDays, count) {
    if (typeof Astronomy === 'undefined' || typeof OrbivexElpMoon === 'undefined') {
      // F6 came before the ephemeris was there (it loads when a DX place
      // is given): it is on its way now.
      loadEphemeris().catch(() => {});
      throw new Error('the Moon ephemeris is still loading; press F6 again');
    }
    const nodes = new Float64Array(4 * count);
    for (let i = 0; i < count; ++i) {
      const t = Astronomy.MakeTime(first + i * stepDays - julianDayOfJ2000);
      const geo = Astronomy.RotateVector(Astronomy.Rotation_EQJ_EQD(t), Astronomy.GeoMoon(t));
      const km = OrbivexElpMoon.position(t.tt + julianDayOfJ2000).range / geo.Length();
      nodes[4 * i] = geo.x * km;
      nodes[4 * i + 1] = geo.y * km;
      nodes[4 * i + 2] = geo.z * km;
      nodes[4 * i + 3] = Astronomy.SiderealTime(t) * 15;
    }
    return nodes;
  }
  page.moonTrack = moonTrack;

  // The schedule's places and time, as the boxes hold them.
  const dx = document.getElementById('moon-dx');
  if (dx) {
    whenLoaded(() => {
      const kept = keptText('moonDxKey');
      if (kept && !dx.value) dx.value = kept.slice(0, longestText);
      // A DX place is a sign the schedule will be asked for: its ephemeris
      // is loaded then, before F6 needs it.
      if (dx.value.trim()) loadEphemeris().catch(() => {});
    });
    dx.addEventListener('input', () => {
      if (dx.value.trim()) loadEphemeris().catch(() => {});
    });
    dx.addEventListener('change', () => {
      keep('moonDxKey', dx.value.trim().slice(0, longestText));
    });
    page.schedulePlaces = () => ({
      place: place.value.trim().slice(0, longestText),
      dx: dx.value.trim().slice(0, longestText),
      time: time ? time.value.trim().slice(0, longestText) : '',
    });
  }

  // The place of the last request; kept once the program has used it.
  let asked = '';

  // The ephemeris's scripts wait in a template of the page until the Moon
  // is first asked for: most visits never ask, and they are the larger
  // part of the page's script. (In the page in one file they are written
  // into the template as they are.)
  function loadEphemeris() {
    if (typeof Astronomy !== 'undefined' && typeof OrbivexElpMoon !== 'undefined') return Promise.resolve();
    return page.scripts ? page.scripts.run('moon-scripts') : Promise.reject(new Error('no page'));
  }

  // The program takes the request when it next waits for a key, once the
  // ephemeris is there (a failed load leaves the program to say there is
  // none).
  button.addEventListener('click', () => {
    const where = place.value.trim().slice(0, longestText);
    const when = time ? time.value.trim().slice(0, longestText) : '';
    const canvas = document.getElementById('canvas');
    if (canvas) canvas.focus({preventScroll: true});
    const ask = () => {
      asked = where;
      page.moonRequest = {place: where, time: when, nowMillis: Date.now()};
      if (page.wake) page.wake();
    };
    loadEphemeris().then(ask, ask);
  });

  // Enter in either text box asks as the button does.
  for (const box of [place, time]) {
    if (box) box.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') {
        e.preventDefault();
        button.click();
      }
    });
  }

  // What the program made of the request: the lines to show under the
  // picture, and whether the inputs were filled.
  page.onMoon = (lines, filled) => {
    if (filled) keep('moonPlaceKey', asked);
    notes.textContent = '';
    for (const line of lines) {
      const p = document.createElement('p');
      p.textContent = line;
      notes.appendChild(p);
    }
    notes.classList.toggle('refused', !filled);
    // Read out after the sentence of what was filled in.
    if (page.speak) page.speak(lines);
    window.dispatchEvent(new Event('resize'));
  };
})();
