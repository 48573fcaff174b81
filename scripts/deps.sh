#!/usr/bin/env bash
# Installs the Debian packages that the build, the program and the tests need.
# Only missing packages are installed; apt-get update runs once, and only when needed.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build ccache pkg-config
  qtbase5-dev qtbase5-dev-tools libqt5serialport5-dev libqt5sql5-sqlite
  qtconnectivity5-dev qttools5-dev qttools5-dev-tools libqt5svg5-dev
  libxlsxwriter-dev libquazip1-qt5-dev librabbitmq-dev libssl-dev zlib1g-dev
  libbenchmark-dev libgtest-dev
  # Qt's own texts (file dialogs, standard buttons) in Russian
  qttranslations5-l10n
  # fuzzing (libFuzzer)
  clang libclang-rt-14-dev
  # tests and tools
  socat xvfb xauth imagemagick poppler-utils python3 python3-openpyxl
  rabbitmq-server amqp-tools openssl fonts-dejavu-core fonts-liberation2 xxd
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
