// The read communities that discovery tries, from comstr.ini.
#pragma once

#include <string>
#include <vector>

namespace norvessa::inline services {

struct CommunityList {
    std::vector<std::string> communities; ///< At most 16.
    int tooLong = 0;                      ///< Words of more than 25 characters, which were passed over.
};

CommunityList bReadCommunityStrings();

}
