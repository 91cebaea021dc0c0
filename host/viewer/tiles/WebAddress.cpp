/*
 * Parses and compares web addresses as plain text and decides which address a tileset's reference
 * may reach. ParseWebAddress brings an address into one spelling (lower-case scheme and host,
 * explicit port, normalised path), so that two origins can be compared as strings. ResolveWithin
 * builds on that form: it parses an absolute reference and checks its origin, and joins a relative
 * one to the folder's path. Both cut query and fragment off before touching the path, and both
 * decode a path before resolving its dot segments, then encode it again.
 */
#include "WebAddress.h"

#include "gltf/LoadError.h"
#include "gltf/Resources.h"

#include <algorithm>
#include <cctype>

namespace tiles {

namespace {

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Takes unsigned char for the same reason: std::isalnum must not be given a negative value.
bool IsUnreserved(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// A decoded path put back into a URL: every byte outside the characters a
// path may carry as they are is escaped.
std::string EncodePath(const std::string& decoded)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const char c : decoded) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // '%', '?' and '#' are missing from the list on purpose: a decoded one is a character of a
        // file name and must not start an escape, a query or a fragment. A space (0x20) becomes
        // "%20" from its two half-bytes, 2 and 0.
        if (IsUnreserved(byte) || std::string("/!$&'()*+,;=:@").find(c) != std::string::npos) {
            out += c;
        } else {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
    }
    return out;
}

// The percent-encoded `path` decoded, its dot segments resolved from the
// root, encoded again; false when it climbs above the root.
bool NormalisedPath(const std::string& path, std::string& out)
{
    std::string decoded;
    try {
        decoded = gltf::DecodePercent(path, "", "");
    } catch (const gltf::LoadError&) {
        return false;
    }
    std::string inside;
    // A refused path still counts when it holds nothing but slashes: "/" or "//" is the root
    // itself, and the comma expression stores "/" before giving true.
    if (!gltf::NormaliseInside(decoded, inside))
        return decoded.find_first_not_of('/') == std::string::npos && (out = "/", true);
    out = "/" + EncodePath(inside);
    return true;
}

// Leaves the bare path in `path` and the query with its '?' in `query`. The fragment goes first,
// so a '?' behind '#' starts no query: "a.json?k=1#x" gives "a.json" and "?k=1", while
// "a.json#x?y" gives "a.json" and an empty query.
void SplitQuery(std::string& path, std::string& query)
{
    path = path.substr(0, path.find('#'));
    const size_t mark = path.find('?');
    query = mark == std::string::npos ? std::string() : path.substr(mark);
    path = path.substr(0, mark);
}

// The non-empty "name=value" parameters of a query (its '?' left out).
std::vector<std::string> ParametersOf(const std::string& query)
{
    std::vector<std::string> parameters;
    size_t start = query.compare(0, 1, "?") == 0 ? 1 : 0;
    while (start <= query.size()) {
        // The end is capped at the size, so the last parameter needs no '&' after it and the loop
        // ends one past the text. "?a=1&&b=2" gives "a=1" and "b=2"; the empty piece between the
        // two '&' is passed over.
        const size_t end = std::min(query.find('&', start), query.size());
        if (end > start)
            parameters.push_back(query.substr(start, end - start));
        start = end + 1;
    }
    return parameters;
}

// A parameter without '=' is its own name, since substr then takes the whole text.
std::string NameOf(const std::string& parameter)
{
    return parameter.substr(0, parameter.find('='));
}

} // namespace

std::string WithParametersOf(const std::string& own, const std::string& passed)
{
    const std::vector<std::string> added = ParametersOf(passed);
    if (added.empty())
        return own;
    std::vector<std::string> all = ParametersOf(own);
    // The count is taken before anything is appended, so passed parameters are compared with the
    // reference's own ones and not with each other. Own "?v=1" with passed "?v=2&key=a&key=b"
    // gives "?v=1&key=a&key=b": v is already named, and both keys stay.
    const size_t owned = all.size();
    for (const std::string& parameter : added) {
        const auto named = [&](const std::string& p) { return NameOf(p) == NameOf(parameter); };
        if (std::none_of(all.begin(), all.begin() + long(owned), named))
            all.push_back(parameter);
    }
    std::string query;
    for (const std::string& parameter : all)
        query += (query.empty() ? "?" : "&") + parameter;
    return query;
}

std::string WebAddress::FolderText() const
{
    // The query is left out. "/a/b.json" and "/a/" both give "/a", and "/" leaves the bare origin.
    return Origin() + path.substr(0, path.rfind('/'));
}

std::optional<WebAddress> ParseWebAddress(const std::string& text)
{
    const size_t colon = text.find("://");
    if (colon == std::string::npos)
        return std::nullopt;
    WebAddress out;
    out.scheme = Lower(text.substr(0, colon));
    if (out.scheme != "http" && out.scheme != "https")
        return std::nullopt;
    const size_t start = colon + 3;
    const size_t end = std::min(text.find_first_of("/?#", start), text.size());
    std::string authority = text.substr(start, end - start);
    // user:password@ names no place: the host is what follows the last '@'.
    const size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority = authority.substr(at + 1);
    // The colons inside an IPv6 address are no port separator, so a colon counts only behind the
    // closing bracket: "[::1]" gets the default port, "[::1]:8080" the port 8080.
    const size_t bracket = authority.rfind(']');
    const size_t portColon = authority.rfind(':');
    if (portColon != std::string::npos && (bracket == std::string::npos || portColon > bracket)) {
        out.port = authority.substr(portColon + 1);
        authority = authority.substr(0, portColon);
        if (out.port.empty() || out.port.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        // Going through a number drops leading zeros, so "0443" and "443" give the same origin.
        out.port = std::to_string(std::stoul(out.port.substr(0, 6)));
    } else {
        out.port = out.scheme == "https" ? "443" : "80";
    }
    out.host = Lower(authority);
    if (out.host.empty())
        return std::nullopt;
    std::string path = text.substr(end);
    SplitQuery(path, out.query);
    if (!NormalisedPath(path.empty() ? "/" : path, out.path))
        return std::nullopt;
    // The last '/' is put back if normalising took it, because FolderText and ResolveWithin cut at
    // the last '/': "/a/" leads into "/a", but "/a" would lead into the root.
    if (!path.empty() && path.back() == '/' && out.path.back() != '/')
        out.path += '/';
    return out;
}

std::optional<WebAddress> ResolveWithin(const WebAddress& folder, const std::string& reference, std::string& fault)
{
    // A reference starting with "//" names a host but no scheme, so it takes the folder's scheme
    // before it is parsed.
    if (gltf::HasUriScheme(reference) || reference.compare(0, 2, "//") == 0) {
        const std::string text = reference.compare(0, 2, "//") == 0 ? folder.scheme + ":" + reference : reference;
        const std::optional<WebAddress> absolute = ParseWebAddress(text);
        if (!absolute) {
            const std::string scheme = Lower(reference.substr(0, reference.find(':')));
            fault = scheme == "http" || scheme == "https" ? "is not a URL that can be read"
                                                          : "has the scheme " + scheme + ":, not read from a web server";
            return std::nullopt;
        }
        if (absolute->Origin() != folder.Origin()) {
            fault = "leads to another origin (" + absolute->Origin() + ", not " + folder.Origin() + ")";
            return std::nullopt;
        }
        return absolute;
    }
    std::string relative = reference;
    WebAddress out = folder;
    // `out` began as a copy of the folder, and this replaces its query, even by an empty one.
    // Parameters of the tileset's URL are therefore not inherited here; WithParametersOf adds
    // them.
    SplitQuery(relative, out.query);
    if (relative.empty()) {
        fault = "names no file";
        return std::nullopt;
    }
    // A rooted path replaces the folder's path altogether and is held to the server's root, not to
    // the folder.
    if (relative[0] == '/') {
        if (!NormalisedPath(relative, out.path)) {
            fault = "climbs above the server's root";
            return std::nullopt;
        }
        return out;
    }
    // Decoding comes before the folder check, so "%2e%2e/x" is judged as "../x".
    std::string decoded, inside;
    try {
        decoded = gltf::DecodePercent(relative, "", "");
    } catch (const gltf::LoadError&) {
        fault = "has a broken percent escape";
        return std::nullopt;
    }
    if (!gltf::NormaliseInside(decoded, inside)) {
        fault = "leads outside the tileset's folder";
        return std::nullopt;
    }
    // With the folder "/t/" the base is "/t", so "m/a.glb" leads to "/t/m/a.glb".
    const std::string base = folder.path.substr(0, folder.path.rfind('/'));
    out.path = base + "/" + EncodePath(inside);
    return out;
}

} // namespace tiles
