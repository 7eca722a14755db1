#pragma once

#include <memory>
#include <string>

namespace tarnwick::platform {

class ViewController;

// A storyboard transition on its way: the source prepares the destination before it is shown.
class Segue {
public:
    Segue(std::string identifier, std::shared_ptr<ViewController> source, std::shared_ptr<ViewController> destination);

    const std::string& identifier() const;
    const std::shared_ptr<ViewController>& source() const;
    const std::shared_ptr<ViewController>& destination() const;

private:
    std::string identifier_;
    std::shared_ptr<ViewController> source_;
    std::shared_ptr<ViewController> destination_;
};

} // namespace tarnwick::platform
