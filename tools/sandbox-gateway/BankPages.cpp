/*
 * Builds the HTML pages of the sandbox bank: a form that posts itself onward, the page where a
 * payment is approved or declined, and the final page that exposes the response to scripts. The
 * three share one page frame and style. Text is escaped where it enters the markup, and JSON
 * placed in a script gets its own escaping, because HTML escapes are not decoded there.
 */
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

    // Plain and readable: one column of system text, the summary as label and value lines, and two
    // full-width buttons of which Approve is the main one.
    constexpr const char* style = "body{font-family:system-ui,sans-serif;color:#1f2933;margin:0;padding:20px 16px}"
                                  "h1{font-size:22px;margin:0 0 4px}p{margin:0 0 16px;color:#52606d;font-size:14px}"
                                  "table{width:100%;border-collapse:collapse;font-size:15px}"
                                  "th{text-align:left;font-weight:normal;color:#52606d;padding:8px 12px 8px 0}"
                                  "td{text-align:right;padding:8px 0}tr{border-bottom:1px solid #e4e7eb}"
                                  "tr.total td,tr.total th{font-weight:bold;color:#1f2933;font-size:17px}"
                                  "form{margin:0}button{width:100%;font:inherit;font-size:17px;padding:12px;"
                                  "margin-top:12px;border-radius:8px;border:1px solid #9aa5b1;background:#fff;"
                                  "color:#1f2933}button#approve{background:#1a3c96;border-color:#1a3c96;color:#fff;"
                                  "margin-top:24px}button:focus{outline:3px solid #7ba7ff;outline-offset:2px}";

    // Only the title is escaped here. Head and body go in as they are, so callers must escape the
    // values they put into them.
    std::string page(const std::string& title, const std::string& head, const std::string& body)
    {
        return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">\n"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
            + platform::HtmlEscaping::escaped(title) + "</title>\n<style>" + style + "</style>\n" + head
            + "</head>\n<body>\n" + body + "</body>\n</html>\n";
    }

} // namespace

// The fields become hidden inputs in the map's order, sorted by name. The script stands after the
// form because the element must exist when it is looked up.
std::string BankPages::autoPost(const std::string& action, const std::map<std::string, std::string>& fields)
{
    std::string form = "<form id=\"next\" method=\"post\" action=\"" + platform::HtmlEscaping::escaped(action) + "\">\n";
    for (const auto& [name, value] : fields)
        form += "<input type=\"hidden\" name=\"" + platform::HtmlEscaping::escaped(name) + "\" value=\"" + platform::HtmlEscaping::escaped(value) + "\">\n";
    form += "</form>\n<script>document.getElementById(\"next\").submit();</script>\n";
    return page("Please wait", "", form);
}

std::string BankPages::bankPage(const std::string& bankName, const std::vector<std::pair<std::string, std::string>>& summary,
    const std::string& reference, const std::optional<std::string>& decision)
{
    std::string body = "<h1>" + platform::HtmlEscaping::escaped(bankName)
        + "</h1>\n<p>Sandbox bank page: no real money moves. Please confirm this payment.</p>\n<table>\n";
    // The last line is styled as the total: with three lines, index 2 qualifies since 2 + 1 is 3.
    // Adding to the index rather than subtracting from the size avoids unsigned wraparound, and an
    // empty summary gives an empty table.
    for (std::size_t line = 0; line < summary.size(); ++line) {
        const auto& [label, value] = summary[line];
        body += std::string(line + 1 == summary.size() ? "<tr class=\"total\">" : "<tr>") + "<th>"
            + platform::HtmlEscaping::escaped(label) + "</th><td>" + platform::HtmlEscaping::escaped(value) + "</td></tr>\n";
    }
    body += "</table>\n";
    // Each choice is a form of its own with the same reference, so the button pressed settles
    // which decision is posted. The button's id is the choice itself, which the style sheet and
    // the script below depend on.
    for (const char* choice : { "approve", "decline" }) {
        body += std::string("<form method=\"post\" action=\"") + BankRoad::authorizePath + "\">\n"
            + "<input type=\"hidden\" name=\"bank_ref\" value=\"" + platform::HtmlEscaping::escaped(reference) + "\">\n"
            + "<input type=\"hidden\" name=\"decision\" value=\"" + choice + "\">\n" + "<button id=\"" + choice
            + "\" type=\"submit\">" + (std::string(choice) == "approve" ? "Approve" : "Decline") + "</button>\n</form>\n";
    }
    // Presses the button for the caller, which skips the wait for a person. The decision has to be
    // "approve" or "decline", as no other button ids exist, and the script must follow the forms.
    if (decision)
        body += "<script>document.getElementById(\"" + platform::HtmlEscaping::escaped(*decision) + "\").click();</script>\n";
    return page(bankName, "", body);
}

std::string BankPages::completionPage(const std::optional<nlohmann::ordered_json>& responseData)
{
    // Without data the variable is not declared at all, so a script reading response_data fails
    // instead of getting an empty value. Placed in the head, it is set before the body is parsed.
    const std::string script
        = responseData ? "<script>\nvar response_data = " + scriptLiteral(*responseData) + ";\n</script>\n" : "";
    return page("Payment complete", script, "<p>Returning to the merchant...</p>\n");
}

} // namespace tarnwick::sandbox
