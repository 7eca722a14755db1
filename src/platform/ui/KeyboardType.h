#pragma once

namespace tarnwick::platform {

// The keyboard a field asks for: it hints the input method, and a keypad limits what can be typed
// (TextField::setKeyboardType).
enum class KeyboardType { defaultType, asciiCapable, numbersAndPunctuation, url, numberPad, phonePad, emailAddress, decimalPad };

} // namespace tarnwick::platform
