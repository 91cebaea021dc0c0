// The one kind of failure the loader reports: a single line that names the
// file and says what is wrong with it.
#pragma once

#include <stdexcept>
#include <string>

namespace gltf {

// The message as one line of text: control bytes a file's names and URIs
// may hold are written as \xNN. A NUL would end the message where it is
// printed as C text, a line break would split it.
inline std::string PrintableMessage(const std::string& message)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(message.size());
    for (const char c : message) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            out += std::string("\\x") + digits[byte >> 4] + digits[byte & 15];
        else
            out += c;
    }
    return out;
}

// What a host may want to tell apart; most faults are simply broken input.
enum class LoadErrorKind { Broken, NotFound, NotGltf, UnsupportedExtension, LimitReached };

class LoadError : public std::runtime_error {
public:
    LoadError(const std::string& file, const std::string& what, LoadErrorKind kind = LoadErrorKind::Broken)
        : std::runtime_error(PrintableMessage(file + ": " + what)), m_kind(kind)
    {
    }
    LoadErrorKind Kind() const { return m_kind; }

private:
    LoadErrorKind m_kind;
};

// A quoted id for messages.
inline std::string Quote(const std::string& id)
{
    return "\"" + id + "\"";
}

} // namespace gltf
