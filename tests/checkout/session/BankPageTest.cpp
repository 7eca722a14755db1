/*
 * Checks the two steps that lead to the bank page: bankPageParams reduces the given values to a
 * fixed set of entries with defaults, and form writes them into an HTML page that submits itself.
 * The defaults belong to the first step alone, so form called with raw data leaves missing values
 * empty. The page is compared character by character, so a change to its spacing or quotes shows
 * up here.
 */
#include "checkout/session/BankPage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnwick {
namespace {

    using Params = BankPage::Params;

    TEST(BankPageParams, TakesTheNineteenEntriesWithTheirDefaults)
    {
        // The entries show the different treatments. access_key and bankname are taken over, and
        // the unknown key is dropped. userAgent, device and isMobile are given but replaced by
        // fixed values: "android" becomes "ios" and "0" becomes "1".
        const Params given {
            { "access_key", "AK-1" },
            { "paymentoption", "netbankingview" },
            { "bankname", "HDFC" },
            { "checkboxdebit", "" },
            { "userAgent", "Mozilla" },
            { "device", "android" },
            { "isMobile", "0" },
            { "unexpected", "dropped" },
        };
        // checkboxdebit was given as an empty text and stays empty, because its default is for a
        // missing entry only. The other entries that were not given are present with an empty
        // value, so the map has its nineteen keys whatever was passed in.
        const Params expected {
            { "access_key", "AK-1" },
            { "saved_card_id", "" },
            { "paymentoption", "netbankingview" },
            { "checkboxdebit", "" },
            { "bankname", "HDFC" },
            { "card_num", "" },
            { "name_on_card", "" },
            { "cardType", "" },
            { "exp_date", "" },
            { "selected_coupon", "" },
            { "otherbankname", "" },
            { "cvv", "" },
            { "saved_card_cvv", "" },
            { "userAgent", "userAgent" },
            { "device", "ios" },
            { "checkboxcarddetail", "" },
            { "emi_dict", "" },
            { "discount_code", "" },
            { "isMobile", "1" },
        };
        EXPECT_EQ(BankPage::bankPageParams(given), expected);
    }

    TEST(BankPageParams, AbsentCheckboxDebitIsOff)
    {
        // Here the key is missing altogether, which is the one case that yields "off".
        EXPECT_EQ(BankPage::bankPageParams({}).at("checkboxdebit"), "off");
    }

    TEST(BankPageForm, IsTheFixedThirtyThreeLinePage)
    {
        // The values contain the characters that could end an attribute or start a tag: both kinds
        // of quotes, an ampersand and angle brackets. The plus, slash and equals signs of card_num
        // must come through unchanged.
        Params data = BankPage::bankPageParams({
            { "access_key", "AK-1" },
            { "paymentoption", "creditcardview" },
            { "card_num", "ENC+num/==" },
            { "name_on_card", "O'Neil \"Jr\" & <Co>" },
            { "emi_dict", "{\"bank\":\"X\"}" },
            { "selected_coupon", "[1,2]" },
        });
        // The form has twenty inputs for nineteen entries: mode_selected is extra and repeats the
        // value of paymentoption. The uneven spacing, such as two blanks after input or a blank
        // before an equals sign, is part of the expected text. Some values stand in single quotes
        // and others in double quotes, so both kinds are escaped in each value; the ampersand in
        // the action address is escaped too, and the browser turns it back before posting.
        const std::string expected = "<html>\n"
                                     "<head lang=\"en\">\n"
                                     "<meta charset=\"UTF-8\">\n"
                                     "<title></title>\n"
                                     "</head>\n"
                                     "<body>\n"
                                     "<form action=\"https://gw.test/webservice/submitInitiatePayment?a=1&amp;b=2\" "
                                     "method=\"post\" id = 'autosubmit-form'>\n"
                                     "<input  type='hidden' name='access_key' value=\"AK-1\">\n"
                                     "<input  type='hidden' name='saved_card_id' value=\"\">\n"
                                     "<input  type='hidden' name='paymentoption' value=\"creditcardview\">\n"
                                     "<input  type='hidden' name='checkboxdebit' value=\"off\">\n"
                                     "<input  type='hidden' name='bankname' value=\"\">\n"
                                     "<input  type='hidden' name='card_num' value=\"ENC+num/==\">\n"
                                     "<input  type='hidden' name='name_on_card' "
                                     "value=\"O&#39;Neil &quot;Jr&quot; &amp; &lt;Co&gt;\">\n"
                                     "<input  type='hidden' name='cardType' value=\"\">\n"
                                     "<input  type='hidden' name ='exp_date' value=\"\">\n"
                                     "<input  type='hidden' name='selected_coupon' value='[1,2]'>\n"
                                     "<input  type='hidden' name='otherbankname' value=\"\">\n"
                                     "<input  type='hidden' name ='cvv' value=\"\">\n"
                                     "<input  type='hidden' name ='saved_card_cvv' value=\"\">\n"
                                     "<input  type='hidden' name='userAgent' value=\"userAgent\">\n"
                                     "<input  type='hidden' name='device' value=\"ios\">\n"
                                     "<input  type='hidden' name='checkboxcarddetail' value=\"\">\n"
                                     "<input  type='hidden' name='emi_dict' value='{&quot;bank&quot;:&quot;X&quot;}'>\n"
                                     "<input  type='hidden' name='discount_code' value=''>\n"
                                     "<input  type='hidden' name='mode_selected' value='creditcardview'>\n"
                                     "<input  type='hidden' name ='isMobile' value='1'>\n"
                                     "</form>\n"
                                     "<script>\n"
                                     "document.getElementById(\"autosubmit-form\").submit();\n"
                                     "</script>\n"
                                     "</body>\n"
                                     "</html>";
        const std::string page
            = BankPage::form(data, "https://gw.test/webservice/submitInitiatePayment?a=1&b=2");
        EXPECT_EQ(page, expected);
        // The last line has no line break after it, so 33 lines contain 32 breaks.
        EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 32);
    }

    TEST(BankPageForm, WithoutDataPostsEmptyValuesAndTheLiteralIsMobile)
    {
        // The data goes to form without bankPageParams, so no defaults are filled in.
        const std::string page = BankPage::form({ { "isMobile", "0" } }, "https://gw.test/s");
        EXPECT_NE(page.find("name='userAgent' value=\"\">"), std::string::npos);
        EXPECT_NE(page.find("name='device' value=\"\">"), std::string::npos);
        // The value is written into the page as a constant: it stays 1 although the data says 0.
        EXPECT_NE(page.find("name ='isMobile' value='1'>"), std::string::npos);
    }

} // namespace
} // namespace tarnwick
