#include "platform/folder_files.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace sw {

namespace fs = std::filesystem;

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
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << content;
        if (!out.flush()) {
            out.close();
            fs::remove(temporary, ec);
            return false;
        }
    }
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
