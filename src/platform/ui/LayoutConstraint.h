#pragma once

#include <functional>
#include <string>

namespace tarnwick::platform {

// A named number in a scene's layout (a height, a gap). There is no solver: the scene that owns it maps
// the constant onto geometry in its change handler.
class LayoutConstraint {
public:
    explicit LayoutConstraint(double constant = 0, std::string identifier = {});

    double constant() const { return constant_; }
    void setConstant(double constant);
    bool isActive() const { return active_; }
    void setActive(bool active);
    const std::string& identifier() const { return identifier_; }

    // Runs after every change of the constant or of the active flag.
    void setChangeHandler(std::function<void(const LayoutConstraint&)> handler) { handler_ = std::move(handler); }

private:
    void changed();

    double constant_;
    bool active_ = true;
    std::string identifier_;
    std::function<void(const LayoutConstraint&)> handler_;
};

} // namespace tarnwick::platform
