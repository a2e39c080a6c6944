// What a fuzz target demands of every input: a broken promise ends the run as a finding.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace norvessa::fuzz {

inline void require(bool condition) {
    if (!condition)
        std::abort();
}

/// `left` describes the global blocks that an ended desktop still holds.
inline void requireNoBlocksLeft(const std::string& left) {
    if (!left.empty())
        std::fputs(left.c_str(), stderr);
    require(left.empty());
}

}
