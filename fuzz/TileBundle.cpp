/*
 * Turns one input into files on disk for readers that take a path. SplitBundle parses in memory
 * and filters the names; WriteBundle relies on that filtering when it joins them to the folder.
 * MakeBundleFolder comes first, because WriteBundle lists the folder and does not create it.
 */
#include "TileBundle.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace vexafuzz {

namespace {

constexpr std::string_view kMarker = "\n#file ";
constexpr size_t kLongestName = 64;

bool IsPlainName(const std::string& name)
{
    // The dot names would pass the character check below, and "tileset.json" is kept for the
    // tileset text that WriteBundle writes last.
    if (name.empty() || name.size() > kLongestName || name == "." || name == ".." || name == "tileset.json")
        return false;
    // Unsigned, because std::isalnum is undefined for negative char values.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_')
            return false;
    return true;
}

bool StartsWithBrace(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{';
}

void WriteFile(const std::filesystem::path& path, const char* data, size_t size)
{
    std::ofstream(path, std::ios::binary).write(data, static_cast<std::streamsize>(size));
}

} // namespace

TileBundle SplitBundle(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TileBundle bundle;
    if (!StartsWithBrace(text)) {
        // Empty input lands here too, so a bundle that is no tileset has exactly one file, which
        // WriteBundle takes with front().
        bundle.files.push_back({"fuzz.b3dm", std::vector<std::uint8_t>(data, data + size)});
        return bundle;
    }
    bundle.isTileset = true;
    size_t marker = text.find(kMarker);
    bundle.tilesetText = std::string(text.substr(0, marker));
    while (marker != std::string_view::npos) {
        const size_t nameStart = marker + kMarker.size();
        const size_t nameEnd = text.find('\n', nameStart);
        if (nameEnd == std::string_view::npos)
            break;
        const size_t next = text.find(kMarker, nameEnd);
        // In "{}\n#file a\nXY\n#file b\nZ" the name ends at 10 and the next marker starts at 13,
        // so the body is the 2 bytes "XY"; the newline before a marker belongs to the marker.
        const std::string_view body = text.substr(nameEnd + 1, next == std::string_view::npos ? next : next - nameEnd - 1);
        BundleFile file{std::string(text.substr(nameStart, nameEnd - nameStart)),
                        std::vector<std::uint8_t>(body.begin(), body.end())};
        if (IsPlainName(file.name))
            bundle.files.push_back(std::move(file));
        marker = next;
    }
    return bundle;
}

std::string MakeBundleFolder()
{
    // Static, so that the captureless exit handler can still reach it.
    static std::string folder;
    char pattern[] = "/tmp/vexa-fuzz-tiles-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    folder = pattern;
    std::atexit([] { std::filesystem::remove_all(folder); });
    return folder;
}

std::string WriteBundle(const TileBundle& bundle, const std::string& folder)
{
    const std::filesystem::path at(folder);
    // Files left from an earlier input would otherwise resolve names in this one.
    for (const auto& entry : std::filesystem::directory_iterator(at))
        std::filesystem::remove_all(entry.path());
    for (const BundleFile& file : bundle.files)
        WriteFile(at / file.name, reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    if (!bundle.isTileset)
        return (at / bundle.files.front().name).string();
    const std::filesystem::path tileset = at / "tileset.json";
    WriteFile(tileset, bundle.tilesetText.data(), bundle.tilesetText.size());
    return tileset.string();
}

} // namespace vexafuzz
