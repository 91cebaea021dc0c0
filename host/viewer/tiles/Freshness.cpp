/*
 * Turns an answer's HTTP headers into a moment until which it is fresh, and a stale entry's
 * validators into request headers. FreshnessOf takes the first rule that applies: no-cache, then
 * max-age, then Expires. IsFresh compares the result with the clock, and Renewed merges a 304 with
 * what was kept.
 */
#include "Freshness.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <ctime>

namespace tiles {

namespace {

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lower(std::string text)
{
    // Taken as unsigned char because tolower is undefined for negative values, which a plain char
    // can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Cache-Control's directives, by lower-case name, with their values.
std::map<std::string, std::string> DirectivesOf(const std::string& cacheControl)
{
    // A directive given twice keeps its last value, and one without "=" gets an empty value.
    std::map<std::string, std::string> directives;
    size_t start = 0;
    while (start <= cacheControl.size()) {
        // Without a further comma the piece runs to the end of the text, and the next start lies
        // past it, which ends the loop. "no-cache, max-age=60" has 20 characters, so after its
        // second piece start is 21.
        const size_t end = std::min(cacheControl.find(',', start), cacheControl.size());
        const std::string directive = Trimmed(cacheControl.substr(start, end - start));
        const size_t equals = directive.find('=');
        std::string value = equals == std::string::npos ? std::string() : Trimmed(directive.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (!directive.empty())
            directives[Lower(Trimmed(directive.substr(0, equals)))] = value;
        start = end + 1;
    }
    return directives;
}

// Whole seconds of a delta-seconds value; none when it is not one.
std::optional<std::int64_t> SecondsOf(const std::string& text)
{
    // A sign, a fraction or a blank makes the value unreadable, so "-1" gives none.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // Longer digit strings are capped, so that stoll cannot throw and the later sums with the
    // clock cannot overflow.
    return text.size() > 12 ? std::int64_t(999999999999) : std::stoll(text);
}

std::optional<std::int64_t> DateOf(const std::map<std::string, std::string>& headers, const std::string& name)
{
    const auto found = headers.find(name);
    if (found == headers.end())
        return std::nullopt;
    // curl_getdate returns -1 for a date it cannot read.
    const time_t date = curl_getdate(found->second.c_str(), nullptr);
    return date == -1 ? std::nullopt : std::optional<std::int64_t>(date);
}

std::string HeaderOf(const std::map<std::string, std::string>& headers, const std::string& name)
{
    const auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
}

// Until when an answer with an Expires header is fresh.
std::int64_t ExpiryOf(const std::map<std::string, std::string>& headers, std::int64_t now)
{
    const std::optional<std::int64_t> expires = DateOf(headers, "expires");
    const std::optional<std::int64_t> date = DateOf(headers, "date");
    if (!expires)
        return now;
    // The lifetime is the distance between the server's own two dates: an Expires 300 seconds
    // after Date gives now + 300, whatever the client's clock says. Without a Date, Expires is
    // taken as it stands.
    return date ? now + (*expires - *date) : *expires;
}

} // namespace

Freshness FreshnessOf(const std::map<std::string, std::string>& headers, std::int64_t now)
{
    Freshness freshness;
    freshness.etag = HeaderOf(headers, "etag");
    freshness.lastModified = HeaderOf(headers, "last-modified");
    const std::map<std::string, std::string> directives = DirectivesOf(HeaderOf(headers, "cache-control"));
    freshness.keep = !directives.count("no-store");
    // Fresh until now means already stale, as IsFresh asks for a strictly later moment. The entry
    // can still be kept and revalidated.
    if (directives.count("no-cache")) {
        freshness.freshUntil = now;
        return freshness;
    }
    if (directives.count("max-age")) {
        const std::int64_t age = SecondsOf(HeaderOf(headers, "age")).value_or(0);
        // With max-age=600 and Age 100 at second 1000, the answer is fresh until 1500. An
        // unreadable max-age counts as 0, so the answer is stale at once.
        freshness.freshUntil = now + SecondsOf(directives.at("max-age")).value_or(0) - age;
        return freshness;
    }
    if (headers.count("expires"))
        freshness.freshUntil = ExpiryOf(headers, now);
    return freshness;
}

bool IsFresh(const Freshness& freshness, std::int64_t now)
{
    return !freshness.freshUntil || now < *freshness.freshUntil;
}

std::vector<std::string> RevalidationHeaders(const Freshness& kept)
{
    std::vector<std::string> headers;
    if (!kept.etag.empty())
        headers.push_back("If-None-Match: " + kept.etag);
    if (!kept.lastModified.empty())
        headers.push_back("If-Modified-Since: " + kept.lastModified);
    return headers;
}

// The freshness moment comes from the 304 alone, since the kept one has already passed.
Freshness Renewed(const Freshness& kept, Freshness answered)
{
    if (answered.etag.empty())
        answered.etag = kept.etag;
    if (answered.lastModified.empty())
        answered.lastModified = kept.lastModified;
    return answered;
}

std::int64_t SecondsNow()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

} // namespace tiles
