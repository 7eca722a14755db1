/*
 * Draws a sample of the platform's controls as one offscreen screen, saves it as a PNG and checks
 * the file read back. The tree hangs from `root`: a header panel, a card with text fields and a
 * tick box, a search bar, a table, a tile strip, activity indicators, a text view and a bottom
 * bar. Rows and Tiles feed the table and the strip, whose cells are registered and sources set
 * before reloadData. The checks are coarse: picture size, number of colours, and one pixel of the
 * header's gradient.
 */
#include "platform/testing/ControlDriver.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/VisualEffectView.h"

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

#ifndef TARNWICK_GALLERY_PNG
// Used when the build doesn't define a path: the picture then goes to the working directory.
#define TARNWICK_GALLERY_PNG "gallery.png"
#endif

using namespace tarnwick::platform;

namespace {

constexpr Color navy = Color::rgba(26 / 255.0, 60 / 255.0, 150 / 255.0);
constexpr Color sky = Color::rgba(53 / 255.0, 135 / 255.0, 217 / 255.0);

std::shared_ptr<GradientLayer> horizontalGradient(Rect frame)
{
    auto gradient = std::make_shared<GradientLayer>();
    gradient->setFrame(frame);
    gradient->setColors({ navy, sky });
    // Points are fractions of the frame, so (0, 0) to (1, 0) runs from navy at the left edge to
    // sky at the right whatever the width.
    gradient->setStartPoint({ 0, 0 });
    gradient->setEndPoint({ 1, 0 });
    return gradient;
}

std::shared_ptr<Label> label(Rect frame, const std::string& text, Font font = Font::systemFont(14), Color color = Color::black())
{
    auto made = std::make_shared<Label>(frame);
    made->setText(text);
    made->setFont(font);
    made->setTextColor(color);
    return made;
}

class Rows : public TableViewDataSource {
public:
    int numberOfRowsInSection(TableView&, int) override { return 6; }
    std::shared_ptr<TableViewCell> cellForRowAt(TableView& table, const IndexPath& path) override
    {
        auto cell = table.dequeueReusableCell("row", path);
        // Rows count from 0, labels from 1: row 1, selected further down, reads "Bank 2".
        cell->textLabel().setText("Bank " + std::to_string(path.row + 1));
        return cell;
    }
};

class Tiles : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    int numberOfItemsInSection(CollectionView&, int) override { return 4; }
    std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView& collection, const IndexPath& path) override
    {
        auto cell = collection.dequeueReusableCell("tile", path);
        cell->contentView().setBackgroundColor(path.item() % 2 ? sky.withAlphaComponent(0.3) : navy.withAlphaComponent(0.3));
        auto image = std::make_shared<ImageView>(Image::named(path.item() % 2 ? "checkbox_check" : "ic_unknown_card"));
        image->setFrame(Rect(0, 0, 40, 30));
        image->setContentMode(ContentMode::scaleAspectFit);
        // The middle of a tile 86.25 wide and 60 high, the size sizeForItemAt gives; change the
        // two together.
        image->setCenter({ 86.25 / 2, 30 });
        cell->contentView().addSubview(image);
        return cell;
    }
    // 4.0 keeps the division from being done in integers, which would give 86 instead of 86.25.
    std::optional<Size> sizeForItemAt(CollectionView&, const IndexPath&) override { return Size { (375 - 30) / 4.0, 60 }; }
};

// Every control in one tree, drawn offscreen: a person looks at the PNG, the test checks it is not blank.
TEST(Gallery, EveryControlRendersIntoAPicture)
{
    auto root = std::make_shared<View>(Rect(0, 0, 375, 812));
    root->setBackgroundColor(Color::gray(240 / 255.0));

    auto panel = std::make_shared<View>(Rect(0, 0, 375, 95));
    panel->setBackgroundColor(sky);
    root->addSubview(panel);
    auto total = label(Rect(16, 30, 250, 30), "\u20B9500.0", Font::named("HelveticaNeue-Medium", 22).value(), Color::white());
    auto fee = label(Rect(16, 60, 250, 20), "\u20B911.8(Convenience fee)", Font::systemFont(13), Color::white());
    auto timer = label(Rect(318, 6, 50, 30), "09:59", Font::boldSystemFont(14), Color::white());
    panel->addSubview(total);
    panel->addSubview(fee);
    panel->addSubview(timer);
    // The gradient goes in after the labels and would cover them, so each label is brought to the
    // front again.
    panel->layer().addSublayer(horizontalGradient(Rect(0, 0, 375, 95)));
    panel->bringSubviewToFront(total.get());
    panel->bringSubviewToFront(fee.get());
    panel->bringSubviewToFront(timer.get());

    auto card = std::make_shared<View>(Rect(12, 110, 351, 250));
    card->setBackgroundColor(Color::white());
    card->layer().setCornerRadius(6);
    card->layer().setShadowColor(Color::lightGray());
    card->layer().setShadowOffset({ 0, 1 });
    card->layer().setShadowOpacity(1.5);
    // The path is in the card's own coordinates and repeats its size and corner radius of 6, so
    // the shadow follows the card's outline; change them together.
    card->layer().setShadowPath(BezierPath::roundedRect(Rect(0, 0, 351, 250), 6));
    root->addSubview(card);

    auto number = std::make_shared<TextField>(Rect(12, 12, 327, 40));
    number->setPlaceholder("Card number");
    number->setText("4111 1111 1111 1111");
    number->layer().setBorderWidth(1);
    number->layer().setBorderColor(Color::lightGray());
    // An empty view 6 wide serves as padding between the field's left edge and its text.
    number->setLeftView(std::make_shared<View>(Rect(0, 0, 6, 40)));
    number->setLeftViewMode(TextFieldViewMode::always);
    number->setRightView(std::make_shared<ImageView>(Image::named("ic_unknown_card")));
    number->setRightViewMode(TextFieldViewMode::always);
    card->addSubview(number);
    auto name = std::make_shared<TextField>(Rect(12, 62, 327, 40));
    name->setBorderStyle(TextBorderStyle::roundedRect);
    name->setPlaceholder("Name on card");
    card->addSubview(name);
    auto cvv = std::make_shared<TextField>(Rect(12, 112, 120, 40));
    cvv->setBorderStyle(TextBorderStyle::roundedRect);
    cvv->setSecureTextEntry(true);
    cvv->setText("123");
    card->addSubview(cvv);

    auto box = std::make_shared<Button>(Rect(150, 112, 189, 40));
    box->setImage(Image::named("checkbox_uncheck"));
    box->setImage(Image::named("checkbox_check"), ControlState::selected);
    box->setTitle("Save this card");
    box->setTitleColor(Color::darkGray());
    box->titleLabel().setFont(Font::systemFont(14));
    // Selected, so the picture shows checkbox_check; the unchecked image belongs to the normal
    // state.
    box->setSelected(true);
    card->addSubview(box);

    AttributedString applied("SAVE10 applied (Flat)");
    // Ranges are a start and a length: 0 and 14 cover "SAVE10 applied", 15 and 6 cover "(Flat)",
    // and the space at 14 is left unstyled.
    applied.addForegroundColor(Color::rgba(183 / 255.0, 28 / 255.0, 28 / 255.0), TextRange { 0, 14 });
    applied.addFont(Font::named("HelveticaNeue-Medium", 18).value(), TextRange { 0, 14 });
    applied.addForegroundColor(Color::grayColor(), TextRange { 15, 6 });
    applied.addFont(Font::named("HelveticaNeue", 14).value(), TextRange { 15, 6 });
    auto voucher = std::make_shared<Label>(Rect(12, 160, 327, 30));
    voucher->setAttributedText(applied);
    card->addSubview(voucher);
    auto wrapped = label(Rect(12, 190, 327, 50), "A longer line of text that wraps onto a second line inside its label, centred.",
        Font::systemFont(13), Color::darkGray());
    // 0 lifts the line limit, which the wrapping depends on.
    wrapped->setNumberOfLines(0);
    wrapped->setTextAlignment(TextAlignment::center);
    card->addSubview(wrapped);

    auto search = std::make_shared<SearchBar>(Rect(0, 370, 375, 50));
    search->setText("HDF");
    root->addSubview(search);

    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<TableView>(Rect(0, 420, 375, 170));
    // The name must match the one Rows passes to dequeueReusableCell.
    table->registerCell("row", [] { return std::make_shared<TableViewCell>(); });
    table->setDataSource(rows);
    root->addSubview(table);
    table->reloadData();
    // Selected after the reload, when the table has its rows, so that the picture includes a
    // selected row.
    table->selectRow(IndexPath::forRow(1));

    auto tiles = std::make_shared<Tiles>();
    auto strip = std::make_shared<CollectionView>(Rect(0, 600, 375, 60));
    // Four tiles of 86.25 and three gaps of 10 make 375, the strip's full width, so they stay on
    // one line.
    strip->setMinimumInteritemSpacing(10);
    strip->registerCell("tile", [] { return std::make_shared<CollectionViewCell>(); });
    strip->setDataSource(tiles);
    strip->setDelegate(tiles);
    root->addSubview(strip);
    strip->reloadData();

    auto bar = std::make_shared<View>(Rect(0, 752, 375, 60));
    bar->setBackgroundColor(sky);
    auto cancel = std::make_shared<Button>(Rect(0, 0, 187, 60));
    cancel->setTitle("CANCEL");
    // Starts at 188, one unit past Cancel's right edge at 187, which leaves a thin line of the bar
    // showing between them.
    auto pay = std::make_shared<Button>(Rect(188, 0, 187, 60));
    pay->setTitle("PAY");
    pay->setEnabled(false);
    bar->addSubview(cancel);
    bar->addSubview(pay);
    bar->layer().addSublayer(horizontalGradient(Rect(0, 0, 375, 60)));
    bar->bringSubviewToFront(cancel.get());
    bar->bringSubviewToFront(pay.get());
    root->addSubview(bar);

    auto dark = std::make_shared<View>(Rect(12, 670, 110, 70));
    dark->setBackgroundColor(Color::darkGray());
    auto white = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::whiteLarge);
    white->setCenter({ 30, 35 });
    white->startAnimating();
    dark->addSubview(white);
    auto gray = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::gray);
    gray->setFrame(Rect(65, 15, 40, 40));
    gray->startAnimating();
    dark->addSubview(gray);
    root->addSubview(dark);

    auto spinner = std::make_shared<VisualEffectView>(VisualEffect::blur(BlurEffectStyle::light), Rect(135, 670, 228, 50));
    spinner->layer().setCornerRadius(8);
    // Clips the content to the rounded corners; the grey view added below fills the whole 228 x 50
    // and would otherwise show square ones.
    spinner->layer().setMasksToBounds(true);
    auto grey = std::make_shared<View>(Rect(0, 0, 228, 50));
    grey->setBackgroundColor(Color::lightGray());
    spinner->contentView().addSubview(grey);
    auto spinning = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::whiteLarge);
    spinning->setFrame(Rect(5, 5, 40, 40));
    spinning->startAnimating();
    spinner->contentView().addSubview(spinning);
    spinner->contentView().addSubview(label(Rect(41, 0, 178, 50), "Please wait...", Font::boldSystemFont(14), Color::white()));
    root->addSubview(spinner);

    auto notes = std::make_shared<TextView>(Rect(135, 722, 228, 28));
    notes->setText("A text view");
    notes->setTextColor(Color::rgba(189 / 255.0, 189 / 255.0, 189 / 255.0));
    root->addSubview(notes);

    auto tinted = std::make_shared<ImageView>(Rect(290, 10, 22, 22));
    // As a template the image gives only its shape, and the tint colour set below fills it.
    tinted->setImage(Image::named("checkbox_check")->withRenderingMode(ImageRenderingMode::alwaysTemplate));
    tinted->setTintColor(Color::white());
    // Added after the gradient, so it needs no bringing to the front.
    panel->addSubview(tinted);

    ASSERT_TRUE(ViewRenderer::writePng(*root, TARNWICK_GALLERY_PNG));
    // Read back from disk, so the checks cover the written file; a QImage that fails to load is
    // empty and stops the test at the size check.
    const QImage picture(TARNWICK_GALLERY_PNG);
    // Two pixels to a unit: 375 x 812 becomes 750 x 1624.
    ASSERT_EQ(picture.size(), QSize(750, 1624));
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 7) {
        for (int x = 0; x < picture.width(); x += 7)
            colours.insert(picture.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 50) << "a picture of every control has many colours";
    // The panel's own background is `sky`, whose blue is 217, so 150 at this corner shows that the
    // gradient was drawn over it.
    EXPECT_EQ(QColor(picture.pixel(2, 2)).blue(), 150) << "the panel gradient starts navy at the left edge";
}

} // namespace
