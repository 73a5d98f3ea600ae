# Sourced (bash): points Wine at the project's own prefix and makes it ready.
#
#   . scripts/windows/wine-env.sh && wine program.exe
#
# The prefix lives in the cache, one per Wine version, never in ~/.wine: a user's own
# Wine set-up is neither read nor changed, and a Wine upgrade starts a fresh prefix
# rather than migrating one under a running build. It is made once, under a lock, and
# trusted only once its marker is written, so parallel test runs wait for one another
# the first time and a set-up killed half-way is redone from nothing.
#
# Wine's own diagnostics are silenced (KV_WINEDEBUG overrides, e.g. "err+all,+seh").
# Mono and Gecko are disabled, so that no dialog asks to download them, and the crash
# dialog is turned off, so that a crashing program ends instead of waiting for a click.
#
# Wine's debugger is not started on a crash either: with it, a crashed program's exit
# status is now and then 0 instead of the exception code's low byte (5 for an access
# violation), so a crash could pass for success. KV_WINE_BACKTRACE=1 lets it print a
# backtrace, to the program's stdout, when that is worth an unreliable status.
#
# Sound needs nothing here. The environment reaches the Windows program, so the
# OpenAL Soft linked into it obeys ALSOFT_DRIVERS: with-display.sh's "null" keeps it
# off Wine's audio altogether. Otherwise it plays through WASAPI and Wine's PulseAudio
# driver, to with-display.sh's null sink on a headless machine. With no PulseAudio
# daemon Wine tries ALSA, finds no card, and the program gets no audio device: SFML
# says so on stderr and its sounds stay silent, but nothing hangs or fails.

kv_wine_env() {
  local cache="${KV_WINDOWS_CACHE:-$HOME/.cache/kavrin/windows}"
  local version
  export WINEDEBUG="${KV_WINEDEBUG:--all}"
  version="$(wine --version 2>/dev/null)" || {
    echo "wine-env.sh: wine is not installed (scripts/install-deps.sh windows)" >&2
    return 1
  }
  # "wine-8.0 (Debian 8.0~repack-4)" -> "8.0-Debian-8.0-repack-4"
  version="$(printf '%s' "$version" | tr -cs 'A-Za-z0-9.' '-' | sed 's/-$//')"
  version="${version#wine-}"

  export WINEPREFIX="$cache/wineprefix-$version"
  export WINEARCH=win64
  export WINEDLLOVERRIDES="mscoree,mshtml="
  [ "${KV_WINE_BACKTRACE:-0}" = 1 ] || WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winedbg.exe=d"
  [ -f "$WINEPREFIX/.kv-ready" ] && return 0

  mkdir -p "$cache" || return 1
  (
    flock 9 || exit 1
    [ -f "$WINEPREFIX/.kv-ready" ] && exit 0
    rm -rf "$WINEPREFIX"
    wineboot --init >/dev/null 2>&1 || exit 1
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
      >/dev/null 2>&1 || exit 1
    # The registry reaches the prefix's files only when the server stops.
    wineserver -w || exit 1
    touch "$WINEPREFIX/.kv-ready"
  ) 9>"$WINEPREFIX.lock" || {
    echo "wine-env.sh: could not set up the Wine prefix $WINEPREFIX" >&2
    return 1
  }
}

kv_wine_env
