#include "UiTestFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tarnwick::platform;
using namespace tarnwick::platform::testing;

namespace {

struct Seen {
    QAccessible::Role role;
    std::string name;
};

Seen seen(const View& view)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view.widget());
    if (!face)
        return { QAccessible::NoRole, "<no interface>" };
    return { face->role(), face->text(QAccessible::Name).toStdString() };
}

void expectSeen(const View& view, QAccessible::Role role, const std::string& name)
{
    const Seen got = seen(view);
    EXPECT_EQ(got.role, role) << name;
    EXPECT_EQ(got.name, name);
}

bool press(const View& view)
{
    auto* actions = QAccessible::queryAccessibleInterface(view.widget())->actionInterface();
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

// One bank tile: a logo and the bank's name under it.
class Banks : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    int numberOfItemsInSection(CollectionView&, int) override { return 1; }
    std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView& view, const IndexPath& path) override
    {
        auto cell = view.dequeueReusableCell("bank", path);
        auto logo = std::make_shared<ImageView>(Rect(30, 0, 40, 40));
        logo->setImage(Image::named("imgBack"));
        auto name = std::make_shared<Label>(Rect(0, 50, 100, 20));
        name->setText("Harbour Bank");
        cell->contentView().addSubview(logo);
        cell->contentView().addSubview(name);
        return cell;
    }
    void didSelectItemAt(CollectionView&, const IndexPath& path) override { selected.push_back(path); }
    std::vector<IndexPath> selected;
};

class AccessibilityTest : public UiTestFixture { };

TEST_F(AccessibilityTest, ControlsNameThemselvesByWhatTheyShow)
{
    auto pay = std::make_shared<Button>(Rect(0, 0, 100, 44));
    pay->setTitle("Pay");
    expectSeen(*pay, QAccessible::Button, "Pay");

    auto imageOnly = std::make_shared<Button>(Rect(0, 0, 30, 30));
    imageOnly->setImage(Image::named("imgBack"));
    expectSeen(*imageOnly, QAccessible::Button, "imgBack");
    imageOnly->setAccessibilityLabel("Back");
    expectSeen(*imageOnly, QAccessible::Button, "Back");

    auto label = std::make_shared<Label>();
    label->setText("Amount payable");
    expectSeen(*label, QAccessible::StaticText, "Amount payable");

    auto logo = std::make_shared<ImageView>(Image::named("imgBack"));
    expectSeen(*logo, QAccessible::Graphic, "imgBack");
    logo->setAccessibilityLabel("Harbour Bank logo");
    expectSeen(*logo, QAccessible::Graphic, "Harbour Bank logo");

    auto back = std::make_shared<View>(Rect(0, 0, 40, 40));
    expectSeen(*back, QAccessible::Grouping, "");
    back->addGestureRecognizer(std::make_shared<TapGestureRecognizer>());
    back->addSubview(std::make_shared<ImageView>(Image::named("imgBack")));
    expectSeen(*back, QAccessible::Button, "imgBack"); // a tappable view reads as what it shows
}

TEST_F(AccessibilityTest, AFieldIsNamedByItsPlaceholderAndKeepsASecretSecret)
{
    auto field = std::make_shared<TextField>(Rect(0, 0, 200, 40));
    field->setPlaceholder("Card number");
    field->setSecureTextEntry(true);
    field->setText("4111111111111111");
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field->widget());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    EXPECT_EQ(face->text(QAccessible::Name).toStdString(), "Card number");
    EXPECT_EQ(face->text(QAccessible::Value).toStdString().find("4111"), std::string::npos);
    field->setAccessibilityLabel("Debit card number");
    EXPECT_EQ(face->text(QAccessible::Name).toStdString(), "Debit card number");
}

TEST_F(AccessibilityTest, TilesReadAsTheirTextAndTheirPressIsATap)
{
    auto banks = std::make_shared<Banks>();
    auto grid = std::make_shared<CollectionView>(Rect(0, 0, 300, 100));
    grid->setItemSize(Size { 100, 80 });
    grid->registerCell("bank", [] { return std::make_shared<CollectionViewCell>(); });
    grid->setDataSource(banks);
    grid->setDelegate(banks);
    grid->reloadData();
    expectSeen(*grid, QAccessible::List, "");
    const auto tile = grid->cellForItem(IndexPath::forItem(0, 0));
    expectSeen(*tile, QAccessible::ListItem, "Harbour Bank");
    EXPECT_TRUE(press(*tile));
    EXPECT_EQ(banks->selected, (std::vector<IndexPath> { IndexPath::forItem(0, 0) }));

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(tile->widget());
    ASSERT_EQ(face->childCount(), 1) << "the content view; no layer or focus widgets";
    EXPECT_EQ(face->child(0)->object(), tile->contentView().widget());
}

TEST_F(AccessibilityTest, ADisabledButtonSaysSoAndCannotBePressed)
{
    int taps = 0;
    auto pay = std::make_shared<Button>(Rect(0, 0, 100, 44));
    pay->setTitle("Pay");
    pay->addAction("pay", [&taps](Control&) { ++taps; });
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(pay->widget());
    EXPECT_TRUE(face->state().focusable);
    EXPECT_TRUE(press(*pay));
    pay->setEnabled(false);
    EXPECT_TRUE(face->state().disabled);
    EXPECT_FALSE(press(*pay));
    EXPECT_EQ(taps, 1);
}

} // namespace
