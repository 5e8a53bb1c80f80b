#!/usr/bin/env python3
"""Writes the shipped track files (content/tracks/*.json).

Tracks are drawn as parametric curves (Lissajous figures, knots, circles) and
cut into lanes at junctions; each lane is fitted with cubic Bezier points whose
handles follow the curve's own heading, so lanes meet without kinks.
Run from anywhere:  python3 tools/track/make_tracks.py
"""
import json
import math
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "content", "tracks")

ROAD = 0.6
CHECK_DEPTH = 0.3


def r4(v):
    return round(v, 4)


def handle_factor(alpha):
    # A cubic through two points of a circular arc: handle = chord / (3 cos^2(alpha/2)),
    # alpha the angle between the chord and the tangent.
    alpha = min(abs(alpha), math.radians(100))
    return 1.0 / (3.0 * math.cos(alpha / 2.0) ** 2)


def angle_between(a, b):
    d = math.atan2(a[0] * b[1] - a[1] * b[0], a[0] * b[0] + a[1] * b[1])
    return abs(d)


class Curve:
    """A parametric curve f(t) -> (x, y)."""

    def __init__(self, f):
        self.f = f

    def at(self, t):
        return self.f(t)

    def direction(self, t):
        h = 1e-5
        a = self.f(t - h)
        b = self.f(t + h)
        d = (b[0] - a[0], b[1] - a[1])
        n = math.hypot(*d)
        return (d[0] / n, d[1] / n)

    def heading(self, t):
        d = self.direction(t)
        return math.degrees(math.atan2(d[1], d[0]))

    def length(self, t0, t1, n=400):
        total = 0.0
        prev = self.f(t0)
        for i in range(1, n + 1):
            p = self.f(t0 + (t1 - t0) * i / n)
            total += math.hypot(p[0] - prev[0], p[1] - prev[1])
            prev = p
        return total


def spline_from(curve, t0, t1, step=0.75):
    """Bezier points for curve on [t0, t1], about `step` units apart."""
    count = max(2, int(math.ceil(curve.length(t0, t1) / step)))
    # Even spacing by length, so handles are balanced.
    samples = 2000
    acc = [0.0]
    prev = curve.at(t0)
    ts = [t0]
    for i in range(1, samples + 1):
        t = t0 + (t1 - t0) * i / samples
        p = curve.at(t)
        acc.append(acc[-1] + math.hypot(p[0] - prev[0], p[1] - prev[1]))
        ts.append(t)
        prev = p
    total = acc[-1]
    params = []
    j = 0
    for k in range(count + 1):
        target = total * k / count
        while j < samples and acc[j + 1] < target:
            j += 1
        if j >= samples:
            params.append(t1)
            continue
        span = acc[j + 1] - acc[j]
        f = 0.0 if span == 0 else (target - acc[j]) / span
        params.append(ts[j] + (ts[j + 1] - ts[j]) * f)
    params[0], params[-1] = t0, t1
    pts = [curve.at(t) for t in params]
    dirs = [curve.direction(t) for t in params]
    return points_with_handles(pts, dirs)


def points_with_handles(pts, dirs):
    out = []
    n = len(pts)
    pre = [None] * n
    fol = [None] * n
    for i in range(n - 1):
        a, b = pts[i], pts[i + 1]
        chord = (b[0] - a[0], b[1] - a[1])
        length = math.hypot(*chord)
        ka = handle_factor(angle_between(dirs[i], chord)) * length
        kb = handle_factor(angle_between(chord, dirs[i + 1])) * length
        fol[i] = (a[0] + dirs[i][0] * ka, a[1] + dirs[i][1] * ka)
        pre[i + 1] = (b[0] - dirs[i + 1][0] * kb, b[1] - dirs[i + 1][1] * kb)
    # The free handles at both ends mirror their partners.
    pre[0] = (2 * pts[0][0] - fol[0][0], 2 * pts[0][1] - fol[0][1])
    fol[-1] = (2 * pts[-1][0] - pre[-1][0], 2 * pts[-1][1] - pre[-1][1])
    for i in range(n):
        out.append({
            "position": [r4(pts[i][0]), r4(pts[i][1])],
            "preceding": [r4(pre[i][0]), r4(pre[i][1])],
            "following": [r4(fol[i][0]), r4(fol[i][1])],
        })
    return out


def inverted(points):
    """The same spline stored in reverse order, driven with invertPath."""
    out = []
    for p in reversed(points):
        out.append({"position": p["position"], "preceding": p["following"], "following": p["preceding"]})
    return out


def circle_loop(junction, heading_deg, radius, left=True):
    """A full circle leaving and re-entering junction with the given heading."""
    h = math.radians(heading_deg)
    d = (math.cos(h), math.sin(h))
    n = (-d[1], d[0]) if left else (d[1], -d[0])
    c = (junction[0] + n[0] * radius, junction[1] + n[1] * radius)
    a0 = math.atan2(junction[1] - c[1], junction[0] - c[0])
    sign = 1.0 if left else -1.0
    return Curve(lambda t: (c[0] + radius * math.cos(a0 + sign * t), c[1] + radius * math.sin(a0 + sign * t)))


class Track:
    def __init__(self, tid, name, mode="standard", **fields):
        self.data = {"format": 1, "id": tid, "name": name, "mode": mode}
        self.data.update(fields)
        self.lanes = []
        self.checkpoints = []

    def lane(self, lid, splines, next_lanes, loop=False):
        lane = {"id": lid, "nextPath": next_lanes}
        if loop:
            lane["loopStart"] = True
        lane["splines"] = splines
        self.lanes.append(lane)

    def simple(self, lid, curve, t0, t1, next_lanes, loop=False, step=0.75):
        self.lane(lid, [{"points": spline_from(curve, t0, t1, step)}], next_lanes, loop)

    def checkpoint(self, curve, t, other=False, width=None, rotation=None, size=None):
        p = curve.at(t)
        rot = curve.heading(t) - 90.0 if rotation is None else rotation
        c = {"position": [r4(p[0]), r4(p[1])], "rotation": round(rot, 2),
             "size": size or [r4(width or ROAD), CHECK_DEPTH]}
        if other:
            c["pointOnOtherSide"] = True
        self.checkpoints.append(c)

    def write(self):
        d = dict(self.data)
        d["lanes"] = self.lanes
        d["checkpoints"] = self.checkpoints
        order = ["format", "id", "name", "mode", "startPath", "maxCars", "pointsMultiplier", "lapsForMaxStars",
                 "look", "lanes", "checkpoints", "carConfig", "practiceConfig"]
        d = {k: d[k] for k in order if k in d}
        path = os.path.join(OUT, d["id"] + ".json")
        with open(path, "w") as f:
            f.write(dumps(d) + "\n")
        print(path)


def dumps(d):
    # Compact control points (one per line) keep the files readable.
    text = json.dumps(d, indent=2)
    text = re.sub(r"\[\s+(-?[\d.e-]+),\s+(-?[\d.e-]+)\s+\]", r"[\1, \2]", text)
    text = re.sub(r"\{\s+(\"position\": \[[^\]]*\]),\s+(\"preceding\": \[[^\]]*\]),\s+(\"following\": \[[^\]]*\])\s+\}",
                  r"{\1, \2, \3}", text)
    return text


def schedule(times, directions=None):
    rows = []
    for i, t in enumerate(times):
        row = {"releaseTime": t}
        if directions and i in directions:
            row["initialDirections"] = directions[i]
        rows.append(row)
    return rows


def practice_table():
    rows = []
    for n, (glow, most, mult) in enumerate([(6, 20, 0.5), (8, 30, 0.75), (10, 40, 1.0), (12, 50, 1.25), (14, 60, 1.5),
                                            (16, 80, 2.0)], start=1):
        rows.append({"numberOfCars": str(n), "nextThreshold": glow, "maxPoints": most, "pointsMultiplier": mult})
    return rows


TAU = 2 * math.pi
LOOP_AT, LOOP_R = 0.62 * math.pi, 1.15
STAR_RX, STAR_RY, STAR_DY, STAR_TIP_R, STAR_SPIKE = 3.4, 4.3, -0.8, 0.55, 2.0
STAR_START = 0.012
STAR_CHECKS = (0, 2, 3)
STAR_CHECK_AT = 0.25
STAR_SCHEDULE = [0, 4.8, 3.5, 4, 4, 4]
TANGLE_START = 1.43
TANGLE_PHASE = math.pi / 3
TANGLE_FX, TANGLE_FY = 3, 2
TANGLE_SX, TANGLE_SY, TANGLE_DY = 2.45, 3.85, -0.75
PRETZEL_START = 0.62
CHAIN_START = 1.131
FORK_START = 1.0
TANGLE_CHECKS = (1.2, 2.5, 4.4)


def lissajous(ax, fx, px, ay, fy, py):
    return Curve(lambda t: (ax * math.sin(fx * t + px), ay * math.sin(fy * t + py)))


# ---------------------------------------------------------------- the tracks

def ribbon():
    # A figure of eight: one lane, one crossing, and a checkpoint on the crossing
    # itself, which the lane passes twice a lap.
    eight = lissajous(2.15, 2, 0, 3.5, 1, 0)
    t = Track("ribbon", "Ribbon", startPath="eight", maxCars=6, pointsMultiplier=0.2, lapsForMaxStars=48,
              look={"roadWidth": ROAD, "backdrop": "meadow"})
    t.simple("eight", eight, math.pi / 2, math.pi / 2 + TAU, ["eight"])
    t.checkpoint(eight, 0.0)
    t.checkpoint(eight, 1.5 * math.pi, other=True)
    t.data["carConfig"] = schedule([0, 8, 8, 8, 10, 40])
    t.write()


def pretzel():
    # A trefoil: three crossings in one lane.
    base = Curve(lambda s: (math.sin(s) + 2 * math.sin(2 * s), math.cos(s) - 2 * math.cos(2 * s)))
    trefoil = Curve(lambda s: (0.78 * base.at(s)[0], 1.22 * base.at(s)[1] - 0.25))
    t = Track("pretzel", "Pretzel", startPath="knot", maxCars=5, pointsMultiplier=0.2, lapsForMaxStars=58,
              look={"roadWidth": ROAD, "backdrop": "desert"})
    start = PRETZEL_START
    t.simple("knot", trefoil, start, start + TAU, ["knot"])
    for s in (TAU / 6, TAU / 2, 5 * TAU / 6):
        t.checkpoint(trefoil, s, other=(s > math.pi))
    t.data["carConfig"] = schedule([0, 8, 6, 10, 50])
    t.write()


def fork():
    # A figure of eight whose lower lobe splits in two: the branches swap sides
    # and cross each other on the way round.
    eight = lissajous(2.1, 2, 0, 3.4, 1, 0)
    j1, j2 = math.pi + 0.35, TAU - 0.35
    t = Track("fork", "Fork", startPath="descent", maxCars=7, pointsMultiplier=1.2, lapsForMaxStars=56,
              look={"roadWidth": ROAD, "backdrop": "forest"})
    t.simple("climb", eight, j2 - TAU, FORK_START, ["descent"])
    t.simple("descent", eight, FORK_START, j1, ["east", "west"])
    centre = (0.0, -1.7)
    t.simple("east", Curve(lambda s: swap_push(eight, j1, j2, s, 1.5, centre, 0.55)), j1, j2, ["climb"], step=0.6)
    t.simple("west", Curve(lambda s: swap_push(eight, j1, j2, s, -1.5, centre, 0.55)), j1, j2, ["climb"], step=0.6)
    t.checkpoint(eight, math.pi * 0.72)
    t.checkpoint(eight, 0.2)
    t.data["carConfig"] = schedule([0, 8, 8, 6, 6, 45, 25], {0: ["east"], 1: ["west"]})
    t.write()


def swap_push(base, t0, t1, s, amount, centre, cross_at=0.62):
    # The lobe between two junctions pushed away from its centre at first and
    # towards it later (amount < 0: the other way round), so two such lanes swap
    # sides and cross at cross_at. The push fades out at both junctions.
    u = (s - t0) / (t1 - t0)
    w = math.sin(math.pi * u) ** 2
    o = amount * math.cos(math.pi * 0.5 * u / cross_at)
    x, y = base.at(s)
    dx, dy = x - centre[0], y - centre[1]
    n = math.hypot(dx, dy) or 1.0
    return (x + dx / n * o * w, y + dy / n * o * w)


def chain():
    # Three lobes stacked: two crossings, long straights between them.
    c = lissajous(1.95, 3, math.pi / 2, 3.55, 1, 0)
    t = Track("chain", "Chain", startPath="chain", maxCars=7, pointsMultiplier=0.6, lapsForMaxStars=80,
              look={"roadWidth": ROAD, "backdrop": "snow"})
    # Stored as two splines, the second one in reverse order (driven with
    # invertPath), as an editor would leave a lane drawn from both ends.
    first = spline_from(c, CHAIN_START, CHAIN_START + math.pi)
    second = inverted(spline_from(c, CHAIN_START + math.pi, CHAIN_START + TAU))
    t.lane("chain", [{"points": first}, {"invertPath": True, "points": second}], ["chain"])
    t.checkpoint(c, 0.0)
    t.checkpoint(c, math.pi, other=True)
    t.checkpoint(c, 1.5 * math.pi + 0.55)
    t.data["carConfig"] = schedule([0, 6, 6, 5.5, 6, 6, 50])
    t.write()


def looper():
    # A figure of eight with a loop hanging from its top: the loop's foot swings
    # across the lanes near the middle. Cars take the loop at most twice in a row.
    eight = lissajous(2.15, 2, 0, 3.45, 1, 0)
    jt = LOOP_AT
    top = eight.at(jt)
    loop = circle_loop(top, eight.heading(jt), LOOP_R, left=True)
    t = Track("looper", "Looper", startPath="rise", maxCars=7, pointsMultiplier=0.7, lapsForMaxStars=140,
              look={"roadWidth": ROAD, "backdrop": "beach"})
    t.simple("rise", eight, 1.5 * math.pi, jt + TAU, ["loop", "fall"])
    t.simple("loop", loop, 0.0, TAU, ["loop", "fall"], loop=True, step=0.7)
    t.simple("fall", eight, jt, 1.5 * math.pi, ["rise"])
    t.checkpoint(loop, math.pi)
    t.checkpoint(eight, math.pi * 0.78)
    t.checkpoint(eight, math.pi * 1.78, other=True)
    t.data["carConfig"] = schedule([0, 3.8, 6, 4, 5, 45, 40], {1: ["loop"]})
    t.write()


def cloverleaf():
    # Figure of eight with a loop on two of its sides, one turning each way.
    eight = lissajous(2.2, 2, 0, 3.5, 1, 0)
    jl, jr = 0.75 * math.pi, 1.25 * math.pi
    left = circle_loop(eight.at(jl), eight.heading(jl), 1.05, left=True)
    right = circle_loop(eight.at(jr), eight.heading(jr), 1.05, left=False)
    t = Track("cloverleaf", "Cloverleaf", startPath="north", maxCars=6, pointsMultiplier=0.6, lapsForMaxStars=108,
              look={"roadWidth": ROAD, "backdrop": "city"})
    t.simple("north", eight, 1.5 * math.pi + 0.6, jl + TAU, ["west-loop", "cross"])
    t.simple("west-loop", left, 0.0, TAU, ["west-loop", "cross"], loop=True, step=0.6)
    t.simple("cross", eight, jl, jr, ["east-loop", "south"])
    t.simple("east-loop", right, 0.0, TAU, ["east-loop", "south"], loop=True, step=0.6)
    t.simple("south", eight, jr, 1.5 * math.pi + 0.6, ["north"])
    t.checkpoint(left, math.pi)
    t.checkpoint(right, math.pi, other=True)
    t.checkpoint(eight, 0.5 * math.pi)
    t.data["carConfig"] = schedule([0, 4.75, 4, 3.5, 5, 5.25], {1: ["west-loop"], 2: ["cross", "south"]})
    t.write()


class Polyline:
    """Straight legs between corners, each corner rounded by a circular arc,
    driven at unit speed: f(s) with s the distance along the closed loop."""

    def __init__(self, corners, radius):
        n = len(corners)
        self.pieces = []  # ("line", a, b) or ("arc", centre, r, a0, sweep)
        ins, outs = [], []
        arcs = []
        for i in range(n):
            p, a, b = corners[i], corners[i - 1], corners[(i + 1) % n]
            u = _unit((a[0] - p[0], a[1] - p[1]))
            v = _unit((b[0] - p[0], b[1] - p[1]))
            half = math.acos(max(-1.0, min(1.0, u[0] * v[0] + u[1] * v[1]))) / 2.0
            d = radius / math.tan(half)  # from the corner to the tangent points
            bis = _unit((u[0] + v[0], u[1] + v[1]))
            centre = (p[0] + bis[0] * radius / math.sin(half), p[1] + bis[1] * radius / math.sin(half))
            t_in = (p[0] + u[0] * d, p[1] + u[1] * d)
            t_out = (p[0] + v[0] * d, p[1] + v[1] * d)
            a0 = math.atan2(t_in[1] - centre[1], t_in[0] - centre[0])
            a1 = math.atan2(t_out[1] - centre[1], t_out[0] - centre[0])
            turn = u[0] * v[1] - u[1] * v[0]  # which way the corner turns
            sweep = (a1 - a0) % TAU if turn < 0 else -((a0 - a1) % TAU)
            ins.append(t_in)
            outs.append(t_out)
            arcs.append((centre, radius, a0, sweep))
        for i in range(n):
            self.pieces.append(("arc",) + arcs[i])
            self.pieces.append(("line", outs[i], ins[(i + 1) % n]))
        self.lengths = []
        for piece in self.pieces:
            if piece[0] == "arc":
                self.lengths.append(abs(piece[4]) * piece[2])
            else:
                self.lengths.append(math.hypot(piece[2][0] - piece[1][0], piece[2][1] - piece[1][1]))
        self.total = sum(self.lengths)

    def at(self, s):
        s %= self.total
        for piece, length in zip(self.pieces, self.lengths):
            if s <= length:
                f = s / length if length > 0 else 0.0
                if piece[0] == "line":
                    a, b = piece[1], piece[2]
                    return (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f)
                centre, r, a0, sweep = piece[1:]
                ang = a0 + sweep * f
                return (centre[0] + r * math.cos(ang), centre[1] + r * math.sin(ang))
            s -= length
        return self.at(0.0)


def _unit(v):
    n = math.hypot(*v)
    return (v[0] / n, v[1] / n)


def star_shape():
    # A pentagram in one stroke (tip k to tip k + 2), a little taller than wide
    # for the portrait screen, each tip rounded wide enough that the way in and
    # the way out stay apart. The top tip, where cars start, is drawn out a bit
    # so that a new car has road without crossings ahead of it.
    tips = []
    for k in range(5):
        a = math.radians(90 + 72 * (2 * k % 5))
        spike = STAR_SPIKE if k == 0 else 0.0  # the start tip reaches a little higher
        tips.append((STAR_RX * math.cos(a), STAR_RY * math.sin(a) + STAR_DY + spike))
    return Polyline(tips, STAR_TIP_R)


def knot():
    # Five legs, five crossings in the middle: the hardest timing of all.
    shape = star_shape()
    k = Curve(shape.at)
    t = Track("star", "Star", startPath="knot", maxCars=6, pointsMultiplier=0.6, lapsForMaxStars=112,
              look={"roadWidth": ROAD, "backdrop": "night"})
    leg = shape.total / 5.0
    start = STAR_START * shape.total
    t.simple("knot", k, start, start + shape.total, ["knot"], step=0.5)
    # Checkpoints on three legs, between the tip and the first crossing.
    for n in STAR_CHECKS:
        t.checkpoint(k, n * leg + STAR_CHECK_AT * leg, other=(n >= 3))
    t.data["carConfig"] = schedule(STAR_SCHEDULE)
    t.write()


def tangle():
    # A 3:2 Lissajous knot: seven crossings at steep angles, the busiest track.
    base = lissajous(1.0, TANGLE_FX, 0, 1.0, TANGLE_FY, TANGLE_PHASE)
    k = Curve(lambda t: (TANGLE_SX * base.at(t)[0], TANGLE_SY * base.at(t)[1] + TANGLE_DY))
    t = Track("tangle", "Tangle", startPath="knot", maxCars=8, pointsMultiplier=0.8, lapsForMaxStars=100,
              look={"roadWidth": ROAD, "backdrop": "city"})
    start = TANGLE_START
    t.simple("knot", k, start, start + TAU, ["knot"])
    for s in TANGLE_CHECKS:
        t.checkpoint(k, s, other=(s > math.pi))
    t.data["carConfig"] = schedule([0, 4.5, 3, 4, 4, 4, 4, 110])
    t.write()


def practice_eight():
    eight = lissajous(1.9, 2, 0, 3.0, 1, 0)
    t = Track("practice-eight", "Practice Eight", mode="practice", startPath="eight", maxCars=6, pointsMultiplier=1.0,
              lapsForMaxStars=50, look={"roadWidth": ROAD, "backdrop": "meadow"})
    t.simple("eight", Curve(lambda s: (eight.at(s)[0], eight.at(s)[1] + 0.3)), math.pi / 2, math.pi / 2 + TAU, ["eight"])
    moved = Curve(lambda s: (eight.at(s)[0], eight.at(s)[1] + 0.3))
    t.checkpoint(moved, 0.25 * math.pi)
    t.checkpoint(moved, 1.25 * math.pi, other=True)
    t.data["carConfig"] = schedule([0])
    t.data["practiceConfig"] = practice_table()
    t.write()


def practice_fork():
    eight = lissajous(2.0, 2, 0, 2.85, 1, 0)
    moved = Curve(lambda s: (eight.at(s)[0], eight.at(s)[1] + 0.3))
    j1, j2 = math.pi + 0.35, TAU - 0.35
    t = Track("practice-fork", "Practice Fork", mode="practice", startPath="descent", maxCars=6, pointsMultiplier=1.0,
              lapsForMaxStars=50, look={"roadWidth": ROAD, "backdrop": "forest"})
    t.simple("climb", moved, j2 - TAU, math.pi / 2, ["descent"])
    t.simple("descent", moved, math.pi / 2, j1, ["east", "west"])
    centre = (0.0, -1.2)
    t.simple("east", Curve(lambda s: swap_push(moved, j1, j2, s, 1.4, centre, 0.55)), j1, j2, ["climb"], step=0.6)
    t.simple("west", Curve(lambda s: swap_push(moved, j1, j2, s, -1.4, centre, 0.55)), j1, j2, ["climb"], step=0.6)
    t.checkpoint(moved, math.pi * 0.72)
    t.checkpoint(moved, 0.2)
    t.data["carConfig"] = schedule([0])
    t.data["practiceConfig"] = practice_table()
    t.write()


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for make in (ribbon, pretzel, fork, chain, looper, cloverleaf, knot, tangle, practice_eight, practice_fork):
        make()
