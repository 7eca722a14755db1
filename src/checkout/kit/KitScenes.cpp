/*
 * Forwards to the alert's and the top view's own registration, giving callers one call.
 */
#include "checkout/kit/KitScenes.h"

#include "checkout/kit/CustomAlertViewController.h"
#include "checkout/kit/TopContentView.h"

namespace tarnwick {

void KitScenes::registerScenes()
{
    CustomAlertViewController::registerScene();
    TopContentView::registerNib();
}

} // namespace tarnwick
