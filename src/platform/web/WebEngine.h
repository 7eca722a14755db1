#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace tarnwick::platform {

class View;

// The browser behind a web view: the real engine in the application and end-to-end tests, a scripted
// one in unit tests. It loads pages, runs scripts in them and tells its listener about page loads.
class WebEngine {
public:
    // Told of the loads of the page shown (its main frame, never a frame inside it), on the main thread.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void engineDidStartLoad() = 0;
        // A page loaded and shows, also one that a server sent with an error status.
        virtual void engineDidFinishLoad() = 0;
        // A page could not be loaded: no connection, no reply or a broken one, a refused TLS handshake,
        // an unknown host, an error status with nothing to show. A load that was stopped, or that
        // another navigation replaced, is no failure and is not told.
        virtual void engineDidFailLoad(const std::string& error) = 0;
        // The process that draws the page crashed, was killed or ended: the page shows nothing any more
        // and does nothing more; `reason` says what happened.
        virtual void engineRenderProcessDidTerminate(const std::string& reason) = 0;
    };

    // Receives a script's result as text: a text result as it stands, null, undefined or a failed
    // script as the empty text, any other value as its compact JSON text.
    using EvaluationHandler = std::function<void(std::string result)>;
    using Maker = std::function<std::unique_ptr<WebEngine>()>;

    WebEngine() = default;
    virtual ~WebEngine() = default;
    WebEngine(const WebEngine&) = delete;
    WebEngine& operator=(const WebEngine&) = delete;

    // The widget that shows the pages; the caller owns it from here on. Called once.
    virtual std::unique_ptr<QWidget> takeWidget() = 0;
    // Loads `html` as a page of its own with the address "about:blank", so that the page's address
    // never names the server that its forms post to.
    virtual void loadHTMLString(const std::string& html) = 0;
    // The address of the page shown (or being committed), fully percent-encoded; empty before any load.
    virtual std::string currentUrl() const = 0;
    // Runs `script` in the page shown; `handler` gets the result later, on the main thread, at most once.
    virtual void evaluateJavaScript(const std::string& script, EvaluationHandler handler) = 0;
    // Stops the load in progress, if any; a stopped load is not told to the listener.
    virtual void stop() = 0;

    void setListener(Listener* listener) { listener_ = listener; }

    // A new engine from the installed maker; the real engine when none was installed.
    static std::unique_ptr<WebEngine> make();
    // Gets the real engine ready while the customer is on `screen`, so that the next web view shows its
    // first page sooner: the browser starts, then a page with its process, and its widget waits in
    // `screen`'s window, in `screen`'s place, beneath every other view and taking no input until a web
    // view takes it. The page loads a blank page ahead, which its web view never hears of; a page asked
    // for before that has loaded follows it. It costs main-thread time on the next three turns of the
    // main queue. Nothing happens while a maker is installed.
    static void prepare(const View& screen);
    // Ends a browsing session: cookies, storage and cache of the pages so far are dropped, and later
    // pages start from nothing; what prepare() was still to make ready for it is not made. The pages
    // still on show keep working.
    static void endBrowsing();
    // The real engine's pages are trusted as the HTTP transport trusts its peers: by the system's
    // authorities and by those of the CA bundle at `bundle` (a PEM file, read now; none: the system's
    // alone). A page's certificate that the system does not vouch for is accepted only when its chain
    // ends in the bundle, names the page's host and is valid now; every other certificate error stays
    // refused. Ends the browsing, so that no page keeps a certificate the former bundle let through.
    static void trustCaBundle(const std::optional<std::filesystem::path>& bundle);
    // Replaces the maker (an empty one restores the real engine) and gives back the one it replaced.
    static Maker install(Maker maker);

protected:
    Listener* listener() const { return listener_; }

private:
    Listener* listener_ = nullptr;
};

} // namespace tarnwick::platform
