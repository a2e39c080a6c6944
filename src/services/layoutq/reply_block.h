// The bytes of a topology reply block.
#pragma once

#include "shared/topology.h"

namespace norvessa::inline services {

/// The block starts with this many bytes of the queue's, which are zero.
constexpr size_t topologyOffset = 288;

/// Lists that are too long for their counts are cut, and the reply's status then says abnormal.
Bytes encodeTopologyReply(const tagTOPOREPLY& reply);
/// Nothing when the block is shorter than its counts require.
std::optional<tagTOPOREPLY> parseTopologyReply(ByteView block);

}
