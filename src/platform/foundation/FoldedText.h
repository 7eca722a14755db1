#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::platform {

// A text case-folded once by the rules of a locale and composed, to be searched many times: "É", "é"
// and "e" + U+0301 fold alike, "e" and "é" do not. A list of names is folded once, and each search
// then folds only what is searched for.
class FoldedText {
public:
    // By the current locale's rules when `localeName` is empty.
    explicit FoldedText(std::string_view text, std::string_view localeName = {});

    // Folds every text by one locale.
    static std::vector<FoldedText> all(const std::vector<std::string>& texts, std::string_view localeName = {});

    // Whether `part` occurs in this text as whole characters ("e" does not occur in "e" + a combining
    // accent). An empty part occurs nowhere.
    bool contains(const FoldedText& part) const;

private:
    // Whether the locale folds the capital I to a dotless i (Turkish, Azerbaijani).
    struct Rules {
        bool dotlessI = false;
    };
    FoldedText(std::string_view text, Rules rules);
    bool isBoundary(std::size_t at) const;

    std::u16string folded_;
    // Whether each position of folded_ (and its end) starts a character; empty when every one does.
    std::vector<bool> boundaries_;
};

} // namespace tarnwick::platform
