/*
 * Builds each colour from its text while static objects are initialized, so an initializer in
 * another source file cannot count on finding these values ready.
 */
#include "checkout/host/Color.h"

#include "checkout/host/ColorFromHex.h"

namespace tarnwick {

const platform::Color Color::redColor = colorFromHex("B71C1C");
const platform::Color Color::gray = colorFromHex("c7c7c7");
const platform::Color Color::startColor = colorFromHex("1a3c96");
const platform::Color Color::endColor = colorFromHex("3587d9");
const platform::Color Color::buttonColor = colorFromHex("4BA202");
const platform::Color Color::buttonStartColor = colorFromHex("1a3c96");
const platform::Color Color::buttonEndColor = colorFromHex("3587d9");

} // namespace tarnwick
