/*
 * Lays out and prints reports: a Template holds an A4 page layout and bands of items measured in
 * layout units (UnitsPerMm to the millimetre). layout() flows the bands onto Pages of Placed
 * items, breaking between bands and between the lines of a block, and sets the footer bands at the
 * bottom of every page. paintPage() draws one Page scaled to device dots, fitting each text into
 * its rectangle with fitInto(). render() joins the two on any paged device, and preview(),
 * writePdf() and print() hand it the preview window, a PDF written through FileReplacement, or a
 * printer the user chooses.
 */
#include "framework/Report.h"

#include "framework/Clock.h"
#include "framework/Dialogs.h"
#include "framework/FileReplacement.h"
#include "framework/Printing.h"
#include "framework/Routines.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <QFileInfo>

#include <cmath>
#include <cstdio>

namespace Report {

Template::Template(QPageLayout::Orientation orientation, double marginMm)
    : m_orientation(orientation), m_margin(marginMm)
{
}

QPageLayout Template::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4), m_orientation, QMarginsF(m_margin, m_margin, m_margin, m_margin),
                       QPageLayout::Millimeter);
}

QSizeF Template::pageSize() const
{
    const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    const QSizeF size = m_orientation == QPageLayout::Landscape ? mm.transposed() : mm;
    // In layout units: A4 is 210 by 297 mm, a landscape page 297 by 210, multiplied by UnitsPerMm.
    return size * UnitsPerMm;
}

QRectF Template::body() const
{
    const double m = m_margin * UnitsPerMm;
    // The body is the page less the margin on every side, with its origin at the page's top left.
    return QRectF(QPointF(0, 0), pageSize()).adjusted(m, m, -m, -m);
}

Band &Template::addBand(const QString &name, Band::Kind kind, double height)
{
    m_bands.append(Band{name, kind, height, {}});
    return m_bands.last();
}

Item *Template::find(const QString &name)
{
    // Bands are searched in order and the first item with the name wins, so a later item with the
    // same name is never found.
    for (Band &b : m_bands)
        for (Item &i : b.items)
            if (i.name == name)
                return &i;
    return nullptr;
}

void Template::setText(const QString &name, const QString &text)
{
    Item *i = find(name);
    // An unknown name stops a debug build; a release build leaves the report unchanged.
    Q_ASSERT_X(i, "Report::Template::setText", qPrintable(name));
    if (i)
        i->text = text;
}

void Template::setLines(const QString &name, const QStringList &lines)
{
    Item *i = find(name);
    Q_ASSERT_X(i && i->kind == Item::Kind::Block, "Report::Template::setLines", qPrintable(name));
    if (i)
        i->lines = lines;
}

namespace {

QRectF placeIn(const QRectF &body, double top, const QRectF &r)
{
    // A negative width runs to the body's right edge: body 1000 wide, left 20, width -1 gives 980.
    const double width = r.width() < 0 ? body.width() - r.left() : r.width();
    return QRectF(body.left() + r.left(), top + r.top(), width, r.height());
}

void placeFixed(Page &page, const QRectF &body, double top, const Band &band)
{
    for (const Item &i : band.items)
        if (i.kind != Item::Kind::Block)
            page.append(Placed{i.kind, i.name, placeIn(body, top, i.rect), i.text, i.style});
}

// The lines of a block share one type size, small enough for the longest of them, so that
// their columns line up on paper as they do on screen.
Style blockStyle(const Item &block, double width)
{
    Style style = block.style;
    QString longest;
    for (const QString &line : block.lines)
        if (line.size() > longest.size())
            longest = line;
    if (longest.isEmpty())
        return style;
    // Measured finely, as a printer would: at screen resolution the advances are rounded.
    static QImage fine = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(int(960 / 0.0254));
        image.setDotsPerMeterY(int(960 / 0.0254));
        return image;
    }();
    QFont font(style.family);
    font.setPointSizeF(style.pointSize);
    font.setBold(style.bold);
    if (style.family.contains(QLatin1String("Courier")))
        font.setStyleHint(QFont::TypeWriter);
    // Width is in units of 1/96 inch, so times 10 gives dots at 960 dpi, less the 2 units of
    // padding each side that paintPage() takes: width 1000 gives 996 × 10 × 0.97 = 9661.2 dots.
    const double room = (width - 4) * 10 * 0.97;   // the painter's padding, and some slack
    double size = style.pointSize;
    // Steps down 0.25 pt from the style's size and stops at the first size whose longest line
    // fits, or at MinimumPointSize.
    for (; size > MinimumPointSize; size -= 0.25) {
        font.setPointSizeF(size);
        if (QFontMetricsF(font, &fine).horizontalAdvance(longest) <= room)
            break;
    }
    // A style already below the minimum skips the loop and is raised to it here.
    style.pointSize = std::max(size, MinimumPointSize);
    return style;
}

const Item *blockOf(const Band &band)
{
    for (const Item &i : band.items)
        if (i.kind == Item::Kind::Block)
            return &i;
    return nullptr;
}

}

QVector<Page> layout(const Template &report)
{
    const QRectF body = report.body();
    // All footer heights are reserved at the bottom of every page, so bands stop above them.
    double footerHeight = 0;
    for (const Band &b : report.bands())
        if (b.kind == Band::Kind::PageFooter)
            footerHeight += b.height;
    const double bottom = body.bottom() - footerHeight;

    // One page from the start, so a report with no data bands still prints a page with its
    // footers.
    QVector<Page> pages(1);
    double y = body.top();
    const auto newPage = [&] {
        pages.append(Page());
        y = body.top();
    };

    for (const Band &band : report.bands()) {
        if (band.kind == Band::Kind::PageFooter)
            continue;
        // A title band reached after a page break is left out: titles appear on the first page
        // only.
        if (band.kind == Band::Kind::Title && pages.size() > 1)
            continue;
        const Item *block = blockOf(band);
        if (!block || block->lineHeight <= 0) {
            // The y > top test keeps a band too tall for an empty page on that page instead of
            // leaving a blank page before it.
            if (y + band.height > bottom && y > body.top())
                newPage();
            placeFixed(pages.last(), body, y, band);
            y += band.height;
            continue;
        }
        // A band with a block: the fixed objects with its first part, then as many lines per
        // page as fit; the band's own height follows the last line.
        if (y + block->rect.top() + block->lineHeight > bottom && y > body.top())
            newPage();
        placeFixed(pages.last(), body, y, band);
        double lineTop = y + block->rect.top();
        // One type size for every line of the block, measured on the block's placed width.
        const Style style = blockStyle(*block, placeIn(body, 0, block->rect).width());
        for (const QString &line : block->lines) {
            // The 1e-6 tolerance keeps rounding in the summed line heights from pushing a line
            // that exactly fits onto the next page.
            if (lineTop + block->lineHeight > bottom + 1e-6 && lineTop > body.top()) {
                newPage();
                // After the break y is the body's top, so continued lines start at the top of the
                // body rather than below the block's offset.
                lineTop = y;
            }
            QRectF r = placeIn(body, 0, block->rect);
            r.moveTop(lineTop);
            r.setHeight(block->lineHeight);
            pages.last().append(Placed{Item::Kind::Text, block->name, r, line, style});
            lineTop += block->lineHeight;
        }
        // The band's height follows the last line: three lines of 12.822 from y leave y + 38.466 +
        // the band's height.
        y = lineTop + band.height;
    }

    for (Page &page : pages) {
        // Footers stack downward from the reserved strip in band order, the last ending at the
        // body's bottom.
        double top = bottom;
        for (const Band &band : report.bands())
            if (band.kind == Band::Kind::PageFooter) {
                placeFixed(page, body, top, band);
                top += band.height;
            }
    }
    return pages;
}

void paintPage(QPainter &painter, const Page &page, double dotsPerUnit)
{
    const auto scaled = [dotsPerUnit](const QRectF &r) {
        return QRectF(r.topLeft() * dotsPerUnit, r.size() * dotsPerUnit);
    };
    for (const Placed &p : page) {
        const QRectF r = scaled(p.rect);
        switch (p.kind) {
        case Item::Kind::Box:
        case Item::Kind::Text:
        case Item::Kind::Block: {
            if (p.style.background.isValid())
                painter.fillRect(r, p.style.background);
            // A Box is always framed; Text and Block only when the style asks.
            if (p.style.frame || p.kind == Item::Kind::Box) {
                // At 600 dpi one unit is 6.25 dots, so the pen is 4.6875 dots wide; never under
                // one dot.
                painter.setPen(QPen(Qt::black, std::max(1.0, dotsPerUnit * 0.75)));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
            }
            if (p.text.isEmpty())
                break;
            QFont font(p.style.family);
            font.setPointSizeF(p.style.pointSize);
            font.setBold(p.style.bold);
            if (p.style.family.contains(QLatin1String("Courier")))
                font.setStyleHint(QFont::TypeWriter);
            painter.setPen(p.style.colour);
            // Saved so the clip ends with this item; the pen set just above stays in force
            // afterwards.
            painter.save();
            painter.setClipRect(r);
            // Two units of padding left and right only, matching the 4 units blockStyle() leaves
            // out.
            const double pad = 2 * dotsPerUnit;
            const QRectF room = r.adjusted(pad, 0, -pad, 0);
            const Fit fit = fitInto(p.text, font, painter.device(), room.size());
            painter.setFont(fit.font);
            const double step = QFontMetricsF(fit.font, painter.device()).lineSpacing();
            const double height = step * double(fit.lines.size());
            double top = room.top();
            // The whole group of lines is aligned vertically; with neither flag it starts at the
            // top.
            if (p.style.alignment & Qt::AlignVCenter)
                top += (room.height() - height) / 2;
            else if (p.style.alignment & Qt::AlignBottom)
                top += room.height() - height;
            const int horizontal = int(p.style.alignment & Qt::AlignHorizontal_Mask);
            for (const QString &line : fit.lines) {
                // Each line gets its own row of one line spacing and the style's horizontal
                // alignment.
                painter.drawText(QRectF(room.left(), top, room.width(), step), horizontal | Qt::AlignVCenter | Qt::TextSingleLine,
                                 line);
                top += step;
            }
            painter.restore();
            break;
        }
        case Item::Kind::Line:
            painter.setPen(QPen(p.style.colour, std::max(1.0, dotsPerUnit * 0.75)));
            // The line runs from the rectangle's top left to its bottom right, so a rectangle of
            // height 0 gives a horizontal rule.
            painter.drawLine(scaled(p.rect).topLeft(), scaled(p.rect).bottomRight());
            break;
        }
    }
}

bool render(const Template &report, QPagedPaintDevice &device, int resolution)
{
    const QVector<Page> pages = layout(report);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // Pages after the first need newPage(); if it fails render() returns false at once.
        if (i > 0 && !device.newPage())
            return false;
        // Layout units are 1/96 inch, so a 1200 dpi printer draws 12.5 dots per unit.
        paintPage(painter, pages.at(i), resolution / 96.0);
    }
    return painter.end();
}

QString failedText()
{
    return QStringLiteral("Attenzione: la stampa non è stata eseguita. Controllare la stampante scelta "
                          "(per un file PDF, la cartella e lo spazio libero su disco) e riprovare.");
}

namespace {

// Breaks text into lines of at most width, at blanks where it can, inside a word where it must.
QStringList wrapped(const QString &text, const QFontMetricsF &metrics, double width)
{
    QStringList lines;
    // CRLF becomes LF before splitting, so each paragraph starts its own line and an empty
    // paragraph gives an empty line.
    for (const QString &paragraph : QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'))) {
        QString line;
        // Words are split on single spaces, so a run of spaces yields empty words.
        for (QString word : paragraph.split(QLatin1Char(' '))) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(candidate) <= width) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            // A word wider than the line is cut into pieces; when not even one character fits, one
            // is taken anyway so the loop always moves on.
            while (metrics.horizontalAdvance(word) > width) {
                QString part = Report::fittedWith(word, metrics, width);
                if (part.isEmpty())
                    part = word.left(1);
                lines << part;
                word = word.mid(part.size());
            }
            line = word;
        }
        lines << line;
    }
    return lines;
}

}

Fit fitInto(const QString &text, const QFont &base, QPaintDevice *device, const QSizeF &room, double minimumPointSize)
{
    // The smaller of the two, so a base font already below minimumPointSize is not enlarged.
    const double minimum = std::min(base.pointSizeF(), minimumPointSize);
    QFont font = base;
    // Shrinks by 0.5 pt per try down to the minimum: base 10, minimum 6 tries 10, 9.5 … 6.
    for (double size = base.pointSizeF();; size = std::max(minimum, size - 0.5)) {
        font.setPointSizeF(size);
        const QFontMetricsF metrics(font, device);
        // At least one row, even when the room is lower than one line.
        const int rows = std::max(1, int(room.height() / metrics.lineSpacing()));
        const QStringList lines = wrapped(text, metrics, room.width());
        if (lines.size() <= rows)
            return {font, lines};
        if (size <= minimum) {
            // Still too long at the smallest type: what shows ends with "…", so the paper says
            // that something is missing.
            QStringList kept = lines.mid(0, rows);
            const QString ellipsis(QChar(0x2026));
            // The last row shown and every row after it are joined, then cut short enough to leave
            // room for the ellipsis.
            QString last = lines.mid(rows - 1).join(QLatin1Char(' '));
            last = fittedWith(last, metrics, room.width() - metrics.horizontalAdvance(ellipsis));
            // Trailing blanks go so the ellipsis follows the last visible character.
            while (last.endsWith(QLatin1Char(' ')))
                last.chop(1);
            kept.last() = last + ellipsis;
            return {font, kept};
        }
    }
}

QString fittedWith(const QString &text, const QFontMetricsF &metrics, double width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // The widest beginning that fits, never splitting a surrogate pair.
    qsizetype low = 0, high = text.size();
    // Binary search over prefix lengths with low always a length that fits; mid rounds up so low =
    // mid still moves: "abcdef" with room for 4 tries 3, 5, 4 and keeps 4.
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    // A cut that would end on a high surrogate drops it as well.
    if (low > 0 && text.at(low - 1).isHighSurrogate())
        --low;
    return text.left(low);
}

QString fitted(const QString &text, const QFont &font, QPaintDevice *device, double width)
{
    return fittedWith(text, QFontMetricsF(font, device), width);
}

void preview(const Template &report, QWidget *parent)
{
    Printing::preview(
        parent, report.pageLayout(), [&report](QPrinter &printer) { render(report, printer, printer.resolution()); },
        report.documentName());
}

bool writePdf(const Template &report, const QString &path)
{
    // Drawn beside the file and put in its place whole: a failed write leaves the old file.
    FileReplacement part(path);
    // Closed at once because the PDF printer writes the temporary by its path.
    if (!part.open() || !part.closeForOthers())
        return false;
    const std::unique_ptr<QPrinter> printer = Printing::pdfPrinter(report.pageLayout(), part.temporaryPath());
    // An empty file counts as a failed print; only a non-empty one is committed over the target.
    if (!render(report, *printer, printer->resolution()) || QFileInfo(part.temporaryPath()).size() == 0
        || !part.commit())
        return false;
    // Read for group and others added to the committed file's present permissions.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

bool print(const Template &report, QWidget *parent)
{
    const std::unique_ptr<QPrinter> printer = Printing::choosePrinter(parent, report.pageLayout(), 1, report.documentName());
    // A null printer means the user cancelled: false without a message.
    if (!printer)
        return false;
    if (render(report, *printer, printer->resolution()))
        return true;
    // A PDF file that could not be written, a printer gone: said, never taken for printed.
    Dialogs::error(parent, failedText());
    return false;
}

Template listTemplate(const QString &title, const QStringList &lines)
{
    const QColor slate(0x70, 0x80, 0x90);
    Template t(QPageLayout::Landscape);

    Style bar;
    bar.family = QStringLiteral("Verdana");
    bar.bold = true;
    bar.colour = Qt::white;
    bar.background = slate;
    bar.alignment = Qt::AlignCenter;

    Band &head = t.addBand(QStringLiteral("ReportTitle"), Band::Kind::Title, 40);
    Style titleStyle = bar;
    titleStyle.pointSize = 12;
    // The title spans the body's width (-1), 30 units high in a 40-unit band.
    head.items.append(Item{Item::Kind::Text, QStringLiteral("txtTitolo"), QRectF(0, 0, -1, 30), title, {}, 0, titleStyle});

    // One block line per list line; the band is the block's height plus 10.
    Band &data = t.addBand(QStringLiteral("MasterData"), Band::Kind::Data, 10);
    Style mono;
    mono.family = QStringLiteral("Courier New");
    mono.pointSize = 8;
    // The block sits at the band's top across the full width, one 12.822-unit line per list line,
    // in 8 pt Courier New that blockStyle() may shrink.
    data.items.append(Item{Item::Kind::Block, QStringLiteral("txtRiepilogo"), QRectF(0, 0, -1, 0), QString(), lines,
                           12.822, mono});

    Band &foot = t.addBand(QStringLiteral("Footer"), Band::Kind::PageFooter, 30);
    Style footStyle = bar;
    footStyle.pointSize = 9;
    // The footer text sits 6 units below the footer band's top and is 24 high, filling its 30-unit
    // band.
    foot.items.append(Item{Item::Kind::Text, QStringLiteral("txtPagina"), QRectF(0, 6, -1, 24), QStringLiteral("Stampa eseguita in data ") + Routines::dateText(Clock::today()), {}, 0, footStyle});
    return t;
}

}
