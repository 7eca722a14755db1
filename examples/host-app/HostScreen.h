#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>

namespace tarnwick::platform {
class Label;
}

namespace tarnwick::demo {

// The merchant's own screen: the shop, the order, a button that opens the checkout, and the last result.
class HostScreen : public platform::ViewController {
public:
    HostScreen(std::string shop, std::string order, std::function<void()> pay);

    void loadView() override;
    // The last result, in words.
    void showResult(const std::string& words);
    std::string shownResult() const;

private:
    std::string shop_;
    std::string order_;
    std::function<void()> pay_;
    std::weak_ptr<platform::Label> result_;
};

} // namespace tarnwick::demo
