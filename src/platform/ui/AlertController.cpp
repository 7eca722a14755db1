/*
 * Builds a message box with one button per action and routes each answer through `tap`, whether it
 * comes from a button, from tapAction or from Escape. Actions may be added before or after the
 * view loads; the buttons are built from them on loading and rebuilt on each later addition.
 * `buttons_` and `actions_` then run in parallel, which preferredFocusedView relies on to turn an
 * action's position into its button. Layout stacks labels and buttons downwards, and the height
 * reached becomes the height of the box.
 */
#include "platform/ui/AlertController.h"

#include "platform/ui/AlertAction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

#include <algorithm>

namespace tarnwick::platform {

namespace {
constexpr double boxWidth = 270;
constexpr double padding = 16;
constexpr double lineGap = 4;
constexpr double buttonHeight = 44;
constexpr double cornerRadius = 14;
const Color backdropColor = Color::gray(0, 0.4);
const Color boxColor = Color::gray(0.97);
const Color destructiveColor = Color::rgba(1, 59.0 / 255, 48.0 / 255);

std::shared_ptr<Label> makeLabel(const std::optional<std::string>& text, const Font& font)
{
    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setFont(font);
    label->setTextAlignment(TextAlignment::center);
    label->setNumberOfLines(0);
    // A missing text hides the label, and placeLabel then gives it no room. An empty string still
    // counts as a text.
    label->setHidden(!text);
    return label;
}

// Places `label` at `y` across the box when it shows; gives back where the next line starts.
double placeLabel(Label& label, double y)
{
    if (label.isHidden()) {
        return y;
    }
    // 270 less 16 on both sides leaves 238 for the text.
    const double width = boxWidth - 2 * padding;
    const double height = label.sizeThatFits(Size { width, 10'000 }).height;
    label.setFrame(Rect(padding, y, width, height));
    return y + height + lineGap;
}
}

AlertController::AlertController(
    std::optional<std::string> title, std::optional<std::string> message, AlertControllerStyle style)
    : title_(std::move(title))
    , message_(std::move(message))
    , style_(style)
{
    setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::crossDissolve);
}

AlertController::~AlertController() = default;

const std::optional<std::string>& AlertController::alertTitle() const
{
    return title_;
}

const std::optional<std::string>& AlertController::message() const
{
    return message_;
}

AlertControllerStyle AlertController::preferredStyle() const
{
    return style_;
}

void AlertController::addAction(std::shared_ptr<AlertAction> action)
{
    if (!action) {
        return;
    }
    actions_.push_back(std::move(action));
    // Before the view loads there is no box to hold buttons, so the action is only stored and
    // loadView shows it later.
    if (isViewLoaded()) {
        showActions();
        view()->setNeedsLayout();
    }
}

const std::vector<std::shared_ptr<AlertAction>>& AlertController::actions() const
{
    return actions_;
}

bool AlertController::tapAction(const std::string& title)
{
    // Disabled actions are passed over, so a later enabled one with the same title can still
    // match.
    const auto found = std::find_if(actions_.begin(), actions_.end(),
        [&](const auto& action) { return action->title() == title && action->isEnabled(); });
    if (found == actions_.end()) {
        return false;
    }
    tap(*found);
    return true;
}

bool AlertController::accessibilityPerformEscape()
{
    const auto found = cancelAction();
    if (found == actions_.end()) {
        return false;
    }
    tap(*found);
    return true;
}

std::shared_ptr<View> AlertController::preferredFocusedView() const
{
    const auto found = cancelAction();
    // The counts differ while actions are stored but the view is not loaded; indexing `buttons_`
    // would then run past its end.
    if (found == actions_.end() || buttons_.size() != actions_.size()) {
        return nullptr;
    }
    return buttons_[std::size_t(found - actions_.begin())];
}

std::vector<std::shared_ptr<AlertAction>>::const_iterator AlertController::cancelAction() const
{
    // Gives the end of `actions_` when nothing matches, which callers must test before
    // dereferencing. Adding an action can invalidate the result.
    return std::find_if(actions_.begin(), actions_.end(),
        [](const auto& action) { return action->style() == AlertActionStyle::cancel && action->isEnabled(); });
}

void AlertController::tap(const std::shared_ptr<AlertAction>& action)
{
    if (!action->isEnabled()) {
        return;
    }
    // Dismissing may drop the last outside reference to this controller, and `action` may refer to
    // an element of its own `actions_`. Both are held here so that the handler can still run after
    // the dismissal.
    const auto keep = weak_from_this().lock();
    const auto keepAction = action;
    dismiss(true);
    keepAction->perform();
}

void AlertController::loadView()
{
    ViewController::loadView();
    const auto& root = view();
    root->setBackgroundColor(backdropColor);
    box_ = std::make_shared<View>();
    box_->setBackgroundColor(boxColor);
    box_->layer().setCornerRadius(cornerRadius);
    box_->layer().setMasksToBounds(true);
    titleLabel_ = makeLabel(title_, Font::boldSystemFont(17));
    messageLabel_ = makeLabel(message_, Font::systemFont(13));
    box_->addSubview(titleLabel_);
    box_->addSubview(messageLabel_);
    box_->setAccessibilityRole(AccessibilityRole::alert);
    box_->setAccessibilityLabel(title_.value_or(""));
    box_->setAccessibilityDescription(message_.value_or(""));
    root->addSubview(box_);
    // Comes last because the buttons are added to `box_`, which has to exist by then.
    showActions();
}

void AlertController::showActions()
{
    // All buttons are rebuilt, not just the new one, so that their order keeps following
    // `actions_`.
    for (const auto& button : buttons_) {
        button->removeFromSuperview();
    }
    buttons_.clear();
    // The controller owns the buttons and they own these closures, so a strong capture would form
    // a cycle and keep the alert alive for good.
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    for (const auto& action : actions_) {
        auto button = std::make_shared<Button>();
        const bool destructive = action->style() == AlertActionStyle::destructive;
        button->setTitle(action->title());
        button->setTitleColor(destructive ? destructiveColor : Color::systemBlue());
        button->titleLabel().setFont(
            action->style() == AlertActionStyle::cancel ? Font::boldSystemFont(17) : Font::systemFont(17));
        // The enabled state is copied when the button is built; `tap` asks the action itself
        // again.
        button->setEnabled(action->isEnabled());
        std::weak_ptr<AlertAction> weakAction = action;
        button->addAction("tap", [weakSelf, weakAction](Control&) {
            auto self = std::static_pointer_cast<AlertController>(weakSelf.lock());
            auto tapped = weakAction.lock();
            if (self && tapped) {
                self->tap(tapped);
            }
        });
        box_->addSubview(button);
        buttons_.push_back(std::move(button));
    }
}

void AlertController::layoutChildViews()
{
    // The title is placed first, as the inner call, and the message starts where it ends. Taking
    // off `lineGap` cancels the gap left after the last label: a title 20 high at 20 and a message
    // 16 high at 44 end at 60, so the buttons start at 76.
    double y = placeLabel(*messageLabel_, placeLabel(*titleLabel_, padding + lineGap)) + padding - lineGap;
    const bool sideBySide = style_ == AlertControllerStyle::alert && buttons_.size() == 2;
    const double buttonWidth = sideBySide ? boxWidth / 2 : boxWidth;
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        const double x = sideBySide ? buttonWidth * static_cast<double>(index) : 0;
        buttons_[index]->setFrame(Rect(x, y, buttonWidth, buttonHeight));
        // Buttons side by side share a row, so the height grows only after the second. From 76,
        // two of them end at 120 in an alert, but at 164 when stacked in an action sheet.
        if (!sideBySide || index + 1 == buttons_.size()) {
            y += buttonHeight;
        }
    }
    const Rect bounds = view()->bounds();
    // `y` is now the full height of the box, so half of it centres the box: 120 high in bounds of
    // 400 by 800, it lands at 65, 340.
    box_->setFrame(Rect(bounds.midX() - boxWidth / 2, bounds.midY() - y / 2, boxWidth, y));
}

} // namespace tarnwick::platform
