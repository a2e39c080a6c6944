// Taking texts from the callers of the exports, and handing results back.
#pragma once

#include "platform/memory.h"

namespace norvessa::scankit {

inline bool hasText(const char* text) {
    return text && *text;
}

/// Leaves the output alone when the text does not fit.
inline bool copyOut(std::string_view text, char* output, size_t size) {
    if (!output || text.size() >= size)
        return false;
    std::memmove(output, text.data(), text.size());
    output[text.size()] = '\0';
    return true;
}

/// Clears the outputs that are there; true when all are.
template <class... T>
bool clearOutputs(T*... outputs) {
    ((outputs ? void(*outputs = {}) : void()), ...);
    return (outputs && ...);
}

/// Gives the caller a block of `entries` entries; false when the block could not be made.
inline bool handOver(GlobalBlock block, size_t entries, uint16_t* count, HGLOBAL* list) {
    if (!block)
        return entries == 0;
    *count = static_cast<uint16_t>(entries);
    *list = block.release();
    return true;
}

}
