#pragma once

#include <QByteArray>

#include <utility>
#include <vector>

// A key and its text, both Latin-1: the key 1 to 79 characters, the text without NUL.
using PngText = std::pair<QByteArray, QByteArray>;

// The PNG file's bytes with an uncompressed text chunk (tEXt) for each key added right after
// the header chunk, ahead of the pixels. Readers of the shared thumbnail cache (GIO among
// them) accept the cache's keys in tEXt chunks only, while Qt's PNG writer compresses any
// text over 40 characters into zTXt. Empty when png does not start with a PNG header chunk.
QByteArray WithPngTextChunks(const QByteArray& png, const std::vector<PngText>& texts);
