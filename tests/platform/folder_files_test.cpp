// The file folders of both backends: whole-file replacement, refused paths, removal.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/folder_files.hpp"
#include "support/temp_folder.hpp"

namespace sw {
namespace {

namespace fs = std::filesystem;

using TempDir = test::TempFolder;

TEST(FolderFiles, WritesReplaceTheWholeFileAndLeaveNothingBehind) {
    TempDir dir;
    FolderFiles files((dir.path() / "res").string(), (dir.path() / "docs").string());
    ASSERT_TRUE(fs::is_directory(dir.path() / "docs"));  // made when missing

    ASSERT_TRUE(files.write("pogoda_pl.txt", "a long first reply"));
    ASSERT_TRUE(files.write("pogoda_pl.txt", "short"));
    EXPECT_EQ(files.read(Folder::Documents, "pogoda_pl.txt"), "short");
    ASSERT_TRUE(files.write("sub/dir/x.txt", "x"));  // folders made on the way
    EXPECT_EQ(files.read(Folder::Documents, "sub/dir/x.txt"), "x");

    // A target that is a folder cannot be written, and no temporary file stays.
    fs::create_directories(dir.path() / "docs" / "taken");
    EXPECT_FALSE(files.write("taken", "y"));
    for (auto& entry : fs::recursive_directory_iterator(dir.path() / "docs"))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();

    EXPECT_FALSE(files.remove("taken"));  // folders are not removed
    EXPECT_TRUE(files.remove("pogoda_pl.txt"));
    EXPECT_FALSE(files.exists(Folder::Documents, "pogoda_pl.txt"));
    EXPECT_FALSE(files.remove("pogoda_pl.txt"));
}

TEST(FolderFiles, RefusesPathsOutsideItsFolders) {
    TempDir dir;
    fs::create_directories(dir.path() / "res");
    std::ofstream(dir.path() / "secret.txt") << "outside";
    FolderFiles files((dir.path() / "res").string(), (dir.path() / "docs").string());
    for (const char* path : {"../secret.txt", "/etc/passwd", "a/../../secret.txt", ""}) {
        EXPECT_FALSE(files.read(Folder::Resources, path)) << path;
        EXPECT_FALSE(files.write(path, "x")) << path;
        EXPECT_EQ(files.absolutePath(Folder::Documents, path), "") << path;
    }
    EXPECT_EQ(std::ifstream(dir.path() / "secret.txt").get(), 'o');
}

// Links planted in the documents folder, at the temporary name of a write or at the target
// itself, are never followed: the file outside keeps its content, and the document is written.
TEST(FolderFiles, WritesNeverFollowLinksOutOfTheFolder) {
    const char* const cases[] = {"pogoda_pl.txt.part", "03d.png.part", "pogoda_pl.txt", "03d.png"};
    for (const char* planted : cases) {
        SCOPED_TRACE(planted);
        TempDir dir;
        const fs::path outside = dir.path() / "outside.txt";
        std::ofstream(outside) << "outside";
        FolderFiles files((dir.path() / "res").string(), (dir.path() / "docs").string());
        fs::create_symlink(outside, dir.path() / "docs" / planted);

        const std::string target = std::string(planted).substr(0, std::string(planted).find(".part"));
        ASSERT_TRUE(files.write(target, "written"));
        EXPECT_EQ(files.read(Folder::Documents, target), "written");
        EXPECT_FALSE(fs::is_symlink(dir.path() / "docs" / target));
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "docs" / (target + ".part"))));
        std::ifstream in(outside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "outside");
    }
}

}  // namespace
}  // namespace sw
