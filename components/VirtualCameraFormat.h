#pragma once

// One format a virtual camera offers, as caps text: BGR at 30 frames a second, square pixels.
#define VIRTUAL_CAMERA_FORMAT(width, height)                                                                          \
    "video/x-raw, format=(string)BGR, width=(int)" #width ", height=(int)" #height                                   \
    ", framerate=(fraction)30/1, pixel-aspect-ratio=(fraction)1/1"
