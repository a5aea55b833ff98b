#pragma once
// Files of the desktop app: the read-only resource folder (the built assets, or --resources
// DIR) and the writable documents folder (the platform's app-data folder, or --documents
// DIR, created when missing). Paths that are absolute or have a ".." part are refused.

#include "platform/services.hpp"

namespace sw {

class QtFiles : public Files {
public:
    QtFiles(std::string resourcesDir, std::string documentsDir);

    std::optional<std::string> read(Folder folder, const std::string& path) const override;
    bool exists(Folder folder, const std::string& path) const override;
    // Writes through a temporary file that replaces the target, so a failed write never
    // leaves half a file.
    bool write(const std::string& documentPath, const std::string& content) override;
    bool remove(const std::string& documentPath) override;
    std::string absolutePath(Folder folder, const std::string& path) const override;
    std::string folderPath(Folder folder) const override;

    // The platform's app-data folder for this app (QStandardPaths::AppDataLocation).
    static std::string defaultDocumentsDir();

private:
    std::string resources_, documents_;
};

}  // namespace sw
