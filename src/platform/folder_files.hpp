#pragma once
// Files in two folders of the file system: a read-only resource folder and a writable
// documents folder (created when missing). Paths that are absolute or have a ".." part are
// refused. A write goes through a temporary file that then replaces the target, so a failed
// write never leaves half a file. Both backends use it.

#include "platform/services.hpp"

namespace sw {

class FolderFiles : public Files {
public:
    FolderFiles(std::string resourcesDir, std::string documentsDir);

    std::optional<std::string> read(Folder folder, const std::string& path) const override;
    bool exists(Folder folder, const std::string& path) const override;
    bool write(const std::string& documentPath, const std::string& content) override;
    bool remove(const std::string& documentPath) override;
    std::string absolutePath(Folder folder, const std::string& path) const override;
    std::string folderPath(Folder folder) const override;

    void setDocumentsDir(std::string dir);
    void setResourcesDir(std::string dir);

private:
    std::string resources_, documents_;
};

}  // namespace sw
