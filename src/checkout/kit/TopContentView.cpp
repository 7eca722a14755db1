/*
 * Builds the payment header in code and offers it through the nib registry. Registration stores
 * the builder under the class's nib name, and loading asks for that same name, so registration has
 * to come first. The view tree owns the parts, while the header's public outlets only point into
 * it.
 */
#include "checkout/kit/TopContentView.h"

#include "checkout/host/Color.h"
#include "checkout/kit/NibLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace tarnwick {

namespace {
    constexpr double headerHeight = 150;
    constexpr double stripHeight = 44;

    std::shared_ptr<platform::Label> whiteLabel(platform::Rect frame, const platform::Font& font)
    {
        auto label = std::make_shared<platform::Label>(frame);
        label->setTextColor(platform::Color::white());
        label->setFont(font);
        return label;
    }

    // The nib: builds the header, then connects its outlets and the back button's action.
    std::shared_ptr<platform::View> buildHeader()
    {
        // The width is taken from the screen when the header is built, and every frame below
        // derives from it.
        const double width = platform::Screen::main().bounds().width();
        auto header = std::make_shared<TopContentView>(platform::Rect(0, 0, width, headerHeight));

        auto background = std::make_shared<platform::View>(header->bounds());
        background->setBackgroundColor(Color::startColor);
        auto strip = std::make_shared<platform::View>(platform::Rect(0, 0, width, stripHeight));
        auto back = std::make_shared<platform::ImageView>(platform::Rect(10, 9, 26, 26));
        back->setImage(platform::Image::named("imgBack"));
        // Leaves 50 points free on both sides, so the title stays centred on the screen: a width
        // of 320 gives 50 to 270.
        auto title = whiteLabel(platform::Rect(50, 0, width - 100, stripHeight), platform::Font::boldSystemFont(17));
        title->setTextAlignment(platform::TextAlignment::center);
        auto backButton = std::make_shared<platform::Button>(platform::Rect(0, 0, 50, stripHeight));
        backButton->setAccessibilityLabel("Back");
        // The three amounts stack below the 44-point strip at 54 to 86, 88 to 108 and 112 to 136,
        // inside the header's 150.
        auto total = whiteLabel(platform::Rect(16, 54, width - 32, 32), platform::Font::boldSystemFont(26));
        auto fee = whiteLabel(platform::Rect(16, 88, width - 32, 20), platform::Font::systemFont(13));
        auto payable = whiteLabel(platform::Rect(16, 112, width - 32, 24), platform::Font::systemFont(16));

        // The background goes in first so that it lies behind everything else.
        header->addSubview(background);
        header->addSubview(strip);
        strip->addSubview(back);
        strip->addSubview(title);
        // Added after the image, the button lies over it and covers the strip's first 50 points, a
        // larger target than the 26-point picture.
        strip->addSubview(backButton);
        for (const auto& label : { total, fee, payable })
            header->addSubview(label);

        // The outlets are weak, so they stay valid after this function only because the parts were
        // added to the tree above.
        header->bgView = background;
        header->viewOfNav = strip;
        header->imgBack = back;
        header->lblTitle = title;
        header->btnNavBack = backButton;
        header->lblTotalAmount = total;
        header->lblConvenienceFee = fee;
        header->lblPayableAmount = payable;
        backButton->addTarget(header, &TopContentView::btnNavBackAction, "btnNavBack:");
        return header;
    }
}

TopContentView::TopContentView(platform::Rect frame)
    : View(frame)
{
}

void TopContentView::registerNib()
{
    platform::Nib::registerNib(NibLoader::nibName<TopContentView>(), buildHeader);
}

std::shared_ptr<TopContentView> TopContentView::loadNib()
{
    return NibLoader::loadNib<TopContentView>();
}

} // namespace tarnwick
