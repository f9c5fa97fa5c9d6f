#!/usr/bin/env bash
# Installs the Debian packages the project needs when some are missing.
#   ensure-packages.sh build   what building the system needs (scripts/run.sh)
#   ensure-packages.sh test    that and what the tests add: clang and its sanitizer
#                              runtimes for the fuzzers, binutils, valgrind (the front end's
#                              instruction count under callgrind), a Kerberos KDC and its tools
#                              for the GSS tests, iproute2 for the network-namespace tests
#                              (scripts/test.sh, .ci/run)
#   ensure-packages.sh bench   building and the peers bench/sgen/compare.sh measures
#                              beside the collector (Boehm collector, jemalloc, OpenJDK 17)
# Nothing happens when every package is installed. Otherwise it runs
# apt-get update and apt-get install -y for the missing ones: directly as root,
# through sudo when that exists, or it stops and names the command to run.
set -euo pipefail

build_packages=(cmake ninja-build g++ googletest libgtest-dev libgmock-dev libbenchmark-dev
                libssl-dev libicu-dev icu-devtools zlib1g-dev libbrotli-dev libkrb5-dev gss-ntlmssp)
test_packages=(clang libclang-rt-14-dev binutils valgrind krb5-kdc krb5-admin-server krb5-user iproute2)
bench_packages=(libgc-dev libjemalloc-dev openjdk-17-jdk-headless)

case "${1:-}" in
  build) wanted=("${build_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
  bench) wanted=("${build_packages[@]}" "${bench_packages[@]}") ;;
  *) echo "usage: $0 build|test|bench" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null; then
  echo "ensure-packages: not a Debian system; make sure these (or their equivalents) are installed:" \
       "${wanted[*]}" >&2
  exit 0
fi

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "ensure-packages: these packages are missing and installing them needs root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "ensure-packages: installing ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
