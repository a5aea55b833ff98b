/*
 * Takes the documents folder from Qt, which derives it from the application's names.
 */
#include "platform/qt/qt_files.hpp"

#include <QStandardPaths>

namespace sw {

std::string QtFiles::defaultDocumentsDir() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
}

}  // namespace sw
