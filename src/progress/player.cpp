/*
 * Writes a record as comma-ended fields, so records can be joined without a separator.
 */
#include "progress/player.h"

std::string Player::ToSaveString() const {
    std::string out = Locked ? "True," : "False,";
    out += std::to_string(Stars);
    out += ',';
    out += std::to_string(HightScore);
    out += ',';
    out += std::to_string(Background);
    out += ',';
    return out;
}
