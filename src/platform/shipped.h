// The files of data/, compiled in. Those below data/home/ are the defaults of a new home.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace norvessa::inline platform {

struct ShippedFile {
    std::string_view name; ///< Relative to data/.
    std::string_view content;
};

std::span<const ShippedFile> shippedFiles();
/// The content of data/<name>; empty when there is no such file.
std::string_view shippedFile(std::string_view name);
/// The files whose names start with `folder` ("mib/"), in name order.
std::vector<ShippedFile> shippedFilesIn(std::string_view folder);

/// Creates the home (mode 0700) and each default file that it lacks. Never overwrites.
[[nodiscard]] std::error_code prepareHome(const std::filesystem::path& home);

}
