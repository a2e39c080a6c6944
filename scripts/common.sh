# Shared by ./test and ./run: installs missing packages and builds. Sourced from the repository's root.

build_packages=(g++ cmake ninja-build qt6-base-dev qt6-qpa-plugins qt6-svg-dev libgl-dev fonts-liberation
    libboost-context-dev libsnmp-dev libsqlite3-dev libsimpleini-dev libfmt-dev libgtest-dev libgmock-dev
    libbenchmark-dev)
test_packages=(snmp tftp-hpa curl bootpc dnsmasq-base xvfb xauth xdotool libxcb1-dev imagemagick poppler-utils iproute2
    clang-format)
# Installing these would start system services, so they are only unpacked, into build/peers.
peer_packages=(snmpd snmptrapd libnetsnmptrapd40)

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    local package missing=()
    for package in "$@"; do
        [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "Installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

unpack_peers() {
    [ ! -e build/peers/complete ] || return 0
    mkdir -p build/peers
    (
        cd build/peers
        apt-get download -qq "${peer_packages[@]}" 2>/dev/null ||
            { as_root apt-get update -qq && apt-get download -qq "${peer_packages[@]}"; }
        for archive in *.deb; do dpkg-deb -x "$archive" .; done
        rm ./*.deb
        touch complete
    )
}

# configure FOLDER [CMAKE OPTIONS...]
configure() {
    local folder=$1
    shift
    [ -e "$folder/build.ninja" ] || cmake -S . -B "$folder" -G Ninja "$@"
}
