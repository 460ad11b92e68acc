/*
 * Draws small pictures in code on a grid of ten by ten units, centred in the rectangle it is
 * given. The unit u is a tenth of the shorter side, so a picture keeps its proportions in a wide
 * or tall rectangle and pen widths scale with it. The drawings leave the painter's state as they
 * found it, and share one signature so that image() can take any of them as a function pointer.
 */
#include "deskboard/PageDrawings.h"

#include <QPainter>
#include <QPainterPath>

namespace deskboard {

void PageDrawings::board(QPainter& p, const QRectF& r)
{
    p.save();
    // In a rectangle 200 wide and 100 high u is 10, and the frame is a square of 100 running from
    // x = 50 to x = 150.
    const qreal u = qMin(r.width(), r.height()) / 10.0;
    const QRectF frame(r.center().x() - 5 * u, r.center().y() - 5 * u, 10 * u, 10 * u);
    p.setPen(QPen(QColor(60, 60, 60), u * 0.5));
    p.setBrush(QColor(250, 250, 240));
    // The inset of a quarter unit is half the pen's width, so the outline's outer edge stays
    // within the frame.
    p.drawRoundedRect(frame.adjusted(u * 0.25, u * 0.25, -u * 0.25, -u * 0.25), u, u);
    for (int i = 0; i < 4; ++i) {
        // The lines fall at 2.2, 4.2, 6.2 and 8.2 units from the top. The marker needs no outline,
        // so the pen is set anew on each pass.
        const qreal y = frame.top() + 2.2 * u + i * 2 * u;
        p.setPen(QPen(QColor(90, 90, 90), u * 0.4));
        p.drawLine(QPointF(frame.left() + 1.5 * u, y), QPointF(frame.left() + 6.5 * u, y));
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? QColor(200, 40, 40) : QColor(40, 160, 60));
        p.drawEllipse(QPointF(frame.left() + 8 * u, y), 0.7 * u, 0.7 * u);
    }
    p.restore();
}

void PageDrawings::repair(QPainter& p, const QRectF& r)
{
    p.save();
    const qreal u = qMin(r.width(), r.height()) / 10.0;
    const QPointF c = r.center();
    p.setPen(QPen(QColor(70, 70, 70), u * 0.4));
    p.setBrush(QColor(180, 180, 190));
    for (int i = 0; i < 8; ++i) {
        // Each tooth turns from the unrotated state; without the inner save and restore the angles
        // would add up. Eight steps of 45 degrees close the circle.
        p.save();
        p.translate(c);
        p.rotate(i * 45);
        p.drawRect(QRectF(-0.6 * u, -4.2 * u, 1.2 * u, 1.4 * u));
        p.restore();
    }
    // Drawn after the teeth, which reach from 2.8 to 4.2 units, so the disc of radius 3.2 covers
    // their inner ends.
    p.drawEllipse(c, 3.2 * u, 3.2 * u);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 1.2 * u, 1.2 * u);
    p.translate(c);
    p.rotate(-45);
    p.setBrush(QColor(200, 60, 40));
    p.drawRoundedRect(QRectF(-0.7 * u, -4.8 * u, 1.4 * u, 9.6 * u), 0.5 * u, 0.5 * u);
    p.restore();
}

void PageDrawings::move(QPainter& p, const QRectF& r)
{
    p.save();
    const qreal u = qMin(r.width(), r.height()) / 10.0;
    const QPointF o(r.center().x() - 5 * u, r.center().y() - 5 * u);
    p.setPen(QPen(QColor(120, 90, 20), u * 0.3));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(QRectF(o + QPointF(0.3 * u, 1 * u), QSizeF(3.5 * u, 2.8 * u)));
    p.drawRect(QRectF(o + QPointF(6.2 * u, 6 * u), QSizeF(3.5 * u, 2.8 * u)));
    p.setPen(QPen(QColor(30, 80, 180), u * 0.7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(o + QPointF(2.5 * u, 4.5 * u), o + QPointF(7 * u, 5.2 * u));
    // Both strokes of the arrow's head start at the tip, the end of the shaft.
    p.drawLine(o + QPointF(7 * u, 5.2 * u), o + QPointF(5.6 * u, 4.2 * u));
    p.drawLine(o + QPointF(7 * u, 5.2 * u), o + QPointF(5.8 * u, 6.4 * u));
    p.restore();
}

void PageDrawings::bell(QPainter& p, const QRectF& r)
{
    p.save();
    const qreal u = qMin(r.width(), r.height()) / 10.0;
    const QPointF c = r.center();
    QPainterPath path;
    path.moveTo(c + QPointF(-3.5 * u, 3 * u));
    // The second curve mirrors the first about the vertical axis through the centre.
    path.cubicTo(c + QPointF(-2.5 * u, 1 * u), c + QPointF(-3 * u, -4 * u), c + QPointF(0, -4 * u));
    path.cubicTo(c + QPointF(3 * u, -4 * u), c + QPointF(2.5 * u, 1 * u),
                 c + QPointF(3.5 * u, 3 * u));
    path.closeSubpath();
    p.setPen(QPen(QColor(120, 90, 0), u * 0.4));
    p.setBrush(QColor(250, 210, 60));
    p.drawPath(path);
    p.drawEllipse(c + QPointF(0, 3.6 * u), 0.9 * u, 0.9 * u);
    p.restore();
}

QImage PageDrawings::image(void (*draw)(QPainter&, const QRectF&), int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, QRectF(0, 0, pixels, pixels));
    return image;
}

} // namespace deskboard
