// Loading the transport adapters, and choosing one for each operation.
#pragma once

#include "platform/programs.h"
#include "services/adapters/adapters.h"
#include "shared/request_block.h"

namespace norvessa::xltr {

struct Adapter {
    explicit Adapter(const AdapterNames& names);
    bool complete() const { return init && deinit && send && read && cancel; }

    Library library;
    AdapterInit* init;
    AdapterDeinit* deinit;
    AdapterSend* send;
    AdapterRead* read;
    AdapterCancel* cancel;
    AdapterOwnAddress* ownAddress;
    AdapterHostByName* hostByName;
    AdapterEcho* echo;
};

class Stacks {
public:
    /// Loads what nmcore.ini names and reports what fails. False when no usable adapter results.
    bool load(HWND window, bool receiveTraps);
    void unload();

    const Adapter* adapterFor(uint8_t family) const;
    /// Marks the header when the request goes out of band.
    bool sendRequest(tagHPD& header, uint32_t requestId, ByteView packet);
    bool sendTrap(const tagNETADDR& target, ByteView packet);
    void cancel(const tagHPD& header, uint32_t requestId);
    /// One packet from the side's SNMP socket, else from its trap socket; negative when there is none.
    int read(AddrFamily side, ByteSpan buffer, tagNETADDR& sender);

private:
    enum class Loading { Done, Missing, Failed };
    Loading loadAdapter(const AdapterNames& names, std::unique_ptr<Adapter>& place);
    bool loadIpStacks(const std::vector<std::string>& wanted, bool& allLoaded);
    void loadOutOfBand();

    HWND window_ = 0;
    bool receiveTraps_ = false;
    /// In the order of loading; the last one loaded is the one used.
    std::array<std::unique_ptr<Adapter>, 3> ip_;
    std::unique_ptr<Adapter> ipx_;
    std::optional<Library> outOfBand_;
    OutOfBandTest* isOutOfBand_ = nullptr;
    OutOfBandSend* sendOutOfBand_ = nullptr;
    AdapterCancel* cancelOutOfBand_ = nullptr;
};

}
