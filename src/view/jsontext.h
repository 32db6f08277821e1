// jsontext.h: JSON text written piece by piece, as nlohmann::json's dump
// writes it (no spaces, the members of an object in the order of their
// names, bytes that are no UTF-8 replaced), for the outputs whose bulk (a
// level's planes, its reach) would otherwise be made into a tree only to be
// written out.
#ifndef PLANSCAN_VIEW_JSONTEXT_H
#define PLANSCAN_VIEW_JSONTEXT_H

#include <algorithm>
#include <charconv>
#include <cstddef>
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

// Appends an array of count items; writeItem(at) appends item at.
template <typename WriteItem>
void appendArray(std::string& text, size_t count, WriteItem writeItem) {
    text += '[';
    for (size_t at = 0; at < count; at++) {
        if (at > 0)
            text += ',';
        writeItem(at);
    }
    text += ']';
}

// Appends a number as dump writes it.
inline void appendNumber(std::string& text, unsigned number) {
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.append(digits, end);
}

// Appends a string as dump writes it: in quotes as it is when it holds only
// printable ASCII but quotes and backslashes, else through the library.
inline void appendString(std::string& text, const std::string& value) {
    bool plain = std::all_of(value.begin(), value.end(),
                             [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
    if (!plain) {
        appendJson(text, value);
        return;
    }
    text += '"';
    text += value;
    text += '"';
}

// Appends a string that needs no escape in JSON (no '"', '\\', control
// character or byte above 127: the plane code's base64, the reach's letters).
inline void appendPlainString(std::string& text, const std::string& plain) {
    text += '"';
    text += plain;
    text += '"';
}

#endif
