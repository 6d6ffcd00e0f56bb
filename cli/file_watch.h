#pragma once

#include <string>

// Tells when a file appears complete under its name: renamed into place (as a build does) or
// written and closed. Watches the file's folder, so that replacing the file is seen; when the
// folder itself goes (removed or renamed away), watches the folder above it for one of that name
// to come back, and then watches the new one.
class FileWatch {
public:
    explicit FileWatch(const std::string& path);
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // The descriptor to poll; -1, with error(), when nothing can be watched.
    int fd() const { return m_fd; }
    const std::string& error() const { return m_error; }

    struct Changes {
        bool file = false; // the file was replaced (or is there in a folder come back)
        bool folderGone = false;
        bool folderBack = false;
    };
    // Reads the events waiting.
    Changes changes();

private:
    bool watchFolder();

    int m_fd = -1;
    int m_folderWatch = -1;
    int m_parentWatch = -1;
    std::string m_folder; // absolute
    std::string m_parent;
    std::string m_folderName;
    std::string m_name;
    std::string m_error;
};
