/*
 * Two tests that draw kit views and save the result as PNG files under KIT_SAMPLE_PNG_DIR. The
 * first pushes a screen assembled from kit parts onto a navigation controller, taps its check box,
 * presents an alert over it, saves the picture, then decodes the saved file and checks the state
 * the screen was left in. The second lays bundled images out as a grid of tiles and reports names
 * that do not resolve. Both create the virtual time and the screen driver before showing a
 * controller.
 */
#include "checkout/host/Color.h"
#include "checkout/host/Constants.h"
#include "checkout/host/color.h"
#include "checkout/kit/CheckBox.h"
#include "checkout/kit/CheckoutViewController.h"
#include "checkout/kit/CustomAlertViewController.h"
#include "checkout/kit/SecurityBadgeStrip.h"
#include "checkout/kit/Spinner.h"
#include "checkout/kit/buttonDesign.h"
#include "checkout/kit/lbleDesign.h"
#include "checkout/kit/viewOfShadow.h"
#include "platform/testing/ControlDriver.h"
#include "platform/testing/ScreenDriver.h"
#include "platform/testing/VirtualDispatcher.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace tarnwick;

namespace {

// A screen built only from kit parts: the styled bar with its back control, the loading box, a check
// box on a shadowed panel, a styled button and the security badges.
class SampleScreen : public CheckoutViewController {
public:
    // Null until loadView has run, so the test must show the screen before it touches these.
    std::shared_ptr<platform::CollectionView> collectionBanner;
    std::shared_ptr<SecurityBadgeStrip> badges;
    std::shared_ptr<CheckBox> saveCardBox;

    // Frames are fixed for a screen 375 points wide, in bands that do not overlap: loader 100 to
    // 260, panel 520 to 576, button 600 to 648, badges 680 to 740.
    void loadView() override
    {
        // The base call comes first because the next line already uses view() as the root.
        ViewController::loadView();
        const auto& root = view();
        root->setBackgroundColor(color::mainViewBackground);

        auto loaderArea = std::make_shared<platform::View>(platform::Rect(0, 100, 375, 160));
        root->addSubview(loaderArea);
        // The spinner takes no frame here: it lays itself out from its superview, with its top at
        // half the height, so 80 points down this 160-point area.
        loaderArea->addSubview(std::make_shared<Spinner>("Please wait..."));

        auto panel = std::make_shared<viewOfShadow>(platform::Rect(16, 520, 343, 56));
        panel->setBackgroundColor(platform::Color::white());
        root->addSubview(panel);
        saveCardBox = std::make_shared<CheckBox>(platform::Rect(12, 16, 24, 24));
        // Called by hand because the box is built in code and no nib load would do it.
        saveCardBox->awakeFromNib();
        panel->addSubview(saveCardBox);
        // The setup function gives frame, text and font but no text colour, as lbleDesign replaces
        // that colour after running it.
        auto caption = std::make_shared<lbleDesign>([](platform::Label& label) {
            label.setFrame(platform::Rect(48, 0, 280, 56));
            label.setText("Save this card for faster payments");
            label.setFont(platform::Font::systemFont(15));
        });
        panel->addSubview(caption);

        auto pay = std::make_shared<buttonDesign>([](platform::Button& button) {
            button.setFrame(platform::Rect(16, 600, 343, 48));
            // The escape takes exactly four hex digits, 20B9, so the 1 after it belongs to the
            // amount.
            button.setTitle("PAY \u20B91,180.00");
        });
        pay->layer().setCornerRadius(4);
        root->addSubview(pay);

        // The collection view must exist before the strip that is built around it; the strip then
        // serves as both its data source and its delegate.
        collectionBanner = SecurityBadgeStrip::makeCollectionView(platform::Rect(0, 680, 375, 60));
        badges = std::make_shared<SecurityBadgeStrip>(collectionBanner);
        collectionBanner->setDataSource(badges);
        collectionBanner->setDelegate(badges);
        root->addSubview(collectionBanner);
    }

    void viewDidLoad() override
    {
        setTitle("Checkout");
        setNavigationGradient();
    }
};

TEST(SampleScreenPng, KitPartsDrawnTogether)
{
    // Declared first and so destroyed last, after the driver and the controllers that may have
    // work queued on it.
    platform::testing::VirtualTime time;
    platform::testing::ScreenDriver driver;
    auto screen = std::make_shared<SampleScreen>();
    // A plain root controller lies beneath the sample screen, so the pushed screen has somewhere
    // to go back to.
    auto navigation = std::make_shared<platform::NavigationController>(std::make_shared<CheckoutViewController>());
    driver.show(navigation);
    navigation->pushViewController(screen, false);
    // One tap turns the box on, which isChecked confirms at the end. It comes before the alert
    // covers the screen.
    platform::testing::ControlDriver::tap(*screen->saveCardBox);
    screen->collectionBanner->reloadData();

    auto alert = std::make_shared<CustomAlertViewController>();
    alert->strMgs = "Discount code applied successfully";
    // This style leaves the presenting screen in place underneath, so the picture shows the alert
    // and the kit parts together.
    alert->setModalPresentationStyle(platform::ModalPresentationStyle::overFullScreen);
    screen->present(alert, false);
    // Drains the queued work on the virtual clock, so the picture shows the settled state.
    time->runUntilIdle();

    const std::string path = std::string(KIT_SAMPLE_PNG_DIR) + "/kit-sample-screen.png";
    ASSERT_TRUE(platform::testing::ScreenDriver::savePng(path));
    // Reading the file back and decoding it proves a usable picture was written, not merely that
    // savePng returned true. Binary mode keeps the bytes free of newline translation.
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const auto picture = platform::Image::fromData(bytes.str());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size().width, 375);
    EXPECT_TRUE(screen->saveCardBox->isChecked());
    EXPECT_EQ(screen->collectionBanner->visibleCells().size(), 4U);
}

// Every image the kit and the constant tables name is bundled; the sheet shows them for the eye.
TEST(SampleScreenPng, EveryNamedImageIsBundled)
{
    std::vector<std::string> names { "imgBack", "ic_back", "left-arrow", "imgBackArrow", "checkbox_check",
        "checkbox_uncheck", Constants::AcceptedCards, Constants::UnknownCard };
    names.insert(names.end(), Constants::arrayOfbannerList.begin(), Constants::arrayOfbannerList.end());
    for (const auto& [mode, entry] : Constants::paymentOptionsList)
        names.push_back(entry.at("image"));

    platform::testing::VirtualTime time;
    platform::testing::ScreenDriver driver;
    auto sheet = std::make_shared<platform::ViewController>();
    driver.show(sheet);
    sheet->view()->setBackgroundColor(Color::startColor);
    constexpr double tile = 88;
    // Four tiles to a row with a pitch of 92 points. Index 5 is column 1, row 1, so x is 4 + 92 =
    // 96 and y is 60 + 92 = 152; the last column ends at 368, inside 375. The integer division
    // index / 4 must happen before the cast to give a whole row number.
    for (std::size_t index = 0; index < names.size(); ++index) {
        const auto image = platform::Image::named(names[index]);
        // An EXPECT, not an ASSERT, so one run names each missing image instead of stopping at the
        // first.
        EXPECT_TRUE(image) << names[index];
        auto view = std::make_shared<platform::ImageView>(
            platform::Rect(4 + double(index % 4) * (tile + 4), 60 + double(index / 4) * (tile + 4), tile, tile));
        view->setContentMode(platform::ContentMode::scaleAspectFit);
        // Neighbouring tiles in a row differ in shade, which keeps their edges visible behind
        // transparent images.
        view->setBackgroundColor(platform::Color::white().withAlphaComponent(index % 2 ? 0.25 : 0.15));
        view->setImage(image);
        sheet->view()->addSubview(view);
    }
    EXPECT_TRUE(platform::testing::ScreenDriver::savePng(std::string(KIT_SAMPLE_PNG_DIR) + "/kit-images.png"));
}

} // namespace
