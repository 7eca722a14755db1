#pragma once

#include "platform/ui/View.h"

namespace tarnwick::platform {

// A view that shows part of a larger content area and scrolls it with the wheel, a drag of the pointer or
// from code. Content goes into `documentView`, whose frame follows the offset. While scrolling is on and
// the content is larger than the view, a thin indicator at the edge shows where the visible part lies (a desktop has no
// finger on the list to reveal that it scrolls).
class ScrollView : public View {
public:
    explicit ScrollView(Rect frame = {});

    Point contentOffset() const { return contentOffset_; }
    // Kept between the top left and the far end of the content.
    void setContentOffset(Point offset);
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    // Scrolls by a wheel or a drag; nothing when scrolling is off.
    void scrollBy(double dx, double dy);
    // The part of the content on show, in content coordinates.
    Rect visibleRect() const;
    // Scrolls as little as it takes to show `rect` (in content coordinates), as far as the content goes.
    void scrollRectToVisible(Rect rect);

    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows);
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows);
    // The indicators (hidden while the content fits that way).
    const View& verticalScrollIndicator() const { return *verticalIndicator_; }
    const View& horizontalScrollIndicator() const { return *horizontalIndicator_; }

    View& documentView() const { return *documentView_; }

    void layoutSubviews() override;

protected:
    virtual void didScroll() { }

private:
    void placeDocument();
    void placeIndicators();

    std::shared_ptr<View> documentView_;
    std::shared_ptr<View> verticalIndicator_;
    std::shared_ptr<View> horizontalIndicator_;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    Point contentOffset_;
    Size contentSize_;
    bool scrollEnabled_ = true;
};

} // namespace tarnwick::platform
