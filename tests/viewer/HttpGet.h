// One HTTP/1.1 GET to a server on 127.0.0.1, the connection closed after
// the answer: the status and the body as they came, for comparing bytes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace viewertest {

// HttpGet opens a new socket for each request, gathers the reply until the connection ends, and
// splits it at the first blank line. A failed connection, a short send or a reply without a
// complete head leaves the status 0 and the body empty. The body is not decoded, so a chunked
// reply would keep its chunk sizes.
struct HttpAnswer {
    int status = 0; // 0: no answer
    std::string body;
};

inline HttpAnswer HttpGet(int port, const std::string& path)
{
    HttpAnswer answer;
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return answer;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
        const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        if (send(s, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
            char chunk[65536];
            // Ends on 0, the server's close, or on an error; what came before is kept either way.
            for (ssize_t n; (n = recv(s, chunk, sizeof(chunk), 0)) > 0;)
                reply.append(chunk, static_cast<size_t>(n));
        }
    }
    close(s);
    const size_t space = reply.find(' '), bodyAt = reply.find("\r\n\r\n");
    if (reply.compare(0, 5, "HTTP/") != 0 || space == std::string::npos || bodyAt == std::string::npos)
        return answer;
    // In "HTTP/1.1 200 OK" the first space is at 8, so atoi starts at 9 and stops after 200.
    answer.status = std::atoi(reply.c_str() + space + 1);
    answer.body = reply.substr(bodyAt + 4);
    return answer;
}

} // namespace viewertest
