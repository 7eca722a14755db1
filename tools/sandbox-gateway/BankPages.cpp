#include "BankPages.h"

#include "BankRoad.h"
#include "platform/foundation/HtmlEscaping.h"

namespace tarnwick::sandbox {

namespace {

    // JSON as a script literal: "<" escaped so that no "</script>" can close the script early.
    std::string scriptLiteral(const nlohmann::ordered_json& value)
    {
        std::string literal;
        for (const char c : value.dump())
            literal += c == '<' ? std::string("\\u003c") : std::string(1, c);
        return literal;
    }

    std::string page(const std::string& title, const std::string& head, const std::string& body)
    {
        return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">\n"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
            + platform::HtmlEscaping::escaped(title) + "</title>\n" + "<style>body{font-family:sans-serif;margin:16px}"
            + "th{text-align:left;padding-right:12px}button{width:100%;font-size:18px;padding:10px;margin-top:12px}"
            + "</style>\n" + head + "</head>\n<body>\n" + body + "</body>\n</html>\n";
    }

} // namespace

std::string BankPages::autoPost(const std::string& action, const std::map<std::string, std::string>& fields)
{
    std::string form = "<form id=\"next\" method=\"post\" action=\"" + platform::HtmlEscaping::escaped(action) + "\">\n";
    for (const auto& [name, value] : fields)
        form += "<input type=\"hidden\" name=\"" + platform::HtmlEscaping::escaped(name) + "\" value=\"" + platform::HtmlEscaping::escaped(value) + "\">\n";
    form += "</form>\n<script>document.getElementById(\"next\").submit();</script>\n";
    return page("Please wait", "", form);
}

std::string BankPages::bankPage(const std::map<std::string, std::string>& summary, const std::string& reference,
    const std::optional<std::string>& decision)
{
    std::string body = "<h1>Sandbox Bank</h1>\n<p>Please confirm this payment.</p>\n<table>\n";
    for (const auto& [label, value] : summary)
        body += "<tr><th>" + platform::HtmlEscaping::escaped(label) + "</th><td>" + platform::HtmlEscaping::escaped(value) + "</td></tr>\n";
    body += "</table>\n";
    for (const char* choice : { "approve", "decline" }) {
        body += std::string("<form method=\"post\" action=\"") + BankRoad::authorizePath + "\">\n"
            + "<input type=\"hidden\" name=\"bank_ref\" value=\"" + platform::HtmlEscaping::escaped(reference) + "\">\n"
            + "<input type=\"hidden\" name=\"decision\" value=\"" + choice + "\">\n" + "<button id=\"" + choice
            + "\" type=\"submit\">" + (std::string(choice) == "approve" ? "Approve" : "Decline") + "</button>\n</form>\n";
    }
    if (decision)
        body += "<script>document.getElementById(\"" + platform::HtmlEscaping::escaped(*decision) + "\").click();</script>\n";
    return page("Sandbox Bank", "", body);
}

std::string BankPages::completionPage(const std::optional<nlohmann::ordered_json>& responseData)
{
    const std::string script
        = responseData ? "<script>\nvar response_data = " + scriptLiteral(*responseData) + ";\n</script>\n" : "";
    return page("Payment complete", script, "<p>Returning to the merchant...</p>\n");
}

} // namespace tarnwick::sandbox
