#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tarnwick::platform {

class View;

// Views designed apart from the storyboard, built in C++ and found by name (the view class's name).
class Nib {
public:
    using ViewFactory = std::function<std::shared_ptr<View>()>;

    static void registerNib(const std::string& name, ViewFactory factory);
    static void unregisterNib(const std::string& name);

    // A fresh view from the nib `name`, or nothing when there is no such nib.
    static std::shared_ptr<View> instantiate(const std::string& name);
    // The same, or nothing when the view is not a `T`.
    template <class T> static std::shared_ptr<T> load(const std::string& name)
    {
        return std::dynamic_pointer_cast<T>(instantiate(name));
    }
};

} // namespace tarnwick::platform
