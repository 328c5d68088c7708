#!/bin/sh
# Installs what the build and the tests need, from Debian's packages.
# Does nothing when everything is already there.
set -eu

packages="cmake g++ clang libclang-rt-14-dev clang-format \
libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev \
libcurl4-openssl-dev libssl-dev openssl python3 python3-aiosmtpd curl"

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing="$missing $package"
  fi
done

if [ -n "$missing" ]; then
  echo "setup: installing$missing"
  apt-get update
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi
