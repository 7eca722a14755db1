/*
 * Lays a rounded text field inside a grey bar and passes the field's editing events on to a
 * delegate. The delegate is held weakly and looked up at each event, so it may be set, replaced or
 * destroyed at any time; without one the event is dropped.
 */
#include "platform/ui/SearchBar.h"

namespace tarnwick::platform {

namespace {
    constexpr double fieldInset = 8;
}

SearchBar::SearchBar(Rect frame)
    : View(frame)
    , field_(std::make_shared<TextField>())
{
    setBackgroundColor(Color::rgba(0.79, 0.79, 0.81));
    field_->setBorderStyle(TextBorderStyle::roundedRect);
    field_->setPlaceholder("Search");
    addSubview(field_);
    field_->addAction("searchBarTextDidChange", [this](Control&) {
        if (auto watcher = delegate())
            watcher->searchBarTextDidChange(*this, field_->text());
    }, ControlEvent::editingChanged);
    field_->addAction("searchBarSearchButtonClicked", [this](Control&) {
        if (auto watcher = delegate())
            watcher->searchBarSearchButtonClicked(*this);
    }, ControlEvent::editingDidEndOnExit);
    layoutSubviews();
}

SearchBar::~SearchBar()
{
    // The field may outlive the bar; its actions point back here.
    field_->removeTarget(nullptr, {}, ControlEvent::editingChanged | ControlEvent::editingDidEndOnExit);
}

void SearchBar::layoutSubviews()
{
    const Rect b = bounds();
    // A bar of 320 by 44 gives a field of 304 by 28; below 16 points the size stops at 0.
    field_->setFrame(Rect(fieldInset, fieldInset, std::max(0.0, b.width() - 2 * fieldInset), std::max(0.0, b.height() - 2 * fieldInset)));
}

} // namespace tarnwick::platform
