# Sourced by the scripts that run the Windows build under Wine, from the source folder.
# wine_start installs the cross compilers and Wine (and any package names given), makes
# the ja_JP.UTF-8 locale, starts a Wine server for build/wine-prefix and checks that Wine
# runs as on a Japanese system (ANSI code page 932); wine_stop ends that server. Programs
# run as "${wine_env[@]}" wine PROGRAM.

wine_start() {
  ./scripts/install-deps mingw-w64 wine wine64 locales googletest "$@"

  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"

  # Wine takes its ANSI code page from the locale, and only from one that exists:
  # without ja_JP.UTF-8, GetACP() gives 1252 instead of 932.
  if ! locale -a | grep -qix 'ja_JP\.utf-\?8'; then
    echo "Generating the ja_JP.UTF-8 locale"
    if grep -q '^# *ja_JP.UTF-8 UTF-8' /etc/locale.gen; then
      $sudo sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    elif ! grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen; then
      echo 'ja_JP.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    fi
    $sudo locale-gen >/dev/null
  fi

  # The same settings as the windows-cross preset gives each test.
  export WINEPREFIX="$PWD/build/wine-prefix" WINEDEBUG=-all
  wine_env=(env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8)
  mkdir -p "$WINEPREFIX"

  # One Wine server, with Wine's own background processes, for the whole script: the build
  # runs the tests to list them and ctest runs hundreds of them, and a server started by
  # one of those would make it wait for Wine's background processes to end. Nothing of
  # theirs writes to the script's output, which they would otherwise hold open. One
  # already running for this prefix refuses to start again; it is then used as it is and
  # left alone.
  wine_server_ours=0
  if wineserver --persistent >/dev/null 2>&1 </dev/null; then
    wine_server_ours=1
  fi
  "${wine_env[@]}" wineboot --init >/dev/null 2>&1 </dev/null

  local acp
  acp=$("${wine_env[@]}" wine reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' \
    /v ACP | tr -d '\r' | awk '$1 == "ACP" { print $3 }')
  if [ "$acp" != 932 ]; then
    echo "Wine's ANSI code page is ${acp:-unknown}, not 932: is the ja_JP.UTF-8 locale there?" >&2
    return 1
  fi
}

wine_stop() {
  if [ "${wine_server_ours:-0}" -eq 1 ]; then
    wineserver --kill >/dev/null 2>&1 || true
    # The next script's server can start only once this one is gone.
    wineserver --wait >/dev/null 2>&1 || true
  fi
}

# The packages wine_desktop needs: give them to wine_start.
wine_desktop_packages=(fonts-wine fonts-ipafont-mincho fonts-ipafont-gothic)

# Makes the prefix draw windows as a Japanese Windows does, for the window's tests and its
# screenshot: the fonts the window asks for, and one virtual desktop for every window.
# After wine_start.
wine_desktop() {
  # Wine reads its own fonts ("MS Sans Serif" among them) only from the prefix. Japanese
  # Windows draws kana in a box set in "MS Sans Serif" with a Japanese font (font
  # association), which Wine does not do for bitmap fonts: the prefix gets Wine's outline
  # "MS Sans Serif" instead of the bitmap one, linked to IPA P Gothic for the characters it
  # lacks. Without that a Japanese path shows as boxes.
  local fonts="$WINEPREFIX/drive_c/windows/Fonts" font
  for font in /usr/share/wine/fonts/*; do
    case "${font##*/}" in
      sserif*.fon) rm -f "$fonts/${font##*/}" ;;
      *) ln -sf "$font" "$fonts/" ;;
    esac
  done

  # The Japanese fonts of Windows are replaced by the IPA fonts of the same kind: without
  # this, the proportional ＭＳ Ｐ明朝 becomes the monospaced IPA明朝. Without a window
  # manager each new window waits for one and gets no frame; a virtual desktop is Wine's own.
  # regedit reads UTF-16 with a byte-order mark when the file holds Japanese.
  local settings
  settings=$(mktemp)
  {
    printf '\xff\xfe'
    iconv -f UTF-8 -t UTF-16LE <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"ＭＳ Ｐ明朝"="IPAPMincho"
"MS PMincho"="IPAPMincho"
"ＭＳ 明朝"="IPAMincho"
"MS Mincho"="IPAMincho"
"ＭＳ Ｐゴシック"="IPAPGothic"
"MS PGothic"="IPAPGothic"
"ＭＳ ゴシック"="IPAGothic"
"MS Gothic"="IPAGothic"

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="800x600"
REG
  } >"$settings"
  "${wine_env[@]}" wine regedit /S "$(winepath -w "$settings")" </dev/null
  rm -f "$settings"
  "${wine_env[@]}" wine reg add \
    'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
    /v 'MS Sans Serif' /t REG_MULTI_SZ /d 'ipagp.ttf,IPAPGothic' /f >/dev/null </dev/null

  # The desktop that wineboot started does not read the settings again, and a desktop ends
  # a few seconds after its last window: each test would wait for a new one. A server of
  # this script's own starts anew, with Wine's background processes and one desktop that
  # stays until wine_stop, all away from the output of the programs that run later.
  if [ "${wine_server_ours:-0}" -eq 1 ]; then
    wineserver --kill >/dev/null 2>&1 || true
    wineserver --wait >/dev/null 2>&1 || true
    wineserver --persistent >/dev/null 2>&1 </dev/null
    "${wine_env[@]}" wineboot >/dev/null 2>&1 </dev/null
    "${wine_env[@]}" wine explorer /desktop=Default,800x600 >/dev/null 2>&1 </dev/null &
  fi
}
