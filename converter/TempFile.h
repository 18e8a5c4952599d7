#pragma once

#include <string>

// The text file being written, under a hidden temporary name in its final folder, so that a
// text file exists under its own name only when it is complete. A converter stopped by
// SIGHUP, SIGINT, SIGTERM or SIGPIPE removes it first (see CatchStopSignals).
class TempFile
{
public:
    TempFile() = default;
    ~TempFile() { Discard(); }
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;

    // Creates a hidden, uniquely named file in the folder of `target`.
    bool Create(const std::string &target);
    bool Write(const std::string &data);
    // Closes the file and gives it its final name.
    bool Commit(const std::string &target);
    void Discard();

private:
    int m_fd = -1;
};

// Makes the stop signals remove the temporary file being written before the converter ends.
void CatchStopSignals();

// Removes the temporary file being written, if any; safe in a signal handler.
void RemoveTempFileNow();
