#pragma once
// A setting's value written as text with its type, for stores that keep only strings (the
// browser's local storage): "i" + a whole number, "f" + a decimal, "s" + the text itself.
#include <optional>
#include <string>

#include "platform/settings_store.h"

namespace engine {

// The shortest decimal text that reads back as the same double.
[[nodiscard]] std::string ShortestDecimal(double value);

[[nodiscard]] std::string EncodeSetting(const SettingValue& value);
// The value again; nothing when the text is not one that EncodeSetting writes (a broken or
// foreign entry), which the store then treats as a missing key.
[[nodiscard]] std::optional<SettingValue> DecodeSetting(const std::string& text);

}  // namespace engine
