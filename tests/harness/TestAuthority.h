// A certificate authority of the test's own and a server certificate it
// signs for 127.0.0.1, made with Debian's openssl in a folder: the server
// (tile_server.py --tls) serves with the server's PEM, and a client that
// trusts the authority's certificate verifies it as it would a real one.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace vexatest {

struct TestAuthority {
    std::string authority; // the authority's certificate (PEM): what a client trusts
    std::string server;    // the server's key and certificate (PEM)
};

// False in `made` when openssl failed.
inline TestAuthority MakeTestAuthority(const std::string& folder, bool& made)
{
    const std::string at = "cd '" + folder + "' && ";
    std::ofstream(folder + "/server.ext") << "subjectAltName=IP:127.0.0.1\n";
    const std::string commands =
        at + "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=vexa-test-authority "
             "-keyout authority.key -out authority.crt >openssl.log 2>&1 && "
             "openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout server.key -out server.csr "
             ">>openssl.log 2>&1 && "
             "openssl x509 -req -in server.csr -CA authority.crt -CAkey authority.key -CAcreateserial -days 2 "
             "-extfile server.ext -out server.crt >>openssl.log 2>&1 && "
             "cat server.key server.crt >server.pem";
    made = std::system(commands.c_str()) == 0;
    return {folder + "/authority.crt", folder + "/server.pem"};
}

} // namespace vexatest
