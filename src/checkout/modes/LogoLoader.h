#pragma once

#include "platform/foundation/Cache.h"
#include "platform/net/Url.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

namespace platform {
    class ImageView;
}

// Puts logos (of banks and of coupons) into image views: the default icon at once, then the logo from
// the screen's cache, or downloaded by the HTTP client (within its size cap, never blocking a thread,
// dropped when the application ends) and cached under its name. Cells are reused, so a download that finishes lands only in a view still
// waiting for it: any later request for the same view (another row scrolled in) wins. Main queue only.
class LogoLoader : public std::enable_shared_from_this<LogoLoader> {
public:
    using ImageCache = platform::Cache<std::string, platform::Image>;

    LogoLoader(std::shared_ptr<ImageCache> cache, std::optional<platform::Image> defaultIcon);

    // Shows the bank logo at `path` below `baseAddress` in `target` (see BankLogo for which paths count).
    void show(const std::shared_ptr<platform::ImageView>& target, std::string_view baseAddress, std::string_view path);
    // Shows the logo at `address`, cached under `name` (under the address itself when `name` is empty);
    // without an address only the default icon.
    void show(const std::shared_ptr<platform::ImageView>& target, std::optional<platform::Url> address,
        std::string name = {});

private:
    void download(const std::shared_ptr<platform::ImageView>& target, platform::Url address, std::string name);
    void finish(const std::weak_ptr<platform::ImageView>& target, std::uint64_t ticket, const std::string& name,
        const std::optional<std::string>& bytes);

    std::shared_ptr<ImageCache> cache_;
    std::optional<platform::Image> defaultIcon_;
    // The request each waiting view waits for; a view not listed waits for nothing.
    std::map<const platform::ImageView*, std::uint64_t> waiting_;
    std::uint64_t lastTicket_ = 0;
};

} // namespace tarnwick
