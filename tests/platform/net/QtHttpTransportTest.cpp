/*
 * Checks how QtHttpTransport refuses requests and when it loads certificate authorities, without
 * needing a server. Requests go through both entry points: start, which hands the outcome to a
 * completion, and fetch, which returns it. The refusal tests expect start to complete before it
 * returns. The last test swaps the process-wide reader of system authorities for a counting one
 * and puts the earlier one back at the end.
 */
#include "platform/net/QtHttpTransport.h"
#include "platform/net/SystemAuthorities.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

using namespace tarnwick::platform;

namespace {

// Refusals are decided before any connection is made, so these need no server.
std::optional<HttpResponse> startNow(QtHttpTransport& transport, const std::string& text)
{
    std::optional<HttpResponse> outcome;
    // The completion writes to a local of this function, so the helper suits only requests refused
    // within the call. The text must parse, as the result is dereferenced unchecked.
    transport.start(HttpRequest(*Url::parse(text)), [&](HttpResponse response) { outcome = std::move(response); });
    return outcome;
}

TEST(QtHttpTransport, NeverFetchesAddressesOtherThanHttp)
{
    QtHttpTransport transport;
    for (const char* text : { "file:///etc/hostname", "data:text/plain,hello", "qrc:/logo.png" }) {
        EXPECT_EQ(transport.fetch(HttpRequest(*Url::parse(text)), 1024).error, "unsupported URL") << text;
        const auto started = startNow(transport, text);
        ASSERT_TRUE(started) << text;
        EXPECT_EQ(started->error, "unsupported URL");
    }
}

TEST(QtHttpTransport, ACaBundleThatHoldsNoCertificateFailsEveryRequest)
{
    QTemporaryDir dir;
    const std::string notPem = dir.filePath("bundle.pem").toStdString();
    std::ofstream(notPem) << "not a certificate";

    // Two ways for a bundle to hold no certificate: a file with other text, and a path where no
    // file was created.
    for (const std::string& path : { notPem, dir.filePath("missing.pem").toStdString() }) {
        QtHttpTransport transport(QtHttpTransport::Settings { path });
        const auto started = startNow(transport, "https://127.0.0.1:1/");
        ASSERT_TRUE(started);
        // A missing error becomes empty text, in which nothing is found, so the check fails
        // instead of throwing.
        EXPECT_NE(started->error.value_or("").find("CA bundle"), std::string::npos) << path;
        EXPECT_TRUE(transport.fetch(HttpRequest(*Url::parse("https://127.0.0.1:1/")), 10).failed());
    }
}

// A self-signed authority (certificate only) for a transport's CA bundle.
constexpr const char* bundleAuthority = R"(-----BEGIN CERTIFICATE-----
MIIBhDCCASugAwIBAgIUShhv4XiAI1tEzRvWjitVIswhuN8wCgYIKoZIzj0EAwIw
FzEVMBMGA1UEAwwMVW5pdCBUZXN0IENBMCAXDTI2MTIxNjEwMzc1MVoYDzIxMjYx
MTIyMTAzNzUxWjAXMRUwEwYDVQQDDAxVbml0IFRlc3QgQ0EwWTATBgcqhkjOPQIB
BggqhkjOPQMBBwNCAAQh/5zzHcD2BY9pzqc6Lg2NDogKrz5celXS9oKgEMf5Xt6x
6BCn9/Drwuwbr5mUrO2I4MPXfkiW6AIIKFdJb5yTo1MwUTAdBgNVHQ4EFgQUh5ZV
/u4hPk5sgG5DYBIDJJOXSQAwHwYDVR0jBBgwFoAUh5ZV/u4hPk5sgG5DYBIDJJOX
SQAwDwYDVR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNHADBEAiAmF64CVM68ajfE
+3xlI/lpse/ngZZ+wrRTbtms8KuQcQIgFdcKWMQXAQqSnSyGebQDt3ZrArNjxuXY
hM1W6hoy/Mw=
-----END CERTIFICATE-----
)";

// The system's authorities are read once per process, and only when an https request of a transport
// with a CA bundle needs them. Nothing listens on port 1 of loopback: each request fails at once.
TEST(QtHttpTransport, ReadsTheSystemAuthoritiesOnceAndOnlyForHttps)
{
    QTemporaryDir dir;
    const std::string bundle = dir.filePath("bundle.pem").toStdString();
    std::ofstream(bundle) << bundleAuthority;
    int reads = 0;
    // The reader captures the local counter by reference, so it must be replaced before this test
    // returns. It yields an empty list, which still counts as a read.
    const auto previous = SystemAuthorities::install([&reads] {
        ++reads;
        return QList<QSslCertificate>();
    });
    const HttpRequest plain(*Url::parse("http://127.0.0.1:1/"));
    const HttpRequest secure(*Url::parse("https://127.0.0.1:1/"));

    QtHttpTransport first(QtHttpTransport::Settings { bundle });
    QtHttpTransport withoutBundle;
    // Neither request needs the reader: the first is plain http, the second is https but its
    // transport has no bundle.
    EXPECT_TRUE(first.fetch(plain, 10).failed());
    EXPECT_TRUE(withoutBundle.fetch(secure, 10).failed());
    EXPECT_EQ(reads, 0);
    // Four https requests through three transports, two of them built in the loop, must add up to
    // one read; a cache held per transport would give three.
    for (int i = 0; i < 2; ++i) {
        QtHttpTransport later(QtHttpTransport::Settings { bundle });
        EXPECT_TRUE(first.fetch(secure, 10).failed());
        EXPECT_TRUE(later.fetch(secure, 10).failed());
    }
    EXPECT_EQ(reads, 1);
    SystemAuthorities::install(previous);
}

} // namespace
