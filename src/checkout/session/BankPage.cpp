/*
 * Builds the self-submitting page from two tables, one for the values and one for the markup. A
 * caller's map first goes through bankPageParams, which fills gaps and forces the fixed entries;
 * form then walks the page lines and looks each value up by key. Nothing links the tables except
 * the key strings, so a new field needs an entry in both. Values stay raw in the map and are
 * escaped once, as they are written into the page.
 */
#include "checkout/session/BankPage.h"
#include "platform/foundation/HtmlEscaping.h"

#include <array>
#include <optional>

namespace tarnwick {

namespace {

    struct ParamEntry {
        const char* key;
        const char* fallback; // used when the caller's map lacks the key
        bool fixed; // always the fallback, whatever the caller passed
    };

    constexpr std::array<ParamEntry, 19> paramEntries { {
        { "access_key", "", false },
        { "saved_card_id", "", false },
        { "paymentoption", "", false },
        { "checkboxdebit", "off", false },
        { "bankname", "", false },
        { "card_num", "", false },
        { "name_on_card", "", false },
        { "cardType", "", false },
        { "exp_date", "", false },
        { "selected_coupon", "", false },
        { "otherbankname", "", false },
        { "cvv", "", false },
        { "saved_card_cvv", "", false },
        { "userAgent", "userAgent", true },
        { "device", "ios", true },
        { "checkboxcarddetail", "", false },
        { "emi_dict", "", false },
        { "discount_code", "", false },
        { "isMobile", "1", true },
    } };

    // One line of the page: fixed text, then optionally a value (a data key, or the submit address when
    // the key is empty) and the fixed text after it.
    struct PageLine {
        // Both fixed parts go into the page unescaped, so they may hold only literal markup, never
        // a caller's value.
        const char* before;
        std::optional<const char*> key;
        const char* after;
    };

    // An empty key can stand for the address because no data entry has an empty name.
    constexpr const char* submitAddressSlot = "";

    // The size must match the rows: a larger one would leave trailing rows with null text, which
    // form would append. `mode_selected` repeats the `paymentoption` value, and `isMobile` is
    // literal here, so its map entry is not read.
    const std::array<PageLine, 33> pageLines { {
        { "<html>", std::nullopt, "" },
        { "<head lang=\"en\">", std::nullopt, "" },
        { "<meta charset=\"UTF-8\">", std::nullopt, "" },
        { "<title></title>", std::nullopt, "" },
        { "</head>", std::nullopt, "" },
        { "<body>", std::nullopt, "" },
        { "<form action=\"", submitAddressSlot, "\" method=\"post\" id = 'autosubmit-form'>" },
        { "<input  type='hidden' name='access_key' value=\"", "access_key", "\">" },
        { "<input  type='hidden' name='saved_card_id' value=\"", "saved_card_id", "\">" },
        { "<input  type='hidden' name='paymentoption' value=\"", "paymentoption", "\">" },
        { "<input  type='hidden' name='checkboxdebit' value=\"", "checkboxdebit", "\">" },
        { "<input  type='hidden' name='bankname' value=\"", "bankname", "\">" },
        { "<input  type='hidden' name='card_num' value=\"", "card_num", "\">" },
        { "<input  type='hidden' name='name_on_card' value=\"", "name_on_card", "\">" },
        { "<input  type='hidden' name='cardType' value=\"", "cardType", "\">" },
        { "<input  type='hidden' name ='exp_date' value=\"", "exp_date", "\">" },
        { "<input  type='hidden' name='selected_coupon' value='", "selected_coupon", "'>" },
        { "<input  type='hidden' name='otherbankname' value=\"", "otherbankname", "\">" },
        { "<input  type='hidden' name ='cvv' value=\"", "cvv", "\">" },
        { "<input  type='hidden' name ='saved_card_cvv' value=\"", "saved_card_cvv", "\">" },
        { "<input  type='hidden' name='userAgent' value=\"", "userAgent", "\">" },
        { "<input  type='hidden' name='device' value=\"", "device", "\">" },
        { "<input  type='hidden' name='checkboxcarddetail' value=\"", "checkboxcarddetail", "\">" },
        { "<input  type='hidden' name='emi_dict' value='", "emi_dict", "'>" },
        { "<input  type='hidden' name='discount_code' value='", "discount_code", "'>" },
        { "<input  type='hidden' name='mode_selected' value='", "paymentoption", "'>" },
        { "<input  type='hidden' name ='isMobile' value='1'>", std::nullopt, "" },
        { "</form>", std::nullopt, "" },
        { "<script>", std::nullopt, "" },
        { "document.getElementById(\"autosubmit-form\").submit();", std::nullopt, "" },
        { "</script>", std::nullopt, "" },
        { "</body>", std::nullopt, "" },
        { "</html>", std::nullopt, "" },
    } };

    // A missing key gives an empty value, not the default: a map that skipped bankPageParams would
    // post `checkboxdebit` as "" where "off" is expected.
    std::string valueOf(const BankPage::Params& data, const std::string& key)
    {
        const auto found = data.find(key);
        return found == data.end() ? std::string() : found->second;
    }

} // namespace

BankPage::Params BankPage::bankPageParams(const Params& param)
{
    Params params;
    for (const auto& entry : paramEntries) {
        const auto given = param.find(entry.key);
        // Presence decides, not content: a given `checkboxdebit` of "" stays "", while a given
        // `device` of "web" still becomes "ios".
        const bool useGiven = !entry.fixed && given != param.end();
        params[entry.key] = useGiven ? given->second : std::string(entry.fallback);
    }
    return params;
}

std::string BankPage::form(const Params& data, std::string_view submitAddress)
{
    std::string page;
    for (const auto& line : pageLines) {
        // The break goes before each line but the first, so 33 lines get 32 breaks and the page
        // ends without one.
        if (!page.empty())
            page += '\n';
        page += line.before;
        if (line.key) {
            const std::string key = *line.key;
            // Some attributes are in double quotes and others in single ones, so the escaping has
            // to cover both kinds; an unescaped quote would end the value early. The submit
            // address takes the same path, as it also lands in an attribute.
            page += platform::HtmlEscaping::escaped(key.empty() ? std::string(submitAddress) : valueOf(data, key));
        }
        page += line.after;
    }
    return page;
}

} // namespace tarnwick
