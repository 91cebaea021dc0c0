// Binary file reading with the members of MFC's file class that the image
// utilities use. Header-only.
#pragma once

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>

class CFileException {
public:
    int m_cause = 0; // errno of the failed open, 0 when none
};

class CFile {
public:
    enum OpenFlags : unsigned int {
        modeRead = 0x0000,
        typeBinary = 0x8000,
    };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile() { Close(); }

    bool Open(const char* path, unsigned int flags, CFileException* error = nullptr)
    {
        (void)flags; // only binary reading is offered
        Close();
        // MFC cannot open a folder as a file. The C library can, and then
        // reports its length as the largest file offset, which a reader
        // would try to allocate.
        struct stat status {};
        if (path && ::stat(path, &status) == 0 && S_ISDIR(status.st_mode)) {
            if (error)
                error->m_cause = EISDIR;
            return false;
        }
        m_file = path ? std::fopen(path, "rb") : nullptr;
        if (!m_file && error)
            error->m_cause = errno;
        return m_file != nullptr;
    }

    unsigned long long GetLength() const
    {
        if (!m_file) return 0;
        const long at = std::ftell(m_file);
        std::fseek(m_file, 0, SEEK_END);
        const long size = std::ftell(m_file);
        std::fseek(m_file, at, SEEK_SET);
        return size < 0 ? 0 : static_cast<unsigned long long>(size);
    }

    unsigned int Read(void* buffer, unsigned int count)
    {
        return m_file ? static_cast<unsigned int>(std::fread(buffer, 1, count, m_file)) : 0;
    }

    void Close()
    {
        if (m_file) std::fclose(m_file);
        m_file = nullptr;
    }

private:
    std::FILE* m_file = nullptr;
};
