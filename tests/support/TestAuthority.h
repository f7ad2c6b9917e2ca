// Certificates made at test time with the openssl command: a test authority,
// a server certificate it signed for this machine (127.0.0.1 and
// "localhost"), one it signed for another host, and one signed by an
// authority the client is never told of.
#pragma once

#include <cstdlib>
#include <string>

#include "support/TempFolder.h"

namespace testing_support {

// A certificate and its private key, both as the PEM text of the files in the authority's folder.
struct TlsIdentity {
    std::string certificatePem;
    std::string keyPem;
};

class TestAuthority {
public:
    // The && chain stops at the first failing step, so later files are never made and Ok() stays
    // false; both authorities come first because each server certificate is signed with one of
    // their keys.
    TestAuthority() {
        m_ok = MakeAuthority("ca", "Zentor Test Authority") &&
               MakeAuthority("stranger", "Unknown Test Authority") &&
               MakeServer("local", "ca", "IP:127.0.0.1,DNS:localhost") &&
               MakeServer("other", "ca", "DNS:update.example.com") &&
               MakeServer("unknown", "stranger", "IP:127.0.0.1,DNS:localhost");
    }
    // Copying is deleted because the object owns its temporary folder.
    TestAuthority(const TestAuthority&) = delete;
    TestAuthority& operator=(const TestAuthority&) = delete;

    bool Ok() const { return m_ok; }
    // The authority's certificate, for the client to trust.
    std::string AuthorityPem() const { return m_folder.Read("ca.pem"); }
    TlsIdentity ForThisMachine() const { return Identity("local"); }
    TlsIdentity ForAnotherHost() const { return Identity("other"); }
    TlsIdentity FromUnknownAuthority() const { return Identity("unknown"); }

private:
    TlsIdentity Identity(const std::string& name) const {
        return {m_folder.Read(name + ".pem"), m_folder.Read(name + ".key")};
    }
    // Each command starts with a cd into the temporary folder, so the bare file names in the
    // openssl commands are read and written there; output is discarded, and only exit status 0
    // counts as success.
    bool Run(const std::string& command) const {
        const std::string line =
            "cd '" + m_folder.Path().string() + "' && " + command + " >/dev/null 2>&1";
        return std::system(line.c_str()) == 0;
    }
    // Makes a self-signed P-256 certificate with an unencrypted key, valid for 2 days and marked
    // as a critical CA that may sign certificates and revocation lists; writes name.key and
    // name.pem.
    bool MakeAuthority(const std::string& name, const std::string& subject) const {
        return Run(
            "/usr/bin/openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 "
            "-nodes -days 2 -keyout " +
            name + ".key -out " + name + ".pem -subj '/CN=" + subject +
            "' -addext basicConstraints=critical,CA:TRUE "
            "-addext keyUsage=critical,keyCertSign,cRLSign");
    }
    // Writes name.ext with the given subjectAltName, server-auth usage and CA:FALSE, makes a key
    // and request, then signs the request with the authority's key; -CAcreateserial adds a serial
    // file beside it.
    bool MakeServer(const std::string& name, const std::string& authority,
                    const std::string& names) const {
        m_folder.Write(name + ".ext", "subjectAltName=" + names +
                                          "\nextendedKeyUsage=serverAuth\n"
                                          "basicConstraints=CA:FALSE\n");
        return Run("/usr/bin/openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 "
                   "-nodes -keyout " +
                   name + ".key -out " + name + ".csr -subj '/CN=" + name + "'") &&
               Run("/usr/bin/openssl x509 -req -in " + name + ".csr -CA " + authority +
                   ".pem -CAkey " + authority + ".key -CAcreateserial -days 2 -out " + name +
                   ".pem -extfile " + name + ".ext");
    }

    // Every key, request and certificate lives here and is removed along with the object.
    TempFolder m_folder;
    bool m_ok = false;
};

}  // namespace testing_support
