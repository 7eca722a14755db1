/*
 * Fills an image view in two steps, the default icon first and the real logo once it is at hand.
 * Both show overloads end in the one that takes a parsed address, which answers from the cache or
 * starts a download. Each download carries a ticket that waiting_ keeps under its view, and finish
 * touches the view only while that ticket is still listed.
 */
#include "checkout/modes/LogoLoader.h"

#include "checkout/modes/BankLogo.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/ImageView.h"

#include <algorithm>

namespace tarnwick {

LogoLoader::LogoLoader(std::shared_ptr<ImageCache> cache, std::optional<platform::Image> defaultIcon)
    : cache_(std::move(cache))
    , defaultIcon_(std::move(defaultIcon))
{
}

void LogoLoader::show(
    const std::shared_ptr<platform::ImageView>& target, std::string_view baseAddress, std::string_view path)
{
    show(target, BankLogo::logoAddress(baseAddress, path), BankLogo::logoName(path));
}

void LogoLoader::show(
    const std::shared_ptr<platform::ImageView>& target, std::optional<platform::Url> address, std::string name)
{
    // Forgets the view's earlier request even when this call needs no download, so a late reply
    // cannot overwrite what is set here.
    waiting_.erase(target.get());
    target->setImage(defaultIcon_);
    if (!address)
        return;
    if (name.empty())
        name = address->text();
    if (const auto cached = cache_->object(name)) {
        target->setImage(cached);
        return;
    }
    download(target, std::move(*address), std::move(name));
}

void LogoLoader::download(const std::shared_ptr<platform::ImageView>& target, platform::Url address, std::string name)
{
    const std::uint64_t ticket = ++lastTicket_;
    waiting_[target.get()] = ticket;
    std::weak_ptr<platform::ImageView> weakTarget = target;
    platform::HttpClient::shared().download(address,
        [self = shared_from_this(), weakTarget, ticket, name = std::move(name)](const platform::HttpResponse& response) {
            self->finish(weakTarget, ticket, name, response.body);
        });
}

void LogoLoader::finish(const std::weak_ptr<platform::ImageView>& target, std::uint64_t ticket, const std::string& name,
    const std::optional<std::string>& bytes)
{
    const auto decoded = bytes ? platform::Image::fromData(*bytes) : std::nullopt;
    // Caching comes before the ticket check, so a logo whose view has moved on still serves the
    // next request for that name.
    if (decoded)
        cache_->setObject(*decoded, name);
    // Tickets are never reused, so a matching entry is this request's, even for a view that has gone.
    const auto waiting = std::find_if(
        waiting_.begin(), waiting_.end(), [ticket](const auto& entry) { return entry.second == ticket; });
    if (waiting == waiting_.end())
        return;
    waiting_.erase(waiting);
    if (const auto view = target.lock())
        view->setImage(decoded ? decoded : defaultIcon_);
}

} // namespace tarnwick
