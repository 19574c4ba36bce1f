#pragma once
// What cf40718 prints: text and whole numbers, through stdio's standard output and error, in
// the order given. The one way the commands write; the streams library is not needed for that,
// nor its start-up cost, which every run of the program would pay.

#include <cerrno>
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
    explicit Printer(std::FILE* to, Printer* flushFirst = nullptr)
        : to_(to), flushFirst_(flushFirst) {}

    Printer& operator<<(std::string_view s) {
        if (flushFirst_) flushFirst_->Flush();
        // After the first failure (a full disk, a closed pipe) the rest is not tried.
        if (!error_ && !s.empty() && std::fwrite(s.data(), 1, s.size(), to_) != s.size())
            error_ = errno ? errno : EIO;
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

    // Writes what waits in the buffer. False when anything printed so far was not written.
    bool Flush() {
        if (!error_ && std::fflush(to_) != 0) error_ = errno ? errno : EIO;
        return !error_;
    }
    // The errno of the first write that failed; 0 while every write succeeded.
    int Error() const { return error_; }

private:
    std::FILE* to_;
    Printer* flushFirst_;
    int error_ = 0;
};

// Standard output.
inline Printer& Out() {
    static Printer out(stdout);
    return out;
}
// Standard error, which flushes standard output before it writes.
inline Printer& Err() {
    static Printer err(stderr, &Out());
    return err;
}

} // namespace cf::cli
