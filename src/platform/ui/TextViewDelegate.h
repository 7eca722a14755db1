#pragma once

#include "platform/ui/TextRange.h"

#include <string>

namespace tarnwick::platform {

class TextView;

// What a text view asks and tells about editing. Every answer defaults to yes.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;

    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) { }
    virtual void textViewDidEndEditing(TextView&) { }
    // Before every edit a person makes, as for text fields.
    virtual bool shouldChangeTextIn(TextView&, TextRange, const std::string& /*replacement*/) { return true; }
    virtual void textViewDidChange(TextView&) { }
};

} // namespace tarnwick::platform
