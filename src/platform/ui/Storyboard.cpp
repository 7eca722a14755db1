/*
 * Builds view controllers from factories kept in one process-wide registry, keyed by storyboard
 * name and then by scene identifier. A storyboard object carries only its name and looks the
 * registry up on each request, so scenes registered or replaced later are seen by objects that
 * already exist. A segue resolves to a scene identifier and then takes the same path as a direct
 * request.
 */
#include "platform/ui/Storyboard.h"

#include "platform/ui/ViewController.h"

#include <map>

namespace tarnwick::platform {

namespace {
struct Scenes {
    std::map<std::string, Storyboard::SceneFactory> factories;
    std::map<std::string, std::string> segues;
};

std::map<std::string, Scenes>& registry()
{
    // Built on first use, so registration during static initialisation works in whatever order
    // files are initialised.
    static std::map<std::string, Scenes> storyboards;
    return storyboards;
}

const Scenes* scenesOf(const std::string& storyboard)
{
    // Uses find, as operator[] would add an empty storyboard for each unknown name.
    const auto found = registry().find(storyboard);
    return found == registry().end() ? nullptr : &found->second;
}
}

Storyboard::Storyboard(std::string name)
    : name_(std::move(name))
{
}

std::shared_ptr<Storyboard> Storyboard::named(const std::string& name)
{
    const auto* scenes = scenesOf(name);
    // An entry can exist without scenes: registering a segue creates one, and unregistering the
    // last scene leaves one behind.
    if (!scenes || scenes->factories.empty()) {
        return nullptr;
    }
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<Storyboard>(new Storyboard(name));
}

const std::string& Storyboard::name() const
{
    return name_;
}

std::shared_ptr<ViewController> Storyboard::instantiateViewController(const std::string& identifier)
{
    const auto* scenes = scenesOf(name_);
    if (!scenes) {
        return nullptr;
    }
    const auto found = scenes->factories.find(identifier);
    if (found == scenes->factories.end()) {
        return nullptr;
    }
    // A copy: the factory may register scenes of its own.
    const auto factory = found->second;
    auto controller = factory();
    if (!controller) {
        return nullptr;
    }
    // Set before awakeFromNib, so that the controller can already reach its storyboard there.
    controller->storyboard_ = shared_from_this();
    controller->awakeFromNib();
    return controller;
}

std::shared_ptr<ViewController> Storyboard::instantiateSegueDestination(const std::string& segueIdentifier)
{
    const auto* scenes = scenesOf(name_);
    if (!scenes) {
        return nullptr;
    }
    const auto found = scenes->segues.find(segueIdentifier);
    if (found == scenes->segues.end()) {
        return nullptr;
    }
    // The scene is looked up only now, so a segue may be registered before the scene it opens.
    const auto destination = found->second;
    return instantiateViewController(destination);
}

void Storyboard::registerScene(const std::string& storyboard, const std::string& identifier, SceneFactory factory)
{
    registry()[storyboard].factories[identifier] = std::move(factory);
}

void Storyboard::unregisterScene(const std::string& storyboard, const std::string& identifier)
{
    registry()[storyboard].factories.erase(identifier);
}

void Storyboard::registerSegue(
    const std::string& storyboard, const std::string& segueIdentifier, const std::string& destinationScene)
{
    registry()[storyboard].segues[segueIdentifier] = destinationScene;
}

void Storyboard::unregisterSegue(const std::string& storyboard, const std::string& segueIdentifier)
{
    registry()[storyboard].segues.erase(segueIdentifier);
}

} // namespace tarnwick::platform
