#pragma once

#include "platform/ui/View.h"

namespace tarnwick::platform {

// A view that shows part of a larger content area and scrolls it with the wheel or from code. Content
// goes into `documentView`, whose frame follows the offset.
class ScrollView : public View {
public:
    explicit ScrollView(Rect frame = {});

    Point contentOffset() const { return contentOffset_; }
    // Kept between the top left and the far end of the content.
    void setContentOffset(Point offset);
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    // Scrolls by a wheel or a drag; nothing when scrolling is off.
    void scrollBy(double dx, double dy);
    // The part of the content on show, in content coordinates.
    Rect visibleRect() const;

    View& documentView() const { return *documentView_; }

    void layoutSubviews() override;

protected:
    virtual void didScroll() { }

private:
    void placeDocument();

    std::shared_ptr<View> documentView_;
    Point contentOffset_;
    Size contentSize_;
    bool scrollEnabled_ = true;
};

} // namespace tarnwick::platform
