/*
 * Classifies files by the ending of their name alone, without opening them.
 */
#include "MediaFileName.h"

#include <algorithm>
#include <cctype>

namespace {

// Only the path's letters are lowered, so an ending must be given in lower case: "JPG" matches
// "jpg", but not the reverse.
bool EndsWithNoCase(std::string_view path, std::string_view ending)
{
    // The sizes are unsigned: without this test a shorter path would make the subtraction below
    // wrap around.
    if (path.size() < ending.size())
        return false;
    const std::string_view tail = path.substr(path.size() - ending.size());
    return std::equal(tail.begin(), tail.end(), ending.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

bool EndsWithAnyNoCase(std::string_view path, std::initializer_list<std::string_view> endings)
{
    return std::any_of(endings.begin(), endings.end(),
                       [path](std::string_view ending) { return EndsWithNoCase(path, ending); });
}

} // namespace

bool IsMediaFileName(std::string_view path)
{
    return EndsWithAnyNoCase(path, {"bmp", "gif", "jpg", "png", "tif", "avi", "wmv", "asf", "jpeg", "tiff"});
}

bool IsVideoFileName(std::string_view path)
{
    return EndsWithAnyNoCase(path, {".avi", ".wmv", ".asf"});
}
