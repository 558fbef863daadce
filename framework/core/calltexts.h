#pragma once
// The texts of one call into LRV_Forms: each pointer stays valid while the
// object lives, and the bytes are wiped when it ends, since passwords pass
// through here too.
#include <QByteArray>
#include <QString>

#include <cstring>
#include <deque>

class CallTexts {
public:
    CallTexts() = default;
    CallTexts(const CallTexts&) = delete;
    CallTexts& operator=(const CallTexts&) = delete;
    ~CallTexts()
    {
        for (QByteArray& b : texts_)
            b.fill('\0');
    }

    // The UTF-8 text of s, kept until the object ends.
    const char* operator()(const QString& s)
    {
        texts_.push_back(s.toUtf8());
        return texts_.back().constData();
    }

private:
    std::deque<QByteArray> texts_;
};

// A secret returned by the library: copied, then the library's copy wiped.
inline QString TakeDLLSecret(const char* p)
{
    const QString s = p ? QString::fromUtf8(p) : QString();
    if (p && *p)
        std::memset(const_cast<char*>(p), 0, std::strlen(p));
    return s;
}
