/*
 * Runs a table of paths through the two file name checks, covering upper and lower case, missing
 * dots, near misses and names shorter than an ending.
 */
#include "MediaFileName.h"

#include <gtest/gtest.h>

#include <string>

TEST(MediaFileNameTest, AcceptsByTheLastCharactersInAnyCase)
{
    struct Case
    {
        const char* path;
        bool bMedia;
        bool bVideo;
    };
    // Every video row is a media row too. In the last row the trailing space makes the name end in
    // "mv ", so both checks must refuse it.
    const Case cases[] = {
        {"/c/a.bmp", true, false},   {"/c/a.GIF", true, false},  {"/c/a.jpg", true, false},
        {"/c/a.Png", true, false},   {"/c/a.tif", true, false},  {"/c/a.jpeg", true, false},
        {"/c/a.TIFF", true, false},  {"/c/Photo.JPG", true, false},
        {"/c/a.avi", true, true},    {"/c/a.WMV", true, true},   {"/c/a.asf", true, true},
        // No dot is needed for the listing, but a video needs one.
        {"/c/reportavi", true, false}, {"/c/snapjpg", true, false}, {"jpg", true, false},
        {"/c/a.txt", false, false},  {"/c/a.jpe", false, false}, {"/c/a.mp4", false, false},
        {"/c/a.jpg.bak", false, false}, {"jp", false, false},    {"", false, false},
        {"/c/a.wmv ", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsMediaFileName(c.path), c.bMedia) << c.path;
        EXPECT_EQ(IsVideoFileName(c.path), c.bVideo) << c.path;
    }
}
