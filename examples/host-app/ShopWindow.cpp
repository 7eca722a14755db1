/*
 * Joins the merchant's screen to the checkout: Pay on the screen opens a checkout over it, and the
 * result returns there as words.
 */
#include "ShopWindow.h"

#include "HostScreen.h"
#include "ResultWords.h"
#include "paywithtarnwick/PayWithTarnwick.h"
#include "paywithtarnwick/Payment.h"
#include "platform/ui/Window.h"

namespace tarnwick::demo {

ShopWindow::ShopWindow(DemoPayment order)
    : order_(std::move(order))
    , window_(std::make_shared<platform::Window>())
{
    // The callback keeps a bare `this`, so this object must outlive the screen's last Pay.
    screen_ = std::make_shared<HostScreen>(shopName, order_.description(), [this] { pay(); });
    window_->setTitle(std::string(shopName) + " \u2013 order " + order_.orderId());
    window_->setRootViewController(screen_);
}

void ShopWindow::show()
{
    window_->makeKeyAndVisible();
}

void ShopWindow::pay()
{
    // A fresh record each time, since the checkout writes its session fields into the one it gets.
    payment_ = order_.next();
    PayWithTarnwick::invokePaymentOptionsView(payment_, screen_);
}

void ShopWindow::showResult(const platform::Json& result)
{
    screen_->showResult(ResultWords::describe(result));
}

} // namespace tarnwick::demo
