#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what a player gets:
# the files in their places, a game that runs headless from a folder outside
# the checkout (and after the whole prefix moves), a clear refusal when the
# installed content is damaged, and valid desktop entry, metadata, icons and
# manual pages.
#   installed-run.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
app_id=$2
stage=$(mktemp -d "${TMPDIR:-/tmp}/laneloop-install-XXXXXX")
trap 'rm -rf "$stage"' EXIT
fail() { echo "installed-run: $*" >&2; exit 1; }

DESTDIR="$stage/dest" cmake --install "$build" --prefix /usr >/dev/null
usr="$stage/dest/usr"

for f in bin/laneloop bin/laneloop-save bin/laneloop-track bin/laneloop-catalog bin/laneloop-sounds bin/laneloop-cloud \
         share/laneloop/catalogue.json share/laneloop/fonts/DejaVuSans.ttf \
         "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
         share/man/man6/laneloop.6.gz share/man/man1/laneloop-save.1.gz share/man/man1/laneloop-track.1.gz \
         share/man/man1/laneloop-catalog.1.gz share/man/man1/laneloop-sounds.1.gz share/man/man1/laneloop-cloud.1.gz \
         share/doc/laneloop/copyright share/doc/laneloop/changelog.gz; do
  [[ -e "$usr/$f" ]] || fail "not installed: $f"
done
[[ ! -e "$usr/bin/laneloop-icons" ]] || fail "the build-only icon generator was installed"

# Every hicolor PNG is square at its folder's size, transparent in the corner
# (the tile has round corners) and opaque in the middle.
python3 - "$usr/share/icons/hicolor" "$app_id" <<'PY'
import struct, sys, zlib
root, app_id = sys.argv[1], sys.argv[2]
for size in (48, 64, 128, 256, 512):
    path = f"{root}/{size}x{size}/apps/{app_id}.png"
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    w, h, depth, colour = struct.unpack(">IIBB", data[16:26])
    assert (w, h) == (size, size), f"{path}: {w}x{h}"
    assert depth == 8 and colour == 6, f"{path}: not 8-bit RGBA"
    pos, idat = 8, b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = 1 + 4 * size
    def row(y):  # undo the PNG row filters
        out, prev = bytearray(4 * size), row.cache.get(y - 1, bytearray(4 * size))
        f, line = raw[y * stride], raw[y * stride + 1:(y + 1) * stride]
        for i, v in enumerate(line):
            a = out[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            p = a + b - c
            pred = [0, a, b, (a + b) // 2, a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else (b if abs(p - b) <= abs(p - c) else c)][f]
            out[i] = (v + pred) & 0xFF
        row.cache[y] = out
        return out
    row.cache = {}
    rows = [row(y) for y in range(size)]
    assert rows[0][3] == 0, f"{path}: corner not transparent"
    assert rows[size // 2][4 * (size // 2) + 3] == 255, f"{path}: centre not opaque"
PY

desktop="$usr/share/applications/$app_id.desktop"
desktop-file-validate "$desktop"
# The menu entry starts an installed program and shows an installed icon.
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[[ -x "$usr/bin/$exec_name" ]] || fail "the desktop entry starts '$exec_name', which is not installed"
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[[ -e "$usr/share/icons/hicolor/48x48/apps/$icon_name.png" ]] || fail "the desktop entry's icon '$icon_name' is not installed"
appstreamcli validate --no-net --no-color "$usr/share/metainfo/$app_id.metainfo.xml" >/dev/null \
  || appstreamcli validate --no-net --no-color "$usr/share/metainfo/$app_id.metainfo.xml"
for page in "$usr"/share/man/man*/*.gz; do
  warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1 || true)
  [[ -z "$warnings" ]] || fail "$(basename "$page"): $warnings"
done

# The installed game, run the way a desktop runs it: a bare environment, a
# folder far from the checkout, nothing pointing at the source tree.
run() {
  local prefix=$1; shift
  (cd "$stage/run" && env -i PATH=/usr/bin:/bin HOME="$stage/home" SDL_AUDIODRIVER=dummy "$prefix/bin/laneloop" "$@")
}
mkdir -p "$stage/run" "$stage/home"
run "$usr" --version | grep -qE '^Laneloop [0-9]+\.[0-9]+\.[0-9]+ \(' || fail "--version"
run "$usr" --headless --frames 30 --screenshot "$stage/run/shot.png" >/dev/null
[[ -s "$stage/run/shot.png" ]] || fail "no screenshot from the installed game"
[[ -e "$stage/home/.local/share/laneloop/preferences.db" ]] || fail "the data folder is not the XDG one"

# The prefix is relocatable: move it and the game still finds its content.
mv "$stage/dest/usr" "$stage/moved"
rm -f "$stage/run/shot.png"
run "$stage/moved" --headless --frames 5 --screenshot "$stage/run/shot.png" >/dev/null
[[ -s "$stage/run/shot.png" ]] || fail "the moved install did not run"

# Damaged installed content: a message and a failing exit, not an empty race.
rm -rf "$stage/moved/share/laneloop/tracks"
set +e
out=$(run "$stage/moved" --headless --frames 5 2>&1)
code=$?
set -e
[[ $code -eq 1 ]] || fail "damaged content gave exit code $code"
grep -q "is missing or damaged" <<<"$out" || fail "damaged content message: $out"
echo "installed-run: ok"
