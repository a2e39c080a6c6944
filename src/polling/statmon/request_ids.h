// The five spaces of STATMON's request ids, by which the POLL window tells its answers apart.
#pragma once

#include <cstddef>
#include <cstdint>

namespace norvessa::polling::ids {

/// Device polls: 0x1001 + table position + (poll generation << 8), with the generation 0 to 15.
constexpr uint16_t firstDevicePoll = 0x1001;
/// NMM registrations: 0x2001 + table position + (NMM generation << 8); token-ring requests go 256 higher.
/// Their high nibble, 2, is what marks them.
constexpr uint16_t firstRegistration = 0x2001;
constexpr uint16_t ringShift = 256;
/// NMM status polls: 0x3001 + descriptor index.
constexpr uint16_t firstNmmPoll = 0x3001;
/// Sweep requests to the stations of a silent NMM: 0x3001 + (status position << 8 | descriptor index), cut
/// to 16 bits, so that far into a table they look like the other spaces; only the sweep can tell its own.
constexpr uint16_t firstSweep = firstNmmPoll;
/// First contacts, a status request (service 0x1141) to a new representative NMM: 0x4000 + table position.
/// Among status answers, the bit 0x4000 is what marks them.
constexpr uint16_t firstContact = 0x4000;

constexpr uint16_t devicePoll(size_t position, int generation) {
    return static_cast<uint16_t>(firstDevicePoll + (generation << 8) + position);
}
constexpr size_t devicePollPosition(uint16_t id, int generation) {
    return static_cast<uint16_t>(id - firstDevicePoll - (generation << 8));
}
constexpr uint16_t registration(size_t position, int generation) {
    return static_cast<uint16_t>(firstRegistration + (generation << 8) + position);
}
constexpr bool isRegistration(uint16_t id) {
    return id >> 12 == firstRegistration >> 12;
}
constexpr uint16_t nmmPoll(uint8_t index) {
    return static_cast<uint16_t>(firstNmmPoll + index);
}
constexpr uint16_t sweep(size_t position, uint8_t index) {
    return static_cast<uint16_t>(firstSweep + (position << 8 | index));
}
constexpr size_t sweepPosition(uint16_t id) {
    return static_cast<uint16_t>(id - firstSweep) >> 8;
}
/// NMM polls, sweeps and registrations all end in the descriptor index or table position + 1.
constexpr uint8_t indexOf(uint16_t id) {
    return static_cast<uint8_t>(id - 1);
}
constexpr uint16_t firstContactOf(size_t position) {
    return static_cast<uint16_t>(firstContact + position);
}
constexpr bool isFirstContact(uint16_t id) {
    return (id & firstContact) != 0;
}

}
