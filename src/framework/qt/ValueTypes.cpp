#include "framework/qt/ValueTypes.h"

#include <QApplication>

#include <algorithm>

namespace framework::qt {

QPalette::ColorRole systemColorRole(TColor color)
{
    switch (color) {
    case clWindow: return QPalette::Base;
    case clWindowText: return QPalette::WindowText;
    case clHighlight: return QPalette::Highlight;
    case clHighlightText: return QPalette::HighlightedText;
    case clBtnShadow: return QPalette::Dark;
    case clBtnText: return QPalette::ButtonText;
    case clBtnHighlight: return QPalette::Light;
    case clBtnFace:
    default: return QPalette::Window;
    }
}

QColor toQColor(TColor color)
{
    if (isSystemColor(color))
        return QApplication::palette().color(QPalette::Active, systemColorRole(color));
    return QColor(redOf(color), greenOf(color), blueOf(color));
}

QFont toQFont(const TFont &font)
{
    QFont result(QString::fromStdString(font.Name));
    result.setPixelSize(std::max(1, font.Height));
    result.setStyleHint(QFont::SansSerif);
    return result;
}

Qt::CursorShape toCursorShape(TCursor cursor)
{
    switch (cursor) {
    case TCursor::crHandPoint: return Qt::PointingHandCursor;
    case TCursor::crHSplit: return Qt::SplitHCursor;
    case TCursor::crHourGlass: return Qt::WaitCursor;
    case TCursor::crDefault: break;
    }
    return Qt::ArrowCursor;
}

} // namespace framework::qt
