#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tarnwick::platform {

class ViewController;

// The screens of a storyboard, built in C++: each scene identifier names a factory that constructs the
// scene's controller (its controls, their attributes, styling, outlets and actions are the controller's
// own to build, in `loadView`), and each segue identifier names the scene it opens. Subsystems register
// their scenes at start-up; tests register, replace and unregister their own.
class Storyboard : public std::enable_shared_from_this<Storyboard> {
public:
    using SceneFactory = std::function<std::shared_ptr<ViewController>()>;

    // A new storyboard object on every call; nothing when no scene is registered under `name`.
    static std::shared_ptr<Storyboard> named(const std::string& name);

    const std::string& name() const;
    // A fresh controller of the scene, after its `awakeFromNib`; nothing for an unknown identifier.
    std::shared_ptr<ViewController> instantiateViewController(const std::string& identifier);
    // A fresh controller of the scene the segue opens; nothing for an unknown segue or scene.
    std::shared_ptr<ViewController> instantiateSegueDestination(const std::string& segueIdentifier);

    // Registers (or replaces) a scene of the storyboard `storyboard`.
    static void registerScene(const std::string& storyboard, const std::string& identifier, SceneFactory factory);
    template <class Controller> static void registerScene(const std::string& storyboard, const std::string& identifier)
    {
        registerScene(storyboard, identifier, [] { return std::make_shared<Controller>(); });
    }
    static void unregisterScene(const std::string& storyboard, const std::string& identifier);
    static void registerSegue(
        const std::string& storyboard, const std::string& segueIdentifier, const std::string& destinationScene);
    static void unregisterSegue(const std::string& storyboard, const std::string& segueIdentifier);

private:
    explicit Storyboard(std::string name);

    std::string name_;
};

} // namespace tarnwick::platform
