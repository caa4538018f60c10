#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <gtest/gtest.h>

// Runs the call and checks that it raises E with exactly this text.
template <class E>
void expectError(const std::function<void()>& call, const std::string& text)
{
    try {
        call();
        ADD_FAILURE() << "expected an exception with \"" << text << "\"";
    } catch (const E& error) {
        EXPECT_EQ(text, error.what());
    }
}

inline std::string arrayAtText(std::size_t n)
{
    return "array::at: __n (which is " + std::to_string(n) + ") >= _Nm (which is 128)";
}

// Checked look-ups in hash maps raise whatever text the standard library gives
// ("_Map_base::at" in older libraries, "unordered_map::at" in newer ones).
inline std::string mapAtText()
{
    try {
        std::unordered_map<int, int>().at(0);
    } catch (const std::out_of_range& error) {
        return error.what();
    }
    return {};
}

inline const std::string mapAtMessage = mapAtText();
