#include "HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace tiles {

namespace {

// The pool of connections (and resolved names) every transfer shares;
// libcurl asks for a lock around each use of it.
class SharedConnections {
public:
    static SharedConnections& Instance()
    {
        static SharedConnections shared;
        return shared;
    }
    CURLSH* Handle() const { return m_share; }

    ~SharedConnections()
    {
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
        curl_share_setopt(m_share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(m_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }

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

struct Receiving {
    CURL* curl = nullptr;
    const TransferLimits* limits = nullptr;
    TransferResult* result = nullptr;
    bool tooLarge = false;
};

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
    if (length > r.limits->maxBytes - body.size()) {
        r.tooLarge = true;
        return 0;
    }
    body.insert(body.end(), data, data + length);
    return length;
}

long Milliseconds(double seconds)
{
    return std::max(1L, static_cast<long>(seconds * 1000));
}

void Configure(CURL* curl, const std::string& url, const TransferLimits& limits, Receiving& receiving, char* errors)
{
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_SHARE, SharedConnections::Instance().Handle());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(limits.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(limits.totalTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "vexa-gltf-view");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiving);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
}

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
    result.error = errors[0] ? errors : curl_easy_strerror(code);
    switch (code) {
    case CURLE_WRITE_ERROR: result.outcome = receiving.tooLarge ? TransferResult::TooLarge : TransferResult::Failed; break;
    case CURLE_OPERATION_TIMEDOUT: result.outcome = TransferResult::TimedOut; break;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: result.outcome = TransferResult::ConnectionFailed; break;
    default: result.outcome = TransferResult::Failed; break;
    }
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
    char errors[CURL_ERROR_SIZE] = {0};
    Configure(curl, url, limits, receiving, errors);
    const CURLcode code = curl_easy_perform(curl);
    Classify(code, receiving, errors, result);
    curl_easy_cleanup(curl);
    return result;
}

} // namespace tiles
