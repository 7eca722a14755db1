#include "WaitFor.h"

#include "platform/net/CurlHttpTransport.h"
#include "platform/net/CurlLane.h"
#include "platform/net/CurlTransfer.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/TestCertificates.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

using namespace tarnwick::platform;
using tarnwick::platform::testing::CertificateTerms;
using tarnwick::platform::testing::ScratchFolder;
using tarnwick::platform::testing::TestCertificates;

namespace {

// An HTTPS server on a free loopback port that answers "ok" and closes each connection after its reply, as
// some gateways do. `configure` may narrow what its TLS context accepts.
class OneReplyServer {
public:
    explicit OneReplyServer(TestCertificates::Identity identity, const std::function<void(SSL_CTX&)>& configure = {})
        : server_(identity.certificate, identity.key)
    {
        if (configure)
            configure(*server_.ssl_context());
        server_.set_keep_alive_max_count(1);
        server_.Get("/", [](const httplib::Request&, httplib::Response& response) { response.set_content("ok", "text/plain"); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    ~OneReplyServer()
    {
        server_.stop();
        thread_.join();
    }

    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    httplib::SSLServer server_;
    int port_ = -1;
    std::thread thread_;
};

// An environment variable set for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value)
        : name_(name)
    {
        if (const char* previous = std::getenv(name))
            previous_ = previous;
        ::setenv(name, value.c_str(), 1);
    }

    ~ScopedVariable()
    {
        if (previous_)
            ::setenv(name_, previous_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> previous_;
};

// Counts how often a file is opened, by anyone, from now on.
class OpenCounter {
public:
    explicit OpenCounter(const std::string& path)
        : queue_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Closes are watched too: an opening right after an opening not yet read would be merged with it.
        ::inotify_add_watch(queue_, path.c_str(), IN_OPEN | IN_CLOSE_NOWRITE);
    }

    ~OpenCounter() { ::close(queue_); }

    int count() const
    {
        alignas(inotify_event) char events[4096];
        for (ssize_t size; (size = ::read(queue_, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                count_ += (event->mask & IN_OPEN) != 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count_;
    }

private:
    int queue_;
    mutable int count_ = 0;
};

std::optional<HttpResponse> get(
    CurlHttpTransport& transport, const std::string& url, HttpRequest::Lane lane = HttpRequest::Lane::exchange)
{
    auto outcome = std::make_shared<std::optional<HttpResponse>>();
    HttpRequest request(*Url::parse(url));
    request.lane = lane;
    transport.start(std::move(request), [outcome](HttpResponse response) { *outcome = std::move(response); });
    tarnwick::waitFor([&] { return outcome->has_value(); });
    return *outcome;
}

// The name OpenSSL looks the certificate of `pem` up by in a hashed directory of authorities.
std::string hashedName(const std::string& pem)
{
    const std::unique_ptr<BIO, decltype(&BIO_free)> memory(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(
        PEM_read_bio_X509(memory.get(), nullptr, nullptr, nullptr), X509_free);
    char name[16];
    std::snprintf(name, sizeof name, "%08lx.0", X509_subject_name_hash(certificate.get()));
    return name;
}

// The CA file libcurl reads for a connection unless told otherwise; empty when it has none.
std::string curlsOwnCaFile()
{
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    char* path = nullptr;
    curl_easy_getinfo(handle.get(), CURLINFO_CAINFO, &path);
    return path != nullptr ? path : "";
}

std::string describe(const std::optional<HttpResponse>& reply)
{
    return !reply ? "no reply in time" : reply->error.value_or("answered");
}

class TlsE2ETest : public ::testing::Test {
protected:
    std::shared_ptr<CurlHttpTransport> transportTrusting(const std::string& bundle) const
    {
        CurlHttpTransport::Settings settings;
        settings.caBundle = bundle;
        return std::make_shared<CurlHttpTransport>(settings);
    }

    // Four requests of `transport`, each on a connection of its own (the servers close theirs after one
    // reply), on both lanes, to servers of the test's authority: each answered.
    void visitOnFourConnections(CurlHttpTransport& transport)
    {
        OneReplyServer first(authority.issue("IP:127.0.0.1"));
        OneReplyServer second(authority.issue("IP:127.0.0.1"));
        const std::pair<const OneReplyServer*, HttpRequest::Lane> visits[] = {
            { &first, HttpRequest::Lane::exchange },
            { &second, HttpRequest::Lane::exchange },
            { &first, HttpRequest::Lane::download },
            { &first, HttpRequest::Lane::exchange },
        };
        for (const auto& [server, lane] : visits) {
            const auto reply = get(transport, server->url(), lane);
            ASSERT_TRUE(reply) << "no reply in time";
            EXPECT_EQ(reply->body, "ok") << describe(reply);
        }
    }

    ScratchFolder files;
    TestCertificates authority;
    std::string bundle = files.write("sandbox-ca.pem", authority.authorityPem());
};

// Reading the system's authorities costs tens of milliseconds: a transport reads them for its first
// connection and no other, on either lane.
TEST_F(TlsE2ETest, TheSystemsAuthoritiesAreReadOnceForEveryConnectionOfATransport)
{
    // OpenSSL's own names for where the system keeps its authorities: here, the test's authority alone.
    const auto systemFile = files.write("system-ca.pem", authority.authorityPem());
    const ScopedVariable file("SSL_CERT_FILE", systemFile);
    const ScopedVariable directory("SSL_CERT_DIR", files.path());
    const OpenCounter opens(systemFile);
    CurlHttpTransport transport;

    visitOnFourConnections(transport);

    EXPECT_EQ(opens.count(), 1);
}

// libcurl has a CA file of its own, which it would read for every connection: a transport's connections
// trust its store alone, and never read that file. Run by curl-ca-file-of-its-own.sh, which binds a copy
// of that file over it in a mount namespace of the run's own (TARNWICK_CURL_CA_COPY names the copy), so
// that its opens are this program's alone.
TEST_F(TlsE2ETest, DISABLED_LibcurlsOwnCaFileIsNeverRead)
{
    const char* copy = std::getenv("TARNWICK_CURL_CA_COPY");
    if (copy == nullptr)
        GTEST_SKIP() << "Needs libcurl's CA file bound over by a copy of the run's own, which "
                        "curl-ca-file-of-its-own.sh makes where it may make a mount namespace.";
    const std::string curlsFile = curlsOwnCaFile();
    ASSERT_FALSE(curlsFile.empty()) << "libcurl names no CA file of its own";
    ASSERT_TRUE(std::filesystem::equivalent(curlsFile, copy)) << curlsFile << " is not the run's copy " << copy;
    // The system's authorities, which the store reads: the test's authority alone, in a file of its own.
    const ScopedVariable file("SSL_CERT_FILE", files.write("system-ca.pem", authority.authorityPem()));
    const ScopedVariable directory("SSL_CERT_DIR", files.path());
    const OpenCounter opens(curlsFile);
    CurlHttpTransport transport;

    visitOnFourConnections(transport);

    EXPECT_EQ(opens.count(), 0);
}

// The system's directory of authorities, searched by hashed names, is trusted as its file is.
TEST_F(TlsE2ETest, TheSystemsHashedDirectoryIsTrusted)
{
    OneReplyServer server(authority.issue("IP:127.0.0.1"));
    files.write(hashedName(authority.authorityPem()), authority.authorityPem());
    const ScopedVariable file("SSL_CERT_FILE", files.write("system-ca.pem", ""));
    const ScopedVariable directory("SSL_CERT_DIR", files.path());
    CurlHttpTransport transport;

    const auto reply = get(transport, server.url());
    ASSERT_TRUE(reply) << "no reply in time";
    EXPECT_EQ(reply->body, "ok") << describe(reply);
}

// The shared store verifies as each connection's own did: chain, host name and validity.
TEST_F(TlsE2ETest, OnlyAValidCertificateForTheHostFromATrustedAuthorityIsAccepted)
{
    TestCertificates stranger;
    const auto transport = transportTrusting(bundle);
    constexpr long day = 24 * 3600;
    const struct {
        const char* what;
        TestCertificates::Identity identity;
        bool accepted;
    } cases[] = {
        { "valid", authority.issue("IP:127.0.0.1"), true },
        { "expired", authority.issue("IP:127.0.0.1", CertificateTerms { .validFrom = -2 * day, .validUntil = -day }), false },
        { "not yet valid", authority.issue("IP:127.0.0.1", CertificateTerms { .validFrom = day, .validUntil = 2 * day }), false },
        { "for another host", authority.issue("DNS:gateway.example.test"), false },
        { "from an authority not trusted", stranger.issue("IP:127.0.0.1"), false },
    };
    for (const auto& test : cases) {
        OneReplyServer server(test.identity);
        const auto reply = get(*transport, server.url());
        ASSERT_TRUE(reply) << test.what << ": no reply in time";
        EXPECT_EQ(!reply->failed(), test.accepted) << test.what << ": " << describe(reply);
    }
}

// Run by a test of its own, under an OpenSSL configuration that allows TLS 1.0 and 1.1 (legacy-tls.cnf).
TEST_F(TlsE2ETest, DISABLED_APeerBelowTls12IsRefusedWhateverOpenSSLsConfigurationAllows)
{
    const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> defaults(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    ASSERT_EQ(SSL_CTX_get_security_level(defaults.get()), 0) << "run with OPENSSL_CONF=legacy-tls.cnf";
    ASSERT_LE(SSL_CTX_get_min_proto_version(defaults.get()), TLS1_VERSION) << "run with OPENSSL_CONF=legacy-tls.cnf";
    const auto transport = transportTrusting(bundle);

    for (const int version : { TLS1_VERSION, TLS1_1_VERSION, TLS1_2_VERSION, TLS1_3_VERSION }) {
        OneReplyServer server(authority.issue("IP:127.0.0.1"), [version](SSL_CTX& context) {
            SSL_CTX_set_security_level(&context, 0);
            SSL_CTX_set_min_proto_version(&context, version);
            SSL_CTX_set_max_proto_version(&context, version);
        });
        const auto reply = get(*transport, server.url());
        ASSERT_TRUE(reply) << "no reply in time";
        EXPECT_EQ(reply->failed(), version < TLS1_2_VERSION) << std::hex << version << ": " << describe(reply);
    }
}

// Trust in a store that cannot be made (memory ran out) fails the request saying so, where a store made
// reaches the same server.
TEST_F(TlsE2ETest, AStoreOfAuthoritiesThatCannotBeMadeFailsTheRequestSayingSo)
{
    OneReplyServer server(authority.issue("IP:127.0.0.1"));
    const struct {
        const char* what;
        TrustStore::StoreMaker newStore;
        std::optional<std::string> error;
    } cases[] = {
        { "made", &X509_STORE_new, std::nullopt },
        { "not made", []() -> X509_STORE* { return nullptr; },
            "The trusted certificate authorities could not be loaded." },
    };
    for (const auto& c : cases) {
        const auto shared = std::make_shared<const CurlTransfer::Shared>(CaBundle(bundle), nullptr, c.newStore);
        std::promise<HttpResponse> reported;
        auto outcome = reported.get_future();
        CurlLane lane;
        lane.add(std::make_unique<CurlTransfer>(HttpRequest(*Url::parse(server.url())),
            CurlTransfer::Clock::now() + std::chrono::seconds(60), CurlTransfer::maxRedirects, shared,
            [&reported](HttpResponse response) { reported.set_value(std::move(response)); }));

        ASSERT_EQ(outcome.wait_for(std::chrono::seconds(90)), std::future_status::ready)
            << c.what << ": no outcome in time";
        EXPECT_EQ(outcome.get().error, c.error) << c.what;
    }
}

} // namespace
