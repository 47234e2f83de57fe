#pragma once

#include <QImage>
#include <QString>

// The thumbnail of a picture file: the picture scaled smoothly into a white
// kThumbnailWidth × kThumbnailHeight image at its placement. Plain white when the file
// cannot be decoded. Safe on any thread.
QImage DrawThumbnail(const QString& picturePath);

// A thumbnail with nothing drawn on it.
QImage BlankThumbnail();
