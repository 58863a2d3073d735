#!/bin/bash
# Installs the Debian packages that building, running and testing need, and
# only those that are missing.
set -euo pipefail

packages=(
    cmake g++ make
    qt6-base-dev qt6-serialport-dev
    libqt6sql6-sqlite libqt6sql6-mysql
    qt6-translations-l10n
    libsqlite3-dev
    libsodium-dev
    libmariadb-dev
    mariadb-server mariadb-client
    locales
)
# The print server the receipt's tests start on their own socket; only the
# scheduler, without the drivers and services it recommends.
lean=(
    cups-daemon
)

missing_of() {
    local p
    for p in "$@"; do
        if ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
            echo "$p"
        fi
    done
}
mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t missing_lean < <(missing_of "${lean[@]}")

if [ ${#missing[@]} -eq 0 ] && [ ${#missing_lean[@]} -eq 0 ]; then
    exit 0
fi

echo "deps.sh: installing ${missing[*]} ${missing_lean[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "deps.sh: run as root to install: ${missing[*]} ${missing_lean[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
if [ ${#missing[@]} -gt 0 ]; then
    apt-get install -y "${missing[@]}"
fi
if [ ${#missing_lean[@]} -gt 0 ]; then
    apt-get install -y --no-install-recommends "${missing_lean[@]}"
fi
