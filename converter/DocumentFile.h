#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

// The PDF file a converter reads, whichever library reads it.

// True when the first kilobyte holds a PDF header: a file that does not open and has none is
// no PDF file rather than a damaged one.
bool StartsLikePdf(const std::string &path);

// True when both describe the same file, unchanged.
bool SameFile(const struct stat &a, const struct stat &b);

// A file mapped into memory for reading, watched for a bus error while it is (see BusError.h):
// the libraries read a file a few hundred bytes at a time, one system call each otherwise.
class FileMapping
{
public:
    FileMapping() = default;
    ~FileMapping() { unmap(); }
    FileMapping(const FileMapping &) = delete;
    FileMapping &operator=(const FileMapping &) = delete;

    // Maps a regular, non-empty file of at most 2 GiB; false when it cannot (the library then
    // reads the file itself).
    bool map(const std::string &path);
    void unmap();
    const char *data() const { return static_cast<const char *>(m_start); }
    std::size_t size() const { return m_size; }

private:
    void *m_start = nullptr;
    std::size_t m_size = 0;
};

// The file, password and state a document kept open was read with. A command finds it only for
// the same file, unchanged, and the same password: no password and an empty one differ.
class KeptDocumentKey
{
public:
    bool matches(const std::string &path, const struct stat &file, const std::string &password) const;
    void set(const std::string &path, const struct stat &file, const std::string &password);
    void clear();

private:
    std::string m_path;
    std::string m_password;
    struct stat m_file = {};
};
