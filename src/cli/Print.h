#pragma once
// What cf40718 prints: text and whole numbers, through stdio's standard output and error, in
// the order given. The streams library is not needed for that, nor its start-up cost, which
// every run of the program would pay.

#include <charconv>
#include <cstdio>
#include <string_view>
#include <type_traits>

namespace cf::cli {

class Printer {
public:
    // With `flushFirst`, what waits in that stream's buffer is written before each text: the
    // error stream flushes the output first, so that a terminal or a file that takes both
    // shows them in the order they were printed.
    explicit Printer(std::FILE* to, std::FILE* flushFirst = nullptr)
        : to_(to), flushFirst_(flushFirst) {}

    Printer& operator<<(std::string_view s) {
        if (flushFirst_) std::fflush(flushFirst_);
        std::fwrite(s.data(), 1, s.size(), to_);
        return *this;
    }
    Printer& operator<<(const char* s) { return *this << std::string_view(s); }
    Printer& operator<<(char c) { return *this << std::string_view(&c, 1); }
    // Whole numbers in decimal. Characters and truth values are not numbers here.
    template <typename T,
              std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                   !std::is_same_v<T, char> && !std::is_same_v<T, signed char> &&
                                   !std::is_same_v<T, unsigned char>,
                               int> = 0>
    Printer& operator<<(T v) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        return *this << std::string_view(digits, static_cast<size_t>(end - digits));
    }

    void Flush() { std::fflush(to_); }

private:
    std::FILE* to_;
    std::FILE* flushFirst_;
};

// Standard output.
inline Printer& Out() {
    static Printer out(stdout);
    return out;
}
// Standard error, which flushes standard output before it writes.
inline Printer& Err() {
    static Printer err(stderr, stdout);
    return err;
}

} // namespace cf::cli
