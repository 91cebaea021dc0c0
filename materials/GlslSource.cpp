#include "materials/GlslSource.h"

#include <cctype>

const char* const kHostAttributeDefines =
    "VXvertex=vertex,VXnormal=normal,VXuv0=uv0,VXuv1=uv1,VXuv2=uv2,VXuv3=uv3,"
    "VXuv4=uv4,VXuv5=uv5,VXuv6=uv6,VXuv7=uv7";

namespace {

// The text with comments blanked out, so that words inside them count for nothing.
std::string WithoutComments(const std::string& source)
{
    std::string code(source);
    size_t i = 0;
    while (i < code.size()) {
        if (code.compare(i, 2, "//") == 0) {
            while (i < code.size() && code[i] != '\n')
                code[i++] = ' ';
        } else if (code.compare(i, 2, "/*") == 0) {
            const size_t end = code.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? code.size() : end + 2;
            for (; i < stop; ++i)
                if (code[i] != '\n')
                    code[i] = ' ';
        } else {
            ++i;
        }
    }
    return code;
}

bool IsWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Whether `word` occurs at `at` as a whole word.
bool WordAt(const std::string& code, size_t at, const char* word)
{
    const size_t length = std::char_traits<char>::length(word);
    if (code.compare(at, length, word) != 0)
        return false;
    const bool startsWord = at == 0 || !IsWordCharacter(code[at - 1]);
    const bool endsWord = at + length >= code.size() || !IsWordCharacter(code[at + length]);
    return startsWord && endsWord;
}

size_t SkipBlanks(const std::string& code, size_t at)
{
    while (at < code.size() && (code[at] == ' ' || code[at] == '\t'))
        ++at;
    return at;
}

// Where the text after "#version" starts, or npos without such a directive.
size_t VersionDirectiveArguments(const std::string& code)
{
    for (size_t at = code.find('#'); at != std::string::npos; at = code.find('#', at + 1)) {
        const size_t word = SkipBlanks(code, at + 1);
        if (WordAt(code, word, "version"))
            return SkipBlanks(code, word + 7);
    }
    return std::string::npos;
}

bool HasVersionDirective(const std::string& code)
{
    return VersionDirectiveArguments(code) != std::string::npos;
}

size_t DigitsEnd(const std::string& code, size_t at)
{
    while (at < code.size() && std::isdigit(static_cast<unsigned char>(code[at])))
        ++at;
    return at;
}

// "#version 100", or a version with the "es" profile.
bool IsGlslEs(const std::string& code)
{
    const size_t at = VersionDirectiveArguments(code);
    if (at == std::string::npos)
        return false;
    const size_t end = DigitsEnd(code, at);
    return code.compare(at, end - at, "100") == 0 || WordAt(code, SkipBlanks(code, end), "es");
}

// The number of the #version directive; 110, the desktop default, without one.
int VersionNumber(const std::string& code)
{
    const size_t at = VersionDirectiveArguments(code);
    if (at == std::string::npos)
        return 110;
    const size_t end = DigitsEnd(code, at);
    return end == at || end - at > 4 ? 0 : std::stoi(code.substr(at, end - at));
}

// "precision lowp|mediump|highp <type>;" somewhere in the code.
bool DeclaresDefaultPrecision(const std::string& code)
{
    for (size_t at = code.find("precision"); at != std::string::npos; at = code.find("precision", at + 1)) {
        if (!WordAt(code, at, "precision"))
            continue;
        size_t next = at + 9;
        while (next < code.size() && std::isspace(static_cast<unsigned char>(code[next])))
            ++next;
        if (WordAt(code, next, "lowp") || WordAt(code, next, "mediump") || WordAt(code, next, "highp"))
            return true;
    }
    return false;
}

// Whether the code names one of the host's vertex attributes: only the
// host's glTF programs do, and they are GLSL ES even without a precision line.
bool NamesHostAttribute(const std::string& code)
{
    static const char* const names[] = {"VXvertex", "VXnormal", "VXuv0", "VXuv1", "VXuv2",
                                        "VXuv3",    "VXuv4",    "VXuv5", "VXuv6", "VXuv7"};
    for (const char* name : names)
        for (size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1))
            if (WordAt(code, at, name))
                return true;
    return false;
}

} // namespace

std::string AdaptGlslDialect(const std::string& source)
{
    const std::string code = WithoutComments(source);
    if (HasVersionDirective(code) || !(DeclaresDefaultPrecision(code) || NamesHostAttribute(code)))
        return source;
    return "#version 100\n" + source;
}

bool LineDirectiveNumbersTheNextLine(const std::string& source)
{
    const std::string code = WithoutComments(source);
    return IsGlslEs(code) || VersionNumber(code) >= 330;
}

std::string PreprocessorDefinesFor(const std::string& source, Ogre::GpuProgramType type)
{
    std::string defines = kHostAttributeDefines;
    if (IsGlslEs(WithoutComments(source))) {
        defines += ",GL_ES=1";
        // Fragment shaders of this GL have high precision, as GLSL ES announces it.
        if (type == Ogre::GPT_FRAGMENT_PROGRAM)
            defines += ",GL_FRAGMENT_PRECISION_HIGH=1";
    }
    return defines;
}

void PrepareGlslProgram(Ogre::HighLevelGpuProgram& program, const std::string& source)
{
    const std::string adapted = AdaptGlslDialect(source);
    program.setSource(adapted);
    program.setParameter("preprocessor_defines", PreprocessorDefinesFor(adapted, program.getType()));
}
