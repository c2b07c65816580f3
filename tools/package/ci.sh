#!/usr/bin/env bash
# CI stage: the Debian package as a player gets it. Builds the packages as
# Debian builds them (tools/package/build-deb.sh: dpkg-buildpackage), checks
# them with lintian --pedantic (any error or warning fails the stage unless
# debian/*.lintian-overrides explains it), installs them on this machine with
# apt-get, plays the installed game headless (a room,
# the demo, the screens around the rooms, drawn frames) with a fresh home
# folder, checks the menu entry, icons, metadata and manual page where the
# desktop looks for them, checks that a copied install tree still runs, then
# removes the package and checks that only the player's own files are left.
# The package is removed again on any failure. Needs root (apt-get).
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
export DEBIAN_FRONTEND=noninteractive
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

fail() { echo "package check failed: $*" >&2; exit 1; }
step() { echo "-- $*"; }
[ "$(id -u)" -eq 0 ] || fail "this stage installs a package: run it as root"

# desktop-file-validate, appstreamcli: the desktop's own checkers; lintian:
# Debian's package checker.
tools/setup.sh desktop-file-utils appstream lintian
built="$(tools/package/build-deb.sh build | tail -n 2)"
data_deb="$(echo "$built" | head -n 1)"
deb="$(echo "$built" | tail -n 1)"
[ -f "$deb" ] && [ -f "$data_deb" ] || fail "no packages built"
step "built $deb ($(du -k "$deb" | cut -f1) KiB) and $data_deb ($(du -k "$data_deb" | cut -f1) KiB)"
changes="${deb%.deb}.changes"
step "lintian --pedantic $changes"
# --fail-on: errors and warnings fail; info and pedantic notes are shown only.
lintian --pedantic --display-info --fail-on error,warning "$changes" || fail "lintian found errors or warnings (above)"

work="$(mktemp -d)"
installed=0
cleanup() {
  if [ "$installed" -eq 1 ]; then
    apt-get remove -y -qq -o DPkg::Lock::Timeout=120 tidy-rooms tidy-rooms-data >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

for p in tidy-rooms tidy-rooms-data; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok"; then
    fail "$p is installed already; remove it first (apt-get remove tidy-rooms tidy-rooms-data)"
  fi
done
step "apt-get install ./$deb ./$data_deb"
installed=1
apt-get install -y -qq -o DPkg::Lock::Timeout=120 "./$deb" "./$data_deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install"; }
dpkg-query -L tidy-rooms tidy-rooms-data | sort -u >"$work/files.txt"

# --- where the desktop looks
# /usr/games is on a player's PATH, not always on root's.
[ -x /usr/games/tidy-rooms ] || fail "no program /usr/games/tidy-rooms"
version="$(/usr/games/tidy-rooms --version | head -n 1)"
[ "$version" = "Tidy Rooms $(dpkg-query -W -f='${Version}' tidy-rooms)" ] || fail "--version says \"$version\", the package $(dpkg-query -W -f='${Version}' tidy-rooms)"
desktop="$(grep '^/usr/share/applications/.*\.desktop$' "$work/files.txt")" || fail "no menu entry in /usr/share/applications"
desktop-file-validate "$desktop" || fail "$desktop does not validate"
app_id="$(basename "$desktop" .desktop)"
grep -qx 'Exec=tidy-rooms' "$desktop" || fail "the menu entry does not start tidy-rooms"
grep -qx "Icon=$app_id" "$desktop" || fail "the menu entry's icon is not $app_id"
for lang in de es fr hr; do
  grep -q "^Comment\[$lang\]=" "$desktop" || fail "the menu entry has no $lang comment"
done
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
for size in 48 64 128 256 512; do
  icon="/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -f "$icon" ] || fail "no icon $icon"
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
done
metainfo="/usr/share/metainfo/$app_id.metainfo.xml"
[ -f "$metainfo" ] || fail "no $metainfo"
# --no-net: this machine reaches no web site, so the screenshot and home page
# addresses are not fetched.
appstreamcli validate --no-net "$metainfo" || fail "$metainfo does not validate"
grep -q "<release version=\"${version#Tidy Rooms }\"" "$metainfo" || fail "the metadata's release is not ${version#Tidy Rooms }"
grep -q '<summary xml:lang="de">' "$metainfo" || fail "the metadata has no German summary"
grep -q '<content_attribute id="money-advertising">' "$metainfo" || fail "the metadata's content rating leaves out the adverts"
zcat /usr/share/man/man6/tidy-rooms.6.gz | grep -q '^\.TH TIDY-ROOMS "6"' || fail "no manual page tidy-rooms(6)"
# Each licence text once (debhelper compresses the longer ones).
for f in CC-BY-4.0.txt OFL-1.1.txt DejaVu-Fonts-License.txt; do
  [ "$(grep -c "/$f\(\.gz\)\?$" "$work/files.txt")" = 1 ] || fail "not one /usr/share/doc/tidy-rooms/$f: $(grep "/$f" "$work/files.txt")"
  ls /usr/share/doc/tidy-rooms/"$f"* >/dev/null || fail "no /usr/share/doc/tidy-rooms/$f"
done
[ -f /usr/share/doc/tidy-rooms/copyright ] || fail "no /usr/share/doc/tidy-rooms/copyright"
data=/usr/share/games/tidy-rooms
[ -f "$data/project.json" ] || fail "no game data in $data"
if grep -q "^$data/art-src\|^$data/rooms/\|^$data/licenses" "$work/files.txt"; then
  fail "the art and room sources or the licence texts are in the data folder"
fi
# The fonts are Debian's: links into the font packages that resolve.
for font in "$data"/fonts/*.ttf; do
  [ -L "$font" ] && [ -f "$font" ] || fail "$font is not a working link to a system font"
done

# --- the installed game, played as a player with a fresh home folder
home="$work/home"
mkdir -p "$home"
play() { (cd "$work" && env -i HOME="$home" PATH=/usr/games:/usr/bin:/bin SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy tidy-rooms "$@"); }
no_load_errors() {
  if grep -E "could not be loaded|error:" "$1"; then fail "$2: the installed game misses some of its files"; fi
}

step "a room played through (room 8, the last, so the demo stops there)"
play --headless --demo --room 8 --data-dir "$work/room-data" --dump "$work/room.json" 2>"$work/room.err" || { cat "$work/room.err"; fail "room 8"; }
no_load_errors "$work/room.err" "room 8"
grep -q '"CompletedTasks": *\([0-9]*\)' "$work/room.json" || fail "no dump of room 8"
done_tasks="$(grep -o '"CompletedTasks": *[0-9]*' "$work/room.json" | grep -o '[0-9]*$')"
all_tasks="$(grep -o '"TotalTasks": *[0-9]*' "$work/room.json" | grep -o '[0-9]*$')"
[ "$done_tasks" -gt 0 ] && [ "$done_tasks" = "$all_tasks" ] || fail "room 8 ended with $done_tasks of $all_tasks tasks done"

step "the demo through every room, logging to the default log file"
play --headless --demo --log 2>"$work/demo.err" || { cat "$work/demo.err"; fail "the demo"; }
no_load_errors "$work/demo.err" "the demo"
log="$home/.local/state/tidy-rooms/tidy-rooms.log"
[ -s "$log" ] || fail "--log wrote no $log"

step "the screens around the rooms, and drawn frames"
for scene in Intro Splash Home Map; do
  play --headless --scene "$scene" --frames 120 2>"$work/$scene.err" || { cat "$work/$scene.err"; fail "scene $scene"; }
  no_load_errors "$work/$scene.err" "scene $scene"
done
play --headless --room 5 --frames 150 --draw 2>"$work/draw.err" || { cat "$work/draw.err"; fail "drawn frames"; }
no_load_errors "$work/draw.err" "drawn frames"
settings="$home/.local/share/TidyRoomsStudio/TidyRooms/settings.txt"
[ -s "$settings" ] || fail "no settings in the player's data folder ($settings)"

step "a copied install tree still runs"
cmake --install "obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
(cd "$work" && env -i HOME="$home" PATH=/usr/bin:/bin "$work/moved/games/tidy-rooms" --headless --demo --room 8 \
   --data-dir "$work/moved-data" 2>"$work/moved.err") || { cat "$work/moved.err"; fail "the moved install tree"; }
no_load_errors "$work/moved.err" "the moved install tree"

step "apt-get remove tidy-rooms tidy-rooms-data"
apt-get remove -y -qq -o DPkg::Lock::Timeout=120 tidy-rooms tidy-rooms-data >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get remove"; }
installed=0
for p in tidy-rooms tidy-rooms-data; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed\|config-files"; then
    fail "dpkg still knows $p: $(dpkg-query -W -f='${Status}' "$p")"
  fi
done
left=0
while read -r path; do
  # Folders the package shares with others (/usr/share/icons, ...) stay.
  if [ -e "$path" ] && { [ ! -d "$path" ] || [[ "$path" == */tidy-rooms* ]]; }; then echo "left behind: $path" >&2; left=1; fi
done <"$work/files.txt"
[ "$left" -eq 0 ] || fail "files of the package are left after its removal"
[ -s "$settings" ] || fail "the removal took the player's settings"
step "package checks passed"
