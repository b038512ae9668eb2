/*
 * Runs three openssl commands through the shell, each needing the files of those before: the CA
 * signs itself, the server gets a key and a signing request, and the CA signs that request.
 */
#pragma once
// A test CA and a server certificate it signed for 127.0.0.1 and localhost, made with the
// openssl command in a folder of the test's own.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace sw::test {

struct TestCertificates {
  std::filesystem::path ca, cert, key;
  // The paths are filled in even on failure, so check this before using them.
  bool ok = false;
};

inline TestCertificates MakeTestCertificates(const std::filesystem::path& folder) {
  TestCertificates c{folder / "ca.pem", folder / "server.pem", folder / "server.key"};
  // Opens a quote that each use closes after the file name, as in '/tmp/t/ca.pem'.
  const std::string f = "'" + folder.string() + "/";
  const std::string quiet = " >/dev/null 2>&1";
  const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  const std::string commands[] = {
      "openssl req -x509" + ec + " -keyout " + f + "ca.key' -out " + f +
          "ca.pem' -days 2 -subj '/CN=Spellwave board test CA' -addext "
          "'basicConstraints=critical,CA:TRUE' -addext 'keyUsage=critical,keyCertSign,cRLSign'",
      "openssl req" + ec + " -keyout " + f + "server.key' -out " + f +
          "server.csr' -subj '/CN=spellwave-board test'",
      "openssl x509 -req -in " + f + "server.csr' -CA " + f + "ca.pem' -CAkey " + f +
          "ca.key' -CAcreateserial -out " + f + "server.pem' -days 2 -extfile " + f + "server.ext'",
  };
  // The temporary stream closes at the end of this statement, so the file is complete before
  // openssl reads it.
  std::ofstream(folder / "server.ext")
      << "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
         "extendedKeyUsage=serverAuth\n";
  for (const std::string& command : commands)
    if (std::system((command + quiet).c_str()) != 0) return c;
  c.ok = true;
  return c;
}

}  // namespace sw::test
