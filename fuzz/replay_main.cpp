// Feeds every file of a folder to a fuzz target, so that past findings run as an ordinary test.
#include "platform/files.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            const std::string input = norvessa::readHostFile(entry.path()).value();
            LLVMFuzzerTestOneInput(norvessa::asBytes(input).data(), input.size());
            ++replayed;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    return replayed > 0 ? 0 : 1;
}
