/*
 * Reads RTF into a QTextDocument and writes a QTextDocument back out as RTF. When the bytes do not
 * start with "{\rtf", readRtf loads them as plain text through the 1250 decoder. Otherwise a
 * Reader walks the bytes once, saving its State on each "{" and restoring it on each "}". Along
 * the way it reads the font and colour tables and skips groups that hold no text. Text goes
 * through insert(), which opens a new block only when text follows a paragraph end, and the state
 * at each paragraph end sets that paragraph's alignment and bullet. writeRtf walks blocks and
 * fragments, builds the font and colour tables as it meets them, and writes the text as 7-bit
 * escapes.
 */
#include "platform/richtext/rtf.h"

#include "platform/db/cp1250.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cctype>
#include <cmath>

namespace richtext {

namespace {

// --- Reading -------------------------------------------------------------------------------------------

// Groups that hold no text of the document.
const QSet<QByteArray>& skippedDestinations()
{
    // Looked up by the control word that opens a group; openGroup skips such a group whole. A
    // group opened by any other word is read normally.
    static const QSet<QByteArray> set = {
        "stylesheet", "info",        "pict",       "object",    "header",    "footer",    "headerl",
        "headerr",    "headerf",     "footerl",    "footerr",   "footerf",   "pntext",    "listtable",
        "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping",
        "latentstyles", "datastore", "fldinst",    "filetbl",   "revtbl",    "footnote",  "annotation",
        "nonshppict", "shp",         "bkmkstart",  "bkmkend",   "author",    "operator",  "title",
        "subject",    "comment",     "keywords",   "doccomm",   "template",  "company",   "creatim",
        "revtim",     "printim",     "buptim",     "userprops", "mmathPr",   "wgrffmtfilter",
    };
    return set;
}

// Character and paragraph properties, saved and restored with each group. The font, size, colour
// and style defaults match what \plain sets; align and bullet match what \pard sets.
struct State {
    int font = -1;   // -1: none named
    int fs = 0;      // half points, 0 not given
    int cf = 0;      // colour table index, 0 automatic
    bool b = false, i = false, ul = false;
    int uc = 1;      // fallback characters after \uN
    int align = 0;   // 0 left, 1 right, 2 centre, 3 justified
    // bulletGroup sets this on the state saved at its own group's "{". Closing that group restores
    // the state, so the surrounding text gets the bullet.
    bool bullet = false;
};

class Reader {
public:
    // Keeps references to the bytes and the document, so both must outlive the Reader. readRtf
    // clears the document first, so the cursor starts in its only block.
    Reader(const QByteArray& s, QTextDocument& doc) : s_(s), doc_(doc), cur_(&doc) {}

    void run()
    {
        const qsizetype n = s_.size();
        while (p_ < n) {
            const char c = s_[p_];
            if (c == '{') {
                ++p_;
                stack_.push_back(st_);
                openGroup();
            } else if (c == '}') {
                ++p_;
                closeGroup();
            } else if (c == '\\') {
                control();
            } else if (c == '\r' || c == '\n') {
                ++p_;
            } else {
                // Plain text runs up to the next brace, backslash or line end. Raw line ends in
                // RTF are not text and are dropped.
                const qsizetype start = p_;
                while (p_ < n && s_[p_] != '{' && s_[p_] != '}' && s_[p_] != '\\' && s_[p_] != '\r'
                       && s_[p_] != '\n')
                    ++p_;
                // Each run is decoded with the code page in effect at that point, which \ansicpg
                // can change.
                insert(decode(s_.mid(start, p_ - start)));
            }
        }
        // The last paragraph gets its format here. This is skipped when a \par already formatted
        // it and no text followed.
        if (!needBlock_)
            applyParagraph();
    }

private:
    void closeGroup()
    {
        // An unmatched "}" leaves the current state as it is.
        if (!stack_.isEmpty()) {
            st_ = stack_.back();
            stack_.pop_back();
        }
    }

    // A group opened: tables and text-less groups are read or skipped whole.
    void openGroup()
    {
        // A "{\*" group is skipped unless its word is "pn". Its saved state is popped here at
        // once, because skipRest and bulletGroup both consume the closing "}".
        if (s_.mid(p_, 2) == "\\*") {
            p_ += 2;
            skipSpaces();
            const qsizetype at = p_;
            const QByteArray w = peekWord();
            if (w == "pn") {
                p_ = at;
                bulletGroup();
            } else {
                skipRest();
            }
            closeGroup();
            return;
        }
        // A group that does not start with a control word is read as ordinary content.
        if (p_ >= s_.size() || s_[p_] != '\\')
            return;
        const qsizetype at = p_;
        const QByteArray w = peekWord();
        if (w == "fonttbl") {
            fontTable();
            closeGroup();
        } else if (w == "colortbl") {
            colorTable();
            closeGroup();
        } else if (w == "pn") {
            bulletGroup();
            closeGroup();
        } else if (skippedDestinations().contains(w)) {
            skipRest();
            closeGroup();
        } else {
            // For any other word, p_ goes back to the backslash so that run() reads the word as a
            // control.
            p_ = at;
        }
    }

    void skipSpaces()
    {
        while (p_ < s_.size() && (s_[p_] == '\r' || s_[p_] == '\n' || s_[p_] == ' '))
            ++p_;
    }

    // The letters of the control word at p_ (after its backslash); p_ moves past them.
    QByteArray peekWord()
    {
        if (p_ >= s_.size() || s_[p_] != '\\')
            return {};
        // Only letters are taken; digits and delimiters stay in place, so "\f0" gives "f".
        qsizetype q = p_ + 1;
        while (q < s_.size() && std::isalpha(static_cast<unsigned char>(s_[q])))
            ++q;
        const QByteArray w = s_.mid(p_ + 1, q - p_ - 1);
        p_ = q;
        return w;
    }

    // Reads a control word or symbol at p_ (a backslash).
    bool readControl(QByteArray& word, int& param, bool& hasParam)
    {
        // Returns false only when the backslash is the last byte. A non-letter after the backslash
        // is a one-byte control symbol, such as \' or \{ or a line end. Letters form a word, which
        // may be followed by a minus and digits; one space after the word belongs to it.
        ++p_;
        hasParam = false;
        param = 0;
        word.clear();
        if (p_ >= s_.size())
            return false;
        if (!std::isalpha(static_cast<unsigned char>(s_[p_]))) {
            word = QByteArray(1, s_[p_]);
            ++p_;
            return true;
        }
        const qsizetype start = p_;
        while (p_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[p_])))
            ++p_;
        word = s_.mid(start, p_ - start);
        bool negative = false;
        if (p_ < s_.size() && s_[p_] == '-') {
            negative = true;
            ++p_;
        }
        qint64 v = 0;
        while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) {
            hasParam = true;
            // Once the value reaches 100000000, further digits are read but ignored, which keeps
            // the value within an int. "\fs24" gives the word "fs" with parameter 24.
            if (v < 100000000)
                v = v * 10 + (s_[p_] - '0');
            ++p_;
        }
        param = int(negative ? -v : v);
        if (p_ < s_.size() && s_[p_] == ' ')
            ++p_;
        return true;
    }

    int hexByte()
    {
        // Gives -1 without moving when fewer than two bytes remain or they do not read as hex.
        if (p_ + 2 > s_.size())
            return -1;
        bool ok = false;
        const int v = s_.mid(p_, 2).toInt(&ok, 16);
        if (!ok)
            return -1;
        p_ += 2;
        return v;
    }

    // Skips to the end of the group whose "{" was read.
    void skipRest()
    {
        // Counts nested braces, so inner groups are skipped as well. Control words are read whole,
        // so "\{" and "\}" do not change the depth. \binN skips N raw bytes, which may contain
        // braces.
        int depth = 1;
        while (p_ < s_.size() && depth > 0) {
            const char c = s_[p_];
            if (c == '\\') {
                QByteArray w;
                int param;
                bool has;
                readControl(w, param, has);
                if (w == "bin" && has && param > 0)
                    p_ += param;
            } else {
                if (c == '{')
                    ++depth;
                else if (c == '}')
                    --depth;
                ++p_;
            }
        }
    }

    // A paragraph-numbering group: the paragraph gets a bullet.
    void bulletGroup()
    {
        // The group is skipped whole; only its presence matters.
        skipRest();
        if (!stack_.isEmpty())
            stack_.back().bullet = true;
    }

    void fontTable()
    {
        // Reads entries like {\f0\fnil Name;} up to the table's closing "}". \fN starts an entry.
        // Text and \'xx bytes up to ";" form the name, decoded with the current code page. Nested
        // "{\*" groups are skipped, and other control words are ignored.
        int depth = 1;
        int current = -1;
        QByteArray name;
        while (p_ < s_.size() && depth > 0) {
            const char c = s_[p_];
            if (c == '{') {
                ++p_;
                if (s_.mid(p_, 2) == "\\*")
                    skipRest();
                else
                    ++depth;
            } else if (c == '}') {
                ++p_;
                --depth;
            } else if (c == '\\') {
                QByteArray w;
                int param;
                bool has;
                readControl(w, param, has);
                if (w == "f" && has) {
                    current = param;
                    name.clear();
                } else if (w == "'") {
                    const int v = hexByte();
                    if (v >= 0)
                        name += char(v);
                }
            } else {
                ++p_;
                if (c == ';') {
                    if (current >= 0)
                        fonts_.insert(current, decode(name).trimmed());
                    name.clear();
                } else if (c != '\r' && c != '\n') {
                    name += c;
                }
            }
        }
    }

    void colorTable()
    {
        // Each ";" ends one entry. An entry with none of \red, \green or \blue is stored as an
        // invalid QColor, so the indexes stay in line with \cfN. A missing component counts as 0:
        // "\red255;" gives (255,0,0). Reading stops after the first "}".
        int r = -1, g = -1, b = -1;
        while (p_ < s_.size()) {
            const char c = s_[p_];
            if (c == '}') {
                ++p_;
                return;
            }
            if (c == '\\') {
                QByteArray w;
                int param;
                bool has;
                readControl(w, param, has);
                if (w == "red")
                    r = param;
                else if (w == "green")
                    g = param;
                else if (w == "blue")
                    b = param;
            } else {
                ++p_;
                if (c == ';') {
                    colors_ << (r < 0 && g < 0 && b < 0 ? QColor() : QColor(qMax(r, 0), qMax(g, 0), qMax(b, 0)));
                    r = g = b = -1;
                } else if (c == '{') {
                    skipRest();
                }
            }
        }
    }

    QString decode(const QByteArray& bytes) const
    {
        // Only code page 1252 is read as Latin-1. Any other \ansicpg value, like the default 1250,
        // goes through the 1250 decoder.
        if (codePage_ == 1252)
            return QString::fromLatin1(bytes);
        return tdb::fromCp1250(bytes);
    }

    void control()
    {
        QByteArray w;
        int param;
        bool has;
        if (!readControl(w, param, has))
            return;
        // A toggle word with no parameter, or a nonzero one, turns its property on: \b switches
        // bold on and \b0 switches it off.
        const bool on = !has || param != 0;
        if (w == "par") {
            endParagraph();
        } else if (w == "pard") {
            st_.align = 0;
            st_.bullet = false;
        } else if (w == "plain") {
            st_.font = -1;
            st_.fs = 0;
            st_.cf = 0;
            st_.b = st_.i = st_.ul = false;
        } else if (w == "b") {
            st_.b = on;
        } else if (w == "i") {
            st_.i = on;
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulwave"
                   || w == "ulth") {
            st_.ul = on;
        } else if (w == "ulnone") {
            st_.ul = false;
        } else if (w == "f") {
            st_.font = param;
        } else if (w == "fs") {
            st_.fs = param;
        } else if (w == "cf") {
            st_.cf = param;
        } else if (w == "ql") {
            st_.align = 0;
        } else if (w == "qr") {
            st_.align = 1;
        } else if (w == "qc") {
            st_.align = 2;
        } else if (w == "qj") {
            st_.align = 3;
        } else if (w == "ansicpg") {
            codePage_ = param;
        } else if (w == "uc") {
            st_.uc = qMax(param, 0);
        } else if (w == "u") {
            // N is a signed 16-bit value, so -3 maps to 65533. The next uc fallback characters are
            // then skipped.
            insert(QString(QChar(char16_t(param < 0 ? param + 65536 : param))));
            skipFallback(st_.uc);
        } else if (w == "'") {
            const int v = hexByte();
            if (v >= 0)
                insert(decode(QByteArray(1, char(v))));
        } else if (w == "\\" || w == "{" || w == "}") {
            insert(QString::fromLatin1(w));
        } else if (w == "line") {
            insert(QString(QChar::LineSeparator));
        } else if (w == "tab") {
            insert(QStringLiteral("\t"));
        } else if (w == "~") {
            insert(QString(QChar::Nbsp));
        } else if (w == "_") {
            insert(QStringLiteral("-"));
        } else if (w == "emdash") {
            insert(QString(QChar(0x2014)));
        } else if (w == "endash") {
            insert(QString(QChar(0x2013)));
        } else if (w == "bullet") {
            insert(QString(QChar(0x2022)));
        } else if (w == "lquote") {
            insert(QString(QChar(0x2018)));
        } else if (w == "rquote") {
            insert(QString(QChar(0x2019)));
        } else if (w == "ldblquote") {
            insert(QString(QChar(0x201C)));
        } else if (w == "rdblquote") {
            insert(QString(QChar(0x201D)));
        } else if (w == "bin" && has && param > 0) {
            // Steps over the N raw bytes of \binN.
            p_ += param;
        } else if (w == "\r" || w == "\n") {
            // A backslash before a raw line end acts as \par.
            endParagraph();
        }
    }

    // The fallback of \uN: count characters, a \'xx or control symbol being one.
    void skipFallback(int count)
    {
        // Stops early at a brace, so the fallback never crosses a group boundary.
        while (count > 0 && p_ < s_.size()) {
            const char c = s_[p_];
            if (c == '{' || c == '}')
                return;
            if (c == '\\') {
                if (s_.mid(p_, 2) == "\\'") {
                    p_ += 2;
                    hexByte();
                } else {
                    QByteArray w;
                    int param;
                    bool has;
                    readControl(w, param, has);
                }
            } else {
                ++p_;
            }
            --count;
        }
    }

    QTextCharFormat charFormat() const
    {
        QTextCharFormat f;
        // Only a font the text names: without one the editor's own font shows.
        if (st_.font >= 0 && !fonts_.value(st_.font).isEmpty())
            f.setFontFamilies({fonts_.value(st_.font)});
        // \fs is given in half points: \fs24 gives 12 pt.
        if (st_.fs > 0)
            f.setFontPointSize(st_.fs / 2.0);
        // Index 0, an index outside the table, or an automatic entry keeps the default colour.
        if (st_.cf > 0 && st_.cf < colors_.size() && colors_[st_.cf].isValid())
            f.setForeground(colors_[st_.cf]);
        // Weight, italic and underline are set on every run, so a run never inherits them from the
        // cursor.
        f.setFontWeight(st_.b ? QFont::Bold : QFont::Normal);
        f.setFontItalic(st_.i);
        f.setFontUnderline(st_.ul);
        return f;
    }

    void insert(const QString& text)
    {
        if (text.isEmpty())
            return;
        // A block is created only when text follows a paragraph end, so a final \par adds no empty
        // paragraph.
        if (needBlock_) {
            cur_.insertBlock(QTextBlockFormat(), charFormat());
            needBlock_ = false;
        }
        cur_.insertText(text, charFormat());
    }

    void endParagraph()
    {
        // For "\par\par", the second \par finds needBlock_ still set and inserts an empty block,
        // which keeps the blank paragraph.
        if (needBlock_)
            cur_.insertBlock(QTextBlockFormat(), charFormat());
        applyParagraph();
        needBlock_ = true;
    }

    // The paragraph state in effect at its end applies to the paragraph.
    void applyParagraph()
    {
        QTextBlockFormat bf = cur_.blockFormat();
        static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
        // control() only ever stores 0 to 3 in st_.align, so it indexes this table directly.
        bf.setAlignment(aligns[st_.align]);
        cur_.setBlockFormat(bf);
        QTextBlock block = cur_.block();
        // A bullet block already in a list stays there. Otherwise it joins the previous block's
        // disc list or starts a new one, so consecutive bullet paragraphs share one list.
        if (st_.bullet) {
            if (block.textList())
                return;
            QTextList* previous = block.previous().isValid() ? block.previous().textList() : nullptr;
            if (previous && previous->format().style() == QTextListFormat::ListDisc)
                previous->add(block);
            else
                cur_.createList(QTextListFormat::ListDisc);
        } else if (QTextList* list = block.textList()) {
            // A block without a bullet leaves its list and its indent is reset to 0.
            list->remove(block);
            QTextBlockFormat plain = cur_.blockFormat();
            plain.setIndent(0);
            cur_.setBlockFormat(plain);
        }
    }

    const QByteArray& s_;
    QTextDocument& doc_;
    QTextCursor cur_;
    qsizetype p_ = 0;
    State st_;
    QList<State> stack_;
    QHash<int, QString> fonts_;
    QList<QColor> colors_;
    // Stays 1250 until an \ansicpg word changes it.
    int codePage_ = 1250;
    // True after a paragraph end until text arrives. The first paragraph uses the document's
    // existing first block.
    bool needBlock_ = false;
};

// --- Writing -------------------------------------------------------------------------------------------

// A text as 7-bit RTF: code page 1250 characters as \'xx, others as \uN?.
QByteArray escaped(const QString& text)
{
    QByteArray out;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator || u == '\n') {
            out += "\\line ";
        } else if (u == QChar::ObjectReplacementCharacter) {
            continue;
        } else if (u >= 0x20 && u < 0x7F) {
            out += char(u);
        } else {
            QByteArray b;
            if (!ch.isSurrogate() && tdb::toCp1250Checked(QStringView(&ch, 1), &b) && b.size() == 1)
                out += "\\'" + QByteArray::number(uchar(b[0]), 16).rightJustified(2, '0');
            else
                out += "\\u" + QByteArray::number(int(qint16(u))) + '?';
        }
    }
    return out;
}

} // namespace

void readRtf(const QByteArray& bytes, QTextDocument& doc)
{
    doc.clear();
    if (!bytes.startsWith("{\\rtf")) {
        QByteArray text = bytes;
        text.replace("\r\n", "\n");
        doc.setPlainText(tdb::fromCp1250(text));
        return;
    }
    Reader(bytes, doc).run();
}

QByteArray writeRtf(const QTextDocument& doc)
{
    // Font 0 is the document's default family, matching \deff0. Other families get indexes in
    // order of first use.
    QStringList fonts{doc.defaultFont().family()};
    QList<QColor> colors;
    QByteArray body;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        body += "\\pard";
        if (block.textList()) {
            // A list block of any style is written as a bullet paragraph with a hanging indent. On
            // reading, \pntext is skipped and the \*\pn group sets the bullet.
            body += "{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent360{\\pntxtb\\'95}}\\fi-360\\li360";
        }
        // Left alignment writes nothing, because \pard already resets to left.
        const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            body += "\\qc";
        else if (a & Qt::AlignRight)
            body += "\\qr";
        else if (a & Qt::AlignJustify)
            body += "\\qj";
        body += ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat f = frag.charFormat();
            // Each fragment is a group of its own that starts with \plain, so no formatting
            // carries over to the next fragment.
            QByteArray props = "{\\plain";
            // A font is written only when the fragment sets one; otherwise the \deff0 default
            // applies.
            if (f.hasProperty(QTextFormat::FontFamilies) || f.hasProperty(QTextFormat::FontFamily)) {
                const QString family = f.font().family();
                qsizetype fi = fonts.indexOf(family);
                if (fi < 0) {
                    fonts << family;
                    fi = fonts.size() - 1;
                }
                props += "\\f" + QByteArray::number(fi);
            }
            if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
                props += "\\fs" + QByteArray::number(qRound(f.fontPointSize() * 2));
            if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
                const QColor c = f.foreground().color();
                qsizetype ci = colors.indexOf(c);
                if (ci < 0) {
                    colors << c;
                    ci = colors.size() - 1;
                }
                // Colour indexes start at 1, because the table opens with the empty automatic
                // entry ";".
                props += "\\cf" + QByteArray::number(ci + 1);
            }
            if (f.fontWeight() > QFont::Normal)
                props += "\\b";
            if (f.fontItalic())
                props += "\\i";
            if (f.fontUnderline())
                props += "\\ul";
            body += props + ' ' + escaped(frag.text()) + '}';
        }
        body += "\\par\r\n";
    }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1{\\fonttbl";
    for (qsizetype i = 0; i < fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset238 " + escaped(fonts[i]) + ";}";
    out += '}';
    // The colour table is written only when some fragment has a colour.
    if (!colors.isEmpty()) {
        out += "{\\colortbl ;";
        for (const QColor& c : colors)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
                + QByteArray::number(c.blue()) + ';';
        out += '}';
    }
    out += "\r\n" + body + "}";
    return out;
}

} // namespace richtext
