// One GET of a URL with libcurl on the calling thread: within a connect and
// a total timeout, gzip or deflate transfer encoding undone, at most a
// number of bytes received (the transfer is stopped past them, and nothing
// larger is allocated), redirects not followed (they could lead anywhere),
// TLS peers verified as libcurl does by default (and by the authorities of
// a file besides, when one is named). Connections are kept in a pool shared
// by every thread, so that transfers to one server reuse them. A transfer
// watches a stop flag and ends soon after it is set, whatever it waits on.
#pragma once

#include "TileBytes.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tiles {

struct TransferLimits {
    double connectTimeoutSeconds = 10;
    double totalTimeoutSeconds = 60;
    std::uint64_t maxBytes = 0; // more is TooLarge
    std::string caFile;         // PEM certificate authorities trusted besides the system's; empty: none
    const std::atomic<bool>* stop = nullptr; // set: the transfer ends, Stopped
    std::vector<std::string> requestHeaders; // "Name: value" lines sent besides libcurl's own
};

struct TransferResult {
    enum Outcome {
        Done,             // an answer with a status (which may be an error's)
        ConnectionFailed, // no connection, or it broke before the answer was whole
        TimedOut,
        TooLarge,         // the answer said or proved it was more than maxBytes
        Failed,           // any other fault, in `error`
        Stopped,          // the stop flag was set
    } outcome = Failed;
    long status = 0;              // the HTTP status when Done
    std::map<std::string, std::string> headers; // the answer's, by lower-case name (the last of a name)
    std::uint64_t announced = 0;  // the length the answer announced, 0 when it did not
    Bytes body;
    std::string error;            // libcurl's words for a fault
};

TransferResult TransferOnce(const std::string& url, const TransferLimits& limits);

} // namespace tiles
