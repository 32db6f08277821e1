// jsontext.h: JSON text written piece by piece, as nlohmann::json's dump
// writes it (no spaces, the members of an object in the order of their
// names, bytes that are no UTF-8 replaced), for the outputs whose bulk (a
// level's planes, its reach) would otherwise be made into a tree only to be
// written out.
#ifndef PLANSCAN_VIEW_JSONTEXT_H
#define PLANSCAN_VIEW_JSONTEXT_H

#include <string>

#include <nlohmann/json.hpp>

// Appends a value as dump writes it.
inline void appendJson(std::string& text, const nlohmann::json& value) {
    text += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Appends an object, member by member; writeValue(name) appends a member's
// value itself and returns true where the object holds only a placeholder
// for it, else returns false and the member's own value is written.
template <typename WriteValue>
void appendMembers(std::string& text, const nlohmann::json& object, WriteValue writeValue) {
    char separator = '{';
    for (const auto& [name, value] : object.items()) {
        text += separator;
        separator = ',';
        appendJson(text, name);
        text += ':';
        if (!writeValue(name))
            appendJson(text, value);
    }
    text += object.empty() ? "{}" : "}";
}

// Appends a string that needs no escape in JSON (no '"', '\\', control
// character or byte above 127: the plane code's base64, the reach's letters).
inline void appendPlainString(std::string& text, const std::string& plain) {
    text += '"';
    text += plain;
    text += '"';
}

#endif
