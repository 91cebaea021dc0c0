/*
 * Runs one libcurl download to its end on the calling thread and sorts the way it ended into an
 * outcome. TransferOnce makes an easy handle, Configure points libcurl's callbacks at a Receiving
 * on TransferOnce's stack, and Perform drives the handle until it finishes or the stop flag is
 * set. Meanwhile ReceiveHeader and Receive fill the result and hold it to the byte limit; Classify
 * then turns libcurl's code, with Receiving's note of an oversized answer, into the outcome.
 * Transfers share one process-wide set of connections, resolved names and TLS sessions, with a
 * mutex for each kind of shared data.
 */
#include "HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace tiles {

namespace {

// The pool of connections (and resolved names) every transfer shares;
// libcurl asks for a lock around each use of it.
class SharedConnections {
public:
    // Made on first use; C++ lets one thread construct the static while others that arrive
    // meanwhile wait for it.
    static SharedConnections& Instance()
    {
        static SharedConnections shared;
        return shared;
    }
    CURLSH* Handle() const { return m_share; }

    ~SharedConnections()
    {
        // The share handle goes before the global state it was made under.
        curl_share_cleanup(m_share);
        curl_global_cleanup();
    }

private:
    SharedConnections()
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        m_share = curl_share_init();
        curl_share_setopt(m_share, CURLSHOPT_LOCKFUNC, &Lock);
        curl_share_setopt(m_share, CURLSHOPT_UNLOCKFUNC, &Unlock);
        // libcurl hands this pointer back as the last argument of Lock and Unlock, which are
        // static and find the mutexes through it.
        curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }

    // Each kind of shared data has a mutex of its own, so a thread looking up a name does not wait
    // for one that is using the connection list. The remainder keeps the index inside the array.
    static std::mutex& MutexOf(void* self, curl_lock_data data)
    {
        return static_cast<SharedConnections*>(self)->m_locks[static_cast<size_t>(data) % kLocks];
    }
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) { MutexOf(self, data).lock(); }
    static void Unlock(CURL*, curl_lock_data data, void* self) { MutexOf(self, data).unlock(); }

    static constexpr size_t kLocks = CURL_LOCK_DATA_LAST;
    CURLSH* m_share = nullptr;
    std::mutex m_locks[kLocks];
};

// What the two callbacks need of the running transfer. It points at objects owned by TransferOnce
// or its caller, so it must not outlive that call.
struct Receiving {
    CURL* curl = nullptr;
    const TransferLimits* limits = nullptr;
    TransferResult* result = nullptr;
    bool tooLarge = false;
};

// Called by libcurl for each piece of the body, after any content encoding is undone. Returning a
// number other than `length` makes libcurl end the transfer with CURLE_WRITE_ERROR; `tooLarge`
// lets Classify tell that refusal from other write errors.
size_t Receive(char* data, size_t size, size_t count, void* userData)
{
    Receiving& r = *static_cast<Receiving*>(userData);
    const size_t length = size * count;
    Bytes& body = r.result->body;
    curl_off_t announced = -1;
    if (body.empty() && curl_easy_getinfo(r.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
        announced > 0) {
        // An answer announced as larger is refused before anything is kept.
        if (static_cast<std::uint64_t>(announced) > r.limits->maxBytes) {
            r.tooLarge = true;
            return 0;
        }
        body.reserve(static_cast<size_t>(announced)); // compressed on the way, the body may grow past it
    }
    // The body never grows past maxBytes, so the subtraction cannot wrap. With maxBytes 1000 and
    // 900 bytes held, a piece of 100 is taken and one of 101 refused. This also catches answers
    // that announced no length or a smaller one.
    if (length > r.limits->maxBytes - body.size()) {
        r.tooLarge = true;
        return 0;
    }
    body.insert(body.end(), data, data + length);
    return length;
}

// The answer's header lines, by lower-case name; a status line starts the
// headers of another answer (after a 100 Continue), which replace them.
size_t ReceiveHeader(char* data, size_t size, size_t count, void* userData)
{
    std::map<std::string, std::string>& headers = static_cast<Receiving*>(userData)->result->headers;
    const size_t length = size * count;
    std::string line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.compare(0, 5, "HTTP/") == 0) {
        headers.clear();
        return length;
    }
    const size_t colon = line.find(':');
    // The blank line that ends the headers has no colon; it is accepted and ignored, since
    // returning less than `length` would abort the transfer.
    if (colon == std::string::npos)
        return length;
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const size_t value = line.find_first_not_of(" \t", colon + 1);
    // A header with nothing after its colon is kept with an empty value, and a repeated name
    // overwrites the earlier one.
    headers[name] = value == std::string::npos ? std::string() : line.substr(value);
    return length;
}

// At least 1, because libcurl takes 0 as its own default or as no timeout at all: 0.0004 seconds
// would otherwise be cut to 0 and lift the limit.
long Milliseconds(double seconds)
{
    return std::max(1L, static_cast<long>(seconds * 1000));
}

void Configure(CURL* curl, const std::string& url, const TransferLimits& limits, Receiving& receiving, char* errors)
{
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_SHARE, SharedConnections::Instance().Handle());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect therefore comes back as a Done answer with its 3xx status, for the caller to
    // judge.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Transfers run on several threads, where libcurl must not use signals for its timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(limits.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(limits.totalTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "vexa-gltf-view");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiving);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &ReceiveHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &receiving);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
    if (!limits.caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, limits.caFile.c_str());
}

// How often a transfer waiting on the network looks at its stop flag.
constexpr int kStopCheckMilliseconds = 20;

// A null flag means the transfer cannot be stopped from outside.
bool StopAsked(const TransferLimits& limits)
{
    return limits.stop && limits.stop->load();
}

// The easy handle run on a multi handle of its own, so that the wait for
// the network is cut short to look at the stop flag; CURLE_ABORTED_BY_CALLBACK
// when it was set.
CURLcode Perform(CURL* curl, const TransferLimits& limits)
{
    CURLM* multi = curl_multi_init();
    if (!multi)
        return CURLE_OUT_OF_MEMORY;
    curl_multi_add_handle(multi, curl);
    // The code that stands if the loop ends because of the flag. A flag set before the first pass
    // means nothing is sent.
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    for (int running = 1; !StopAsked(limits);) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        // No running handle means the transfer is over, well or badly; its own result comes only
        // through the message queue.
        if (!running) {
            int left = 0;
            for (CURLMsg* message; (message = curl_multi_info_read(multi, &left));)
                if (message->msg == CURLMSG_DONE)
                    code = message->data.result;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, kStopCheckMilliseconds, nullptr);
    }
    // The easy handle must leave the multi handle before either is cleaned up. It stays usable,
    // and Classify still asks it for the status and length.
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return code;
}

// Must run before the easy handle is cleaned up. The announced length is noted whatever the
// outcome, so it is there for a TooLarge answer too. An HTTP error status is still Done: only
// faults of the transfer itself go through the switch.
void Classify(CURLcode code, const Receiving& receiving, const char* errors, TransferResult& result)
{
    curl_off_t announced = -1;
    if (curl_easy_getinfo(receiving.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced > 0)
        result.announced = static_cast<std::uint64_t>(announced);
    if (code == CURLE_OK) {
        result.outcome = TransferResult::Done;
        curl_easy_getinfo(receiving.curl, CURLINFO_RESPONSE_CODE, &result.status);
        return;
    }
    // The buffer holds libcurl's detailed message when it wrote one; otherwise the general text
    // for the code is used.
    result.error = errors[0] ? errors : curl_easy_strerror(code);
    switch (code) {
    case CURLE_ABORTED_BY_CALLBACK: result.outcome = TransferResult::Stopped; break;
    case CURLE_WRITE_ERROR: result.outcome = receiving.tooLarge ? TransferResult::TooLarge : TransferResult::Failed; break;
    case CURLE_OPERATION_TIMEDOUT: result.outcome = TransferResult::TimedOut; break;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    // The connection closed before the announced length had arrived, which counts as a broken
    // connection.
    case CURLE_PARTIAL_FILE: result.outcome = TransferResult::ConnectionFailed; break;
    default: result.outcome = TransferResult::Failed; break;
    }
    // A partly received body is dropped so that it cannot pass for a whole one; headers already
    // received stay.
    if (result.outcome != TransferResult::Done)
        result.body.clear();
}

} // namespace

TransferResult TransferOnce(const std::string& url, const TransferLimits& limits)
{
    TransferResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "libcurl could not start a transfer";
        return result;
    }
    Receiving receiving;
    receiving.curl = curl;
    receiving.limits = &limits;
    receiving.result = &result;
    // Zeroed so that Classify can tell whether libcurl wrote a message. libcurl keeps the pointer,
    // so the buffer has to last as long as the handle.
    char errors[CURL_ERROR_SIZE] = {0};
    Configure(curl, url, limits, receiving, errors);
    curl_slist* headers = nullptr;
    for (const std::string& header : limits.requestHeaders)
        headers = curl_slist_append(headers, header.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    const CURLcode code = Perform(curl, limits);
    Classify(code, receiving, errors, result);
    // libcurl does not copy the header list, so it is freed only after the handle that refers to
    // it.
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    return result;
}

} // namespace tiles
