#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

namespace deskboard {

// The small pictures of the printed pages and the About box, drawn by the
// program itself in whatever rectangle they are given.
class PageDrawings
{
public:
    // An in/out board: a frame with name lines, a green and a red marker.
    static void board(QPainter& painter, const QRectF& rect);
    // A wrench across a gear: the trouble-shooting page.
    static void repair(QPainter& painter, const QRectF& rect);
    // Two folders and an arrow: moving the program.
    static void move(QPainter& painter, const QRectF& rect);
    // A bell: the reminder.
    static void bell(QPainter& painter, const QRectF& rect);

    // One of the drawings on an image of the given size in pixels, for rich text.
    static QImage image(void (*draw)(QPainter&, const QRectF&), int pixels);
};

} // namespace deskboard
