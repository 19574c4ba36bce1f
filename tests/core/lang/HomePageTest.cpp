#include "core/lang/HomePage.h"

#include <gtest/gtest.h>

namespace cf {

TEST(HomePage, AddressOnTheMakersHostOrNone) {
    EXPECT_EQ(Home_Page_Url("www.quillmarch.example", "CF40718"),
              "http://www.quillmarch.example/HOME/default.asp?frompg=CF40718");
    EXPECT_EQ(Home_Page_Url("192.168.2.1:8080", "CF40718"),
              "http://192.168.2.1:8080/HOME/default.asp?frompg=CF40718");
    for (const char* host : {"", "evil.example/x?", "a b", "host#frag", "user@host", "-x"})
        EXPECT_EQ(Home_Page_Url(host, "CF40718"), "") << host;
}

} // namespace cf
