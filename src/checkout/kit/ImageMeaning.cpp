/*
 * Translates image names into spoken words through a fixed table, and sets a view's picture and
 * accessibility label together so that the two agree.
 */
#include "checkout/kit/ImageMeaning.h"

#include "platform/ui/ImageView.h"

#include <map>

namespace tarnwick {

std::string ImageMeaning::of(const std::string& imageName)
{
    // Built once, on first use. Keys must match the image name exactly, case included: "visa"
    // gives "Visa", but "Visa" finds nothing.
    static const std::map<std::string, std::string> meanings {
        { "accepted_cards", "Cards accepted" },
        { "amex", "American Express" },
        { "dankort", "Dankort" },
        { "dinersclub", "Diners Club" },
        { "discover", "Discover" },
        { "elo", "Elo" },
        { "forbrugsforeningen", "Forbrugsforeningen" },
        { "jcb", "JCB" },
        { "maestro", "Maestro" },
        { "mastercard", "Mastercard" },
        { "rupay", "RuPay" },
        { "unionpay", "UnionPay" },
        { "visa", "Visa" },
        { "visaelectron", "Visa Electron" },
        { "powered_by_qz_icon", "Powered by Tarnwick" },
        { "pci_dss_icon", "PCI DSS compliant" },
        { "bit_ssl", "256-bit SSL" },
        { "commando_secure_icon", "100% secure" },
    };
    const auto found = meanings.find(imageName);
    return found == meanings.end() ? std::string() : found->second;
}

void ImageMeaning::show(platform::ImageView& view, const std::string& imageName)
{
    const auto image = platform::Image::named(imageName);
    view.setImage(image);
    // The label is set even when it is empty, so a reused view does not keep the words of its
    // previous picture. An image that could not be found gets no words either.
    view.setAccessibilityLabel(image ? of(imageName) : std::string());
}

} // namespace tarnwick
