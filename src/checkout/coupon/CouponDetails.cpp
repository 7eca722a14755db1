/*
 * Builds one white card, fills it from a coupon entry and stacks its parts from top to bottom.
 * Loading creates the views and keeps weak outlets to the parts, the next step writes the texts
 * and asks for the logo, and each layout pass measures the texts again. The opener has to set the
 * entry and the payment record before the view loads, since they are read once.
 */
#include "checkout/coupon/CouponDetails.h"

#include "checkout/coupon/CouponEntry.h"
#include "checkout/host/color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/viewOfShadow.h"
#include "checkout/modes/BankLogo.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace tarnwick {

using platform::Rect;

namespace {

    constexpr double margin = 16;
    constexpr double logoSize = 96;

    std::shared_ptr<platform::Label> label(const platform::Font& font, platform::Color colour)
    {
        auto made = std::make_shared<platform::Label>();
        made->setFont(font);
        made->setTextColor(colour);
        made->setTextAlignment(platform::TextAlignment::center);
        // Zero lifts the limit on lines, so long terms wrap and the measured height covers all of
        // them.
        made->setNumberOfLines(0);
        return made;
    }

    template <class T> void place(const std::weak_ptr<T>& outlet, Rect frame)
    {
        if (const auto view = outlet.lock())
            view->setFrame(frame);
    }

} // namespace

void CouponDetails::loadView()
{
    CheckoutViewController::loadView();
    auto card = std::make_shared<viewOfShadow>();
    card->setBackgroundColor(platform::Color::white());
    card->cornerRadius = 8;
    auto logo = std::make_shared<platform::ImageView>();
    logo->setContentMode(platform::ContentMode::scaleAspectFit);
    auto brand = label(platform::Font::boldSystemFont(20), platform::Color::black());
    auto title = label(platform::Font::systemFont(17), color::textColor);
    auto terms = label(platform::Font::systemFont(14), color::worthLabelColor);
    // The card's list of subviews is what keeps these parts alive, because the outlets set below
    // are only weak.
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::View>> { logo, brand, title, terms })
        card->addSubview(part);
    view()->addSubview(card);
    card_ = card;
    couponLogo = logo;
    couponProvider = brand;
    couponTitle = title;
    couponTNC = terms;
}

void CouponDetails::viewDidLoad()
{
    CheckoutViewController::viewDidLoad();
    setEdgesForExtendedLayout(platform::RectEdge::none);
    view()->setBackgroundColor(color::mainViewBackground);
    // Without an entry the page works on a missing value, from which each text reads as nothing,
    // so it opens with blank labels.
    const platform::Json entry = couponData.value_or(platform::Json::missing());
    const auto brand = CouponEntry::text(entry, "brand");
    if (const auto provider = couponProvider.lock())
        provider->setText(brand ? std::optional(platform::Text::capitalized(*brand)) : std::nullopt);
    if (const auto title = couponTitle.lock())
        title->setText(CouponEntry::text(entry, "title"));
    if (const auto terms = couponTNC.lock())
        terms->setText(CouponEntry::text(entry, "tnc"));
    setTitle(stringConstants::navigationTitle());
    logos_ = std::make_shared<LogoLoader>(std::make_shared<LogoLoader::ImageCache>(), platform::Image::named("NetBIcon"));
    if (const auto logo = couponLogo.lock())
        logos_->show(logo, CouponEntry::logoAddress(entry, BankLogo::baseAddress(payment.get())));
    setNavigationGradient();
}

void CouponDetails::viewDidLayoutSubviews()
{
    if (!card_)
        return;
    // The margin is taken off twice, outside the card and again inside it: a view 320 wide gives a
    // card of 288 and texts of 256. Both steps stop at zero, so a very narrow view yields no
    // negative sizes.
    const double width = std::max(0.0, view()->bounds().width() - 2 * margin);
    const double inner = std::max(0.0, width - 2 * margin);
    double y = margin;
    place(couponLogo, Rect((width - logoSize) / 2, y, logoSize, logoSize));
    y += logoSize + 12;
    for (const auto& outlet : { couponProvider, couponTitle, couponTNC }) {
        const auto text = outlet.lock();
        if (!text)
            continue;
        // The width is fixed and the height left practically open, so the label reports what its
        // wrapped text needs.
        const double height = text->sizeThatFits({ inner, 10000 }).height;
        text->setFrame(Rect(margin, y, inner, height));
        y += height + 10;
    }
    // The loop leaves a gap of 10 after the last text, which is swapped here for the full margin.
    // Texts 24, 20 and 40 high start at 124 and leave y at 238, so the card is 244 high and ends
    // 16 below the last text.
    card_->setFrame(Rect(margin, margin, width, y + margin - 10));
}

void CouponDetails::btnBackNav(const void*) { backButtonAction(); }

void CouponDetails::btnNavBack(const void*) { backButtonAction(); }

} // namespace tarnwick
