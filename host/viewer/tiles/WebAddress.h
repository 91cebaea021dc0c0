// URLs of a tileset on a web server, and the rule of what it may reach:
// references relative to the tileset's folder that stay inside it (after
// percent-decoding and resolving "." and ".."), or absolute URLs of the
// same origin (scheme, host and port). Nothing here touches the network.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tiles {

struct WebAddress {
    std::string scheme; // "http" or "https", lower case
    std::string host;   // lower case; an IPv6 address keeps its brackets
    std::string port;   // as given, or the scheme's default
    std::string path;   // percent-encoded, from the first '/' ("/" at least)
    std::string query;  // with its '?', or empty

    std::string Origin() const { return scheme + "://" + host + ":" + port; }
    std::string Text() const { return Origin() + path + query; }
    // The folder the path lies in, as a URL without '/' at the end.
    std::string FolderText() const;
};

// An http: or https: URL; nullopt for anything else.
std::optional<WebAddress> ParseWebAddress(const std::string& text);

// Where `reference` leads from `folder` (an address whose path ends in
// '/'), or a one-line fault in `fault`: another origin, another
// scheme, a path that climbs out of the folder, a broken escape.
std::optional<WebAddress> ResolveWithin(const WebAddress& folder, const std::string& reference, std::string& fault);

// A reference's query `own` (with its '?', or empty) with the parameters of
// `passed` (the tileset URL's query) it does not name itself appended, as
// tile services expect their access token on every file of a tileset; `own`
// as it is when `passed` has none.
std::string WithParametersOf(const std::string& own, const std::string& passed);

} // namespace tiles
