#pragma once
// Scoped helpers of the tests: a temporary folder that removes itself, and a process locale
// that is put back at the end of a test.

#include <filesystem>
#include <locale>
#include <string>

namespace sw::test {

// A new empty folder under the system's temporary folder (made with mkdtemp: its own name,
// readable by this user only), removed with everything in it at the end of the scope.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "stenwald-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // A path inside the folder (nothing is made).
    std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }
    // Writes a file with that content, folders made on the way; returns its path.
    std::filesystem::path write(const std::string& relative, const std::string& content) const;
    void mkdir(const std::string& relative) const;
    // The whole content of a file in it ("" when it cannot be read).
    std::string read(const std::string& relative) const;

private:
    std::filesystem::path path_;
};

// Switches the C library's and the C++ global locale to name (e.g. "pl_PL.UTF-8", whose
// decimal separator is a comma) and puts both back at the end of the scope. active() is
// false when the system has no such locale (nothing is changed then).
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name);
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    bool active() const { return active_; }

private:
    bool active_ = false;
    std::string previousC_;
    std::locale previousCpp_;
};

}  // namespace sw::test
