#include "platform/folder_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sw {

namespace fs = std::filesystem;

namespace {

// Creates path as a new file and writes content into it. The file must not exist and is never
// reached through a link (O_EXCL | O_NOFOLLOW): a link planted at the temporary name cannot
// make the write land outside the folder. False, with nothing left behind, on any failure.
bool writeNewFile(const std::string& path, const std::string& content) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const char* data = content.data();
    std::size_t left = content.size();
    bool ok = true;
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else {
            data += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    if (::close(fd) != 0) ok = false;
    if (!ok) ::unlink(path.c_str());
    return ok;
}

}  // namespace

FolderFiles::FolderFiles(std::string resourcesDir, std::string documentsDir)
    : resources_(std::move(resourcesDir)) {
    setDocumentsDir(std::move(documentsDir));
}

void FolderFiles::setDocumentsDir(std::string dir) {
    documents_ = std::move(dir);
    std::error_code ec;
    if (!documents_.empty()) fs::create_directories(documents_, ec);
}

void FolderFiles::setResourcesDir(std::string dir) { resources_ = std::move(dir); }

std::string FolderFiles::folderPath(Folder folder) const {
    return folder == Folder::Resources ? resources_ : documents_;
}

std::string FolderFiles::absolutePath(Folder folder, const std::string& path) const {
    if (!isSafeRelativePath(path)) return {};
    const std::string& base = folder == Folder::Resources ? resources_ : documents_;
    if (base.empty()) return {};
    return (fs::path(base) / fs::path(path)).lexically_normal().string();
}

std::optional<std::string> FolderFiles::read(Folder folder, const std::string& path) const {
    const std::string full = absolutePath(folder, path);
    if (full.empty()) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(full, ec)) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

bool FolderFiles::exists(Folder folder, const std::string& path) const {
    const std::string full = absolutePath(folder, path);
    std::error_code ec;
    return !full.empty() && fs::is_regular_file(full, ec);
}

bool FolderFiles::write(const std::string& documentPath, const std::string& content) {
    const std::string full = absolutePath(Folder::Documents, documentPath);
    if (full.empty()) return false;
    std::error_code ec;
    fs::create_directories(fs::path(full).parent_path(), ec);
    if (fs::is_directory(full, ec)) return false;
    const std::string temporary = full + ".part";
    // What stands at the temporary name (left by a write that was cut off, or a link planted
    // there) is removed, never followed: removing a link removes the link itself.
    fs::remove(temporary, ec);
    if (!writeNewFile(temporary, content)) return false;
    // A link at the target itself is replaced, not followed: rename acts on the name.
    fs::rename(temporary, full, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

bool FolderFiles::remove(const std::string& documentPath) {
    const std::string full = absolutePath(Folder::Documents, documentPath);
    if (full.empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(full, ec) && fs::remove(full, ec) && !ec;
}

}  // namespace sw
