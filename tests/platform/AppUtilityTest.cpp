/*
 * Checks how a program's folder is cut out of its path, first on fixed strings, then on the
 * running test program.
 */
#include "AppUtility.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(AppUtility, FolderOfPathDropsTheLastComponentAndItsSlash)
{
    const struct { const char* path; const char* folder; } cases[] = {
        {"/A/B/prog", "/A/B"},
        {"/prog", ""},
        {"prog", ""},
        {"/A/B/", "/A/B"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAppUtility::FolderOfPath(c.path), c.folder) << c.path;
}

TEST(AppUtility, GetAppFolderIsTheFolderOfThisTestProgram)
{
    const std::string folder = CAppUtility().GetAppFolder();
    ASSERT_FALSE(folder.empty());
    // The check below adds its own slash, so the folder must not end in one.
    EXPECT_NE(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(folder + "/platform_tests"));
}
