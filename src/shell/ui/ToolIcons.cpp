/*
 * Paints the tool pictures and the program's icon at run time with QPainter. ToolIcon makes a
 * transparent pixmap, lets Draw paint the picture chosen by name and wraps the result in a QIcon;
 * ProgramIcon does the same with one fixed picture. Letter, Page and Arrow paint shapes that
 * several pictures share. They leave their pen, font or brush set on the painter, so strokes drawn
 * after them depend on the order of calls.
 */
#include "shell/ui/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace shell::ui {

namespace {

constexpr int kW = 16;
constexpr int kH = 15;

void Letter(QPainter& p, const QString& text, const QColor& colour) {
    QFont f = p.font();
    // The size is in pixels, not points, so the text takes up the same part of the pixmap whatever
    // the screen's resolution.
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRect(0, 0, kW, kH), Qt::AlignCenter, text);
}

void Page(QPainter& p) {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // With a one-pixel pen drawRect covers one pixel more than the given width and height, so the
    // page spans x 3 to 12 and y 1 to 13.
    p.drawRect(3, 1, 9, 12);
}

void Arrow(QPainter& p, bool right) {
    p.setPen(QPen(Qt::darkBlue, 2));
    // Both directions share the shaft from x 3 to 12; only the end where the two head strokes meet
    // differs.
    if (right) {
        p.drawLine(3, 7, 12, 7);
        p.drawLine(9, 4, 12, 7);
        p.drawLine(9, 10, 12, 7);
    } else {
        p.drawLine(3, 7, 12, 7);
        p.drawLine(3, 7, 6, 4);
        p.drawLine(3, 7, 6, 10);
    }
}

// Names must match exactly, including case; an unknown name paints nothing, which leaves ToolIcon
// with a fully transparent picture.
void Draw(QPainter& p, const QString& name) {
    p.setRenderHint(QPainter::Antialiasing, false);
    if (name == "new") {
        Page(p);
        p.setPen(Qt::darkYellow);
        p.drawLine(10, 0, 15, 5);
        p.drawLine(15, 0, 10, 5);
    } else if (name == "open") {
        p.setPen(Qt::black);
        p.setBrush(QColor(230, 200, 80));
        p.drawRect(1, 4, 13, 9);
        p.drawRect(1, 2, 5, 2);
    } else if (name == "save") {
        p.setPen(Qt::black);
        p.setBrush(QColor(60, 60, 140));
        p.drawRect(1, 1, 13, 13);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 7, 5);
    } else if (name == "cut") {
        p.setPen(Qt::black);
        p.drawLine(4, 1, 10, 10);
        p.drawLine(11, 1, 5, 10);
        p.drawEllipse(2, 10, 4, 4);
        p.drawEllipse(9, 10, 4, 4);
    } else if (name == "copy") {
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(1, 1, 8, 9);
        // The white fill of this second sheet hides a corner of the first, so it has to be drawn
        // last.
        p.drawRect(6, 4, 8, 10);
    } else if (name == "paste") {
        p.setPen(Qt::black);
        p.setBrush(QColor(160, 110, 50));
        p.drawRect(2, 2, 10, 12);
        p.setBrush(Qt::white);
        p.drawRect(6, 6, 8, 8);
    } else if (name == "print") {
        p.setPen(Qt::black);
        p.setBrush(Qt::lightGray);
        p.drawRect(1, 6, 14, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 8, 5);
    } else if (name == "state") {
        Page(p);
        p.setPen(Qt::darkGreen);
        for (int y = 3; y < 13; y += 3)
            p.drawLine(5, y, 10, y);
    } else if (name == "waveform") {
        p.setPen(QPen(Qt::darkGreen, 1));
        // y grows downwards, so 11 is the low level and 3 the high one; the 8 below must match the
        // number of points.
        const QPoint pts[] = {{0, 11}, {3, 11}, {3, 3}, {8, 3}, {8, 11}, {12, 11}, {12, 3}, {15, 3}};
        p.drawPolyline(pts, 8);
    } else if (name == "master") {
        Letter(p, "M", Qt::darkRed);
    } else if (name == "stimulus") {
        Letter(p, "St", Qt::darkMagenta);
    } else if (name == "target") {
        p.setPen(Qt::darkRed);
        p.drawEllipse(2, 1, 12, 12);
        p.drawEllipse(5, 4, 6, 6);
        p.drawPoint(8, 7);
    } else if (name == "performance") {
        // Without a pen each bar covers exactly its rectangle, so all three end on the same row: 8
        // + 6, 4 + 10 and 1 + 13 are all 14.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::darkBlue);
        p.drawRect(2, 8, 3, 6);
        p.drawRect(6, 4, 3, 10);
        p.drawRect(10, 1, 3, 13);
    } else if (name == "compliance") {
        p.setPen(QPen(Qt::darkGreen, 2));
        p.drawLine(2, 7, 6, 11);
        p.drawLine(6, 11, 13, 2);
    } else if (name == "anomaly") {
        p.setPen(Qt::black);
        p.setBrush(Qt::yellow);
        const QPoint tri[] = {{8, 1}, {15, 13}, {1, 13}};
        p.drawPolygon(tri, 3);
        // Drawn after the triangle, whose yellow fill would otherwise cover the mark.
        Letter(p, "!", Qt::black);
    } else if (name == "backplane") {
        p.setPen(Qt::darkGray);
        for (int x = 2; x < 15; x += 3)
            p.drawLine(x, 1, x, 13);
        p.setPen(Qt::red);
        p.drawLine(0, 7, 15, 7);
    } else if (name == "trigger") {
        Letter(p, "T", Qt::red);
    } else if (name == "marker1") {
        Letter(p, "1", Qt::darkGreen);
    } else if (name == "marker2") {
        Letter(p, "2", Qt::blue);
    } else if (name == "start") {
        Arrow(p, false);
        // The bar is drawn with the two-pixel dark blue pen that Arrow left set.
        p.drawLine(1, 3, 1, 11);
    } else if (name == "end") {
        Arrow(p, true);
        p.drawLine(14, 3, 14, 11);
    } else if (name == "zoomin" || name == "zoomout") {
        p.setPen(QPen(Qt::black, 1));
        p.drawEllipse(1, 1, 9, 9);
        p.drawLine(9, 9, 14, 14);
        p.drawLine(3, 5, 8, 5);
        if (name == "zoomin")
            p.drawLine(5, 3, 5, 8);
    } else if (name == "find") {
        p.setPen(Qt::black);
        p.drawEllipse(1, 1, 8, 8);
        p.drawLine(8, 8, 14, 14);
    } else if (name == "findnext") {
        Arrow(p, true);
    } else if (name == "findprev") {
        Arrow(p, false);
    } else if (name == "filter") {
        p.setPen(Qt::black);
        p.setBrush(Qt::cyan);
        const QPoint funnel[] = {{1, 1}, {14, 1}, {9, 7}, {9, 13}, {6, 13}, {6, 7}};
        p.drawPolygon(funnel, 6);
    } else if (name == "compare") {
        Letter(p, "=", Qt::darkBlue);
    } else if (name == "help") {
        Letter(p, "?", Qt::darkBlue);
    }
}

} // namespace

QIcon ToolIcon(const QString& name) {
    QPixmap pixmap(kW, kH);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    Draw(p, name);
    // Painting has to end before the pixmap is handed to QIcon.
    p.end();
    return QIcon(pixmap);
}

QIcon ProgramIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 30, 60), 2));
    p.setBrush(QColor(40, 90, 160));
    // The two-pixel border straddles the outline from 2 to 30, so it reaches from 1 to 31 and
    // stays inside the pixmap.
    p.drawRoundedRect(2, 2, 28, 28, 5, 5);
    p.setPen(QPen(QColor(120, 255, 120), 2));
    const QPoint pts[] = {{5, 22}, {10, 22}, {10, 10}, {17, 10}, {17, 22}, {22, 22}, {22, 10}, {27, 10}};
    p.drawPolyline(pts, 8);
    p.end();
    return QIcon(pixmap);
}

} // namespace shell::ui
