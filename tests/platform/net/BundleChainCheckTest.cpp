/*
 * Tests a check that decides whether a server's certificate chain may be accepted for a host,
 * given a file of accepted authorities. The fixture creates its own authorities, writes two of
 * them to a bundle and builds the check from that file; the tests then issue certificates with
 * chosen names, validity, key and digest and ask for a verdict. The answer is a plain yes or no,
 * so broken input and an unusable bundle end as a refusal too.
 */
#include "platform/net/BundleChainCheck.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/TestCertificates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarnwick::platform;
using tarnwick::platform::testing::CertificateTerms;
using tarnwick::platform::testing::ScratchFolder;
using tarnwick::platform::testing::TestCertificates;

namespace {

// In seconds, the unit in which the terms below give the start and end of validity, counted from
// now.
constexpr long day = 24 * 3600;

class BundleChainCheckTest : public ::testing::Test {
protected:
    // The chain a server sends with a certificate `issuer` issued for `names`.
    static std::vector<std::string> chainOf(TestCertificates& issuer, const std::string& names, const CertificateTerms& terms = {})
    {
        return { TestCertificates::der(issuer.issue(names, terms).certificate) };
    }

    ScratchFolder files;
    TestCertificates authority;
    // The bundle also holds an intermediate authority, without the root that issued it.
    TestCertificates root;
    // Members are initialized in the order they are declared: the root has to exist before it
    // issues this authority, and both bundled authorities before the check below is built from
    // their PEM text.
    TestCertificates intermediate = root.intermediate();
    const BundleChainCheck check { files.write("bundle.pem", authority.authorityPem() + intermediate.authorityPem()) };
};

TEST_F(BundleChainCheckTest, VouchesOnlyForAStrongChainFromTheBundleForTheHostValidNow)
{
    TestCertificates stranger;
    // In "IP:::1" the first colon ends the prefix and "::1" is the address.
    const auto leaf = chainOf(authority, "DNS:pay.bank.test,IP:127.0.0.1,IP:::1");
    const struct {
        const char* what;
        std::vector<std::string> chain;
        std::string host;
        bool vouched;
    } cases[] = {
        { "for the host's name", leaf, "pay.bank.test", true },
        { "for the host's IPv4 address", leaf, "127.0.0.1", true },
        { "for the host's IPv6 address", leaf, "::1", true },
        { "sent with the authority", { leaf[0], TestCertificates::der(authority.authority()) }, "pay.bank.test", true },
        { "for a wildcard of the host's domain", chainOf(authority, "DNS:*.bank.test"), "pay.bank.test", true },
        { "for another name", leaf, "bank.test", false },
        { "for another address", leaf, "127.0.0.2", false },
        { "for a name that is another host's address", chainOf(authority, "DNS:127.0.0.1"), "127.0.0.1", false },
        { "expired", chainOf(authority, "DNS:pay.bank.test", { -2 * day, -day }), "pay.bank.test", false },
        { "not yet valid", chainOf(authority, "DNS:pay.bank.test", { day, 2 * day }), "pay.bank.test", false },
        { "for clients only", chainOf(authority, "DNS:pay.bank.test", { -3600, day, "clientAuth" }), "pay.bank.test",
            false },
        { "with an RSA key of 2048 bits", chainOf(authority, "DNS:pay.bank.test", { .rsaBits = 2048 }), "pay.bank.test",
            true },
        { "with an RSA key of 1024 bits", chainOf(authority, "DNS:pay.bank.test", { .rsaBits = 1024 }), "pay.bank.test",
            false },
        { "signed with SHA-1", chainOf(authority, "DNS:pay.bank.test", { .digest = "SHA1" }), "pay.bank.test", false },
        { "from an intermediate authority of the bundle", chainOf(intermediate, "DNS:pay.bank.test"), "pay.bank.test",
            true },
        { "from the root of that intermediate", chainOf(root, "DNS:pay.bank.test"), "pay.bank.test", false },
        { "from another authority", chainOf(stranger, "DNS:pay.bank.test"), "pay.bank.test", false },
        { "the bundle's authority alone", { TestCertificates::der(authority.authority()) }, "pay.bank.test", false },
        { "no certificate", {}, "pay.bank.test", false },
        { "bytes that are no certificate", { "not a certificate" }, "pay.bank.test", false },
        { "a certificate with bytes after it", { leaf[0] + "x" }, "pay.bank.test", false },
        { "no host", leaf, "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(check.vouchesFor(c.chain, c.host), c.vouched) << c.what;
}

TEST_F(BundleChainCheckTest, ABundleThatHoldsNoCertificateVouchesForNothing)
{
    // This certificate is one the fixture's own bundle would vouch for, so the refusals come from
    // the bundles alone.
    const auto leaf = chainOf(authority, "DNS:pay.bank.test");
    // The first file exists but holds no PEM, the second is named and never written. Building the
    // check from either succeeds, and the refusal comes with the question.
    for (const std::string& path : { files.write("empty.pem", "not a certificate"), files.path("missing.pem") })
        EXPECT_FALSE(BundleChainCheck(path).vouchesFor(leaf, "pay.bank.test")) << path;
}

} // namespace
