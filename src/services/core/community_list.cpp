// Reading comstr.ini.
#include "services/core/community_list.h"

#include "platform/ini.h"
#include "platform/text.h"

namespace norvessa::inline services {

CommunityList bReadCommunityStrings() {
    constexpr size_t most = 16;
    constexpr size_t longest = 25;
    CommunityList list;
    for (const std::string& word : splitWords(IniFile("comstr.ini").text("Strings", "Read"), " ,\t\r\n")) {
        if (word.size() > longest)
            ++list.tooLong;
        else if (list.communities.size() < most)
            list.communities.push_back(word);
    }
    return list;
}

}
