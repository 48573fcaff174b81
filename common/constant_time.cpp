#include "common/constant_time.h"

#include <algorithm>

bool constant_time_equal(const QByteArray &a, const QByteArray &b)
{
    const int n = std::max(a.size(), b.size());
    unsigned diff = unsigned(a.size() ^ b.size());
    for (int i = 0; i < n; ++i) {
        // Past its end an array reads as zero, so the loop never branches on the contents.
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= unsigned(x ^ y);
    }
    return diff == 0;
}
