#!/usr/bin/env bash
# Builds the C libraries the browser build links (SDL2, SDL2_image, SDL2_mixer,
# FreeType, SDL2_ttf, pugixml, SQLite) with emcc from Debian's own sources, into
# one prefix. The prefix is cached outside the clone, keyed by the source
# versions and this script, so a second build reuses it; without the cache it
# is rebuilt from scratch. Prints the prefix on the last line of stdout.
# VELMORA_WEB_THREADS=0 builds them without threads, for the app that starts
# on pages that cannot share memory.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cache="${VELMORA_WEB_CACHE:-/var/cache/velmora-web}"
jobs="${VELMORA_WEB_JOBS:-6}"
threads="${VELMORA_WEB_THREADS:-1}"
if [ "$threads" = 1 ]; then
  thread_flag=-pthread sdl_threads=ON sqlite_threadsafe=1
else
  thread_flag="" sdl_threads=OFF sqlite_threadsafe=0
fi
export NODE_PATH=/usr/share/nodejs
export EM_CACHE="$cache/emcache"
# Each configure check is an emcc run; the sanity check would repeat on every one.
export EMCC_SKIP_SANITY_CHECK=1

# Debian's source packages; bookworm's own versions.
sources=(libsdl2 libsdl2-image libsdl2-mixer freetype libsdl2-ttf pugixml libsndfile sqlite3)

ensure_deb_src() {
  local list=/etc/apt/sources.list.d/velmora-deb-src.sources
  if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then return; fi
  if [ ! -f "$list" ]; then
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$list"
  fi
  apt-get update -q >&2
}

version_of() { apt-cache showsrc "$1" | awk '/^Version:/ {print $2; exit}'; }

ensure_deb_src
key="$(for s in "${sources[@]}"; do echo "$s=$(version_of "$s")"; done; emcc --version | head -1; sha256sum "$here/deps.sh" | cut -c1-16; echo "threads=$threads")"
hash="$(echo "$key" | sha256sum | cut -c1-16)"
prefix="$cache/prefix-$hash"
if [ -f "$prefix/.done" ]; then echo "$prefix"; exit 0; fi

mkdir -p "$cache/emcache"
# Debian freezes emscripten's own cache; a writable copy lets emcc add the
# libraries it builds on demand (e.g. the threaded libc).
if [ ! -f "$cache/emcache/.copied" ]; then
  cp -a /usr/share/emscripten/cache/. "$cache/emcache/" 2>/dev/null || true
  touch "$cache/emcache/.copied"
fi
work="$(mktemp -d "$cache/work-XXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"
for s in "${sources[@]}"; do
  apt-get source -q --download-only "$s" >&2 || apt-get source -q "$s" >&2
done
for d in *.dsc; do dpkg-source -x --no-check "$d" >&2; done

common=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
        -DCMAKE_C_FLAGS="$thread_flag" -DCMAKE_CXX_FLAGS="$thread_flag"
        -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG")
# The optimisation flags stay out of CMAKE_C_FLAGS: configure checks link
# without them, at half the cost.
cm() { local src="$1"; shift; emcmake cmake -S "$src" -B "$src/b" "${common[@]}" "$@" >&2 && \
       cmake --build "$src/b" -j "$jobs" >&2 && cmake --install "$src/b" >&2; }

cm "$(ls -d libsdl2-2*/)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=$sdl_threads
cm "$(ls -d freetype-2*/)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
   -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cm "$(ls -d libsdl2-ttf-2*/)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
cm "$(ls -d libsdl2-image-2*/)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
   -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
   -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_PNG=ON
cm "$(ls -d libsdl2-mixer-2*/)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
   -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
   -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
   -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
cm "$(ls -d pugixml-*/)" -DPUGIXML_BUILD_TESTS=OFF
# Only to measure the silent device's clips when no sound opens; WAV and the like suffice.
cm "$(ls -d libsndfile-*/)" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
   -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF

# SQLite: the amalgamation, as one object.
sq="$(ls -d sqlite3-*/)"
(cd "$sq" && ./configure --host=none >/dev/null 2>&1 || true)
(cd "$sq" && [ -f sqlite3.c ] || make sqlite3.c >&2)
mkdir -p "$prefix/include" "$prefix/lib"
emcc $thread_flag -O2 -DSQLITE_THREADSAFE=$sqlite_threadsafe -DSQLITE_OMIT_LOAD_EXTENSION -c "$sq/sqlite3.c" -o sqlite3.o >&2
emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
cp "$sq/sqlite3.h" "$prefix/include/"
touch "$prefix/.done"
echo "$prefix"
