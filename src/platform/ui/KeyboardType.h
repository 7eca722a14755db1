#pragma once

namespace tarnwick::platform {

// The keyboard a field asks for; on a desktop it only hints the input method.
enum class KeyboardType { defaultType, asciiCapable, numbersAndPunctuation, url, numberPad, phonePad, emailAddress, decimalPad };

} // namespace tarnwick::platform
