#pragma once

#include "platform/ui/TextRange.h"

#include <string>

namespace tarnwick::platform {

class TextField;

// What a text field asks and tells about editing. Every answer defaults to yes.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;

    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) { }
    virtual void textFieldDidEndEditing(TextField&) { }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
    // Before every edit a person makes (typing, deleting, pasting, cutting, replacing a selection): the
    // range of the current text it replaces, in UTF-16 code units, and what it puts there. The delegate
    // may change the field's text here; an accepted edit then applies to that text, the range clamped,
    // or where the delegate moved it (TextField::movePendingEdit).
    virtual bool shouldChangeCharactersIn(TextField&, TextRange, const std::string& /*replacement*/) { return true; }
};

} // namespace tarnwick::platform
