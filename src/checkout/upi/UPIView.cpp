/*
 * Builds the UPI address form on the shared payment chrome and, on Pay, either shows an error or
 * presents the collect screen. `loadView` creates the field and the error line, `viewDidLoad`
 * styles the form and each layout pass places both below the chrome. Pay and the editing callback
 * share `lblErrorText`, which is used unchecked, so `loadView` must have run before them.
 */
#include "checkout/upi/UPIView.h"

#include "checkout/host/Constants.h"
#include "checkout/host/color.h"
#include "checkout/host/stringConstants.h"
#include "checkout/kit/TextField.h"
#include "checkout/kit/TextFieldPadding.h"
#include "checkout/session/CheckoutRootController.h"
#include "checkout/upi/UPIPaymentView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"

namespace tarnwick {

using platform::Rect;

namespace {
    constexpr double margin = 16;
    constexpr double fieldHeight = 44;
}

// A `shared_ptr` must already own the screen when this is called, as in `loadView`; otherwise
// `shared_from_this` throws.
std::shared_ptr<UPIView> UPIView::self() { return std::static_pointer_cast<UPIView>(shared_from_this()); }

void UPIView::loadView()
{
    BadgedPaymentScreen::loadView();
    loadPayChrome();
    const auto field = std::make_shared<TextField>();
    field->setPlaceholder("Enter your UPI address (e.g. name@bank)");
    field->setDelegate(self());
    field->setBackgroundColor(platform::Color::white());
    view()->addSubview(field);
    // `txtUPIAdd` is weak: the view hierarchy keeps the field alive, which is why the other
    // methods lock the pointer and test it first.
    txtUPIAdd = field;
    lblErrorText = std::make_shared<platform::Label>();
    lblErrorText->setTextColor(platform::Color::red());
    lblErrorText->setFont(platform::Font::systemFont(13));
    lblErrorText->setAccessibilityAnnounces(true);
    view()->addSubview(lblErrorText);
}

void UPIView::viewDidLoad()
{
    BadgedPaymentScreen::viewDidLoad();
    SetBorderToTextFields();
    view()->setBackgroundColor(color::mainViewBackground);
    setEdgesForExtendedLayout(platform::RectEdge::none);
    setNavigationGradient();
}

void UPIView::viewDidLayoutSubviews()
{
    const Rect content = layoutPayChrome();
    const double width = content.width() - 2 * margin;
    if (const auto field = txtUPIAdd.lock())
        field->setFrame(Rect(margin, content.minY() + 24, width, fieldHeight));
    // The error line starts 4 below the field: with content from y = 100, the field spans 124 to
    // 168 and this line begins at 172.
    lblErrorText->setFrame(Rect(margin, content.minY() + 24 + fieldHeight + 4, width, 20));
}

void UPIView::SetBorderToTextFields()
{
    const auto field = txtUPIAdd.lock();
    if (!field)
        return;
    field->setNotAllowedActions(
        { ResponderStandardEditActions::copy, ResponderStandardEditActions::cut, ResponderStandardEditActions::paste });
    field->layer().setBorderColor(platform::Color::lightGray());
    field->layer().setBorderWidth(1.0);
    TextFieldPadding::setLeftPaddingPoints(*field, 6);
}

void UPIView::btnPayAction(const void*)
{
    view()->endEditing(true);
    const auto field = txtUPIAdd.lock();
    // A field that is gone reads as an empty address, so Pay shows the same message as for nothing
    // typed.
    const std::string address = field ? field->text() : std::string();
    if (address.empty()) {
        lblErrorText->setText(stringConstants::noUPIValidation);
        return;
    }
    // Only the presence of an "@" and the two end characters are tested: "name@bank" passes,
    // "@bank" and "name@" do not. The empty check above must come first, because `front` and
    // `back` are undefined on an empty string.
    if (address.find('@') == std::string::npos || address.front() == '@' || address.back() == '@') {
        lblErrorText->setText(stringConstants::noValidUPIValidation);
        return;
    }
    lblErrorText->setText("");
    const auto storyboard = Constants::getStoryboardInstance();
    // Without a storyboard, or when the scene is of another type, the cast gives null and Pay ends
    // with the error line cleared and no screen presented.
    const auto collect = std::dynamic_pointer_cast<UPIPaymentView>(
        storyboard ? storyboard->instantiateViewController(UPIPaymentView::sceneIdentifier) : nullptr);
    if (!collect)
        return;
    // The collect screen gets its inputs before `present`, so that they are in place by the time
    // it loads and raises its request.
    collect->payment = payment;
    collect->payableAmount = payableAmount;
    collect->paymentCallback = paymentCallback;
    collect->paymentMode = paymentMode;
    collect->upiAdd = address;
    collect->paymentFollows = CheckoutRootController::followsOf(navigationController());
    collect->setModalPresentationStyle(platform::ModalPresentationStyle::overFullScreen);
    present(collect, true);
}

bool UPIView::shouldChangeCharactersIn(platform::TextField&, platform::TextRange, const std::string&)
{
    lblErrorText->setText("");
    return true;
}

bool UPIView::textFieldShouldReturn(platform::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

} // namespace tarnwick
