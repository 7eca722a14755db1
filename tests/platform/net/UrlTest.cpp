/*
 * Checks which texts Url::parse accepts, what the parsed parts are, and which addresses may be
 * fetched or may carry form data. Parsing, being fetchable and carrying form data are separate
 * questions: an ftp address parses, yet fails the other two. Both tests are tables, so a new rule
 * is usually one more row.
 */
#include "platform/net/Url.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using tarnwick::platform::Url;

namespace {

struct UrlCase {
    std::string text;
    bool parses;
    bool fetchable;
    std::string scheme;
    std::string host;
};

class UrlParsing : public ::testing::TestWithParam<UrlCase> { };

TEST_P(UrlParsing, ParsesStrictlyAndFetchesOnlyHttpWithAHost)
{
    const auto& c = GetParam();
    const auto url = Url::parse(c.text);
    // Asserted before the value is touched; a refused text ends here, so the remaining fields of
    // its row are not compared.
    ASSERT_EQ(url.has_value(), c.parses) << c.text;
    if (!url) {
        return;
    }
    EXPECT_EQ(url->text(), c.text);
    EXPECT_EQ(url->isHttp(), c.fetchable) << c.text;
    EXPECT_EQ(url->scheme(), c.scheme);
    EXPECT_EQ(url->host(), c.host);
}

// A single slash, as in https:/missing-host, parses with an empty host and so cannot be fetched.
// Port 99999 is above 65535, so that text does not parse at all.
INSTANTIATE_TEST_SUITE_P(Texts, UrlParsing,
    ::testing::Values(UrlCase { "https://sandbox.example.test/webservice/initiateLink", true, true, "https", "sandbox.example.test" },
        UrlCase { "HTTP://127.0.0.1:8443/logo%20name.png?x=1&y=%2B", true, true, "http", "127.0.0.1" },
        UrlCase { "https://[::1]:9/a", true, true, "https", "::1" },
        UrlCase { "ftp://example.test/file", true, false, "ftp", "example.test" },
        UrlCase { "file:///etc/passwd", true, false, "file", "" },
        UrlCase { "javascript:alert(1)", true, false, "javascript", "" },
        UrlCase { "relative/path.png", true, false, "", "" },
        UrlCase { "https:/missing-host", true, false, "https", "" },
        UrlCase { "", false, false, "", "" },
        UrlCase { "https://example.test/a b", false, false, "", "" },
        UrlCase { "https://example.test/%zz", false, false, "", "" },
        UrlCase { "https://exa mple.test/", false, false, "", "" },
        UrlCase { "https://example.test:99999/", false, false, "", "" }));

TEST(Url, CarriesFormDataSafelyOverHttpsOrToALoopbackHostAlone)
{
    const std::pair<std::string, bool> cases[] = {
        { "https://gateway.example.test/webservice/initiateLink", true },
        { "http://127.0.0.1:8080/echo", true },
        { "http://127.9.9.9/echo", true },
        { "http://[::1]:9/echo", true },
        { "HTTP://LOCALHOST:9/echo", true },
        { "http://gateway.example.test/webservice/initiateLink", false },
        { "http://128.0.0.1/echo", false },
        { "http://localhost.example.test/echo", false },
        { "ftp://127.0.0.1/file", false },
    };
    // Dereferenced unchecked, so each text in the table must parse.
    for (const auto& [text, safe] : cases)
        EXPECT_EQ(Url::parse(text)->carriesFormDataSafely(), safe) << text;
}

} // namespace
