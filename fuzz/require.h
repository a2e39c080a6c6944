// What a fuzz target demands of every input: a broken promise ends the run as a finding.
#pragma once

#include <cstdlib>

namespace norvessa::fuzz {

inline void require(bool condition) {
    if (!condition)
        std::abort();
}

}
