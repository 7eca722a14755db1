/*
 * Registers the two coupon scenes and the segues that leave the coupon screen, all on the one
 * storyboard named by the checkout's constants.
 */
#include "checkout/coupon/CouponScenes.h"

#include "checkout/coupon/CouponDetails.h"
#include "checkout/coupon/CouponViewController.h"
#include "checkout/host/Constants.h"
#include "platform/ui/Storyboard.h"

namespace tarnwick {

void CouponScenes::registerScenes()
{
    using platform::Storyboard;
    const std::string& board = Constants::storyBoardName;
    Storyboard::registerScene<CouponViewController>(board, "CouponViewController");
    Storyboard::registerScene<CouponDetails>(board, "CouponDetails");
    // The segue names are the same constants that the coupon screen performs and compares in
    // prepare, so both sides change together.
    Storyboard::registerSegue(board, CouponViewController::proceedSegue, "PaymentOptionsView");
    Storyboard::registerSegue(board, CouponViewController::detailsSegue, "CouponDetails");
}

} // namespace tarnwick
