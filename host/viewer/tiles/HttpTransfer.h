// One GET of a URL with libcurl on the calling thread: within a connect and
// a total timeout, gzip or deflate transfer encoding undone, at most a
// number of bytes received (the transfer is stopped past them, and nothing
// larger is allocated), redirects not followed (they could lead anywhere),
// TLS peers verified as libcurl does by default. Connections are kept in a
// pool shared by every thread, so that transfers to one server reuse them.
#pragma once

#include "TileBytes.h"

#include <cstdint>
#include <string>

namespace tiles {

struct TransferLimits {
    double connectTimeoutSeconds = 10;
    double totalTimeoutSeconds = 60;
    std::uint64_t maxBytes = 0; // more is TooLarge
};

struct TransferResult {
    enum Outcome {
        Done,             // an answer with a status (which may be an error's)
        ConnectionFailed, // no connection, or it broke before the answer was whole
        TimedOut,
        TooLarge,         // the answer said or proved it was more than maxBytes
        Failed,           // any other fault, in `error`
    } outcome = Failed;
    long status = 0;              // the HTTP status when Done
    std::uint64_t announced = 0;  // the length the answer announced, 0 when it did not
    Bytes body;
    std::string error;            // libcurl's words for a fault
};

TransferResult TransferOnce(const std::string& url, const TransferLimits& limits);

} // namespace tiles
