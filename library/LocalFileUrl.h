#pragma once

#include <QUrl>

#include <string>

// The file:// URL of a local path given as the file system's bytes. Every byte outside
// the unreserved set and "/" is percent-encoded as it stands, so a name that is not UTF-8
// keeps its bytes (QUrl::fromLocalFile of a decoded QString would not).
QUrl LocalFileUrl(const std::string& path);
