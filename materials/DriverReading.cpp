/*
 * Looks for code that stands behind the first byte past 127 in a GLSL text, and works out where a
 * compiler's log would place that byte. The search yields either nothing or a position; the
 * yes-or-no check and the log message both rest on it, so they agree about a program. The position
 * comes from replaying the text's line directives from its start, line by line, up to the byte.
 */
#include "materials/DriverReading.h"

#include "materials/GlslSource.h"

#include <OgreLogManager.h>

#include <cstdio>

namespace {

constexpr unsigned char kLastAscii = 127;

bool IsBlank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsCode(unsigned char c)
{
    return c <= kLastAscii && !IsBlank(c);
}

// Stops at a line break, so a directive's parts are sought on its own line only.
size_t SkipBlanks(const std::string& text, size_t at, size_t end)
{
    while (at < end && (text[at] == ' ' || text[at] == '\t' || text[at] == '\v' || text[at] == '\f'))
        ++at;
    return at;
}

// Reads a number at `at` into `number`; answers where it ends (`at` when none).
size_t ReadNumber(const std::string& text, size_t at, size_t end, size_t& number)
{
    size_t next = at;
    size_t value = 0;
    for (; next < end && text[next] >= '0' && text[next] <= '9'; ++next)
        value = value * 10 + static_cast<size_t>(text[next] - '0');
    if (next > at)
        number = value;
    return next;
}

// "#line N" numbers the next line N, or N + 1 where `nextLineIsN` is false;
// "#line N S" also makes it source string S.
void FollowLineDirective(const std::string& text, size_t begin, size_t end, bool nextLineIsN, UnreadCode& position)
{
    size_t at = SkipBlanks(text, begin, end);
    if (at == end || text[at] != '#')
        return;
    at = SkipBlanks(text, at + 1, end);
    // A match cannot run past `end`, since the newline there is no letter of "line".
    if (text.compare(at, 4, "line") != 0)
        return;
    size_t line = 0;
    const size_t afterLine = ReadNumber(text, SkipBlanks(text, at + 4, end), end, line);
    if (afterLine == SkipBlanks(text, at + 4, end))
        return;
    position.line = nextLineIsN ? line - 1 : line; // counted up at the line's end
    ReadNumber(text, SkipBlanks(text, afterLine, end), end, position.source);
}

// The compiler counts the blanks a line starts with as one column.
size_t ColumnOf(const std::string& text, size_t lineStart, size_t at)
{
    const size_t firstNonBlank = SkipBlanks(text, lineStart, at);
    // For two blanks, one letter and then the byte, this gives 2 + 1 = 3; without the blanks, 1 +
    // 1 = 2.
    return (firstNonBlank > lineStart ? 2 : 1) + (at - firstNonBlank);
}

// Where the compiler's log would place `at`: the source string and line the
// line directives say, the column from 1.
UnreadCode PositionOf(const std::string& text, size_t at)
{
    const bool nextLineIsN = LineDirectiveNumbersTheNextLine(text);
    UnreadCode position;
    size_t lineStart = 0;
    // Only lines that end before `at` are followed, as a directive counts from the line after it.
    for (size_t newline = text.find('\n'); newline != std::string::npos && newline < at;
         newline = text.find('\n', lineStart)) {
        FollowLineDirective(text, lineStart, newline, nextLineIsN, position);
        ++position.line;
        lineStart = newline + 1;
    }
    position.column = ColumnOf(text, lineStart, at);
    position.byte = static_cast<unsigned char>(text[at]);
    return position;
}

bool IsGlsl(const Ogre::HighLevelGpuProgram& program)
{
    return program.getLanguage() == "glsl";
}

} // namespace

std::optional<UnreadCode> CodeTheDriverLeavesUnread(const std::string& driverText)
{
    size_t end = 0;
    while (end < driverText.size() && static_cast<unsigned char>(driverText[end]) <= kLastAscii)
        ++end;
    // Starts at the byte itself, which is never code; reaching the end of the text means nothing
    // was left unread.
    for (size_t i = end; i < driverText.size(); ++i)
        if (IsCode(static_cast<unsigned char>(driverText[i])))
            return PositionOf(driverText, end);
    return std::nullopt;
}

bool CompiledAsWritten(const Ogre::HighLevelGpuProgram& program)
{
    return !program.hasCompileError() && !(IsGlsl(program) && CodeTheDriverLeavesUnread(program.getSource()));
}

void LogCodeTheDriverLeftUnread(const Ogre::HighLevelGpuProgram& program)
{
    Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr();
    if (!log || program.hasCompileError() || !IsGlsl(program))
        return;
    const std::optional<UnreadCode> unread = CodeTheDriverLeavesUnread(program.getSource());
    if (!unread)
        return;
    // With 64-bit sizes, three numbers of up to 20 digits, 21 other characters and the terminator
    // need 82 bytes.
    char where[96];
    std::snprintf(where, sizeof where, "%zu:%zu(%zu): error: byte 0x%02x", unread->source, unread->line, unread->column,
                  static_cast<unsigned>(unread->byte));
    const Ogre::String& name = program.getName();
    log->logMessage("Program '" + name + "' is not supported: '" + name + "' " + where +
                        " is no GLSL character; the driver read the text only up to it and compiled no code after it",
                    Ogre::LML_CRITICAL);
}
