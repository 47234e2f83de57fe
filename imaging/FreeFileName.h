#pragma once

#include <string>
#include <utility>

// Names for files that must never take the place of another: captures whose names can repeat
// (two runs of the program give the same name to their first capture) and files set aside.
// The first candidate is stem + extension itself; when that is taken, stem + "-2" +
// extension, stem + "-3" + extension and so on.

// Renames from to to only when no file of that name exists, in one step; the file systems
// that refuse the no-replace rename get a hard link and an unlink instead. False with errno
// set otherwise (EEXIST when to is taken).
bool RenameWithoutReplacing(const std::string& from, const std::string& to);

// Renames from to the first free candidate; returns the name it got, empty with errno set
// when the rename failed for another reason than a taken name.
std::string RenameToFreeName(const std::string& from, const std::string& stem, const std::string& extension);
// The same with the candidates made from target split by SplitExtension ("a/b.jpg" gives
// "a/b.jpg", "a/b-2.jpg" …).
std::string RenameToFreeName(const std::string& from, const std::string& target);

// Creates the first free candidate as a new file opened with flags (O_CREAT | O_EXCL added)
// and mode; returns its descriptor and sets name, or returns -1 with errno set.
int CreateWithFreeName(const std::string& stem, const std::string& extension, int flags, unsigned mode,
                       std::string& name);

// Stem and extension of a path: the extension is the part of its file name from the last dot
// on, none for a name without a dot or whose only dot leads it.
std::pair<std::string, std::string> SplitExtension(const std::string& path);
