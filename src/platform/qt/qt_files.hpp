#pragma once
// Files of the desktop app: the read-only resource folder (the built assets, or --resources
// DIR) and the writable documents folder (the platform's app-data folder, or --documents
// DIR, created when missing). Paths that are absolute or have a ".." part are refused.

#include "platform/folder_files.hpp"

namespace sw {

class QtFiles : public FolderFiles {
public:
    using FolderFiles::FolderFiles;

    // The platform's app-data folder for this app (QStandardPaths::AppDataLocation).
    static std::string defaultDocumentsDir();
};

}  // namespace sw
