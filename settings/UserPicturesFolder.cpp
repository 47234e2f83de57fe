#include "UserPicturesFolder.h"

#include "UserConfigFolder.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file, "$HOME" expanded. The file
// holds shell assignments of double-quoted values that are absolute or start with
// "$HOME"; anything else is ignored.
std::string PicturesFromUserDirs(const std::string& file, const std::string& home)
{
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    constexpr std::string_view kHome = "$HOME";
    std::ifstream in(file);
    std::string line;
    std::string found;
    while (std::getline(in, line)) {
        const size_t begin = line.find_first_not_of(" \t");
        if (begin == std::string::npos || line.compare(begin, kKey.size(), kKey) != 0)
            continue;
        std::string value = line.substr(begin + kKey.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        value = value.substr(1, value.size() - 2);
        if (value.compare(0, kHome.size(), kHome) == 0 &&
            (value.size() == kHome.size() || value[kHome.size()] == '/'))
            value = home + value.substr(kHome.size());
        else if (value.empty() || value.front() != '/')
            continue;
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        found = value;   // the last assignment wins, as in the shell
    }
    return found;
}

} // namespace

std::string GetUserPicturesFolder()
{
    const std::string home = Environment("HOME");
    if (home.empty())
        return {};
    const std::string pictures = PicturesFromUserDirs(GetUserConfigFolder() + "/user-dirs.dirs", home);
    return pictures.empty() ? home + "/Pictures" : pictures;
}
