/*
 * Measures, from rendered pixels, whether the keyboard focus mark on a button can be told from
 * what surrounds it. For each case a Bar screen puts the button on a plain or gradient bar; the
 * test takes a picture, moves the focus with Tab, takes another, and compares the two pixel by
 * pixel. The commonest new colour is taken as the mark, and its contrast with the unchanged pixels
 * beside it must be at least 3 to 1.
 */
#include "UiTestFixture.h"

#include "platform/testing/InputDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Window.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

using namespace tarnwick::platform;
using namespace tarnwick::platform::testing;

namespace {

constexpr Color navy = Color::rgba(26 / 255.0, 60 / 255.0, 150 / 255.0);
constexpr Color sky = Color::rgba(53 / 255.0, 135 / 255.0, 217 / 255.0);

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double luminance(QColor color)
{
    // Colour channels are stored gamma-encoded; they are made linear before the weighted sum,
    // whose weights add up to 1, so white gives 1 and black 0.
    const auto linear = [](double value) { return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

double contrast(QColor a, QColor b)
{
    // The braces matter: this overload returns copies, while the two-argument one would return
    // references to temporaries already gone. Ordering the pair keeps the ratio at 1 or more, up
    // to 1.05 / 0.05 = 21 for white on black; white on `sky` comes to about 3.7.
    const auto [dark, light] = std::minmax({ luminance(a), luminance(b) });
    return (light + 0.05) / (dark + 0.05);
}

// A control on a background, as the screens have them.
struct Case {
    const char* name;
    std::optional<Color> background; // a plain colour behind the control, or the bars' gradient
    Rect control; // within a bar 375 x 50
    std::optional<Color> fill; // the control's own
    double cornerRadius;
    Color title;
};

const Case cases[] {
    { "a clear button at the dark end of a blue bar (Cancel)", std::nullopt, Rect(0, 0, 187, 50), std::nullopt, 0, Color::white() },
    { "a clear button at the light end of a blue bar (Pay, Failed)", std::nullopt, Rect(187, 0, 188, 50), std::nullopt, 0, Color::white() },
    { "a clear button on the bar's plain blue", sky, Rect(100, 5, 175, 40), std::nullopt, 0, Color::white() },
    { "a clear button on white (Remove)", Color::white(), Rect(270, 7, 90, 36), std::nullopt, 0, Color::black() },
    { "a clear button on a chosen row's grey", Color::gray(0.85), Rect(270, 7, 90, 36), std::nullopt, 0, Color::black() },
    { "a rounded navy button on white", Color::white(), Rect(20, 3, 335, 44), navy, 6, Color::white() },
};

class Bar : public ViewController {
public:
    explicit Bar(const Case& shown)
        : case_(shown)
    {
    }

    void viewDidLoad() override
    {
        auto bar = std::make_shared<View>(Rect(0, 300, 375, 50));
        button = std::make_shared<Button>(case_.control);
        button->setTitle("Cancel");
        button->setTitleColor(case_.title);
        if (case_.fill)
            button->setBackgroundColor(*case_.fill);
        button->layer().setCornerRadius(case_.cornerRadius);
        bar->addSubview(button);
        if (case_.background) {
            bar->setBackgroundColor(*case_.background);
        } else {
            auto gradient = std::make_shared<GradientLayer>();
            gradient->setFrame(Rect(0, 0, 375, 50));
            gradient->setColors({ navy, sky });
            gradient->setStartPoint({ 0, 0.5 });
            gradient->setEndPoint({ 1, 0.5 });
            // The gradient is added after the button and would cover it, so the button is raised
            // again on the next line.
            bar->layer().addSublayer(gradient);
            bar->bringSubviewToFront(button.get());
        }
        view()->addSubview(bar);
    }

    std::shared_ptr<Button> button;

private:
    // Only a reference: the Case has to outlive the screen, as the entries of `cases` do.
    const Case& case_;
};

class FocusMarkTest : public UiTestFixture {
protected:
    // RGB32 has no alpha, so pixels compare by colour alone.
    QImage picture() const { return window->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::shared_ptr<Window> window;
};

// The mark is what focusing changed in the picture; its colour the one most of it has. The colours next to
// it are those the picture had before, beside each pixel of that colour.
TEST_F(FocusMarkTest, TheMarkStandsOutThreeToOneAgainstTheColoursBesideIt)
{
    for (const Case& shown : cases) {
        SCOPED_TRACE(shown.name);
        auto screen = std::make_shared<Bar>(shown);
        window = driver.show(screen);
        // Pending work is finished before each picture, so that the difference between them is the
        // focus mark's doing.
        time->runUntilIdle();
        const QImage before = picture();
        InputDriver::tab(*window);
        ASSERT_TRUE(InputDriver::showsFocusMark(*screen->button));
        time->runUntilIdle();
        const QImage after = picture();
        ASSERT_EQ(before.size(), after.size());

        std::map<QRgb, int> changed;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (before.pixel(x, y) != after.pixel(x, y))
                    ++changed[after.pixel(x, y)];
        // Also guards the next line, which dereferences max_element's result and so needs a
        // non-empty map.
        ASSERT_FALSE(changed.empty()) << "the mark is drawn";
        const QRgb mark = std::max_element(changed.begin(), changed.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;

        double lowest = 21;
        int beside = 0;
        // The outermost pixels are left out so that all four neighbours lie inside the picture.
        for (int y = 1; y + 1 < after.height(); ++y) {
            for (int x = 1; x + 1 < after.width(); ++x) {
                if (after.pixel(x, y) != mark || before.pixel(x, y) == mark)
                    continue;
                for (const QPoint next : { QPoint(x - 1, y), QPoint(x + 1, y), QPoint(x, y - 1), QPoint(x, y + 1) }) {
                    // A neighbour that changed belongs to the mark or its softened edge, not to
                    // the background.
                    if (before.pixel(next) != after.pixel(next))
                        continue;
                    lowest = std::min(lowest, contrast(QColor(mark), QColor(before.pixel(next))));
                    ++beside;
                }
            }
        }
        // Without this the test would pass on no measurements, `lowest` still being 21.
        EXPECT_GT(beside, 0) << "the mark has colours beside it";
        EXPECT_GE(lowest, 3.0) << "mark " << QColor(mark).name().toStdString();
    }
}

} // namespace
