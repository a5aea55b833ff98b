#include "platform/qt/qt_files.hpp"

#include <QSaveFile>
#include <QStandardPaths>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sw {

namespace fs = std::filesystem;

QtFiles::QtFiles(std::string resourcesDir, std::string documentsDir)
    : resources_(std::move(resourcesDir)), documents_(std::move(documentsDir)) {
    std::error_code ec;
    if (!documents_.empty()) fs::create_directories(documents_, ec);
}

std::string QtFiles::defaultDocumentsDir() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
}

std::string QtFiles::folderPath(Folder folder) const {
    return folder == Folder::Resources ? resources_ : documents_;
}

std::string QtFiles::absolutePath(Folder folder, const std::string& path) const {
    if (!isSafeRelativePath(path)) return {};
    const std::string& base = folder == Folder::Resources ? resources_ : documents_;
    if (base.empty()) return {};
    return (fs::path(base) / fs::path(path)).lexically_normal().string();
}

std::optional<std::string> QtFiles::read(Folder folder, const std::string& path) const {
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

bool QtFiles::exists(Folder folder, const std::string& path) const {
    const std::string full = absolutePath(folder, path);
    std::error_code ec;
    return !full.empty() && fs::is_regular_file(full, ec);
}

bool QtFiles::write(const std::string& documentPath, const std::string& content) {
    const std::string full = absolutePath(Folder::Documents, documentPath);
    if (full.empty()) return false;
    std::error_code ec;
    fs::create_directories(fs::path(full).parent_path(), ec);
    QSaveFile file(QString::fromStdString(full));
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = QByteArray::fromStdString(content);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool QtFiles::remove(const std::string& documentPath) {
    const std::string full = absolutePath(Folder::Documents, documentPath);
    if (full.empty()) return false;
    std::error_code ec;
    return fs::remove(full, ec) && !ec;
}

}  // namespace sw
