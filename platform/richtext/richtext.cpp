/*
 * Translates the mini-HTML markup into Qt rich text in one pass. translate() scans the markup,
 * gathers plain characters into a pending run, and hands each tag (read by parseTag) and each
 * entity to a Translator. The Translator keeps a stack of open inline elements and a list of
 * output lines, and <ind> splits a line into cells. At every line or cell break it closes all open
 * elements and reopens them in the next cell, so the markup of each cell is balanced. finish()
 * writes single-cell lines joined by <br>, rules as <hr>, and multi-cell lines as one-row tables.
 * The colour helpers map colour names and $BGR values to QColor and back, and <font color> uses
 * them.
 */
#include "platform/richtext/richtext.h"
#include "platform/richtext/richtext_cells.h"

#include <QBuffer>
#include <QHash>
#include <QRegularExpression>
#include <vector>

namespace richtext {

namespace {

// How the pictures of "idx:n" sources are written.
enum class Pictures { DataUrls, IconIndexes };

// One attribute of a parsed tag. Forms like <ind="n"> or <img "idx:n"> give values with an empty
// name, which attr(n, true) falls back to.
struct Attr {
    QString name;   // lower case; empty for a value written without a name
    QString value;
};

struct Tag {
    QString name;   // lower case
    bool closing = false;
    std::vector<Attr> attrs;

    // The named attribute, or the first value written without a name when
    // `orUnnamed` is set.
    std::optional<QString> attr(const QString& n, bool orUnnamed = false) const
    {
        // When a name is repeated, the first attribute of that name wins. Unnamed values are
        // looked at only after every named attribute misses.
        for (const Attr& a : attrs)
            if (a.name == n) return a.value;
        if (orUnnamed)
            for (const Attr& a : attrs)
                if (a.name.isEmpty()) return a.value;
        return std::nullopt;
    }
};

// Characters of an attribute name. parseTag skips any other character found between attributes.
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':'; }

// Reads the inside of a tag (between "<" and ">"); false when it is no tag.
bool parseTag(const QString& inner, Tag& tag)
{
    int i = 0;
    const int n = int(inner.size());
    if (i < n && inner[i] == u'/') { tag.closing = true; ++i; }
    // A tag must start with a letter after the optional "/". So text like "a < b" or "<3" is no
    // tag, and translate() keeps its "<" as text.
    if (i >= n || !inner[i].isLetter()) return false;
    int start = i;
    while (i < n && inner[i].isLetterOrNumber()) ++i;
    // The tag name ends at the first character that is not a letter or digit. For example, "<br/>"
    // gives the name "br", and the attribute loop then skips the "/".
    tag.name = inner.mid(start, i - start).toLower();

    auto skipBlanks = [&] { while (i < n && inner[i].isSpace()) ++i; };
    // A quoted value runs to its matching quote; an unclosed quote takes the rest of the tag. A
    // bare value runs to the next blank, and any quotes inside it stay part of it.
    auto readValue = [&]() -> QString {
        skipBlanks();
        if (i < n && (inner[i] == u'"' || inner[i] == u'\'')) {
            const QChar q = inner[i++];
            int s = i;
            while (i < n && inner[i] != q) ++i;
            QString v = inner.mid(s, i - s);
            if (i < n) ++i;
            return v;
        }
        int s = i;
        while (i < n && !inner[i].isSpace()) ++i;
        return inner.mid(s, i - s);
    };

    while (true) {
        skipBlanks();
        if (i >= n) break;
        const QChar c = inner[i];
        // A value with no name. "<ind="5">" reads the name "ind", then this "=", so "5" is stored
        // unnamed and found through attr(..., true).
        if (c == u'=') { ++i; tag.attrs.push_back({QString(), readValue()}); continue; }
        // A quoted value standing alone, as in <img "idx:3">, is also stored unnamed.
        if (c == u'"' || c == u'\'') { tag.attrs.push_back({QString(), readValue()}); continue; }
        if (!isNameChar(c)) { ++i; continue; }
        int s = i;
        while (i < n && isNameChar(inner[i])) ++i;
        Attr a{inner.mid(s, i - s).toLower(), QString()};
        skipBlanks();
        // A name with no "=" after it keeps an empty value.
        if (i < n && inner[i] == u'=') { ++i; a.value = readValue(); }
        tag.attrs.push_back(a);
    }
    return true;
}

// Finds the first run of digits, with an optional leading minus, anywhere in the text. "12px"
// gives 12 and "x-3" gives -3. It gives nothing when there are no digits or when the digits
// overflow an int.
std::optional<int> firstNumber(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("-?\\d+"));
    const auto m = re.match(s);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const int v = m.captured().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Encodes the pixmap as a PNG data URL. The result is cached by the pixmap's cacheKey, so the same
// icon is encoded only once across calls. Once the cache holds more than 512 entries, it is
// emptied whole before the new entry is added.
QString dataUrl(const QPixmap& pm)
{
    static QHash<qint64, QString> cache;
    const qint64 key = pm.cacheKey();
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    pm.save(&buf, "PNG");
    QString url = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
    if (cache.size() > 512) cache.clear();
    cache.insert(key, url);
    return url;
}

// One inline element that is open: what opens and closes it in the output.
struct Open {
    // The name is matched against closing tags. open and close are empty for elements that write
    // nothing, such as <blink> or a <font> with no usable attribute. Those elements are still
    // stacked so that their closing tag balances.
    QString name;
    QString open;
    QString close;
};

struct Cell {
    int x = 0;       // where the cell starts, in pixels from the line start
    QString html;
};

// A rule line has no cells. Every other line has at least one cell, and its first cell starts at x
// 0.
struct Line {
    bool rule = false;
    std::vector<Cell> cells;
};

class Translator {
public:
    // Starts with one empty line, so cell() always has a cell to write into.
    Translator(const IconList& icons, Pictures pictures) : icons_(icons), pictures_(pictures) { newLine(); }

    // Text arrives already escaped by textRun, or as a whole entity, so it is appended as it is.
    void text(const QString& t) { cell().html += t; }

    void tag(const Tag& t)
    {
        if (t.closing) { closeElement(t.name); return; }
        const QString& n = t.name;
        if (n == u"b" || n == u"i" || n == u"u") {
            openElement({n, u'<' + n + u'>', QStringLiteral("</") + n + u'>'});
        } else if (n == u"blink") {
            openElement({n, QString(), QString()});
        } else if (n == u"font") {
            openElement(fontElement(t));
        } else if (n == u"a") {
            const QString href = t.attr(QStringLiteral("href")).value_or(QString());
            // A missing href gives an empty one. The value is escaped because it goes inside a
            // quoted attribute.
            openElement({n, QStringLiteral("<a href=\"") + href.toHtmlEscaped() + QStringLiteral("\">"), QStringLiteral("</a>")});
        } else if (n == u"br") {
            // A break closes every open element in the old line, and newLine reopens them all.
            // This keeps each line's markup balanced.
            endLine();
            newLine();
        } else if (n == u"hr") {
            endLine();
            // The rule becomes a line of its own, between the closed line and the new one.
            lines_.push_back(Line{true, {}});
            newLine();
        } else if (n == u"ind") {
            indent(t);
        } else if (n == u"img") {
            image(t);
        }
        // Anything else is dropped; its text stays.
    }

    QString finish()
    {
        // Closes the open elements of the last line, then writes every line out.
        endLine();
        QString out;
        const Line* prev = nullptr;
        for (const Line& l : lines_) {
            // Only a non-rule line with exactly one cell is written inline. A line that <ind>
            // split into cells becomes a table.
            const bool plain = !l.rule && l.cells.size() == 1;
            // Tables and rules are blocks of their own: a line break next to
            // one would show as an empty line.
            if (prev && plain && !prev->rule && prev->cells.size() == 1) out += QStringLiteral("<br>");
            if (l.rule) {
                out += QStringLiteral("<hr>");
            } else if (plain) {
                out += l.cells.front().html;
            } else {
                out += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" style=\"margin:0px\"><tr>");
                for (size_t c = 0; c < l.cells.size(); ++c) {
                    out += QStringLiteral("<td nowrap");
                    if (c + 1 < l.cells.size()) {
                        // Each cell except the last is as wide as the gap to the next cell's
                        // offset. Cells at x 0 and 120 give the first cell a width of 120. A gap
                        // of zero or less sets no width, and the last cell never gets one.
                        const int w = l.cells[c + 1].x - l.cells[c].x;
                        if (w > 0) out += QStringLiteral(" width=\"%1\"").arg(w);
                    }
                    out += u'>' + l.cells[c].html + QStringLiteral("</td>");
                }
                out += QStringLiteral("</tr></table>");
            }
            prev = &l;
        }
        return out;
    }

private:
    // lines_ and the cells of the last line are never empty while translating. <hr> is always
    // followed by newLine, so the last line always has a cell.
    Cell& cell() { return lines_.back().cells.back(); }

    QString openAll() const
    {
        QString s;
        for (const Open& o : stack_) s += o.open;
        return s;
    }
    // Writes the closing markup of the stack entries above index from, innermost first. The stack
    // itself is left unchanged.
    QString closeAll(size_t from = 0) const
    {
        QString s;
        for (size_t k = stack_.size(); k > from; --k) s += stack_[k - 1].close;
        return s;
    }

    void newLine()
    {
        lines_.push_back(Line{false, {Cell{0, openAll()}}});
    }
    // Closes every open element at the end of the current cell without popping it. The next cell
    // or line then reopens them through openAll.
    void endLine() { cell().html += closeAll(); }

    void openElement(const Open& o)
    {
        stack_.push_back(o);
        cell().html += o.open;
    }

    void closeElement(const QString& name)
    {
        // The search starts from the innermost element. With <b><i> open, a </b> writes
        // "</i></b><i>": it closes i and b, then reopens i. A closing tag with no open element of
        // that name is ignored.
        for (size_t k = stack_.size(); k > 0; --k) {
            if (stack_[k - 1].name != name) continue;
            // Close what was opened after it, close it, open the others again.
            QString s = closeAll(k - 1);
            stack_.erase(stack_.begin() + long(k - 1));
            for (size_t j = k - 1; j < stack_.size(); ++j) s += stack_[j].open;
            cell().html += s;
            return;
        }
    }

    // A colour that parseColor does not know is dropped, and so is a size with no positive number.
    // size="3" gives font-size:3pt. When neither is usable, the element writes nothing but is
    // still stacked so that </font> matches.
    Open fontElement(const Tag& t) const
    {
        QString style;
        if (auto c = t.attr(QStringLiteral("color"))) {
            if (auto col = parseColor(*c)) style += QStringLiteral("color:") + col->name() + u';';
        }
        if (auto s = t.attr(QStringLiteral("size"))) {
            if (auto pt = firstNumber(*s); pt && *pt > 0) style += QStringLiteral("font-size:%1pt;").arg(*pt);
        }
        if (style.isEmpty()) return {QStringLiteral("font"), QString(), QString()};
        return {QStringLiteral("font"), QStringLiteral("<span style=\"") + style + QStringLiteral("\">"), QStringLiteral("</span>")};
    }

    void indent(const Tag& t)
    {
        // The offset comes from x= or else from an unnamed value, and a tag with no number is
        // ignored. The current cell is closed, and a new cell at that offset on the same line
        // reopens the open elements.
        const auto v = t.attr(QStringLiteral("x"), true);
        const auto x = v ? firstNumber(*v) : std::nullopt;
        if (!x) return;
        endLine();
        lines_.back().cells.push_back(Cell{*x, openAll()});
    }

    void image(const Tag& t)
    {
        auto src = t.attr(QStringLiteral("src"));
        if (!src) src = t.attr(QStringLiteral("isrc"), true);
        // Only "idx:n" sources give an image: any case, with blanks allowed around the source and
        // after the colon, n inside the icon list, and a non-null picture. "idx: 2" picks
        // icons_[2]; anything else writes nothing.
        if (!src || !src->trimmed().startsWith(QStringLiteral("idx:"), Qt::CaseInsensitive)) return;
        bool ok = false;
        const int idx = src->trimmed().mid(4).trimmed().toInt(&ok);
        if (!ok || idx < 0 || idx >= icons_.size() || icons_[idx].isNull()) return;
        QString img = QStringLiteral("<img src=\"")
            + (pictures_ == Pictures::DataUrls ? dataUrl(icons_[idx]) : QStringLiteral("idx:%1").arg(idx)) + u'"';
        if (auto a = t.attr(QStringLiteral("align"))) {
            const QString al = a->trimmed().toLower();
            // Only these four align values become a vertical-align style; any other value is
            // ignored.
            if (al == u"top" || al == u"middle" || al == u"bottom" || al == u"baseline")
                img += QStringLiteral(" style=\"vertical-align:") + al + u'"';
        }
        cell().html += img + u'>';
    }

    // Held by reference, so the icon list must outlive the Translator. translate() keeps the
    // Translator within one call.
    const IconList& icons_;
    const Pictures pictures_;
    std::vector<Line> lines_;
    std::vector<Open> stack_;
};

// Plain text of the markup, made safe for Qt rich text; runs of blanks are
// kept as the system's texts lay them out.
QString textRun(const QString& s)
{
    QString out;
    int blanks = 0;
    // A run of n blanks becomes n-1 &nbsp; followed by one space, so three blanks give
    // "&nbsp;&nbsp; ". Line ends and tabs count as blanks. "&" never reaches this function,
    // because translate() handles it first.
    auto flushBlanks = [&] {
        for (int k = 1; k < blanks; ++k) out += QStringLiteral("&nbsp;");
        if (blanks) out += u' ';
        blanks = 0;
    };
    for (QChar c : s) {
        if (c == u' ' || c == u'\n' || c == u'\r' || c == u'\t') { ++blanks; continue; }
        flushBlanks();
        if (c == u'<') out += QStringLiteral("&lt;");
        else if (c == u'>') out += QStringLiteral("&gt;");
        else out += c;
    }
    flushBlanks();
    return out;
}

} // namespace

namespace {

QString translate(const QString& markup, const IconList& icons, Pictures pictures)
{
    // An entity is "&" followed by a decimal or hex character number or a name, then ";". It is
    // passed through unchanged, and any other "&" becomes &amp;.
    static const QRegularExpression entity(QStringLiteral("^&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z][A-Za-z0-9]{1,15});"));
    Translator tr(icons, pictures);
    QString pending;
    const int n = int(markup.size());
    int i = 0;
    while (i < n) {
        const QChar c = markup[i];
        if (c == u'<') {
            const int end = int(markup.indexOf(u'>', i + 1));
            Tag tag;
            // A "<" with no later ">", or whose inside parseTag rejects, falls through to the
            // pending text. textRun escapes it later.
            if (end > 0 && parseTag(markup.mid(i + 1, end - i - 1), tag)) {
                // Pending text is flushed before the tag acts, so it lands in the cell that was
                // current before a <br> or <ind>.
                tr.text(textRun(pending));
                pending.clear();
                tr.tag(tag);
                i = end + 1;
                continue;
            }
        } else if (c == u'&') {
            const auto m = entity.match(QStringView(markup).mid(i));
            tr.text(textRun(pending));
            pending.clear();
            if (m.hasMatch()) {
                tr.text(m.captured());
                i += int(m.capturedLength());
            } else {
                tr.text(QStringLiteral("&amp;"));
                ++i;
            }
            continue;
        }
        pending += c;
        ++i;
    }
    // Flushes the text after the last tag or entity.
    tr.text(textRun(pending));
    return tr.finish();
}

} // namespace

QString toQt(const QString& markup, const IconList& icons) { return translate(markup, icons, Pictures::DataUrls); }

QString toQtIconIndexes(const QString& markup, const IconList& icons)
{
    return translate(markup, icons, Pictures::IconIndexes);
}

QString escape(const QString& text) { return text.toHtmlEscaped(); }

// Only one digit is read, so "imgx12" becomes <img "idx:1"> followed by "2".
QString iconMarkersToTags(const QString& text)
{
    static const QRegularExpression marker(QStringLiteral("imgx([0-9])"), QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(marker, QStringLiteral("<img \"idx:\\1\">"));
    return out;
}

namespace {

struct NamedColor {
    const char* name;
    quint32 bgr;
};

// The platform's colour names. The first name of a value is the one
// colorName() gives; "clFuschia" and "clSilwer" are spellings that the
// system's own texts use.
constexpr NamedColor kNamedColors[] = {
    {"clBlack", 0x000000},  {"clMaroon", 0x000080},     {"clGreen", 0x008000},   {"clOlive", 0x008080},
    {"clNavy", 0x800000},   {"clPurple", 0x800080},     {"clTeal", 0x808000},    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},        {"clLime", 0x00FF00},    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},   {"clFuchsia", 0xFF00FF},    {"clAqua", 0xFFFF00},    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF},  {"clMedGray", 0xA4A0A0},
    {"clLtGray", 0xC0C0C0}, {"clDkGray", 0x808080},     {"clFuschia", 0xFF00FF}, {"clSilwer", 0xC0C0C0},
};

} // namespace

QString colorName(quint32 bgr)
{
    for (const NamedColor& c : kNamedColors)
        if (c.bgr == bgr)
            return QString::fromLatin1(c.name);
    // The first table entry with the value wins, so later duplicates are never returned. Any other
    // value gives "$" and eight upper-case hex digits: 0x123456 gives "$00123456".
    return QStringLiteral("$%1").arg(bgr, 8, 16, QLatin1Char('0')).toUpper();
}

QColor fromBgr(quint32 bgr)
{
    // The low byte is red, the next byte green and the third blue; higher bits are ignored.
    // 0x123456 gives red 0x56, green 0x34 and blue 0x12.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

std::optional<QColor> parseColor(const QString& value)
{
    const QString v = value.trimmed();
    if (v.isEmpty()) return std::nullopt;
    if (v.startsWith(u'$')) {
        bool ok = false;
        // The "$" form is read as hex, and bits above the low 24 are masked off. Text that does
        // not read as a 32-bit hex number gives nothing.
        const quint32 bgr = v.mid(1).toUInt(&ok, 16);
        if (!ok) return std::nullopt;
        return fromBgr(bgr & 0xFFFFFF);
    }
    if (v.startsWith(u'#')) {
        QColor c = QColor::fromString(v);
        if (!c.isValid()) return std::nullopt;
        return c;
    }
    if (v.startsWith(QStringLiteral("cl"), Qt::CaseInsensitive)) {
        // Names are matched in any case against a lower-cased table that is built once. A "cl"
        // text that is not in the table gives nothing; it is not tried as a Qt name.
        static const QHash<QString, quint32> names = [] {
            QHash<QString, quint32> h;
            for (const NamedColor& c : kNamedColors)
                h.insert(QString::fromLatin1(c.name).toLower(), c.bgr);
            return h;
        }();
        const auto it = names.constFind(v.toLower());
        if (it == names.constEnd()) return std::nullopt;
        return fromBgr(*it);
    }
    // Any other text is tried as a Qt colour name.
    if (QColor::isValidColorName(v)) return QColor::fromString(v);
    return std::nullopt;
}

} // namespace richtext
