#pragma once
// The text exchange with the forwarding server that lends its camera list: the two requests and
// the reading of their replies. A reply is read as the server writes it: fields separated by a
// blank and a comma, each word running to the next white space, so words hold no blanks.
//
//     client: <camera count?>        server: <camera count=2>
//     client: <camera item=1?>       server: <camera item=1;gate ,rtsp://10.0.0.2/main ,10.0.0.2 ,554 ,admin ,main >

#include <cstddef>
#include <string>
#include <string_view>

// One camera of the server's list: the item number, three words, a number and two more words,
// in the server's order and code page. The second word is the stream URL.
struct tagForwardedCamera {
    int nItem = 0;
    std::string strName;
    std::string strUrl;
    std::string strWord3;
    int nNumber = 0;
    std::string strWord4;
    std::string strWord5;
};

namespace camera_list {

// One reply is read with one receive of at most this many bytes.
constexpr std::size_t kReplyBytes = 4096;
// The longest URL and the longest of the other words the list takes.
constexpr std::size_t kUrlChars = 4735;
constexpr std::size_t kWordChars = 63;

std::string CountRequest();
std::string ItemRequest(int item);
// The count of "<camera count=%d>"; false (count untouched) when the reply does not start so.
bool ParseCountReply(std::string_view reply, int* count);
// An item reply; false (camera untouched) when a field is missing, a number does not fit an
// int, or a word is longer than its limit.
bool ParseItemReply(std::string_view reply, tagForwardedCamera* camera);

}  // namespace camera_list
