#!/usr/bin/env bash
# The window's behaviour includes no toolkit, and the character file reaches the system only through the file layer: no POSIX
# header in its sources (a compile probe cannot tell, since <memory> and <thread>
# include <unistd.h> themselves), nor in the headless tool but for its platform files,
# no platform #if outside the file layer (CMake chooses the platform files), and no
# source anywhere includes by a relative path.
set -u
src=${1:?usage: check_includes.sh SRC_DIR}
status=0
posix=$(grep -rnE '^\s*#\s*include\s*<(unistd|fcntl|dirent|pwd|grp|poll|termios|dlfcn|sys/[^>]+)\.h>' "$src/charfile" || true)
if [ -n "$posix" ]; then
  echo "A POSIX header in the character file (use the file layer):"
  echo "$posix"
  status=1
fi
# The headless tool keeps the system's calls in its platform files.
posix=$(grep -rnE '^\s*#\s*include\s*<(unistd|fcntl|dirent|pwd|grp|poll|termios|dlfcn|signal|sys/[^>]+)\.h>' \
  --exclude='main_posix.cpp' --exclude='main_windows.cpp' "$src/cli" 2>/dev/null || true)
if [ -n "$posix" ]; then
  echo "A POSIX header in the headless tool outside its platform file:"
  echo "$posix"
  status=1
fi
# The window's behaviour knows no toolkit, in either front end's build.
toolkit=$(grep -rnE '^\s*#\s*include\s*<(Q[A-Za-z]*|Qt[A-Za-z]*/[^>]*|windows|windowsx|commctrl|commdlg|shellapi|winuser)(\.h)?>' \
  "$src/editor" || true)
if [ -n "$toolkit" ]; then
  echo "A toolkit header in the window's behaviour (it belongs in a front end):"
  echo "$toolkit"
  status=1
fi
# A front end reaches the rows and the character only through the behaviour (its
# items come from the form's description); the file layer's text conversion it may use.
past=$(grep -rnE '^\s*#\s*include\s*"(rows|charfile)/' "$src/qt" "$src/win32" 2>/dev/null || true)
if [ -n "$past" ]; then
  echo "A front end including past the behaviour (take it from editor/form_description.h):"
  echo "$past"
  status=1
fi
platform=$(grep -rnE '^\s*#\s*(if|ifdef|ifndef|elif).*(_WIN32|_WIN64|__linux__|__unix__|__APPLE__|__MINGW|_MSC_VER)' \
  --exclude-dir=fileio "$src" || true)
if [ -n "$platform" ]; then
  echo "A platform #if outside the file layer (choose a platform file in CMake instead):"
  echo "$platform"
  status=1
fi
relative=$(grep -rnE '^\s*#\s*include\s*"\.\.?/' "$src" || true)
if [ -n "$relative" ]; then
  echo "A relative include (name the library instead):"
  echo "$relative"
  status=1
fi
[ "$status" -eq 0 ] && echo "includes: clean"
exit "$status"
