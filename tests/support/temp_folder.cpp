/*
 * Gives tests real files and a real process locale, and undoes both in destructors. Setup and
 * writing throw on failure, while cleanup and reading stay silent.
 */
#include "support/temp_folder.hpp"

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace sw::test {

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X's inside this buffer, so pattern holds the real folder name only
    // after the call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder from " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, since an exception leaving a
    // destructor would end the process.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempFolder::write(const std::string& relative, const std::string& content) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    // Flushing brings buffered write errors to light before the path is returned; a failed open
    // ends here too.
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
    return file;
}

void TempFolder::mkdir(const std::string& relative) const { std::filesystem::create_directories(path_ / relative); }

std::string TempFolder::read(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ScopedLocale::ScopedLocale(const char* name) {
    // A null name only queries. The result is copied because a later setlocale call may overwrite
    // it.
    const char* current = std::setlocale(LC_ALL, nullptr);
    previousC_ = current ? current : "C";
    if (!std::setlocale(LC_ALL, name)) return;
    try {
        previousCpp_ = std::locale::global(std::locale(name));
    } catch (const std::runtime_error&) {
        std::setlocale(LC_ALL, previousC_.c_str());
        return;
    }
    active_ = true;
}

ScopedLocale::~ScopedLocale() {
    if (!active_) return;
    // The C++ locale goes first: setting a named one also sets the C locale, which would undo the
    // next line.
    std::locale::global(previousCpp_);
    std::setlocale(LC_ALL, previousC_.c_str());
}

}  // namespace sw::test
