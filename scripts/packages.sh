# The Debian packages the build needs, and those the tests need besides.
BUILD_PACKAGES=(build-essential cmake pkg-config console-setup-linux libncurses-dev libsdl2-dev
                zlib1g-dev libspeechd-dev libdbus-1-dev)
TEST_PACKAGES=(googletest libgtest-dev zlib1g-dev python3 faketime tmux xvfb xdotool imagemagick xauth
               x11-utils desktop-file-utils appstream pulseaudio pulseaudio-utils
               xterm x11-apps netpbm fonts-dejavu-core
               speech-dispatcher at-spi2-core dbus-daemon dbus-bin)
# What packaging/check-package.sh needs besides the build's: the Debian tools, and the test
# tools that debian/control's Build-Depends list for the package build's tests.
PACKAGE_CHECK_PACKAGES=(dpkg-dev debhelper binutils lintian appstream desktop-file-utils python3
                        libgtest-dev libx11-dev zlib1g-dev faketime)
# What scripts/lint.sh needs: the format and the static checks of the C++ sources.
LINT_PACKAGES=(clang-format clang-tidy git)
