// A narrow string with the members of the MFC string that the library and
// its hosts use. Header-only: host and library each compile the same code.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <algorithm>
#include <cctype>
#include <vector>

// Wraps a std::string behind MFC-style members; the array class further down keeps such strings in
// a vector. Null text counts as empty on construction, assignment and comparison, and adds nothing
// when appended. Private helpers translate between MFC's int positions and counts and the size_t
// values of std::string. The content can hold NUL characters, but comparisons and the operators
// built on them stop at the first one, while GetLength and Raw cover everything.
class CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}
    // Takes exactly length bytes, NUL characters included, so length must not be negative or
    // exceed the readable text. With null text the length is ignored.
    CString(const char* text, int length) : m_text(text ? std::string(text, static_cast<size_t>(length)) : std::string()) {}
    CString(const std::string& text) : m_text(text) {}
    CString(char ch, int repeat = 1) : m_text(static_cast<size_t>(repeat > 0 ? repeat : 0), ch) {}

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    const char* GetString() const { return m_text.c_str(); }
    operator const char*() const { return m_text.c_str(); }
    // The whole content, embedded NUL characters included.
    const std::string& Raw() const { return m_text; }

    // The index is checked: at() throws std::out_of_range at the length or beyond, and a negative
    // index turns into a huge size_t and throws too.
    char GetAt(int index) const { return m_text.at(static_cast<size_t>(index)); }
    void SetAt(int index, char ch) { m_text.at(static_cast<size_t>(index)) = ch; }

    // Replaces every occurrence; returns how many were replaced.
    int Replace(char oldChar, char newChar)
    {
        int count = 0;
        for (char& c : m_text)
            if (c == oldChar) { c = newChar; ++count; }
        return count;
    }
    int Replace(const char* oldText, const char* newText)
    {
        // An empty search text would match at every position, so nothing is replaced for it.
        if (!oldText || !*oldText) return 0;
        const std::string from(oldText), to(newText ? newText : "");
        int count = 0;
        // The search resumes behind the inserted text, so a replacement that contains the search
        // text is not replaced again: "a" to "aa" in "aba" gives "aabaa" and a count of 2.
        for (size_t at = m_text.find(from); at != std::string::npos; at = m_text.find(from, at + to.size())) {
            m_text.replace(at, from.size(), to);
            ++count;
        }
        return count;
    }

    // Position of the first occurrence at or after start, or -1.
    int Find(char ch, int start = 0) const { return ToIndex(m_text.find(ch, Start(start))); }
    int Find(const char* text, int start = 0) const { return text ? ToIndex(m_text.find(text, Start(start))) : -1; }

    // Byte-wise comparisons up to the first NUL, as MFC's strcmp-based ones.
    int Compare(const char* other) const { return Sign(std::strcmp(m_text.c_str(), other ? other : "")); }
    int CompareNoCase(const char* other) const { return Sign(::strcasecmp(m_text.c_str(), other ? other : "")); }

    CString Left(int count) const { return CString(m_text.substr(0, Clamp(count))); }
    // A negative first counts as 0. The length check is needed because substr throws for a
    // position beyond the end.
    CString Mid(int first) const { return first >= GetLength() ? CString() : CString(m_text.substr(Start(first))); }
    CString Right(int count) const { const size_t n = Clamp(count); return CString(m_text.substr(m_text.size() - n)); }
    // The cast matters for bytes above 127: toupper is undefined for negative values other than
    // EOF, which a signed char could yield.
    void MakeUpper() { for (char& c : m_text) c = static_cast<char>(::toupper(static_cast<unsigned char>(c))); }
    void MakeLower() { for (char& c : m_text) c = static_cast<char>(::tolower(static_cast<unsigned char>(c))); }

    CString& operator=(const char* text) { m_text = text ? text : ""; return *this; }
    CString& operator+=(const CString& other) { m_text += other.m_text; return *this; }
    CString& operator+=(const char* text) { if (text) m_text += text; return *this; }
    CString& operator+=(char ch) { m_text += ch; return *this; }

    void Format(const char* format, ...)
    {
        va_list args;
        va_start(args, format);
        FormatV(format, args);
        va_end(args);
    }
    void FormatV(const char* format, va_list args)
    {
        va_list sizing;
        // Measuring uses up an argument list, so it runs on a copy and args stays fresh for the
        // second pass.
        va_copy(sizing, args);
        const int length = std::vsnprintf(nullptr, 0, format, sizing);
        va_end(sizing);
        if (length < 0) { m_text.clear(); return; }
        // One extra byte holds the terminator vsnprintf writes: for "%d" with 42 the length is 2
        // and the buffer 3, and resize drops the NUL again.
        std::string out(static_cast<size_t>(length) + 1, '\0');
        std::vsnprintf(&out[0], out.size(), format, args);
        out.resize(static_cast<size_t>(length));
        // The old text is given up only after formatting, so an argument may point into this
        // string's own buffer.
        m_text.swap(out);
    }

    friend CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
    friend CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
    friend bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
    friend bool operator!=(const CString& a, const char* b) { return a.Compare(b) != 0; }
    friend bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }

private:
    // strcmp promises only the sign of its result; this narrows it to -1, 0 or 1.
    static int Sign(int v) { return (v > 0) - (v < 0); }
    static int ToIndex(size_t at) { return at == std::string::npos ? -1 : static_cast<int>(at); }
    size_t Start(int start) const { return start < 0 ? 0 : static_cast<size_t>(start); }
    size_t Clamp(int count) const { return count < 0 ? 0 : std::min(static_cast<size_t>(count), m_text.size()); }

    std::string m_text;
};

// An array of strings with the MFC members the library uses.
class CStringArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    int Add(const CString& item) { m_items.push_back(item); return GetSize() - 1; }
    const CString& GetAt(int index) const { return m_items.at(static_cast<size_t>(index)); }
    void SetAt(int index, const CString& item) { m_items.at(static_cast<size_t>(index)) = item; }
    CString& operator[](int index) { return m_items.at(static_cast<size_t>(index)); }
    const CString& operator[](int index) const { return m_items.at(static_cast<size_t>(index)); }
    void RemoveAll() { m_items.clear(); }
    // Growing appends empty strings, shrinking drops the tail, and a negative size empties the
    // array.
    void SetSize(int size) { m_items.resize(size < 0 ? 0 : static_cast<size_t>(size)); }

private:
    std::vector<CString> m_items;
};
