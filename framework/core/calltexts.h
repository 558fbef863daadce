#pragma once
// The texts of one call into LRV_Forms: each pointer stays valid while the
// object lives, and the bytes are wiped when it ends, since passwords pass
// through here too.
#include <QByteArray>
#include <QString>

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
