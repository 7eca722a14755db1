/*
 * Creates the views of a card form inside a scroll view, stores them in the screen's members, and
 * later works out their frames from the top down. build has to run once before layout, since
 * layout reads the members that build fills. Layout carries a running y through the form: each
 * part is placed at y and then moves it on, and hidden boxes or a hidden voucher panel take no
 * room. The month and year lists stand outside that flow, hanging over whatever lies under their
 * fields, and are placed last from the fields' finished frames.
 */
#include "checkout/card/CardEntryScene.h"

#include "checkout/card/AppliedDiscountPanel.h"
#include "checkout/card/CardExpiryLists.h"
#include "checkout/card/CardView.h"
#include "checkout/host/Color.h"
#include "checkout/host/color.h"
#include "checkout/kit/CheckBox.h"
#include "checkout/kit/SecurityBadgeStrip.h"
#include "checkout/kit/TextField.h"
#include "checkout/modes/PaymentScreenChrome.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace tarnwick {

using platform::Rect;
using platform::View;

namespace {
    constexpr double margin = 15;
    constexpr double fieldHeight = 44;
    constexpr double errorHeight = 16;
    constexpr double boxRowHeight = 32;
    constexpr double listRows = 5;
    constexpr double columnGap = 8;
    // Shared by the error lines, which makeErrorLine builds.
    const platform::Color errorColour = Color::redColor;
    // The captions over the expiry row's three columns; the month and year lists go by the first two.
    constexpr std::array<const char*, 3> expiryCaptions { "Expiry month", "Expiry year", "CVV" };

    // The field type is a parameter because the year field is the kit's own TextField while the
    // others are the platform's.
    template <class Field> std::shared_ptr<Field> makeField(const std::string& placeholder, platform::KeyboardType keys)
    {
        auto field = std::make_shared<Field>();
        field->setPlaceholder(placeholder);
        field->setFont(platform::Font::systemFont(16));
        field->setBackgroundColor(platform::Color::white());
        field->setKeyboardType(keys);
        return field;
    }

    std::shared_ptr<platform::Label> makeLabel(const std::string& text, double size, platform::Color colour)
    {
        auto label = std::make_shared<platform::Label>();
        label->setText(text);
        label->setFont(platform::Font::systemFont(size));
        label->setTextColor(colour);
        return label;
    }

    // Starts hidden and empty; whoever reports an error sets the text and shows the line. The form
    // keeps room for it even while it is hidden, so fields do not jump when an error appears.
    std::shared_ptr<platform::Label> makeErrorLine()
    {
        auto line = makeLabel("", 12, errorColour);
        line->setHidden(true);
        line->setAccessibilityAnnounces(true);
        return line;
    }

    // A drop-down field: an arrow at its right end, and a transparent button over it, so that a tap
    // anywhere on the field opens its list.
    std::shared_ptr<platform::Button> makeListOpener(platform::TextField& field)
    {
        auto arrow = std::make_shared<platform::Label>(Rect(0, 0, 22, fieldHeight));
        arrow->setText("\u25BE");
        arrow->setTextColor(color::errorMsgDescription);
        arrow->setAccessibilityElementsHidden(true);
        field.setRightView(arrow);
        field.setRightViewMode(platform::TextFieldViewMode::always);
        // The button is returned unattached. The caller must add it after the field, so that it
        // lies on top, and give it the field's frame, as layoutExpiryRow does.
        return std::make_shared<platform::Button>();
    }

    // A view that is gone is passed over, so layout can name every part without checking it first.
    void place(const std::weak_ptr<View>& view, Rect frame)
    {
        if (const auto shown = view.lock())
            shown->setFrame(frame);
    }
    template <class T> void place(const std::weak_ptr<T>& view, Rect frame)
    {
        // The argument is exactly a weak pointer to View, for which the plain overload above wins
        // over this template, so the call does not come back here.
        place(std::weak_ptr<View>(view.lock()), frame);
    }

    // A view that is gone counts as not shown.
    bool isShown(const std::weak_ptr<View>& view)
    {
        const auto shown = view.lock();
        return shown && !shown->isHidden();
    }
} // namespace

// The order of the calls matters: buildLists needs the opener buttons that buildExpiryRow makes,
// and it runs last so that the lists are added after the parts they hang over.
void CardEntryScene::build(CardView& screen)
{
    auto& root = *screen.view();
    const auto scroll = std::make_shared<platform::ScrollView>();
    root.addSubview(scroll);
    screen.form_ = scroll;
    // The form's parts go into the scroll view's document view, so they scroll together and their
    // frames are measured from its corner.
    auto& form = scroll->documentView();

    const auto heading = makeLabel("", 17, color::errorMsgDescription);
    heading->setFont(platform::Font::boldSystemFont(17));
    form.addSubview(heading);
    screen.pageHeading = heading;
    const auto changePlan = std::make_shared<platform::Button>();
    changePlan->setTitle("Change plan");
    changePlan->titleLabel().setFont(platform::Font::systemFont(14, platform::FontWeight::semibold));
    form.addSubview(changePlan);
    screen.btnChangePlanButton = changePlan;

    buildCardFields(screen, form);
    buildExpiryRow(screen, form);
    buildBoxes(screen, form);

    const auto voucher = std::make_shared<AppliedDiscountPanel>();
    form.addSubview(voucher);
    screen.viewofVoucher = voucher;
    const auto strip = SecurityBadgeStrip::makeCollectionView({});
    // One object is both data source and delegate of the strip. It is made from the strip, so the
    // strip comes first, and the screen holds it in badges_.
    screen.badges_ = std::make_shared<SecurityBadgeStrip>(strip);
    strip->setDataSource(screen.badges_);
    strip->setDelegate(screen.badges_);
    form.addSubview(strip);
    screen.collectionBanner = strip;
    buildLists(screen, form);
}

// The number field and the brand image share one white box, so the image looks like part of the
// field. The locals end with the method; from then on the views live through the tree they were
// added to.
void CardEntryScene::buildCardFields(CardView& screen, View& form)
{
    const auto box = std::make_shared<View>();
    box->setBackgroundColor(platform::Color::white());
    const auto number = makeField<platform::TextField>("Card number", platform::KeyboardType::numberPad);
    const auto brand = std::make_shared<platform::ImageView>();
    brand->setContentMode(platform::ContentMode::scaleAspectFit);
    box->addSubview(number);
    box->addSubview(brand);
    form.addSubview(box);
    screen.viewOfCardNumber = box;
    screen.cardNumberTextField = number;
    screen.cardImageView = brand;

    const auto numberError = makeErrorLine();
    const auto name = makeField<platform::TextField>("Name on card", platform::KeyboardType::defaultType);
    const auto nameError = makeErrorLine();
    for (const auto& part : std::initializer_list<std::shared_ptr<View>> { numberError, name, nameError })
        form.addSubview(part);
    screen.cardNumberTextLabel = numberError;
    screen.nameOnCardField = name;
    screen.nameErrorLabel = nameError;
}

void CardEntryScene::buildExpiryRow(CardView& screen, View& form)
{
    const auto row = std::make_shared<View>();
    form.addSubview(row);
    screen.expiryRow_ = row;
    // The row's height is kept in a constraint so that other code can change it by its constant,
    // and layoutExpiryRow reads it from there. The handler then asks the root view for a new
    // layout, which moves everything below the row. It holds the root weakly, so the constraint
    // does not keep the view alive.
    screen.heightOfMonthCardView = std::make_shared<platform::LayoutConstraint>(CardView::expiryRowHeight, "heightOfMonthCardView");
    std::weak_ptr<View> root = screen.view();
    screen.heightOfMonthCardView->setChangeHandler([root](const platform::LayoutConstraint&) {
        if (const auto shown = root.lock())
            shown->setNeedsLayout();
    });
    for (const char* caption : expiryCaptions) {
        const auto label = makeLabel(caption, 13, platform::Color::grayColor());
        row->addSubview(label);
        // Captions are appended, so a second build on the same screen would leave more captions
        // than the row has columns.
        screen.expiryCaptions_.push_back(label);
    }
    const auto month = makeField<platform::TextField>("Month", platform::KeyboardType::defaultType);
    // The kit's TextField, unlike its neighbours; the layout code converts its pointer before
    // putting it in an array with the others.
    const auto year = makeField<TextField>("Year", platform::KeyboardType::numberPad);
    const auto cvv = makeField<platform::TextField>("CVV", platform::KeyboardType::numberPad);
    cvv->setSecureTextEntry(true);
    const auto monthError = makeErrorLine();
    const auto yearError = makeErrorLine();
    const auto cvvError = makeErrorLine();
    const auto monthOpener = makeListOpener(*month);
    const auto yearOpener = makeListOpener(*year);
    // The openers come last so that they lie above the month and year fields and receive the taps.
    for (const auto& part : std::initializer_list<std::shared_ptr<View>> {
             month, year, cvv, monthError, yearError, cvvError, monthOpener, yearOpener })
        row->addSubview(part);
    screen.expiryDateTextField = month;
    screen.txtYEar = year;
    screen.cardCVVTextField = cvv;
    screen.expiryDateErrorLabel = monthError;
    screen.lblYearError = yearError;
    screen.cvvErrorLabel = cvvError;
    screen.monthListButton = monthOpener;
    screen.yearListButton = yearOpener;
}

void CardEntryScene::buildBoxes(CardView& screen, View& form)
{
    const auto noCvv = std::make_shared<CheckBox>();
    const auto noCvvCaption = makeLabel("My card has no CVV and expiry date", 14, color::errorMsgDescription);
    const auto save = std::make_shared<CheckBox>();
    const auto saveCaption = makeLabel("Save this card for faster payments", 14, color::errorMsgDescription);
    for (const auto& part : std::initializer_list<std::shared_ptr<View>> { noCvv, noCvvCaption, save, saveCaption })
        form.addSubview(part);
    // A tap on a box's caption is a tap on the box, and the caption is the box's name.
    for (const auto& [box, caption] : { std::pair { noCvv, noCvvCaption }, std::pair { save, saveCaption } })
        box->attachLabel(caption);
    screen.cvvCheckBox = noCvv;
    screen.cvvCheckBoxLabel = noCvvCaption;
    screen.saveCardBox = save;
    screen.saveCardLabel = saveCaption;
}

// Makes both lists in the same way, hidden until they are opened. They are children of the form
// and not of the expiry row, so they can reach below the row and over the parts that follow.
void CardEntryScene::buildLists(CardView& screen, View& form)
{
    // `outlet` is the address of the screen's member, filled at the end of each round. The opener
    // is used without a check, which holds because buildExpiryRow has already added the buttons to
    // the row.
    for (const auto& [outlet, opener, caption] :
        { std::tuple { &screen.tblMonthList, screen.monthListButton.lock(), expiryCaptions[0] },
            std::tuple { &screen.tblYear, screen.yearListButton.lock(), expiryCaptions[1] } }) {
        const auto list = std::make_shared<platform::TableView>();
        list->setAccessibilityLabel(caption);
        // The button over the field opens the list as a combo box does, and goes by the field's caption.
        list->setPopupOpener(opener);
        opener->setAccessibilityLabel(caption);
        list->setBackgroundColor(platform::Color::white());
        list->layer().setBorderWidth(1);
        list->layer().setBorderColor(platform::Color::lightGray());
        list->setHidden(true);
        form.addSubview(list);
        *outlet = list;
    }
    // The widths stay 0 until layoutLists copies the widths of the fields into them.
    screen.widthOfTblMonthList = std::make_shared<platform::LayoutConstraint>(0, "widthOfTblMonthList");
    screen.widthOfTblYear = std::make_shared<platform::LayoutConstraint>(0, "widthOfTblYear");
}

// Does nothing when the form is gone or was never built. The width is fixed by the content area,
// so the form scrolls only up and down.
void CardEntryScene::layout(CardView& screen, Rect content)
{
    const auto scroll = screen.form_.lock();
    if (!scroll)
        return;
    scroll->setFrame(content);
    const double height = layoutForm(screen, content.width());
    scroll->setContentSize({ content.width(), height });
    // The document view is at least as high as the window area. With 480 of content in an area of
    // 600 it becomes 600 high, while the content size stays 480, so there is nothing to scroll.
    scroll->documentView().setFrame(Rect(0, 0, content.width(), std::max(height, content.height())));
}

// Up to the expiry row the steps are fixed: the card box starts at 42, its error line at 88, the
// name field at 108, its error line at 154 and the expiry row at 176.
double CardEntryScene::layoutForm(CardView& screen, double width)
{
    const double inner = width - 2 * margin;
    double y = 10;
    place(screen.pageHeading, Rect(margin, y, inner - 110, 24));
    place(screen.btnChangePlanButton, Rect(width - margin - 110, y, 110, 24));
    y += 32;
    place(screen.viewOfCardNumber, Rect(margin, y, inner, fieldHeight));
    // The field is inset by 1 and leaves the right end to the image. With an inner width of 330
    // the field runs from 1 to 255 and the image from 260 to 322.
    place(screen.cardNumberTextField, Rect(1, 1, inner - 76, fieldHeight - 2));
    place(screen.cardImageView, Rect(inner - 70, 7, 62, 30));
    y += fieldHeight;
    place(screen.cardNumberTextLabel, Rect(margin, y + 2, inner, errorHeight));
    y += errorHeight + 6;
    place(screen.nameOnCardField, Rect(margin, y, inner, fieldHeight));
    y += fieldHeight;
    place(screen.nameErrorLabel, Rect(margin, y + 2, inner, errorHeight));
    y += errorHeight + 8;
    y = layoutExpiryRow(screen, margin, y, inner);
    for (const auto& [box, caption] : { std::pair { screen.cvvCheckBox, screen.cvvCheckBoxLabel },
             std::pair { screen.saveCardBox, screen.saveCardLabel } }) {
        // Only the box is asked. Its caption is then not placed either, but it is not hidden here,
        // so whoever hides a box must hide its caption too.
        if (!isShown(std::weak_ptr<View>(box.lock())))
            continue;
        place(box, Rect(margin, y, 26, 26));
        place(caption, Rect(margin + 34, y, inner - 34, 26));
        y += boxRowHeight;
    }
    // The panel's height depends on the row it shows, so it is asked at each layout. The 12 added
    // is 4 above the panel and 8 below: an apply row of 96 moves y on by 108.
    if (const auto voucher = screen.viewofVoucher.lock(); voucher && !voucher->isHidden()) {
        voucher->setFrame(Rect(margin, y + 4, inner, voucher->preferredHeight()));
        y += voucher->preferredHeight() + 12;
    }
    // The strip ignores the margins and takes the full width.
    place(screen.collectionBanner, Rect(0, y, width, SecurityBadgeStrip::badgeSize().height));
    y += SecurityBadgeStrip::badgeSize().height + 8;
    // Must follow layoutExpiryRow, whose frames it reads. An open list can reach below the last
    // part, so the form's height is stretched to 8 past its lower edge; a hidden list counts as 0
    // and changes nothing.
    layoutLists(screen);
    for (const auto& list : { screen.tblMonthList.lock(), screen.tblYear.lock() })
        y = std::max(y, list && !list->isHidden() ? list->frame().maxY() + 8 : 0.0);
    return y;
}

// Answers the y for the next part. Three equal columns share the width less two gaps: a width of
// 316 gives columns of 100 at 0, 108 and 216.
double CardEntryScene::layoutExpiryRow(CardView& screen, double x, double y, double width)
{
    // Only the row's own frame takes this height; the parts inside keep their places whatever it
    // is.
    const double height = screen.heightOfMonthCardView->constant();
    place(screen.expiryRow_, Rect(x, y, width, height));
    const double column = (width - 2 * columnGap) / 3;
    const double fieldsTop = 22;
    const double errorsTop = fieldsTop + fieldHeight + 4;
    for (std::size_t i = 0; i < screen.expiryCaptions_.size(); ++i)
        place(screen.expiryCaptions_[i], Rect((column + columnGap) * static_cast<double>(i), 0, column, 18));
    const std::weak_ptr<platform::TextField> fields[] { screen.expiryDateTextField,
        std::weak_ptr<platform::TextField>(screen.txtYEar.lock()), screen.cardCVVTextField };
    // Index i is the column in both arrays: month, year, CVV. The error lines start at 70 and are
    // two lines high, since a column is too narrow for a long message.
    const std::weak_ptr<platform::Label> errors[] { screen.expiryDateErrorLabel, screen.lblYearError, screen.cvvErrorLabel };
    for (std::size_t i = 0; i < 3; ++i) {
        const double left = (column + columnGap) * static_cast<double>(i);
        place(fields[i], Rect(left, fieldsTop, column, fieldHeight));
        place(errors[i], Rect(left, errorsTop, column, errorHeight * 2));
    }
    // The same frames as the first two fields, so each opener covers its field exactly.
    place(screen.monthListButton, Rect(0, fieldsTop, column, fieldHeight));
    place(screen.yearListButton, Rect(column + columnGap, fieldsTop, column, fieldHeight));
    // A row of height 0 adds no gap either, so the next part moves up to where the row began.
    return y + height + (height > 0 ? 4 : 0);
}

// Puts each list right under its field, as wide as the field and five rows high; further rows are
// reached by scrolling the list. Hidden lists are placed as well, so they are ready when shown.
void CardEntryScene::layoutLists(CardView& screen)
{
    const auto row = screen.expiryRow_.lock();
    const std::pair<std::weak_ptr<platform::TableView>, std::weak_ptr<platform::TextField>> lists[] {
        { screen.tblMonthList, screen.expiryDateTextField },
        { screen.tblYear, std::weak_ptr<platform::TextField>(screen.txtYEar.lock()) },
    };
    const std::shared_ptr<platform::LayoutConstraint> widths[] { screen.widthOfTblMonthList, screen.widthOfTblYear };
    for (std::size_t i = 0; i < 2; ++i) {
        const auto field = lists[i].second.lock();
        if (!field || !row)
            continue;
        widths[i]->setConstant(field->frame().width());
        const Rect fieldFrame = field->frame();
        // The field's frame is relative to the row and the list's to the form, so the row's origin
        // is added. For a row at 176 and a field ending at 66 within it, the list starts at 242.
        place(lists[i].first, Rect(row->frame().minX() + fieldFrame.minX(), row->frame().minY() + fieldFrame.maxY(),
                                  widths[i]->constant(), CardExpiryLists::rowHeight * listRows));
    }
}

} // namespace tarnwick
