#pragma once

#include "../modes/ModesTestSupport.h"
#include "GatewayKeyPair.h"
#include "checkout/card/CardScenes.h"
#include "checkout/card/CardView.h"
#include "checkout/discount/DiscountListViewController.h"
#include "checkout/discount/DiscountScenes.h"
#include "checkout/discount/DiscountViewController.h"
#include "checkout/kit/KitScenes.h"
#include "checkout/kit/CheckBox.h"
#include "checkout/kit/TextField.h"
#include "platform/testing/ControlDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace tarnwick::testing {

// The three roads to card entry, as their openers fill it in.
enum class CardRoad { debit, credit, emi };

// Card entry on a checkout's stack: virtual time, the network faked, the checkout's scenes registered,
// and a gateway key pair whose public key the session reply carries, so that tests can read the encrypted
// card values back.
class CardHarness {
public:
    static inline const std::string planText = R"({"description":"3 months EMI","emi_tenure":"3","bank_code":"HBCC"})";

    CardHarness()
    {
        KitScenes::registerScenes();
        CardScenes::registerScenes();
        DiscountScenes::registerScenes();
    }
    CardHarness(const CardHarness&) = delete;
    CardHarness& operator=(const CardHarness&) = delete;

    static const sandbox::GatewayKeyPair& keys()
    {
        static const sandbox::GatewayKeyPair pair(2048);
        return pair;
    }
    // A session reply with the key pair's public key; `data` holds members of its "data" object.
    static std::string reply(const std::string& data = "")
    {
        return R"({"public_key":")" + keys().publicKeyBase64() + R"(","data":{)" + data + "}}";
    }
    static std::string decrypt(const std::string& value) { return keys().decryptBase64(value).value_or("<none>"); }

    // A card entry screen filled in as `road`'s opener does, pushed onto the checkout.
    std::shared_ptr<CardView> open(CardRoad road, const std::string& data = "", std::optional<double> amount = 100,
        const std::shared_ptr<PaymentCallBack>& callback = nullptr)
    {
        const auto storyboard = Constants::getStoryboardInstance();
        auto card = std::dynamic_pointer_cast<CardView>(storyboard->instantiateViewController("CardView"));
        card->payment = ModesHarness::payment(reply(data));
        card->publicKey = keys().publicKeyBase64();
        card->accessKey = card->payment->access_token;
        card->selectedCoupon = std::vector<std::int64_t> { 3, 7 };
        const platform::Json session = (*card->payment->payment_data)["data"];
        card->isSaveCard = session["enable_save_card"].boolean();
        card->isDiscount = road != CardRoad::emi && session["enable_discount_code"].boolean();
        card->isDebit = road == CardRoad::debit;
        card->isCredit = road != CardRoad::debit;
        card->isEmi = road == CardRoad::emi;
        card->emiBankObjString = road == CardRoad::emi ? planText : "";
        card->payableAmount = amount;
        card->paymentCallback = callback;
        card->paymentMode = road == CardRoad::debit ? "debitcard" : road == CardRoad::credit ? "creditcard" : "emi";
        base.push(card);
        platform::testing::ScreenDriver::layout(*card);
        return card;
    }

    static platform::TextField& field(const std::weak_ptr<platform::TextField>& outlet) { return *outlet.lock(); }
    // A shown error line's text; nothing while it is hidden.
    static std::optional<std::string> errorLine(const std::weak_ptr<platform::Label>& line)
    {
        const auto label = line.lock();
        return label && !label->isHidden() ? label->text() : std::nullopt;
    }
    // Types the card as a customer does: number, name, the month and year chosen from their lists, CVV.
    static void fillIn(CardView& card, const std::string& number, const std::string& name, int monthRow, int yearRow,
        const std::string& cvv)
    {
        using platform::testing::ControlDriver;
        ControlDriver::type(field(card.cardNumberTextField), number);
        ControlDriver::type(field(card.nameOnCardField), name);
        if (monthRow >= 0) {
            ControlDriver::tap(*card.monthListButton.lock());
            ControlDriver::selectRow(*card.tblMonthList.lock(), platform::IndexPath::forRow(monthRow));
        }
        if (yearRow >= 0) {
            ControlDriver::tap(*card.yearListButton.lock());
            ControlDriver::selectRow(*card.tblYear.lock(), platform::IndexPath::forRow(yearRow));
        }
        ControlDriver::type(field(card.cardCVVTextField), cvv);
    }

    ModesHarness base;
};

} // namespace tarnwick::testing
