#pragma once

#include <optional>
#include <string>

namespace tarnwick::platform {

enum class FontWeight { light, regular, medium, semibold, bold };

// A font by family and weight at a size in points. Names of the mobile system's fonts map onto the
// installed sans-serif family with the weight their name says; names we do not know give no font.
class Font {
public:
    // The system font of 17 points.
    Font();

    static std::optional<Font> named(const std::string& name, double size);
    static Font systemFont(double size, FontWeight weight = FontWeight::regular);
    static Font boldSystemFont(double size);
    // Readies the text engine once per process (the font database, the system font's faces, shaping and
    // glyphs): the first text laid out otherwise pays for it, about ten milliseconds, on a screen that is
    // opening. Needs a GUI application on its main thread; without one it does nothing.
    static void prepareTextEngine();

    const std::string& name() const { return name_; }
    double pointSize() const { return size_; }
    FontWeight weight() const { return weight_; }
    bool isItalic() const { return italic_; }
    Font withSize(double size) const;

    bool operator==(const Font&) const = default;

private:
    Font(std::string name, double size, FontWeight weight, bool italic);

    std::string name_;
    double size_;
    FontWeight weight_;
    bool italic_;
};

} // namespace tarnwick::platform
