/*
 * Builds a panel of labels and link buttons that shows either the ways to a discount code or the
 * sums that follow from an accepted one, above a line with the amount to pay. The constructor
 * makes both rows and the total line; from then on the show methods only rewrite texts and swap
 * which row is hidden. The parts live in the view tree and nearly all members are weak pointers to
 * them, so those are locked at every use. The owner gives the panel a frame of preferredHeight(),
 * which layoutSubviews counts on when it seats the total line at the bottom edge.
 */
#include "checkout/card/AppliedDiscountPanel.h"

#include "checkout/host/Color.h"
#include "checkout/host/Constants.h"
#include "checkout/host/color.h"
#include "checkout/kit/ViewControllerUtilities.h"
#include "checkout/modes/PaymentScreenChrome.h"
#include "paywithtarnwick/Payment.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

namespace tarnwick {

using platform::Json;
using platform::Label;
using platform::Rect;

namespace {
    // The applied row has a head of 32 and three lines of 20, which makes 92, so appliedRowHeight
    // must stay at least that; a fourth line would need more.
    constexpr double margin = 12;
    constexpr double applyRowHeight = 64;
    constexpr double appliedRowHeight = 96;
    constexpr double lineHeight = 20;
    constexpr double totalLineHeight = 32;

    std::shared_ptr<Label> makeLabel(const std::string& text, double size, platform::Color colour)
    {
        auto label = std::make_shared<Label>();
        label->setText(text);
        label->setFont(platform::Font::systemFont(size));
        label->setTextColor(colour);
        return label;
    }

    std::shared_ptr<platform::Button> makeLink(const std::string& title)
    {
        auto button = std::make_shared<platform::Button>();
        button->setTitle(title);
        button->setTitleColor(Color::endColor);
        button->titleLabel().setFont(platform::Font::systemFont(14, platform::FontWeight::semibold));
        return button;
    }

    // A plain function, so showAccepted can hand it to its write helper by name as well as call
    // it.
    std::string amountText(double amount) { return PaymentScreenChrome::moneyText(amount); }

    platform::Font fontOrDefault(const std::string& name, double size)
    {
        // When no font goes by the name, the default one is used, and `size` is then not applied.
        return platform::Font::named(name, size).value_or(platform::Font());
    }
} // namespace

AppliedDiscountPanel::AppliedDiscountPanel()
{
    setBackgroundColor(platform::Color::white());
    layer().setCornerRadius(4);
    layer().setBorderWidth(1);
    layer().setBorderColor(color::grayLightShade);
    buildApplyRow();
    buildAppliedRow();
    buildTotalLine();
    // Comes after the build calls because it reaches the rows through their weak pointers: with
    // those still empty it would do nothing and both rows would be left on show.
    showApplyRow();
}

void AppliedDiscountPanel::buildApplyRow()
{
    const auto row = std::make_shared<platform::View>();
    const auto count = makeLabel("", 14, Color::startColor);
    const auto list = makeLink("View codes");
    const auto typed = makeLink(Constants::discountCodeMsg);
    for (const auto& part : std::initializer_list<std::shared_ptr<platform::View>> { count, list, typed })
        row->addSubview(part);
    addSubview(row);
    viewOfApplyVoucher = row;
    lblVoucherAvvailable = count;
    btnApplyVoucher = list;
    btnDiscount = typed;
}

void AppliedDiscountPanel::buildAppliedRow()
{
    const auto row = std::make_shared<platform::View>();
    const auto code = makeLabel("", 16, Color::redColor);
    const auto close = makeLink("Remove");
    row->addSubview(code);
    row->addSubview(close);
    lblAppliedVoucher = code;
    btnClosedCoupan = close;
    const auto grey = platform::Color::grayColor();
    // The fee caption has a member of its own because showAccepted hides it together with its
    // value; the other two captions are reached only through captions_.
    lblConvenienceFeeTitle = makeLabel("Convenience fee", 13, grey);
    // Pairs each caption with the address of the member for its value, so that the loop can make
    // the value label and store it there. This order is the order of the lines on the panel, and
    // the values array in layoutSubviews must keep to it.
    const std::pair<std::shared_ptr<Label>, std::weak_ptr<Label>*> lines[] = {
        { makeLabel("Discount", 13, grey), &lblCoupanAppliedPrice },
        { makeLabel("Amount after discount", 13, grey), &lblDiscountedAmount },
        { lblConvenienceFeeTitle, &lblDiscountedConFee },
    };
    for (const auto& [caption, value] : lines) {
        const auto shown = makeLabel("", 13, platform::Color::black());
        shown->setTextAlignment(platform::TextAlignment::right);
        row->addSubview(caption);
        row->addSubview(shown);
        captions_.push_back(caption);
        *value = shown;
    }
    addSubview(row);
    viewOfAppliedVoucher = row;
}

void AppliedDiscountPanel::buildTotalLine()
{
    const auto caption = makeLabel("Amount to pay", 14, color::errorMsgDescription);
    // Starts as showTotalPayment leaves it without an amount: the currency sign alone.
    const auto total = makeLabel(Constants::Inr, 16, color::errorMsgDescription);
    total->setFont(platform::Font::boldSystemFont(16));
    total->setTextAlignment(platform::TextAlignment::right);
    addSubview(caption);
    addSubview(total);
    totalCaption_ = caption;
    lblTotalPayment = total;
}

// With the applied row on show this is 96 + 32 = 128, otherwise 64 + 32 = 96. The answer changes
// as soon as the rows are swapped, so the panel's frame has to be set anew after showApplyRow or
// showAccepted.
double AppliedDiscountPanel::preferredHeight() const
{
    const auto applied = viewOfAppliedVoucher.lock();
    return (applied && !applied->isHidden() ? appliedRowHeight : applyRowHeight) + totalLineHeight;
}

// Filters and does not reorder. No payment gives an empty list, and an entry whose "payment_mode"
// is absent or not text is left out.
std::vector<Json> AppliedDiscountPanel::sortCoupanCode(const Payment* payment, const std::string& paymentMode)
{
    std::vector<Json> offered;
    if (!payment)
        return offered;
    for (const Json& entry : payment->discountCodeList) {
        const auto modes = entry["payment_mode"].optionalString();
        // A substring test: the mode "CC" is found in "DC,CC" and also inside a longer word such
        // as "XCC". An empty `paymentMode` matches every entry that has the text.
        if (modes && modes->find(paymentMode) != std::string::npos)
            offered.push_back(entry);
    }
    return offered;
}

void AppliedDiscountPanel::showCodeCount(std::size_t count)
{
    if (const auto label = lblVoucherAvvailable.lock())
        label->setText(std::to_string(count) + " discount code available");
}

// Swaps the rows and nothing else. The total line keeps the last amount written, for instance the
// final amount of a code since removed, until showTotalPayment is called.
void AppliedDiscountPanel::showApplyRow()
{
    if (const auto applied = viewOfAppliedVoucher.lock())
        applied->setHidden(true);
    if (const auto apply = viewOfApplyVoucher.lock())
        apply->setHidden(false);
}

// Swaps the rows first, then fills the lines from the entry. The total line is rewritten too when
// the entry has a "final_amount", replacing what showTotalPayment put there.
std::optional<std::string> AppliedDiscountPanel::showAccepted(const Json& entry, bool feeOnCustomer)
{
    if (const auto apply = viewOfApplyVoucher.lock())
        apply->setHidden(true);
    if (const auto applied = viewOfAppliedVoucher.lock())
        applied->setHidden(false);
    std::optional<std::string> code;
    // An entry without the member leaves the heading alone and gives no value; a member that is
    // there but is not text gives an empty string. With the code "SAVE10" and the offer type
    // "Flat" the heading reads "SAVE10 applied (Flat)", its two parts in their own colour and
    // font.
    if (entry["discount_code"].exists()) {
        code = entry["discount_code"].optionalString().value_or("");
        const std::string first = *code + " applied";
        const std::string second = "(" + entry["offer_type"].optionalString().value_or("") + ")";
        if (const auto label = lblAppliedVoucher.lock())
            label->setAttributedText(ViewControllerUtilities::setAttributedStringWithColor(first, second,
                first + " " + second, Color::redColor, platform::Color::grayColor(),
                fontOrDefault("HelveticaNeue-Medium", 18), fontOrDefault("HelveticaNeue", 14)));
    }
    // Writes one line if its label is still alive and the entry has the member; a member that is
    // not a number counts as 0. `text` turns the number into the wording, which lets a line add
    // its sign or round first.
    const auto write = [&entry](const char* key, const std::weak_ptr<Label>& line, auto text) {
        const Json value = entry[key];
        if (const auto label = line.lock(); label && value.exists())
            label->setText(text(value.optionalNumber().value_or(0)));
    };
    write("discount_amount", lblCoupanAppliedPrice, [](double amount) { return "-" + amountText(amount); });
    write("final_amount", lblTotalPayment, amountText);
    // Hides the caption and the value together. The fee is the last of the three lines, so hiding
    // it leaves no gap between the others, and the row keeps its height.
    lblConvenienceFeeTitle->setHidden(!feeOnCustomer);
    if (const auto fee = lblDiscountedConFee.lock())
        fee->setHidden(!feeOnCustomer);
    write("tarnwick_charge", lblDiscountedConFee,
        [](double fee) { return "+" + amountText(ViewControllerUtilities::roundOff(fee)); });
    write("discounted_amount", lblDiscountedAmount, amountText);
    return code;
}

void AppliedDiscountPanel::showTotalPayment(std::optional<double> amount)
{
    if (const auto total = lblTotalPayment.lock())
        total->setText(amount ? amountText(*amount) : Constants::Inr);
}

// Places both rows at the top whichever is hidden, so a swap needs no new frames within them. Only
// the total line depends on the panel's height.
void AppliedDiscountPanel::layoutSubviews()
{
    const double width = bounds().width();
    const double inner = width - 2 * margin;
    if (const auto apply = viewOfApplyVoucher.lock()) {
        apply->setFrame(Rect(0, 0, width, applyRowHeight));
        if (const auto count = lblVoucherAvvailable.lock())
            count->setFrame(Rect(margin, 6, inner - 100, 24));
        if (const auto list = btnApplyVoucher.lock())
            list->setFrame(Rect(width - margin - 100, 6, 100, 24));
        if (const auto typed = btnDiscount.lock())
            typed->setFrame(Rect(margin, 34, inner, 24));
    }
    if (const auto applied = viewOfAppliedVoucher.lock()) {
        applied->setFrame(Rect(0, 0, width, appliedRowHeight));
        if (const auto code = lblAppliedVoucher.lock())
            code->setFrame(Rect(margin, 4, inner - 70, 26));
        if (const auto close = btnClosedCoupan.lock())
            close->setFrame(Rect(width - margin - 64, 4, 64, 26));
        // Index i here belongs to captions_[i], so the two must have the same length and order.
        // The lines start at 32, 52 and 72.
        const std::weak_ptr<Label> values[] = { lblCoupanAppliedPrice, lblDiscountedAmount, lblDiscountedConFee };
        for (std::size_t i = 0; i < captions_.size(); ++i) {
            const double y = 32 + lineHeight * static_cast<double>(i);
            if (const auto caption = captions_[i].lock())
                caption->setFrame(Rect(margin, y, inner / 2, lineHeight));
            if (const auto value = values[i].lock())
                value->setFrame(Rect(width / 2, y, inner / 2, lineHeight));
        }
    }
    // Measured from the bottom edge: at a height of 96 the line starts at 64, right below the
    // apply row, and at 128 it starts at 96, below the applied row.
    const double totalY = bounds().height() - totalLineHeight;
    if (const auto caption = totalCaption_.lock())
        caption->setFrame(Rect(margin, totalY, inner / 2, totalLineHeight));
    if (const auto total = lblTotalPayment.lock())
        total->setFrame(Rect(width / 2, totalY, inner / 2, totalLineHeight));
}

} // namespace tarnwick
